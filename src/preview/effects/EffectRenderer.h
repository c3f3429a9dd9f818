#pragma once
// The effect renderer: one call draws the current step of every display area's entry or exit
// effect from the composer picture onto the paint box, with the item's background laid over
// it. It keeps nothing between calls; the caller (the preview's frame step) owns the step
// counters, ends each area's effect by StepRule and advances the phases.
#include <QImage>
#include <QRect>

#include "preview/PreviewState.h"
#include "preview/effects/EffectCanvas.h"
#include "preview/effects/StepLimits.h"

namespace preview {

// Draws through canvas, whose Source is the composer picture and Paint the paint box. W and H
// are the paint box's size, StepPx the main area's step times Zoom; Step2Px is not used. Writes
// to state only ThreeDMargin (split areas with a 3D effect) and the RandomDots columns.
void RenderEffectFrame(TPreviewState& state, TEffectCanvas& canvas, int W, int H, int StepPx, int Step2Px);

// The same on real pictures: sourceDC onto targetDC, the stored pictures and the background
// from state (the background's black pixels transparent).
void RenderEffectFrame(TPreviewState& state, const QImage* sourceDC, QImage* targetDC, int W, int H, int StepPx,
                       int Step2Px);

// The rectangles of a split item's areas on a W x H paint box, in screen pixels.
struct TAreaRects {
  QRect Main;
  QRect Split;
  QRect Fixed;  // only for split form 3
};
TAreaRects SplitAreaRects(const TPreviewState& state, int W, int H);

}  // namespace preview
