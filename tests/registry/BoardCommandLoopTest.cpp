// The per-board command loop against simulated boards on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>

#include "BoardSim.h"
#include "link/BoardLink.h"
#include "registry/BoardCommandLoop.h"
#include "support/TestServices.h"

namespace {

TSignRecord Sign(const QString& name, const QString& group, int port, const QString& number = "01") {
  TSignRecord r;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, group);
  r.ComKind = ckTcpClient;
  SetFieldText(r.ComOrIp, "127.0.0.1");
  SetFieldText(r.BaudOrPort, QString::number(port));
  SetFieldText(r.BoardNumber, number);
  return r;
}

constexpr uint8_t kPower = 0x41;

// The last line about one board (the link adds its own lines for opening and closing).
TLoggedLine LastLineOf(const TTestServices& services, const QString& prefix, const QString& start) {
  TLoggedLine found{};
  for (const TLoggedLine& l : services.log)
    if (l.prefix == prefix && l.message.startsWith(start)) found = l;
  return found;
}

}  // namespace

TEST(CommandTargetTest, ComboEntriesAreGroupsThenSigns) {
  std::vector<TSignRecord> records = {Sign("S1", "A", 0), Sign("S2", "A  ", 0), Sign("S3", "a", 0, "AB")};
  EXPECT_EQ(CommandTargetEntries(records), (QStringList{"A", "a", "S1", "S2", "S3"}));

  TTestServices services;
  TCommandTarget t;
  ASSERT_TRUE(ResolveCommandTarget(services, 0, records, 3, "S2", &t));
  EXPECT_EQ(t.kind, TCommandTarget::SingleBoard);  // not in sign-list mode: the combo is not looked at
  ASSERT_TRUE(ResolveCommandTarget(services, 1, records, 0, "A", &t));
  EXPECT_EQ(t.kind, TCommandTarget::Group);
  EXPECT_EQ(t.group, "A");
  ASSERT_TRUE(ResolveCommandTarget(services, 1, records, -1, "a  ", &t));
  EXPECT_EQ(t.group, "a");
  ASSERT_TRUE(ResolveCommandTarget(services, 1, records, 3, "S2", &t));
  EXPECT_EQ(t.kind, TCommandTarget::Sign);
  EXPECT_EQ(t.recordIndex, 1);
  EXPECT_TRUE(services.boxes.empty());
  // A sign whose board number gives no address, and an entry beyond the records: the box, no target.
  EXPECT_FALSE(ResolveCommandTarget(services, 1, records, 4, "S3", &t));
  EXPECT_FALSE(ResolveCommandTarget(services, 1, records, 9, "?", &t));
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0].message, "\r\nMessage33\r\n");
}

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link_.settings.MultiComm = 1;
    link_.settings.ReplyPacket0_DelayTime = 400;
    link_.settings.SvrCommOpenDly = 1000;
    link_.settings.SvrCommErrMsg = false;
  }
  TBoardSim& NewSim() {
    sims_.push_back(std::make_unique<TBoardSim>());
    EXPECT_TRUE(sims_.back()->ListenTcp(0));
    return *sims_.back();
  }
  // A step that sends the power command and reports what the board said.
  TCommandStep PowerStep() {
    return [this](const TBoardContext& b) {
      served_.push_back(b);
      const uint8_t on = 1;
      return link_.SendDataCommand(b.linkKind, b.frameAddress, false, kPower, 0, 0, std::span(&on, 1))
                 ? TStepResult::Ok
                 : TStepResult::Failed;
    };
  }
  TCommandLoopOptions Texts() {
    TCommandLoopOptions o;
    o.successText = "Power [OK]";
    o.failureText = "Power [FAIL]";
    return o;
  }
  TTestServices services_;
  TBoardLink link_{services_};
  std::vector<std::unique_ptr<TBoardSim>> sims_;
  std::vector<TBoardContext> served_;
};

TEST_F(CommandLoopTest, AGroupWalkServesItsMembersAndGoesOnAfterAFailedOpen) {
  TBoardSim& a = NewSim();
  TBoardSim& gone = NewSim();
  TBoardSim& other = NewSim();
  TBoardSim& c = NewSim();
  const quint16 gonePort = gone.TcpPort();
  gone.CloseAll();
  std::vector<TSignRecord> records = {Sign("A", "Hall", a.TcpPort(), "07"), Sign("Gone", "Hall  ", gonePort),
                                      Sign("Other", "Yard", other.TcpPort()), Sign("C", "Hall", c.TcpPort(), "123")};
  TCommandTarget hall;
  hall.kind = TCommandTarget::Group;
  hall.group = "Hall";
  TCommandLoopResult r = RunCommandLoop(link_, services_, records, hall, PowerStep(), Texts());

  EXPECT_EQ(a.Received(kPower), 1);
  EXPECT_EQ(other.Received(kPower), 0);
  EXPECT_EQ(c.Received(kPower), 1);
  ASSERT_EQ(served_.size(), 2u);
  EXPECT_EQ(served_[0].frameAddress, 7);
  EXPECT_EQ(served_[1].frameAddress, 23);
  EXPECT_EQ(r.notOpened, 1);
  EXPECT_EQ(r.boards, 3);  // the members, reached or not
  EXPECT_EQ(r.notServed, std::vector<int>{1});
  EXPECT_TRUE(services_.boxes.empty());  // a group never brings up a box
  bool goneLogged = false, aLogged = false;
  for (const TLoggedLine& l : services_.log) {
    if (l.prefix == "Gone : " && l.message == "LogMessage06" && l.colour == clRed) goneLogged = true;
    if (l.prefix == "A : " && l.message.startsWith("Power [OK]") && l.colour == clBlack) aLogged = true;
  }
  EXPECT_TRUE(goneLogged);
  EXPECT_TRUE(aLogged);
}

// The set-up window's direct commands: the first group entry of the combo reaches every record,
// any other group entry its own group; without the option the first entry is a group like any other.
TEST_F(CommandLoopTest, TheFirstGroupEntryServesEverySignWhenAsked) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  TBoardSim& c = NewSim();
  std::vector<TSignRecord> records = {Sign("A", "Hall", a.TcpPort()), Sign("B", "Yard", b.TcpPort()),
                                      Sign("C", "Gate", c.TcpPort())};
  const struct {
    const char* what;
    int entry;
    bool option;
    std::vector<int> expected;  // power frames each board got
  } cases[] = {
      {"first entry, every sign", 0, true, {1, 1, 1}},
      {"second entry, its group", 1, true, {0, 1, 0}},
      {"first entry without the option", 0, false, {1, 0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (auto& sim : sims_) sim->received.clear();
    TCommandTarget target;
    const QStringList entries = CommandTargetEntries(records);
    ASSERT_TRUE(ResolveCommandTarget(services_, 1, records, k.entry, entries.value(k.entry), &target));
    TCommandLoopOptions o = Texts();
    o.firstGroupServesEverySign = k.option;
    RunCommandLoop(link_, services_, records, target, PowerStep(), o);
    EXPECT_EQ((std::vector<int>{a.Received(kPower), b.Received(kPower), c.Received(kPower)}), k.expected);
  }
}

TEST_F(CommandLoopTest, OneSignAndTheSingleBoard) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  b.config.resultCode = 0x40;  // refuses the value
  std::vector<TSignRecord> records = {Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort(), "05")};
  TCommandTarget one;
  one.kind = TCommandTarget::Sign;
  one.recordIndex = 1;
  TCommandLoopResult r = RunCommandLoop(link_, services_, records, one, PowerStep(), Texts());
  EXPECT_EQ(a.Received(kPower), 0);
  EXPECT_EQ(b.Received(kPower), 1);
  EXPECT_EQ(r.failed, 1);
  TLoggedLine refused = LastLineOf(services_, "B : ", "Power [");
  EXPECT_TRUE(refused.message.startsWith("Power [FAIL]"));
  EXPECT_EQ(refused.colour, clRed);

  link_.settings.MultiComm = 0;
  link_.settings.ComKind = ckTcpClient;
  link_.settings.IPAddress = "127.0.0.1";
  link_.settings.IPPort = a.TcpPort();
  link_.settings.KelmAddress = 0x103;
  served_.clear();
  RunCommandLoop(link_, services_, records, TCommandTarget{}, PowerStep(), Texts());
  EXPECT_EQ(a.Received(kPower), 1);
  ASSERT_EQ(served_.size(), 1u);
  EXPECT_EQ(served_[0].frameAddress, 3);  // the low byte of the address setting
  EXPECT_TRUE(served_[0].singleBoard());
  EXPECT_TRUE(LastLineOf(services_, "", "Power [OK]").message.startsWith("Power [OK]"));
}

TEST_F(CommandLoopTest, ACheckThatFailsEndsTheWalk) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  std::vector<TSignRecord> records = {Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())};
  TCommandTarget g;
  g.kind = TCommandTarget::Group;
  g.group = "G";
  TCommandLoopResult r =
      RunCommandLoop(link_, services_, records, g, [](const TBoardContext&) { return TStepResult::StopWalk; }, Texts());
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.served, 1);
  EXPECT_EQ(b.received.size(), 0u);
  // The board the stop cut short and the one never reached are both left without the command.
  EXPECT_EQ(r.boards, 2);
  EXPECT_EQ(r.notServed, (std::vector<int>{0, 1}));
  LogWalkCancelled(services_, "Check", records, r);
  EXPECT_TRUE(services_.LoggedIn("Check : cancelled [FAIL], not served : A, B", clRed));
  services_.log.clear();
  LogWalkCancelled(services_, "Check", records, TCommandLoopResult{});  // every board served: nothing to say
  EXPECT_TRUE(services_.log.empty());
}

// A board that answers with 3 announces a second reply; the wait takes it and its result.
class SecondReplyTest : public CommandLoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondReplyTest, TheAnnouncedReplyDecidesTheLine) {
  const int second = GetParam();
  TBoardSim& sim = NewSim();
  sim.SetHandler(0x6F, [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {3}}); });
  sim.config.secondReplyFor[0x6F] = TSimReply{0x6F, {static_cast<uint8_t>(second)}};
  std::vector<TSignRecord> records = {Sign("A", "G", sim.TcpPort())};
  TCommandTarget one;
  one.kind = TCommandTarget::Sign;
  one.recordIndex = 0;
  bool followed = true;
  TCommandLoopOptions o;
  o.stepLogs = true;
  auto step = [&](const TBoardContext& b) {
    const uint8_t marker = 0xF1;
    if (!link_.SendDataCommand(b.linkKind, b.frameAddress, false, 0x6F, 0, 0, std::span(&marker, 1)))
      return TStepResult::Failed;
    EXPECT_EQ(link_.board.BoardTypeKnown, 1);
    followed = BoardTypeFollowUp(link_, services_, b.logPrefix, StandardFollowUp(b, "Set [OK]", "Set [FAIL]"));
    return TStepResult::Ok;
  };
  RunCommandLoop(link_, services_, records, one, step, o);
  EXPECT_EQ(link_.board.BoardTypeKnown, 0);
  const TLoggedLine line = LastLineOf(services_, "A : ", "DVI ");
  if (second == 4) {
    EXPECT_FALSE(followed);
    EXPECT_TRUE(line.message.startsWith("DVI Set [FAIL]"));
    EXPECT_EQ(line.colour, clRed);
  } else {
    EXPECT_TRUE(followed);
    EXPECT_TRUE(line.message.startsWith("DVI Set [OK]"));
  }
  EXPECT_TRUE(services_.boxes.empty());  // only the single board shows the box
}

INSTANTIATE_TEST_SUITE_P(Codes, SecondReplyTest, ::testing::Values(0, 4));

// The single board's second reply: a result the reply parser judged a failure (4 to the brightness
// command) fails like 0x80, with the red line and the box; only where failCode alone is to decide
// (a group's last command of the other-settings window) does 0x80 pass.
TEST_F(CommandLoopTest, TheSingleBoardsSecondReplyFailsWhenTheParserJudgedItFailed) {
  struct TCase {
    const char* what;
    uint8_t command;
    uint8_t second;
    bool parserJudges;
    int failCode;
    bool confirmed;
  };
  const TCase cases[] = {
      {"brightness, second reply 0", 0x44, 0, true, 0x80, true},
      {"brightness, second reply 4", 0x44, 4, true, 0x80, false},
      {"brightness, second reply 0x80", 0x44, 0x80, true, 0x80, false},
      {"failCode alone, second reply 0x80", 0x45, 0x80, false, 4, true},
      {"failCode alone, second reply 4", 0x42, 4, false, 4, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    services_.log.clear();
    services_.boxes.clear();
    TBoardSim& sim = NewSim();
    ASSERT_TRUE(AnnounceSecondReply(sim.config, QString("%1:%2").arg(c.command).arg(c.second)));
    link_.settings.MultiComm = 0;
    link_.settings.ComKind = ckTcpClient;
    link_.settings.IPAddress = "127.0.0.1";
    link_.settings.IPPort = sim.TcpPort();
    bool confirmed = !c.confirmed;
    TCommandLoopOptions o;
    o.stepLogs = true;
    RunCommandLoop(link_, services_, {}, TCommandTarget{}, [&](const TBoardContext& b) {
      const uint8_t manual = 0;
      if (!link_.SendDataCommand(b.linkKind, b.frameAddress, false, c.command, 0, 0, std::span(&manual, 1)))
        return TStepResult::Failed;
      link_.board.BoardTypeKnown = 1;  // as the announcing reply (or an earlier one) left it
      TFollowUpTexts t = StandardFollowUp(b, "Set [OK]", "Set [FAIL]");
      t.parserJudges = c.parserJudges;
      t.failCode = c.failCode;
      confirmed = BoardTypeFollowUp(link_, services_, b.logPrefix, t);
      return confirmed ? TStepResult::Ok : TStepResult::Failed;
    }, o);
    EXPECT_EQ(confirmed, c.confirmed);
    const TLoggedLine line = LastLineOf(services_, "", "KELM-G ");
    EXPECT_TRUE(line.message.startsWith(c.confirmed ? "KELM-G Set [OK]" : "KELM-G Set [FAIL]")) << line.message.toStdString();
    EXPECT_EQ(line.colour, c.confirmed ? clBlack : clRed);
    EXPECT_EQ(services_.boxes.size(), c.confirmed ? 0u : 1u);
  }
}

// A board that announces a second reply and never sends it has not confirmed the command.
TEST_F(CommandLoopTest, AnAnnouncedReplyThatNeverComesIsAFailure) {
  link_.board.BoardTypeKnown = 1;
  link_.board.BoardTypeCode = 3;  // as the announcing reply leaves it
  TBoardContext sign;
  sign.recordIndex = 0;
  TFollowUpTexts texts = StandardFollowUp(sign, "Set [OK]", "Set [FAIL]");
  texts.waitMs = 50;
  EXPECT_FALSE(BoardTypeFollowUp(link_, services_, "A : ", texts));
  const TLoggedLine line = LastLineOf(services_, "A : ", "DVI ");
  EXPECT_TRUE(line.message.startsWith("DVI Set [FAIL]"));
  EXPECT_EQ(line.colour, clRed);
  EXPECT_EQ(link_.board.BoardTypeKnown, 0);
}

// The divided-screen single board: the link on the divided-screen port's address, frame
// address 0xF0.
TEST_F(CommandLoopTest, TheDividedScreenBoardTakesItsOwnPortAndAddress) {
  TBoardSim& sim = NewSim();
  link_.settings.MultiComm = 2;
  link_.settings.ComKind = ckTcpClient;
  link_.settings.IPAddress.clear();  // the single board's own address is not used
  link_.settings.IPPort = sim.TcpPort();
  TCommandLoopOptions o = Texts();
  o.dividedScreenSingleBoard = true;
  o.dividedScreenPort = "127.0.0.1";
  RunCommandLoop(link_, services_, {}, TCommandTarget{}, PowerStep(), o);
  ASSERT_EQ(served_.size(), 1u);
  EXPECT_EQ(served_[0].frameAddress, 0xF0);
  ASSERT_EQ(sim.Received(kPower), 1);
  EXPECT_EQ(sim.received.back().address, 0xF0);
}

TEST_F(CommandLoopTest, TheSingleBoardsFailedSecondReplyShowsTheBox) {
  link_.board.BoardTypeKnown = 1;
  link_.board.BoardTypeCode = 0x80;  // as a second reply of 0x80 leaves it
  link_.settings.ReplyPacket0_DelayTime = 10;
  TBoardContext single;
  // No reply comes within the wait here: the code the first reply left decides.
  bool ok = BoardTypeFollowUp(link_, services_, "", StandardFollowUp(single, "Set [OK]", "Set [FAIL]"));
  EXPECT_FALSE(ok);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nLogMessage76\r\n");
  EXPECT_EQ(services_.boxes[0].colour, clRed);
  EXPECT_TRUE(LastLineOf(services_, "", "KELM-G ").message.startsWith("KELM-G Set [FAIL]"));
}

TEST_F(CommandLoopTest, TheSpecQueryTakesTheConfiguredBlockCount) {
  link_.settings.ImageSendingBlockCount = 8;
  link_.board.WindowBlockCount = 2;  // lowered by an earlier reply
  link_.board.FirmwareVersion_ = 6.3f;
  TSpecQuery q = PrepareSpecQuery(link_, 24, {"6", "7", "6", "0"});
  EXPECT_EQ(q.WindowBlocks, 8);
  EXPECT_EQ(link_.board.WindowBlockCount, 8);
}
