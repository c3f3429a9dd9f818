// The texts put on the main window and the sign list window, and putting them on widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

#include "lang/ui/MainWindowTexts.h"
#include "lang/UiTextLoader.h"
#include "support/ProgramFolderTest.h"

using namespace lang;

namespace {

// Returns a pointer into the given vector, or null when no entry has both this control and this
// role. The pointer dies with the vector, so callers keep the vector in a named variable. If a
// pair occurs twice, the first entry wins.
const TAppliedText* Find(const std::vector<TAppliedText>& texts, const QString& control, TTextRole role) {
  for (const TAppliedText& t : texts)
    if (t.control == control && t.role == role) return &t;
  return nullptr;
}

QString CaptionOf(const std::vector<TAppliedText>& texts, const QString& control) {
  const TAppliedText* t = Find(texts, control, TTextRole::Caption);
  return t ? t->text : QStringLiteral("<none>");
}

}  // namespace

// The values the texts' state refers to, with the defaults of a new install.
struct TTextStateValues {
  int programType = 24, multiComm = 0, linkMode = 0, moduleWidth = 6, moduleHeight = 2;
  QString verInfo1, verInfo2, showTitleLeft, showTitleRight;
  QStringList versionParts;
  // Converts implicitly at each call, so a test can change one field of state_ between two calls
  // and the next call sees the new value. The values are passed by position: their order here has
  // to stay that of TMainWindowTextState.
  operator TMainWindowTextState() const {
    return {programType, multiComm, linkMode, moduleWidth, moduleHeight, verInfo1, verInfo2, showTitleLeft, showTitleRight,
            versionParts};
  }
};

class MainWindowTextsTest : public TProgramFolderTest {
 protected:
  // Fills table_ for one language. Tests that read the table call this first, as SetUp loads
  // nothing and the language differs from test to test.
  void Load(const QString& language) { LoadUiTexts(table_, {folder_, language, "Vantoric", {}}); }
  void SetUp() override {
    // The base class goes first, so that the test's own state is laid over a finished base setup.
    TProgramFolderTest::SetUp();
    state_.programType = 8;
    state_.versionParts = QStringList{"3", "12", "0", "5"};
  }
  TUiTextTable table_;
  TTextStateValues state_;
};

// The version shows the first part, a dot, then the second and third parts run together: {"3",
// "12", "0", "5"} gives 3.120, and the 5 is left out.
TEST(MainWindowTitleTest, DepthAndVersionMakeTheMiddlePart) {
  struct TCase {
    int depth;
    const char* middle;
  } cases[] = {{2, " - 3Color [Ver 3.120]"}, {3, " - 8Color [Ver 3.120]"}, {8, " - 256Color [Ver 3.120]"},
               {24, " - FullColor [Ver 3.120]"}};
  for (const TCase& c : cases) EXPECT_EQ(TitleDepthPart(c.depth, {"3", "12", "0", "5"}), QString(c.middle)) << c.depth;
  // A depth without a colour name gives no text at all rather than a made-up one.
  EXPECT_EQ(TitleDepthPart(5, {"3", "12", "0", "5"}), std::nullopt);
  // With no version parts the brackets and the dot stay, and reading the empty list must not fail.
  EXPECT_EQ(TitleDepthPart(24, {}), QString(" - FullColor [Ver .]"));

  TTextStateValues s;
  s.programType = 8;
  s.showTitleLeft = "Vantoric";
  s.showTitleRight = "City Hall";
  s.versionParts = QStringList{"3", "12", "0", "5"};
  const QString title = *MainWindowTitle(s);
  // Left text, middle part, 40 blanks and right text follow each other in this order. The left
  // text gets no blank of its own, because the middle part begins with one.
  EXPECT_EQ(title, "Vantoric - 256Color [Ver 3.120]" + QString(40, ' ') + "City Hall");
  EXPECT_TRUE(title.contains(" - 256Color [Ver 3.120] "));
  // Without a middle part the whole title is withheld, even though both outer texts are set.
  s.programType = 5;
  EXPECT_EQ(MainWindowTitle(s), std::nullopt);
}

TEST_F(MainWindowTextsTest, MenusToolbarHintsAndPanelsComeFromTheTable) {
  Load("english");
  const std::vector<TAppliedText> texts = MainWindowTexts(table_, state_);
  EXPECT_EQ(CaptionOf(texts, "NOption"), "Setup");
  EXPECT_EQ(CaptionOf(texts, "NHelp"), "About");
  // The menu caption keeps its trailing blanks, so the expected text needs them too; the toolbar
  // hint with the same wording, checked below, has none.
  EXPECT_EQ(CaptionOf(texts, "mmTransfer"), "KELM Upload      ");
  EXPECT_EQ(CaptionOf(texts, "mmNew"), "New");
  EXPECT_EQ(CaptionOf(texts, "mmQualityText"), "Image Editer      ");
  EXPECT_EQ(CaptionOf(texts, "BtnGrapic"), "Graphic Image");
  EXPECT_EQ(Find(texts, "SpeedButtonSchTransfer", TTextRole::Hint)->text, "KELM Upload");
  EXPECT_EQ(Find(texts, "Label25", TTextRole::Hint)->text, table_.Text("FormMenuSetupLabel13"));
  // For a Hide entry its presence is what counts, so only the pointer is checked and not a text.
  EXPECT_TRUE(Find(texts, "mmText", TTextRole::Hide));
  // Rows come from moduleHeight (2) and columns from moduleWidth (6), the reverse of their order
  // in the state.
  EXPECT_EQ(CaptionOf(texts, "PanelShowName"), "Contents' Preview (2R x 6C)");
  EXPECT_EQ(CaptionOf(texts, "Panel4"), "Contents");

  // What the window is told, by kind: 9 toolbar buttons and 54 menu items are captions, with
  // the button BtnGrapic and 9 panels, and the captions of the exit and clear-log buttons; 25 hints.
  QSet<QString> captions, hints;
  // Sets count distinct controls, so an entry given twice for one control would not raise the
  // totals. Captions come to 9 + 54 + 1 + 9 + 2 = 75.
  for (const TAppliedText& t : texts) {
    if (t.role == TTextRole::Hint) hints.insert(t.control);
    if (t.role == TTextRole::Caption) captions.insert(t.control);
  }
  EXPECT_EQ(hints.size(), 25);
  EXPECT_EQ(captions.size(), 9 + 54 + 1 + 9 + 2);
  EXPECT_EQ(CaptionOf(texts, "BitBtnPClose"), table_.Text("PanelName3"));
  EXPECT_EQ(CaptionOf(texts, "sbLogClear"), table_.Text("BtnLogDelete"));
}

// The caption is switched by multiComm here: 2 gives the split-screen wording and 1 the plain one,
// while linkMode stays 0 throughout.
TEST_F(MainWindowTextsTest, BoardSizeItemFollowsTheLinkMode) {
  Load("korea");
  state_.multiComm = 2;
  EXPECT_EQ(CaptionOf(MainWindowTexts(table_, state_), "NProgramSeting"), "분할화면설정      ");
  state_.multiComm = 1;
  EXPECT_EQ(CaptionOf(MainWindowTexts(table_, state_), "NProgramSeting"), "화면설정      ");
}

TEST_F(MainWindowTextsTest, PanelsShowBoardSizeAndVersion) {
  Load("korea");
  // Width is passed before height, but the text names the height first: 6 and 2 read as 2 rows by
  // 6 columns.
  EXPECT_EQ(BoardSizePanelText(table_, 6, 2), "표시파일 보기 (2단 x 6열)");
  state_.programType = 5;
  // The two version texts are joined as they are, so the blank between them has to come from the
  // end of the first one.
  state_.verInfo1 = "KELM-G ";
  state_.verInfo2 = "6.5";
  EXPECT_EQ(BoardVersionPanelText(table_, state_), "KELM 버젼 - KELM-G 6.5, BPP:05Bit");
  const std::vector<TAppliedText> texts = MainWindowTexts(table_, state_);
  // Depth 5 has no colour name, so no title entry is made, yet the version panel still shows the
  // number.
  EXPECT_FALSE(Find(texts, "", TTextRole::Title));  // an unknown depth leaves the title as it was
  EXPECT_EQ(CaptionOf(texts, "pVerInfor"), "KELM 버젼 - KELM-G 6.5, BPP:05Bit");
  // Two digits, as the board's reply writes its depth on the same bar.
  for (const auto& [depth, shown] : {std::pair{2, "02"}, {24, "24"}}) {
    state_.programType = depth;
    EXPECT_TRUE(BoardVersionPanelText(table_, state_).endsWith(QString(", BPP:%1Bit").arg(shown))) << depth;
  }
}

TEST_F(MainWindowTextsTest, SignListButtonsFollowTheLinkMode) {
  Load("english");
  // linkMode 1 selects the wording for a connection, and 0 the wording for a port. The list is
  // built anew after the change, since an existing list keeps its old texts.
  state_.linkMode = 1;
  std::vector<TAppliedText> texts = SignListWindowTexts(table_, state_);
  EXPECT_EQ(Find(texts, "", TTextRole::Title)->text, "KELM List Set");
  EXPECT_EQ(CaptionOf(texts, "BConnect"), "Connected");
  EXPECT_EQ(CaptionOf(texts, "BDisconnect"), "Disconnected");
  EXPECT_EQ(CaptionOf(texts, "btnCancel"), "Close");
  state_.linkMode = 0;
  texts = SignListWindowTexts(table_, state_);
  EXPECT_EQ(CaptionOf(texts, "BConnect"), "Open Port");
  EXPECT_EQ(CaptionOf(texts, "BDisconnect"), "Close Port");
  // The window caption is an entry with an empty control name, so it counts towards the 16.
  EXPECT_EQ(texts.size(), 16u);  // the caption and 15 controls
}

TEST_F(MainWindowTextsTest, TextsLandOnWidgetsByName) {
  QMainWindow window;
  QMenu* menu = window.menuBar()->addMenu("x");
  // Object names are the only link between entries and widgets. The starting text "x" differs from
  // what is applied, so an entry that had no effect would show.
  menu->setObjectName("MenuFile");
  QAction* exit = menu->addAction("x");
  exit->setObjectName("mmExit");
  QAction* text = menu->addAction("x");
  text->setObjectName("mmText");
  auto* button = new QPushButton(&window);
  button->setObjectName("sbNew");
  auto* label = new QLabel(&window);
  label->setObjectName("pnLog");

  // One entry for each way a text can land: action text, visibility, tool tip, label text, menu
  // title and window title. The last names a control the window lacks, and its name must come back
  // in the result instead of being dropped silently.
  const QStringList missing = ApplyTexts(&window, {{"mmExit", TTextRole::Caption, "Exit      "},
                                                   {"mmText", TTextRole::Hide, {}},
                                                   {"sbNew", TTextRole::Hint, "New"},
                                                   {"pnLog", TTextRole::Caption, "Log"},
                                                   {"MenuFile", TTextRole::Caption, "File"},
                                                   {"", TTextRole::Title, "Title"},
                                                   {"NoSuchControl", TTextRole::Caption, "?"}});
  EXPECT_EQ(exit->text(), "Exit      ");
  EXPECT_FALSE(text->isVisible());
  EXPECT_EQ(button->toolTip(), "New");
  EXPECT_EQ(label->text(), "Log");
  EXPECT_EQ(menu->title(), "File");
  EXPECT_EQ(window.windowTitle(), "Title");
  EXPECT_EQ(missing, QStringList{"NoSuchControl"});
}

TEST_F(MainWindowTextsTest, OneCallSetsBothWindowsAndTheNameLists) {
  Load("korea");
  QMainWindow main;
  QAction* option = main.menuBar()->addAction("x");
  option->setObjectName("NOption");
  QWidget signList;
  auto* cancel = new QPushButton(&signList);
  cancel->setObjectName("btnCancel");

  const TAppliedWindowTexts applied = ApplyMainWindowTexts(&main, &signList, table_, state_, {"1층", "2층"});
  EXPECT_EQ(option->text(), "환경설정");
  EXPECT_EQ(cancel->text(), "닫기");
  EXPECT_EQ(signList.windowTitle(), "KELM 통신 목록 창");
  // Both outer title texts are empty in state_, so the title starts with the middle part's blank
  // and ends in the 40 filler blanks.
  EXPECT_EQ(main.windowTitle(), " - 256Color [Ver 3.120]" + QString(40, ' '));
  EXPECT_EQ(applied.names.kinds.NameOf(4), "동영상");
  EXPECT_EQ(applied.names.groupNames, QStringList({"1층", "2층"}));
  // The main window built here has only NOption, so other controls such as mmExit are reported as
  // missing. That is a report, not a failure: the texts that do have a control are still set.
  EXPECT_TRUE(applied.missingControls.contains("mmExit"));
  EXPECT_FALSE(applied.missingControls.contains("NOption"));

  // Before the sign list window exists only the main window is set.
  EXPECT_NO_FATAL_FAILURE(ApplyMainWindowTexts(&main, nullptr, table_, state_, {}));
}
