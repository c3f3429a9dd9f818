#pragma once
// The generation-3 console's message record ('T' emergency, 'S' normal): the command, 11 head
// bytes, one colour byte per text byte and the text bytes, built from the console's EntInfo block.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/BlockFrames.h"
#include "messages/DisplaySettings.h"

// The 11 bytes after the command. The emergency and the normal record read some of them apart.
struct TEntRecordHead {
  static constexpr int Size = 11;
  uint8_t Screen = 0;   // the screen line (emergency: its low four bits)
  uint8_t Display = 0;  // emergency: display effect (bits 0-1), background (4-7); normal: background
  uint8_t Count = 0;    // emergency: display count; normal: flash save
  uint8_t Layout = 0;   // font sizes (bits 0, 1), display kind (4-5), variable (6)
  uint8_t Modules = 0;  // module count, four bits
  uint8_t Reserved5 = 0;
  uint8_t Reserved6 = 0;
  uint8_t Effect = 0;   // EntEffectCode
  uint8_t Speed = 0;
  uint8_t Hold = 0;
  uint8_t YStart = 0;

  std::array<uint8_t, Size> Serialize() const;
  static TEntRecordHead Parse(const std::array<uint8_t, Size>& bytes);
};

struct TTextMessageRecordV3 {
  uint8_t opcode = 'T';
  TEntRecordHead head;
  std::vector<uint8_t> text;
  std::vector<uint8_t> colours;

  TTextRecordFrame Frame() const { return {opcode, head.Serialize(), text, colours}; }
  // The command, the head, the colours and the text.
  QByteArray Serialize() const;
  // A record of 12 + 2N bytes; none when shorter than its head or of an odd text length.
  static std::optional<TTextMessageRecordV3> Parse(const QByteArray& bytes);
};

inline TTextMessageRecordV3 TextRecordOf(uint8_t opcode) {
  TTextMessageRecordV3 record;
  record.opcode = opcode;
  return record;
}

// The main effect code of an effect list index (the red and green blinks differ by record kind).
uint8_t EntEffectCode(int index, bool emergency);

// The record of the tab's stored values. moduleWidth gives the blank run that "공백추가" appends
// (two half-width characters a module).
TTextMessageRecordV3 BuildEntRecord(const TEntInfoSettings& info, bool emergency, int moduleWidth, bool swapRedGreen);
