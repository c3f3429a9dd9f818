/*
 * Converts names between QString and the 70-byte fields of a board, and shortens names that are
 * too long for one. ToDeviceText simply drops what lies beyond 35 characters, so a name must pass
 * through DeviceFileName first if its extension is to survive. The functions share no state.
 */
#include "link/DeviceText.h"

#include "platform/CodePage.h"

TDeviceText ToDeviceText(const QString& text) {
  TDeviceText out{};
  const qsizetype count = std::min<qsizetype>(text.size(), 35);
  for (qsizetype i = 0; i < count; ++i) {
    const QChar ch = text[i];
    bool ok = true;
    const QByteArray ansi = platform::UnicodeToAnsi(QString(ch), &ok);
    uint16_t code = '?';
    if (ok && !ansi.isEmpty()) {
      // A first byte of 0x80 or above marks a double-byte character: U+AC00 is stored as 00 AC,
      // while "A" is stored as 41 00.
      code = static_cast<uint8_t>(ansi[0]) >= 0x80 ? ch.unicode() : static_cast<uint8_t>(ansi[0]);
    }
    out[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(code & 0xFF);
    out[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(code >> 8);
  }
  return out;
}

QString FromDeviceText(std::span<const uint8_t> bytes, int length) {
  if (length > 70) length = 70;
  auto at = [&](int i) -> uint16_t { return i >= 0 && static_cast<size_t>(i) < bytes.size() ? bytes[static_cast<size_t>(i)] : 0; };
  QString text;
  for (int i = 0; i < length; i += 2) {
    const uint16_t code = static_cast<uint16_t>(at(i) | (at(i + 1) << 8));
    if (code == 0) break;
    text += QChar(code);
  }
  return text;
}

QByteArray AnsiNameField(const QString& text) {
  QByteArray field = platform::TruncateAnsi(platform::UnicodeToAnsi(text), 70);
  field.append(70 - field.size(), '\0');
  return field;
}

QString FitDeviceFileName(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  const QString extension = dot >= 0 ? name.mid(dot) : QString();
  // A 40-character name ending in ".bmp" becomes 30 + 1 + 4 = 35 units.
  return name.left(30) + "~" + extension;
}

QString DeviceFileName(const QString& name) {
  return name.size() > kDeviceNameLimit ? FitDeviceFileName(name) : name;
}
