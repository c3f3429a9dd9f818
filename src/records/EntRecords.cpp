/*
 * Converts text messages to and from a byte record: an opcode, a fixed head, one colour byte for
 * each text byte, then the text. BuildEntRecord fills it from one of two sets of settings,
 * emergency or ordinary. It encodes the typed text, replaces its escapes, pads it if asked and
 * only then lays the colours over the final length. Text and colours must stay equally long, since
 * the record stores no length and Parse halves what follows the head.
 */
#include "records/EntRecords.h"

#include <algorithm>

#include "appcore/TextNumbers.h"
#include "platform/CodePage.h"
#include "records/Escapes.h"

namespace {

// Compares unsigned, as bytes from 0x80 up could otherwise count as negative and be cut as blanks.
// Leading blanks stay.
QByteArray TrimmedBytes(QByteArray b) {
  while (!b.isEmpty() && static_cast<uint8_t>(b.back()) <= 0x20) b.chop(1);
  return b;
}

// The message bytes: code page 949, or with text code 1 each double-byte character as its 16-bit
// code, high byte first, so the bytes stay aligned with the code page text.
QByteArray MessageBytes(const QString& text, int textCode) {
  if (textCode != 1) return TrimmedBytes(platform::UnicodeToAnsi(text));
  QByteArray out;
  for (const QChar ch : text) {
    // Converted one character at a time to learn its width. U+AC00 is B0 A1 in the code page and
    // goes out as AC 00, two bytes either way, so offsets in both texts agree.
    const QByteArray one = platform::UnicodeToAnsi(QString(ch));
    if (!one.isEmpty() && static_cast<uint8_t>(one.at(0)) >= 0x80) {
      out.append(static_cast<char>(ch.unicode() >> 8));
      out.append(static_cast<char>(ch.unicode() & 0xFF));
    } else {
      out.append(one);
    }
  }
  // Trailing blanks go as they go from the code page text.
  const int keep = static_cast<int>(TrimmedBytes(platform::UnicodeToAnsi(text)).size());
  // The length comes from the code page text because a code such as AC00 ends in a zero byte,
  // which trimming this buffer would cut off.
  return out.left(keep);
}

// Replaces the escapes ^[xx;yy^] by their bytes in buffer (aligned with t). False when an escape
// holds a value that is no hexadecimal number of one to eight digits; an empty one gives no byte,
// and a closing mark before the opening one leaves the rest as typed.
bool ReplaceEscapes(const QByteArray& t, QByteArray& buffer) {
  const TEscapeRule rule{.closeAfterOpen = false, .emptyRemoved = true, .trimItems = false, .maxDigits = 8,
                           .finalLineFeed = true};
  return WalkEscapes(t, rule, [&](qsizetype s, qsizetype after, const QByteArray& raw) {
    buffer = buffer.left(s) + raw + buffer.mid(after);
    return true;
  });
}

}  // namespace

// The order here is the byte order of the record, and Parse reads by the same positions; change
// both together.
std::array<uint8_t, TEntRecordHead::Size> TEntRecordHead::Serialize() const {
  return {Screen, Display, Count, Layout, Modules, Reserved5, Reserved6, Effect, Speed, Hold, YStart};
}

TEntRecordHead TEntRecordHead::Parse(const std::array<uint8_t, Size>& b) {
  return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10]};
}

QByteArray TTextMessageRecordV3::Serialize() const {
  const std::array<uint8_t, TEntRecordHead::Size> h = head.Serialize();
  QByteArray out(1, static_cast<char>(opcode));
  out.append(reinterpret_cast<const char*>(h.data()), TEntRecordHead::Size);
  out.append(reinterpret_cast<const char*>(colours.data()), static_cast<qsizetype>(colours.size()));
  out.append(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
  return out;
}

// An odd number of bytes after the head cannot be halved and is refused. With an eleven-byte head,
// 22 bytes leave 10: five colours, then five text bytes. No text at all is accepted.
std::optional<TTextMessageRecordV3> TTextMessageRecordV3::Parse(const QByteArray& bytes) {
  constexpr int kFixed = 1 + TEntRecordHead::Size;
  if (bytes.size() < kFixed || (bytes.size() - kFixed) % 2 != 0) return std::nullopt;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  TTextMessageRecordV3 r;
  r.opcode = b[0];
  std::array<uint8_t, TEntRecordHead::Size> h{};
  std::copy_n(b + 1, TEntRecordHead::Size, h.begin());
  r.head = TEntRecordHead::Parse(h);
  const size_t n = static_cast<size_t>(bytes.size() - kFixed) / 2;
  r.colours.assign(b + kFixed, b + kFixed + n);
  r.text.assign(b + kFixed + n, b + kFixed + 2 * n);
  return r;
}

// Indexes 0 to 4 become 0x80 to 0x84, and 5 to 9 become 0 to 4. Only 11 and 12 depend on the kind
// of message, one higher for an emergency.
uint8_t EntEffectCode(int index, bool emergency) {
  switch (index) {
    case 10: return 0x17;
    case 11: return emergency ? 0x15 : 0x14;
    case 12: return emergency ? 0x16 : 0x15;
    case 13: return 0x18;
    default: return static_cast<uint8_t>(index < 5 ? index + 0x80 : index - 5);
  }
}

TTextMessageRecordV3 BuildEntRecord(const TEntInfoSettings& e, bool emergency, int moduleWidth, bool swapRedGreen) {
  TTextMessageRecordV3 r = TextRecordOf(emergency ? 'T' : 'S');
  TEntRecordHead& h = r.head;
  const int code = emergency ? e.CodeIndex : e.CodeIndex2;
  if (emergency) {
    h.Screen = static_cast<uint8_t>(e.YScreen & 0x0F);
    // Two values share the byte: effect 2 with image 3 gives 0x32.
    h.Display = static_cast<uint8_t>((e.DisEffect & 3) | ((e.BGImage & 0x0F) << 4));
    h.Count = static_cast<uint8_t>(NumberOr(e.DisplayCnt, 5));
    h.Layout = static_cast<uint8_t>((e.FontSize1 & 1) | ((e.FontSize2 & 1) << 1) | ((e.DispKind & 3) << 4) | ((e.Vriable & 1) << 6));
    h.Modules = static_cast<uint8_t>(e.LModuleCnt & 0x0F);
    h.Effect = EntEffectCode(e.FrameMEffect, true);
    h.Speed = static_cast<uint8_t>(NumberOr(e.FrameSpeed, 20));
    h.Hold = static_cast<uint8_t>(NumberOr(e.FrameDelay, 2));
    h.YStart = static_cast<uint8_t>(e.YStartNum);
  } else {
    h.Screen = static_cast<uint8_t>(e.YScreen2);
    h.Display = static_cast<uint8_t>(e.BGImage2);
    h.Count = static_cast<uint8_t>(e.FlahSave2);
    h.Layout = static_cast<uint8_t>((e.FontSize21 & 1) | ((e.FontSize22 & 1) << 1) | ((e.DispKind2 & 3) << 4) |
                                ((e.Vriable2 & 1) << 6));
    h.Modules = static_cast<uint8_t>(e.LModuleCnt2 & 0x0F);
    h.Effect = EntEffectCode(e.FrameMEffect2, false);
    h.Speed = static_cast<uint8_t>(NumberOr(e.FrameSpeed2, 20));
    h.Hold = static_cast<uint8_t>(NumberOr(e.FrameDelay2, 2));
    h.YStart = static_cast<uint8_t>(e.YStartNum2);
  }
  const QString text = emergency ? e.EntData : e.EntData2;
  const QByteArray typed = TrimmedBytes(platform::UnicodeToAnsi(text));
  QByteArray message = MessageBytes(text, code);
  // Some escapes may already be replaced when a later one fails, so the whole message is dropped.
  // The replacement is code page text, also with text code 1.
  if (!ReplaceEscapes(typed, message)) message = typed;  // a malformed escape: the text as typed
  // Block adds two blanks for each module of width: 10 bytes on 6 modules become 22.
  const int n = static_cast<int>(message.size()) + ((emergency ? e.Block : e.Block2) ? 2 * moduleWidth : 0);
  r.text.assign(static_cast<size_t>(n), 0x20);
  std::copy(message.begin(), message.end(), r.text.begin());

  const QByteArray digits = (emergency ? e.EntColor : e.EntColor2).toLatin1();
  const int m = std::min(static_cast<int>(digits.size()), n);
  r.colours.assign(static_cast<size_t>(n), 3);
  bool start = true;
  int r2 = 0;
  for (int p = 0; p < n; ++p) {
    int v = 3;
    if (m > 0) {
      // The last digit carries on to the end: 12 over five bytes gives 1 2 2 2 2. Without digits,
      // or for another character, the colour is 3.
      const char d = digits.at(std::min(p, m - 1));
      v = d >= '0' && d <= '9' ? d - '0' : 3;
    }
    if (swapRedGreen) v = v == 1 ? 2 : v == 2 ? 1 : v;
    uint8_t c = static_cast<uint8_t>(v);
    // Walks the text in step with its characters, so the second byte of a pair is not marked even
    // when it is below 0x80. In colour 3, the bytes 41 AC 00 42 give 83 03 03 83: AC opens a pair,
    // 00 closes it, and 42 is a single byte again.
    if (code == 1) {
      // Bit 7 marks a position that holds a one-byte character.
      if (r.text[static_cast<size_t>(p)] < 0x80 && start && r2 == 0) {
        c |= 0x80;
      } else if (++r2 == 2) {
        start = true;
        r2 = 0;
      } else {
        start = false;
      }
    }
    r.colours[static_cast<size_t>(p)] = c;
  }
  return r;
}

