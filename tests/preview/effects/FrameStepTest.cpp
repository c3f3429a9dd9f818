// The frame step's counting: frames per effect, the Test end, page advances, and the sizes it
// scales to LEDs and back.
#include <gtest/gtest.h>

#include "preview/effects/FrameStep.h"
#include "preview/effects/StepLimits.h"
#include "schedule/EffectCodes.h"

using preview::TPreviewState;
using preview::TStepOutcome;

namespace {

// A main-area item of kind on a w x h LED area at zoom.
TPreviewState Area(qint8 kind, int group, int direction, int w, int h, int zoom = 1) {
  TPreviewState s;
  s.Item = ZeroScheduleItem();
  s.Kind = kind;
  s.Item.Kind = kind;
  s.EffectGroup = qint8(group);
  s.EffectDirection = qint8(direction);
  s.Zoom = zoom;
  s.MainWidth = s.SplitWidth = w * zoom;
  s.MainHeight = s.MainSourceHeight = s.SplitHeight = h * zoom;
  s.MainStep = 1;
  return s;
}

struct TRun {
  int frames = 0;
  TStepOutcome end = TStepOutcome::Continue;
};

TRun RunPhase(TPreviewState& s, int limit = 10000) {
  TRun run;
  preview::TFrameStepHooks hooks;
  hooks.render = [&run] { ++run.frames; };
  while (run.frames < limit) {
    run.end = preview::StepFrame(s, hooks);
    if (run.end != TStepOutcome::Continue) break;
  }
  return run;
}

}  // namespace

TEST(PreviewFrameStep, FramesOfAnEntryByEffect) {
  struct Case {
    int group, direction, width, frames;
    TStepOutcome end;
  };
  const Case cases[] = {
      {effStop, dirNoDir, 96, 2, TStepOutcome::PhaseEnd},
      {effStop, dirBrightOn, 96, 12, TStepOutcome::PhaseEnd},
      {effStop, dirHoriMirror, 96, 41, TStepOutcome::PhaseEnd},
      {effBlinkText, dirAll, 96, 91, TStepOutcome::PhaseEnd},
      {effBlinkText, dirRed, 96, 81, TStepOutcome::PhaseEnd},
      {effBlind, dirUp, 40, 13, TStepOutcome::PhaseEnd},  // 3 blades
      {effBlind, dirUp, 32, 16, TStepOutcome::PhaseEnd},
      {effBlind, dirUp, 0, 1, TStepOutcome::PhaseEnd},    // no blades: done at once
      {effShift, dirLeft, 96, 96, TStepOutcome::PhaseEnd},
      {effTest, dirLeft, 96, 17, TStepOutcome::TestEnd},
      {effTest, dirRightDown, 96, 32, TStepOutcome::TestEnd},
  };
  for (const Case& c : cases) {
    TPreviewState s = Area(3, c.group, c.direction, c.width, 32);
    const TRun run = RunPhase(s);
    EXPECT_EQ(run.frames, c.frames) << c.group << "/" << c.direction << " over " << c.width;
    EXPECT_EQ(run.end, c.end) << c.group << "/" << c.direction;
    EXPECT_EQ(s.MainDone, 1);
  }
}

TEST(PreviewFrameStep, TestEffectEndsWithoutExit) {
  TPreviewState s = Area(3, effTest, dirLeft, 96, 32);
  RunPhase(s);
  EXPECT_EQ(s.Phase, 1);
  EXPECT_EQ(s.MainStep, 1);
}

TEST(PreviewFrameStep, UpDownRunsFiveSweepsOverTheTallerPart) {
  TPreviewState s = Area(3, effShift, dirUpDown, 96, 32);
  s.MainSourceHeight = 80;  // 48 taller than the area
  const TRun run = RunPhase(s);
  EXPECT_EQ(run.frames, 5 * 48);
  EXPECT_EQ(s.MainBounceCount, 4);
}

TEST(PreviewFrameStep, RandomDotsLastTheHoldTime) {
  for (const auto [hold, frames] : {std::pair{3, 31}, std::pair{0, 1}}) {
    TPreviewState s = Area(3, preview::kGroupRandomDots, 0, 96, 32);
    s.HoldSeconds = hold;
    EXPECT_EQ(RunPhase(s).frames, frames) << hold;
  }
}

TEST(PreviewFrameStep, SizesComeBackAfterEveryTick) {
  TPreviewState s = Area(3, effShift, dirLeft, 96, 32, 2);
  s.FixedWidth = 14;
  s.FixedHeight = 6;
  const std::array<int, 7> before{s.MainWidth, s.MainHeight, s.MainSourceHeight, s.SplitWidth, s.SplitHeight,
                                  s.FixedWidth, s.FixedHeight};
  const TRun run = RunPhase(s);
  EXPECT_EQ(run.frames, 96);  // the limit counts LEDs, not screen pixels
  const std::array<int, 7> after{s.MainWidth, s.MainHeight, s.MainSourceHeight, s.SplitWidth, s.SplitHeight,
                                 s.FixedWidth, s.FixedHeight};
  EXPECT_EQ(after, before);
}

TEST(PreviewFrameStep, PagesAdvanceOnlyForKindsThatTurnThem) {
  // A picture page file (kind 0) of three pages signals its next page ...
  TPreviewState paged = Area(0, effStop, dirNoDir, 96, 32);
  paged.Item.PageCount = 3;
  RunPhase(paged, 2);
  EXPECT_EQ(paged.PageIndex, 1);
  EXPECT_EQ(paged.PagesFlag, 1);
  // ... while a graphic picture with a page count plays as one page and ends its phase.
  TPreviewState single = Area(3, effStop, dirNoDir, 96, 32);
  single.Item.PageCount = 3;
  EXPECT_EQ(RunPhase(single).end, TStepOutcome::PhaseEnd);
  EXPECT_EQ(single.PageIndex, 0);
}

TEST(PreviewFrameStep, SplitAreaFinishingLastDecides) {
  TPreviewState s = Area(0, effStop, dirNoDir, 96, 32);  // main: 2 frames
  s.Item.FormKind = 1;
  s.Item.SplitEntryEffect = effStop;
  s.Item.SplitEntryDirection = dirBrightOn;  // split: 12 frames
  s.SplitDone = 0;
  s.SplitStep = 1;
  const TRun run = RunPhase(s);
  EXPECT_EQ(run.frames, 12);
  EXPECT_EQ(run.end, TStepOutcome::PhaseEnd);
  EXPECT_EQ(s.MainDone, 1);
  EXPECT_EQ(s.SplitDone, 1);
}
