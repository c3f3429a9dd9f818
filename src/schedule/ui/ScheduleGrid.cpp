// The grid's row commands: new, add, close, delete, move, duplicate.
#include "schedule/ui/ScheduleGrid.h"

#include <QFileInfo>
#include <QHeaderView>
#include <cstring>

#include "appcore/ui/CaptionFit.h"
#include "platform/FileNames.h"

TScheduleGrid::TScheduleGrid(TAppServices& services, TScheduleHost& host, TSchedule& schedule, TScheduleState& state,
                             TScheduleSettings& settings, const TBoardGeometry& board, const TScheduleNames& names,
                             QTableWidget& grid, TItemFileCache& files)
    : TCellTexts(services, settings, board, names, files),
      host_(host),
      schedule_(schedule),
      state_(state),
      grid_(grid),
      capacity_(schedule, *grid.selectionModel(), settings, board, files),
      columns_(TGridColumns::From(settings)) {
  // Whatever moves the grid's current row (a command, a click, a key) keeps the model in step.
  currentRowTracking_ = QObject::connect(&grid_, &QTableWidget::currentCellChanged, &grid_,
                                         [this](int row, int, int, int) { schedule_.CurrentIndex = qMax(row, 0); });
}

TScheduleGrid::~TScheduleGrid() { QObject::disconnect(currentRowTracking_); }

int TScheduleGrid::CurrentItem() const {
  int row = grid_.currentRow();
  if (row < 0 || row >= grid_.rowCount()) return grid_.rowCount() > 0 ? qBound(0, schedule_.CurrentIndex, grid_.rowCount() - 1) : 0;
  return row;
}

bool TScheduleGrid::HoldsUnsavedItems() const {
  if (state_.ScheduleSaved) return false;
  for (int row = 0; row < grid_.rowCount(); ++row)
    if (!GridCellText(grid_, row, colFile).trimmed().isEmpty()) return true;
  return false;
}

void TScheduleGrid::SetCurrentItem(int item) {
  if (grid_.rowCount() == 0) return;
  item = qBound(0, item, grid_.rowCount() - 1);
  int column = grid_.currentColumn() >= 0 ? grid_.currentColumn() : colFile;
  grid_.setCurrentCell(item, qMin(column, qMax(grid_.columnCount() - 1, 0)));
  schedule_.CurrentIndex = item;
}

QString TScheduleGrid::ListCaption() const {
  return services_.UiText("PanelName6") + " (" + platform::FileNamePart(state_.OpenListPath) + ")";
}

void TScheduleGrid::ShowMemoryUsage() { host_.SetMemoryPanelText(capacity_.MemoryUsageText(services_)); }

void TScheduleGrid::ShowLimitBox() { ShowNotice(services_, services_.UiText("Message34")); }

void TScheduleGrid::EnableMoveCommands(bool enabled) {
  for (TListCommand c : {TListCommand::Up, TListCommand::Down, TListCommand::Delete, TListCommand::PopupUp,
                         TListCommand::PopupDown, TListCommand::PopupDelete})
    host_.SetCommandEnabled(c, enabled);
}

QStringList TScheduleGrid::NewRowTexts() const {
  QStringList texts{" ", TScheduleNames::At(names_.EffectNames, 0), TScheduleNames::At(names_.DirectionNames, 0),
                    settings_.DefaultSpeedText, settings_.DefaultHoldText};
  if (columns_.HasSplit()) texts << names_.NoEffect << names_.NoEffect;
  if (columns_.HasMainExit()) texts << names_.NoEffect << names_.NoEffect;
  if (columns_.background) texts << names_.NoEffect;
  return texts;
}

void TScheduleGrid::WriteNewRowTexts(int row) {
  const QStringList texts = NewRowTexts();
  for (int i = 0; i < texts.size(); ++i) SetGridCellText(grid_, row, colFile + i, texts.at(i));
}

void TScheduleGrid::EmptyRow(int row) {
  for (int column = 0; column < grid_.columnCount(); ++column) SetGridCellText(grid_, row, column, QString());
}

void TScheduleGrid::SetUpColumns() {
  static const char* const kHeaderKeys[] = {"FormMainGrid11", "FormMainGrid1", "FormMainGrid2", "FormMainGrid3",
                                            "FormMainGrid8",  "FormMainGrid9", "FormMainGrid4", "FormMainGrid5",
                                            "FormMainGrid6",  "FormMainGrid7"};
  columns_ = TGridColumns::From(settings_);
  grid_.setColumnCount(columns_.Count());
  QStringList headers;
  for (int c = 0; c < columns_.BaseCount(); ++c) headers << services_.UiText(kHeaderKeys[c]);
  if (columns_.background) headers << services_.UiText("FormMainGrid21");
  grid_.setHorizontalHeaderLabels(headers);
  grid_.horizontalHeader()->setFixedHeight(20);
  int numberWidth = int(headers.at(0).size()) * (settings_.GridFontSize + 4);
  grid_.setColumnWidth(0, numberWidth);
  int rest = (grid_.viewport()->width() - numberWidth) / qMax(columns_.Count() - 1, 1);
  for (int c = 1; c < columns_.Count(); ++c) grid_.setColumnWidth(c, qMax(rest, 20));
  // With more columns the equal share gets narrower than some captions ("Stay Time(S)").
  FitColumnsToCaptions(grid_);
}

void TScheduleGrid::ClearItemEffects(int index) {
  if (index < 0 || index >= kMaxScheduleItems) return;
  TEffectBytes unused;
  unused.fill(kEffectNotUsed);
  SetEffectBytes(schedule_.Items[size_t(index)], unused);
}

void TScheduleGrid::BNewClick() {
  if (!state_.SkipSaveQuestion && !host_.ConfirmSaveShowList()) return;
  state_.SkipSaveQuestion = true;
  BCloseClick();
  host_.SetCommandEnabled(TListCommand::Preview, true);
  state_.PreviewAllowed = true;
  host_.SetGridVisible(true);
  SetUpColumns();
  grid_.setRowCount(1);
  EmptyRow(0);
  schedule_.Clear();
  SetGridCellText(grid_, 0, colNumber, "1");
  WriteNewRowTexts(0);
  state_.OpenListPath = settings_.PlaylistFolder + "/" + settings_.DefaultScheduleName;
  host_.SetListCaption(ListCaption());
  state_.ScheduleSaved = false;
  host_.SetCommandEnabled(TListCommand::SchTransfer, true);
  host_.SetCommandEnabled(TListCommand::SignMulti, true);
  SetCurrentItem(0);
  for (TListCommand c : {TListCommand::New, TListCommand::Open, TListCommand::Save, TListCommand::SaveAs,
                         TListCommand::Add, TListCommand::Dupe, TListCommand::Modify, TListCommand::QSchedule,
                         TListCommand::PopupAdd, TListCommand::PopupSave, TListCommand::PopupSaveAs,
                         TListCommand::PopupClose})
    host_.SetCommandEnabled(c, true);
  EnableMoveCommands(false);
  state_.SkipSaveQuestion = false;
  schedule_.ListPageCount = 1;
  schedule_.MoviePageCount = 0;
  ShowMemoryUsage();
  host_.FormResize();
  host_.DrawItemOnBoardImage(1);  // the empty row: the last list's item goes from the board image
}

void TScheduleGrid::BCloseClick() {
  if (!state_.SkipSaveQuestion && !host_.ConfirmSaveShowList()) return;
  host_.FreeCellEditors();
  grid_.setRowCount(1);
  EmptyRow(0);
  for (TListCommand c : {TListCommand::Save, TListCommand::SaveAs, TListCommand::Add, TListCommand::Dupe,
                         TListCommand::Modify, TListCommand::QSchedule, TListCommand::Up, TListCommand::Down,
                         TListCommand::Delete, TListCommand::SchTransfer, TListCommand::Preview,
                         TListCommand::PopupAdd, TListCommand::PopupDelete, TListCommand::PopupSave,
                         TListCommand::PopupSaveAs, TListCommand::PopupClose})
    host_.SetCommandEnabled(c, false);
  host_.SetCommandEnabled(TListCommand::Open, true);
  host_.SetCommandEnabled(TListCommand::New, true);
  state_.PreviewAllowed = false;
  host_.SetGridVisible(false);
  for (TScheduleItem& item : schedule_.Items) SetEffectBytes(item, kClosedListEffects);
  schedule_.NotShown = {};  // what the closed list did not show goes with it
  state_.SkipSaveQuestion = true;
}

bool TScheduleGrid::InsertScheduleRow() {
  TItemFileCache::TBatch batch(files_);
  return InsertRow(nullptr);
}

bool TScheduleGrid::InsertRow(TCountResult* running) {
  int rows = grid_.rowCount();
  int current = rows > 0 ? CurrentItem() : -1;
  bool atEnd = current == rows - 1;
  TCountResult count = running && atEnd ? *running : capacity_.CountRows({});
  schedule_.MoviePageCount = int(count.moviePages);
  if (count.items >= kMaxScheduleItems || rows >= kMaxScheduleItems) {
    ShowLimitBox();
    return false;
  }
  if (count.pages >= settings_.LimitSchCnt) {
    host_.SetCommandEnabled(TListCommand::Add, false);
    host_.SetCommandEnabled(TListCommand::PopupAdd, false);
    ShowLimitBox();
    return false;
  }
  int row = current + 1;
  grid_.insertRow(row);
  if (grid_.rowCount() > 1) EnableMoveCommands(true);
  {
    TGridCellBatch cells(grid_);
    if (!atEnd) {
      // The records below move down with their rows; the new row's slot keeps what it held.
      std::memmove(schedule_.Items.data() + row + 1, schedule_.Items.data() + row,
                   sizeof(TScheduleItem) * size_t(rows - row));
      for (int r = row + 1; r < grid_.rowCount(); ++r)
        SetGridCellText(grid_, r, colNumber, QString::number(GridCellText(grid_, r, colNumber).toInt() + 1));
      SetGridCellText(grid_, row, colNumber, QString::number(GridCellText(grid_, current, colNumber).toInt() + 1));
    } else {
      SetGridCellText(grid_, row, colNumber, QString::number(row + 1));
    }
  }
  SetCurrentItem(row);
  {
    TGridCellBatch cells(grid_);
    WriteNewRowTexts(row);
  }
  state_.ScheduleSaved = false;
  if (!running) ShowMemoryUsage();  // an open or append shows the panel once, at its end
  if (running) {
    if (atEnd) capacity_.AddRow(row, {}, *running);
    else *running = capacity_.CountRows({});
  }
  return true;
}

// Rows for wanted records after the current row, each tested against the limits before it is
// there, as InsertRow tests it. The caller fills every row below filledRows.
bool TScheduleGrid::InsertRows(int wanted, TCountResult& running, int filledRows, bool limitBox) {
  const int rows = grid_.rowCount();
  if ((rows > 0 ? CurrentItem() : -1) == rows - 1) return AppendRows(wanted, running, filledRows, limitBox);
  for (int i = 0; i < wanted; ++i)
    if (!InsertRow(&running)) return false;
  return true;
}

// The rows at the end of the grid inserted at once (a thousand single insertions and moves of the
// current row cost more than the files they show); the outcome is that of one InsertRow a row:
// the current row is the last one added and a limit ends the rows with its notice. Rows the
// caller does not fill get a new row's texts.
bool TScheduleGrid::AppendRows(int wanted, TCountResult& running, int filledRows, bool limitBox) {
  const int rows = grid_.rowCount();
  const QString fileCell = NewRowTexts().at(0);
  enum class TLimit { None, Items, Pages } limit = TLimit::None;
  int added = 0;
  for (; added < wanted; ++added) {
    const int row = rows + added;
    schedule_.MoviePageCount = int(running.moviePages);
    if (running.items >= kMaxScheduleItems || row >= kMaxScheduleItems) {
      limit = TLimit::Items;
      break;
    }
    if (running.pages >= settings_.LimitSchCnt) {
      limit = TLimit::Pages;
      break;
    }
    capacity_.AddRecord(schedule_.Items[size_t(row)], fileCell, {}, running);  // the new row as it reads
  }
  if (added > 0) {
    grid_.setRowCount(rows + added);
    if (grid_.rowCount() > 1) EnableMoveCommands(true);
    for (int row = qMax(rows, filledRows); row < grid_.rowCount(); ++row) {
      SetGridCellText(grid_, row, colNumber, QString::number(row + 1));
      WriteNewRowTexts(row);
    }
    SetCurrentItem(rows + added - 1);
    state_.ScheduleSaved = false;
  }
  if (limit == TLimit::Pages) {
    host_.SetCommandEnabled(TListCommand::Add, false);
    host_.SetCommandEnabled(TListCommand::PopupAdd, false);
  }
  if (limit != TLimit::None && limitBox) ShowLimitBox();
  return limit == TLimit::None;
}

void TScheduleGrid::BDeleteClick() {
  TItemFileCache::TBatch batch(files_);
  int rows = grid_.rowCount();
  int current = CurrentItem();
  if (rows >= 2) {
    host_.SetCommandEnabled(TListCommand::Add, true);
    host_.SetCommandEnabled(TListCommand::PopupAdd, true);
    std::memmove(schedule_.Items.data() + current, schedule_.Items.data() + current + 1,
                 sizeof(TScheduleItem) * size_t(rows - 1 - current));
    schedule_.Items[size_t(rows) - 1] = ZeroScheduleItem();
    ClearItemEffects(rows - 1);
    grid_.removeRow(current);
    for (int r = current; r < grid_.rowCount(); ++r)
      SetGridCellText(grid_, r, colNumber, QString::number(GridCellText(grid_, r, colNumber).toInt() - 1));
    if (grid_.rowCount() == 1) EnableMoveCommands(false);
    SetCurrentItem(qMin(current, grid_.rowCount() - 1));
  }
  if (CurrentItem() == grid_.rowCount() - 1) {
    host_.SetCommandEnabled(TListCommand::Down, false);
    host_.SetCommandEnabled(TListCommand::PopupDown, false);
  }
  state_.ScheduleSaved = false;
  TCountResult count = capacity_.CountRows({});
  schedule_.ListPageCount = count.pages;
  schedule_.MoviePageCount = int(count.moviePages);
  ShowMemoryUsage();
}

void TScheduleGrid::BUpClick() {
  int current = CurrentItem();
  if (current < 1 || current >= grid_.rowCount()) return;
  ExchangeRowTexts(grid_, current, current - 1);
  std::swap(schedule_.Items[size_t(current)], schedule_.Items[size_t(current) - 1]);
  SetCurrentItem(current - 1);
  state_.ScheduleSaved = false;
}

void TScheduleGrid::BDownClick() {
  int current = CurrentItem();
  if (current < 0 || current >= grid_.rowCount() - 1) return;
  ExchangeRowTexts(grid_, current, current + 1);
  std::swap(schedule_.Items[size_t(current)], schedule_.Items[size_t(current) + 1]);
  SetCurrentItem(current + 1);
  state_.ScheduleSaved = false;
}

void TScheduleGrid::BDupeClick() {
  TItemFileCache::TBatch batch(files_);
  int rows = grid_.rowCount();
  int current = CurrentItem();
  if (rows == 0) return;
  TCountRules preCount;
  preCount.openMovies = false;  // the duplicate's limits do not measure movie files
  TCountResult count = capacity_.CountRows(preCount);
  if (count.items >= kMaxScheduleItems || rows >= kMaxScheduleItems) {
    ShowLimitBox();
    return;
  }
  if (count.pages >= settings_.LimitSchCnt) {
    host_.SetCommandEnabled(TListCommand::Add, false);
    host_.SetCommandEnabled(TListCommand::PopupAdd, false);
    return;
  }
  // The copy brings its own pages: it is refused when they would reach the limit, as a text item
  // inserted with as many pages would be.
  TCountResult copy;
  capacity_.AddRow(current, preCount, copy);
  if (count.pages + copy.pages >= settings_.LimitSchCnt) {
    ShowLimitBox();
    return;
  }
  if (IsGeneralMessageKind(schedule_.Items[size_t(current)].Kind) &&
      capacity_.CountGeneralMessages(kindMessageFirst) + 1 >= settings_.SvrMsgMaxCnt) {
    ShowLimitBox();
    return;
  }
  int row = current + 1;
  grid_.insertRow(row);
  EnableMoveCommands(true);
  std::memmove(schedule_.Items.data() + row + 1, schedule_.Items.data() + row, sizeof(TScheduleItem) * size_t(rows - row));
  schedule_.Items[size_t(row)] = schedule_.Items[size_t(current)];
  for (int r = row + 1; r < grid_.rowCount(); ++r)
    SetGridCellText(grid_, r, colNumber, QString::number(GridCellText(grid_, r, colNumber).toInt() + 1));
  SetGridCellText(grid_, row, colNumber, QString::number(GridCellText(grid_, current, colNumber).toInt() + 1));
  for (int c = colFile; c < grid_.columnCount(); ++c) SetGridCellText(grid_, row, c, GridCellText(grid_, current, c));
  SetCurrentItem(row);
  state_.ScheduleSaved = false;
  TCountResult recount = capacity_.CountRows({});
  schedule_.ListPageCount = recount.pages;
  schedule_.MoviePageCount = int(recount.moviePages);
  ShowMemoryUsage();
}
