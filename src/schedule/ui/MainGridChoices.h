#pragma once
// What a choice in the main grid's in-cell editor writes: a pick with the mouse in columns 2 to
// 10 and Enter in any column. The cells are the working copy of the item (the schedule writer
// turns them into record fields when the list is saved); only the exit pairs, which the grid does
// not show in every layout, go into the item at once.
#include <QByteArray>
#include <QTableWidget>

#include "schedule/ui/DefaultDirections.h"
#include "schedule/ui/MainGridEditors.h"
#include "schedule/ui/ScheduleGrid.h"

// The chosen entry of the editor as the choice steps take it.
struct TEditorChoice {
  QString caption;
  bool isEntry = false;  // the caption is one of the editor's entries
  int code = -1;         // the code the entry stands for (effect group in the effect lists)
};

struct TMainGridTarget {
  QTableWidget& grid;
  TSchedule& schedule;
  const TGridColumns& columns;
  const TGridEditContext& context;
};

// A pick in column (2 to 10) of item row. False when the column has no step in this layout (then
// nothing is written and the focus stays); true otherwise, also when the caption is no entry and
// nothing was written (the caller gives the grid the focus).
bool ApplyMainGridChoice(int column, int row, const TEditorChoice& choice, const TMainGridTarget& target);

// Enter in the editor over (column, row) with the key set it bound.
void CommitMainGridEnter(int column, int row, const TEditorChoice& choice, TKeySet keys,
                         const TMainGridTarget& target);

// The exit pairs a text item's layout gives when an entry effect of group is chosen in the main
// area's column (splitColumn false) or the split area's (true). Both pairs start as not used. True
// when the hold time becomes "0" (3D Effect).
bool ApplyTextItemPresets(TScheduleItem& item, const QByteArray& layout, int group, bool splitColumn);
