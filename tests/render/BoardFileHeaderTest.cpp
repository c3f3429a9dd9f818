/*
 * Checks the 16-byte header in front of a file's frames: its byte layout, the round trip through
 * Serialize and Parse, and the checks that refuse a header before its frames are used. Each test
 * builds a header with ForFrames and bends one property at a time. The checks return a bool and
 * fill the error text only on refusal.
 */
#include <gtest/gtest.h>

#include "render/BoardFileHeader.h"

using namespace render;

TEST(BoardFileHeader, SerializesTheAnimationLayout) {
  TBoardFileHeader h = TBoardFileHeader::ForFrames(20, 96, 32, 8);
  // The 16-bit fields are little-endian: 20 frames become 14 00, width 96 becomes 60 00.
  EXPECT_EQ(h.Serialize(), QByteArray::fromHex("01fd" "1400" "6000" "2000" "08" "18" "01" "4e" "00000000"));
  EXPECT_EQ(h.FrameSize(), 3072);
}

TEST(BoardFileHeader, ParsesWhatItWrites) {
  TBoardFileHeader h = TBoardFileHeader::ForFrames(513, 3840, 512, 24);
  h.FrameRate = 15;
  h.FormatCode = 11;
  h.Extra = {1, 2, 3, 4};
  TBoardFileHeader back;
  ASSERT_TRUE(TBoardFileHeader::Parse(h.Serialize(), back));
  EXPECT_EQ(back.Serialize(), h.Serialize());
  EXPECT_TRUE(back.HasMagic());
  // One byte short of a full header.
  EXPECT_FALSE(TBoardFileHeader::Parse(QByteArray(15, '\0'), back));
}

TEST(BoardFileHeader, FramesMustFitTheFile) {
  TBoardFileHeader h = TBoardFileHeader::ForFrames(2, 96, 32, 2);  // 2 x 768 bytes
  struct Case {
    qint64 length;
    // Two frames need 1536 bytes after the 16-byte header, so an exact fit passes and one byte
    // less fails.
    bool ok;
  } cases[] = {{16 + 1536, true}, {16 + 1535, false}, {0, false}};
  for (const Case& c : cases) {
    QString error;
    EXPECT_EQ(CheckFramesFit(h, 16, c.length, &error), c.ok) << c.length;
    EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
  }
  TBoardFileHeader bad = h;
  bad.Magic = {0, 0};
  QString error;
  // At 1 MiB the length cannot be the cause, so the magic alone refuses it.
  EXPECT_FALSE(CheckFramesFit(bad, 16, 1 << 20, &error));
  TBoardFileHeader empty = TBoardFileHeader::ForFrames(1, 0, 32, 2);
  EXPECT_FALSE(CheckFramesFit(empty, 16, 1 << 20, &error));
}

// Sizes a header's 16-bit fields can claim are counted in 64 bits; frames larger than any board
// are refused whatever the file's length.
TEST(BoardFileHeader, FrameSizesPastAnyBoardAreCountedAndRefused) {
  const TBoardFileHeader square = TBoardFileHeader::ForFrames(1, 65535, 65535, 3);
  // The cast comes before the multiplication because 4294836225 overflows a signed 32-bit int.
  EXPECT_EQ(square.FrameSize(), qint64(65535) * 65535);  // past 4 GB, not 0
  const struct {
    int width, height, boardHeights;
    bool ok;
  } cases[] = {{3840, 512, 1, true}, {3856, 512, 1, false}, {3840, 528, 1, false},
               {3840, 1536, 3, true}, {3840, 1552, 3, false}, {65535, 65535, 3, false}};
  for (const auto& c : cases) {
    const TBoardFileHeader h = TBoardFileHeader::ForFrames(1, c.width, c.height, 3);
    QString error;
    EXPECT_EQ(CheckFrameSizes(h, 16, qint64(1) << 40, c.boardHeights, &error), c.ok) << c.width << " x " << c.height;
    EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
  }
  QString error;
  EXPECT_FALSE(CheckFramesFit(square, 16, qint64(1) << 40, &error));
}
