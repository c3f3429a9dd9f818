#pragma once
// The advanced schedule editor: a modal window over the main window's schedule that shows one
// item a row, chiefly the exit effects and directions of the main and split areas and the show
// period (the other columns are there with no width). It has no schedule of its own: row r of
// its grid is record r - 1 of the main window's item table, and the grid is only a view of those
// records (a model that works each cell out from its row's record when the view shows it).
// ShowRow shows a row from its record and nothing else does; every edit (the in-cell editors,
// the show-period dialog, the kind choice) changes the record first and the row is shown again;
// the row commands move, clear and recount the records and show the rows again; the open loads
// the records, then shows them; the save writes the records. No value is read back out of a
// cell. Its open and save change the main window's list paths, and its Tag tells the main window
// afterwards whether to reopen ScheduleFilePath (1) or not (2).
//
// The list buttons lie on a panel that is never shown: the grid's keys and the window's own
// operations run them; the operator sees the grid, BSave2 and BApply.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "schedule/CellValues.h"
#include "schedule/advanced/AdvancedEditorContext.h"
#include "schedule/advanced/EffectGrid.h"
#include "schedule/ui/CellComboEditor.h"
#include "schedule/ui/GridKeys.h"

class QFrame;
class TFormScheduleTime;
class QLabel;
class QPainter;
class QPushButton;

// The question whether to save the list first (Message01; Yes, No, Cancel), the box as wide as
// the text plus widthExtra characters. Returns the box's result.
int AskSaveChanges(TAppServices& services, int widthExtra);

// A cell that holds nothing: empty, or the single blank an appended empty text leaves.
inline bool IsBlankCell(const QString& cell) { return cell.isEmpty() || cell == QLatin1String(" "); }

// How the editor shows and reads values where its rules differ from the main grid's.
inline constexpr TCellRules kEffectGridRules{true, true, true, true, true};

class TFormEffect : public QDialog {
  Q_OBJECT
 public:
  TFormEffect(const TAdvancedEditorContext& context, QWidget* owner = nullptr);
  ~TFormEffect() override;

  // 1 while the list has no unsaved changes.
  bool ListSaved = true;
  // The in-cell editor over the cell being edited, null when none.
  TCellComboEditor* CellCombo = nullptr;
  // The new-list command asks to save only while it is set, the close-list command only while not.
  bool AskOnNew = false;
  // Set when a double click opened an editor; the next mouse release clears it.
  bool OpenedByDblClick = false;
  // The result for the main window: 1 reopen ScheduleFilePath, 2 nothing to reopen.
  int Tag = 0;
  // The show-period dialog while it is open, null otherwise.
  TFormScheduleTime* ShowPeriodDialog = nullptr;
  // Runs the show-period dialog modally and returns its result (tests answer it).
  std::function<int(TFormScheduleTime&)> runShowPeriodDialog;

  QFrame* PanelSchedule;
  QLabel* PanelSchName;
  QFrame* pnKindName;
  QLabel *pnNo, *pnFileKind, *pnLarge, *pnSmall;
  TEffectGrid* StringGrid;
  QFrame* PanelSchButton;
  QLabel* Panel16;
  QPushButton *BNew, *BOpen, *BUp, *BAdd, *BDelete, *BSave, *BSaveAs, *BDown, *BClose, *BModify, *BDupe;
  QPushButton *BSave2, *BApply;

  // Grid rows as the commands count them: the header row and one row per item.
  int RowCount() const;
  // The current row (1 = the first item), 0 when none.
  int Row() const;
  void SetRow(int row);
  int Col() const;
  // The text of cell (col, row) as the grid shows it, rows counted from the header row; empty
  // outside the grid.
  QString Cells(int col, int row) const;
  // Shows item row row from its record: what its files give is looked at again and kept with the
  // row, the rest of its cells the view works out from the record as it shows them.
  void ShowRow(int row);
  // How a row's item is shown: by its file (missing: nothing), or by its name alone where its
  // file has just been checked.
  enum class TItemShown { ByFiles, ByName };
  void ShowRows(int first, int last, TItemShown shown = TItemShown::ByFiles);
  // The record row row shows (row 1 = record 0). The first row of a new list stands for a new
  // item until something is put into it, while its record stays zero.
  const TScheduleItem& RowRecord(int row) const;
  // What row row shows in its content column, from its record and the item files; empty when it
  // shows no item.
  QString ItemText(int row);
  // The whole text row's content cell shows (a single blank for a row with no item named).
  QString ContentText(int row);
  // The record of row row to change: a new list's first record gets the new item's values first.
  TScheduleItem& EditedRecord(int row);
  // A text chosen for cell (col, row) into the row's record, read as the save once read the cell;
  // the row is shown again. False, with a message naming the row, when the record cannot hold it
  // (a number, speed or hold time that is no number): the record keeps its value.
  bool EnterCellText(int col, int row, const QString& text);

  // The reader and the writer of schedule files.
  bool OpenScheduleFile(const QString& path);
  bool SaveScheduleFile(const QString& path);
  // The save question before the list is given up: false when the operator cancelled.
  bool ConfirmSaveChanges();
  // Inserts a row below the current one; false when the list may not grow.
  bool InsertScheduleRow();
  // The pages and movie pages of the list into the main window's counts and memory panel.
  void UpdatePageCounts();
  void FormCloseQuery(bool& canClose);
  // Draws one cell of the grid: greyed where the value is not used, highlighted when selected.
  void StringGridDrawCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const;
  // Whether the cell is drawn greyed, by its row's record.
  bool CellGreyed(int col, int row) const;
  // A key on the grid (Qt key code, 0 swallows it). The cell editors open here on Enter.
  void StringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
  // Opens the in-cell editor over the current cell with these entries, width pixels wide, its keys
  // bound to CBEffectKeyDown (the effect keys) or CBDirKeyDown (the plain keys).
  void OpenCellCombo(const TCellList& list, TKeySet keys, int width, bool firstEntryChosen = false);
  // The in-cell editor's keys: Enter writes the chosen entry into the cell (the effect keys also
  // the effect's default direction into the cell to its right), Escape, Left and Right close the
  // editor, Up and Down choose; every key is swallowed.
  void CBEffectKeyDown(int& key, Qt::KeyboardModifiers shift);
  void CBDirKeyDown(int& key, Qt::KeyboardModifiers shift);

  // The in-cell editor's notifications (4 focus lost, 8 list closed, 9 an entry picked, 10 closed
  // without a pick): a pick is applied to the current cell, a kind choice adds its files' rows.
  void OnEditorCommand(int code);
  // The editors of the columns Enter opens. False when the column takes no editor for this row
  // (nothing changed, the key goes no further); true when the key handling goes on.
  bool OpenKindEditor();
  bool OpenEffectEditor(int column);
  bool OpenDirectionEditor(int column);
  bool OpenSpeedEditor();
  bool OpenHoldEditor();
  bool OpenBackgroundEditor();
  bool EditShowPeriod();

 public slots:
  void FormCreate();
  void BNewClick();
  void BCloseClick();
  void FormResize();
  void BApplyClick();
  void BAddClick();
  void BUpClick();
  void BDownClick();
  void BDeleteClick();
  void BOpenClick();
  void BSaveClick();
  void BSaveAsClick();
  void StringGridSelectCell(int col, int row);
  void StringGridMouseUp();
  void StringGridDblClick(const QPoint& position);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using TPlacement = TMemoryPlaces;
  using TKindsBack = std::vector<std::pair<int, qint8>>;  // (item, kind) stored once the file is written

  void BuildControls();
  void SetTexts();
  void SetHeaders();
  void SetColumnWidths();
  int ShowPeriodColumnWidth() const;
  int NumberColumnWidth() const;
  int NumberWidth(qint32 number) const;
  void WidenNumberColumn(int first, int last);
  void SizeHeaderPanels();
  // What row row's files give from record, its item text counted into fill; the names by texts.
  void KeepRowFiles(int row, const TScheduleItem& record, TCellTexts& texts,
                    const std::vector<TScheduleItem>& backgrounds, TCellTexts::TRowFill& fill, TItemShown shown);
  // Rows first to last shown anew: the view told, the number column as wide as their numbers.
  void RowsShown(int first, int last);
  // The record of a new item row numbered number: the default texts' values.
  TScheduleItem NewRowRecord(const TScheduleItem& base, qint32 number) const;
  bool FirstRowUnfilled() const;
  void FillFirstRow();
  // The texts ShowRow writes: a value column's from the record alone; the row's every column.
  QString ValueCellText(int col, const TScheduleItem& record) const;
  QString RowCellText(int col, const TScheduleItem& record, TCellTexts& texts,
                      const std::vector<TScheduleItem>& backgrounds, TCellTexts::TRowFill& fill, TItemShown shown) const;
  QStringList RowCellTexts(const TScheduleItem& record, TCellTexts& texts, const std::vector<TScheduleItem>& backgrounds,
                           TCellTexts::TRowFill& fill, TItemShown shown) const;
  // The texts row shows, made again from its record.
  QStringList RowTextsOf(int row);
  void ContentIntoRecord(const QString& text, TScheduleItem& record) const;
  static qint32 NextNumber(qint32 number);
  void ExchangeRecords(int upper, int lower);
  // A chosen text into record (the column's value read as the save once read it); false when
  // it is no value the record can hold.
  bool TextIntoRecord(int col, const QString& text, TScheduleItem& record);
  void ReportNoNumber(int row, const QString& text);
  void EmptyRow(int row);
  void FreeCellCombo();
  void CellComboKey(int& key, const std::function<void()>& commit);
  bool OpenColumnEditor(int column);
  // Runs an edit of the current row; the list counts as changed only when the row's cells or
  // record did (a list closed without a choice, or a file choice cancelled, changes nothing).
  void EditRow(const std::function<void()>& edit);
  void RunGridCommand(TGridCommand command);
  void ApplyKindChoice();
  void ApplyEffectChoice(int column);
  QByteArray ItemLayout();
  QString RowValueText(int column) const;
  bool PictureRefused();
  void ShowMemoryUsage();
  void ListCaption();
  bool IsDefaultListName(const QString& path) const;
  bool InsertRow(TCountResult* running);
  bool InsertCountedRow(const TCountResult& count, bool newRowTexts = true);
  bool MayInsertRow(const TCountResult& count, int rows);
  void EnableRowMoves();
  // Rows appended below the last one at once, each cell with a text given (by column) written.
  void AppendShownRows(int count);
  int AppendOpenedRows(const std::vector<TScheduleItem>& records, int wanted, TCountResult& running);
  // Writing.
  // True, reported, when a row without an item stops the save.
  bool RowWithoutItemStops();
  TScheduleItem BuildRecord(int row, TPlacement& placement, TKindsBack& kindsBack);
  void ResolveItemCell(int item, const QString& cell, TScheduleItem& record, TPlacement& placement,
                       TKindsBack& kindsBack);
  static void Place(TScheduleItem& record, TPlacement& placement);
  bool ReadItemLayout(const QString& path, bool animation, TScheduleItem& record);
  void SaveFinished(const QString& path);
  QString PlaylistPath(const QString& fileName) const;
  void SetSaving(bool saving);

  friend class TFormEffectKindTarget;

  TAdvancedEditorContext context_;
  std::unique_ptr<TScheduleCapacity> capacity_;
  TCellValues values_;
  // The names of the rows shown again after an edit: the open has logged their missing files.
  std::unique_ptr<TAppServices> quietServices_;
  std::unique_ptr<TCellTexts> quietTexts_;
  bool firstRowUnfilled_ = false;  // the new list's first row, its record still zero
  TScheduleItem firstRowShown_{};  // what that row shows meanwhile
  QStringList unreadable_;  // item files of the running save whose layout could not be read
  bool inCloseEvent_ = false;
  bool inResize_ = false;
  // The number column's width by a number's sign and digits, each shaped once.
  mutable std::array<std::array<int, 11>, 2> numberWidths_{};
};
