#pragma once
// Texts of the sign list windows that are fixed by the boards' conventions rather than by the
// language file (grid words, colour-depth names), and the English wording of the registry's own
// log lines where the language file has no key for them. One table, looked up by key.
#include <QString>
#include <QStringList>

#include "appcore/AppServices.h"

// The UI text of key; the registry's built-in text when the table has none.
QString RegistryText(const TAppServices& services, const QString& key);

// The colour-depth combo's entries and the depth each stands for.
QStringList ColorDepthChoices();
int ColorDepthOfChoice(int index);   // 0 -> 2, 1 -> 3, 2 -> 8, any other -> 24
int ChoiceOfColorDepth(int depth);   // 2 -> 0, 3 -> 1, 8 -> 2, any other -> 3

inline const QString kConnectText = "Connect";
inline const QString kDisconnectText = "DisConnect";
