// The information window, the other-settings window and the console's commands page as an
// operator uses them: real clicks at the controls, commands against simulated boards, and
// screenshots in Korean and English (VT_SCREENSHOT_DIR, under Xvfb).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "WindowTestSupport.h"
#include "control/ConsoleControl.h"
#include "control/ui/FormAbout.h"
#include "control/ui/FormEtcSetting.h"
#include "lang/KeyLists.h"
#include "lang/NameTables.h"
#include "messages/ui/FormEntSet.h"
#include "messages/ui/FormProtocol.h"

namespace {

// Builds each window on the fixture's settings, link, host and target list, shows it, works its
// controls, then checks what came out. Results are read in four places: captions and colours of
// the window, the settings it wrote back, the calls recorded by host_, and the raw requests each
// simulated board received. Settings and the chosen target are filled in before the window is
// built, because its first captions and list positions come from them. The checks follow a click
// directly, so a command has to be finished when Click returns.
class ControlWindowsTest : public TControlWindowTest {};

// ---- the information window

TEST_F(ControlWindowsTest, TheInformationWindowShowsTheProgramAndItsFolders) {
  // The two depths differ on purpose: 8 gives 256Color, while the program's 24 would give
  // FullColor, so the caption shows which one was used.
  link_.board.BoardReportedDepth = 8;
  settings_.ProgramType = 24;
  settings_.ShowTitleLeft = "Vantoric";
  settings_.LogFolder = "Log";
  TFormAbout window(Context());
  EXPECT_EQ(window.Label3->text(), "256Color [Ver 6.76]");  // the board's depth, not the program's
  EXPECT_EQ(window.Label2->text(), "Vantoric");
  EXPECT_TRUE(window.Label1->text().isEmpty());
  const QString folders = window.reFolder->toPlainText();
  // This test loads no language, so a caption appears as its text key. Each folder follows its
  // caption on a line of its own, indented by eight spaces.
  EXPECT_TRUE(folders.startsWith("FormAbouttsFolderLabel1\n        ../Data/Playlist\n"));
  EXPECT_TRUE(folders.contains("FormAbouttsFolderLabel5\n        ../Log\n"));
  // isVisible() is false for every child of a window not yet shown, so without this call the
  // EXPECT_FALSE checks below would pass whatever the settings say.
  window.show();
  EXPECT_FALSE(window.Label4->isVisible());  // ShowHomePage off: no web link, no logo
  EXPECT_FALSE(window.ImageLogo->isVisible());
  EXPECT_TRUE(window.Label6->isVisible());
  EXPECT_FALSE(window.CBDisplay->isVisible());  // single-board mode
  // The folder page has no version read.
  window.pcInfor->setCurrentWidget(window.tsFolder);
  EXPECT_FALSE(window.BVerCheck->isVisible());
  window.pcInfor->setCurrentWidget(window.tsProduct);
  EXPECT_TRUE(window.BVerCheck->isVisible());
}

TEST_F(ControlWindowsTest, TheVersionReadFillsTheControllerLabel) {
  TBoardSim& a = NewSim();
  a.config.versionText = "KELM-G_02x12 V6.76\r2025-01-01";
  UseSigns({Sign("A", "G", a.TcpPort())});
  // Entry 0 is the group G and entry 1 the sign A. Selected before the window is built, it must
  // come up as the current entry of CBDisplay.
  target_.Select(1);
  settings_.ShowHomePage = true;
  TFormAbout window(Context());
  window.show();
  EXPECT_TRUE(window.CBDisplay->isVisible());
  EXPECT_EQ(window.CBDisplay->currentIndex(), 1);
  Click(window.BVerCheck);
  EXPECT_EQ(window.Label5->text(), "KELM-G_02x12 V6.76\r2025-01-01");
  // The label keeps the whole reply with its carriage return, while VerInfo1 takes the part ahead
  // of the first space: "KELM-G_02x12 V6.76..." gives "KELM-G_02x12".
  EXPECT_EQ(link_.board.VerInfo1, "KELM-G_02x12");
  EXPECT_TRUE(window.BVerCheck->isEnabled());
  Click(window.Label4);
  // The address is handed to the host, which only records it here, so the click opens no browser
  // during the test.
  EXPECT_EQ(host_.webAddresses, QStringList{TFormAbout::WebAddress()});
}

// ---- the other-settings window

TEST_F(ControlWindowsTest, OkStoresTheChoicesAndKeepsTheFrameOptions) {
  // Three outcomes of the lookup: a listed name selects its entry; "arap" selects none (-1) and OK
  // must then leave the stored name alone; "Korea" with a capital does not match "korea", falls to
  // entry 1 and is stored as "english".
  const struct {
    QString stored;
    int shown;
    QString afterOk;
  } languages[] = {{"korea", 0, "korea"}, {"arap", -1, "arap"}, {"Korea", 1, "english"}, {"china", 3, "china"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.stored.toStdString());
    settings_.LanguageName = l.stored;
    // Set again in each pass, because the OK of the pass before has already turned -1 into 0.
    settings_.DisplayType = -1;
    settings_.ColorOder = 4;
    link_.settings.FlagDlePacket = true;
    TFormEtcSetting window(Context());
    EXPECT_EQ(window.cbLanguage->currentIndex(), l.shown);
    window.show();
    Click(window.BitBtnOk);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(settings_.LanguageName, l.afterOk);
    EXPECT_EQ(settings_.DisplayType, 0);  // a negative type is that of the first entry
    EXPECT_EQ(settings_.ColorOder, 4);
    EXPECT_TRUE(link_.settings.FlagDlePacket);  // OK does not clear the byte stuffing
  }
  settings_.ProgramType = 2;  // two-colour boards have no colour order
  TFormEtcSetting twoColour(Context());
  twoColour.show();
  EXPECT_FALSE(twoColour.cbDispColor->isVisible());
  Click(twoColour.BitBtnOk);
  // ColorOder is still 4 from the last pass of the loop, so this 0 can only come from the
  // two-colour window.
  EXPECT_EQ(settings_.ColorOder, 0);
  EXPECT_EQ(twoColour.cbDispType->count(), 18);
}

TEST_F(ControlWindowsTest, TheLanguageSwitchGoesThroughTheMainWindow) {
  UseLanguage("english");
  settings_.LanguageName = "english";
  TFormEtcSetting window(Context());
  window.show();
  window.cbLanguage->setCurrentIndex(0);
  // Loaded before the click on purpose: the Korean texts are already there when the switch is
  // refused, so a window that renewed its captions without waiting for the answer would fail the
  // "Close" check.
  UseLanguage("korea");  // the main window loads the new texts
  host_.languageAccepted = false;
  Click(window.BtnLangType);
  // One entry after one click: changing the list's index asked for nothing by itself, only the
  // button did.
  EXPECT_EQ(host_.languages, QStringList{"korea"});
  EXPECT_EQ(settings_.LanguageName, "english");  // kept the open schedule: nothing switched
  EXPECT_EQ(window.BitBtnOk->text(), "Close");
  host_.languageAccepted = true;
  Click(window.BtnLangType);
  EXPECT_EQ(settings_.LanguageName, "korea");
  EXPECT_EQ(window.BitBtnOk->text(), services_.UiText("MessageButton10"));
  EXPECT_EQ(window.cbKELMMemory->itemText(0), services_.UiText("FormEtcSetingItem5"));
  EXPECT_EQ(host_.memoryShown, 1);
}

TEST_F(ControlWindowsTest, TheRemovableDriveModeKeepsTheLanguageGroupOnly) {
  link_.settings.LinkMode = 2;
  TFormEtcSetting window(Context());
  window.show();
  EXPECT_TRUE(window.rgLanguage->isVisible());
  for (QGroupBox* g : {window.gbKELMMemory, window.gbScreen, window.gbCRCCheck, window.gbDSC, window.gbDispType})
    EXPECT_FALSE(g->isVisible()) << g->objectName().toStdString();
  EXPECT_EQ(window.BtnDispType->text(), "BtnApply");
}

TEST_F(ControlWindowsTest, TheColourSquaresChooseTheFillColour) {
  settings_.ProgramType = 8;
  host_.dialogColour = QColor(10, 20, 30);
  TFormEtcSetting window(Context());
  window.show();
  Click(window.laSPurple);
  EXPECT_EQ(window.ScreenColour(), QColor(180, 84, 233));
  // The "S" marks the square whose colour is chosen and moves with the choice. A colour from the
  // dialog belongs to no square, so the mark then disappears from purple too.
  EXPECT_EQ(window.laSPurple->text(), "S");
  EXPECT_TRUE(window.laSBlack->text().isEmpty());
  Click(window.laScreenColor);  // the colour dialog of the main window
  EXPECT_EQ(window.ScreenColour(), QColor(10, 20, 30));
  EXPECT_TRUE(window.laSPurple->text().isEmpty());
  // A default QColor is invalid, which is also what Qt's colour dialog returns when it is
  // cancelled. The window must test for that, or the fill colour would be lost.
  host_.dialogColour = QColor();
  Click(window.laScreenColor);  // cancelled: nothing changes
  EXPECT_EQ(window.ScreenColour(), QColor(10, 20, 30));
  // Choosing in the depth combo sets the palette of the board's depth and goes back to black.
  window.cbProgramTypeChange();
  for (QLabel* gone : {window.laSOrange, window.laSNavy, window.laSPurple, window.laSYellow})
    EXPECT_FALSE(gone->isVisible()) << gone->objectName().toStdString();
  // x() + width() is the first column past the green square, so equality means neither a gap nor
  // an overlap between green and blue once the four squares are hidden.
  EXPECT_EQ(window.laSGreen->x() + window.laSGreen->width(), window.laSBlue->x());
  EXPECT_EQ(window.laSBlack->text(), "S");
  EXPECT_EQ(window.ScreenColour(), QColor(Qt::black));
}

TEST_F(ControlWindowsTest, TheWindowsButtonsReachTheBoard) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 2);
  settings_.ProgramType = 8;
  TFormEtcSetting window(Context());
  window.show();
  Click(window.laSRed);
  Click(window.BClearCon);
  // Comparing the whole list checks the count as well as the bytes: a request sent twice would
  // fail too.
  EXPECT_EQ(Requests(sim, 0x42), QStringList{"08 07 00 00 00"});
  window.cbKELMMemory->setCurrentIndex(1);
  Click(window.BtnKELMMemory);
  // The entry at index 1 goes out as 02, so the list index is not the value on the wire.
  EXPECT_EQ(Requests(sim, 0x48), QStringList{"02"});
  window.rbHide->setChecked(true);
  Click(window.BDRCCon);
  EXPECT_EQ(Requests(sim, 0x8F), QStringList{"01"});
  EXPECT_TRUE(settings_.MainFormHide);
  window.cbCRCCheck->setChecked(false);
  Click(window.BCRCCon);
  EXPECT_FALSE(link_.settings.CrcCheck);
  // A window left disabled after its sends would lock the operator out.
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(ControlWindowsTest, ScreenshotsOfTheWindows) {
  TBoardSim& sim = NewSim();
  // Both signs can share one simulator's port because this test sends no command; they only fill
  // the sign lists.
  UseSigns({Sign("KELM01", "Group1", sim.TcpPort()), Sign("KELM02", "Group1", sim.TcpPort())});
  settings_.ShowHomePage = true;
  settings_.ShowTitleLeft = "Vantoric";
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    // The texts and the stored language name change together, before any window is built, so that
    // captions and the selected language agree in the pictures.
    UseLanguage(language);
    settings_.LanguageName = language;
    {
      TFormAbout about(Context());
      Shot(about, QString("about-%1").arg(language));
      about.pcInfor->setCurrentWidget(about.tsFolder);
      Shot(about, QString("about-folders-%1").arg(language));
    }
    {
      TFormEtcSetting etc(Context());
      Shot(etc, QString("etcsetting-%1").arg(language));
    }
    {
      TConsoleControl commands(Context());
      TConsoleSettingsHome& console = host_.console;  // what the consoles read through their commands
      console = {};
      console.MultiComm = 1;
      console.SaveControl = true;
      TProtocolSettings block;
      block.TabKind = 2;
      TFormProtocol protocol(services_, host_.consoleValues.Values(), commands, target_, &link_.board, block);
      Shot(protocol, QString("protocol-commands-%1").arg(language));
    }
    {
      // The message pages with the names and choices of the language.
      TConsoleControl commands(Context());
      TConsoleSettingsHome& console = host_.console;  // what the consoles read through their commands
      // host_.console outlives the blocks and the language passes, and the lists below are
      // appended to. On a console still holding them, 13 effects would become 26 and
      // EffectNames[2] would still be the earlier language's name.
      console = {};
      console.MultiComm = 1;
      console.ShowKelmProtoclTest = 1;
      for (int i = 1; i <= 13; ++i) console.EffectNames << services_.UiText(QString("EffectType%1").arg(i));
      for (int i = 1; i <= 34; ++i) console.DirectionNames << services_.UiText(QString("DirType%1").arg(i));
      console.NoEffect = services_.UiText("NoEffect");
      // The speed list has 19 entries: 0 with its remark, 16 steps from 10 to 160, then 200 and
      // 255 with its remark.
      console.SpeedChoiceTexts << "0(" + services_.UiText("Message76") + ")";
      for (int v = 10; v <= 160; v += 10) console.SpeedChoiceTexts << QString::number(v);
      console.SpeedChoiceTexts << "200" << "255(" + services_.UiText("Message77") + ")";
      console.StayChoiceTexts = lang::HoldTimeTexts();
      console.SysFolder = folder_;
      TProtocolSettings block;
      SetDefaultConsoleMessages(block.ConsoleMessages);
      // The message holds the name itself, not a number, so it is taken from the list just filled;
      // a fixed text would match no entry in the other language. Index 2 is the text of
      // EffectType3, since the keys count from 1.
      block.Emergency(0).EntEffect = console.EffectNames[2];
      block.Emergency(0).EntDirect = console.DirectionNames[5];
      TFormProtocol protocol(services_, host_.consoleValues.Values(), commands, target_, &link_.board, block);
      Shot(protocol, QString("protocol-emergency-%1").arg(language));
      protocol.pcMessage->setCurrentWidget(protocol.tsNomarl);
      Shot(protocol, QString("protocol-normal-%1").arg(language));
    }
    {
      TConsoleControl commands(Context());
      TConsoleSettingsHome& console = host_.console;  // what the consoles read through their commands
      console = {};
      console.MultiComm = 1;
      TEntInfoSettings info;
      info.SaveControl = true;
      TFormEntSet ent(services_, commands, target_, info);
      Shot(ent, QString("entset-normal-%1").arg(language));
      ent.pcMessage->setCurrentWidget(ent.tsEnv);
      Shot(ent, QString("entset-emergency-%1").arg(language));
    }
  }
}

// ---- the console's commands page through the controller commands

TEST_F(ControlWindowsTest, TheConsolesButtonsReachTheBoards) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  // The reply's hexadecimal digits are read as decimal ones: 24 05 17 is the date, 05 the weekday,
  // 14 30 00 the time. Weekday 5 picks the text Item5, set to "Fri" below, which gives "24-05-17
  // (Fri) 14:30:00" in Label25.
  a.SetHandler(0x66, [](TBoardSim&, const TSimRequest& r) {
    return std::optional<TSimReply>(TSimReply{r.command, {0x24, 0x05, 0x17, 0x05, 0x14, 0x30, 0x00}});
  });
  services_.texts["FormOnOffTimecbDateItem5"] = "Fri";
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  target_.Select(1);  // the sign A
  TConsoleControl commands(Context());
  // A fixed clock makes the time request predictable. 7 October 2024 is a Monday, so the weekday
  // byte between date and time is 01.
  commands.now = [] { return QDateTime(QDate(2024, 10, 7), QTime(9, 5, 3)); };
  TConsoleSettingsHome& console = host_.console;
  console.MultiComm = 1;
  console.SaveControl = true;
  TProtocolSettings block;
  block.TabKind = 2;  // the commands page
  TFormProtocol window(services_, host_.consoleValues.Values(), commands, target_, &link_.board, block);
  window.show();
  EXPECT_EQ(window.CBDisplay->currentText(), "A");
  Click(window.BitBtnPowerLEDOn);
  Click(window.BitBtnSyncLED);
  Click(window.BKELMTime);
  EXPECT_EQ(Requests(a, 0x41), QStringList{"01"});
  EXPECT_EQ(Requests(a, 0x47), QStringList{"24 10 07 01 09 05 03"});
  EXPECT_EQ(window.Label25->text(), "24-05-17 (Fri) 14:30:00");
  // B stays silent while only A is chosen. That also makes the later checks on B meaningful: what
  // it receives comes from the choice of the group.
  EXPECT_TRUE(b.received.empty());
  window.CBDisplay->setCurrentIndex(0);  // the group
  window.cbSoundSec1->setCurrentIndex(1);
  window.cbSoundSec2->setCurrentIndex(7);
  Click(window.SendSync);
  EXPECT_EQ(Requests(b, 0x4E), QStringList{"00 F0 05 00"});
  // A radio button reacts only on its indicator and text, so a click at the centre of a wide one
  // can miss. This one aims at the indicator near the left edge, and the ASSERT stops the test if
  // it did not take.
  QTest::mouseClick(window.rbChange, Qt::LeftButton, {}, QPoint(8, window.rbChange->height() / 2));
  ASSERT_TRUE(window.rbChange->isChecked());
  Click(window.SendSaveControl);
  EXPECT_EQ(Requests(b, 0x4F), QStringList{"01"});
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(window.SendSync->isEnabled());
  Click(window.BKELMSize);
  // The board size window is opened through the host, so the test counts the call and no second
  // window appears.
  EXPECT_EQ(host_.boardSizeWindows, 1);
}

}  // namespace
