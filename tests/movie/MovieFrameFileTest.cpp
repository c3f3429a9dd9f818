/*
 * Checks the movie file made from stored frame pictures, from single bytes up to the whole file.
 * The first tests pin the 16-byte header and the packing of pixels at each colour depth as literal
 * hex. The later ones store numbered pictures in a temporary folder, run WriteFrameFile over them
 * and read the output back. They also cover progress, cancelling, missing pictures and a target
 * that cannot be written. The red value of a frame's first pixel carries its number, which shows
 * the order of the frames in the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "movie/FramePictures.h"
#include "support/Faults.h"
#include "movie/MovieFrameFile.h"

using namespace movie;

namespace {
// Only the depth is set; the 96 x 32 size the tests expect comes from the defaults of
// TFrameFormat.
TFrameFormat Board6x2(int depth) {
  TFrameFormat f;
  f.colorDepth = depth;
  return f;
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// A 96 x 32 picture whose first pixels are the given colours and the rest black.
QImage PixelsPicture(std::initializer_list<QRgb> pixels) {
  QImage picture(96, 32, QImage::Format_RGB888);
  picture.fill(Qt::black);
  int x = 0;
  for (QRgb p : pixels) picture.setPixel(x++, 0, p);
  return picture;
}
}  // namespace

// Numbers are stored low byte first: 0A00 is 10 frames, 6000 is 96 pixels across and 2000 is 32
// down. The first 18 after them is the depth, 24.
TEST(FrameFileHeaderTest, TenFramesOfASixByTwoBoard) {
  EXPECT_EQ(FrameFileHeader(10, Board6x2(24)), Hex("01FD0A00600020001818014E00000000"));
}

// A count above 255 shows the byte order: 300 is 0x012C, stored as 2C01. Modules of 12 by 4 give
// 192 by 64 pixels (C000, 4000), 16 pixels for each module unit. The depth byte becomes 02 while
// the rate byte after it stays 18, which is 24.
TEST(FrameFileHeaderTest, StatesTheDepthGivenAndTwentyFourFramesASecond) {
  TFrameFormat f = Board6x2(2);
  f.moduleWidth = 12;
  f.moduleHeight = 4;
  EXPECT_EQ(FrameFileHeader(300, f), Hex("01FD2C01C00040000218014E00000000"));
}

// One picture and the bytes expected of it: pixels fill row 0 from the left, firstBytes is the
// start of the converted frame, and frameSize its full length.
struct TPixelCase {
  const char* name;
  int depth;
  bool swap;
  int darkR, darkG, darkB;
  std::vector<QRgb> pixels;
  QByteArray firstBytes;
  int frameSize;
};
// googletest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const TPixelCase& c, std::ostream* os) { *os << c.name; }

class ConvertFramePixelsTest : public ::testing::TestWithParam<TPixelCase> {};

TEST_P(ConvertFramePixelsTest, GivesTheBoardBytes) {
  const TPixelCase& c = GetParam();
  TFrameFormat f = Board6x2(c.depth);
  f.swapRedGreen = c.swap;
  f.darkRed = c.darkR;
  f.darkGreen = c.darkG;
  f.darkBlue = c.darkB;
  QImage picture(96, 32, QImage::Format_RGB888);
  picture.fill(Qt::black);
  for (size_t i = 0; i < c.pixels.size(); ++i) picture.setPixel(static_cast<int>(i), 0, c.pixels[i]);
  const QByteArray bytes = ConvertFramePixels(picture, f);
  ASSERT_EQ(bytes.size(), c.frameSize) << c.name;
  EXPECT_EQ(bytes.left(c.firstBytes.size()).toHex(), c.firstBytes.toHex()) << c.name;
  // Everything after the coloured pixels is dark.
  EXPECT_EQ(bytes.mid(c.firstBytes.size() + 3).count('\0'), bytes.size() - c.firstBytes.size() - 3) << c.name;
}

// At depth 2 four pixels share a byte, the first in the lowest bits, with red as 1 and green as 2:
// red, green, yellow, dark is 1 + (2 << 2) + (3 << 4) = 0x39. Swapping exchanges the two bits and
// gives 0x36. Red 119 is off and 120 is on. At depth 8 a byte holds three bits of red, three of
// green and two of blue from the low end up: (224, 32, 192) is 7 + (1 << 3) + (3 << 6) = 0xCF. At
// depth 24 a channel at or below its dark limit becomes 0, so with a red limit of 10, red 10 goes
// dark.
INSTANTIATE_TEST_SUITE_P(
    Depths, ConvertFramePixelsTest,
    ::testing::Values(
        TPixelCase{"depth2_red_green_yellow_dark", 2, false, 0, 0, 0, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 0)}, Hex("39"), 768},
        TPixelCase{"depth2_swapped", 2, true, 0, 0, 0, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 0)}, Hex("36"), 768},
        TPixelCase{"depth2_thresholds", 2, false, 0, 0, 0, {qRgb(200, 100, 0), qRgb(119, 0, 0), qRgb(120, 0, 0), qRgb(0, 0, 255)}, Hex("11"), 768},
        TPixelCase{"depth2_swap_turns_red_to_green", 2, true, 0, 0, 0, {qRgb(200, 100, 0)}, Hex("02"), 768},
        TPixelCase{"depth3", 3, false, 0, 0, 0, {qRgb(224, 0, 0), qRgb(0, 224, 0), qRgb(0, 0, 192)}, Hex("0738C0"), 3072},
        TPixelCase{"depth8_white_and_mixed", 8, false, 0, 0, 0, {qRgb(255, 255, 255), qRgb(224, 32, 192)}, Hex("FFCF"), 3072},
        TPixelCase{"depth8_ignores_swap", 8, true, 0, 0, 0, {qRgb(224, 0, 0)}, Hex("07"), 3072},
        TPixelCase{"depth24_dark_thresholds", 24, false, 10, 9, 0, {qRgb(10, 10, 10), qRgb(200, 9, 1)}, Hex("000A0AC80001"), 9216},
        TPixelCase{"depth24_plain", 24, false, 0, 0, 0, {qRgb(1, 2, 3)}, Hex("010203"), 9216}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture is still 96 x 32, but the size of the result follows the board: 192 * 64 * 3 =
// 36864.
TEST(ConvertFramePixelsTest, ABoardOfTwelveByFourAtDepth24) {
  TFrameFormat f = Board6x2(24);
  f.moduleWidth = 12;
  f.moduleHeight = 4;
  EXPECT_EQ(ConvertFramePixels(PixelsPicture({}), f).size(), 36864);
}

// Keeps the pictures in a subfolder and the movie file directly in the temporary folder, so a
// listing of the latter shows just what the writer left there.
class WriteFrameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frames_ = dir_.path() + "/Sys/Temp/";
    out_ = dir_.path() + "/clip.frm";
    ASSERT_TRUE(QDir().mkpath(frames_));
  }
  void StoreFrames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(StoreFramePicture(frames_, i, PixelsPicture({qRgb(i, 2, 3)})));
  }
  // A file that cannot be opened reads as empty, so a missing output fails the size checks instead
  // of stopping the helper.
  QByteArray Output() const {
    QFile f(out_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteOld() const {
    QFile f(out_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old movie");
  }
  QTemporaryDir dir_;
  QString frames_;
  QString out_;
};

// 16 header bytes and ten frames of 96 * 32 * 3 = 9216 bytes make 92176; frame i starts at 16 + i
// * 9216.
TEST_F(WriteFrameFileTest, TenFramesAtDepth24) {
  StoreFrames(10);
  EXPECT_EQ(WriteFrameFile(frames_, 10, out_, Board6x2(24)), TWriteResult::Written);
  const QByteArray file = Output();
  ASSERT_EQ(file.size(), 92176);
  EXPECT_EQ(file.left(16), Hex("01FD0A00600020001818014E00000000"));
  // Frames in picture order: the first pixel of frame i is (i, 2, 3).
  for (int i = 0; i < 10; ++i) EXPECT_EQ(file.mid(16 + i * 9216, 3), QByteArray::fromHex(QByteArray::number(i, 16).rightJustified(2, '0') + "0203")) << "frame " << i;
}

// The frames still held in memory go into the movie file without their pictures being read back.
TEST_F(WriteFrameFileTest, FramesHeldInMemoryAreNotReadBack) {
  TFrameMemory memory;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(StoreFramePicture(frames_, i, PixelsPicture({qRgb(i, 2, 3)}), &memory));
  const qint64 before = BytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "the system does not count the bytes read";
  EXPECT_EQ(WriteFrameFile(frames_, 10, out_, Board6x2(24), {}, &memory), TWriteResult::Written);
  // The limit is the pixel data of a single frame, so reading back even one picture would exceed
  // it.
  EXPECT_LT(BytesReadSoFar() - before, 9216) << "the pictures were read back";
  const QByteArray file = Output();
  ASSERT_EQ(file.size(), 92176);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(file.mid(16 + i * 9216, 3), QByteArray::fromHex(QByteArray::number(i, 16).rightJustified(2, '0') + "0203")) << "frame " << i;
}

// Two frames count as three steps, the last one coming after the frames: 100 / 3, 200 / 3 and 300
// / 3 in whole numbers give 33, 66 and 100.
TEST_F(WriteFrameFileTest, ProgressCountsFramesPlusOne) {
  StoreFrames(2);
  std::vector<int> shown;
  TWriteCallbacks callbacks;
  callbacks.progress = [&](int percent) { shown.push_back(percent); };
  EXPECT_EQ(WriteFrameFile(frames_, 2, out_, Board6x2(8), callbacks), TWriteResult::Written);
  EXPECT_EQ(shown, (std::vector<int>{33, 66, 100}));
  EXPECT_EQ(Output().size(), 16 + 2 * 3072);
}

// A count of 0 and a count of 3 over an empty folder give the same result, and neither creates the
// output file.
TEST_F(WriteFrameFileTest, NoPicturesWritesNothing) {
  EXPECT_EQ(WriteFrameFile(frames_, 0, out_, Board6x2(24)), TWriteResult::NoFrames);
  EXPECT_EQ(WriteFrameFile(frames_, 3, out_, Board6x2(24)), TWriteResult::NoFrames);
  EXPECT_FALSE(QFile::exists(out_));
}

TEST_F(WriteFrameFileTest, CancelLeavesTheOldFile) {
  StoreFrames(5);
  WriteOld();
  int frames = 0;
  TWriteCallbacks callbacks;
  callbacks.progress = [&](int) { ++frames; };
  // Becomes true once two steps of progress were reported, so the writer is stopped in the middle
  // of its work, with three of the five frames still to come.
  callbacks.cancelled = [&] { return frames == 2; };
  EXPECT_EQ(WriteFrameFile(frames_, 5, out_, Board6x2(24), callbacks), TWriteResult::Cancelled);
  EXPECT_EQ(Output(), QByteArray("old movie"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"clip.frm"});  // no leftover part file
}

// Pictures 0 and 1 can be read before the gap is met, so this differs from having no frames: the
// result is PictureMissing, and the frames already converted must not appear as a movie.
TEST_F(WriteFrameFileTest, AMissingPictureInTheMiddleLeavesNoShortFile) {
  StoreFrames(4);
  QFile::remove(FramePictureName(frames_, 2));
  EXPECT_EQ(WriteFrameFile(frames_, 4, out_, Board6x2(24)), TWriteResult::PictureMissing);
  EXPECT_FALSE(QFile::exists(out_));
}

TEST_F(WriteFrameFileTest, AnUnwritableTargetFails) {
  StoreFrames(1);
  // The parent folder does not exist, so the failure comes from the output, not from the one valid
  // picture.
  EXPECT_EQ(WriteFrameFile(frames_, 1, dir_.path() + "/no such folder/clip.frm", Board6x2(24)), TWriteResult::WriteFailed);
}
