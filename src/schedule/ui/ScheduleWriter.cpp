/*
 * Turns the rows of the grid into schedule records and writes them as a list file.
 * SaveScheduleFile builds the records in row order, because one set of counters runs through the
 * rows and a record's place depends on the rows before it. WriteListFile carries those places on
 * over the records the grid does not show, writes the file, and changes the schedule in memory
 * after the write has succeeded. An item file that cannot be read does not stop the save: it
 * clears a shared result flag and lands in unreadable_, from which ReportListSaved makes the
 * closing report.
 */
#include "schedule/ui/ScheduleWriter.h"

#include <QFileInfo>

#include "platform/FileNames.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

// The grid shows every byte from 0x80 up as the not-used text.
bool IsNotUsed(quint8 code) { return code >= 0x80; }

}  // namespace

// The error text goes to the log line alone; the box shows the file name and the general message.
void ReportScheduleWriteFailure(TAppServices& services, const QString& path, const QString& error) {
  QString text = services.UiText("Message32");
  services.WriteLog(QString(), platform::FileNamePart(path) + " " + text + " " + error, clRed);
  TMessageBoxArgs box;
  box.message = "\r\n" + platform::FileNamePart(path) + "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton04");
  box.colour = clRed;
  box.buttonCount = 1;
  box.extraLines = 5;
  box.widthChars = int(text.size()) - 2;
  services.ShowMessageBox(box);
}

// A kind that matches no branch, the first info kind among them, keeps the offsets it came with.
void PlaceKeptRecord(TScheduleItem& record, TMemoryPlaces& places) {
  const int kind = record.Kind;
  if (IsMeasureKind(kind) || IsSpareKind(kind)) {
    // These kinds take one page whatever page count the record holds, as ApplyFile does for a row.
    record.MemoryOffset = places.page++;
  } else if (kind == kindPicture || kind == kindGraphic || (IsInfoKind(kind) && kind != kindInfoFirst)) {
    // A stored page count is taken within what a layout record can hold.
    TScheduleItem bounded = record;
    const qint32 stored = record.PageCount;  // a copy: the record's fields are packed
    // A stored count of 0 is placed as 1, so the next record does not get the same place. The
    // bounded count serves the placing alone: only the two offsets are copied back, and the record
    // keeps its own PageCount.
    bounded.PageCount = qBound<qint32>(1, stored, 255);
    PlaceByPageRule(bounded, places.page, places.splitPage);
    record.MemoryOffset = bounded.MemoryOffset;
    record.SplitMemoryOffset = bounded.SplitMemoryOffset;
  } else if (kind == kindMiddleText) {
    record.MemoryOffset = places.middleText++;
  } else if (kind == kindMovie) {
    record.MemoryOffset = places.movie++;
  }
}

// places is taken by value, so placing the kept records does not move the caller's counters:
// SaveScheduleFile still finds the end of its rows in them afterwards.
bool WriteListFile(TAppServices& services, const QString& path, const std::vector<TScheduleItem>& rows,
                   TSchedule& schedule, TMemoryPlaces places) {
  TRecordsNotShown& notShown = schedule.NotShown;
  const QString name = platform::FileNamePart(path);
  // Checked before anything is built or written, so a refusal leaves both the schedule in memory
  // and the file at path untouched.
  if (!TailUnchanged(notShown.tail)) {
    const QString text = services.UiText("ScheduleTailChanged").arg(notShown.Count());
    services.WriteLog(QString(), name + ": " + QString(text).replace("\r\n", " "), clRed);
    ShowLinesNotice(services, platform::FileNamePart(notShown.tail.path), text, clRed);
    return false;
  }
  std::vector<TScheduleItem> records = rows;
  // Each kept record is placed as a copy. If the write then fails, NotShown still holds the
  // records with their former places.
  for (TScheduleItem kept : notShown.records) {
    PlaceKeptRecord(kept, places);
    records.push_back(kept);
  }
  QString error, backupError;
  if (!WriteScheduleRecords(path, records, &error, notShown.tail, &backupError)) {
    ReportScheduleWriteFailure(services, path, error);
    return false;
  }
  // A failed backup is logged and no more, since the list itself has been written by now.
  if (!backupError.isEmpty()) LogScheduleBackupNotWritten(services, path, backupError);
  // Only the records behind the rows are put into the table here; the caller stores the rows' own.
  // With 10 rows and 3 kept records, indexes 10 to 12 are filled and ScheduleCount becomes 13.
  // What exceeds kMaxScheduleItems stays out of the table but remains in NotShown.
  const size_t inTable = qMin(records.size(), size_t(kMaxScheduleItems));
  for (size_t i = rows.size(); i < inTable; ++i) schedule.Items[i] = records[i];
  schedule.ScheduleCount = int(inTable);
  notShown.records.assign(records.begin() + qsizetype(rows.size()), records.end());
  // The tail now belongs to the file just written, behind its records, so the next save has to
  // check and take it from there.
  notShown.tail = TailWrittenTo(path, qint64(records.size()), notShown.tail.size);
  if (notShown.Count() > 0)
    services.WriteLog(QString(), name + ": " + services.UiText("ScheduleNotShownSaved").arg(notShown.Count()));
  return true;
}

// Every argument is held by reference, so the objects passed in must outlive the writer.
TScheduleWriter::TScheduleWriter(TAppServices& services, TScheduleGrid& grid, TSchedule& schedule,
                                 TScheduleState& state, const TScheduleSettings& settings,
                                 const TBoardGeometry& board, const TScheduleNames& names, TItemFileCache& files,
                                 TMessageConsoleState& console,
                                 TRichTextBlocks& richText, TScheduleEditors& editors)
    : services_(services),
      grid_(grid),
      schedule_(schedule),
      state_(state),
      settings_(settings),
      board_(board),
      names_(names),
      files_(files),
      console_(console),
      richText_(richText),
      editors_(editors) {}

// result is cleared here and never set, so one oversized item marks the whole save while the
// remaining rows are still built. A layout exactly as large as the board passes.
void TScheduleWriter::CheckBoardSize(const QString& path, const QByteArray& layout, bool& result) {
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  if (read.BoardWidth <= board_.ModuleWidth && read.BoardHeight <= board_.ModuleHeight) return;
  result = false;
  ShowLeadNotice(services_, platform::FileNamePart(path), services_.UiText("Message105"), clRed);
}

bool ReadItemFileLayout(TAppServices& services, const QString& path, bool animation, QByteArray* layout,
                        QStringList& unreadable) {
  if (animation ? ReadAniLayoutRecord(path, layout) : ReadDatLayoutRecord(path, layout)) return true;
  services.WriteLog(QString(), platform::FileNamePart(path) + " " + services.UiText("Message31"), clRed);
  unreadable << platform::FileNamePart(path);
  return false;
}

// PlaceByPageRule chooses by FormKind, so this has to run before the record is placed. On failure
// FormKind and SplitSize stay as they were.
bool TScheduleWriter::ReadLayout(const QString& path, bool animation, TScheduleItem& record, QByteArray* layout) {
  if (!ReadItemFileLayout(services_, path, animation, layout, unreadable_)) return false;
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(*layout);
  record.FormKind = read.FormKind;
  record.SplitSize = read.SplitSize;
  return true;
}

// With page 5 and splitPage 2, a form 4 item of 3 pages gets the offsets 5 and 2 and leaves the
// counters at 6 and 5. An item of another form with 3 pages gets offset 5, leaves page at 8 and
// does not touch splitPage.
void PlaceByPageRule(TScheduleItem& record, int& page, int& splitPage) {
  if (record.FormKind == 4 || record.FormKind == 5) {
    record.MemoryOffset = page++;
    record.SplitMemoryOffset = splitPage;
    splitPage += record.PageCount;
  } else {
    record.MemoryOffset = page;
    page += record.PageCount;
  }
}

void TScheduleWriter::ApplyPageRule(TScheduleItem& record, TCounters& counters) {
  PlaceByPageRule(record, counters.page, counters.splitPage);
}

// The name a record is written with: the item as the list names it, a spare item by its file
// alone (the record keeps the kind); any kind without a file of its own has none.
QString TScheduleWriter::WrittenName(const TScheduleItem& memory) const {
  if (IsSpareKind(memory.Kind)) return platform::FileNamePart(TrimRight(ItemName(memory)));
  return grid_.NamedItemText(memory);
}

// Works out the name, kind, page count and place of a record. The page count starts at 1 and stays
// so unless a layout says otherwise. A file that cannot be read clears result, but the record is
// still placed, so the rows behind it keep a consistent sequence.
void TScheduleWriter::ApplyFile(TScheduleItem& record, const TScheduleItem& memory, TCounters& counters,
                                bool& result) {
  record.PageCount = 1;
  const int kind = memory.Kind;
  const QString name = WrittenName(memory);
  // A row without an item (a new row, a kind without a file of its own) is written as none, under
  // the blank a new row shows.
  if (name.trimmed().isEmpty()) {
    record.Kind = kindEmpty;
    SetNameField(record.FileName, ItemName(memory) == QLatin1String(" ") ? QStringLiteral(" ") : QString());
    return;
  }
  SetNameField(record.FileName, name);
  record.Kind = memory.Kind;
  record.PageCount = 1;
  if (IsSpareKind(kind) || IsMeasureKind(kind)) {
    // A spare record names the file chosen, which the board file set sends.
    record.MemoryOffset = counters.page++;
    return;
  }
  const QString ownName = TScheduleNames::At(names_.KindNames, kind);
  if (IsInfoKind(kind)) {
    if (platform::LowerExt(name) == ".dat") {
      // The list shows such an item with its kind's name and a dash in front, which the file on
      // disk lacks. With a kind name of "Info", "Info-a.dat" is cut at 5 and read as "a.dat"; a
      // name without the prefix is used whole.
      const qsizetype fileFrom = name.startsWith(ownName + "-") ? ownName.size() + 1 : 0;
      QString path = settings_.ImageFolder + "/" + name.mid(fileFrom);
      QByteArray layout;
      if (ReadLayout(path, false, record, &layout)) CheckBoardSize(path, layout, result);
      else result = false;
    }
    // The page count is still 1 here, because the layout's width is not taken for info items. The
    // first info kind takes no place at all.
    if (kind != kindInfoFirst) ApplyPageRule(record, counters);
    return;
  }
  if (IsGeneralMessageKind(kind)) {
    std::memcpy(record.SecondFileName, memory.SecondFileName, kItemNameSize);
    if (platform::LowerExt(name) == ".mtf") ConvertMessageItem({settings_, names_, console_, richText_, editors_}, name, ownName, counters.message);
    // Counted for a message of any extension, so the number handed to ConvertMessageItem follows
    // the order of the message rows.
    ++counters.message;
    return;
  }

  const QString ext = platform::LowerExt(name);
  QString path;
  bool animation = false;
  if (kind == kindGraphic) {
    record.SplitSize = memory.SplitSize;
  } else if (kind == kindPicture && ext == ".dat") {
    path = settings_.ImageFolder + "/" + name;
  } else if (kind == kindMovie && ext == ".ani") {
    path = settings_.VideoFolder + "/" + name;
    animation = true;
  } else if (kind == kindMiddleText) {
    path = settings_.ImageFolder + "/" + platform::ChangeFileExt(name, ".dat");
  }
  // A picture that is not a .dat and a movie that is not an .ani have no path here: they keep one
  // page and are not measured against the board.
  if (!path.isEmpty()) {
    QByteArray layout;
    if (ReadLayout(path, animation, record, &layout)) {
      // A WidthMultiple of 3 gives three pages; 0 still gives one, so the next item cannot land on
      // the same page.
      record.PageCount = qMax<qint32>(render::TTextLayoutRecord::Parse(layout).WidthMultiple, 1);
      CheckBoardSize(path, layout, result);
    } else {
      result = false;
    }
  }
  // Comes last because the page rule needs the FormKind and PageCount set above. Middle texts and
  // movies advance their own sequence by one, whatever their page count.
  if (kind == kindGraphic || kind == kindPicture) ApplyPageRule(record, counters);
  else if (kind == kindMiddleText) record.MemoryOffset = counters.middleText++;
  else if (kind == kindMovie) record.MemoryOffset = counters.movie++;
}

// The record a row is written as: the item's own values, with the places and pages worked out
// from its file and the fields a layout's grid does not show as that layout writes them.
TScheduleItem TScheduleWriter::BuildRecord(int row, TCounters& counters, bool& result) {
  const TScheduleItem& memory = schedule_.Items[size_t(row)];
  const TGridColumns& columns = grid_.Columns();
  TScheduleItem record = ZeroScheduleItem();
  record.Number = memory.Number;
  record.Valid = 1;
  ApplyFile(record, memory, counters, result);
  record.MainEntryEffect = memory.MainEntryEffect;
  record.MainExitEffect = memory.MainExitEffect;
  record.MainEntryDirection = memory.MainEntryDirection;
  record.MainExitDirection = memory.MainExitDirection;
  record.Speed = memory.Speed;
  record.MainExtra = record.Speed;
  record.HoldTime = memory.HoldTime;
  if (columns.HasSplit()) {
    record.SplitEntryEffect = memory.SplitEntryEffect;
    // An unused entry effect makes the exit effect unused too, whatever the item holds: an entry
    // of 0x80 or more writes kEffectNotUsed, while 0x7F lets the item's exit through. The
    // directions below follow the same rule.
    record.SplitExitEffect = IsNotUsed(record.SplitEntryEffect) ? kEffectNotUsed : memory.SplitExitEffect;
    record.SplitEntryDirection = memory.SplitEntryDirection;
    record.SplitExitDirection = IsNotUsed(record.SplitEntryDirection) ? kEffectNotUsed : memory.SplitExitDirection;
  } else {
    record.SplitEntryDirection = kEffectNotUsed;
  }
  if (columns.background) record.BackgroundNumber = memory.BackgroundNumber;
  record.RepeatCount = 1;
  record.Reserved2 = memory.Reserved2;
  record.Period = memory.Period;
  return record;
}

// Reads the names from the item table, so it runs after the save has put the written records
// there.
void TScheduleWriter::CountMoviePages() {
  schedule_.MoviePageCount = 0;
  for (int item = 0; item < grid_.RowCount(); ++item) {
    const TScheduleItem& memory = schedule_.Items[size_t(item)];
    if (memory.Kind != kindMovie) continue;
    const TItemFileInfo& file = files_.Probe(settings_.VideoFolder + "/" + TrimRight(ItemName(memory)));
    if (!file.exists) break;
    schedule_.MoviePageCount += int(MoviePages(file.size, board_.ModuleWidth, board_.ModuleHeight));
  }
}

void ReportListSaved(TAppServices& services, const QString& listPath, const QStringList& unreadable, bool ok) {
  const QString list = platform::FileNamePart(listPath);
  if (!unreadable.isEmpty()) {
    // With seven unreadable files the box lists five and then "...".
    constexpr int kNamesShown = 5;
    QString names = unreadable.mid(0, kNamesShown).join("\r\n");
    if (unreadable.size() > kNamesShown) names += "\r\n...";
    ShowLinesNotice(services, list, services.UiText("ScheduleItemFilesUnreadable").arg(names), clRed);
    ok = false;
  }
  services.WriteLog(QString(), list + (ok ? " [OK]" : " [FAIL]"), ok ? clBlack : clRed);
}

bool TScheduleWriter::SaveScheduleFile(const QString& path) {
  TItemFileCache::TBatch batch(files_);
  // The list is a member and would otherwise still hold the names from the save before.
  unreadable_.clear();
  bool result = true;
  TCounters counters;
  std::vector<TScheduleItem> records;
  int rows = qMin(grid_.RowCount(), kMaxScheduleItems);
  records.reserve(size_t(rows));
  for (int row = 0; row < rows; ++row) records.push_back(BuildRecord(row, counters, result));

  // The new file is complete before the old one is replaced; a failure leaves the old file.
  if (!WriteListFile(services_, path, records, schedule_, counters)) return false;
  // The rows' records as written, as the file now holds them: the compile after the save takes them.
  std::copy(records.begin(), records.end(), schedule_.Items.begin());
  // These are the main pages of the rows alone; the records behind them were placed on
  // WriteListFile's own copy.
  schedule_.ListPageCount = counters.page;
  CountMoviePages();
  // Only a list with general messages has handed anything to the console, so only then are its
  // settings stored.
  if (counters.message > 0) console_.SaveDisplaySettings(0);
  grid_.ShowMemoryUsage();
  ReportListSaved(services_, path, unreadable_, result);
  return result;
}
