// The rectangles each effect step draws, on a recording canvas.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "EffectTestSupport.h"

using namespace preview;

namespace {

// One string per list, one operation per row, so gtest shows a mismatch as lines of text. An empty
// list becomes an empty string, which is how a step that draws nothing is compared.
std::string Joined(const QStringList& ops) { return ops.join(QStringLiteral("\n")).toStdString(); }

// A macro, so that a failure is reported at the line of the calling test and a caller can still
// append a message with <<. The operations are separate arguments, which __VA_ARGS__ puts back
// into one list; their order counts.
#define EXPECT_OPS(actual, ...) EXPECT_EQ(Joined(actual), Joined(QStringList{__VA_ARGS__}))

// The widths of the pictures a zoom step stretches into.
QString StretchTarget(const QStringList& ops) {
  // An operation reads "stretch Source 0,0,192,96 -> Zoom 0,-92,192,188". Split at spaces, field 4
  // is the picture drawn on and field 5 onwards the target rectangle, here "0,-92,192,188". The
  // first match is returned, so a second stretch in the same step would go unseen.
  for (const QString& op : ops)
    if (op.startsWith(QStringLiteral("stretch Source"))) return op.section(QLatin1Char(' '), 5);
  // A step that stretches nothing from Source gives an empty text, which then fails against any
  // expected rectangle.
  return {};
}

// One row of a step table. Group and direction are plain ints, so a row can also use a bare number
// such as direction 20 or 5.
struct TBoardCase {
  int group, direction;
  bool exit;
  // The step number. The tables use it from 0 for exits and from 1 for entries.
  int k;
  // The complete list in drawing order, not a selection: one extra or missing operation fails the
  // row. An empty list expects that nothing is drawn.
  QStringList ops;
};

// Board of 96 x 32 LEDs at zoom 2: W = 192, H = 64.
void ExpectSteps(const std::vector<TBoardCase>& cases) {
  // Each row gets a new board, because recording a step can change the board's state, as the
  // random dots tests show. Rows can therefore be added, removed or reordered freely.
  for (const TBoardCase& c : cases) {
    TEffectBoard board(6, 2, 2);
    board.Effect(c.group, c.direction, c.exit);
    // The failure line is shared by all rows, so the message has to name the row. EXPECT rather
    // than ASSERT lets the remaining rows run after a mismatch.
    EXPECT_EQ(Joined(board.Record(c.k)), Joined(c.ops)) << "group " << c.group << " direction " << c.direction << " k " << c.k
                                                        << (c.exit ? " exit" : " entry");
  }
}

// Fits just the 192 x 64 board that ExpectSteps builds; tests on boards of another size write out
// their own fill.
const QString kClear = QStringLiteral("fill Paint 0,0,192,64 #000000");

}  // namespace

// One step is one LED, so 2 pixels at zoom 2: entry step 3 of Down takes the last 6 source rows,
// from 64 - 6 = 58. An exit step k keeps 192 - 2k columns or 64 - 2k rows and blackens the strip
// it has left. In a push the two widths add up to the board: at step 5, 182 + 10 = 192.
TEST(RecordedShiftTest, SlidesAndPushes) {
  ExpectSteps({
      {effShift, dirLeft, false, 1, {kClear, "copy Source 0,0,2,64 -> Paint 190,0"}},
      {effShift, dirLeft, false, 96, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effShift, dirLeft, true, 0, {"copy Outgoing 0,0,192,64 -> Paint 0,0"}},
      {effShift, dirLeft, true, 1, {kClear, "copy Outgoing 2,0,190,64 -> Paint 0,0", "fill Paint 190,0,2,64 #000000"}},
      {effShift, dirRight, false, 2, {"copy Source 188,0,4,64 -> Paint 0,0"}},
      {effShift, dirDown, false, 3, {"copy Source 0,58,192,6 -> Paint 0,0"}},
      {effShift, dirUp, true, 3, {"copy Outgoing 0,6,192,58 -> Paint 0,0", "fill Paint 0,58,192,6 #000000"}},
      {effShift, dirLeftUp, false, 3, {"copy Source 0,0,192,6 -> Paint 0,58"}},  // no step of its own: Up
      {effShift, dirPushLeft, false, 5, {"copy Outgoing 10,0,182,64 -> Paint 0,0", "copy Source 0,0,10,64 -> Paint 182,0"}},
      {effShift, dirLeftToAdd, true, 0, {"copy Outgoing 0,0,192,64 -> Paint 0,0"}},  // a push: only the page on show
      {effShift, dirPushDown, false, 1, {kClear, "copy Source 0,0,192,2 -> Paint 0,62"}},  // the whole board: Up
  });
}

TEST(RecordedShiftTest, LastExitStepLeavesTheBoardBlack) {
  // The exit fills what the outgoing picture has left, so no column of it is left behind.
  TEffectBoard board(6, 2, 2);
  board.Effect(effShift, dirLeft, true);
  // At step 96 the remaining width is 192 - 2 x 96 = 0, so the copy drops out of the list and the
  // fill has grown to the whole board.
  EXPECT_OPS(board.Record(96), "fill Paint 0,0,192,64 #000000");
  QImage& paint = board.paint;
  // All steps are drawn in order on the same picture, and the pixels are read afterwards at two
  // opposite corners and near the middle. This checks the result itself, which a list of
  // rectangles does not.
  for (int k = 0; k <= 96; ++k) board.Draw(k);
  EXPECT_EQ(paint.pixel(0, 0), kBlack);
  EXPECT_EQ(paint.pixel(100, 30), kBlack);
  EXPECT_EQ(paint.pixel(191, 63), kBlack);
}

TEST(RecordedShiftTest, UpAndDownOnATallerPicture) {
  // A picture 48 LEDs high (96 pixels) under a background: a window of the board's height.
  TEffectBoard board(6, 2, 2);
  // The picture and MainSourceHeight have to be changed together; both are in pixels.
  board.source = PositionPicture(192, 96);
  board.state.MainSourceHeight = 96;
  board.Effect(effShift, dirUpDown).WithBackground();
  // 16 steps at zoom 2 are 32 pixels, so 32 source rows land in the lower half of Work. The
  // background is merged in Work before the single copy to Paint.
  EXPECT_OPS(board.Record(16), "create Work 192x64", "copy Source 0,64,192,32 -> Work 0,32", "merge Work",
             "copy Work 0,0,192,64 -> Paint 0,0", "release Work");
  // Puts the same board on its way back. The window over the 96 rows had its lowest position at 96
  // - 64 = 32; one step moves it 2 pixels up, to row 30. It is copied in two pieces, rows 30 to 31
  // and rows 32 to 93, which together fill the 64 rows of Work.
  board.state.MainBounceCount = 1;
  board.state.MainBounceBack = true;
  EXPECT_OPS(board.Record(1), "create Work 192x64", "copy Source 0,32,192,62 -> Work 0,2",
             "copy Source 0,30,192,2 -> Work 0,0", "merge Work", "copy Work 0,0,192,64 -> Paint 0,0", "release Work");
}

TEST(RecordedShiftTest, UpAndDownWithoutBackgroundMovesWhatIsShown) {
  TEffectBoard board(6, 2, 2);
  board.Effect(effShift, dirUpDown);
  // Without a background the step moves the picture already on Paint by 2 pixels and adds the
  // source strip, 3 x 2 = 6 rows high. The move has to come first: it reads rows 2 to 59, and the
  // strip overwrites rows 58 to 63.
  EXPECT_OPS(board.Record(3), "copy Paint 0,2,192,58 -> Paint 0,0", "copy Source 0,0,192,6 -> Paint 0,58");
  board.state.MainBounceBack = true;
  // The way back mirrors this: the move reads rows 4 to 61 before the strip is written over rows 0
  // to 5.
  EXPECT_OPS(board.Record(3), "copy Paint 0,4,192,58 -> Paint 0,6", "copy Source 0,58,192,6 -> Paint 0,0");
}

// Unlike a shift, a wipe or blind copies to the same position it reads from. The blind bands are
// 32 pixels (16 LEDs) wide or high, so six stand side by side and two on top of each other. At
// exit step 3 of Down each band has lost 6 rows and keeps 32 - 6 = 26.
TEST(RecordedWipeBlindTest, BandsOfEachDirection) {
  ExpectSteps({
      {effWipe, dirLeft, false, 1, {kClear, "copy Source 190,0,2,64 -> Paint 190,0"}},
      {effWipe, dirLeft, false, 96, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effWipe, dirUp, false, 1, {kClear, "copy Source 0,62,192,2 -> Paint 0,62"}},
      {effWipe, dirLeftUp, false, 1, {kClear, "copy Source 0,62,192,2 -> Paint 0,62"}},
      {effWipe, dirRightDown, false, 1, {kClear, "copy Source 0,62,192,2 -> Paint 0,62"}},
      {effWipe, dirRight, true, 0, {kClear, "copy Outgoing 0,0,192,64 -> Paint 0,0"}},
      {effWipe, dirRight, true, 96, {kClear}},
      {effBlind, dirLeft, false, 1,
       {kClear, "copy Source 30,0,2,64 -> Paint 30,0", "copy Source 62,0,2,64 -> Paint 62,0",
        "copy Source 94,0,2,64 -> Paint 94,0", "copy Source 126,0,2,64 -> Paint 126,0",
        "copy Source 158,0,2,64 -> Paint 158,0", "copy Source 190,0,2,64 -> Paint 190,0"}},
      {effBlind, dirRight, false, 1,
       {kClear, "copy Source 0,0,2,64 -> Paint 0,0", "copy Source 32,0,2,64 -> Paint 32,0",
        "copy Source 64,0,2,64 -> Paint 64,0", "copy Source 96,0,2,64 -> Paint 96,0",
        "copy Source 128,0,2,64 -> Paint 128,0", "copy Source 160,0,2,64 -> Paint 160,0"}},
      {effBlind, dirDown, false, 1, {kClear, "copy Source 0,0,192,2 -> Paint 0,0", "copy Source 0,32,192,2 -> Paint 0,32"}},
      {effBlind, dirDown, true, 3, {kClear, "copy Outgoing 0,6,192,26 -> Paint 0,6", "copy Outgoing 0,38,192,26 -> Paint 0,38"}},
  });
}

// Each half is 96 pixels wide, so a horizontal curtain takes 48 steps instead of 96. With
// dirHoriSide the entering halves grow outwards from the middle: at step 1 the left one starts at
// 96 - 2 = 94. Direction 20 brings them in from the left and right edges.
TEST(RecordedCurtainTest, HalvesOfEachDirection) {
  ExpectSteps({
      {effCurtain, dirHoriSide, false, 1, {kClear, "copy Source 0,0,2,64 -> Paint 94,0", "copy Source 190,0,2,64 -> Paint 96,0"}},
      {effCurtain, dirHoriSide, false, 48, {"copy Source 0,0,96,64 -> Paint 0,0", "copy Source 96,0,96,64 -> Paint 96,0"}},
      {effCurtain, dirVertCenter, false, 1, {kClear, "copy Source 0,30,192,2 -> Paint 0,0", "copy Source 0,32,192,2 -> Paint 0,62"}},
      {effCurtain, dirHoriCenter, true, 0, {kClear, "copy Outgoing 0,0,96,64 -> Paint 0,0", "copy Outgoing 96,0,96,64 -> Paint 96,0"}},
      {effCurtain, dirHoriCenter, true, 1, {kClear, "copy Outgoing 0,0,94,64 -> Paint 2,0", "copy Outgoing 98,0,94,64 -> Paint 96,0"}},
      {effCurtain, dirHoriCenter, true, 48, {kClear}},
      {effCurtain, 20, false, 2, {"copy Source 92,0,4,64 -> Paint 0,0", "copy Source 96,0,4,64 -> Paint 188,0"}},
  });
}

TEST(RecordedCurtainTest, OddWidthLeavesTheLastColumn) {
  // 97 LEDs at zoom 1: the count ends at 48 with picture column 48 never shown.
  TEffectBoard board(6, 2, 1);
  // The constructor counts in whole modules, which cannot give 97, so width, source and paint are
  // all replaced by hand and have to agree.
  board.state.MainWidth = 97;
  board.source = PositionPicture(97, 32);
  board.paint = QImage(97, 32, QImage::Format_RGB32);
  board.Effect(effCurtain, dirHoriSide);
  // 97 / 2 is 48 in whole numbers. The right half is taken from 97 - 48 = 49 but drawn at 48, so
  // Paint column 96 receives nothing.
  EXPECT_OPS(board.Record(48), "copy Source 0,0,48,32 -> Paint 0,0", "copy Source 49,0,48,32 -> Paint 48,0");
}

// 64 LEDs at zoom 3 are 192 pixels, and the zoom has 50 steps. Step 1 is 192 / 50 = 3.84, cut to
// 3. Some rows are one pixel below the exact share: step 25 gives 95, not 96, and step 50 gives
// 191. A change to the arithmetic that rounds differently fails here. In the zoom out to the right
// the right edge stays put: -188 + 380 = 192.
TEST(RecordedZoomTest, WidthsOnA64LedBoardAtZoom3) {
  struct TCase {
    int group, direction, k;
    QString rect;
  } cases[] = {
      {effZoomIn, dirRight, 1, "0,0,3,96"},       {effZoomIn, dirRight, 25, "0,0,95,96"},
      {effZoomIn, dirRight, 49, "0,0,188,96"},    {effZoomIn, dirRight, 50, "0,0,191,96"},
      {effZoomOut, dirLeft, 1, "0,0,380,96"},     {effZoomOut, dirLeft, 25, "0,0,288,96"},
      {effZoomOut, dirLeft, 49, "0,0,195,96"},    {effZoomOut, dirLeft, 50, "0,0,192,96"},
      {effZoomOut, dirRight, 1, "-188,0,380,96"}, {effZoomIn, dirLeft, 1, "188,0,3,96"},
  };
  for (const TCase& c : cases) {
    TEffectBoard board(4, 2, 3);  // 64 x 32 LEDs
    board.Effect(c.group, c.direction);
    EXPECT_EQ(StretchTarget(board.Record(c.k)).toStdString(), c.rect.toStdString()) << c.group << "/" << c.direction << " k " << c.k;
  }
}

// Here the zoom out ends a pixel short and the zoom in ends exact, the reverse of the 192 pixel
// board. The last pixel depends on the board width, so neither case can stand for the other.
TEST(RecordedZoomTest, EndsOnA160LedBoardAtZoom2) {
  TEffectBoard board(10, 2, 2);  // W = 320
  board.Effect(effZoomOut, dirLeft);
  EXPECT_EQ(StretchTarget(board.Record(50)), QStringLiteral("0,0,319,64"));
  board.Effect(effZoomIn, dirRight);
  EXPECT_EQ(StretchTarget(board.Record(50)), QStringLiteral("0,0,320,64"));
}

TEST(RecordedZoomTest, ExitsAndDirectionsWithoutARow) {
  TEffectBoard board(4, 2, 3);
  board.Effect(effZoomOut, dirLeft, true);
  EXPECT_EQ(StretchTarget(board.Record(0)), QStringLiteral("0,0,192,96"));  // natural size
  // With no size left the stretch is skipped, but the Zoom picture is still created, copied to
  // Paint and released.
  EXPECT_OPS(board.Record(50), "create Zoom 192x96", "copy Zoom 0,0,192,96 -> Paint 0,0", "release Zoom");  // nothing left
  board.Effect(effZoomOut, dirLeftUp, true);
  // Halfway through the exit both sides are halved, 192 x 96 to 96 x 48, with the top left corner
  // fixed.
  EXPECT_EQ(StretchTarget(board.Record(25)), QStringLiteral("0,0,96,48"));
  board.Effect(effZoomIn, dirLeftUp);
  // As an entry this direction draws no picture at all: Paint is filled black and Zoom is released
  // unused.
  EXPECT_OPS(board.Record(7), "create Zoom 192x96", "fill Paint 0,0,192,96 #000000", "release Zoom");
  board.Effect(effZoomIn, dirRightDown, true);
  EXPECT_EQ(StretchTarget(board.Record(50)), QStringLiteral("0,0,383,191"));  // twice the size, cut
}

TEST(RecordedZoomTest, WholeBoardWithBackgroundMergesTheZoomPicture) {
  TEffectBoard board(4, 2, 3);
  board.Effect(effZoomOut, dirDown).WithBackground();
  // The height at step 2 is 192 - 2 x 1.92 = 188.16, cut to 188, and the top is 96 - 188 = -92, so
  // the bottom edge stays in place. The background is merged into Zoom itself, and no Work picture
  // is created.
  EXPECT_OPS(board.Record(2), "create Zoom 192x96", "stretch Source 0,0,192,96 -> Zoom 0,-92,192,188", "merge Zoom",
             "copy Zoom 0,0,192,96 -> Paint 0,0", "release Zoom");
}

// A step turns by 30 degrees, so step 12 completes 360 and is a plain copy without a helper
// picture. dirCounter2 turns the two halves of the board separately, one after the other in the
// same RotateA. A direction without a rotation draws nothing.
TEST(RecordedRotateTest, FormsOfEachDirection) {
  ExpectSteps({
      {effRotate, dirClockwise, false, 12, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effRotate, dirClockwise, false, 1,
       {"create RotateB 192x64", "rotate cw 30 Source -> RotateB", "copy RotateB 0,0,192,64 -> Paint 0,0", "release RotateB"}},
      {effRotate, dirCounter2, true, 2,
       {"create RotateA 96x64", "copy Source 0,0,96,64 -> RotateA 0,0", "rotate ccw 60 RotateA -> Paint 0,0",
        "fill RotateA 0,0,96,64 #000000", "copy Source 96,0,96,64 -> RotateA 0,0", "rotate ccw 60 RotateA -> Paint 96,0",
        "release RotateA"}},
      {effRotate, dirLeft, false, 3, {}},
  });
}

TEST(Recorded3DTest, NarrowBoardBands) {
  // 64 LEDs (4 modules) at zoom 1: the strip is 128 wide.
  TEffectBoard board(4, 2, 1);
  // ThreeDMargin gives the strip its width. It is set by hand here to suit the size of the board.
  board.state.ThreeDMargin = 128;
  board.Effect(eff3D, dirLeft);
  const QStringList ops = board.Record(40);
  // Stops the test on a short list, since the lines below index into it.
  ASSERT_GE(ops.size(), 4);
  EXPECT_EQ(ops[0], QStringLiteral("create Strip 128x32"));
  // At step 40 the first 40 source columns sit at the right end of the strip: 128 - 40 = 88.
  EXPECT_EQ(ops[1], QStringLiteral("copy Source 0,0,40,32 -> Strip 88,0"));
  // At either end three board columns stand for 16 strip columns, taken at offsets 0, 8 and 15.
  // The middle 32 columns are copied one to one.
  const QStringList expected = {
      "copy Strip 0,0,1,32 -> Paint 0,0",      "copy Strip 8,0,1,32 -> Paint 1,0",
      "copy Strip 15,0,1,32 -> Paint 2,0",     "copy Strip 48,0,32,32 -> Paint 16,0",
      "copy Strip 112,0,1,32 -> Paint 61,0",   "copy Strip 120,0,1,32 -> Paint 62,0",
      "copy Strip 127,0,1,32 -> Paint 63,0",
  };
  for (const QString& op : expected) EXPECT_TRUE(ops.contains(op)) << op.toStdString();
  EXPECT_EQ(ops.filter(QStringLiteral("-> Paint")).size(), 32 + 1);  // the band columns and the middle
}

TEST(Recorded3DTest, WideBoardBands) {
  TEffectBoard board(10, 2, 1);  // 160 LEDs
  board.state.ThreeDMargin = 232;
  board.Effect(eff3D, dirLeft);
  const QStringList ops = board.Record(5);
  // Twelve board columns show 16 strip columns by leaving out offsets 3, 6, 8 and 12. The same
  // table serves the band left of the middle and the one right of it.
  const int offsets[12] = {0, 1, 2, 4, 5, 7, 9, 10, 11, 13, 14, 15};
  for (int j = 0; j < 12; ++j) {
    EXPECT_TRUE(ops.contains(QStringLiteral("copy Strip %1,0,1,32 -> Paint %2,0").arg(48 + offsets[j]).arg(16 + j))) << j;
    EXPECT_TRUE(ops.contains(QStringLiteral("copy Strip %1,0,1,32 -> Paint %2,0").arg(168 + offsets[j]).arg(132 + j))) << j;
  }
  // The middle joins both bands without a gap: on the strip 48 + 16 = 64 and 64 + 104 = 168, on
  // the board 16 + 12 = 28 and 28 + 104 = 132.
  EXPECT_TRUE(ops.contains(QStringLiteral("copy Strip 64,0,104,32 -> Paint 28,0")));
  // The other 160 - 104 = 56 columns are drawn one by one, and the middle is one more copy.
  EXPECT_EQ(ops.filter(QStringLiteral("-> Paint")).size(), 56 + 1);
}

TEST(Recorded3DTest, ExitAndZoomedStrip) {
  TEffectBoard board(4, 2, 2);  // 64 LEDs at zoom 2
  board.state.ThreeDMargin = 128;
  board.Effect(eff3D, dirLeft, true);
  const QStringList ops = board.Record(0);
  // The strip is kept at one pixel per LED, so the 128 x 64 pictures are halved on their way in.
  // At exit step 0 Previous fills the left half and Outgoing the right.
  EXPECT_EQ(ops.mid(0, 3), (QStringList{"create Strip 128x32", "stretch Previous 0,0,128,64 -> Strip 0,0,64,32",
                                        "stretch Outgoing 0,0,128,64 -> Strip 64,0,64,32"}));
  // On the way to Paint the strip is doubled again. Strip column 15, which went to board column 2
  // at zoom 1, goes to pixel 4 and is 2 wide.
  EXPECT_TRUE(ops.contains(QStringLiteral("stretch Strip 48,0,32,32 -> Paint 32,0,64,64")));
  EXPECT_TRUE(ops.contains(QStringLiteral("stretch Strip 15,0,1,32 -> Paint 4,0,2,64")));
  board.Effect(eff3D, dirUp);
  EXPECT_TRUE(board.Record(3).isEmpty());
}

// A fade goes by 10% a step: entry step 3 of dirBrightOn is 30%, and dirBrightOff reaches 0% at
// step 10 and shows the plain picture at 11. These exits read Source, not Outgoing. With dirNone
// the board is cleared at step 1 but not at step 2.
TEST(RecordedStopTest, FadesMirrorsAndPlain) {
  ExpectSteps({
      {effStop, dirBrightOn, false, 3, {"fade 30% Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirBrightOff, false, 10, {"fade 0% Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirBrightOff, false, 11, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirBrightOn, true, 0, {"fade 0% Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirHoriMirror, false, 1, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirHoriMirror, false, 2, {"mirror-h Source 0,0,192,64 -> Paint"}},
      {effStop, dirVertMirror, false, 3, {"mirror-v Source 0,0,192,64 -> Paint"}},
      {effStop, dirVertMirror, true, 0, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirNone, false, 1, {kClear, "copy Source 0,0,192,64 -> Paint 0,0"}},
      {effStop, dirNone, false, 2, {"copy Source 0,0,192,64 -> Paint 0,0"}},
  });
  TEffectBoard console(6, 2, 2);
  console.state.Kind = kindConsoleMessage;
  console.Effect(effStop, dirNoDir);
  EXPECT_OPS(console.Record(1), "copy Source 0,0,192,64 -> Paint 0,0");  // never cleared first
}

TEST(RecordedTestPatternTest, LinesOfEachDirection) {
  const QString yellow = QStringLiteral(" #ffff00");
  TEffectBoard board(2, 1, 1);  // 32 x 16 LEDs: two module columns, one row
  board.Effect(effTest, dirLeft);
  // A line runs in each 16 pixel module column, at 15 - k from its left side: 14 and 30 at step 1.
  EXPECT_OPS(board.Record(1), "fill Paint 0,0,32,16 #000000", "line Paint 14,0 -> 14,16" + yellow, "line Paint 30,0 -> 30,16" + yellow);
  // At step 16 the first line is at 15 - 16 = -1, outside the board, and is still recorded.
  EXPECT_OPS(board.Record(16), "fill Paint 0,0,32,16 #000000", "line Paint -1,0 -> -1,16" + yellow, "line Paint 15,0 -> 15,16" + yellow);
  board.Effect(effTest, dirDown);
  EXPECT_OPS(board.Record(2), "fill Paint 0,0,32,16 #000000", "line Paint 0,2 -> 32,2" + yellow);
  board.Effect(effTest, dirRightDown);
  EXPECT_OPS(board.Record(4), "fill Paint 0,0,32,16 #000000", "line Paint 3,0 -> -1,4" + yellow, "line Paint 19,0 -> 15,4" + yellow);
  // Past step 16 a diagonal starts at the right side of its module instead of the top: at step 20
  // from row 20 - 16 = 4, ending in the bottom row at x = 3.
  EXPECT_OPS(board.Record(20), "fill Paint 0,0,32,16 #000000", "line Paint 15,4 -> 3,16" + yellow, "line Paint 31,4 -> 19,16" + yellow);
  board.Effect(effTest, dirNoDir);
  EXPECT_OPS(board.Record(20), "fill Paint 0,0,32,16 #000000");  // a pause between the patterns
  EXPECT_OPS(board.Record(28), "fill Paint 0,0,32,16 #000000", "line Paint 0,2 -> 32,2" + yellow);
  board.Effect(effTest, dirUp);
  EXPECT_OPS(board.Record(5), "fill Paint 0,0,32,16 #000000");
  TEffectBoard small(0, 0, 1);  // narrower than one module: no lines
  small.state.MainWidth = 15;
  small.state.MainHeight = 15;
  small.Effect(effTest, dirLeft);
  EXPECT_OPS(small.Record(3), "fill Paint 0,0,15,15 #000000");
}

// Groups with no drawing of their own show the picture in one copy at any step. With a split form
// that copy is limited to the split area: 2 modules x 16 LEDs x zoom 2 = 64 pixels, starting at
// 192 - 64 = 128. effTest falls back there too, although on a whole board it draws its lines.
TEST(RecordedDispatchTest, PictureAtOnceFallBacks) {
  struct TCase {
    int group;
    int splitForm;
  } cases[] = {{effRandom, 0}, {14, 0}, {-1, 0}, {effRandom, 1}, {effTest, 1}, {100, 1}};
  for (const TCase& c : cases) {
    TEffectBoard board(6, 2, 2);
    board.state.Item.FormKind = c.splitForm;
    board.state.Item.SplitSize = 2;
    board.state.Item.SplitEntryEffect = 0xFF;  // the split area is done anyway
    board.state.SplitDone = 1;
    board.Effect(c.group, dirLeft);
    const QString area = c.splitForm == 0 ? QStringLiteral("0,0,192,64 -> Paint 0,0") : QStringLiteral("128,0,64,64 -> Paint 128,0");
    EXPECT_OPS(board.Record(3), "copy Source " + area) << "group " << c.group << " split " << c.splitForm;
  }
  TEffectBoard board(6, 2, 2);
  board.Effect(effRandom, 0).WithBackground();
  EXPECT_OPS(board.Record(1), "create Work 192x64", "copy Source 0,0,192,64 -> Work 0,0", "merge Work",
             "copy Work 0,0,192,64 -> Paint 0,0", "release Work");
}

TEST(RecordedDispatchTest, MovieAndSmallTextPages) {
  TEffectBoard movie(6, 2, 2);
  movie.state.Kind = kindMovie;
  movie.Effect(effShift, dirLeft);
  // The kind of content outranks the effect: a movie ignores the shift and is copied whole, and
  // with a background the step draws nothing.
  EXPECT_OPS(movie.Record(5), "copy Source 0,0,192,64 -> Paint 0,0");
  movie.WithBackground();
  EXPECT_TRUE(movie.Record(5).isEmpty());
  TEffectBoard small(6, 2, 2);
  small.state.Kind = kindSmallText;
  small.state.Item.Reserved1 = 2;
  // The new text takes 3 x 2 = 6 columns at the right, and the outgoing page keeps the other 186.
  EXPECT_OPS(small.Record(3), "copy Outgoing 1,0,186,64 -> Paint 0,0", "copy Source 0,0,6,64 -> Paint 186,0");
}

// The fill has to precede the xor, which combines Source with what is on Paint. Text blinking
// changes a Scratch copy, so Source stays as it was. A direction that names no colour draws
// nothing.
TEST(RecordedBlinkTest, OnAndOffSteps) {
  ExpectSteps({
      {effBlinkBackground, dirRed, false, 4, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effBlinkBackground, dirRed, false, 5, {"fill Paint 0,0,192,64 #ff0000", "xor Source 0,0,192,64 -> Paint 0,0"}},
      {effBlinkBackground, dirAll, false, 65, {"fill Paint 0,0,192,64 #0000ff", "xor Source 0,0,192,64 -> Paint 0,0"}},
      {effBlinkBackground, 5, true, 7, {"fill Paint 0,0,192,64 #000000", "xor Source 0,0,192,64 -> Paint 0,0"}},
      {effBlinkText, dirGreen, true, 0, {"copy Source 0,0,192,64 -> Paint 0,0"}},
      {effBlinkText, dirAll, false, 35,
       {"create Scratch 192x64", "copy Source 0,0,192,64 -> Scratch 0,0", "blink-text clear-green Scratch 0,0,192,64",
        "copy Scratch 0,0,192,64 -> Paint 0,0", "release Scratch"}},
      {effBlinkText, dirRed, false, 6, {"create Scratch 192x64", "copy Source 0,0,192,64 -> Scratch 0,0",
                                         "blink-text clear-red Scratch 0,0,192,64", "copy Scratch 0,0,192,64 -> Paint 0,0",
                                         "release Scratch"}},
      {effBlinkText, dirLeft, false, 6, {}},
  });
  TEffectBoard twoColour(6, 2, 2);
  twoColour.state.ProgramType = 2;
  twoColour.Effect(effBlinkBackground, dirAll);
  EXPECT_TRUE(twoColour.Record(66).contains(QStringLiteral("fill Paint 0,0,192,64 #ffff00")));
  twoColour.Effect(effBlinkText, dirAll).WithBackground();
  // Under a background Work takes the place of Scratch, and the text is changed before the merge,
  // so the background does not blink with it.
  EXPECT_OPS(twoColour.Record(66), "create Work 192x64", "copy Source 0,0,192,64 -> Work 0,0",
             "blink-text blank-yellow Work 0,0,192,64", "merge Work", "copy Work 0,0,192,64 -> Paint 0,0", "release Work");
  twoColour.Effect(effBlinkText, dirBlue);
  // The background set above is still on after another call of Effect, which is why the operation
  // names Work and not Scratch.
  EXPECT_TRUE(twoColour.Record(5).contains(QStringLiteral("blink-text clear-blue Work 0,0,192,64")));
}

TEST(RecordedRandomDotsTest, ColumnsAreLedsTimesZoom) {
  // A board 6 modules wide and 8 high at zoom 2: columns 16 pixels wide, bands 64 high.
  TEffectBoard board(6, 8, 2);
  // One level and one state per column: 96 LEDs / 8 = 12.
  board.state.DotRows.assign(12, 2);
  board.state.DotStates.assign(12, 0);
  board.Effect(kGroupRandomDots, 0);
  const QStringList ops = board.Record(1);
  // One fill, the top band, 12 columns and the bottom band. The indices below rely on this order
  // and count.
  ASSERT_EQ(ops.size(), 1 + 1 + 12 + 1);
  EXPECT_EQ(ops[0], QStringLiteral("fill Paint 0,0,192,256 #000000"));
  EXPECT_EQ(ops[1], QStringLiteral("copy Source 0,0,192,64 -> Paint 0,0"));
  // Level 2 rises to 3: from 8 x 3 + 32 = 56 LEDs down to 32 LEDs above the bottom.
  EXPECT_EQ(ops[2], QStringLiteral("copy Source 0,112,16,80 -> Paint 0,112"));
  EXPECT_EQ(ops[13], QStringLiteral("copy Source 176,112,16,80 -> Paint 176,112"));
  EXPECT_EQ(ops[14], QStringLiteral("copy Source 0,192,192,64 -> Paint 0,192"));
  // Recording a step also advances the levels, so recording twice is not the same as recording
  // once.
  EXPECT_EQ(board.state.DotRows[0], 3);
}

TEST(RecordedRandomDotsTest, ColumnsTurnAtTheTopAndAtZero) {
  TEffectBoard board(2, 8, 1);  // turns at 2 x (8 - 4) = 8
  board.state.DotRows = {7, 1, 0, 8};
  // State 0 counts a level up and 1 counts it down. The state flips when the level reaches 8 or
  // falls to 0 or below, and takes effect at the next step: 7 goes to 8, then back to 7. A column
  // that starts at 0 while falling reaches -1 before it turns.
  board.state.DotStates = {0, 1, 1, 1};
  board.Effect(kGroupRandomDots, 0);
  board.Record(1);
  EXPECT_EQ(board.state.DotRows, (std::vector<int>{8, 0, -1, 7}));
  EXPECT_EQ(board.state.DotStates, (std::vector<quint8>{1, 0, 0, 1}));
  board.Record(2);
  EXPECT_EQ(board.state.DotRows, (std::vector<int>{7, 1, 0, 6}));
}

TEST(RecordedRandomDotsTest, UnderABackgroundThePictureComesDown) {
  TEffectBoard board(6, 2, 2);
  board.Effect(kGroupRandomDots, 0).WithBackground();
  // 5 steps x 2 pixels bring in the last 10 source rows, from 64 - 10 = 54, at the top of Work. No
  // column levels are set up for this case.
  EXPECT_OPS(board.Record(5), "create Work 192x64", "copy Source 0,54,192,10 -> Work 0,0", "merge Work",
             "copy Work 0,0,192,64 -> Paint 0,0", "release Work");
}
