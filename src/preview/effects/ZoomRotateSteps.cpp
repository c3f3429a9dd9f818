// ZoomOut and ZoomIn, Rotate.
#include <optional>

#include "preview/effects/EffectSteps.h"

namespace preview::effects_detail {

namespace {

// Truncation toward zero of a value formed in extended precision, as the sizes are.
int Trunc(long double v) { return static_cast<int>(v); }

// The rectangle the area's picture is stretched into at this step; none for a direction
// without a row (the area then stays black).
std::optional<QRect> ZoomRect(const TEffectPass& p, long double dw, long double dh) {
  const long double X = p.rect.x(), Y = p.rect.y(), AW = p.rect.width(), AH = p.rect.height();
  long double x = X, y = Y, w = AW, h = AH;
  const bool out = p.group == effZoomOut;
  const int d = p.direction;
  if (out) {
    if (!p.exit) {
      switch (d) {
        case dirLeft: w = 2 * AW - dw; break;
        case dirRight: x = X + dw - AW; w = 2 * AW - dw; break;
        case dirUp: h = 2 * AH - dh; break;
        case dirDown: y = Y + dh - AH; h = 2 * AH - dh; break;
        case dirLeftUp: w = 2 * AW - dw; h = 2 * AH - dh; break;
        default: return std::nullopt;
      }
    } else {
      switch (d) {
        case dirLeft: w = AW - dw; break;
        case dirRight: x = X + dw; w = AW - dw; break;
        case dirUp: h = AH - dh; break;
        case dirDown: y = Y + dh; h = AH - dh; break;
        case dirLeftUp: w = AW - dw; h = AH - dh; break;
        default: return std::nullopt;
      }
    }
  } else if (!p.exit) {
    switch (d) {
      case dirLeft: x = X + AW - dw; w = dw; break;
      case dirRight: w = dw; break;
      case dirUp: y = Y + AH - dh; h = dh; break;
      case dirDown: h = dh; break;
      case dirRightDown: w = dw; h = dh; break;
      default: return std::nullopt;
    }
  } else {
    switch (d) {
      case dirLeft: x = X - dw; w = AW + dw; break;
      case dirRight: w = AW + dw; break;
      case dirUp: y = Y - dh; h = AH + dh; break;
      case dirDown: h = AH + dh; break;
      case dirRightDown: w = AW + dw; h = AH + dh; break;
      default: return std::nullopt;
    }
  }
  return QRect(Trunc(x), Trunc(y), Trunc(w), Trunc(h));
}

// One LED-size step per axis, held as a single float: a fiftieth of the area in LEDs. The main
// area of a page-file item zooms in by a fifty-first.
float ZoomStepSize(const TEffectPass& p, int leds) {
  if (p.whole || p.area != TDisplayArea::Main) return static_cast<float>(leds * 0.02L);
  const bool fiftyFirst = p.group == effZoomIn && p.state.SplitKind != 0;
  return static_cast<float>(leds / (fiftyFirst ? 51.0L : 50.0L));
}

}  // namespace

void ZoomStep(const TEffectPass& p) {
  const QRect& r = p.rect;
  const float sw = ZoomStepSize(p, r.width() / p.zoom);
  const float sh = ZoomStepSize(p, r.height() / p.zoom);
  const long double dw = p.n * static_cast<long double>(sw);
  const long double dh = p.n * static_cast<long double>(sh);
  TEffectCanvas& c = p.canvas;
  c.Create(TSurface::Zoom, QSize(p.W, p.H));
  if (p.whole) {
    if (p.group == effZoomIn || p.k == 1) c.Fill(TSurface::Paint, QRect(0, 0, p.W, p.H), kBlack);
  } else if (p.k == 1) {
    AreaFill(p, TSurface::Paint, r, kBlack);
  }
  if (const std::optional<QRect> to = ZoomRect(p, dw, dh)) {
    c.Stretch(TSurface::Zoom, *to, TSurface::Source, r);
    if (p.whole && p.background) {
      c.MergeBackground(TSurface::Zoom);
      c.Copy(TSurface::Paint, QRect(QPoint(0, 0), c.Size(TSurface::Zoom)), TSurface::Zoom, QPoint(0, 0));
    } else {
      AreaShow(p, p.target, r, TSurface::Zoom);
    }
  }
  c.Release(TSurface::Zoom);
}

void RotateStep(const TEffectPass& p) {
  const int d = p.direction;
  const bool halves = d == dirClockwise2 || d == dirCounter2;
  if (d != dirClockwise && d != dirCounter && !halves) return;
  const bool ccw = d == dirCounter || d == dirCounter2;
  const double angle = 30.0 * p.k;
  const QRect& r = p.rect;
  TEffectCanvas& c = p.canvas;
  TStepTarget t(p);
  if (p.k == 12) {  // a full turn: the picture as it is
    AreaShow(p, t.surface, r, TSurface::Source);
    t.Finish();
    return;
  }
  if (!halves) {
    const QSize size = r.size();
    if (p.whole) {
      // The turn copied whole onto the step's own picture: the background is laid as it turns.
      const bool lay = t.StepLaysBackground(r);
      c.Create(TSurface::RotateB, size);
      c.Rotate(TSurface::RotateB, TSurface::Source, ccw, angle, lay);
    } else {
      c.Create(TSurface::RotateA, size);
      c.Copy(TSurface::RotateA, QRect(QPoint(0, 0), size), TSurface::Source, r.topLeft());
      c.Create(TSurface::RotateB, size);
      c.Rotate(TSurface::RotateB, TSurface::RotateA, ccw, angle, false);
      c.Release(TSurface::RotateA);
    }
    AreaCopy(p, t.surface, r, TSurface::RotateB, QPoint(0, 0));
    c.Release(TSurface::RotateB);
    t.Finish();
    return;
  }
  // Each half turns about its own centre, straight into its place (the halves lie inside the
  // area).
  const int half = r.width() / 2;
  const QRect halfRect(0, 0, half, r.height());
  // Two halves that cover the step's own picture lay the background as they turn.
  const bool lay = r.width() % 2 == 0 && t.StepLaysBackground(r);
  c.Create(TSurface::RotateA, halfRect.size());
  for (int side = 0; side < 2; ++side) {
    const QPoint at(r.x() + side * half, r.y());
    if (side == 1) c.Fill(TSurface::RotateA, halfRect, kBlack);
    c.Copy(TSurface::RotateA, halfRect, TSurface::Source, at);
    c.RotateInto(t.surface, at, TSurface::RotateA, ccw, angle, lay);
  }
  c.Release(TSurface::RotateA);
  t.Finish();
}

}  // namespace preview::effects_detail
