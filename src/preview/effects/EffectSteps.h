#pragma once
// Inside the renderer: one pass of one display area, the step of each effect group and the
// helpers they draw with. Not for use outside preview/effects.
#include <QRect>

#include "preview/PreviewState.h"
#include "preview/effects/EffectCanvas.h"
#include "preview/effects/StepLimits.h"

namespace preview::effects_detail {

// What one area's step works with.
struct TEffectPass {
  TEffectPass(TEffectCanvas& c, TPreviewState& s) : canvas(c), state(s) {}
  TEffectCanvas& canvas;
  TPreviewState& state;
  bool whole = true;                    // the whole-board pass of an item without split screens
  TDisplayArea area = TDisplayArea::Main;
  QRect rect;                           // the area, screen pixels
  int k = 0;                            // the area's step
  int n = 0;                            // the step in screen pixels
  int zoom = 1;
  int group = 0;
  int direction = 0;
  bool exit = false;                    // Phase 2
  bool background = false;              // the item has a background picture
  TSurface target = TSurface::Paint;    // Paint, or the frame's Work picture in the area passes
  int W = 0;                            // the paint box
  int H = 0;
};

using TEffectStep = void (*)(const TEffectPass&);

// The picture a step draws into: in the whole-board pass of an item with a background a new
// black Work picture of the paint box's size, which Finish merges with the background, copies
// to the paint box and releases; otherwise the pass's own target.
class TStepTarget {
 public:
  explicit TStepTarget(const TEffectPass& p);
  // Asked by a step that draws every pixel of r with passes that can lay the background as they
  // go: true when r is the whole of the step's own picture, and then the step lays it and Finish
  // lays none.
  bool StepLaysBackground(const QRect& r);
  void Finish();
  TSurface surface;

 private:
  const TEffectPass& p_;
  bool own_ = false;
  bool laid_ = false;
};

// Drawing into the pass's target, cut to the area first (and by the canvas to both pictures).
void AreaCopy(const TEffectPass& p, TSurface dst, QRect to, TSurface src, QPoint from);
// The same rectangle of src, so the picture stays where it is.
void AreaShow(const TEffectPass& p, TSurface dst, const QRect& r, TSurface src);
void AreaFill(const TEffectPass& p, TSurface dst, const QRect& r, QRgb colour);
// A stretch whose target is cut to the area, the source cut in proportion.
void AreaStretch(const TEffectPass& p, TSurface dst, QRect to, TSurface src, QRect from);

// The groups' steps.
void PictureAtOnce(const TEffectPass& p);
void StopStep(const TEffectPass& p);
void TestStep(const TEffectPass& p);
void RandomDotsStep(const TEffectPass& p);
void ShiftStep(const TEffectPass& p);
void WipeBlindStep(const TEffectPass& p);
void CurtainStep(const TEffectPass& p);
void ZoomStep(const TEffectPass& p);
void RotateStep(const TEffectPass& p);
void DrumStep(const TEffectPass& p);
void BlinkBackgroundStep(const TEffectPass& p);
void BlinkTextStep(const TEffectPass& p);

// The bounce fields of the pass's area.
int BounceCount(const TEffectPass& p);
bool BounceBack(const TEffectPass& p);
int LastPage(const TEffectPass& p);

}  // namespace preview::effects_detail
