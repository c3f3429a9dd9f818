#pragma once
// How long each display area's effect runs: the frame step draws the area's current step, then
// advances its counter by this rule or marks the area done. Sizes are in LEDs here.
#include "schedule/EffectCodes.h"

namespace preview {

// Codes the preview adds to the schedule's effect tables.
inline constexpr int kGroupRandomDots = 13;
inline constexpr int dirPushLeft = 35;  // page turns of items of several pages
inline constexpr int dirPushRight = 36;
inline constexpr int dirPushUp = 37;
inline constexpr int dirPushDown = 38;

enum class TDisplayArea : int { Main = 0, Split = 1, Fixed = 2 };

enum class TStepAdvance : int {
  WhileBelow,   // advance while step < Limit; then the area is done
  WhileAtMost,  // advance while step <= Limit
  Bounce,       // Up&Down: five sweeps from 1 to Limit, the bounce fields turning between them
};

struct TStepRule {
  TStepAdvance Advance = TStepAdvance::WhileBelow;
  int Limit = 0;
  bool operator==(const TStepRule&) const = default;
};

// The seven sizes the frame step counts with, in LEDs (the paint box is MainWidth x MainHeight;
// SplitWidth is the main area's scroll width for items that are not messages).
struct TStepSizes {
  int MainWidth = 0;
  int MainHeight = 0;
  int MainSourceHeight = 0;
  int SplitWidth = 0;
  int SplitHeight = 0;
  int FixedWidth = 0;
  int FixedHeight = 0;
};

// The rule of an area's effect in force. kind is the item kind (50 to 100 count as messages),
// holdSeconds the RandomDots length.
TStepRule StepRule(TDisplayArea area, int group, int direction, int kind, const TStepSizes& leds, int holdSeconds);

// A Blind's step count over an extent of n LEDs: n div the number of 16-LED blades (the last
// one partial). 0 for n of 0 or less.
int BlindStepLimit(int n);

// The frames one phase draws under the rule from a first step of `start` (1 entry, 0 exit).
int FramesOfPhase(const TStepRule& rule, int start);

}  // namespace preview
