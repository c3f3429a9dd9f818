#pragma once
// The information display format (data of command 0x96): the three display sets' four lines
// (font, place, six fields of colour and format code), the analog clock of the first set and the
// clock picture's device name.
#include <QByteArray>
#include <array>
#include <cstdint>

#include "messages/DisplaySettings.h"

struct TInfoFormatField {
  uint8_t Colour = 0;
  uint8_t Code = 0;
};

struct TInfoFormatLine {
  static constexpr int Size = 15;
  uint8_t Font = 0;  // 0 none, else the font list's index plus 1
  uint8_t X = 0;
  uint8_t Y = 0;
  std::array<TInfoFormatField, 6> Fields{};
};

struct TInfoFormatBlock {
  static constexpr int Size = 253;
  static constexpr int NameBytes = 70;
  std::array<std::array<TInfoFormatLine, 4>, 3> Lines{};  // 60 bytes a set
  uint8_t Analog = 0;    // at 180
  uint8_t AnalogX = 0;
  uint8_t AnalogY = 0;
  std::array<uint8_t, NameBytes> ClockName{};  // at 183: the clock picture's device text

  QByteArray Serialize() const;
  // Reads the first 253 bytes; a shorter input reads as zeros where it ends.
  static TInfoFormatBlock Parse(const QByteArray& bytes);
};

// The block of the display settings. The upload writes every line; the information window sends
// a line it left unticked (Enabled off) as 15 zero bytes (zeroDisabledLines).
TInfoFormatBlock InfoFormatBlockOf(const TTimeSetSettings& timeSet, bool swapRedGreen, bool zeroDisabledLines = false);
inline QByteArray BuildInfoFormatBlock(const TTimeSetSettings& timeSet, bool swapRedGreen, bool zeroDisabledLines = false) {
  return InfoFormatBlockOf(timeSet, swapRedGreen, zeroDisabledLines).Serialize();
}
