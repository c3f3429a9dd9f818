/*
 * Runs the movie decoder on a clip generated for each test and tells from the colour which frame
 * it shows. FrameOf adds 5 before dividing by 10, so red values of 235 to 244 all read as frame 24
 * and small coding losses do no harm. The tests cover opening, stepping forward, seeking and
 * refused files.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "movie/GeneratedClip.h"
#include "moviedecoder/MovieDecoder.h"

using namespace movie;

namespace {
class MovieDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    clip_ = dir_.path() + "/clip.avi";
    QString why;
    // The empty recipe means the defaults: 64 x 48, 25 frames at 25 a second, so frame i is on
    // show from i * 40 ms.
    ASSERT_TRUE(movietest::WriteClip(clip_, {}, &why)) << why.toStdString();
  }
  // The frame number a shown picture came from (NumberedPicture's red channel, i * 10).
  static int FrameOf(const QImage& picture) { return (qRed(picture.pixel(picture.width() / 2, picture.height() / 2)) + 5) / 10; }

  QTemporaryDir dir_;
  QString clip_;
};
}  // namespace

TEST_F(MovieDecoderTest, OpensAGeneratedClip) {
  TMovieDecoder decoder;
  ASSERT_TRUE(decoder.Open(clip_));
  EXPECT_EQ(decoder.NativeSize(), (TSize{64, 48}));
  // One frame's length of tolerance around the full second.
  EXPECT_NEAR(static_cast<double>(decoder.DurationMs()), 1000.0, 40.0);
  const QImage& first = decoder.Picture({64, 48});
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(64, 48));
  EXPECT_EQ(FrameOf(first), 0);
}

TEST_F(MovieDecoderTest, AdvancesPictureByPictureAndEnds) {
  TMovieDecoder decoder;
  ASSERT_TRUE(decoder.Open(clip_));
  // A time between two frames shows the earlier one: 519 / 40 is 12.9, so frame 12.
  struct {
    int64_t ms;
    int frame;
  } const steps[] = {{20, 0}, {40, 1}, {100, 2}, {519, 12}, {960, 24}};
  for (const auto& s : steps) {
    EXPECT_TRUE(decoder.AdvanceTo(s.ms));
    EXPECT_EQ(FrameOf(decoder.Picture({32, 24})), s.frame) << "at " << s.ms << " ms";
  }
  EXPECT_FALSE(decoder.AdvanceTo(1000));
  EXPECT_TRUE(decoder.AtEnd());
  EXPECT_EQ(FrameOf(decoder.Picture({32, 24})), 24);  // the last picture stays on show
}

TEST_F(MovieDecoderTest, SeeksBackAndForth) {
  TMovieDecoder decoder;
  ASSERT_TRUE(decoder.Open(clip_));
  // 800 / 40 is frame 20. The seek back to 0 then has to undo that progress, position included.
  ASSERT_TRUE(decoder.SeekTo(800));
  EXPECT_EQ(FrameOf(decoder.Picture({64, 48})), 20);
  ASSERT_TRUE(decoder.SeekTo(0));
  EXPECT_EQ(FrameOf(decoder.Picture({64, 48})), 0);
  EXPECT_EQ(decoder.PositionMs(), 0);
}

TEST_F(MovieDecoderTest, RefusesWhatIsNoClip) {
  const QString junk = dir_.path() + "/junk.avi";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  // Closing flushes the bytes to disk before the decoder opens the file.
  f.close();
  TMovieDecoder decoder;
  QString why;
  EXPECT_FALSE(decoder.Open(junk, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(decoder.IsOpen());
  EXPECT_FALSE(decoder.Open(dir_.path() + "/missing.avi", &why));
  EXPECT_TRUE(decoder.Picture({10, 10}).isNull());
}
