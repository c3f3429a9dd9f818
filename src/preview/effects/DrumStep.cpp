// The 3D drum: the picture is laid onto a strip wider than the area, one pixel per LED, and the
// whole strip is shown across the area, its ends squeezed into bands of fewer columns.
#include "preview/effects/EffectSteps.h"
#include "preview/effects/PixelPasses.h"

namespace preview::effects_detail {

namespace {

// A band of output columns [first, first + count) showing 16 strip columns from strip.
struct TBand {
  int first;
  int count;
  int strip;
};

// The band of output column i, the left bands tested first, then the right ones from the
// inside out; false for a column of the middle.
bool BandOf(int i, int columns, int strip, bool wide, TBand& band) {
  const TBand left[] = {{0, 3, 0}, {3, 5, 16}, {8, 8, 32}, {16, 12, 48}};
  const TBand right[] = {{columns - 28, 12, strip - 64}, {columns - 16, 8, strip - 48}, {columns - 8, 5, strip - 32},
                         {columns - 3, 3, strip - 16}};
  const int leftBands = wide ? 4 : 3;
  for (int b = 0; b < leftBands; ++b)
    if (i >= left[b].first && i < left[b].first + left[b].count) return band = left[b], true;
  for (int b = wide ? 0 : 1; b < 4; ++b)
    if (i >= right[b].first && i < right[b].first + right[b].count) return band = right[b], true;
  return false;
}

}  // namespace

void DrumStep(const TEffectPass& p) {
  if (p.direction != dirLeft) return;
  TEffectCanvas& c = p.canvas;
  const TPreviewState& s = p.state;
  const QRect& r = p.rect;
  const int z = p.zoom, k = p.k;
  const int columns = r.width() / z, rows = r.height() / z;
  const int S = s.ThreeDMargin;
  const bool wide = p.whole ? s.ModuleWidth >= 5 : columns >= 80;
  // Pictures go onto the strip shrunk to one pixel per LED.
  const auto toStrip = [&](const QRect& to, TSurface src, const QRect& from) {
    if (z > 1) c.Stretch(TSurface::Strip, to, src, from);
    else c.Copy(TSurface::Strip, to, src, from.topLeft());
  };
  const auto toTarget = [&](TSurface dst, const QRect& to, const QRect& from) {
    if (z > 1) AreaStretch(p, dst, to, TSurface::Strip, from);
    else AreaCopy(p, dst, to, TSurface::Strip, from.topLeft());
  };

  c.Create(TSurface::Strip, QSize(S, rows));
  TStepTarget t(p);
  if (p.exit) {  // the pictures shown before lead the way out
    toStrip(QRect(S - k - 2 * columns, 0, columns, rows), TSurface::Previous, r);
    toStrip(QRect(S - k - columns, 0, columns, rows), TSurface::Outgoing, r);
  }
  if (p.whole) {
    toStrip(QRect(S - k, 0, k, rows), TSurface::Source, QRect(0, 0, k * z, p.H));
  } else if (s.Phase == 0 || LastPage(p) > 0) {
    // An area takes columns until it is full, then moves on as one block.
    if (k * z < r.width()) toStrip(QRect(S - k, 0, k, rows), TSurface::Source, QRect(r.x(), r.y(), k * z, r.height()));
    else toStrip(QRect(S - k, 0, columns, rows), TSurface::Source, r);
  }
  for (int i = 0; i < columns; ++i) {
    TBand band;
    if (!BandOf(i, columns, S, wide, band)) continue;
    toTarget(t.surface, QRect(r.x() + i * z, r.y(), z, r.height()),
             QRect(band.strip + ScaleStep(band.count, i - band.first), 0, 1, rows));
  }
  const int edge = wide ? 28 : 16, ends = wide ? 64 : 48;
  const int middle = columns - 2 * edge;  // none in an area narrower than both ends
  if (middle > 0) toTarget(t.surface, QRect(r.x() + edge * z, r.y(), middle * z, r.height()), QRect(ends, 0, middle, rows));
  t.Finish();
  c.Release(TSurface::Strip);
}

}  // namespace preview::effects_detail
