#include "records/TextRecord.h"

#include <algorithm>
#include <vector>

#include "appcore/TextNumbers.h"
#include "platform/CodePage.h"
#include "records/Escapes.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleItem.h"

namespace {

constexpr quint8 kVerticalLead = 0xE0;

// A section keeps names only, so the first entry of the name is taken. Of the built-in names only
// "None" stands twice (the not-used text and direction 33), and both give one board code.
int NameIndex(const QStringList& table, const QString& name) { return static_cast<int>(table.indexOf(name)); }

quint8 Effect(const QStringList& effects, const QStringList& directions, const QString& effect, const QString& direction) {
  const int group = NameIndex(effects, effect);
  const int dir = NameIndex(directions, direction);
  return EncodeEffect(static_cast<quint8>(group), static_cast<quint8>(dir));
}

// A text byte with the mark that says whether it still is part of a converted character.
struct TMarkedBytes {
  std::vector<quint8> bytes;
  std::vector<bool> convert;
  int count = 0;  // the bytes in use (K)

  // The byte goes in before `at`, with the mark of the byte it moves on (both are one character).
  void Insert(int at, quint8 b) {
    bytes.insert(bytes.begin() + at, b);
    convert.insert(convert.begin() + at, convert[static_cast<size_t>(at)]);
    bytes.pop_back();  // the buffer keeps its size: its last byte falls off
    convert.pop_back();
    ++count;
  }
};

// Replaces every "^[hex;hex^]" escape by its raw bytes, the buffer keeping its size. False for a
// malformed item; an escape without its closing mark is left as plain text. emptyRemoved: "^[^]"
// gives no byte (else it holds one empty item, which is malformed).
bool ReplaceEscapes(const QByteArray& text, TMarkedBytes& b, bool emptyRemoved) {
  const TEscapeRule rule{.closeAfterOpen = true, .emptyRemoved = emptyRemoved, .trimItems = true, .maxDigits = 0};
  const size_t limit = b.bytes.size();
  return WalkEscapes(text, rule, [&](qsizetype s, qsizetype e, const QByteArray& escaped) {
    const size_t start = static_cast<size_t>(s), after = static_cast<size_t>(e);
    if (after > limit) return false;
    const std::vector<quint8> raw(escaped.begin(), escaped.end());
    std::vector<quint8> bytes(b.bytes.begin(), b.bytes.begin() + static_cast<std::ptrdiff_t>(start));
    std::vector<bool> marks(b.convert.begin(), b.convert.begin() + static_cast<std::ptrdiff_t>(start));
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    marks.insert(marks.end(), raw.size(), false);
    bytes.insert(bytes.end(), b.bytes.begin() + static_cast<std::ptrdiff_t>(after), b.bytes.end());
    marks.insert(marks.end(), b.convert.begin() + static_cast<std::ptrdiff_t>(after), b.convert.end());
    bytes.resize(limit, 0);
    marks.resize(limit, false);
    b.bytes = std::move(bytes);
    b.convert = std::move(marks);
    b.count = b.count - static_cast<int>(e - s) + static_cast<int>(raw.size());
    return true;
  });
}

// After escapes: converted characters take two bytes (Unicode, or the vertical layouts), raw
// bytes stay single.
void WidenConverted(TMarkedBytes& b, bool unicode, quint8 lead) {
  int n = 0;
  while (n < b.count && n < static_cast<int>(b.bytes.size())) {
    const quint8 c = b.bytes[static_cast<size_t>(n)];
    if (!b.convert[static_cast<size_t>(n)] || c == 0) {
      ++n;
      continue;
    }
    if (c >= 0x80) {
      if (unicode && n + 1 < static_cast<int>(b.bytes.size())) {
        const QByteArray pair{reinterpret_cast<const char*>(&b.bytes[static_cast<size_t>(n)]), 2};
        const QString ch = platform::AnsiToUnicode(pair);
        const ushort u = ch.isEmpty() ? ushort('?') : ch.at(0).unicode();
        b.bytes[static_cast<size_t>(n)] = static_cast<quint8>(u >> 8);
        b.bytes[static_cast<size_t>(n) + 1] = static_cast<quint8>(u & 0xFF);
      }
    } else {
      b.Insert(n, lead);
    }
    n += 2;
  }
  b.count = std::min(b.count, static_cast<int>(b.bytes.size()));
  if (!unicode) return;
  for (int i = 0; i + 1 < b.count; i += 2) {
    if (b.bytes[static_cast<size_t>(i)] == 0 && b.bytes[static_cast<size_t>(i) + 1] == 0) {
      b.count = i;
      break;
    }
  }
}

// Each character as two bytes: its UTF-16 unit high byte first, or lead and the byte of an ASCII
// character (lead 0 in Unicode, 0xE0 for the vertical layouts).
QByteArray TwoBytesEach(const QString& text, bool unicode, quint8 lead) {
  QByteArray out;
  for (const QChar ch : text) {
    const ushort u = ch.unicode();
    if (u < 0x80) {
      out.append(static_cast<char>(lead));
      out.append(static_cast<char>(u));
    } else if (unicode) {
      out.append(static_cast<char>(u >> 8));
      out.append(static_cast<char>(u & 0xFF));
    } else {
      QByteArray code = platform::UnicodeToAnsi(QString(ch));
      if (code.size() < 2) code = QByteArray(1, static_cast<char>(lead)) + code.left(1);
      out.append(code.left(2));
    }
  }
  return out;
}

// One colour digit: hexadecimal (anything else 0), or decimal (anything else gives notDigit).
int ColourDigit(QChar ch, bool decimal, int notDigit) {
  const ushort c = ch.unicode();
  if (c >= '0' && c <= '9') return c - '0';
  if (decimal) return notDigit;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int Swapped(int v, bool swap) {
  if (!swap) return v;
  return v == 1 ? 2 : v == 2 ? 1 : v;
}

}  // namespace

quint8 TextRecordDisplayControl(int stored, bool repeatBit) {
  const int v = repeatBit ? (stored & 0x7F) : stored;
  int out = v == 0 ? 0 : v == 1 ? 0x63 : v - 1;
  if (repeatBit) out |= stored & 0x80;
  return static_cast<quint8>(out & 0xFF);
}

quint8 TextRecordBackgroundByte(int background) {
  return static_cast<quint8>(background < 11 ? background & 0xFF : (background + 0xBE) & 0xFF);
}

quint8 TextRecordSpeedByte(const QString& speedText, const TTextRecordOptions& o) {
  const QString t = TrimRight(speedText);
  const qsizetype open = t.indexOf('(');
  const QString q = open >= 0 ? t.mid(open + 1) : t;
  if (!o.fastestText.isEmpty() && q.startsWith(o.fastestText, Qt::CaseInsensitive)) return 0;
  if (!o.slowestText.isEmpty() && q.startsWith(o.slowestText, Qt::CaseInsensitive)) return 255;
  return static_cast<quint8>(NumberOr(t, 20) & 0xFF);
}

quint8 TextRecordStayByte(const QString& stayText, const TTextRecordOptions& o) {
  const qsizetype open = stayText.indexOf('(');
  if (open >= 0) {
    const THoldTimeCode code = EncodeHoldTime(NumberOr(stayText.left(open), 2));
    return !o.twoMinutesAsHoldCode && code == 0xF0 ? 0x78 : code;
  }
  // A plain number counts units of 500 ms, as the console's "11.유지시간(x500ms)" says: a count the
  // byte holds as itself (0-239, 249-255) goes unchanged; a longer stay, or one of the counts whose
  // codes are the presets (240-248), takes the code of the longest hold not longer than asked.
  const int halfSeconds = NumberOr(stayText, 2);
  if (halfSeconds < 0) return 0;
  if (halfSeconds <= 255 && (halfSeconds < 0xF0 || halfSeconds > 0xF8)) return static_cast<quint8>(halfSeconds);
  return EncodeHoldTime(halfSeconds / 2);
}

bool TextRecordTextBytes(const TTextRecordSection& s, const TTextRecordOptions& o, QByteArray* out, QByteArray* marks) {
  const bool unicode = s.textCode == 1;
  const bool vertical = o.messageDirection != 0;
  const quint8 lead = vertical ? kVerticalLead : 0;
  const char textMark = static_cast<char>(s.textCode);
  const QByteArray ansi = platform::UnicodeToAnsi(s.text);
  const int budget = unicode || vertical ? 2 * static_cast<int>(s.text.size()) : static_cast<int>(ansi.size());
  if (!ansi.contains("^[")) {
    if (unicode || vertical) *out = TwoBytesEach(s.text, unicode, lead);
    else *out = ansi;
    if (marks) *marks = QByteArray(out->size(), textMark);
    return true;
  }
  TMarkedBytes b;
  b.bytes.assign(static_cast<size_t>(std::max<int>(budget, static_cast<int>(ansi.size()))), 0);
  std::copy(ansi.begin(), ansi.end(), b.bytes.begin());
  b.convert.assign(b.bytes.size(), true);
  b.count = budget;
  if (!ReplaceEscapes(ansi, b, o.previewEscapes)) {
    // A malformed escape: the plain text goes instead, trailing blanks removed (the preview draws
    // the section's text as read).
    const QByteArray plain = o.previewEscapes ? ansi
                                              : platform::UnicodeToAnsi(TrimRight(o.fallbackText.isEmpty() ? s.text : o.fallbackText));
    *out = plain.left(budget).leftJustified(budget, '\0');
    if (marks) *marks = QByteArray(out->size(), textMark);
    return false;
  }
  if (unicode || vertical) WidenConverted(b, unicode, lead);
  const int k = std::clamp(b.count, 0, static_cast<int>(b.bytes.size()));
  *out = QByteArray(reinterpret_cast<const char*>(b.bytes.data()), k);
  if (marks) {
    marks->resize(k);
    for (int i = 0; i < k; ++i) (*marks)[i] = b.convert[static_cast<size_t>(i)] ? textMark : '\0';
  }
  return true;
}

QByteArray TextRecordColourBytes(const QByteArray& text, const TTextRecordSection& s, const TTextRecordOptions& o) {
  const int k = static_cast<int>(text.size());
  QByteArray colours(k, '\0');
  const bool unicode = s.textCode == 1;
  auto width = [&](int pos) { return unicode || static_cast<quint8>(text.at(pos)) >= 0x80 ? 2 : 1; };

  // Walks the characters, giving each the next digit and the last digit once the digits end.
  auto walk = [&](const QString& digits, int none, bool background) {
    const QString d = TrimRight(digits);
    const int count = std::min<int>(static_cast<int>(d.size()), k);
    int value = none, i = 0;
    for (int pos = 0; pos < k;) {
      if (i < count) {
        // A decimal text digit that is none gives 3, a background one 0.
        value = ColourDigit(d.at(i++), o.decimalColourDigits, background ? 0 : 3);
        if (background && value > 7 && o.backgroundAbove7IsZero) value = 0;
        value = Swapped(value, o.swapRedGreen);
      }
      const int w = width(pos);
      if (background) colours[pos] = static_cast<char>((value << 4) | (static_cast<quint8>(colours.at(pos)) & 0x0F));
      else colours[pos] = static_cast<char>(value & 0x0F);
      if (w == 2 && pos + 1 < k) colours[pos + 1] = 0;
      pos += w;
    }
  };
  walk(s.colours, o.decimalColourDigits ? 3 : 0, false);
  if (o.backgroundColours && !TrimRight(s.backgroundColours).isEmpty()) walk(s.backgroundColours, 0, true);
  return colours;
}

TTextRecordOptions TextRecordOptionsFor(TTextRecordSender sender, const TTextRecordBoard& board, int page, int section,
                                        bool backgroundEnabled) {
  TTextRecordOptions o;
  const bool console = sender == TTextRecordSender::ConsoleEmergency || sender == TTextRecordSender::ConsoleNormal;
  const bool emergency = sender == TTextRecordSender::ConsoleEmergency;
  o.page = emergency ? 0 : page;
  o.section = section;
  o.twoMinutesAsHoldCode = console;
  o.decimalColourDigits = sender == TTextRecordSender::AutoTransfer;
  o.backgroundAbove7IsZero = !emergency;
  o.backgroundColours = !console || backgroundEnabled;
  o.repeatBit = emergency || sender == TTextRecordSender::AutoTransfer;
  o.messageDirection = sender == TTextRecordSender::Upload ? board.messageDirection : 0;
  o.swapRedGreen = board.swapRedGreen;
  o.effectNames = board.effectNames;
  o.directionNames = board.directionNames;
  o.fastestText = board.fastestText;
  o.slowestText = board.slowestText;
  return o;
}

QByteArray TTextMessageRecord::Serialize() const {
  const quint8 head[HeadSize] = {Page,         Section,     DisplayControl, DisplayMethod, TextCode, FontCode,
                                 EntryEffect,  ExitEffect,  AssistEffect,   Speed,         Stay,     XStart,
                                 YStart,       XEnd,        YEnd,           Background};
  return QByteArray(reinterpret_cast<const char*>(head), HeadSize) + Colours + Text;
}

std::optional<TTextMessageRecord> TTextMessageRecord::Parse(const QByteArray& bytes) {
  if (bytes.size() < HeadSize || (bytes.size() - HeadSize) % 2 != 0) return std::nullopt;
  auto at = [&](int i) { return static_cast<quint8>(bytes.at(i)); };
  TTextMessageRecord r;
  r.Page = at(0);
  r.Section = at(1);
  r.DisplayControl = at(2);
  r.DisplayMethod = at(3);
  r.TextCode = at(4);
  r.FontCode = at(5);
  r.EntryEffect = at(6);
  r.ExitEffect = at(7);
  r.AssistEffect = at(8);
  r.Speed = at(9);
  r.Stay = at(10);
  r.XStart = at(11);
  r.YStart = at(12);
  r.XEnd = at(13);
  r.YEnd = at(14);
  r.Background = at(15);
  const qsizetype n = (bytes.size() - HeadSize) / 2;
  r.Colours = bytes.mid(HeadSize, n);
  r.Text = bytes.mid(HeadSize + n, n);
  return r;
}

TTextMessageRecord TextMessageRecordOf(const TTextRecordSection& s, const TTextRecordOptions& o) {
  TTextMessageRecord r;
  TextRecordTextBytes(s, o, &r.Text);
  r.Colours = TextRecordColourBytes(r.Text, s, o);
  auto byte = [](int v) { return static_cast<quint8>(v & 0xFF); };
  r.Page = byte(o.page);
  r.Section = byte(o.section);
  r.DisplayControl = TextRecordDisplayControl(s.displayControl, o.repeatBit);
  r.DisplayMethod = byte(s.displayMethod);
  r.TextCode = byte(s.textCode);
  r.FontCode = byte(s.fontSize == 0 ? 1 : s.fontSize + 2);
  r.EntryEffect = Effect(o.effectNames, o.directionNames, s.entryEffect, s.entryDirection);
  r.ExitEffect = Effect(o.effectNames, o.directionNames, s.exitEffect, s.exitDirection);
  r.AssistEffect = byte(s.assistEffect);
  r.Speed = TextRecordSpeedByte(s.speed, o);
  r.Stay = TextRecordStayByte(s.stay, o);
  r.XStart = byte(s.xStart);
  r.YStart = byte(s.yStart);
  r.XEnd = byte(s.xEnd);
  r.YEnd = byte(s.yEnd);
  r.Background = TextRecordBackgroundByte(s.background);
  return r;
}

QByteArray BuildTextRecord(const TTextRecordSection& s, const TTextRecordOptions& o) {
  return TextMessageRecordOf(s, o).Serialize();
}
