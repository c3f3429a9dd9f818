// How long each area's effect runs: the frame step's rule per area, group and direction.
#include <gtest/gtest.h>

#include "preview/effects/StepLimits.h"

using namespace preview;

namespace {

constexpr int kPicture = 0, kMessage = 60;
constexpr auto Below = TStepAdvance::WhileBelow;
constexpr auto AtMost = TStepAdvance::WhileAtMost;
constexpr auto Bounce = TStepAdvance::Bounce;

// A 96 x 32 board; the main area's scroll width 96 and a split layout of 64 + 32.
TStepSizes Sizes() {
  TStepSizes s;
  s.MainWidth = 96;
  s.MainHeight = 32;
  s.MainSourceHeight = 32;
  s.SplitWidth = 64;
  s.SplitHeight = 32;
  s.FixedWidth = 40;
  s.FixedHeight = 24;
  return s;
}

}  // namespace

TEST(StepRuleTest, RulesOfEveryGroup) {
  struct TCase {
    TDisplayArea area;
    int group, direction, kind;
    TStepRule rule;
  } cases[] = {
      {TDisplayArea::Main, effBlinkText, dirAll, kPicture, {AtMost, 90}},
      {TDisplayArea::Main, effBlinkBackground, dirRed, kPicture, {AtMost, 80}},
      {TDisplayArea::Fixed, effZoomIn, dirLeft, kPicture, {Below, 50}},
      {TDisplayArea::Split, effRotate, dirClockwise, kPicture, {Below, 12}},
      {TDisplayArea::Main, effStop, dirHoriMirror, kPicture, {AtMost, 40}},
      {TDisplayArea::Main, effStop, dirBrightOff, kPicture, {AtMost, 11}},
      {TDisplayArea::Main, effStop, dirNone, kPicture, {AtMost, 1}},
      {TDisplayArea::Main, kGroupRandomDots, 0, kPicture, {AtMost, 30}},
      {TDisplayArea::Main, effTest, dirDown, kPicture, {AtMost, 16}},
      {TDisplayArea::Main, effTest, dirRightDown, kPicture, {AtMost, 31}},
      {TDisplayArea::Main, effTest, dirNoDir, kPicture, {AtMost, 83}},
      {TDisplayArea::Split, effTest, dirNoDir, kPicture, {Below, 32}},  // an area shows Test as a picture
      // Width rows: the scroll width for pictures, the board's for messages.
      {TDisplayArea::Main, effShift, dirLeft, kPicture, {Below, 64}},
      {TDisplayArea::Main, effWipe, dirLeftToAdd, kMessage, {Below, 96}},
      {TDisplayArea::Main, eff3D, dirPushRight, kPicture, {Below, 64}},
      {TDisplayArea::Main, effWipe, dirUp, kPicture, {Below, 32}},
      {TDisplayArea::Main, effShift, dirUpDown, kPicture, {Bounce, 32}},
      {TDisplayArea::Split, effShift, dirLeft, kPicture, {Below, 40}},
      {TDisplayArea::Split, effShift, dirLeft, kMessage, {Below, 64}},
      {TDisplayArea::Split, effShift, dirPushRight, kPicture, {Below, 32}},
      {TDisplayArea::Fixed, effShift, dirPushLeft, kMessage, {Below, 40}},
      {TDisplayArea::Fixed, effShift, dirUpDown, kPicture, {Bounce, 24}},
      // Blinds: the step count over the extent.
      {TDisplayArea::Main, effBlind, dirLeft, kPicture, {Below, 16}},
      {TDisplayArea::Split, effBlind, dirUp, kPicture, {AtMost, 13}},  // over 40: 3 blades
      {TDisplayArea::Fixed, effBlind, dirDown, kPicture, {AtMost, 13}},
      // Curtains: half the width or the height.
      {TDisplayArea::Main, effCurtain, dirHoriSide, kPicture, {Below, 32}},
      {TDisplayArea::Main, effCurtain, dirVertCenter, kPicture, {Below, 16}},
      {TDisplayArea::Split, effCurtain, dirHoriCenter, kMessage, {Below, 32}},
      {TDisplayArea::Fixed, effCurtain, dirVertSide, kPicture, {Below, 12}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(StepRule(c.area, c.group, c.direction, c.kind, Sizes(), 3), c.rule)
        << "area " << int(c.area) << " group " << c.group << " direction " << c.direction;
}

TEST(StepRuleTest, ATallerPictureCountsWhatItScrolls) {
  TStepSizes s = Sizes();
  s.MainSourceHeight = 80;
  EXPECT_EQ(StepRule(TDisplayArea::Main, effWipe, dirUp, kPicture, s, 0), (TStepRule{Below, 48}));
  EXPECT_EQ(StepRule(TDisplayArea::Main, effShift, dirUpDown, kPicture, s, 0), (TStepRule{Bounce, 48}));
  EXPECT_EQ(StepRule(TDisplayArea::Main, effShift, dirUp, kMessage, s, 0), (TStepRule{Below, 32}));
  EXPECT_EQ(FramesOfPhase({Bounce, 48}, 1), 240);  // five sweeps of 48
}

TEST(StepRuleTest, BlindBladesAndSteps) {
  struct TCase {
    int extent, steps;
  } cases[] = {{40, 13}, {32, 16}, {8, 8}, {16, 16}, {100, 14}, {0, 0}, {-5, 0}};
  for (const TCase& c : cases) EXPECT_EQ(BlindStepLimit(c.extent), c.steps) << c.extent;
}

TEST(StepRuleTest, FramesOfAPhase) {
  struct TCase {
    TStepRule rule;
    int start, frames;
  } cases[] = {
      {{AtMost, 1}, 1, 2},     // Stop without direction
      {{AtMost, 11}, 1, 12},   // BrightOn
      {{AtMost, 40}, 1, 41},   // mirrors
      {{AtMost, 90}, 1, 91},   // blink All
      {{AtMost, 80}, 1, 81},
      {{AtMost, 30}, 1, 31},   // RandomDots, 3 s hold
      {{AtMost, 0}, 1, 1},     // RandomDots without hold
      {{Below, 50}, 1, 50},    // zooms
      {{Below, 50}, 0, 51},    // a zoom exit
      {{Below, 12}, 0, 13},    // a rotate exit
      {{Below, 0}, 1, 1},      // a Blind over nothing ends at once
  };
  for (const TCase& c : cases) EXPECT_EQ(FramesOfPhase(c.rule, c.start), c.frames) << c.rule.Limit;
}

TEST(StepRuleTest, MendedCounts) {
  // A Curtain outside 16 to 19 is drawn as Hori.Center and counts half its width, in every area.
  TStepSizes s = Sizes();
  EXPECT_EQ(StepRule(TDisplayArea::Main, effCurtain, dirRight, kPicture, s, 0), (TStepRule{Below, 32}));
  EXPECT_EQ(StepRule(TDisplayArea::Split, effCurtain, 20, kPicture, s, 0), (TStepRule{Below, 20}));
  EXPECT_EQ(StepRule(TDisplayArea::Fixed, effCurtain, 21, kPicture, s, 0), (TStepRule{Below, 20}));
  // A Blind over a width of 0 ends after its first step.
  s.SplitWidth = 0;
  const TStepRule none = StepRule(TDisplayArea::Main, effBlind, dirUp, kPicture, s, 0);
  EXPECT_EQ(none.Limit, 0);
  EXPECT_EQ(FramesOfPhase(none, 1), 1);
}
