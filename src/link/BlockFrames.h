#pragma once
// Frames of the block transfers (schedules, movie and picture files, fonts) and of the message
// records. Block frames are DLE frames whatever the protocol setting says; the record frames follow
// it. Header numbers are little-endian.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "link/Frames.h"

// What a block payload becomes: with compression a 16-bit length L, then the run-length coded
// block when that is shorter than 900 bytes, else the block as it is.
std::vector<uint8_t> BlockPayload(std::span<const uint8_t> block, bool compress);

// The block bytes of a file, image or font frame: exactly blockSize bytes, the given ones first and
// zeros after them (a short last block is padded, a long one is never over-read).
std::vector<uint8_t> FixedBlock(std::span<const uint8_t> data, size_t blockSize);

// Schedule lists 0x91, 0x99, 0xA1: block count and index as single bytes, then the payload.
TFrame BuildScheduleFrame(const TFrameOptions& o, bool imageComp, uint8_t address, uint8_t command, int blockIndex,
                          int blockCount, std::span<const uint8_t> data);

// Movie and user-font files (0x92, 0x9A, 0xA2, 0x57, 0x58): 1024-byte blocks. deviceName is the
// 70-byte device text of the file's name; it is put into block 0 of 0x57, 0x92, 0x9A and 0xA2.
TFrame BuildFileBlockFrame(const TFrameOptions& o, bool imageComp, uint8_t address, uint8_t command, int fileIndex,
                           int blockIndex, int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                           std::span<const uint8_t> deviceName);

// Image files (0x93, 0x9B, 0xA3): blocks of 1024, 2048 (fileBlockMode 1) or 4096 (mode 2) bytes,
// 32-bit counts, the name in block 0; always ends 10 03.
size_t ImageBlockSize(int fileBlockMode);
TFrame BuildImageBlockFrame(const TFrameOptions& o, bool imageComp, int fileBlockMode, uint8_t address, uint8_t command,
                            int fileIndex, int blockIndex, int blockCount, uint32_t sequenceNumber,
                            std::span<const uint8_t> data, std::span<const uint8_t> deviceName);

// Font files (0x98): 1024-byte blocks; compression only from firmware 5.5 on (the caller decides).
TFrame BuildFontBlockFrame(const TFrameOptions& o, bool compress, uint8_t address, int fontNumber, int blockIndex,
                           int blockCount, int sequenceNumber, int totalBlocks, std::span<const uint8_t> data);

// The record frames as the senders take them: the V3 message record ('T' emergency, 'S' normal;
// its 11 record bytes, text and colour bytes) and the server data record 'U'. The records
// themselves belong to the areas that fill them.
struct TTextRecordFrame {
  uint8_t opcode = 'T';
  std::array<uint8_t, 11> record{};
  std::span<const uint8_t> text, colours;  // taken at the text length given, zero-padded
};
struct TServerDataFrame {
  std::span<const uint8_t> head, first, middle, second;  // 8, at most 40, 3, at most 49 bytes
};

// The V3 message record ('T' emergency, 'S' normal): the 11 record bytes after the opcode, the N
// text bytes and the N colour bytes; stuffed whole when stuffing is on.
TFrame BuildTextRecordFrame(const TFrameOptions& o, uint8_t address, uint8_t opcode, std::span<const uint8_t> record11,
                            std::span<const uint8_t> text, std::span<const uint8_t> colours);

// The server data record 'U': head (8), first text (at most 40), middle (3), second text (at most 49).
TFrame BuildServerDataFrame(const TFrameOptions& o, uint8_t address, std::span<const uint8_t> head8,
                            std::span<const uint8_t> first, std::span<const uint8_t> middle3,
                            std::span<const uint8_t> second);
