// The advanced schedule editor's files: reading a schedule file into the grid, the open command
// and its save question, writing the grid back as records, save and save as.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "render/TextDataFile.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/advanced/FormEffect.h"
#include "schedule/ui/ScheduleFileCommands.h"
#include "schedule/ui/ScheduleWriter.h"
#include "platform/StoredFile.h"

namespace {

bool IsZeroRecord(const TScheduleItem& item) {
  static const TScheduleItem zero = ZeroScheduleItem();
  return std::memcmp(&item, &zero, sizeof item) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading: the records first, then the rows shown from them.

bool TFormEffect::OpenScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(context_.Files);
  TSchedule& schedule = context_.Schedule;
  TScheduleFileRead file = ReadScheduleRecords(platform::FindPathNoCase(path));
  const QString name = platform::FileNamePart(path);
  if (!file.opened) {
    context_.Services.WriteLog(QString(), name + " [FAIL]", clRed);
    return false;
  }
  schedule.MoviePageCount = 0;
  const std::vector<TScheduleItem>& records = file.items;
  const int count = int(records.size());
  context_.Files.Reserve(count + 2);  // a file a record, the blank cell's and the background list's
  // A file shorter than one record leaves the new list's empty row.
  if (count == 0) {
    context_.Services.WriteLog(QString(), name + " [OK]");
    return true;
  }

  // One row per record as far as the page and item limits go, each record behind its row as soon
  // as the row is there, so that every insertion counts the items before it. General messages past
  // their limit keep their rows: nothing is being added.
  schedule.Items[0] = records[0];
  firstRowUnfilled_ = false;
  TCountResult running = capacity_->CountRows({});
  if (StringGrid->rowCount() == 1) {
    AppendOpenedRows(records, count - 1, running);
  } else {
    for (int n = 1; n < count; ++n) {
      if (!InsertRow(&running)) break;
      schedule.Items[size_t(n)] = records[size_t(n)];
      capacity_->AddRow(n, {}, running);
    }
  }

  const int rows = RowCount() - 1;
  const std::vector<TScheduleItem> backgrounds = context_.MainGrid.ReadBackgroundList();
  bool result = true;
  int pages = 0;
  // Shown once through the main grid's texts, which name every missing file in the log.
  for (int row = 1; row <= rows; ++row) {
    TCellTexts::TRowFill fill;
    KeepRowFiles(row, RowRecord(row), context_.MainGrid, backgrounds, fill, TItemShown::ByFiles);
    pages += fill.pages;
    schedule.MoviePageCount += int(fill.moviePages);
    if (fill.missing) result = false;
  }
  RowsShown(1, rows);
  schedule.ListPageCount = pages;
  // What the rows do not show is kept for the save, and told.
  schedule.NotShown = RecordsNotShown(file, rows);
  ShowMemoryUsage();
  SetRow(1);
  context_.MainGrid.ReportOpenedList(path, rows, file);
  context_.Services.WriteLog(QString(), name + (result ? " [OK]" : " [FAIL]"), result ? clBlack : clRed);
  return result;
}

// Rows for records 1 to wanted after the new list's single row, inserted at once (a thousand
// insertions and moves of the current row cost more than the files the rows show), each tested
// against the limits before it is there by the single insertion's own test (MayInsertRow), and
// its record behind it. The rows get no texts: the open empties and fills every row. Returns the
// rows added.
int TFormEffect::AppendOpenedRows(const std::vector<TScheduleItem>& records, int wanted, TCountResult& running) {
  TSchedule& schedule = context_.Schedule;
  const QString newRowFileCell = QStringLiteral(" ");
  int added = 0;
  for (int n = 1; n <= wanted; ++n) {
    if (!MayInsertRow(running, n)) break;  // before record n the grid has n rows
    schedule.Items[size_t(n)] = records[size_t(n)];
    capacity_->AddRecord(records[size_t(n)], newRowFileCell, {}, running);
    ++added;
  }
  if (added > 0) {
    StringGrid->setRowCount(1 + added);
    EnableRowMoves();
    SetRow(1 + added);  // where the last insertion leaves the current row
    ListSaved = false;
  }
  return added;
}

bool TFormEffect::ConfirmSaveChanges() {
  if (IsBlankCell(ItemText(1))) return true;  // a list with no item has nothing to keep
  if (ListSaved) return true;
  int answer = AskSaveChanges(context_.Services, -2);
  if (answer == mrYes) {
    BSaveClick();
    // A save that was cancelled or failed keeps the list.
    return ListSaved;
  }
  return answer == mrNo;
}

void TFormEffect::BOpenClick() {
  if (!ConfirmSaveChanges()) return;
  TScheduleState& state = context_.State;
  const QString folder = context_.Settings.PlaylistFolder;
  QDir().mkpath(folder);
  QString proposed = platform::ExistsNoCase(context_.Settings.ScheduleFilePath)
                         ? context_.Settings.ScheduleFilePath
                         : PlaylistPath(platform::FileNamePart(context_.Settings.ScheduleFilePath));
  const QStringList files = context_.Host.RunOpenDialog(TOpenDialogArgs::One("Open File", kListFilter, folder, proposed));
  const QString chosen = files.isEmpty() ? QString() : files.first();
  if (chosen.isEmpty()) return;
  QFile file(chosen);
  if (!platform::OpenStoredFile(file) || file.size() == 0) return;
  file.close();

  AskOnNew = false;  // asked already
  BNewClick();
  state.OpenListPath = chosen;
  bool result = OpenScheduleFile(chosen);
  // The records behind the rows, as the editor's creation loads them.
  context_.MainGrid.ReadScheduleFile(chosen);
  context_.Settings.ScheduleFilePath = chosen;
  ListCaption();
  ListSaved = result;
}

// ---------------------------------------------------------------------------------------------
// Writing.

bool TFormEffect::RowWithoutItemStops() {
  for (int row = 1; row < RowCount(); ++row) {
    if (!IsBlankCell(ItemText(row))) continue;
    ReportRowWithoutItem(context_.Services, context_.State.OpenListPath, row,
                         context_.Schedule.Items[size_t(qMin(row, kMaxScheduleItems) - 1)]);
    return true;
  }
  return false;
}

void TFormEffect::Place(TScheduleItem& record, TPlacement& placement) {
  int kind = record.Kind;
  if (kind == kindPicture || kind == kindGraphic || IsInfoKind(kind)) PlaceByPageRule(record, placement.page, placement.splitPage);
  else if (kind == kindMiddleText) record.MemoryOffset = placement.middleText++;
  else if (kind == kindMovie) record.MemoryOffset = placement.movie++;
}

bool TFormEffect::ReadItemLayout(const QString& path, bool animation, TScheduleItem& record) {
  QByteArray layout;
  if (!ReadItemFileLayout(context_.Services, path, animation, &layout, unreadable_)) return false;
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  record.FormKind = read.FormKind;
  record.PageCount = read.WidthMultiple;
  record.SplitSize = read.SplitSize;
  if (read.BoardWidth > context_.Board.ModuleWidth || read.BoardHeight > context_.Board.ModuleHeight)
    ShowLeadNotice(context_.Services, platform::FileNamePart(path), context_.Services.UiText("Message105"), clRed);
  return true;
}

// The item's kind from its cell: an information or measurement kind name and "-", a general
// message kind name, otherwise the file's extension; with the pages and place it takes.
void TFormEffect::ResolveItemCell(int item, const QString& cell, TScheduleItem& record, TPlacement& placement,
                                  TKindsBack& kindsBack) {
  const TScheduleItem& memory = context_.Schedule.Items[size_t(item)];
  const TScheduleSettings& settings = context_.Settings;
  const QStringList& kinds = context_.Names.KindNames;
  SetNameField(record.FileName, cell);
  const QString ext = platform::LowerExt(cell);

  qsizetype fileFrom = 0;
  int tagged = PrefixedKindOfCell(cell, kinds, memory.Kind, &fileFrom);
  if (IsSpareKind(tagged)) {
    // The record names the file chosen, which the board file set sends; the cell carries the kind.
    record.Kind = qint8(tagged);
    SetNameField(record.FileName, cell.mid(fileFrom));
    record.MemoryOffset = placement.page++;
    kindsBack.push_back({item, record.Kind});
    return;
  }
  if (IsMeasureKind(tagged)) {
    record.Kind = qint8(tagged);
    record.MemoryOffset = placement.page++;
    return;
  }
  if (tagged < 0) {
    int message = FindKindByName(cell, kinds, kindMessageFirst, kindMessageLast, false, memory.Kind);
    if (message >= 0) {
      record.Kind = qint8(message);  // takes no page and no place
      return;
    }
  }
  if (IsInfoKind(tagged)) {
    record.Kind = qint8(tagged);
    if (ext == ".dat") ReadItemLayout(settings.ImageFolder + "/" + cell.mid(fileFrom), false, record);
  } else if (ext == ".bmp" || ext == ".jpg" || ext == ".img") {
    record.Kind = kindGraphic;
    record.SplitSize = memory.SplitSize;
  } else if (ext == ".dat") {
    record.Kind = kindPicture;
    ReadItemLayout(settings.ImageFolder + "/" + cell, false, record);
  } else if (ext == ".ani") {
    record.Kind = kindMovie;
    ReadItemLayout(settings.VideoFolder + "/" + cell, true, record);
  } else if (ext == ".mid") {
    record.Kind = kindMiddleText;
  } else if (ext == ".nor" || ext == ".norel" || ext == ".frm" || ext == ".avi" || ext == ".mpg" || ext == ".mpeg" ||
             ext == ".wmv") {
    record.Kind = kindMovie;
  } else {
    record.Kind = kindEmpty;
  }
  kindsBack.push_back({item, record.Kind});
  if (record.PageCount == 0) record.PageCount = 1;
  Place(record, placement);
}

// The record written for row: what the row's record holds, its item resolved from the text the
// record names it by, with the places the list gives it.
TScheduleItem TFormEffect::BuildRecord(int row, TPlacement& placement, TKindsBack& kindsBack) {
  const int item = row - 1;
  const TScheduleItem& memory = context_.Schedule.Items[size_t(item)];
  const TScheduleItem& shown = RowRecord(row);
  // The fields without a column keep what the record holds (a record never filled gets what a
  // new item has).
  TScheduleItem record = IsZeroRecord(memory) ? FreshScheduleItem() : memory;
  record.Number = shown.Number;
  record.RepeatCount = 1;  // the background effect of every written item, whatever the record held
  record.MemoryOffset = 0;
  record.SplitMemoryOffset = 0;
  record.Valid = 1;
  record.FormKind = 0;
  record.SplitSize = 0;
  record.PageCount = 1;
  // The item as the record names it, not as its file is found: a file gone since the row was
  // shown is still written as that item (and found missing by the writer).
  ResolveItemCell(item, quietTexts_->NamedItemText(shown), record, placement, kindsBack);
  record.MainEntryEffect = shown.MainEntryEffect;
  record.MainEntryDirection = shown.MainEntryDirection;
  record.MainExitEffect = shown.MainExitEffect;
  record.MainExitDirection = shown.MainExitDirection;
  record.SplitEntryEffect = shown.SplitEntryEffect;
  record.SplitEntryDirection = shown.SplitEntryDirection;
  record.SplitExitEffect = shown.SplitExitEffect;
  record.SplitExitDirection = shown.SplitExitDirection;
  record.Speed = shown.Speed;
  record.MainExtra = record.Speed;
  record.HoldTime = shown.HoldTime;
  record.BackgroundNumber = shown.BackgroundNumber;
  if (StringGrid->columnCount() > effectcol::ShowPeriod) record.Period = shown.Period;
  return record;
}

bool TFormEffect::SaveScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(context_.Files);
  unreadable_.clear();
  TSchedule& schedule = context_.Schedule;
  TPlacement placement;
  TKindsBack kindsBack;
  std::vector<TScheduleItem> records;
  const int rows = qMin(RowCount() - 1, kMaxScheduleItems);
  records.reserve(size_t(rows));
  for (int row = 1; row <= rows; ++row) records.push_back(BuildRecord(row, placement, kindsBack));

  // Written whole beside the old file, which goes to its backup name only then; the records the
  // grid does not show go behind the rows.
  if (!WriteListFile(context_.Services, path, records, schedule, placement)) return false;
  // The kinds resolved go into the records; a row whose kind changed shows what it now holds.
  for (const auto& [item, kind] : kindsBack) {
    if (EditedRecord(item + 1).Kind == kind) continue;
    schedule.Items[size_t(item)].Kind = kind;
    ShowRow(item + 1);
  }
  schedule.ListPageCount = placement.page;
  schedule.MoviePageCount = int(capacity_->CountRows({}).moviePages);
  ShowMemoryUsage();
  // Written, but an item whose layout could not be read makes a list that is not ready to send.
  ReportListSaved(context_.Services, path, unreadable_, true);
  return unreadable_.isEmpty();
}

QString TFormEffect::PlaylistPath(const QString& fileName) const {
  return context_.Settings.PlaylistFolder + "/" + fileName;
}

void TFormEffect::SetSaving(bool saving) {
  setEnabled(!saving);
  if (saving) return;
  raise();
  activateWindow();
}

void TFormEffect::SaveFinished(const QString& path) {
  context_.Settings.ScheduleFilePath = path;
  context_.State.OpenListPath = path;
  ListCaption();
  ListSaved = true;
  Tag = 1;
}

void TFormEffect::BSaveClick() {
  if (RowWithoutItemStops()) return;
  SetSaving(true);
  TScheduleState& state = context_.State;
  // A list that has no name of its own yet is saved under a new one.
  if (IsDefaultListName(state.OpenListPath)) {
    BSaveAsClick();
    SetSaving(false);
    return;
  }
  // Back into the playlist folder under the name of the list that was opened or last saved, of
  // either type, never into another list; a background-type list saved is the open background
  // list from then on.
  const QString target = PlaylistPath(platform::FileNamePart(state.OpenListPath));
  if (IsBackgroundTypeList(target)) context_.Settings.BackgroundListPath = target;
  if (SaveScheduleFile(target)) SaveFinished(target);
  SetSaving(false);
}

void TFormEffect::BSaveAsClick() {
  if (RowWithoutItemStops()) return;
  SetSaving(true);
  const QString folder = context_.Settings.PlaylistFolder;
  QDir().mkpath(folder);
  TSaveDialogResult chosen =
      context_.Host.RunSaveDialog(
          TOpenDialogArgs::One("Save As", kListFilter, folder, ProposedScheduleName(context_.Board)));
  if (chosen.accepted && !chosen.path.isEmpty()) {
    bool background = chosen.filterIndex == 2;
    QString path = platform::ChangeFileExt(chosen.path, background ? ".bgp" : ".pla");
    // Refused before anything changes: the background list stays the one it was.
    if (!ListNameTooLong(context_.Services, path)) {
      if (background) context_.Settings.BackgroundListPath = path;
      // Always into the playlist folder, whatever folder the dialog was in.
      const QString target = PlaylistPath(platform::FileNamePart(path));
      if (SaveScheduleFile(target)) SaveFinished(target);
    }
  }
  SetSaving(false);
}
