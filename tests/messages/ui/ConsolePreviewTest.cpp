// The consoles' preview button: what a press stores and writes before the section plays, the
// preview's passes and end, and the close that stops it, with a recording preview in place of the
// preview window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "messages/ConsoleSections.h"
#include "messages/ConsoleValuesHome.h"
#include "messages/ui/FormEntSet.h"
#include "messages/ui/FormProtocol.h"
#include "support/TestServices.h"

namespace {

struct TPreviewLog {
  int made = 0, freed = 0, stops = 0;
  std::vector<TConsoleMessage> plays;
  std::vector<bool> entPlays;  // the tab of each generation-3 play: true emergency
  QWidget* panel = nullptr;
  TConsolePreviewEvents events;
};

class TRecordingPreview : public TConsolePreview {
 public:
  explicit TRecordingPreview(TPreviewLog& log) : log_(log) {}
  ~TRecordingPreview() override { ++log_.freed; }
  void Play(const TConsoleMessage& m) override { log_.plays.push_back(m); }
  void PlayEnt(const TEntInfoSettings&, bool emergency) override { log_.entPlays.push_back(emergency); }
  void Stop() override { ++log_.stops; }

 private:
  TPreviewLog& log_;
};

// The commands the consoles ask for their settings; nothing is sent.
class TSettingsOnly : public TConsoleCommands {
 public:
  explicit TSettingsOnly(const TConsoleSettingsHome& settings) : settings_(settings) {}
  TConsoleSettings Settings() const override { return settings_; }

 private:
  const TConsoleSettingsHome& settings_;
};

TConsolePreviewMaker Maker(TPreviewLog& log) {
  return [&log](QWidget* panel, TConsolePreviewEvents events) {
    ++log.made;
    log.panel = panel;
    log.events = std::move(events);
    return std::make_unique<TRecordingPreview>(log);
  };
}

class ConsolePreviewTest : public ::testing::Test {
 protected:
  ConsolePreviewTest() {
    settings_.SpeedChoiceTexts = {"0(Fastest)", "10", "20", "255(Slowest)"};
    settings_.StayChoiceTexts = {"0", "2", "4", "120(2Min)", "180(3Min)"};
    settings_.SysFolder = dir_.path();
    SetDefaultConsoleMessages(protocol_.ConsoleMessages);
  }
  std::unique_ptr<TFormProtocol> Open(bool withPreview = true) {
    auto w = std::make_unique<TFormProtocol>(services_, home_.Values(), commands_, target_, nullptr, protocol_);
    if (withPreview) w->SetPreviewMaker(Maker(log_));
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  QTemporaryDir dir_;
  TTestServices services_;
  TConsoleSettingsHome settings_;
  TConsoleValuesHome home_;
  TSettingsOnly commands_{settings_};
  TTargetSelection target_;  // the main window's
  TProtocolSettings protocol_;
  TPreviewLog log_;
};

TEST_F(ConsolePreviewTest, PressStoresWritesAndPlaysTheSectionOnShow) {
  protocol_.TabKind = 0;
  protocol_.BlockNo = 1;
  protocol_.Emergency(0).Delay = "4";
  auto w = Open();
  w->Env.cbSpeed->setCurrentIndex(1);  // "10"
  w->Env.cbDelay->setCurrentIndex(4);  // not taken: only section 0 chooses the page's stay
  w->Env.eData->setPlainText(QString::fromUtf8("긴급 AB"));
  Click(w->SpeedButtonPreview);
  ASSERT_EQ(log_.made, 1);
  EXPECT_EQ(log_.panel, w->PanelBoard);
  ASSERT_EQ(log_.plays.size(), 1u);
  const TConsoleMessage& m = log_.plays[0];
  EXPECT_TRUE(m.emergency);
  EXPECT_EQ(m.section, 1);
  EXPECT_EQ(m.params.Speed, "10");
  EXPECT_EQ(m.params.Data, QString::fromUtf8("긴급 AB"));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(protocol_.Emergency(s).Delay, "4") << s;
  EXPECT_TRUE(QFile::exists(dir_.filePath("EnvData1.dat")));
  EXPECT_TRUE(w->PreviewOn);
  EXPECT_TRUE(w->SpeedButtonPreview->isChecked());

  // A further pass stores and plays the controls as they are then.
  w->Env.cbSpeed->setCurrentIndex(2);
  log_.events.nextPass();
  ASSERT_EQ(log_.plays.size(), 2u);
  EXPECT_EQ(log_.plays[1].params.Speed, "20");

  // Off: the window goes (its timers with it).
  Click(w->SpeedButtonPreview);
  EXPECT_EQ(log_.freed, 1);
  EXPECT_EQ(w->Preview(), nullptr);
  EXPECT_FALSE(w->SpeedButtonPreview->isChecked());
}

TEST_F(ConsolePreviewTest, TheLastPassLeavesTheWindowStoppedAndAPressStartsAnew) {
  protocol_.TabKind = 1;
  protocol_.PageNo2 = 2;
  protocol_.BlockNo2 = 0;
  auto w = Open();
  Click(w->SpeedButtonPreview);
  ASSERT_EQ(log_.plays.size(), 1u);
  EXPECT_FALSE(log_.plays[0].emergency);
  EXPECT_EQ(log_.plays[0].page, 2);
  EXPECT_TRUE(QFile::exists(dir_.filePath("MessageData20.dat")));
  log_.events.ended();
  EXPECT_FALSE(w->PreviewOn);
  EXPECT_FALSE(w->SpeedButtonPreview->isChecked());
  EXPECT_NE(w->Preview(), nullptr) << "the last picture stays";
  EXPECT_EQ(log_.stops, 0);
  Click(w->SpeedButtonPreview);
  EXPECT_EQ(log_.made, 2);
  EXPECT_EQ(log_.freed, 1);
  EXPECT_EQ(log_.plays.size(), 2u);

  // Closing while it plays stops it and frees the window before the console goes.
  Click(w->BitBtnOk);
  EXPECT_EQ(log_.stops, 1);
  EXPECT_EQ(log_.freed, 2);
  EXPECT_FALSE(w->PreviewOn);
}

// A section whose text file cannot be written is not played: its line names the file.
TEST_F(ConsolePreviewTest, ASectionFileThatCannotBeWrittenIsReportedAndNotPlayed) {
  settings_.SysFolder = dir_.filePath("missing");
  protocol_.TabKind = 0;
  protocol_.BlockNo = 2;
  auto w = Open();
  Click(w->SpeedButtonPreview);
  EXPECT_EQ(log_.made, 1);
  EXPECT_TRUE(log_.plays.empty());
  int reported = 0;
  for (const TLoggedLine& line : services_.log)
    reported += line.message.contains(SectionFileName(true, 0, 2)) && line.colour == clRed;
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(QFile::exists(settings_.SysFolder + "/" + SectionFileName(true, 0, 2)));
}

TEST_F(ConsolePreviewTest, WithoutAPreviewTheButtonIsUnusable) {
  auto w = Open(false);
  EXPECT_FALSE(w->SpeedButtonPreview->isEnabled());
}

TEST_F(ConsolePreviewTest, GenerationThreeConsolePlaysTheTabInFront) {
  TEntInfoSettings info;
  info.TabKind = 0;
  TFormEntSet w(services_, commands_, target_, info);
  w.SetPreviewMaker(Maker(log_));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.Env.eData->setText("HELLO");
  Click(w.SpeedButtonPreview);
  EXPECT_EQ(info.EntData, "HELLO") << "stored before it plays";
  ASSERT_EQ(log_.entPlays, std::vector<bool>{true});
  // Every pass plays in the same window, so a repeat counts its passes and ends.
  log_.events.nextPass();
  EXPECT_EQ(log_.made, 1);
  EXPECT_EQ(log_.entPlays.size(), 2u);
  log_.events.ended();
  EXPECT_FALSE(w.PreviewActive);
  EXPECT_FALSE(w.SpeedButtonPreview->isChecked());
  w.pcMessage->setCurrentWidget(w.tsNomarl);
  Click(w.SpeedButtonPreview);
  EXPECT_EQ(log_.entPlays.back(), false);
  w.reject();
  EXPECT_EQ(log_.stops, 1);
  EXPECT_EQ(log_.freed, 1);
}

}  // namespace
