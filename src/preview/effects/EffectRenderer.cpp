/*
 * Draws one preview frame by choosing between a plain copy for movies, a scroll for paged small
 * text, one pass over the whole board and one pass per display area. Each pass packs its
 * rectangle, counters and effect into a TEffectPass, and the group table picks the step that draws
 * it on the canvas. With a background the drawing goes to the Work picture first, which is merged
 * and then copied to Paint. A whole-board step does that through TStepTarget, while the area
 * passes share one Work picture.
 */
#include "preview/effects/EffectRenderer.h"

#include <algorithm>

#include "preview/effects/EffectSteps.h"
#include "preview/effects/ImageCanvas.h"
#include "preview/effects/PixelPasses.h"
#include "render/TextPageComposer.h"

namespace preview {

namespace effects_detail {

// The effect groups and the step each pass draws for them. Directions without a step of their
// own fall back inside their group's step; groups outside the table show the picture at once.
struct TGroupSteps {
  int group;
  TEffectStep whole;  // the whole-board pass
  TEffectStep area;   // the main, split and fixed area passes
};
constexpr TGroupSteps kGroupSteps[] = {
    {effStop, StopStep, StopStep},
    {effRandom, PictureAtOnce, PictureAtOnce},
    {effShift, ShiftStep, ShiftStep},
    {effWipe, WipeBlindStep, WipeBlindStep},
    {effBlind, WipeBlindStep, WipeBlindStep},
    {effCurtain, CurtainStep, CurtainStep},
    {effZoomOut, ZoomStep, ZoomStep},
    {effZoomIn, ZoomStep, ZoomStep},
    {effRotate, RotateStep, RotateStep},
    {effBlinkBackground, BlinkBackgroundStep, BlinkBackgroundStep},
    {effBlinkText, BlinkTextStep, BlinkTextStep},
    {eff3D, DrumStep, DrumStep},
    {effTest, TestStep, PictureAtOnce},
    {kGroupRandomDots, RandomDotsStep, RandomDotsStep},
};

TEffectStep StepOf(int group, bool whole) {
  for (const TGroupSteps& row : kGroupSteps)
    if (row.group == group) return whole ? row.whole : row.area;
  return PictureAtOnce;
}

// Only a whole-board pass with a background owns a Work picture. Area passes already point at the
// shared one, and creating it again here would wipe what earlier areas drew.
TStepTarget::TStepTarget(const TEffectPass& p) : surface(p.target), p_(p) {
  own_ = p.whole && p.background;
  if (!own_) return;
  surface = TSurface::Work;
  p.canvas.Create(TSurface::Work, QSize(p.W, p.H));
}

// True only when the step owns its Work picture and r covers all of it. Finish then skips its own
// merge, so a step that gets true must have the background laid by its drawing call.
bool TStepTarget::StepLaysBackground(const QRect& r) {
  laid_ = own_ && r == QRect(0, 0, p_.W, p_.H);
  return laid_;
}

// Clearing own_ first makes a second call do nothing. The merge has to come before the copy to
// Paint, and the release last.
void TStepTarget::Finish() {
  if (!own_) return;
  own_ = false;
  TEffectCanvas& c = p_.canvas;
  if (!laid_) c.MergeBackground(TSurface::Work);
  c.Copy(TSurface::Paint, QRect(QPoint(0, 0), c.Size(TSurface::Work)), TSurface::Work, QPoint(0, 0));
  c.Release(TSurface::Work);
}

void AreaCopy(const TEffectPass& p, TSurface dst, QRect to, TSurface src, QPoint from) {
  // Cut to the area only; the canvas cuts to the pictures.
  const QRect unbounded(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
  if (!ClipCopy(to, from, p.rect, unbounded)) return;
  p.canvas.Copy(dst, to, src, from);
}

// Source and target use the same board coordinates, so an area shows its own part of the picture.
void AreaShow(const TEffectPass& p, TSurface dst, const QRect& r, TSurface src) { AreaCopy(p, dst, r, src, r.topLeft()); }

void AreaFill(const TEffectPass& p, TSurface dst, const QRect& r, QRgb colour) {
  // Tested before the cut because QRect::intersected normalizes a negative size and could return a
  // rectangle with room in it.
  if (r.width() <= 0 || r.height() <= 0) return;
  const QRect c = r.intersected(p.rect);
  if (!c.isEmpty()) p.canvas.Fill(dst, c, colour);
}

void AreaStretch(const TEffectPass& p, TSurface dst, QRect to, TSurface src, QRect from) {
  if (to.width() <= 0 || to.height() <= 0 || from.width() <= 0 || from.height() <= 0) return;
  const QRect c = to.intersected(p.rect);
  if (c.isEmpty()) return;
  if (c != to) {
    // Maps the visible part of the target back to the source in proportion. A target at 0 of
    // length 8 cut to 4..7, from a source at 0 of length 2, reads from 1 with length 1. Rounding
    // can leave nothing, so the length is at least 1, and the 64-bit product avoids overflow.
    const auto cut = [](int pos, int len, int cpos, int clen, int spos, int slen, int& outPos, int& outLen) {
      outPos = spos + static_cast<int>(static_cast<long long>(cpos - pos) * slen / len);
      const int end = spos + static_cast<int>(static_cast<long long>(cpos + clen - pos) * slen / len);
      outLen = std::max(end - outPos, 1);
    };
    int x, w, y, h;
    cut(to.x(), to.width(), c.x(), c.width(), from.x(), from.width(), x, w);
    cut(to.y(), to.height(), c.y(), c.height(), from.y(), from.height(), y, h);
    from = QRect(x, y, w, h);
    to = c;
  }
  p.canvas.Stretch(dst, to, src, from);
}

int BounceCount(const TEffectPass& p) {
  const TPreviewState& s = p.state;
  return p.area == TDisplayArea::Split ? s.SplitBounceCount : p.area == TDisplayArea::Fixed ? s.FixedBounceCount : s.MainBounceCount;
}

bool BounceBack(const TEffectPass& p) {
  const TPreviewState& s = p.state;
  return p.area == TDisplayArea::Split ? s.SplitBounceBack : p.area == TDisplayArea::Fixed ? s.FixedBounceBack : s.MainBounceBack;
}

int LastPage(const TEffectPass& p) {
  const TPreviewState& s = p.state;
  return p.area == TDisplayArea::Split ? s.SplitLastPage : p.area == TDisplayArea::Fixed ? s.FixedLastPage : s.MainLastPage;
}

void PictureAtOnce(const TEffectPass& p) {
  TStepTarget t(p);
  AreaShow(p, t.surface, p.rect, TSurface::Source);
  t.Finish();
}

}  // namespace effects_detail

using namespace effects_detail;

namespace {

bool IsMessageKind(int kind) { return kind >= kindMessageFirst && kind <= kindConsoleMessage; }


// A finished area of an item with a background keeps showing its picture, unless it is a
// message section that is off, or whose background leaves with the exit.
bool FinishedAreaShows(const TPreviewState& s, int a) {
  if (!IsMessageKind(s.Kind)) return true;
  return s.SectionShown[a] != 0 && (s.BackgroundInExit[a] != 0 || s.Phase == 0);
}

void WholeBoardPass(TPreviewState& s, TEffectCanvas& canvas, int W, int H, int StepPx, int zoom) {
  TEffectPass p(canvas, s);
  p.whole = true;
  p.rect = QRect(0, 0, W, H);
  // k counts LEDs and n screen pixels: StepPx 12 at zoom 4 gives k 3 and n 12.
  p.k = StepPx / zoom;
  p.n = StepPx;
  p.zoom = zoom;
  p.group = s.EffectGroup;
  p.direction = s.EffectDirection;
  p.exit = s.Phase == 2;
  p.background = HasBackground(s);
  p.target = TSurface::Paint;
  p.W = W;
  p.H = H;
  if (W <= 0 || H <= 0) return;
  StepOf(p.group, true)(p);
}

void AreaPasses(TPreviewState& s, TEffectCanvas& canvas, int W, int H, int StepPx, int zoom) {
  const bool background = HasBackground(s);
  const TAreaRects rects = SplitAreaRects(s, W, H);
  // Created once, before the first area draws, and starts black each frame.
  if (background) canvas.Create(TSurface::Work, QSize(W, H));
  struct TAreaRun {
    TDisplayArea area;
    QRect rect;
    int group, direction, step;
    bool done;
  };
  const TScheduleItem& item = s.Item;
  // StepPx is in pixels and is divided down to LEDs for the main area; the split and fixed
  // counters are used as LEDs directly.
  std::vector<TAreaRun> runs = {
      {TDisplayArea::Main, rects.Main, s.EffectGroup, s.EffectDirection, StepPx / zoom, s.MainDone != 0},
      {TDisplayArea::Split, rects.Split, qint8(item.SplitEntryEffect), qint8(item.SplitEntryDirection), s.SplitStep,
       s.SplitDone != 0}};
  if (item.FormKind == 3)
    runs.push_back({TDisplayArea::Fixed, rects.Fixed, qint8(item.FixedEntryEffect()), qint8(item.FixedEntryDirection()),
                    s.FixedStep, s.FixedDone != 0});
  for (const TAreaRun& run : runs) {
    TEffectPass p(canvas, s);
    p.whole = false;
    p.area = run.area;
    p.rect = run.rect;
    p.k = run.step;
    p.n = run.area == TDisplayArea::Main ? StepPx : run.step * zoom;
    p.zoom = zoom;
    p.group = run.group;
    p.direction = run.direction;
    p.exit = s.Phase == 2;
    p.background = background;
    p.target = background ? TSurface::Work : TSurface::Paint;
    p.W = W;
    p.H = H;
    // With a background the new Work picture holds nothing of a finished area, so its picture is
    // copied again. Without one nothing is drawn, and Paint keeps what it has there.
    if (run.done) {
      if (background && FinishedAreaShows(s, static_cast<int>(run.area))) AreaShow(p, TSurface::Work, p.rect, TSurface::Source);
      continue;
    }
    // Must be set before the step runs, since DrumStep sizes its strip from this field, and set
    // again per area because widths differ. An area 320 pixels wide at zoom 4 has 80 LEDs and gets
    // 152.
    if (p.group == eff3D) s.ThreeDMargin = ThreeDMarginFor(p.rect.width() / zoom);
    if (p.rect.width() <= 0 || p.rect.height() <= 0) continue;  // an area with no room draws nothing
    StepOf(p.group, false)(p);
  }
  if (!background) return;
  // Merged once after all areas, so the background lies over the finished ones too.
  canvas.MergeBackground(TSurface::Work);
  canvas.Copy(TSurface::Paint, QRect(QPoint(0, 0), canvas.Size(TSurface::Work)), TSurface::Work, QPoint(0, 0));
  canvas.Release(TSurface::Work);
}

}  // namespace

// Message kinds take their stored section rectangles; other items are divided by SplitSize, which
// counts modules of 16 LEDs.
TAreaRects SplitAreaRects(const TPreviewState& s, int W, int H) {
  const int zoom = std::max(s.Zoom, 1);
  TAreaRects r;
  if (s.Kind == kindConsoleMessage || IsGeneralMessageKind(s.Kind)) {
    r.Main = SectionRect(s, 0);
    r.Split = SectionRect(s, 1);
    r.Fixed = SectionRect(s, 2);
    return r;
  }
  const int band = s.Item.SplitSize * 16 * zoom;
  if (s.SplitKind == 4 || s.SplitKind == 5) {
    // The main area is the lower band here. BoardHeight 4, SplitSize 1 and zoom 4 put it at y 192
    // with height 64, and the split area fills the 192 pixels above.
    const int top = (s.LayoutRecord.BoardHeight - s.Item.SplitSize) * 16 * zoom;
    r.Main = QRect(0, top, W, band);
    r.Split = QRect(0, 0, W, top);
  } else if (s.Item.FormKind == 3) {
    // Split and fixed take a band at either side: W 384 with a band of 64 leaves main 256 pixels
    // from x 64.
    r.Main = QRect(band, 0, W - 2 * band, H);
    r.Split = QRect(0, 0, band, H);
  } else {
    r.Main = QRect(W - band, 0, band, H);
    r.Split = QRect(0, 0, W - band, H);
  }
  // Filled in for every form, but AreaPasses draws it only for FormKind 3.
  r.Fixed = QRect(W - band, r.Split.y(), band, r.Split.height());
  return r;
}

void RenderEffectFrame(TPreviewState& state, TEffectCanvas& canvas, int W, int H, int StepPx, int /*Step2Px*/) {
  // At least 1, because the passes divide StepPx by it.
  const int zoom = std::max(state.Zoom, 1);
  if (state.Kind == kindMovie) {
    // A clip draws its own frames; with a background the background timer shows them.
    if (!HasBackground(state)) canvas.Copy(TSurface::Paint, QRect(0, 0, W, H), TSurface::Source, QPoint(0, 0));
    return canvas.EndFrame();
  }
  // The unsigned cast makes a negative count pass this test as well.
  if (state.Kind == kindSmallText && static_cast<quint32>(state.Item.Reserved1) > 1) {
    // Rich-text pages of the small board: the frame step pages them, this only scrolls them in.
    canvas.Copy(TSurface::Paint, QRect(0, 0, W - StepPx, H), TSurface::Outgoing, QPoint(1, 0));
    // The new page enters from the right: W 64 and StepPx 10 leave 54 columns to Outgoing and 10
    // to the start of Source.
    canvas.Copy(TSurface::Paint, QRect(W - StepPx, 0, StepPx, H), TSurface::Source, QPoint(0, 0));
    return canvas.EndFrame();
  }
  if (state.Item.FormKind == 0) {
    WholeBoardPass(state, canvas, W, H, StepPx, zoom);
  } else {
    AreaPasses(state, canvas, W, H, StepPx, zoom);
  }
  canvas.EndFrame();
}

void RenderEffectFrame(TPreviewState& state, const QImage* sourceDC, QImage* targetDC, int W, int H, int StepPx,
                       int Step2Px) {
  // The canvas lives for this one frame and is given the state's stored pictures by address.
  // Pictures and background must be set before the call below, which draws and ends the frame.
  TImageCanvas canvas;
  canvas.SetPictures(sourceDC, &state.SrcPImage, &state.SrcPImage2, targetDC);
  canvas.SetBackground(&state.BGImage);
  RenderEffectFrame(state, canvas, W, H, StepPx, Step2Px);
}

}  // namespace preview
