#pragma once
// File dialog filters as the programs write them, in Windows pairs of a label and its patterns
// ("Video Files(*.ANI;*.FRM)|*.ani;*.frm|All files (*.*)|*.pla"), turned into the name filters
// Qt's file dialogs take. Every file dialog of the programs builds its filters here.
#include <QString>
#include <QStringList>

namespace platform {

// One name filter a pair, in the pairs' order: the label, then the patterns of the pair's pattern
// field (split at ';') between parentheses, which is what the dialog filters by; the label shows
// beside them ("Video Files(*.ANI;*.FRM) (*.ani *.frm)", "All files (*.*) (*.pla)"). A label that
// ends in exactly those patterns stands alone ("Playlist File (*.pla)"). A last label without a
// pattern field is dropped.
QStringList DialogNameFilters(const QString& pairs);

}  // namespace platform
