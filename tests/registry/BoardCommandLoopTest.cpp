// The board job runner and the pieces of its walk against simulated boards on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>

#include "BoardSim.h"
#include "link/BoardLink.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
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
      return link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, kPower, 0, 0, std::span(&on, 1))
                 ? TStepResult::Ok
                 : TStepResult::Failed;
    };
  }
  TBoardJob Texts() {
    TBoardJob o;
    o.okText = "Power [OK]";
    o.failText = "Power [FAIL]";
    return o;
  }
  // A walk of the plain command policy over records, the job's own parts from job.
  TCommandLoopResult Walk(const std::vector<TSignRecord>& records, const TCommandTarget& target, TCommandStep step,
                          TBoardJob job = {}) {
    job.target = target;
    job.step = std::move(step);
    return RunBoardJob(link_, services_, records, job);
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
  TCommandLoopResult r = Walk(records, hall, PowerStep(), Texts());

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
    TBoardJob o = Texts();
    o.groups = k.option ? TGroupReach::FirstEntryEverySign : TGroupReach::Members;
    Walk(records, target, PowerStep(), o);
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
  TCommandLoopResult r = Walk(records, one, PowerStep(), Texts());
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
  Walk(records, TCommandTarget{}, PowerStep(), Texts());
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
      Walk(records, g, [](const TBoardContext&) { return TStepResult::StopWalk; }, Texts());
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
  TBoardJob o;
  auto step = [&](const TBoardContext& b) {
    const uint8_t marker = 0xF1;
    const TExchangeResult sent =
        link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, 0x6F, 0, 0, std::span(&marker, 1));
    if (!sent) return TStepResult::Failed;
    EXPECT_TRUE(sent.boardTypeKnown);  // the reply's own fact
    EXPECT_EQ(sent.boardTypeCode, 3);
    followed = BoardTypeFollowUp(link_, services_, b.logPrefix, StandardFollowUp(b, "Set [OK]", "Set [FAIL]"), sent);
    return TStepResult::Ok;
  };
  Walk(records, one, step, o);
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
    TBoardJob o;
    Walk({}, TCommandTarget{}, [&](const TBoardContext& b) {
      const uint8_t manual = 0;
      TExchangeResult sent =
          link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, c.command, 0, 0, std::span(&manual, 1));
      if (!sent) return TStepResult::Failed;
      sent.boardTypeKnown = true;  // as the announcing reply says
      TFollowUpTexts t = StandardFollowUp(b, "Set [OK]", "Set [FAIL]");
      t.parserJudges = c.parserJudges;
      t.failCode = c.failCode;
      confirmed = BoardTypeFollowUp(link_, services_, b.logPrefix, t, sent);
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
  TExchangeResult announcing;
  announcing.boardTypeKnown = true;
  announcing.boardTypeCode = 3;  // as the announcing reply says
  TBoardContext sign;
  sign.recordIndex = 0;
  TFollowUpTexts texts = StandardFollowUp(sign, "Set [OK]", "Set [FAIL]");
  texts.waitMs = 50;
  EXPECT_FALSE(BoardTypeFollowUp(link_, services_, "A : ", texts, announcing));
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
  TBoardJob o = Texts();
  o.dividedScreenPort = "127.0.0.1";
  Walk({}, TCommandTarget{}, PowerStep(), o);
  ASSERT_EQ(served_.size(), 1u);
  EXPECT_EQ(served_[0].frameAddress, 0xF0);
  ASSERT_EQ(sim.Received(kPower), 1);
  EXPECT_EQ(sim.received.back().address, 0xF0);
}

TEST_F(CommandLoopTest, TheSingleBoardsFailedSecondReplyShowsTheBox) {
  TExchangeResult announcing;
  announcing.boardTypeKnown = true;
  announcing.boardTypeCode = 0x80;
  link_.settings.ReplyPacket0_DelayTime = 10;
  TBoardContext single;
  // No reply comes within the wait here.
  bool ok = BoardTypeFollowUp(link_, services_, "", StandardFollowUp(single, "Set [OK]", "Set [FAIL]"), announcing);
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
  TSpecQuery q = PrepareSpecQuery(link_, 24, {"6", "7", "6", "0"}, TCompression::Off);
  EXPECT_EQ(q.WindowBlocks, 8);
  EXPECT_EQ(link_.board.WindowBlockCount, 8);
}

// A run's compression starts from the operator's setting and goes off for the rest of the run at
// a board of firmware 6.24 or older; the spec query says what the run does. The setting stays.
TEST_F(CommandLoopTest, ARunsCompressionGoesOffForOldFirmwareAndLeavesTheSetting) {
  struct TCase {
    bool setting;
    float firmware;
    bool on;
  };
  for (const TCase& c : {TCase{true, 6.3f, true}, TCase{true, 6.24f, false}, TCase{false, 6.3f, false}}) {
    link_.settings.ImageComp = c.setting;
    TRunCompression compression(link_.settings.ImageComp);
    compression.OffForOldFirmware(c.firmware);
    EXPECT_EQ(compression.On(), c.on) << c.firmware;
    EXPECT_EQ(compression.Blocks(), CompressionOf(c.on));
    link_.board.FirmwareVersion_ = 6.3f;
    EXPECT_EQ(PrepareSpecQuery(link_, 24, {"6", "7", "6", "0"}, compression.Blocks()).CompressMode, c.on ? 'C' : 'N');
    EXPECT_EQ(link_.settings.ImageComp, c.setting);
  }
  TRunCompression never(true);
  never.Off();
  EXPECT_EQ(never.Blocks(), TCompression::Off);
  // An upload to a group keeps it down to firmware 5.5.
  for (const TCase& c : {TCase{true, 5.5f, true}, TCase{true, 5.49f, false}}) {
    TRunCompression group(c.setting);
    group.OffForOldGroupFirmware(c.firmware);
    EXPECT_EQ(group.On(), c.on) << c.firmware;
  }
}

// The runner's policies, targets, drive and spec run, over the same simulated boards.
class BoardJobTest : public CommandLoopTest {
 protected:
  // Signs A, B (group Hall), Gone (Hall, no board behind it) and Other (Yard).
  void HallAndYard() {
    TBoardSim& a = NewSim();
    TBoardSim& b = NewSim();
    TBoardSim& gone = NewSim();
    TBoardSim& other = NewSim();
    const quint16 gonePort = gone.TcpPort();
    gone.CloseAll();
    signs_ = {Sign("A", "Hall", a.TcpPort()), Sign("B", "Hall", b.TcpPort()), Sign("Gone", "Hall", gonePort),
              Sign("Other", "Yard", other.TcpPort())};
  }
  void SingleBoard(TBoardSim& sim) {
    link_.settings.MultiComm = 0;
    link_.settings.ComKind = ckTcpClient;
    link_.settings.IPAddress = "127.0.0.1";
    link_.settings.IPPort = sim.TcpPort();
  }
  // The power command as the step; the boards it served in order (-1 the single board).
  TBoardJob PowerJob(TWalkPolicy policy) {
    TBoardJob job;
    job.policy = policy;
    job.okText = "Power [OK]";
    job.failText = "Power [FAIL]";
    job.step = [this](const TBoardContext& b) {
      servedIndex_.push_back(b.recordIndex);
      const uint8_t on = 1;
      return StepOutcomeOf(link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, kPower, 0, 0, std::span(&on, 1)));
    };
    return job;
  }
  std::vector<int> PowerFrames() const {
    std::vector<int> frames;
    for (const auto& sim : sims_) frames.push_back(sim->Received(kPower));
    return frames;
  }
  int LinesWith(const QString& text, TColor colour) const {
    int n = 0;
    for (const TLoggedLine& l : services_.log) n += l.message.contains(text) && l.colour == colour ? 1 : 0;
    return n;
  }
  TCommandLoopResult Run(const TBoardJob& job) { return RunBoardJob(link_, services_, signs_, job); }

  std::vector<TSignRecord> signs_;
  std::vector<int> servedIndex_;
};

// Each policy over a group, one sign and the ticked signs: the boards served, the red lines of the
// board that did not open, and the opens logged.
TEST_F(BoardJobTest, EachPolicyServesTheTargetsBoards) {
  struct TCase {
    const char* what;
    TWalkPolicy policy;
    TCommandTarget::TKind kind;
    std::vector<int> served;   // record indices
    int redOpenLines;          // LogMessage06 lines (Gone did not open)
    int openLines;             // "TCP Open [OK]" lines
  };
  const TCase cases[] = {
      {"command, group", TWalkPolicy::Command, TCommandTarget::Group, {0, 1}, 1, 1},
      {"query, group", TWalkPolicy::Query, TCommandTarget::Group, {0, 1}, 1, 1},
      {"guarded, group", TWalkPolicy::Guarded, TCommandTarget::Group, {0, 1}, 1, 1},
      {"power, group", TWalkPolicy::Power, TCommandTarget::Group, {0, 1}, 1, 1},
      // The reset opens every record, Other too, logs each open and no failed one.
      {"reset, group", TWalkPolicy::Reset, TCommandTarget::Group, {0, 1}, 0, 3},
      {"opens logged, group", TWalkPolicy::OpensLogged, TCommandTarget::Group, {0, 1}, 1, 2},
      {"command, one sign", TWalkPolicy::Command, TCommandTarget::Sign, {1}, 0, 1},
      {"transfer, ticked", TWalkPolicy::Transfer, TCommandTarget::TickedSigns, {1, 3}, 0, 1},
      {"opens logged, ticked", TWalkPolicy::OpensLogged, TCommandTarget::TickedSigns, {1, 3}, 0, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    sims_.clear();
    services_.log.clear();
    servedIndex_.clear();
    link_.LinkOpenLogged = false;
    HallAndYard();
    signs_[1].Selected = signs_[3].Selected = 1;
    TBoardJob job = PowerJob(c.policy);
    job.target.kind = c.kind;
    job.target.group = "Hall";
    job.target.recordIndex = 1;
    const TCommandLoopResult r = Run(job);
    EXPECT_EQ(servedIndex_, c.served);
    EXPECT_EQ(r.served, static_cast<int>(c.served.size()));
    EXPECT_EQ(LinesWith("LogMessage06", clRed), c.redOpenLines);
    EXPECT_EQ(LinesWith("TCP Open [OK]", clBlack), c.openLines);
    EXPECT_EQ(LinesWith("Power [OK]", clBlack), static_cast<int>(c.served.size()));
    EXPECT_TRUE(services_.boxes.empty());  // no board of a sign walk brings up a box here
  }
}

// The group entries' reach: the members, every sign from the first entry, every sign from any.
TEST_F(BoardJobTest, TheGroupReachDecidesWhichSignsAGroupEntryServes) {
  HallAndYard();
  signs_.erase(signs_.begin() + 2);  // without Gone
  const QStringList entries = CommandTargetEntries(signs_);  // Hall, Yard, then the signs
  const struct {
    const char* what;
    TGroupReach reach;
    int entry;
    std::vector<int> served;
  } cases[] = {
      {"members, first entry", TGroupReach::Members, 0, {0, 1}},
      {"first entry every sign", TGroupReach::FirstEntryEverySign, 0, {0, 1, 2}},
      {"first entry every sign, second entry", TGroupReach::FirstEntryEverySign, 1, {2}},
      {"every sign, second entry", TGroupReach::EverySign, 1, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    servedIndex_.clear();
    TBoardJob job = PowerJob(TWalkPolicy::Command);
    job.choice = TTargetChoice{c.entry, entries.value(c.entry)};
    job.groups = c.reach;
    Run(job);
    EXPECT_EQ(servedIndex_, c.served);
  }
}

// A sign whose port text is no number: the guarded policies end the whole job with the box, the
// others give it a red line and go on.
TEST_F(BoardJobTest, AConversionFailureEndsAGuardedJobOnly) {
  const struct {
    TWalkPolicy policy;
    bool guarded;
  } cases[] = {{TWalkPolicy::Command, false}, {TWalkPolicy::Guarded, true}, {TWalkPolicy::ServerSkipped, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    sims_.clear();
    services_.log.clear();
    services_.boxes.clear();
    servedIndex_.clear();
    HallAndYard();
    SetFieldText(signs_[0].BaudOrPort, "x");
    TBoardJob job = PowerJob(c.policy);
    job.target.kind = TCommandTarget::Group;
    job.target.group = "Hall";
    const TCommandLoopResult r = Run(job);
    EXPECT_EQ(r.guardFailed, c.guarded);
    EXPECT_EQ(servedIndex_, c.guarded ? std::vector<int>{} : std::vector<int>{1});
    EXPECT_EQ(services_.boxes.size(), c.guarded ? 1u : 0u);
    EXPECT_EQ(LinesWith("Message33", clRed), c.guarded ? 0 : 1);
  }
}

// The single board that does not open: a red line for the query and transfer policies only, and
// the connection box the runner decides for every one (none while unattended), ending in why; the
// modem link's single board gets no power command and no line.
TEST_F(BoardJobTest, TheSingleBoardThatDoesNotOpen) {
  TBoardSim& gone = NewSim();
  SingleBoard(gone);
  gone.CloseAll();
  const struct {
    TWalkPolicy policy;
    int redLines;
  } cases[] = {{TWalkPolicy::Command, 0}, {TWalkPolicy::Query, 1}, {TWalkPolicy::Transfer, 1}};
  link_.settings.SvrCommErrMsg = true;  // the link's failures logged: their boxes may come up
  link_.settings.SvrCommOpenDly = 200;
  for (const auto& c : cases) {
    for (const bool unattended : {false, true}) {
      SCOPED_TRACE(static_cast<int>(c.policy) * 10 + unattended);
      link_.settings.ReceiveAuto = unattended;
      services_.log.clear();
      services_.boxes.clear();
      const TCommandLoopResult r = Run(PowerJob(c.policy));
      EXPECT_EQ(r.notOpened, 1);
      EXPECT_EQ(r.notServed, std::vector<int>{-1});
      EXPECT_EQ(LinesWith("LogMessage06", clRed), c.redLines);
      ASSERT_EQ(services_.boxes.size(), unattended ? 0u : 1u);
      // The box ends in why: nobody listens on the board's port any more.
      if (!unattended)
        EXPECT_EQ(services_.boxes[0].message, "\r\nMessage47\r\n\r\nMessage48\r\n" +
                                                  services_.UiText("PlatformErrorRefused") + "\r\n");
    }
  }
  link_.settings.ReceiveAuto = false;
  link_.settings.SvrCommErrMsg = false;
  TBoardSim& modem = NewSim();
  SingleBoard(modem);
  link_.settings.CdmaLink = true;
  services_.log.clear();
  const TCommandLoopResult r = Run(PowerJob(TWalkPolicy::Power));
  EXPECT_EQ(r.served, 0);
  EXPECT_EQ(modem.Received(kPower), 0);
  EXPECT_TRUE(services_.log.empty());
}

// A cancel in the first board's step. The operator's ends the walk before the next board under
// every policy, whenever it came: the boards left count as not served, none as a failed open. A
// reply's cancel (one board's refusal) ends a transfer's walk; the fresh-cancel policy takes it
// back before the next board.
TEST_F(BoardJobTest, ACancelDuringTheWalk) {
  const struct {
    TWalkPolicy policy;
    TCancelSource by;
    std::vector<int> served;
    bool stopped;
  } cases[] = {
      {TWalkPolicy::Command, TCancelSource::Operator, {0}, true},
      {TWalkPolicy::FreshCancel, TCancelSource::Operator, {0}, true},
      {TWalkPolicy::Guarded, TCancelSource::Operator, {0}, true},
      {TWalkPolicy::Reset, TCancelSource::Operator, {0}, true},
      {TWalkPolicy::Transfer, TCancelSource::Operator, {0}, true},
      {TWalkPolicy::FreshCancel, TCancelSource::Reply, {0, 1}, false},
      {TWalkPolicy::Transfer, TCancelSource::Reply, {0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.policy) << (c.by == TCancelSource::Reply ? " reply" : " operator"));
    sims_.clear();
    HallAndYard();
    signs_.resize(2);
    // A refused block cancels as a board's reply does.
    sims_[0]->config.resultFor[0x91] = 0x40;
    std::vector<int> served;
    std::vector<bool> seen;
    TBoardJob job;
    job.policy = c.policy;
    job.target.kind = TCommandTarget::Group;
    job.target.group = "Hall";
    job.step = [&](const TBoardContext& b) {
      served.push_back(b.recordIndex);
      seen.push_back(link_.CancelRequested());
      if (b.recordIndex > 0) return TStepResult::Ok;
      if (c.by == TCancelSource::Operator) {
        link_.CancelByOperator();  // as the operator's cancel in this board's wait
      } else {
        const uint8_t block = 0;
        link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, 0x91, 0, 1, std::span(&block, 1));
      }
      EXPECT_TRUE(link_.CancelRequested());
      return TStepResult::Ok;
    };
    const TCommandLoopResult r = Run(job);
    EXPECT_EQ(served, c.served);
    EXPECT_EQ(seen, std::vector<bool>(c.served.size(), false));
    EXPECT_EQ(r.stopped, c.stopped);
    EXPECT_EQ(r.notOpened, 0);
    EXPECT_EQ(r.boards, 2);
    EXPECT_EQ(r.notServed, c.stopped ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(r.cancelledBy == TCancelSource::Operator, c.by == TCancelSource::Operator);  // as it stood at its end
  }
  EXPECT_FALSE(link_.CancelRequested());  // it ended with its run
}

// A job's run as its caller shows it: running from its first step to its end, cancelling once the
// operator cancelled (a reply's cancel is no state of the run), stopped at the end; every send of
// the job takes the run's token, and a job started while the run runs is not a second run.
TEST_F(BoardJobTest, TheJobsRunTellsItsState) {
  const struct {
    const char* what;
    TCancelSource by;
    std::vector<TBoardRun::TState> told;
  } cases[] = {
      {"no cancel", TCancelSource::None, {TBoardRun::TState::Running, TBoardRun::TState::Stopped}},
      {"the operator's", TCancelSource::Operator,
       {TBoardRun::TState::Running, TBoardRun::TState::Cancelling, TBoardRun::TState::Stopped}},
      {"a reply's", TCancelSource::Reply, {TBoardRun::TState::Running, TBoardRun::TState::Stopped}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sims_.clear();
    HallAndYard();
    TBoardRun run;
    std::vector<TBoardRun::TState> told;
    QObject::connect(&run, &TBoardRun::changed, [&](TBoardRun::TState s) { told.push_back(s); });
    std::vector<TBoardRun::TState> seen;
    bool ownToken = true;
    bool nestedServed = false;
    TBoardJob job = PowerJob(TWalkPolicy::Command);
    job.boardRun = &run;
    job.target.kind = TCommandTarget::Sign;
    job.target.recordIndex = 0;
    job.steps = {TJobStep::Checked([&] {
                   seen.push_back(run.State());
                   return true;
                 }),
                 TJobStep::Of(TJobStep::Start)};
    const TCommandStep power = job.step;
    job.step = [&](const TBoardContext& b) {
      ownToken = ownToken && &link_.RunCancel() == &run.Cancel();
      const TStepOutcome done = power(b);
      // The same run asked again from inside its walk: no second run, the first goes on.
      TBoardJob again = PowerJob(TWalkPolicy::Command);
      again.boardRun = &run;
      again.target = job.target;
      again.step = [&](const TBoardContext&) {
        nestedServed = true;
        return TStepOutcome{};
      };
      RunBoardJob(link_, services_, signs_, again);
      seen.push_back(run.State());
      link_.RunCancel().Cancel(c.by);
      seen.push_back(run.State());
      return done;
    };
    Run(job);
    EXPECT_TRUE(ownToken);
    EXPECT_TRUE(nestedServed);  // a walk inside the run is served on the run's token
    const TBoardRun::TState afterCancel =
        c.by == TCancelSource::Operator ? TBoardRun::TState::Cancelling : TBoardRun::TState::Running;
    EXPECT_EQ(seen, (std::vector<TBoardRun::TState>{TBoardRun::TState::Running, TBoardRun::TState::Running, afterCancel}));
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(run.State(), TBoardRun::TState::Stopped);
    EXPECT_EQ(sims_[0]->Received(kPower), 1);
  }
  // A run started again begins with a clean token.
  TBoardRun run;
  run.Cancel().Cancel(TCancelSource::Operator);
  ASSERT_TRUE(run.Start());
  EXPECT_FALSE(run.Cancel().Cancelled());
  EXPECT_FALSE(run.Start());
  run.Stop();
}

// A job run inside another job's walk sends on the outer run's token: the operator's cancel in a
// board's transfer of the inner job ends both as cancelled. The inner one names the boards it left
// in red; its board gets nothing more but its restart; neither walk reaches another board; the
// outer run tells Cancelling.
TEST_F(BoardJobTest, ACancelInsideANestedJobEndsBothAsCancelled) {
  HallAndYard();
  TBoardSim& far = NewSim();
  signs_.push_back(Sign("Far", "Yard", far.TcpPort()));
  TBoardSim& a = *sims_[0];
  size_t cancelledAt = 0;
  a.SetHandler(0x91, [&](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    cancelledAt = s.received.size();
    link_.CancelByOperator();  // the operator's click while the board takes the block
    return s.Ack(r);
  });
  TBoardRun outerRun;
  std::vector<TBoardRun::TState> told;
  QObject::connect(&outerRun, &TBoardRun::changed, [&](TBoardRun::TState state) { told.push_back(state); });
  TCommandLoopResult inner;
  TBoardJob outer;
  outer.boardRun = &outerRun;
  outer.target.kind = TCommandTarget::Group;
  outer.target.group = "Yard";
  outer.step = [&](const TBoardContext& yard) {
    if (yard.recordIndex != 3) return TStepResult::Ok;
    TBoardJob job;
    job.target.kind = TCommandTarget::Group;
    job.target.group = "Hall";
    job.step = [&](const TBoardContext& b) {
      const uint8_t block = 0;
      link_.SendShortCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, 0x45, 0);
      const bool sent = link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, 0x91, 0, 1,
                                              std::span(&block, 1))
                            .good;
      const TBoardLink::TCancelSuspension clean(link_);  // the board shows again, whatever ended its transfer
      link_.SendShortCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, 0x45, 1);
      return sent && !link_.CancelRequested() ? TStepResult::Ok : TStepResult::Failed;
    };
    inner = Run(job);
    if (inner.CancelledByOperator()) LogWalkCancelled(services_, "Inner", signs_, inner);
    return inner.CancelledByOperator() ? TStepResult::Failed : TStepResult::Ok;
  };
  const TCommandLoopResult walk = Run(outer);

  EXPECT_TRUE(inner.CancelledByOperator());
  EXPECT_TRUE(inner.stopped);
  EXPECT_EQ(inner.notServed, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(walk.CancelledByOperator());
  EXPECT_TRUE(walk.stopped);
  EXPECT_EQ(walk.notServed, (std::vector<int>{3, 4}));
  EXPECT_EQ(told, (std::vector<TBoardRun::TState>{TBoardRun::TState::Running, TBoardRun::TState::Cancelling,
                                                  TBoardRun::TState::Stopped}));
  EXPECT_TRUE(services_.LoggedIn("Inner : cancelled [FAIL], not served : A, B, Gone", clRed));
  // After the cancel the board got its restart alone; no other board got anything.
  ASSERT_GT(cancelledAt, 0u);
  ASSERT_EQ(a.received.size(), cancelledAt + 1);
  EXPECT_EQ(a.received.back().command, 0x45);
  EXPECT_EQ(a.received.back().data, (std::vector<uint8_t>{1}));
  EXPECT_TRUE(sims_[1]->received.empty());
  EXPECT_TRUE(far.received.empty());
  EXPECT_FALSE(link_.CancelRequested());  // it ended with the outer run
}

// The removable drive takes the job: its one line, nothing sent, the controls untouched when the
// drive is looked at first; a chosen sign that is not set up shows its box first otherwise.
TEST_F(BoardJobTest, TheRemovableDriveTakesTheJob) {
  HallAndYard();
  SetFieldText(signs_[3].BoardNumber, "zz");  // Other's board number is no address
  link_.settings.LinkMode = 2;
  const QStringList entries = CommandTargetEntries(signs_);
  const TTargetChoice other{static_cast<int>(entries.indexOf("Other")), "Other"};
  const struct {
    const char* what;
    TTargetChoice choice;
    bool driveFirst;
    bool driveSaved;
    size_t boxes;
  } cases[] = {
      {"group, target first", {0, "Hall"}, false, true, 0},
      {"sign not set up, target first", other, false, false, 1},
      {"sign not set up, drive first", other, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services_.log.clear();
    services_.boxes.clear();
    servedIndex_.clear();
    int controlsOff = 0, drives = 0;
    TBoardJob job = PowerJob(TWalkPolicy::Command);
    job.choice = c.choice;
    job.driveLine = DriveSavedLine("Power");
    job.driveBeforeTarget = c.driveFirst;
    job.onDrive = [&] { ++drives; };
    job.controls.disable = [&] { ++controlsOff; };
    const TCommandLoopResult r = Run(job);
    EXPECT_EQ(r.driveSaved, c.driveSaved);
    EXPECT_EQ(r.resolved, c.driveSaved);
    EXPECT_EQ(services_.boxes.size(), c.boxes);
    EXPECT_EQ(drives, c.driveSaved ? 1 : 0);
    EXPECT_EQ(LinesWith("Power [USB Save OK]", clBlack), c.driveSaved ? 1 : 0);
    EXPECT_EQ(services_.log.size(), c.driveSaved ? 1u : 0u);
    EXPECT_EQ(controlsOff, c.driveSaved && !c.driveFirst ? 1 : 0);
    EXPECT_TRUE(servedIndex_.empty());
    EXPECT_EQ(PowerFrames(), std::vector<int>(4, 0));
  }
  // A job that says nothing of the drive is walked as always.
  link_.settings.LinkMode = 0;
  TBoardJob job = PowerJob(TWalkPolicy::Command);
  job.target.kind = TCommandTarget::Sign;
  job.target.recordIndex = 0;
  EXPECT_FALSE(Run(job).driveSaved);
  EXPECT_EQ(servedIndex_, std::vector<int>{0});
}

// A job's own questions and checks run as steps in the order it gives them among the runner's:
// one that says no ends the job with nothing walked (the controls it had switched off come on
// again), a check after the target sees it and may narrow it, and the drive takes the job where
// the job put it.
TEST_F(BoardJobTest, TheJobsOwnStepsRunInItsOrder) {
  HallAndYard();
  SetFieldText(signs_[3].BoardNumber, "zz");  // Other's board number is no address
  const QStringList entries = CommandTargetEntries(signs_);
  const TTargetChoice other{static_cast<int>(entries.indexOf("Other")), "Other"};
  const TTargetChoice hall{0, "Hall"};
  struct TCase {
    const char* what;
    TTargetChoice choice;
    bool firstSays, secondSays;
    int driveMode;
    std::vector<QString> events;
    bool resolved, declined, driveSaved;
    std::vector<int> served;
  };
  const TCase cases[] = {
      {"all pass", hall, true, true, 0, {"first", "off", "second", "narrowed", "on"}, true, false, false, {1}},
      {"the first says no", hall, false, true, 0, {"first"}, true, true, false, {}},
      {"the second says no", hall, true, false, 0, {"first", "off", "second", "on"}, true, true, false, {}},
      {"the target box", other, true, true, 0, {"first", "off", "second", "on"}, false, false, false, {}},
      {"the drive", hall, true, true, 2, {"first", "drive"}, true, false, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    servedIndex_.clear();
    link_.settings.LinkMode = c.driveMode;
    std::vector<QString> events;
    TBoardJob job = PowerJob(TWalkPolicy::Command);
    job.choice = c.choice;
    job.onDrive = [&] { events.push_back("drive"); };
    job.controls = {[&] { events.push_back("off"); }, [&] { events.push_back("on"); }};
    job.steps = {TJobStep::Checked([&] {
                   events.push_back("first");
                   return c.firstSays;
                 }),
                 TJobStep::Of(TJobStep::Drive), TJobStep::Of(TJobStep::Start), TJobStep::Checked([&] {
                   events.push_back("second");
                   return c.secondSays;
                 }),
                 TJobStep::Of(TJobStep::Target), TJobStep::Checked([&](TCommandTarget& target) {
                   // The group comes down to its second sign.
                   events.push_back("narrowed");
                   target.kind = TCommandTarget::Sign;
                   target.recordIndex = 1;
                   return true;
                 })};
    const TCommandLoopResult r = Run(job);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(r.resolved, c.resolved);
    EXPECT_EQ(r.declined, c.declined);
    EXPECT_EQ(r.driveSaved, c.driveSaved);
    EXPECT_EQ(servedIndex_, c.served);
    if (!c.served.empty()) EXPECT_EQ(r.target.kind, TCommandTarget::Sign);
  }
  link_.settings.LinkMode = 0;
}

// The controls go off after the target resolved and on at the end; the main window's target takes
// the choice before the first board; a refused target touches neither.
TEST_F(BoardJobTest, ControlsAndTheShownChoiceFrameTheWalk) {
  HallAndYard();
  SetFieldText(signs_[3].BoardNumber, "zz");
  const QStringList entries = CommandTargetEntries(signs_);
  std::vector<QString> events;
  TBoardJob job = PowerJob(TWalkPolicy::Command);
  job.controls = {[&] { events.push_back("off"); }, [&] { events.push_back("on"); }};
  job.showChoice = [&] { events.push_back("shown"); };
  job.beforeOpen = [&](const TBoardContext& b) { events.push_back("open " + QString::number(b.recordIndex)); };
  job.choice = TTargetChoice{static_cast<int>(entries.indexOf("A")), "A"};
  EXPECT_TRUE(Run(job).resolved);
  EXPECT_EQ(events, (std::vector<QString>{"off", "shown", "open 0", "on"}));
  events.clear();
  job.choice = TTargetChoice{static_cast<int>(entries.indexOf("Other")), "Other"};
  job.boxKey = "Message04";
  EXPECT_FALSE(Run(job).resolved);
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message04"));
}

// The run's spec query: one for the whole walk, every board sees the same; the compression starts
// from the setting, goes off for old firmware when asked and never goes on for firmware images. A
// run that asks no spec gets its compression by the same rule, and no query.
TEST_F(BoardJobTest, TheRunsSpecQueryIsBuiltOnceForEveryBoard) {
  HallAndYard();
  const struct {
    TSpecCompression mode;
    bool setting;
    float firmware;
    bool on;
  } cases[] = {
      {TSpecCompression::Setting, true, 6.2f, true},
      {TSpecCompression::OffForOldFirmware, true, 6.2f, false},
      {TSpecCompression::OffForOldFirmware, true, 6.3f, true},
      {TSpecCompression::OffForOldFirmware, false, 6.3f, false},
      {TSpecCompression::Never, true, 6.3f, false},
  };
  for (const auto& c : cases) {
    for (const bool asksSpec : {true, false}) {
      SCOPED_TRACE(static_cast<int>(c.mode) * 10 + asksSpec);
      link_.settings.ImageComp = c.setting;
      link_.settings.ImageSendingBlockCount = 8;
      link_.board.WindowBlockCount = 2;  // lowered by an earlier reply
      link_.board.FirmwareVersion_ = c.firmware;
      std::vector<const TSpecRun*> runs;
      std::vector<bool> on;
      TBoardJob job;
      job.target.kind = TCommandTarget::Group;
      job.target.group = "Hall";
      if (asksSpec) job.spec = TSpecInputs{24, {"6", "7", "6", "0"}, c.mode};
      else job.compression = c.mode;
      job.step = [&](const TBoardContext& b) {
        runs.push_back(b.run);
        on.push_back(b.run && b.run->compression.On());
        return TStepResult::Ok;
      };
      Run(job);
      ASSERT_EQ(runs.size(), 2u);
      EXPECT_NE(runs[0], nullptr);
      EXPECT_EQ(runs[0], runs[1]);
      EXPECT_EQ(on, std::vector<bool>(2, c.on));
      // Only the spec query sets the working block count back to its setting.
      EXPECT_EQ(link_.board.WindowBlockCount, asksSpec ? 8 : 2);
      EXPECT_EQ(link_.settings.ImageComp, c.setting);  // the setting stays
    }
  }
}

// The boxes a walk's boards get for a send nobody answers, from the settings once a board: the
// command's red one and the text record's black one for the single board of the plain link, the
// red one only on the divided screen, none in sign-list mode or while replies come automatically.
TEST_F(BoardJobTest, TheWalkDecidesTheNoReplyBoxesOfItsBoards) {
  TBoardSim& sim = NewSim();
  signs_ = {Sign("A", "Hall", sim.TcpPort())};
  const struct {
    int multiComm;
    bool receiveAuto;
    TNoReplyBox command, record;
  } cases[] = {
      {0, false, TNoReplyBox::Red, TNoReplyBox::Black},
      {2, false, TNoReplyBox::Red, TNoReplyBox::None},
      {0, true, TNoReplyBox::None, TNoReplyBox::None},
      {1, false, TNoReplyBox::None, TNoReplyBox::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiComm * 10 + c.receiveAuto);
    SingleBoard(sim);
    link_.settings.MultiComm = c.multiComm;
    link_.settings.ReceiveAuto = c.receiveAuto;
    std::vector<TBoardContext> boards;
    TBoardJob job;
    if (c.multiComm == 1) {
      job.target.kind = TCommandTarget::Sign;
      job.target.recordIndex = 0;
    }
    job.step = [&](const TBoardContext& b) {
      boards.push_back(b);
      return TStepResult::Ok;
    };
    Run(job);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].noReplyBox, c.command);
    EXPECT_EQ(boards[0].recordBox, c.record);
    EXPECT_EQ(boards[0].Box(false), TNoReplyBox::None);
    EXPECT_EQ(boards[0].ShortBox(0x8E), TNoReplyBox::None);
    EXPECT_EQ(boards[0].ShortBox(0x41), c.command);
  }
}
