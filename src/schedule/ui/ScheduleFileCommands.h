#pragma once
// The main window's file commands for the list in the grid: open, save and save as. A save also
// builds the board file set, so that a saved list is ready to upload.
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/ui/ScheduleGrid.h"
#include "schedule/ui/ScheduleWriter.h"

// The name Save As proposes for a list: height "x" width "-" colour depth as two digits "B-".
QString ProposedScheduleName(const TBoardGeometry& board);

// A save stopped at a row that shows no item (rowNumber as the operator counts rows, from 1):
// the log line and the red box name the row and why (the file its record names cannot be found,
// it names none, or its kind is not one a list shows).
void ReportRowWithoutItem(TAppServices& services, const QString& listPath, int rowNumber, const TScheduleItem& record);

// True, with a red log line naming the file and a red box saying why, when a list's file name
// takes more bytes in the boards' code page than a record's name field holds: such a list is not
// saved.
bool ListNameTooLong(TAppServices& services, const QString& listPath);

class TScheduleFileCommands {
 public:
  TScheduleFileCommands(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors, TScheduleGrid& grid,
                        TScheduleWriter& writer, TSchedule& schedule, TScheduleState& state,
                        TScheduleSettings& settings, const TBoardGeometry& board);

  void BOpenClick();
  // The save commands; form is the board file set's the caller's run wants (the buttons': none).
  TSaveOutcome BSaveClick(const TFileSetForm& form = {});
  TSaveOutcome BSaveAsClick(const TFileSetForm& form = {});

  QString ProposedSaveName() const { return ProposedScheduleName(board_); }
  // The first row that names no item (its file cell is "" or " "), -1 when there is none: such a
  // list is not saved.
  int FirstRowWithoutItem() const;

 private:
  // True, reported, when a row without an item stops the save.
  bool RowWithoutItemStops();
  void SetListCaption();

  TAppServices& services_;
  TScheduleHost& host_;
  TScheduleEditors& editors_;
  TScheduleGrid& grid_;
  TScheduleWriter& writer_;
  TSchedule& schedule_;
  TScheduleState& state_;
  TScheduleSettings& settings_;
  const TBoardGeometry& board_;
};
