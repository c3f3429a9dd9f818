#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "link/Crc16.h"
#include "link/HexText.h"

namespace {
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

TEST(Crc16Test, KnownSums) {
  EXPECT_EQ(CalcCrc16(Bytes("123456789")), 0xBB3D);
  EXPECT_EQ(CalcCrc16(Bytes("")), 0x0000);
  const std::vector<uint8_t> setPower = {0x00, 0x40, 0x04, 0x41, 0x01};
  EXPECT_EQ(CalcCrc16(setPower), 0x91A5);  // sent as A5 91
  // A running sum over pieces equals the sum over the whole.
  uint16_t crc = UpdateCrc16(0, Bytes("1234"));
  crc = UpdateCrc16(crc, Bytes("56789"));
  EXPECT_EQ(crc, 0xBB3D);
}

TEST(Crc16Test, LongRunsSumAsByteByByte) {
  // Eight bytes at a time, then the rest: every length and a running start agree with the sum
  // taken one byte after the other.
  std::vector<uint8_t> bytes(41);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t length = 0; length <= bytes.size(); ++length)
    for (uint16_t start : {uint16_t{0}, uint16_t{0xBEEF}}) {
      uint16_t expected = start;
      for (size_t i = 0; i < length; ++i) expected = UpdateCrc16(expected, bytes[i]);
      EXPECT_EQ(UpdateCrc16(start, std::span<const uint8_t>(bytes.data(), length)), expected) << length;
    }
}

TEST(HexTextTest, BytesAndFrames) {
  EXPECT_EQ(ByteToHex(0x0A, true), "0A");
  EXPECT_EQ(ByteToHex(0x0A, false), "A");
  EXPECT_EQ(ByteToHex(0xF1, false), "F1");
  const std::vector<uint8_t> frame = {0x10, 0x02, 0x00, 0x20, 0x02, 0x45, 0x01, 0x10, 0x03};
  EXPECT_EQ(FrameHexText(frame, false), " 10 02 00 20 02 45 01 10 03 ");
  EXPECT_EQ(FrameHexText(frame, true), " 10 02 00 20 02 45 01 10 03 ");  // too short to cut

  std::vector<uint8_t> block(40);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(FrameHexText(block, true),
            " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 ~ 26 27 ");
}
