// The text item command on the schedule's own grid and table.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "../schedule/ScheduleTestSupport.h"
#include "editor/FormText.h"
#include "editor/ScheduleTextItems.h"
#include "TextEditorValues.h"

using namespace render;

namespace {

// Joins the schedule fixture with a text editor's settings, so a test can run the text item
// command against the workspace's own grid and schedule instead of a fake.
class TScheduleTextItemsTest : public TScheduleTest {
 protected:
  // The editor on the schedule's folders; the command reads the schedule's section.
  TTextItemCommandSettings CommandSettings() {
    // The folders are read at the moment of the call, so a test calls this once the schedule's
    // set-up has filled settings.
    editor_.AppDir = folder_;
    editor_.ImageDir = settings.ImageFolder;
    editor_.VideoDir = settings.VideoFolder;
    editor_.SysDir = settings.SysFolder;
    return {editor_, settings, names.EffectNames, names.DirectionNames, names.NoEffect};
  }
  TTextEditorValues editorValues_;
  // Must stay below editorValues_: members are initialised in declaration order, and this
  // initialiser reads that one.
  TTextEditorSettings editor_ = editorValues_.Settings();
};

}  // namespace

TEST_F(TScheduleTextItemsTest, AppliedTextBecomesTheCurrentRowsItem) {
  NewList();
  WriteData("Data/Image/wide.dat", TextDataFile(0, 2));
  TScheduleTextItems items(Workspace().Grid, Workspace().Schedule);
  ASSERT_TRUE(InsertTextItem(services, CommandSettings(), items, "wide.dat", false));
  EXPECT_EQ(Rows(), 1);  // the empty list's row took it
  EXPECT_EQ(Cell(0, colFile), "wide.dat");
  // The cells show names, looked up here with the same indexes, 2 and 5, that the item's main exit
  // fields hold as numbers.
  EXPECT_EQ(Cell(0, colEffect), names.EffectNames.value(2));
  EXPECT_EQ(Cell(0, colDirection), names.DirectionNames.value(5));
  EXPECT_EQ(Cell(0, colHold), "0");
  EXPECT_EQ(Item(0).MainExitEffect, 2);
  EXPECT_EQ(Item(0).MainExitDirection, 5);
  EXPECT_EQ(QByteArray(Item(0).FileName), QByteArray("wide.dat"));
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 2);

  // A second text goes into a new row below the current one.
  WriteData("Data/Image/one.dat", TextDataFile(0, 1));
  ASSERT_TRUE(InsertTextItem(services, CommandSettings(), items, "one.dat", false));
  // The first text only filled the empty row; row 0 now has a file, so this one adds row 1.
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, colFile), "one.dat");
  EXPECT_EQ(Cell(0, colFile), "wide.dat");
}

TEST_F(TScheduleTextItemsTest, CommandRunsTheEditorOnTheSchedule) {
  NewList();
  const TTextItemCommandSettings command = CommandSettings();
  // Set after command was built, yet the command must use it: the settings it carries have to
  // refer to editor_, not copy it.
  editor_.ChooseSaveFile = [this](const TFileChoice&) { return settings.ImageFolder + "/typed.dat"; };
  TScheduleTextItems items(Workspace().Grid, Workspace().Schedule);
  ASSERT_TRUE(RunTextItemCommand(services, command, items, nullptr, [](TFormText& editor) {
    // A zero timer fires once the editor's event loop runs, so the typing and the click reach a
    // running editor.
    QTimer::singleShot(0, &editor, [&editor] {
      QTest::keyClicks(editor.RichEdit(1), "Typed");
      editor.SBCheckClick();
    });
  }));
  EXPECT_EQ(Cell(0, colFile), "typed.dat");

  // Modify reopens it in the editor and hands the file back.
  const TEditorResult result = RunTextEditorOnFile(services, command.Editor, settings.ImageFolder + "/typed.dat", nullptr,
                                                   [](TFormText& editor) {
                                                     // Applies the file without a change; the result must
                                                     // then name the same path.
                                                     QTimer::singleShot(0, &editor, [&editor] { editor.SBCheckClick(); });
                                                   });
  EXPECT_TRUE(result.loaded);
  EXPECT_TRUE(result.applied);
  EXPECT_EQ(result.currentFile, settings.ImageFolder + "/typed.dat");
  EXPECT_FALSE(result.gifEdit);
}
