#include "schedule/ui/MainGridEditing.h"

#include <QAbstractItemView>

#include "platform/TextTrim.h"

// ---------------------------------------------------------------------------------------------
// The main grid as a kind choice's target.

TMainGridKindTarget::TMainGridKindTarget(TScheduleWorkspace& workspace, TScheduleHost& host)
    : w_(workspace), host_(host) {}

int TMainGridKindTarget::CurrentRow() const { return w_.Grid.CurrentItem(); }

TScheduleItem& TMainGridKindTarget::Item(int row) { return w_.Schedule.Items[size_t(qBound(0, row, kMaxScheduleItems - 1))]; }

QString TMainGridKindTarget::FileCell(int row) const { return w_.Grid.FileText(row); }

// The cells the choice leaves show what the row showed before; the row is shown once, when its
// record is complete.
void TMainGridKindTarget::BeginRow(int row) {
  writtenRow_ = row;
  before_ = Item(row);
  fileCell_ = QString();
  given_.fill(false);
}

void TMainGridKindTarget::EndRow(int row) {
  if (row != writtenRow_) return;
  writtenRow_ = -1;
  TScheduleItem& item = Item(row);
  item.Number = before_.Number;  // the row's number stays with the row
  for (int f = 0; f < kCellFieldCount; ++f)
    if (!given_[size_t(f)] && HasField(TCellField(f))) SetCellField(item, TCellField(f), CellFieldValue(before_, TCellField(f)));
  w_.Grid.SetFileCell(row, fileCell_);  // the kind and name its text names; the row shown again
}

void TMainGridKindTarget::SetFileCell(int row, const QString& text) {
  if (row != writtenRow_) return w_.Grid.SetFileCell(row, text);
  fileCell_ = text;
}

int TMainGridKindTarget::ColumnOf(TCellField field) const {
  const TGridColumns& cols = w_.Grid.Columns();
  switch (field) {
    case TCellField::Effect: return colEffect;
    case TCellField::Direction: return colDirection;
    case TCellField::Speed: return colSpeed;
    case TCellField::Hold: return colHold;
    case TCellField::SplitEffect: return cols.HasSplit() ? colSplitEffect : -1;
    case TCellField::SplitDirection: return cols.HasSplit() ? colSplitDirection : -1;
    case TCellField::ExitEffect: return cols.HasMainExit() ? colExitEffect : -1;
    case TCellField::ExitDirection: return cols.HasMainExit() ? colExitDirection : -1;
    case TCellField::Background: return cols.BackgroundColumn();
    case TCellField::SplitExitEffect:
    case TCellField::SplitExitDirection:
    case TCellField::ShowPeriod: return -1;  // the main grid keeps them in the records
  }
  return -1;
}

void TMainGridKindTarget::SetCell(int row, TCellField field, qint32 value) {
  if (!HasField(field)) return;
  SetCellField(Item(row), field, value);
  if (row == writtenRow_) given_[size_t(field)] = true;
  else w_.Grid.ShowRow(row);
}

// The choice writes the new row's record next, and the row is shown from it then.
bool TMainGridKindTarget::InsertRow() { return w_.Grid.InsertScheduleRow(TScheduleGrid::TNewRow::WrittenNext); }

namespace {
TCountRules ListRules(int skipItem) {
  TCountRules rules;
  rules.skipItem = skipItem;
  rules.infoTextRule = true;
  return rules;
}
}  // namespace

TCountResult TMainGridKindTarget::CountWith(int row, const TScheduleItem& record, const QString& fileCell) {
  const TCountRules rules = ListRules(row);
  TCountResult count = w_.Grid.Capacity().CountRows(rules);
  w_.Grid.Capacity().AddRecord(record, fileCell, rules, count);
  return count;
}

TCountResult TMainGridKindTarget::CountList() { return w_.Grid.Capacity().CountRows(ListRules(-1)); }

int TMainGridKindTarget::CountGeneralMessages() { return w_.Grid.Capacity().CountGeneralMessages(kindMessageFirst); }

void TMainGridKindTarget::ShowListPages(const TCountResult& count) {
  w_.Schedule.ListPageCount = count.pages;
  w_.Schedule.MoviePageCount = int(count.moviePages);
  w_.Grid.ShowMemoryUsage();
  host_.DrawItemOnBoardImage(CurrentRow() + 1);
}

void TMainGridKindTarget::FocusGrid() { w_.Grid.Grid().setFocus(); }

// ---------------------------------------------------------------------------------------------
// The editing.

namespace {

// What an edit can change of a row: its record (the cells only show it).
QByteArray RowState(const TScheduleWorkspace& w, int row) {
  if (row < 0 || row >= kMaxScheduleItems) return {};
  return QByteArray(reinterpret_cast<const char*>(&w.Schedule.Items[size_t(row)]), sizeof(TScheduleItem));
}

}  // namespace

void TMainGridEditing::EditRow(int row, const std::function<void()>& edit) {
  const auto before = RowState(w_, row);
  edit();
  if (RowState(w_, row) != before) w_.State.ScheduleSaved = false;
}

TMainGridEditing::TMainGridEditing(QWidget& window, TScheduleWorkspace& workspace, const TGridEditContext& context)
    : window_(window), w_(workspace), c_(context), kindTarget_(workspace, context.host) {
  WatchCurrentRow();
}

void TMainGridEditing::WatchCurrentRow() {
  // The board image shows the current row: a change of its cells, whoever made it (an edit, a
  // command, the text editor's Apply), draws it again once the change is complete, at the next
  // turn of the event loop, when the row's record is written too.
  QTableWidget& grid = w_.Grid.Grid();
  connect(grid.model(), &QAbstractItemModel::dataChanged, this, [this, &grid](const QModelIndex& top, const QModelIndex& bottom) {
    const int row = grid.currentRow();
    if (row < top.row() || row > bottom.row() || redrawPending_) return;
    redrawPending_ = true;
    QMetaObject::invokeMethod(this, &TMainGridEditing::RedrawCurrentRow, Qt::QueuedConnection);
  });
}

void TMainGridEditing::RedrawCurrentRow() {
  redrawPending_ = false;
  if (previewRunning && previewRunning()) return;  // the preview owns the board image meanwhile
  const int row = w_.Grid.Grid().currentRow();
  if (row >= 0) c_.host.DrawItemOnBoardImage(row + 1);
}

TMainGridEditing::~TMainGridEditing() { FreeCellEditors(); }

TMainGridTarget TMainGridEditing::Target() { return {w_.Grid, w_.Schedule, w_.Grid.Columns(), c_}; }

bool TMainGridEditing::StringGridKeyDown(int& key, Qt::KeyboardModifiers shift) {
  QTableWidget& grid = w_.Grid.Grid();
  const TGridKeyPlan plan = GridKeyPlan(key, shift, grid.rowCount());
  if (plan.openEditor) {
    const int column = grid.currentColumn(), row = grid.currentRow();
    if (column <= 0 || column >= 12) {
      key = 0;
    } else {
      TMainGridEditorInputs inputs{c_, w_.Grid.Columns(), grid.columnWidth(column), w_.Settings.BackgroundListPath};
      const QStringList rowTexts = row >= 0 && row < grid.rowCount() ? w_.Grid.RowTexts(row) : QStringList();
      const TEditorOpening opening = MainGridEditor(column, rowTexts, inputs);
      if (opening.outcome == TEditorOpening::Refused) return false;
      if (opening.outcome == TEditorOpening::Opens) OpenEditor(column, row, opening);
    }
  }
  for (TGridCommand command : plan.commands)
    if (runCommand) runCommand(command);
  // A command that moved the current row already put it where it belongs.
  return key != 0 && !plan.movedRow && !plan.openEditor;
}

void TMainGridEditing::StringGridSelectCell(int column, int itemRow) {
  if (previewRunning && previewRunning()) return;
  TScheduleHost& host = c_.host;
  const int rows = w_.Grid.Grid().rowCount();
  host.SetCommandEnabled(TListCommand::Up, itemRow != 0);
  host.SetCommandEnabled(TListCommand::Delete, rows != 1);
  host.SetCommandEnabled(TListCommand::Down, itemRow != rows - 1);
  host.DrawItemOnBoardImage(itemRow + 1);
}

void TMainGridEditing::StringGridDblClick(const QPoint& viewportPos) {
  QTableWidget& grid = w_.Grid.Grid();
  const QModelIndex cell = grid.indexAt(viewportPos);
  if (!cell.isValid() || cell.row() != grid.currentRow() || cell.column() != grid.currentColumn()) return;
  if (cell.column() > 10) return;
  const TCellComboEditor* before = editor_;
  int key = Qt::Key_Return;
  StringGridKeyDown(key, Qt::NoModifier);
  byDoubleClick_ = true;
  if (editor_ && editor_ != before) editor_->HoldOverRelease();
}

void TMainGridEditing::StringGridMouseUp() {
  QTableWidget& grid = w_.Grid.Grid();
  const int column = grid.currentColumn();
  const bool wasDoubleClick = byDoubleClick_;
  byDoubleClick_ = false;
  if (column >= 2 && editor_) {
    editor_->lower();
    editor_->hide();
    if (wasDoubleClick) grid.setFocus();
  }
  if (!wasDoubleClick) grid.setFocus();
}

void TMainGridEditing::OpenEditor(int column, int row, const TEditorOpening& opening) {
  FreeCellEditors();
  QTableWidget& grid = w_.Grid.Grid();
  auto* editor = new TCellComboEditor(&window_);
  editor_ = editor;
  connect(editor, &TCellComboEditor::EditorCommand, this, [this, editor](int code) { OnEditorCommand(code, editor); });
  const TKeySet keys = opening.keys;
  editor->keyHandler = [this, keys](int key) { EditorKey(key, keys); };
  editor->SetEntries(opening.list);
  const QRect cell = grid.visualRect(grid.model()->index(row, column));
  const QPoint topLeft = grid.viewport()->mapTo(&window_, cell.topLeft());
  editor->Open(topLeft, opening.width, GridCellText(grid, row, column), opening.firstEntryChosen);
}

TEditorChoice TMainGridEditing::Choice() const {
  TEditorChoice choice;
  if (!editor_) return choice;
  choice.caption = editor_->ChosenCaption();
  choice.isEntry = editor_->ChosenIsEntry();
  choice.code = editor_->ChosenCode();
  return choice;
}

void TMainGridEditing::EditorKey(int key, TKeySet keys) {
  if (!editor_) return;
  QTableWidget& grid = w_.Grid.Grid();
  const int column = grid.currentColumn(), row = grid.currentRow();
  const bool close = RunEditorKey(key, *editor_, grid, [&] {
    // A kind is no item: Enter on it starts its file choice, as a pick with the mouse does.
    if (column == colFile) {
      editor_->hidePopup();
      return RunKindChoice(Choice());
    }
    EditRow(row, [&] { CommitMainGridEnter(column, row, Choice(), keys, Target()); });
    RedrawBackground(column, row);
  });
  if (close) CloseEditor();
}

// The editor goes once the key event that closed it has been handled, never inside it; from here
// on its notifications find no editor.
void TMainGridEditing::CloseEditor() {
  TCellComboEditor* editor = editor_;
  editor_ = nullptr;
  if (!editor) return;
  editor->hidePopup();
  editor->hide();
  w_.Grid.Grid().setFocus();
  editor->deleteLater();
}

void TMainGridEditing::FreeCellEditors() {
  if (!editor_) return;
  TCellComboEditor* editor = editor_;
  editor_ = nullptr;
  editor->hide();
  editor->deleteLater();
}

void TMainGridEditing::OnEditorCommand(int code, QObject* sender) {
  if (!editor_ || sender != editor_) return;
  switch (code) {
    case TCellComboEditor::KillFocus:
    case TCellComboEditor::CloseUp:
    case TCellComboEditor::SelEndCancel:
      editor_->hide();
      w_.Grid.Grid().setFocus();
      break;
    case TCellComboEditor::SelEndOk:
      ApplyChoice();
      break;
    default:
      break;
  }
}

void TMainGridEditing::RunKindChoice(const TEditorChoice& choice) {
  if (!choice.isEntry) return;
  w_.Schedule.MoviePageCount = 0;
  EditRow(w_.Grid.CurrentItem(), [&] { TKindChoice(c_, kindTarget_, w_.Files).Run(choice.code); });
}

void TMainGridEditing::ApplyChoice() {
  QTableWidget& grid = w_.Grid.Grid();
  const int column = grid.currentColumn(), row = grid.currentRow();
  const TEditorChoice choice = Choice();
  if (column == colFile) return RunKindChoice(choice);
  if (column < colEffect || column > 10) return;
  bool applied = false;
  EditRow(row, [&] { applied = ApplyMainGridChoice(column, row, choice, Target()); });
  if (!applied) return;
  RedrawBackground(column, row);
  grid.setFocus();
}

// The board image shows the row's item over its background: a new background is drawn at once.
void TMainGridEditing::RedrawBackground(int column, int row) {
  if (column == w_.Grid.Columns().BackgroundColumn()) c_.host.DrawItemOnBoardImage(row + 1);
}
