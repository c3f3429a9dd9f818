/*
 * Maps combo positions to colour depths and back through two lists that must stay in the same
 * order; anything unlisted falls to the last entry.
 */
#include "registry/RegistryTexts.h"

namespace {

const QStringList kColorDepthChoices = {"2BPP(3Color)", "3BPP(8Color)", "8BPP((256Color)", "24BPP(FullColor)"};
const int kColorDepths[] = {2, 3, 8, 24};

}  // namespace

QStringList ColorDepthChoices() { return kColorDepthChoices; }

int ColorDepthOfChoice(int index) { return index >= 0 && index < 3 ? kColorDepths[index] : 24; }

int ChoiceOfColorDepth(int depth) {
  for (int i = 0; i < 3; ++i)
    if (kColorDepths[i] == depth) return i;
  return 3;
}
