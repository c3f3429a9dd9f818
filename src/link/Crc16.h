#pragma once
// The CRC-16 every frame to and from a controller carries: CRC-16/ARC (reflected polynomial
// 0xA001, initial value 0, no final XOR), sent low byte first. The LAN search tool checks its
// records with the same sum.
#include <cstddef>
#include <cstdint>
#include <span>

// CRC-16/ARC of the bytes; "123456789" gives 0xBB3D.
uint16_t CalcCrc16(std::span<const uint8_t> bytes);
inline uint16_t CalcCrc16(const uint8_t* bytes, size_t count) { return CalcCrc16({bytes, count}); }

// Continues a running sum over more bytes (start with 0), for sums over pieces of a frame.
uint16_t UpdateCrc16(uint16_t crc, std::span<const uint8_t> bytes);
uint16_t UpdateCrc16(uint16_t crc, uint8_t byte);
