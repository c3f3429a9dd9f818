#pragma once
// How the blocks of one file go to a board: a field of each block send, as the run that sends them
// decided it from the board it serves. The link keeps none of it between sends.
#include <optional>

#include "link/ExchangeResult.h"

struct TBlockModes {
  TCompression compress = TCompression::Off;
  // In windows of blocks: file, image and font blocks carry "QKZ" and no CRC.
  bool windowed = false;
  int imageBlockMode = 0;  // image blocks of 1024 (0), 2048 (1) or 4096 (2) bytes
  // The firmware of the board served, as the run took it from that board's replies: font blocks go
  // compressed only from 5.5 on. None: the firmware the link last heard.
  std::optional<float> firmware;

  TBlockModes() = default;
  // A send that names only its compression goes block by block, its image blocks of 1024 bytes.
  TBlockModes(TCompression c) : compress(c) {}  // NOLINT(google-explicit-constructor)
  TBlockModes(TCompression c, bool inWindows, int imageMode) : compress(c), windowed(inWindows), imageBlockMode(imageMode) {}
};
