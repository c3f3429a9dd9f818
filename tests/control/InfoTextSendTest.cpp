// The information window's sends against simulated boards: the D-Day bytes, the one-entry
// schedule and the clock list in all their lengths, the format with its date and schedule to the
// single board and a group (each board's schedule in the form its own spec reply says), a failing
// format that still restarts the display, the schedule's resends and its cancel, the parameter
// file's copy, and the clock picture block by block and in windows (each board of a group judged
// by the depth and firmware its own reply told).
#include <gtest/gtest.h>

#include <QFile>

#include "BoardSimRelay.h"
#include "BoardSimUpload.h"
#include "control/ControlTestSupport.h"
#include "control/InfoTextSend.h"
#include "link/DeviceText.h"
#include "registry/BoardJob.h"

namespace {

TEST(InfoTextBytesTest, DDayPayload) {
  struct TCase {
    const char *year, *month, *day;
    std::array<quint8, 3> bytes;
  } cases[] = {
      {"2030", "12", "14", {30, 12, 14}},
      {"2025", "1", "31", {25, 1, 31}},
      {"", "", "", {16, 1, 1}},
      {"20xx", "x", "y", {16, 1, 1}},
  };
  for (const TCase& c : cases) EXPECT_EQ(DDayPayload(c.year, c.month, c.day), c.bytes) << c.year;
}

TEST(InfoTextBytesTest, OneEntryScheduleLengthsAndBytes) {
  struct TCase {
    bool useSd, dateWindows;
    int size;
    quint8 flags;
  } cases[] = {{false, false, 39, 1}, {false, true, 48, 1}, {true, false, 109, 5}, {true, true, 118, 7}};
  for (const TCase& c : cases) {
    const QByteArray s = BuildInfoScheduleImage(2, {c.useSd, c.dateWindows, 90});
    ASSERT_EQ(s.size(), c.size);
    EXPECT_EQ(s.left(10), QByteArray::fromHex("00000000000000000001"));
    EXPECT_EQ(quint8(s[10]), c.flags) << c.size;
    EXPECT_EQ(s.mid(14, 25), QByteArray::fromHex("00000000001002000100013232325A00000000000000000000"));
    EXPECT_EQ(s.mid(39), QByteArray(c.size - 39, '\0'));
  }
  EXPECT_EQ(InfoSchedulePayload(BuildInfoScheduleImage(0, {}), 0).size(), 512);
  EXPECT_EQ(InfoSchedulePayload(BuildInfoScheduleImage(0, {}), 1).size(), 39);
}

TEST(InfoTextBytesTest, ClockListBlock) {
  struct TCase {
    bool useSd, dateWindows;
    int size;
    quint8 flags;
    int nameAt;
  } cases[] = {{false, false, 39, 1, -1}, {false, true, 39, 1, -1}, {true, false, 109, 5, 39}, {true, true, 118, 7, 48}};
  for (const TCase& c : cases) {
    const QByteArray b = BuildClockListBlock(3, c.useSd, c.dateWindows, "clock.frm");
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(b.left(10), QByteArray::fromHex("03000000000000000100"));
    EXPECT_EQ(quint8(b[10]), c.flags);
    EXPECT_EQ(b.mid(14, 25), QByteArray::fromHex("00000000000100000100010000000000000000000000000000"));
    if (c.nameAt < 0) continue;
    const TDeviceText name = ToDeviceText("clock.frm");
    EXPECT_EQ(b.mid(c.nameAt, 70), QByteArray(reinterpret_cast<const char*>(name.data()), 70));
    if (c.nameAt == 48) EXPECT_EQ(b.mid(39, 9), QByteArray(9, '\0'));
  }
}

class InfoTextSendTest : public TControlTest {
 protected:
  void SetUp() override {
    TControlTest::SetUp();
    for (const char* key : {"LogMessage36", "LogMessage40", "LogMessage41", "LogMessage45", "LogMessage46",
                            "LogMessage47", "LogMessage65", "Message43", "Message44", "Message06", "Message87"})
      services_.texts[key] = key;
    services_.texts["LogMessage45"] = "[";
    upload_.SvrCommRepeat = 1;
  }
  TInfoTextSender Sender() {
    link_.settings.LinkMode = linkMode_;
    TInfoSendSettings s{upload_, programType_, 90, {"6", "7", "6", "0"}};
    return TInfoTextSender({services_, link_, signs_, s, nullptr});
  }
  static QByteArray Block() {
    QByteArray b(253, '\0');
    for (int i = 0; i < 253; ++i) b[i] = char(i);
    return b;
  }
  QString WriteClock(int size, quint8 depth) {
    QByteArray file(size, '\0');
    for (int i = 0; i < size; ++i) file[i] = char(i * 7 + 1);
    if (size > 8) file[8] = char(depth);
    const QString path = folder_ + "/clock.frm";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    return path;
  }
  TUploadSettings upload_;
  int linkMode_ = 0;
  int programType_ = 24;
};

TEST_F(InfoTextSendTest, SingleBoardGetsFormatDateScheduleBetweenStopAndStart) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  const TInfoSendOutcome out = Sender().SendFormat({0, ""}, Block(), {30, 12, 14}, 1);
  EXPECT_EQ(out.boardsServed, 1);
  EXPECT_EQ(out.boardsFailed, 0);
  QList<uint8_t> commands;
  for (const TSimRequest& r : sim.received) commands << r.command;
  EXPECT_EQ(commands, (QList<uint8_t>{0x6B, 0x45, 0x96, 0x43, 0x91, 0x45}));
  EXPECT_EQ(sim.files.at(kSimInfoFormatName).right(253), Block());
  EXPECT_EQ(sim.files.at(kSimDDayName).right(3), QByteArray::fromHex("1E0C0E"));
  EXPECT_EQ(sim.files.at("schedule91").left(39), BuildInfoScheduleImage(1, {false, false, 90}));
  EXPECT_EQ(Requests(sim, 0x45), (QStringList{"00", "01"}));
  EXPECT_TRUE(services_.Logged("LogMessage36 :  [OK]"));
  EXPECT_TRUE(services_.Logged("LogMessage41"));
  EXPECT_TRUE(services_.Logged("LogMessage65() [OK]"));
}

TEST_F(InfoTextSendTest, GroupServesItsSignsOnly) {
  TBoardSim &a = NewSim(), &b = NewSim(), &other = NewSim();
  // A member whose board number gives no address is skipped with a red line; the others go on.
  UseSigns({Sign("A", "G1", a.TcpPort(), "01"), Sign("O", "G2", other.TcpPort(), "02"),
            Sign("X", "G1", a.TcpPort(), "xx"), Sign("B", "G1", b.TcpPort(), "03")});
  Sender().SendFormat(Choice("G1"), Block(), {26, 1, 1}, 0);
  EXPECT_EQ(a.Received(0x96), 1);
  EXPECT_EQ(b.Received(0x96), 1);
  EXPECT_EQ(other.Received(0x96), 0);
  EXPECT_FALSE(LinesOf("A : ", "LogMessage65() [OK]").empty());
  EXPECT_FALSE(LinesOf("X : ", "").empty());
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(InfoTextSendTest, RefusedFormatStillStartsTheDisplay) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  sim.config.resultFor[0x96] = 0x40;
  const TInfoSendOutcome out = Sender().SendFormat({0, ""}, Block(), {30, 12, 14}, 0);
  EXPECT_EQ(out.boardsFailed, 1);
  EXPECT_EQ(sim.Received(0x43), 0);
  EXPECT_EQ(sim.Received(0x91), 0);
  EXPECT_EQ(Requests(sim, 0x45), (QStringList{"00", "01"}));
}

TEST_F(InfoTextSendTest, ScheduleResendsThenFailsWithItsBox) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  upload_.SvrCommRepeat = 3;
  InjectBlockFault(sim, 0x91, 0, TSimBlockFault::Silent, -1);
  Sender().SendFormat({0, ""}, Block(), {30, 12, 14}, 0);
  EXPECT_EQ(sim.Received(0x91), 4);  // the first try and three resends
  EXPECT_EQ(Requests(sim, 0x45).size(), 2);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message43"));
}

TEST_F(InfoTextSendTest, CancelledScheduleIsAFailure) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  ASSERT_TRUE(link_.OpenSingleBoardLink());
  const TBoardLink::TWalkScope run(link_);
  link_.CancelByOperator();
  TSpecRun spec;
  TBoardContext board;
  board.linkKind = link_.settings.ComKind;
  board.frameAddress = 1;
  board.run = &spec;
  EXPECT_FALSE(Sender().SendSch(board, 0, 0));
  EXPECT_EQ(sim.Received(0x91), 0);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(InfoTextSendTest, PacketKindZeroSendsHalfABlockAndNamesFollowTheVersion) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  upload_.PacketKind = 0;
  upload_.FlagViewSchTime = true;
  // The version text of the board's own spec reply names its card.
  sim.config.specTextForm = true;
  sim.config.specText = "[KELM-H]-02x12  V6.70 SD 2024-01-01";
  Sender().SendFormat({0, ""}, Block(), {30, 12, 14}, 2);
  EXPECT_FALSE(upload_.UseSD);  // the names follow the version; the setting stays the operator's
  const QByteArray stored = sim.files.at("schedule91");
  ASSERT_GE(stored.size(), 512);
  EXPECT_EQ(stored.left(118), BuildInfoScheduleImage(2, {true, true, 90}));
  EXPECT_EQ(stored.mid(118, 512 - 118), QByteArray(512 - 118, '\0'));
}

// A group whose boards say different things of their memory: each board's information schedule
// and clock list take the form its own spec reply says (a short reply's card flag, a text reply's
// version naming a card), never the form the board before it left on the link.
TEST_F(InfoTextSendTest, EachBoardOfAGroupTakesTheFormItsOwnReplySays) {
  enum class TSays { Card, NoCard, TextNamingCard, TextNamingNone, Nothing };
  const struct {
    const char* what;
    TSays first, second;
  } cases[] = {
      {"a card, then none", TSays::Card, TSays::NoCard},
      {"none, then a card", TSays::NoCard, TSays::Card},
      {"a version naming a card, then a short reply without one", TSays::TextNamingCard, TSays::NoCard},
      {"a card, then a version naming none", TSays::Card, TSays::TextNamingNone},
      {"a card, then no answer to the spec", TSays::Card, TSays::Nothing},
  };
  const auto say = [](TBoardSim& sim, TSays says) {
    sim.config.useSd = says == TSays::Card ? 1 : 0;
    sim.config.specTextForm = says == TSays::TextNamingCard || says == TSays::TextNamingNone;
    if (says == TSays::TextNamingCard) sim.config.specText = "[KELM-H]-02x12  V6.52 SD 2024-01-01";
    if (says == TSays::Nothing) sim.config.muted.insert(0x6B);
  };
  // The boards' depth and the program's are the picture's: a board that does not answer is taken
  // at the program's.
  programType_ = 8;
  for (const bool clock : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(clock ? "clock picture: " : "format: ") + c.what);
      TBoardSim &a = NewSim(), &b = NewSim();
      say(a, c.first);
      say(b, c.second);
      UseSigns({Sign("A", "G1", a.TcpPort(), "01"), Sign("B", "G1", b.TcpPort(), "02")});
      const TInfoSendOutcome out = clock ? Sender().SendClockPicture(Choice("G1"), WriteClock(2048, 8))
                                         : Sender().SendFormat(Choice("G1"), Block(), {26, 1, 1}, 1);
      EXPECT_EQ(out.boardsServed, 2);
      EXPECT_EQ(out.boardsFailed, 0);
      for (const auto& [sim, says] : {std::pair{&a, c.first}, std::pair{&b, c.second}}) {
        SCOPED_TRACE(sim == &a ? "A" : "B");
        const bool card = says == TSays::Card || says == TSays::TextNamingCard;
        const char* file = clock ? "schedule99" : "schedule91";
        ASSERT_TRUE(sim->files.count(file));
        const QByteArray expected =
            clock ? BuildClockListBlock(2, card, upload_.FlagViewSchTime, DeviceFileName("clock.frm"))
                  : BuildInfoScheduleImage(1, {card, upload_.FlagViewSchTime, 90});
        EXPECT_EQ(sim->files.at(file).left(expected.size()).toHex(), expected.toHex());
        // Asked before its display stops: the stop is the first thing that changes on the board.
        ASSERT_GE(sim->received.size(), 2u);
        EXPECT_EQ(sim->received[0].command, 0x6B);
        EXPECT_EQ(Requests(*sim, 0x45), (QStringList{"00", "01"}));
      }
    }
  }
  EXPECT_FALSE(upload_.UseSD);
}

// A group whose boards tell different depths and firmware: each board's clock picture is judged
// by the depth its own spec reply reported (a board that gave none at the program's) and goes in
// the form its own firmware allows (one that told none at the fallback, without windows), never by
// what the board before it left on the link.
TEST_F(InfoTextSendTest, EachBoardOfAGroupIsJudgedByTheDepthAndFirmwareItsOwnReplySays) {
  constexpr int kNothing = -1;
  const struct {
    const char* what;
    int programType, firstDepth, secondDepth;
    bool firstSent, secondSent;
  } depths[] = {
      {"the picture's depth, then no answer at another program depth", 24, 8, kNothing, true, false},
      {"another depth, then no answer at the picture's program depth", 8, 24, kNothing, false, true},
      {"the picture's depth, then another", 24, 8, 24, true, false},
  };
  const auto depthOf = [](TBoardSim& sim, int depth) {
    if (depth == kNothing) sim.config.muted.insert(0x6B);
    else sim.config.specDepth = static_cast<uint8_t>(depth);
  };
  for (const auto& c : depths) {
    SCOPED_TRACE(c.what);
    services_.boxes.clear();
    programType_ = c.programType;
    TBoardSim &a = NewSim(), &b = NewSim();
    depthOf(a, c.firstDepth);
    depthOf(b, c.secondDepth);
    UseSigns({Sign("A", "G1", a.TcpPort(), "01"), Sign("B", "G1", b.TcpPort(), "02")});
    Sender().SendClockPicture(Choice("G1"), WriteClock(2048, 8));
    EXPECT_EQ(a.Received(0x99), c.firstSent ? 1 : 0);
    EXPECT_EQ(b.Received(0x99), c.secondSent ? 1 : 0);
    EXPECT_EQ(b.files.count("clock.frm"), c.secondSent ? 1u : 0u);
    const size_t refused = (c.firstSent ? 0 : 1) + (c.secondSent ? 0 : 1);
    EXPECT_EQ(services_.boxes.size(), refused);
    for (const auto& box : services_.boxes) EXPECT_TRUE(box.message.contains("Message87"));
    // Refused or not, each board shows again.
    EXPECT_EQ(Requests(b, 0x45), (QStringList{"00", "01"}));
  }

  // Firmware: windows for the board that told 6.70, none for the one that told nothing.
  programType_ = 8;
  link_.settings.ImageSendingBlockCount = 4;
  TBoardSim &a = NewSim(), &b = NewSim();
  a.config.windowSize = 4;
  SetSimFirmware(a.config, "6.70");
  b.config.muted.insert(0x6B);
  UseSigns({Sign("A", "G1", a.TcpPort(), "01"), Sign("B", "G1", b.TcpPort(), "02")});
  Sender().SendClockPicture(Choice("G1"), WriteClock(10 * 1024, 8));
  EXPECT_EQ(LinesOf("A : ", "LogMessage74 [OK]").size(), 1u);
  EXPECT_TRUE(LinesOf("B : ", "LogMessage74 [OK]").empty());
  for (TBoardSim* sim : {&a, &b}) EXPECT_EQ(sim->files.at("clock.frm").size(), 10 * 1024);
}

TEST_F(InfoTextSendTest, RemovableDriveSendsNothing) {
  linkMode_ = 2;
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  EXPECT_TRUE(Sender().SendFormat({0, ""}, Block(), {30, 12, 14}, 0).driveSaved);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(services_.Logged("LogMessage36 :  [USB Save OK]"));
}

TEST_F(InfoTextSendTest, FormatGoesIntoTheParameterFile) {
  // Missing: built from the settings first, then the block at 213-465.
  ASSERT_TRUE(StoreInfoFormatInParams(link_, Block()));
  QByteArray params = ParamBlock();
  ASSERT_EQ(params.size(), 510);
  EXPECT_EQ(params.mid(213, 253), Block());
  // Present: only the block's bytes change.
  QByteArray other(253, '\x11');
  ASSERT_TRUE(StoreInfoFormatInParams(link_, other));
  const QByteArray again = ParamBlock();
  EXPECT_EQ(again.mid(213, 253), other);
  EXPECT_EQ(again.left(213), params.left(213));
  EXPECT_EQ(again.mid(466), params.mid(466));
}

TEST_F(InfoTextSendTest, ClockPictureBlockCounts) {
  struct TCase {
    int size, packetKind, blocks;
  } cases[] = {{2500, 1, 3}, {2500, 0, 4}, {2048, 1, 2}, {2048, 0, 2}};
  for (const TCase& c : cases) {
    TBoardSim& sim = NewSim();
    UseSingleBoard(sim);
    upload_.PacketKind = c.packetKind;
    const QString path = WriteClock(c.size, 8);
    Sender().SendClockPicture({0, ""}, path);
    EXPECT_EQ(sim.Received(0x9B), c.blocks) << c.size << "/" << c.packetKind;
    const QByteArray list = sim.files.at("schedule99");
    EXPECT_EQ(quint8(list[0]), c.blocks);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = sim.files.at("clock.frm");
    EXPECT_EQ(stored.left(c.size), f.readAll());
    EXPECT_EQ(stored.mid(c.size), QByteArray(stored.size() - c.size, '\0'));
    EXPECT_EQ(Requests(sim, 0x45), (QStringList{"00", "01"}));
  }
}

TEST_F(InfoTextSendTest, ClockPictureInWindows) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.ImageSendingBlockCount = 4;
  sim.config.windowSize = 4;
  SetSimFirmware(sim.config, "6.70");
  const QString path = WriteClock(10 * 1024, 8);
  Sender().SendClockPicture({0, ""}, path);
  std::vector<std::pair<int, int>> windows;  // (index in its window, blocks of the window)
  for (const TSimRequest& r : sim.received)
    if (r.command == 0x9B) {
      EXPECT_TRUE(r.windowed);
      windows.push_back({r.windowIndex, r.windowCount});
    }
  ASSERT_EQ(windows.size(), 10u);
  // Windows start at blocks 0, 4 and 8; their last blocks 3, 7 and 9 are the ones waited for.
  for (int i : {0, 4, 8}) EXPECT_EQ(windows[size_t(i)].first, 0) << i;
  for (int i : {3, 7}) EXPECT_EQ(windows[size_t(i)], std::make_pair(3, 4)) << i;
  EXPECT_EQ(windows[9], std::make_pair(1, 2));
  EXPECT_EQ(sim.files.at("clock.frm").size(), 10 * 1024);
}

// The single board's address, and behind it a board on firmware 6.70, then one on 6.52 that
// answers its spec in the short form (no version text): the second goes block by block, as its own
// reply says, not in the windows the first board's version text would give.
TEST_F(InfoTextSendTest, ABoardSwappedBehindTheAddressTakesThePictureAsItsOwnFirmwareSays) {
  link_.settings.ImageSendingBlockCount = 4;
  TBoardSim &first = NewSim(), &second = NewSim();
  first.config.specTextForm = true;
  first.config.specDepth = 8;
  SetSimFirmware(first.config, "6.70");
  TPortRelay relay;
  ASSERT_TRUE(relay.Listen());
  UseSingleBoard(first);
  link_.settings.IPPort = relay.Port();
  for (TBoardSim* board : {&first, &second}) {
    board->config.windowSize = 4;
    relay.SwitchTo(*board);
    Sender().SendClockPicture({0, ""}, WriteClock(10 * 1024, 8));
    const bool windowed = board == &first;
    ASSERT_EQ(board->Received(0x9B), 10);
    for (const TSimRequest& r : board->received)
      if (r.command == 0x9B) EXPECT_EQ(r.windowed, windowed);
    EXPECT_EQ(board->files.at("clock.frm").size(), 10 * 1024);
  }
}

// Behind the single board's address a board whose short spec reply says it keeps an SD memory,
// then one whose text reply names none: each clock list takes the form its own board said.
TEST_F(InfoTextSendTest, ABoardSwappedBehindTheAddressTakesTheSdFormItsOwnReplySays) {
  TBoardSim &first = NewSim(), &second = NewSim();
  first.config.useSd = 1;
  second.config.specTextForm = true;
  second.config.specDepth = 8;
  TPortRelay relay;
  ASSERT_TRUE(relay.Listen());
  UseSingleBoard(first);
  link_.settings.IPPort = relay.Port();
  for (TBoardSim* board : {&first, &second}) {
    relay.SwitchTo(*board);
    Sender().SendClockPicture({0, ""}, WriteClock(2048, 8));
    ASSERT_TRUE(board->files.count("schedule99"));
    const QByteArray expected =
        BuildClockListBlock(2, board == &first, upload_.FlagViewSchTime, DeviceFileName("clock.frm"));
    EXPECT_EQ(board->files.at("schedule99").left(expected.size()), expected);
  }
  EXPECT_FALSE(upload_.UseSD);
}

TEST_F(InfoTextSendTest, ClockPictureToOneSignWithABlockFailingOnce) {
  TBoardSim &a = NewSim(), &b = NewSim();
  UseSigns({Sign("A", "G1", a.TcpPort(), "01"), Sign("B", "G1", b.TcpPort(), "02")});
  upload_.SvrCommRepeat = 3;
  InjectBlockFault(b, 0x9B, 1, TSimBlockFault::Silent, 1);
  // The picture is only read: a file the program may not write to goes all the same.
  const QString path = WriteClock(3000, 8);
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  Sender().SendClockPicture(Choice("B"), path);
  EXPECT_TRUE(a.received.empty());
  int blockOne = 0;
  for (const TSimRequest& r : b.received) blockOne += r.command == 0x9B && SimBlockIndex(r) == 1;
  EXPECT_EQ(blockOne, 2);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.files.at("clock.frm").left(3000), f.readAll());
  EXPECT_EQ(Requests(b, 0x45), (QStringList{"00", "01"}));
  EXPECT_FALSE(LinesOf("B : ", "LogMessage65 [OK]").empty());
}

// A board that refuses the list (0x99) or the picture's blocks (0x9B), in windows or block by
// block: the refused part is reported in red with its box, nothing is sent after it, and the
// display is started again on a clean flag, so its start is logged as the board answered it.
TEST_F(InfoTextSendTest, ARefusedClockPictureIsReportedAndTheBoardShowsAgain) {
  struct TCase { uint8_t refused; bool windowed; const char* failLine; int blocksSent; };
  // Without a pause between the written blocks the refusal is read at the window's waited block.
  const TCase cases[] = {{0x9B, true, "LogMessage60 [FAIL]", 4},
                         {0x99, true, "LogMessage65 [FAIL]", 0},
                         {0x9B, false, "LogMessage60 [FAIL]", 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.refused) << (c.windowed ? " windowed" : ""));
    services_.log.clear();
    services_.boxes.clear();
    TBoardSim& sim = NewSim();
    UseSingleBoard(sim);
    upload_.SvrCommRepeat = 3;
    link_.settings.ImageSendingBlockCount = c.windowed ? 4 : 0;
    sim.config.windowSize = 4;
    SetSimFirmware(sim.config, "6.70");
    sim.config.resultFor[c.refused] = 0x40;
    Sender().SendClockPicture({0, ""}, WriteClock(10 * 1024, 8));
    EXPECT_EQ(sim.Received(0x99), 1);
    EXPECT_EQ(sim.Received(0x9B), c.blocksSent);
    ASSERT_EQ(LinesOf("", c.failLine).size(), 1u);
    EXPECT_EQ(LinesOf("", c.failLine)[0].colour, clRed);
    EXPECT_EQ(LinesOf("", "LogMessage60 [OK]").size(), size_t(std::max(c.blocksSent - 1, 0)));
    EXPECT_TRUE(LinesOf("", "LogMessage69").empty());  // a refusal is not sent again
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(Requests(sim, 0x45), (QStringList{"00", "01"}));
    EXPECT_EQ(LinesOf("", "LogMessage46 [OK]").size(), 1u);
    EXPECT_TRUE(LinesOf("", "LogMessage46 [FAIL]").empty());
  }
}

// In windows the file phase starts with its line; a window sent once more logs each block with
// the marked line and the file's own.
TEST_F(InfoTextSendTest, ClockPictureWindowLines) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  upload_.SvrCommRepeat = 3;
  link_.settings.ImageSendingBlockCount = 4;
  sim.config.windowSize = 4;
  SetSimFirmware(sim.config, "6.70");
  InjectBlockFault(sim, 0x9B, 7, TSimBlockFault::Silent, 1);
  Sender().SendClockPicture({0, ""}, WriteClock(10 * 1024, 8));
  EXPECT_EQ(sim.Received(0x9B), 10 + 4);
  EXPECT_EQ(LinesOf("", "LogMessage74 [OK]").size(), 1u);  // the start of the file phase only
  EXPECT_EQ(LinesOf("", "LogMessage63 [OK]").size(), 4u);
  EXPECT_EQ(LinesOf("", "LogMessage60 [OK]").size(), 9u + 4u);
  EXPECT_EQ(sim.files.at("clock.frm").size(), 10 * 1024);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(InfoTextSendTest, ClockPictureRefusals) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // Missing file: its box, the board is still started again.
  Sender().SendClockPicture({0, ""}, folder_ + "/none.frm");
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nnone.frm Message06\r\n");
  EXPECT_EQ(Requests(sim, 0x45), (QStringList{"00", "01"}));
  // Another colour depth than the board reports, and a file too short for a header.
  for (int size : {2000, 4}) {
    services_.boxes.clear();
    Sender().SendClockPicture({0, ""}, WriteClock(size, 2));
    ASSERT_EQ(services_.boxes.size(), 1u) << size;
    EXPECT_TRUE(services_.boxes[0].message.contains("Message87"));
  }
  EXPECT_EQ(sim.Received(0x99), 0);
  EXPECT_EQ(sim.Received(0x9B), 0);
}

}  // namespace
