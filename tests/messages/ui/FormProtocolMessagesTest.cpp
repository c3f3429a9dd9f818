// The console's message pages: what creation restores, the section switches and stores against
// the main window's block, the effect and direction lists, the single and repeated sends as the
// window drives them, and the memory commands' page reset.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>
#include <string>

#include "messages/ConsoleValuesHome.h"
#include "messages/RecordingConsoleCommands.h"
#include "messages/ConsoleSections.h"
#include "messages/ui/FormProtocol.h"
#include "appcore/ui/FormMessage.h"
#include "platform/Rtf.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "support/Screenshots.h"
#include "support/TestServices.h"

namespace {

QStringList EffectNames() {
  return {"Stop",  "Random", "Shift",  "Wipe",       "Blind",      "Curtain", "ZoomOut",
          "ZoomIn", "Rotate", "Blink B.G.", "Blink Text", "3D Effect", "Test"};
}

QStringList DirectionNames() {
  QStringList d;
  for (int i = 0; i < 34; ++i) d << QString("D%1").arg(i);
  d[0] = "NoDir";
  d[5] = "Left";
  d[6] = "Right";
  d[7] = "Up";
  d[8] = "Down";
  d[9] = "Left Up";
  d[14] = "Right Down";
  d[16] = "Hori.Side";
  d[32] = "Random";
  return d;
}

class FormProtocolMessagesTest : public ::testing::Test {
 protected:
  FormProtocolMessagesTest() {
    settings_.EffectNames = EffectNames();
    settings_.DirectionNames = DirectionNames();
    settings_.NoEffect = "None";
    settings_.SpeedChoiceTexts = {"0(Fastest)", "10", "20", "30", "255(Slowest)"};
    settings_.StayChoiceTexts = {"0", "2", "4", "120(2Min)", "180(3Min)"};
    settings_.SysFolder = dir_.path();
    SetDefaultConsoleMessages(protocol_.ConsoleMessages);
  }
  std::unique_ptr<TFormProtocol> Open() {
    auto w = std::make_unique<TFormProtocol>(services_, home_.Values(), commands_, target_, nullptr, protocol_);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  static void ClickRadio(QRadioButton* rb) { QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2)); }
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }
  void WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The plain text of a section text file, as every reader takes it ("(none)" without a file).
  QString SectionText(const QString& name) const {
    QFile f(Path(name));
    if (!f.open(QIODevice::ReadOnly)) return "(none)";
    QTextDocument document;
    platform::ReadRtf(f.readAll(), document);
    return document.toPlainText();
  }
  // Types text at the end of a section's text, as the operator does.
  static void TypeAtEnd(QTextEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }

  QTemporaryDir dir_;
  TTestServices services_;
  TConsoleSettingsHome settings_;
  TConsoleValuesHome home_;  // the program's settings where the console writes its values
  TRecordingConsoleCommands commands_{settings_};
  TTargetSelection target_;  // the main window's
  TProtocolSettings protocol_;
};

TEST(ConsoleSectionsTest, FileNamesAndAccessorsReachTheBlock) {
  EXPECT_EQ(SectionFileName(true, 0, 2), "EnvData2.dat");
  EXPECT_EQ(SectionFileName(false, 12, 0), "MessageData120.dat");
  EXPECT_EQ(SectionFileName(false, 1, 2), "MessageData12.dat");
  EXPECT_EQ(SectionFileName(false, 49, 2), "MessageData492.dat");
  TDisplaySettings display;
  display.ProtocolInfo().Normal(3, 1).Speed = "30";
  display.ProtocolInfo().Emergency(2).Speed = "40";
  EXPECT_EQ(display.Protocol.ConsoleMessages[4][1].Speed, "30");  // slot p + 1
  EXPECT_EQ(display.Protocol.ConsoleMessages[0][2].Speed, "40");
  // No page beyond 49 is reached.
  EXPECT_EQ(&display.ProtocolInfo().Normal(60, 0), &display.Protocol.ConsoleMessages[50][0]);
  EXPECT_EQ(ConsolePageCount(60), 50);
  EXPECT_EQ(ConsolePageCount(10), 10);
}

TEST_F(FormProtocolMessagesTest, CreationRestoresTabSectionsAndPages) {
  protocol_.TabKind = 1;
  protocol_.BlockNo = 2;
  protocol_.BlockNo2 = 1;
  protocol_.PageNo2 = 3;
  protocol_.Normal(3, 1).Data = "page three";
  protocol_.Emergency(2).Data = "third";
  home_.SvrMsgMaxCnt = 10;
  auto w = Open();
  EXPECT_EQ(w->pcMessage->currentWidget(), w->tsNomarl);
  EXPECT_TRUE(w->Env.rbNo[2]->isChecked());
  EXPECT_EQ(w->Env.eData->toPlainText(), "third");
  EXPECT_EQ(w->Nomarl.cbPageNo->count(), 10);
  EXPECT_EQ(w->Nomarl.cbPageNo->currentText(), "3");
  EXPECT_EQ(w->Nomarl.eData->toPlainText(), "page three");
  EXPECT_EQ(w->Env.cbPageNo->count(), 11);
  EXPECT_FALSE(w->Env.cbPageNo->isEnabled());
  EXPECT_EQ(w->cbMsgMemClear->count(), 11);
  EXPECT_EQ(w->Env.cbEndXPos->count(), 25);  // 0 to 96 pixels in steps of 4 (6 x 2 modules)
  EXPECT_EQ(w->Env.cbEndXPos->itemText(24), "96");
  EXPECT_EQ(w->Env.cbEndYPos->itemText(w->Env.cbEndYPos->count() - 1), "32");
  EXPECT_TRUE(w->DataSend->isVisible());
  EXPECT_FALSE(w->TotDataSend->isVisible());  // ShowKelmProtoclTest 0
  w->pcMessage->setCurrentWidget(w->tsETC);
  EXPECT_FALSE(w->DataSend->isVisible());
  EXPECT_FALSE(w->PBoardSide->isVisible());
  Click(w->BitBtnOk);
  EXPECT_EQ(protocol_.TabKind, 2);
}

TEST_F(FormProtocolMessagesTest, PageCountsAbove50AreClamped) {
  home_.SvrMsgMaxCnt = 80;
  protocol_.PageNo2 = 70;
  auto w = Open();
  EXPECT_EQ(w->Nomarl.cbPageNo->count(), 50);
  EXPECT_EQ(w->Nomarl.cbPageNo->currentText(), "49");
  EXPECT_EQ(protocol_.PageNo2, 49);
}

TEST_F(FormProtocolMessagesTest, EmergencySectionSwitchesFollowSectionZero) {
  protocol_.Emergency(0).DispControl = 0x81;
  protocol_.Emergency(0).BGImage = 4;
  protocol_.Emergency(1).FontSize = 0;
  WriteFile("EnvData1.dat", "{\\rtf1\\ansi from the file\\par}");
  auto w = Open();
  EXPECT_TRUE(w->Env.cbRevRefeat->isChecked());
  EXPECT_EQ(w->Env.cbBGImage->currentIndex(), 4);
  ClickRadio(w->Env.rbNo[1]);
  EXPECT_EQ(protocol_.BlockNo, 1);
  EXPECT_FALSE(w->Env.cbRevRefeat->isVisible());
  EXPECT_FALSE(w->Env.cbRevRefeat->isChecked());
  EXPECT_FALSE(w->Env.cbBGImage->isEnabled());
  EXPECT_FALSE(w->Env.cbDelay->isEnabled());
  EXPECT_FALSE(w->Env.eBGColor->isEnabled());  // the 12-pixel font
  EXPECT_EQ(w->Env.eData->toPlainText(), "from the file");  // the file wins over the block
  ClickRadio(w->Env.rbNo[0]);
  EXPECT_TRUE(w->Env.cbRevRefeat->isVisible());
  EXPECT_TRUE(w->Env.cbRevRefeat->isChecked());
  EXPECT_TRUE(w->Env.cbBGImage->isEnabled());
  EXPECT_TRUE(w->Env.eBGColor->isEnabled());
}

TEST_F(FormProtocolMessagesTest, TheStoreWritesTheShownSectionIntoTheBlock) {
  protocol_.TabKind = 1;
  auto w = Open();
  w->Nomarl.cbPageNo->setCurrentIndex(2);
  ClickRadio(w->Nomarl.rbNo[2]);
  w->Nomarl.cbSpeed->setEditText("30  ");
  w->Nomarl.eColor->setText("12 ");
  w->Nomarl.eData->setPlainText("A\nB");
  w->Nomarl.cbFontSize->setCurrentIndex(3);
  w->rbTextNo2Click();
  const TConsoleMessageParams& m = protocol_.ConsoleMessages[3][2];
  EXPECT_EQ(m.Speed, "30");
  EXPECT_EQ(m.Color, "12");
  EXPECT_EQ(m.Data, "A\r\nB");
  EXPECT_EQ(m.FontSize, 3);
  EXPECT_EQ(protocol_.PageNo2, 2);
  EXPECT_EQ(protocol_.BlockNo2, 2);
  // A stored speed that is no item keeps the shown text with no item selected.
  protocol_.Normal(2, 0).Speed = "77";
  ClickRadio(w->Nomarl.rbNo[0]);
  EXPECT_EQ(w->Nomarl.cbSpeed->currentIndex(), -1);
}

TEST_F(FormProtocolMessagesTest, DirectionListsFollowTheEffect) {
  auto w = Open();
  QComboBox *ent = w->Env.cbEntEffect, *dir = w->Env.cbEntDirect;
  struct TCase { const char* effect; QStringList defaults, opened; };
  const TCase cases[] = {
      {"Shift", {"Left"}, {"Left", "Right", "Up", "Down"}},
      {"ZoomOut", {"Left Up"}, {"Left", "Right", "Up", "Down", "Left Up"}},
      {"ZoomIn", {"Right Down"}, {"Left", "Right", "Up", "Down", "Right Down"}},
      {"Random", {"Random"}, {"D31", "Random"}},
      {"Test", {"Left"}, {"Left", "Down", "Right Down"}},  // typed: not an item
      {"nothing", {}, {}},
  };
  auto items = [](QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.effect);
    ent->setEditText(c.effect);
    EXPECT_EQ(items(dir), c.defaults);
    w->DirectionDropDown(ent, dir, false);
    EXPECT_EQ(items(dir), c.opened);
    EXPECT_EQ(dir->currentText(), c.defaults.value(0));
  }
  // A new effect resets a valid direction; the exit side's "no effect" keeps its text alone.
  ent->setEditText("Wipe");
  w->DirectionDropDown(ent, dir, false);
  dir->setCurrentIndex(3);
  ent->setEditText("Blind");
  EXPECT_EQ(dir->currentText(), "Left");
  w->Env.cbLasEffect->setCurrentIndex(0);
  w->DirectionDropDown(w->Env.cbLasEffect, w->Env.cbLasDirect, true);
  EXPECT_EQ(items(w->Env.cbLasDirect), QStringList{"None"});
  // The other tab is untouched.
  EXPECT_EQ(w->Nomarl.cbEntEffect->currentText(), w->Nomarl.cbEntEffect->itemText(w->Nomarl.cbEntEffect->currentIndex()));
}

TEST_F(FormProtocolMessagesTest, ASingleSendTakesTheChosenSectionAndSavesItsFile) {
  auto w = Open();
  ClickRadio(w->Env.rbNo[1]);
  w->Env.eData->setPlainText("typed");
  w->Edit5->setText("120");
  w->Edit6->setText("7");
  Click(w->DataSend);
  ASSERT_EQ(commands_.sent.size(), 1u);
  EXPECT_TRUE(commands_.sent[0].emergency);
  EXPECT_EQ(commands_.sent[0].section, 1);
  EXPECT_EQ(commands_.sent[0].params.Data, "typed");
  EXPECT_EQ(protocol_.BlockNo, 1);
  EXPECT_TRUE(QFile::exists(Path("EnvData1.dat")));
  EXPECT_EQ(commands_.begun, 1);
  EXPECT_EQ(commands_.ended, 1);
  EXPECT_TRUE(commands_.waits.empty());
  EXPECT_TRUE(w->DataSend->isEnabled());
  // The pauses as the edits hold them are in the settings, the window still open.
  EXPECT_EQ(home_.SendingDelay, 120);
  EXPECT_EQ(home_.SendingCycle, 7);
}

TEST_F(FormProtocolMessagesTest, BadInputIsRefusedBeforeAnythingIsSent) {
  struct TCase { const char* speed; size_t sent; };
  for (const TCase& c : {TCase{"300", 0}, TCase{"-1", 0}, TCase{"255", 1}, TCase{"fast", 1}}) {
    SCOPED_TRACE(c.speed);
    commands_.sent.clear();
    services_.boxes.clear();
    auto w = Open();
    w->Env.cbSpeed->setEditText(c.speed);
    Click(w->DataSend);
    EXPECT_EQ(commands_.sent.size(), c.sent);
    EXPECT_EQ(services_.boxes.size(), 1 - c.sent);
    EXPECT_TRUE(w->DataSend->isEnabled());
  }
}

TEST_F(FormProtocolMessagesTest, ARepeatSkipsOffSectionsUntilItsStopIsPressed) {
  settings_.ShowKelmProtoclTest = 1;
  protocol_.Emergency(1).DispControl = 0;
  auto w = Open();
  w->Edit5->setText("x");   // not a number: 300 ms
  w->Edit6->setText("");    // 5 s
  int passes = 0;
  commands_.duringWait = [&] {
    if (++passes == 2) Click(w->TotDataSend);  // stop during the second cycle pause
  };
  Click(w->TotDataSend);
  ASSERT_EQ(commands_.sent.size(), 4u);  // sections 0 and 2, twice
  EXPECT_EQ(commands_.sent[0].section, 0);
  EXPECT_EQ(commands_.sent[1].section, 2);
  EXPECT_EQ(commands_.waits, (std::vector<int>{5000, 5000}));
  EXPECT_EQ(commands_.delays.front(), 300);
  EXPECT_EQ(w->TotDataSend->text(), "MessageButton06");
  EXPECT_TRUE(w->DataSend->isEnabled());
  EXPECT_EQ(commands_.ended, 1);
}

// Turning to another tab while a repeat runs stops it; the repeat controls show on the message
// tabs only.
TEST_F(FormProtocolMessagesTest, ATabChangeStopsARunningRepeat) {
  settings_.ShowKelmProtoclTest = 1;
  auto w = Open();
  commands_.duringDelay = [&] { w->pcMessage->setCurrentWidget(w->tsNomarl); };
  Click(w->TotDataSend);
  EXPECT_EQ(commands_.sent.size(), 1u);  // the pass ends at its next section
  EXPECT_TRUE(commands_.waits.empty());
  EXPECT_EQ(w->TotDataSend->text(), "MessageButton06");
  EXPECT_TRUE(w->DataSend->isVisible());
  EXPECT_TRUE(w->TotDataSend->isVisible());
  w->pcMessage->setCurrentWidget(w->tsETC);
  for (QWidget* hidden : {static_cast<QWidget*>(w->TotDataSend), static_cast<QWidget*>(w->Edit5),
                          static_cast<QWidget*>(w->DataSend), static_cast<QWidget*>(w->PBoardSide)})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  w->pcMessage->setCurrentWidget(w->tsEnv);
  EXPECT_TRUE(w->Edit5->isVisible());
  EXPECT_EQ(commands_.sent.size(), 1u);  // a tab change sends nothing
}

TEST_F(FormProtocolMessagesTest, TheAllPagesRepeatSendsThirtyRecordsAPass) {
  settings_.ShowKelmProtoclTest = 2;
  protocol_.TabKind = 1;
  for (int p = 0; p < 10; ++p)
    for (int s = 0; s < 3; ++s) protocol_.Normal(p, s).DispControl = 1;
  auto w = Open();
  commands_.duringWait = [&] { Click(w->TotDataSend); };
  Click(w->TotDataSend);
  ASSERT_EQ(commands_.sent.size(), 30u);
  EXPECT_EQ(commands_.sent[29].page, 9);
  EXPECT_EQ(commands_.sent[29].section, 2);
  EXPECT_EQ(commands_.delays.size(), 20u);  // between the sections of a page only
}

TEST_F(FormProtocolMessagesTest, ARefusedTargetOrTheDriveModeEndsARepeat) {
  settings_.ShowKelmProtoclTest = 1;
  for (TConsoleSendResult r : {TConsoleSendResult::TargetRefused, TConsoleSendResult::DriveSaved}) {
    commands_.sent.clear();
    commands_.result = r;
    auto w = Open();
    Click(w->TotDataSend);
    EXPECT_EQ(commands_.sent.size(), r == TConsoleSendResult::DriveSaved ? 3u : 1u);
    EXPECT_EQ(w->TotDataSend->text(), "MessageButton06");
    EXPECT_TRUE(w->DataSend->isEnabled());
  }
}

TEST_F(FormProtocolMessagesTest, MemoryCommandsSendTheirBytes) {
  auto w = Open();
  w->pcMessage->setCurrentWidget(w->tsETC);
  struct TCase { QPushButton* button; QComboBox* combo; int index; uint8_t command, data; };
  const TCase cases[] = {
      {w->BMemClear, w->cbMsgMemClear, 0, 'K', 0x80}, {w->BMemClear, w->cbMsgMemClear, 1, 'K', 0},
      {w->BMemClear, w->cbMsgMemClear, 5, 'K', 4},    {w->BBGImage, w->cbBGISelect, 0, 'O', 0},
      {w->BBGImage, w->cbBGISelect, 255, 'O', 255},   {w->BInput, w->cbMsgInput, 9, 'L', 10},
  };
  for (const TCase& c : cases) {
    commands_.memory.clear();
    c.combo->setCurrentIndex(c.index);
    Click(c.button);
    ASSERT_EQ(commands_.memory.size(), 1u);
    EXPECT_EQ(commands_.memory[0].command, c.command);
    EXPECT_EQ(commands_.memory[0].data, c.data);
  }
}

// Only a page count a board took resets the pages; 'K' and 'O' never do.
TEST_F(FormProtocolMessagesTest, OnlyAnAcknowledgedPageCountResetsThePages) {
  home_.SvrMsgMaxCnt = 10;
  home_.MessageCount = 10;
  protocol_.PageNo2 = 7;
  protocol_.Normal(0, 2).Data = "kept";
  WriteFile("MessageData02.dat", "{\\rtf1 x\\par}");
  auto w = Open();
  w->cbMsgInput->setCurrentIndex(4);  // 5 pages
  Click(w->BMemClear);
  EXPECT_EQ(protocol_.Normal(0, 2).Data, "kept");
  commands_.acknowledged = 0;
  Click(w->BInput);
  EXPECT_EQ(protocol_.Normal(0, 2).Data, "kept");
  EXPECT_TRUE(QFile::exists(Path("MessageData02.dat")));
  EXPECT_EQ(w->Nomarl.cbPageNo->count(), 10);
  commands_.acknowledged = 1;
  Click(w->BInput);
  EXPECT_EQ(protocol_.Normal(0, 2).Data, "FormEntSetcbEnt201-03");
  EXPECT_EQ(protocol_.Normal(0, 2).DispControl, 0);
  EXPECT_EQ(protocol_.Normal(0, 0).DispControl, 1);
  EXPECT_FALSE(QFile::exists(Path("MessageData02.dat")));
  EXPECT_EQ(w->Nomarl.cbPageNo->count(), 5);
  EXPECT_EQ(protocol_.PageNo2, 4);  // page 7 is no longer listed
  EXPECT_EQ(home_.MessageCount, 5);
  EXPECT_EQ(home_.SvrMsgMaxCnt, 5);
  // The same count again resets nothing.
  protocol_.Normal(0, 2).Data = "again";
  Click(w->BInput);
  EXPECT_EQ(protocol_.Normal(0, 2).Data, "again");
}

// What the operator typed or chose in a section goes with it when another section or page is
// shown, or the console closes: into the block, and the text into the section's file as well,
// since the file is what a section shows first. A section left unchanged is stored nowhere.
TEST_F(FormProtocolMessagesTest, EditsStayWithTheirSectionAcrossSwitches) {
  WriteFile("EnvData0.dat", "{\\rtf1\\ansi from the file\\par}");
  protocol_.Emergency(1).EntEffect = "Unlisted";
  auto w = Open();
  ASSERT_EQ(w->Env.eData->toPlainText(), "from the file");
  // Emergency section 0: a typed text and a font size chosen by key.
  TypeAtEnd(w->Env.eData, " typed");
  QTest::keyClick(w->Env.cbFontSize, Qt::Key_Down);
  ClickRadio(w->Env.rbNo[1]);
  EXPECT_EQ(w->Env.eData->toPlainText(), QString::fromUtf8("긴급문구02"));
  EXPECT_EQ(protocol_.Emergency(1).EntEffect, "Unlisted") << "a section shown and left unchanged was stored";
  EXPECT_FALSE(QFile::exists(Path("EnvData1.dat")));
  ClickRadio(w->Env.rbNo[0]);
  EXPECT_EQ(w->Env.eData->toPlainText(), "from the file typed");
  EXPECT_EQ(w->Env.cbFontSize->currentIndex(), 2);
  EXPECT_EQ(protocol_.Emergency(0).Data, "from the file typed");
  EXPECT_EQ(protocol_.Emergency(0).FontSize, 2);
  EXPECT_EQ(SectionText("EnvData0.dat"), "from the file typed");

  // Normal page 0, section 0, then page 1 by key and back.
  w->pcMessage->setCurrentWidget(w->tsNomarl);
  TypeAtEnd(w->Nomarl.eData, "+");
  QTest::keyClick(w->Nomarl.cbPageNo, Qt::Key_Down);
  ASSERT_EQ(protocol_.PageNo2, 1);
  EXPECT_EQ(w->Nomarl.eData->toPlainText(), QString::fromUtf8("일반문구02-01"));
  QTest::keyClick(w->Nomarl.cbPageNo, Qt::Key_Up);
  EXPECT_EQ(w->Nomarl.eData->toPlainText(), QString::fromUtf8("일반문구01-01+"));
  EXPECT_EQ(SectionText("MessageData00.dat"), QString::fromUtf8("일반문구01-01+"));

  // A section file that cannot be written is said in red; the typed text is still the section's.
  WriteFile("MessageData01.dat", "{\\rtf1\\ansi old\\par}");
  ClickRadio(w->Nomarl.rbNo[1]);
  ASSERT_EQ(w->Nomarl.eData->toPlainText(), "old");
  TypeAtEnd(w->Nomarl.eData, " new");
  {
    TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC);
    ClickRadio(w->Nomarl.rbNo[2]);
  }
  EXPECT_TRUE(services_.LoggedIn("MessageData01.dat", clRed));
  EXPECT_EQ(SectionText("MessageData01.dat"), "old");
  ClickRadio(w->Nomarl.rbNo[1]);
  EXPECT_EQ(w->Nomarl.eData->toPlainText(), "old new");

  // Close keeps the section on show too.
  TypeAtEnd(w->Nomarl.eData, "!");
  Click(w->BitBtnOk);
  EXPECT_EQ(protocol_.Normal(0, 1).Data, "old new!");
  EXPECT_EQ(SectionText("MessageData01.dat"), "old new!");
}

// A section file there that gives no text: the console shows the block's text and says why in
// red; a send asks before the file is replaced, and with No keeps it and still sends what was
// typed. The question in both languages (VT_SCREENSHOT_DIR).
TEST_F(FormProtocolMessagesTest, ASectionFileThatGivesNoTextIsSaidAndKeptByASend) {
  const QByteArray damaged = "{\\rtf1 {\\b the operator's cut";
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    const bool korean = std::string(language) == "korea";
    std::optional<TKoreanTextsInForce> koreanReasons;  // the reasons come from the texts in force
    if (korean) koreanReasons.emplace();
    services_.UseLanguage(language);
    services_.log.clear();
    services_.boxes.clear();
    commands_.sent.clear();
    WriteFile("EnvData0.dat", damaged);
    protocol_.Emergency(0).Data = "kept in the block";
    auto w = Open();
    EXPECT_EQ(w->Env.eData->toPlainText(), "kept in the block");
    EXPECT_TRUE(services_.LoggedIn("EnvData0.dat", clRed));
    TypeAtEnd(w->Env.eData, "!");
    services_.answers.enqueue(mrNo);
    Click(w->DataSend);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains("EnvData0.dat"));
    ASSERT_EQ(commands_.sent.size(), 1u);
    EXPECT_EQ(commands_.sent[0].params.Data, "kept in the block!");
    QFile file(Path("EnvData0.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << "the operator's file was replaced";
    if (korean) {
      EXPECT_EQ(EnglishProgramTextsLogged(services_), QStringList());
    }

    TFormMessage box(w.get());
    const TMessageBoxArgs& args = services_.boxes[0];
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(box, QString("console-section-file-kept-") + language);
    SaveScreenshot(*w, QString("console-section-file-shown-") + language);
  }
}

// A page reset by the memory command is not filled again from the edits it replaced.
TEST_F(FormProtocolMessagesTest, APageResetDropsTheEditsOfTheResetSection) {
  home_.SvrMsgMaxCnt = 10;
  home_.MessageCount = 10;
  protocol_.TabKind = 1;
  auto w = Open();
  TypeAtEnd(w->Nomarl.eData, " typed");
  w->cbMsgInput->setCurrentIndex(4);
  Click(w->BInput);
  EXPECT_EQ(w->Nomarl.eData->toPlainText(), "FormEntSetcbEnt201-01");
  EXPECT_EQ(protocol_.Normal(0, 0).Data, "FormEntSetcbEnt201-01");
  EXPECT_FALSE(QFile::exists(Path("MessageData00.dat")));
}

// The console after a section switch and back, in both languages (saved with VT_SCREENSHOT_DIR).
TEST_F(FormProtocolMessagesTest, Screenshot) {
  for (const char* language : {"korea", "english"}) {
    services_.UseLanguage(language);
    protocol_.TabKind = 1;
    SetDefaultConsoleMessages(protocol_.ConsoleMessages);
    QFile::remove(Path("MessageData00.dat"));  // the text the other language's run kept
    auto w = Open();
    TypeAtEnd(w->Nomarl.eData, " +typed");
    ClickRadio(w->Nomarl.rbNo[1]);
    ClickRadio(w->Nomarl.rbNo[0]);
    EXPECT_TRUE(w->Nomarl.eData->toPlainText().endsWith(" +typed"));
    SaveScreenshot(*w, QString("message-console-") + language);
  }
}

}  // namespace
