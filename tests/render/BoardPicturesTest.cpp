// Pictures the previews read from the boards' own files (a frame at a time, the first pages of a
// page file, the clock hands) and how a picture fits a board.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RenderFixtures.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/ClockHands.h"
#include "render/PictureFit.h"
#include "render/TextDataFile.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

namespace {

using namespace render;

class BoardPicturesTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

// A board file of `frames` frames of w x h at depth 8, frame k all of the one-byte colour k + 1.
QByteArray BoardFile(int frames, int w, int h, int fileBytes = -1) {
  QByteArray bytes = TBoardFileHeader::ForFrames(frames, w, h, 8).Serialize();
  for (int k = 0; k < frames; ++k) bytes += QByteArray(w * h, static_cast<char>(k + 1));
  return fileBytes < 0 ? bytes : bytes.left(fileBytes);
}

// A header of the given depth byte over frames of full-colour size (what a depth read as 24 needs).
QByteArray FullColourSizedFile(int frames, int w, int h, int depth) {
  return TBoardFileHeader::ForFrames(frames, w, h, depth).Serialize() + QByteArray(frames * w * h * 3, '\x21');
}

TEST(PictureFitTest, SizesOnABoardOfSixByTwoModules) {
  struct TCase { int w, h; bool background; bool stretch; int outW, outH; };
  const TCase cases[] = {
      {100, 40, false, true, 96, 32},   // 96 x 40 / 100 = 38 < 48: one board height
      {96, 200, false, true, 96, 96},   // 200 > 96: three board heights at most
      {96, 200, true, false, 96, 32},   // a background list cuts instead
      {50, 20, false, false, 96, 32},   // smaller: top-left of a black board frame
      {200, 60, false, true, 96, 32},
      {100, 100, false, true, 96, 96},  // 96: within 48 .. 96, kept
      {100, 60, false, true, 96, 57},
      {96, 32, false, false, 96, 32},   // exactly the board: copied one to one
      {192, 32, false, true, 96, 32},   // 2 BW x BH: BH / 2 is below BH + 16
      {96, 64, false, true, 96, 64},    // BW x 2 BH
      {96, 160, false, true, 96, 96},   // BW x 5 BH: three board heights
      {48, 64, false, true, 96, 96},    // BW / 2 x 2 BH: 4 BH is capped at 3 BH
  };
  for (const TCase& c : cases) {
    const TBoardPictureFit fit = FitPictureToBoard(c.w, c.h, 6, 2, c.background);
    EXPECT_EQ(fit.stretch, c.stretch) << c.w << "x" << c.h;
    EXPECT_EQ(fit.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(fit.height, c.outH) << c.w << "x" << c.h;
  }
}

TEST_F(BoardPicturesTest, ReadsOneFrameAndNeverPastTheFile) {
  struct TCase { const char* what; QByteArray bytes; int index; bool counted; bool ok; int colour; };
  const int frame = 32 * 16;
  const TCase cases[] = {
      {"first frame", BoardFile(3, 32, 16), 0, true, true, 1},
      {"only the frame asked for", BoardFile(3, 32, 16), 2, true, true, 3},
      {"a frame beyond the count", BoardFile(3, 32, 16), 3, true, false, 0},
      {"a picture is read by its size", BoardFile(1, 32, 16).replace(2, 2, QByteArray(2, '\0')), 0, false, true, 1},
      {"no frames counted", BoardFile(1, 32, 16).replace(2, 2, QByteArray(2, '\0')), 0, true, false, 0},
      {"cut inside the frame", BoardFile(3, 32, 16, 16 + 2 * frame + 10), 2, true, false, 0},
      {"shorter than the header", BoardFile(1, 32, 16, 10), 0, false, false, 0},
      {"empty", QByteArray(), 0, false, false, 0},
      {"no size", BoardFile(1, 0, 16), 0, false, false, 0},
      // Only 2, 3, 8 and 24 exist: another depth byte is a damaged header, not full colour.
      {"depth 0", FullColourSizedFile(1, 32, 16, 0), 0, true, false, 0},
      {"depth 255", FullColourSizedFile(1, 32, 16, 255), 0, true, false, 0},
      {"a picture of depth 0", FullColourSizedFile(1, 32, 16, 0), 0, false, false, 0},
  };
  for (const TCase& c : cases) {
    const QString path = Write("f.frm", c.bytes);
    TBoardFileFrame f;
    QString error;
    EXPECT_EQ(ReadBoardFileFrame(path, c.index, c.counted, f, &error), c.ok) << c.what;
    EXPECT_EQ(error.isEmpty(), c.ok) << c.what << ": " << error.toStdString();
    if (!c.ok) continue;
    ASSERT_EQ(f.frame.size(), frame) << c.what;
    EXPECT_EQ(f.frame.count(static_cast<char>(c.colour)), frame) << c.what;
  }
  TBoardFileFrame f;
  EXPECT_FALSE(ReadBoardFileFrame(dir_.filePath("missing.img"), 0, false, f, nullptr));
}

// A movie or animation played a frame at a time: the open reads the header alone, each frame is
// read when asked for (once while it is the one held), and a header the file cannot hold, or of a
// depth no board has, is refused as damaged by the file's name.
TEST_F(BoardPicturesTest, AFrameFileIsReadAFrameAtATime) {
  const int frame = 32 * 16;
  TBoardFrameFile file;
  QString error;
  bool damaged = true;
  ASSERT_TRUE(file.Open(Write("three.frm", BoardFile(3, 32, 16)), &error, &damaged)) << error.toStdString();
  EXPECT_FALSE(damaged);
  EXPECT_EQ(file.BytesRead(), TBoardFileHeader::Size);
  for (const int k : {2, 2, 0}) {
    const QByteArray* bytes = file.Frame(k, &error);
    ASSERT_NE(bytes, nullptr) << error.toStdString();
    EXPECT_EQ(bytes->count(static_cast<char>(k + 1)), frame);
  }
  EXPECT_EQ(file.BytesRead(), TBoardFileHeader::Size + 2 * frame);  // frame 2 once, then frame 0
  EXPECT_EQ(file.Frame(3, &error), nullptr);
  EXPECT_EQ(file.ReadBehindFrames(256), QByteArray());

  // Cut after it was opened: the frames it no longer holds fail with the reason, the rest read.
  ASSERT_TRUE(file.Open(Write("cut.frm", BoardFile(3, 32, 16)), &error));
  ASSERT_TRUE(QFile::resize(dir_.filePath("cut.frm"), 16 + 2 * frame + 10));
  EXPECT_NE(file.Frame(1, &error), nullptr);
  EXPECT_EQ(file.Frame(2, &error), nullptr);
  EXPECT_EQ(error, QString("cut.frm cannot be read: the file ends at byte %1").arg(16 + 2 * frame + 10));

  struct TCase {
    const char* what;
    QByteArray bytes;
    QString error;  // "" when it opens
  };
  const TCase cases[] = {
      {"an animation with its layout record", BoardFile(2, 32, 16) + QByteArray(256, 'L'), ""},
      {"depth 0", FullColourSizedFile(2, 32, 16, 0), "f.frm: the header gives a colour depth of 0 (only 2, 3, 8 and 24 exist)"},
      {"depth 255", FullColourSizedFile(2, 32, 16, 255), "f.frm: the header gives a colour depth of 255 (only 2, 3, 8 and 24 exist)"},
      {"more frames than it holds", BoardFile(3, 32, 16, 16 + 2 * frame),
       QString("f.frm: the file is cut short: 3 frames of %1 bytes need %2 bytes, the file has %3")
           .arg(frame).arg(16 + 3 * frame).arg(16 + 2 * frame)},
      {"shorter than its header", BoardFile(1, 32, 16, 10), "f.frm is too short for a header"},
      {"no size", BoardFile(1, 0, 16), "f.frm: the header gives a frame size of 0 x 16"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool opens = file.Open(Write("f.frm", c.bytes), &error, &damaged);
    EXPECT_EQ(opens, c.error.isEmpty());
    EXPECT_EQ(damaged, !opens);
    if (!opens) {
      EXPECT_EQ(error, c.error);
      EXPECT_FALSE(file.IsOpen());
      EXPECT_LE(file.BytesRead(), TBoardFileHeader::Size);  // refused by its header alone
      continue;
    }
    EXPECT_EQ(file.ReadBehindFrames(256), QByteArray(256, 'L'));
  }
  EXPECT_FALSE(file.Open(dir_.filePath("missing.frm"), &error, &damaged));
  EXPECT_FALSE(damaged);
  EXPECT_EQ(error, "missing.frm cannot be opened");
}

// The longest movie the header can count at the largest board, 65535 full-colour frames of 3840 x
// 512 (386 GB, a sparse file): its first and last frames are read like those of a short one,
// and only one frame is held.
TEST_F(BoardPicturesTest, TheLongestMovieAtTheLargestBoardHoldsOneFrame) {
  const TBoardFileHeader header = TBoardFileHeader::ForFrames(65535, MaxFrameWidth, MaxFrameHeight, 24);
  const qint64 frame = header.FrameSize();
  const QString path = Write("longest.frm", header.Serialize() + QByteArray(int(frame), '\x42'));
  // The rest is a hole: the file takes no room on the disk.
  if (!QFile::resize(path, TBoardFileHeader::Size + 65535 * frame)) GTEST_SKIP() << "no sparse file of 386 GB here";
  TBoardFrameFile file;
  QString error;
  const qint64 added = PeakHeapGrowthDuring([&] {
    ASSERT_TRUE(file.Open(path, &error)) << error.toStdString();
    const QByteArray* first = file.Frame(0, &error);
    ASSERT_NE(first, nullptr) << error.toStdString();
    EXPECT_EQ(first->count('\x42'), frame);
    const QByteArray* last = file.Frame(65534, &error);
    ASSERT_NE(last, nullptr) << error.toStdString();
    EXPECT_EQ(last->count('\0'), frame);
  });
  EXPECT_EQ(file.BytesRead(), TBoardFileHeader::Size + 2 * frame);
  if (added >= 0) {
    EXPECT_LT(added, 2 * frame) << "more than one frame held";
  }
}

// A FIFO in a board file's place is no board file: it is refused at once, not waited on.
TEST_F(BoardPicturesTest, AFifoInABoardFilesPlaceIsRefusedWithoutWaiting) {
  const QString fifo = dir_.filePath("pipe.frm");
  ASSERT_TRUE(MakeFifo(fifo));
  TFifoRescue rescue({fifo}, std::chrono::seconds(3));
  TBoardFileFrame f;
  QString error;
  EXPECT_FALSE(ReadBoardFileFrame(fifo, 0, false, f, &error));
  EXPECT_EQ(error, "pipe.frm cannot be opened");
  EXPECT_FALSE(rescue.Rescued()) << "the frame reader waited for a writer to the FIFO";
}

TEST_F(BoardPicturesTest, FirstPagesLieWhereTheBoardShowsThem) {
  struct TCase { const char* what; int form, w, h, split; QRect red, green; };
  const TCase cases[] = {
      {"whole board", 0, 6, 2, 0, QRect(0, 0, 96, 32), QRect()},
      {"top and bottom", 4, 6, 2, 1, QRect(0, 0, 96, 16), QRect(0, 16, 96, 16)},
      {"top and bottom, ten wide", 5, 10, 2, 1, QRect(0, 0, 160, 16), QRect(0, 16, 160, 16)},
      // The first area on the left: columns 0 to 127, the pages from column 128.
      {"left and right", 1, 10, 2, 2, QRect(0, 0, 128, 32), QRect(128, 0, 32, 32)},
      {"left and right, one module of pages", 2, 10, 2, 1, QRect(0, 0, 144, 32), QRect(144, 0, 16, 32)},
  };
  for (const TCase& c : cases) {
    const QString path = Write("p.dat", PageFileBytes(PageLayout(c.form, c.w, c.h, c.split)));
    TFirstPages pages;
    QString error;
    ASSERT_TRUE(ReadFirstPages(path, pages, &error)) << c.what << ": " << error.toStdString();
    QImage board(c.w * 16, c.h * 16, QImage::Format_RGB32);
    board.fill(Qt::black);
    PaintFirstPages(board, pages, 1, false);
    const std::vector<QPoint> red = PixelsOf(board, qRgb(255, 0, 0)), green = PixelsOf(board, qRgb(0, 255, 0));
    EXPECT_EQ(int(red.size()), c.red.width() * c.red.height()) << c.what;
    EXPECT_EQ(int(green.size()), c.green.width() * c.green.height()) << c.what;
    if (!red.empty()) {
      EXPECT_EQ(red.front(), c.red.topLeft()) << c.what;
    }
    if (!green.empty()) {
      EXPECT_EQ(green.back(), c.green.bottomRight()) << c.what;
    }
  }
}

TEST_F(BoardPicturesTest, PagesAtAZoomAndInTheHeadersDepth) {
  TTextLayoutRecord record = PageLayout(0, 2, 1, 0, 2);
  QByteArray bytes = PageFileBytes(record);
  bytes[32 + 15] = 8;  // the record says 8, the header 2: the header wins
  TFirstPages pages;
  ASSERT_TRUE(ReadFirstPages(Write("d.dat", bytes), pages, nullptr));
  EXPECT_EQ(pages.depth, 2);
  QImage board(64, 32, QImage::Format_RGB32);
  board.fill(Qt::black);
  PaintFirstPages(board, pages, 2, false);
  EXPECT_EQ(int(PixelsOf(board, qRgb(255, 0, 0)).size()), 64 * 32);
}

TEST_F(BoardPicturesTest, PageFilesItCannotUse) {
  const QByteArray good = PageFileBytes(PageLayout(0, 6, 2, 0));
  QByteArray noLayout = good;
  noLayout[32 + 10] = noLayout[32 + 13] = noLayout[32 + 14] = 0;
  QByteArray farSecond = PageFileBytes(PageLayout(4, 6, 2, 1));
  farSecond[27] = char(0x7F);  // the second area's header far beyond the end
  const struct { const char* what; QByteArray bytes; } cases[] = {
      {"layout of no size", noLayout},
      {"cut short", good.left(good.size() - 1)},
      {"header only", good.left(20)},
      {"second header outside the file", farSecond},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    TFirstPages pages;
    QString error;
    EXPECT_FALSE(ReadFirstPages(Write("bad.dat", c.bytes), pages, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }
}

// A clock file whose frame k is one lit LED, in the colour byte k % 255 + 1, at (k % w, k / w).
QByteArray ClockFile(int frames, int w, int h) {
  QByteArray bytes = TBoardFileHeader::ForFrames(frames, w, h, 24).Serialize();
  for (int k = 0; k < frames; ++k) {
    QByteArray frame(w * h * 3, '\0');
    frame[3 * k] = char(0x10 | (k % 3 == 0 ? 0x80 : 0));  // red
    frame[3 * k + 1] = char(k % 3 == 1 ? 0x80 : 0);         // green
    frame[3 * k + 2] = char(k % 3 == 2 ? 0x80 : 0);         // blue
    bytes += frame;
  }
  return bytes;
}

TEST(ClockHandsTest, FramesOfAMoment) {
  struct TCase { QTime time; int hour, minute, second; };
  const TCase cases[] = {
      {QTime(12, 47, 30), 3, 107, 150},  // 0 x 5 + 47 div 12
      {QTime(3, 5, 0), 15, 65, 120},
      {QTime(11, 59, 59), 59, 119, 179},
      {QTime(0, 0, 0), 0, 60, 120},
      {QTime(23, 12, 1), 56, 72, 121},
  };
  for (const TCase& c : cases) {
    const TClockHandFrames f = ClockHandFrames(c.time);
    EXPECT_EQ(f.hour, c.hour) << c.time.toString().toStdString();
    EXPECT_EQ(f.minute, c.minute) << c.time.toString().toStdString();
    EXPECT_EQ(f.second, c.second) << c.time.toString().toStdString();
  }
}

TEST_F(BoardPicturesTest, HandsAreOredAtTheirPlace) {
  const QString path = Write("clock.frm", ClockFile(180, 32, 32));
  QImage target(64, 48, QImage::Format_RGB32);
  target.fill(qRgb(0, 0, 0x01));
  ASSERT_TRUE(DrawClockHands(target, path, 8, 4, QTime(12, 47, 30), nullptr));
  // Frame k lights LED k of its frame; drawn at (8, 4) and ORed over the blue 1 below.
  auto at = [&](int k) { return target.pixel(8 + k % 32, 4 + k / 32) & 0xFFFFFF; };
  EXPECT_EQ(at(3), 0x900001u);    // hour hand, frame 3: red
  EXPECT_EQ(at(107), 0x100081u);  // minute hand, frame 107: blue
  EXPECT_EQ(at(150), 0x900001u);  // second hand, frame 150: red
  EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, 0x000001u);  // black leaves what is under it
}

TEST_F(BoardPicturesTest, OnlyClockFilesDrawHands) {
  const struct { const char* what; QByteArray bytes; } cases[] = {
      {"179 frames", ClockFile(179, 32, 32)},
      {"not square", ClockFile(180, 32, 48)},
      {"40 pixels", ClockFile(180, 40, 40)},
      {"cut short", ClockFile(180, 32, 32).left(16 + 100 * 32 * 32 * 3)},
  };
  for (const auto& c : cases) {
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::black);
    QString error;
    EXPECT_FALSE(DrawClockHands(target, Write("c.frm", c.bytes), 0, 0, QTime(1, 2, 3), &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_TRUE(PixelsOf(target, qRgb(0, 0, 0)).size() == 64u * 64u) << c.what << ": nothing drawn";
  }
}

}  // namespace
