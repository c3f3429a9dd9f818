#pragma once
// The schedule grid and its row commands. The list lives twice while it is open: as texts in the
// main window's grid (a QTableWidget whose row i shows item i; the titles are its header)
// and as records in TSchedule::Items; every command keeps the two in step. Its cells show the
// records' values as TCellTexts gives them.
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <vector>

#include "appcore/AppServices.h"
#include "schedule/CellTexts.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ScheduleModel.h"
#include "schedule/ui/GridCells.h"

class TScheduleGrid : public TCellTexts {
 public:
  TScheduleGrid(TAppServices& services, TScheduleHost& host, TSchedule& schedule, TScheduleState& state,
                TScheduleSettings& settings, const TBoardGeometry& board, const TScheduleNames& names,
                QTableWidget& grid, TItemFileCache& files);
  ~TScheduleGrid();
  TScheduleGrid(const TScheduleGrid&) = delete;
  TScheduleGrid& operator=(const TScheduleGrid&) = delete;

  QTableWidget& Grid() { return grid_; }
  const QTableWidget& Grid() const { return grid_; }
  const TGridColumns& Columns() const { return columns_; }
  TScheduleCapacity& Capacity() { return capacity_; }
  int RowCount() const { return grid_.rowCount(); }
  int CurrentItem() const;
  void SetCurrentItem(int item);
  // The list changed since it was opened or saved and a row shows an item: the one case in which
  // a question before the list goes has something to save.
  bool HoldsUnsavedItems() const;

  // Row commands.
  void BNewClick();
  void BAddClick() { InsertScheduleRow(); }
  bool InsertScheduleRow();
  void BCloseClick();
  void BDeleteClick();
  void BUpClick();
  void BDownClick();
  void ClearItemEffects(int index);
  void BDupeClick();

  // Files into the grid.
  bool ReadScheduleFile(const QString& path);
  bool OpenScheduleFile(const QString& path);
  bool AppendScheduleFile(const QString& path);

  // Memory panel.
  void ShowMemoryUsage();

  // The cells a new row gets after its number.
  QStringList NewRowTexts() const;

  QString ListCaption() const;

  // After a list is opened into a grid that shows its first shown records: the records it does
  // not show (they are kept) and general messages past the limit, logged and told in one box;
  // nothing when the list is within its limits.
  void ReportOpenedList(const QString& path, int shown, const TScheduleFileRead& file);

 private:
  bool InsertRow(TCountResult* running);
  // Rows appended at the end end at a limit with the refusal box unless limitBox is false.
  bool InsertRows(int wanted, TCountResult& running, int filledRows, bool limitBox = true);
  bool AppendRows(int wanted, TCountResult& running, int filledRows, bool limitBox);
  void SetUpColumns();
  void WriteNewRowTexts(int row);
  void EmptyRow(int row);
  TRowFill FillRow(int row, const TScheduleItem& record, const std::vector<TScheduleItem>& backgrounds, bool appended,
                   int numberOffset);
  void ShowLimitBox();
  void EnableMoveCommands(bool enabled);
  void LogOutcome(const QString& path, bool ok);

  TScheduleHost& host_;
  TSchedule& schedule_;
  TScheduleState& state_;
  QTableWidget& grid_;
  TScheduleCapacity capacity_;
  TGridColumns columns_;
  QMetaObject::Connection currentRowTracking_;
};
