// The block message text editor: a new document, the colour layers, the effect lists, saving and
// loading message files through the window, the save question, wide boards, and its picture.
#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "../MessageTextValues.h"
#include "lang/KeyLists.h"
#include "preview/ui/FormMessageText.h"
#include "render/MessageTextFile.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

using preview::TFormMessageText;

// Fixture for the message editor tests. It gives each test a Data/Image folder, made-up effect and
// direction lists, and two hooks that stand in for the file dialogs. A test changes values_ before
// it calls Editor(), and sets savePath_ or queues an answer in services_ before the click that
// asks for it. The helpers then drive the real widgets with mouse and keys, so results are read
// back from the window, the written file, or the recorded choices and boxes.
class FormMessageTextTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Data/Image"));
    // Each name carries its own index, so a test can read the number behind a box from its text:
    // "E2" is effect 2 and "D7" is direction 7, also where a box lists only some of the
    // directions.
    for (int i = 0; i < 13; ++i) settings_.EffectNames << QString("E%1").arg(i);
    for (int i = 0; i < 34; ++i) settings_.DirectionNames << QString("D%1").arg(i);
    settings_.SpeedTexts = {"0", "10", "20", "30", "40"};
    settings_.HoldTexts = {"0", "2", "4"};
    settings_.NoEffect = "None";
    settings_.ImageFolder = PathOf("Data/Image");
    // The hook reads savePath_ when it is called, not now, so a test may set the path just before
    // its click. A path left empty acts as a cancelled dialog. Each call is recorded, which lets a
    // test prove that a save asked for no name by finding choices_ still empty.
    settings_.ChooseSaveFile = [this](const render::TFileChoice& c) {
      choices_.push_back(c);
      return savePath_;
    };
    settings_.ChooseOpenFile = [this](const render::TFileChoice& c) {
      choices_.push_back(c);
      return openPath_;
    };
  }
  // The window must be shown because Click refuses a widget that is not visible. Each call makes a
  // new window, so a second one holds only what it has loaded itself.
  std::unique_ptr<TFormMessageText> Editor() {
    auto editor = std::make_unique<TFormMessageText>(services_, settings_);
    editor->show();
    return editor;
  }
  // A failed ASSERT returns from this helper only: the hidden widget is reported and not clicked,
  // but the calling test carries on.
  static void Click(QWidget* w) {
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  // Positions lie between characters, so 1 to 2 selects the second character and 0 to 0 selects
  // nothing and leaves just the caret.
  static void Select(QTextEdit* edit, int from, int to) {
    QTextCursor c(edit->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
  }
  // Types text into block 1 and gives each character the colour of its digit.
  static void Compose(TFormMessageText& e, const QString& text, const QString& digits) {
    QTextEdit* edit = e.RichEdit(1);
    edit->setFocus();
    QTest::keyClicks(edit, text);
    // Colours go on from position 0 whatever the block held before, so a second call on the same
    // window recolours its first characters. A digit is read as hexadecimal, which makes one
    // character enough for each of the 16 labels.
    for (int k = 0; k < int(digits.size()); ++k) {
      Select(edit, k, k + 1);
      Click(e.FontLabels[size_t(QString(digits[k]).toInt(nullptr, 16))]);
    }
  }
  void UseLanguage(const QString& language) {
    // The old texts go first, so a key that the new language lacks does not keep the text of the
    // language before it.
    services_.texts.clear();
    for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
      services_.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
  }

  TTestServices services_;
  TMessageTextValues values_;  // what settings_ refers to; lists, folder and hooks are set up above
  // The initialiser reads values_, so values_ has to stay declared before settings_: members are
  // built in the order of their declaration.
  preview::TMessageTextSettings settings_{
      values_.Board(),
      values_.previewTextZoom,
      {values_.messageDirection, values_.textCode, values_.fontCheck1, values_.fontName11, values_.fontCheck2,
       values_.fontName12}};
  std::vector<render::TFileChoice> choices_;
  QString savePath_, openPath_;
};

// Pins the state that the other tests start from. The block count of 1 goes with one visible text
// panel, and the Apply button SBCheck stays hidden in a window opened this way.
TEST_F(FormMessageTextTest, ANewDocumentIsUntitledWithTheResetChoices) {
  auto e = Editor();
  EXPECT_EQ(e->Document().DocumentPath(), "Untitled.mtf");
  EXPECT_TRUE(e->Document().OpenedPath().isEmpty());
  EXPECT_TRUE(e->windowTitle().endsWith(" - Untitled.mtf"));
  EXPECT_EQ(e->cbFontSize2->count(), 14);
  EXPECT_EQ(e->cbFontSize2->currentText(), "16");
  EXPECT_EQ(e->cbSpeed2->currentText(), "30");
  EXPECT_EQ(e->cbDelay2->currentText(), "2");
  EXPECT_EQ(e->cbLasEffect2->currentText(), "None");
  EXPECT_EQ(e->cbLasDirect2->currentText(), "None");
  EXPECT_EQ(e->cbEntDirect2->currentText(), "D0");
  EXPECT_EQ(e->Document().Layout().BlockCount, 1);
  EXPECT_EQ(e->RichEdit(1)->size(), QSize(1040, 30));
  EXPECT_TRUE(e->TextPanels[0]->isVisible());
  EXPECT_FALSE(e->TextPanels[1]->isVisible());
  EXPECT_FALSE(e->SBCheck->isVisible());
  EXPECT_FALSE(e->gbBlockInfo->isVisible());
  // The 1044-pixel panel reaches past the 776-pixel minimum: the window follows it, or the effect
  // bar where its captions reach further.
  EXPECT_EQ(e->WindowWidth, std::max(2 + 1044 + 10, e->EffectBarRight) + 10);
  // With an effect bar that ends at 1056 or before, the width comes to 2 + 1044 + 10 + 10 = 1066
  // pixels.
  EXPECT_EQ(e->size(), QSize(e->WindowWidth, e->WindowHeight));
  EXPECT_EQ(e->ePreview->text(), "100%");
  EXPECT_EQ(e->Imagetemp.size(), QSize(96, 32));
}

// The number of text colours is two to the power of the depth, up to the 16 labels there are:
// depth 2 shows 4 and depth 3 shows 8, while 8 and 24 both show all 16.
TEST_F(FormMessageTextTest, ThePaletteFollowsTheBoardsDepth) {
  const struct {
    int programType;
    int shown;
  } cases[] = {{2, 4}, {3, 8}, {8, 16}, {24, 16}};
  for (const auto& c : cases) {
    values_.programType = c.programType;
    auto e = Editor();
    int shown = 0;
    for (auto* l : e->FontLabels) shown += l->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, c.shown) << c.programType;
    // Index 3 is the last colour of the smallest palette, so it has to be there at every depth.
    EXPECT_EQ(e->BackLabels[3]->isVisible(), true);
  }
}

// The proposed name puts the height before the width, then the depth in two digits, then the width
// again: 6 wide, 2 high and depth 24 give "2x6-24B-N6F-". Depth 3 is padded to "03B".
TEST_F(FormMessageTextTest, SaveAsProposesTheBoardsNameAndACancelWritesNothing) {
  const struct {
    int width, height, type;
    const char* name;
  } cases[] = {{6, 2, 24, "2x6-24B-N6F-"}, {6, 2, 2, "2x6-02B-N6F-"}, {12, 1, 3, "1x12-03B-N12F-"}};
  for (const auto& c : cases) {
    values_.moduleWidth = c.width, values_.moduleHeight = c.height, values_.programType = c.type;
    choices_.clear();
    auto e = Editor();
    // Set by hand to show that Save As clears it even when the dialog is cancelled, as it is here
    // with savePath_ empty.
    e->ApplyTag = 1;
    Click(e->ToolButtonSaveAs);
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_EQ(choices_[0].proposedName, c.name);
    EXPECT_EQ(choices_[0].folder, PathOf("Data/Image"));
    EXPECT_EQ(e->ApplyTag, 0);
    EXPECT_EQ(e->Document().DocumentPath(), "Untitled.mtf");
  }
}

TEST_F(FormMessageTextTest, AMessageSavesAndLoadsWithItsColoursAndEffects) {
  auto e = Editor();
  Compose(*e, "AB", "12");
  Select(e->RichEdit(1), 1, 2);
  Click(e->BackLabels[3]);  // B on yellow
  // Setting the index from code does not raise Qt's activated signal, which a user's pick would,
  // so the handler is called directly on the next line.
  e->cbEntEffect2->setCurrentIndex(2);
  e->cbEntEffect2Click();
  EXPECT_EQ(e->cbEntDirect2->currentText(), "D5");  // the shift's default direction
  // Dropping the list down cuts it to the four directions of this effect. An index in the box is
  // then no longer a direction number, and for that reason D7 is looked up by its text.
  e->cbEntDirect2DropDown();
  EXPECT_EQ(e->cbEntDirect2->count(), 4);
  e->cbEntDirect2->setCurrentIndex(e->cbEntDirect2->findText("D7"));
  e->cbSpeed2->setCurrentIndex(4);
  savePath_ = PathOf("Data/Image/hello.txt");  // the extension is forced
  Click(e->ToolButtonSave);  // untitled: runs Save As
  const QString path = PathOf("Data/Image/hello.mtf");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(e->Document().DocumentPath(), path);
  EXPECT_EQ(e->Document().OpenedPath(), path);
  const QByteArray bytes = ReadFile("Data/Image/hello.mtf");
  // The first two bytes are the entry effect 2 and direction 7 picked above, so the direction is
  // stored by its number and not by its place in the shortened list. The 04 is the index of speed
  // "40".
  EXPECT_EQ(bytes.mid(32 + 89, 7).toHex(' '), "02 07 ff 00 01 04 01");  // exit "None" stores 255
  EXPECT_EQ(bytes.mid(32 + 13, 3).toHex(' '), "06 02 02");

  // A new window does the loading, so everything it shows must have come from the file.
  auto again = Editor();
  QString error;
  ASSERT_TRUE(again->LoadMessageFile(path, &error)) << error.toStdString();
  EXPECT_EQ(again->RichEdit(1)->toPlainText(), "AB");
  EXPECT_EQ(TFormMessageText::ColourDigits(*again->RichEdit(1)), "12");
  // Block 2 is the background layer: A was given no background and reads 0, B reads 3 from
  // BackLabels[3].
  EXPECT_EQ(TFormMessageText::ColourDigits(*again->RichEdit(2)), "03");
  EXPECT_EQ(again->cbEntEffect2->currentText(), "E2");
  EXPECT_EQ(again->cbEntDirect2->currentText(), "D7");
  EXPECT_EQ(again->cbLasEffect2->currentText(), "None");
  EXPECT_EQ(again->cbSpeed2->currentText(), "40");
  EXPECT_EQ(again->cbFontSize2->currentText(), "16");
  EXPECT_EQ(again->Document().DocumentPath(), path);
  // Save now writes in place.
  choices_.clear();
  // Loading has given the document a path, so this click must not reach the file hook. The list
  // was cleared because it still held the question from the first save.
  Click(again->ToolButtonSave);
  EXPECT_TRUE(choices_.empty());
}

// No background label is clicked here. The save itself has to fill the second layer with the same
// three characters, each in colour 0.
TEST_F(FormMessageTextTest, AnUntouchedBackgroundLayerIsSavedAsTheTextInTheGroundColour) {
  auto e = Editor();
  Compose(*e, "ABC", "123");
  savePath_ = PathOf("Data/Image/m.mtf");
  Click(e->ToolButtonSaveAs);
  EXPECT_EQ(e->RichEdit(2)->toPlainText(), "ABC");
  EXPECT_EQ(TFormMessageText::ColourDigits(*e->RichEdit(2)), "000");
}

// Follows one background layer while its text changes length: "22" for AB, "220" after C is added,
// and "2" once only A is left.
TEST_F(FormMessageTextTest, TheBackgroundLayerKeepsItsColoursByPosition) {
  auto e = Editor();
  Compose(*e, "AB", "11");
  Select(e->RichEdit(1), 0, 2);
  Click(e->BackLabels[2]);
  EXPECT_EQ(TFormMessageText::ColourDigits(*e->RichEdit(2)), "22");
  // The text grows: the old positions keep green, the new one is black.
  e->RichEdit(1)->setFocus();
  // AB is still selected from the colouring, and typing would replace it. Moving to the end drops
  // the selection, so C is appended.
  e->RichEdit(1)->moveCursor(QTextCursor::End);
  QTest::keyClicks(e->RichEdit(1), "C");
  // With nothing selected, the click on yellow colours no character and only brings the layer in
  // step with the text. That is why the result holds no 3.
  Select(e->RichEdit(1), 0, 0);
  Click(e->BackLabels[3]);
  EXPECT_EQ(TFormMessageText::ColourDigits(*e->RichEdit(2)), "220");
  // It shrinks: the surplus colours are dropped.
  e->RichEdit(1)->setPlainText("A");
  Select(e->RichEdit(1), 0, 0);
  Click(e->Label10);
  EXPECT_EQ(e->RichEdit(2)->toPlainText(), "A");
  EXPECT_EQ(TFormMessageText::ColourDigits(*e->RichEdit(2)), "2");
  EXPECT_EQ(e->BackLabels[0]->text(), "B");  // the caption picks black
}

// The caption beside the font colours works as a label of its own: it colours the selection with
// digit 1 and moves the "F" mark to that label.
TEST_F(FormMessageTextTest, TheCaptionLabelPicksRed) {
  auto e = Editor();
  e->RichEdit(1)->setPlainText("AB");
  Select(e->RichEdit(1), 0, 2);
  Click(e->laFontColor);
  EXPECT_EQ(TFormMessageText::ColourDigits(*e->RichEdit(1)), "11");
  EXPECT_EQ(e->FontLabels[1]->text(), "F");
}

TEST_F(FormMessageTextTest, TheSaveQuestionComesOnlyForAChangedText) {
  {
    auto e = Editor();
    e->RichEdit(1)->setPlainText(" ");
    // The flag is raised by hand so that the text counts as changed. Only the blank content can
    // then keep the question away.
    e->RichEdit(1)->document()->setModified(true);
    EXPECT_TRUE(e->close());  // a single blank: no question
    EXPECT_TRUE(services_.boxes.empty());
  }
  {
    auto e = Editor();
    Compose(*e, "AB", "11");
    // The answer has to be queued before the close that asks for it.
    services_.answers.enqueue(mrCancel);
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(e->isVisible());
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].buttonCount, 3);
    EXPECT_TRUE(services_.boxes[0].message.contains("Message01"));
    // Yes saves (through Save As) but keeps the window open: Apply was not pressed.
    savePath_ = PathOf("Data/Image/q.mtf");
    services_.answers.enqueue(mrYes);
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(QFile::exists(savePath_));
    EXPECT_TRUE(e->close());  // saved: no question any more
    EXPECT_EQ(services_.boxes.size(), 2u);
  }
}

// The document already has a name, so Save writes in place, straight over a good file. Comparing
// all the bytes shows that a failed write leaves that file whole.
TEST_F(FormMessageTextTest, ASaveThatFailsIsReportedAndTheOldFileStays) {
  auto e = Editor();
  Compose(*e, "AB", "11");
  savePath_ = PathOf("Data/Image/keep.mtf");
  Click(e->ToolButtonSaveAs);
  const QByteArray before = ReadFile("Data/Image/keep.mtf");
  ASSERT_FALSE(before.isEmpty());
  e->RichEdit(1)->setPlainText(QString(70000, 'x'));  // its rich text no longer fits a part
  Click(e->ToolButtonSave);
  EXPECT_EQ(ReadFile("Data/Image/keep.mtf"), before);
  ASSERT_FALSE(services_.boxes.empty());
  EXPECT_TRUE(services_.Logged("keep.mtf [FAIL]"));
  // The text must stay marked as changed after the failure, or closing the window would drop the
  // edits without a question.
  EXPECT_TRUE(e->RichEdit(1)->document()->isModified());
}

// The record holds values outside what the editor can show, and loading has to bring each to
// something usable: 0 blocks become 1, height multiple 3 becomes 1, and entry effect 40, beyond
// the 13 names, falls to the first item.
TEST_F(FormMessageTextTest, ALoadedRecordIsMadeSound) {
  render::TMessageFileContent content;
  content.Layout.BoardWidth = 6;
  content.Layout.BoardHeight = 2;
  content.Layout.ColorDepth = 2;
  content.Layout.BlockCount = 0;
  content.Layout.FormKind = 2;
  content.Layout.HeightMultiple = 3;
  // Names and items the lists lack.
  content.Layout.EntryEffect = 40, content.Layout.EntryDirection = 99;
  // Effect 7 is in the list and must be kept, while direction 99 is not, so only the direction
  // falls back.
  content.Layout.ExitEffect = 7, content.Layout.ExitDirection = 99;
  content.Layout.FontSizeIndex = 20, content.Layout.SpeedIndex = 20, content.Layout.HoldTimeIndex = 20;
  ASSERT_TRUE(render::WriteMessageFile(PathOf("Data/Image/odd.mtf"), content));
  auto e = Editor();
  ASSERT_TRUE(e->LoadMessageFile(PathOf("Data/Image/odd.mtf")));
  EXPECT_EQ(e->Document().Layout().BlockCount, 1);
  EXPECT_EQ(e->Document().Layout().HeightMultiple, 1);
  EXPECT_EQ(e->cbEntEffect2->currentIndex(), 0);
  EXPECT_EQ(e->cbLasEffect2->currentText(), "E7");
  EXPECT_EQ(e->cbLasDirect2->currentIndex(), 0);  // a direction the rebuilt list lacks: its first
  // Index 20 lies past the five speed texts and leaves the box with no choice, unlike the effect
  // boxes, which fall back to their first item.
  EXPECT_EQ(e->cbSpeed2->currentIndex(), -1);
}

// A load that fails must return before it touches the window: the text typed earlier is still
// there. The runner reports the same failure through loaded.
TEST_F(FormMessageTextTest, AMissingFileLoadsNothingAndCreatesNothing) {
  auto e = Editor();
  Compose(*e, "AB", "11");
  QString error;
  EXPECT_FALSE(e->LoadMessageFile(PathOf("Data/Image/none.mtf"), &error));
  EXPECT_FALSE(QFile::exists(PathOf("Data/Image/none.mtf")));
  EXPECT_EQ(e->RichEdit(1)->toPlainText(), "AB");
  const TEditorResult r = preview::RunMessageTextEditorOnFile(services_, settings_, PathOf("Data/Image/none.mtf"), nullptr);
  EXPECT_FALSE(r.loaded);
}

// A board is cut into slices of 80 modules and the last one takes the rest: 81 gives 80 + 1. An
// exact multiple ends on a full slice and not on an empty one, so 160 gives 2 slices with a last
// width of 80.
TEST_F(FormMessageTextTest, WideBoardsAreLaidOutInEightyModuleSlices) {
  const struct {
    int width;
    int slices, last;
  } cases[] = {{81, 2, 1}, {160, 2, 80}, {240, 3, 80}};
  for (const auto& c : cases) {
    values_.moduleWidth = c.width;
    auto e = Editor();
    EXPECT_EQ(e->Document().SliceCount(), c.slices) << c.width;
    EXPECT_EQ(e->Document().LastSliceWidth(), c.last) << c.width;
    EXPECT_EQ(e->Document().Layout().BlockCount, c.slices);
    EXPECT_EQ(e->RichEdit(1)->width(), 1280);
    // A module is 16 pixels wide, so the last block is 16 pixels for 81 modules and 1280 for 160.
    EXPECT_EQ(e->RichEdit(c.slices)->width(), c.last * 16);
    // Slices are stacked 32 rows apart: the third slice of the 240-module board starts at 64.
    EXPECT_EQ(e->Document().Layout().Blocks[size_t(c.slices - 1)].Y, 32 * (c.slices - 1));
    EXPECT_FALSE(e->UpDownPreviewCnt->isEnabled());
    EXPECT_EQ(e->Zoom(), 1);
    EXPECT_EQ(e->ImagePreview->width(), 1280);
  }
}

TEST_F(FormMessageTextTest, ApplyClosesAndTheRunnerGivesTheFile) {
  savePath_ = PathOf("Data/Image/new.mtf");
  const TEditorResult r = preview::RunMessageTextEditorOnFile(services_, settings_, QString(), nullptr,
                                                              [this](TFormMessageText& e) {
                                                                // The runner returns only once the window has
                                                                // closed, so the clicks are posted to run from its
                                                                // event loop. Naming the editor as the timer's
                                                                // context drops them if it is destroyed first.
                                                                QTimer::singleShot(0, &e, [&e] {
                                                                  Compose(e, "X", "3");
                                                                  // Saving before Apply leaves nothing unsaved, so
                                                                  // Apply asks no question and no answer needs to be
                                                                  // queued.
                                                                  Click(e.ToolButtonSaveAs);
                                                                  Click(e.SBCheck);
                                                                });
                                                              });
  EXPECT_TRUE(r.loaded);
  EXPECT_TRUE(r.applied);
  EXPECT_EQ(r.currentFile, PathOf("Data/Image/new.mtf"));
}

// Save As takes the new name only once its file is written: after a failed write the document
// keeps the file it had, so the next Save and Apply hand on that one; and a save the question
// starts that fails keeps the window open with the edits.
TEST_F(FormMessageTextTest, ASaveAsThatFailsKeepsTheFileTheDocumentHad) {
  const QString kept = PathOf("Data/Image/kept.mtf");
  const QString lost = PathOf("Data/Image/no such folder/lost.mtf");
  // The new file cannot be made (its folder is not there), or the disk is full while it is written.
  for (const bool fullDisk : {false, true}) {
    SCOPED_TRACE(fullDisk ? "a full disk" : "a folder that is not there");
    const QString failing = fullDisk ? PathOf("Data/Image/full.mtf") : lost;
    auto e = Editor();
    Compose(*e, "AB", "11");
    savePath_ = kept;
    Click(e->ToolButtonSaveAs);
    ASSERT_TRUE(QFile::exists(kept));
    const QString caption = e->windowTitle();
    // A further edit after the good save sets the changed flag again, so the check below can tell
    // whether the failed save cleared it.
    Compose(*e, "C", "2");
    savePath_ = failing;
    {
      // The write failure lasts only as long as this block, which must end before the later Save,
      // because that one is expected to succeed.
      std::optional<TInjectedWriteFailure> full;
      if (fullDisk) full.emplace(TInjectedWriteFailure::TCall::Write, ENOSPC);
      Click(e->ToolButtonSaveAs);
    }
    EXPECT_TRUE(services_.Logged(QFileInfo(failing).fileName() + " [FAIL]"));
    EXPECT_EQ(e->Document().DocumentPath(), kept);
    EXPECT_EQ(e->Document().OpenedPath(), kept);
    EXPECT_EQ(e->windowTitle(), caption);
    EXPECT_TRUE(e->RichEdit(1)->document()->isModified());
    // Save writes the document's own file, not the one that failed.
    choices_.clear();
    Click(e->ToolButtonSave);
    EXPECT_TRUE(choices_.empty());
    EXPECT_FALSE(e->RichEdit(1)->document()->isModified());
    // Also holds for the full disk: the broken write may not leave a partial file under the new
    // name.
    EXPECT_FALSE(QFile::exists(failing));
  }
  // Apply after a failed Save As on the item's file: the caller gets that file.
  savePath_ = lost;
  services_.answers.enqueue(mrNo);  // the question at Apply: the edits go unsaved
  TEditorResult r = preview::RunMessageTextEditorOnFile(services_, settings_, kept, nullptr, [](TFormMessageText& e) {
    QTimer::singleShot(0, &e, [&e] {
      Compose(e, "D", "3");
      Click(e.ToolButtonSaveAs);
      Click(e.SBCheck);
    });
  });
  EXPECT_TRUE(r.applied);
  EXPECT_EQ(r.currentFile, kept);
  // Apply on a new message whose save fails: the window stays until a save succeeds.
  const QString good = PathOf("Data/Image/good.mtf");
  bool stayed = false;
  r = preview::RunMessageTextEditorOnFile(services_, settings_, QString(), nullptr, [&](TFormMessageText& e) {
    QTimer::singleShot(0, &e, [&] {
      Compose(e, "E", "1");
      savePath_ = lost;
      services_.answers.enqueue(mrYes);
      Click(e.SBCheck);
      // Noted inside the callback because the window is gone by the time the runner returns.
      stayed = e.isVisible();
      savePath_ = good;
      services_.answers.enqueue(mrYes);
      // If the first Apply had closed the window, clicking its hidden button would add a second,
      // misleading failure.
      if (e.isVisible()) Click(e.SBCheck);
    });
  });
  EXPECT_TRUE(stayed) << "Apply closed the window after its save failed";
  EXPECT_TRUE(r.applied);
  EXPECT_EQ(r.currentFile, good);
  EXPECT_TRUE(QFile::exists(good));
  EXPECT_FALSE(QFile::exists(lost));
}

TEST_F(FormMessageTextTest, Screenshot) {
  for (const char* language : {"korea", "english"}) {
    // The texts are set before the window is made, since the length of its captions decides how
    // far the effect bar reaches.
    UseLanguage(language);
    values_.programType = 24;
    values_.fontCheck1 = true;  // letters in a Windows font: no board font files here
    values_.fontName11 = "Arial";
    values_.previewTextZoom = 2;
    auto e = Editor();
    // The button is hidden in a window opened without the runner, so it is shown here to appear in
    // the picture.
    e->SBCheck->show();
    Compose(*e, "HELLO", "12345");
    e->SBPreviewClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    // The effect bar's last box lies inside the window, whatever its captions' lengths.
    EXPECT_LE(e->cbDelay2->geometry().right(), e->width()) << language;
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    // Without the variable the test still checks the layout in both languages and only skips
    // writing the pictures.
    if (folder.isEmpty()) continue;
    EXPECT_TRUE(e->grab().save(QString::fromLocal8Bit(folder) + "/message-text-editor-" + language + ".png"));
  }
}

}  // namespace
