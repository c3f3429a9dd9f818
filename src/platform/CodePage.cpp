#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {
namespace {

const char* IconvName(TCodePage cp) { return cp == TCodePage::Ansi949 ? "CP949" : "JOHAB"; }

// One converter per direction and code page, opened on first use (one thread, as the programs are).
iconv_t Converter(TCodePage cp, bool toUnicode) {
  static iconv_t cache[2][2] = {{(iconv_t)-1, (iconv_t)-1}, {(iconv_t)-1, (iconv_t)-1}};
  iconv_t& slot = cache[cp == TCodePage::Ansi949 ? 0 : 1][toUnicode ? 1 : 0];
  if (slot == (iconv_t)-1)
    slot = toUnicode ? iconv_open("UTF-16LE", IconvName(cp)) : iconv_open(IconvName(cp), "UTF-16LE");
  iconv(slot, nullptr, nullptr, nullptr, nullptr);  // reset shift state
  return slot;
}

// Decodes the one character that starts at bytes (left of them remain) onto out and returns how
// many bytes it took. The converter is given only the bytes of that character, so it never reads
// beyond the input whatever it does with them. A byte the converter finds incomplete on its own
// leads a pair (both code pages have characters of one and two bytes). A pair it takes without
// producing anything (code page 949's A2 E8 is one) is one replacement character for both bytes; a
// pair it refuses gives one for its first byte, and the second starts the next character.
qsizetype DecodeCharacter(iconv_t cd, const char* bytes, qsizetype left, QString& out, bool* ok) {
  qsizetype length = 1;
  for (;;) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    char16_t units[4];
    char* outPtr = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof(units);
    const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    const qsizetype produced = qsizetype(sizeof(units) - outLeft) / qsizetype(sizeof(char16_t));
    if (inLeft == 0 && r != size_t(-1) && produced > 0) {
      out.append(reinterpret_cast<const QChar*>(units), produced);
      return length;
    }
    if (inLeft == 0) break;  // taken whole without a character
    if (r == size_t(-1) && error == EINVAL && inLeft == size_t(length) && length == 1 && left > 1) {
      length = 2;  // a lead byte: with its second byte
      continue;
    }
    length = 1;  // refused, or a lead byte at the very end
    break;
  }
  if (ok) *ok = false;
  out.append(QChar(0xFFFD));
  return length;
}

}  // namespace

QString Decode(TCodePage cp, const QByteArray& bytes, bool* ok) {
  if (ok) *ok = true;
  // Code page 949 keeps the 7-bit bytes as they are (Johab has its won sign at 0x5C): the names of
  // a list are mostly plain.
  if (cp == TCodePage::Ansi949 && std::all_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) < 0x80; }))
    return QString::fromLatin1(bytes);
  iconv_t cd = Converter(cp, true);
  if (cd == (iconv_t)-1) {
    if (ok) *ok = false;
    return QString::fromLatin1(bytes);
  }
  // A text of whole characters converts in one call. One the converter finds fault with is done
  // again a character at a time: where it says the fault lies cannot be trusted for every pair.
  {
    std::vector<char16_t> buf(static_cast<size_t>(bytes.size()) + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = reinterpret_cast<char*>(buf.data());
    size_t outLeft = buf.size() * sizeof(char16_t);
    const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (r != size_t(-1) && inLeft == 0) {
      const size_t produced = (buf.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
      return QString(reinterpret_cast<const QChar*>(buf.data()), static_cast<qsizetype>(produced));
    }
  }
  QString out;
  out.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();)
    at += DecodeCharacter(cd, bytes.constData() + at, bytes.size() - at, out, ok);
  return out;
}

QByteArray Encode(TCodePage cp, const QString& text, bool* ok) {
  if (ok) *ok = true;
  // Plain text is itself in code page 949 (thousands of UI texts are written at a first start).
  if (cp == TCodePage::Ansi949 && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
    return text.toLatin1();
  iconv_t cd = Converter(cp, false);
  if (cd == (iconv_t)-1) {
    if (ok) *ok = false;
    return text.toLatin1();
  }
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  qsizetype n = text.size();
  // Most texts convert whole in one call; only a text with a character the code page lacks is
  // done again unit by unit below.
  {
    QByteArray whole(n * 4 + 4, Qt::Uninitialized);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = static_cast<size_t>(n) * sizeof(char16_t);
    char* outPtr = whole.data();
    size_t outLeft = static_cast<size_t>(whole.size());
    const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (r == 0 && inLeft == 0) {
      whole.truncate(whole.size() - qsizetype(outLeft));
      return whole;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  QByteArray out;
  out.reserve(text.size() * 2);
  // Convert one UTF-16 unit (or surrogate pair) at a time so a character the code page lacks
  // can be replaced by '?' without losing the rest.
  for (qsizetype i = 0; i < n;) {
    qsizetype len = (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) ? 2 : 1;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units + i));
    size_t inLeft = static_cast<size_t>(len) * sizeof(char16_t);
    char buf[16];
    char* outPtr = buf;
    size_t outLeft = sizeof(buf);
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (r == (size_t)-1 || r > 0) {  // r > 0: an irreversible (approximate) conversion
      if (ok) *ok = false;
      out.append('?');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      out.append(buf, static_cast<qsizetype>(sizeof(buf) - outLeft));
    }
    i += len;
  }
  return out;
}

bool IsAnsiText(const QByteArray& bytes) {
  qsizetype end = bytes.indexOf('\0');
  if (end < 0) end = bytes.size();
  qsizetype whole = 0;  // the bytes of whole characters
  while (whole < end) {
    const auto b = static_cast<unsigned char>(bytes[whole]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
    const qsizetype step = IsAnsiLeadByte(b) ? 2 : 1;
    if (whole + step > end) break;  // a lead byte cut by the field's end
    whole += step;
  }
  bool ok = true;
  Decode(TCodePage::Ansi949, bytes.left(whole), &ok);
  return ok;
}

QByteArray TruncateAnsi(const QByteArray& bytes, int maxBytes) {
  if (maxBytes <= 0) return {};
  if (bytes.size() <= maxBytes) return bytes;
  int i = 0;
  while (i < maxBytes) {
    int step = IsAnsiLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + step > maxBytes) break;
    i += step;
  }
  return bytes.left(i);
}

}  // namespace platform
