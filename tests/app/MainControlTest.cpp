// The controller commands as the main window gives them: its online menu and BReset reach a
// simulated board on 127.0.0.1, the board clock shows in the clock label, the daily job sets the
// clock, the other-settings window stores what it changed, and a parameter block built at start
// carries the LED module bytes.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "BoardSim.h"
#include "MainWindowFixture.h"
#include "control/ui/FormEtcSetting.h"

namespace {

class MainControlTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    ASSERT_TRUE(sim.ListenTcp());
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=400\r\nSvrCommOpenDly=1500\r\n",
                  "KelmAddress=2\r\nProgramType=8\r\nDisplayType=1\r\nColorOder=5\r\n");
  }
  TBoardSim sim;
};

TEST_F(MainControlTest, TheOnlineMenuReachesTheBoard) {
  Start();
  const struct {
    const char* item;
    uint8_t command;
    std::vector<uint8_t> data;
  } cases[] = {{"mmPowerOn", 0x41, {1}}, {"mmPowerOff", 0x41, {0}}, {"mmKELMTimeRead", 0x66, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    sim.received.clear();
    Choose(c.item);
    ASSERT_EQ(sim.received.size(), 1u);
    EXPECT_EQ(sim.received[0].command, c.command);
    EXPECT_EQ(sim.received[0].data, c.data);
    EXPECT_EQ(sim.received[0].address, 2);
    EXPECT_TRUE(form_->MenuItem(c.item)->isEnabled());
  }
  sim.received.clear();
  Choose("mmTimeSync");
  ASSERT_EQ(sim.Received(0x47), 1);
  EXPECT_EQ(sim.received[0].data.size(), 7u);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(Logged("not part of this build"));
}

TEST_F(MainControlTest, TheBoardClockShowsInTheClockLabel) {
  sim.SetHandler(0x66, [](TBoardSim&, const TSimRequest& r) {
    return std::optional<TSimReply>(TSimReply{r.command, {0x24, 0x05, 0x17, 0x05, 0x14, 0x30, 0x00}});
  });
  Start();
  Choose("mmKELMTimeRead");
  const QString shown = "24-05-17 (" + T("FormOnOffTimecbDateItem5") + ") 14:30:00";
  EXPECT_EQ(form_->Label25->text(), shown);
  form_->NowTimerTimer();  // the clock tick keeps the board's clock
  EXPECT_EQ(form_->Label25->text(), shown);
}

TEST_F(MainControlTest, ResetAndTheDailyJobReachTheBoard) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QTest::keyClick(form_->windowHandle(), Qt::Key_F3);  // the service button shows
  form_->PanelBitBtn->show();  // in the right-hand panel, which the splitter opens
  ASSERT_TRUE(form_->BReset->isVisible());
  QTest::mouseClick(form_->BReset, Qt::LeftButton, {}, form_->BReset->rect().center());
  EXPECT_EQ(sim.Received(0xA5), 1);
  EXPECT_TRUE(Logged(T("LogMessage27")));
  form_->SyncBoardTime();
  EXPECT_EQ(sim.Received(0x47), 1);
}

TEST_F(MainControlTest, TheBlockBuiltAtStartCarriesTheModuleBytes) {
  Start();
  const QByteArray block = ReadFile("Memory/Write/param000.set");
  ASSERT_EQ(block.size(), 510);
  EXPECT_EQ(block.mid(33, 6).toHex(' '), "00 10 01 10 06 02");  // general list index 1, BGR
}

TEST_F(MainControlTest, TheOtherSettingsWindowStoresItsChoicesAndSavesThem) {
  Start();
  onDialog_ = [](QDialog& dialog) {
    auto& window = static_cast<TFormEtcSetting&>(dialog);
    window.cbLanguage->setCurrentIndex(0);
    emit window.cbLanguage->activated(0);
    window.BitBtnOkClick();
    return int(QDialog::Accepted);
  };
  Choose("NEtcSeting");
  EXPECT_EQ(form_->Settings.LanguageName, "korea");
  EXPECT_EQ(form_->Settings.DisplayType, 1);
  EXPECT_EQ(form_->Settings.ColorOder, 5);
  EXPECT_EQ(form_->EtcSettingForm, nullptr);
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("Lang=korea"));
}

}  // namespace
