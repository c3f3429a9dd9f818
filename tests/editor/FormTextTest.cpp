// The text editor window offscreen: geometry and form kinds, controls by depth, formatting,
// the save question, file commands with a round trip, block moves, symbols and Painter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>

#include "TextEditorFixture.h"
#include "platform/FontSubstitution.h"
#include "platform/Rtf.h"
#include "platform/WholeFileWriter.h"
#include "render/TextDataFile.h"
#include "support/CaptionChecks.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "support/Screenshots.h"
#include "appcore/ui/FormMessage.h"
#include "editor/FormFullColor.h"

using namespace render;

namespace {

// Types text as an operator would: ASCII by keys, everything else committed by the input method
// (as Hangul arrives from the Korean input method).
void TypeText(QTextEdit* edit, const QString& text) {
  // Goes by UTF-16 units. Hangul syllables and the telephone sign take one unit each; a character
  // outside the basic plane would be committed as two halves, so the texts here must stay within
  // it.
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(edit, QString(c));
      continue;
    }
    QInputMethodEvent commit;
    commit.setCommitString(QString(c));
    QApplication::sendEvent(edit, &commit);
  }
}

// Tests compare this text rather than toPlainText, so expected values follow the line and
// character rules of RichEditText.
QString TextOf(QTextEdit* edit) { return platform::RichEditText(*edit->document()); }

// textCursor returns a copy, so the selection takes effect when the cursor is set back.
void SelectAll(QTextEdit* edit) {
  QTextCursor c = edit->textCursor();
  c.select(QTextCursor::Document);
  edit->setTextCursor(c);
}

// The anchor stays at from and the caret ends at to. With both equal nothing is selected and the
// caret just moves, which some tests use.
void SelectRange(QTextEdit* edit, int from, int to) {
  QTextCursor c = edit->textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  edit->setTextCursor(c);
}

// Pastes text with the keys an operator uses.
void PasteText(QTextEdit* edit, const QString& text) {
  // This replaces the content of the application-wide clipboard, so a test that checks the
  // clipboard must not paste through here. A selection in the edit is replaced by the pasted text.
  QApplication::clipboard()->setText(text);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Counts the bytes of the written rich text, markup included, so the result is larger than the
// number of letters.
int RichTextBytes(QTextEdit* edit) { return static_cast<int>(platform::WriteRtf(*edit->document()).size()); }

// Replaces the text by one whose rich text is exactly bytes long: every pasted letter adds a byte.
void FillToRichTextBytes(QTextEdit* edit, int bytes) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  PasteText(edit, "x");
  // What the markup takes around a single letter. If "x" alone gave 200 bytes, the frame would be
  // 199, and a target of 1000 bytes would need 801 letters. The target must be larger than the
  // frame.
  const int frame = RichTextBytes(edit) - 1;
  QString text;
  while (text.size() < bytes - frame) text += QStringLiteral("long text ");
  // The loop adds ten letters at a time and may pass the target by up to nine; the cut makes the
  // length exact.
  text.truncate(bytes - frame);
  // Selects the "x" so that the paste replaces it; otherwise its byte would come on top.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  PasteText(edit, text);
}

// The format of character i (the one after position i).
QTextCharFormat FormatAt(QTextEdit* edit, int i) {
  // QTextCursor::charFormat gives the format of the character before the cursor, hence i + 1. The
  // cursor is a separate one, so the selection in the editor stays as the test left it.
  QTextCursor c(edit->document());
  c.setPosition(i + 1);
  return c.charFormat();
}

}  // namespace

// --- Geometry and form kinds ---

TEST_F(TTextEditorTest, WindowWidthFollowsTheBoard) {
  // The wide boards follow board pixels times zoom plus 90: 48 modules are 768 pixels, giving 858
  // at zoom 1 and 1626 at zoom 2, and 80 modules give 1370. The 6-module board would need far less
  // than that and is held at 776 or 920 instead.
  struct TCase {
    int modules;
    int depth;
    int zoom;
    int width;
  };
  for (const TCase c : {TCase{6, 2, 1, 776}, TCase{6, 8, 2, 920}, TCase{48, 2, 1, 858}, TCase{48, 2, 2, 1626},
                        TCase{80, 3, 1, 1370}}) {
    // Set before the editor is made, because the window is expected to open with this zoom.
    values_.previewTextZoom = c.zoom;
    auto editor = MakeEditor(c.modules, 2, c.depth);
    EXPECT_EQ(editor->LayoutWidth, c.width) << c.modules << " modules, zoom " << c.zoom;
    EXPECT_EQ(editor->width(), editor->LayoutWidth);
    EXPECT_EQ(editor->height(), editor->LayoutHeight);
    // A module is 16 pixels square, so two rows of modules are 32 pixels high before zooming.
    EXPECT_EQ(editor->PreviewBitmap().size(), QSize(c.modules * 16 * c.zoom, 32 * c.zoom));
  }
}

TEST_F(TTextEditorTest, WideBoardIsEditedInSlices) {
  // Zoom 2 is asked for on purpose: the sliced board must come down to zoom 1 and lock the zoom
  // spinner and block input.
  values_.previewTextZoom = 2;
  auto editor = MakeEditor(200, 2, 8);
  // 200 modules are cut into slices of 80, 80 and 40. At 16 pixels a module that makes widths of
  // 1280, 1280 and 640, and the slices lie 32 rows apart in the layout.
  EXPECT_EQ(editor->SliceCount, 3);
  EXPECT_EQ(editor->LastSliceWidth, 40);
  EXPECT_EQ(editor->Layout.BlockCount, 3);
  EXPECT_EQ(editor->Layout.SplitSize, 80);
  EXPECT_EQ(editor->Zoom(), 1);
  EXPECT_FALSE(editor->UpDownPreviewCnt->isEnabled());
  EXPECT_FALSE(editor->cbBlockCnt->isEnabled());
  const int widths[] = {1280, 1280, 640};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(editor->Layout.Blocks[n - 1].Width, widths[n - 1]) << n;
    EXPECT_EQ(editor->Layout.Blocks[n - 1].Y, (n - 1) * 32) << n;
    EXPECT_EQ(editor->RichEdit(n)->width(), widths[n - 1]) << n;
    EXPECT_FALSE(editor->TextPanelOf(n)->isHidden()) << n;
  }
  // The preview stacks the slices; past the board the last row is yellow.
  EXPECT_EQ(editor->PreviewBitmap().size(), QSize(1280, 96));
  // Row 80 lies in the third slice, which covers rows 64 to 95 and holds just 640 pixels of board.
  // So column 1000 is past its end, while column 600 is still board.
  EXPECT_EQ(editor->PreviewBitmap().pixelColor(1000, 80), QColor(Qt::yellow));
  EXPECT_NE(editor->PreviewBitmap().pixelColor(600, 80), QColor(Qt::yellow));
}

TEST_F(TTextEditorTest, LeftRightSplitHalvesTheBoard) {
  auto editor = MakeEditor(10, 2, 8);
  editor->rgColDiv->setChecked(true);
  EXPECT_EQ(editor->Layout.FormKind, FormKindHoriSplit);
  // The split size counts modules: 5 of the 10, which is 80 of the board's 160 pixels for each
  // half.
  EXPECT_EQ(editor->Layout.SplitSize, 5);
  EXPECT_EQ(editor->Layout.BlockCount, 2);
  const TTextBlockInfo& b1 = editor->Layout.Blocks[0];
  const TTextBlockInfo& b2 = editor->Layout.Blocks[1];
  EXPECT_EQ(QRect(b1.X, b1.Y, b1.Width, b1.Height), QRect(0, 0, 80, 32));
  EXPECT_EQ(QRect(b2.X, b2.Y, b2.Width, b2.Height), QRect(80, 0, 80, 32));
  // Changing the form kind leaves the text unnamed, so the caption keeps the default name.
  EXPECT_EQ(editor->CaptionFileName, "Untitled.rtf");
  EXPECT_TRUE(editor->windowTitle().endsWith(" - Untitled.rtf"));
}

TEST_F(TTextEditorTest, TopBottomSplitByBoardHeight) {
  // The upper part can take 1 or 2 of the 3 module rows, which leaves at least one for the lower
  // part. A board one module high has nothing to divide, so the choice is hidden.
  auto three = MakeEditor(6, 3, 8);
  three->rgRowDiv->setChecked(true);
  EXPECT_EQ(three->Layout.FormKind, FormKindVertSplit);
  EXPECT_EQ(three->Layout.SplitSize, 1);
  EXPECT_EQ(three->UpDownSize->maximum(), 2);
  auto one = MakeEditor(6, 1, 8);
  EXPECT_TRUE(one->rgRowDiv->isHidden());
}

TEST_F(TTextEditorTest, ControlsByColourDepth) {
  struct TCase {
    int depth;
    size_t text;
    size_t back;
  };
  // Up to depth 3 there is one field per colour for both text and background. From depth 8 on the
  // text has 16 fields and the background a single one.
  for (const TCase c : {TCase{2, 4, 4}, TCase{3, 8, 8}, TCase{8, 16, 1}, TCase{24, 16, 1}}) {
    auto editor = MakeEditor(6, 2, c.depth);
    EXPECT_EQ(editor->TextColourFields.size(), c.text) << c.depth;
    EXPECT_EQ(editor->BackColourFields.size(), c.back) << c.depth;
  }
}

TEST_F(TTextEditorTest, SymbolButtonOnlyForKorean) {
  // The language name is compared with its case here: "korea" brings the symbol button and "Korea"
  // does not.
  for (const auto& [language, shown] : {std::pair{"korea", true}, std::pair{"Korea", false}, std::pair{"english", false}}) {
    UseLanguage(language);
    auto editor = MakeEditor(6, 2, 2);
    EXPECT_EQ(!editor->ToolButtonSymbol->isHidden(), shown) << language;
  }
  // For the starting face, unlike the symbol button, "Korea" does give the Korean font.
  UseLanguage("Korea");
  EXPECT_EQ(MakeEditor(6, 2, 2)->FontName->currentText(), QString::fromUtf8("굴림체"));
  UseLanguage("Japan");
  EXPECT_EQ(MakeEditor(6, 2, 2)->FontName->currentText(), "MS PGothic");
}

// A width multiple of 4 makes the block 4 x 96 = 384 pixels wide and forces the preview to 100%.
// The chosen zoom must not be lost by that: it returns as soon as the multiple goes back to 1.
TEST_F(TTextEditorTest, MultiplesOfFourSetZoomOneAndExcludeEachOther) {
  values_.previewTextZoom = 2;
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->UpDownCnt->setValue(4);
  EXPECT_EQ(editor->Zoom(), 1);
  EXPECT_EQ(editor->ePreview->text(), "100%");
  EXPECT_FALSE(editor->UpDownCnt2->isEnabled());
  EXPECT_EQ(editor->Layout.WidthMultiple, 4);
  EXPECT_EQ(editor->Layout.Blocks[0].Width, 4 * 96);
  editor->UpDownCnt->setValue(1);
  EXPECT_EQ(editor->Zoom(), 2);
  // The second multiple locks out the first one and the left/right split, just as the first one
  // locked out the second above.
  editor->UpDownCnt2->setValue(2);
  EXPECT_FALSE(editor->rgColDiv->isEnabled());
  EXPECT_FALSE(editor->UpDownCnt->isEnabled());
}

// --- Formatting ---

TEST_F(TTextEditorTest, FontSizeIsKeptBetween1And1638) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "abc");
  struct TCase {
    QString typed;
    QString shown;
    double size;
  };
  // The order counts. "24" sets the size that the last three entries must leave alone: zero,
  // nothing and letters stay in the box as typed but do not change the text.
  for (const TCase& c : {TCase{"2000", "1638", 1638}, TCase{"-5", "1", 1}, TCase{"24", "24", 24}, TCase{"0", "0", 24},
                         TCase{"", "", 24}, TCase{"abc", "abc", 24}}) {
    SelectAll(edit);
    // Setting the text stands for typing; the size is expected to be applied at once, without
    // Enter.
    editor->FontSize->setText(c.typed);
    EXPECT_EQ(editor->FontSize->text(), c.shown) << c.typed.toStdString();
    EXPECT_EQ(FormatAt(edit, 1).fontPointSize(), c.size) << c.typed.toStdString();
  }
}

// The button's state must be read from the selection, not from the number of presses. Two separate
// plain ranges are made bold one after the other, then the first is visited again.
TEST_F(TTextEditorTest, StyleButtonsFollowTheSelection) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "abcdef");
  SelectRange(edit, 0, 2);
  EXPECT_FALSE(editor->ToolButtonBold->isChecked());
  QTest::mouseClick(editor->ToolButtonBold, Qt::LeftButton);
  EXPECT_GE(FormatAt(edit, 0).fontWeight(), QFont::Bold);
  // Another plain selection: the press makes it bold too (a counter would have removed bold).
  SelectRange(edit, 3, 5);
  EXPECT_FALSE(editor->ToolButtonBold->isChecked());
  QTest::mouseClick(editor->ToolButtonBold, Qt::LeftButton);
  EXPECT_GE(FormatAt(edit, 3).fontWeight(), QFont::Bold);
  // Back on a bold selection the button shows it, and a press removes it.
  SelectRange(edit, 0, 2);
  EXPECT_TRUE(editor->ToolButtonBold->isChecked());
  QTest::mouseClick(editor->ToolButtonBold, Qt::LeftButton);
  // Checks both ranges, as removing bold from the first must not reach into the second.
  EXPECT_LT(FormatAt(edit, 0).fontWeight(), QFont::Bold);
  EXPECT_GE(FormatAt(edit, 3).fontWeight(), QFont::Bold);

  // Covers the bold and the plain parts together, so both styles must be added over mixed formats
  // and one must not undo the other.
  SelectRange(edit, 0, 6);
  QTest::mouseClick(editor->ToolButtonItalic, Qt::LeftButton);
  QTest::mouseClick(editor->ToolButtonUnderline, Qt::LeftButton);
  EXPECT_TRUE(FormatAt(edit, 4).fontItalic());
  EXPECT_TRUE(FormatAt(edit, 4).fontUnderline());
}

// The strip's size box applies its text to the selection when it changes. When the caret moves,
// the program changes that same box, and this must not be taken for an entry by the operator and
// written into the document.
TEST_F(TTextEditorTest, MovingTheCaretOnlyRefreshesTheStrip) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  SelectRange(edit, 0, 1);
  editor->FontSize->setText("30");
  // The typing and the size change above marked the document as changed. Clearing the mark and
  // keeping a copy of the rich text lets the checks below see just what the caret moves do.
  edit->document()->setModified(false);
  const QByteArray before = platform::WriteRtf(*edit->document());
  // Selecting the enlarged "a" must show 30, and the caret after the untouched "b" must show the
  // starting size 9.
  SelectRange(edit, 0, 1);
  EXPECT_EQ(editor->FontSize->text(), "30");
  SelectRange(edit, 2, 2);
  EXPECT_EQ(editor->FontSize->text(), "9");
  EXPECT_EQ(platform::WriteRtf(*edit->document()), before);
  EXPECT_FALSE(edit->document()->isModified());
}

// With the board's own font the free size box gives way to a list of pixel heights, and bold and
// alignment have no effect.
TEST_F(TTextEditorTest, BoardFontDisablesStylesAndUsesBoardSizes) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  editor->cbBoardFont->setChecked(true);
  EXPECT_EQ(editor->Layout.Blocks[0].ProtocolFont, 1);
  EXPECT_FALSE(editor->cbFontSize->isHidden());
  EXPECT_TRUE(editor->FontSize->isHidden());
  SelectAll(edit);
  // Calls the handler itself, so the refusal is checked there too and does not rest on a disabled
  // button swallowing the click.
  editor->ToolButtonBoldClick();
  editor->ToolButtonAlignCenter->click();
  EXPECT_LT(FormatAt(edit, 0).fontWeight(), QFont::Bold);
  EXPECT_FALSE(edit->alignment() & Qt::AlignHCenter);
  SelectAll(edit);
  editor->cbFontSize->setCurrentIndex(2);  // 20 pixels
  // The list speaks of pixels while the text stores points: 20 pixels are stored as 12 points.
  EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), 12);
  // 70 is above the largest board size, so the entry is corrected to 64, which is stored as 34
  // points.
  editor->cbFontSize->setEditText("70");
  EXPECT_EQ(editor->cbFontSize->currentText(), "64");
  EXPECT_EQ(FormatAt(edit, 0).fontPointSize(), 34);
}

TEST_F(TTextEditorTest, TypingAfterAPreviewKeepsTheBlocksFormat) {
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);  // runs the page preview, which moves block 1's caret
  editor->SBPreviewClick();
  QTest::keyClicks(editor->RichEdit(1), "ab");
  // Red at 9 points is the format a fresh block types with. A caret moved by the preview could
  // lose it, as an empty document has no character to take the format from.
  EXPECT_EQ(FormatAt(editor->RichEdit(1), 0).foreground().color(), QColor(Qt::red));
  EXPECT_EQ(FormatAt(editor->RichEdit(1), 0).fontPointSize(), 9);
}

// The three alignment buttons exclude each other, so choosing one must also release the one before
// it.
TEST_F(TTextEditorTest, AlignmentButtonsSetTheParagraph) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  editor->ToolButtonAlignRight->click();
  EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
  EXPECT_FALSE(editor->ToolButtonAlignLeft->isChecked());
  editor->ToolButtonAlignCenter->click();
  EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
  EXPECT_FALSE(editor->ToolButtonAlignRight->isChecked());
}

TEST_F(TTextEditorTest, FontListCarriesCharsets) {
  auto editor = MakeEditor(6, 2, 8);
  ASSERT_GT(editor->FontName->count(), 0);
  const int nanum = editor->FontName->findText("NanumGothic");
  ASSERT_GE(nanum, 0) << "fonts-nanum is installed";
  // Each entry of the list carries the charset number of its face as item data. Applying the face
  // must store that number in the text next to the family name.
  EXPECT_EQ(editor->FontName->itemData(nanum).toInt(), 129);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  SelectAll(edit);
  // Setting the index from code does not emit activated, the signal of a choice made by the user,
  // so the face is applied by an explicit call.
  editor->FontName->setCurrentIndex(nanum);
  editor->ApplyFontName();
  EXPECT_EQ(FormatAt(edit, 0).property(CharsetProperty).toInt(), 129);
  EXPECT_EQ(FormatAt(edit, 0).fontFamilies().toStringList().value(0), "NanumGothic");
}

// The face list names each installed family once, by its bare name, as the font window does: a
// family that several foundries supply ("C059 [UKWN]" and "C059 [urw]") is the one entry "C059",
// and that name is what a chosen face stores with the text.
TEST_F(TTextEditorTest, TheFaceListNamesFamiliesWithoutFoundryTags) {
  auto editor = MakeEditor(6, 2, 8);
  // Reads the box anew on each call, so it can be used before and after the refill.
  const auto listed = [&] {
    QStringList faces;
    for (int i = 0; i < editor->FontName->count(); ++i) faces << editor->FontName->itemText(i);
    return faces;
  };
  EXPECT_EQ(listed(), platform::InstalledFaceNames());
  // Puts a fixed list in place of the installed fonts, so the result does not depend on the
  // machine. It is out of order and names C059 twice, which shows both the sorting and the
  // merging.
  editor->fontFamilies = [] { return QStringList{"NanumGothic", "C059 [UKWN]", "C059 [urw]", "DejaVu Sans"}; };
  editor->FillFontNames();
  EXPECT_EQ(listed(), (QStringList{"C059", "DejaVu Sans", "NanumGothic"}));
  // After sorting NanumGothic is third, and it must still carry its own charset, not that of its
  // former place in the list.
  EXPECT_EQ(editor->FontName->itemData(2).toInt(), 129);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  SelectAll(edit);
  editor->FontName->setCurrentIndex(0);
  editor->ApplyFontName();
  EXPECT_EQ(FormatAt(edit, 0).fontFamilies().toStringList().value(0), "C059");
}

// On a 2-bit board each colour has its own label. The letter F marks the label of the text colour
// in use and B that of the background, so a click must change the text, the mark and the colour
// sample together.
TEST_F(TTextEditorTest, ColourLabelsColourTheSelection) {
  auto editor = MakeEditor(6, 2, 2);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  SelectAll(edit);
  TColourField* green = editor->TextColourFields[2];
  ASSERT_EQ(green->objectName(), "laFGreen");
  QTest::mouseClick(green, Qt::LeftButton);
  EXPECT_EQ(FormatAt(edit, 0).foreground().color(), QColor(0, 255, 0));
  EXPECT_EQ(green->text(), "F");
  EXPECT_EQ(editor->laFontColor->Colour(), QColor(0, 255, 0));
  TColourField* yellowBack = editor->BackColourFields[3];
  QTest::mouseClick(yellowBack, Qt::LeftButton);
  // A background click goes to the whole block: both the edit and the layout record that is saved
  // must take the colour.
  EXPECT_EQ(editor->EditorColour(1), QColor(255, 255, 0));
  EXPECT_EQ(editor->Layout.Blocks[0].Red, 255);
  EXPECT_EQ(yellowBack->text(), "B");
  // On 2-colour boards a red block background marks the red label only.
  editor->MarkBackgroundColor(0xFF);
  EXPECT_EQ(editor->BackColourFields[1]->text(), "B");
  EXPECT_EQ(editor->BackColourFields[3]->text(), "");
}

TEST_F(TTextEditorTest, PickerColoursTextOn256ColourBoards) {
  auto editor = MakeEditor(6, 2, 8);
  QTextEdit* edit = editor->RichEdit(1);
  QTest::keyClicks(edit, "ab");
  SelectAll(edit);
  // The click below opens the picker as a modal dialog and returns after it is closed. The timer
  // is therefore set first and fires inside the dialog's own event loop, where it chooses a colour
  // and presses OK.
  QTimer::singleShot(0, [&] {
    ASSERT_NE(editor->ColorPickerForm, nullptr);
    QTest::mouseClick(editor->ColorPickerForm->sbBColor[1], Qt::LeftButton);
    editor->ColorPickerForm->BOkClick();
  });
  QTest::mouseClick(editor->laFontColor, Qt::LeftButton);
  // The pointer is set while the picker is open and must be null again afterwards, so that nothing
  // uses a dialog that is gone.
  EXPECT_EQ(editor->ColorPickerForm, nullptr);
  EXPECT_EQ(FormatAt(edit, 0).foreground().color(), QColor(159, 63, 0));
}

// --- The save question ---

TEST_F(TTextEditorTest, NoQuestionWhileNothingChanged) {
  // New, focus, a caret move and a new form kind are all actions that could raise the question.
  // The message boxes are collected in services_.boxes, so an empty list proves that none did.
  auto editor = MakeEditor(6, 2, 8);
  editor->NNewClick();
  editor->RichEdit(1)->setFocus();
  SelectRange(editor->RichEdit(1), 0, 0);
  editor->rgColDiv->setChecked(true);
  EXPECT_TRUE(services_.boxes.empty());
}

// Just the second block is changed here; a check of the first or the active block alone would miss
// it and lose the text.
TEST_F(TTextEditorTest, QuestionWheneverAnyBlockChanged) {
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  ASSERT_EQ(editor->Layout.BlockCount, 2);
  QTest::keyClicks(editor->RichEdit(2), "second only");
  // Answers are queued before the action that asks, because the box is answered while the click is
  // still running.
  services_.answers.enqueue(mrNo);
  editor->NNewClick();
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nWill you save?\r\n");
  EXPECT_EQ(services_.boxes[0].buttonCount, 3);
  EXPECT_EQ(services_.boxes[0].firstCaption, "Yes");
  // The width counts the 14 characters of the sentence plus 4, which is 18; the line breaks around
  // it are left out.
  EXPECT_EQ(services_.boxes[0].widthChars, QString("Will you save?").size() + 4);
  EXPECT_EQ(TextOf(editor->RichEdit(2)), "");  // No: New went on
}

TEST_F(TTextEditorTest, CancelStopsNewAndClearsTheApplyMark) {
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "keep");
  // Stands for an Apply already under way. After Cancel the mark must be gone, or the caller would
  // take the text as applied.
  editor->ApplyTag = 1;
  services_.answers.enqueue(mrCancel);
  editor->NNewClick();
  EXPECT_EQ(TextOf(editor->RichEdit(1)), "keep");
  EXPECT_EQ(editor->ApplyTag, 0);
}

TEST_F(TTextEditorTest, YesWithCancelledSaveAsKeepsTheText) {
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "keep");
  services_.answers.enqueue(mrYes);
  // An empty name is how the fixture plays a cancelled file dialog. Yes followed by that cancel
  // must count as a Cancel of the whole action, since nothing was saved.
  saveAnswers_.enqueue(QString());  // the name dialog is cancelled
  editor->NNewClick();
  EXPECT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(TextOf(editor->RichEdit(1)), "keep");
  EXPECT_TRUE(QDir(settings_.ImageDir).entryList(QDir::Files).isEmpty());
  // Closing asks the same; after the cancelled dialog the editor stays open.
  editor->show();
  // No file name is queued this time; the editor staying open shows that an empty queue also acts
  // as a cancelled dialog.
  services_.answers.enqueue(mrYes);
  editor->close();
  EXPECT_TRUE(editor->isVisible());
  services_.answers.enqueue(mrNo);
  editor->close();
  EXPECT_FALSE(editor->isVisible());
}

// The form kind changes after the question is answered, so Cancel must leave both the layout and
// the text as they were.
TEST_F(TTextEditorTest, CancelledQuestionKeepsTheFormKind) {
  auto editor = MakeEditor(10, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "text");
  services_.answers.enqueue(mrCancel);
  editor->rgColDiv->setChecked(true);
  EXPECT_EQ(editor->Layout.FormKind, FormKindBasic);
  EXPECT_EQ(TextOf(editor->RichEdit(1)), "text");
}

// Layout changes ask as text changes do; what only selects or looks asks nothing.
TEST_F(TTextEditorTest, LayoutChangesAskBeforeTheyAreDropped) {
  QImage picture(32, 16, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(settings_.ImageDir + "/back.bmp"));
  // Each case acts on an editor whose text and layout have just been saved, so any question that
  // follows comes from that act alone.
  struct TCase {
    const char* name;
    std::function<void(TFormText&)> act;
    bool asks;
  };
  const TCase cases[] = {
      {"drag an outline",
       [](TFormText& e) {
         // The press fixes the point where the outline is held, and the move with the left button
         // down carries it 20 pixels to the right. A press alone, further down, must not count as
         // a change.
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
         e.ImageDivMouseDown(0, &press);
         QMouseEvent move(QEvent::MouseMove, QPointF(25, 5), QPointF(25, 5), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
         e.ImageDivMouseMove(0, &move);
       },
       true},
      {"position spinner", [](TFormText& e) { e.udYPos->stepBy(1); }, true},
      {"size spinner", [](TFormText& e) { e.udWidth->stepBy(-8); }, true},
      {"block count", [](TFormText& e) { e.sbBlockCnt->Step(1); }, true},
      {"width multiple", [](TFormText& e) { e.UpDownCnt->stepBy(1); }, true},
      {"background picture",
       [this](TFormText& e) {
         openAnswers_.enqueue(settings_.ImageDir + "/back.bmp");
         e.SBBGImagePathClick();
       },
       true},
      {"picture fit", [](TFormText& e) { e.rgOriginal->click(); }, true},
      {"press on an outline",
       [](TFormText& e) {
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
         e.ImageDivMouseDown(1, &press);
       },
       false},
      {"block button", [](TFormText& e) { e.BlockButton(2)->setChecked(true); }, false},
      {"preview", [](TFormText& e) { e.SBPreviewClick(); }, false},
  };
  for (const TCase& c : cases) {
    services_.boxes.clear();
    auto editor = MakeEditor(6, 2, 8);
    // Everything the cases use is switched on before the save: block input, the background picture
    // and the outlines. Switching it on later would itself be an unsaved change and hide what the
    // act does.
    editor->cbQuality->setChecked(true);
    editor->cbBGImageOpen->setChecked(true);
    editor->cbBlockCnt->setChecked(true);
    editor->SBTextCheckClick();  // shows the outlines
    saveAnswers_.enqueue(settings_.ImageDir + "/layout.dat");
    ASSERT_TRUE(editor->NSaveAsClick()) << c.name;
    // The starting point must be clean, otherwise a case would pass for the wrong reason.
    ASSERT_FALSE(editor->HasUnsavedChanges()) << c.name;

    c.act(*editor);
    // A copy, taken after the act and before the question, so that the layout can be compared byte
    // by byte once New has been cancelled.
    const TTextLayoutRecord changed = editor->Layout;
    services_.answers.enqueue(mrCancel);
    editor->NNewClick();
    ASSERT_EQ(services_.boxes.size(), c.asks ? 1u : 0u) << c.name;
    if (!c.asks) continue;
    // Cancel: New does not go on and the layout is as the operator left it.
    EXPECT_EQ(editor->Layout.Serialize(), changed.Serialize()) << c.name;
    EXPECT_TRUE(editor->cbQuality->isChecked()) << c.name;
    // Once saved, New goes on without asking.
    ASSERT_TRUE(editor->NSaveClick()) << c.name;
    editor->NNewClick();
    // Still the one box from the cancelled New; a second one would mean that saving did not clear
    // the change.
    EXPECT_EQ(services_.boxes.size(), 1u) << c.name;
    // New switches Advanced Edit off again, which proves that it really ran this time.
    EXPECT_FALSE(editor->cbQuality->isChecked()) << c.name;
  }
}

TEST_F(TTextEditorTest, OpeningAfterALayoutChangeAsksAndOpenedTextAsksNothing) {
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  saveAnswers_.enqueue(settings_.ImageDir + "/layout.dat");
  ASSERT_TRUE(editor->NSaveAsClick());
  // Moves the first block after the save, so the layout on screen differs from the one in the file
  // that is opened again.
  editor->udXPos->stepBy(3);
  services_.answers.enqueue(mrNo);
  openAnswers_.enqueue(settings_.ImageDir + "/layout.dat");
  editor->NOpenClick();
  // Counted before the checks below, since opening a file sets many controls and none of that may
  // count as a change by the operator.
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(editor->Layout.Blocks[0].X, 0);  // No: the file's layout is back
  EXPECT_FALSE(editor->HasUnsavedChanges());
  // Closing the opened text asks nothing.
  editor->show();
  editor->close();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(services_.boxes.size(), 1u);
}

// A new text nobody typed into asks nothing, whatever mode the operator looked at it in; once
// it holds text, or is a file of its own, a change asks as before. Ticks at the box's place.
TEST_F(TTextEditorTest, AnUntouchedNewTextAsksNothingInAdvancedEdit) {
  // Clicks 6 pixels from the left edge, on the box itself. A check box reacts on its box and
  // caption only, so the centre of a wide one may be empty space.
  auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
  {
    // First case: a change of mode and block input on an empty, unnamed text is not worth a
    // question.
    auto editor = MakeEditor(6, 2, 8);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    tick(editor->cbQuality);
    ASSERT_TRUE(editor->cbQuality->isChecked());
    tick(editor->cbBlockCnt);
    ASSERT_TRUE(editor->cbBlockCnt->isChecked());
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(services_.boxes.empty()) << services_.boxes.size();
  }
  {
    // Second case: the same change of mode, but with typed text there is something to lose. No
    // lets the editor close.
    auto editor = MakeEditor(6, 2, 8);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    tick(editor->cbQuality);
    QTest::keyClicks(editor->RichEdit(1), "typed");
    services_.answers.enqueue(mrNo);
    editor->close();
    EXPECT_EQ(services_.boxes.size(), 1u) << "typed text asks";
  }
  // Removes the box of the second case, so that the count below belongs to the third case.
  services_.boxes.clear();
  {
    // Third case: the text is empty but saved under a name, so the mode is now a difference from
    // the file on disk.
    auto editor = MakeEditor(6, 2, 8);
    saveAnswers_.enqueue(settings_.ImageDir + "/empty.dat");
    ASSERT_TRUE(editor->NSaveAsClick());
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    tick(editor->cbQuality);
    services_.answers.enqueue(mrNo);
    editor->close();
    EXPECT_EQ(services_.boxes.size(), 1u) << "the mode of a file of its own is part of it";
  }
}

// With Advanced Edit on, every caption and number box of the block panel and the format bar
// shows whole, in both languages, with and without block input: none is narrower than its text,
// and none lies partly outside the panel that holds it.
TEST_F(TTextEditorTest, AdvancedEditShowsEveryCaptionAndNumberWhole) {
  auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  for (const char* language : {"korea", "english"}) {
    for (const bool blocks : {false, true}) {
      SCOPED_TRACE(std::string(language) + (blocks ? ", block input" : ""));
      UseLanguage(language);
      // The board is 12 by 4 modules.
      auto editor = MakeEditor(12, 4, 8);
      editor->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
      tick(editor->cbQuality);
      if (blocks) tick(editor->cbBlockCnt);
      // Confirms that the tick landed; a missed click would let the run with block input pass
      // without showing its controls.
      ASSERT_EQ(editor->cbBlockCnt->isChecked(), blocks);
      // Lets pending layout and resize events run, so the sizes measured below are the final ones.
      QApplication::processEvents();
      QStringList cut;
      // Problems are collected and reported together, so one run names every control that is cut.
      for (QWidget* w : editor->findChildren<QWidget*>()) {
        // Controls hidden in this mode have no say, and windows of their own, such as popup lists,
        // are not placed inside a panel.
        if (!w->isVisibleTo(editor.get()) || w->isWindow()) continue;
        // Climbs from the control to the editor and checks at every level that the child lies
        // inside its parent. A control can fit its own panel while that panel sticks out of the
        // next one.
        for (QWidget* p = w; p->parentWidget() && p != editor.get(); p = p->parentWidget())
          if (!p->parentWidget()->rect().contains(p->geometry()))
            cut << w->objectName() + " outside " + p->parentWidget()->objectName();
        // An empty result means that the caption fits; otherwise it says what is cut.
        if (auto* label = qobject_cast<QLabel*>(w); label && !CutLabelCaption(*label).isEmpty())
          cut << label->objectName() + " " + CutLabelCaption(*label);
        // A number box is measured by its size hint, which Qt derives from its range, so it must
        // also have room for the largest number it can take.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && spin->width() < spin->sizeHint().width())
          cut << QString("%1: needs %2, has %3").arg(spin->objectName()).arg(spin->sizeHint().width()).arg(spin->width());
      }
      // A panel that sticks out is met once for every control inside it, so the same line may be
      // there many times.
      cut.removeDuplicates();
      EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
      if (!dir.isEmpty())
        EXPECT_TRUE(editor->grab().save(QString("%1/texteditor-advanced-%2%3.png").arg(dir, language, blocks ? "-blocks" : "")));
    }
  }
}

// --- File commands ---

TEST_F(TTextEditorTest, SaveAsProposesTheBoardName) {
  // The proposed name is built from the board and layout: 2 rows by 10 columns of modules, depth
  // 08, then a letter for the form kind and the width multiple. No answer is queued, so the dialog
  // is cancelled and just its proposal is recorded.
  auto editor = MakeEditor(10, 2, 8);
  editor->NSaveAsClick();
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].proposedName, "2x10-08B-N1F-");
  EXPECT_EQ(saveChoices_[0].folder, settings_.ImageDir);
  EXPECT_EQ(saveChoices_[0].title, "Text Data File Save");
  editor->cbQuality->setChecked(true);
  editor->UpDownCnt->setValue(2);
  // The multiple shows as the digit after N. It goes back to 1 before the split is chosen, and the
  // split then turns N into H.
  EXPECT_EQ(editor->ProposedSaveName(), "2x10-08B-N2F-");
  editor->UpDownCnt->setValue(1);
  editor->rgColDiv->setChecked(true);
  EXPECT_EQ(editor->ProposedSaveName(), "2x10-08B-H1F-");
}

TEST_F(TTextEditorTest, SaveOfANewTextAsksForAName) {
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "abc");
  // With no name there is nothing to save to: the call reports failure, the caption stays and the
  // work folder is not left behind.
  EXPECT_FALSE(editor->NSaveClick());  // cancelled
  EXPECT_FALSE(editor->Named());
  EXPECT_EQ(editor->CaptionFileName, "Untitled.rtf");
  EXPECT_FALSE(QFileInfo::exists(settings_.ImageDir + "/Temp"));
}

TEST_F(TTextEditorTest, ChosenNamesGetTheFileKindsExtension) {
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "abc");
  // The typed ending is replaced by that of the file kind, here .dat for a still text.
  saveAnswers_.enqueue(settings_.ImageDir + "/abc.txt");
  ASSERT_TRUE(editor->NSaveAsClick());
  EXPECT_TRUE(QFileInfo::exists(settings_.ImageDir + "/abc.dat"));
  EXPECT_EQ(editor->CaptionFileName, settings_.ImageDir + "/abc.dat");
  EXPECT_TRUE(editor->Named());
  EXPECT_FALSE(editor->RichEdit(1)->document()->isModified());
  EXPECT_FALSE(QFileInfo::exists(settings_.ImageDir + "/Temp"));  // the work folder is gone

  // The animation mode changes both the folder that is proposed and the ending: the same name now
  // becomes abc.ani in the video folder.
  editor->cbGifEdit->setChecked(true);
  saveAnswers_.enqueue(settings_.VideoDir + "/abc.txt");
  ASSERT_TRUE(editor->NSaveAsClick());
  EXPECT_EQ(saveChoices_.back().folder, settings_.VideoDir);
  EXPECT_TRUE(QFileInfo::exists(settings_.VideoDir + "/abc.ani"));
  TTextDataFileInfo info;
  QString error;
  // Reads the file back instead of trusting its name: the content itself must say that it is an
  // animation.
  ASSERT_TRUE(ReadTextDataFileInfo(settings_.VideoDir + "/abc.ani", info, &error)) << error.toStdString();
  EXPECT_TRUE(info.Animation);
  EXPECT_EQ(info.Layout.EditMode, 2);
}

// Hangul typed through the input method and a changed font size go through the file and back. A
// second editor reads it, so nothing can come from the memory of the one that wrote it.
TEST_F(TTextEditorTest, KoreanAndEnglishBlocksRoundTrip) {
  UseLanguage("korea");
  auto editor = MakeEditor(6, 2, 8);
  editor->NNewClick();
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  ASSERT_EQ(editor->Layout.BlockCount, 2);
  const QString korean = QString::fromUtf8("안녕하세요 전광판");
  TypeText(editor->RichEdit(1), korean);
  QTest::keyClicks(editor->RichEdit(2), "Hello board");
  // Sets a size other than the starting 9 in the second block, to show that formats are stored per
  // block and not just the text.
  SelectAll(editor->RichEdit(2));
  editor->FontSize->setText("12");
  // The name has no ending; the one for still texts is added, as the path below expects. The text
  // is new, so plain Save asks for a name.
  saveAnswers_.enqueue(settings_.ImageDir + "/greeting");
  ASSERT_TRUE(editor->NSaveClick());
  const QString path = settings_.ImageDir + "/greeting.dat";
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_TRUE(services_.Logged("greeting.dat saved"));

  // Made with the defaults, so block input and Advanced Edit can be ticked below only because the
  // file said so.
  auto reopened = MakeEditor(6, 2, 8);
  ASSERT_TRUE(reopened->LoadDataFile(path));
  EXPECT_EQ(reopened->CaptionFileName, path);
  EXPECT_TRUE(reopened->Named());
  EXPECT_EQ(reopened->Layout.BlockCount, 2);
  EXPECT_TRUE(reopened->cbBlockCnt->isChecked());
  EXPECT_TRUE(reopened->cbQuality->isChecked());
  EXPECT_EQ(TextOf(reopened->RichEdit(1)), korean);
  EXPECT_EQ(TextOf(reopened->RichEdit(2)), "Hello board");
  EXPECT_EQ(FormatAt(reopened->RichEdit(2), 0).fontPointSize(), 12);
  // Filling the blocks from the file must not mark them as changed, or closing at once would ask
  // to save.
  for (int n = 1; n <= 2; ++n) EXPECT_FALSE(reopened->RichEdit(n)->document()->isModified()) << n;
  // The preview shows the composed page.
  bool lit = false;
  const QImage& page = reopened->ComposedPage();
  // Looks for any pixel that is not black, with the alpha byte masked off because it is set in
  // black pixels too. Both loops stop at the first hit.
  for (int y = 0; y < page.height() && !lit; ++y)
    for (int x = 0; x < page.width() && !lit; ++x) lit = (page.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(lit);

  // Open in the first editor proposes the caption's name and reads the file back.
  openAnswers_.enqueue(path);
  editor->NOpenClick();
  // The proposal is the bare file name, without the folder that the caption shows.
  EXPECT_EQ(openChoices_.back().proposedName, "greeting.dat");
  EXPECT_EQ(TextOf(editor->RichEdit(1)), korean);
}

TEST_F(TTextEditorTest, BrokenFileIsReportedAndNeverWritten) {
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "mine");
  // Three bytes are far too few for a data file, so reading must fail early. The text in the
  // editor is replaced after a successful read, not before, so "mine" has to survive.
  WriteFile("Data/Image/short.dat", QByteArray("\x01\xFD\x01", 3));
  EXPECT_FALSE(editor->LoadDataFile(settings_.ImageDir + "/short.dat"));
  EXPECT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(ReadFile("Data/Image/short.dat"), QByteArray("\x01\xFD\x01", 3));
  EXPECT_EQ(TextOf(editor->RichEdit(1)), "mine");
}

// A preview block file that is there and gives nothing (1 GiB, a FIFO, a folder, where the
// preview's own write could not replace it) is never read as an empty text: the operator is told
// the file's name and why, and no page is composed without it.
TEST_F(TTextEditorTest, APreviewFileThatGivesNothingIsToldAndComposesNoPage) {
  // The file through which the preview passes the first block: it is written and then read back.
  const QString path = settings_.SysDir + "/temp.dat";
  const struct {
    const char* name;
    std::function<bool()> make;
    const char* why;  // in the message
  } cases[] = {
      {"1 GiB", [&] { return MakeSparseFile(path, qint64(1) << 30); }, "1073741824"},
      {"fifo", [&] { return MakeFifo(path); }, "no plain file"},
      {"folder", [&] { return QDir().mkpath(path); }, "no plain file"},
  };
  // Opening a FIFO for reading waits until somebody writes to it. The rescue keeps a wrong read
  // from hanging the whole test run and remembers that it had to step in.
  TFifoRescue rescue({path});
  auto editor = MakeEditor(6, 2, 8);
  QTest::keyClicks(editor->RichEdit(1), "ABCDEF");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left a folder or a file, and each needs its own way of removal.
    // Without this the next object could not be made.
    QDir(path).removeRecursively();
    QFile::remove(path);
    ASSERT_TRUE(c.make());
    services_.boxes.clear();
    services_.log.clear();
    // A negative count means that the system does not report it, and then the check below is left
    // out.
    const qint64 before = BytesReadSoFar();
    {
      // The preview would normally replace the object with its own file. The failing rename keeps
      // the object in place, and the scope ends the failure right after the click.
      TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Rename);
      editor->SBPreviewClick();
    }
    // Less than 1 MiB may be read, so the file of 1 GiB must be turned down by its size and not
    // after loading it.
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains("temp.dat")) << services_.boxes[0].message.toStdString();
    EXPECT_TRUE(services_.boxes[0].message.contains(c.why)) << services_.boxes[0].message.toStdString();
    EXPECT_TRUE(services_.LoggedIn("temp.dat", clRed));
  }
  // Clears away the last case's folder, so nothing odd stays at the preview's path.
  QDir(path).removeRecursively();
  QFile::remove(path);
  EXPECT_FALSE(rescue.Rescued()) << "the preview waited for a writer to the FIFO";
}

// The refusal of a preview file as the operator sees it, in both languages (VT_SCREENSHOT_DIR,
// Xvfb): no English words of the program's under Korean.
TEST_F(TTextEditorTest, APreviewFileRefusalInBothLanguages) {
  const QString path = settings_.SysDir + "/temp.dat";
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    const bool korean = std::string(language) == "korea";
    // Optional, so the Korean texts are in force for just the Korean round and are withdrawn at
    // the end of each pass.
    std::optional<TKoreanTextsInForce> koreanReasons;  // the reasons come from the texts in force
    if (korean) koreanReasons.emplace();
    UseLanguage(language);
    services_.UseLanguage(language);  // the program's own texts in the same language
    auto editor = MakeEditor(6, 2, 8);
    QTest::keyClicks(editor->RichEdit(1), "ABC");
    QDir().mkpath(settings_.SysDir);
    // The test needs a file of 1 GiB that takes no real space; where the file system cannot give
    // one, it is skipped rather than failed.
    if (!MakeSparseFile(path, qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
    services_.boxes.clear();
    {
      TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Rename);
      editor->SBPreviewClick();
    }
    ASSERT_EQ(services_.boxes.size(), 1u);
    const TMessageBoxArgs& args = services_.boxes[0];
    if (korean) {
      EXPECT_EQ(EnglishProgramTextsIn(args.message), QStringList());
    }
    // The fixture records the box's arguments without showing it, so the real message window is
    // built here from those arguments for the picture.
    TFormMessage box(editor.get());
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(box, QString("editor-preview-file-refused-") + language);
    // Otherwise the next language would start with the refused file still there.
    QFile::remove(path);
  }
}

// Apply is a save followed by closing. The mark may be set just when the save succeeded, as the
// first, cancelled try shows.
TEST_F(TTextEditorTest, ApplySavesAndClosesWithTheMark) {
  auto editor = MakeEditor(6, 2, 8);
  // The Apply button is shown by hand here.
  editor->SBCheck->show();
  editor->show();
  QTest::keyClicks(editor->RichEdit(1), "apply me");
  saveAnswers_.enqueue(QString());
  editor->SBCheckClick();  // the name dialog cancelled: nothing stored, still open
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->ApplyTag, 0);
  saveAnswers_.enqueue(settings_.ImageDir + "/applied.dat");
  editor->SBCheckClick();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->ApplyTag, 1);
  // Even an applied text closes with Rejected, so a caller has to look at ApplyTag and not at the
  // dialog's result.
  EXPECT_EQ(editor->result(), QDialog::Rejected);
  EXPECT_TRUE(services_.boxes.empty());
}

// A block's size is kept in 16 bits in the file. A text just at the limit is saved and opens
// again whole; one letter more is refused: the file's name and the reason in red in the log and in
// the box (in both languages), the file on disk as it was, the text still in the open editor.
TEST_F(TTextEditorTest, ATextOverTheBlockSizeIsRefusedAndNothingIsLost) {
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    const bool korean = std::string(language) == "korea";
    std::optional<TKoreanTextsInForce> koreanReasons;
    if (korean) koreanReasons.emplace();
    UseLanguage(language);
    services_.UseLanguage(language);
    services_.boxes.clear();
    services_.log.clear();
    auto editor = MakeEditor(6, 2, 8);
    editor->SBCheck->show();
    editor->show();
    QTextEdit* edit = editor->RichEdit(1);
    // Fills the block to exactly the largest size that may be stored, so that one more letter
    // makes the difference between saved and refused.
    FillToRichTextBytes(edit, MaxBlockBytes);
    ASSERT_EQ(RichTextBytes(edit), MaxBlockBytes);
    const QString path = settings_.ImageDir + "/long.dat";
    saveAnswers_.enqueue(path);
    ASSERT_TRUE(editor->NSaveAsClick());
    EXPECT_TRUE(services_.boxes.empty());
    // The bytes of the good file, to be compared after the refused save.
    const QByteArray saved = ReadFile("Data/Image/long.dat");
    {
      auto reopened = MakeEditor(6, 2, 8);
      ASSERT_TRUE(reopened->LoadDataFile(path));
      // The size field in the file must hold the limit itself without wrapping around.
      EXPECT_EQ(reopened->Layout.BlockSizes[0], MaxBlockBytes);
      EXPECT_EQ(TextOf(reopened->RichEdit(1)), TextOf(edit));
    }

    edit->moveCursor(QTextCursor::End);
    // One plain letter adds one byte to the rich text, which the next check confirms.
    QTest::keyClick(edit, Qt::Key_Z);
    ASSERT_EQ(RichTextBytes(edit), MaxBlockBytes + 1);
    const QString typed = TextOf(edit);
    editor->SBCheckClick();  // Apply: the save is refused, the editor stays open
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ApplyTag, 0);
    // A refused save must not have touched the file, not even in part, and must also clear away
    // its work folder.
    EXPECT_EQ(ReadFile("Data/Image/long.dat"), saved);
    EXPECT_FALSE(QFileInfo::exists(settings_.ImageDir + "/Temp"));
    EXPECT_EQ(TextOf(edit), typed);
    // The refusal must not mark the text as saved, or closing would drop it without a question.
    EXPECT_TRUE(editor->HasUnsavedChanges());
    // Built from the same text entry as the program's message, with the block number, its size and
    // the limit filled in, so the test follows the wording in either language.
    const QString reason = lang::TextInForce("RenderBlockTooBig").arg(1).arg(MaxBlockBytes + 1).arg(MaxBlockBytes);
    EXPECT_TRUE(services_.LoggedIn("long.dat [FAIL] " + reason, clRed));
    ASSERT_EQ(services_.boxes.size(), 1u);
    const TMessageBoxArgs& args = services_.boxes[0];
    EXPECT_EQ(args.colour, clRed);
    // The message has three parts: which file was not saved, why, and that the earlier file was
    // kept.
    EXPECT_TRUE(args.message.contains(services_.UiText("EditorNotSaved").arg("long.dat"))) << args.message.toStdString();
    EXPECT_TRUE(args.message.contains(reason)) << args.message.toStdString();
    EXPECT_TRUE(args.message.contains(services_.UiText("EditorFileKept"))) << args.message.toStdString();
    if (korean) {
      EXPECT_EQ(EnglishProgramTextsIn(args.message), QStringList());
    }
    TFormMessage box(editor.get());
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(box, QString("editor-block-too-large-") + language);
    // The next language starts again without the file.
    QFile::remove(path);
  }
}

// --- Blocks ---

TEST_F(TTextEditorTest, DraggingAnOutlineMovesTheBlock) {
  values_.previewTextZoom = 2;
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  editor->SBTextCheckClick();  // shows the outlines
  // Outlines are numbered from 1 here, while the mouse handlers below take an index from 0; both
  // mean the first block.
  TOutlineImage* outline = editor->ImageDiv(1);
  ASSERT_FALSE(outline->isHidden());
  const QPoint preview = editor->ImagePreview->pos();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  editor->ImageDivMouseDown(0, &press);
  // Mouse positions are relative to the outline. This distance would carry its left edge to 7
  // pixels right of the preview's edge, an odd number on purpose at zoom 2.
  const int dx = preview.x() + 7 - outline->x();
  QMouseEvent move(QEvent::MouseMove, QPointF(5 + dx, 5), QPointF(5 + dx, 5), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  editor->ImageDivMouseMove(0, &move);
  // 7 screen pixels at zoom 2 are 3 whole board pixels, and positions count from 1, so X is 4. The
  // outline snaps to that grid, 3 x 2 = 6 pixels in.
  EXPECT_EQ(editor->Layout.Blocks[0].X, 4);
  EXPECT_EQ(outline->x(), preview.x() + 6);
  EXPECT_EQ(editor->udXPos->value(), 4);
  // Without the left button nothing moves.
  QMouseEvent hover(QEvent::MouseMove, QPointF(40, 5), QPointF(40, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  editor->ImageDivMouseMove(0, &hover);
  EXPECT_EQ(editor->Layout.Blocks[0].X, 4);
}

TEST_F(TTextEditorTest, SpinnersPlaceAndSizeTheActiveBlock) {
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  editor->BlockButton(2)->setChecked(true);
  // The buttons count blocks from 1 and ActiveBlock from 0.
  EXPECT_EQ(editor->ActiveBlock, 1);
  editor->udWidth->setValue(8);  // as "8" and Enter: below 16 it becomes 16
  EXPECT_EQ(editor->udWidth->value(), 16);
  EXPECT_EQ(editor->Layout.Blocks[1].Width, 16);
  EXPECT_EQ(editor->RichEdit(2)->width(), 16);
  editor->udXPos->setValue(20);
  EXPECT_EQ(editor->Layout.Blocks[1].X, 20);
  // Position 20 lies 19 board pixels from the edge, because positions count from 1.
  EXPECT_EQ(editor->ImageDiv(2)->x(), editor->ImagePreview->x() + 19 * editor->Zoom());
  EXPECT_EQ(editor->Layout.Blocks[0].X, 0);  // other blocks stay
}

TEST_F(TTextEditorTest, BlockButtonsSelectBlocks) {
  auto editor = MakeEditor(6, 2, 3);
  editor->cbQuality->setChecked(true);
  editor->cbBlockCnt->setChecked(true);
  // Block input starts with two blocks; one step adds the third.
  editor->sbBlockCnt->Step(1);
  ASSERT_EQ(editor->Layout.BlockCount, 3);
  editor->BlockButton(2)->setChecked(true);
  EXPECT_EQ(editor->ActiveBlock, 1);
  editor->BlockButton(3)->setChecked(true);
  EXPECT_EQ(editor->ActiveBlock, 2);
  // Switching blocks fills the spinners from code. The handlers must be on again afterwards, or
  // later entries by the operator would have no effect.
  EXPECT_TRUE(editor->HandlersEnabled);
  // Formatting must go to the block just selected, not to the one that was active before.
  EXPECT_EQ(editor->CurrentTextAttributes(), editor->RichEdit(3));
}

// A press inside a text selects its block while block input is on. Without block input the same
// press must leave the active block, the spinners and the buttons alone.
TEST_F(TTextEditorTest, PressInABlockSelectsItWhileBlocksAreEnteredOneByOne) {
  auto editor = MakeEditor(6, 2, 3);
  editor->cbQuality->setChecked(true);
  editor->rgColDiv->setChecked(true);  // two blocks without block input
  ASSERT_FALSE(editor->cbBlockCnt->isChecked());
  // Packs the four spinner values into one rectangle, so position and size can be compared in one
  // step.
  const auto spinners = [&] {
    return QRect(editor->udXPos->value(), editor->udYPos->value(), editor->udWidth->value(), editor->udHeight->value());
  };
  const QRect before = spinners();
  // A text edit is a scroll area and gets its mouse events on the viewport, so the press is sent
  // there.
  QTest::mousePress(editor->RichEdit(2)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(editor->ActiveBlock, 0);
  EXPECT_EQ(spinners(), before);
  EXPECT_FALSE(editor->BlockButton(2)->isChecked());

  editor->cbBlockCnt->setChecked(true);
  editor->sbBlockCnt->Step(1);
  ASSERT_EQ(editor->Layout.BlockCount, 3);
  // Written straight into the layout, past the spinners. They still show other values, as the next
  // check makes sure, so the press has to load them from the layout.
  TTextBlockInfo& third = editor->Layout.Blocks[2];
  third.X = 21, third.Y = 3, third.Width = 40, third.Height = 20;
  ASSERT_NE(spinners(), QRect(21, 3, 40, 20));
  QTest::mousePress(editor->RichEdit(3)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(editor->ActiveBlock, 2);
  EXPECT_EQ(spinners(), QRect(21, 3, 40, 20));
  EXPECT_TRUE(editor->BlockButton(3)->isChecked());
  EXPECT_FALSE(editor->BlockButton(1)->isChecked());
  EXPECT_TRUE(editor->HandlersEnabled);
  EXPECT_EQ(editor->CurrentTextAttributes(), editor->RichEdit(3));
  // Selecting a block by a press also brings up the outlines of all three.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(editor->ImageDiv(n)->isHidden()) << n;
}

// The symbol must go in at the caret directly; passing it through the clipboard would destroy what
// the operator had copied.
TEST_F(TTextEditorTest, SymbolIsTypedWithoutTouchingTheClipboard) {
  UseLanguage("korea");
  auto editor = MakeEditor(6, 2, 8);
  QApplication::clipboard()->setText("operator's clipboard");
  QTest::keyClicks(editor->RichEdit(1), "Tel ");
  editor->SymbolItemClick(8);
  EXPECT_EQ(TextOf(editor->RichEdit(1)), QString::fromUtf8("Tel ☎"));
  EXPECT_EQ(QApplication::clipboard()->text(), "operator's clipboard");
  // The button takes over the symbol just used.
  EXPECT_EQ(editor->ToolButtonSymbol->text(), QString::fromUtf8("☎"));
}

// The bitmap follows the board with its height multiple: 6 x 16 = 96 pixels wide and 2 x 16 x 3 =
// 96 high. The fixture records the path that would be opened in Painter.
TEST_F(TTextEditorTest, PainterOpensABoardSizeBitmap) {
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->UpDownCnt2->setValue(3);
  editor->SBPainterClick();
  ASSERT_EQ(editedBitmaps_.size(), 1u);
  EXPECT_EQ(editedBitmaps_[0], settings_.ImageDir + "/NoTitle.bmp");
  const QImage bitmap(editedBitmaps_[0]);
  EXPECT_EQ(bitmap.size(), QSize(96, 96));
  EXPECT_EQ(bitmap.pixelColor(50, 50), QColor(Qt::black));
  EXPECT_TRUE(QFileInfo::exists(settings_.SysDir + "/Template.bmp"));
}

// A picture that cannot be written (a full disk) leaves the old files as they were.
TEST_F(TTextEditorTest, PainterKeepsTheOldPicturesWhenTheyCannotBeWritten) {
  using TCall = TInjectedWriteFailure::TCall;
  // A write limit of 0 fails at the first byte. With 9270 (96 x 32 x 3 bytes of pixels and 54 of
  // headers) one blank bitmap gets through whole and the following write fails.
  const struct {
    TCall call;
    long long bytesFirst;  // the blank 96 x 32 template takes 9270 bytes
  } failures[] = {{TCall::Write, 0}, {TCall::Write, 9270}, {TCall::Fsync, 0}, {TCall::Rename, 0}};
  // Painter needs two files, the blank template and the picture, so the failures are placed to hit
  // either of them.
  const QString picture = settings_.ImageDir + "/NoTitle.bmp";
  const QString templatePath = settings_.SysDir + "/Template.bmp";
  auto editor = MakeEditor(6, 2, 8);
  for (const auto& failure : failures) {
    SCOPED_TRACE(static_cast<int>(failure.call) * 100000 + failure.bytesFirst);
    QDir().mkpath(settings_.SysDir);
    // Both files are written anew for each case, since an earlier case may already have replaced
    // the template.
    ASSERT_TRUE(platform::WriteWholeFile(picture, "drawn by the operator"));
    ASSERT_TRUE(platform::WriteWholeFile(templatePath, "old template"));
    services_.log.clear();
    editedBitmaps_.clear();
    {
      // Active for the click alone, so that the reading below and the set-up of the next case work
      // normally.
      TInjectedWriteFailure full(failure.call, ENOSPC, failure.bytesFirst);
      editor->SBPainterClick();
    }
    QFile kept(picture);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "drawn by the operator");
    // Checks just that the template is there: when the first bitmap gets through, its content may
    // rightly be the new one.
    EXPECT_TRUE(QFileInfo::exists(templatePath));
    // Painter must not be opened after a failure, or the operator would draw on a picture that is
    // not the expected one.
    EXPECT_TRUE(editedBitmaps_.empty());
    EXPECT_TRUE(services_.LoggedIn("cannot be written", clRed));
  }
}

// The 200 x 100 picture keeps its proportions on the 96 x 32 board. The height limits it: 100
// becomes 32, 200 becomes 64, and centring leaves 16 black columns on each side.
TEST_F(TTextEditorTest, PictureFitsShowOnThePreview) {
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(settings_.ImageDir + "/wide.bmp"));
  auto editor = MakeEditor(6, 2, 8);
  editor->cbQuality->setChecked(true);
  editor->cbBGImageOpen->setChecked(true);
  editor->rgRate->setChecked(true);
  editor->eBGImage->setText(settings_.ImageDir + "/wide.bmp");
  editor->DrawBackgroundImages();
  const QImage& preview = editor->PreviewBitmap();
  ASSERT_EQ(preview.size(), QSize(96, 32));
  EXPECT_EQ(preview.pixelColor(8, 8), QColor(Qt::black));   // left of (16, 0)
  EXPECT_EQ(preview.pixelColor(40, 8), QColor(Qt::red));
  EXPECT_EQ(preview.pixelColor(88, 8), QColor(Qt::black));  // right of 16 + 64
}

// The face a new text starts with shows whole in the font box, in each language (before, the
// English "Microsoft Sans Serif" showed as "rosoft Sans Serif").
TEST_F(TTextEditorTest, TheFontBoxShowsTheStartingFaceWhole) {
  for (const char* language : {"english", "korea", "japan"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    auto editor = MakeEditor(12, 4, 8);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // An empty result means that the whole name fits into the visible part of the box.
    EXPECT_EQ(CutComboBoxText(*editor->FontName, editor->FontName->currentText()), QString());
  }
}

// --- Screenshots: under Xvfb into VT_SCREENSHOT_DIR, else into the test's own folder ---

TEST_F(TTextEditorTest, Screenshots) {
  // Without the variable the pictures go to the test's own folder, so the checks on them run in
  // every environment.
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  for (const auto& [language, text] : {std::pair{"korea", "안녕하세요 전광판"}, std::pair{"english", "Hello, board!"}}) {
    UseLanguage(language);
    values_.previewTextZoom = 2;
    // Starts the second block 32 rows down, in the lower half of the 64-row board, so the two
    // texts do not cover each other.
    values_.textYPos[1] = 32;
    auto editor = MakeEditor(12, 4, 8);
    editor->cbQuality->setChecked(true);
    editor->cbBlockCnt->setChecked(true);
    editor->show();
    TypeText(editor->RichEdit(1), QString::fromUtf8(text));
    SelectAll(editor->RichEdit(1));
    editor->FontSize->setText("20");
    TypeText(editor->RichEdit(2), QString::fromUtf8("2024 ☎ 123"));
    editor->SBPreviewClick();
    // Gives the window time to finish painting before it is grabbed.
    QTest::qWait(200);
    const QString path = dir + "/texteditor-" + language + ".png";
    ASSERT_TRUE(editor->grab().save(path)) << path.toStdString();

    // The file holds the whole window, and the window is drawn, not one flat colour.
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
    // On a screen with a scale factor the grabbed picture has more pixels than the window has
    // units.
    EXPECT_EQ(shot.size(), editor->size() * editor->devicePixelRatio()) << language;
    QSet<QRgb> colours;
    // Every fourth pixel each way is enough to tell a drawn window from a flat one, and it keeps
    // the scan short.
    for (int y = 0; y < shot.height(); y += 4)
      for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << language;
    // The preview in it shows the typed text lit on the board.
    const QImage preview = shot.copy(QRect(editor->ImagePreview->mapTo(editor.get(), QPoint(0, 0)),
                                           editor->ImagePreview->size()));
    int lit = 0;
    for (int y = 0; y < preview.height(); ++y)
      for (int x = 0; x < preview.width(); ++x) {
        const QColor c = preview.pixelColor(x, y);
        // Fresh text is red, so clearly red pixels in the preview area can be counted as typed
        // text; the limits leave room for softened edges.
        if (c.red() > 128 && c.green() < 100 && c.blue() < 100) ++lit;  // the red of the typed text
      }
    EXPECT_GT(lit, 50) << language;
  }
}
