#pragma once
// Which in-cell editor Enter opens on a cell of the main window's schedule grid: for each column
// and layout, when it refuses, the entries it lists, the key set it binds, its width and how it
// chooses at first, decided by what the row shows. Nothing here writes a cell or a record.
#include <QTableWidget>

#include "schedule/ui/CellLists.h"
#include "schedule/ui/GridKeys.h"
#include "schedule/ui/ScheduleGrid.h"

struct TEditorOpening {
  enum TOutcome {
    Refused,   // nothing opens and nothing is marked: the key handling ends at once
    NoEditor,  // nothing opens; the schedule still counts as changed (column 0)
    Opens,
  };
  TOutcome outcome = NoEditor;
  TCellList list;
  TKeySet keys = TKeySet::Plain;
  int width = 0;
  bool firstEntryChosen = false;  // the kind list starts on its first entry whatever the cell holds
};

struct TMainGridEditorInputs {
  const TGridEditContext& context;
  const TGridColumns& columns;
  int columnWidth = 60;
  QString backgroundListPath;
};

// The editor of a cell in column of a row that shows rowTexts (one text a cell, as the row's record
// shows them; none for no row). A list that ends up empty opens nothing (Refused).
TEditorOpening MainGridEditor(int column, const QStringList& rowTexts, const TMainGridEditorInputs& inputs);
