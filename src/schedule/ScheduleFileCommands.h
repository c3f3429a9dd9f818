#pragma once
// The main window's file commands for the list in the grid: open, save and save as. A save also
// builds the board file set, so that a saved list is ready to upload.
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/ScheduleGrid.h"
#include "schedule/ScheduleWriter.h"

// The name Save As proposes for a list: height "x" width "-" colour depth as two digits "B-".
QString ProposedScheduleName(const TBoardGeometry& board);

class TScheduleFileCommands {
 public:
  TScheduleFileCommands(TScheduleHost& host, TScheduleEditors& editors, TScheduleGrid& grid, TScheduleWriter& writer,
                        TScheduleState& state, TScheduleSettings& settings, const TBoardGeometry& board);

  void BOpenClick();
  void BSaveClick();
  void BSaveAsClick();

  QString ProposedSaveName() const { return ProposedScheduleName(board_); }
  // True when some row names no item (its file cell is "" or " "): such a list is not saved.
  bool HasRowWithoutItem() const;

 private:
  void SetListCaption();

  TScheduleHost& host_;
  TScheduleEditors& editors_;
  TScheduleGrid& grid_;
  TScheduleWriter& writer_;
  TScheduleState& state_;
  TScheduleSettings& settings_;
  const TBoardGeometry& board_;
};
