/*
 * Checks GrabRegion by scaling parts of a small synthetic picture and comparing red values.
 * Stripes supplies the source, and Reds flattens a result row by row into a list. Green and blue
 * are constant, so averaging must leave them unchanged.
 */
#include <gtest/gtest.h>

#include "movie/FrameGrab.h"

using namespace movie;

namespace {
// A 4 x 2 picture: top row red 0, 40, 80, 120; bottom row red 200 everywhere.
QImage Stripes() {
  QImage picture(4, 2, QImage::Format_RGB32);
  for (int x = 0; x < 4; ++x) {
    picture.setPixel(x, 0, qRgb(x * 40, 10, 20));
    picture.setPixel(x, 1, qRgb(200, 10, 20));
  }
  return picture;
}

std::vector<int> Reds(const QImage& frame) {
  std::vector<int> reds;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) reds.push_back(qRed(frame.pixel(x, y)));
  return reds;
}
}  // namespace

TEST(GrabRegionTest, PlainDropsPixelsAndAveragingMixesThem) {
  // Each target pixel covers a 2 x 2 source block; the expected values are those of its top left
  // pixel, 0 and 80.
  const QImage plain = GrabRegion(Stripes(), {0, 0, 4, 2}, {2, 1}, TScaleMode::Plain);
  EXPECT_EQ(plain.size(), QSize(2, 1));
  EXPECT_EQ(Reds(plain), (std::vector<int>{0, 80}));
  const QImage smooth = GrabRegion(Stripes(), {0, 0, 4, 2}, {2, 1}, TScaleMode::Averaging);
  EXPECT_EQ(Reds(smooth), (std::vector<int>{110, 150}));  // (0 + 40 + 200 + 200) / 4, (80 + 120 + 400) / 4
  EXPECT_EQ(qGreen(smooth.pixel(0, 0)), 10);
}

TEST(GrabRegionTest, EnlargesASmallRegionAndLeavesOutsidePixelsBlack) {
  EXPECT_EQ(Reds(GrabRegion(Stripes(), {1, 0, 2, 1}, {4, 1}, TScaleMode::Plain)), (std::vector<int>{40, 40, 80, 80}));
  // Source columns 2 and 3 exist, while 4 and 5 lie past the right edge and come out black.
  EXPECT_EQ(Reds(GrabRegion(Stripes(), {2, 1, 4, 1}, {4, 1}, TScaleMode::Averaging)), (std::vector<int>{200, 200, 0, 0}));
  EXPECT_EQ(Reds(GrabRegion(QImage(), {0, 0, 4, 2}, {2, 1}, TScaleMode::Plain)), (std::vector<int>{0, 0}));
  // An empty target gives a null image, while a null source still gives black pixels at the
  // requested size.
  EXPECT_TRUE(GrabRegion(Stripes(), {0, 0, 4, 2}, {0, 0}, TScaleMode::Plain).isNull());
}
