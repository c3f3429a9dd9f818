#include "schedule/ui/ScheduleWriter.h"

#include <QFileInfo>

#include "platform/FileNames.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

// The grid shows every byte from 0x80 up as the not-used text.
bool IsNotUsed(quint8 code) { return code >= 0x80; }

// A decimal cell, or kept when the cell holds none.
qint32 DecimalOr(const QString& text, qint32 kept) { return CellInteger(text).value_or(kept); }

}  // namespace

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

void PlaceKeptRecord(TScheduleItem& record, TMemoryPlaces& places) {
  const int kind = record.Kind;
  if (IsMeasureKind(kind) || IsSpareKind(kind)) {
    record.MemoryOffset = places.page++;
  } else if (kind == kindPicture || kind == kindGraphic || (IsInfoKind(kind) && kind != kindInfoFirst)) {
    // A stored page count is taken within what a layout record can hold.
    TScheduleItem bounded = record;
    const qint32 stored = record.PageCount;  // a copy: the record's fields are packed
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

bool WriteListFile(TAppServices& services, const QString& path, const std::vector<TScheduleItem>& rows,
                   TSchedule& schedule, TMemoryPlaces places) {
  TRecordsNotShown& notShown = schedule.NotShown;
  const QString name = platform::FileNamePart(path);
  if (!TailUnchanged(notShown.tail)) {
    const QString text = services.UiText("ScheduleTailChanged").arg(notShown.Count());
    services.WriteLog(QString(), name + ": " + QString(text).replace("\r\n", " "), clRed);
    ShowLinesNotice(services, platform::FileNamePart(notShown.tail.path), text, clRed);
    return false;
  }
  std::vector<TScheduleItem> records = rows;
  for (TScheduleItem kept : notShown.records) {
    PlaceKeptRecord(kept, places);
    records.push_back(kept);
  }
  QString error, backupError;
  if (!WriteScheduleRecords(path, records, &error, notShown.tail, &backupError)) {
    ReportScheduleWriteFailure(services, path, error);
    return false;
  }
  // The operator who undoes a save from the backup must know that it holds an older list.
  if (!backupError.isEmpty())
    services.WriteLog(QString(), services.UiText("ScheduleBackupNotWritten")
                                     .arg(name, platform::FileNamePart(ScheduleBackupPath(path)), backupError), clRed);
  const size_t inTable = qMin(records.size(), size_t(kMaxScheduleItems));
  for (size_t i = rows.size(); i < inTable; ++i) schedule.Items[i] = records[i];
  schedule.ScheduleCount = int(inTable);
  notShown.records.assign(records.begin() + qsizetype(rows.size()), records.end());
  notShown.tail = TailWrittenTo(path, qint64(records.size()), notShown.tail.size);
  if (notShown.Count() > 0)
    services.WriteLog(QString(), name + ": " + services.UiText("ScheduleNotShownSaved").arg(notShown.Count()));
  return true;
}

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
      editors_(editors),
      values_(grid, names) {}

void TScheduleWriter::CheckBoardSize(const QString& path, const QByteArray& layout, bool& result) {
  if (quint8(layout.at(13)) <= board_.ModuleWidth && quint8(layout.at(14)) <= board_.ModuleHeight) return;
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

bool TScheduleWriter::ReadLayout(const QString& path, bool animation, TScheduleItem& record, QByteArray* layout) {
  if (!ReadItemFileLayout(services_, path, animation, layout, unreadable_)) return false;
  record.FormKind = quint8(layout->at(9));
  record.SplitSize = quint8(layout->at(12));
  return true;
}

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

void TScheduleWriter::ApplyFileCell(const QString& cell, TScheduleItem& record, TScheduleItem& memory,
                                    TCounters& counters, bool& result) {
  SetNameField(record.FileName, cell);
  record.PageCount = 1;
  const QStringList& kinds = names_.KindNames;

  qsizetype fileFrom = 0;
  int tagged = PrefixedKindOfCell(cell, kinds, memory.Kind, &fileFrom);
  if (IsSpareKind(tagged)) {
    // The record names the file chosen, which the board file set sends; the cell carries the kind.
    record.Kind = memory.Kind = qint8(tagged);
    SetNameField(record.FileName, cell.mid(fileFrom));
    record.MemoryOffset = counters.page++;
    return;
  }
  if (IsMeasureKind(tagged)) {
    record.Kind = qint8(tagged);
    record.MemoryOffset = counters.page++;
    return;
  }
  if (IsInfoKind(tagged)) {
    record.Kind = qint8(tagged);
    memory.Kind = qint8(tagged);
    if (LowerExt(cell) == ".dat") {
      QString path = settings_.ImageFolder + "/" + cell.mid(fileFrom);
      QByteArray layout;
      if (ReadLayout(path, false, record, &layout)) CheckBoardSize(path, layout, result);
      else result = false;
    }
    if (tagged != kindInfoFirst) ApplyPageRule(record, counters);
    return;
  }
  int message = FindKindByName(cell, kinds, kindMessageFirst, kindMessageLast, false, memory.Kind);
  if (message >= 0) {
    record.Kind = qint8(message);
    std::memcpy(record.SecondFileName, memory.SecondFileName, kItemNameSize);
    if (LowerExt(cell) == ".mtf")
      ConvertMessageItem({settings_, names_, console_, richText_, editors_}, cell, kinds.at(message), counters.message);
    ++counters.message;
    return;
  }

  QString ext = LowerExt(cell);
  QString path;
  bool animation = false;
  if (ext == ".bmp" || ext == ".jpg" || ext == ".img") {
    record.Kind = kindGraphic;
    record.SplitSize = memory.SplitSize;
  } else if (ext == ".dat") {
    record.Kind = kindPicture;
    path = settings_.ImageFolder + "/" + cell;
  } else if (ext == ".ani") {
    record.Kind = kindMovie;
    path = settings_.VideoFolder + "/" + cell;
    animation = true;
  } else if (ext == ".mid") {
    record.Kind = kindMiddleText;
    path = settings_.ImageFolder + "/" + ChangeFileExt(cell, ".dat");
  } else if (ext == ".nor" || ext == ".norel" || ext == ".frm" || ext == ".avi" || ext == ".mpeg" || ext == ".mpg" ||
             ext == ".wmv") {
    record.Kind = kindMovie;
  } else {
    record.Kind = kindEmpty;
  }
  memory.Kind = record.Kind;
  if (!path.isEmpty()) {
    QByteArray layout;
    if (ReadLayout(path, animation, record, &layout)) {
      record.PageCount = qMax<qint32>(quint8(layout.at(10)), 1);
      CheckBoardSize(path, layout, result);
    } else {
      result = false;
    }
  }
  if (record.Kind == kindGraphic || record.Kind == kindPicture) ApplyPageRule(record, counters);
  else if (record.Kind == kindMiddleText) record.MemoryOffset = counters.middleText++;
  else if (record.Kind == kindMovie) record.MemoryOffset = counters.movie++;
}

TScheduleItem TScheduleWriter::BuildRecord(int row, const std::vector<TScheduleItem>& backgrounds,
                                           TCounters& counters, bool& result) {
  QTableWidget& grid = grid_.Grid();
  TScheduleItem& memory = schedule_.Items[size_t(row)];
  const TGridColumns& columns = grid_.Columns();
  auto cell = [&](int column) { return GridCellText(grid, row, column); };
  auto effect = [&](int column, quint8 kept) { return values_.EffectCode(cell(column), kept); };
  auto direction = [&](int column, quint8 kept) { return values_.DirectionCode(cell(column), kept); };

  TScheduleItem record = ZeroScheduleItem();
  record.Number = DecimalOr(cell(colNumber), memory.Number);
  record.Valid = 1;
  ApplyFileCell(cell(colFile), record, memory, counters, result);
  record.MainEntryEffect = effect(colEffect, memory.MainEntryEffect);
  record.MainExitEffect = memory.MainExitEffect;
  record.MainEntryDirection = direction(colDirection, memory.MainEntryDirection);
  record.MainExitDirection = memory.MainExitDirection;
  record.Speed = values_.SpeedValue(cell(colSpeed), memory).value_or(qint32{memory.Speed});
  record.MainExtra = record.Speed;
  record.HoldTime = values_.HoldValue(cell(colHold), memory).value_or(qint32{memory.HoldTime});
  if (columns.HasSplit()) {
    record.SplitEntryEffect = effect(colSplitEffect, memory.SplitEntryEffect);
    record.SplitExitEffect = IsNotUsed(record.SplitEntryEffect) ? kEffectNotUsed : memory.SplitExitEffect;
    record.SplitEntryDirection = direction(colSplitDirection, memory.SplitEntryDirection);
    record.SplitExitDirection = IsNotUsed(record.SplitEntryDirection) ? kEffectNotUsed : memory.SplitExitDirection;
  } else {
    record.SplitEntryDirection = kEffectNotUsed;
  }
  if (columns.HasMainExit()) {
    record.MainExitEffect = effect(colExitEffect, memory.MainExitEffect);
    record.MainExitDirection = direction(colExitDirection, memory.MainExitDirection);
  }
  if (columns.background)
    record.BackgroundNumber = values_.BackgroundValue(cell(columns.BackgroundColumn()), backgrounds, memory.BackgroundNumber);
  record.RepeatCount = 1;
  record.Reserved2 = memory.Reserved2;
  record.Period = memory.Period;
  return record;
}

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
  unreadable_.clear();
  bool result = true;
  TCounters counters;
  std::vector<TScheduleItem> backgrounds;
  if (!settings_.BackgroundListPath.isEmpty())
    backgrounds = ReadScheduleRecords(platform::FindPathNoCase(settings_.BackgroundListPath)).items;

  std::vector<TScheduleItem> records;
  int rows = qMin(grid_.RowCount(), kMaxScheduleItems);
  records.reserve(size_t(rows));
  for (int row = 0; row < rows; ++row) records.push_back(BuildRecord(row, backgrounds, counters, result));

  // The new file is complete before the old one is replaced; a failure leaves the old file.
  if (!WriteListFile(services_, path, records, schedule_, counters)) return false;
  // The rows' records as written, as the file now holds them: the compile after the save takes them.
  std::copy(records.begin(), records.end(), schedule_.Items.begin());
  schedule_.ListPageCount = counters.page;
  CountMoviePages();
  if (counters.message > 0) console_.SaveDisplaySettings(0);
  grid_.ShowMemoryUsage();
  ReportListSaved(services_, path, unreadable_, result);
  return result;
}
