// Stop (fades, mirrors, plain), the Test patterns and RandomDots.
#include <algorithm>

#include "preview/effects/EffectSteps.h"
#include "preview/effects/PixelPasses.h"

namespace preview::effects_detail {

void StopStep(const TEffectPass& p) {
  const int d = p.direction;
  if (d == dirBrightOn || d == dirBrightOff) {
    TStepTarget t(p);
    if (p.k >= 11) {
      AreaShow(p, t.surface, p.rect, TSurface::Source);
    } else {
      // One table per step, every pixel of the area through it; a fade of the step's whole own
      // picture lays the background as it goes.
      const TFadeTable table = BuildFadeTable(d == dirBrightOn ? p.k * 10 : (10 - p.k) * 10);
      p.canvas.Fade(t.surface, p.rect, TSurface::Source, p.rect.topLeft(), table, t.StepLaysBackground(p.rect));
    }
    t.Finish();
    return;
  }
  if (d == dirHoriMirror || d == dirVertMirror) {
    TStepTarget t(p);
    // Two steps plain, two mirrored, starting plain at step 1.
    if (((p.k % 4) + 4) % 4 >= 2) p.canvas.Mirror(t.surface, p.rect, TSurface::Source, d == dirHoriMirror);
    else AreaShow(p, t.surface, p.rect, TSurface::Source);
    t.Finish();
    return;
  }
  // A console message's areas start over what its other sections show.
  if (p.k == 1 && p.state.Kind != kindConsoleMessage) AreaFill(p, TSurface::Paint, p.rect, kBlack);
  TStepTarget t(p);
  AreaShow(p, t.surface, p.rect, TSurface::Source);
  t.Finish();
}

namespace {

void TestLeft(const TEffectPass& p, int k, int columns) {
  for (int i = 0; i < columns; ++i) {
    const int x = (16 * i + 15 - k) * p.zoom;
    p.canvas.Line(TSurface::Paint, QPoint(x, 0), QPoint(x, p.H), kYellow);
  }
}

void TestDown(const TEffectPass& p, int k, int rows) {
  for (int j = 0; j < rows; ++j) {
    const int y = (16 * j + k) * p.zoom;
    p.canvas.Line(TSurface::Paint, QPoint(0, y), QPoint(p.W, y), kYellow);
  }
}

// The diagonals that sweep each module from its top-left to its bottom-right corner.
void TestDiagonalFirst(const TEffectPass& p, int k, int columns, int rows) {
  const int z = p.zoom;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      p.canvas.Line(TSurface::Paint, QPoint((16 * i - 1 + k) * z, 16 * j * z), QPoint((16 * i - 1) * z, (16 * j + k) * z), kYellow);
}

void TestDiagonalSecond(const TEffectPass& p, int m, int columns, int rows) {
  const int z = p.zoom;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      p.canvas.Line(TSurface::Paint, QPoint((16 * i + 15) * z, (16 * j + m + 1) * z), QPoint((16 * i + m) * z, (16 * j + 16) * z), kYellow);
}

void TestDiagonal(const TEffectPass& p, int k, int columns, int rows) {
  if (k <= 16) TestDiagonalFirst(p, k, columns, rows);
  else TestDiagonalSecond(p, k - 17, columns, rows);
}

}  // namespace

void TestStep(const TEffectPass& p) {
  const int module = 16 * p.zoom;
  const int columns = p.W / module, rows = p.H / module;
  const int k = p.k;
  p.canvas.Fill(TSurface::Paint, QRect(0, 0, p.W, p.H), kBlack);
  switch (p.direction) {
    case dirLeft: return TestLeft(p, k, columns);
    case dirDown: return TestDown(p, k, rows);
    case dirRightDown: return TestDiagonal(p, k, columns, rows);
    case dirNoDir:
      // The three patterns one after another, with pauses between them.
      if (k >= 1 && k <= 15) return TestLeft(p, k, columns);
      if (k >= 26 && k <= 41) return TestDown(p, k - 26, rows);
      if (k >= 52 && k <= 68) return TestDiagonalFirst(p, k - 52, columns, rows);
      if (k >= 69) return TestDiagonalSecond(p, k - 69, columns, rows);
      return;
    default: return;  // a black board
  }
}

namespace {

// Moves column c one LED on: up or down, turning at the top level and at 0.
int NextDotLevel(TPreviewState& s, int c) {
  int& level = s.DotRows[c];
  quint8& falling = s.DotStates[c];
  level += falling == 0 ? 1 : -1;
  if (level >= 2 * (s.ModuleHeight - 4)) falling = 1;
  else if (level <= 0) falling = 0;
  return level;
}

// Two columns per module between two fixed bands. The lengths are LEDs: 8 wide, the bands
// 32 high at the top and 96 LEDs down, the columns reaching to 32 LEDs above the bottom.
void DrawDots(const TEffectPass& p, TSurface target, const QRect& r, int columns) {
  const int z = p.zoom;
  TPreviewState& s = p.state;
  if (static_cast<int>(s.DotRows.size()) < columns) s.DotRows.resize(columns, 0);
  if (static_cast<int>(s.DotStates.size()) < columns) s.DotStates.resize(columns, 0);
  AreaShow(p, target, QRect(r.x(), r.y(), r.width(), 32 * z), TSurface::Source);
  for (int c = 0; c < columns; ++c) {
    const int level = NextDotLevel(s, c);
    AreaShow(p, target, QRect(r.x() + 8 * c * z, r.y() + (8 * level + 32) * z, 8 * z, r.height() - (64 + 8 * level) * z),
             TSurface::Source);
  }
  AreaShow(p, target, QRect(r.x(), r.y() + 96 * z, r.width(), 32 * z), TSurface::Source);
}

}  // namespace

void RandomDotsStep(const TEffectPass& p) {
  if (p.whole) {
    if (p.background) {
      // Under a background the columns give way to the picture coming down.
      TStepTarget t(p);
      AreaCopy(p, t.surface, QRect(0, 0, p.W, p.n), TSurface::Source, QPoint(0, p.H - p.n));
      t.Finish();
      return;
    }
    p.canvas.Fill(TSurface::Paint, p.rect, kBlack);
    DrawDots(p, TSurface::Paint, p.rect, 2 * p.state.ModuleWidth);
    return;
  }
  // An area with a background draws into the work picture, so the columns show under it.
  if (p.k == 1) AreaFill(p, p.target, p.rect, kBlack);
  DrawDots(p, p.target, p.rect, 2 * (p.rect.width() / (16 * p.zoom)));
}

}  // namespace preview::effects_detail
