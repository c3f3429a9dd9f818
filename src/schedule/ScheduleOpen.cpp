// Schedule files into the grid: reading, opening and appending, and the text of every cell.
#include <QFileInfo>
#include <algorithm>

#include "platform/FileNames.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ScheduleGrid.h"

namespace {

constexpr int kMaxBackgroundNumber = 21;
constexpr int kMaxHoldSeconds = 32400;
const QString kOutOfRange = QStringLiteral("XXXX");

bool IsPlayerMovieExt(const QString& ext) { return ext == ".avi" || ext == ".mpg" || ext == ".mpeg" || ext == ".wmv"; }

}  // namespace

QString TScheduleGrid::EffectCellText(quint8 group, const TCellRules& rules) const {
  // The byte is read as signed, so codes 128 to 255 turn negative (255 becomes -1) and show as no
  // effect. Codes from kEffectGroupCount to 127 are past the table, and the rules choose between
  // no effect and XXXX for them.
  qint8 g = qint8(group);
  if (g < 0) return names_.NoEffect;
  if (g < kEffectGroupCount) return TScheduleNames::At(names_.EffectNames, g);
  return rules.codesPastTableNotUsed ? names_.NoEffect : kOutOfRange;
}

QString TScheduleGrid::DirectionCellText(quint8 direction, const TCellRules& rules) const {
  // Signed for the same reason as the effect group: a stored 255 is -1, a direction not in use,
  // and must not reach the table lookup.
  qint8 d = qint8(direction);
  if (d < 0) return names_.NoEffect;
  if (d < kDirectionCount) return TScheduleNames::At(names_.DirectionNames, d);
  return rules.codesPastTableNotUsed ? names_.NoEffect : kOutOfRange;
}

// The range check comes first, so a movie with speed 300 shows XXXX as well. The ends of the range
// carry their meaning in brackets, while 1 to 254 show as the bare number.
QString TScheduleGrid::SpeedCellText(const TScheduleItem& item, bool appended) const {
  qint32 speed = item.Speed;
  if (speed < 0 || speed > 255) return kOutOfRange;
  if (speed == 0) {
    if (item.Kind != kindMovie) return "0(" + names_.Message76 + ")";
    // Clips the media player plays have no speed; board movies show 0 (an append always does).
    if (!appended && IsPlayerMovieExt(LowerExt(TrimRight(ItemName(item))))) return names_.NoEffect;
    return "0";
  }
  if (speed == 255) return "255(" + names_.Message77 + ")";
  return QString::number(speed);
}

QString TScheduleGrid::HoldCellText(const TScheduleItem& item) const {
  qint32 hold = item.HoldTime;
  // Both ends are allowed: 32400 seconds (9 hours) is shown, 32401 gives XXXX. A movie's 0 counts
  // as no hold time, but other kinds pass their 0 on to HoldTimeText.
  if (hold < 0 || hold > kMaxHoldSeconds) return kOutOfRange;
  if (item.Kind == kindMovie && hold == 0) return names_.NoEffect;
  return HoldTimeText(hold);
}

QString TScheduleGrid::BackgroundCellText(qint32 number, const std::vector<TScheduleItem>& backgrounds,
                                          const TCellRules& rules) const {
  // Numbers are 1-based and 0 means no background. With five backgrounds listed, 5 reads entry 4,
  // 6 is unlisted and follows the rules, and 22 is XXXX under any rules. Negatives must be turned
  // away before the size_t cast below, which would make them huge and pass them off as merely
  // unlisted.
  if (number == 0) return names_.NoEffect;
  if (number < 0 || number > kMaxBackgroundNumber) return kOutOfRange;
  // A number the open background list does not hold names nothing; nothing past the list is read.
  if (size_t(number) > backgrounds.size()) return rules.unlistedBackgroundEmpty ? QString() : kOutOfRange;
  return ItemName(backgrounds[size_t(number) - 1]);
}

// Reads the file again at each call, so the open and the append call it once before their row
// loop. Without a path the result is empty, and each background number from 1 up then counts as
// unlisted.
std::vector<TScheduleItem> TScheduleGrid::ReadBackgroundList() const {
  if (settings_.BackgroundListPath.isEmpty()) return {};
  return ReadScheduleRecords(platform::FindPathNoCase(settings_.BackgroundListPath)).items;
}

QString TScheduleGrid::SpareKindPrefix(int kind) const {
  return TrimRight(TScheduleNames::At(names_.KindNames, kind)) + "-";
}

void TScheduleGrid::LogMissingFile(const QString& path) {
  services_.WriteLog(QString(), platform::FileNamePart(path) + " " + services_.UiText("Message31") + " (" + path + ")",
                     clRed);
}

// Besides giving the cell's text, adds what the record takes to fill: display pages, movie pages,
// and the missing flag that makes the open or append report failure. The counts are added up, not
// set, so fill must start out empty for each row.
QString TScheduleGrid::ContentCellText(const TScheduleItem& record, TRowFill& fill, const TCellRules& rules) {
  int kind = record.Kind;
  QString name = TrimRight(ItemName(record));
  if (IsTaggedKind(kind)) {
    if (rules.taggedItemsTakePage && !IsGeneralMessageKind(kind)) fill.pages += 1;
    return KindNameInForce(name, kind, names_.KindNames);
  }
  if (kind == kindGraphic || IsSpareKind(kind)) {
    // A missing picture is named in the log but fails nothing: it still takes its page. A spare
    // row's record names its file; its cell carries the kind as it was added.
    fill.pages += 1;
    QString path = settings_.ImageFolder + "/" + name;
    if (files_.Probe(path).exists)
      return (IsSpareKind(kind) ? SpareKindPrefix(kind) : QString()) + platform::FileNamePart(name);
    LogMissingFile(path);
    return {};
  }
  if (kind == kindPicture || kind == kindMiddleText) {
    QString path = settings_.ImageFolder + "/" + name;
    const TItemFileInfo& file = files_.Probe(path);
    if (!file.exists) {
      fill.missing = true;
      LogMissingFile(path);
      return {};
    }
    QString ext = LowerExt(name);
    // Only layout files have pages to count here; a name with another extension is shown unchanged
    // and adds none.
    if (ext != ".dat" && ext != ".mid") return name;
    // Under middleTextPagesFromDat the pages of a.mid are read from a.dat beside it. Only the .mid
    // has been checked to exist, so a layout that cannot be read falls back to one page.
    const TItemFileInfo& pages =
        ext == ".mid" && rules.middleTextPagesFromDat ? files_.Probe(ChangeFileExt(path, ".dat")) : file;
    fill.pages += pages.readable ? LayoutRecordPages(pages.layout) : 1;
    return platform::FileNamePart(name);
  }
  if (kind == kindMovie) {
    QString path = settings_.VideoFolder + "/" + name;
    const TItemFileInfo& file = files_.Probe(path);
    if (!file.exists) {
      fill.missing = true;
      LogMissingFile(path);
      return {};
    }
    // Movie pages are kept apart from fill.pages, so a list of movies alone leaves ListPageCount
    // at 0. A missing movie has returned above and adds nothing.
    fill.moviePages += MoviePages(file.size, board_.ModuleWidth, board_.ModuleHeight);
    return platform::FileNamePart(name);
  }
  return {};  // small texts, console messages and empty items show nothing
}

// Writes the cells from the record passed in, not from the item table, so callers may fill rows
// before they store the records. The caller adds up the returned counts.
TScheduleGrid::TRowFill TScheduleGrid::FillRow(int row, const TScheduleItem& record,
                                               const std::vector<TScheduleItem>& backgrounds, bool appended,
                                               int numberOffset) {
  TRowFill fill;
  // An append passes the old row count as offset: record 1 behind four rows shows 5. The offset
  // touches the cell only, and the 64-bit sum cannot wrap for a large stored number.
  SetGridCellText(grid_, row, colNumber, QString::number(qint64(record.Number) + numberOffset));
  SetGridCellText(grid_, row, colFile, ContentCellText(record, fill));
  SetGridCellText(grid_, row, colEffect, EffectCellText(record.MainEntryEffect));
  SetGridCellText(grid_, row, colDirection, DirectionCellText(record.MainEntryDirection));
  SetGridCellText(grid_, row, colSpeed, SpeedCellText(record, appended));
  SetGridCellText(grid_, row, colHold, HoldCellText(record));
  // The optional columns depend on the grid's layout, so their cells are written only where
  // columns_ says they are there.
  if (columns_.HasSplit()) {
    SetGridCellText(grid_, row, colSplitEffect, EffectCellText(record.SplitEntryEffect));
    SetGridCellText(grid_, row, colSplitDirection, DirectionCellText(record.SplitEntryDirection));
  }
  if (columns_.HasMainExit()) {
    SetGridCellText(grid_, row, colExitEffect, EffectCellText(record.MainExitEffect));
    SetGridCellText(grid_, row, colExitDirection, DirectionCellText(record.MainExitDirection));
  }
  if (columns_.background)
    SetGridCellText(grid_, row, columns_.BackgroundColumn(), BackgroundCellText(record.BackgroundNumber, backgrounds));
  return fill;
}

void TScheduleGrid::LogOutcome(const QString& path, bool ok) {
  services_.WriteLog(QString(), platform::FileNamePart(path) + (ok ? " [OK]" : " [FAIL]"), ok ? clBlack : clRed);
}

// Reloads the item table and ScheduleCount alone; grid cells, page counts and NotShown stay as
// they were. The table is cleared only after the file has been read, so a failed read keeps the
// old items. A file with too many records is logged but still returns true.
bool TScheduleGrid::ReadScheduleFile(const QString& path) {
  QString found = platform::FindPathNoCase(path);
  if (!QFileInfo::exists(found)) return false;
  TScheduleFileRead file = ReadScheduleRecords(found);
  if (!file.opened) return false;
  schedule_.Clear();
  std::copy(file.items.begin(), file.items.end(), schedule_.Items.begin());
  schedule_.ScheduleCount = int(file.items.size());
  if (file.recordsInFile > kMaxScheduleItems)
    services_.WriteLog(QString(), platform::FileNamePart(path) + ": " + QString::number(file.recordsInFile) +
                                      " > " + QString::number(kMaxScheduleItems), clRed);
  return true;
}

// False has two meanings: the file could not be read, and grid and table are untouched, or the
// list is loaded but a picture, middle text or movie file is missing. A missing graphic is only
// logged and does not change the result.
bool TScheduleGrid::OpenScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(files_);
  QString found = platform::FindPathNoCase(path);
  TScheduleFileRead file = ReadScheduleRecords(found);
  if (!file.opened) {
    LogOutcome(path, false);
    return false;
  }
  bool result = true;
  int pages = 0;
  schedule_.MoviePageCount = 0;
  const std::vector<TScheduleItem>& records = file.items;
  int count = int(records.size());

  // One row per record, as far as the page and item limits go; the records past them are kept
  // and told once the rows are filled (nothing is being added, so there is no refusal box).
  TCountResult running = capacity_.CountRows({});
  // One row is expected in the grid already, so a list of three records asks for two more, and an
  // empty list for none.
  InsertRows(qMax(count - 1, 0), running, count, false);

  std::vector<TScheduleItem> backgrounds = ReadBackgroundList();
  // The limits may have allowed fewer rows than records, and an empty list may still have a row,
  // so the smaller number bounds both the grid and the records.
  int rows = qMin(grid_.rowCount(), count);
  {
    TGridCellBatch cells(grid_);
    for (int row = 0; row < rows; ++row) {
      TRowFill fill = FillRow(row, records[size_t(row)], backgrounds, false, 0);
      pages += fill.pages;
      schedule_.MoviePageCount += int(fill.moviePages);
      if (fill.missing) result = false;
    }
  }

  // Every record of the file goes into the table, also those that got no row, and what the rows
  // do not show is kept for the save.
  schedule_.Clear();
  // The copy has no bound of its own and relies on the reader giving at most kMaxScheduleItems
  // records.
  std::copy(records.begin(), records.end(), schedule_.Items.begin());
  schedule_.ScheduleCount = count;
  // Takes rows, not count: records that are in the table but got no row must also be kept for the
  // save.
  schedule_.NotShown = RecordsNotShown(file, rows);
  schedule_.ListPageCount = pages;
  ShowMemoryUsage();
  // Grid rows are counted with the titles as row 0, so item 0 is row 1.
  host_.DrawItemOnBoardImage(CurrentItem() + 1);
  ReportOpenedList(path, rows, file);
  LogOutcome(path, result);
  return result;
}

void TScheduleGrid::ReportOpenedList(const QString& path, int shown, const TScheduleFileRead& file) {
  QStringList findings;
  // Measured against the whole file, not the records read: 300 in the file and 255 rows shown
  // report 45.
  const qint64 notShown = file.recordsInFile - shown;
  if (notShown > 0)
    findings << services_.UiText("ScheduleItemsNotShown").arg(notShown).arg(file.recordsInFile).arg(settings_.LimitSchCnt);
  const int messages = int(std::count_if(file.items.begin(), file.items.end(),
                                         [](const TScheduleItem& r) { return IsGeneralMessageKind(r.Kind); }));
  const int messageLimit = GeneralMessageLimit(settings_);
  if (messages > messageLimit) findings << services_.UiText("ScheduleTooManyMessages").arg(messages).arg(messageLimit);
  if (findings.isEmpty()) return;
  const QString name = platform::FileNamePart(path);
  // Each finding gets its own log line, with its line breaks flattened to spaces; the notice shows
  // them all together.
  for (const QString& finding : findings) services_.WriteLog(QString(), name + ": " + QString(finding).replace("\r\n", " "), clRed);
  ShowLinesNotice(services_, name, findings.join("\r\n\r\n"));
}

// Adds a file's records behind the rows already there. Old items keep their places, and the page
// counts are added to, not set anew as in an open. As there, false can also mean that rows were
// added but a file is missing.
bool TScheduleGrid::AppendScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(files_);
  TScheduleFileRead file = ReadScheduleRecords(platform::FindPathNoCase(path));
  if (!file.opened) {
    LogOutcome(path, false);
    return false;
  }
  bool result = true;
  int pages = 0;
  std::vector<TScheduleItem> records = std::move(file.items);
  int count = int(records.size());
  int oldRows = grid_.rowCount();
  // The fill loop takes the rows from oldRows on as the new ones, so the insert has to happen
  // behind the last row.
  SetCurrentItem(oldRows - 1);
  int existing = capacity_.CountGeneralMessages(kindMessageFirst);

  // Every record is checked before its own row: the one that reaches the limit gets none.
  int messages = 0, wanted = 0;
  bool messageLimit = false;
  for (int i = 0; i < count && !messageLimit; ++i) {
    // The counter goes up only for general messages, since && stops before it for other kinds.
    // With a limit of 10 and 8 present, the first message makes 9 and is wanted; the second makes
    // 10 and ends the count, leaving out all records after it too.
    messageLimit = IsGeneralMessageKind(records[size_t(i)].Kind) && existing + ++messages >= settings_.SvrMsgMaxCnt;
    if (!messageLimit) ++wanted;
  }
  TCountResult running = capacity_.CountRows({});
  // InsertRows must stay on the left of &&: the other way round, no rows would be inserted unless
  // the message limit was reached.
  if (InsertRows(wanted, running, kMaxScheduleItems) && messageLimit) ShowLimitBox();

  // Each record starts as valid, whatever its file stored; the loop below sets 0 again where
  // FillRow finds the file missing.
  for (TScheduleItem& record : records) record.Valid = 1;
  std::vector<TScheduleItem> backgrounds = ReadBackgroundList();
  {
    TGridCellBatch cells(grid_);
    for (int row = oldRows; row < grid_.rowCount(); ++row) {
      TScheduleItem record = records[size_t(row - oldRows)];
      TRowFill fill = FillRow(row, record, backgrounds, true, oldRows);
      if (fill.missing) {
        record.Valid = 0;
        result = false;
      }
      pages += fill.pages;
      schedule_.MoviePageCount += int(fill.moviePages);
      // Stored after the missing check, so that the table gets the corrected Valid. Only items
      // that got a row are written.
      schedule_.Items[size_t(row)] = record;
    }
  }
  schedule_.ListPageCount += pages;
  ShowMemoryUsage();
  host_.DrawItemOnBoardImage(CurrentItem() + 1);
  LogOutcome(path, result);
  return result;
}
