// The message console's sends without its window: what a single send and a repeat take and send,
// the run's state and its token, what ends a run, the pauses, and the memory commands with the page
// count they register; a recording view stands for the window, recording commands for the boards.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "messages/ConsoleSession.h"
#include "messages/ConsoleValuesHome.h"
#include "messages/RecordingConsoleCommands.h"
#include "support/TestServices.h"

namespace {

// The window as the run asks it: the tab and section on show, and the tab's controls.
class TRecordingView : public TConsoleView {
 public:
  bool EmergencyOnShow() const override { return emergency; }
  int SectionChosen(bool) const override { return section; }
  int PageChosen() const override { return page; }
  int DisplayControlOnShow(bool) const override { return displayControl; }
  bool BackgroundOnShow(bool) const override { return background; }
  void StoreTab(bool, TConsoleMessageParams& into) const override {
    into.Speed = speed;
    into.Data = text;
  }
  QString TextOnShow(bool) const override { return text; }
  void EditsKept(bool e) override { kept.push_back(e); }
  QString SectionPauseText() const override { return sectionPause; }
  QString CyclePauseText() const override { return cyclePause; }
  TTargetChoice Target() const override { return {1, "S1"}; }

  bool emergency = true, background = true;
  int section = 0, page = 0, displayControl = 1;
  QString speed = "20", text = "typed", sectionPause = "10", cyclePause = "2";
  std::vector<bool> kept;  // the tabs whose edits a send kept
};

class ConsoleSessionTest : public ::testing::Test {
 protected:
  ConsoleSessionTest() {
    settings_.SysFolder = dir_.path();
    SetDefaultConsoleMessages(block_.ConsoleMessages);
    QObject::connect(&session_, &TConsoleSession::changed, [this] { states_.push_back(session_.State()); });
  }
  std::vector<int> Sections() const {
    std::vector<int> s;
    for (const TConsoleMessage& m : commands_.sent) s.push_back(m.section);
    return s;
  }

  QTemporaryDir dir_;
  TTestServices services_;
  TConsoleSettingsHome settings_;
  TRecordingConsoleCommands commands_{settings_};
  TRecordingView view_;
  TConsoleValuesHome values_;
  TProtocolSettings block_;
  TConsoleDocument document_{block_, values_.Values(), commands_, services_};
  TConsoleSession session_{document_, view_, commands_, services_};
  std::vector<TConsoleRunState> states_;  // as the changed signal told them
};

using S = TConsoleRunState;

TEST_F(ConsoleSessionTest, ASingleSendStoresAndSendsTheChosenSection) {
  view_.emergency = false;
  view_.page = 3;
  view_.section = 2;
  view_.background = false;
  view_.sectionPause = "120";
  view_.cyclePause = "7";
  EXPECT_TRUE(session_.Send(false));
  ASSERT_EQ(commands_.sent.size(), 1u);
  const TConsoleMessage& m = commands_.sent[0];
  EXPECT_FALSE(m.emergency);
  EXPECT_EQ(m.page, 3);
  EXPECT_EQ(m.section, 2);
  EXPECT_EQ(m.params.Data, "typed");
  EXPECT_FALSE(m.backgroundEnabled);
  EXPECT_EQ(commands_.targets, QStringList{"S1"});
  EXPECT_EQ(block_.Normal(3, 2).Data, "typed") << "stored into the block before it went";
  EXPECT_EQ(block_.PageNo2, 3);
  EXPECT_EQ(block_.BlockNo2, 2);
  EXPECT_TRUE(QFile::exists(dir_.filePath("MessageData32.dat")));
  EXPECT_EQ(view_.kept, std::vector<bool>{false});
  EXPECT_TRUE(commands_.delays.empty());
  EXPECT_TRUE(commands_.waits.empty());
  EXPECT_EQ(commands_.pagesEnded, 1);
  EXPECT_EQ(states_, (std::vector<S>{S::Running, S::Stopped}));
  // The pauses as the edits held them are in their homes.
  EXPECT_EQ(values_.SendingDelay, 120);
  EXPECT_EQ(values_.SendingCycle, 7);
}

// A repeat sends the tab's sections but the Off ones, pass after pass, the section on show with
// the display control the tab shows, until its stop: the stop cancels the run's token.
TEST_F(ConsoleSessionTest, ARepeatRunsUntilItsStop) {
  block_.BlockNo = 1;
  block_.Emergency(1).DispControl = 1;
  block_.Emergency(2).DispControl = 0;
  view_.displayControl = 0;  // the tab shows section 1 as Off
  view_.sectionPause = "x";  // no number: 300 ms
  view_.cyclePause = "";     // 5 s
  int passes = 0;
  commands_.duringWait = [&] {
    EXPECT_TRUE(session_.Repeating());
    if (++passes == 2) session_.Stop();
  };
  EXPECT_TRUE(session_.Send(true));
  EXPECT_EQ(Sections(), (std::vector<int>{0, 0}));
  EXPECT_EQ(block_.Emergency(1).DispControl, 0);
  EXPECT_EQ(commands_.waits, (std::vector<int>{5000, 5000}));
  EXPECT_TRUE(commands_.cancel.ByOperator());
  EXPECT_EQ(states_, (std::vector<S>{S::Running, S::Stopping, S::Stopped}));
  EXPECT_FALSE(session_.Repeating());
  EXPECT_EQ(commands_.begun, 1);
  EXPECT_EQ(commands_.ended, 1);
  EXPECT_EQ(values_.SendingDelay, 300);
  EXPECT_EQ(values_.SendingCycle, 50);
  // The pause follows every section sent but the page's last, whatever the next section is.
  block_.Emergency(1).DispControl = 1;
  block_.BlockNo = 0;
  view_.displayControl = 1;
  commands_.sent.clear();
  commands_.delays.clear();
  commands_.duringWait = [&] { session_.Stop(); };
  session_.Send(true);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 1}));
  EXPECT_EQ(commands_.delays, (std::vector<int>{300, 300}));
}

TEST_F(ConsoleSessionTest, TheAllPagesRepeatSendsEveryListedPage) {
  settings_.ShowKelmProtoclTest = 2;
  values_.SvrMsgMaxCnt = 4;
  view_.emergency = false;
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 3; ++s) block_.Normal(p, s).DispControl = 1;
  commands_.duringWait = [&] { session_.Stop(); };
  session_.Send(true);
  ASSERT_EQ(commands_.sent.size(), 12u);
  EXPECT_EQ(commands_.sent[11].page, 3);
  EXPECT_EQ(commands_.sent[11].section, 2);
  EXPECT_EQ(commands_.delays.size(), 8u);  // between the sections of a page only
  EXPECT_EQ(commands_.pagesEnded, 4);
}

// The operator may turn to the other tab while a repeat runs: each section goes as the tab in
// front then says.
TEST_F(ConsoleSessionTest, TheTabOnShowIsAskedForEverySection) {
  for (int s = 0; s < 3; ++s) block_.Normal(0, s).DispControl = 1;
  commands_.duringDelay = [&] { view_.emergency = false; };
  commands_.duringWait = [&] { session_.Stop(); };
  session_.Send(true);
  ASSERT_EQ(commands_.sent.size(), 3u);
  EXPECT_TRUE(commands_.sent[0].emergency);
  EXPECT_FALSE(commands_.sent[1].emergency);
  EXPECT_EQ(commands_.sent[1].page, 0);
}

// What ends a run before its stop: a speed outside the byte (a box, nothing sent), a target or a
// record refused, the removable drive (the pass ends, no pauses), a cancel of the walk from
// elsewhere (the run ends at its next section, never said as stopping).
TEST_F(ConsoleSessionTest, WhatEndsARun) {
  struct TCase {
    const char* what;
    QString speed;
    TConsoleSendResult result;
    bool cancelDuringSend;
    size_t sent, boxes, delays;
  };
  const TCase cases[] = {
      {"speed 300", "300", TConsoleSendResult::Sent, false, 0, 1, 0},
      {"speed -1", "-1", TConsoleSendResult::Sent, false, 0, 1, 0},
      {"target refused", "20", TConsoleSendResult::TargetRefused, false, 1, 0, 0},
      {"too long", "20", TConsoleSendResult::TooLong, false, 1, 0, 0},
      {"drive", "20", TConsoleSendResult::DriveSaved, false, 3, 0, 0},
      {"walk cancelled", "255", TConsoleSendResult::Sent, true, 1, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    commands_.sent.clear();
    commands_.delays.clear();
    commands_.waits.clear();
    services_.boxes.clear();
    states_.clear();
    view_.speed = c.speed;
    commands_.result = c.result;
    commands_.duringSend = [&] {
      if (c.cancelDuringSend) commands_.cancel.Cancel(TCancelSource::Operator);
    };
    EXPECT_TRUE(session_.Send(true));
    EXPECT_EQ(commands_.sent.size(), c.sent);
    EXPECT_EQ(services_.boxes.size(), c.boxes);
    EXPECT_EQ(commands_.delays.size(), c.delays);
    // A cancelled walk's pause between passes ends at once (its wait sees the token); the others
    // ended before it.
    if (!c.cancelDuringSend) EXPECT_TRUE(commands_.waits.empty());
    EXPECT_EQ(states_, (std::vector<S>{S::Running, S::Stopped}));
  }
}

TEST_F(ConsoleSessionTest, NothingStartsWhileASendRuns) {
  bool again = true;
  commands_.duringSend = [&] {
    again = session_.Send(false);
    EXPECT_EQ(session_.State(), S::Running);
  };
  EXPECT_TRUE(session_.Send(false));
  EXPECT_FALSE(again);
  EXPECT_EQ(commands_.begun, 1);
  EXPECT_EQ(commands_.sent.size(), 1u);
  session_.Stop();  // stopped: nothing to stop
  EXPECT_EQ(states_, (std::vector<S>{S::Running, S::Stopped}));
}

// The memory commands' bytes by the item chosen in their lists; only a page count a board took
// registers the pages.
TEST_F(ConsoleSessionTest, MemoryCommandsSendTheirBytesAndRegisterTheAcknowledgedCount) {
  using C = TConsoleMemoryCommand;
  values_.SvrMsgMaxCnt = values_.MessageCount = 10;
  struct TCase {
    C command;
    int item, acknowledged;
    uint8_t code, data;
    const char* label;
    bool registered;
  };
  const TCase cases[] = {
      {C::ClearMessages, 0, 1, 'K', 0x80, "LogMessage71", false},
      {C::ClearMessages, 5, 1, 'K', 4, "LogMessage71", false},
      {C::ChooseBackground, 255, 1, 'O', 255, "LogMessage73", false},
      {C::ChooseBackground, -1, 1, 'O', 0, "LogMessage73", false},
      {C::RegisterPages, 4, 0, 'L', 5, "LogMessage72", false},   // no board took it
      {C::RegisterPages, 4, -1, 'L', 5, "LogMessage72", false},  // the target was refused
      {C::RegisterPages, 4, 2, 'L', 5, "LogMessage72", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " " << c.item << " " << c.acknowledged);
    commands_.memory.clear();
    commands_.acknowledged = c.acknowledged;
    const TConsoleSession::TMemoryEnd end = session_.SendMemoryCommand(c.command, c.item, {});
    ASSERT_EQ(commands_.memory.size(), 1u);
    EXPECT_EQ(commands_.memory[0].command, c.code);
    EXPECT_EQ(commands_.memory[0].data, c.data);
    EXPECT_EQ(commands_.memory[0].label, c.label);
    EXPECT_EQ(end.pagesRegistered, c.registered);
    EXPECT_EQ(values_.SvrMsgMaxCnt, c.registered ? 5 : 10);
  }
  EXPECT_EQ(values_.MessageCount, 5);
}

}  // namespace
