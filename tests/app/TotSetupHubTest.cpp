// The set-up hub on the main window: its toolbar button, the windows its buttons reach through the
// main window's rows, the service keys and the menu set-up while it is open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "BoardSim.h"
#include "MainWindowFixture.h"
#include "app/FormMenuSetup.h"
#include "app/MainSchedule.h"
#include "control/ui/FormTotSetup.h"
#include "link/ui/FormTransfer.h"
#include "registry/BoardCommandLoop.h"
#include "registry/ui/FormUserSet.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleTestSupport.h"

namespace {

class TotSetupHubTest : public TMainWindowTest {
 protected:
  // Runs the hub from its toolbar button; inside, hub does what the test wants.
  void WithHub(const std::function<void(TFormTotSetup&)>& inside) {
    onDialog_ = [this, inside](QDialog& dialog) {
      auto* hub = qobject_cast<TFormTotSetup*>(&dialog);
      if (!hub) return 0;  // the windows the hub opens close at once
      heldWhileOpen_ = form_->TotSetupForm == hub;
      inside(*hub);
      return 0;
    };
    Press(form_->BitBtnKELMSetup);
    onDialog_ = nullptr;
  }
  // A full-colour board simulated on TCP that Vantoric.ini names (with the [USER] lines given and
  // the further [Main] lines), and a red picture the size of the board in the picture folder
  // under name.
  void BoardAndPicture(TBoardSim& sim, const QByteArray& user, const QString& name, const QByteArray& main = {}) {
    ASSERT_TRUE(sim.ListenTcp());
    sim.config.specDepth = 24;
    WriteBoardIni(sim.TcpPort(), user, "ProgramType=24\r\n" + main);
    QImage picture(96, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(PathOf("Data/Image"));
    ASSERT_TRUE(picture.save(PathOf("Data/Image/" + name)));
  }
  bool heldWhileOpen_ = false;
};

TEST_F(TotSetupHubTest, TheToolbarButtonOpensTheHubHeldWhileItIsOpen) {
  Start();
  WithHub([](TFormTotSetup&) {});
  ASSERT_FALSE(dialogs_.isEmpty());
  EXPECT_EQ(dialogs_.first(), "TFormTotSetup");
  EXPECT_TRUE(heldWhileOpen_);
  EXPECT_EQ(form_->TotSetupForm, nullptr);
  EXPECT_FALSE(Logged("TFormTotSetup"));  // not the placeholder's line
}

TEST_F(TotSetupHubTest, EveryButtonReachesItsWindow) {
  Start();
  const struct {
    void (TFormTotSetup::*click)();
    const char* window;  // the window the button reaches
  } cases[] = {
      {&TFormTotSetup::BComPortClick, "TFormComPort"},
      {&TFormTotSetup::BKELMSizeClick, "TFormSignSeting"},
      {&TFormTotSetup::BBrightClick, "TFormControl"},
      {&TFormTotSetup::BPowerClick, "TFormOnOffTime"},
      {&TFormTotSetup::BETCClick, "TFormEtcSetting"},
      {&TFormTotSetup::BTempClick, "TFormTempSetup"},
      {&TFormTotSetup::BLEDSetClick, "TFormLEDSet"},
      {&TFormTotSetup::BKELMMacSettingClick, "TFormMacSetting"},
      {&TFormTotSetup::BKELMLANSettingClick, "TFormKELMLANSetting"},
      {&TFormTotSetup::BEntClick, "TFormProtocol"},
      {&TFormTotSetup::BKELMFontSendClick, "TFormFont"},
      {&TFormTotSetup::BFirmwreUpdateClick, "TFormFirmware"},
      {&TFormTotSetup::BMenuSetupClick, "TFormMenuSetup"},
      {&TFormTotSetup::BImageSchSendClick, "TFormKELMImage"},
      {&TFormTotSetup::BInforClick, "TFormTimeSet"},
      {&TFormTotSetup::BMeasureClick, "TFormMessageInfo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    dialogs_.clear();
    WithHub([&](TFormTotSetup& hub) { ((hub).*c.click)(); });
    EXPECT_EQ(dialogs_.mid(1), QStringList{c.window});
  }
  // Every reference is cleared again once its window closed.
  for (QDialog* field : {form_->ControlForm, form_->OnOffTimeForm, form_->TempSetupForm, form_->SignSetingForm,
                         form_->LEDSetForm, form_->EtcSettingForm, form_->MacSettingForm, form_->ProtocolForm})
    EXPECT_EQ(field, nullptr);
}

TEST_F(TotSetupHubTest, TheServiceKeysAndTheMenuSetupReachTheOpenHub) {
  Start();
  form_->Settings.ShowMacaddress = true;
  form_->Settings.ShowAutoUpGrade = true;
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  bool macShown = false, delayShown = false, addressShown = false;
  form_->MenuSetup.ShowAddress = 0;
  form_->MenuSetup.LinkMode = 0;
  form_->ApplyMenuSetup();
  WithHub([&](TFormTotSetup& hub) {
    hub.show();
    if (!QTest::qWaitForWindowExposed(&hub)) return;
    QTest::keyClick(hub.windowHandle(), Qt::Key_F10);
    QTest::keyClick(hub.windowHandle(), Qt::Key_F12);
    macShown = !hub.BKELMMacSetting->isHidden();
    delayShown = !hub.Edit5->isHidden();
    form_->MenuSetup.ShowAddress = 1;
    form_->ApplyMenuSetup();  // the menu set-up applied while the hub is open
    addressShown = !hub.cbKELM->isHidden();
    hub.hide();
  });
  EXPECT_TRUE(macShown);
  EXPECT_TRUE(delayShown);
  EXPECT_TRUE(addressShown);
}

// The hub's button opens the menu's own menu set-up window, with the same captions, at the first
// start (the built-in texts) and at the next one (the texts of the language file the first start
// wrote, which differ for some of this window's keys), clicked at the button's place.
TEST_F(TotSetupHubTest, TheHubOpensTheMenusMenuSetupWindowWithItsCaptions) {
  WriteFile("Vantoric.ini", "[Main]\r\nLang=korea\r\n");
  const QStringList expected[] = {{"메뉴 표시 설정 창", "메뉴 그룹 선택", "멀티통신설정"},
                                  {"메뉴 설정 창", "전체 표시 선택", "다중통신설정"}};
  for (const QStringList& captions : expected) {
    SCOPED_TRACE(captions.first().toStdString());
    form_.reset();
    Start();
    auto captionsOf = [](QDialog& d) {
      auto& w = static_cast<TFormMenuSetup&>(d);
      return QStringList{w.windowTitle(), w.rgDisplayForm->title(), w.rbMulti->text()};
    };
    QStringList fromMenu, fromHub;
    onDialog_ = [&](QDialog& d) {
      if (qobject_cast<TFormMenuSetup*>(&d)) fromMenu = captionsOf(d);
      return 0;
    };
    Choose("mmMenuSetup");
    WithHub([&](TFormTotSetup& hub) {
      onDialog_ = [&](QDialog& d) {
        if (qobject_cast<TFormMenuSetup*>(&d)) fromHub = captionsOf(d);
        return 0;
      };
      hub.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
      ASSERT_TRUE(hub.BMenuSetup->isVisible());
      QTest::mouseClick(hub.BMenuSetup, Qt::LeftButton, {}, hub.BMenuSetup->rect().center());
    });
    EXPECT_EQ(fromMenu, captions);
    EXPECT_EQ(fromHub, fromMenu);
  }
}

// The menu set-up run from the open hub's own button switches the link mode and the sign list:
// the hub's port buttons take the captions the hub opens with in that mode (connections for a
// sign list of LAN boards, ports for the single board on a serial link) at once.
TEST_F(TotSetupHubTest, TheMenuSetupCaptionsTheOpenHubsPortButtons) {
  Start();
  TSignRecord lan;
  SetFieldText(lan.SignName, "Hall");
  lan.ComKind = 1;  // a TCP client
  SetFieldText(lan.ComOrIp, "127.0.0.1");
  SetFieldText(lan.BaudOrPort, "5000");
  SetFieldText(lan.BoardNumber, "01");
  form_->SignListWindow().SignRecords() = {lan};
  form_->MenuSetup.LinkMode = 0;
  form_->MenuSetup.SignListMode = 0;
  form_->ApplyMenuSetup();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  // A radio button takes the click on its mark; a push button anywhere.
  const auto click = [](QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, qobject_cast<QRadioButton*>(b) ? QPoint(6, b->height() / 2) : b->rect().center());
  };
  struct TSwitch {
    const char* name;
    QRadioButton* TFormMenuSetup::*link;
    QRadioButton* TFormMenuSetup::*boards;
    const char *connect, *close;
  };
  const TSwitch switches[] = {
      {"LAN sign list", &TFormMenuSetup::rbLAN, &TFormMenuSetup::rbMulti, "FormComportButton5", "FormComportButton4"},
      {"serial single board", &TFormMenuSetup::rbSerial, &TFormMenuSetup::rbSingle, "FormComportButton2", "FormComportButton1"},
  };
  std::vector<std::pair<QString, QString>> captions;
  const TSwitch* current = nullptr;
  onDialog_ = [&](QDialog& dialog) {
    if (auto* setup = qobject_cast<TFormMenuSetup*>(&dialog)) {
      setup->show();
      if (!QTest::qWaitForWindowExposed(setup)) return 0;
      click(setup->*current->link);
      click(setup->*current->boards);
      click(setup->BApply);
      setup->hide();
      return 1;
    }
    auto* hub = qobject_cast<TFormTotSetup*>(&dialog);
    if (!hub) return 0;
    hub->show();
    if (!QTest::qWaitForWindowExposed(hub)) return 0;
    EXPECT_EQ(hub->BPortCon->text(), T("FormComportButton2"));  // opened on the serial single board
    for (const TSwitch& s : switches) {
      current = &s;
      click(hub->BMenuSetup);
      captions.push_back({hub->BPortCon->text(), hub->BPortClose->text()});
    }
    hub->hide();
    return 0;
  };
  Press(form_->BitBtnKELMSetup);
  onDialog_ = nullptr;
  ASSERT_EQ(captions.size(), std::size(switches));
  for (size_t i = 0; i < captions.size(); ++i) {
    SCOPED_TRACE(switches[i].name);
    EXPECT_EQ(captions[i].first.toStdString(), T(switches[i].connect).toStdString());
    EXPECT_EQ(captions[i].second.toStdString(), T(switches[i].close).toStdString());
  }
}

// The hub's upload on the main window to a simulated board: the hub's list goes out, the progress
// window belongs to the hub and takes clicks while the hub is locked.
TEST_F(TotSetupHubTest, TheHubUploadsItsListWithAProgressWindowThatStaysUsable) {
  TBoardSim sim;
  BoardAndPicture(sim, "ReplyPacket0_DelayTime=400\r\n", "pic.bmp");
  TScheduleItem item = MakeItem(1, kindGraphic, "pic.bmp");
  item.HoldTime = 4;
  WriteFile("Data/Playlist/Hub.pla", ScheduleFileBytes({item}));
  Start();
  bool progressUsable = false;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] {
    if (sim.received.back().command != 0x92 || !form_->TotSetupForm) return;
    auto* progress = form_->TotSetupForm->findChild<TFormTransfer*>();
    progressUsable = progress && progress->isEnabled() && !form_->TotSetupForm->findChild<QWidget*>("Body")->isEnabled();
  });
  WithHub([&](TFormTotSetup& hub) {
    hub.eSchPath->setText(PathOf("Data/Playlist/Hub.pla"));
    hub.BSchSendClick();
  });
  EXPECT_TRUE(progressUsable);
  EXPECT_TRUE(sim.files.count("pic.img"));
  EXPECT_EQ(FieldText(form_->SignListWindow().SignRecords()[0].LastListName), "Hub.pla");
}

// The hub's path names a list that is not there while the main window shows a list of its own:
// Send names the missing list in a box and the board gets nothing, not the main window's list.
TEST_F(TotSetupHubTest, TheHubsUploadOfAListThatIsNotThereSendsNothing) {
  TBoardSim sim;
  BoardAndPicture(sim, "", "shown.bmp");
  WriteFile("Data/Playlist/Shown.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "shown.bmp")}));
  Start();
  openChoice_ = PathOf("Data/Playlist/Shown.pla");
  form_->ScheduleState().ScheduleSaved = true;
  Choose("mmOpen");
  ASSERT_EQ(form_->Schedule().Workspace().Schedule.ScheduleCount, 1);
  boxes_.clear();
  const qsizetype linesBefore = LogLines().size();
  WithHub([&](TFormTotSetup& hub) {
    hub.eSchPath->setText(PathOf("Data/Playlist/Gone.pla"));
    QTest::mouseClick(hub.BSchSend, Qt::LeftButton, {}, hub.BSchSend->rect().center());
  });
  EXPECT_TRUE(sim.received.empty());
  EXPECT_FALSE(sim.files.count("shown.img"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].message.contains("Gone.pla")) << boxes_[0].message.toStdString();
  for (const QString& line : LogLines().mid(linesBefore)) EXPECT_FALSE(line.contains("[OK]")) << line.toStdString();
}

// The hub's automatic transfer on the main window: the ticked steps go to the board in the list's
// order, over the main window's link, and the hub is unlocked at the end.
TEST_F(TotSetupHubTest, TheAutomaticTransferSendsTheTickedStepsInOrder) {
  TBoardSim sim;
  ASSERT_TRUE(sim.ListenTcp());
  WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=400\r\n", "");
  Start();
  bool unlocked = false;
  WithHub([&](TFormTotSetup& hub) {
    for (int step = 0; step < hub.CheckListBoxFile->count(); ++step)
      hub.CheckListBoxFile->item(step)->setCheckState(step == 1 || step == 3 || step == 6 ? Qt::Checked : Qt::Unchecked);
    QTest::mouseClick(hub.BAutoSetup, Qt::LeftButton);
    unlocked = hub.BAutoSetup->isEnabled() && hub.Body()->isEnabled();
  });
  std::vector<int> commands;
  for (const TSimRequest& r : sim.received) commands.push_back(r.command);
  EXPECT_EQ(commands, (std::vector<int>{0x40, 0x47, 0x66, 0x4C}));  // screen size, clock, clock read, pages
  EXPECT_TRUE(unlocked);
  EXPECT_FALSE(Logged("The automatic transfer is not part of this build yet"));
}

// A sign chosen in the hub's combo, with the first pause shown by the service key: that sign alone
// gets the prelude, the hub's list and the page count at its own address, with the hub's pause;
// the run's progress windows belong to the hub and take clicks while it is locked.
TEST_F(TotSetupHubTest, TheAutomaticTransferTakesTheHubsSignPathAndPrelude) {
  TBoardSim first, second;
  ASSERT_TRUE(first.ListenTcp());
  ASSERT_TRUE(second.ListenTcp());
  WriteFile("Vantoric.ini", "[USER]\r\nReplyPacket0_DelayTime=400\r\n[Main]\r\nProgramType=24\r\n");
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QDir().mkpath(PathOf("Data/Image"));
  ASSERT_TRUE(picture.save(PathOf("Data/Image/pic.bmp")));
  WriteFile("Data/Playlist/Hub.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "pic.bmp")}));
  Start();
  form_->Settings.ShowAutoUpGrade = true;
  form_->Settings.Link.MultiComm = 1;
  auto sign = [](const QString& name, quint16 port, const QString& number) {
    TSignRecord r;
    SetFieldText(r.SignName, name);
    SetFieldText(r.GroupName, "Hall");
    r.ComKind = 1;
    SetFieldText(r.ComOrIp, "127.0.0.1");
    SetFieldText(r.BaudOrPort, QString::number(port));
    SetFieldText(r.BoardNumber, number);
    return r;
  };
  std::vector<TSignRecord>& records = form_->SignListWindow().SignRecords();
  records = {sign("East", first.TcpPort(), "01"), sign("West", second.TcpPort(), "KELM 02")};
  form_->Bench().Target.SetEntries(CommandTargetEntries(records), 0);
  std::vector<bool> progressUsable;
  QObject::connect(&second, &TBoardSim::RequestReceived, [&] {
    const int command = second.received.back().command;
    if ((command != 0x3F && command != 0x91) || !form_->TotSetupForm) return;
    auto* progress = form_->TotSetupForm->findChild<TFormTransfer*>();
    progressUsable.push_back(progress && progress->isVisible() && progress->isEnabled() &&
                             !form_->TotSetupForm->findChild<QWidget*>("Body")->isEnabled());
  });
  QElapsedTimer clock;
  WithHub([&](TFormTotSetup& hub) {
    hub.show();
    hub.CBDisplay->setCurrentIndex(hub.CBDisplay->findText("West"));
    hub.eSchPath->setText(PathOf("Data/Playlist/Hub.pla"));
    hub.ToggleFirstDelay();  // F12: the prelude runs
    hub.Edit5->setText("1500");
    for (int step = 0; step < hub.CheckListBoxFile->count(); ++step)
      hub.CheckListBoxFile->item(step)->setCheckState(step == 4 || step == 6 ? Qt::Checked : Qt::Unchecked);
    clock.start();
    QTest::mouseClick(hub.BAutoSetup, Qt::LeftButton);
    hub.hide();
  });
  EXPECT_GE(clock.elapsed(), 1500);  // the hub's first pause after the prelude
  EXPECT_TRUE(first.received.empty());
  ASSERT_FALSE(second.received.empty());
  EXPECT_EQ(second.received.front().command, 0x3F);
  EXPECT_EQ(second.received.back().command, 0x4C);
  EXPECT_GT(second.Received(0x91), 0);
  for (const TSimRequest& r : second.received) EXPECT_EQ(r.address, 2);
  EXPECT_EQ(progressUsable, (std::vector<bool>{true, true}));
  EXPECT_EQ(FieldText(records[1].LastListName), "Hub.pla");
  EXPECT_EQ(FieldText(records[1].LastListName2), "Hub.pla");
  EXPECT_EQ(FieldText(records[0].LastListName), "");
  EXPECT_EQ(form_->Settings.AutoSendingDelayTime1, 1500);
}

// A colour order outside the list in Vantoric.ini is named once in red at the start and RGB is
// used in its place: the automatic transfer's module type frame and the parameter block the drive
// export writes carry code 1, never a code the boards do not know (valid codes are 1 to 6). The
// load leaves the file as it is.
TEST_F(TotSetupHubTest, AStoredColourOrderOutsideTheListNeverReachesABoard) {
  TBoardSim sim;
  BoardAndPicture(sim, "ReplyPacket0_DelayTime=400\r\n", "pic.bmp", "DisplayType=0\r\nColorOder=9\r\nLastSchName=Test.pla\r\n");
  WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "pic.bmp")}));
  Start();
  form_->BootTimerTimer();  // reopens the last list
  const QString named = "Vantoric.ini: ColorOder=9 is out of range (0 to 5); 0 is used";
  EXPECT_EQ(LogLines().filter(named).size(), 1) << LogLines().join("\n").toStdString();
  EXPECT_TRUE(LoggedInRed(named));
  EXPECT_EQ(form_->Settings.ColorOder, 0);
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("ColorOder=9\r\n"));

  // The hub's automatic transfer, the display type step alone.
  WithHub([&](TFormTotSetup& hub) {
    for (int step = 0; step < hub.CheckListBoxFile->count(); ++step)
      hub.CheckListBoxFile->item(step)->setCheckState(step == 2 ? Qt::Checked : Qt::Unchecked);
    QTest::mouseClick(hub.BAutoSetup, Qt::LeftButton);
  });
  ASSERT_EQ(sim.Received(0x49), 1);
  for (const TSimRequest& r : sim.received)
    if (r.command == 0x49) EXPECT_EQ(r.data.at(4), 1);
  EXPECT_TRUE(Logged(T("LogMessage31")));

  // The drive export: the parameter block's colour order byte (35 to 38 are module bytes 2 to 5).
  const QString drive = PathOf("drive");
  QDir().mkpath(drive);
  form_->DriveLister = [drive] { return std::vector<platform::TDriveInfo>{{drive, "/dev/sdb1", true}}; };
  Choose("mmUSBDrive");
  ASSERT_TRUE(Logged("(Test.pla) [USB COPY OK]")) << LogLines().join("\n").toStdString();
  const QByteArray params = ReadFile("drive/param000.set");
  ASSERT_EQ(params.size(), 510);
  EXPECT_EQ(params.at(37), 1);
  EXPECT_EQ(LogLines().filter(named).size(), 1);
}

}  // namespace
