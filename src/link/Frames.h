#pragma once
// Command frames to a controller, as bytes. Two layouts carry the same fields:
//   DLE frame: 10 02, address, flags, length, command, data, [CRC lo, hi], 10 ETX
//   STX frame: 02, address, 00, command, flags, length, data, [CRC lo, hi], ETX
// The flags byte holds bits 8..12 of the 13-bit length (command + data + CRC), 0x20 "no reply
// expected", 0x40 "CRC follows" and 0x80 "stuffed" (length byte 0, every 0x10 doubled).
// ETX is 0x05 on RS-485 lines, else 0x03. Nothing here knows about sockets or ports.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frame {
inline constexpr uint8_t kDle = 0x10;
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr uint8_t kEtxRs485 = 0x05;
inline constexpr uint8_t kFlagNoReply = 0x20;
inline constexpr uint8_t kFlagCrc = 0x40;
inline constexpr uint8_t kFlagStuffed = 0x80;
inline constexpr int kMaxLength = 0x1FFF;  // 13 bits
}  // namespace frame

// The settings that shape a frame (read from the program's settings by the link service).
struct TFrameOptions {
  int protocolKind = 0;         // 0 DLE frame, anything else STX frame
  bool crcCheck = true;         // CRC trailer and flag 0x40
  bool flagReplyPacket = false; // flag 0x20: the board does not answer
  bool flagDlePacket = false;   // DLE stuffing of the frames that allow it
  bool rs485 = false;           // ETX 0x05
  bool windowedTransfer = false;// windowed block transfer running: "QKZ" prefix, no CRC
  int windowBlockCount = 0;     // blocks per window while windowed (1..255)
};

// A built frame, prefix included, and whether its log text is the shortened form.
struct TFrame {
  std::vector<uint8_t> bytes;
  bool shortLog = false;
  bool empty() const { return bytes.empty(); }
};

// How one frame is laid out; the writers below fill it from the options and their command.
struct TFrameLayout {
  bool dle = true;            // DLE or STX layout
  bool crc = true;
  bool noReply = false;
  bool stuffFlagOnly = false; // flag 0x80 and length 0 without doubling any byte
  bool stuffed = false;       // flag 0x80, length 0, every 0x10 doubled, CRC over the doubled bytes
  uint8_t etx = frame::kEtx;
  std::optional<std::pair<uint8_t, uint8_t>> windowPrefix;  // "QKZ", n, i
};

// The frame of a layout; empty when the data do not fit the 13-bit length (such a frame cannot be
// sent, and the caller reports it as not sent).
TFrame BuildFrame(const TFrameLayout& layout, uint8_t address, uint8_t command, std::span<const uint8_t> data);

// Number of 0x10 bytes in the range, and the range with every 0x10 doubled.
size_t CountDleBytes(std::span<const uint8_t> bytes);
std::vector<uint8_t> StuffDleBytes(std::span<const uint8_t> bytes);

// The window prefix's n (blocks in this window) and i (place in the window) of a block.
std::pair<uint8_t, uint8_t> WindowPrefixOf(int blockIndex, int blockCount, int windowBlockCount);

// A command with exactly one data byte. SetPower (0x41) and ReadClock (0x66) carry the stuffed
// flag without doubling any byte when stuffing is on.
TFrame BuildShortFrame(const TFrameOptions& options, uint8_t address, uint8_t command, uint8_t dataByte);

// A command with a data block. Only SetClock (0x47) is stuffed; the firmware block (0x9F) always
// has a CRC, except in windowed transfers, where it gets the window prefix and none.
// blockIndex and blockCount serve the window prefix of 0x9F and the shortened log text.
TFrame BuildDataFrame(const TFrameOptions& options, uint8_t address, uint8_t command, int blockIndex, int blockCount,
                      std::span<const uint8_t> data);

// Run-length coding of blocks: B4 c n is n (3..255) copies of c; B4 B4 is one 0xB4; any other byte
// is itself. The output of N bytes is at most 2N bytes.
std::vector<uint8_t> RleEncode(std::span<const uint8_t> input);
