/*
 * Pins the arithmetic behind choosing a part of a movie picture for the board and the timing of
 * its capture. Most tests are tables of input and expected result. Regions are given as left, top,
 * width and height, and are tested against a 640 x 480 picture and a 96 x 32 board that sets their
 * smallest size. The last tests turn a wished frame rate into a gap in ticks and count the ticks
 * at which frames are stored.
 */
#include <gtest/gtest.h>

#include "moviedecoder/MovieGeometry.h"

using namespace movie;

namespace {
const TSize kBoard6x2{96, 32};
const TSize kPicture640{640, 480};
}  // namespace

struct TFitCase {
  TSize native;
  TSize shown;
};
void PrintTo(const TFitCase& c, std::ostream* os) { *os << c.native.width << "x" << c.native.height; }

class FitPictureTest : public ::testing::TestWithParam<TFitCase> {};

// The expected heights of wide pictures come from a width of 648, although 640 is shown: 720 * 648
// / 1280 = 364.5, cut to 364, and 300 * 648 / 700 gives 277. A picture of up to 648 x 480 keeps
// its size, while one pixel more in width already shrinks it to 640 x 479.
TEST_P(FitPictureTest, FitsIntoTheMovieBox) {
  const TFitCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.native), c.shown) << c.native.width << " x " << c.native.height;
}

INSTANTIATE_TEST_SUITE_P(Clips, FitPictureTest,
                         ::testing::Values(TFitCase{{1280, 720}, {640, 364}}, TFitCase{{1920, 1080}, {640, 364}},
                                           TFitCase{{720, 1280}, {270, 480}}, TFitCase{{700, 300}, {640, 277}},
                                           // Fitted by its width it would be 486 high: it is fitted by its height.
                                           TFitCase{{800, 600}, {640, 480}}, TFitCase{{352, 240}, {352, 240}},
                                           TFitCase{{648, 480}, {648, 480}}, TFitCase{{649, 480}, {640, 479}}));

// The region goes to the corner even when its size already fits, as in the second check. In the
// first, just the width is cut, from 192 to 160, because 64 is within the height.
TEST(RegionForPictureTest, ShrinksToThePictureAndMovesToTheCorner) {
  EXPECT_EQ(RegionForPicture({30, 40, 192, 64}, {160, 120}), (TRegion{0, 0, 160, 64}));
  EXPECT_EQ(RegionForPicture({30, 40, 96, 32}, kPicture640), (TRegion{0, 0, 96, 32}));
}

// The function pointer lets one table drive functions with different parameters: each lambda
// captures nothing and fills in the picture, board or pointer itself. Cases that do not depend on
// a starting region leave from empty.
struct TRegionCase {
  const char* name;
  TRegion (*apply)(TRegion);
  TRegion from;
  TRegion to;
};
void PrintTo(const TRegionCase& c, std::ostream* os) { *os << c.name; }

class RegionStepTest : public ::testing::TestWithParam<TRegionCase> {};

TEST_P(RegionStepTest, GivesTheRegion) {
  const TRegionCase& c = GetParam();
  const TRegion r = c.apply(c.from);
  EXPECT_EQ(r, c.to) << c.name << ": got " << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// Growing adds 6 x 2 pixels, which keeps the board's 3:1 shape. It is all or nothing: from x = 540
// the new width would end at 642, beyond 640, so neither side changes. The board ratio region
// fills the picture as far as the shape allows: 640 * 32 / 96 is 213, and a tall board is limited
// by the height, 480 * 32 / 96 = 160. Moves are clamped so that the whole region stays inside, at
// most to x = 640 - 96 = 544 and y = 480 - 32 = 448. Keys change one side by one pixel, without
// regard to the shape.
INSTANTIATE_TEST_SUITE_P(
    Steps, RegionStepTest,
    ::testing::Values(
        TRegionCase{"grow 96x32", [](TRegion r) { return GrowRegionStep(r, kPicture640, kBoard6x2); }, {0, 0, 96, 32}, {0, 0, 102, 34}},
        TRegionCase{"grow 102x34", [](TRegion r) { return GrowRegionStep(r, kPicture640, kBoard6x2); }, {0, 0, 102, 34}, {0, 0, 108, 36}},
        TRegionCase{"grow 108x36", [](TRegion r) { return GrowRegionStep(r, kPicture640, kBoard6x2); }, {0, 0, 108, 36}, {0, 0, 114, 38}},
        TRegionCase{"grow past the right edge", [](TRegion r) { return GrowRegionStep(r, kPicture640, kBoard6x2); }, {540, 0, 96, 32}, {540, 0, 96, 32}},
        TRegionCase{"grow past the bottom", [](TRegion r) { return GrowRegionStep(r, kPicture640, kBoard6x2); }, {0, 447, 96, 32}, {0, 447, 96, 32}},
        TRegionCase{"shrink 102x34", [](TRegion r) { return ShrinkRegionStep(r, kBoard6x2); }, {5, 6, 102, 34}, {5, 6, 96, 32}},
        TRegionCase{"shrink at the board size", [](TRegion r) { return ShrinkRegionStep(r, kBoard6x2); }, {0, 0, 96, 32}, {0, 0, 96, 32}},
        TRegionCase{"board ratio", [](TRegion) { return BoardRatioRegion(kPicture640, kBoard6x2); }, {}, {0, 0, 640, 213}},
        TRegionCase{"board ratio, tall board", [](TRegion) { return BoardRatioRegion(kPicture640, {32, 96}); }, {}, {0, 0, 160, 480}},
        TRegionCase{"whole picture", [](TRegion) { return WholePictureRegion(kPicture640); }, {}, {0, 0, 640, 480}},
        TRegionCase{"original size", [](TRegion r) { return OriginalRegion(r, kBoard6x2); }, {7, 8, 300, 200}, {7, 8, 96, 32}},
        TRegionCase{"press moves the corner", [](TRegion r) { return MoveRegionTo(r, {600, -4}, kPicture640); }, {0, 0, 96, 32}, {544, 0, 96, 32}},
        TRegionCase{"move drag stays inside", [](TRegion r) { return MoveRegionBy(r, -50, 500, kPicture640); }, {10, 10, 96, 32}, {0, 448, 96, 32}},
        TRegionCase{"shift+right at the edge", [](TRegion r) { return ResizeRegionByKey(r, 1, 0, kPicture640, kBoard6x2); }, {544, 0, 96, 32}, {544, 0, 96, 32}},
        TRegionCase{"shift+left at the board width", [](TRegion r) { return ResizeRegionByKey(r, -1, 0, kPicture640, kBoard6x2); }, {0, 0, 96, 32}, {0, 0, 96, 32}},
        TRegionCase{"shift+down", [](TRegion r) { return ResizeRegionByKey(r, 0, 1, kPicture640, kBoard6x2); }, {0, 0, 96, 32}, {0, 0, 96, 33}},
        TRegionCase{"ctrl+left at the edge", [](TRegion r) { return MoveRegionByKey(r, -1, 0, kPicture640); }, {0, 5, 96, 32}, {0, 5, 96, 32}},
        TRegionCase{"ctrl+down", [](TRegion r) { return MoveRegionByKey(r, 0, 1, kPicture640); }, {0, 5, 96, 32}, {0, 6, 96, 32}}),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores here, so "shift+down" becomes
      // "shift_down". Names must still differ after this.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      // The suite registers its cases under these names, which must be unique within it.
      return n;
    });

struct THitCase {
  TPoint p;
  TRegionHitZone zone;
  TDragMode mode;
};
void PrintTo(const THitCase& c, std::ostream* os) { *os << c.p.x << "," << c.p.y; }

class HitTestTest : public ::testing::TestWithParam<THitCase> {};

// The region's edges are at x = 100 and 196 and y = 50 and 82. A point slightly outside a corner,
// such as (97, 48), still takes hold of it, while (90, 66) misses the left edge. Inside and
// outside both give hzNone, so only the mode tells a move from a miss.
TEST_P(HitTestTest, FindsTheZone) {
  const THitCase& c = GetParam();
  const THit hit = HitTest({100, 50, 96, 32}, c.p);
  EXPECT_EQ(hit.zone, c.zone) << c.p.x << "," << c.p.y;
  EXPECT_EQ(hit.mode, c.mode) << c.p.x << "," << c.p.y;
}

INSTANTIATE_TEST_SUITE_P(Region100x50, HitTestTest,
                         ::testing::Values(THitCase{{97, 48}, hzTopLeft, TDragMode::SizeNWSE},
                                           THitCase{{196, 82}, hzBottomRight, TDragMode::SizeNWSE},
                                           THitCase{{196, 50}, hzTopRight, TDragMode::SizeNESW},
                                           THitCase{{100, 82}, hzBottomLeft, TDragMode::SizeNESW},
                                           THitCase{{148, 50}, hzTop, TDragMode::SizeNS},
                                           THitCase{{148, 82}, hzBottom, TDragMode::SizeNS},
                                           THitCase{{100, 66}, hzLeft, TDragMode::SizeWE},
                                           THitCase{{196, 66}, hzRight, TDragMode::SizeWE},
                                           THitCase{{148, 66}, hzNone, TDragMode::Move},
                                           THitCase{{90, 66}, hzNone, TDragMode::None}));

// With a height of 8, the point at y = 4 is equally far from both edges, so the order of the
// checks decides.
TEST(HitTestTest, AThinRegionTakesTheTopBandFirst) {
  EXPECT_EQ(HitTest({0, 0, 96, 8}, {48, 4}).zone, hzTop);  // also in the bottom band
}

// The limits are inclusive: 640 + 10 = 650 and 480 + 2 = 482 still count, and one pixel further
// does not.
TEST(ActiveAreaTest, AllowsTenPixelsAroundAndTwoBelow) {
  EXPECT_TRUE(InActiveArea(kPicture640, {-10, -10}));
  EXPECT_TRUE(InActiveArea(kPicture640, {650, 482}));
  EXPECT_FALSE(InActiveArea(kPicture640, {-11, 0}));
  EXPECT_FALSE(InActiveArea(kPicture640, {0, 483}));
}

// The side opposite the dragged one stays put. For the top-left corner that is (196, 82), so
// dragging to (40, 20) gives 156 x 62. Dragging to (150, 60) would leave 46 x 22, less than the
// board, and changes nothing. An edge drag uses one coordinate of the pointer, which is why the
// other is 0 in those calls.
TEST(ResizeRegionTest, DraggedEdgesFollowThePointerWithinLimits) {
  const TRegion r{100, 50, 96, 32};
  // The bottom-right corner to (300, 150).
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeNWSE, hzBottomRight, {300, 150}, kPicture640, kBoard6x2), (TRegion{100, 50, 200, 100}));
  // The top-left corner dragged right past the board width keeps the width and the corner.
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeNWSE, hzTopLeft, {150, 60}, kPicture640, kBoard6x2), (TRegion{100, 50, 96, 32}));
  // The top-left corner out to the left and up.
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeNWSE, hzTopLeft, {40, 20}, kPicture640, kBoard6x2), (TRegion{40, 20, 156, 62}));
  // The right edge past the picture stops at it.
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeWE, hzRight, {900, 0}, kPicture640, kBoard6x2), (TRegion{100, 50, 540, 32}));
  // The top edge upwards past the picture stops at 0.
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeNS, hzTop, {0, -30}, kPicture640, kBoard6x2), (TRegion{100, 0, 96, 82}));
  // The bottom-left corner.
  EXPECT_EQ(ResizeRegion(r, TDragMode::SizeNESW, hzBottomLeft, {80, 100}, kPicture640, kBoard6x2), (TRegion{80, 50, 116, 50}));
}

struct TRateCase {
  int fps;
  int gap;
  int stored;
};
void PrintTo(const TRateCase& c, std::ostream* os) { *os << c.fps << " fps"; }

class CaptureScheduleTest : public ::testing::TestWithParam<TRateCase> {};

// The numbers fit 50 ticks a second: the gap is 50 / fps cut to a whole number, and the stored
// rate is 50 / gap rounded. For 14 that is a gap of 3 and a real rate of 17, so the stored rate
// can differ from the wished one.
TEST_P(CaptureScheduleTest, GapAndRealRate) {
  const TRateCase& c = GetParam();
  EXPECT_EQ(CaptureGap(c.fps), c.gap);
  EXPECT_EQ(CapturedFramesPerSecond(c.fps), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Rates, CaptureScheduleTest,
                         ::testing::Values(TRateCase{8, 6, 8}, TRateCase{10, 5, 10}, TRateCase{12, 4, 13}, TRateCase{14, 3, 17},
                                           TRateCase{16, 3, 17}, TRateCase{24, 2, 25}));

// The gap is 2, yet the first frame comes at tick 3, one tick later than the gap alone would give;
// from then on every second tick stores one.
TEST(CaptureCounterTest, StoresAtTicksThreeFiveSevenAtTwentyFour) {
  TCaptureCounter counter;
  counter.Start();
  std::vector<int> stored;
  for (int tick = 1; tick <= 9; ++tick)
    if (counter.Tick(CaptureGap(24))) stored.push_back(tick);
  EXPECT_EQ(stored, (std::vector<int>{3, 5, 7, 9}));
}

// Index 5 is the last valid one and is 24 by itself; 6 and -1 lie just outside on either side and
// fall back to the same rate.
TEST(CaptureRateTest, AnIndexOutsideTheListReadsAsTwentyFour) {
  EXPECT_EQ(CaptureFpsForIndex(0), 8);
  EXPECT_EQ(CaptureFpsForIndex(5), 24);
  EXPECT_EQ(CaptureFpsForIndex(6), 24);
  EXPECT_EQ(CaptureFpsForIndex(-1), 24);
}
