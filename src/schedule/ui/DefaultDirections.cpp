/*
 * Works out which direction goes with a newly chosen effect group. DefaultDirections builds a
 * table for one road by copying the common directions and then applying that road's differences.
 * The caller passes the table to DefaultDirectionText for a cell's text or to DefaultDirectionCode
 * for a record's value. The two follow the same branches and must be changed together, or cell and
 * record would disagree.
 */
#include "schedule/ui/DefaultDirections.h"

#include "schedule/EffectCodes.h"

namespace {

// The direction of each group when it is picked in a list (Shift: when not turned up).
constexpr std::array<int, 13> kChoiceDirections = {
    dirNoDir, dirRandom, dirLeft, dirLeft, dirLeft, dirHoriSide, dirLeftUp,
    dirRightDown, dirClockwise, dirRed, dirRed, dirLeft, dirLeft,
};

struct TOverride {
  TDirectionRoad road;
  int group;
  int direction;
};
constexpr TOverride kOverrides[] = {
    {TDirectionRoad::GridEnter, effZoomIn, dirLeftUp},
    {TDirectionRoad::EditorEnter, effZoomIn, dirLeftUp},
    {TDirectionRoad::EditorEnter, eff3D, kNoDefaultDirection},
};

// Roads whose Shift does not follow FlagLimitHoriEffect.
constexpr TDirectionRoad kShiftAlwaysLeft[] = {TDirectionRoad::Console};
constexpr TDirectionRoad kUnknownGivesNoEffect[] = {TDirectionRoad::EditorChoice};

template <size_t N>
bool Among(TDirectionRoad road, const TDirectionRoad (&roads)[N]) {
  for (TDirectionRoad r : roads)
    if (r == road) return true;
  return false;
}

}  // namespace

TDefaultDirections DefaultDirections(TDirectionRoad road, bool flagLimitHoriEffect) {
  TDefaultDirections table;
  table.byGroup = kChoiceDirections;
  if (flagLimitHoriEffect && !Among(road, kShiftAlwaysLeft)) table.byGroup[effShift] = dirUp;
  // Applied last, so an override wins over both the common table and the Shift rule.
  for (const TOverride& o : kOverrides)
    if (o.road == road) table.byGroup[size_t(o.group)] = o.direction;
  table.unknownGivesNoEffect = Among(road, kUnknownGivesNoEffect);
  return table;
}

// An empty result alone does not tell "leave the cell" from an empty name; written does.
QString DefaultDirectionText(const TDefaultDirections& table, int group, const TScheduleNames& names, bool* written) {
  *written = false;
  if (group < 0 || group >= kEffectGroupCount) {
    if (!table.unknownGivesNoEffect) return {};
    *written = true;
    return names.NoEffect;
  }
  const int direction = table.Of(group);
  if (direction == kNoDefaultDirection) return {};
  *written = true;
  return TScheduleNames::At(names.DirectionNames, direction);
}

std::optional<quint8> DefaultDirectionCode(const TDefaultDirections& table, int group) {
  if (group < 0 || group >= kEffectGroupCount)
    return table.unknownGivesNoEffect ? std::optional<quint8>(kEffectNotUsed) : std::nullopt;
  const int direction = table.Of(group);
  // Must be caught before the cast below, which would turn -1 into 255.
  if (direction == kNoDefaultDirection) return std::nullopt;
  return quint8(direction);
}
