/*
 * Plays one tick: the render hook draws first, then the sizes drop from screen pixels to LEDs for
 * the rest of the tick. The main, split and fixed areas move in that order, each by its own rule,
 * and the one that finishes last decides between a new page and the phase end. Progress lives in
 * the caller's state, so steps, done flags and bounce fields must be set up before a phase starts.
 * When a page is due, a hook takes the place of the main area's step.
 */
#include "preview/effects/FrameStep.h"

#include "preview/effects/StepLimits.h"

namespace preview {

namespace {

// The seven sizes are in LEDs while the tick counts, in screen pixels outside it.
class TLedSizes {
 public:
  // The factor is copied, so the way back uses the same one even if a hook changes Zoom. Division
  // truncates, so sizes must be multiples of it: 192 at zoom 3 becomes 64 and returns to 192.
  explicit TLedSizes(TPreviewState& s) : s_(s), zoom_(s.Zoom > 0 ? s.Zoom : 1) { Scale(false); }
  ~TLedSizes() { Scale(true); }

 private:
  void Scale(bool up) {
    for (int* v : {&s_.MainWidth, &s_.MainHeight, &s_.MainSourceHeight, &s_.SplitWidth, &s_.SplitHeight,
                   &s_.FixedWidth, &s_.FixedHeight})
      *v = up ? *v * zoom_ : *v / zoom_;
  }
  TPreviewState& s_;
  int zoom_;
};

TStepSizes Sizes(const TPreviewState& s) {
  return {s.MainWidth, s.MainHeight, s.MainSourceHeight, s.SplitWidth, s.SplitHeight, s.FixedWidth, s.FixedHeight};
}

// An area the item lacks must already be marked done, because StepFrame sets SplitDone only when
// FormKind is not 0 and FixedDone only for FormKind 3.
bool AllDone(const TPreviewState& s) { return s.MainDone && s.SplitDone && s.FixedDone; }

enum class TCompletion { A, B, T };
// A puts MainStep back to 1 when a page ends, B only when the item plays as one page, and T ends
// with TestEnd and Phase 1.
TCompletion CompletionOf(int group) {
  switch (group) {
    case effTest: return TCompletion::T;
    case effStop: case effBlind: case effCurtain: case effZoomOut: case effZoomIn: case effRotate:
    case effBlinkBackground: case effBlinkText: case kGroupRandomDots: return TCompletion::A;
    default: return TCompletion::B;
  }
}

// Moves one area's step under its rule; true when the area has finished.
bool Advance(const TStepRule& rule, int& step, int& bounceCount, bool& bounceBack) {
  // From step 1 with Limit 10, WhileBelow finishes on the 10th call at step 10, WhileAtMost on the
  // 11th at step 11. Bounce restarts four times, so it finishes on the 50th call with bounceBack
  // as it began.
  switch (rule.Advance) {
    case TStepAdvance::WhileBelow:
      if (step < rule.Limit) { ++step; return false; }
      return true;
    case TStepAdvance::WhileAtMost:
      if (step <= rule.Limit) { ++step; return false; }
      return true;
    case TStepAdvance::Bounce:
      if (step < rule.Limit) { ++step; return false; }
      if (bounceCount < 4) {
        step = 1;
        bounceBack = !bounceBack;
        ++bounceCount;
        return false;
      }
      return true;
  }
  return true;
}

// The width, height and bounce rows of the groups that move the picture (their step is kept
// on a multi-page item).
bool OtherGroupRow(int group) { return CompletionOf(group) == TCompletion::B; }

}  // namespace

int PlayedPageCount(const TPreviewState& s) {
  const int kind = s.Kind;
  const bool paged = kind == 0 || (kind >= 20 && kind <= 100);
  return paged ? s.Item.PageCount : (s.Item.PageCount >= 2 ? 1 : s.Item.PageCount);
}

void AdvancePage(TPreviewState& s) {
  if (s.SplitKind == 4 || s.SplitKind == 5) ++s.SplitPageNumber;
  else ++s.PageIndex;
  s.PagesFlag = 1;
}

TStepOutcome StepFrame(TPreviewState& s, const TFrameStepHooks& hooks) {
  if (hooks.render) hooks.render();
  TLedSizes led(s);
  const int pages = PlayedPageCount(s);
  const bool multi = pages >= 2;
  const TScheduleItem& item = s.Item;

  // First the kind's own work, or the main area.
  if (s.Kind == 4 && hooks.animationFrame) {
    if (s.MainStep < hooks.animationFrames) {
      hooks.animationFrame(s.MainStep);
      ++s.MainStep;
    } else {
      s.MainDone = 1;
      if (AllDone(s)) {
        s.MainStep = 1;
        // Phase is set here only when the animation is the last area to finish; if the split or
        // fixed area ends later, its own block returns the outcome.
        s.Phase = 2;
        return TStepOutcome::PhaseEnd;
      }
    }
  } else if (s.Kind == 2 && s.Item.Reserved1 >= 2 && hooks.richTextPage) {
    const TStepOutcome o = hooks.richTextPage();
    if (o != TStepOutcome::Continue) return o;
  } else if ((s.Kind == 0 || (s.Kind >= 20 && s.Kind <= 24)) && multi && (s.PageIndex > 0 || s.SplitPageNumber > 1) &&
             s.PagesFlag && hooks.turnPage) {
    const TStepOutcome o = hooks.turnPage();
    if (o != TStepOutcome::Continue) return o;
  } else if (s.Kind >= 25 && s.Kind <= 100 && multi && s.PageIndex > 0 && s.PagesFlag && hooks.turnPage) {
    // Message pages: the page turn lays the sections out again and brings the next page in.
    const TStepOutcome o = hooks.turnPage();
    if (o != TStepOutcome::Continue) return o;
  } else if (!s.MainDone) {
    const TStepRule rule = StepRule(TDisplayArea::Main, s.EffectGroup, s.EffectDirection, s.Kind, Sizes(s), s.HoldSeconds);
    if (Advance(rule, s.MainStep, s.MainBounceCount, s.MainBounceBack)) {
      s.MainDone = 1;
      const TCompletion c = CompletionOf(s.EffectGroup);
      if (c == TCompletion::T) {
        if (AllDone(s)) {
          s.MainStep = 1;
          s.Phase = 1;
          return TStepOutcome::TestEnd;
        }
      } else if (AllDone(s)) {
        if (c == TCompletion::A || pages < 2) s.MainStep = 1;
        if (multi && s.SplitPageNumber < pages) AdvancePage(s);
        else return TStepOutcome::PhaseEnd;
      }
    }
  }

  // Then the split area.
  if (item.FormKind != 0 && !s.SplitDone) {
    // The cast reads the byte as signed, so 255 becomes -1.
    const int group = qint8(item.SplitEntryEffect), direction = qint8(item.SplitEntryDirection);
    const TStepRule rule = StepRule(TDisplayArea::Split, group, direction, s.Kind, Sizes(s), s.HoldSeconds);
    if (Advance(rule, s.SplitStep, s.SplitBounceCount, s.SplitBounceBack)) {
      s.SplitDone = 1;
      if (OtherGroupRow(group) && pages < 2) s.SplitStep = 1;
      if (AllDone(s)) {
        if (multi && s.SplitPageNumber < pages) AdvancePage(s);
        // AdvancePage has just set PagesFlag if another page follows, which keeps the tick going.
        if (!s.PagesFlag) return TStepOutcome::PhaseEnd;
      }
    }
  }

  // Last the fixed area.
  if (item.FormKind == 3 && !s.FixedDone) {
    const int group = qint8(item.FixedEntryEffect()), direction = qint8(item.FixedEntryDirection());
    const TStepRule rule = StepRule(TDisplayArea::Fixed, group, direction, s.Kind, Sizes(s), s.HoldSeconds);
    if (Advance(rule, s.FixedStep, s.FixedBounceCount, s.FixedBounceBack)) {
      s.FixedDone = 1;
      if (OtherGroupRow(group) && pages < 2) s.FixedStep = 1;
      if (AllDone(s)) {
        if (!multi) return TStepOutcome::PhaseEnd;
        // Form 3 counts on in PageIndex whatever SplitKind is.
        ++s.PageIndex;
        s.PagesFlag = 1;
      }
    }
  }
  return TStepOutcome::Continue;
}

}  // namespace preview
