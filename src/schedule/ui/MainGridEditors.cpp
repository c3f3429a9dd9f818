/*
 * Decides from the texts a row shows whether a cell gets an editor, and with which list, key set
 * and width. MainGridEditor condenses the row into a TRow, settles the background column, then
 * picks a helper by column. The helpers refuse rows their column does not suit, or build a list
 * under rules taken from the text's layout and the settings. The lists go through Opening, which
 * turns an empty one into a refusal.
 */
#include "schedule/ui/MainGridEditors.h"

#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"

namespace {

// The texts of the edited row the editors decide on.
struct TRow {
  QString content;  // column 1, trailing blanks removed
  QString cell;     // the edited cell as it stands
  bool noEffect;    // the edited cell, trailing blanks removed, is the not-used text
  bool movie;
  bool message;
  bool emptyContent;
};

// QStringList::value gives an empty string past the end, so a short row reads as empty cells. The
// flags of TRow have no initial values, so each must be set here.
TRow ReadRow(const QStringList& texts, int column, const TScheduleNames& names) {
  TRow r;
  r.content = TrimRight(texts.value(colFile));
  r.cell = texts.value(column);
  r.noEffect = TrimRight(r.cell) == names.NoEffect;
  r.movie = IsMovieFileName(r.content);
  r.message = IsGeneralMessageContent(r.content, names.KindNames);
  r.emptyContent = r.content.isEmpty();  // "" and " " alike
  return r;
}

// Needed because a default TEditorOpening means NoEditor, not Refused. On Refused the key handler
// returns at once; on NoEditor it still runs the planned commands.
TEditorOpening Refused() {
  TEditorOpening o;
  o.outcome = TEditorOpening::Refused;
  return o;
}

TEditorOpening Opening(TCellList list, TKeySet keys, int width, bool firstEntryChosen = false) {
  if (list.IsEmpty()) return Refused();
  TEditorOpening o;
  o.outcome = TEditorOpening::Opens;
  o.list = std::move(list);
  o.keys = keys;
  o.width = width;
  o.firstEntryChosen = firstEntryChosen;
  return o;
}

// Shift is limited only when both flags are set; one alone leaves the list unrestricted in this
// respect.
bool BothLimits(const TGridEditSettings& edit) { return edit.FlagLimitHoriEffect && edit.FlagLimitVertEffect; }

// Column 2, and the main exit effect of layout 3: the effects the item may enter with.
TEditorOpening EntryEffectEditor(const TRow& r, const TMainGridEditorInputs& in, TKeySet keys) {
  if (r.emptyContent || r.movie || r.noEffect) return Refused();
  const TGridEditContext& c = in.context;
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(ContentLayoutRecord(r.content, c.names.KindNames, c.settings.ImageFolder));
  TEffectListRules rules;
  rules.shiftLimited = BothLimits(c.edit);
  // A text of double height, or one with a nonzero form, turns the 3D rule off.
  rules.threeD = layout.FormKind == 0 && layout.HeightMultiple <= 1;
  return Opening(EffectList(c.names, rules), keys, in.columnWidth);
}

// Column 3, and the main exit direction of layout 3: the directions of the effect to the left.
TEditorOpening EntryDirectionEditor(const TRow& r, const QString& effect, const TMainGridEditorInputs& in) {
  if (r.movie || r.noEffect || r.message) return Refused();
  const TGridEditContext& c = in.context;
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(ContentLayoutRecord(r.content, c.names.KindNames, c.settings.ImageFolder));
  TDirectionListRules rules;
  // A prefix index of 0 is a match too, hence >= 0. Content with a kind prefix passes whatever its
  // layout's form.
  rules.leftToAdd = PrefixedKind(r.content, c.names.KindNames) >= 0 || layout.FormKind == 0;
  rules.noBlue = c.board.ProgramType == 2;
  return Opening(DirectionList(effect, c.names, GridDirectionRows(), rules), TKeySet::Plain, in.columnWidth);
}

TEditorOpening SplitEffectEditor(const TRow& r, const TMainGridEditorInputs& in) {
  if (r.emptyContent || r.noEffect || r.movie) return Refused();
  TEffectListRules rules;
  rules.lastGroup = effTest - 1;  // no Test; 3D Effect whatever the text's layout
  rules.shiftLimited = BothLimits(in.context.edit);
  TCellList list = EffectList(in.context.names, rules);
  // Measured before the list is moved into Opening. A longest entry of 12 gives 10 * 12 + 15 =
  // 135, which replaces a column width of 60; a longest entry of 4 gives 55, so 60 stays.
  const int width = qMax(in.columnWidth, 10 * LongestEntry(list) + 15);
  return Opening(std::move(list), TKeySet::Plain, width);
}

TEditorOpening SplitDirectionEditor(const TRow& r, const QString& effect, const TMainGridEditorInputs& in) {
  if (r.emptyContent || r.noEffect || r.movie) return Refused();
  TDirectionListRules rules;
  rules.noBlue = in.context.board.ProgramType == 2;
  return Opening(DirectionList(effect, in.context.names, GridDirectionRows(), rules), TKeySet::Plain, in.columnWidth);
}

// Only boards up to 32 modules wide have backgrounds; the list is read afresh every time.
TEditorOpening BackgroundEditor(const TMainGridEditorInputs& in, TKeySet keys) {
  if (in.context.board.ModuleWidth > 32) return Refused();
  // The empty path is ruled out first, so the file lookup only runs on a real path.
  if (in.backgroundListPath.isEmpty() || !platform::ExistsNoCase(in.backgroundListPath))
    return Refused();
  TCellList list = BackgroundList(in.context.names, in.backgroundListPath);
  // A longest entry of 10 gives 80 and widens a 60 wide column; one of 5 gives 40 and the column
  // width stays.
  const int width = qMax(in.columnWidth, 8 * LongestEntry(list));  // font size 10 less 2, a byte
  return Opening(std::move(list), keys, width);
}

}  // namespace

TEditorOpening MainGridEditor(int column, const QStringList& rowTexts, const TMainGridEditorInputs& in) {
  const TGridColumns& cols = in.columns;
  // An unknown column or a missing row yields NoEditor, so the key's commands still run.
  if (column < colFile || column >= cols.Count() || rowTexts.isEmpty()) return {};
  const TGridEditContext& c = in.context;
  const TRow r = ReadRow(rowTexts, column, c.names);
  auto cell = [&](int col) { return rowTexts.value(col); };
  const bool background = column == cols.BackgroundColumn();
  // The background column moves with the layout, so it is tested before the fixed columns of the
  // switch. At column 10 it opens even on a row without content; at other positions an empty row
  // is refused.
  if (background && column == 10) return BackgroundEditor(in, TKeySet::Effect);
  if (background) {
    if (r.emptyContent) return Refused();
    return BackgroundEditor(in, column == 6 ? TKeySet::Plain : TKeySet::Effect);
  }
  switch (column) {
    case colFile:
      // No check of the row here: an empty row gets its content through this list, and a filled
      // one can change its kind.
      return Opening(KindList(c.edit, c.names.KindNames), TKeySet::Effect, in.columnWidth, true);
    case colEffect:
      return EntryEffectEditor(r, in, TKeySet::Effect);
    case colDirection:
      return EntryDirectionEditor(r, cell(colEffect), in);
    // A movie keeps a speed list, built with the movie flag, while the hold column below refuses
    // it.
    case colSpeed:
      if (r.emptyContent || r.noEffect || r.message) return Refused();
      return Opening(SpeedList(c.names, r.movie), TKeySet::Effect, in.columnWidth);
    case colHold:
      if (r.emptyContent || r.noEffect || r.movie || r.message) return Refused();
      return Opening(HoldList(c.names), TKeySet::Plain, in.columnWidth);
    case colSplitEffect:
      return SplitEffectEditor(r, in);
    case colSplitDirection:
      // The directions follow the split effect's text, not the main one's; each direction column
      // passes the effect cell it belongs to.
      return SplitDirectionEditor(r, cell(colSplitEffect), in);
    case colExitEffect:  // layout 3: the main area's exit effect, from the entry effect's list
      return EntryEffectEditor(r, in, TKeySet::Plain);
    case colExitDirection:
      return EntryDirectionEditor(r, cell(colExitEffect), in);
    default:
      return {};
  }
}
