// The main window's measurement text rows and the block message text editor run by the
// schedule's modify command.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "preview/ui/FormMessageText.h"
#include "render/MessageTextFile.h"

namespace {

class MainMessageTextsTest : public TMainWindowTest {
 protected:
  // Paths only: neither helper creates a file or folder, so a test can also use them to check that
  // a file is absent.
  QString Image(const QString& name) const { return PathOf("Data/Image/" + name); }
  QString Sys(const QString& name) const { return PathOf("Sys/" + name); }
};

TEST_F(MainMessageTextsTest, TheMeasureRowSavesTheMeasurementFieldsAfterTheWindow) {
  Start();
  // Clears any copy left by start-up, so that the existence checks below show which command wrote
  // the file.
  QFile::remove(Sys("MsgInforData.dat"));
  Choose("NFormSet");
  Choose("NGolfData");
  EXPECT_EQ(dialogs_, (QStringList{"TFormMessageInfo", "TFormMessageInfo"}));
  // The first two commands each open the dialog yet leave no file behind; only NMeasure below is
  // expected to write it.
  EXPECT_FALSE(QFile::exists(Sys("MsgInforData.dat")));
  Choose("NMeasure");
  EXPECT_TRUE(QFile::exists(Sys("MsgInforData.dat")));
  // Pins the exact length in bytes, so a field added to or dropped from what is written fails
  // here.
  EXPECT_EQ(QFile(Sys("MsgInforData.dat")).size(), 136);
  EXPECT_EQ(form_->MessageInfoForm, nullptr);
}

TEST_F(MainMessageTextsTest, ModifyOpensTheMessageEditorOnTheRowsFile) {
  Start();
  render::TMessageFileContent content;
  // The board settings are narrowed to one byte each here, so a value above 255 would wrap.
  content.Layout.BoardWidth = quint8(form_->Settings.Board.ModuleWidth);
  content.Layout.BoardHeight = quint8(form_->Settings.Board.ModuleHeight);
  content.Layout.ColorDepth = quint8(form_->Settings.Board.ProgramType);
  content.Layout.EntryEffect = 2, content.Layout.EntryDirection = 5;
  content.Layout.ExitEffect = 255, content.Layout.ExitDirection = 0;
  content.Layout.FontSizeIndex = 1, content.Layout.SpeedIndex = 3, content.Layout.HoldTimeIndex = 1;
  content.TextPart = "{\\rtf1 Hi\\par}";
  ASSERT_TRUE(render::WriteMessageFile(Image("hello.mtf"), content));
  QString seenText, seenPath;
  bool applyShown = false;
  // The editor is looked at while it is open, because the reference is not kept after the hook.
  // The close is queued with a zero timer, so it runs from the event loop and not inside the hook;
  // with the editor as context, the timer is dropped if the editor goes first. The captured locals
  // must outlive the press on sbModify.
  form_->MessageTextEditorHook = [&](preview::TFormMessageText& editor) {
    dialogs_ << "TFormMessageText";
    seenText = editor.RichEdit(1)->toPlainText();
    seenPath = editor.Document().DocumentPath();
    applyShown = !editor.SBCheck->isHidden();
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
  };
  // A general message row: its kind's name, "-" and the file.
  const QString kind = form_->Bench().KindNames.Names().value(50).trimmed();
  PutItem(1, 50, kind + "-hello.mtf");
  // setCurrentCell takes a zero-based row and then the column, so (0, 1) is the name cell of the
  // item put in row 1.
  form_->StringGrid->setCurrentCell(0, 1);
  Press(form_->sbModify);
  EXPECT_EQ(dialogs_, QStringList{"TFormMessageText"});
  EXPECT_EQ(seenText, "Hi");
  EXPECT_EQ(seenPath, Image("hello.mtf"));
  EXPECT_TRUE(applyShown);
  EXPECT_FALSE(Logged("could not"));

  // A row whose message file is gone: the cannot-read message, no editor, nothing created.
  dialogs_.clear();
  // Both records are emptied so that the checks count this press alone. The hook is still set, so
  // an editor that opened would add its name to dialogs_.
  boxes_.clear();
  PutItem(1, 50, kind + "-gone.mtf");
  Press(form_->sbModify);
  EXPECT_TRUE(dialogs_.isEmpty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].message.contains("gone.mtf " + T("Message31")));
  EXPECT_FALSE(QFile::exists(Image("gone.mtf")));
}

// The schedule's save takes the message text through the main window's reader: the row's file
// fills the console's first normal page and its section file.
TEST_F(MainMessageTextsTest, ASavedScheduleTurnsTheMessageFileIntoANormalPage) {
  Start();
  render::TMessageFileContent content;
  content.Layout.BoardWidth = quint8(form_->Settings.Board.ModuleWidth);
  content.Layout.BoardHeight = quint8(form_->Settings.Board.ModuleHeight);
  content.Layout.EntryEffect = 2, content.Layout.EntryDirection = 5;
  content.Layout.ExitEffect = 255, content.Layout.ExitDirection = 255;
  content.Layout.FontSizeIndex = 1, content.Layout.SpeedIndex = 3, content.Layout.HoldTimeIndex = 1;
  // The colour table starts with an empty entry, so \cf1 selects the red that follows it, for both
  // letters.
  content.TextPart = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 Hi\\par}";
  ASSERT_TRUE(render::WriteMessageFile(Image("hello.mtf"), content));
  const QString kind = form_->Bench().KindNames.Names().value(50).trimmed();
  PutItem(1, 50, kind + "-hello.mtf");
  bool saved = false;
  // The result is captured by reference and read right after Run, so the save has to finish within
  // that call.
  form_->Schedule().Run([&](TScheduleWorkspace& w) { saved = w.Writer.SaveScheduleFile(PathOf("out.pla")); });
  EXPECT_TRUE(saved);
  const TNormalMessageSection& section = form_->Schedule().NormalPage(0)->sections[0];
  EXPECT_EQ(section.text, "Hi");
  // One digit for each character: "Hi" has two, both in the same colour.
  EXPECT_EQ(section.colours, "11");
  EXPECT_EQ(section.displayControl, 1);
  EXPECT_TRUE(QFile::exists(Sys("MessageData00.dat")));
}

}  // namespace
