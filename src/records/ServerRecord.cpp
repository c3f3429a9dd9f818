/*
 * Reads a coded server text and builds a message record from it. ParseServerText strips the codes
 * from one copy of the text and keeps the colour codes in a second, from which it works out a
 * colour for each character left. ServerMessageRecord then fits text and colours to n cells, with
 * the schedule item supplying what the text left unset.
 */
#include "records/ServerRecord.h"

#include "appcore/TextNumbers.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"
#include "platform/TextTrim.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"

namespace {

bool IsColourCode(QChar c) { return QString("RrGgYy").contains(c); }
int ColourOf(QChar c) {
  const QChar u = c.toUpper();
  return u == 'R' ? 1 : u == 'G' ? 2 : 3;
}

// Position of the first "/" and the character after it ("" when none).
QString FirstPair(const QString& text, qsizetype* at) {
  *at = text.indexOf('/');
  // A slash that ends the text gives a pair of one character, so callers check the size before
  // reading the second.
  return *at < 0 ? QString() : text.mid(*at, 2);
}

}  // namespace

QString ServerTextOfBytes(QByteArray bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return platform::AnsiToUnicode(bytes);
}

QString ReadTextFile(const QString& path, qsizetype maxBytes) {
  QByteArray bytes;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(path, maxBytes, &bytes, &size)) return {};
  return ServerTextOfBytes(std::move(bytes));
}

TServerMessage ParseServerText(const QString& source, int n) {
  TServerMessage m;
  QString text = source;
  // Effect and hold codes count only while they open the text.
  for (int pass = 0; pass < source.size(); ++pass) {
    qsizetype at = 0;
    const QString pair = FirstPair(text, &at);
    // The test is on the first slash, wherever it stands: "AB/C05" also sets effect 5 and leaves
    // "AB".
    if (pair != "/C" && pair != "/T") break;
    bool ok = false;
    int value = text.mid(at + 2, 2).toInt(&ok);
    // An unreadable number counts as 0, not as the -1 of an absent code, so it still overrides the
    // schedule item.
    if (!ok) value = 0;
    (pair == "/C" ? m.effect : m.holdSeconds) = value;
    text.remove(at, 4);
  }
  QString colourText = text;
  for (int pass = 0; pass < text.size() + 1; ++pass) {
    qsizetype p = 0;
    const QString pair = FirstPair(text, &p);
    if (pair.size() < 2) break;
    const QChar code = pair.at(1);
    if (code == '/') {
      text.replace(p, 2, "|");
      const qsizetype q = colourText.indexOf("//");
      if (q >= 0) colourText.replace(q, 2, "|");
    } else if (code == 'N' || code == 'n') {
      text.remove(p, 2);
      // Blanks fill up the page: with n 12 and a break at p 4, 12 - 5 + 1 = 8 blanks take places 4
      // to 11. The test on n also avoids a modulo by zero.
      const int blanks = n > 0 ? n - static_cast<int>((p + 1) % n) + 1 : 0;
      text.insert(p, QString(blanks, ' '));
      qsizetype q = colourText.indexOf("/N");
      const qsizetype q2 = colourText.indexOf("/n");
      // Takes whichever of "/N" and "/n" comes first, to match the break just replaced in text.
      if (q < 0 || (q2 >= 0 && q2 < q)) q = q2;
      if (q >= 0) {
        colourText.insert(q, QString(blanks, ' '));
        colourText.remove(q + blanks, 2);
      }
    } else if (IsColourCode(code)) {
      // Removed from text only; colourText keeps the code for the colour walk below.
      text.remove(p, 2);
    } else {
      break;
    }
  }
  text.replace('|', '/');
  // The longer line end goes first, else removing "\r\n" would leave a stray "\r". Both copies
  // lose the same characters, so colours stay in step with the text.
  text.remove("\r\r\n");
  text.remove("\r\n");
  colourText.remove("\r\r\n");
  colourText.remove("\r\n");
  int current = 3;
  const int passes = static_cast<int>(colourText.size());
  for (int pass = 0; pass < passes; ++pass) {
    qsizetype p = 0;
    const QString pair = FirstPair(colourText, &p);
    if (p < 0) {
      m.colours.insert(m.colours.end(), static_cast<size_t>(colourText.size()), current);
      break;
    }
    if (pair.size() == 2 && IsColourCode(pair.at(1))) {
      // The characters before a code take the colour in force until then: "/RAB/GC" gives 1, 1, 2.
      m.colours.insert(m.colours.end(), static_cast<size_t>(p), current);
      current = ColourOf(pair.at(1));
      colourText.remove(0, p + 2);
    } else {
      // Any other pair: the rest keeps the current colour.
      m.colours.insert(m.colours.end(), static_cast<size_t>(colourText.size()), current);
      break;
    }
  }
  m.text = text;
  return m;
}

TTextMessageRecord ServerMessageRecord(const TServerMessage& m, int n, int page, const TScheduleItem& item,
                                       bool swapRedGreen) {
  TTextMessageRecord r;
  r.Page = static_cast<quint8>(page & 0xFF);
  r.DisplayControl = 0x63;
  r.FontCode = 3;
  r.EntryEffect = m.effect >= 0 ? static_cast<quint8>(m.effect & 0xFF) : EncodeEffect(item.MainEntryEffect, item.MainEntryDirection);
  r.ExitEffect = EncodeEffect(item.MainExitEffect, item.MainExitDirection);
  r.Speed = static_cast<quint8>(item.Speed & 0xFF);
  r.Stay = EncodeHoldTime(m.holdSeconds >= 0 ? m.holdSeconds : item.HoldTime);
  const int digits = std::min<int>(n, static_cast<int>(m.colours.size()));
  auto swapped = [&](int c) { return swapRedGreen && (c == 1 || c == 2) ? 3 - c : c; };
  // Every cell starts with the last usable colour and the known ones are written over it: colours
  // 1, 2 on four cells give 1, 2, 2, 2.
  r.Colours = QByteArray(n, static_cast<char>(swapped(digits > 0 ? m.colours[static_cast<size_t>(digits - 1)] : 3)));
  for (int i = 0; i < digits; ++i) r.Colours[i] = static_cast<char>(swapped(m.colours[static_cast<size_t>(i)]));
  // Cut twice, since n characters can take more than n bytes, then zero-filled to n bytes, the
  // same length as Colours.
  r.Text = platform::TruncateAnsi(platform::UnicodeToAnsi(TrimRight(m.text).left(n)), n).leftJustified(n, '\0', true);
  return r;
}
