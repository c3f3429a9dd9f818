// What the main window hands the other areas and takes back from them: the folders the schedule
// works in, the block count a board's reply lowers, and the hold-time texts every list shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "BoardSim.h"
#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "lang/NameTables.h"
#include "link/BoardLink.h"
#include "messages/ui/FormProtocol.h"
#include "platform/IniFile.h"
#include "schedule/ScheduleCodes.h"

namespace {

class CrossAreaTest : public TMainWindowTest {
 protected:
  // The spec request to the single board, which the simulator answers: the answer of an exchange,
  // as the board's reports reach the program.
  void AskSpec(TBoardLink& link) {
    ASSERT_TRUE(link.OpenSingleBoardLink());
    const uint8_t marker = 0xF1;
    EXPECT_TRUE(link.SendDataCommand(link.settings.ComKind, link.settings.KelmAddress & 0xFF, TNoReplyBox::None, 0x6B, 0, 0,
                                     std::span(&marker, 1)).good);
    link.CloseBoardLink(link.settings.ComKind);
  }
  TBoardSim sim;
};

TEST_F(CrossAreaTest, TheScheduleWorksInTheFoldersInsideData) {
  Start();
  TScheduleSettings settings;
  form_->Schedule().Run([&](TScheduleWorkspace& w) { settings = w.Settings; });
  const QString app = QDir(form_->AppDir).absolutePath();
  const struct {
    QString folder;
    QString expected;
  } cases[] = {{settings.ImageFolder, app + "/Data/Image"},
               {settings.VideoFolder, app + "/Data/Video"},
               {settings.PlaylistFolder, app + "/Data/Playlist"}};
  for (const auto& c : cases) EXPECT_EQ(QDir(c.folder).absolutePath(), c.expected);
}

TEST_F(CrossAreaTest, AReplyLowersOnlyTheWorkingBlockCountAndASaveKeepsTheSetting) {
  ASSERT_TRUE(sim.ListenTcp());
  WriteBoardIni(sim.TcpPort(), "ImageSendingBlockCount=8\r\n", "");
  Start();
  TBoardLink& link = form_->Link();
  ASSERT_EQ(link.settings.ImageSendingBlockCount, 8);
  link.ResetWindowBlockCount();
  sim.config.specDepth = 8;
  sim.config.useSd = 1;
  sim.config.windowSize = 4;
  AskSpec(link);
  ASSERT_EQ(link.board.WindowBlockCount, 4);  // the board takes windows of 4

  ASSERT_TRUE(form_->SaveSettings());
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadRaw("USER", "ImageSendingBlockCount"), "8");
  // The next command starts from the setting again.
  link.ResetWindowBlockCount();
  EXPECT_EQ(link.board.WindowBlockCount, 8);
}

TEST_F(CrossAreaTest, TheModelABoardReportsIsWhatTheSettingsKeep) {
  ASSERT_TRUE(sim.ListenTcp());
  WriteBoardIni(sim.TcpPort(), "", "VerInfo1=[KELM-H]-02x12\r\n");
  Start();
  TBoardLink& link = form_->Link();
  // A text spec reply: depth 24, then the model and version texts.
  sim.config.specTextForm = true;
  sim.config.specDepth = 24;
  sim.config.specText = "[KELM-G]-04x16  V6.60 2025-01-01 xxxxxxxxxx";
  AskSpec(link);
  ASSERT_EQ(link.board.VerInfo1, "[KELM-G]-04x");

  // The settings, the parameter block built from them and the saved file say the same.
  EXPECT_EQ(form_->Settings.Reported.VerInfo1, "[KELM-G]-04x");
  EXPECT_EQ(form_->Settings.Reported.BoardReportedDepth, 24);
  EXPECT_FLOAT_EQ(form_->Settings.Reported.FirmwareVersion_, 6.6f);
  EXPECT_EQ(link.board.CurrentParamSettings().VerInfo1, "[KELM-G]-04x");
  ASSERT_TRUE(form_->SaveSettings());
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadRaw("Main", "VerInfo1"), "[KELM-G]-04x");
}

// The message console over the main window's settings: it shows the pauses they hold, and what
// it takes (the pause edits at a send, the page count a board acknowledged) is in the settings
// while it is still open, and in the settings file under the keys it was read from. With the
// protocol test setting on, the record's own line comes between its write and its result.
TEST_F(CrossAreaTest, TheConsoleWritesItsPausesAndPageCountIntoTheSettings) {
  ASSERT_TRUE(sim.ListenTcp());
  WriteBoardIni(sim.TcpPort(), "SendingDelay=450\r\nSendingCycle=20\r\nShowKelmProtoclTest=1\r\nSvrMsgMaxCnt=10\r\n",
                "MessageCount=10\r\n");
  Start();
  form_->Display.Protocol.TabKind = 0;  // the emergency page
  bool ran = false;
  onDialog_ = [&](QDialog& dialog) {
    auto* console = dynamic_cast<TFormProtocol*>(&dialog);
    if (!console) return 0;
    ran = true;
    console->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(console));
    EXPECT_EQ(console->Edit5->text(), "450");
    EXPECT_EQ(console->Edit6->text(), "20");
    console->Edit5->setText("120");
    console->Edit6->setText("7");
    QTest::mouseClick(console->DataSend, Qt::LeftButton, {}, console->DataSend->rect().center());
    EXPECT_EQ(form_->Settings.SendingDelay, 120);
    EXPECT_EQ(form_->Settings.SendingCycle, 7);
    console->pcMessage->setCurrentWidget(console->tsETC);
    console->cbMsgInput->setCurrentIndex(4);  // 5 pages
    QTest::mouseClick(console->BInput, Qt::LeftButton, {}, console->BInput->rect().center());
    EXPECT_EQ(form_->Settings.Schedule.SvrMsgMaxCnt, 5);
    EXPECT_EQ(form_->Settings.MessageCount, 5);
    return 0;
  };
  Choose("NProtocol");
  ASSERT_TRUE(ran);
  std::vector<int> commands;
  for (const TSimRequest& r : sim.received) commands.push_back(r.command);
  EXPECT_EQ(commands, (std::vector<int>{0x94, 0x4C}));
  const QStringList lines = LogLines();
  int send = -1, result = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (send < 0 && lines[i].endsWith(T("LogMessage56") + " " + T("LogMessage45") + "SEND]")) send = i;
    if (result < 0 && lines[i].contains(T("LogMessage56") + " " + T("LogMessage45") + "OK]")) result = i;
  }
  EXPECT_GE(send, 0) << lines.join('|').toStdString();
  EXPECT_LT(send, result);
  ASSERT_TRUE(form_->SaveSettings());
  const platform::TIniFile ini(PathOf("Vantoric.ini"));
  EXPECT_EQ(ini.ReadRaw("USER", "SendingDelay"), "120");
  EXPECT_EQ(ini.ReadRaw("USER", "SendingCycle"), "7");
  EXPECT_EQ(ini.ReadRaw("USER", "SvrMsgMaxCnt"), "5");
  EXPECT_EQ(ini.ReadRaw("USER", "MessageCount"), "5");
}

// A board size taken from the size window: settings, link and a new schedule at the new size;
// the console's sections 1 and 2, laid out for the old board, are cleared, section 0 stays.
TEST_F(CrossAreaTest, ANewBoardSizeClearsTheConsolesLaidOutSections) {
  Start();
  for (auto& slot : form_->Display.Protocol.ConsoleMessages)
    for (auto& section : slot) section.Data = "laid out";
  TBoardSizeSettings size;
  size.ModuleWidth = 10;
  size.ModuleHeight = 3;
  size.ProgramType = 8;
  form_->ApplyBoardSize(size);
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 10);
  EXPECT_EQ(form_->Settings.Board.ModuleHeight, 3);
  EXPECT_EQ(form_->Settings.Board.ProgramType, 8);
  EXPECT_EQ(form_->Link().board.CurrentParamSettings().ModuleWidth, 10);  // the link builds with it
  for (const auto& slot : form_->Display.Protocol.ConsoleMessages) {
    EXPECT_EQ(slot[0].Data, "laid out");
    EXPECT_TRUE(slot[1].Data.isEmpty());
    EXPECT_TRUE(slot[2].Data.isEmpty());
  }
}

TEST_F(CrossAreaTest, TheHoldTimeTextsAreTheSameListEverywhere) {
  Start();
  EXPECT_EQ(form_->HoldTimeTexts, lang::HoldTimeTexts());
  EXPECT_EQ(form_->HoldTimeTexts, HoldTimeTexts());  // the schedule's presets
}

}  // namespace
