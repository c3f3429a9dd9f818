/*
 * Chooses when an area's effect ends, from the area, effect group, direction, item kind and sizes.
 * StepRule hands over to one function per area; each tries CommonRule first, then the rows of its
 * own groups, then falls back on the direction. FramesOfPhase turns the resulting rule into a
 * frame count. Nothing is stored between calls, so the same arguments give the same rule.
 */
#include "preview/effects/StepLimits.h"

#include <algorithm>

namespace preview {

namespace {

bool IsMessageKind(int kind) { return kind >= 50 && kind <= 100; }
bool IsCurtainVertical(int direction) { return direction == dirVertSide || direction == dirVertCenter; }

TStepRule Below(int limit) { return {TStepAdvance::WhileBelow, limit}; }
TStepRule AtMost(int limit) { return {TStepAdvance::WhileAtMost, limit}; }

// The rows every area shares: blinks, zooms, rotate, Stop and RandomDots.
bool CommonRule(int group, int direction, int holdSeconds, TStepRule& rule) {
  switch (group) {
    case effBlinkBackground:
    case effBlinkText: rule = AtMost(direction == dirAll ? 90 : 80); return true;
    case effZoomOut:
    case effZoomIn: rule = Below(50); return true;
    case effRotate: rule = Below(12); return true;
    case effStop:
      // Started from step 1, a limit of 11 draws 12 frames and the plain Stop's limit of 1 draws
      // 2.
      if (direction == dirHoriMirror || direction == dirVertMirror) rule = AtMost(40);
      else if (direction == dirBrightOn || direction == dirBrightOff) rule = AtMost(11);
      else rule = AtMost(1);
      return true;
    // Ten steps count as one second: 5 seconds give a limit of 50.
    case kGroupRandomDots: rule = AtMost(holdSeconds * 10); return true;
    // False leaves rule untouched, and the caller goes on to its own rows.
    default: return false;
  }
}

TStepRule MainRule(int group, int direction, int kind, const TStepSizes& s, int holdSeconds) {
  TStepRule rule;
  if (CommonRule(group, direction, holdSeconds, rule)) return rule;
  const bool message = IsMessageKind(kind);
  const int width = message ? s.MainWidth : s.SplitWidth;
  // A source taller than the board counts only its overhang: 96 over 64 gives 32. Otherwise the
  // board's own height counts, so 48 or 64 over 64 gives 64.
  const int taller = s.MainSourceHeight > s.MainHeight ? s.MainSourceHeight - s.MainHeight : s.MainHeight;
  switch (group) {
    case effTest:
      if (direction == dirLeft || direction == dirDown) return AtMost(16);
      return AtMost(direction == dirRightDown ? 31 : 83);
    case effBlind:
      if (direction == dirLeft || direction == dirRight) return Below(BlindStepLimit(std::max(s.SplitHeight, 16)));
      return Below(BlindStepLimit(width));
    case effCurtain:
      // Directions other than the four are drawn as Hori.Center and count its half width.
      return Below(IsCurtainVertical(direction) ? s.MainHeight / 2 : width / 2);
    default: break;
  }
  // Tested after the group switch, so Blind and Curtain return before Up&Down can turn them into a
  // bounce.
  if (direction == dirUpDown) return {TStepAdvance::Bounce, taller};
  switch (direction) {
    case dirLeft:
    case dirRight:
    case dirLeftToAdd:
    case dirPushLeft:
    case dirPushRight: return Below(width);
    default: return Below(message ? s.MainHeight : taller);
  }
}

TStepRule SplitRule(int group, int direction, int kind, const TStepSizes& s, int holdSeconds) {
  TStepRule rule;
  if (CommonRule(group, direction, holdSeconds, rule)) return rule;
  const int width = IsMessageKind(kind) ? s.SplitWidth : s.FixedWidth;
  switch (group) {
    case effBlind:
      if (direction == dirLeft || direction == dirRight) return Below(BlindStepLimit(std::max(s.SplitHeight, 16)));
      // AtMost runs one step longer than Below would: a width of 192 gives a limit of 16, and 17
      // frames from step 1.
      return AtMost(BlindStepLimit(width));
    case effCurtain: return Below(IsCurtainVertical(direction) ? s.SplitHeight / 2 : width / 2);
    default: break;
  }
  if (direction == dirUpDown) return {TStepAdvance::Bounce, s.SplitHeight};
  if (direction == dirLeft || direction == dirRight || direction == dirPushLeft) return Below(width);
  return Below(s.SplitHeight);
}

TStepRule FixedRule(int group, int direction, const TStepSizes& s, int holdSeconds) {
  TStepRule rule;
  if (CommonRule(group, direction, holdSeconds, rule)) return rule;
  switch (group) {
    case effBlind:
      if (direction == dirLeft || direction == dirRight) return Below(BlindStepLimit(std::max(s.FixedHeight, 16)));
      return AtMost(BlindStepLimit(std::max(s.FixedWidth, 16)));
    case effCurtain: return Below(IsCurtainVertical(direction) ? s.FixedHeight / 2 : s.FixedWidth / 2);
    default: break;
  }
  if (direction == dirUpDown) return {TStepAdvance::Bounce, s.FixedHeight};
  if (direction == dirLeft || direction == dirRight || direction == dirPushLeft) return Below(s.FixedWidth);
  return Below(s.FixedHeight);
}

}  // namespace

int BlindStepLimit(int n) {
  if (n <= 0) return 0;  // no blades: the area is done after its first step
  // The partial blade counts as one: 40 LEDs make 3 blades and 40 / 3 = 13 steps. With n above 0
  // there is at least one blade, so the division cannot be by zero.
  const int blades = n / 16 + (n % 16 != 0 ? 1 : 0);
  return n / blades;
}

TStepRule StepRule(TDisplayArea area, int group, int direction, int kind, const TStepSizes& leds, int holdSeconds) {
  switch (area) {
    case TDisplayArea::Main: return MainRule(group, direction, kind, leds, holdSeconds);
    case TDisplayArea::Split: return SplitRule(group, direction, kind, leds, holdSeconds);
    case TDisplayArea::Fixed: return FixedRule(group, direction, leds, holdSeconds);
  }
  return {};
}

int FramesOfPhase(const TStepRule& rule, int start) {
  switch (rule.Advance) {
    // The step equal to the limit is still drawn: limit 50 gives 50 frames from step 1 and 51 from
    // step 0. A start past the limit gives one frame.
    case TStepAdvance::WhileBelow: return std::max(rule.Limit, start) - start + 1;
    case TStepAdvance::WhileAtMost: return std::max(rule.Limit + 1, start) - start + 1;
    // Limit 64 gives 5 * 64 = 320 frames from step 1 and 321 from step 0; a limit of 0 counts as
    // 1.
    case TStepAdvance::Bounce: return 5 * std::max(rule.Limit, 1) + std::max(1 - start, 0);  // first sweep from 0 in an exit
  }
  return 1;
}

}  // namespace preview
