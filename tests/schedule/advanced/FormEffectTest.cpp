// The advanced schedule editor's window: the new list, columns and layout, the close query, the
// row commands on the main window's item table, and the grid's events.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "FormEffectFixture.h"
#include "support/CaptionChecks.h"
#include "support/WindowMouse.h"
#include "schedule/ui/FormScheduleTime.h"
#include "appcore/CommandTable.h"
#include "schedule/ui/ScheduleCommands.h"
#include "schedule/advanced/AdvancedEditorCommand.h"
#include "lang/UiTextLoader.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

QStringList DefaultRow(const QString& number, bool showPeriod) {
  QStringList row{number, " ", "Stop", "NoDir", "Stop", "NoDir", "None", "None", "None", "None", "30", "2", "None"};
  if (showPeriod) row << "00/00-00:00 ~ 00/00-00:00_000";
  return row;
}

bool AllRecordsZero(const TSchedule& schedule) {
  const TScheduleItem zero = ZeroScheduleItem();
  for (const TScheduleItem& item : schedule.Items)
    if (std::memcmp(&item, &zero, sizeof item) != 0) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The main window's command that opens the editor (sbQSchdule), over the schedule's own rows; the
// save row records its runs and ends as the case says.

class FormEffectCommandTest : public TFormEffectTest {
 protected:
  void Install() {
    InstallScheduleCommands(table, Workspace());
    table.Install({"sbSave", "BtnSave",
                   [this] {
                     ++saves;
                     State().ScheduleSaved = saveSucceeds;
                   },
                   {}});
    InstallAdvancedEditorCommands(table, {services, host, editors, Workspace(), nullptr, editorView,
                                          [this](QDialog& dialog) {
                                            ++runs;
                                            heldWhileOpen = openEditor == &dialog;
                                            if (whileOpen) whileOpen(static_cast<TFormEffect&>(dialog));
                                            dialog.close();  // through the editor's close query
                                            return 0;
                                          },
                                          openEditor});
  }

  TCommandTable table;
  TFormEffect* openEditor = nullptr;
  std::function<void(TFormEffect&)> whileOpen;  // what the operator does in the editor
  bool saveSucceeds = true, heldWhileOpen = false;
  int saves = 0, runs = 0;
};

// The question while the main list is unsaved: Cancel, and Yes with a save that does not end
// saved, keep the editor shut, which the log says in red in the operator's words; No, a box
// closed otherwise and a saved Yes open it. Whenever it ran, the main list starts anew without a
// question; the default list is not reopened. No line of the log is a developer's.
TEST_F(FormEffectCommandTest, TheSaveQuestionBeforeTheEditor) {
  struct TCase {
    const char* what;
    bool saved;
    int answer;
    bool saveSucceeds;
    int saves;
    bool opens;
  } cases[] = {
      {"saved list: no question", true, mrNone, true, 0, true},
      {"Cancel", false, mrCancel, true, 0, false},
      {"Yes, the save fails", false, mrYes, false, 1, false},
      {"Yes, saved", false, mrYes, true, 1, true},
      {"No", false, mrNo, true, 0, true},
      {"box closed otherwise", false, mrNone, true, 0, true},
  };
  Install();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    services.boxes.clear();
    services.answers.clear();
    services.log.clear();
    saves = runs = 0;
    NameMainList(Playlist("Default.pla"));
    NewList();
    PutFileItem(0, kindGraphic, "a.bmp");  // the main list's row, gone after the editor
    State().ScheduleSaved = c.saved;
    saveSucceeds = c.saveSucceeds;
    host.confirmations = 0;
    services.answers.enqueue(c.answer);
    ASSERT_TRUE(table.Run("sbQSchdule"));
    ASSERT_EQ(services.boxes.size(), c.saved ? 0u : 1u);
    if (!c.saved) {
      EXPECT_EQ(services.boxes[0].message, "\r\nMessage01\r\n");
      EXPECT_EQ(services.boxes[0].widthChars, int(QString("Message01").size()) + 4);
      EXPECT_EQ(services.boxes[0].buttonCount, 3);
    }
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(runs, c.opens ? 1 : 0);
    EXPECT_EQ(Cell(0, colFile) == "a.bmp", !c.opens);
    EXPECT_EQ(host.confirmations, 0);  // the new list asked nothing
    EXPECT_EQ(openEditor, nullptr);
    if (c.opens) EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(services.LoggedIn(services.UiText("FormEffectCaption") + ": not opened, the list was not saved.", clRed),
              !c.opens);
    EXPECT_FALSE(services.Logged("TFormEffect"));
  }
}

// An editor that closes on a named list (Tag 1) has the main window reopen ScheduleFilePath:
// its rows and records, the caption with the file name, saved as the open ended, both list paths.
// The log names the list opened, and nothing of the editor's closing (it once logged
// "TFormEffect [CLOSE] 1" and "TFormEffect: <path> [OPEN]").
TEST_F(FormEffectCommandTest, ANamedListIsReopenedAfterTheEditor) {
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("Data/Image/b.bmp", "bmp");
  Install();
  NewList();
  WriteMainList("Main.pla", {MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "b.bmp")});
  State().ScheduleSaved = true;
  ASSERT_TRUE(table.Run("sbQSchdule"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, colFile), "b.bmp");
  EXPECT_EQ(Workspace().Schedule.Items[1].Kind, kindGraphic);
  EXPECT_EQ(host.caption, "PanelName6 (Main.pla)");
  EXPECT_TRUE(State().ScheduleSaved);
  EXPECT_EQ(State().OpenListPath, Playlist("Main.pla"));
  EXPECT_TRUE(services.LoggedIn("Main.pla [OK]", clBlack));
  EXPECT_FALSE(services.Logged("TFormEffect"));
}

// A background-type list opened in the editor, saved there or not: a save in the editor writes it
// back to itself, not to the background list. Reopened as the main window's list it is the open
// background list (what a transfer sends), and the main window's Save writes it there too.
TEST_F(FormEffectCommandTest, ABackgroundListOpenedInTheEditorIsSavedBackToItself) {
  for (const bool savedInTheEditor : {true, false}) {
    SCOPED_TRACE(savedInTheEditor ? "saved in the editor" : "only opened there");
    workspace.reset();
    WriteFile("Data/Image/a.bmp", "bmp");
    WriteFile("Data/Playlist/back.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
    const QByteArray blockImg = ScheduleFileBytes({MakeItem(5, kindGraphic, "a.bmp"), MakeItem(6, kindGraphic, "a.bmp")});
    WriteFile("Data/Playlist/BlockImg.bgp", blockImg);
    Workspace().Settings.BackgroundListPath = Playlist("BlockImg.bgp");
    Install();
    NewList();
    WriteMainList("Main.pla", {MakeItem(1, kindGraphic, "a.bmp")});
    State().ScheduleSaved = true;
    whileOpen = [&](TFormEffect& form) {
      host.openChoice = Playlist("back.bgp");
      form.BOpenClick();
      if (!savedInTheEditor) return;
      form.EditedRecord(1).MainExitEffect = effShift;
      form.ShowRow(1);
      form.ListSaved = false;
      form.BSaveClick();
    };
    ASSERT_TRUE(table.Run("sbQSchdule"));
    std::vector<TScheduleItem> back = ReadScheduleRecords(Playlist("back.bgp")).items;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].MainExitEffect, savedInTheEditor ? effShift : MakeItem(1, kindGraphic, "a.bmp").MainExitEffect);
    EXPECT_EQ(ReadFile("Data/Playlist/BlockImg.bgp"), blockImg);

    // The main window shows back.bgp now, as its background list; its Save goes there as well.
    EXPECT_EQ(host.caption, "PanelName6 (back.bgp)");
    EXPECT_EQ(Workspace().Settings.BackgroundListPath, Playlist("back.bgp"));
    SetCell(0, colSpeed, "70");
    State().ScheduleSaved = false;
    Workspace().FileCommands.BSaveClick();
    back = ReadScheduleRecords(Playlist("back.bgp")).items;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(+back[0].Speed, 70);
    EXPECT_EQ(ReadFile("Data/Playlist/BlockImg.bgp"), blockImg);
    EXPECT_EQ(Workspace().Settings.BackgroundListPath, Playlist("back.bgp"));
  }
}

// ---------------------------------------------------------------------------------------------
// The window.

using FormEffectWindowTest = TFormEffectTest;

// A new list, whether the main window holds the default list or a named one whose file is gone:
// one default row, every record zero, the default name in the caption, the page counts of a new
// list, and the columns by the show-period setting.
TEST_F(FormEffectWindowTest, OpensOnANewListWhenThereIsNoFileToShow) {
  struct TCase {
    const char* mainList;
    bool showPeriod;
  } cases[] = {{"Default.pla", true}, {"Default.pla", false}, {"Gone.pla", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mainList);
    editor.reset();
    editorSettings.FlagViewSchTime = c.showPeriod;
    NameMainList(Playlist(c.mainList));
    Schedule().Items[3].Kind = kindGraphic;
    TFormEffect& form = Editor();
    EXPECT_EQ(form.StringGrid->columnCount(), c.showPeriod ? 14 : 13);
    EXPECT_EQ(form.RowCount(), 2);
    EXPECT_EQ(RowTexts(1), DefaultRow("1", c.showPeriod));
    EXPECT_TRUE(AllRecordsZero(Schedule()));
    EXPECT_EQ(form.PanelSchName->text(), "PanelName6 (Default.pla)");
    EXPECT_EQ(State().OpenListPath, Playlist("Default.pla"));
    EXPECT_EQ(Schedule().ListPageCount, 1);
    EXPECT_EQ(Schedule().MoviePageCount, 0);
    EXPECT_FALSE(host.memoryText.isEmpty());
    EXPECT_TRUE(form.ListSaved);
    EXPECT_EQ(form.Cells(effectcol::MainExitEffect, 0), "FormMainGrid18");
    EXPECT_FALSE(form.BUp->isEnabled());
    EXPECT_FALSE(form.BDown->isEnabled());
    EXPECT_FALSE(form.BDelete->isEnabled());
    EXPECT_TRUE(form.BAdd->isEnabled());
    EXPECT_TRUE(form.BSave->isEnabled());
    EXPECT_TRUE(form.BSaveAs->isEnabled());
  }
}

TEST_F(FormEffectWindowTest, ColumnWidthsFollowTheDivisionEffectAndTheShowPeriod) {
  struct TCase {
    bool division, showPeriod;
    std::vector<int> widths;
  } cases[] = {
      {false, true, {26, 220, 0, 0, 95, 80, 0, 0, 0, 0, 0, 0, 0, 200}},
      {true, true, {26, 130, 0, 0, 95, 80, 0, 0, 95, 80, 0, 0, 0, 200}},
      {true, false, {26, 130, 0, 0, 95, 80, 0, 0, 95, 80, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    editor.reset();
    editorSettings.DivisionEffect = c.division;
    editorSettings.FlagViewSchTime = c.showPeriod;
    TFormEffect& form = ShownEditor();
    std::vector<int> widths;
    for (int col = 0; col < form.StringGrid->columnCount(); ++col) widths.push_back(form.StringGrid->columnWidth(col));
    if (c.showPeriod) {
      // 200 pixels, wider where the installed font needs it for the whole text.
      const int needed = form.StringGrid->fontMetrics().horizontalAdvance("00/00-00:00 ~ 00/00-00:00_000");
      EXPECT_GE(widths.back(), needed);
      EXPECT_EQ(widths.back(), std::max(200, needed + 8));
      widths.back() = 200;
    }
    EXPECT_EQ(widths, c.widths) << "division " << c.division << " show period " << c.showPeriod;
  }
}

TEST_F(FormEffectWindowTest, ANarrowWindowSnapsToItsSmallestLayout) {
  TFormEffect& form = ShownEditor();
  form.resize(600, 500);
  EXPECT_EQ(form.width(), 750);
  EXPECT_EQ(form.PanelSchedule->width(), 740);
  form.resize(900, 500);
  EXPECT_EQ(form.PanelSchedule->width(), 890);
  EXPECT_EQ(form.PanelSchedule->height(), 500 - form.BApply->height() - 46);
  EXPECT_EQ(form.BApply->geometry().right() + 1, 890 - 10);
  EXPECT_EQ(form.BSave2->geometry().right() + 1, form.BApply->x() - 10);
  EXPECT_EQ(form.BApply->y(), form.PanelSchedule->height() + 4);
  EXPECT_FALSE(form.PanelSchButton->isVisible());
  EXPECT_TRUE(form.BSave2->isVisible());
}

// The close query's three answers, by a click on the Close button: Tag 1 reopens a named file,
// 2 gives nothing to reopen; Cancel keeps the window as it was.
TEST_F(FormEffectWindowTest, TheCloseQueryAnswersAndTheTag) {
  WriteFile("Data/Image/a.bmp", "bmp");
  struct TCase {
    const char* name;
    bool named, changed;
    int answer;
    bool closed;
    int tag;
  } cases[] = {
      {"unchanged named list", true, false, mrNone, true, 1},
      {"unchanged default list", false, false, mrNone, true, 2},
      {"changed, No", true, true, mrNo, true, 1},
      {"changed default list, No", false, true, mrNo, true, 2},
      {"changed, Cancel", true, true, mrCancel, false, 2},
      {"changed, box closed otherwise", true, true, mrNone, true, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    services.boxes.clear();
    services.answers.clear();
    if (c.named) WriteMainList("Main.pla", {MakeItem(1, kindGraphic, "a.bmp")});
    else NameMainList(Playlist("Default.pla"));
    TFormEffect& form = ShownEditor();
    if (c.changed) form.BAddClick();
    services.answers.enqueue(c.answer);
    QTest::mouseClick(form.BApply, Qt::LeftButton);
    EXPECT_EQ(services.boxes.size(), c.changed ? 1u : 0u);
    if (c.changed) {
      EXPECT_EQ(services.boxes[0].message, "\r\nMessage01\r\n");
      EXPECT_EQ(services.boxes[0].widthChars, int(QString("Message01").size()) + 4);
      EXPECT_EQ(services.boxes[0].buttonCount, 3);
    }
    EXPECT_EQ(form.isVisible(), !c.closed);
    EXPECT_EQ(form.Tag, c.tag);
    if (!c.closed) {
      EXPECT_FALSE(form.ListSaved);
      EXPECT_EQ(form.RowCount(), 3);
    }
  }
}

// Yes saves first: a list that was saved closes with Tag 1, one whose save was cancelled stays
// open with its rows.
TEST_F(FormEffectWindowTest, YesSavesBeforeClosingAndAFailedSaveKeepsTheWindow) {
  WriteFile("Data/Image/a.bmp", "bmp");
  for (bool saveAccepted : {false, true}) {
    SCOPED_TRACE(saveAccepted ? "saved" : "save cancelled");
    editor.reset();
    NameMainList(Playlist("Default.pla"));
    TFormEffect& form = ShownEditor();
    PutEditorItem(1, "a.bmp");
    form.BAddClick();
    PutEditorItem(2, "a.bmp");
    host.saveChoice = {saveAccepted, Playlist("Kept.pla"), 1};
    services.answers.enqueue(mrYes);
    QTest::mouseClick(form.BApply, Qt::LeftButton);
    EXPECT_EQ(form.isVisible(), !saveAccepted);
    EXPECT_EQ(form.Tag, saveAccepted ? 1 : 2);
    EXPECT_EQ(QFileInfo::exists(Playlist("Kept.pla")), saveAccepted);
    if (!saveAccepted) {
      EXPECT_EQ(form.RowCount(), 3);
    }
  }
}

// Yes, then a save the folder refuses (a name of 101 bytes): the box, and the window with its
// rows stays.
TEST_F(FormEffectWindowTest, YesThenASaveThatCannotBeWrittenKeepsTheWindow) {
  WriteFile("Data/Image/a.bmp", "bmp");
  NameMainList(Playlist("Default.pla"));
  TFormEffect& form = ShownEditor();
  PutEditorItem(1, "a.bmp");
  form.BAddClick();
  PutEditorItem(2, "a.bmp");
  const QString tooLong = Playlist(QString(97, 'n') + ".pla");
  host.saveChoice = {true, tooLong, 1};
  services.answers.enqueue(mrYes);
  QTest::mouseClick(form.BApply, Qt::LeftButton);
  EXPECT_EQ(services.boxes.size(), 2u);  // the question, then the refusal
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.RowCount(), 3);
  EXPECT_FALSE(QFileInfo::exists(tooLong));
}

TEST_F(FormEffectWindowTest, EscapeGoesThroughTheCloseQuery) {
  TFormEffect& form = ShownEditor();
  form.BAddClick();
  services.answers.enqueue(mrCancel);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(form.isVisible());
}

// The very first new list asks nothing; a later one on a changed list asks, and Cancel keeps it.
TEST_F(FormEffectWindowTest, ANewListOnAChangedListAsksFirst) {
  TFormEffect& form = Editor();
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_TRUE(form.AskOnNew);
  PutEditorItem(1, "a.bmp");
  form.BAddClick();
  services.answers.enqueue(mrCancel);
  form.BNewClick();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].widthChars, int(QString("Message01").size()) - 2);
  EXPECT_EQ(form.RowCount(), 3);
  services.answers.enqueue(mrNo);
  form.BNewClick();
  EXPECT_EQ(form.RowCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Rows.

class FormEffectRowsTest : public TFormEffectTest {
 protected:
  // A list of n rows "p1.bmp" .. "pn.bmp" whose records are numbered 1 .. n.
  void Rows(int n) {
    TFormEffect& form = Editor();
    for (int i = 1; i < n; ++i) ASSERT_TRUE(form.InsertScheduleRow());
    for (int row = 1; row <= n; ++row) {
      WriteFile(QString("Data/Image/p%1.bmp").arg(row), "bmp");
      Schedule().Items[size_t(row) - 1] = MakeItem(row, kindGraphic, QString("p%1.bmp").arg(row));
    }
    ShowRecords();
  }
  QStringList Files() {
    QStringList files;
    for (int row = 1; row < Editor().RowCount(); ++row) files << EditorCell(effectcol::File, row);
    return files;
  }
  QStringList Numbers() {
    QStringList numbers;
    for (int row = 1; row < Editor().RowCount(); ++row) numbers << EditorCell(effectcol::Number, row);
    return numbers;
  }
  QString RecordName(int item) { return ItemName(Schedule().Items[size_t(item)]); }
};

TEST_F(FormEffectRowsTest, InsertingOnAOneRowListAppendsTheDefaultRow) {
  TFormEffect& form = Editor();
  ASSERT_TRUE(form.InsertScheduleRow());
  EXPECT_EQ(form.RowCount(), 3);
  EXPECT_EQ(RowTexts(2), DefaultRow("2", true));
  EXPECT_EQ(form.Row(), 2);
  EXPECT_TRUE(form.BUp->isEnabled());
  EXPECT_TRUE(form.BDelete->isEnabled());
  EXPECT_FALSE(form.ListSaved);
  EXPECT_EQ(+Schedule().Items[1].Kind, kindEmpty);
}

// Rows below the current one move down with their records; the new row's record is a new item,
// not the copy of the record that moved on.
TEST_F(FormEffectRowsTest, InsertingInTheMiddleMovesTheRowsBelowWithTheirRecords) {
  Rows(5);
  TFormEffect& form = Editor();
  form.SetRow(3);
  ASSERT_TRUE(form.InsertScheduleRow());
  EXPECT_EQ(Numbers(), QStringList({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(Files(), QStringList({"p1.bmp", "p2.bmp", "p3.bmp", " ", "p4.bmp", "p5.bmp"}));
  EXPECT_EQ(RecordName(4), "p4.bmp");
  EXPECT_EQ(RecordName(5), "p5.bmp");
  EXPECT_EQ(+Schedule().Items[3].Kind, kindEmpty);
  EXPECT_EQ(RecordName(3), "");
  EXPECT_EQ(+Schedule().Items[3].RepeatCount, 1);
  EXPECT_EQ(form.Row(), 4);
}

// The limits: items and grid rows at 1024 refuse silently with Add left on; pages at the limit
// refuse and switch Add off; one page below it a row is still added.
TEST_F(FormEffectRowsTest, InsertionStopsAtTheItemAndPageLimits) {
  struct TCase {
    const char* name;
    int limit, graphics;
    bool inserted, addEnabled;
  } cases[] = {
      {"254 pages of 255", 255, 254, true, true},
      {"255 pages of 255", 255, 255, false, false},
      {"1024 items", 5000, 1024, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    workspace.reset();
    settings.LimitSchCnt = c.limit;
    TFormEffect& form = Editor();
    form.StringGrid->setRowCount(c.graphics);
    for (int i = 0; i < c.graphics; ++i) Schedule().Items[size_t(i)] = MakeItem(i + 1, kindGraphic, "g.bmp");
    form.SetRow(c.graphics);
    EXPECT_EQ(form.InsertScheduleRow(), c.inserted);
    EXPECT_EQ(form.RowCount(), c.graphics + 1 + (c.inserted ? 1 : 0));
    EXPECT_EQ(form.BAdd->isEnabled(), c.addEnabled);
    EXPECT_TRUE(services.boxes.empty());
  }
}

// What each record counts when a row is inserted: pictures by their .dat, movies by their size
// (a missing one ends the count), general messages and the rest one page.
TEST_F(FormEffectRowsTest, TheInsertionCountsEveryRowAsTheListStands) {
  board.ModuleWidth = 4;
  board.ModuleHeight = 2;
  WriteFile("Data/Image/five.dat", TextDataFile(5, 9));
  WriteFile("Data/Image/three.dat", TextDataFile(0, 3));
  // The pictures' own files, which their rows show; their pages come from the .dat beside them.
  WriteFile("Data/Image/five.bmp", "bmp");
  WriteFile("Data/Image/three.bmp", "bmp");
  WriteFile("Data/Video/clip.frm", QByteArray(1000000, '\0'));
  struct TCase {
    const char* name;
    std::vector<std::pair<qint8, const char*>> rows;
    int limit;  // the smallest page limit that still admits a row
    int moviePages;
  } cases[] = {
      {"form kind 5", {{kindPicture, "five.bmp"}}, 2, 0},
      {"form kind 0, three screens", {{kindPicture, "three.bmp"}}, 4, 0},
      {"missing .dat", {{kindPicture, "none.dat"}}, 2, 0},
      {"movie", {{kindMovie, "clip.frm"}}, 2, 1953},
      {"message and text", {{qint8(50), "Message"}, {kindSmallText, ""}}, 3, 0},
      {"missing movie ends the count", {{kindMovie, "gone.frm"}, {kindGraphic, "a.bmp"}}, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int limit : {c.limit - 1, c.limit}) {
      editor.reset();
      workspace.reset();
      settings.LimitSchCnt = limit;
      TFormEffect& form = Editor();
      form.StringGrid->setRowCount(int(c.rows.size()));
      for (size_t i = 0; i < c.rows.size(); ++i) Schedule().Items[i] = MakeItem(int(i) + 1, c.rows[i].first, c.rows[i].second);
      ShowRecords();
      form.SetRow(int(c.rows.size()));
      EXPECT_EQ(form.InsertScheduleRow(), limit == c.limit) << "limit " << limit;
      EXPECT_EQ(Schedule().MoviePageCount, c.moviePages);
    }
  }
}

TEST_F(FormEffectRowsTest, UpAndDownExchangeRowsAndRecordsButNotNumbers) {
  Rows(3);
  TFormEffect& form = Editor();
  // A column without width moves with its record as well.
  Schedule().Items[0].HoldTime = 10;
  Schedule().Items[1].HoldTime = 20;
  ShowRecords();
  form.SetRow(2);
  form.BUpClick();
  EXPECT_EQ(Numbers(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Files(), QStringList({"p2.bmp", "p1.bmp", "p3.bmp"}));
  EXPECT_EQ(EditorCell(effectcol::Hold, 1), "20");
  EXPECT_EQ(EditorCell(effectcol::Hold, 2), "10");
  EXPECT_EQ(+Schedule().Items[0].HoldTime, 20);
  EXPECT_EQ(+Schedule().Items[1].HoldTime, 10);
  EXPECT_EQ(+Schedule().Items[0].Number, 1);  // each row keeps its number
  EXPECT_EQ(+Schedule().Items[1].Number, 2);
  EXPECT_EQ(RecordName(0), "p2.bmp");
  EXPECT_EQ(RecordName(1), "p1.bmp");
  EXPECT_EQ(form.Row(), 1);
  form.BUpClick();  // the first row: nothing
  EXPECT_EQ(Files(), QStringList({"p2.bmp", "p1.bmp", "p3.bmp"}));
  form.SetRow(2);
  form.BDownClick();
  EXPECT_EQ(Files(), QStringList({"p2.bmp", "p3.bmp", "p1.bmp"}));
  EXPECT_EQ(RecordName(2), "p1.bmp");
  EXPECT_EQ(form.Row(), 3);
  form.ListSaved = true;
  form.BDownClick();  // the last row: nothing
  EXPECT_EQ(Files(), QStringList({"p2.bmp", "p3.bmp", "p1.bmp"}));
  EXPECT_TRUE(form.ListSaved);
}

TEST_F(FormEffectRowsTest, DeleteMovesTheRowsBelowUpAndFreesTheLastSlot) {
  struct TCase {
    const char* name;
    int rows, current;
    QStringList files, numbers;
    int currentAfter;
    bool moveCommands, down;
  } cases[] = {
      {"row 2 of 5", 5, 2, {"p1.bmp", "p3.bmp", "p4.bmp", "p5.bmp"}, {"1", "2", "3", "4"}, 2, true, true},
      {"the last of 5", 5, 5, {"p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp"}, {"1", "2", "3", "4"}, 4, true, false},
      {"one of two", 2, 1, {"p2.bmp"}, {"1"}, 1, false, false},
      {"the only row", 1, 1, {"p1.bmp"}, {"1"}, 1, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    Rows(c.rows);
    TFormEffect& form = Editor();
    form.SetRow(c.current);
    form.ListSaved = true;
    form.BDeleteClick();
    EXPECT_EQ(Files(), c.files);
    EXPECT_EQ(Numbers(), c.numbers);
    EXPECT_EQ(form.Row(), c.currentAfter);
    EXPECT_FALSE(form.ListSaved);
    EXPECT_EQ(form.BDown->isEnabled(), c.down);
    EXPECT_EQ(form.BDelete->isEnabled(), c.moveCommands);
    for (int i = 0; i < int(c.files.size()); ++i) EXPECT_EQ(RecordName(i), c.files[i]);
    if (c.rows > 1) {
      const TScheduleItem& freed = Schedule().Items[size_t(c.rows) - 1];
      EXPECT_EQ(+freed.Kind, kindEmpty);
      EXPECT_EQ(RecordName(c.rows - 1), "");
      EXPECT_EQ(EffectBytes(freed), TEffectBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
    EXPECT_EQ(Schedule().ListPageCount, int(c.files.size()));
  }
}

// The recount after a delete: a movie whose file is missing ends it, the rows above count.
TEST_F(FormEffectRowsTest, DeleteRecountsUpToAMissingMovie) {
  WriteFile("Data/Image/three.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/none.dat", TextDataFile(2, 0));
  WriteFile("Data/Video/m.frm", QByteArray(6 * 2 * 64 * 4, '\0'));
  Rows(5);
  TFormEffect& form = Editor();
  const std::pair<qint8, const char*> rows[] = {
      {kindPicture, "three.dat"}, {kindMovie, "m.frm"}, {kindPicture, "none.dat"}, {kindMovie, "gone.frm"}, {kindGraphic, "x.bmp"}};
  for (int i = 0; i < 5; ++i) Schedule().Items[size_t(i)] = MakeItem(i + 1, rows[i].first, rows[i].second);
  ShowRecords();
  form.SetRow(5);
  form.BDeleteClick();
  EXPECT_EQ(Schedule().ListPageCount, 3 + 1 + 0);
  EXPECT_EQ(Schedule().MoviePageCount, 4);
}

// ---------------------------------------------------------------------------------------------
// Grid events.

using FormEffectGridTest = TFormEffectTest;

TEST_F(FormEffectGridTest, SelectingARowSwitchesUpAndDown) {
  TFormEffect& form = ShownEditor();
  ClickCell(effectcol::File, 1);
  EXPECT_FALSE(form.BUp->isEnabled());
  EXPECT_FALSE(form.BDown->isEnabled());
  form.InsertScheduleRow();
  form.InsertScheduleRow();
  ClickCell(effectcol::MainExitEffect, 2);
  EXPECT_EQ(form.Row(), 2);
  EXPECT_TRUE(form.BUp->isEnabled());
  EXPECT_TRUE(form.BDown->isEnabled());
  ClickCell(effectcol::MainExitEffect, 3);
  EXPECT_TRUE(form.BUp->isEnabled());
  EXPECT_FALSE(form.BDown->isEnabled());
}

// A double click runs the grid's Enter only on the current cell, which the first click of a
// double click normally makes current; the release that ends it clears the mark.
TEST_F(FormEffectGridTest, ADoubleClickOnTheCurrentCellRunsEnter) {
  TFormEffect& form = ShownEditor();
  form.InsertScheduleRow();
  ClickCell(effectcol::MainExitEffect, 1);
  QWidget* viewport = form.StringGrid->viewport();
  QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, CellPoint(effectcol::MainExitDirection, 1));
  EXPECT_FALSE(form.OpenedByDblClick);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, CellPoint(effectcol::MainExitDirection, 1));
  QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, CellPoint(effectcol::MainExitEffect, 1));
  EXPECT_TRUE(form.OpenedByDblClick);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, CellPoint(effectcol::MainExitEffect, 1));
  EXPECT_FALSE(form.OpenedByDblClick);
}

// The list a double click opens takes the release that ends it, so the grid sees that release
// only when no list opened; a later release hides an editor from column two on, and leaves one of
// the file column over its cell.
TEST_F(FormEffectGridTest, AReleaseHidesEditorsFromColumnTwoOn) {
  TFormEffect& form = ShownEditor();
  for (int col : {effectcol::File, effectcol::MainExitEffect}) {
    SCOPED_TRACE(col);
    // An editor of an earlier cell; the double click on the file column opens the kind editor in
    // its place, the one on the empty row's exit effect opens none.
    form.CellCombo = new TCellComboEditor(&form);
    form.CellCombo->show();
    DoubleClickCell(col, 1);
    EXPECT_EQ(form.OpenedByDblClick, col == effectcol::File);
    QPointer<TCellComboEditor> combo = form.CellCombo;
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->isVisible(), col == effectcol::File);
    EXPECT_EQ(combo->view()->isVisible(), col == effectcol::File);
    combo->show();
    ClickCell(col, 1);
    EXPECT_FALSE(form.OpenedByDblClick);
    EXPECT_EQ(combo->isVisible(), col == effectcol::File);
    EXPECT_TRUE(form.StringGrid->hasFocus());
    form.CellCombo = nullptr;
    delete combo.data();
  }
}

// A double click as the window system delivers it leaves the editor it opened dropped down over
// its cell, on the file column and on an effect column alike, and the list is the operator's.
TEST_F(FormEffectGridTest, ADoubleClickLeavesTheEditorOpen) {
  TFormEffect& form = ShownEditor();
  PutEditorItem(1, "a.dat");
  for (int col : {effectcol::File, effectcol::MainExitEffect}) {
    SCOPED_TRACE(col);
    ClickCell(col, 1);
    form.ListSaved = true;
    DoubleClickCell(col, 1);
    ASSERT_NE(form.CellCombo, nullptr);
    EXPECT_TRUE(form.CellCombo->isVisible());
    EXPECT_TRUE(form.CellCombo->view()->isVisible());
    EXPECT_TRUE(form.ListSaved);  // nothing picked yet
    if (col == effectcol::File) {
      QTest::keyClick(form.CellCombo->view(), Qt::Key_Escape);
      EXPECT_TRUE(form.ListSaved);
      continue;
    }
    QAbstractItemView* list = form.CellCombo->view();
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
    testmouse::Click(list->viewport(), list->visualRect(list->model()->index(3, 0)).center());  // "Shift"
    EXPECT_EQ(form.Cells(effectcol::MainExitEffect, 1), names.EffectNames.at(effShift));
    EXPECT_EQ(form.Cells(effectcol::MainExitDirection, 1), names.DirectionNames.at(dirLeft));
    EXPECT_FALSE(form.ListSaved);  // the pick changed the row
  }
}

// Left and Right, on the grid and in an open in-cell editor, go to the next column the operator
// sees: the columns without width (the entry pairs, speed, hold and background, and the split
// exits without the division effect) are passed by, so no list opens where nothing shows.
TEST_F(FormEffectGridTest, ArrowKeysPassTheColumnsWithoutWidth) {
  using namespace effectcol;
  struct TCase {
    const char* what;
    bool division, showPeriod;
    int from;
    bool inEditor;  // the key goes to the list Enter opened on the cell, else to the grid
    int key;
    int to;
  } cases[] = {
      {"Right on the grid from the item", false, true, File, false, Qt::Key_Right, MainExitEffect},
      {"Right in the item's list", false, true, File, true, Qt::Key_Right, MainExitEffect},
      {"Left on the grid from the exit effect", false, true, MainExitEffect, false, Qt::Key_Left, File},
      {"Left in the exit effect's list", false, true, MainExitEffect, true, Qt::Key_Left, File},
      {"Right past the split exits without division", false, true, MainExitDirection, true, Qt::Key_Right, ShowPeriod},
      {"Right on the grid to the split exit with division", true, true, MainExitDirection, false, Qt::Key_Right,
       SplitExitEffect},
      {"Right past speed, hold and background", true, true, SplitExitDirection, false, Qt::Key_Right, ShowPeriod},
      {"Right in the list past them", true, true, SplitExitDirection, true, Qt::Key_Right, ShowPeriod},
      {"nothing shown to the right", true, false, SplitExitDirection, false, Qt::Key_Right, SplitExitDirection},
      {"nothing shown to the right of the list", true, false, SplitExitDirection, true, Qt::Key_Right,
       SplitExitDirection},
      {"Left from the show period", false, true, ShowPeriod, false, Qt::Key_Left, MainExitDirection},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editorSettings.DivisionEffect = c.division;
    editorSettings.FlagViewSchTime = c.showPeriod;
    editor.reset();
    TFormEffect& form = ShownEditor();
    PutEditorItem(1, "a.dat");
    form.EditedRecord(1).SplitExitEffect = effStop;
    form.EditedRecord(1).SplitExitDirection = dirNoDir;
    form.ShowRow(1);
    ClickCell(c.from, 1);
    ASSERT_EQ(form.Col(), c.from);
    if (c.inEditor) {
      QTest::keyClick(form.StringGrid, Qt::Key_Return);
      ASSERT_NE(form.CellCombo, nullptr);
      ASSERT_TRUE(form.CellCombo->view()->isVisible());
      QTest::keyClick(form.CellCombo->view(), Qt::Key(c.key));
    } else {
      QTest::keyClick(form.StringGrid, Qt::Key(c.key));
    }
    EXPECT_EQ(form.Col(), c.to);
    EXPECT_GT(form.StringGrid->columnWidth(form.Col()), 0);
    // Enter where the keys led opens nothing that cannot be seen.
    form.runShowPeriodDialog = [](TFormScheduleTime&) { return 0; };
    QTest::keyClick(form.StringGrid, Qt::Key_Return);
    if (form.CellCombo) EXPECT_GT(form.CellCombo->width(), 0);
    if (form.CellCombo) QTest::keyClick(form.CellCombo->view(), Qt::Key_Escape);
    EXPECT_EQ(form.Cells(Speed, 1), "30");
  }
}

// The lists the editor opens are as wide as their longest entry and their rows as high as their
// text, in the narrow exit columns too (Curtain's directions in the 80-pixel column, the kind list
// in Korean), and the number column shows the widest number whole. Screenshots in both languages.
TEST_F(FormEffectGridTest, ListsAndNumbersShowWhole) {
  WriteFile("Data/Image/a.dat", TextDataFile(0, 1));
  editorSettings.DivisionEffect = true;
  editorSettings.Edit.MovieMenu = editorSettings.Edit.MessageMenu = 1;
  editorSettings.Edit.InforCount = 3;
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    LoadLanguage(language);
    TScheduleItem item = MakeItem(2147483647, kindPicture, "a.dat");
    item.MainExitEffect = effCurtain;
    item.MainExitDirection = dirHoriCenter;
    item.SplitExitEffect = effCurtain;
    item.SplitExitDirection = dirVertCenter;
    WriteMainList("numbers.pla", {item, MakeItem(1024, kindPicture, "a.dat")});
    TFormEffect& form = LanguageEditor();
    ASSERT_EQ(form.RowCount(), 3);
    const QFontMetrics metrics = form.StringGrid->fontMetrics();
    for (int row = 1; row <= 2; ++row)
      EXPECT_GE(form.StringGrid->columnWidth(effectcol::Number), metrics.horizontalAdvance(form.Cells(0, row)) + 2);
    for (int col : {effectcol::File, effectcol::MainExitEffect, effectcol::MainExitDirection, effectcol::SplitExitEffect,
                    effectcol::SplitExitDirection}) {
      SCOPED_TRACE(col);
      ClickCell(col, 1);
      QTest::keyClick(form.StringGrid, Qt::Key_Return);
      ASSERT_NE(form.CellCombo, nullptr);
      ASSERT_TRUE(form.CellCombo->view()->isVisible());
      EXPECT_EQ(CutListEntries(*form.CellCombo), QStringList());
      const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
      if (!folder.isEmpty() && (col == effectcol::File || col == effectcol::MainExitDirection)) {
        QTest::qWait(50);
        QImage shot = form.grab().toImage();
        QWidget* popup = form.CellCombo->view()->window();
        QPainter painter(&shot);
        painter.drawPixmap(form.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + QString("/advanced-list-%1-%2.png").arg(col).arg(language)));
      }
      QTest::keyClick(form.CellCombo->view(), Qt::Key_Escape);
    }
  }
}

// The in-cell editor's keys, as one table: an effect list (the exit editors' lists begin with the
// not-used text) or a plain list over a cell of the first row, keys pressed on the open editor.
TEST_F(FormEffectGridTest, InCellEditorKeys) {
  const QStringList exitEffects = QStringList{"None"} + names.EffectNames;
  const QStringList directions{"Left", "Right", "Up", "Down"};
  struct TCase {
    const char* what;
    TKeySet keys;
    int col;
    QStringList entries;
    QString cell;  // the cell's text when the editor opens: an entry is chosen, another text chooses none
    std::vector<int> presses;
    bool limitHori;
    QString cellAfter, rightAfter;  // the cell and the one to its right afterwards
    int colAfter;
    bool open;  // the editor is still there
  };
  const int exitCol = effectcol::MainExitEffect;
  const TCase cases[] = {
      {"Stop after the not-used text writes NoDir", TKeySet::Effect, exitCol, exitEffects, "", {Qt::Key_Down, Qt::Key_Return},
       false, "Stop", "NoDir", exitCol, false},
      {"the not-used text writes no direction", TKeySet::Effect, exitCol, exitEffects, "", {Qt::Key_Return}, false,
       "None", "old", exitCol, false},
      {"Random", TKeySet::Effect, exitCol, exitEffects, "Random", {Qt::Key_Enter}, false, "Random", "Random", exitCol, false},
      {"Shift", TKeySet::Effect, exitCol, exitEffects, "Shift", {Qt::Key_Return}, false, "Shift", "Left", exitCol, false},
      {"Shift limited", TKeySet::Effect, exitCol, exitEffects, "Shift", {Qt::Key_Return}, true, "Shift", "Up", exitCol, false},
      {"Curtain", TKeySet::Effect, exitCol, exitEffects, "Curtain", {Qt::Key_Return}, false, "Curtain", "Hori.Side", exitCol,
       false},
      {"ZoomIn on Enter", TKeySet::Effect, exitCol, exitEffects, "ZoomIn", {Qt::Key_Return}, false, "ZoomIn", "Left Up",
       exitCol, false},
      {"Rotate", TKeySet::Effect, exitCol, exitEffects, "Rotate", {Qt::Key_Return}, false, "Rotate", "Clockwize", exitCol, false},
      {"Blink Text", TKeySet::Effect, exitCol, exitEffects, "Blink Text", {Qt::Key_Return}, false, "Blink Text", "Red", exitCol,
       false},
      {"3D Effect keeps the direction", TKeySet::Effect, exitCol, exitEffects, "3D Effect", {Qt::Key_Return}, false,
       "3D Effect", "old", exitCol, false},
      {"Test", TKeySet::Effect, exitCol, exitEffects, "Test", {Qt::Key_Return}, false, "Test", "Left", exitCol, false},
      {"plain keys write the entry alone", TKeySet::Plain, exitCol, exitEffects, "Shift", {Qt::Key_Return}, false, "Shift",
       "old", exitCol, false},
      {"down past the last entry", TKeySet::Plain, effectcol::MainExitDirection, directions, "Up",
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, false, "Down", "old", effectcol::MainExitDirection, false},
      {"up past the first entry", TKeySet::Plain, effectcol::MainExitDirection, directions, "Right",
       {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, false, "Left", "old", effectcol::MainExitDirection, false},
      {"Up and Down keep the editor", TKeySet::Plain, effectcol::MainExitDirection, directions, "Left", {Qt::Key_Down}, false,
       "Left", "old", effectcol::MainExitDirection, true},
      {"Escape writes nothing", TKeySet::Effect, exitCol, exitEffects, "Stop", {Qt::Key_Down, Qt::Key_Escape}, false,
       "Stop", "old", exitCol, false},
      {"no entry chosen writes nothing", TKeySet::Effect, exitCol, exitEffects, "XXXX", {Qt::Key_Return}, false, "XXXX",
       "old", exitCol, false},
      {"other keys are swallowed", TKeySet::Plain, exitCol, exitEffects, "Stop", {Qt::Key_A, Qt::Key_Space}, false, "Stop",
       "old", exitCol, true},
      // The entry pair left of the exit effect has no width: Left passes it by.
      {"Left", TKeySet::Plain, exitCol, exitEffects, "Stop", {Qt::Key_Left}, false, "Stop", "old", effectcol::File, false},
      {"Left stops at column 1", TKeySet::Plain, effectcol::File, {"a.bmp"}, "a.bmp", {Qt::Key_Left}, false, "a.bmp",
       "old", effectcol::File, false},
      {"Right", TKeySet::Plain, exitCol, exitEffects, "Stop", {Qt::Key_Right}, false, "Stop", "old", exitCol + 1, false},
      {"Right stops at the last column", TKeySet::Plain, effectcol::ShowPeriod, {"x"}, "x", {Qt::Key_Right}, false, "x",
       "", effectcol::ShowPeriod, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editorSettings.Edit.FlagLimitHoriEffect = c.limitHori;
    editor.reset();
    TFormEffect& form = ShownEditor();
    // The row holds the value named c.cell where there is one; "old" stands for what the cell to
    // the right showed before, c.cellAfter equal to c.cell for what the cell itself showed.
    if (c.col == effectcol::File) PutEditorItem(1, c.cell);
    else EnterText(c.col, 1, c.cell);
    const QString before = form.Cells(c.col, 1);
    const QString rightBefore = form.Cells(c.col + 1, 1);
    form.StringGrid->setCurrentCell(0, c.col);
    TCellList list;
    for (const QString& entry : c.entries) list.Add(entry);
    form.OpenCellCombo(list, c.keys, 95);
    QPointer<TCellComboEditor> combo = form.CellCombo;
    ASSERT_TRUE(combo);
    for (int key : c.presses) QTest::keyClick(combo->view()->isVisible() ? static_cast<QWidget*>(combo->view()) : combo.data(), Qt::Key(key));
    QApplication::processEvents();
    EXPECT_EQ(form.Cells(c.col, 1), c.cellAfter == c.cell ? before : c.cellAfter);
    if (c.col + 1 < form.StringGrid->columnCount())
      EXPECT_EQ(form.Cells(c.col + 1, 1), c.rightAfter == "old" ? rightBefore : c.rightAfter);
    EXPECT_EQ(form.Col(), c.colAfter);
    EXPECT_EQ(form.CellCombo != nullptr, c.open);
    if (c.open) continue;
    // The grid holds its window's focus (the offscreen platform leaves the closed list active).
    EXPECT_EQ(form.focusWidget(), form.StringGrid);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(combo);  // released once its key event was over
  }
}

// The cell colours: a not-used text is greyed except in the main exit pair and the background
// column, backgrounds are greyed on boards wider than 32 modules, and the effect columns of a
// general message; the current row's selected cells are highlighted.
TEST_F(FormEffectGridTest, CellsAreGreyedWhereTheirValueIsNotUsed) {
  struct TCase {
    const char* name;
    int moduleWidth;
    const char* file;
    int col;
    const char* text;
    bool grey;
  } cases[] = {
      {"None as main exit effect", 6, "a.bmp", effectcol::MainExitEffect, "None", false},
      {"None as split exit effect", 6, "a.bmp", effectcol::SplitExitEffect, "None", true},
      {"None as background", 6, "a.bmp", effectcol::Background, "None", false},
      {"background on a wide board", 33, "a.bmp", effectcol::Background, "sky.bmp", true},
      {"background on a 32-module board", 32, "a.bmp", effectcol::Background, "sky.bmp", false},
      {"effect of a general message", 6, "Message03 hello", effectcol::MainExitEffect, "Wipe", true},
      {"speed of a general message", 6, "Message03 hello", effectcol::Speed, "30", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    workspace.reset();
    board.ModuleWidth = c.moduleWidth;
    WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));
    settings.BackgroundListPath = Playlist("bg.bgp");
    TFormEffect& form = Editor();
    PutEditorItem(1, c.file);
    ASSERT_TRUE(EnterText(c.col, 1, c.text));
    ASSERT_EQ(form.Cells(c.col, 1), c.text);
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    form.StringGridDrawCell(painter, image.rect(), c.col, 1, false);
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 19) == form.StringGrid->palette().color(QPalette::Button), c.grey);
  }
  TFormEffect& form = Editor();
  QImage image(40, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  form.StringGridDrawCell(painter, image.rect(), effectcol::MainExitEffect, form.Row(), true);
  painter.end();
  EXPECT_EQ(image.pixelColor(0, 19), form.StringGrid->palette().color(QPalette::Highlight));
}

// ---------------------------------------------------------------------------------------------
// The window in Korean and in English, with a list of several kinds (VT_SCREENSHOT_DIR saves it).

TEST_F(FormEffectGridTest, ScreenshotInKoreanAndEnglish) {
  WriteFile("Data/Image/풍경.bmp", "bmp");
  WriteFile("Data/Image/news.dat", TextDataFile(0, 2));
  WriteFile("Data/Video/clip.frm", QByteArray(6 * 2 * 64 * 3, '\0'));
  editorSettings.DivisionEffect = true;
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    TTableServices& texts = LoadLanguage(language);
    std::vector<TScheduleItem> list = {MakeItem(1, kindGraphic, "풍경.bmp"), MakeItem(2, kindPicture, "news.dat"),
                                       MakeItem(3, kindMovie, "clip.frm"),
                                       MakeItem(4, qint8(50), names.KindNames[50] + " 안내")};
    list[0].MainExitEffect = effWipe;
    list[0].MainExitDirection = dirLeft;
    list[0].Period = {96, 5, 1, 9, 30, 5, 31, 18, 0};
    list[1].MainExitEffect = effCurtain;
    list[1].MainExitDirection = dirHoriSide;
    list[1].SplitExitEffect = effBlind;
    list[1].SplitExitDirection = dirRight;
    list[2].MainExitEffect = 0xFF;
    list[2].MainExitDirection = 0xFF;
    WriteMainList("표시목록.pla", list);
    TFormEffect& form = LanguageEditor();
    ClickCell(effectcol::MainExitEffect, 2);
    EXPECT_EQ(form.windowTitle(), texts.UiText("FormEffectCaption"));
    EXPECT_EQ(form.RowCount(), 5);
    EXPECT_EQ(EditorCell(effectcol::File, 1), "풍경.bmp");
    EXPECT_EQ(EditorCell(effectcol::MainExitEffect, 1), names.EffectNames[effWipe]);
    const QPixmap shot = form.grab();
    EXPECT_FALSE(shot.isNull());
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + "/advanced-editor-" + language + ".png"));
    }
  }
}

}  // namespace
