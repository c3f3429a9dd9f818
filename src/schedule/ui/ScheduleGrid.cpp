// The grid's row commands: new, add, close, delete, move, duplicate.
#include "schedule/ui/ScheduleGrid.h"

#include <QFileInfo>
#include <QHeaderView>
#include <cstring>

#include "appcore/ui/CaptionFit.h"
#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "schedule/CellValues.h"

TScheduleGrid::TScheduleGrid(TAppServices& services, TScheduleHost& host, TSchedule& schedule, TScheduleState& state,
                             TScheduleSettings& settings, const TBoardGeometry& board, const TScheduleNames& names,
                             QTableWidget& grid, TItemFileCache& files)
    : TCellTexts(services, settings, board, names, files),
      host_(host),
      schedule_(schedule),
      state_(state),
      grid_(grid),
      capacity_(schedule, *grid.selectionModel(), settings, board, files, [this](int row) { return CountedFileText(row); }),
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
  // The question is about the records: a row whose record shows a file holds an item.
  auto& self = const_cast<TScheduleGrid&>(*this);  // the file probes fill the shared cache
  for (int row = 0; row < grid_.rowCount(); ++row)
    if (self.RowShowsItem(row)) return true;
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

// A new row's texts made the record's values; the fields without a column keep what the slot
// held, its kind too (the limits count a new row by it; the row shows no item and is written as
// none).
void TScheduleGrid::MakeNewRowRecord(int row, int number) {
  if (row < 0 || row >= kMaxScheduleItems) return;
  TScheduleItem& item = schedule_.Items[size_t(row)];
  const QStringList texts = NewRowTexts();
  SetNameField(item.FileName, texts.at(0));
  item.Number = number;
  const std::vector<TScheduleItem> none;
  for (int i = 1; i < texts.size(); ++i) {
    const int column = colFile + i;
    if (column == columns_.BackgroundColumn()) item.BackgroundNumber = 0;  // the not-used text
    else ApplyText(item, column, texts.at(i), none);
  }
}

// A closed list's grid shows one row without texts.
void TScheduleGrid::EmptyRow(int row) {
  for (int column = 0; column < grid_.columnCount(); ++column) SetGridCellText(grid_, row, column, QString());
}

// ---------------------------------------------------------------------------------------------
// The view: the one writer of the grid's cells.

QString TScheduleGrid::ValueCellText(const TScheduleItem& record, int column,
                                    const std::vector<TScheduleItem>& backgrounds, bool appended) const {
  if (column == columns_.BackgroundColumn()) return BackgroundCellText(record.BackgroundNumber, backgrounds);
  switch (column) {
    case colNumber: return QString::number(qint64(record.Number));
    case colEffect: return EffectCellText(record.MainEntryEffect);
    case colDirection: return DirectionCellText(record.MainEntryDirection);
    case colSpeed: return SpeedCellText(record, appended);
    case colHold: return HoldCellText(record);
    case colSplitEffect: return EffectCellText(record.SplitEntryEffect);
    case colSplitDirection: return DirectionCellText(record.SplitEntryDirection);
    case colExitEffect: return EffectCellText(record.MainExitEffect);
    case colExitDirection: return DirectionCellText(record.MainExitDirection);
    default: return {};
  }
}

bool TScheduleGrid::ShowsNotUsed(int row, int column) const {
  if (row < 0 || row >= kMaxScheduleItems) return false;
  const TScheduleItem& record = schedule_.Items[size_t(row)];
  if (column == columns_.BackgroundColumn()) return BackgroundNotUsed(record.BackgroundNumber);
  switch (column) {
    case colEffect: return EffectCodeNotUsed(record.MainEntryEffect);
    case colDirection: return DirectionCodeNotUsed(record.MainEntryDirection);
    case colSpeed: return SpeedNotUsed(record);
    case colHold: return HoldNotUsed(record);
    case colSplitEffect: return EffectCodeNotUsed(record.SplitEntryEffect);
    case colSplitDirection: return DirectionCodeNotUsed(record.SplitEntryDirection);
    case colExitEffect: return EffectCodeNotUsed(record.MainExitEffect);
    case colExitDirection: return DirectionCodeNotUsed(record.MainExitDirection);
    default: return false;  // the number and the content name no value
  }
}

QString TScheduleGrid::ContentText(const TScheduleItem& record, TRowFill* fill, bool logMissing) {
  TRowFill own;
  TCellRules rules;
  rules.missingNotLogged = !logMissing;
  QString content = ContentCellText(record, fill ? *fill : own, rules);
  // A new row's content cell is a blank: it stays one, as a save writes it.
  if (content.isEmpty() && ItemName(record) == QLatin1String(" ")) content = " ";
  return content;
}

QStringList TScheduleGrid::RowTextsWith(int row, const std::vector<TScheduleItem>& backgrounds, TRowFill& fill,
                                        bool appended, bool logMissing, const QString* content) {
  const TScheduleItem& record = schedule_.Items[size_t(qBound(0, row, kMaxScheduleItems - 1))];
  QStringList texts;
  const int columns = columns_.Count();
  texts.reserve(columns);
  for (int column = 0; column < columns; ++column)
    texts << (column != colFile ? ValueCellText(record, column, backgrounds, appended)
              : content         ? *content
                                : ContentText(record, &fill, logMissing));
  return texts;
}

// The background list's records when the grid shows the background column; none else.
std::vector<TScheduleItem> TScheduleGrid::ShownBackgrounds() const {
  return columns_.background ? ReadBackgroundList() : std::vector<TScheduleItem>{};
}

QStringList TScheduleGrid::RowTexts(int row, TRowFill* fill, bool appended, bool logMissing) {
  TRowFill own;
  const std::vector<TScheduleItem> backgrounds = ShownBackgrounds();
  return RowTextsWith(row, backgrounds, fill ? *fill : own, appended, logMissing);
}

void TScheduleGrid::WriteRowTexts(int row, const QStringList& texts) {
  TGridCellBatch cells(grid_, row, row);
  for (int column = 0; column < texts.size() && column < grid_.columnCount(); ++column)
    SetGridCellText(grid_, row, column, texts.at(column));
}

TScheduleGrid::TRowFill TScheduleGrid::ShowRow(int row, bool appended, bool logMissing) {
  TRowFill fill;
  if (row < 0 || row >= grid_.rowCount() || row >= kMaxScheduleItems) return fill;
  WriteRowTexts(row, RowTexts(row, &fill, appended, logMissing));
  return fill;
}

TScheduleGrid::TRowFill TScheduleGrid::ShowRows(int first, int last, bool appended, bool logMissing) {
  TRowFill total;
  last = qMin(last, qMin(grid_.rowCount(), kMaxScheduleItems) - 1);
  if (first < 0 || first > last) return total;
  const std::vector<TScheduleItem> backgrounds = ShownBackgrounds();
  TGridCellBatch cells(grid_);
  for (int row = first; row <= last; ++row) {
    TRowFill fill;
    WriteRowTexts(row, RowTextsWith(row, backgrounds, fill, appended, logMissing));
    total.pages += fill.pages;
    total.moviePages += fill.moviePages;
    total.missing = total.missing || fill.missing;
  }
  return total;
}

// The counts run over every row at each insertion: a text row's cell is worked out again only
// when the row names another file, the folder changed or the files are to be seen anew, and a
// text item without a name shows what it holds, a blank or nothing, without a look at its folder.
QString TScheduleGrid::CountedFileText(int row) {
  if (row < 0 || row >= kMaxScheduleItems) return {};
  const TScheduleItem& record = schedule_.Items[size_t(row)];
  if (record.Kind != kindPicture) return ContentText(record);
  if (countedTexts_.size() <= size_t(row)) countedTexts_.resize(size_t(row) + 1);
  TCountedText& known = countedTexts_[size_t(row)];
  if (known.generation == files_.Generation() && known.folder == settings_.ImageFolder &&
      std::memcmp(known.name.data(), record.FileName, sizeof record.FileName) == 0)
    return known.text;
  QString text;
  if (TrimRight(ItemName(record)).isEmpty()) text = ItemName(record) == QLatin1String(" ") ? QStringLiteral(" ") : QString();
  else text = ContentText(record);
  known.generation = files_.Generation();
  known.folder = settings_.ImageFolder;
  std::memcpy(known.name.data(), record.FileName, sizeof record.FileName);
  known.text = text;
  return text;
}

QString TScheduleGrid::FileText(int row) {
  if (row < 0 || row >= kMaxScheduleItems) return {};
  return ContentText(schedule_.Items[size_t(row)]);
}

// ---------------------------------------------------------------------------------------------
// Edits: texts into the records.

void TScheduleGrid::ApplyText(TScheduleItem& item, int column, const QString& text,
                              const std::vector<TScheduleItem>& backgrounds) {
  const TCellValues values(*this, names_);
  if (column == columns_.BackgroundColumn()) {
    item.BackgroundNumber = values.BackgroundValue(text, backgrounds, item.BackgroundNumber);
    return;
  }
  const qint32 speed = item.Speed, hold = item.HoldTime;  // copies: the record's fields are packed
  switch (column) {
    case colNumber: item.Number = CellInteger(text).value_or(qint32{item.Number}); break;
    case colFile: {
      const TFileValue file = FileCellValue(text, names_.KindNames, item.Kind);
      item.Kind = file.kind;
      SetNameField(item.FileName, file.name);
      break;
    }
    case colEffect: item.MainEntryEffect = values.EffectCode(text, item.MainEntryEffect); break;
    case colDirection: item.MainEntryDirection = values.DirectionCode(text, item.MainEntryDirection); break;
    case colSpeed: item.Speed = values.SpeedValue(text, item).value_or(speed); break;
    case colHold: item.HoldTime = values.HoldValue(text, item).value_or(hold); break;
    case colSplitEffect: item.SplitEntryEffect = values.EffectCode(text, item.SplitEntryEffect); break;
    case colSplitDirection: item.SplitEntryDirection = values.DirectionCode(text, item.SplitEntryDirection); break;
    case colExitEffect: item.MainExitEffect = values.EffectCode(text, item.MainExitEffect); break;
    case colExitDirection: item.MainExitDirection = values.DirectionCode(text, item.MainExitDirection); break;
    default: break;
  }
}

// Every value cell's reader keeps the record's value while the cell still shows it, so those
// cells go in as they are; the content cell is compared with what the record shows (a spare
// kind's prefixed name reads back as the same item only this way). It goes in last: the speed and
// hold texts are read against the kind the row showed.
void TScheduleGrid::ApplyRowTexts(int row, const QStringList& texts) {
  ApplyRowTextsWith(row, texts, nullptr, ShownBackgrounds());
}

void TScheduleGrid::SetFileCell(int row, const QString& text) {
  QStringList texts(columns_.Count(), QString());
  if (colFile < texts.size()) texts[colFile] = text.isNull() ? QStringLiteral("") : text;
  ApplyRowTexts(row, texts);
}

void TScheduleGrid::SetColumnValue(TScheduleItem& item, int column, qint32 value) const {
  if (column < 0 || column >= columns_.Count()) return;
  if (column == columns_.BackgroundColumn()) {
    item.BackgroundNumber = value;
    return;
  }
  switch (column) {
    case colNumber: item.Number = value; break;
    case colEffect: item.MainEntryEffect = quint8(value); break;
    case colDirection: item.MainEntryDirection = quint8(value); break;
    case colSpeed: item.Speed = value; break;
    case colHold: item.HoldTime = value; break;
    case colSplitEffect: item.SplitEntryEffect = quint8(value); break;
    case colSplitDirection: item.SplitEntryDirection = quint8(value); break;
    case colExitEffect: item.MainExitEffect = quint8(value); break;
    case colExitDirection: item.MainExitDirection = quint8(value); break;
    default: break;
  }
}

qint32 TScheduleGrid::ColumnValue(const TScheduleItem& item, int column) const {
  if (column < 0 || column >= columns_.Count()) return 0;
  if (column == columns_.BackgroundColumn()) return item.BackgroundNumber;
  switch (column) {
    case colNumber: return item.Number;
    case colEffect: return item.MainEntryEffect;
    case colDirection: return item.MainEntryDirection;
    case colSpeed: return item.Speed;
    case colHold: return item.HoldTime;
    case colSplitEffect: return item.SplitEntryEffect;
    case colSplitDirection: return item.SplitEntryDirection;
    case colExitEffect: return item.MainExitEffect;
    case colExitDirection: return item.MainExitDirection;
    default: return 0;
  }
}

void TScheduleGrid::ApplyRowTextsWith(int row, const QStringList& texts, const TScheduleItem* before,
                                      const std::vector<TScheduleItem>& backgrounds) {
  if (row < 0 || row >= kMaxScheduleItems) return;
  TScheduleItem& item = schedule_.Items[size_t(row)];
  const int columns = qMin(int(texts.size()), columns_.Count());
  for (int column = 0; column < columns; ++column) {
    if (column == colFile) continue;
    if (!texts.at(column).isNull()) ApplyText(item, column, texts.at(column), backgrounds);
    else if (before) ApplyText(item, column, ValueCellText(*before, column, backgrounds), backgrounds);
  }
  QString shown;  // the content cell of the record as it ends, when known
  if (colFile < columns) {
    QString file = texts.at(colFile);
    if (file.isNull() && before) file = ContentText(*before);
    shown = ContentText(item);
    if (!file.isNull() && file != shown) {
      ApplyText(item, colFile, file, backgrounds);
      shown = QString();
    }
  }
  if (row < grid_.rowCount()) {
    TRowFill fill;
    WriteRowTexts(row, RowTextsWith(row, backgrounds, fill, false, false, shown.isNull() ? nullptr : &shown));
  }
}

void TScheduleGrid::SetCellValue(int row, int column, const QString& text) {
  const std::vector<TScheduleItem> backgrounds = ShownBackgrounds();  // read once for both ways
  TRowFill fill;
  QStringList texts = RowTextsWith(row, backgrounds, fill, false, false);
  if (column < 0 || column >= texts.size()) return;
  texts[column] = text;
  ApplyRowTextsWith(row, texts, nullptr, backgrounds);
}

void TScheduleGrid::RenumberFrom(int first, int delta) {
  for (int r = qMax(first, 0); r < grid_.rowCount() && r < kMaxScheduleItems; ++r)
    schedule_.Items[size_t(r)].Number += delta;
}

// Two rows exchange their records; the numbers stay with the rows.
void TScheduleGrid::SwapRows(int current, int other) {
  TScheduleItem& a = schedule_.Items[size_t(current)];
  TScheduleItem& b = schedule_.Items[size_t(other)];
  const qint32 numberA = a.Number, numberB = b.Number;
  std::swap(a, b);
  a.Number = numberA;
  b.Number = numberB;
  TGridCellBatch cells(grid_);
  ShowRow(current);
  ShowRow(other);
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
  captionRooms_.Fit(grid_);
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
  MakeNewRowRecord(0, 1);
  ShowRow(0);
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

bool TScheduleGrid::InsertScheduleRow(TNewRow shown) {
  TItemFileCache::TBatch batch(files_);
  return InsertRow(nullptr, shown);
}

bool TScheduleGrid::InsertRow(TCountResult* running, TNewRow shown) {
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
  if (!atEnd) {
    // The records below move down with their rows; the new row's slot keeps what it held.
    std::memmove(schedule_.Items.data() + row + 1, schedule_.Items.data() + row,
                 sizeof(TScheduleItem) * size_t(rows - row));
    RenumberFrom(row + 1, 1);
    MakeNewRowRecord(row, schedule_.Items[size_t(current)].Number + 1);
    ShowRows(shown == TNewRow::Shown ? row : row + 1, grid_.rowCount() - 1);
  } else {
    MakeNewRowRecord(row, row + 1);
    if (shown == TNewRow::Shown) ShowRow(row);
  }
  SetCurrentItem(row);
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
    for (int row = qMax(rows, filledRows); row < grid_.rowCount(); ++row) MakeNewRowRecord(row, row + 1);
    ShowRows(qMax(rows, filledRows), grid_.rowCount() - 1);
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
    RenumberFrom(current, -1);
    ShowRows(current, grid_.rowCount() - 1);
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
  SwapRows(current, current - 1);
  SetCurrentItem(current - 1);
  state_.ScheduleSaved = false;
}

void TScheduleGrid::BDownClick() {
  int current = CurrentItem();
  if (current < 0 || current >= grid_.rowCount() - 1) return;
  SwapRows(current, current + 1);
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
  RenumberFrom(row + 1, 1);
  schedule_.Items[size_t(row)].Number = schedule_.Items[size_t(current)].Number + 1;
  ShowRows(row, grid_.rowCount() - 1);
  SetCurrentItem(row);
  state_.ScheduleSaved = false;
  TCountResult recount = capacity_.CountRows({});
  schedule_.ListPageCount = recount.pages;
  schedule_.MoviePageCount = int(recount.moviePages);
  ShowMemoryUsage();
}
