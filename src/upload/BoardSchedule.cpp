/*
 * Turns the compiled item list into the schedule a board reads, and reads such a schedule back
 * into items. BuildBoardEntries resolves each non-empty item to its file and layout and encodes
 * it; MeasureItemFiles then sizes the files, so the converted ones must already lie in the write
 * folder; BuildBoardScheduleImage joins both results into the bytes. Entries, item indexes, files
 * and file records are parallel by position, which is why an item without a file still gets a
 * record. ParseBoardSchedule is the reverse path and depends on the same record size, offsets and
 * class codes as the builder.
 */
#include "upload/BoardSchedule.h"

#include <QFile>
#include <QFileInfo>

#include "link/DeviceText.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "render/TextDataFile.h"
#include "schedule/CellTexts.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleCodes.h"

namespace {

// Keeps the low eight bits without clamping, so 300 becomes 44 and -1 becomes 255.
quint8 Low(qint32 value) { return static_cast<quint8>(value & 0xFF); }

// An empty path must stay empty: joined to the folder it would name the folder itself, and
// ResolveItemBoardFile tests for empty to mean that no picture is set.
QString AbsoluteUnder(const QString& folder, const QString& path) {
  const QString p = platform::ToSlashes(TrimRight(path));
  if (p.isEmpty()) return {};
  if (QFileInfo(p).isAbsolute()) return p;
  return folder + "/" + p;
}

// The class byte tells the board how to treat the entry, and KindOfClass turns it back into a
// kind. Kinds without a branch of their own keep 4, so the exact kind of such a page cannot be
// recovered from the schedule.
quint8 ItemClass(const TScheduleItem& item) {
  const int kind = item.Kind;
  quint8 c = 4;
  if (IsGeneralMessageKind(kind)) c = 0x40;
  else if (IsInfoKind(kind)) c = 0x10;
  else if (IsMeasureKind(kind)) c = 0x20;
  else if (kind == kindGraphic) c = 2;
  // The test effect replaces the class chosen from the kind. Class 8 reads back as kindPicture in
  // KindOfClass.
  if (item.MainEntryEffect == effTest) c = 8;
  // The board reads bit 2 from the item's own file name, whatever file the item leaves in the set.
  if (kind >= 21 && kind <= kindMeasureLast && platform::LowerExt(TrimRight(ItemName(item))) == ".dat") c |= 4;
  return c;
}

}  // namespace

// Messages of one kind take successive pages, counted over all general messages before them and
// capped at the last page offset. With a maximum of 3, the first kind gives page 0 with no message
// before it, 1 with one, and 2 with two or more. A maximum of 0 or less acts like 1.
int GeneralMessagePage(int kind, int messagesBefore, int svrMsgMaxCnt) {
  return kind - kindMessageFirst + std::min(messagesBefore, std::max(0, svrMsgMaxCnt - 1));
}

// Undoes the "kind name-file name" form that ParseBoardSchedule writes. The item's own kind name
// is tried first, then the names from kindInfoFirst to kindMeasureLast; with no match the name
// comes back whole. For a kind named "Clock", "Clock-main" gives "main". The empty check keeps an
// unnamed kind from stripping a leading "-".
QString WithoutKindPrefix(const TScheduleItem& item, const QStringList& kindNames) {
  const QString name = TrimRight(ItemName(item));
  const QString own = TScheduleNames::At(kindNames, item.Kind);
  if (!own.isEmpty() && name.startsWith(own + "-")) return name.mid(own.size() + 1);
  const int kind = FindKindByName(name, kindNames, kindInfoFirst, kindMeasureLast, true);
  if (kind >= 0) return name.mid(TScheduleNames::At(kindNames, kind).size() + 1);
  return name;
}

// Decides, without writing anything, which source an item uses, what it is called on the board and
// where its layout record is read. Branch order matters: the specific kinds return early, and
// whatever remains is taken as a text page.
TItemBoardFile ResolveItemBoardFile(const TScheduleItem& item, const TBoardFileContext& c) {
  TItemBoardFile f;
  const int kind = item.Kind;
  const QString name = TrimRight(ItemName(item));
  if (kind == kindEmpty || kind == kindInfoFirst || IsGeneralMessageKind(kind)) return f;
  // Every kind that leaves a file named after the item (21 and 22 take theirs from the settings,
  // 23 and 24 leave none).
  const bool namesAFile = kind < 21 || kind > 24;
  const QString ownName = IsMeasureKind(kind) ? WithoutKindPrefix(item, c.kindNames) : name;
  // The name is later appended to a folder and also gives the board name, so one that is not a
  // plain file name ends here with unsafeName set and no source. Measure kinds are checked without
  // their prefix, since only the rest is used as a file name.
  if (namesAFile && !ownName.isEmpty() && !platform::IsPlainFileName(ownName)) {
    f.unsafeName = true;
    f.itemName = name;
    return f;
  }

  // A source that is a page file is copied as .dat, any other picture becomes a board frame.
  auto pictureOrPage = [&](const QString& source) {
    // The extension is rewritten even for page files, so "Logo.DAT" and "Logo.dat" give the same
    // input to DeviceFileName; "Logo.bmp" becomes "Logo.img".
    f.source = source;
    const QString fileName = platform::FileNamePart(source);
    if (platform::LowerExt(source) == ".dat") {
      f.kind = TBoardFileKind::PageFile;
      f.deviceName = DeviceFileName(platform::ChangeFileExt(fileName, ".dat"));
    } else {
      f.kind = TBoardFileKind::Picture;
      f.deviceName = DeviceFileName(platform::ChangeFileExt(fileName, ".img"));
    }
  };

  if (kind == kindMovie) {
    f.kind = TBoardFileKind::Movie;
    f.source = c.videoFolder + "/" + name;
    f.deviceName = DeviceFileName(name);
    f.required = true;
    return f;
  }
  if (kind == kindGraphic) {
    f.source = c.imageFolder + "/" + name;
    // A file that is already .img is marked to be copied, other formats to be converted; the board
    // name ends in .img either way.
    f.kind = platform::LowerExt(name) == ".img" ? TBoardFileKind::PictureCopy : TBoardFileKind::Picture;
    f.deviceName = DeviceFileName(platform::ChangeFileExt(name, ".img"));
    f.required = true;
    return f;
  }
  if (kind == 21 || kind == 22) {
    const QString source = AbsoluteUnder(c.programFolder, kind == 21 ? c.bgImageFileName2 : c.bgImageFileName32);
    // A setting that is empty or names no existing file leaves the item without file and layout,
    // which is not an error for these two kinds.
    if (source.isEmpty() || !QFileInfo(source).isFile()) return f;
    pictureOrPage(source);
    f.optional = true;
    f.layoutSource = platform::ChangeFileExt(source, ".dat");
    return f;
  }
  if (kind == 23 || kind == 24) {
    // Clock and date items have no picture of their own; only their layout is read.
    f.layoutSource = platform::ChangeFileExt(c.imageFolder + "/" + WithoutKindPrefix(item, c.kindNames), ".dat");
    return f;
  }
  if ((kind >= kindSpareFirst && kind <= kindSpareLast) || IsMeasureKind(kind)) {
    const QString fileName = IsMeasureKind(kind) ? WithoutKindPrefix(item, c.kindNames) : name;
    const QString source = c.imageFolder + "/" + fileName;
    // Set before the existence test, so a measure item whose picture is missing is sent as a black
    // frame but keeps its layout.
    if (IsMeasureKind(kind)) f.layoutSource = platform::ChangeFileExt(source, ".dat");
    if (!QFileInfo(source).isFile()) {
      f.kind = TBoardFileKind::BlackFrame;
      f.source = source;
      f.deviceName = DeviceFileName(platform::ChangeFileExt(fileName, ".img"));
      return f;
    }
    pictureOrPage(source);
    return f;
  }
  // Text pages (kinds 0, 1, 2, 100 and any other): the item's .dat in the image folder.
  f.kind = TBoardFileKind::PageFile;
  f.source = c.imageFolder + "/" + platform::ChangeFileExt(name, ".dat");
  f.deviceName = DeviceFileName(platform::ChangeFileExt(name, ".dat"));
  f.required = true;
  if (kind == kindPicture) f.layoutSource = f.source;
  return f;
}

// The result is exactly kLayoutRecordSize bytes: shorter records are padded with zeros, longer
// ones cut. Without a layout source, or when reading fails, it is all zeros, which
// BuildBoardEntries parses like any other record.
QByteArray ReadEntryLayout(const TItemBoardFile& file) {
  QByteArray layout(kLayoutRecordSize, '\0');
  if (file.layoutSource.isEmpty()) return layout;
  QByteArray read;
  if (ReadDatLayoutRecord(file.layoutSource, &read)) layout = read.leftJustified(kLayoutRecordSize, '\0', true);
  return layout;
}

// The order of this list is the record layout, so adding or moving a member shifts every byte
// after it. Byte 4 is a constant 0.
std::array<quint8, 25> TBoardEntry::Bytes() const {
  return {offsetHigh, offsetLow, pageCount, itemClass, 0, subIndex, background, reserved, splitFlags,
          entry1, middle1, exit1, speed, hold, extra, entry2, middle2, exit2, speed2, hold2, extra2,
          layoutForm, splitHeight, rowSplitIndex, layoutCode};
}

// Byte 0 stays 0, the count takes bytes 1 and 2 and the block offset bytes 3 to 6, both low byte
// first, and the name starts at 7. A count of 300 is stored as 0x2C 0x01. The name field has to
// fit behind byte 7, or the replace would lengthen the record.
QByteArray TItemFileRecord::Serialize() const {
  QByteArray bytes(kItemFileRecordSize, '\0');
  bytes[1] = static_cast<char>(count & 0xFF);
  bytes[2] = static_cast<char>(count >> 8);
  for (int i = 0; i < 4; ++i) bytes[3 + i] = static_cast<char>((blockOffset >> (8 * i)) & 0xFF);
  const QByteArray field = AnsiNameField(name);
  bytes.replace(7, field.size(), field);
  return bytes;
}

// Empty items are skipped, so an entry's position differs from its item's; itemIndex keeps the way
// back. The message and row-split counters run over the whole list, which makes the result depend
// on item order.
TBoardEntries BuildBoardEntries(const std::vector<TScheduleItem>& items, const TBoardFileContext& context,
                                const TBoardEntrySettings& s) {
  TBoardEntries out;
  int messagesBefore = 0, rowSplitsBefore = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const TScheduleItem& item = items[i];
    if (item.Kind == kindEmpty) continue;
    const TItemBoardFile file = ResolveItemBoardFile(item, context);
    const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(ReadEntryLayout(file));
    TBoardEntry e;
    if (item.Kind == kindMovie) {
      e.itemClass = 1;
      e.subIndex = Low(item.MemoryOffset);
      e.background = Low(item.BackgroundNumber);
      e.reserved = Low(item.Reserved2);
      e.entry1 = 1;
      e.exit1 = 1;
      e.speed = Low(item.Speed);
      e.extra = Low(item.Speed);
    } else {
      // Two form values are in play: the one from the layout record decides the row split, the
      // layout code and the repeating exit, while the item's own FormKind decides only splitFlags.
      const bool rowSplit = render::IsTopBottomForm(layout.FormKind);
      const quint8 form = layout.FormKind;
      const quint8 splitSize = layout.SplitSize;
      e.offsetHigh = static_cast<quint8>((item.MemoryOffset >> 8) & 0xFF);
      e.offsetLow = Low(item.MemoryOffset);
      e.pageCount = rowSplit ? 1 : Low(item.PageCount);
      e.itemClass = ItemClass(item);
      if (IsGeneralMessageKind(item.Kind)) {
        // The page is worked out before the counter rises, so the first general message counts
        // none before it.
        e.subIndex = static_cast<quint8>(GeneralMessagePage(item.Kind, messagesBefore, s.svrMsgMaxCnt) & 0xFF);
        ++messagesBefore;
      } else if (IsInfoKind(item.Kind)) {
        e.subIndex = static_cast<quint8>(item.Kind - kindInfoFirst);
      } else if (IsMeasureKind(item.Kind)) {
        e.subIndex = static_cast<quint8>(item.Kind - kindMeasureFirst);
      }
      e.background = Low(item.BackgroundNumber);
      e.reserved = Low(item.Reserved2);
      // The doubled size has six bits, so sizes up to 31 are kept. With size 16 the flags are 0x20
      // | 0x40 = 0x60, and 0xE0 when the item's form is 3.
      const int z = item.SplitSize;
      if (item.FormKind != 0 && !rowSplit)
        e.splitFlags = static_cast<quint8>(((2 * z) & 0x3F) | 0x40 | (item.FormKind == 3 ? 0x80 : 0));
      e.entry1 = EncodeEffect(item.MainEntryEffect, item.MainEntryDirection);
      e.exit1 = EncodeEffect(item.MainExitEffect, item.MainExitDirection);
      e.speed = e.speed2 = Low(item.Speed);
      e.hold = e.hold2 = EncodeHoldTime(item.HoldTime);
      e.extra = e.extra2 = Low(item.MainExtra);
      e.entry2 = EncodeEffect(item.SplitEntryEffect, item.SplitEntryDirection);
      e.exit2 = EncodeEffect(item.SplitExitEffect, item.SplitExitDirection);
      // Program type 2 gets no form and is given the height left beside the split: module height
      // 32 with split size 10 gives 22, and the full 32 without a row split. Other types get the
      // form and the split size itself, or 0.
      if (s.programType == 2) {
        e.layoutForm = 0;
        e.splitHeight = static_cast<quint8>(rowSplit ? s.moduleHeight - splitSize : s.moduleHeight);
      } else {
        e.layoutForm = form;
        e.splitHeight = rowSplit ? splitSize : 0;
      }
      // Row-split entries are numbered from 0 in list order; 0xF0 marks an entry that is not one.
      e.rowSplitIndex = rowSplit ? static_cast<quint8>(rowSplitsBefore++) : 0xF0;
      e.layoutCode = (form == 1 || form == 2 || form == 4 || form == 5) ? 1 : form == 3 ? 2 : 0;
      // A repeating text shifts on instead of leaving: the exit of the moving area becomes a shift.
      if (layout.WidthMultiple > 1) {
        // With form 0 the main area is the moving one, otherwise the split area. Entry code 0x36
        // is kept as the exit code, and any other entry gives exit code 6.
        if (form == 0) e.exit1 = e.entry1 == 0x36 ? 0x36 : 6;
        else e.exit2 = e.entry2 == 0x36 ? 0x36 : 6;
      }
    }
    out.entries.push_back(e);
    out.itemIndex.push_back(static_cast<int>(i));
    out.files.push_back(file);
    if (s.dateWindows) {
      const TShowPeriod& p = item.Period;
      out.dateWindows.push_back({{p.WeekdayMask, p.OnMonth, p.OnDay, p.OnHour, p.OnMinute, p.OffMonth, p.OffDay,
                                  p.OffHour, p.OffMinute}});
    }
  }
  return out;
}

// Gives each file its start as a running block total, with movies and other files counted
// separately. With a unit of 1024, files of 1500 and 700 bytes start at blocks 0 and 2 and total
// 3. Items sharing a file each add its blocks. Only the first missing name is kept, and measuring
// goes on.
TMeasuredFiles MeasureItemFiles(const std::vector<TScheduleItem>& items, const TBoardEntries& entries,
                                const QString& writeFolder, int unit) {
  TMeasuredFiles m;
  const qint64 u = unit > 0 ? unit : 1024;
  // Rounds up, so 1025 bytes take two blocks of 1024 and an empty file takes none.
  auto blocks = [u](qint64 size) { return static_cast<quint32>((size + u - 1) / u); };
  for (size_t n = 0; n < entries.entries.size(); ++n) {
    const TScheduleItem& item = items[static_cast<size_t>(entries.itemIndex[n])];
    TItemFileRecord record;
    const TItemBoardFile& file = entries.files[n];
    if (file.kind == TBoardFileKind::Movie) {
      ++m.movieCount;
      QFile f(file.source);
      if (!platform::OpenStoredFile(f)) {
        if (m.missing.isEmpty()) m.missing = platform::FileNamePart(file.source);
        // The blank record keeps the records in step with the entries; movieCount has already
        // risen, so the header still counts this entry.
        m.records.push_back(record);
        continue;
      }
      const QByteArray head = f.read(4);
      // A movie's count comes from bytes 2 and 3 of its file, low byte first: 0x2C 0x01 gives 300.
      // A file shorter than four bytes gives 0.
      record.count = head.size() >= 4 ? static_cast<quint16>(quint8(head[2]) | (quint8(head[3]) << 8)) : 0;
      record.name = file.deviceName;
      record.blockOffset = m.movieBlocks;
      m.movieBlocks += blocks(f.size());
      m.records.push_back(record);
      continue;
    }
    // Counted even when the item has no file, because the reader takes the number of records from
    // the sum of the two header counts.
    ++m.otherCount;
    if (file.kind != TBoardFileKind::None) {
      QFileInfo info(writeFolder + "/" + file.deviceName);
      if (!info.isFile()) {
        if (m.missing.isEmpty()) m.missing = file.deviceName;
      } else {
        record.count = static_cast<quint16>(item.PageCount & 0xFFFF);
        record.name = file.deviceName;
        record.blockOffset = m.otherBlocks;
        m.otherBlocks += blocks(info.size());
      }
    }
    m.records.push_back(record);
  }
  return m;
}

// Writer and reader both take the record length from here, so an optional part added to one must
// be added here and to the other.
int BoardRecordSize(const TBoardScheduleOptions& o) {
  return kBoardRecordBaseSize + (o.dateWindows ? kBoardDateWindowSize : 0) + (o.longNames ? kBoardLongNameSize : 0);
}

// May change the entries: a class set to 0 below stays in them, so Bytes() called afterwards gives
// the changed class.
QByteArray BuildBoardScheduleImage(TBoardEntries& entries, const TMeasuredFiles& files,
                                   const TBoardScheduleOptions& o) {
  const int count = static_cast<int>(entries.entries.size());
  const int r = BoardRecordSize(o);
  QByteArray bytes(kBoardScheduleHeaderSize + count * r, '\0');
  auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, files.movieBlocks);
  put32(4, files.otherBlocks);
  bytes[8] = static_cast<char>(files.movieCount & 0xFF);
  bytes[9] = static_cast<char>(files.otherCount & 0xFF);
  // Bits 1 and 2 tell the reader which optional parts each record has, and so its length; with
  // both present the byte is 7.
  bytes[10] = static_cast<char>(1 | (o.dateWindows ? 2 : 0) | (o.longNames ? 4 : 0));
  for (int n = 0; n < count; ++n) {
    // Movies are built with hold 0 and entry and exit codes 1, so only the test for class 1 keeps
    // them from losing their class here.
    TBoardEntry& e = entries.entries[static_cast<size_t>(n)];
    // An entry that neither moves nor stays is no display item of its own.
    if (e.hold == 0 && e.entry1 == 1 && e.exit1 == 1 && e.itemClass != 1 && e.layoutCode == 0) e.itemClass = 0;
    const int at = kBoardScheduleHeaderSize + n * r;
    auto put = [&](int offset, quint8 v) { bytes[at + offset] = static_cast<char>(v); };
    const TItemFileRecord& f = static_cast<size_t>(n) < files.records.size() ? files.records[static_cast<size_t>(n)]
                                                                            : TItemFileRecord{};
    put32(at, f.blockOffset);
    // Only class 0x40 exactly qualifies; a message class with bit 2 added keeps its entry and exit
    // codes.
    const bool quietMessage = e.itemClass == 0x40 && o.showFormServerCtl;
    put(4, e.layoutCode);
    put(5, e.itemClass);
    put(6, e.subIndex);
    put(7, e.background);
    put(8, quietMessage ? 0 : e.entry1);
    put(9, e.middle1);
    put(10, quietMessage ? 0 : e.exit1);
    put(11, e.speed);
    put(12, e.speed);
    put(13, e.extra);
    put(14, e.hold);
    // Without a split entry code, the split area's class, speed, extra and hold bytes stay 0.
    if (e.entry2 != 0) {
      put(15, e.itemClass);
      put(21, e.speed2);
      put(22, e.speed2);
      put(23, e.extra2);
      put(24, e.hold2);
    }
    put(18, e.entry2);
    put(19, e.middle2);
    put(20, e.exit2);
    int nameAt = kBoardRecordBaseSize;
    if (o.dateWindows) {
      const auto& w = static_cast<size_t>(n) < entries.dateWindows.size() ? entries.dateWindows[static_cast<size_t>(n)].bytes
                                                                          : std::array<quint8, 9>{};
      put(25, w[0]);
      // The weekday mask in byte 25 is written raw because it is a set of bits; the eight date and
      // time values after it are packed as decimal digits.
      for (int k = 1; k < 9; ++k) put(25 + k, ToBcd(w[static_cast<size_t>(k)]));
      nameAt += kBoardDateWindowSize;
    }
    // Without date windows the name follows byte 24, so it stays within its own record.
    if (o.longNames) {
      const TDeviceText name = ToDeviceText(f.name);
      for (int k = 0; k < kBoardLongNameSize; ++k) put(nameAt + k, name[static_cast<size_t>(k)]);
    }
  }
  return bytes;
}

// Values outside 0 to 99 are clamped, since each half byte holds one digit: 37 becomes 0x37 and
// 120 becomes 0x99.
quint8 ToBcd(int value) {
  const int v = std::clamp(value, 0, 99);
  return static_cast<quint8>(((v / 10) << 4) | (v % 10));
}

// Digits are not checked, so 0x1F gives 25; only bytes made by ToBcd are sure to give back their
// value.
int FromBcd(quint8 value) { return (value >> 4) * 10 + (value & 0x0F); }

namespace {

int KindOfClass(quint8 itemClass, quint8 subIndex) {
  // The sum is made as int, so a large sub-index cannot wrap into the range; it yields kindEmpty
  // instead.
  auto within = [](int kind, int first, int last) { return kind >= first && kind <= last ? kind : int(kindEmpty); };
  switch (itemClass) {
    case 0x40: case 0x44: return within(subIndex + kindMessageFirst, kindMessageFirst, kindMessageLast);
    case 0x20: case 0x24: return within(subIndex + kindMeasureFirst, kindMeasureFirst, kindMeasureLast);
    case 0x10: case 0x14: return within(subIndex + kindInfoFirst, kindInfoFirst, kindInfoLast);
    case 8: case 4: return kindPicture;
    case 2: return kindGraphic;
    case 1: return kindMovie;
    default: return kindEmpty;
  }
}

}  // namespace

// Returns false, leaving both outputs untouched, only when the header is incomplete. Values the
// image does not carry, such as memory offset and page count, keep what ZeroScheduleItem gives
// them.
bool ParseBoardSchedule(const QByteArray& bytes, const QStringList& kindNames, std::vector<TScheduleItem>* items,
                        bool* useSd) {
  if (bytes.size() < kBoardScheduleHeaderSize) return false;
  auto at = [&](int i) { return static_cast<quint8>(bytes.at(i)); };
  TBoardScheduleOptions o;
  o.longNames = (at(10) & 4) != 0;
  o.dateWindows = (at(10) & 2) != 0;
  const int r = BoardRecordSize(o);
  const int count = std::min<int>(at(8) + at(9), kMaxScheduleItems);
  // A file cut short keeps the records it holds whole.
  const int whole = std::min<int>(count, static_cast<int>((bytes.size() - kBoardScheduleHeaderSize) / r));
  items->assign(static_cast<size_t>(whole), ZeroScheduleItem());
  *useSd = o.longNames;
  for (int i = 0; i < whole; ++i) {
    const int b = kBoardScheduleHeaderSize + i * r;
    auto rec = [&](int offset) { return at(b + offset); };
    TScheduleItem& item = (*items)[static_cast<size_t>(i)];
    item.Number = i + 1;
    item.Kind = static_cast<qint8>(KindOfClass(rec(5), rec(6)));
    // A record of unknown class, or of class 0, becomes an invalid empty item but keeps its place,
    // so the numbers still follow the record order.
    item.Valid = item.Kind == kindEmpty ? 0 : 1;
    item.BackgroundNumber = rec(7);
    DecodeEffect(rec(8), item.MainEntryEffect, item.MainEntryDirection);
    DecodeEffect(rec(9), item.MainMiddleEffect, item.MainMiddleDirection);
    DecodeEffect(rec(10), item.MainExitEffect, item.MainExitDirection);
    item.Speed = rec(11);
    item.MainExtra = rec(13);
    item.HoldTime = DecodeHoldTime(rec(14));
    DecodeEffect(rec(18), item.SplitEntryEffect, item.SplitEntryDirection);
    DecodeEffect(rec(19), item.SplitMiddleEffect, item.SplitMiddleDirection);
    DecodeEffect(rec(20), item.SplitExitEffect, item.SplitExitDirection);
    item.SplitSpeed = rec(21);
    item.SplitExtra = rec(23);
    item.SplitHoldTime = DecodeHoldTime(rec(24));
    int nameAt = kBoardRecordBaseSize;
    if (o.dateWindows) {
      TShowPeriod& p = item.Period;
      p.WeekdayMask = rec(25);
      quint8* fields[8] = {&p.OnMonth, &p.OnDay, &p.OnHour, &p.OnMinute, &p.OffMonth, &p.OffDay, &p.OffHour, &p.OffMinute};
      // The order of the pointers must match the order in which BuildBoardEntries fills the
      // window, from OnMonth to OffMinute.
      for (int k = 0; k < 8; ++k) *fields[k] = static_cast<quint8>(FromBcd(rec(26 + k)));
      nameAt += kBoardDateWindowSize;
    }
    if (o.longNames) {
      const auto raw = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()) + b + nameAt,
                                                kBoardLongNameSize);
      const QString name = TrimRight(FromDeviceText(raw, kBoardLongNameSize));
      const QString kindName = TrimRight(TScheduleNames::At(kindNames, item.Kind));
      // General messages are named by their kind alone and the stored name is dropped. Kinds from
      // kindSpareFirst to kindMeasureLast get the kind name in front, the form WithoutKindPrefix
      // takes apart; others keep the stored name.
      QString text = name;
      if (IsGeneralMessageKind(item.Kind)) text = kindName;
      else if (item.Kind >= kindSpareFirst && item.Kind <= kindMeasureLast) text = kindName + "-" + name;
      SetNameField(item.FileName, text);
    }
  }
  return true;
}
