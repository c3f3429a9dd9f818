#pragma once
// The direction that goes with an effect group when an effect is chosen. One table, with the
// few places where a road differs written as overrides of it: Enter in the main grid gives
// ZoomIn "Left Up", the advanced editor's Enter leaves the direction of 3D Effect alone and its
// choice writes the not-used text beside an unknown effect, and the message console's Shift
// always moves left.
#include <QString>
#include <array>
#include <optional>

#include "schedule/ScheduleModel.h"

enum class TDirectionRoad {
  GridChoice,    // an effect picked in the main grid's list
  GridEnter,     // Enter in the main grid's effect list
  EditorEnter,   // Enter in the advanced editor's effect list
  EditorChoice,  // an effect picked in the advanced editor's list
  Console,       // the text message console's effect lists
};

inline constexpr int kNoDefaultDirection = -1;

struct TDefaultDirections {
  std::array<int, 13> byGroup{};      // direction code, or kNoDefaultDirection (the cell keeps its text)
  bool unknownGivesNoEffect = false;  // a text that is no effect name writes the not-used text

  // The direction code of group (0-12); kNoDefaultDirection for any other group.
  int Of(int group) const { return group >= 0 && group < 13 ? byGroup[size_t(group)] : kNoDefaultDirection; }
};

// The table of a road; flagLimitHoriEffect turns Shift's direction up where the road follows it.
TDefaultDirections DefaultDirections(TDirectionRoad road, bool flagLimitHoriEffect);

// The direction to write beside an effect of group (-1: no effect name): a direction code, the
// not-used code, or nothing.
std::optional<quint8> DefaultDirectionCode(const TDefaultDirections& table, int group);
// The text to write beside an effect of group (-1: no effect name): the direction's name, the
// not-used text, or nothing (written false).
QString DefaultDirectionText(const TDefaultDirections& table, int group, const TScheduleNames& names, bool* written);
