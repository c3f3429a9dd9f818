// The upload, the drive commands and the unattended sending as the main window runs them: a saved
// schedule goes to a simulated board on 127.0.0.1 or to a folder standing for a removable drive,
// and the start timer is the unattended sending's, run once.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BoardSim.h"
#include "MainWindowFixture.h"
#include "app/StringGrid.h"
#include "platform/EventWait.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleTestSupport.h"
#include "support/Screenshots.h"
#include "upload/ScheduleUpload.h"
#include "upload/UnattendedSending.h"

namespace {

// A picture shown for 2 s (a board leaves out an item that neither moves nor stays).
TScheduleItem PictureItem() {
  TScheduleItem item = MakeItem(1, kindGraphic, "pic.bmp");
  item.HoldTime = 4;
  return item;
}

class MainUploadTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    ASSERT_TRUE(sim.ListenTcp());
    sim.config.specDepth = 24;
    // The single board is the simulator; the last schedule is a picture list.
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=400\r\nSvrCommOpenDly=1500\r\n",
                  "ProgramType=24\r\nLastSchName=Test.pla\r\n");
    QImage picture(96, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(PathOf("Data/Image"));
    ASSERT_TRUE(picture.save(PathOf("Data/Image/pic.bmp")));
    WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({PictureItem()}));
  }

  // Started, with the last schedule reopened by the start timer's handler (which also stops it).
  void StartWithSchedule() {
    Start();
    form_->BootTimerTimer();
    ASSERT_TRUE(Logged("Test.pla [OK]"));
  }

  // The simulator keeps whole blocks: the file, then zeros to the end of its last block.
  void ExpectStored(const QString& name, const QByteArray& expected) const {
    ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
    const auto it = sim.files.find(name);
    ASSERT_NE(it, sim.files.end()) << name.toStdString();
    EXPECT_EQ(it->second.left(expected.size()), expected) << name.toStdString();
    EXPECT_EQ(it->second.mid(expected.size()), QByteArray(it->second.size() - expected.size(), '\0'));
  }

  void UseDrive(const QString& relative) {
    QDir().mkpath(PathOf(relative));
    const QString root = PathOf(relative);
    form_->DriveLister = [root] { return std::vector<platform::TDriveInfo>{{root, "/dev/sdb1", true}}; };
  }

  TBoardSim sim;
};

TEST_F(MainUploadTest, TheButtonAndTheMenuItemSendTheFileSetToTheBoard) {
  StartWithSchedule();
  struct {
    const char* entry;
    std::function<void()> run;
  } entries[] = {
      {"SpeedButtonSchTransfer", [this] { form_->SpeedButtonSchTransfer->click(); }},
      {"mmTransfer", [this] { Choose("mmTransfer"); }},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.entry);
    sim.files.clear();
    sim.received.clear();
    form_->BLogClearClick();
    std::vector<bool> buttonStates;
    const auto watch = QObject::connect(form_->SpeedButtonSchTransfer, &QPushButton::toggled,
                                        [&](bool down) { buttonStates.push_back(down); });
    // The button shows the upload's run: down while it runs, released when it stops.
    TBoardRun& run = form_->Bench().Upload()->BoardRun();
    std::vector<std::pair<TBoardRun::TState, bool>> runStates;
    const auto runWatch = QObject::connect(&run, &TBoardRun::changed, [&](TBoardRun::TState state) {
      runStates.push_back({state, form_->SpeedButtonSchTransfer->isChecked()});
    });
    e.run();
    QObject::disconnect(watch);
    QObject::disconnect(runWatch);
    EXPECT_EQ(buttonStates, (std::vector<bool>{true, false}));  // down while it ran, released at the end
    EXPECT_EQ(runStates, (std::vector<std::pair<TBoardRun::TState, bool>>{{TBoardRun::TState::Running, true},
                                                                          {TBoardRun::TState::Stopped, false}}));
    ExpectStored("pic.img", ReadFile("Memory/Write/pic.img"));
    ExpectStored("schedule91", ReadFile("Memory/Write/main_000.pla"));
    EXPECT_EQ(sim.Received(0x45), 2);  // display stop and start
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(Logged("not part of this build"));
    // The main window takes input again.
    EXPECT_TRUE(form_->centralWidget()->isEnabled());
    EXPECT_TRUE(form_->SpeedButtonSchTransfer->isEnabled());
    EXPECT_TRUE(form_->sbSave->isEnabled());
  }
}

// While the upload talks to the board its run is running and the button is down, in either
// language. VT_SCREENSHOT_DIR, under Xvfb: the main window at the board's spec request.
TEST_F(MainUploadTest, TheButtonIsDownWhileTheUploadRuns) {
  for (const QString& language : {QString("english"), QString("korea")}) {
    SCOPED_TRACE(language.toStdString());
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=400\r\nSvrCommOpenDly=1500\r\n",
                  "ProgramType=24\r\nLastSchName=Test.pla\r\nLang=" + language.toUtf8() + "\r\n");
    StartWithSchedule();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    const TBoardRun& run = form_->Bench().Upload()->BoardRun();
    std::vector<std::pair<TBoardRun::TState, bool>> atSpec;
    const TSimHandler spec = BoardSimCommandTable().at(0x6B);
    sim.SetHandler(0x6B, [&](TBoardSim& board, const TSimRequest& r) {
      atSpec.push_back({run.State(), form_->SpeedButtonSchTransfer->isChecked()});
      SaveScreenshot(*form_, "mainupload-running-" + language);
      return spec(board, r);
    });
    Choose("mmTransfer");
    EXPECT_EQ(atSpec, (std::vector<std::pair<TBoardRun::TState, bool>>{{TBoardRun::TState::Running, true}}));
    EXPECT_EQ(run.State(), TBoardRun::TState::Stopped);
    EXPECT_FALSE(form_->SpeedButtonSchTransfer->isChecked());
    sim.SetHandler(0x6B, spec);
    form_.reset();
  }
}

// The version bar shows what the settings keep until the board answers the upload's spec query;
// then the board's model, version and depth.
TEST_F(MainUploadTest, TheVersionBarShowsTheBoardOnceItAnswers) {
  sim.config.specTextForm = true;
  sim.config.specText = "[KELM-X]-04x16  V6.52 2024-01-01 xxxxxxxxxx";
  StartWithSchedule();
  const QString before = form_->pVerInfor->text();
  EXPECT_TRUE(before.contains("[KELM-H]-02x12-003 ML V06.00 2011-10-01")) << before.toStdString();
  EXPECT_TRUE(before.endsWith(", BPP:24Bit")) << before.toStdString();
  form_->SpeedButtonSchTransfer->click();
  ExpectStored("pic.img", ReadFile("Memory/Write/pic.img"));
  EXPECT_EQ(form_->pVerInfor->text(), T("PanelName9") + " - [KELM-X]-04x16  V6.52 2024-01-01, BPP:24Bit");
}

TEST_F(MainUploadTest, TheUploadSavesFirstWhenTheListChanged) {
  StartWithSchedule();
  form_->ScheduleState().ScheduleSaved = false;
  answers_ = {mrCancel};
  form_->SpeedButtonSchTransfer->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].message, "\r\n" + T("Message01") + "\r\n");
  EXPECT_TRUE(sim.files.empty());  // cancelled: no board was opened
  EXPECT_FALSE(form_->SpeedButtonSchTransfer->isChecked());

  // "No" sends the list written to the default file, and the main window knows it as saved.
  answers_ = {mrNo};
  form_->SpeedButtonSchTransfer->click();
  EXPECT_TRUE(QFileInfo::exists(PathOf("Data/Playlist/Default.pla")));
  ExpectStored("pic.img", ReadFile("Memory/Write/pic.img"));
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
}

TEST_F(MainUploadTest, TheDriveExportWritesTheFileSetToTheChosenDrive) {
  StartWithSchedule();
  struct {
    const char* entry;
    int linkMode;  // 2: the removable-drive link mode, where the upload button exports
    std::function<void()> run;
  } cases[] = {
      {"mmUSBDrive", 0, [this] { Choose("mmUSBDrive"); }},
      {"SpeedButtonSchTransfer", 2, [this] { form_->SpeedButtonSchTransfer->click(); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const QString drive = QString("drive%1").arg(++n);
    UseDrive(drive);
    form_->MenuSetup.LinkMode = c.linkMode;
    form_->Bench().TakeMenuSetup();  // as a read or applied menu set-up hands it to the link
    form_->BLogClearClick();
    c.run();
    EXPECT_EQ(ReadFile(drive + "/main_000.pla"), ReadFile("Memory/Write/main_000.pla"));
    EXPECT_EQ(ReadFile(drive + "/pic.img"), ReadFile("Memory/Write/pic.img"));
    EXPECT_EQ(ReadFile(drive + "/param000.set").size(), 510);
    ASSERT_GE(ReadFile(drive + "/main_000.pla").size(), 14);
    EXPECT_TRUE(ReadFile(drive + "/main_000.pla")[10] & 4);  // an export is for a board that reads a drive
    EXPECT_TRUE(Logged("(Test.pla) [USB COPY OK]"));
    EXPECT_FALSE(Logged("not part of this build"));
    EXPECT_TRUE(form_->centralWidget()->isEnabled());
    EXPECT_FALSE(form_->SpeedButtonSchTransfer->isChecked());
  }
  EXPECT_TRUE(sim.received.empty());  // nothing went to a board
  EXPECT_FALSE(form_->Settings.Upload.UseSD);  // the SD form was the exports' own, not a setting
}

TEST_F(MainUploadTest, TheDriveReadBackOpensTheDrivesScheduleInTheMainWindow) {
  StartWithSchedule();
  form_->Settings.Upload.UseSD = true;  // a board that reads a drive: its board schedule names the files
  UseDrive("drive");
  Choose("mmUSBDrive");
  ASSERT_TRUE(QFileInfo::exists(PathOf("drive/main_000.pla")));

  Choose("mmUSBDriveRead");
  EXPECT_TRUE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
  // What the read-back left in the schedule reached the main window's own fields.
  EXPECT_TRUE(form_->Settings.Schedule.ScheduleFilePath.endsWith("/ReadSch.pla"));
  EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
  EXPECT_TRUE(form_->PanelSchName->text().contains("ReadSch.pla"));
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "pic.img");  // the board's picture, taken into Data/Image
  EXPECT_FALSE(Logged("not part of this build"));
}

TEST_F(MainUploadTest, WithoutADriveTheDriveCommandsSaySoAndCopyNothing) {
  StartWithSchedule();
  for (const char* item : {"mmUSBDrive", "mmUSBDriveRead"}) {
    SCOPED_TRACE(item);
    boxes_.clear();
    Choose(item);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].message, "\r\n" + T("Message80") + "\r\n");
    EXPECT_TRUE(form_->centralWidget()->isEnabled());
  }
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
}

TEST_F(MainUploadTest, TheStartTimerIsTheUnattendedSendingsAndRunsOnce) {
  WriteFile("Sys/TimeSetData.dat", QByteArray(100, '\x01'));  // every load of the display settings logs it
  Start();
  TUnattendedSending& unattended = form_->Unattended();
  EXPECT_EQ(form_->BootTimer, &unattended.BootTimer);
  EXPECT_EQ(form_->GolfTimer, &unattended.GolfTimer);
  EXPECT_EQ(form_->NowTimer, &unattended.NowTimer);
  for (const QTimer* timer : form_->findChildren<QTimer*>())
    EXPECT_FALSE(timer->interval() == 500 || timer->interval() == 1000) << "a timer of the window's own";
  EXPECT_TRUE(unattended.NowTimer.isActive());
  ASSERT_TRUE(unattended.BootTimer.isActive());
  QObject::connect(&unattended.BootTimer, &QTimer::timeout, [] { platform::NotifyWaiters(); });
  platform::WaitUntil([&] { return form_->BootTimerRan; }, 5000);
  platform::PumpFor(200);
  EXPECT_EQ(LogLines().filter("Test.pla [OK]").size(), 1);
  EXPECT_EQ(LogLines().filter("TimeSetData.dat").size(), 1);

  // The menu set-up switches the one watch timer with the unattended mode.
  form_->Settings.Link.ReceiveAuto = true;
  form_->ApplyMenuSetup();
  EXPECT_TRUE(unattended.GolfTimer.isActive());
  form_->Settings.Link.ReceiveAuto = false;
  form_->ApplyMenuSetup();
  EXPECT_FALSE(unattended.GolfTimer.isActive());
}

TEST_F(MainUploadTest, TheUploadSendsTheConsolesNormalPageForAGeneralMessage) {
  WriteFile("Data/Playlist/Test.pla",
            ScheduleFileBytes({PictureItem(), MakeItem(2, kindMessageFirst, "Message")}));
  StartWithSchedule();
  TConsoleMessageParams& page0 = form_->Display.Protocol.ConsoleMessages[1][0];
  page0.Data = "Hello";
  page0.Color = "11111";
  page0.DispControl = 1;
  ASSERT_TRUE(form_->NormalMessageSection(0));
  EXPECT_EQ(form_->NormalMessageSection(0)->text, "Hello");
  EXPECT_FALSE(form_->NormalMessageSection(kNormalMessagePages));
  form_->SpeedButtonSchTransfer->click();
  EXPECT_EQ(sim.Received(0x95), 1);
  for (const TSimRequest& r : sim.received) {
    if (r.command != 0x95) continue;
    ASSERT_EQ(r.data.size(), 16u + 2 * 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.data.data()) + 21, 5), "Hello");
  }
}

}  // namespace
