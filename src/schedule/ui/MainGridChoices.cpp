#include "schedule/ui/MainGridChoices.h"

#include "platform/TextTrim.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"

namespace {

// The row's texts as the choice leaves them; they go into the item together when the choice ends.
using TTexts = QStringList;

void WriteCaption(TTexts& texts, int column, const TEditorChoice& choice) {
  if (column < texts.size()) texts[column] = TrimRight(choice.caption);
}

// The direction of the chosen effect into the cell right of column.
void WriteDefaultDirection(const TMainGridTarget& t, TTexts& texts, int column, int group, TDirectionRoad road) {
  const TGridEditContext& c = t.context;
  bool written = false;
  const QString text =
      DefaultDirectionText(DefaultDirections(road, c.edit.FlagLimitHoriEffect), group, c.names, &written);
  if (written && column + 1 < texts.size()) texts[column + 1] = text;
}

// The presets of a text item (.dat or .bzp) from the layout stored in its file.
void ApplyPresets(const TMainGridTarget& t, TTexts& texts, int row, int group, bool splitColumn) {
  const TGridEditContext& c = t.context;
  const QString content = TrimRight(texts.value(colFile));
  if (!IsTextItemFileName(content) || row < 0 || row >= kMaxScheduleItems) return;
  const QByteArray layout = ContentLayoutRecord(content, c.names.KindNames, c.settings.ImageFolder);
  if (ApplyTextItemPresets(t.schedule.Items[size_t(row)], layout, group, splitColumn) && colHold < texts.size())
    texts[colHold] = QStringLiteral("0");
}

}  // namespace

bool ApplyTextItemPresets(TScheduleItem& item, const QByteArray& layout, int group, bool splitColumn) {
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  const quint8 form = read.FormKind, wide = read.WidthMultiple, high = read.HeightMultiple;
  item.MainExitEffect = item.MainExitDirection = kEffectNotUsed;
  item.SplitExitEffect = item.SplitExitDirection = kEffectNotUsed;
  auto setMain = [&](quint8 e, quint8 d) { item.MainExitEffect = e, item.MainExitDirection = d; };
  auto setSplit = [&](quint8 e, quint8 d) { item.SplitExitEffect = e, item.SplitExitDirection = d; };
  if (group == eff3D) {
    if (!splitColumn && form == 0 && wide > 1) setMain(eff3D, dirLeft);
    if (splitColumn && form != 0 && wide > 1) setSplit(eff3D, dirLeft);
    return true;
  }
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
  if (!choice.isEntry) return true;
  TTexts texts = t.grid.RowTexts(row);
  if (column == colEffect) {
    WriteDefaultDirection(t, texts, column, choice.code, TDirectionRoad::GridChoice);
    ApplyPresets(t, texts, row, choice.code, false);
    WriteCaption(texts, column, choice);
  } else if (splitEffect) {
    WriteDefaultDirection(t, texts, column, choice.code, TDirectionRoad::GridChoice);
    WriteCaption(texts, column, choice);
    ApplyPresets(t, texts, row, choice.code, true);
  } else if (exitEffect) {
    WriteDefaultDirection(t, texts, column, choice.code, TDirectionRoad::GridChoice);
    WriteCaption(texts, column, choice);
  } else {
    WriteCaption(texts, column, choice);
  }
  t.grid.ApplyRowTexts(row, texts);
  return true;
}

void CommitMainGridEnter(int column, int row, const TEditorChoice& choice, TKeySet keys, const TMainGridTarget& t) {
  if (!choice.isEntry) return;
  TTexts texts = t.grid.RowTexts(row);
  // The direction goes by the chosen entry's group, not by its place in a list that may leave
  // Shift or 3D Effect out.
  if (keys == TKeySet::Effect && column == colEffect)
    WriteDefaultDirection(t, texts, column, choice.code, TDirectionRoad::GridEnter);
  WriteCaption(texts, column, choice);
  t.grid.ApplyRowTexts(row, texts);
}
