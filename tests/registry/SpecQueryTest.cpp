/*
 * Checks how BuildSpecQuery turns program settings and the board's firmware version into a
 * six-byte query, and which colour depths BoardDepthMatches accepts together. The tests fill a
 * TSpecQueryInputs, build the query and compare single fields or the whole payload.
 */
#include <gtest/gtest.h>

#include "registry/SpecQuery.h"

// The second and third parts together form the minor byte, and a fourth is ignored: "7" and "6"
// give 0x76. With "10" and "2" the result is 0x02, the low byte of hexadecimal 102. Parts that are
// not hexadecimal give 0.
TEST(SpecQueryTest, VersionPartsAreSentAsHexadecimalDigits) {
  struct Case {
    QStringList parts;
    int major;
    int minor;
  } cases[] = {{{"6", "7", "6", "0"}, 0x06, 0x76}, {{"5", "3", "2"}, 0x05, 0x32}, {{"6", "10", "2"}, 0x06, 0x02},
               {{"x", "7", "g"}, 0x00, 0x00},     {{}, 0x00, 0x00},              {{"12", "0", "0"}, 0x12, 0x00}};
  for (const Case& c : cases) {
    TSpecQueryInputs in;
    in.versionParts = c.parts;
    TSpecQuery q = BuildSpecQuery(in);
    EXPECT_EQ(q.VersionMajor, c.major) << c.parts.join('.').toStdString();
    EXPECT_EQ(q.VersionMinor, c.minor) << c.parts.join('.').toStdString();
  }
}

// Mode 'C' needs imageComp set, neverCompress clear and firmware of at least 6.25. Window blocks
// depend on firmware alone and start at 6.3, so 6.29 compresses but still sends 0 blocks.
TEST(SpecQueryTest, FirmwareDecidesCompressionAndWindowBlocks) {
  struct Case {
    float firmware;
    bool imageComp;
    bool neverCompress;
    char mode;
    int blocks;
  } cases[] = {{6.24f, true, false, 'N', 0}, {6.25f, true, false, 'C', 0}, {6.29f, true, false, 'C', 0},
               {6.3f, true, false, 'C', 8},  {6.3f, false, false, 'N', 8}, {6.5f, true, true, 'N', 8},
               {0.f, true, false, 'N', 0}};
  for (const Case& c : cases) {
    TSpecQueryInputs in;
    in.programType = 8;
    in.imageComp = c.imageComp;
    in.neverCompress = c.neverCompress;
    in.firmwareVersion = c.firmware;
    in.blockCount = 8;
    TSpecQuery q = BuildSpecQuery(in);
    EXPECT_EQ(q.CompressMode, c.mode) << c.firmware;
    EXPECT_EQ(q.WindowBlocks, c.blocks) << c.firmware;
  }
}

TEST(SpecQueryTest, PayloadBytesInOrder) {
  TSpecQueryInputs in;
  in.programType = 24;
  in.versionParts = {"6", "7", "6", "0"};
  // Above both firmware thresholds, so the mode and block bytes are both filled.
  in.firmwareVersion = 6.52f;
  in.imageComp = true;
  in.blockCount = 0x104;  // low byte only
  std::array<quint8, 6> expected = {0xF1, 24, 0x06, 0x76, 'C', 0x04};
  EXPECT_EQ(BuildSpecQuery(in).Bytes(), expected);
}

// Depths 3 and 8 match each other in either direction; the other depths tested match only
// themselves.
TEST(SpecQueryTest, DepthCheck) {
  struct Case {
    int program;
    int board;
    bool matches;
  } cases[] = {{3, 8, true}, {8, 3, true}, {3, 2, false}, {8, 24, false}, {2, 2, true},
               {2, 3, false}, {24, 24, true}, {24, 8, false}};
  for (const Case& c : cases) EXPECT_EQ(BoardDepthMatches(c.program, c.board), c.matches) << c.program << "/" << c.board;
}
