#pragma once
// What a choice in the main grid's in-cell editor changes: a pick with the mouse in columns 2 to
// 10 and Enter in any column. The chosen entry's value (and the direction that goes with an
// effect, a hold time of 0) goes into the item's fields, so do the exit pairs a text item's layout
// presets, and the row is shown again from the item. A field the choice gives no value keeps it.
#include <QByteArray>
#include <QTableWidget>

#include "schedule/ui/DefaultDirections.h"
#include "schedule/ui/MainGridEditors.h"
#include "schedule/ui/ScheduleGrid.h"

// The chosen entry of the editor as the choice steps take it.
struct TEditorChoice {
  QString caption;
  bool isEntry = false;  // the caption is one of the editor's entries
  int code = -1;         // the value the entry stands for (an effect group, a direction, a speed, ...)
};

struct TMainGridTarget {
  TScheduleGrid& grid;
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
