/*
 * Checks how pictures become the packed bytes of an LED board frame and how those bytes become
 * pixels again. EncodeBoardFrame packs a region of a picture at depth 2, 3, 8 or 24, and
 * DecodeBoardFrame and PaintBoardFrame go the other way; the first tests pin exact bytes and
 * colours. Painting is then compared with a plain LED-by-LED painter kept here, and encoding is
 * compared between picture formats and between wide and plain steps. The TBoardBuffer tests run
 * both directions through one held buffer, which has to be filled before it is drawn and is told
 * the depth and board size again at each drawing.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <optional>

#include "render/BoardPixelBuffer.h"

using namespace render;

namespace {

// The fill is needed even for a black picture, because a new QImage has uninitialised pixels.
QImage Picture(int width, int height, QRgb fill = qRgb(0, 0, 0)) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

QImage Row(std::initializer_list<QRgb> pixels) {
  QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_RGB32);
  int x = 0;
  for (QRgb p : pixels) image.setPixel(x++, 0, p);
  return image;
}

// An empty frame gives 0 as well, the same value as a frame whose first pixels are dark.
quint8 FirstByte(const QImage& picture, int depth, bool swap = false, quint8 changeColor = 0) {
  QByteArray frame = EncodeBoardFrame(picture, 0, 0, picture.width(), picture.height(), depth, {swap, changeColor});
  return frame.isEmpty() ? 0 : quint8(frame[0]);
}

}  // namespace

// 96 x 32 is 3072 LEDs: four to a byte at depth 2 (768), one byte each at depths 3 and 8, three
// bytes each at 24 (9216). The unlisted depth 5 is sized like 24, and a width or height of zero or
// less gives 0.
TEST(BoardFrameSize, FollowsTheDepth) {
  struct Case {
    int width, height, depth, bytes;
  } cases[] = {
      {96, 32, 2, 768}, {96, 32, 3, 3072}, {96, 32, 8, 3072}, {96, 32, 24, 9216}, {96, 32, 5, 9216},
      {0, 32, 2, 0},    {96, -1, 8, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoardFrameSize(c.width, c.height, c.depth), c.bytes) << c.width << "x" << c.height << " d" << c.depth;
}

// A channel lights its LED from 120 upwards, so 119 stays dark. Red is bit 0 and green bit 1,
// exchanged by swap; blue has no bit, so pure blue packs as 0.
TEST(BoardPixelPacking, TwoColourThresholdsAndBits) {
  struct Case {
    QRgb pixel;
    bool swap;
    quint8 byte;
  } cases[] = {
      {qRgb(120, 0, 0), false, 0x01}, {qRgb(119, 0, 0), false, 0x00}, {qRgb(255, 255, 0), false, 0x03},
      {qRgb(0, 0, 255), false, 0x00}, {qRgb(0, 200, 0), false, 0x02}, {qRgb(200, 0, 0), true, 0x02},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstByte(Row({c.pixel}), 2, c.swap), c.byte) << std::hex << c.pixel;
}

// The first pixel takes the lowest two bits: red 1, green 2 << 2, yellow 3 << 4 and black 0 add up
// to 0x39. With swap, red is 2 and green is 1, so the sum is 2 + 4 + 0x30 = 0x36.
TEST(BoardPixelPacking, FourTwoColourPixelsShareOneByte) {
  QImage row = Row({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 0)});
  EXPECT_EQ(FirstByte(row, 2), 0x39);
  EXPECT_EQ(FirstByte(row, 2, true), 0x36);
}

// Depths 3 and 8 pack alike: the top three bits of red go to bits 0-2, the top three of green to
// bits 3-5 and the top two of blue to bits 6-7. So red 224 gives 7 and blue 192 gives 0xC0.
TEST(BoardPixelPacking, OneBytePerPixelDepths) {
  struct Case {
    QRgb pixel;
    quint8 byte;
  } cases[] = {
      {qRgb(255, 255, 255), 0xFF}, {qRgb(224, 0, 0), 0x07}, {qRgb(0, 224, 0), 0x38}, {qRgb(0, 0, 192), 0xC0},
  };
  for (int depth : {3, 8})
    for (const Case& c : cases) EXPECT_EQ(FirstByte(Row({c.pixel}), depth), c.byte) << depth << " " << std::hex << c.pixel;
}

// The limit itself is dropped: with 30, red 30 becomes 0 while green 31 passes unchanged. Left
// out, the limit drops nothing here, and red 30 is kept as 1e.
TEST(BoardPixelPacking, FullColourDropsChannelsAtOrBelowChangeColor) {
  QImage row = Row({qRgb(30, 31, 200)});
  QByteArray frame = EncodeBoardFrame(row, 0, 0, 1, 1, 24, {false, 30});
  EXPECT_EQ(frame, QByteArray::fromHex("001fc8"));
  EXPECT_EQ(EncodeBoardFrame(row, 0, 0, 1, 1, 24), QByteArray::fromHex("1e1fc8"));
}

TEST(BoardPixelPacking, RegionOutsideThePictureIsDark) {
  // Only LEDs 2 and 3 of the region fall on the picture, so the byte is 1 << 4 | 1 << 6 = 0x50.
  QImage red = Picture(4, 1, qRgb(255, 0, 0));
  // Two pixels of the region lie left of the picture.
  EXPECT_EQ(EncodeBoardFrame(red, -2, 0, 4, 1, 2), QByteArray::fromHex("50"));
  // A null picture still yields a frame of full size, all dark, not an empty one.
  EXPECT_EQ(EncodeBoardFrame(QImage(), 0, 0, 4, 1, 8), QByteArray(4, '\0'));
}

TEST(BoardPixelPacking, ReadsOtherPictureFormats) {
  QImage rgb888(1, 1, QImage::Format_RGB888);
  rgb888.setPixel(0, 0, qRgb(224, 0, 192));
  EXPECT_EQ(FirstByte(rgb888, 8), 0xC7);
  // An Indexed8 pixel holds a place in the colour table, so the encoder has to look the colour up
  // to get the same 0xC7 (red 7, blue 0xC0).
  QImage indexed = rgb888.convertToFormat(QImage::Format_Indexed8);
  EXPECT_EQ(FirstByte(indexed, 8), 0xC7);
}

// Depth 8 puts the kept bits back in place without stretching them to 255, so 0xFF decodes to 224,
// 224, 192. With swap, the low bits 01 of 0x39 mean green instead of red.
TEST(BoardPixelDrawing, DecodesEachDepth) {
  EXPECT_EQ(DecodeBoardFrame(QByteArray("\xFF", 1), 1, 1, 8).pixel(0, 0), qRgb(224, 224, 192));
  EXPECT_EQ(DecodeBoardFrame(QByteArray::fromHex("0a1400"), 1, 1, 24).pixel(0, 0), qRgb(10, 20, 0));
  QImage two = DecodeBoardFrame(QByteArray("\x39", 1), 4, 1, 2);
  EXPECT_EQ(two.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(two.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(two.pixel(2, 0), qRgb(255, 255, 0));
  EXPECT_EQ(two.pixel(3, 0), qRgb(0, 0, 0));
  EXPECT_EQ(DecodeBoardFrame(QByteArray("\x39", 1), 4, 1, 2, true).pixel(0, 0), qRgb(0, 255, 0));
}

// The masks leave only the bits that depth 8 can hold (three of red, three of green, two of blue).
// Other colours would lose their low bits there and the pictures would differ.
TEST(BoardPixelDrawing, RoundTripKeepsBoardColours) {
  QImage picture = Picture(96, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) picture.setPixel(x, y, qRgb((x * 7) & 0xE0, (y * 9) & 0xE0, (x + y) & 0xC0));
  for (int depth : {8, 24}) {
    QByteArray frame = EncodeBoardFrame(picture, 0, 0, 96, 32, depth);
    EXPECT_EQ(DecodeBoardFrame(frame, 96, 32, depth), picture) << depth;
  }
}

TEST(BoardPixelDrawing, ShortFrameLeavesTheRestBlack) {
  QImage image = DecodeBoardFrame(QByteArray(2, '\xFF'), 4, 1, 8);
  EXPECT_EQ(image.pixel(1, 0), qRgb(224, 224, 192));
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(BoardPixelDrawing, ZoomedBlocksClippedAndOverWhatIsThere) {
  // Two LEDs of depth 24: black, then red; drawn at zoom 3 from LED x -1 into a grey target.
  struct TCase { const char* what; bool keepUnderBlack; QRgb underBlack; };
  const TCase cases[] = {{"black paints", false, qRgb(0, 0, 0)}, {"black keeps", true, qRgb(50, 50, 50)}};
  for (const TCase& c : cases) {
    QImage target(8, 4, QImage::Format_RGB32);
    target.fill(qRgb(50, 50, 50));
    const QByteArray frame = QByteArray::fromHex("000000" "ff0000" "000000" "ff0000");
    PaintBoardFrame(target, frame, 0, 2, 2, 24, false, 1, 0, 3, c.keepUnderBlack);
    EXPECT_EQ(target.pixel(2, 0), qRgb(50, 50, 50)) << c.what;  // left of the frame
    EXPECT_EQ(target.pixel(3, 0), c.underBlack) << c.what;
    EXPECT_EQ(target.pixel(6, 2), qRgb(255, 0, 0)) << c.what;
    EXPECT_EQ(target.pixel(7, 3), qRgb(255, 0, 0)) << c.what;  // the second row, cut at the bottom
    EXPECT_EQ(target.pixel(5, 3), c.underBlack) << c.what;
  }
  // A frame shorter than its size paints what it has.
  QImage target(4, 1, QImage::Format_RGB32);
  target.fill(qRgb(50, 50, 50));
  // Three bytes make one LED out of four. The others keep the grey of the target, whereas
  // DecodeBoardFrame starts from black.
  PaintBoardFrame(target, QByteArray::fromHex("ff0000"), 0, 4, 1, 24, false, 0, 0, 1);
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(1, 0), qRgb(50, 50, 50));
}

// What one LED of a frame looks like, read byte by byte: its colour, or nothing where the frame
// leaves it unpainted (an unlit two-colour LED, the bytes ran out, or dark over a picture).
std::optional<QRgb> ReferenceLed(const QByteArray& frame, qsizetype index, int depth, bool swap, bool keepUnderBlack) {
  // The cast keeps bytes from 0x80 upwards positive; where char is signed they would otherwise be
  // sign-extended before the shifts.
  const auto byte = [&](qsizetype at) { return static_cast<uchar>(frame[at]); };
  QRgb rgb = 0;
  if (depth == 2) {
    if (index / 4 >= frame.size()) return std::nullopt;
    // LED 5, for example, is in byte 1 (5 / 4) at bits 2 and 3 (shift 2 x (5 % 4) = 2).
    const int bits = (byte(index / 4) >> (2 * (index % 4))) & 3;
    const bool red = swap ? bits & 2 : bits & 1, green = swap ? bits & 1 : bits & 2;
    // An unlit two-colour LED is left unpainted whatever keepUnderBlack says, so that flag matters
    // only at the other depths.
    if (!red && !green) return std::nullopt;
    rgb = qRgb(red ? 255 : 0, green ? 255 : 0, 0);
  } else if (depth == 8) {
    if (index >= frame.size()) return std::nullopt;
    const uchar b = byte(index);
    rgb = qRgb((b & 7) << 5, ((b >> 3) & 7) << 5, b & 0xC0);
  } else {
    // An LED needs all three of its bytes. With 50 of the 999 bytes cut, 949 remain: LED 316 has
    // only its first byte and is not painted. Depth 3 would also land here although it takes one
    // byte per LED, so the cases must keep to 2, 8 and 24.
    if (3 * index + 2 >= frame.size()) return std::nullopt;
    rgb = qRgb(byte(3 * index), byte(3 * index + 1), byte(3 * index + 2));
  }
  // qRgb sets the alpha byte to 255, so it is masked off before the comparison with black.
  if (keepUnderBlack && (rgb & 0xFFFFFFu) == 0) return std::nullopt;
  return rgb;
}

// Every LED's block painted one pixel at a time, clipped to the target.
QImage ReferencePaint(QImage target, const QByteArray& frame, int width, int height, int depth, bool swap, int x,
                      int y, int zoom, bool keepUnderBlack) {
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      // LEDs are counted straight through the rows without padding. At depth 2 and 37 LEDs wide,
      // row 1 begins at LED 37, which is bits 2 and 3 of byte 9.
      const std::optional<QRgb> led = ReferenceLed(frame, qsizetype(row) * width + col, depth, swap, keepUnderBlack);
      if (!led) continue;
      for (int py = zoom * (y + row); py < zoom * (y + row + 1); ++py)
        for (int px = zoom * (x + col); px < zoom * (x + col + 1); ++px)
          if (target.rect().contains(px, py)) target.setPixel(px, py, *led);
    }
  return target;
}

TEST(BoardPixelDrawing, PaintsAsLedByLedAtEveryZoomPlaceAndDepth) {
  // 37 x 9 LEDs: dark rows, half-lit rows and fully lit rows, drawn inside, across each edge and
  // from a frame cut short, over a grey target.
  constexpr int kWidth = 37, kHeight = 9;
  struct TCase {
    int depth, x, y, zoom;
    bool keepUnderBlack, swap;
    int cutBytes;  // bytes missing from the end of the frame
  };
  const TCase cases[] = {
      {24, 0, 0, 1, false, false, 0}, {24, 1, 1, 2, false, false, 0}, {24, 2, 0, 3, true, false, 0},
      {24, -3, -2, 2, false, false, 0}, {24, 20, 3, 2, true, false, 0}, {24, 0, 0, 2, false, false, 50},
      {24, 0, 0, 2, true, false, 50},   {8, 1, 0, 2, false, false, 0},  {8, -5, 2, 1, true, false, 0},
      {8, 0, 0, 3, true, false, 7},     {2, 0, 0, 2, false, false, 0},  {2, 3, -1, 2, false, true, 0},
      {2, -1, 0, 1, true, false, 3},    {24, 0, 0, 4, true, false, 0},  {8, 0, 0, 2, false, false, 0},
  };
  for (const TCase& c : cases) {
    QByteArray frame(BoardFrameSize(kWidth, kHeight, c.depth), '\0');
    // Exact at depths 8 and 24 (37 and 111 bytes). At depth 2 a row is 9.25 bytes and this gives
    // 9, so the dark and lit patterns drift a little against the real rows.
    const qsizetype rowBytes = std::max<qsizetype>(1, frame.size() / kHeight);
    for (qsizetype i = 0; i < frame.size(); ++i) {
      const qsizetype row = i / rowBytes;
      // The single lit byte at the end of row 3 catches a painter that takes a row for dark
      // without looking at all of it.
      if (row % 3 == 0 && !(row == 3 && i % rowBytes == rowBytes - 1)) continue;  // dark, row 3 but its last byte
      if (row % 3 == 1 && (i / 5) % 2 == 0) continue;                              // a row lit in runs
      // The value runs from 1 to 255, so a byte meant to be lit is never 0.
      frame[i] = static_cast<char>(1 + (i * 37) % 255);
    }
    frame.chop(c.cutBytes);
    // The target is 81 x 23. A frame at zoom 2 from 0, 0 takes 74 x 18 and leaves a margin, while
    // zooms 3 and 4 run over the right and bottom edges.
    QImage target(2 * kWidth + 7, 2 * kHeight + 5, QImage::Format_RGB32);
    target.fill(qRgb(50, 60, 70));
    // This has to come before PaintBoardFrame, which draws into target itself; the reference works
    // on its own copy and leaves target grey.
    const QImage expected =
        ReferencePaint(target, frame, kWidth, kHeight, c.depth, c.swap, c.x, c.y, c.zoom, c.keepUnderBlack);
    PaintBoardFrame(target, frame, 0, kWidth, kHeight, c.depth, c.swap, c.x, c.y, c.zoom, c.keepUnderBlack);
    EXPECT_EQ(target, expected) << "depth " << c.depth << " at " << c.x << "," << c.y << " zoom " << c.zoom
                                << " keep " << c.keepUnderBlack << " cut " << c.cutBytes;
  }
}

// gtest builds a new fixture for each test, so a test may change settings without touching the
// others. Those that do so change them before constructing the buffer.
class BoardBufferTest : public ::testing::Test {
 protected:
  TBoardPixelSettings settings{6, 2, 0, 0, 1};
};

TEST_F(BoardBufferTest, ConvertsBoardRegions) {
  TBoardBuffer buffer(settings);
  QImage picture = Picture(200, 40, qRgb(255, 255, 0));
  for (int depth : {2, 3, 8, 24}) {
    // The last two arguments are module rows and columns of 16 LEDs each: 2 and 6 make the 96 x 32
    // frame expected below.
    ASSERT_TRUE(buffer.ImageToBoardBuffer(picture, 0, 0, depth, 0, 2, 6));
    EXPECT_EQ(buffer.BoardBufferSize(), BoardFrameSize(96, 32, depth));
  }
  // Unlike EncodeBoardFrame, the buffer refuses a null picture, and it drops the frame of the
  // previous call.
  EXPECT_FALSE(buffer.ImageToBoardBuffer(QImage(), 0, 0, 2, 0, 2, 6));
  EXPECT_EQ(buffer.BoardBufferSize(), 0);
}

TEST_F(BoardBufferTest, StretchOrCopyIntoABlackArea) {
  TBoardBuffer buffer(settings);
  QImage small = Picture(4, 4, qRgb(255, 0, 0));
  // Without stretching, the 4 x 4 picture stays in the top-left corner: 3, 3 is its last pixel and
  // 4, 4 is already black. Red 255 comes back as 224 because of depth 8.
  ASSERT_TRUE(buffer.StretchImageToBoardBuffer(small, 0, 0, false, 8, 0, 8, 8));
  QImage copied = DecodeBoardFrame(buffer.BoardBuffer(), 8, 8, 8);
  EXPECT_EQ(copied.pixel(3, 3), qRgb(224, 0, 0));
  EXPECT_EQ(copied.pixel(4, 4), qRgb(0, 0, 0));
  ASSERT_TRUE(buffer.StretchImageToBoardBuffer(small, 0, 0, true, 8, 0, 8, 8));
  EXPECT_EQ(DecodeBoardFrame(buffer.BoardBuffer(), 8, 8, 8).pixel(7, 7), qRgb(224, 0, 0));
}

TEST_F(BoardBufferTest, ModeZeroAddsOnlyLitTwoColourPixels) {
  TBoardBuffer buffer(settings);
  QImage picture = Picture(96, 32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  ASSERT_TRUE(buffer.ImageToBoardBuffer(picture, 0, 0, 2, 0, 2, 6));

  QImage target = Picture(100, 40, qRgb(0, 0, 255));
  // Mode 0 draws over the target as it is: its size stays and unlit LEDs leave the blue visible.
  buffer.DrawBoardBuffer(target, 0, 2, 0, 2, 6, 0);
  EXPECT_EQ(target.size(), QSize(100, 40));
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 255));

  // Mode 1 gives the target the size of the board and a black ground, so the blue is gone.
  buffer.DrawBoardBuffer(target, 0, 2, 1, 2, 6, 0);
  EXPECT_EQ(target.size(), QSize(96, 32));
  EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
}

TEST_F(BoardBufferTest, PreviewZoomPaintsBlocks) {
  settings.PreviewZoom = 3;
  TBoardBuffer buffer(settings);
  QImage picture = Picture(96, 32);
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  ASSERT_TRUE(buffer.ImageToBoardBuffer(picture, 0, 0, 2, 0, 2, 6));
  QImage target;
  buffer.DrawBoardBuffer(target, 0, 2, 1, 2, 6, 0);
  ASSERT_EQ(target.size(), QSize(288, 96));
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 6; ++x) EXPECT_EQ(target.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;
  EXPECT_EQ(target.pixel(6, 0), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(3, 3), qRgb(0, 0, 0));
}

TEST_F(BoardBufferTest, OffsetModesDrawOneFrameOfMany) {
  TBoardBuffer buffer(settings);
  const int frame = BoardFrameSize(96, 32, 8);
  QByteArray frames(2 * frame, '\0');
  frames[frame] = '\x07';  // second frame, first pixel red
  buffer.SetBoardBuffer(frames);
  for (quint8 mode : {quint8(4), quint8(103), quint8(255)}) {
    QImage target;
    // The offset is in bytes: 3072 skips the first frame. Zoom 2 sizes the target to 192 x 64, yet
    // the LEDs are painted one pixel each.
    buffer.DrawBoardBufferZoomed(target, frame, 2, 8, mode, 2, 6, 0);
    EXPECT_EQ(target.size(), QSize(192, 64)) << int(mode);
    EXPECT_EQ(target.pixel(0, 0), qRgb(224, 0, 0)) << int(mode);
    EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0)) << int(mode);  // zoom 1 in these modes
  }
  // An offset past the buffer draws nothing rather than reading beyond it.
  QImage target;
  // The buffer ends at 6144 bytes and this offset is 9216.
  buffer.DrawBoardBufferZoomed(target, 3 * frame, 1, 8, 4, 2, 6, 0);
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(BoardBufferTest, SwappedBoardsDrawBack) {
  settings.FlagRedGrnReverse = 1;
  TBoardBuffer buffer(settings);
  QImage picture = Row({qRgb(255, 0, 0)});
  ASSERT_TRUE(buffer.StretchImageToBoardBuffer(picture, 0, 0, false, 2, 1, 1, 4));
  // On a swapped board red is stored in bit 1. Drawing applies the same setting, so the LED comes
  // out red again.
  EXPECT_EQ(quint8(buffer.BoardBuffer()[0]), 0x02);
  QImage target = Picture(96, 32);
  buffer.DrawBoardBuffer(target, 0, 2, 0, 2, 6, 0);
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(BoardPixelPacking, PictureFormatsGiveTheSameFrames) {
  // 24-bit pictures take their own faster roads; they must give what 32-bit ones give.
  QImage rgb32(100, 6, QImage::Format_RGB32);
  for (int y = 0; y < rgb32.height(); ++y)
    for (int x = 0; x < rgb32.width(); ++x) rgb32.setPixel(x, y, qRgb((x * 37) & 0xFF, (x * y * 11) & 0xFF, (y * 53) & 0xFF));
  const QImage rgb888 = rgb32.convertToFormat(QImage::Format_RGB888);
  // The regions lie inside the picture, reach past its left, top and bottom edges, end exactly at
  // its right edge (10 + 90 = 100), or have widths such as 6 and 99 that do not fill whole bytes
  // at depth 2.
  struct Region {
    int x, y, w, h;
  } regions[] = {{0, 0, 96, 6}, {3, 1, 64, 4}, {-5, -1, 96, 8}, {10, 2, 90, 4}, {0, 0, 6, 6}, {0, 0, 100, 6}, {1, 1, 99, 5}};
  for (int depth : {2, 3, 8, 24})
    for (bool swap : {false, true})
      for (const Region& r : regions)
        EXPECT_EQ(EncodeBoardFrame(rgb888, r.x, r.y, r.w, r.h, depth, {swap, 0}),
                  EncodeBoardFrame(rgb32, r.x, r.y, r.w, r.h, depth, {swap, 0}))
            << depth << " " << swap << " " << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

TEST(BoardPixelPacking, ReusedFramesAreWrittenWhole) {
  // The frame starts with every bit set, so a byte the encoder failed to write would show up as
  // 0xFF.
  QByteArray frame(768, '\xFF');
  ASSERT_TRUE(EncodeBoardFrameInto(frame, QImage(), 0, 0, 96, 32, 2));
  EXPECT_EQ(frame, QByteArray(768, '\0'));
  frame = QByteArray(9, '\xFF');
  ASSERT_TRUE(EncodeBoardFrameInto(frame, QImage(), 0, 0, 6, 6, 2));  // rows packed across bytes
  EXPECT_EQ(frame, QByteArray(9, '\0'));
  // A region of no width fails and also empties the frame, so old bytes are not left for the
  // caller.
  EXPECT_FALSE(EncodeBoardFrameInto(frame, QImage(), 0, 0, 0, 6, 2));
  EXPECT_TRUE(frame.isEmpty());
}

TEST(BoardPixelPacking, WideStepsGiveThePlainBytes) {
  // A 24-bit picture of every channel value, 119 and 120 among them, packed with the 32-pixel
  // steps where the processor has them and with the plain steps: widths with every length of a
  // tail around the steps' ends, from places inside the picture, every depth, both colour orders.
  QImage picture(320, 3, QImage::Format_RGB888);
  // A fixed seed gives the same picture on each run; the quint32 product wraps around by
  // definition.
  quint32 seed = 12345;
  for (int y = 0; y < picture.height(); ++y) {
    uchar* line = picture.scanLine(y);
    for (int i = 0; i < 3 * picture.width(); ++i) {
      seed = seed * 1103515245u + 12345u;
      // Every seventh byte is 119 or 120, just below and at the two-colour threshold. As 7 is not
      // a multiple of 3, these values fall on red, green and blue in turn.
      line[i] = static_cast<uchar>(i % 7 == 0 ? 119 + (seed >> 31) : seed >> 24);
    }
  }
  // The widest region from the furthest place ends at 19 + 300 = 319, still inside the 320 pixels.
  // A new width or place has to keep to that limit.
  const int widths[] = {1, 3, 4, 8, 15, 16, 17, 20, 28, 31, 32, 33, 36, 44, 48, 60, 63, 64, 65, 68, 95, 96, 97, 100, 252, 255, 300};
  for (int depth : {2, 3, 8, 24})
    for (bool swap : {false, true})
      for (int width : widths)
        for (int x : {0, 1, 19}) {
          const QByteArray wide = EncodeBoardFrame(picture, x, 0, width, 3, depth, {swap, 0, true});
          const QByteArray plain = EncodeBoardFrame(picture, x, 0, width, 3, depth, {swap, 0, false});
          // Without the size check, two empty frames would compare as equal and pass.
          ASSERT_EQ(wide.size(), BoardFrameSize(width, 3, depth));
          EXPECT_EQ(wide, plain) << "depth " << depth << " swap " << swap << " width " << width << " at " << x;
        }
}
