#include "control/EntRecords.h"

#include <QFile>
#include <QRegularExpression>

#include "appcore/TextNumbers.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"

namespace {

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
  return out.left(keep);
}

// Replaces the escapes ^[xx;yy^] by their bytes in buffer (aligned with t). False when an escape
// holds a value that is no hexadecimal number of one to eight digits.
bool ReplaceEscapes(QByteArray t, QByteArray& buffer) {
  static const QRegularExpression hex("^[0-9A-Fa-f]{1,8}$");
  for (;;) {
    const qsizetype s = t.indexOf("^[");
    if (s < 0) return true;
    const qsizetype e = t.indexOf("^]");
    if (e < s + 2) return true;  // no closing mark after the opening one: the rest goes as typed
    const QString content = QString::fromLatin1(t.mid(s + 2, e - s - 2));
    QByteArray bytes;
    if (!content.isEmpty()) {
      for (const QString& v : content.split(';')) {
        if (!hex.match(v).hasMatch()) return false;
        bytes.append(static_cast<char>(v.toUInt(nullptr, 16) & 0xFF));
      }
    }
    buffer = buffer.left(s) + bytes + buffer.mid(e + 2);
    t = t.left(s) + QByteArray(bytes.size(), ' ') + t.mid(e + 2);
  }
}

}  // namespace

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
  auto& h = r.record;
  const int code = emergency ? e.CodeIndex : e.CodeIndex2;
  if (emergency) {
    h[0] = static_cast<uint8_t>(e.YScreen & 0x0F);
    h[1] = static_cast<uint8_t>((e.DisEffect & 3) | ((e.BGImage & 0x0F) << 4));
    h[2] = static_cast<uint8_t>(NumberOr(e.DisplayCnt, 5));
    h[3] = static_cast<uint8_t>((e.FontSize1 & 1) | ((e.FontSize2 & 1) << 1) | ((e.DispKind & 3) << 4) | ((e.Vriable & 1) << 6));
    h[4] = static_cast<uint8_t>(e.LModuleCnt & 0x0F);
    h[7] = EntEffectCode(e.FrameMEffect, true);
    h[8] = static_cast<uint8_t>(NumberOr(e.FrameSpeed, 20));
    h[9] = static_cast<uint8_t>(NumberOr(e.FrameDelay, 2));
    h[10] = static_cast<uint8_t>(e.YStartNum);
  } else {
    h[0] = static_cast<uint8_t>(e.YScreen2);
    h[1] = static_cast<uint8_t>(e.BGImage2);
    h[2] = static_cast<uint8_t>(e.FlahSave2);
    h[3] = static_cast<uint8_t>((e.FontSize21 & 1) | ((e.FontSize22 & 1) << 1) | ((e.DispKind2 & 3) << 4) |
                                ((e.Vriable2 & 1) << 6));
    h[4] = static_cast<uint8_t>(e.LModuleCnt2 & 0x0F);
    h[7] = EntEffectCode(e.FrameMEffect2, false);
    h[8] = static_cast<uint8_t>(NumberOr(e.FrameSpeed2, 20));
    h[9] = static_cast<uint8_t>(NumberOr(e.FrameDelay2, 2));
    h[10] = static_cast<uint8_t>(e.YStartNum2);
  }
  const QString text = emergency ? e.EntData : e.EntData2;
  const QByteArray typed = TrimmedBytes(platform::UnicodeToAnsi(text));
  QByteArray message = MessageBytes(text, code);
  if (!ReplaceEscapes(typed, message)) message = typed;  // a malformed escape: the text as typed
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
      const char d = digits.at(std::min(p, m - 1));
      v = d >= '0' && d <= '9' ? d - '0' : 3;
    }
    if (swapRedGreen) v = v == 1 ? 2 : v == 2 ? 1 : v;
    uint8_t c = static_cast<uint8_t>(v);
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

QByteArray UserFontGlyphs(const QStringList& paths, QStringList* refused) {
  QByteArray glyphs;
  for (const QString& path : paths) {
    // Read only, and no more than one glyph: a file of any other size is refused by its size.
    QByteArray bytes;
    qint64 size = 0;
    if (!platform::ReadStoredFileStart(path, 32, &bytes, &size) || size != 32 || bytes.size() != 32) {
      if (refused) *refused << path;
      continue;
    }
    glyphs += bytes;
  }
  return glyphs;
}
