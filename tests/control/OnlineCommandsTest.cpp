// The online commands (power, clock, clock read, reset, storage control, signal outputs) over
// loopback TCP against simulated boards: single board, one sign, groups, TCP-server signs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "ControlTestSupport.h"
#include "control/OnlineCommands.h"

namespace {

constexpr uint8_t kPower = 0x41, kClock = 0x47, kReadClock = 0x66, kReset = 0xA5, kStorage = 0x4F, kOutputs = 0x4E;

TEST(ClockPayloadTest, BcdOfOneInstantWithTheWeekday) {
  const struct {
    QDateTime time;
    const char* bytes;
  } cases[] = {
      {QDateTime(QDate(2024, 10, 7), QTime(9, 5, 3)), "24 10 07 01 09 05 03"},     // a Monday
      {QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "23 12 31 07 23 59 59"},  // a Sunday
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), "00 01 01 06 00 00 00"},
      {QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)), "26 03 09 01 14 05 07"},   // a Monday
  };
  for (const auto& c : cases) EXPECT_EQ(HexBytes(ClockPayload(c.time)), c.bytes);
}

class OnlineCommandsTest : public TControlTest {
 protected:
  TOnlineCommands Commands() { return TOnlineCommands(Context()); }
  // Controls that count how often they went off and on.
  TWalkControls Counted() {
    return {[this] { ++disabled_; }, [this] { ++enabled_; }};
  }
  int disabled_ = 0, enabled_ = 0;
};

// Each command to the single board: its frame, its line, its controls.
TEST_F(OnlineCommandsTest, EachCommandReachesTheSingleBoardAndLogsItsLine) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 3);
  const QDateTime monday(QDate(2024, 10, 7), QTime(9, 5, 3));
  const struct {
    const char* what;
    std::function<void(TOnlineCommands&, const TWalkControls&)> run;
    uint8_t command;
    const char* data;
    QString line;
  } cases[] = {
      {"power on", [](TOnlineCommands& c, const TWalkControls& k) { c.PowerOn({}, k); }, kPower, "01", "LogMessage07"},
      {"power off", [](TOnlineCommands& c, const TWalkControls& k) { c.PowerOff({}, k); }, kPower, "00", "LogMessage09"},
      {"clock", [&](TOnlineCommands& c, const TWalkControls& k) { c.SetClock({}, monday, k); }, kClock,
       "24 10 07 01 09 05 03", "LogMessage14"},
      {"clock read", [](TOnlineCommands& c, const TWalkControls& k) { c.ReadClock({}, k); }, kReadClock, "00",
       "LogMessage52 LogMessage45OK]"},
      {"storage", [](TOnlineCommands& c, const TWalkControls& k) { c.MemoryControl({}, true, k); }, kStorage, "01",
       "Message14 LogMessage45OK]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.received.clear();
    services_.log.clear();
    disabled_ = enabled_ = 0;
    TOnlineCommands commands = Commands();
    c.run(commands, Counted());
    ASSERT_EQ(Requests(sim, c.command), QStringList{c.data});
    EXPECT_EQ(sim.received.back().address, 3);
    const auto lines = LinesOf("", c.line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, clBlack);
    EXPECT_EQ(disabled_, 1);
    EXPECT_EQ(enabled_, 1);
  }
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(OnlineCommandsTest, TheBoardClockReachesTheClockLabels) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  sim.SetHandler(kReadClock, [](TBoardSim&, const TSimRequest& r) {
    return std::optional<TSimReply>(TSimReply{r.command, {0x24, 0x05, 0x17, 0x05, 0x14, 0x30, 0x00}});
  });
  QStringList clocks;
  QObject::connect(&link_.board.events, &TBoardEvents::clock, [&](const QString& t) { clocks << t; });
  services_.texts["FormOnOffTimecbDateItem5"] = "Fri";
  Commands().ReadClock({});
  EXPECT_EQ(clocks, QStringList{"24-05-17 (Fri) 14:30:00"});
}

// A group of three whose second link does not open: the first and third are served, the second
// gets one red line, no box shows.
TEST_F(OnlineCommandsTest, AGroupWalkGoesOnPastAFailedLink) {
  TBoardSim& a = NewSim();
  TBoardSim& c = NewSim();
  const quint16 gone = FreeTcpPort();
  UseSigns({Sign("A", "Hall", a.TcpPort(), "07"), Sign("B", "Hall", gone), Sign("C", "Hall", c.TcpPort(), "09")});
  Commands().PowerOn(Choice("Hall"), Counted());
  EXPECT_EQ(Requests(a, kPower), QStringList{"01"});
  EXPECT_EQ(Requests(c, kPower), QStringList{"01"});
  EXPECT_EQ(a.received.back().address, 7);
  const auto failed = LinesOf("B : ", "LogMessage06");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].colour, clRed);
  EXPECT_EQ(LinesOf("A : ", "LogMessage07").size(), 1u);
  EXPECT_EQ(LinesOf("C : ", "LogMessage07").size(), 1u);
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_EQ(enabled_, 1);
}

// A sign whose port is no number is not opened: a red line, the next sign is served, the
// controls come back.
TEST_F(OnlineCommandsTest, ASignWhosePortIsNoNumberIsSkipped) {
  TBoardSim& b = NewSim();
  TSignRecord broken = Sign("A", "Hall", 0);
  SetFieldText(broken.BaudOrPort, "50x0");
  UseSigns({broken, Sign("B", "Hall", b.TcpPort())});
  Commands().PowerOff(Choice("Hall"), Counted());
  EXPECT_EQ(LinesOf("A : ", "Message33").size(), 1u);
  EXPECT_EQ(LinesOf("A : ", "Message33")[0].colour, clRed);
  EXPECT_EQ(Requests(b, kPower), QStringList{"00"});
  EXPECT_EQ(enabled_, 1);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(OnlineCommandsTest, AChosenSignThatIsNotSetUpShowsTheBoxAndSendsNothing) {
  TBoardSim& a = NewSim();
  UseSigns({Sign("A", "Hall", a.TcpPort(), "")});
  Commands().PowerOn(Choice("A"), Counted());
  Commands().Reset(Choice("A"));
  ASSERT_EQ(services_.boxes.size(), 2u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage33\r\n");
  EXPECT_EQ(services_.boxes[1].message, "\r\nMessage04\r\n");  // the reset's own text
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(disabled_, 0);
  EXPECT_EQ(host_.viewsEnded, 0);
  // A combo entry beyond the records (the list shrank after the combo was filled) is refused alike.
  Commands().PowerOn({5, "Gone"}, Counted());
  EXPECT_EQ(services_.boxes.size(), 3u);
}

// The power commands give a TCP-server sign no frame and no line, a second of quiet, and leave
// its link listening; the output command closes it.
TEST_F(OnlineCommandsTest, ATcpServerSignGetsNoPowerCommand) {
  TBoardSim& a = NewSim();
  TBoardSim board;
  const quint16 serverPort = FreeTcpPort();
  UseSigns({Sign("A", "Hall", a.TcpPort()), Sign("S", "Hall", serverPort, "02", ckTcpServer)});
  QTimer::singleShot(50, [&] { board.ConnectTo("127.0.0.1", serverPort); });
  QElapsedTimer clock;
  clock.start();
  Commands().PowerOn(Choice("Hall"));
  EXPECT_GE(clock.elapsed(), 900);  // the one-second pause (the timer may end a little early)
  EXPECT_EQ(Requests(a, kPower), QStringList{"01"});
  EXPECT_TRUE(board.received.empty());
  EXPECT_TRUE(LinesOf("S : ", "").empty());
  EXPECT_TRUE(link_.ServerSocket1().IsListening());  // left listening for the next command
  TBoardSim again;
  QTimer::singleShot(50, [&] { again.ConnectTo("127.0.0.1", serverPort); });
  Commands().SetOutputs(Choice("S"), {0, 0xF0, 5, 0}, {});
  EXPECT_TRUE(again.received.empty());
  EXPECT_TRUE(LinesOf("S : ", "").empty());
  EXPECT_FALSE(link_.ServerSocket1().IsListening());
}

TEST_F(OnlineCommandsTest, TheModemLinkGetsNoPowerCommandAndNoLine) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.CdmaLink = true;
  QElapsedTimer clock;
  clock.start();
  Commands().PowerOff({}, Counted());
  EXPECT_GE(clock.elapsed(), 900);  // the one-second pause (the timer may end a little early)
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(services_.log.empty());
  EXPECT_EQ(enabled_, 1);
}

// The reset opens every sign's link in a group walk (each open logged), resets only members, and
// always logs in black; then the board view and the preview end.
TEST_F(OnlineCommandsTest, TheResetOpensEveryLinkAndResetsTheMembers) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  TBoardSim& c = NewSim();
  b.config.silent = true;  // a board that restarts need not answer
  UseSigns({Sign("A", "X", a.TcpPort()), Sign("B", "G", b.TcpPort()), Sign("C", "Y", c.TcpPort())});
  Commands().Reset(Choice("G"));
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(Requests(b, kReset), QStringList{"00"});
  EXPECT_TRUE(c.received.empty());
  for (const QString prefix : {"A : ", "B : ", "C : "}) EXPECT_FALSE(LinesOf(prefix, "").empty()) << prefix.toStdString();
  const auto reset = LinesOf("B : ", "LogMessage27 ");
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0].colour, clBlack);
  EXPECT_EQ(host_.viewsEnded, 1);
}

// A Cancel while a board of a group of three takes its reset (under a cancel of its own): the
// reset's wait is its own, and the walk ends there. The boards after it get nothing and no open
// of theirs is tried, so none fails; the cancel is said once in red with the boards not served.
TEST_F(OnlineCommandsTest, ACancelDuringAResetEndsTheWalkThere) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  TBoardSim& c = NewSim();
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort()), Sign("C", "G", c.TcpPort())});
  const struct {
    TBoardSim* cancelled;
    const char* notServed;
  } cases[] = {{&a, "B, C"}, {&b, "C"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.notServed);
    for (TBoardSim* s : {&a, &b, &c}) s->received.clear();
    services_.log.clear();
    // No window is up during a reset: the cancel the progress window's or the note's button gives.
    const QMetaObject::Connection press = QObject::connect(k.cancelled, &TBoardSim::RequestReceived, [this] { link_.CancelByOperator(); });
    Commands().Reset(Choice("G"));
    QObject::disconnect(press);
    EXPECT_EQ(Requests(*k.cancelled, kReset), QStringList{"00"});
    EXPECT_TRUE(c.received.empty());
    if (k.cancelled == &a) {
      EXPECT_TRUE(b.received.empty());
    }
    EXPECT_TRUE(CancelledWalkLogged(services_, services_.UiText("LogMessage27") + " : cancelled [FAIL], not served : " + k.notServed, {}));
  }
}

TEST_F(OnlineCommandsTest, EveryBoardOfAGroupGetsTheSameClock) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  a.config.delayMs = 300;  // the walk takes its time; the clock stays the one of the start
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  Commands().SetClock(Choice("G"), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
  EXPECT_EQ(Requests(a, kClock), QStringList{"23 12 31 07 23 59 59"});
  EXPECT_EQ(Requests(b, kClock), QStringList{"23 12 31 07 23 59 59"});
}

// The second reply a board announces (3) decides a second line: 4 fails a sign, 0x80 the single
// board (with the box), 4 the single board too (the reply parser judged it a failure), and a
// board that announces one and sends none has not confirmed the command.
TEST_F(OnlineCommandsTest, SecondRepliesOfTheOutputCommand) {
  const struct {
    bool single;
    std::optional<uint8_t> second;
    const char* label;
    bool ok;
    bool box;
  } cases[] = {
      {false, 4, "DVI ", false, false},   {false, 0, "DVI ", true, false},  {true, 0x80, "KELM-G ", false, true},
      {true, 4, "KELM-G ", false, true},  {false, std::nullopt, "DVI ", false, false},
      {true, std::nullopt, "KELM-G ", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.second ? std::to_string(*c.second) : "none"));
    services_.log.clear();
    services_.boxes.clear();
    TBoardSim& sim = NewSim();
    sim.config.resultFor[kOutputs] = 3;
    if (c.second) sim.config.secondReplyFor[kOutputs] = TSimReply{kOutputs, {*c.second}};
    if (c.single) UseSingleBoard(sim);
    else UseSigns({Sign("A", "G", sim.TcpPort())});
    const QString prefix = c.single ? "" : "A : ";
    link_.settings.ReplyPacket0_DelayTime = 400;
    Commands().SetOutputs(c.single ? TTargetChoice{} : Choice("A"), {0, 0xF0, 5, 0}, Counted());
    EXPECT_EQ(Requests(sim, kOutputs), QStringList{"00 F0 05 00"});
    ASSERT_EQ(LinesOf(prefix, "LogMessage15").size(), 1u);  // the first reply's line
    const auto second = LinesOf(prefix, c.label);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].message.startsWith(QString(c.label) + (c.ok ? "LogMessage15" : "LogMessage16")), true)
        << second[0].message.toStdString();
    EXPECT_EQ(second[0].colour, c.ok ? clBlack : clRed);
    EXPECT_EQ(services_.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(services_.boxes[0].message, "\r\nLogMessage76\r\n");
    }
    EXPECT_EQ(link_.board.BoardTypeKnown, 0);
  }
}

// The output command is guarded whole: a sign whose port is no number shows the box and ends the
// walk, and the controls that went off first come on again.
TEST_F(OnlineCommandsTest, TheOutputCommandStopsAtASignThatIsNotSetUp) {
  TBoardSim& b = NewSim();
  TSignRecord broken = Sign("A", "G", 0);
  SetFieldText(broken.BaudOrPort, "");
  UseSigns({broken, Sign("B", "G", b.TcpPort())});
  Commands().SetOutputs(Choice("G"), {0, 0xF1, 0, 0xF1}, Counted());
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage33\r\n");
  EXPECT_TRUE(b.received.empty());
  EXPECT_EQ(disabled_, 1);
  EXPECT_EQ(enabled_, 1);
  // A link that does not open gets no line from the output command.
  UseSigns({Sign("C", "G", FreeTcpPort()), Sign("B", "G", b.TcpPort())});
  services_.log.clear();
  Commands().SetOutputs(Choice("G"), {0, 0xF1, 0, 0xF1}, {});
  EXPECT_TRUE(LinesOf("C : ", "LogMessage06").empty());
  EXPECT_EQ(Requests(b, kOutputs).size(), 1);
}

// While a command walks its boards the link says so, between the boards too.
TEST_F(OnlineCommandsTest, TheLinkIsWalkBusyForTheWholeCommand) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  std::vector<bool> busy;
  QObject::connect(&a, &TBoardSim::RequestReceived, [&] { busy.push_back(link_.WalkActive()); });
  QObject::connect(&b, &TBoardSim::RequestReceived, [&] { busy.push_back(link_.WalkActive()); });
  EXPECT_FALSE(link_.WalkActive());
  Commands().PowerOn(Choice("G"), {[&] { busy.push_back(link_.WalkActive()); }, {}});
  EXPECT_EQ(busy, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(link_.WalkActive());
}

}  // namespace
