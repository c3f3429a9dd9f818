// The upload command end to end: a schedule of every kind of item, compiled and sent to simulated
// boards over each link kind, block by block and in windows.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUdpSocket>
#include <span>

#include "BoardSimUpload.h"
#include "UploadTestSupport.h"
#include "platform/EventWait.h"
#include "registry/SignRecord.h"
#include "render/BoardFileHeader.h"
#include "support/Faults.h"
#include "upload/BoardSchedule.h"
#include "upload/ui/FormTransferOption.h"

namespace {

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

enum class TLink { Tcp, Udp, Serial };

class UploadEndToEndTest : public TUploadTest {
 protected:
  // Group "G1" chosen, its signs Board1, Board2, ... the TCP boards at ports on loopback.
  void UseTcpGroup(std::span<const quint16> ports) {
    signs.assign(ports.size(), TSignRecord{});
    for (size_t i = 0; i < ports.size(); ++i) {
      TSignRecord& r = signs[i];
      SetFieldText(r.SignName, QString("Board%1").arg(i + 1));
      SetFieldText(r.GroupName, "G1");
      r.ComKind = ckTcpClient;
      SetFieldText(r.ComOrIp, "127.0.0.1");
      SetFieldText(r.BaudOrPort, QString::number(ports[i]));
      SetFieldText(r.BoardNumber, "KELM 01");
    }
    link->settings.MultiComm = 1;
    target.SetEntries({"G1"}, 0);
  }

  void SetUp() override {
    TUploadTest::SetUp();
    WriteFile("Data/Image/text.dat", PageFile(24, 2));
    WriteImage("Data/Image/pic.png", 100, 40, Qt::yellow);
    WriteImage("Data/Image/bg2.png", 96, 32, Qt::blue);
    WriteFile("Data/Video/clip.frm", MovieFile(4, 5000));
    timeSet.BGImageFileName2 = "Data/Image/bg2.png";
    TScheduleItem message = MakeItem(5, 50, "Message");
    message.HoldTime = 4;
    items = {MakeItem(1, kindPicture, "text.dat"), MakeItem(2, kindGraphic, "pic.png"), MakeItem(3, kindMovie, "clip.frm"),
             MakeItem(4, 21, "Info.02"), message};
    listPath = SetSchedule(items);
    section.text = "Hello";
    section.colours = "1";
    section.displayControl = 1;
    signs.resize(1);
    sim.config.specDepth = 24;
  }

  TScheduleUpload MakeUpload() {
    TUploadContext context = Context();
    return TScheduleUpload(context, *compiler, [this](int page) -> std::optional<TTextRecordSection> {
      if (page != 0) return std::nullopt;
      return section;
    });
  }

  // The simulator keeps whole blocks: the file, then zeros to the end of its last block.
  static void ExpectStored(const TBoardSim& board, const QString& name, const QByteArray& expected) {
    const auto it = board.files.find(name);
    ASSERT_NE(it, board.files.end()) << name.toStdString();
    EXPECT_EQ(it->second.left(expected.size()), expected) << name.toStdString();
    EXPECT_EQ(it->second.mid(expected.size()), QByteArray(it->second.size() - expected.size(), '\0')) << name.toStdString();
  }

  void ExpectWholeSet(const TBoardSim& board) {
    ExpectStored(board, "text.dat", WriteFolderFile("text.dat"));
    ExpectStored(board, "pic.img", WriteFolderFile("pic.img"));
    ExpectStored(board, "bg2.img", WriteFolderFile("bg2.img"));
    ExpectStored(board, "clip.frm", ReadFile("Data/Video/clip.frm"));
    ExpectStored(board, "schedule91", WriteFolderFile("main_000.pla"));
    ExpectStored(board, SimTextRecordName(0x95, 0), BuildTextRecord(section, MakeUpload().FileSetUpload().TextOptions(0)));
    ASSERT_TRUE(board.files.count(kSimInfoFormatName));
    EXPECT_EQ(board.files.at(kSimInfoFormatName).size(), 253);
  }

  // The display commands in the order the board got them (data byte of each 0x45).
  static std::vector<int> DisplayCommands(const TBoardSim& board) {
    std::vector<int> out;
    for (const TSimRequest& r : board.received)
      if (r.command == 0x45 && !r.data.empty()) out.push_back(r.data[0]);
    return out;
  }

  std::vector<TScheduleItem> items;
  QString listPath;
  TTextRecordSection section;
};

// The protocol test setting on: the message record's own line comes after its frame went out and
// before the record's result line; off, there is none.
TEST_F(UploadEndToEndTest, TheMessageRecordsSendLineComesBeforeItsResult) {
  UseTcpBoard();
  for (const int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    link->settings.ShowKelmProtoclTest = setting;
    services.log.clear();
    EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
    EXPECT_TRUE(services.SendLineBeforeResult("LogMessage55 LogMessage45SEND]", "LogMessage55 LogMessage45OK]", setting));
  }
}

class UploadLinkTest : public UploadEndToEndTest, public ::testing::WithParamInterface<std::tuple<TLink, bool>> {};

TEST_P(UploadLinkTest, WholeFileSetArrivesByteForByte) {
  const auto [kind, windowed] = GetParam();
  if (windowed) {
    sim.config.specTextForm = true;
    sim.config.specText = "[KELM-H]-02x12  V6.70 2024-01-01";
    link->settings.ImageSendingBlockCount = 2;
  }
  switch (kind) {
    case TLink::Tcp: UseTcpBoard(); break;
    case TLink::Udp:
      ASSERT_TRUE(sim.ListenUdp());
      link->settings.ComKind = ckUdp;
      link->settings.Main_SRC_PORT = FreeUdpPort();
      link->settings.Main_DSP_PORT = sim.UdpPort();
      break;
    case TLink::Serial:
      ASSERT_TRUE(sim.OpenPseudoTerminal());
      link->settings.ComKind = ckSerialPort;
      link->settings.PortUse1 = sim.SerialPath();
      break;
  }
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.boardsSent, 1);
  ExpectNoBoxes();
  ExpectWholeSet(sim);
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  bool anyWindowed = false;
  for (const TSimRequest& r : sim.received) anyWindowed = anyWindowed || r.windowed;
  EXPECT_EQ(anyWindowed, windowed);
  EXPECT_EQ(FieldText(signs[0].LastListName), "Test.pla");
  EXPECT_EQ(signs[0].LastSendOk, 0);
  EXPECT_EQ(host.lockEvents.front(), true);
  EXPECT_EQ(host.lockEvents.back(), false);
}

std::string LinkTestName(const ::testing::TestParamInfo<std::tuple<TLink, bool>>& info) {
  static const char* const names[] = {"Tcp", "Udp", "Serial"};
  return std::string(names[int(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "_Windowed" : "_BlockByBlock");
}

INSTANTIATE_TEST_SUITE_P(Links, UploadLinkTest,
                         ::testing::Combine(::testing::Values(TLink::Tcp, TLink::Udp, TLink::Serial), ::testing::Bool()),
                         LinkTestName);

// The single board's address, and behind it a board of one model, then one of the other, in both
// orders, each sent a background list. The first names its model in its spec reply, the one after it
// answers in the short form, which names none: it is asked its version, and only a board that said
// it is a KELM-G keeps its display stopped after the list; the other is started again, whatever the
// board before it said it was.
TEST_F(UploadEndToEndTest, ABoardSwappedBehindTheAddressIsStartedByItsOwnModel) {
  SetSchedule({MakeItem(1, kindPicture, "text.dat")}, "Back.bgp");
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G, then KELM-H" : "KELM-H, then KELM-G");
    const auto boards = SwappedBoards(kelmGFirst);
    for (TBoardSim* board : {&boards->first, &boards->second}) {
      board->config.specDepth = 24;
      boards->relay.SwitchTo(*board);
      EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
      const bool kelmG = boards->IsKelmG(*board);
      const std::vector<int> display = kelmG ? std::vector<int>{2} : std::vector<int>{2, 1};
      EXPECT_EQ(DisplayCommands(*board), display);
    }
    EXPECT_EQ(boards->first.Received(0x6F), 0);  // its spec reply said it
    EXPECT_EQ(boards->second.Received(0x6F), 1);
  }
}

// The single board's address, and behind it a board on firmware 6.70 whose spec reply says so in
// its text, then one on 6.52 that answers in the short form (no version text): the second takes its
// files block by block, as its own reply says, not in the windows the first board's text would give.
TEST_F(UploadEndToEndTest, ABoardSwappedBehindTheAddressTakesItsFilesAsItsOwnFirmwareSays) {
  link->settings.ImageSendingBlockCount = 2;
  const auto boards = SwappedBoards(false);
  SetSimFirmware(boards->first.config, "6.70");
  for (TBoardSim* board : {&boards->first, &boards->second}) {
    board->config.specDepth = 24;
    boards->relay.SwitchTo(*board);
    EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
    bool anyWindowed = false;
    for (const TSimRequest& r : board->received) anyWindowed = anyWindowed || r.windowed;
    EXPECT_EQ(anyWindowed, board == &boards->first);
    ExpectWholeSet(*board);
  }
}

TEST_F(UploadEndToEndTest, GroupOfThreeWithASilentBoard) {
  TBoardSim second, third;
  ASSERT_TRUE(second.ListenTcp());
  ASSERT_TRUE(third.ListenTcp());
  second.config.silent = true;
  third.config.specDepth = 24;
  const quint16 ports[] = {sim.TcpPort(), second.TcpPort(), third.TcpPort()};
  UseTcpGroup(ports);
  for (TSignRecord& r : signs) SetFieldText(r.LastListName, "Old.pla");
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 2);
  EXPECT_EQ(outcome.boardsFailed, 1);
  ExpectWholeSet(sim);
  ExpectWholeSet(third);
  EXPECT_EQ(second.Received(0x92), 0);
  EXPECT_EQ(FieldText(signs[0].LastListName), "Test.pla");
  EXPECT_EQ(FieldText(signs[0].LastListName2), "Test.pla");
  EXPECT_EQ(signs[0].LastSendOk, 1);
  EXPECT_EQ(FieldText(signs[1].LastListName), "Old.pla");
  EXPECT_EQ(FieldText(signs[2].LastListName), "Test.pla");
  EXPECT_TRUE(services.Logged("Message60 FAIL]"));
  ASSERT_EQ(host.savedSignFiles.size(), 1);
  EXPECT_TRUE(host.savedSignFiles[0].endsWith("/Sys/Default.ssf"));
}

// Each board of a group takes its files in windows of its own size: the first board's short spec
// reply lowers the configured four to two, the second answers in the text form, which tells no
// limit, and is served the configured four, not the first board's two.
TEST_F(UploadEndToEndTest, EachBoardOfAGroupTakesTheWindowItsOwnReplySays) {
  TBoardSim second;
  ASSERT_TRUE(second.ListenTcp());
  link->settings.ImageSendingBlockCount = 4;
  SetSimFirmware(sim.config, "7.00");
  sim.config.windowSize = 2;
  SetSimFirmware(second.config, "7.00");
  second.config.specDepth = 24;
  second.config.specTextForm = true;
  const quint16 ports[] = {sim.TcpPort(), second.TcpPort()};
  UseTcpGroup(ports);
  EXPECT_EQ(MakeUpload().Run().boardsSent, 2);
  for (TBoardSim* board : {&sim, &second}) {
    SCOPED_TRACE(board == &sim ? "first" : "second");
    ExpectWholeSet(*board);
    int widest = 0;
    for (const TSimRequest& r : board->received)
      if (r.windowed) widest = std::max(widest, static_cast<int>(r.windowCount));
    EXPECT_EQ(widest, board == &sim ? 2 : 4);
  }
}

// Each board of a group takes the SD form its own spec reply says: a board whose text reply names
// no card gets the short records, though the board before it said it keeps an SD memory.
TEST_F(UploadEndToEndTest, EachBoardOfAGroupTakesTheSdFormItsOwnReplySays) {
  TBoardSim second;
  ASSERT_TRUE(second.ListenTcp());
  sim.config.useSd = 1;
  second.config.specDepth = 24;
  second.config.specTextForm = true;
  second.config.specText = "[KELM-X]-04x16  V6.52 2024-01-01 xxxxxxxxxx";
  const quint16 ports[] = {sim.TcpPort(), second.TcpPort()};
  UseTcpGroup(ports);
  EXPECT_EQ(MakeUpload().Run().boardsSent, 2);
  for (const TBoardSim* board : {&sim, &second}) {
    ASSERT_TRUE(board->files.count("schedule91"));
    ASSERT_GE(board->files.at("schedule91").size(), 14);
    EXPECT_EQ((board->files.at("schedule91")[10] & 4) != 0, board == &sim);
  }
  EXPECT_FALSE(settings.UseSD);
}

// Boards set not to answer: the first board of a group answers its spec all the same (firmware
// 5.10, too old for larger movie blocks), the second says nothing. The second is served at the
// fallback firmware and the program's depth, not as the first board's reply left the link.
TEST_F(UploadEndToEndTest, ABoardOfAGroupThatToldNothingIsNotServedAsTheBoardBeforeIt) {
  TBoardSim second;
  ASSERT_TRUE(second.ListenTcp());
  link->settings.FlagReplyPacket = true;
  link->settings.ReplyPacket1_DelayTime = 60;
  settings.FlagSendFileSize = 1;
  sim.config.firmwareMajor = 0x05;
  sim.config.firmwareMinor = 0x10;
  second.config.muted.insert(0x6B);
  const quint16 ports[] = {sim.TcpPort(), second.TcpPort()};
  UseTcpGroup(ports);
  EXPECT_EQ(MakeUpload().Run().boardsSent, 2);
  for (TBoardSim* board : {&sim, &second}) {
    SCOPED_TRACE(board == &sim ? "first" : "second");
    ExpectStored(*board, "clip.frm", ReadFile("Data/Video/clip.frm"));
    int movieBlocks = 0;
    for (const TSimRequest& r : board->received) {
      if (r.command != 0x93 || SimBlockIndex(r) == 0) continue;
      ++movieBlocks;
      EXPECT_EQ(static_cast<int>(r.data.size()) - 13, board == &sim ? 1024 : 2048);
    }
    EXPECT_GT(movieBlocks, 0);
  }
}

// A group upload to three signs, the second not there: the progress window names each board with
// its place among the three and never counts its items past their total; the upload ends with
// one red line counting the boards. The single board's upload ends with its black count.
TEST_F(UploadEndToEndTest, AGroupUploadCountsItsBoardsInTheProgressAndAtTheEnd) {
  TProgressShown shown;
  link->SetTransferProgressFactory(RecordingProgressFactory(services, shown));
  UseSimulatedSigns(3);
  for (TSignRecord& r : signs) SetFieldText(r.GroupName, "G1");
  Board(2).config.specDepth = 24;
  Board(1).CloseAll();  // not there: its link does not open
  link->settings.MultiComm = 1;
  target.SetEntries({"G1"}, 0);
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 2);
  const QString sign = services.UiText("FormSignInputLabel3");
  EXPECT_TRUE(shown.signs.contains(sign + " Board1 (board 1 of 3)")) << shown.signs.join(" | ").toStdString();
  EXPECT_TRUE(shown.signs.contains(sign + " Board3 (board 3 of 3)")) << shown.signs.join(" | ").toStdString();
  ASSERT_FALSE(shown.counts.isEmpty());
  for (const QString& count : shown.counts) {
    const QStringList figures = count.section(':', 1).split('/');
    ASSERT_EQ(figures.size(), 2) << count.toStdString();
    EXPECT_LE(figures[0].trimmed().toInt(), figures[1].trimmed().toInt()) << count.toStdString();
  }
  ASSERT_FALSE(services.log.empty());
  EXPECT_EQ(services.log.back().message, "Playlist (Test.pla) : 2 of 3 boards done");
  EXPECT_EQ(services.log.back().colour, clRed);

  signs.resize(1);
  link->settings.MultiComm = 0;
  UseTcpBoard();
  services.log.clear();
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
  EXPECT_EQ(services.log.back().message, "Playlist (Test.pla) : 1 of 1 boards done");
  EXPECT_EQ(services.log.back().colour, clBlack);
}

TEST_F(UploadEndToEndTest, FailedFileFailsTheUploadButTheBoardShowsAgain) {
  UseTcpBoard();
  InjectBlockFault(sim, 0x92, 0, TSimBlockFault::WrongCrc, -1);
  SetFieldText(signs[0].LastListName, "Old.pla");
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 0);
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  EXPECT_EQ(FieldText(signs[0].LastListName), "Old.pla");
  EXPECT_TRUE(services.Logged("Playlist (Test.pla) Transmission failure"));
}

TEST_F(UploadEndToEndTest, FailedScheduleBlockFailsTheUpload) {
  UseTcpBoard();
  InjectBlockFault(sim, 0x91, 0, TSimBlockFault::Refuse, -1);
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 0);
  EXPECT_EQ(sim.Received(0x92), 0);  // nothing more goes after the schedule failed
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
}

TEST_F(UploadEndToEndTest, AFailedCompileTouchesNoBoard) {
  UseTcpBoard();
  ASSERT_TRUE(QFile::remove(PathOf("Data/Image/pic.png")));
  SetFieldText(signs[0].LastListName, "Old.pla");
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(outcome.boardsSent, 0);
  EXPECT_TRUE(sim.received.empty());  // not even the board's specification request
  EXPECT_EQ(FieldText(signs[0].LastListName), "Old.pla");
  ASSERT_FALSE(services.boxes.empty());
  EXPECT_TRUE(services.boxes.back().message.contains("pic.png"));
  ASSERT_FALSE(host.lockEvents.empty());
  EXPECT_EQ(host.lockEvents.back(), false);
}

TEST_F(UploadEndToEndTest, CancelStopsTheUploadAndTheDisplayStillStarts) {
  UseTcpBoard();
  int blocks = 0;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] {
    if (sim.received.back().command == 0x93 && ++blocks == 2) link->CancelByOperator();
  });
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 0);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(sim.Received(0x92), 0);
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  EXPECT_TRUE(outcome.cancelled);
  ASSERT_GE(services.log.size(), 2u);
  const TLoggedLine& cancelled = services.log[services.log.size() - 2];
  EXPECT_TRUE(cancelled.message.endsWith(") : cancelled [FAIL], the board was not served")) << cancelled.message.toStdString();
  EXPECT_TRUE(cancelled.message.startsWith("Playlist ("));
  EXPECT_EQ(cancelled.colour, clRed);
  EXPECT_TRUE(services.log.back().message.endsWith(") : 0 of 1 boards done")) << services.log.back().message.toStdString();
  EXPECT_EQ(services.log.back().colour, clRed);
}

// A movie goes to the board a block at a time, each block read from its file as it goes: the
// movie is never held whole (it was read whole before its first block), and a block the file no
// longer holds (it was cut while it went) fails the upload with a red line naming it and why;
// nothing after it goes, and the board shows again. Measured: the largest allocation and the
// heap's peak growth during the whole upload (its compile copies the movie a piece at a time).
TEST_F(UploadEndToEndTest, AMovieGoesFromItsFileABlockAtATime) {
  UseTcpBoard();
  const QString movie = PathOf("Data/Video/clip.frm");
  const qint64 size = qint64(32) << 20;
  WriteFile("Data/Video/clip.frm", MovieFile(4, 5000));
  ASSERT_TRUE(QFile::resize(movie, size));
  int blocks = 0;
  bool cut = false;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] {
    if (sim.received.back().command != 0x93 || ++blocks != 3) return;
    if (cut) ASSERT_TRUE(QFile::resize(movie, 3 * 1024 + 500));  // inside the next block
    else link->CancelByOperator();
  });
  qint64 largest = -1;
  const qint64 added = PeakHeapGrowthDuring([&] { largest = LargestAllocationDuring([&] { MakeUpload().Run(); }); });
  EXPECT_EQ(blocks, 3);
  if (added >= 0) {
    EXPECT_LT(largest, 4 << 20);
    EXPECT_LT(added, 8 << 20);
  }
  ASSERT_TRUE(sim.files.count("clip.frm"));
  EXPECT_EQ(sim.files.at("clip.frm").left(3 * 1024), ReadFile("Data/Video/clip.frm").left(3 * 1024));

  cut = true;
  blocks = 0;
  sim.received.clear();
  services.log.clear();
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 0);
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_EQ(sim.Received(0x93), 3);  // the block the file no longer holds did not go
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  EXPECT_TRUE(services.LoggedIn("clip.frm : read [FAIL] the file ends at byte 3572", clRed));
  EXPECT_TRUE(services.Logged("Playlist (Test.pla) Transmission failure"));
}

// An item file goes to the board as a movie does, a block at a time from the write folder, never
// held whole: what stands there when the upload reads it (here grown to 32 MiB after the compile)
// may be any size. Measured: the largest allocation during the upload.
TEST_F(UploadEndToEndTest, AnItemFileGoesFromItsFileABlockAtATime) {
  UseTcpBoard();
  const QString itemFile = PathOf("Memory/Write/text.dat");
  int blocks = 0;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] {
    const int command = sim.received.back().command;
    if (command == 0x93 && QFileInfo(itemFile).size() < (qint64(32) << 20))
      ASSERT_TRUE(QFile::resize(itemFile, qint64(32) << 20));  // compiled by now: a hole, no room taken
    if (command == 0x92 && ++blocks == 3) link->CancelByOperator();
  });
  qint64 largest = -1;
  PeakHeapGrowthDuring([&] { largest = LargestAllocationDuring([&] { MakeUpload().Run(); }); });
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(QFileInfo(itemFile).size(), qint64(32) << 20);
  if (largest >= 0) {
    EXPECT_LT(largest, 4 << 20);
  }
  ASSERT_TRUE(sim.files.count("text.dat"));
  EXPECT_EQ(sim.files.at("text.dat").left(3 * 1024), ReadFile("Memory/Write/text.dat").left(3 * 1024));
}

// A board that refuses the message clear still gets its whole file set: the refusal belongs to
// the clear, not to the set.
TEST_F(UploadEndToEndTest, ARefusedMessageClearDoesNotStopTheFileSet) {
  UseTcpBoard();
  sim.config.resultFor[0x4B] = 0x40;
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
  EXPECT_TRUE(services.Logged("LogMessage71 LogMessage45FAIL]"));
  ExpectWholeSet(sim);
}

// The first board's progress window stays up while the next board is stopped: a Cancel pressed
// then is the run's, and the second board gets none of its file set (it shows again).
TEST_F(UploadEndToEndTest, ACancelBetweenTwoBoardsEndsTheUploadThere) {
  UseSimulatedSigns(2);
  for (TSignRecord& r : signs) SetFieldText(r.GroupName, "G1");
  Board(1).config.specDepth = 24;
  QObject::connect(&Board(1), &TBoardSim::RequestReceived, [&] {
    const TSimRequest& r = Board(1).received.back();
    if (r.command == 0x45 && r.data == std::vector<uint8_t>{2}) link->CancelByOperator();
  });
  link->settings.MultiComm = 1;
  target.SetEntries({"G1"}, 0);
  const TUploadOutcome outcome = MakeUpload().Run();
  EXPECT_EQ(outcome.boardsSent, 1);
  EXPECT_TRUE(outcome.cancelled);
  ExpectWholeSet(sim);
  for (const uint8_t command : {0x91, 0x92, 0x93}) EXPECT_EQ(Board(1).Received(command), 0) << int(command);
  EXPECT_EQ(DisplayCommands(Board(1)), (std::vector<int>{2, 1}));
}

// A Cancel at every request the middle board of a group of three receives. After it that board
// gets nothing but the restart that gives it back its display (none before its stop, none after
// its own restart): no message clear, page or file after a Cancel in the stop or the clear. The
// last board gets nothing, no open fails, the cancel is said once in red naming the boards not
// served, and the summary counts the boards served: the middle one too once its set was whole.
TEST_F(UploadEndToEndTest, ACancelAtAnyRequestOfAGroupsBoardEndsTheUploadAsCancelled) {
  timeSet.BGImageFileName2.clear();  // an information item without a picture: few blocks, a quick table
  listPath = SetSchedule({MakeItem(1, kindPicture, "text.dat"), MakeItem(2, 21, "Info.02"), items[4]});
  UseSimulatedSigns(3);
  for (TSignRecord& r : signs) SetFieldText(r.GroupName, "G1");
  for (const int i : {1, 2}) Board(i).config.specDepth = 24;
  link->settings.MultiComm = 1;
  target.SetEntries({"G1"}, 0);
  TUploadOutcome outcome;
  CancelAtEveryRequest({&Board(0), &Board(1), &Board(2)}, Board(1), *link, services, [&] {
                         SetFieldText(signs[2].LastListName, "Old.pla");
                         outcome = MakeUpload().Run();
                       },
                       [&](const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel) {
                         ASSERT_LT(FirstRequest(whole, 0x4B), FirstRequest(whole, 0x95));
                         EXPECT_EQ(RequestTexts(cancel.After()).join(", ").toStdString(),
                                   AllowedAfterCancel(whole, at, FirstRequest(whole, 0x45, 2)).join(", ").toStdString());
                         EXPECT_TRUE(Board(2).received.empty());
                         // From the information format on, the board holds its whole file set.
                         const bool served = at >= FirstRequest(whole, 0x96);
                         EXPECT_TRUE(outcome.cancelled);
                         EXPECT_EQ(outcome.boardsSent, served ? 2 : 1);
                         EXPECT_EQ(FieldText(signs[2].LastListName), "Old.pla");
                         EXPECT_TRUE(CancelledWalkLogged(
                             services,
                             QString("Playlist (Test.pla) : cancelled [FAIL], not served : ") +
                                 (served ? "Board3" : "Board2, Board3"),
                             QString("Playlist (Test.pla) : %1 of 3 boards done").arg(served ? 2 : 1)));
                       });
}

TEST_F(UploadEndToEndTest, VersionChecksRefuseWrongDepthAndOldFirmware) {
  UseTcpBoard();
  services.texts["Message87"] = "BPP differs.";
  sim.config.specDepth = 8;
  MakeUpload().Run();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.startsWith("\r\nBPP differs."));
  EXPECT_EQ(sim.Received(0x45), 0);
  services.boxes.clear();
  sim.config.specDepth = 24;
  sim.config.firmwareMajor = 0x04;
  sim.config.firmwareMinor = 0x99;
  MakeUpload().Run();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("Message101"));
  // With the check switched off the same board gets the schedule.
  services.boxes.clear();
  link->settings.FlagVersionCheck = true;
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
}

// A board that answers in the short form names no model: its refusal shows none, not the model an
// earlier board's reply left in the link.
TEST_F(UploadEndToEndTest, ARefusalShowsNoModelTheBoardDidNotName) {
  UseTcpBoard();
  link->board.VerInfo1 = "[KELM-X]-09x09";
  sim.config.specDepth = 8;
  MakeUpload().Run();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("Message87"));
  EXPECT_FALSE(services.boxes[0].message.contains("KELM-X"));
}

// FlagSendFileSize asks for larger movie blocks: a board on a network link takes them, one on the
// serial port keeps 1024-byte blocks.
TEST_F(UploadEndToEndTest, MovieBlocksTakeTheSizeTheBoardAndItsLinkAllow) {
  struct TCase {
    TLink link;
    int setting;
    int blockBytes;
  };
  for (const TCase& c : {TCase{TLink::Tcp, 1, 2048}, TCase{TLink::Tcp, 2, 4096}, TCase{TLink::Serial, 2, 1024}}) {
    SCOPED_TRACE(c.setting);
    sim.received.clear();
    sim.files.clear();
    if (c.link == TLink::Tcp) {
      UseTcpBoard();
    } else {
      ASSERT_TRUE(sim.OpenPseudoTerminal());
      link->settings.ComKind = ckSerialPort;
      link->settings.PortUse1 = sim.SerialPath();
    }
    settings.FlagSendFileSize = c.setting;
    EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
    ExpectStored(sim, "clip.frm", ReadFile("Data/Video/clip.frm"));
    int movieBlocks = 0;
    for (const TSimRequest& r : sim.received) {
      if (r.command != 0x93 || SimBlockIndex(r) == 0) continue;
      ++movieBlocks;
      // Sequence, count and index (4 bytes each), the file's index, then the block.
      EXPECT_EQ(static_cast<int>(r.data.size()) - 13, c.blockBytes);
    }
    EXPECT_GT(movieBlocks, 0);
  }
}

TEST_F(UploadEndToEndTest, CompressionForOldFirmwareIsOffOnlyDuringTheUpload) {
  UseTcpBoard();
  link->settings.ImageComp = true;
  sim.config.firmwareMinor = 0x24;  // 6.24: too old for compressed blocks
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
  EXPECT_TRUE(link->settings.ImageComp);
  ExpectWholeSet(sim);
}

// The upload sends the open list under its own path, also when the last main list saved is another
// one (a new list sent as the default list, a background list the list window renamed): the list
// on show goes, and the record and the log name it.
TEST_F(UploadEndToEndTest, TheOpenListGoesUnderItsOwnPath) {
  UseTcpBoard();
  WriteFile("Data/Playlist/Older.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "pic.png")}));
  workspace->Settings.ScheduleFilePath = PathOf("Data/Playlist/Older.pla");
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
  ExpectWholeSet(sim);
  EXPECT_EQ(FieldText(signs[0].LastListName), "Test.pla");
  EXPECT_TRUE(services.Logged("Playlist (Test.pla) [OK]"));
  EXPECT_FALSE(services.Logged("Older.pla"));
}

// The movie choice marks the compiled list, not the open one: a movie left out of one upload is
// offered again by the next, and the open list keeps it.
TEST_F(UploadEndToEndTest, AMovieLeftOutIsOfferedAgainAndTheOpenListKeepsIt) {
  UseTcpBoard();
  QStringList offered;
  host.runDialog = [&](QDialog& dialog) {
    auto& choice = dynamic_cast<TFormTransferOption&>(dialog);
    offered << QString("%1 %2").arg(choice.LabelSchedule->text()).arg(choice.RowCount());
    choice.BitBtnOk->click();  // its one row left unticked
    return dialog.result();
  };
  for (int upload = 0; upload < 2; ++upload) {
    SCOPED_TRACE(upload);
    sim.files.clear();
    EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
    EXPECT_TRUE(sim.files.count("text.dat"));
    EXPECT_FALSE(sim.files.count("clip.frm"));
    EXPECT_EQ(workspace->Schedule.Items[2].Valid, 1);
  }
  EXPECT_EQ(offered, (QStringList{"Test.pla 1", "Test.pla 1"}));
}

// A movie converted for another board (a fresh install's converter made it full colour, the board
// has three colours; or another board size): the upload fails before the board is touched, and
// the log names the movie in red.
TEST_F(UploadEndToEndTest, AMovieMadeForAnotherBoardFailsTheUpload) {
  struct TCase {
    const char* name;
    int width, height, depth;
  } const cases[] = {{"full colour for a three-colour board", 96, 32, 24}, {"twice the board's width", 192, 32, 2}};
  workspace->Board.ProgramType = 2;
  sim.config.specDepth = 2;
  UseTcpBoard();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    services.log.clear();
    sim.received.clear();
    WriteFile("Data/Video/clip.frm", MovieFile(4, 5000, c.width, c.height, c.depth));
    SetSchedule({MakeItem(1, kindGraphic, "pic.png"), MakeItem(2, kindMovie, "clip.frm")});
    const TUploadOutcome outcome = MakeUpload().Run();
    EXPECT_EQ(outcome.boardsSent, 0);
    EXPECT_TRUE(sim.received.empty());
    const QString line = QString("row 2, clip.frm: %1 x %2 pixels at depth %3; the board is 96 x 32 pixels at depth 2 [FAIL]")
                             .arg(c.width)
                             .arg(c.height)
                             .arg(c.depth);
    EXPECT_TRUE(services.Logged(line)) << line.toStdString();
    for (const TLoggedLine& l : services.log)
      if (l.message == line) {
        EXPECT_EQ(l.colour, clRed);
      }
  }
  // Made for this board, it goes.
  WriteFile("Data/Video/clip.frm", MovieFile(4, 5000, 96, 32, 2));
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
}

// Files made for another board, uploaded twice each: a board picture (.img) and a text page
// (.dat) of another colour depth, a movie of another depth and one taller than the board. Every
// upload names the row, the file and both boards in a red box and in a red line, and sends the
// board nothing (the depth refusal once gave a box naming neither row nor file, and logged
// nothing the second time). A movie smaller than the board at its depth goes as it is.
TEST_F(UploadEndToEndTest, FilesMadeForAnotherBoardAreNamedAtEveryUpload) {
  workspace->Board.ProgramType = 2;
  sim.config.specDepth = 2;
  UseTcpBoard();
  const QByteArray picture = render::TBoardFileHeader::ForFrames(1, 96, 32, 24).Serialize() + QByteArray(96 * 32 * 3, 'p');
  const struct {
    const char* what;
    int kind;
    const char* file;
    QByteArray bytes;
    QString named;
  } cases[] = {
      {"a board picture of another depth", kindGraphic, "Data/Image/logo.img", picture,
       "row 2, logo.img: made for depth 24; the board has depth 2"},
      {"a text page of another depth", kindPicture, "Data/Image/page.dat", PageFile(8),
       "row 2, page.dat: made for depth 8; the board has depth 2"},
      {"a movie of another depth", kindMovie, "Data/Video/clip.frm", MovieFile(2, 5000, 96, 32, 24),
       "row 2, clip.frm: 96 x 32 pixels at depth 24; the board is 96 x 32 pixels at depth 2"},
      {"a movie taller than the board", kindMovie, "Data/Video/clip.frm", MovieFile(2, 5000, 96, 48, 2),
       "row 2, clip.frm: 96 x 48 pixels at depth 2; the board is 96 x 32 pixels at depth 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.file, c.bytes);
    SetSchedule({MakeItem(1, kindGraphic, "pic.png"), MakeItem(2, c.kind, QFileInfo(c.file).fileName())});
    for (int upload = 1; upload <= 2; ++upload) {
      SCOPED_TRACE(upload);
      services.log.clear();
      services.boxes.clear();
      sim.received.clear();
      EXPECT_EQ(MakeUpload().Run().boardsSent, 0);
      EXPECT_TRUE(sim.received.empty());
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_TRUE(services.boxes[0].message.contains(c.named)) << services.boxes[0].message.toStdString();
      EXPECT_EQ(services.boxes[0].colour, clRed);
      EXPECT_TRUE(services.LoggedIn(c.named + " [FAIL]", clRed)) << c.named.toStdString();
    }
  }
  // Smaller than the board at its depth: it goes as it is (the board shows it at its top left).
  services.boxes.clear();
  const QByteArray small = MovieFile(3, 3 * 48 * 16 / 4 + 16, 48, 16, 2);
  WriteFile("Data/Video/small.frm", small);
  SetSchedule({MakeItem(1, kindGraphic, "pic.png"), MakeItem(2, kindMovie, "small.frm")});
  EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
  ExpectNoBoxes();
  bool sent = false;
  for (const auto& [name, bytes] : sim.files)
    if (name.contains("small.frm")) sent = bytes.left(small.size()) == small;
  EXPECT_TRUE(sent) << "the board did not get the smaller movie as it is";
}

// The board's message memory is cleared before it gets the list's general messages, wherever the
// grid's cursor stands: also when the list's only message is on the current row.
TEST_F(UploadEndToEndTest, MessagesAreClearedWhereverTheCursorStands) {
  UseTcpBoard();
  const std::vector<TScheduleItem> withoutMessage(items.begin(), items.end() - 1);
  const struct {
    const char* what;
    bool message;
    int currentRow;
  } cases[] = {{"message on the current row", true, 4},
               {"message on another row", true, 0},
               {"no current row", true, -1},
               {"no message", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.received.clear();
    SetSchedule(c.message ? items : withoutMessage);
    table->setRowCount(c.message ? int(items.size()) : int(withoutMessage.size()));
    table->setColumnCount(std::max(table->columnCount(), 1));
    table->setCurrentCell(c.currentRow, 0);
    ASSERT_EQ(table->currentRow(), c.currentRow);
    EXPECT_EQ(MakeUpload().Run().boardsSent, 1);
    EXPECT_TRUE(MessagesCleared(sim, c.message, 0x95));  // before the message page
  }
}

// The class byte of information and measurement items (kinds 21 to 49) carries bit 2 when the
// item's data file name ends in ".dat", whatever file the item leaves in the set.
TEST_F(UploadEndToEndTest, ClassBytesOfInformationAndMeasurementItemsFollowTheirFileName) {
  UseTcpBoard();
  WriteImage("Data/Image/temp.png", 96, 32, Qt::green);
  WriteFile("Data/Image/level.DAT", PageFile(24, 1));
  const struct {
    qint8 kind;
    const char* name;
    quint8 itemClass;
  } cases[] = {
      {23, "Info.04-x.dat", 0x14},         // a clock leaves no file
      {25, "Measure01-gone.dat", 0x24},    // its .dat is missing: a black frame goes instead
      {26, "Measure02-level.DAT", 0x24},   // a page file, the extension in capitals
      {27, "Measure03-temp.png", 0x20},    // a picture
      {21, "Info.02", 0x10},               // its background (a picture here) named by the settings
      {kindGraphic, "pic.png", 0x02},
  };
  std::vector<TScheduleItem> list;
  for (const auto& c : cases) {
    list.push_back(MakeItem(int(list.size()) + 1, c.kind, c.name));
    list.back().HoldTime = 3;  // an item that shows, so its class is not cleared
  }
  SetSchedule(list);
  ASSERT_EQ(MakeUpload().Run().boardsSent, 1);
  ExpectNoBoxes();
  ASSERT_TRUE(sim.files.count("schedule91"));
  const QByteArray schedule = sim.files.at("schedule91");
  ASSERT_GE(schedule.size(), kBoardScheduleHeaderSize);
  const quint8 flags = quint8(schedule[10]);
  const int r = kBoardRecordBaseSize + (flags & 2 ? kBoardDateWindowSize : 0) + (flags & 4 ? kBoardLongNameSize : 0);
  ASSERT_GE(schedule.size(), kBoardScheduleHeaderSize + int(std::size(cases)) * r);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(int(quint8(schedule[kBoardScheduleHeaderSize + int(i) * r + 5])), int(cases[i].itemClass)) << cases[i].name;
}

TEST(VersionTextTest, ComparisonText) {
  EXPECT_EQ(VersionComparisonText("[KELM-H] 02x12", 6.52f, 8, {"3", "1", "5", "0"}, 24),
            "[KELM-H] V06.52 BPP:08Bit\r\n[Vantoric] V03.15 BPP:24Bit");
  EXPECT_TRUE(VersionComparisonText("", 10.0f, 24, {"1", "0", "0"}, 24).startsWith(" V10.00"));
  EXPECT_TRUE(VersionComparisonText("", 9.99f, 24, {"1", "0", "0"}, 24).startsWith(" V09.99"));
}

}  // namespace
