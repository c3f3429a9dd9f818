/*
 * Turns the information record into its fixed 6696-byte image and back, and checks images read
 * from disk before they reach a record. Serializing and overlaying both go through EachNumber for
 * the numbers and PutName or GetName for the three names. A file is first laid over a serialized
 * copy of the record; only when InfoSettingsDamage finds nothing in that copy does
 * OverlayInfoSettings change the record itself. The presets, the summaries and the loading of
 * working fields reach the type blocks through TInfoSettings::Type, which refuses indexes out of
 * range.
 */
#include "messages/InfoSettings.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

#include "platform/CodePage.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"

namespace {

// Offsets of the record and of one type block.
constexpr int kLineFlagAt = 0, kAnalogKindAt = 12, kAnalogXAt = 24, kAnalogYAt = 36, kTypesAt = 48;
// Spans all six types, not just the four listed, so three sets end at 48 + 3 * 2016 = 6096, where
// the first name begins.
constexpr int kSetStride = kInfoTypes * kInfoTypeBlockSize;  // 2016
constexpr int kAnalogFileAt = 6096, kBackground2At = 6296, kBackground3At = 6496;
constexpr int kLineXAt = 0, kLineYAt = 16, kLineFontAt = 32, kSlotCodeAt = 48, kSlotCountAt = 144, kSlotColorAt = 240;

// Goes through quint32 so that shifting a negative number is well defined: -1 is stored as four
// 0xFF bytes, whatever the host's byte order.
void Put32(QByteArray& b, int at, qint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
}

qint32 Get32(const QByteArray& b, int at) {
  quint32 v = 0;
  // The quint8 cast keeps a byte of 0x80 or more from being sign-extended and spilling ones into
  // the higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<quint32>(static_cast<quint8>(b[at + i])) << (8 * i);
  return static_cast<qint32>(v);
}

// Replaces exactly as many bytes as it writes, so the buffer keeps its size and later offsets stay
// valid. The rest of the field is not cleared: the zero padding comes from the zero-filled buffer
// the caller passes.
void PutName(QByteArray& b, int at, const QString& name) {
  const QByteArray ansi = platform::TruncateAnsi(platform::UnicodeToAnsi(name), kInfoNameFieldSize);
  b.replace(at, ansi.size(), ansi);
}

QString GetName(const QByteArray& b, int at) {
  QByteArray field = b.mid(at, kInfoNameFieldSize);
  // A name that fills all 200 bytes has no zero, and then the whole field is the name.
  const qsizetype zero = field.indexOf('\0');
  if (zero >= 0) field.truncate(zero);
  return platform::AnsiToUnicode(field);
}

// Set 1, type 2 starts at 48 + 2016 + 2 * 336 = 2736.
int TypeAt(int s, int t) { return kTypesAt + kSetStride * s + kInfoTypeBlockSize * t; }

// Every number of the record with its offset, in the record's order: the writer and the reader
// walk the same layout.
template <typename Record, typename Visit>
void EachNumber(Record& r, Visit visit) {
  // With a const record the visitor gets values to write out; with a mutable one it can take
  // references and fill them in. Offsets do not arrive in ascending order, so a visitor must use
  // the offset it is given.
  for (int s = 0; s < kInfoSets; ++s) {
    const auto i = static_cast<size_t>(s);
    visit(kLineFlagAt + 4 * s, r.LineFlag[i]);
    visit(kAnalogKindAt + 4 * s, r.AnalogKind[i]);
    visit(kAnalogXAt + 4 * s, r.AnalogX[i]);
    visit(kAnalogYAt + 4 * s, r.AnalogY[i]);
    for (int t = 0; t < kInfoTypes; ++t) {
      auto& type = r.Types[i][static_cast<size_t>(t)];
      const int at = TypeAt(s, t);
      for (int l = 0; l < kInfoLines; ++l) {
        const auto li = static_cast<size_t>(l);
        visit(at + kLineXAt + 4 * l, type.LineX[li]);
        visit(at + kLineYAt + 4 * l, type.LineY[li]);
        visit(at + kLineFontAt + 4 * l, type.LineFont[li]);
        for (int k = 0; k < kInfoSlots; ++k) {
          const auto ki = static_cast<size_t>(k);
          // A line's six slots take 24 bytes: line index 1, slot index 2 is 24 + 8 = 32 bytes into
          // each of the three slot tables.
          const int slot = 24 * l + 4 * k;
          visit(at + kSlotCodeAt + slot, type.SlotCode[li][ki]);
          visit(at + kSlotCountAt + slot, type.SlotCount[li][ki]);
          visit(at + kSlotColorAt + slot, type.SlotColor[li][ki]);
        }
      }
    }
  }
}

// The values a number of the record can hold: the item indexes of the list that edits it (-1,
// nothing chosen, included). Positions get room for the widest board.
struct TValueRange {
  qint32 low, high;
};
constexpr qint32 kAnyValue = std::numeric_limits<qint32>::max();
constexpr TValueRange kPositions{-1, 1023};

// Finds the range from the offset alone. The tests rely on ascending offsets, each one ruling out
// only what lies below its bound, and the function is meant for offsets below the names at 6096.
TValueRange RangeAt(int at) {
  if (at < kAnalogKindAt) return {std::numeric_limits<qint32>::min(), kAnyValue};  // line flags: any is "on"
  if (at < kAnalogXAt) return {-1, 1};
  if (at < kTypesAt) return kPositions;
  // A set is exactly six blocks long, so one remainder serves all sets: offset 2432 gives 2384 %
  // 336 = 32, the first line font of set 1, type 1, with range -1 to 14.
  const int inType = (at - kTypesAt) % kInfoTypeBlockSize;
  if (inType < kLineFontAt) return kPositions;
  if (inType < kSlotCodeAt) return {-1, 14};
  if (inType < kSlotCountAt) return {-1, kInfoFieldFormats - 1};
  if (inType < kSlotColorAt) return {-1, 10};
  return {-1, 15};
}

// The preset types: per type, line 1 and line 2, five slots each (slot 6 "None", Black).
struct TPresetSlot {
  int code, color;
};
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3;
constexpr TPresetSlot kPresets[kInfoListedTypes][2][5] = {
    {{{1, kRed}, {19, kYellow}, {3, kRed}, {19, kYellow}, {5, kRed}},
     {{7, kGreen}, {20, kYellow}, {11, kGreen}, {21, kYellow}, {13, kGreen}}},
    {{{1, kRed}, {23, kYellow}, {3, kRed}, {23, kYellow}, {5, kRed}},
     {{15, kRed}, {9, kGreen}, {20, kYellow}, {11, kGreen}, {0, kBlack}}},
    {{{17, kRed}, {22, kBlack}, {7, kGreen}, {20, kYellow}, {11, kGreen}},
     {{18, kYellow}, {22, kBlack}, {4, kRed}, {23, kYellow}, {5, kRed}}},
    {{{16, kRed}, {22, kBlack}, {7, kGreen}, {20, kYellow}, {11, kGreen}},
     {{1, kRed}, {22, kBlack}, {4, kRed}, {19, kYellow}, {5, kRed}}},
};

QString LineNames(const TInfoTypeBlock& type, int line) {
  const QStringList& names = InfoFieldFormatNames();
  QString text;
  for (int k = 0; k < kInfoSlots; ++k) {
    const int code = type.SlotCode[static_cast<size_t>(line)][static_cast<size_t>(k)];
    // Skips 0 ("None") and -1 as well as codes past the table, so an empty result means the line
    // shows no field.
    if (code > 0 && code < names.size()) text += names[code];
  }
  return text;
}

}  // namespace

const QStringList& InfoFieldFormatNames() {
  // Records store positions in this list, so reordering or inserting names would change the
  // meaning of saved files and of kPresets. The Korean names must stay last, because the shorter
  // offer is simply the first 35 entries.
  static const QStringList names = {
      "None",      "YYYY",      "YY",       "MM",        "M",         "DD",       "D",        "24H-HH",   "24H-H",
      "12H-HH",    "12H-H",     "NN",       "N",         "SS",        "S",        "AM/PM",    "am/pm",    "SUN~SAT",
      "JAN~DEC",   "'-'",       "':' On",   "':' Blink", "' ' Space", "/",        "'C-SXX",   "'C-SXX.X", "'C-2Byte",
      "'C-1Byte",  "'F-SXXX",   "'F-SXXX.X", "'F",       "%-XX",      "%-XX.X",   "%",        "D-Day",
      QString::fromUtf8("년"), QString::fromUtf8("월"), QString::fromUtf8("일"), QString::fromUtf8("시"),
      QString::fromUtf8("분"), QString::fromUtf8("초"), QString::fromUtf8("오전/오후"), QString::fromUtf8("일~토"),
      QString::fromUtf8("(일)~(토)")};
  return names;
}

int InfoFieldFormatsOffered(const QString& languageName) {
  return languageName.toLower() == "korea" ? kInfoFieldFormats : kInfoFieldFormatsLatin;
}

TInfoTypeBlock* TInfoSettings::Type(int s, int t) {
  if (s < 0 || s >= kInfoSets || t < 0 || t >= kInfoTypes) return nullptr;
  return &Types[static_cast<size_t>(s)][static_cast<size_t>(t)];
}

// Casting const away keeps the bounds check in one place; the pointer becomes const again on
// return.
const TInfoTypeBlock* TInfoSettings::Type(int s, int t) const { return const_cast<TInfoSettings*>(this)->Type(s, t); }

QByteArray SerializeInfoSettings(const TInfoSettings& r) {
  QByteArray b(kInfoSettingsSize, '\0');
  EachNumber(r, [&b](int at, qint32 v) { Put32(b, at, v); });
  PutName(b, kAnalogFileAt, r.AnalogFile);
  PutName(b, kBackground2At, r.BackgroundFile2);
  PutName(b, kBackground3At, r.BackgroundFile3);
  return b;
}

void OverlayInfoSettings(const QByteArray& bytes, TInfoSettings& r) {
  // Starting from the record's own image lets a short input keep everything behind its end. An
  // input that stops inside a number replaces only that number's low bytes.
  QByteArray b = SerializeInfoSettings(r);
  b.replace(0, std::min<qsizetype>(bytes.size(), kInfoSettingsSize), bytes.left(kInfoSettingsSize));
  EachNumber(r, [&b](int at, qint32& v) { v = Get32(b, at); });
  r.AnalogFile = GetName(b, kAnalogFileAt);
  r.BackgroundFile2 = GetName(b, kBackground2At);
  r.BackgroundFile3 = GetName(b, kBackground3At);
}

// Counts encoded bytes, not characters; exactly 200 still fits.
bool InfoNameTooLong(const QString& name) { return platform::UnicodeToAnsi(name).size() > kInfoNameFieldSize; }

int InfoSettingsDamage(const QByteArray& image) {
  // A wrong size is reported as damage at offset 0, which also keeps the reads below inside the
  // image.
  if (image.size() != kInfoSettingsSize) return 0;
  for (int at = 0; at < kAnalogFileAt; at += 4) {
    const qint32 v = Get32(image, at);
    const TValueRange range = RangeAt(at);
    if (v < range.low || v > range.high) return at;
  }
  // For a name the offset returned is the start of its field, not the offending byte.
  for (int at : {kAnalogFileAt, kBackground2At, kBackground3At})
    if (!platform::IsAnsiText(image.mid(at, kInfoNameFieldSize))) return at;
  return -1;
}

// The record changes only on Loaded. damagedAt is set to -1 on success and left untouched for
// Missing and Unreadable.
TInfoFileRead ReadInfoSettingsFile(const QString& path, TInfoSettings& record, int* damagedAt) {
  if (!QFileInfo::exists(path)) return TInfoFileRead::Missing;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return TInfoFileRead::Unreadable;
  // Only the record's bytes are read; anything behind them is no part of a setting file.
  const QByteArray bytes = file.read(kInfoSettingsSize);
  // A failed read can still return some bytes, so the error is checked before they are taken for a
  // short file.
  if (file.error() != QFile::NoError) return TInfoFileRead::Unreadable;
  // A shorter file changes only its own bytes: the record it would give is what is looked at.
  QByteArray image = SerializeInfoSettings(record);
  image.replace(0, bytes.size(), bytes);
  // The check covers the merged image, so a value already in the record behind a short file's end
  // can also make the result Damaged.
  const int damage = InfoSettingsDamage(image);
  if (damagedAt) *damagedAt = damage;
  if (damage >= 0) return TInfoFileRead::Damaged;
  OverlayInfoSettings(bytes, record);
  return TInfoFileRead::Loaded;
}

// Writes all 6696 bytes, even when the record was loaded from a shorter file.
bool WriteInfoSettingsFile(const QString& path, const TInfoSettings& record, QString* error) {
  return WriteFileWithBackup(path, SerializeInfoSettings(record), error);
}

QString InfoTypeSummary(const TInfoSettings& record, int s, int t) {
  const TInfoTypeBlock* type = record.Type(s, t);
  if (!type) return "None";
  QString text = LineNames(*type, 0);
  if (!text.isEmpty()) text += ' ';
  text += LineNames(*type, 1);
  return text.isEmpty() ? QString("None") : text;
}

void SetPresetTypeCodes(TInfoSettings& record, int s) {
  for (int t = 0; t < kInfoListedTypes; ++t) {
    TInfoTypeBlock* type = record.Type(s, t);
    // Type refuses a bad set for the very first t, so nothing has been written by then.
    if (!type) return;
    for (int l = 0; l < 2; ++l)
      for (int k = 0; k < 5; ++k) {
        type->SlotCode[static_cast<size_t>(l)][static_cast<size_t>(k)] = kPresets[t][l][k].code;
        type->SlotColor[static_cast<size_t>(l)][static_cast<size_t>(k)] = kPresets[t][l][k].color;
      }
  }
}

TInfoSettings DefaultInfoSettings() {
  TInfoSettings r;
  for (int s = 0; s < kInfoSets; ++s) {
    r.LineFlag[static_cast<size_t>(s)] = 1;
    SetPresetTypeCodes(r, s);
    for (int t = 0; t < kInfoListedTypes; ++t) {
      TInfoTypeBlock* type = r.Type(s, t);
      // No null check is needed: both loops stay inside the bounds Type accepts.
      type->LineFont[0] = type->LineFont[1] = 2;  // "16"
      type->LineY[1] = 4;                         // 16 pixels down
    }
  }
  return r;
}

bool LoadFieldsFromType(const TInfoSettings& record, int s, int t, TInfoSet& set) {
  const TInfoTypeBlock* type = record.Type(s, t);
  // Tested before set is touched, so a list value of -1 leaves the working fields intact.
  if (!type) return false;
  for (int l = 0; l < kInfoLines; ++l) {
    const auto li = static_cast<size_t>(l);
    TInfoLine& line = set.Lines[li];
    line.Font = type->LineFont[li];
    line.XPos = type->LineX[li];
    line.YPos = type->LineY[li];
    for (int k = 0; k < kInfoSlots; ++k) {
      const auto ki = static_cast<size_t>(k);
      // The order here is code, colour, count, while the record keeps counts before colours.
      line.Fields[ki] = {type->SlotCode[li][ki], type->SlotColor[li][ki], type->SlotCount[li][ki]};
    }
  }
  return true;
}
