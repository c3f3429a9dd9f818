// The console's commands page: what each button asks of the commands, the page's lock, and the
// board panels and window size that follow the board.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "messages/ConsoleValuesHome.h"
#include "messages/ui/FormProtocol.h"
#include "support/TestServices.h"

namespace {

// Records what the page asks; runs the controls as a command would.
class TRecordingCommands : public TConsoleCommands {
 public:
  explicit TRecordingCommands(TConsoleSettingsHome& settings) : settings(settings) { target.SetEntries({"Hall", "S1"}, 1); }
  TConsoleSettings Settings() const override { return settings; }
  void PowerOn(const TTargetChoice& t, const TWalkControls& c) override { Run("power on", t, c); }
  void PowerOff(const TTargetChoice& t, const TWalkControls& c) override { Run("power off", t, c); }
  void SetClock(const TTargetChoice& t, const TWalkControls& c) override { Run("clock", t, c); }
  void ReadClock(const TTargetChoice& t, const TWalkControls& c) override { Run("clock read", t, c); }
  void MemoryControl(const TTargetChoice& t, bool ramToRom, const TWalkControls& c) override {
    Run(ramToRom ? "storage 1" : "storage 2", t, c);
  }
  void SetOutputs(const TTargetChoice& t, const std::array<uint8_t, 4>& p, const TWalkControls& c) override {
    payload = p;
    Run("outputs", t, c);
  }
  void OpenLinkSetup(QWidget*) override {
    calls << "link setup";
    target.SetEntries({"Hall", "S1", "S2"}, 2);  // the sign list changed the main window's target
  }
  void OpenBoardSize(QWidget*) override {
    calls << "board size";
    settings.ModuleWidth = 8;
    settings.PreviewZoom = 2;
  }

  void Run(const QString& what, const TTargetChoice& t, const TWalkControls& c) {
    calls << what;
    targets.push_back(t);
    if (c.disable) c.disable();
    if (whileRunning) whileRunning();
    if (c.enable) c.enable();
  }

  TConsoleSettingsHome& settings;  // their homes: the board size window changes them
  QStringList calls;
  std::vector<TTargetChoice> targets;
  std::array<uint8_t, 4> payload{};
  TTargetSelection target;  // the main window's: {"Hall", "S1"}, S1 chosen
  std::function<void()> whileRunning;
};

class FormProtocolTest : public ::testing::Test {
 protected:
  std::unique_ptr<TFormProtocol> Open() {
    auto w = std::make_unique<TFormProtocol>(services_, home_.Values(), commands_, commands_.target, nullptr, protocol_);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  TTestServices services_;
  TConsoleSettingsHome settings_;
  TConsoleValuesHome home_;
  TRecordingCommands commands_{settings_};
  TProtocolSettings protocol_ = CommandsPage();
  static TProtocolSettings CommandsPage() {
    TProtocolSettings p;
    p.TabKind = 2;
    return p;
  }
};

TEST_F(FormProtocolTest, EachButtonGivesItsCommandWithTheConsolesTarget) {
  settings_.MultiComm = 1;
  settings_.SaveControl = true;
  auto w = Open();
  EXPECT_TRUE(w->CBDisplay->isVisible());
  EXPECT_EQ(w->CBDisplay->currentText(), "S1");  // the main window's choice when it opened
  EXPECT_TRUE(w->rbClear->isChecked());
  bool lockedWhileRunning = false;
  commands_.whileRunning = [&] { lockedWhileRunning = !w->isEnabled() && !w->BitBtnPowerLEDOn->isEnabled(); };
  const struct {
    QPushButton* button;
    const char* call;
  } cases[] = {{w->BitBtnPowerLEDOn, "power on"}, {w->BitBtnPowerLEDOff, "power off"}, {w->BitBtnSyncLED, "clock"},
               {w->BKELMTime, "clock read"},      {w->SendSaveControl, "storage 2"},    {w->SendSync, "outputs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    commands_.calls.clear();
    commands_.targets.clear();
    lockedWhileRunning = false;
    Click(c.button);
    EXPECT_EQ(commands_.calls, QStringList{c.call});
    ASSERT_EQ(commands_.targets.size(), 1u);
    EXPECT_EQ(commands_.targets[0].index, 1);
    EXPECT_EQ(commands_.targets[0].text, "S1");
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(c.button->isEnabled());
  }
  QTest::mouseClick(w->rbChange, Qt::LeftButton, {}, QPoint(8, w->rbChange->height() / 2));
  ASSERT_TRUE(w->rbChange->isChecked());
  commands_.calls.clear();
  Click(w->SendSaveControl);
  EXPECT_EQ(commands_.calls, QStringList{"storage 1"});
}

TEST_F(FormProtocolTest, TheOutputCombosGiveThePayload) {
  auto w = Open();
  EXPECT_FALSE(w->CBDisplay->isVisible());  // single-board mode
  EXPECT_FALSE(w->RGSaveControl->isVisible());
  EXPECT_EQ(w->cbSoundSec1->currentText(), "None");
  w->cbSoundSec1->setCurrentIndex(1);
  w->cbSoundSec2->setCurrentIndex(7);
  Click(w->SendSync);
  EXPECT_EQ(commands_.payload, (std::array<uint8_t, 4>{0x00, 0xF0, 0x05, 0x00}));
}

// A value typed into an output's combo: one the list holds is that item; any other is refused
// with a box that names the output, and nothing is sent.
TEST_F(FormProtocolTest, ATypedOutputValueOutsideTheListIsRefused) {
  auto w = Open();
  const struct {
    const char* first;
    const char* second;
    bool sent;
    std::array<uint8_t, 4> payload;
    const char* box;
  } cases[] = {
      {"15", "None", false, {}, "Output 1: \"15\" is not one of the list's values; nothing was sent"},
      {"On", "33", false, {}, "Output 2: \"33\" is not one of the list's values; nothing was sent"},
      {"10", "230", true, {0x0A, 0x00, 0xE6, 0x00}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + std::string(",") + c.second);
    commands_.calls.clear();
    services_.boxes.clear();
    for (auto [combo, text] : {std::pair{w->cbSoundSec1, c.first}, std::pair{w->cbSoundSec2, c.second}}) {
      combo->lineEdit()->selectAll();
      QTest::keyClicks(combo->lineEdit(), text);
    }
    Click(w->SendSync);
    EXPECT_EQ(commands_.calls, c.sent ? QStringList{"outputs"} : QStringList{});
    if (c.sent) {
      EXPECT_EQ(commands_.payload, c.payload);
      EXPECT_TRUE(services_.boxes.empty());
    } else {
      ASSERT_EQ(services_.boxes.size(), 1u);
      EXPECT_EQ(services_.boxes[0].message, QString("\r\n") + c.box + "\r\n");
    }
  }
}

TEST_F(FormProtocolTest, TheLinkSetupRefillsTheTargetCombo) {
  settings_.MultiComm = 1;
  auto w = Open();
  Click(w->BComPort);
  EXPECT_EQ(commands_.calls, QStringList{"link setup"});
  EXPECT_EQ(w->CBDisplay->count(), 3);
  EXPECT_EQ(w->CBDisplay->currentText(), "S2");
  EXPECT_EQ(w->BComPort->text(), "MenuSignMulti");
}

// The board panels and the window follow the board: (modules x 16 + 1) x zoom, the side panel
// 5 more, the window at least 540 wide, never narrower than the side panel's right edge plus 10,
// and as high as the side panel's bottom plus 40.
TEST_F(FormProtocolTest, TheBoardPanelsAndTheWindowFollowTheBoardSize) {
  auto w = Open();
  EXPECT_EQ(w->PanelPreMain->size(), QSize(97, 33));
  EXPECT_EQ(w->PBoardSide->size(), QSize(102, 38));
  EXPECT_EQ(w->size(), QSize(540, 598));
  Click(w->BKELMSize);  // the board became 8 modules wide, zoom 2
  EXPECT_EQ(commands_.calls, QStringList{"board size"});
  EXPECT_EQ(w->PanelPreMain->width(), 258);
  EXPECT_EQ(w->PanelBoard->width(), 258);
  EXPECT_EQ(w->PBoardSide->width(), 263);
  EXPECT_EQ(w->width(), 540);
  TConsoleSettingsHome wide;
  wide.ModuleWidth = 40;
  w->LayOutBoard(wide);
  EXPECT_EQ(w->PBoardSide->width(), 646);
  EXPECT_EQ(w->width(), 661);  // its right edge plus 10: the panel's left is 5
  EXPECT_EQ(w->BKELMSize->text(), "MenuProgramSeting");
  // The commands page has no preview panel.
  EXPECT_FALSE(w->PBoardSide->isVisible());
}

}  // namespace
