#pragma once
// The schedule grid and its row commands. The open list's one home is TSchedule::Items; the main
// window's grid (a QTableWidget whose row i shows item i; the titles are its header) is a view of
// it: ShowRow and ShowRows are the only writers of its cells, each cell the text TCellTexts gives
// the record's value. A command or an edit changes the records first and then shows the rows it
// changed; nothing reads a value back out of a cell.
#include <QString>
#include <array>
#include <QStringList>
#include <QTableWidget>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/ui/CaptionFit.h"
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
  // A row after the current one, the limits allowing, shown from its new record; a caller that
  // writes the row's record at once (a kind choice) has it shown then, once.
  enum class TNewRow { Shown, WrittenNext };
  bool InsertScheduleRow(TNewRow shown = TNewRow::Shown);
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

  // The view. Every cell of row as Items[row] shows it (a record's missing file is logged only
  // when logMissing; the pages its file takes go into fill); appended shows a movie's speed as an
  // append does.
  QStringList RowTexts(int row, TRowFill* fill = nullptr, bool appended = false, bool logMissing = false);
  // Writes every cell of row from Items[row]; the pages the row's file takes.
  TRowFill ShowRow(int row, bool appended = false, bool logMissing = false);
  // Rows first to last (inclusive) at once, in one cell batch; the pages of their files.
  TRowFill ShowRows(int first, int last, bool appended = false, bool logMissing = false);
  // The text the file cell of row shows, worked out from its record.
  QString FileText(int row);
  // Whether cell (row, column) shows the not-used text, by the row's record (the paint greys it).
  bool ShowsNotUsed(int row, int column) const;
  // Whether the row shows an item: its file cell is not blank.
  bool RowShowsItem(int row) { return !FileText(row).trimmed().isEmpty(); }

  // Edits of a row. A choice or a command changes the row's record by values (Record, and the
  // field of a column by SetColumnValue) and then shows the row again (ShowRow).
  TScheduleItem& Record(int row) { return schedule_.Items[size_t(qBound(0, row, kMaxScheduleItems - 1))]; }
  // The field the column shows, as a value: an effect group or direction code, a speed, a hold
  // time in seconds, a background number; a column of no field is left alone (0).
  void SetColumnValue(TScheduleItem& item, int column, qint32 value) const;
  qint32 ColumnValue(const TScheduleItem& item, int column) const;
  // A text for the file cell, the one cell whose text names its value: a kind's name in front
  // tells the kind, else the extension does; a text that still shows the record's item keeps it.
  // The row is shown again.
  void SetFileCell(int row, const QString& text);
  // A typed text for any cell, read as the cell shows values (a text that still shows the
  // record's value keeps it, any other is looked up or read as a number); the row is shown again.
  void SetCellValue(int row, int column, const QString& text);

  QString ListCaption() const;

  // After a list is opened into a grid that shows its first shown records: the records it does
  // not show (they are kept) and general messages past the limit, logged and told in one box;
  // nothing when the list is within its limits.
  void ReportOpenedList(const QString& path, int shown, const TScheduleFileRead& file);

 private:
  bool InsertRow(TCountResult* running, TNewRow shown = TNewRow::Shown);
  // Rows appended at the end end at a limit with the refusal box unless limitBox is false.
  bool InsertRows(int wanted, TCountResult& running, int filledRows, bool limitBox = true);
  bool AppendRows(int wanted, TCountResult& running, int filledRows, bool limitBox);
  void SetUpColumns();
  // The record of a new row: what its slot held, with the values a new row shows.
  void MakeNewRowRecord(int row, int number);
  void EmptyRow(int row);
  // The text record shows in a cell other than the content cell.
  QString ValueCellText(const TScheduleItem& record, int column, const std::vector<TScheduleItem>& backgrounds,
                        bool appended = false) const;
  // The content cell of record (a missing file is logged only when logMissing).
  QString ContentText(const TScheduleItem& record, TRowFill* fill = nullptr, bool logMissing = false);
  // The file text the page counts read for row.
  QString CountedFileText(int row);
  // content: the content cell, when the caller worked it out already (its pages are not counted).
  QStringList RowTextsWith(int row, const std::vector<TScheduleItem>& backgrounds, TRowFill& fill, bool appended,
                           bool logMissing, const QString* content = nullptr);
  void WriteRowTexts(int row, const QStringList& texts);
  std::vector<TScheduleItem> ShownBackgrounds() const;
  // Texts for the row's cells into its record at once, then the row shown again from it: a text
  // that still shows the value the record holds keeps it (a code past its table shown "XXXX", a
  // name two entries share), any other is looked up. texts holds one text for each cell of the
  // row (as RowTexts gives them); a null text leaves the cell as the record has it.
  void ApplyRowTexts(int row, const QStringList& texts);
  void ApplyRowTextsWith(int row, const QStringList& texts, const TScheduleItem* before,
                         const std::vector<TScheduleItem>& backgrounds);
  void ApplyText(TScheduleItem& item, int column, const QString& text, const std::vector<TScheduleItem>& backgrounds);
  // Numbers of rows first on shift by delta (rows below an insertion or a deletion).
  void RenumberFrom(int first, int delta);
  void SwapRows(int current, int other);
  void ShowLimitBox();
  void EnableMoveCommands(bool enabled);
  void LogOutcome(const QString& path, bool ok);

  TScheduleHost& host_;
  TSchedule& schedule_;
  TScheduleState& state_;
  QTableWidget& grid_;
  TScheduleCapacity capacity_;
  TGridColumns columns_;
  TCaptionRooms captionRooms_;
  // The file text of each text row as the counts last read it, with what it was read under.
  struct TCountedText {
    quint64 generation = ~quint64{0};
    QString folder;
    std::array<char, kItemNameSize> name{};
    QString text;
  };
  std::vector<TCountedText> countedTexts_;
  QMetaObject::Connection currentRowTracking_;
};
