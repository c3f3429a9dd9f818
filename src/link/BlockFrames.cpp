/*
 * Puts block transfers and message records into payload order and hands each payload to BuildFrame
 * for framing. A block builder writes its header first, then the device name where block 0 carries
 * one, then the data from BlockPayload, so header and name stay uncompressed. File, image and font
 * data pass through FixedBlock before that, while schedule data keeps its own length. Nothing is
 * remembered between calls: block index, count and sequence number come from the caller each time.
 */
#include "link/BlockFrames.h"

#include <algorithm>

using namespace frame;

namespace {

constexpr size_t kFileBlockSize = 1024;
constexpr size_t kCompressedLimit = 900;
constexpr size_t kDeviceNameSize = 70;

// Lowest byte first: 0x0400 in 2 bytes goes out as 00 04. Bits above the given byte count are
// dropped, so a 2-byte field holds at most 65535.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Fills a fixed 70-byte field: a longer name is cut and a shorter or empty one is padded with
// zeros, so the block data after it starts at a constant offset.
void PutName(std::vector<uint8_t>& out, std::span<const uint8_t> deviceName) {
  const size_t n = std::min(deviceName.size(), kDeviceNameSize);
  out.insert(out.end(), deviceName.begin(), deviceName.begin() + static_cast<std::ptrdiff_t>(n));
  out.insert(out.end(), kDeviceNameSize - n, 0);
}

// The layout shared by the block frames: DLE frame, CRC unless windowed, "QKZ" while windowed.
TFrameLayout BlockLayout(const TFrameOptions& o, bool windowedAllowed, int blockIndex, int blockCount, uint8_t etx) {
  TFrameLayout layout;
  layout.dle = true;
  // Both the frame kind and the option must allow windows. Schedule frames pass false, so their
  // CRC still follows crcCheck and they get no window prefix while windowed transfer is on.
  const bool windowed = windowedAllowed && o.windowedTransfer;
  layout.crc = o.crcCheck && !windowed;
  layout.noReply = o.flagReplyPacket;
  layout.etx = etx;
  if (windowed) layout.windowPrefix = WindowPrefixOf(blockIndex, blockCount, o.windowBlockCount);
  return layout;
}

uint8_t EtxOf(const TFrameOptions& o) { return o.rs485 ? kEtxRs485 : kEtx; }

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

std::vector<uint8_t> BlockPayload(std::span<const uint8_t> block, bool compress) {
  if (!compress) return {block.begin(), block.end()};
  std::vector<uint8_t> packed = RleEncode(block);
  // A 1024-byte block that packs to 300 bytes goes out as 2C 01 and those 300 bytes; one that
  // packs to 900 or more goes out as 00 04 and the 1024 plain bytes. The length is written in both
  // cases.
  std::span<const uint8_t> chosen = packed.size() < kCompressedLimit ? std::span<const uint8_t>(packed) : block;
  std::vector<uint8_t> out;
  out.reserve(chosen.size() + 2);
  PutLe(out, static_cast<uint32_t>(chosen.size()), 2);
  Append(out, chosen);
  return out;
}

std::vector<uint8_t> FixedBlock(std::span<const uint8_t> data, size_t blockSize) {
  std::vector<uint8_t> block(blockSize, 0);
  std::copy_n(data.begin(), std::min(data.size(), blockSize), block.begin());
  return block;
}

TFrame BuildScheduleFrame(const TFrameOptions& o, bool imageComp, uint8_t address, uint8_t command, int blockIndex,
                          int blockCount, std::span<const uint8_t> data) {
  std::vector<uint8_t> payload;
  payload.push_back(static_cast<uint8_t>(blockCount));
  payload.push_back(static_cast<uint8_t>(blockIndex));
  // Schedule data is not padded to a block size, so the payload is as long as the list it carries
  // plus the two header bytes.
  Append(payload, BlockPayload(data, imageComp));
  TFrameLayout layout = BlockLayout(o, false, blockIndex, blockCount, EtxOf(o));
  TFrame f = BuildFrame(layout, address, command, payload);
  // Blocks 0 and 1 leave the flag off; it is set from block 2 on.
  f.shortLog = blockIndex > 1;
  return f;
}

TFrame BuildFileBlockFrame(const TFrameOptions& o, bool imageComp, uint8_t address, uint8_t command, int fileIndex,
                           int blockIndex, int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                           std::span<const uint8_t> deviceName) {
  std::vector<uint8_t> payload;
  PutLe(payload, sequenceNumber, 4);
  PutLe(payload, static_cast<uint32_t>(blockCount), 2);
  PutLe(payload, static_cast<uint32_t>(blockIndex), 2);
  payload.push_back(static_cast<uint8_t>(fileIndex));
  const bool named = command == 0x57 || command == 0x92 || command == 0x9A || command == 0xA2;
  if (named && blockIndex == 0) PutName(payload, deviceName);
  // Padding comes before compression, so a short last block is coded as a full 1024 bytes.
  // Uncompressed, a named block 0 has 9 header bytes, 70 name bytes and 1024 data bytes, 1103 in
  // all.
  Append(payload, BlockPayload(FixedBlock(data, kFileBlockSize), imageComp));
  TFrame f = BuildFrame(BlockLayout(o, true, blockIndex, blockCount, EtxOf(o)), address, command, payload);
  f.shortLog = blockIndex > 1;
  return f;
}

// Any mode other than 1 or 2 falls back to 1024 bytes.
size_t ImageBlockSize(int fileBlockMode) {
  if (fileBlockMode == 1) return 2048;
  if (fileBlockMode == 2) return 4096;
  return 1024;
}

TFrame BuildImageBlockFrame(const TFrameOptions& o, bool imageComp, int fileBlockMode, uint8_t address, uint8_t command,
                            int fileIndex, int blockIndex, int blockCount, uint32_t sequenceNumber,
                            std::span<const uint8_t> data, std::span<const uint8_t> deviceName) {
  std::vector<uint8_t> payload;
  PutLe(payload, sequenceNumber, 4);
  PutLe(payload, static_cast<uint32_t>(blockCount), 4);
  PutLe(payload, static_cast<uint32_t>(blockIndex), 4);
  payload.push_back(static_cast<uint8_t>(fileIndex));
  // Unlike the file blocks, block 0 carries the name whatever the command is. With 4-byte counts
  // the header is 13 bytes, so the name starts at payload offset 13.
  if (blockIndex == 0) PutName(payload, deviceName);
  Append(payload, BlockPayload(FixedBlock(data, ImageBlockSize(fileBlockMode)), imageComp));
  // Image frames end 10 03 also on RS-485 lines: the boards expect it so.
  TFrame f = BuildFrame(BlockLayout(o, true, blockIndex, blockCount, kEtx), address, command, payload);
  f.shortLog = blockIndex > 1;
  return f;
}

TFrame BuildFontBlockFrame(const TFrameOptions& o, bool compress, uint8_t address, int fontNumber, int blockIndex,
                           int blockCount, int sequenceNumber, int totalBlocks, std::span<const uint8_t> data) {
  std::vector<uint8_t> payload;
  // The total and the sequence number stand before the block count and index, all as 2-byte
  // numbers; with the font number that makes 9 header bytes.
  PutLe(payload, static_cast<uint32_t>(totalBlocks), 2);
  PutLe(payload, static_cast<uint32_t>(sequenceNumber), 2);
  PutLe(payload, static_cast<uint32_t>(blockCount), 2);
  PutLe(payload, static_cast<uint32_t>(blockIndex), 2);
  payload.push_back(static_cast<uint8_t>(fontNumber));
  Append(payload, BlockPayload(FixedBlock(data, kFileBlockSize), compress));
  TFrame f = BuildFrame(BlockLayout(o, true, blockIndex, blockCount, EtxOf(o)), address, 0x98, payload);
  // The flag follows the sequence number here, not the block index as in the other block frames.
  f.shortLog = sequenceNumber > 1;
  return f;
}

TFrame BuildTextRecordFrame(const TFrameOptions& o, uint8_t address, uint8_t opcode, std::span<const uint8_t> record11,
                            std::span<const uint8_t> text, std::span<const uint8_t> colours) {
  // The record part is forced to 11 bytes so that the text starts at a fixed place. Text and
  // colours are appended as given: with 5 bytes of each the data is 21 bytes long.
  std::vector<uint8_t> data = FixedBlock(record11, 11);
  Append(data, text);
  Append(data, colours);
  TFrameLayout layout;
  layout.dle = o.protocolKind == 0;
  layout.crc = o.crcCheck;
  layout.noReply = o.flagReplyPacket;
  layout.stuffed = o.flagDlePacket;
  layout.etx = EtxOf(o);
  return BuildFrame(layout, address, opcode, data);
}

TFrame BuildServerDataFrame(const TFrameOptions& o, uint8_t address, std::span<const uint8_t> head8,
                            std::span<const uint8_t> first, std::span<const uint8_t> middle3,
                            std::span<const uint8_t> second) {
  std::vector<uint8_t> data = FixedBlock(head8, 8);
  // The two texts are cut at their limits but not padded, so the middle part moves with the first
  // text: after 10 text bytes it starts at offset 18. The longest record is 8 + 40 + 3 + 49 = 100
  // bytes.
  Append(data, first.first(std::min<size_t>(first.size(), 40)));
  Append(data, FixedBlock(middle3, 3));
  Append(data, second.first(std::min<size_t>(second.size(), 49)));
  TFrameLayout layout;
  layout.dle = o.protocolKind == 0;
  layout.crc = o.crcCheck;
  layout.noReply = o.flagReplyPacket;
  layout.etx = EtxOf(o);
  return BuildFrame(layout, address, 'U', data);
}
