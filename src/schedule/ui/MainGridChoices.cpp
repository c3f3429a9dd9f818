/*
 * Turns an entry chosen in a cell editor into writes to the row's record, then shows the row again
 * from that record. A mouse pick writes an effect's default direction, then the chosen value,
 * then, for an entry effect on a text item, the exit pairs its file's layout gives. Enter writes
 * the value and at most the default direction.
 */
#include "schedule/ui/MainGridChoices.h"

#include "platform/TextTrim.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"

namespace {

// The direction of the chosen effect into the field of the column right of column.
void WriteDefaultDirection(const TMainGridTarget& t, TScheduleItem& item, int column, int group, TDirectionRoad road) {
  // When the group has no default direction code, the direction field keeps its value. The
  // direction sits one column right of its effect, so column 2 writes column 3.
  const std::optional<quint8> direction =
      DefaultDirectionCode(DefaultDirections(road, t.context.edit.FlagLimitHoriEffect), group);
  if (direction) t.grid.SetColumnValue(item, column + 1, *direction);
}

// The presets of a text item (.dat or .bzp) from the layout stored in its file. A layout that
// shows the main exit pair keeps what it shows.
void ApplyPresets(const TMainGridTarget& t, TScheduleItem& item, int row, int group, bool splitColumn) {
  const TGridEditContext& c = t.context;
  const QString content = TrimRight(t.grid.FileText(row));
  if (!IsTextItemFileName(content)) return;
  const QByteArray layout = ContentLayoutRecord(content, c.names.KindNames, c.settings.ImageFolder);
  // Saved first because ApplyTextItemPresets resets the main exit pair before it sets anything;
  // the last line puts both values back when the grid shows them.
  const quint8 exitEffect = item.MainExitEffect, exitDirection = item.MainExitDirection;
  if (ApplyTextItemPresets(item, layout, group, splitColumn)) item.HoldTime = 0;
  if (t.columns.HasMainExit()) item.MainExitEffect = exitEffect, item.MainExitDirection = exitDirection;
}

}  // namespace

bool ApplyTextItemPresets(TScheduleItem& item, const QByteArray& layout, int group, bool splitColumn) {
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  const quint8 form = read.FormKind, wide = read.WidthMultiple, high = read.HeightMultiple;
  item.MainExitEffect = item.MainExitDirection = kEffectNotUsed;
  item.SplitExitEffect = item.SplitExitDirection = kEffectNotUsed;
  auto setMain = [&](quint8 e, quint8 d) { item.MainExitEffect = e, item.MainExitDirection = d; };
  auto setSplit = [&](quint8 e, quint8 d) { item.SplitExitEffect = e, item.SplitExitDirection = d; };
  // Only the area whose column was edited can get a 3D pair: main needs form 0, split a nonzero
  // form, and both a width over 1. The result is true even when no pair is set.
  if (group == eff3D) {
    if (!splitColumn && form == 0 && wide > 1) setMain(eff3D, dirLeft);
    if (splitColumn && form != 0 && wide > 1) setSplit(eff3D, dirLeft);
    return true;
  }
  // The width test comes second and wins in the main area: form 0, height 2 and width 2 end as
  // Shift left, not up-down. With a nonzero form both stay, up-down in main and left in split.
  if (high > 1) setMain(effShift, dirUpDown);
  if (wide > 1) {
    if (form == 0) setMain(effShift, dirLeft);
    else setSplit(effShift, dirLeft);
  }
  return false;
}

bool ApplyMainGridChoice(int column, int row, const TEditorChoice& choice, const TMainGridTarget& t) {
  const TGridColumns& cols = t.columns;
  const bool background = column == cols.BackgroundColumn();
  const bool splitEffect = column == colSplitEffect && cols.HasSplit();
  const bool exitEffect = column == colExitEffect && cols.HasMainExit();
  const bool plain = (column >= colDirection && column <= colHold) || background ||
                     (column == colSplitDirection && cols.HasSplit()) ||
                     (column == colExitDirection && cols.HasMainExit());
  if (column != colEffect && !splitEffect && !exitEffect && !plain) return false;
  if (!choice.isEntry || choice.code < 0 || row < 0 || row >= kMaxScheduleItems) return true;
  TScheduleItem& item = t.grid.Record(row);
  if (column == colEffect || splitEffect || exitEffect)
    WriteDefaultDirection(t, item, column, choice.code, TDirectionRoad::GridChoice);
  t.grid.SetColumnValue(item, column, choice.code);
  // An exit effect gets a direction but no presets, which would reset the split exit pair.
  if (column == colEffect || splitEffect) ApplyPresets(t, item, row, choice.code, splitEffect);
  t.grid.ShowRow(row);
  return true;
}

void CommitMainGridEnter(int column, int row, const TEditorChoice& choice, TKeySet keys, const TMainGridTarget& t) {
  if (!choice.isEntry || choice.code < 0 || row < 0 || row >= kMaxScheduleItems) return;
  TScheduleItem& item = t.grid.Record(row);
  // The direction goes by the chosen entry's group, not by its place in a list that may leave
  // Shift or 3D Effect out.
  if (keys == TKeySet::Effect && column == colEffect)
    WriteDefaultDirection(t, item, column, choice.code, TDirectionRoad::GridEnter);
  t.grid.SetColumnValue(item, column, choice.code);
  t.grid.ShowRow(row);
}
