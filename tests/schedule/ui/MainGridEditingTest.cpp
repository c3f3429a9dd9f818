// The main grid edited as an operator does it: keys and clicks at the grid and at the in-cell
// editor's list, in every layout, with the worked examples of the editing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QLineEdit>
#include <QTest>

#include "GridEditTestSupport.h"
#include "support/CaptionChecks.h"
#include "support/WindowMouse.h"
#include "schedule/EffectCodes.h"
#include "schedule/ui/FormScheduleTime.h"

namespace {

class MainGridEditingTest : public TGridEditTest {
 protected:
  void OpenOn(int row, int column) {
    SelectCell(row, column);
    PressOnGrid(Qt::Key_Return);
  }
  void Released() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // A row that every editor accepts: a picture with its split area in use.
  void PictureRow(int row) {
    PutFileItem(row, kindGraphic, "a.bmp");
    const QStringList first = {"Stop", "NoDir", "30", "2"};
    for (int column = colEffect; column <= colHold; ++column) SetCell(row, column, first.at(column - colEffect));
    for (int column = colSplitEffect; column < table->columnCount(); ++column)
      SetCell(row, column, column % 2 == 0 ? "Stop" : "NoDir");
    if (Workspace().Grid.Columns().background) SetCell(row, Workspace().Grid.Columns().BackgroundColumn(), "None");
  }
};

TEST_F(MainGridEditingTest, EnterOpensTheListOverTheCell) {
  ListOf({"a.bmp", "b.bmp"});
  OpenOn(1, colEffect);
  TCellComboEditor* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->parentWidget(), window.get());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->view()->isVisible());  // dropped down
  EXPECT_EQ(EditorEntries().size(), 13);
  EXPECT_EQ(editor->ChosenCaption(), "Stop");  // the cell's text
  const QRect cell = table->visualRect(table->model()->index(1, colEffect));
  EXPECT_EQ(editor->pos(), table->viewport()->mapTo(window.get(), cell.topLeft()));
  EXPECT_EQ(editor->width(), table->columnWidth(colEffect));
  // It keeps that width while it is open: no later size adjustment shrinks it to its entries.
  QTest::qWait(100);
  EXPECT_EQ(editor->width(), table->columnWidth(colEffect));
  EXPECT_TRUE(Workspace().State.ScheduleSaved);  // opening alone changes nothing

  // The kind list starts on its first kind whatever the cell holds; a new opening replaces the editor.
  QPointer<TCellComboEditor> first = editor;
  PressOnEditor(Qt::Key_Escape);
  OpenOn(1, colFile);
  Released();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Editor()->ChosenCaption(), "Image");
  EXPECT_EQ(Editor()->currentText(), "Image");
}

TEST_F(MainGridEditingTest, RefusedEnterAndColumnZero) {
  ListOf({"clip.frm"});
  OpenOn(0, colEffect);  // a movie has no entry effect
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(Workspace().State.ScheduleSaved);
  OpenOn(0, colNumber);  // nothing opens, and nothing changed
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(Workspace().State.ScheduleSaved);
}

TEST_F(MainGridEditingTest, EditorKeys) {
  ListOf({"a.bmp"});
  SetCell(0, colEffect, "Wipe");
  SetCell(0, colDirection, "Left");
  struct TCase {
    std::vector<int> keys;
    QString direction;  // column 3 afterwards
    int column;         // the grid's column afterwards
    bool open;
  } cases[] = {
      {{Qt::Key_Down, Qt::Key_Return}, "Right", colDirection, false},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "Down", colDirection, false},
      {{Qt::Key_Up, Qt::Key_Return}, "Left", colDirection, false},  // Up on the first entry keeps it
      {{Qt::Key_Down, Qt::Key_Escape}, "Left", colDirection, false},
      {{Qt::Key_Down, Qt::Key_Left}, "Left", colEffect, false},  // Left drops the choice
      {{Qt::Key_Down, Qt::Key_Right}, "Left", colSpeed, false},
      {{Qt::Key_Down, Qt::Key_A, Qt::Key_Delete}, "Left", colDirection, true},  // swallowed
  };
  for (const TCase& c : cases) {
    SetCell(0, colDirection, "Left");
    OpenOn(0, colDirection);
    ASSERT_NE(Editor(), nullptr);
    QPointer<TCellComboEditor> editor = Editor();
    for (int key : c.keys) PressOnEditor(key);
    EXPECT_EQ(Cell(0, colDirection), c.direction) << c.keys.size();
    EXPECT_EQ(table->currentColumn(), c.column) << c.keys.size();
    EXPECT_EQ(Editor() != nullptr, c.open) << c.keys.size();
    if (!c.open) {
      EXPECT_TRUE(table->hasFocus());
      Released();
      EXPECT_TRUE(editor.isNull());  // released after its key event
    } else {
      PressOnEditor(Qt::Key_Escape);
    }
  }

  // Left in column 1 stays in column 1; Right in the last column stays there.
  OpenOn(0, colFile);
  PressOnEditor(Qt::Key_Left);
  EXPECT_EQ(table->currentColumn(), colFile);
  SetCell(0, colSplitEffect, "Stop");
  SetCell(0, colSplitDirection, "NoDir");
  OpenOn(0, colSplitDirection);
  PressOnEditor(Qt::Key_Right);
  EXPECT_EQ(table->currentColumn(), colSplitDirection);
  // Enter in the speed list writes only the speed. In the kind list it writes no kind name as the
  // item: it starts the kind's file choice, as a pick with the mouse does.
  OpenOn(0, colSpeed);
  PressOnEditor(Qt::Key_Down);
  PressOnEditor(Qt::Key_Return);
  EXPECT_EQ(Cell(0, colSpeed), "35");  // the entry after the cell's "30"
  EXPECT_EQ(Cell(0, colHold), "2");
  ChooseNothing();
  OpenOn(0, colFile);
  PressOnEditor(Qt::Key_Return);
  EXPECT_EQ(host.openDialogs.size(), 1u);
  EXPECT_EQ(Cell(0, colFile), "a.bmp");  // the dialog was cancelled
  EXPECT_EQ(Cell(0, colEffect), "Wipe");
  EXPECT_EQ(Editor(), nullptr);
  WriteData("Data/Image/b.bmp", "bmp");
  ChooseFiles({"Data/Image/b.bmp"});
  OpenOn(0, colFile);
  PressOnEditor(Qt::Key_Return);
  EXPECT_EQ(host.openDialogs.size(), 2u);
  EXPECT_EQ(Cell(0, colFile), "b.bmp");
  EXPECT_EQ(+Item(0).Kind, kindGraphic);
  EXPECT_EQ(ItemName(Item(0)), "b.bmp");
}

// Enter takes the direction of the chosen entry's group, also when the list leaves Shift out.
TEST_F(MainGridEditingTest, EnterDirectionByGroup) {
  edit.FlagLimitHoriEffect = edit.FlagLimitVertEffect = true;
  ListOf({"a.bmp"});
  struct TCase {
    int downs;
    QString effect, direction;
  } cases[] = {{2, "Wipe", "Left"}, {4, "Curtain", "Hori.Side"}, {6, "ZoomIn", "Left Up"}, {1, "Random", "Random"}};
  for (const TCase& c : cases) {
    SetCell(0, colEffect, "Stop");
    OpenOn(0, colEffect);
    for (int i = 0; i < c.downs; ++i) PressOnEditor(Qt::Key_Down);
    PressOnEditor(Qt::Key_Return);
    EXPECT_EQ(Cell(0, colEffect), c.effect);
    EXPECT_EQ(Cell(0, colDirection), c.direction) << c.effect.toStdString();
  }
}

TEST_F(MainGridEditingTest, MousePicks) {
  settings.FormWidth = 3;
  settings.BackgroundColumn = true;
  Fresh();
  PictureRow(0);
  WriteData("Data/Image/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));
  Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
  struct TCase {
    int column;
    int position;
    QStringList cells;  // columns 2 to 10 afterwards
  } cases[] = {
      {colEffect, 3, {"Wipe", "Left", "30", "2", "Stop", "NoDir", "Stop", "NoDir", "None"}},
      {colEffect, 7, {"ZoomIn", "Right Down", "30", "2", "Stop", "NoDir", "Stop", "NoDir", "None"}},
      {colHold, 11, {"ZoomIn", "Right Down", "30", "120(2Min)", "Stop", "NoDir", "Stop", "NoDir", "None"}},
      {colSplitEffect, 8, {"ZoomIn", "Right Down", "30", "120(2Min)", "Rotate", "Clockwize", "Stop", "NoDir", "None"}},
      {colExitEffect, 5, {"ZoomIn", "Right Down", "30", "120(2Min)", "Rotate", "Clockwize", "Curtain", "Hori.Side", "None"}},
      {colExitDirection, 3, {"ZoomIn", "Right Down", "30", "120(2Min)", "Rotate", "Clockwize", "Curtain", "Vert.Center", "None"}},
      {10, 1, {"ZoomIn", "Right Down", "30", "120(2Min)", "Rotate", "Clockwize", "Curtain", "Vert.Center", "sky.bmp"}},
  };
  for (const TCase& c : cases) {
    OpenOn(0, c.column);
    ASSERT_NE(Editor(), nullptr) << c.column;
    PickWithMouse(c.position);
    EXPECT_EQ(RowCells(0).mid(1), c.cells) << c.column;
    EXPECT_FALSE(Editor()->isVisible()) << c.column;  // hidden, kept until the next opening
    EXPECT_TRUE(table->hasFocus()) << c.column;
  }
}

// Each in-cell editor puts its choice into the row's record at once, before any save: by a
// mouse pick and by keys (Down, Enter), in the layout with every column.
TEST_F(MainGridEditingTest, EveryEditorChangesTheRecordAtOnce) {
  settings.FormWidth = 3;
  settings.BackgroundColumn = true;
  Fresh();
  WriteData("Data/Image/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));
  Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
  const QStringList& directions = Workspace().Names.DirectionNames;
  using TField = int (*)(const TScheduleItem&);
  struct TCase {
    int column;
    int position;  // the mouse pick
    TField field;
    int picked;    // the record's value after the pick
  } cases[] = {
      {colEffect, 3, [](const TScheduleItem& r) { return int(r.MainEntryEffect); }, 3},
      {colDirection, 1, [](const TScheduleItem& r) { return int(r.MainEntryDirection); }, -1},
      {colSpeed, 5, [](const TScheduleItem& r) { return int(qint32{r.Speed}); }, -1},
      {colHold, 11, [](const TScheduleItem& r) { return int(qint32{r.HoldTime}); }, 120},
      {colSplitEffect, 8, [](const TScheduleItem& r) { return int(r.SplitEntryEffect); }, 8},
      {colSplitDirection, 1, [](const TScheduleItem& r) { return int(r.SplitEntryDirection); }, -1},
      {colExitEffect, 5, [](const TScheduleItem& r) { return int(r.MainExitEffect); }, 5},
      {colExitDirection, 1, [](const TScheduleItem& r) { return int(r.MainExitDirection); }, -1},
      {10, 1, [](const TScheduleItem& r) { return int(qint32{r.BackgroundNumber}); }, 1},
  };
  for (const TCase& c : cases) {
    for (const bool byKeys : {false, true}) {
      SCOPED_TRACE(testing::Message() << "column " << c.column << (byKeys ? " keys" : " mouse"));
      PictureRow(0);
      Workspace().State.ScheduleSaved = true;
      const int before = c.field(Item(0));
      OpenOn(0, c.column);
      ASSERT_NE(Editor(), nullptr);
      if (byKeys) {
        PressOnEditor(Qt::Key_Down);
        PressOnEditor(Qt::Key_Return);
      } else {
        PickWithMouse(c.position);
      }
      const int after = c.field(Item(0));
      EXPECT_NE(after, before);
      if (!byKeys && c.picked >= 0) EXPECT_EQ(after, c.picked);
      // The cell shows the record's new value: for a direction, its name.
      if (c.column == colDirection || c.column == colSplitDirection || c.column == colExitDirection)
        EXPECT_EQ(Cell(0, c.column), directions.value(after));
      EXPECT_FALSE(Workspace().State.ScheduleSaved);
    }
  }
}

TEST_F(MainGridEditingTest, MousePickOfATextItemPresetsItsExits) {
  WriteData("Data/Image/wide.dat", TextDataFile(0, 3));
  WriteData("Data/Image/split.dat", TextDataFile(4, 2));
  struct TCase {
    QString file;
    int column;
    int position;
    quint8 mainExit[2], splitExit[2];
    QString hold;
  } cases[] = {
      {"wide.dat", colEffect, 3, {effShift, dirLeft}, {255, 255}, "2"},
      {"split.dat", colEffect, 3, {255, 255}, {effShift, dirLeft}, "2"},
      {"split.dat", colSplitEffect, 3, {255, 255}, {effShift, dirLeft}, "2"},
      {"wide.dat", colEffect, 11, {eff3D, dirLeft}, {255, 255}, "0"},
      {"a.bmp", colEffect, 3, {9, 9}, {9, 9}, "2"},  // no text item: the exits stay
  };
  for (const TCase& c : cases) {
    Fresh();
    if (c.file.endsWith(".dat")) PutItem(0, kindPicture, c.file);
    else PutFileItem(0, kindGraphic, c.file);  // a picture that is there
    SetCell(0, colSplitEffect, "Stop");
    Item(0).MainExitEffect = Item(0).MainExitDirection = Item(0).SplitExitEffect = Item(0).SplitExitDirection = 9;
    OpenOn(0, c.column);
    ASSERT_NE(Editor(), nullptr) << c.file.toStdString() << " " << c.column;
    PickWithMouse(c.position);
    EXPECT_EQ(Item(0).MainExitEffect, c.mainExit[0]) << c.file.toStdString() << " " << c.column;
    EXPECT_EQ(Item(0).MainExitDirection, c.mainExit[1]);
    EXPECT_EQ(Item(0).SplitExitEffect, c.splitExit[0]);
    EXPECT_EQ(Item(0).SplitExitDirection, c.splitExit[1]);
    EXPECT_EQ(Cell(0, colHold), c.hold);
  }
}

TEST_F(MainGridEditingTest, GridShortcuts) {
  using C = TGridCommand;
  struct TCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int rowsAfter;
    int currentAfter;
    std::vector<C> commands;
  } cases[] = {
      {Qt::Key_Insert, Qt::ControlModifier, 4, 2, {C::Add}},  // one row, not two
      {Qt::Key_Insert, Qt::NoModifier, 4, 2, {C::Add}},
      {Qt::Key_Delete, Qt::ControlModifier, 2, 1, {C::Delete}},
      {Qt::Key_Up, Qt::ControlModifier, 3, 0, {C::Up}},  // the grid does not move it again
      {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 3, 2, {C::Down, C::Down, C::Down, C::Down, C::Down}},
      {Qt::Key_PageUp, Qt::ControlModifier, 3, 0, {C::Up, C::Up, C::Up}},
      {Qt::Key_S, Qt::ControlModifier, 3, 1, {C::Save}},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 3, 1, {}},
  };
  for (const TCase& c : cases) {
    ListOf({"a.bmp", "b.bmp", "c.bmp"});
    commandsRun.clear();
    SelectCell(1, colFile);
    PressOnGrid(c.key, c.modifiers);
    EXPECT_EQ(commandsRun, c.commands) << c.key;
    EXPECT_EQ(Rows(), c.rowsAfter) << c.key;
    EXPECT_EQ(table->currentRow(), c.currentAfter) << c.key;
  }
  // On the first row Ctrl+Up still runs the command, which leaves the row where it is.
  ListOf({"a.bmp", "b.bmp"});
  commandsRun.clear();
  SelectCell(0, colFile);
  PressOnGrid(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(commandsRun, std::vector<C>{C::Up});
  EXPECT_EQ(Cell(0, colFile), "a.bmp");
}

// A double click as the window system delivers it: the list it opens takes the release that ends
// it, so the editor stays open over the cell and the grid sees no mouse-up; the next click on the
// grid closes the list and clears the mark. The kind column and the entry-effect column alike.
TEST_F(MainGridEditingTest, ADoubleClickLeavesTheEditorOpen) {
  for (int column : {colFile, colEffect}) {
    SCOPED_TRACE(column);
    ListOf({"a.bmp", "b.bmp"});
    SelectCell(1, column);
    const QPoint cell = table->visualRect(table->model()->index(1, column)).center();
    testmouse::DoubleClickHeld(table->viewport(), cell);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->view()->isVisible());
    EXPECT_TRUE(Editing().CellEditorByDblClick());
    testmouse::Release(table->viewport(), cell);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_TRUE(Editor()->view()->isVisible());
    EXPECT_TRUE(Editing().CellEditorByDblClick());  // the list had the release
    EXPECT_TRUE(Workspace().State.ScheduleSaved);    // nothing picked yet

    // The list is the operator's: an entry picked with the mouse is written; Escape closes it.
    if (column == colEffect) {
      PickWithMouse(3);
      EXPECT_EQ(Cell(1, colEffect), names.EffectNames.at(effWipe));
    } else {
      PressOnEditor(Qt::Key_Escape);
    }
    EXPECT_EQ(Workspace().State.ScheduleSaved, column != colEffect);  // the pick changed the row
    // The next release on the grid is the grid's.
    const QPoint other = table->visualRect(table->model()->index(0, colSpeed)).center();
    testmouse::Click(table->viewport(), other);
    if (Editor()) {
      EXPECT_FALSE(Editor()->isVisible());
      EXPECT_FALSE(Editor()->view()->isVisible());
    }
    EXPECT_FALSE(Editing().CellEditorByDblClick());
  }

  // A double click away from the current cell opens nothing.
  ListOf({"a.bmp", "b.bmp"});
  SelectCell(1, colEffect);
  Editing().StringGridDblClick(table->visualRect(table->model()->index(0, colEffect)).center());
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(MainGridEditingTest, SelectingACellSetsTheRowButtons) {
  ListOf({"a.bmp", "b.bmp", "c.bmp"});
  struct TCase {
    int row;
    bool up, down;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  for (const TCase& c : cases) {
    host.drawnRows.clear();
    SelectCell(c.row, colSpeed);
    EXPECT_EQ(host.Enabled(TListCommand::Up), c.up) << c.row;
    EXPECT_EQ(host.Enabled(TListCommand::Down), c.down) << c.row;
    EXPECT_TRUE(host.Enabled(TListCommand::Delete));
    EXPECT_EQ(host.drawnRows, std::vector<int>{c.row + 1});
  }
  previewDown = true;
  host.drawnRows.clear();
  SelectCell(0, colFile);
  EXPECT_TRUE(host.drawnRows.empty());
  EXPECT_TRUE(host.Enabled(TListCommand::Up));  // unchanged while the preview runs
}

// Every column of every layout edits in place: Enter opens its list and a choice lands in the cell.
TEST_F(MainGridEditingTest, EveryColumnEditsInEveryLayout) {
  WriteData("Data/Image/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));
  for (int formWidth : {1, 2, 3}) {
    for (bool background : {false, true}) {
      settings.FormWidth = formWidth;
      settings.BackgroundColumn = background;
      Fresh();
      Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
      for (int column = colEffect; column < table->columnCount(); ++column) {
        PictureRow(0);
        const QString before = Cell(0, column);
        OpenOn(0, column);
        ASSERT_NE(Editor(), nullptr) << formWidth << background << column;
        PressOnEditor(Qt::Key_Down);
        const QString chosen = Editor()->ChosenCaption();
        PressOnEditor(Qt::Key_Return);
        EXPECT_EQ(Cell(0, column), chosen) << formWidth << background << column;
        EXPECT_NE(Cell(0, column), before) << formWidth << background << column;
      }
      OpenOn(0, colFile);
      EXPECT_NE(Editor(), nullptr);
    }
  }
}

TEST_F(MainGridEditingTest, KindPickAddsTheChosenFiles) {
  WriteData("Data/Image/a.bmp", "BM");
  WriteData("Data/Image/b.bmp", "BM");
  ListOf({"old.bmp"});
  ChooseFiles({"Data/Image/a.bmp", "Data/Image/b.bmp"});
  OpenOn(0, colFile);
  PickWithMouse(0);  // "Image"
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, colFile), "a.bmp");
  EXPECT_EQ(Cell(1, colFile), "b.bmp");
  EXPECT_FALSE(Workspace().State.ScheduleSaved);
}

// The worked examples of the grid editing, one row each.
TEST_F(MainGridEditingTest, WorkedExamples) {
  WriteData("Data/Image/a.bmp", "BM");
  WriteData("Data/Image/b.bmp", "BM");
  WriteData("Data/Image/c.bmp", "BM");
  WriteData("Data/Image/wide.dat", TextDataFile(0, 3));
  WriteData("Data/Video/big.frm", QByteArray(1000000, '\0'));
  QByteArray message(32 + 256, '\0');
  const char bytes[] = {2, 5, char(255), 0, 0, 3, 11};
  for (int i = 0; i < 7; ++i) message[32 + 89 + i] = bytes[i];
  WriteData("Data/Image/news.mtf", message);
  WriteData("Data/Image/bg.bgp", QByteArray(288, '\0'));
  struct TExample {
    const char* text;
    std::function<void()> check;
  } examples[] = {
      {"three picture files under the picture kind fill the row and insert two",
       [&] {
         ListOf({" "});
         ChooseFiles({"Data/Image/a.bmp", "Data/Image/b.bmp", "Data/Image/c.bmp"});
         OpenOn(0, colFile);
         PickWithMouse(0);
         ASSERT_EQ(Rows(), 3);
         for (int r = 0; r < 3; ++r) {
           EXPECT_EQ(+Item(r).Kind, kindGraphic);
           EXPECT_EQ(RowCells(r).mid(1, 4), QStringList({"Stop", "NoDir", "30", "2"}));
         }
         EXPECT_EQ(table->currentRow(), 2);
       }},
      {"a text page three boards wide of form 0",
       [&] {
         ListOf({" "});
         ChooseFiles({"Data/Image/wide.dat"});
         OpenOn(0, colFile);
         PickWithMouse(0);
         EXPECT_EQ(RowCells(0).mid(1, 4), QStringList({"Shift", "Left", "30", "0"}));
         EXPECT_EQ(Workspace().Schedule.ListPageCount, 3);
       }},
      {"ZoomIn: Enter writes Left Up, the mouse Right Down",
       [&] {
         ListOf({"a.bmp"});
         OpenOn(0, colEffect);
         for (int i = 0; i < 7; ++i) PressOnEditor(Qt::Key_Down);
         PressOnEditor(Qt::Key_Return);
         EXPECT_EQ(Cell(0, colDirection), names.DirectionNames.at(dirLeftUp));
         OpenOn(0, colEffect);
         PickWithMouse(7);
         EXPECT_EQ(Cell(0, colDirection), names.DirectionNames.at(dirRightDown));
       }},
      {"a 1,000,000-byte movie on a board of 6 x 2 modules adds 1302 pages",
       [&] {
         board.ModuleWidth = 6;
         board.ModuleHeight = 2;
         ListOf({" "});
         ChooseFiles({"Data/Video/big.frm"});
         OpenOn(0, colFile);
         PickWithMouse(1);  // "Video"
         EXPECT_EQ(Workspace().Schedule.MoviePageCount, 1302);
         EXPECT_EQ(Workspace().Schedule.ListPageCount, 1);
       }},
      {"ModuleWidth 32 opens the background editor, 33 nothing",
       [&] {
         settings.FormWidth = 1;
         settings.BackgroundColumn = true;
         for (int width : {32, 33}) {
           board.ModuleWidth = width;
           ListOf({"a.bmp"});
           Workspace().Settings.BackgroundListPath = PathOf("Data/Image/bg.bgp");
           OpenOn(0, 6);
           EXPECT_EQ(Editor() != nullptr, width == 32) << width;
           EXPECT_TRUE(Workspace().State.ScheduleSaved) << width;  // an editor open or not, nothing changed
         }
       }},
      {"a message text of Shift Left, no exit, speed 3 and hold 11",
       [&] {
         edit.ShowMessageText = true;
         tableServices.answers.enqueue(mrNo);
         ListOf({" "});
         ChooseFiles({"Data/Image/news.mtf"});
         OpenOn(0, colFile);
         PickWithMouse(EditorEntries().indexOf(names.KindNames.at(kindMessageFirst)));
         EXPECT_EQ(RowCells(0).mid(1, 4), QStringList({"Shift", "Left", "30", "120(2Min)"}));
         EXPECT_EQ(Item(0).MainExitEffect, kEffectNotUsed);
       }},
      {"hours 0, 12 and 13 show AM 12, PM 12 and PM 01",
       [&] {
         TFormScheduleTime dialog(tableServices, window.get());
         dialog.SetTimes({1, 1, 0, 0}, {1, 1, 12, 0}, 0);
         EXPECT_EQ(dialog.ComboBoxOnAmPm->currentText() + " " + dialog.MaskEditOnHour->text(), "AM 12");
         EXPECT_EQ(dialog.ComboBoxOffAmPm->currentText() + " " + dialog.MaskEditOffHour->text(), "PM 12");
         dialog.SetTimes({1, 1, 13, 0}, {1, 1, 23, 0}, 0);
         EXPECT_EQ(dialog.ComboBoxOnAmPm->currentText() + " " + dialog.MaskEditOnHour->text(), "PM 01");
       }},
  };
  const TScheduleSettings start = settings;
  for (const TExample& e : examples) {
    SCOPED_TRACE(e.text);
    settings = start;
    edit = TGridEditValues();
    e.check();
  }
}

// An open effect list, in Korean and in English.
// Every list a cell opens is as wide as its longest entry, and its rows as high as their text,
// in both languages: the kind, effect, direction (Curtain's), speed, hold, split and background
// lists of a picture row, the columns as narrow as the grid makes them. Screenshots of the speed,
// background and kind lists.
TEST_F(MainGridEditingTest, ListsShowEveryEntryWhole) {
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  settings.FormWidth = 2;
  settings.BackgroundColumn = true;
  edit.MovieMenu = edit.MessageMenu = 1;
  edit.InforCount = 3;
  WriteFile("Data/Playlist/BlockImg.bgp",
            ScheduleFileBytes({MakeItem(1, kindGraphic, "bgframe_long_name_of_a_background.bmp"),
                               MakeItem(2, kindGraphic, QString::fromUtf8("배경그림_아주_긴_이름.bmp"))}));
  settings.BackgroundListPath = Playlist("BlockImg.bgp");
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    UseLanguage(language);
    ListOf({"a.bmp"});
    for (int c = 1; c < table->columnCount(); ++c) table->setColumnWidth(c, 60);
    SetCell(0, colEffect, names.EffectNames.at(effCurtain));
    SetCell(0, colSplitEffect, names.EffectNames.at(effCurtain));
    SetCell(0, colSplitDirection, names.DirectionNames.at(dirHoriSide));
    for (int column = colFile; column < table->columnCount(); ++column) {
      SCOPED_TRACE(column);
      OpenOn(0, column);
      ASSERT_NE(Editor(), nullptr);
      ASSERT_TRUE(Editor()->view()->isVisible());
      EXPECT_EQ(CutListEntries(*Editor()), QStringList());
      if (column == colFile || column == colSpeed || column == settings.FormWidth * 2 + 4) {
        QTest::qWait(50);
        const QString path = dir + QString("/grid-list-%1-%2.png").arg(column).arg(language);
        EXPECT_TRUE(WindowWithList().save(path)) << path.toStdString();
      }
      PressOnEditor(Qt::Key_Escape);
    }
  }
}

TEST_F(MainGridEditingTest, ScreenshotOfAnOpenEffectList) {
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  for (const QString language : {"korea", "english"}) {
    UseLanguage(language);
    ListOf({"a.bmp", "b.bmp"});
    table->setColumnWidth(colEffect, 110);
    OpenOn(1, colEffect);
    ASSERT_NE(Editor(), nullptr);
    PressOnEditor(Qt::Key_Down);
    QTest::qWait(100);
    const QImage shot = WindowWithList();
    const QString path = dir + "/grid-effect-list-" + language + ".png";
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_EQ(EditorEntries().first(), names.EffectNames.first());
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
      for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 4) << language.toStdString();
    PressOnEditor(Qt::Key_Escape);
  }
}

}  // namespace
