// The worked examples of the frame layouts, byte for byte, in one table.
#include <gtest/gtest.h>

#include <functional>

#include "link/BlockFrames.h"
#include "link/DeviceText.h"
#include "link/Frames.h"
#include "link/LinkTestUtil.h"

namespace {

// Fields not set here, such as the window ones, keep the defaults of TFrameOptions. Kind 0 gives
// the layout that starts 10 02, kind 1 the one that starts 02.
TFrameOptions Options(int protocolKind, bool crc, bool rs485 = false, bool dle = false, bool noReply = false) {
  TFrameOptions o;
  o.protocolKind = protocolKind;
  o.crcCheck = crc;
  o.rs485 = rs485;
  o.flagDlePacket = dle;
  o.flagReplyPacket = noReply;
  return o;
}

// The build step is a function, so a frame is made only when the test reaches its row. The
// expected text is compared as HexOf writes it: upper-case pairs with single spaces between them
// and none at the ends.
struct TFrameCase {
  const char* name;
  std::function<std::vector<uint8_t>()> build;
  std::string expected;
};

std::vector<uint8_t> Bytes(const TFrame& f) { return f.bytes; }

std::vector<uint8_t> Repeat(size_t n, uint8_t b) { return std::vector<uint8_t>(n, b); }

// A block that run-length coding cannot shrink below 900 bytes.
std::vector<uint8_t> Incompressible() {
  std::vector<uint8_t> b(1024);
  // Neighbouring bytes differ by 7 modulo 251, so no two in a row are equal and run-length coding
  // finds no run to shorten.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((i * 7 + 1) % 251);
  return b;
}

const std::vector<TFrameCase>& Cases() {
  static const std::vector<TFrameCase> cases = {
      {"SetPower DLE with CRC", [] { return Bytes(BuildShortFrame(Options(0, true), 0, 0x41, 1)); },
       "10 02 00 40 04 41 01 A5 91 10 03"},
      {"SetPower STX with CRC", [] { return Bytes(BuildShortFrame(Options(1, true), 0, 0x41, 1)); },
       "02 00 00 41 40 04 01 D6 E8 03"},
      {"SetPower DLE no CRC RS485", [] { return Bytes(BuildShortFrame(Options(0, false, true), 0, 0x41, 1)); },
       "10 02 00 00 02 41 01 10 05"},
      {"SetPower STX no CRC RS485", [] { return Bytes(BuildShortFrame(Options(1, false, true), 0, 0x41, 1)); },
       "02 00 00 41 00 02 01 05"},
      {"DisplayControl, no reply expected", [] { return Bytes(BuildShortFrame(Options(0, false, false, false, true), 0, 0x45, 1)); },
       "10 02 00 20 02 45 01 10 03"},
      {"SetPower stuffed flag only, data 0x10 not doubled",
       [] {
         // Flags C0 are 80 for stuffing plus 40 for the CRC. The length byte of a stuffed frame is
         // 0.
         const TFrame f = BuildShortFrame(Options(0, true, false, true), 0, 0x41, 0x10);
         return std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + 7);
       },
       "10 02 00 C0 00 41 10"},
      {"SetClock stuffed", [] {
         // The 10 inside the data goes out as 10 10, while the 10 of the closing 10 03 stays
         // single; that is how a reader tells data from the end.
         return Bytes(BuildDataFrame(Options(0, true, false, true), 1, 0x47, 0, 0, Hex("26 10 13 02 09 30 00")));
       }, "10 02 01 C0 00 47 26 10 10 13 02 09 30 00 C7 29 10 03"},
      {"stuffed frame to address 0x10 doubles the address", [] {
         const TFrame f = BuildDataFrame(Options(0, false, false, true), 0x10, 0x47, 0, 0, Hex("01"));
         return f.bytes;
       }, "10 02 10 10 80 00 47 01 10 03"},
      {"firmware block outside windows always has a CRC", [] {
         // The options ask for no CRC, yet flag 40 is set and the length is 4: command 1, data 1,
         // CRC 2.
         const TFrame f = BuildDataFrame(Options(0, false), 0, 0x9F, 0, 1, Hex("AA"));
         return std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + 5);
       }, "10 02 00 40 04"},
      {"300 data bytes: 13-bit length 303", [] {
         // The length counts command, data and CRC: 1 + 300 + 2 = 303 = 0x12F. Its low byte 2F
         // fills the length byte and the 1 above it goes into the low five bits of the flags,
         // making 40 into 41.
         const TFrame f = BuildDataFrame(Options(0, true), 0, 0x81, 0, 0, Repeat(300, 0x20));
         return std::vector<uint8_t>(f.bytes.begin() + 3, f.bytes.begin() + 5);
       }, "41 2F"},
      {"RleEncode runs of four", [] { return RleEncode(Hex("41 41 41 41 42")); }, "B4 41 04 42"},
      {"RleEncode pairs stay", [] { return RleEncode(Hex("41 41 42")); }, "41 41 42"},
      {"RleEncode marker bytes", [] { return RleEncode(Hex("B4 B4 B4")); }, "B4 B4 B4 B4 B4 B4"},
      {"RleEncode 300 zeros", [] { return RleEncode(Repeat(300, 0)); }, "B4 00 FF B4 00 2D"},
      {"compressed 1024-byte block of one value", [] { return BlockPayload(Repeat(1024, 0x55), true); },
       "0F 00 B4 55 FF B4 55 FF B4 55 FF B4 55 FF B4 55 04"},
      {"incompressible block goes raw after 00 04", [] {
         // 00 04 is 1024 with the low byte first, the full block size; 01 is the block's own first
         // byte, (0 * 7 + 1) % 251.
         const std::vector<uint8_t> p = BlockPayload(Incompressible(), true);
         return std::vector<uint8_t>(p.begin(), p.begin() + 3);
       }, "00 04 01"},
      {"ToDeviceText of AB and a Hangul syllable", [] {
         // Each UTF-16 unit goes low byte first, so U+D55C becomes 5C D5; the unused rest of the
         // field is zero.
         const TDeviceText t = ToDeviceText(QString::fromUtf8("AB한"));
         return std::vector<uint8_t>(t.begin(), t.begin() + 8);
       }, "41 00 42 00 5C D5 00 00"},
      {"schedule frame stays a DLE frame under STX", [] {
         // Length 5 is the command, two field bytes and two data bytes. The last number passed, 3,
         // goes out before the 1.
         const TFrame f = BuildScheduleFrame(Options(1, false), false, 2, 0x91, 1, 3, Hex("AB CD"));
         return f.bytes;
       }, "10 02 02 00 05 91 03 01 AB CD 10 03"},
      {"image block ends 10 03 on RS485", [] {
         // Image blocks keep the 10 03 end even with the RS-485 option set, unlike the file block
         // in the next row.
         const TFrame f = BuildImageBlockFrame(Options(0, false, true), false, 0, 0, 0x93, 0, 1, 2, 5, Hex("00"), {});
         return std::vector<uint8_t>(f.bytes.end() - 2, f.bytes.end());
       }, "10 03"},
      {"file block ends 10 05 on RS485", [] {
         const TFrame f = BuildFileBlockFrame(Options(0, false, true), false, 0, 0x92, 0, 1, 2, 5, Hex("00"), {});
         return std::vector<uint8_t>(f.bytes.end() - 2, f.bytes.end());
       }, "10 05"},
  };
  return cases;
}

}  // namespace

TEST(FramesTest, WorkedExamplesByteForByte) {
  for (const TFrameCase& c : Cases()) EXPECT_EQ(HexOf(c.build()), c.expected) << c.name;
}

// Ten blocks in windows of four make windows of 4, 4 and 2. The first value is the size of the
// block's window, the second its place there: block 9 gives 2 and 1. Each string collects one
// digit per block.
TEST(FramesTest, WindowPrefixCountsAndPlaces) {
  std::string n10, i10, n8;
  for (int b = 0; b < 10; ++b) {
    n10 += std::to_string(WindowPrefixOf(b, 10, 4).first);
    i10 += std::to_string(WindowPrefixOf(b, 10, 4).second);
  }
  for (int b = 0; b < 8; ++b) n8 += std::to_string(WindowPrefixOf(b, 8, 4).first);
  EXPECT_EQ(n10, "4444444422");
  EXPECT_EQ(i10, "0123012301");
  EXPECT_EQ(n8, "44444444");

  // The CRC is asked for here, but a windowed frame goes without one, so its flags read 00.
  TFrameOptions o = Options(0, true);
  o.windowedTransfer = true;
  o.windowBlockCount = 4;
  const TFrame f = BuildDataFrame(o, 0, 0x9F, 9, 10, Hex("01 02"));
  EXPECT_EQ(HexOf(std::span(f.bytes).first(9)), "51 4B 5A 02 01 10 02 00 00");  // "QKZ", n 2, i 1, flags without CRC
  o.windowBlockCount = 8;
  // With windows of eight, block 3 of 10 lies in a full first window, hence 08 03. The single data
  // byte is padded to a whole 1024-byte block.
  const TFrame file = BuildFileBlockFrame(o, false, 0, 0x92, 0, 3, 10, 3, Hex("00"), {});
  EXPECT_EQ(HexOf(std::span(file.bytes).first(8)), "51 4B 5A 08 03 10 02 00");
  EXPECT_EQ(file.bytes.size(), 5u + 2 + 4 + 9 + 1024 + 2);  // prefix, start, header, fields, block, end: no CRC
}

TEST(FramesTest, BlockFramesCarryNamesOnlyInTheirFirstBlock) {
  const TDeviceText name = ToDeviceText("A.frm");
  const TFrameOptions o = Options(0, true);
  struct TCase { uint8_t command; int block; size_t dataBytes; };
  // Header: start 2, address, flags, length, command; then 9 fields, [70 name], 1024 block, CRC 2, end 2.
  for (const TCase& c : {TCase{0x92, 0, 1024 + 70}, TCase{0x92, 1, 1024}, TCase{0x58, 0, 1024}, TCase{0x57, 0, 1024 + 70}}) {
    // The name is passed every time, so the size alone shows whether the builder used it: 0x92 and
    // 0x57 carry its 70 bytes in block 0, 0x58 does not.
    const TFrame f = BuildFileBlockFrame(o, false, 0, c.command, 0, c.block, 2, 0, Repeat(1024, 1), name);
    EXPECT_EQ(f.bytes.size(), 6 + 9 + c.dataBytes + 4) << int(c.command) << " block " << c.block;
  }
  // A font block of 512 bytes goes padded to 1024, and a longer one is cut: never over-read.
  const TFrame font = BuildFontBlockFrame(o, false, 0, 1, 0, 1, 0, 1, Repeat(512, 7));
  EXPECT_EQ(font.bytes.size(), 6u + 9 + 1024 + 4);
  // The block starts at index 15, so index 526 holds the last byte given and 527 the first byte of
  // padding.
  EXPECT_EQ(font.bytes[6 + 9 + 511], 7);
  EXPECT_EQ(font.bytes[6 + 9 + 512], 0);
}

TEST(FramesTest, FrameThatCannotDescribeItsLengthIsNotBuilt) {
  // Thirteen bits hold at most 8191, which is command 1 + data 8188 + CRC 2. One more data byte
  // makes 8192, and the builder returns an empty frame instead of one with a wrong length.
  EXPECT_FALSE(BuildDataFrame(Options(0, true), 0, 0x81, 0, 0, Repeat(8188, 0)).empty());
  EXPECT_TRUE(BuildDataFrame(Options(0, true), 0, 0x81, 0, 0, Repeat(8189, 0)).empty());
}

TEST(FramesTest, RecordFramesFollowTheLayoutAndStuffing) {
  const std::vector<uint8_t> rec(11, 0x10);
  const TFrame t = BuildTextRecordFrame(Options(1, false, false, true), 0, 'T', rec, Hex("41"), Hex("01"));
  // STX layout, stuffed: length byte 0, every 0x10 doubled.
  EXPECT_EQ(HexOf(std::span(t.bytes).first(6)), "02 00 00 54 80 00");
  // Six header bytes, the 11 record bytes doubled to 22, the two one-byte parts, and the single
  // end byte 03; there is no CRC.
  EXPECT_EQ(t.bytes.size(), 6u + 22 + 2 + 1);
  const TFrame u = BuildServerDataFrame(Options(0, true), 0, Hex("01 02 03 04 05 06 07 08"), Hex("41 42"), Hex("09 09 09"), Hex("43"));
  // The fixed 12 is the command byte plus the eight-byte and three-byte parts; "41 42" and "43"
  // are the variable ones.
  EXPECT_EQ(u.bytes[4], 12 + 2 + 1 + 2);  // 12 + first + second, with the CRC
}

TEST(FramesTest, DeviceTextRoundTripAndFittedNames) {
  const TDeviceText t = ToDeviceText(QString(40, 'x'));
  // Characters take two bytes, so the 35th starts at offset 68 of the 70-byte field; the other
  // five of the 40 are cut.
  EXPECT_EQ(t[68], 'x');  // 35 characters fill the field
  EXPECT_EQ(FromDeviceText(t, 70), QString(35, 'x'));
  const std::vector<uint8_t> a = Hex("41 00");
  EXPECT_EQ(FromDeviceText(a, 1), "A");  // an odd length takes the high byte after the range
  EXPECT_EQ(FromDeviceText(ToDeviceText(QString::fromUtf8("가나.frm")), 70), QString::fromUtf8("가나.frm"));
  const QString longName = QString(36, 'n') + ".frm";
  // The name has 40 characters. The extension is kept and the stem cut to 30, so with the "~" it
  // comes to 30 + 1 + 4 = 35, just what the field holds.
  EXPECT_EQ(FitDeviceFileName(longName), QString(30, 'n') + "~.frm");
  EXPECT_EQ(FitDeviceFileName(longName).size(), 35);
}
