// The main window's text commands and the schedule's modify command, with the real text editor
// driven the way an operator would: typing, saving under a name the file dialog gives, applying.
#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "editor/FormText.h"
#include "support/Screenshots.h"

namespace {

class MainTextEditorTest : public TMainWindowTest {
 protected:
  // The window as the operator finds it: its start-up step (half a second after the start, it
  // selects the first row) has run, so it cannot come between a test's steps on a busy machine.
  void Start() {
    TMainWindowTest::Start();
    form_->BootTimerTimer();
  }
  // The editor types text into its first block and applies it; Apply saves under the name the
  // save dialog answers (a text already named is saved under its name).
  void TypeAndApply(const QString& text) {
    onTextEditor_ = [this, text](render::TFormText& editor) {
      seenEntryFlags_.push_back(editor.TextImageEntryFlag());
      seenEditorHeld_.push_back(form_->TextEditorForm == &editor);
      seenFiles_ << editor.CaptionFileName;
      QTimer::singleShot(0, &editor, [&editor, text] {
        QTest::keyClicks(editor.RichEdit(1), text);
        editor.SBCheckClick();
      });
    };
  }
  TSchedule& Items() { return form_->Schedule().Workspace().Schedule; }
  QString Image(const QString& name) const { return PathOf("Data/Image/" + name); }

  std::vector<int> seenEntryFlags_;
  std::vector<bool> seenEditorHeld_;
  QStringList seenFiles_;
  QString seenText_;
};

}  // namespace

TEST_F(MainTextEditorTest, AnAppliedTextBecomesARowOfTheList) {
  Start();
  form_->ScheduleState().ScheduleSaved = true;  // as after saving the empty list
  TypeAndApply("First");
  textSaveAnswers_ << Image("first.dat");
  Choose("mmText");
  EXPECT_EQ(dialogs_, QStringList{"TFormText"});
  ASSERT_TRUE(QFile::exists(Image("first.dat")));
  // The empty list's only row takes the first text.
  ASSERT_EQ(form_->StringGrid->rowCount(), 1);
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "first.dat");
  EXPECT_EQ(form_->StringGrid->Cells(2, 1), form_->EffectNames.Names().value(0));
  EXPECT_EQ(form_->StringGrid->Cells(4, 1), form_->Settings.Schedule.DefaultSpeedText);
  EXPECT_EQ(QByteArray(Items().Items[0].FileName), "first.dat");
  EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);  // the list changed although no row was inserted

  // After the list is saved, the advanced command's text goes into a new row.
  form_->ScheduleState().ScheduleSaved = true;
  TypeAndApply("Second");
  textSaveAnswers_ << Image("second.dat");
  form_->BitBtnQualityText->click();
  ASSERT_EQ(form_->StringGrid->rowCount(), 2);
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "first.dat");
  EXPECT_EQ(form_->StringGrid->Cells(1, 2), "second.dat");
  EXPECT_EQ(form_->StringGrid->Cells(0, 2), "2");
  EXPECT_EQ(QByteArray(Items().Items[1].FileName), "second.dat");
  EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);

  // The plain command marks its files 1, the advanced one 0; the editor is held only while it runs.
  EXPECT_EQ(seenEntryFlags_, (std::vector<int>{1, 0}));
  EXPECT_EQ(seenEditorHeld_, (std::vector<bool>{true, true}));
  EXPECT_EQ(form_->TextEditorForm, nullptr);
  // The memory panel counts the pages of the whole list.
  EXPECT_EQ(Items().ListPageCount, 2);
  EXPECT_TRUE(form_->laKELMInfor->text().contains(QRegularExpression(" 2(\r|\n|$)"))) << form_->laKELMInfor->text().toStdString();
  EXPECT_FALSE(Logged("not part of this build"));
}

// The board image shows the current row: the row the editor's Apply filled is drawn, whether
// the empty list's row took the text or a new row was inserted for it.
TEST_F(MainTextEditorTest, TheBoardImageShowsTheRowTheEditorFilled) {
  Start();
  form_->ScheduleState().ScheduleSaved = true;
  const QImage grid = form_->BoardImage;
  // The editor's text is red; the module grid's lines are grey.
  const auto redLeds = [this] {
    int count = 0;
    const QImage shown = form_->ImageLattice->pixmap().toImage();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) count += qRed(shown.pixel(x, y)) > 128 && qGreen(shown.pixel(x, y)) < 64 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(redLeds(), 0);
  TypeAndApply("First");
  textSaveAnswers_ << Image("first.dat");
  Choose("mmText");
  QCoreApplication::processEvents();
  EXPECT_NE(form_->BoardImage, grid);
  EXPECT_GT(redLeds(), 20) << "the text's LEDs";
  const QImage first = form_->BoardImage;

  form_->ScheduleState().ScheduleSaved = true;
  TypeAndApply("Second!!");
  textSaveAnswers_ << Image("second.dat");
  Press(form_->BitBtnQualityText);
  QCoreApplication::processEvents();
  ASSERT_EQ(form_->StringGrid->currentRow(), 1);
  EXPECT_NE(form_->BoardImage, first);
  EXPECT_GT(redLeds(), 20);
}

TEST_F(MainTextEditorTest, AClosedEditorLeavesTheListAsItWas) {
  Start();
  PutPictureItem(1, "old.bmp");
  form_->ScheduleState().ScheduleSaved = true;
  Choose("mmQualityText");  // the fixture closes the editor at once
  EXPECT_EQ(dialogs_, QStringList{"TFormText"});
  EXPECT_EQ(form_->StringGrid->rowCount(), 1);
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "old.bmp");
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  EXPECT_EQ(form_->TextEditorForm, nullptr);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainTextEditorTest, ModifyEditsTheRowsTextInTheEditor) {
  Start();
  TypeAndApply("Old");
  textSaveAnswers_ << Image("news.dat");
  Choose("mmText");
  ASSERT_EQ(form_->StringGrid->Cells(1, 1), "news.dat");

  // The editor opens on the row's file; saved under a new name and applied, the row takes it.
  dialogs_.clear();
  onTextEditor_ = [this](render::TFormText& editor) {
    seenFiles_ << editor.CaptionFileName;
    seenText_ = editor.RichEdit(1)->toPlainText();
    QTimer::singleShot(0, &editor, [this, &editor] {
      textSaveAnswers_ << Image("renamed.dat");
      ASSERT_TRUE(editor.NSaveAsClick());
      editor.SBCheckClick();
    });
  };
  form_->StringGrid->setCurrentCell(0, 1);
  form_->sbModify->click();
  EXPECT_EQ(dialogs_, QStringList{"TFormText"});
  EXPECT_EQ(seenFiles_.value(1), Image("news.dat"));
  EXPECT_EQ(seenText_, "Old");
  EXPECT_EQ(form_->StringGrid->rowCount(), 1);
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "renamed.dat");
  EXPECT_EQ(QByteArray(Items().Items[0].FileName), "renamed.dat");
  EXPECT_EQ(form_->TextEditorForm, nullptr);
  EXPECT_TRUE(boxes_.empty());

  // A row whose text file is gone: one message, no editor, and the row stays.
  // (The row is shown while its file is there; the file goes afterwards.)
  dialogs_.clear();
  WriteFile("Data/Image/gone.dat", "");
  PutItem(1, Items().Items[0].Kind, "gone.dat");
  ASSERT_EQ(form_->StringGrid->Cells(1, 1), "gone.dat");
  ASSERT_TRUE(QFile::remove(Image("gone.dat")));
  form_->Bench().Schedule().Files.Invalidate();
  form_->sbModify->click();
  EXPECT_TRUE(dialogs_.isEmpty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].message.contains("gone.dat " + T("Message31"))) << boxes_[0].message.toStdString();
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "gone.dat");
  EXPECT_EQ(QByteArray(Items().Items[0].FileName), "gone.dat");
}

TEST_F(MainTextEditorTest, TheEditorWorksOnTheMainWindowsBoardFoldersAndFonts) {
  Start();
  TMainSettings& s = form_->Settings;
  s.Board.ModuleWidth = 8;
  s.Board.ModuleHeight = 3;
  s.Board.ProgramType = 8;
  s.Board.FlagRedGrnReverse = true;
  s.Board.ChangeColor = 12;
  s.DivisionHeight = 2;
  s.TextYPos[5] = 33;
  s.Board.MessageDirection = 1;
  s.Transfer.FontFileNames[0][1] = "C:\\Fonts\\Korean16.fnt";  // older installs store a full Windows path
  s.Transfer.FontIndex[1] = 4;
  form_->MenuSetup.PreviewTextZoom = 3;
  WriteFile("Sys/Font/korean16.FNT", QByteArray(64, '\0'));
  s.LanguageName = "korea";
  WriteFile("editor.sh", "#!/bin/sh\n");
  QFile::setPermissions(PathOf("editor.sh"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  s.ImageEditor = PathOf("editor.sh");

  std::optional<render::TTextEditorSettings> seen;  // refers to the settings, as the editor was given them
  onTextEditor_ = [&seen](render::TFormText& editor) {
    seen.emplace(editor.Settings());
    QTimer::singleShot(0, &editor, [&editor] {
      editor.SBPainter->click();  // a bitmap for the picture editor of the settings
      editor.close();
    });
  };
  Choose("mmQualityText");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->ModuleWidth, 8);
  EXPECT_EQ(seen->ModuleHeight, 3);
  EXPECT_EQ(seen->ProgramType, 8);
  EXPECT_EQ(seen->FlagRedGrnReverse, 1);
  EXPECT_EQ(seen->ChangeColor, 12);
  EXPECT_EQ(seen->LanguageName, "korea");
  EXPECT_EQ(seen->PreviewTextZoom, 3);
  EXPECT_EQ(seen->DivisionHeight, 2);
  EXPECT_EQ(seen->TextYPos[5], 33);
  EXPECT_EQ(seen->MessageDirection, 1);
  EXPECT_EQ(seen->ImageDir, PathOf("Data/Image"));
  EXPECT_EQ(seen->VideoDir, PathOf("Data/Video"));
  EXPECT_EQ(seen->SysDir, PathOf("Sys"));
  EXPECT_EQ(seen->FontSlots.FontFileNames[1], PathOf("Sys/Font/korean16.FNT"));  // found whatever its letter case
  EXPECT_EQ(seen->FontSlots.FontKinds[1], 4);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].program, PathOf("editor.sh"));
  EXPECT_EQ(started_[0].parameter, Image("NoTitle.bmp"));
}

// A line of the log about no board has a blank after its stamp's tab; the text editor's lines are
// such lines too (they began right at the tab, close against the stamp where every other line has
// the blank). VT_SCREENSHOT_DIR, under Xvfb: the main window with them in both languages.
TEST_F(MainTextEditorTest, TheEditorsLogLinesHaveTheBlankAfterTheStampAsEveryOtherLine) {
  for (const QString& language : {QString("english"), QString("korea")}) {
    SCOPED_TRACE(language.toStdString());
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language.toUtf8() + "\r\n");
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    onTextEditor_ = [](render::TFormText& editor) {
      QTimer::singleShot(0, &editor, [&editor] {
        if (!QTest::qWaitForWindowExposed(&editor)) return;
        QTest::keyClicks(editor.RichEdit(1), "First");
        QTest::mouseClick(editor.SBCheck, Qt::LeftButton, {}, editor.SBCheck->rect().center());
      });
    };
    textSaveAnswers_ = {Image("first-" + language + ".dat")};
    Choose("mmText");
    ASSERT_EQ(form_->StringGrid->Cells(1, 1), "first-" + language + ".dat");
    const QString editorLine = T("RenderTextDataPrefix") + " first-" + language + ".dat [OK]";
    EXPECT_TRUE(Logged(editorLine)) << LogLines().join("\n").toStdString();
    for (const QString& line : LogLines())
      EXPECT_TRUE(line.contains(QRegularExpression("^\\[[^\\]]+\\]\\t "))) << line.toStdString();
    SaveScreenshot(*form_, "mainlog-texteditor-" + language);
    form_.reset();
  }
}
