#include "records/Escapes.h"

#include <QList>

#include <algorithm>

namespace {

bool HexDigits(const QByteArray& digits, int maxDigits) {
  if (digits.isEmpty() || (maxDigits > 0 && digits.size() > maxDigits)) return false;
  return std::all_of(digits.begin(), digits.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// The bytes of an escape's body; false when an item is no number under the rule. An item is read
// as hexadecimal digits alone, so one written with its own "0x" (or a sign) is no number.
bool EscapeBytes(const QByteArray& body, const TEscapeRule& rule, QByteArray* raw) {
  raw->clear();
  if (body.isEmpty() && rule.emptyRemoved) return true;
  for (const QByteArray& item : body.split(';')) {
    QByteArray digits = rule.trimItems ? item.trimmed() : item;
    if (rule.finalLineFeed && digits.endsWith('\n')) digits.chop(1);
    if (!HexDigits(digits, rule.maxDigits)) return false;
    raw->append(static_cast<char>(digits.right(2).toUInt(nullptr, 16) & 0xFF));
  }
  return true;
}

}  // namespace

bool WalkEscapes(QByteArray text, const TEscapeRule& rule, const TEscapeReplace& replace) {
  for (;;) {
    const qsizetype s = text.indexOf("^[");
    if (s < 0) return true;
    const qsizetype e = rule.closeAfterOpen ? text.indexOf("^]", s + 2) : text.indexOf("^]");
    if (e < s + 2) return true;
    QByteArray raw;
    if (!EscapeBytes(text.mid(s + 2, e - s - 2), rule, &raw)) return false;
    if (!replace(s, e + 2, raw)) return false;
    // The working text keeps one character per byte, so later escapes are found where they lie.
    text.replace(s, e - s + 2, QByteArray(raw.size(), ' '));
  }
}
