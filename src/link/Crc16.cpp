#include "link/Crc16.h"

#include <array>

namespace {

// The standard 256-entry table of the reflected polynomial 0xA001 (kTables[0]), and seven more
// that advance it by one to seven bytes, so that eight bytes take eight independent lookups
// instead of a chain of eight.
using TCrcTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr TCrcTables MakeTables() {
  TCrcTables t{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    t[0][i] = crc;
  }
  for (size_t k = 1; k < 8; ++k)
    for (size_t i = 0; i < 256; ++i) t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr TCrcTables kTables = MakeTables();

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ byte) & 0xFF]);
}

uint16_t UpdateCrc16(uint16_t crc, std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const uint8_t b0 = static_cast<uint8_t>(p[0] ^ (crc & 0xFF));
    const uint8_t b1 = static_cast<uint8_t>(p[1] ^ (crc >> 8));
    crc = static_cast<uint16_t>(kTables[7][b0] ^ kTables[6][b1] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
                                kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
  }
  for (; n > 0; --n, ++p) crc = UpdateCrc16(crc, *p);
  return crc;
}

uint16_t CalcCrc16(std::span<const uint8_t> bytes) { return UpdateCrc16(0, bytes); }
