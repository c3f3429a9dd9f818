#pragma once
// The directions the message windows offer for an effect group (0-12, the effect list's order):
// the one a newly chosen effect starts with, and those its direction list holds when it opens.
#include <vector>

struct TEffectDirections {
  int defaultDirection = -1;  // -1: the group takes no direction
  std::vector<int> offered;
};

TEffectDirections EffectDirectionsOf(int group);
