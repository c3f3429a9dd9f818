/*
 * Hex and HexOf convert between bytes and spaced hex text, while SpanOf views a QByteArray without
 * copying.
 */
#pragma once
// Small helpers of the link tests: bytes from hex text and back.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline std::vector<uint8_t> Hex(const std::string& text) {
  const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(text).replace(' ', ""));
  return {bytes.begin(), bytes.end()};
}

inline std::string HexOf(std::span<const uint8_t> bytes) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // No space leads or trails.
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The span borrows the array's storage, so the array must outlive it unchanged.
inline std::span<const uint8_t> SpanOf(const QByteArray& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}
