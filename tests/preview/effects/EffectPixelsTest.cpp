// What the effects draw on real pictures: a pixel per group on a 6 x 2 board, split items,
// zoom and rotate against reference pictures, and drawing kept inside its area.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QPainter>
#include <vector>

#include "EffectTestSupport.h"
#include "preview/effects/PixelPasses.h"
#include "preview/effects/RecordingCanvas.h"

using namespace preview;

namespace {

const QRgb kMarker = qRgb(1, 2, 3);  // what the paint box showed before

struct TPixelCase {
  const char* name;
  int group, direction, k;
  QPoint at;
  QRgb colour;
};

QRgb Xor(QRgb a, QRgb b) { return 0xFF000000u | ((a ^ b) & 0xFFFFFFu); }

// A split item of split form 3 on the 6 x 2 board at zoom 1: split [0, 16), main [16, 80),
// fixed [80, 96).
TEffectBoard ThreeAreas() {
  TEffectBoard board(6, 2, 1);
  board.state.Item.FormKind = 3;
  board.state.Item.SplitSize = 1;
  board.state.SplitDone = 0;
  board.state.FixedDone = 0;
  board.paint.fill(kMarker);
  return board;
}

bool OnlyInside(const QImage& paint, const QRect& area) {
  for (int y = 0; y < paint.height(); ++y)
    for (int x = 0; x < paint.width(); ++x)
      if (!area.contains(x, y) && paint.pixel(x, y) != kMarker) return false;
  return true;
}

}  // namespace

TEST(EffectPixelsTest, OnePixelOfEachGroup) {
  const TPixelCase cases[] = {
      {"random", effRandom, 0, 1, {50, 20}, PositionColour(50, 20)},
      {"shift left", effShift, dirLeft, 10, {90, 5}, PositionColour(4, 5)},
      {"wipe left band", effWipe, dirLeft, 10, {90, 5}, PositionColour(90, 5)},
      {"wipe left not yet", effWipe, dirLeft, 10, {80, 5}, kBlack},
      {"blind right band", effBlind, dirRight, 3, {17, 5}, PositionColour(17, 5)},
      {"blind right not yet", effBlind, dirRight, 3, {20, 5}, kBlack},
      {"curtain vert.side", effCurtain, dirVertSide, 4, {30, 13}, PositionColour(30, 1)},
      {"zoomout at natural size", effZoomOut, dirLeft, 50, {40, 10}, PositionColour(40, 10)},
      {"zoomin below the picture", effZoomIn, dirDown, 25, {10, 20}, kBlack},
      {"blink background off", effBlinkBackground, dirRed, 5, {7, 9}, Xor(PositionColour(7, 9), qRgb(255, 0, 0))},
      {"blink background other direction", effBlinkBackground, dirLeft, 5, {7, 9}, PositionColour(7, 9)},
      {"blink text off", effBlinkText, dirBlue, 5, {7, 9}, qRgb(7, 9, 0)},
      {"test line", effTest, dirLeft, 1, {14, 5}, kYellow},
      {"test beside the line", effTest, dirLeft, 1, {13, 5}, kBlack},
      {"random dots band", kGroupRandomDots, 0, 1, {50, 20}, PositionColour(50, 20)},
  };
  for (const TPixelCase& c : cases) {
    TEffectBoard board(6, 2, 1);
    board.state.DotRows.assign(12, 0);
    board.state.DotStates.assign(12, 0);
    board.Effect(c.group, c.direction);
    EXPECT_EQ(board.Draw(c.k).pixel(c.at), c.colour) << c.name;
  }
}

TEST(EffectPixelsTest, FadeStepAndTurn) {
  TEffectBoard board(6, 2, 1);
  board.source.setPixel(10, 10, qRgb(255, 128, 0));
  board.Effect(effStop, dirBrightOn);
  EXPECT_EQ(board.Draw(3).pixel(10, 10), qRgb(76, 19, 0));
  EXPECT_EQ(board.Draw(11).pixel(10, 10), qRgb(255, 128, 0));
  board.Effect(effStop, dirHoriMirror);
  EXPECT_EQ(board.Draw(2).pixel(0, 4), PositionColour(95, 4));
  board.Effect(effRotate, dirClockwise);
  const QRgb turned = board.Draw(6).pixel(10, 5);  // half a turn about (48, 16)
  EXPECT_EQ(qRed(turned), 86);
  EXPECT_NEAR(qGreen(turned), 27, 1);
  EXPECT_EQ(board.Draw(12), board.source);  // a full turn: exactly the picture
  board.Effect(effRotate, dirCounter, true);
  EXPECT_EQ(board.Draw(0), board.source);
}

TEST(EffectPixelsTest, ThreeDShowsThePictureInPlace) {
  TEffectBoard board(6, 2, 1);  // 96 LEDs, wide layout: strip 168
  board.state.ThreeDMargin = 96 + 72;
  board.Effect(eff3D, dirLeft);
  const QImage& paint = board.Draw(96 + 36);
  for (int x : {28, 50, 67}) EXPECT_EQ(paint.pixel(x, 10), PositionColour(x, 10)) << x;
  EXPECT_EQ(board.Draw(1).pixel(95, 3), PositionColour(0, 3));  // the first column in the last output column
}

TEST(EffectPixelsTest, BlinkColours) {
  struct TCase {
    int group, direction, programType;
    QRgb text, shown;
  } cases[] = {
      {effBlinkBackground, dirRed, 0, qRgb(255, 255, 0), qRgb(0, 255, 0)},  // yellow turns green under Red
      {effBlinkBackground, dirGreen, 0, qRgb(255, 255, 0), qRgb(255, 0, 0)},
      {effBlinkBackground, dirYellow, 0, qRgb(255, 255, 0), kBlack},
      {effBlinkBackground, dirRed, 0, qRgb(255, 255, 255), qRgb(0, 255, 255)},
      {effBlinkBackground, dirRed, 0, kBlack, qRgb(255, 0, 0)},  // the background takes the colour
      {effBlinkText, dirRed, 2, qRgb(200, 0, 77), kBlack},       // red whatever its blue
      {effBlinkText, dirRed, 2, qRgb(255, 255, 0), qRgb(255, 255, 0)},
      {effBlinkText, dirYellow, 2, qRgb(255, 255, 0), kBlack},
      {effBlinkText, dirYellow, 0, qRgb(255, 255, 255), qRgb(0, 0, 255)},
      {effBlinkText, dirBlue, 2, qRgb(0, 0, 255), kBlack},
      {effBlinkText, dirRed, 0, kBlack, kBlack},
  };
  for (const TCase& c : cases) {
    TEffectBoard board(6, 2, 1);
    board.state.ProgramType = c.programType;
    board.source.fill(c.text);
    board.Effect(c.group, c.direction);
    EXPECT_EQ(board.Draw(7).pixel(3, 3), c.shown) << c.group << "/" << c.direction << " on type " << c.programType;
    EXPECT_EQ(board.Draw(10).pixel(3, 3), c.text) << "an on step";
  }
}

TEST(EffectPixelsTest, BackgroundLiesOverTheStep) {
  TEffectBoard board(6, 2, 1);
  board.Effect(effWipe, dirLeft).WithBackground();
  board.state.BGImage.setPixel(90, 5, qRgb(0, 0, 255));
  board.state.BGImage.setPixel(20, 5, qRgb(0, 0, 255));
  const QImage& paint = board.Draw(10);
  EXPECT_EQ(paint.pixel(90, 5), qRgb(0, 0, 255));  // the background's colour covers the band
  EXPECT_EQ(paint.pixel(91, 5), PositionColour(91, 5));
  EXPECT_EQ(paint.pixel(20, 5), qRgb(0, 0, 255));  // and shows where the picture is not yet
  EXPECT_EQ(paint.pixel(21, 5), kBlack);
}

TEST(EffectPixelsTest, SplitItemWithThreeAreas) {
  TEffectBoard board = ThreeAreas();
  board.Effect(effWipe, dirLeft);
  board.state.Item.SplitEntryEffect = effShift;
  board.state.Item.SplitEntryDirection = dirDown;
  board.state.SplitStep = 4;
  board.state.Item.SetFixedEntry(effBlinkBackground, dirRed);
  board.state.FixedStep = 6;
  const QImage& paint = board.Draw(10);
  EXPECT_EQ(paint.pixel(75, 5), PositionColour(75, 5));                            // main: the band at its right
  EXPECT_EQ(paint.pixel(60, 5), kMarker);                                          // not yet reached
  EXPECT_EQ(paint.pixel(5, 1), PositionColour(5, 29));                             // split: the bottom coming down
  EXPECT_EQ(paint.pixel(5, 10), kMarker);
  EXPECT_EQ(paint.pixel(85, 5), Xor(PositionColour(85, 5), qRgb(255, 0, 0)));      // fixed: an off step
  TRecordingCanvas canvas(board.source.size(), board.paint.size());
  board.state.MainStep = 10;
  RenderEffectFrame(board.state, canvas, 96, 32, 10, 0);
  EXPECT_EQ(canvas.Ops(), (QStringList{"copy Source 70,0,10,32 -> Paint 70,0", "copy Source 0,28,16,4 -> Paint 0,0",
                                       "fill Paint 80,0,16,32 #ff0000", "xor Source 80,0,16,32 -> Paint 80,0"}));
}

TEST(EffectPixelsTest, SplitBands) {
  // [0, s), [s, W - s) and [W - s, W) at zoom 2 with s = 32.
  TEffectBoard board(6, 2, 2);
  board.state.Item.FormKind = 3;
  board.state.Item.SplitSize = 1;
  board.state.SplitDone = 0;
  board.state.FixedDone = 0;
  board.state.SplitStep = board.state.FixedStep = 2;
  board.state.Item.SplitEntryEffect = board.state.Item.MainMiddleEffect = effStop;
  board.Effect(effStop, dirNone);
  EXPECT_EQ(board.Record(2), (QStringList{"copy Source 32,0,128,64 -> Paint 32,0", "copy Source 0,0,32,64 -> Paint 0,0",
                                          "copy Source 160,0,32,64 -> Paint 160,0"}));
  board.state.Item.SplitSize = 3;  // 2s >= W: the main area is empty
  EXPECT_EQ(board.Record(2), (QStringList{"copy Source 0,0,96,64 -> Paint 0,0", "copy Source 96,0,96,64 -> Paint 96,0"}));
  board.state.Item.FormKind = 1;
  board.state.Item.SplitSize = 2;
  const TAreaRects two = SplitAreaRects(board.state, 192, 64);
  EXPECT_EQ(two.Main, QRect(128, 0, 64, 64));
  EXPECT_EQ(two.Split, QRect(0, 0, 128, 64));
  board.state.SplitKind = 4;  // areas one above the other: the page is 2 modules high
  board.state.LayoutRecord.BoardHeight = 2;
  board.state.Item.SplitSize = 1;
  const TAreaRects stacked = SplitAreaRects(board.state, 192, 64);
  EXPECT_EQ(stacked.Main, QRect(0, 32, 192, 32));
  EXPECT_EQ(stacked.Split, QRect(0, 0, 192, 32));
}

TEST(EffectPixelsTest, MessageSectionsAndFinishedAreas) {
  TEffectBoard board(6, 2, 1);
  board.state.Kind = kindConsoleMessage;
  board.state.Item.FormKind = 3;
  board.state.SectionBounds = {TSectionBounds{4, 0, 20, 0}, TSectionBounds{0, 0, 4, 4}, TSectionBounds{20, 0, 0, 0}};
  const TAreaRects rects = SplitAreaRects(board.state, 96, 32);
  EXPECT_EQ(rects.Main, QRect(16, 0, 64, 32));
  EXPECT_EQ(rects.Split, QRect(0, 0, 16, 16));
  EXPECT_EQ(rects.Fixed, QRect(80, 0, 16, 32));  // an end of 0 is the board's edge
  // Every area done, with a background: the shown sections keep their pictures.
  board.state.MainDone = board.state.SplitDone = board.state.FixedDone = 1;
  board.WithBackground();
  board.state.SectionShown = {1, 0, 1};
  board.state.BackgroundInExit = {0, 1, 1};
  board.state.Phase = 2;
  EXPECT_EQ(board.Record(3), (QStringList{"create Work 96x32", "copy Source 80,0,16,32 -> Work 80,0", "merge Work",
                                          "copy Work 0,0,96,32 -> Paint 0,0", "release Work"}));
  board.state.Phase = 0;
  EXPECT_EQ(board.Record(3).filter("-> Work").size(), 2);
  board.state.Kind = 0;  // other kinds: every finished area
  board.state.Item.SplitSize = 1;
  EXPECT_EQ(board.Record(3).filter("-> Work").size(), 3);
}

TEST(EffectPixelsTest, ThreeDAreaSetsItsStripWidth) {
  TEffectBoard board(10, 2, 1);  // 160 LEDs
  board.state.Item.FormKind = 1;
  board.state.Item.SplitSize = 5;  // main area 80 LEDs: wide
  board.state.Item.SplitEntryEffect = eff3D;
  board.state.Item.SplitEntryDirection = dirLeft;
  board.state.SplitDone = 0;
  board.state.SplitStep = 3;
  board.Effect(eff3D, dirLeft);
  const QStringList ops = board.Record(3);
  EXPECT_TRUE(ops.contains("create Strip 152x32"));
  board.state.Item.SplitSize = 4;  // main 64, split 96
  board.Record(3);
  EXPECT_EQ(board.state.ThreeDMargin, 96 + 72);  // the split area's, set last
  board.state.SplitDone = 1;
  board.Record(3);
  EXPECT_EQ(board.state.ThreeDMargin, 64 + 64);
}

TEST(EffectPixelsTest, AreaExitsFromTheSecondPageBringTheNextPageIn) {
  TEffectBoard board = ThreeAreas();
  board.state.SplitDone = board.state.FixedDone = 1;
  board.state.Phase = 2;
  board.state.PageIndex = 1;
  board.Effect(effWipe, dirLeft, true);
  EXPECT_EQ(board.Record(4), (QStringList{"fill Paint 16,0,64,32 #000000", "copy Outgoing 16,0,60,32 -> Paint 16,0",
                                          "copy Source 76,0,4,32 -> Paint 76,0"}));
  board.Effect(effBlind, dirUp, true);
  EXPECT_EQ(board.Record(4), (QStringList{"fill Paint 16,0,64,32 #000000", "copy Source 16,12,64,4 -> Paint 16,12",
                                          "copy Source 16,28,64,4 -> Paint 16,28"}));
  board.Effect(effCurtain, dirHoriSide, true);
  EXPECT_EQ(board.Record(4), (QStringList{"fill Paint 16,0,64,32 #000000", "copy Source 16,0,4,32 -> Paint 44,0",
                                          "copy Source 76,0,4,32 -> Paint 48,0"}));
  board.state.PageIndex = 0;  // the first page only leaves
  EXPECT_EQ(board.Record(4), (QStringList{"fill Paint 16,0,64,32 #000000", "copy Outgoing 20,0,28,32 -> Paint 16,0",
                                          "copy Outgoing 48,0,28,32 -> Paint 52,0"}));
}

TEST(EffectPixelsTest, SplitZoomOutEndsStretchedAtNaturalSize) {
  TEffectBoard board = ThreeAreas();
  board.state.FixedDone = 1;
  board.state.MainDone = 1;
  board.state.Item.SplitEntryEffect = effZoomOut;
  board.state.Item.SplitEntryDirection = dirLeft;
  board.state.SplitStep = 50;
  EXPECT_TRUE(board.Record(50).contains("stretch Source 0,0,16,32 -> Zoom 0,0,16,32"));
  EXPECT_EQ(board.Draw(50).pixel(10, 10), PositionColour(10, 10));
}

TEST(EffectPixelsTest, DrawingStaysInsideItsArea) {
  // A console area past the board's right edge.
  TEffectBoard console(6, 2, 1);
  console.state.Kind = kindConsoleMessage;
  console.state.Item.FormKind = 1;
  console.state.SectionBounds = {TSectionBounds{20, 0, 30, 0}, TSectionBounds{0, 0, 20, 0}, TSectionBounds{}};
  console.state.SplitDone = 1;
  console.paint.fill(kMarker);
  console.Effect(effWipe, dirLeft);
  const QImage& paint = console.Draw(30);
  EXPECT_EQ(paint.pixel(92, 3), PositionColour(92, 3));
  EXPECT_EQ(paint.pixel(85, 3), kMarker);
  console.Effect(effShift, dirUp);
  console.Draw(1);
  EXPECT_TRUE(OnlyInside(console.paint, QRect(80, 0, 16, 32)));

  // A 3D area of 16 LEDs, narrower than the drum's ends, at every step.
  TEffectBoard drum = ThreeAreas();
  drum.state.Item.FormKind = 1;
  drum.state.Item.SplitSize = 1;  // main area [80, 96)
  drum.state.SplitDone = 1;
  drum.Effect(eff3D, dirLeft);
  for (int k = 1; k <= 120; k += 7) drum.Draw(k);
  EXPECT_TRUE(OnlyInside(drum.paint, QRect(80, 0, 16, 32)));

  // RandomDots in an area lower than its bands: the columns have no height.
  TEffectBoard dots = ThreeAreas();
  dots.state.SplitDone = dots.state.FixedDone = 1;
  dots.state.DotRows.assign(12, 5);
  dots.state.DotStates.assign(12, 0);
  dots.Effect(kGroupRandomDots, 0);
  const QStringList ops = dots.Record(2);
  EXPECT_EQ(ops, (QStringList{"copy Source 16,0,64,32 -> Paint 16,0"}));
  dots.Draw(1);
  EXPECT_TRUE(OnlyInside(dots.paint, QRect(16, 0, 64, 32)));
  dots.WithBackground();  // with a background the columns go into the work picture
  EXPECT_TRUE(dots.Record(2).contains("copy Source 16,0,64,32 -> Work 16,0"));
}

TEST(EffectPixelsTest, AreaExitsClearTheirAreaAtEveryStep) {
  TEffectBoard board = ThreeAreas();
  board.state.MainDone = board.state.FixedDone = 1;
  board.state.Phase = 2;
  board.state.Item.SplitEntryEffect = effCurtain;
  board.state.Item.SplitEntryDirection = dirHoriCenter;
  board.state.SplitStep = 5;
  EXPECT_EQ(board.Record(5).first(), QStringLiteral("fill Paint 0,0,16,32 #000000"));
  board.Draw(5);
  EXPECT_TRUE(OnlyInside(board.paint, QRect(0, 0, 16, 32)));
  EXPECT_EQ(board.paint.pixel(2, 8), kBlack);  // the gaps the halves have left
  EXPECT_EQ(board.paint.pixel(12, 8), kBlack);
}

TEST(EffectGoldenTest, ZoomAgainstASmoothScale) {
  // A picture of blocks, so a pixel off shows only at the blocks' edges.
  QImage blocks(192, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 192; ++x) blocks.setPixel(x, y, qRgb((x / 8) * 10, (y / 8) * 30, ((x / 8 + y / 8) % 2) * 200));
  struct TCase {
    int group, direction, k;
    QSize scaled;  // the picture's size at this step, from its top-left corner
  } cases[] = {{effZoomIn, dirRightDown, 25, {95, 31}}, {effZoomOut, dirLeftUp, 25, {288, 96}}};
  for (const TCase& c : cases) {
    TEffectBoard board(6, 2, 2);
    board.source = blocks;
    board.Effect(c.group, c.direction);
    QImage reference(192, 64, QImage::Format_RGB32);
    reference.fill(Qt::black);
    QPainter(&reference).drawImage(0, 0, blocks.scaled(c.scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QString where;
    EXPECT_TRUE(MatchesWithinOnePixel(board.Draw(c.k), reference, 2, &where)) << c.group << " " << where.toStdString();
  }
}

namespace {

// The stretches a frame asks for, written down instead of drawn.
class TStretchRecorder : public TRecordingCanvas {
 public:
  using TRecordingCanvas::TRecordingCanvas;
  void Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) override {
    TRecordingCanvas::Stretch(dst, to, src, from);
    stretches.push_back({to, from});
  }
  std::vector<std::pair<QRect, QRect>> stretches;
};

// The stretches of one zoom frame on a board of modules at a zoom (no pictures are made).
std::vector<std::pair<QRect, QRect>> ZoomStretches(int moduleWidth, int moduleHeight, int zoom, int group, int direction,
                                                   bool exit, int k) {
  TPreviewState state = BoardState(moduleWidth, moduleHeight, zoom);
  state.EffectGroup = static_cast<qint8>(group);
  state.EffectDirection = static_cast<qint8>(direction);
  state.Phase = exit ? 2 : 0;
  state.MainStep = k;
  const QSize size(state.MainWidth, state.MainHeight);
  TStretchRecorder canvas(size, size, size, size);
  RenderEffectFrame(state, canvas, state.MainWidth, state.MainHeight, k * zoom, 0);
  return canvas.stretches;
}

// Whether the covered part of `to` comes out white when a white picture of srcLength pixels
// is stretched along one axis (a row, or a column).
bool StretchKeepsWhite(int srcLength, int to, int toLength, int from, int fromLength, bool across, QString* where) {
  const QSize size = across ? QSize(srcLength, 1) : QSize(1, srcLength);
  QImage source(size, QImage::Format_RGB32), target(size, QImage::Format_RGB32);
  source.fill(Qt::white);
  target.fill(Qt::black);
  const QRect toRect = across ? QRect(to, 0, toLength, 1) : QRect(0, to, 1, toLength);
  const QRect fromRect = across ? QRect(from, 0, fromLength, 1) : QRect(0, from, 1, fromLength);
  StretchPixels(target, toRect, source, fromRect);
  const QRect shown = toRect.intersected(target.rect());
  for (int i = 0; i < (across ? shown.width() : shown.height()); ++i) {
    const QPoint at = across ? QPoint(shown.left() + i, 0) : QPoint(0, shown.top() + i);
    if (target.pixel(at) != 0xFFFFFFFFu) {
      *where = QStringLiteral("%1 of %2 -> %3: pixel %4 is %5")
                   .arg(fromLength).arg(srcLength).arg(toLength).arg(i).arg(target.pixel(at) & 0xFFFFFF, 6, 16, QChar('0'));
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(EffectGoldenTest, ZoomShrinksKeepWhiteWhiteOnEveryBoard) {
  // The first ZoomIn frame and the last ZoomOut exit frames shrink the board up to fifty times
  // along each axis; an average of white stays white, whatever the size and the zoom.
  struct TFrame {
    int group, direction;
    bool exit;
    int k;
  };
  const TFrame frames[] = {{effZoomIn, dirRightDown, false, 1}, {effZoomOut, dirLeftUp, true, 49}};
  int checked = 0;
  for (int zoom = 1; zoom <= 4; ++zoom)
    for (const TFrame& f : frames) {
      // Every board width (one module high), then every board height (one module wide).
      for (int modules = 1; modules <= 240; ++modules)
        for (const bool across : {true, false}) {
          if (!across && modules > 32) continue;
          const int w = across ? modules : 1, h = across ? 1 : modules;
          for (const auto& [to, from] : ZoomStretches(w, h, zoom, f.group, f.direction, f.exit, f.k)) {
            QString where;
            const bool white = across ? StretchKeepsWhite(w * 16 * zoom, to.x(), to.width(), from.x(), from.width(), true, &where)
                                      : StretchKeepsWhite(h * 16 * zoom, to.y(), to.height(), from.y(), from.height(), false, &where);
            ASSERT_TRUE(white) << "zoom " << zoom << " group " << f.group << " k " << f.k << ": " << where.toStdString();
            ++checked;
          }
        }
    }
  EXPECT_GT(checked, 2000);  // the frames do stretch

  // Both axes at once, as the frame draws it, on the boards of the faulty sizes.
  for (const QSize board : {QSize(6, 2), QSize(7, 2), QSize(9, 2), QSize(10, 4), QSize(14, 2), QSize(23, 2), QSize(30, 4), QSize(37, 8)})
    for (int zoom : {1, 2}) {
      TEffectBoard b(board.width(), board.height(), zoom);
      b.source.fill(Qt::white);
      b.Effect(effZoomIn, dirRightDown);
      const QRect drawn = ZoomStretches(board.width(), board.height(), zoom, effZoomIn, dirRightDown, false, 1).at(0).first;
      const QImage& paint = b.Draw(1);
      for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x)
          ASSERT_EQ(paint.pixel(x, y), 0xFFFFFFFFu) << board.width() << "x" << board.height() << " zoom " << zoom << " at " << x << "," << y;
    }
}

TEST(EffectGoldenTest, RotateAgainstATurnedPicture) {
  QImage blocks(96, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) blocks.setPixel(x, y, qRgb((x / 8) * 20, (y / 8) * 60, ((x / 8 + y / 8) % 2) * 200));
  for (int k : {1, 2, 4}) {
    TEffectBoard board(6, 2, 1);
    board.source = blocks;
    board.Effect(effRotate, dirClockwise);
    QImage reference(96, 32, QImage::Format_RGB32);
    reference.fill(Qt::black);
    QPainter painter(&reference);
    // About the centre of pixel (48, 16), the turn's centre.
    painter.translate(48.5, 16.5);
    painter.rotate(30.0 * k);
    painter.translate(-48.5, -16.5);
    painter.drawImage(0, 0, blocks);
    painter.end();
    QString where;
    EXPECT_TRUE(MatchesWithinOnePixel(board.Draw(k), reference, 2, &where)) << k << " " << where.toStdString();
  }
}

// The renderer's frames half-way through a Curtain and a 3D entry, written as pictures to look
// at when VT_SCREENSHOT_DIR is set.
TEST(EffectScreenshotTest, CurtainAnd3DHalfWay) {
  const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  const int zoom = 3;
  TEffectBoard board(8, 2, zoom);  // 128 x 32 LEDs
  QImage picture(board.W(), board.H(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, board.W(), 4 * zoom), QColor(0, 0, 160));
    p.fillRect(QRect(0, board.H() - 4 * zoom, board.W(), 4 * zoom), QColor(0, 0, 160));
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(16 * zoom);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 0));
    p.drawText(picture.rect(), Qt::AlignCenter, QString::fromUtf8("전광판 LED 123"));
  }
  board.source = picture;
  const TStepSizes leds{128, 32, 32, 128, 32, 0, 0};

  board.Effect(effCurtain, dirHoriSide);
  const int curtainSteps = StepRule(TDisplayArea::Main, effCurtain, dirHoriSide, 0, leds, 0).Limit;
  for (int k = 1; k <= curtainSteps / 2; ++k) board.Draw(k);
  const QImage curtain = board.paint.copy();
  EXPECT_EQ(curtain.pixel(0, board.H() / 2), kBlack);  // the halves are half-way out from the centre line
  EXPECT_NE(curtain.pixel(board.W() / 2 - 1, 1), kBlack);

  board.paint.fill(Qt::black);
  board.state.ThreeDMargin = 128 + 72;
  board.Effect(eff3D, dirLeft);
  const int drumSteps = 128 + board.state.ThreeDMargin;  // the picture's width plus the strip
  const QImage drum = board.Draw(drumSteps / 2).copy();
  EXPECT_NE(drum.pixel(board.W() / 2, 1), kBlack);

  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(curtain.save(folder + QStringLiteral("/effects-curtain-halfway.png")));
  EXPECT_TRUE(drum.save(folder + QStringLiteral("/effects-3d-halfway.png")));
}
