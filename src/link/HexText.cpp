/*
 * Turns bytes into blank-separated hex text; the frame text is built from the byte-range text, and
 * that from the single-byte text.
 */
#include "link/HexText.h"

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

std::string ByteToHex(uint8_t value, bool pad) {
  std::string text;
  if (pad || value >= 16) text += kDigits[value >> 4];
  text += kDigits[value & 0x0F];
  return text;
}

std::string HexBytes(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (uint8_t b : bytes) {
    text += ByteToHex(b, true);
    text += ' ';
  }
  return text;
}

std::string FrameHexText(std::span<const uint8_t> frame, bool shorten) {
  std::string text = " ";
  // 23 is the 21 leading plus the 2 trailing bytes, so shortening starts at 24 bytes.
  if (!shorten || frame.size() <= 23) return text + HexBytes(frame);
  text += HexBytes(frame.first(21));
  text += "~ ";
  text += HexBytes(frame.last(2));
  return text;
}
