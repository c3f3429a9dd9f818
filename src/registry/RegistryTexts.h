#pragma once
// Texts of the sign list windows that are fixed by the boards' conventions rather than by the
// language file: the colour-depth names and the connection state words of the grid.
#include <QString>
#include <QStringList>

// The colour-depth combo's entries and the depth each stands for.
QStringList ColorDepthChoices();
int ColorDepthOfChoice(int index);   // 0 -> 2, 1 -> 3, 2 -> 8, any other -> 24
int ChoiceOfColorDepth(int depth);   // 2 -> 0, 3 -> 1, 8 -> 2, any other -> 3

inline const QString kConnectText = "Connect";
inline const QString kDisconnectText = "DisConnect";
