// The background (and reserve) list send end to end: the list's board file set, the spec query
// and its judgement, the display stop and start, the list and its files on simulated boards.
#include "BoardSimUpload.h"
#include "TransferTestSupport.h"
#include "link/BoardLink.h"
#include "registry/SignRecord.h"
#include "transfer/ListTransfer.h"
#include "upload/BlockTransfer.h"

namespace {

class ListTransferTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    WriteImage("Data/Image/pic.png", 96, 32, Qt::green);
    WriteFile("Data/Video/clip.frm", MovieFile(3, 4000));
    TScheduleItem picture = MakeItem(1, kindGraphic, "pic.png");
    picture.HoldTime = 4;
    items = {picture, MakeItem(2, kindMovie, "clip.frm")};
    workspace->Settings.BackgroundListPath = SetSchedule(items, "Back.bgp");
    sim.config.specDepth = 24;
  }
  TListSendOutcome Send(TListKind kind = TListKind::Background, quint8 cycle = 0) {
    return TListTransfer(Context()).Run(kind, comboIndex, comboText, cycle);
  }
  std::vector<uint8_t> DisplayBytes(const TBoardSim& board) const {
    std::vector<uint8_t> bytes;
    for (const TSimRequest& r : RequestsOf(board, 0x45)) bytes.push_back(r.data.empty() ? 0xFF : r.data[0]);
    return bytes;
  }
  std::vector<TScheduleItem> items;
};

TEST_F(ListTransferTest, TheSingleBoardGetsTheListAndItsFiles) {
  const TListSendOutcome outcome = Send();
  EXPECT_EQ(outcome.boardsSent, 1);
  const QByteArray picture = WriteFolderFile("pic.img");
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_EQ(StoredPrefix(sim, "pic.img", picture.size()), picture);
  EXPECT_EQ(StoredPrefix(sim, "clip.frm", 4000), ReadFile("Data/Video/clip.frm"));
  const QByteArray schedule = sim.files.at("schedule99");
  EXPECT_EQ(static_cast<quint8>(schedule.at(8)), 1);  // one movie
  EXPECT_EQ(static_cast<quint8>(schedule.at(9)), 1);  // one other file
  // Only the list's commands; no message pages, no information format.
  EXPECT_GT(sim.Received(0x9A), 0);
  EXPECT_GT(sim.Received(0x9B), 0);
  for (uint8_t other : {0x91, 0x92, 0x93, 0x95, 0x96, 0xA0}) EXPECT_EQ(sim.Received(other), 0) << int(other);
  EXPECT_EQ(DisplayBytes(sim), (std::vector<uint8_t>{0, 1}));
  ExpectNoBoxes();
  // The single board's send records nothing in the sign list.
  EXPECT_EQ(FieldText(signs[0].LastListName), "");
}

TEST_F(ListTransferTest, ReadOnlyItemFilesAreSent) {
  ASSERT_TRUE(Send().boardsSent == 1);
  sim.files.clear();
  QFile::setPermissions(PathOf("Data/Video/clip.frm"), QFileDevice::ReadOwner);
  EXPECT_EQ(Send().boardsSent, 1);
  EXPECT_EQ(StoredPrefix(sim, "clip.frm", 4000), ReadFile("Data/Video/clip.frm"));
}

TEST_F(ListTransferTest, TheReserveListTakesItsCommandsAndTheCycle) {
  transfer.BlockAniFileName = SetSchedule(items, "Res.pla");
  EXPECT_EQ(AdCycleByte(2), 5);
  Send(TListKind::Reserve, AdCycleByte(2));
  EXPECT_GT(sim.Received(0xA1), 0);
  EXPECT_GT(sim.Received(0xA2), 0);
  EXPECT_GT(sim.Received(0xA3), 0);
  EXPECT_EQ(sim.Received(0x99), 0);
  EXPECT_EQ(sim.files.at("adCycle"), QByteArray(1, '\5'));
  EXPECT_EQ(DisplayBytes(sim), (std::vector<uint8_t>{0, 1}));
}

TEST_F(ListTransferTest, AnEmptyListIsItsHeaderInOneBlock) {
  workspace->Settings.BackgroundListPath = SetSchedule({}, "Empty.bgp");
  EXPECT_EQ(Send().boardsSent, 1);
  EXPECT_EQ(sim.Received(0x99), 1);
  const QByteArray schedule = sim.files.at("schedule99");
  EXPECT_EQ(schedule.size(), 14);
  EXPECT_EQ(schedule.mid(8, 2), QByteArray(2, '\0'));
}

// The list's schedule data carry date windows only to a board with SD memory, and names only
// there: a board without it gets 25-byte records and the flags 0x01, whatever FlagViewSchTime says.
TEST_F(ListTransferTest, DateWindowsAndNamesGoOnlyToABoardWithSdMemory) {
  const struct {
    bool sd, viewTime;
    quint8 flags;
    int recordSize;
  } cases[] = {{false, true, 0x01, 25}, {false, false, 0x01, 25}, {true, true, 0x07, 104}, {true, false, 0x05, 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sd) + "," + std::to_string(c.viewTime));
    sim.files.clear();
    settings.UseSD = false;
    settings.FlagViewSchTime = c.viewTime;
    sim.config.useSd = c.sd ? 1 : 0;
    link->board.UseSD = 0;
    link->board.VerInfo2 = c.sd ? " V6.52 SD" : " V6.52";
    ASSERT_EQ(Send().boardsSent, 1);
    const QByteArray schedule = sim.files.at("schedule99");
    EXPECT_EQ(static_cast<quint8>(schedule.at(10)), c.flags);
    EXPECT_EQ(schedule.size(), 14 + 2 * c.recordSize);
  }
}

// In a group each board's list takes the form its own spec reply says: a text reply that names no
// card gives no names, whatever the short reply of the board before it said.
TEST_F(ListTransferTest, EachBoardOfAGroupTakesTheSdFormItsOwnReplySays) {
  settings.UseSD = false;
  settings.FlagViewSchTime = false;
  for (const bool cardFirst : {true, false}) {
    SCOPED_TRACE(cardFirst ? "a card, then a text naming none" : "a text naming none, then a card");
    UseGroup(2);
    TBoardSim& card = Board(cardFirst ? 0 : 1);
    TBoardSim& none = Board(cardFirst ? 1 : 0);
    for (TBoardSim* b : {&card, &none}) {
      b->files.clear();
      b->config.specDepth = 24;
    }
    card.config.useSd = 1;
    card.config.specTextForm = false;
    none.config.useSd = 0;
    none.config.specTextForm = true;
    none.config.specText = "[KELM-H]-02x12  V6.52 2024-01-01";
    ASSERT_EQ(Send().boardsSent, 2);
    for (const auto& [board, names] : {std::pair{&card, true}, std::pair{&none, false}}) {
      const QByteArray schedule = board->files.at("schedule99");
      EXPECT_EQ(static_cast<quint8>(schedule.at(10)), names ? 0x05 : 0x01) << names;
      EXPECT_EQ(schedule.size(), 14 + 2 * (names ? 95 : 25)) << names;
    }
  }
}

TEST_F(ListTransferTest, HalfBlocksMakeEvenPairsOfItemBlocks) {
  settings.PacketKind = 0;
  Send();
  const QByteArray picture = WriteFolderFile("pic.img");
  EXPECT_EQ(sim.Received(0x9A), FileBlockCount(picture.size(), 512, 0));
  EXPECT_EQ(FileBlockCount(2560, 512, 0), 6);
  EXPECT_EQ(FileBlockCount(2560, 1024, 1), 3);
}

TEST_F(ListTransferTest, ARefusedFileBlockIsSentAgainAndTheFileArrivesWhole) {
  InjectBlockFault(sim, 0x9A, 0, TSimBlockFault::Refuse, 1);
  EXPECT_EQ(Send().boardsSent, 1);
  const QByteArray picture = WriteFolderFile("pic.img");
  EXPECT_EQ(StoredPrefix(sim, "pic.img", picture.size()), picture);
  int first = 0;
  for (const TSimRequest& r : RequestsOf(sim, 0x9A)) first += SimBlockIndex(r) == 0;
  EXPECT_EQ(first, 2);
}

TEST_F(ListTransferTest, TheScheduleDataHasOneRetryBudget) {
  // Twelve pictures on an SD board: 14 + 12 x 95 bytes, two blocks.
  std::vector<TScheduleItem> many;
  for (int i = 0; i < 12; ++i) {
    TScheduleItem p = MakeItem(i + 1, kindGraphic, "pic.png");
    p.HoldTime = 4;
    many.push_back(p);
  }
  workspace->Settings.BackgroundListPath = SetSchedule(many, "Many.bgp");
  sim.config.useSd = 1;
  link->board.VerInfo2 = " V6.52 SD";
  settings.SvrCommRepeat = 3;
  auto seen = std::make_shared<std::map<uint32_t, int>>();
  const TSimHandler inner = BoardSimCommandTable().at(0x99);
  sim.SetHandler(0x99, [inner, seen](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    const uint32_t block = SimBlockIndex(r);
    const int n = ++(*seen)[block];
    if ((block == 0 && n <= 3) || (block == 1 && n <= 1)) return std::nullopt;
    return inner(s, r);
  });
  const TListSendOutcome outcome = Send();
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_EQ((*seen)[0], 4);  // three retries spent on the first block
  EXPECT_EQ((*seen)[1], 1);  // none left for the second
  EXPECT_EQ(sim.Received(0x9A), 0);
  EXPECT_EQ(DisplayBytes(sim), (std::vector<uint8_t>{0}));  // a failed list leaves the board stopped
}

TEST_F(ListTransferTest, ABoardOfAnotherColourDepthStopsTheSend) {
  sim.config.specDepth = 2;
  const TListSendOutcome outcome = Send();
  EXPECT_TRUE(outcome.stopped);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("Message87"));
  EXPECT_TRUE(services.boxes[0].message.contains("BPP:02Bit\r\n[Vantoric] V"));
  EXPECT_FALSE(services.Logged("Message87"));  // the single board shows the box only
  EXPECT_EQ(sim.Received(0x45), 0);
  EXPECT_TRUE(services.Logged("LogMessage43 : [OK]"));  // its link was closed
  EXPECT_FALSE(link->settings.ImageComp);
}

TEST_F(ListTransferTest, ASilentBoardIsNotJudgedOnWhatAnotherLeft) {
  UseGroup(3);
  Board(1).config.silent = true;
  Board(2).config.specDepth = 24;
  link->board.BoardReportedDepth = 2;  // left by an earlier board of another depth
  target.Select(-1);                   // the main window shows no target yet
  const TListSendOutcome outcome = Send();
  EXPECT_EQ(outcome.boardsSent, 2);
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(Board(1).Received(0x45), 0);
  EXPECT_EQ(DisplayBytes(Board(2)), (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(target.Index(), 0);  // the main window's target took the window's choice
}

TEST_F(ListTransferTest, CancelStartsTheBoardAgainAndEndsTheWalk) {
  UseGroup(2);
  transfer.SendInforImage = 1;
  sim.SetHandler(0x9A, [this](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    link->CancelByOperator();
    return s.Ack(r);
  });
  const TListSendOutcome outcome = Send();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(DisplayBytes(sim), (std::vector<uint8_t>{0, 1}));
  EXPECT_TRUE(Board(1).received.empty());
  EXPECT_EQ(transfer.SendInforImage, 1);  // the stored setting stays the operator's, whatever the end
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(services.LoggedIn(" : cancelled [FAIL], not served : Board1, Board2", clRed));
}

// A Cancel at every request the middle board of a group of three receives with the reserve list:
// after it that board gets nothing but its restart (none before its stop, none after its own
// restart, no cycle after a Cancel in the list), the last board gets nothing, no open fails, the
// cancel is said once in red and the summary counts the boards served, the middle one too once it
// had its list.
TEST_F(ListTransferTest, ACancelAtAnyRequestOfAGroupsBoardEndsTheSendAsCancelled) {
  transfer.BlockAniFileName = SetSchedule({items[0]}, "Res.pla");
  UseGroup(3);
  for (const int i : {1, 2}) Board(i).config.specDepth = 24;
  TListSendOutcome outcome;
  CancelAtEveryRequest({&Board(0), &Board(1), &Board(2)}, Board(1), *link, services,
                       [&] { outcome = Send(TListKind::Reserve, AdCycleByte(2)); },
                       [&](const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel) {
                         EXPECT_EQ(RequestTexts(cancel.After()).join(", ").toStdString(),
                                   AllowedAfterCancel(whole, at, FirstRequest(whole, 0x45, 0)).join(", ").toStdString());
                         EXPECT_TRUE(Board(2).received.empty());
                         const bool served = at >= FirstRequest(whole, 0xA0);
                         EXPECT_TRUE(outcome.cancelled);
                         EXPECT_EQ(outcome.boardsSent, served ? 2 : 1);
                         EXPECT_TRUE(CancelledWalkLogged(
                             services,
                             QString("Res.pla : cancelled [FAIL], not served : ") + (served ? "Board3" : "Board2, Board3"),
                             QString("Res.pla : %1 of 3 boards done").arg(served ? 2 : 1)));
                       });
}

// Windowed, the running-number field of an item file block is its place in its window, and the
// waited-for block of a movie's resent window its index in the file; a resent window is logged
// with the file's own lines.
TEST_F(ListTransferTest, WindowedBlocksCarryTheirPlaceInTheWindow) {
  sim.config.specTextForm = true;
  sim.config.specText = "[KELM-H]-02x12  V6.70 2024-01-01";
  link->settings.ImageSendingBlockCount = 4;
  WriteFile("Data/Video/clip.frm", MovieFile(3, 9000));  // 9 blocks: windows 0-3, 4-7 and 8
  InjectBlockFault(sim, 0x9B, 7, TSimBlockFault::Silent, 1);
  EXPECT_EQ(Send().boardsSent, 1);
  auto number = [](const TSimRequest& r) {
    return uint32_t(r.data[0]) | uint32_t(r.data[1]) << 8 | uint32_t(r.data[2]) << 16 | uint32_t(r.data[3]) << 24;
  };
  for (const uint8_t command : {0x9A, 0x9B}) {
    std::vector<uint32_t> numbers, expected;
    int sevens = 0;
    for (const TSimRequest& r : RequestsOf(sim, command)) {
      ASSERT_TRUE(r.windowed);
      numbers.push_back(number(r));
      const uint32_t index = SimBlockIndex(r);
      const bool resentWaiting = command == 0x9B && index == 7 && ++sevens == 2;
      expected.push_back(resentWaiting ? 7 : index % 4);
    }
    EXPECT_EQ(numbers, expected) << int(command);
  }
  EXPECT_EQ(RequestsOf(sim, 0x9B).size(), 9u + 4u);  // the second window twice
  EXPECT_EQ(StoredPrefix(sim, "clip.frm", 9000), ReadFile("Data/Video/clip.frm"));
  const QByteArray picture = WriteFolderFile("pic.img");
  EXPECT_EQ(StoredPrefix(sim, "pic.img", picture.size()), picture);
  // The movie's blocks: 3 + 1 + 4 + 3 written or taken the first time (block 7 not), 4 resent.
  int movieLines = 0;
  for (const TLoggedLine& l : services.log) movieLines += l.message.startsWith("LogMessage60 [OK]");
  EXPECT_EQ(movieLines, 12);
  ExpectNoBoxes();
}

TEST_F(ListTransferTest, AListWithMoviesAsksWhichToSend) {
  int asked = 0;
  host.runDialog = [&](QDialog&) {
    ++asked;
    return 2;  // cancelled: nothing goes
  };
  EXPECT_FALSE(Send().started);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(sim.received.empty());
}

}  // namespace
