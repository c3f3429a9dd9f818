#pragma once
// The effects the effect benchmarks draw (every group and direction the preview plays), and the
// order their frames are drawn in.
#include <string>
#include <vector>

#include "preview/effects/StepLimits.h"
#include "schedule/EffectCodes.h"

namespace benchcases {

struct TEffectCase {
  std::string name;  // group/direction
  int group, direction;
};

inline std::vector<TEffectCase> EffectCases() {
  std::vector<TEffectCase> cases;
  const auto add = [&](const char* name, int group, std::initializer_list<int> directions) {
    for (int d : directions) cases.push_back({std::string(name) + "/" + std::to_string(d), group, d});
  };
  add("Stop", effStop, {0, 1, 2, 3, 4});
  add("Shift", effShift, {5, 6, 7, 8, 9, 10, 35, 36, 37, 38});
  add("Wipe", effWipe, {5, 6, 7, 8});
  add("Blind", effBlind, {5, 6, 7, 8});
  add("Curtain", effCurtain, {16, 17, 18, 19});
  add("ZoomOut", effZoomOut, {5, 6, 7, 8, 9});
  add("ZoomIn", effZoomIn, {5, 6, 7, 8, 14});
  add("Rotate", effRotate, {22, 23, 24, 25});
  add("BlinkBackground", effBlinkBackground, {26, 27, 28, 29, 30});
  add("BlinkText", effBlinkText, {26, 27, 28, 29, 30});
  add("3D", eff3D, {5});
  add("Test", effTest, {0});
  add("RandomDots", preview::kGroupRandomDots, {0});
  return cases;
}

// Frame i of a run of an entry of `frames` frames: an order that visits the whole entry evenly,
// however few are drawn.
inline int SpreadFrame(long long i, int frames) {
  const long long stride = frames % 7919 != 0 ? 7919 : 7907;
  return static_cast<int>((i * stride) % frames);
}

}  // namespace benchcases
