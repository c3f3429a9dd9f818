/*
 * Builds the command frames sent to a controller and run-length codes data blocks. The two command
 * builders turn the link's options and the command byte into a layout, and BuildFrame alone writes
 * bytes from it: header and data first, then doubling, CRC and closing bytes. That order matters,
 * because the CRC runs over the body after doubling. The functions share no state, so a result
 * depends on the arguments alone.
 */
#include "link/Frames.h"

#include "link/Crc16.h"

using namespace frame;

size_t CountDleBytes(std::span<const uint8_t> bytes) {
  size_t count = 0;
  for (uint8_t b : bytes) count += (b == kDle);
  return count;
}

std::vector<uint8_t> StuffDleBytes(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + CountDleBytes(bytes));
  for (uint8_t b : bytes) {
    out.push_back(b);
    if (b == kDle) out.push_back(b);
  }
  return out;
}

// With 10 blocks and windows of 4, rest is 2: blocks 0 to 7 get n 4, blocks 8 and 9 get n 2, and
// block 9 gives {2, 1}. A window size of zero or less counts as 1, which keeps the modulo from
// dividing by zero.
std::pair<uint8_t, uint8_t> WindowPrefixOf(int blockIndex, int blockCount, int windowBlockCount) {
  const int w = windowBlockCount > 0 ? windowBlockCount : 1;
  const int rest = blockCount % w;
  int n = w;
  if (blockCount - rest <= blockIndex) n = rest == 0 ? w : rest;
  return {static_cast<uint8_t>(n), static_cast<uint8_t>(blockIndex % w)};
}

TFrame BuildFrame(const TFrameLayout& layout, uint8_t address, uint8_t command, std::span<const uint8_t> data) {
  const size_t length = 1 + data.size() + (layout.crc ? 2 : 0);
  // The length counts bytes before doubling; with a CRC the data may hold at most 8188 bytes (8191
  // - 3).
  if (length > static_cast<size_t>(kMaxLength)) return {};

  uint8_t flags = static_cast<uint8_t>(length >> 8);
  if (layout.noReply) flags |= kFlagNoReply;
  if (layout.crc) flags |= kFlagCrc;
  uint8_t lengthByte = static_cast<uint8_t>(length & 0xFF);
  if (layout.stuffed || layout.stuffFlagOnly) {
    flags |= kFlagStuffed;
    lengthByte = 0;
  }

  std::vector<uint8_t> body;
  body.reserve(data.size() + 8);
  body.push_back(address);
  if (layout.dle) {
    body.insert(body.end(), {flags, lengthByte, command});
  } else {
    body.insert(body.end(), {0x00, command, flags, lengthByte});
  }
  body.insert(body.end(), data.begin(), data.end());
  if (layout.stuffed) body = StuffDleBytes(body);

  TFrame out;
  std::vector<uint8_t>& f = out.bytes;
  f.reserve(body.size() + 12);
  if (layout.windowPrefix) f.insert(f.end(), {'Q', 'K', 'Z', layout.windowPrefix->first, layout.windowPrefix->second});
  if (layout.dle) f.push_back(kDle);
  f.push_back(kStx);
  f.insert(f.end(), body.begin(), body.end());
  if (layout.crc) {
    const uint16_t crc = CalcCrc16(body);
    for (uint8_t b : {static_cast<uint8_t>(crc & 0xFF), static_cast<uint8_t>(crc >> 8)}) {
      f.push_back(b);
      // A CRC byte of 0x10 is doubled too, or it could be read as the start of the closing pair.
      if (layout.stuffed && b == kDle) f.push_back(b);
    }
  }
  if (layout.dle) f.push_back(kDle);
  f.push_back(layout.etx);
  return out;
}

TFrame BuildShortFrame(const TFrameOptions& o, uint8_t address, uint8_t command, uint8_t dataByte) {
  TFrameLayout layout;
  layout.dle = o.protocolKind == 0;
  layout.crc = o.crcCheck;
  layout.noReply = o.flagReplyPacket;
  layout.stuffFlagOnly = o.flagDlePacket && (command == 0x41 || command == 0x66);
  layout.etx = o.rs485 ? kEtxRs485 : kEtx;
  const uint8_t data[1] = {dataByte};
  return BuildFrame(layout, address, command, data);
}

TFrame BuildDataFrame(const TFrameOptions& o, uint8_t address, uint8_t command, int blockIndex, int blockCount,
                      std::span<const uint8_t> data) {
  const bool windowed = o.windowedTransfer && command == 0x9F;
  TFrameLayout layout;
  layout.dle = o.protocolKind == 0;
  layout.crc = !windowed && (command == 0x9F || o.crcCheck);
  layout.noReply = o.flagReplyPacket;
  layout.stuffed = o.flagDlePacket && command == 0x47;
  layout.etx = o.rs485 ? kEtxRs485 : kEtx;
  if (windowed) layout.windowPrefix = WindowPrefixOf(blockIndex, blockCount, o.windowBlockCount);
  TFrame f = BuildFrame(layout, address, command, data);
  f.shortLog = blockIndex > 1;
  return f;
}

std::vector<uint8_t> RleEncode(std::span<const uint8_t> input) {
  constexpr uint8_t kMark = 0xB4;
  std::vector<uint8_t> out;
  out.reserve(input.size() * 2);
  size_t i = 0;
  while (i < input.size()) {
    const uint8_t c = input[i];
    // Marks are coded one at a time and never join a run, so five of them become ten bytes.
    if (c == kMark) {
      out.insert(out.end(), {kMark, kMark});
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < input.size() && input[i + run] == c && run < 255) ++run;
    // Two equal bytes stay literal, since a coded run costs three bytes; 300 equal bytes become
    // runs of 255 and 45.
    if (run >= 3) {
      out.insert(out.end(), {kMark, c, static_cast<uint8_t>(run)});
    } else {
      out.insert(out.end(), run, c);
    }
    i += run;
  }
  return out;
}
