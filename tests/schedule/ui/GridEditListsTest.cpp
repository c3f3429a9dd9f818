// The lists of the main grid's in-cell editors, column by column and layout by layout, the
// default directions of every road, and the key tables of the grid and of its editor.
#include <gtest/gtest.h>

#include "GridEditTestSupport.h"
#include "schedule/EffectCodes.h"
#include "schedule/ui/DefaultDirections.h"
#include "schedule/ui/GridKeys.h"
#include "schedule/ui/MainGridEditors.h"

namespace {

// In list order, since the cases compare entries in order. The split area's list is the first
// twelve, without "Test".
const QStringList kAllEffects = {"Stop", "Random", "Shift", "Wipe", "Blind", "Curtain", "ZoomOut",
                                 "ZoomIn", "Rotate", "Blink B.G.", "Blink Text", "3D Effect", "Test"};

// Asks MainGridEditor what it would open for a cell of row 0 and inspects the answer: outcome,
// entries, keys and width. Settings and board values are set first, then Fresh is called, then
// cells are filled, and only then does Open give the answer for that state.
class GridEditListsTest : public TGridEditTest {
 protected:
  // Collects the inputs anew on each call, so a cell or workspace value changed between two calls
  // counts in the second. 77 is the column width that EditorWidths expects back.
  TEditorOpening Open(int column) {
    TMainGridEditorInputs inputs{Context(), Workspace().Grid.Columns(), 77, Workspace().Settings.BackgroundListPath};
    return MainGridEditor(column, Workspace().Grid.RowTexts(0), inputs);
  }
};

TEST_F(GridEditListsTest, KindListFollowsTheSettings) {
  // Each row changes the default settings. KELMType 0 and MovieMenu 0 each take Video out;
  // SendInforImage takes out both the information texts and Message, though their own settings are
  // untouched.
  struct TCase {
    const char* what;
    std::function<void(TGridEditValues&)> set;
    QStringList kinds;
  } cases[] = {
      {"defaults", [](TGridEditValues&) {}, {"Image", "Video", "Info.01", "Info.02", "Info.03", "Message"}},
      {"KELMType 0", [](TGridEditValues& s) { s.KELMType = 0; }, {"Image", "Info.01", "Info.02", "Info.03", "Message"}},
      {"no movie menu", [](TGridEditValues& s) { s.MovieMenu = 0; }, {"Image", "Info.01", "Info.02", "Info.03", "Message"}},
      {"one information text", [](TGridEditValues& s) { s.InforCount = 1; }, {"Image", "Video", "Info.01", "Message"}},
      {"SendInforImage", [](TGridEditValues& s) { s.SendInforImage = 1; }, {"Image", "Video"}},
      {"two measurements", [](TGridEditValues& s) { s.MeasFileCount = 2; s.InfoFileCount = 0; },
       {"Image", "Video", "Measure01", "Measure02", "Message"}},
      {"no message menu", [](TGridEditValues& s) { s.MessageMenu = 0; s.InforCount = 0; }, {"Image", "Video"}},
      {"eight file types", [](TGridEditValues& s) { s.FileTypeCount = 8; s.InfoFileCount = 0; s.MessageMenu = 0; },
       {"Image", "Video", "Spare01", "Spare02", "Spare03"}},
  };
  for (const TCase& c : cases) {
    TGridEditValues s;
    c.set(s);
    const TCellList list = KindList(s.Settings(), names.KindNames);
    EXPECT_EQ(list.texts, c.kinds) << c.what;
    // Left-out kinds shift the positions after them: without Video, Info.01 moves from index 2 to
    // index 1. CodeAt must still give the kind's own index in KindNames, or a choice from the list
    // would become another kind.
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(names.KindNames.at(list.CodeAt(i)), list.texts.at(i)) << c.what;
  }
}

// Every editor of the main grid: when it refuses, what it lists, its keys.
TEST_F(GridEditListsTest, ColumnEditorsByLayout) {
  WriteData("Data/Image/wide.dat", TextDataFile(0, 1, 2));  // two boards high: no 3D Effect
  WriteData("Data/Image/split.dat", TextDataFile(4, 2));
  // Three whole records of 288 bytes and 100 bytes over. The remainder makes no entry, so the
  // background lists have 4: "None" and three records.
  WriteData("Data/Image/bg.bgp", QByteArray(288 * 3 + 100, '\0'));
  const QString kNone = "None";
  // Refused means the column exists but this row allows no choice there, for example a movie's
  // hold time or an effect cell that reads "None". NoEditor means the layout has no such column.
  // The background column is 6, 8 or 10 in layouts 1, 2 and 3 and needs the background flag;
  // column 8 of layout 3 is the exit effect instead.
  struct TCase {
    const char* what;
    int formWidth;
    bool background;
    int column;
    // The same content can open one editor and refuse another: a movie refuses its effect and hold
    // time but opens its speed. The case of the extension does not matter, as CLIP.WMV and
    // clip.Wmv show.
    QString content;
    QString cell;
    QString effect;  // the effect cell to the left of a direction editor
    TEditorOpening::TOutcome outcome;
    QStringList entries;  // checked when not empty
    int count;            // checked when not -1
    TKeySet keys;
  } cases[] = {
      {"kind list", 2, false, 1, "a.bmp", "a.bmp", "", TEditorOpening::Opens, {}, 6, TKeySet::Effect},
      {"effects of a picture", 2, false, 2, "a.bmp", "Wipe", "", TEditorOpening::Opens, kAllEffects, -1, TKeySet::Effect},
      {"effect: empty content", 2, false, 2, " ", "Stop", "", TEditorOpening::Refused, {}, -1, TKeySet::Effect},
      {"effect: movie", 2, false, 2, "clip.frm", "Stop", "", TEditorOpening::Refused, {}, -1, TKeySet::Effect},
      {"effect: not used", 2, false, 2, "a.bmp", "None ", "", TEditorOpening::Refused, {}, -1, TKeySet::Effect},
      {"effect: text two boards high", 2, false, 2, "wide.dat", "Stop", "", TEditorOpening::Opens, {}, 12, TKeySet::Effect},
      {"Shift of a picture", 2, false, 3, "a.bmp", "Left", "Shift", TEditorOpening::Opens,
       {"Left", "Right", "Up", "Down", "Left to Add"}, -1, TKeySet::Plain},
      {"Shift of a divided text", 2, false, 3, "split.dat", "Left", "Shift", TEditorOpening::Opens,
       {"Left", "Right", "Up", "Down"}, -1, TKeySet::Plain},
      {"Shift of a measurement", 2, false, 3, "Measure01-split.dat", "Left", "Shift", TEditorOpening::Opens, {}, 5,
       TKeySet::Plain},
      {"ZoomIn", 2, false, 3, "a.bmp", "Left", "ZoomIn", TEditorOpening::Opens,
       {"Left", "Right", "Up", "Down", "Right Down"}, -1, TKeySet::Plain},
      {"direction: empty content", 2, false, 3, "", "Hori.Side", "Curtain", TEditorOpening::Opens,
       {"Hori.Side", "Hori.Center", "Vert.Side", "Vert.Center"}, -1, TKeySet::Plain},
      {"direction: message", 2, false, 3, "Message", "NoDir", "Stop", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"direction of no effect", 2, false, 3, "a.bmp", "", "Nonsense", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"speed of a movie", 2, false, 4, "clip.frm", "0", "", TEditorOpening::Opens, {}, 27, TKeySet::Effect},
      {"speed: message", 2, false, 4, "Message", "30", "", TEditorOpening::Refused, {}, -1, TKeySet::Effect},
      {"hold times", 2, false, 5, "a.bmp", "2", "", TEditorOpening::Opens, {}, 20, TKeySet::Plain},
      {"hold: movie", 2, false, 5, "CLIP.WMV", "None", "", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"split effects", 2, false, 6, "a.bmp", "Stop", "", TEditorOpening::Opens,
       kAllEffects.mid(0, 12), -1, TKeySet::Plain},
      {"split: movie in capitals", 3, false, 6, "clip.Wmv", "Stop", "", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"split: not used", 2, false, 6, "a.bmp", kNone, "", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"split Shift", 2, false, 7, "a.bmp", "Left", "Shift", TEditorOpening::Opens,
       {"Left", "Right", "Up", "Down"}, -1, TKeySet::Plain},
      {"split ZoomOut", 3, false, 7, "a.bmp", "Left", "ZoomOut", TEditorOpening::Opens,
       {"Left", "Right", "Up", "Down", "Left Up"}, -1, TKeySet::Plain},
      {"no column 7 in layout 1", 1, false, 7, "a.bmp", "", "", TEditorOpening::NoEditor, {}, -1, TKeySet::Plain},
      {"background in layout 1", 1, true, 6, "a.bmp", kNone, "", TEditorOpening::Opens, {}, 4, TKeySet::Plain},
      {"background: empty content", 1, true, 6, " ", kNone, "", TEditorOpening::Refused, {}, -1, TKeySet::Plain},
      {"background in layout 2", 2, true, 8, "a.bmp", kNone, "", TEditorOpening::Opens, {}, 4, TKeySet::Effect},
      {"no column 8 in layout 2", 2, false, 8, "a.bmp", "", "", TEditorOpening::NoEditor, {}, -1, TKeySet::Plain},
      {"exit effect in layout 3", 3, false, 8, "a.bmp", "Stop", "", TEditorOpening::Opens, kAllEffects, -1, TKeySet::Plain},
      {"exit direction in layout 3", 3, false, 9, "a.bmp", "Clockwize", "Rotate", TEditorOpening::Opens,
       {"Clockwize", "Counter", "Clockwize2", "Counter2"}, -1, TKeySet::Plain},
      {"background column 10, empty content", 3, true, 10, "", kNone, "", TEditorOpening::Opens, {}, 4, TKeySet::Effect},
      {"no column 11", 3, true, 11, "a.bmp", "", "", TEditorOpening::NoEditor, {}, -1, TKeySet::Plain},
  };
  for (const TCase& c : cases) {
    // Layout and background flag go in before Fresh, so that the table it prepares has the row's
    // columns. The list path is set afterwards, on the workspace Open reads.
    settings.FormWidth = c.formWidth;
    settings.BackgroundColumn = c.background;
    Fresh();
    Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
    MakeItemFile(c.content);
    SetCell(0, colFile, c.content);
    // A row that expects NoEditor may name a column the table lacks, such as 7 in layout 1.
    if (c.column < table->columnCount()) SetCell(0, c.column, c.cell);
    // A direction list depends on the effect one column to its left: column 3 looks at 2, 7 at 6
    // and 9 at 8. For a picture, Shift offers "Left to Add" in column 3 but not in column 7.
    if (!c.effect.isEmpty()) SetCell(0, c.column - 1, c.effect);
    const TEditorOpening o = Open(c.column);
    EXPECT_EQ(o.outcome, c.outcome) << c.what;
    // Nothing more is compared for Refused and NoEditor, so the keys given in those rows are not
    // checked.
    if (o.outcome != TEditorOpening::Opens) continue;
    if (!c.entries.isEmpty()) {
      EXPECT_EQ(o.list.texts, c.entries) << c.what;
    }
    if (c.count >= 0) {
      EXPECT_EQ(o.list.Count(), c.count) << c.what;
    }
    EXPECT_EQ(o.keys, c.keys) << c.what;
    EXPECT_EQ(o.firstEntryChosen, c.column == colFile) << c.what;
  }
}

TEST_F(GridEditListsTest, EffectLimitsColoursAndSpeeds) {
  Fresh();
  PutFileItem(0, kindGraphic, "a.bmp");
  SetCell(0, colEffect, "Stop");
  SetCell(0, colSplitEffect, "Stop");  // a new row's split area is not used
  edit.FlagLimitHoriEffect = true;
  EXPECT_EQ(Open(colEffect).list.Count(), 13);  // one limit alone keeps Shift
  // Shift goes only when both limits are set. The split list, which has no "Test" either, then
  // falls from twelve to eleven.
  edit.FlagLimitVertEffect = true;
  EXPECT_FALSE(Open(colEffect).list.texts.contains("Shift"));
  EXPECT_EQ(Open(colSplitEffect).list.Count(), 11);

  SetCell(0, colEffect, "Blink Text");
  board.ProgramType = 2;
  // For Blink Text the direction list holds colours, and the program type decides how many: four
  // for 2, five for 3. No Fresh follows, so the workspace's own board is changed.
  Workspace().Board.ProgramType = 2;
  EXPECT_EQ(Open(colDirection).list.texts, QStringList({"Red", "Green", "Yellow", "All"}));
  Workspace().Board.ProgramType = 3;
  EXPECT_EQ(Open(colDirection).list.Count(), 5);

  const TCellList speeds = Open(colSpeed).list;
  EXPECT_EQ(speeds.texts.first(), "0(Fastest)");
  EXPECT_EQ(speeds.texts.mid(1, 5), QStringList({"3", "5", "8", "10", "15"}));
  EXPECT_EQ(speeds.texts.last(), "255(Slowest)");
  EXPECT_EQ(Open(colHold).list.texts.at(11), "120(2Min)");
}

TEST_F(GridEditListsTest, EditorWidths) {
  settings.FormWidth = 2;
  settings.BackgroundColumn = true;
  Fresh();
  TScheduleItem named = MakeItem(1, kindPicture, QString::fromUtf8("긴배경그림이름.bmp"));  // 7 syllables: 18 bytes
  // The name counts two bytes for each syllable and four for ".bmp", which makes 18; in UTF-8 it
  // would be 25. The width expected for column 8 rests on this count.
  WriteData("Data/Image/bg.bgp", ScheduleFileBytes({named}));
  Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
  PutFileItem(0, kindGraphic, "a.bmp");
  // A new row's split area is unused, and its editor would refuse without this.
  SetCell(0, colSplitEffect, "Stop");
  // A list can widen the editor beyond the column's 77: 8 a byte for backgrounds (144), 10 a byte
  // plus 15 for split effects (115). The effect list has the same ten-byte names but keeps the
  // column's width.
  EXPECT_EQ(Open(8).width, 8 * 18);                   // longer than the column
  EXPECT_EQ(Open(colSplitEffect).width, 10 * 10 + 15);  // "Blink Text" and "Blink B.G." are 10 bytes
  EXPECT_EQ(Open(colEffect).width, 77);               // the column's
}

TEST_F(GridEditListsTest, BackgroundEditorGuards) {
  settings.FormWidth = 1;
  settings.BackgroundColumn = true;
  // A module width of 32 still opens and 33 refuses, even with a record in the list. A missing
  // file refuses too, but a file too short for one record opens with "None" alone. With "None"
  // counted, 25 records give 26 entries.
  struct TCase {
    int moduleWidth;
    QByteArray list;  // empty: no list file
    TEditorOpening::TOutcome outcome;
    int entries;
  } cases[] = {
      {32, QByteArray(288 * 3 + 100, '\0'), TEditorOpening::Opens, 4},
      {33, QByteArray(288, '\0'), TEditorOpening::Refused, 0},
      {6, QByteArray(), TEditorOpening::Refused, 0},
      {6, QByteArray(100, '\0'), TEditorOpening::Opens, 1},
      {6, QByteArray(288 * 25, '\0'), TEditorOpening::Opens, 26},  // every record, more than 21 too
  };
  for (const TCase& c : cases) {
    board.ModuleWidth = c.moduleWidth;
    Fresh();
    // Takes away the list of the row before; otherwise the row without a file would find it.
    QFile::remove(PathOf("Data/Image/bg.bgp"));
    // Tests isNull, not isEmpty: a default QByteArray marks "no file", while an empty but non-null
    // one would still write a file.
    if (!c.list.isNull()) WriteData("Data/Image/bg.bgp", c.list);
    Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
    PutFileItem(0, kindGraphic, "a.bmp");
    const TEditorOpening o = Open(6);
    EXPECT_EQ(o.outcome, c.outcome) << c.moduleWidth << " " << c.list.size();
    if (o.outcome == TEditorOpening::Opens) {
      EXPECT_EQ(o.list.Count(), c.entries);
      EXPECT_EQ(o.list.texts.first(), "None");
    }
  }
}

TEST_F(GridEditListsTest, DefaultDirectionsOfEveryRoad) {
  const int up = dirUp, left = dirLeft, none = kNoDefaultDirection;
  // The default depends on the road as well as the effect: ZoomIn gives dirRightDown on the Choice
  // roads and dirLeftUp on the Enter roads. With the flag set, Shift is up for GridChoice but left
  // for Console. 3D has a default on GridChoice and none on EditorEnter.
  struct TCase {
    TDirectionRoad road;
    bool flag;
    int group;
    int direction;
  } cases[] = {
      {TDirectionRoad::GridChoice, false, effZoomIn, dirRightDown}, {TDirectionRoad::GridEnter, false, effZoomIn, dirLeftUp},
      {TDirectionRoad::GridChoice, false, effZoomOut, dirLeftUp},   {TDirectionRoad::GridChoice, true, effShift, up},
      {TDirectionRoad::GridEnter, false, effShift, left},           {TDirectionRoad::GridChoice, false, effCurtain, dirHoriSide},
      {TDirectionRoad::GridChoice, false, effRandom, dirRandom},    {TDirectionRoad::GridChoice, false, effBlinkText, dirRed},
      {TDirectionRoad::GridChoice, false, eff3D, left},             {TDirectionRoad::EditorEnter, false, eff3D, none},
      {TDirectionRoad::EditorEnter, false, effZoomIn, dirLeftUp},   {TDirectionRoad::EditorChoice, false, effZoomIn, dirRightDown},
      {TDirectionRoad::Console, true, effShift, left},              {TDirectionRoad::GridChoice, false, 13, none},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DefaultDirections(c.road, c.flag).Of(c.group), c.direction) << int(c.road) << " " << c.group;

  // The text and the written flag are separate answers. For group -1, EditorChoice gives "None"
  // with the flag true, while GridChoice leaves it false, as EditorEnter does for 3D.
  bool written = true;
  EXPECT_EQ(DefaultDirectionText(DefaultDirections(TDirectionRoad::EditorChoice, false), -1, names, &written), "None");
  EXPECT_TRUE(written);
  DefaultDirectionText(DefaultDirections(TDirectionRoad::GridChoice, false), -1, names, &written);
  EXPECT_FALSE(written);
  DefaultDirectionText(DefaultDirections(TDirectionRoad::EditorEnter, false), eff3D, names, &written);
  EXPECT_FALSE(written);
}

// The grid's keys and the editor's keys, as one table of what each key does.
TEST_F(GridEditListsTest, KeyTables) {
  using C = TGridCommand;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, both = ctrl | shift;
  // Each command is one step, so a longer move repeats it: Ctrl+Shift+Up is five Ups. Insert adds
  // one row whatever Ctrl and Shift do. Ctrl+S saves, but S alone or with Ctrl+Shift does nothing.
  struct TCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool editor;
    std::vector<C> commands;
  } cases[] = {
      {Qt::Key_Return, {}, true, {}},
      {Qt::Key_Return, ctrl, true, {}},  // Enter runs no shortcut
      {Qt::Key_Insert, {}, false, {C::Add}},
      {Qt::Key_Insert, ctrl, false, {C::Add}},  // one row, not two
      {Qt::Key_Insert, shift, false, {C::Add}},
      {Qt::Key_Insert, both, false, {C::Add}},
      {Qt::Key_Delete, ctrl, false, {C::Delete}},
      {Qt::Key_Up, ctrl, false, {C::Up}},
      {Qt::Key_Down, ctrl, false, {C::Down}},
      {Qt::Key_Up, both, false, {C::Up, C::Up, C::Up, C::Up, C::Up}},
      {Qt::Key_Down, both, false, {C::Down, C::Down, C::Down, C::Down, C::Down}},
      {Qt::Key_PageUp, ctrl, false, {C::Up, C::Up, C::Up}},
      {Qt::Key_PageDown, ctrl, false, {C::Down, C::Down, C::Down}},
      {Qt::Key_PageUp, both, false, {}},
      {Qt::Key_A, ctrl, false, {C::SaveAs}},
      {Qt::Key_C, ctrl, false, {C::Close}},
      {Qt::Key_N, ctrl, false, {C::New}},
      {Qt::Key_O, ctrl, false, {C::Open}},
      {Qt::Key_S, ctrl, false, {C::Save}},
      {Qt::Key_S, both, false, {}},
      {Qt::Key_S, {}, false, {}},
      {Qt::Key_Up, {}, false, {}},
  };
  for (const TCase& c : cases) {
    // The 3 matches the three moves expected of Ctrl+PageUp and Ctrl+PageDown; the five of
    // Ctrl+Shift+Up are more than that.
    const TGridKeyPlan plan = GridKeyPlan(c.key, c.modifiers, 3);
    EXPECT_EQ(plan.openEditor, c.editor) << c.key << " " << c.modifiers;
    EXPECT_EQ(plan.commands, c.commands) << c.key << " " << c.modifiers;
  }

  // EditorKeyOf takes the key without modifiers, so Ctrl+A is the same as A here. Return and the
  // keypad's Enter both commit, while Delete is swallowed and does not become the grid's Delete
  // command.
  struct TEditorCase {
    int key;
    TEditorKey action;
  } editorCases[] = {
      {Qt::Key_Return, TEditorKey::Commit}, {Qt::Key_Enter, TEditorKey::Commit}, {Qt::Key_Escape, TEditorKey::Cancel},
      {Qt::Key_Left, TEditorKey::Left},     {Qt::Key_Right, TEditorKey::Right},  {Qt::Key_Up, TEditorKey::Up},
      {Qt::Key_Down, TEditorKey::Down},     {Qt::Key_A, TEditorKey::Swallow},    {Qt::Key_Delete, TEditorKey::Swallow},
  };
  for (const TEditorCase& c : editorCases) EXPECT_EQ(EditorKeyOf(c.key), c.action) << c.key;
}

}  // namespace
