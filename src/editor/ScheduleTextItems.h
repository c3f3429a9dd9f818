#pragma once
// The text item command and the item-modify command over the schedule's own grid and table:
// the main window passes its TScheduleWorkspace's grid and schedule.
#include "editor/TextItemCommand.h"
#include "schedule/ScheduleModel.h"
#include "schedule/ui/ScheduleGrid.h"

namespace render {

// The schedule grid (table row i shows item i) seen with the title row counted, as the command
// addresses it: grid row r is table row r - 1. The command sets a row's cells and then its item's
// fields; the cells' values and the file cell's name are held until the fields are in and then go
// into the item (a cell's value wins for its field, as the grid shows the item), so the row is
// shown from its item.
class TScheduleTextItems : public TTextItemSchedule {
 public:
  TScheduleTextItems(TScheduleGrid& grid, TSchedule& schedule) : grid_(grid), schedule_(schedule) {}
  ~TScheduleTextItems() override { ApplyPending(); }
  QString FileCell(int row) const override;
  void SetFileCell(int row, const QString& text) override;
  void SetCellValue(int col, int row, qint32 value) override;
  int RowCount() const override { return grid_.RowCount() + 1; }
  int CurrentRow() const override { return grid_.CurrentItem() + 1; }
  bool InsertScheduleRow() override { return grid_.InsertScheduleRow(); }
  int CountSchedulePages() override;
  TTextItemFields ItemFields(int row) const override;
  void SetItemFields(int row, const TTextItemFields& fields) override;
  void SetListPageCount(int pages) override { schedule_.ListPageCount = pages; }

 private:
  void ApplyPending();
  // Holds what comes for table row row; what another row held goes into its item first.
  bool Hold(int row);

  TScheduleGrid& grid_;
  TSchedule& schedule_;
  int pendingRow_ = -1;  // table row whose cells wait for its fields
  QString pendingFile_;  // null: none given
  std::vector<std::pair<int, qint32>> pendingValues_;
};

// The main window's text-image command (BitBtnText, mmText; textImageCommand false for
// BitBtnQualityText, mmQualityText) on its schedule.
bool RunTextItemCommand(TAppServices& services, const TTextItemCommandSettings& settings, TScheduleGrid& grid,
                        TSchedule& schedule, QWidget* owner);

// The editor for an item's data file, as the schedule's modify command runs it: loaded, then
// run with Apply shown; what the schedule needs back.
TEditorResult RunTextEditorOnFile(TAppServices& services, const TTextEditorSettings& settings, const QString& path,
                                  QWidget* owner, const std::function<void(TFormText&)>& beforeRun = {});

}  // namespace render
