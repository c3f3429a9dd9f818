#pragma once
// One animation tick of a preview: draws the current frame of every display area's effect, then
// moves each area one step on and decides whether the tick goes on, a page is due, or a phase
// ends. Window-free: the caller (the preview window) runs the timers by the outcome.
#include <functional>

#include "preview/PreviewState.h"

namespace preview {

enum class TStepOutcome : int {
  Continue,   // tick again
  PhaseEnd,   // entry or exit effect done: hold timer on (10 ms when Phase is not 0), frames off,
              // background timer on when the item has one
  HoldFirst,  // a multi-page item's first page is held: frames off, hold timer on (10 ms when
              // Phase is not 0), the background timer untouched
  TestEnd,    // a Test effect ended: hold timer at 10 ms on, nothing else touched
  HoldPage,   // a later page of a console message is held: frames off, hold timer on at the
              // hold time; its end brings the next page in, or ends the phase after the last
  Stopped,    // a page could not be read: both timers off
};

// The per-kind work a tick hands out. Empty hooks are not called.
struct TFrameStepHooks {
  // Draws the current frame (sizes still in screen pixels).
  std::function<void()> render;
  // Pages of kinds 0 and 20 to 100 (page count of 2 or more, PagesFlag set): returns Continue to
  // go on with the split and fixed areas, or the outcome that ends the tick. Sizes are in LEDs.
  std::function<TStepOutcome()> turnPage;
  // Kind 2 cut from its rich text (two or more rich-text pages): its own per-tick work; Continue
  // goes on with the split and fixed areas.
  std::function<TStepOutcome()> richTextPage;
  // Kind 4 played from an animation file: draws frame MainStep into the source picture.
  std::function<void(int frame)> animationFrame;
  int animationFrames = 0;
};

// The page count the tick works with: kinds without a page turn (everything but 0 and 20 to 100
// here) play as one page, where they would otherwise wait for a page nothing turns.
int PlayedPageCount(const TPreviewState& state);

TStepOutcome StepFrame(TPreviewState& state, const TFrameStepHooks& hooks);

// The page advance of a finished page: SplitPageNumber for layouts 4 and 5, else PageIndex.
void AdvancePage(TPreviewState& state);

}  // namespace preview
