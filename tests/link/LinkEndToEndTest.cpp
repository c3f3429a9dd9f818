// The link against the simulator over real sockets and a pseudo-terminal: open, send, reply, log
// lines, close; and the faults a board can show.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QFile>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include "BoardSim.h"
#include "lang/ProgramTexts.h"
#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "link/DnsMessage.h"
#include "link/Frames.h"
#include "link/LinkTestUtil.h"
#include "platform/EventWait.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"
#include "support/KoreanTexts.h"
#include "support/TestServices.h"

namespace {

quint16 FreeTcpPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

QByteArray SpanBytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

const std::vector<uint8_t> kTestData = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

class LinkEndToEndTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    link.settings.ReplyPacket0_DelayTime = 1500;
    link.settings.SvrCommOpenDly = 1500;
    link.settings.IPAddress = "127.0.0.1";
    link.settings.UDPIPAddress = "127.0.0.1";
    link.Retries.path = PathOf("Sys/RetryRun.ini");
    link.settings.pingBeforeDns = false;
    link.settings.resolvConfPath = PathOf("resolv.conf");
    ASSERT_TRUE(sim.ListenTcp());
  }
  bool OpenTcp() { return link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", sim.TcpPort(), false, "").opened; }
  // An open as the walks make it: the link logs a failure, the box comes up by the one rule.
  TOpenResult OpenBoxed(int kind, const QString& portName, const QString& address, int port,
                        const QString& prefix = QString()) {
    const TOpenResult opened = link.OpenBoardLink(kind, portName, 9, 0, 0, address, port, false, prefix);
    if (!opened && OpenFailureBoxShown(link.settings)) link.ShowOpenFailureBox(opened);
    return opened;
  }
  bool WaitFor(const std::function<bool()>& done, int ms = 2000) {
    return platform::WaitUntil(done, ms) == platform::TWaitResult::Done;
  }
  // Keeps waits woken while the simulator's state is watched.
  void WatchSim() {
    QObject::connect(&sim, &TBoardSim::RequestReceived, [] { platform::NotifyWaiters(); });
  }

  TTestServices services;
  TBoardLink link{services};
  TBoardSim sim;
};

enum class TKind { TcpClient, TcpServer, Udp, Serial };

class LinkKindTest : public LinkEndToEndTest, public ::testing::WithParamInterface<std::tuple<TKind, int>> {
 protected:
  // Opens the link of the kind under test to the simulator; returns the kind code and the open line.
  int Open(QString* openLine, bool* opened) {
    const TKind kind = std::get<0>(GetParam());
    switch (kind) {
      case TKind::TcpClient:
        *opened = OpenTcp();
        *openLine = QString("TCP IP:127.0.0.1, PORT:%1 TCP Open [OK]").arg(sim.TcpPort());
        return ckTcpClient;
      case TKind::TcpServer: {
        const quint16 port = FreeTcpPort();
        QTimer::singleShot(50, [&, port] { sim.ConnectTo("127.0.0.1", port); });
        *opened = link.OpenBoardLink(ckTcpServer, "", 0, 0, 0, "", port, false, "").opened;
        *openLine = QString("PORT:%1 Open [OK]").arg(port);
        return ckTcpServer;
      }
      case TKind::Udp: {
        EXPECT_TRUE(sim.ListenUdp());
        link.settings.Main_SRC_PORT = FreeUdpPort();
        link.settings.Main_DSP_PORT = sim.UdpPort();
        *opened = link.OpenBoardLink(ckUdp, "", 0, 0, 0, "", 0, false, "").opened;
        *openLine = QString("UDP IP:127.0.0.1, PORT:%1 UDP Open [OK]").arg(link.settings.Main_SRC_PORT);
        return ckUdp;
      }
      case TKind::Serial:
        EXPECT_TRUE(sim.OpenPseudoTerminal());
        *opened = link.OpenBoardLink(ckSerialPort, sim.SerialPath(), 2, 0, 0, "", 0, false, "").opened;
        *openLine = sim.SerialPath() + " : 9,600bps, 8, 1, N - LogMessage44 [OK]";
        return ckSerialPort;
    }
    return 0;
  }
};

}  // namespace

std::string KindTestName(const ::testing::TestParamInfo<std::tuple<TKind, int>>& info) {
  static const char* const kinds[] = {"TcpClient", "TcpServer", "Udp", "Serial"};
  return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) + (std::get<1>(info.param) == 0 ? "_Dle" : "_Stx");
}

TEST_P(LinkKindTest, OpenSendReplyClose) {
  const int layout = std::get<1>(GetParam());
  link.settings.ProtocolKind = layout;
  sim.config.protocolKind = layout;
  QString openLine;
  bool opened = false;
  const int kind = Open(&openLine, &opened);
  ASSERT_TRUE(opened);
  ASSERT_FALSE(services.log.empty());
  EXPECT_EQ(services.log.back().message, openLine);
  EXPECT_EQ(services.log.back().colour, clBlack);

  const TExchangeResult sent = link.SendDataCommand(kind, 3, CommandNoReplyBox(link.settings), 0x6A, 0, 0, kTestData);
  EXPECT_TRUE(sent);
  ASSERT_EQ(sim.received.size(), 1u);
  EXPECT_EQ(sim.received[0].command, 0x6A);
  EXPECT_EQ(sim.received[0].address, 3);
  EXPECT_EQ(sim.received[0].data, kTestData);
  EXPECT_TRUE(sim.received[0].crcOk);
  EXPECT_TRUE(sent.packetText.contains(layout == 0 ? "Reply : 10 02 03 40 04 6A 00 " : "Reply : 02 03 00 6A 40 04 00 "))
      << sent.packetText.toStdString();

  // A spec query fills the board data through the same road.
  EXPECT_TRUE(link.SendDataCommand(kind, 3, CommandNoReplyBox(link.settings), 0x6B, 0, 0, Hex("F1 08 06 76 4E 00")));
  EXPECT_FLOAT_EQ(link.board.FirmwareVersion(), 6.52f);

  EXPECT_TRUE(link.CloseBoardLink(kind));
  EXPECT_TRUE(services.log.back().message.endsWith("LogMessage43 : [OK]")) << services.log.back().message.toStdString();
  EXPECT_TRUE(services.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkKindTest,
                         ::testing::Combine(::testing::Values(TKind::TcpClient, TKind::TcpServer, TKind::Udp, TKind::Serial),
                                            ::testing::Values(0, 1)),
                         KindTestName);

TEST(LinkTablesTest, BaudTableAndModemReplies) {
  struct TBaud { const char* text; int index; };
  for (const TBaud& b : {TBaud{"2400", 0}, TBaud{"57600", 5}, TBaud{"115200", 6}, TBaud{"1200", 6}, TBaud{" 9600", 6}})
    EXPECT_EQ(BaudIndexOf(b.text), b.index) << b.text;
  EXPECT_EQ(BaudRateOf(9, 115200), 115200);
  EXPECT_EQ(BaudRateOf(9, 9600), 9600);
  EXPECT_EQ(BaudText(9600), ": 9,600bps");

  struct TModem { std::vector<QByteArray> reads; bool success; };
  const std::vector<TModem> cases = {
      {{"$0", "06"}, true}, {{"ERROR", "$006"}, true}, {{"E0R6"}, true}, {{"OK\r\n"}, false}, {{"ERROR\r\n"}, false},
  };
  for (const TModem& c : cases) {
    TTestServices services;
    TBoardLink link(services);
    for (const QByteArray& r : c.reads) link.MatchModemReply(r);
    EXPECT_EQ(link.ReplyReceived(), c.success) << c.reads[0].toStdString();
  }
}

TEST_F(LinkEndToEndTest, SilentBoardAndTheNoReplyBoxRules) {
  sim.config.silent = true;
  link.settings.ReplyPacket0_DelayTime = 200;
  ASSERT_TRUE(OpenTcp());
  struct TCase { const char* name; int multi; bool autoSend; std::function<TExchangeResult()> send; bool box; TColor colour; };
  const std::vector<TCase> cases = {
      {"short command, single board", 0, false, [&] { return link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1); }, true, clRed},
      {"short command, sign list", 1, false, [&] { return link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1); }, false, clRed},
      {"short command, unattended", 0, true, [&] { return link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1); }, false, clRed},
      {"system information 0x8E", 0, false, [&] { return link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x8E), 0x8E, 1); }, false, clRed},
      {"data command with box", 0, false, [&] { return link.SendDataCommand(1, 0, CommandNoReplyBox(link.settings), 0x6A, 0, 0, kTestData); }, true, clRed},
      {"data command without box", 0, false, [&] { return link.SendDataCommand(1, 0, TNoReplyBox::None, 0x6A, 0, 0, kTestData); }, false, clRed},
      {"text record, single board", 0, false, [&] { return link.SendTextRecord(1, 0, RecordNoReplyBox(link.settings), TTextRecordFrame{}, 1); }, true, clBlack},
      {"text record, MultiComm 2", 2, false, [&] { return link.SendTextRecord(1, 0, RecordNoReplyBox(link.settings), TTextRecordFrame{}, 1); }, false, clBlack},
      {"file block", 0, false, [&] { return link.SendFileBlock(1, 0, 0, 0, 1, 0, kTestData, 0x92, TCompression::Off); }, false, clRed},
      // The link shows the box it is told, whatever the settings say.
      {"told red, sign list", 1, true, [&] { return link.SendShortCommand(1, 0, TNoReplyBox::Red, 0x41, 1); }, true, clRed},
      {"told black, sign list", 1, true, [&] { return link.SendDataCommand(1, 0, TNoReplyBox::Black, 0x6A, 0, 0, kTestData); }, true, clBlack},
      {"told none, single board", 0, false, [&] { return link.SendTextRecord(1, 0, TNoReplyBox::None, TTextRecordFrame{}, 1); }, false, clBlack},
  };
  for (const TCase& c : cases) {
    services.boxes.clear();
    link.settings.MultiComm = c.multi;
    link.settings.ReceiveAuto = c.autoSend;
    const TExchangeResult r = c.send();
    EXPECT_FALSE(r) << c.name;
    EXPECT_TRUE(r.sent && r.timedOut) << c.name;
    EXPECT_FALSE(r.answered || r.crcFailed || r.dataFailed || r.cancelled) << c.name;
    EXPECT_TRUE(r.packetText.startsWith(" 10 02")) << c.name;  // the frame as sent
    EXPECT_FALSE(link.CrcFailed() || link.DataFailed()) << c.name;
    ASSERT_EQ(services.boxes.size(), c.box ? 1u : 0u) << c.name;
    if (c.box) {
      EXPECT_EQ(services.boxes[0].message, "\r\nMessage44\r\n") << c.name;
      EXPECT_EQ(services.boxes[0].colour, c.colour) << c.name;
      EXPECT_EQ(services.boxes[0].firstCaption, "MessageButton04");
    }
  }
  // Boards set not to answer: every send counts after the pause.
  link.settings.FlagReplyPacket = true;
  link.settings.ReplyPacket1_DelayTime = 50;
  const TExchangeResult unanswered = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
  EXPECT_TRUE(unanswered.good && unanswered.sent);
  EXPECT_FALSE(unanswered.answered || unanswered.timedOut);
  EXPECT_EQ(sim.received.back().flags & 0x20, 0x20);
  // The run's cancel already set: no wait, no box, and the result says who cancelled.
  link.settings.FlagReplyPacket = false;
  link.settings.MultiComm = 0;
  link.settings.ReceiveAuto = false;
  services.boxes.clear();
  {
    const TBoardLink::TWalkScope run(link);
    link.CancelByOperator();
    const TExchangeResult cancelled = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.cancelledBy, TCancelSource::Operator);
    EXPECT_FALSE(cancelled.timedOut);
    EXPECT_TRUE(services.boxes.empty());
  }
  // The cancel ended with its run: the next send waits for its answer (which never comes).
  const TExchangeResult next = link.SendShortCommand(1, 0, TNoReplyBox::None, 0x41, 1);
  EXPECT_FALSE(next.cancelled);
  EXPECT_TRUE(next.timedOut);
}

TEST_F(LinkEndToEndTest, BadRepliesGiveTheirNotes) {
  ASSERT_TRUE(OpenTcp());
  sim.config.wrongCrc = true;
  const TExchangeResult spoiled = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
  EXPECT_FALSE(spoiled);
  EXPECT_TRUE(spoiled.answered && spoiled.crcFailed);
  EXPECT_TRUE(spoiled.packetText.endsWith(" [CRC FAIL]"));
  EXPECT_TRUE(link.CrcFailed());
  const TExchangeResult block = link.SendFileBlock(1, 0, 0, 0, 1, 0, kTestData, 0x92, TCompression::Off);
  EXPECT_FALSE(block);
  EXPECT_TRUE(block.packetText.endsWith("10 03 [CRC FAIL]"));
  sim.config.wrongCrc = false;

  struct TCase { uint8_t code; QString ending; };
  for (const TCase& c : {TCase{0x10, " [LogMessage77]\r\n"}, TCase{0x20, " [LogMessage78]\r\n"},
                         TCase{0x40, " [LogMessage79]\r\n"}, TCase{0x05, " 0x05 [Data FAIL]\r\n"}}) {
    sim.config.resultCode = c.code;
    const TExchangeResult refused = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.answered && refused.dataFailed);
    EXPECT_EQ(refused.resultCode, c.code);
    EXPECT_TRUE(refused.packetText.endsWith(c.ending)) << refused.packetText.toStdString();
    EXPECT_TRUE(link.DataFailed());
    EXPECT_EQ(link.DataFailCode(), c.code);
  }
  EXPECT_TRUE(services.boxes.empty());  // a bad reply is no missing reply
  // A refused block cancels the run it belongs to, as the board's: the result says so, and the
  // operator's cancel after it replaces it; a refused short command cancels nothing.
  {
    const TBoardLink::TWalkScope run(link);
    sim.config.resultCode = 0x40;
    EXPECT_FALSE(link.SendShortCommand(1, 0, TNoReplyBox::None, 0x41, 1).cancelled);
    const TExchangeResult refusedBlock = link.SendFileBlock(1, 0, 0, 0, 1, 0, kTestData, 0x92, TCompression::Off);
    EXPECT_TRUE(refusedBlock.dataFailed && refusedBlock.cancelled);
    EXPECT_EQ(refusedBlock.cancelledBy, TCancelSource::Reply);
    EXPECT_TRUE(link.RunCancel().ByReply());
    link.CancelByOperator();
    EXPECT_TRUE(link.RunCancel().ByOperator());
    EXPECT_FALSE(link.RunCancel().TakeBackReply());  // the operator's stands
    EXPECT_TRUE(link.CancelRequested());
  }
  sim.config.resultCode = 0;
  const TExchangeResult good = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
  EXPECT_TRUE(good.good && good.sent && good.answered);
  EXPECT_FALSE(good.crcFailed || good.dataFailed || good.timedOut);
  EXPECT_EQ(good.resultCode, 0);
}

// The link's own lines about a refused reply: in the operator's language, and, while a walk of
// the sign list serves a sign, with the sign's name in front as every line of the walk has.
TEST_F(LinkEndToEndTest, ARefusedReplyIsLoggedInKoreanWithTheSignsName) {
  ASSERT_TRUE(OpenTcp());
  services.branch = lang::TUiBranch::Korean;
  sim.config.resultCode = 0x40;
  {
    const TBoardLogPrefix named(link.board, "KELM01 : ");
    EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x44), 0x44, 1));
  }
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x44), 0x44, 1));
  std::vector<TLoggedLine> refusals;
  for (const TLoggedLine& l : services.log)
    if (l.message.contains("0x44")) refusals.push_back(l);
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0].prefix, "KELM01 : ");
  EXPECT_EQ(refusals[1].prefix, "") << "the single board has no name in front";
  EXPECT_EQ(refusals[0].message, QString::fromUtf8("응답 0x44 : 결과 0x40, 데이터를 받지 않았습니다"));
  EXPECT_EQ(EnglishProgramTextsLogged(services), QStringList());
}

// A reply with a bad CRC is no answer to build on: the board data stay as they were.
TEST_F(LinkEndToEndTest, RepliesWithABadCrcLeaveTheBoardDataAlone) {
  QDir(folder_).mkpath("Memory/Write");
  QDir(folder_).mkpath("KELM");
  link.settings.memoryWriteFolder = PathOf("Memory/Write");
  WriteFile("Memory/Write/param000.set", QByteArray(510, 'z'));
  sim.storedFiles["param000.set"] = QByteArray(510, 'p');
  sim.storedFiles["f.bin"] = "fetched";
  ASSERT_TRUE(OpenTcp());
  link.board.BoardReportedDepth = 2;
  link.board.FirmwareVersion_ = 5.5f;
  link.board.VerInfo1 = "before";
  link.board.BoardFileNames[0] = "f.bin";
  link.board.BoardFileIndex = 0;
  std::vector<uint8_t> fetch(8, 0);
  const TDeviceText name = ToDeviceText("f.bin");
  fetch.insert(fetch.end(), name.begin(), name.end());
  const uint8_t version = 0;
  sim.config.specDepth = 24;
  sim.config.wrongCrc = true;
  const TExchangeResult spoiled = link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 'e'), 'e', 0);
  EXPECT_FALSE(spoiled);
  EXPECT_TRUE(spoiled.packetText.contains(" [CRC FAIL]"));
  EXPECT_FALSE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x63, 0, 0, fetch));
  EXPECT_FALSE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData));
  EXPECT_FALSE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6F, 0, 0, std::span(&version, 1)));
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), QByteArray(510, 'z'));
  EXPECT_EQ(link.board.BoardParams.bytes[0], 0);
  EXPECT_FALSE(link.board.FetchedBlock.came);
  EXPECT_EQ(link.board.BoardReportedDepth, 2);
  EXPECT_FLOAT_EQ(link.board.FirmwareVersion_, 5.5f);
  EXPECT_EQ(link.board.VerInfo1, "before");
  for (const char* command : {"0x65", "0x63", "0x6B", "0x6F"})
    EXPECT_TRUE(services.Logged(QString("Reply %1 : CRC FAIL, its data are not taken").arg(command))) << command;
  // The same replies with good CRCs are taken.
  sim.config.wrongCrc = false;
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 'e'), 'e', 0));  // a whole block fails the one-byte result rule
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), QByteArray(510, 'p'));
  EXPECT_TRUE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x63, 0, 0, fetch));
  EXPECT_TRUE(link.board.FetchedBlock.came);
  EXPECT_EQ(link.board.FetchedBlock.bytes, "fetched");
  EXPECT_TRUE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData));
  EXPECT_EQ(link.board.BoardReportedDepth, 24);
  EXPECT_FLOAT_EQ(link.board.FirmwareVersion_, 6.52f);
}

// The link writes no line of a sender's own, whatever the protocol test setting holds: the line
// a sender wants once its frame is out is its after-write hook, run once, after the frame was
// written and before the reply was taken. (The link once wrote the text records' own line.)
// What a board names of itself comes back with the exchange that heard it: the text form of the
// spec reply and the version reply name the model and version texts, the short spec reply, a
// refused or spoiled reply and any other command name none, whatever the report holds from before.
TEST_F(LinkEndToEndTest, TheExchangeCarriesTheModelAndVersionTheReplyNamed) {
  ASSERT_TRUE(OpenTcp());
  SetSimModel(sim.config, "KELM-G");
  const uint8_t marker = 0xF1;
  link.board.VerInfo1 = "[KELM-H]-02x12";
  const TExchangeResult shortForm = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData);
  EXPECT_TRUE(shortForm);
  EXPECT_FALSE(shortForm.identity);
  EXPECT_EQ(link.board.VerInfo1, "[KELM-H]-02x12");
  const TExchangeResult version = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6F, 0, 0, std::span(&marker, 1));
  ASSERT_TRUE(version.identity);
  EXPECT_EQ(version.identity->model, "KELM-G_02x12");
  EXPECT_EQ(version.identity->version, "V6.52 2024-01-01");
  EXPECT_TRUE(version.identity->IsKelmG());
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x45, 1).identity);
  sim.config.specTextForm = true;
  SetSimModel(sim.config, "KELM-H");
  const TExchangeResult textForm = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData);
  ASSERT_TRUE(textForm.identity);
  EXPECT_EQ(textForm.identity->model, "[KELM-H]-02x");  // six characters past its first "-"
  EXPECT_FALSE(textForm.identity->IsKelmG());
  sim.config.wrongCrc = true;
  EXPECT_FALSE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData).identity);
  // The rule for a board that named nothing: no model, so no KELM-G; its firmware the short reply's.
  EXPECT_FALSE(SaidKelmG(std::nullopt));
  EXPECT_FLOAT_EQ(BoardVersionSaid(std::nullopt, 6.7f, std::nullopt).TransferFirmware(), 6.7f);
  EXPECT_FLOAT_EQ(BoardVersionSaid(std::nullopt, 6.7f, TBoardIdentity{"[KELM-G]", " V6.30"}).TransferFirmware(), 6.3f);
  EXPECT_FLOAT_EQ(BoardVersionSaid(std::nullopt, 6.7f, TBoardIdentity{"[KELM-G]", "none"}).TransferFirmware(), 6.6f);
  // A board that told no depth is taken at the program's, one that told no firmware at the fallback.
  EXPECT_EQ(TBoardVersionSaid{}.DepthOr(24), 24);
  EXPECT_EQ((TBoardVersionSaid{8, 6.7f}.DepthOr(24)), 8);
  EXPECT_FLOAT_EQ(TBoardVersionSaid{}.Firmware(), kTransferFirmwareFallback);
  EXPECT_FLOAT_EQ((TBoardVersionSaid{8, 6.7f}.Firmware()), 6.7f);
}

// What a reply said of the board comes back in its exchange's result, and each exchange starts from
// none of it: a spec reply's card flag, firmware and colour depth, a reply's type code and the announcement of a
// second reply (3) belong to that exchange alone.
TEST_F(LinkEndToEndTest, TheExchangeCarriesWhatItsReplySaidOfTheBoard) {
  ASSERT_TRUE(OpenTcp());
  sim.config.useSd = 1;
  sim.config.specDepth = 3;
  SetSimFirmware(sim.config, "6.70");
  const TExchangeResult spec = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, kTestData);
  EXPECT_TRUE(spec.specReceived);
  EXPECT_EQ(spec.depth, std::optional<int>(3));
  EXPECT_TRUE(spec.useSd);
  ASSERT_TRUE(spec.firmware);
  EXPECT_FLOAT_EQ(*spec.firmware, 6.7f);
  EXPECT_FALSE(spec.boardTypeKnown);

  sim.SetHandler(0x41, [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {3}}); });
  const uint8_t on = 1;
  const TExchangeResult power = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x41, 0, 0, std::span(&on, 1));
  EXPECT_TRUE(power.boardTypeKnown);
  EXPECT_EQ(power.boardTypeCode, 3);
  EXPECT_FALSE(power.specReceived);  // the spec reply before is not this exchange's
  EXPECT_FALSE(power.useSd);
  EXPECT_FALSE(power.firmware);
  EXPECT_FALSE(power.depth);

  const TExchangeResult display = link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x45, 1);
  EXPECT_TRUE(display);
  EXPECT_FALSE(display.boardTypeKnown);  // the announcement before is not this exchange's
  EXPECT_EQ(display.boardTypeCode, -1);
  EXPECT_EQ(link.board.BoardTypeKnown, 0);
  EXPECT_EQ(link.board.SpecReplyReceived, 0);
}

TEST_F(LinkEndToEndTest, ASendersOwnLineIsItsAfterWriteHook) {
  link.settings.ShowKelmProtoclTest = 1;
  ASSERT_TRUE(OpenTcp());
  for (const uint8_t command : {uint8_t(0x94), uint8_t(0x95), uint8_t(0x6A)}) {
    SCOPED_TRACE(int(command));
    services.log.clear();
    EXPECT_TRUE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, command, 0, 0, kTestData));
    EXPECT_TRUE(services.log.empty()) << services.log.front().message.toStdString();
    int runs = 0;
    bool repliedBefore = true;
    const TExchangeResult sent = link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, command, 0, 0, kTestData, [&] {
      ++runs;
      repliedBefore = link.ReplyReceived();
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(repliedBefore);
  }
}

// Only the answer of the frame sent ends its wait: a reply of another board or command is dropped
// and the wait goes on.
TEST_F(LinkEndToEndTest, AReplyThatIsNotTheAnswerIsDropped) {
  link.settings.ReplyPacket0_DelayTime = 300;
  link.settings.MultiComm = 1;
  ASSERT_TRUE(OpenTcp());
  struct TCase {
    const char* name;
    int replyAddress;
    uint8_t replyCommand;
    const char* logged;
  };
  for (const TCase& c : {TCase{"another board", 5, 0x45, "Reply 0x45 from address 5 is not the answer to 0x45 for address 3"},
                         TCase{"another command", -1, 0x93, "Reply 0x93 from address 3 is not the answer to 0x45 for address 3"}}) {
    services.log.clear();
    sim.config.replyAddress = c.replyAddress;
    sim.SetHandler(0x45, [&](TBoardSim&, const TSimRequest&) { return std::optional(TSimReply{c.replyCommand, {0x00}}); });
    EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 3, ShortCommandNoReplyBox(link.settings, 0x45), 0x45, 1)) << c.name;
    EXPECT_FALSE(link.ReplyReceived()) << c.name;
    EXPECT_TRUE(services.Logged(QString(c.logged) + " : dropped")) << c.name;
  }
  // The answer itself, from the board asked.
  sim.config.replyAddress = -1;
  sim.SetHandler(0x45, {});
  EXPECT_TRUE(link.SendShortCommand(ckTcpClient, 3, ShortCommandNoReplyBox(link.settings, 0x45), 0x45, 1));
  // The spec request is answered in either form.
  sim.SetHandler(0x6B, [](TBoardSim&, const TSimRequest&) { return std::optional(TSimReply{'g', {0xF1, 8, 6, 0x52, 0, 8}}); });
  EXPECT_TRUE(link.SendDataCommand(ckTcpClient, 3, TNoReplyBox::None, 0x6B, 0, 0, kTestData));
}

// After a Cancel the block's reply comes late, during the wait for the display start: it is not
// the start's answer (which here fails), and it is not taken once its own wait was given up.
TEST_F(LinkEndToEndTest, AReplyLeftFromACancelledExchangeIsNotTheNextAnswer) {
  ASSERT_TRUE(OpenTcp());
  sim.config.delayMs = 200;
  sim.config.resultFor[0x45] = 0x40;
  QTimer::singleShot(50, [&] { link.CancelByOperator(); });
  EXPECT_FALSE(link.SendFileBlock(ckTcpClient, 0, 0, 0, 1, 0, kTestData, 0x92, TCompression::Off));
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x45), 0x45, 1));
  EXPECT_TRUE(link.DataFailed());
  EXPECT_EQ(link.DataFailCode(), 0x40);
  EXPECT_TRUE(services.Logged("Reply 0x92 from address 0 is not the answer to 0x45 for address 0 : dropped"));
  // A reply of a given-up wait that comes while the link is idle is dropped too.
  sim.config.resultFor.erase(0x45);
  QTimer::singleShot(50, [&] { link.CancelByOperator(); });
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  services.log.clear();
  ASSERT_TRUE(WaitFor([&] { return services.Logged("came after its exchange was given up"); }));
  EXPECT_FALSE(link.ReplyReceived());
  EXPECT_TRUE(services.Logged("Reply 0x41 from address 0 came after its exchange was given up : dropped"));
}

// A board that sends replies nobody asked for: a parameter block from address 0 and from 0x37
// after every answer. Between exchanges, and after an exchange that was given up, none of them
// reaches param000.set or the board parameters; each is logged as dropped.
TEST_F(LinkEndToEndTest, RepliesNobodyAskedForAreDroppedOutsideAWait) {
  QDir(folder_).mkpath("Memory/Write");
  link.settings.memoryWriteFolder = PathOf("Memory/Write");
  link.settings.ReplyPacket0_DelayTime = 400;
  link.settings.MultiComm = 1;
  sim.storedFiles["param000.set"] = QByteArray(510, 'p');
  ASSERT_TRUE(StrayReply(sim.config, "0x65:0"));
  ASSERT_TRUE(StrayReply(sim.config, "0x65:0x37"));
  ASSERT_TRUE(OpenTcp());
  struct TCase {
    const char* name;
    int answerDelayMs;   // the board's answer comes this late
    int cancelAfterMs;   // the wait is cancelled then (-1: never)
  };
  for (const TCase& c : {TCase{"after an answered exchange", 0, -1}, TCase{"after a given-up exchange", 150, 50}}) {
    services.log.clear();
    WriteFile("Memory/Write/param000.set", QByteArray(510, 'z'));
    link.board.BoardParams.bytes.fill(0);
    sim.config.delayMs = c.answerDelayMs;
    if (c.cancelAfterMs >= 0) QTimer::singleShot(c.cancelAfterMs, [&] { link.CancelByOperator(); });
    const bool answered = link.SendShortCommand(ckTcpClient, 1, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1).good;
    EXPECT_EQ(answered, c.cancelAfterMs < 0) << c.name;
    const auto dropped = [&](int address) {
      return services.Logged(QString("Reply 0x65 from address %1 came outside an exchange : dropped").arg(address));
    };
    // The strays come during this pause; neither counts as an answer.
    EXPECT_FALSE(link.PauseForAnswer(600).answered) << c.name;
    // Until both strays were dropped, or one of them reached the board parameters.
    WaitFor([&] { return (dropped(0) && dropped(0x37)) || link.board.BoardParams.bytes[0] != 0; });
    EXPECT_EQ(ReadFile("Memory/Write/param000.set"), QByteArray(510, 'z')) << c.name;
    EXPECT_EQ(link.board.BoardParams.bytes[0], 0) << c.name;
    EXPECT_TRUE(dropped(0) && dropped(0x37)) << c.name;
  }
}

// While the board view follows a board, its show reports come between the exchanges: they are
// asked for, and taken.
TEST_F(LinkEndToEndTest, ShowReportsOfAFollowedBoardAreTakenBetweenExchanges) {
  sim.config.showStatusIntervalMs = 40;
  ASSERT_TRUE(OpenTcp());
  link.board.followShowStatus = true;
  int reports = 0;
  QObject::connect(&link.board.events, &TBoardEvents::showStatus, [&](int) { ++reports; });
  ASSERT_TRUE(link.SendShortCommand(ckTcpClient, 2, ShortCommandNoReplyBox(link.settings, 0x61), 0x61, 0xF0));
  EXPECT_TRUE(WaitFor([&] { return reports >= 3; }));
  ASSERT_TRUE(link.SendShortCommand(ckTcpClient, 2, ShortCommandNoReplyBox(link.settings, 0x61), 0x61, 0x00));
  EXPECT_FALSE(services.Logged("came outside an exchange"));
}

// Bytes of a given-up exchange that the link holds unread when the next frame goes out are thrown
// away: the late answer of the same command cannot pass for the new one.
TEST_F(LinkEndToEndTest, BytesLeftFromAGivenUpExchangeAreDiscardedBeforeTheNextSend) {
  QTcpServer board;
  ASSERT_TRUE(board.listen(QHostAddress::LocalHost, 0));
  QPointer<QTcpSocket> peer;
  TSimRequestReader reader(0);
  int requests = 0, connections = 0;
  QObject::connect(&board, &QTcpServer::newConnection, [&] {
    ++connections;
    peer = board.nextPendingConnection();
    platform::NotifyWaiters();
    QObject::connect(peer, &QTcpSocket::readyRead, [&] {
      reader.Append(peer->readAll());
      while (reader.Next()) {
        // The first request goes unanswered; the second one is refused.
        if (++requests == 2) peer->write(SpanBytes(BuildFrame(TFrameLayout{}, 0, 0x45, std::vector<uint8_t>{0x40}).bytes));
      }
    });
  });
  link.settings.ReplyPacket0_DelayTime = 200;
  link.settings.MultiComm = 1;
  ASSERT_TRUE(link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", board.serverPort(), false, ""));
  ASSERT_TRUE(WaitFor([&] { return peer != nullptr; }));
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x45), 0x45, 1));
  // The late answer reaches the link's socket while nothing reads it.
  peer->write(SpanBytes(BuildFrame(TFrameLayout{}, 0, 0x45, std::vector<uint8_t>{0x00}).bytes));
  ASSERT_TRUE(peer->waitForBytesWritten(1000));
  QThread::msleep(50);
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x45), 0x45, 1));
  EXPECT_TRUE(link.DataFailed());
  EXPECT_EQ(link.DataFailCode(), 0x40);
  EXPECT_TRUE(services.Logged("TCP : 11 bytes left from a given-up exchange discarded"));
  EXPECT_EQ(connections, 1);  // the connection stays up
}

TEST_F(LinkEndToEndTest, TruncatedReplyAndDisconnectMidReply) {
  link.settings.ReplyPacket0_DelayTime = 300;
  link.settings.MultiComm = 1;
  ASSERT_TRUE(OpenTcp());
  sim.config.truncateAfter = 6;
  EXPECT_FALSE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  EXPECT_FALSE(link.ReplyReceived());
  sim.config.truncateAfter = -1;
  // The next reply is read cleanly after the cut one.
  EXPECT_TRUE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));

  sim.config.disconnectMidReply = true;
  EXPECT_FALSE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  sim.config.disconnectMidReply = false;
  ASSERT_TRUE(WaitFor([&] { return !link.ClientModule()->IsConnected(); }));
  // The writer connects again once before the next frame goes out.
  EXPECT_TRUE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  EXPECT_TRUE(link.ClientModule()->IsConnected());
}

TEST_F(LinkEndToEndTest, FrameThatCannotBeSentIsReportedNotSucceeded) {
  const quint16 port = FreeTcpPort();
  QTimer::singleShot(50, [&] { sim.ConnectTo("127.0.0.1", port); });
  ASSERT_TRUE(link.OpenBoardLink(ckTcpServer, "", 0, 0, 0, "", port, false, ""));
  sim.CloseAll();
  ASSERT_TRUE(WaitFor([&] { return !link.ServerSocket1().HasBoard(); }));
  services.log.clear();
  link.settings.FlagReplyPacket = true;  // even when the boards never answer, nothing sent is no success
  const TExchangeResult r = link.SendShortCommand(ckTcpServer, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.sent || r.answered || r.timedOut);
  EXPECT_TRUE(services.Logged("frame not sent [FAIL]"));
  EXPECT_TRUE(r.packetText.startsWith(" 10 02 00 60 04 41 01"));  // the frame still shows
  // UDP never opened, TCP client never opened: nothing goes out, and never on the serial port.
  EXPECT_FALSE(link.SendShortCommand(ckUdp, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  EXPECT_FALSE(link.ComPort1().IsOpen());
}

TEST_F(LinkEndToEndTest, DeviceNamesAndTheParameterFileThroughTheService) {
  const TDeviceText name = ToDeviceText(QString::fromUtf8("가.frm"));
  const QByteArray field = AnsiNameField(FromDeviceText(name, 70));
  EXPECT_EQ(HexOf(SpanOf(field).first(7)), "B0 A1 2E 66 72 6D 00");  // code page 949
  QDir(folder_).mkpath("Memory/Write");
  link.settings.memoryWriteFolder = PathOf("Memory/Write");
  EXPECT_FALSE(link.BoardParamFile(TParamFileMode::Store));
  EXPECT_TRUE(link.BoardParamFile(TParamFileMode::Build));
  EXPECT_EQ(ReadFile("Memory/Write/param000.set").size(), 510);
}

// A change of the parameter block goes through the link: the file is built from the settings when
// there is none, the change lands in the block the program holds and the whole block is stored;
// bytes that would run past its end are left out; a folder that is not there is a failure.
TEST_F(LinkEndToEndTest, TheParameterBlockChangesThroughTheLink) {
  link.settings.memoryWriteFolder = PathOf("Memory/Write");
  EXPECT_FALSE(link.ChangeParamBytes(24, QByteArray(1, '\x01')));
  QDir(folder_).mkpath("Memory/Write");
  link.ClearParams();
  ASSERT_TRUE(link.ChangeParamBytes(24, QByteArray(1, '\x01')));
  const QByteArray built = ReadFile("Memory/Write/param000.set");
  ASSERT_EQ(built.size(), 510);
  EXPECT_EQ(built[24], '\x01');
  EXPECT_EQ(static_cast<uint8_t>(built[1]), 6);  // built from the settings first
  ASSERT_TRUE(link.ChangeParamBytes(508, QByteArray("wxyz")));
  ASSERT_TRUE(link.ChangeParams([](TBoardParams& p) { p.bytes[0] = 0x33; }));
  const QByteArray changed = ReadFile("Memory/Write/param000.set");
  ASSERT_EQ(changed.size(), 510);
  EXPECT_EQ(changed.right(2), "wx");
  EXPECT_EQ(changed[0], '\x33');
  EXPECT_EQ(changed.mid(1, 507), built.mid(1, 507));
  EXPECT_EQ(link.board.BoardParams.bytes[509], 'x');
  ASSERT_TRUE(link.ChangeParamBytes(-1, QByteArray("ab")));
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), changed);
}

TEST_F(LinkEndToEndTest, SecondExchangeDuringAWaitIsRefusedAndIdleJobsWait) {
  ASSERT_TRUE(OpenTcp());
  sim.config.delayMs = 150;
  bool nestedResult = true;
  std::vector<std::string> order;
  QTimer::singleShot(30, [&] {
    const TExchangeResult nested = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x66), 0x66, 0);  // a click during the wait
    nestedResult = nested.good || nested.sent;
    link.RunWhenIdle([&] {
      order.push_back("job");
      link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x66), 0x66, 0);
      order.push_back(link.ReplyReceived() ? "job reply" : "job none");
    });
  });
  EXPECT_TRUE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  order.push_back("first done");
  EXPECT_FALSE(nestedResult);
  EXPECT_TRUE(services.Logged("busy with another exchange"));
  EXPECT_EQ(sim.Received(0x66), 0);  // never interleaved
  ASSERT_TRUE(WaitFor([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first done", "job", "job reply"}));
  EXPECT_EQ(sim.Received(0x66), 1);
}

// The waits after a send hand back what they heard: a second reply is awaited from a clean reply
// state (the first reply never ends it), and its text is the wait's own.
TEST_F(LinkEndToEndTest, WaitsAfterASendReturnWhatTheyHeard) {
  ASSERT_TRUE(OpenTcp());
  sim.config.secondReplyFor[0x6F] = TSimReply{0x6F, {0x00}};
  const TExchangeResult first = link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x6F), 0x6F, 0);
  ASSERT_TRUE(first);
  const TExchangeResult second = link.WaitForSecondReply(3000);
  EXPECT_TRUE(second.answered && second.good);
  EXPECT_FALSE(second.timedOut || second.cancelled);
  EXPECT_TRUE(second.packetText.contains("Reply : ")) << second.packetText.toStdString();
  EXPECT_FALSE(second.packetText.contains(first.packetText));
  // No second reply: the good first reply does not answer the wait.
  sim.config.secondReplyFor.clear();
  ASSERT_TRUE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x6F), 0x6F, 0));
  const TExchangeResult none = link.WaitForSecondReply(200);
  EXPECT_FALSE(none.answered || none.good);
  EXPECT_TRUE(none.timedOut);
  EXPECT_TRUE(none.packetText.isEmpty());

  // A frame written without a wait: the pause after it tells whether its answer came.
  const TExchangeResult written = link.WriteShortFrame(1, 0, 0x41, 1);
  EXPECT_TRUE(written.sent);
  EXPECT_TRUE(written.packetText.startsWith(" 10 02 00 ")) << written.packetText.toStdString();
  EXPECT_TRUE(link.PauseForAnswer(300).answered);
  sim.config.muted.insert(0x41);
  ASSERT_TRUE(link.WriteShortFrame(1, 0, 0x41, 1).sent);
  EXPECT_FALSE(link.PauseForAnswer(300).answered);
  // Written and awaited in one call, text of both.
  const TExchangeResult reset = link.WriteShortThenWait(1, 0, 0x41, 1, 200);
  EXPECT_TRUE(reset.sent);
  EXPECT_FALSE(reset.answered);
  EXPECT_TRUE(reset.packetText.startsWith(" 10 02 00 "));
  sim.config.muted.clear();
  const TExchangeResult answered = link.WriteShortThenWait(1, 0, 0x41, 1, 3000);
  EXPECT_TRUE(answered.sent && answered.answered && answered.good);
  EXPECT_TRUE(answered.packetText.startsWith(" 10 02 00 ") && answered.packetText.contains("Reply : "));
}

// A suspended cancel comes back as it was, with who raised it; a run's cancel ends with its run,
// and a walk inside a run shares the run's.
TEST_F(LinkEndToEndTest, ACancelSuspendedForARestartComesBackAsItWas) {
  {
    const TBoardLink::TWalkScope run(link);
    link.CancelByOperator();
    {
      const TBoardLink::TCancelSuspension clean(link);
      EXPECT_FALSE(link.CancelRequested());
    }
    EXPECT_TRUE(link.CancelRequested());
    EXPECT_TRUE(link.RunCancel().ByOperator());
    {
      const TBoardLink::TWalkScope inner(link);
      EXPECT_TRUE(link.CancelRequested());
    }
  }
  EXPECT_FALSE(link.CancelRequested());
  {
    const TBoardLink::TWalkScope run(link);
    {
      const TBoardLink::TCancelSuspension clean(link);
      link.CancelByOperator();  // raised meanwhile (the operator's click): it stands
    }
    EXPECT_TRUE(link.CancelRequested());
    EXPECT_TRUE(link.RunCancel().ByOperator());
  }
}

TEST_F(LinkEndToEndTest, BlocksAndWindowsReachTheBoardWhole) {
  ASSERT_TRUE(OpenTcp());
  const TDeviceText name = ToDeviceText("clip.frm");
  QByteArray file(3000, 0);
  for (int i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i % 200);
  for (bool compress : {false, true}) {
    sim.files.clear();
    for (int b = 0; b < 3; ++b) {
      const QByteArray block = file.mid(b * 1024, 1024);
      const TExchangeResult sent = link.SendFileBlock(1, 0, 0, b, 3, static_cast<uint32_t>(b), SpanOf(block), 0x92,
                                                      CompressionOf(compress), name);
      ASSERT_TRUE(sent) << b;
      // From block 2 on the log keeps the first 21 bytes, "~ " and the last two.
      EXPECT_EQ(sent.packetText.startsWith(" 10 02 00 ") && sent.packetText.contains("~ 10 03 \r\n"), b >= 2) << b;
    }
    ASSERT_TRUE(sim.files.count("clip.frm"));
    EXPECT_EQ(sim.files["clip.frm"].left(3000), file) << "compressed " << compress;
  }
  // A window of four blocks: three written directly, the last one awaited; "QKZ" acknowledges it.
  const TBlockModes windows(TCompression::Off, true, 0);
  link.board.WindowBlockCount = 4;
  sim.files.clear();
  for (int b = 0; b < 3; ++b) ASSERT_TRUE(link.WriteFileBlockFrame(1, 0, 0x92, 0, b, 4, static_cast<uint32_t>(b), SpanOf(file.mid(0, 1024)), windows, name).sent);
  const TExchangeResult last = link.SendFileBlock(1, 0, 0, 3, 4, 3, SpanOf(file.mid(0, 1024)), 0x92, windows, name);
  EXPECT_TRUE(last);
  EXPECT_TRUE(last.packetText.endsWith("Reply : 51 4B 5A "));
  EXPECT_TRUE(sim.received.back().windowed);
  EXPECT_FALSE(sim.received.back().hadCrc);
}

// Both TCP links write each frame at once: a window's blocks go back to back and only the last
// is answered, so with Nagle's rule each later block would wait for the board's delayed
// acknowledgement of the one before.
TEST_F(LinkEndToEndTest, TcpLinksWriteEachFrameAtOnce) {
  const auto lowDelay = [](QTcpSocket* socket) {
    return socket && socket->socketOption(QAbstractSocket::LowDelayOption).toInt() == 1;
  };
  ASSERT_TRUE(OpenTcp());
  EXPECT_TRUE(lowDelay(&link.ClientModule()->ClientSocket1));
  const quint16 port = FreeTcpPort();
  QTimer::singleShot(50, [&, port] { sim.ConnectTo("127.0.0.1", port); });
  ASSERT_TRUE(link.OpenBoardLink(ckTcpServer, "", 0, 0, 0, "", port, false, ""));
  EXPECT_TRUE(lowDelay(link.ServerSocket1().ServerClientSocket));
}

TEST_F(LinkEndToEndTest, OpenFailuresAreLoggedBoxedAndCounted) {
  link.settings.SvrCommOpenDly = 200;
  const quint16 closed = FreeTcpPort();
  const QString refused = lang::ProgramText("PlatformErrorRefused", lang::TUiBranch::English);
  // No board listening: the connection is refused. The link logs it with why and shows no box of
  // its own.
  const TOpenResult unboxed = link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", closed, false, "sign : ");
  EXPECT_FALSE(unboxed);
  EXPECT_EQ(unboxed.failure, TOpenFailure::Connection);
  EXPECT_EQ(unboxed.reason, refused);
  EXPECT_EQ(services.log.back().message, QString("TCP IP:127.0.0.1, PORT:%1 TCP Open [FAIL] : ").arg(closed) + refused);
  EXPECT_EQ(services.log.back().prefix, "");  // the prefix belongs to sign-list mode
  EXPECT_TRUE(services.boxes.empty());
  // As a walk opens it: the connection box, ending in why.
  EXPECT_FALSE(OpenBoxed(ckTcpClient, "", "127.0.0.1", closed, "sign : "));
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nMessage47\r\n\r\nMessage48\r\n" + refused + "\r\n");
  // Sign-list mode: the prefix, no box.
  link.settings.MultiComm = 1;
  EXPECT_FALSE(OpenBoxed(ckTcpClient, "", "127.0.0.1", closed, "sign : "));
  EXPECT_EQ(services.log.back().prefix, "sign : ");
  EXPECT_EQ(services.boxes.size(), 1u);
  // Unattended: counted in RetryRun.ini, no box.
  QDir(folder_).mkpath("Sys");
  link.settings.MultiComm = 0;
  link.settings.ReceiveAuto = true;
  const TOpenResult server = OpenBoxed(ckTcpServer, "", "", FreeTcpPort());
  EXPECT_EQ(server.failure, TOpenFailure::Connection);
  EXPECT_EQ(server.reason, lang::ProgramText("LinkNoBoardConnected", lang::TUiBranch::English));
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/RetryRun.ini")).ReadInteger("Server", "ServerCommFail", 0), 11);
  EXPECT_EQ(services.boxes.size(), 1u);
  // A serial port this machine has no device for says so; a device that is no serial port gets
  // the general port message.
  link.settings.ReceiveAuto = false;
  const TOpenResult missing = OpenBoxed(ckSerialPort, "COM1", "", 0);
  EXPECT_EQ(missing.failure, TOpenFailure::Port);
  EXPECT_EQ(services.log.back().message,
            "COM1 : 115,200bps, 8, 1, N - LogMessage44 [FAIL] There is no port COM1 on this computer.");
  EXPECT_EQ(services.boxes.back().message, "\r\nCOM1 Message72\r\n\r\nThere is no port COM1 on this computer.\r\n");
  EXPECT_FALSE(OpenBoxed(ckSerialPort, "/dev/null", "", 0));
  EXPECT_EQ(services.log.back().message, "/dev/null : 115,200bps, 8, 1, N - LogMessage44 [FAIL]");
  EXPECT_EQ(services.boxes.back().message, "\r\n/dev/null Message72\r\n\r\nMessage46\r\n");
  // With failure messages off, the failure is neither logged nor shown (close lines still are).
  link.settings.SvrCommErrMsg = false;
  services.log.clear();
  const size_t boxes = services.boxes.size();
  EXPECT_FALSE(OpenBoxed(ckTcpClient, "", "127.0.0.1", closed));
  EXPECT_FALSE(services.Logged("Open [FAIL]"));
  EXPECT_EQ(services.boxes.size(), boxes);
}

// The operator's cancel ends a connection wait: the open fails saying so, whatever the time left.
TEST_F(LinkEndToEndTest, AnOpenCancelledInItsWaitSaysSo) {
  link.settings.SvrCommOpenDly = 60000;
  const TBoardLink::TWalkScope run(link);
  QTimer::singleShot(0, &link, [this] { link.CancelByOperator(); });
  const quint16 port = FreeTcpPort();
  const TOpenResult opened = link.OpenBoardLink(ckTcpServer, "", 0, 0, 0, "", port, false, "");
  EXPECT_EQ(opened.failure, TOpenFailure::Connection);
  EXPECT_EQ(opened.reason, lang::ProgramText("LinkOpenCancelled", lang::TUiBranch::English));
  EXPECT_EQ(services.log.back().message, QString("PORT:%1 Open [FAIL] : ").arg(port) + opened.reason);
}

TEST_F(LinkEndToEndTest, SuccessLinesAfterTheFirstFollowTheLoggingRule) {
  link.settings.SvrCommErrMsg = false;
  ASSERT_TRUE(OpenTcp());
  EXPECT_TRUE(services.Logged("TCP Open [OK]"));
  link.CloseBoardLink(1);
  services.log.clear();
  ASSERT_TRUE(OpenTcp());
  EXPECT_FALSE(services.Logged("TCP Open [OK]"));
  link.CloseBoardLink(1);
  ASSERT_TRUE(link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", sim.TcpPort(), true, ""));
  EXPECT_TRUE(services.Logged("TCP Open [OK]"));
  // Closing a kind never opened logs nothing.
  TTestServices quiet;
  TBoardLink fresh(quiet);
  EXPECT_TRUE(fresh.CloseBoardLink(ckTcpClient));
  EXPECT_TRUE(fresh.CloseBoardLink(ckUdp));
  EXPECT_TRUE(quiet.log.empty());
}

TEST_F(LinkEndToEndTest, UdpOpenOnATakenPortFails) {
  QUdpSocket taken;
  ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, 0));
  link.settings.Main_SRC_PORT = taken.localPort();
  const QString inUse = lang::ProgramText("PlatformErrorAddressInUse", lang::TUiBranch::English);
  EXPECT_EQ(link.OpenBoardLink(ckUdp, "", 0, 0, 0, "", 0, false, "").reason, inUse);
  EXPECT_EQ(services.log.back().message, QString("UDP IP:127.0.0.1, PORT:%1 UDP Open [FAIL] : ").arg(taken.localPort()) + inUse);
  EXPECT_EQ(services.log.back().colour, clRed);
  // A text that is no address is said to be none.
  link.settings.UDPIPAddress = "192.168.1.300";
  EXPECT_EQ(link.OpenBoardLink(ckUdp, "", 0, 0, 0, "", 0, false, "").reason,
            lang::ProgramText("LinkNotAnAddress", lang::TUiBranch::English));
}

TEST_F(LinkEndToEndTest, AnOpenClosesItsOwnKindAndAnOpenSerialPort) {
  ASSERT_TRUE(sim.OpenPseudoTerminal());
  ASSERT_TRUE(link.OpenBoardLink(ckSerialPort, sim.SerialPath(), 6, 0, 0, "", 0, false, ""));
  // The same port again: closed (logged) and opened anew.
  ASSERT_TRUE(link.OpenBoardLink(ckSerialPort, sim.SerialPath(), 6, 0, 0, "", 0, false, ""));
  EXPECT_TRUE(services.Logged(sim.SerialPath() + " LogMessage43 : [OK]"));
  services.log.clear();
  // A server socket that listens is another kind: a TCP-client open leaves it listening.
  const quint16 serverPort = FreeTcpPort();
  ASSERT_TRUE(link.ListenServerSocket(serverPort));
  // Another kind closes the serial port, whose bytes would otherwise reach this link's replies.
  ASSERT_TRUE(OpenTcp());
  EXPECT_FALSE(link.ComPort1().IsOpen());
  EXPECT_TRUE(services.Logged(sim.SerialPath() + " LogMessage43 : [OK]"));
  EXPECT_TRUE(link.ServerSocket1().IsListening());
  EXPECT_TRUE(link.ClientModule()->IsConnected());
}

TEST_F(LinkEndToEndTest, TheSingleBoardsServerLinkListensOnItsPort) {
  const quint16 port = FreeTcpPort();
  link.settings.ComKind = ckTcpServer;
  link.settings.IPPort = port;
  link.settings.ServerPort = port + 1;  // the start-up server's port: not this link's
  QTimer::singleShot(50, [&] { sim.ConnectTo("127.0.0.1", port); });
  ASSERT_TRUE(link.OpenSingleBoardLink());
  EXPECT_EQ(link.ServerSocket1().Port(), port);
  EXPECT_TRUE(services.Logged(QString("PORT:%1 Open [OK]").arg(port)));
}

TEST_F(LinkEndToEndTest, Rs485RaisesRtsAroundWritesAndStillTalks) {
  ASSERT_TRUE(sim.OpenPseudoTerminal());
  link.settings.RS485 = true;
  sim.config.crc = true;
  ASSERT_TRUE(link.OpenBoardLink(ckSerialPort, sim.SerialPath(), 6, 1, 0, "", 0, false, ""));
  EXPECT_TRUE(link.SendShortCommand(ckSerialPort, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  EXPECT_EQ(sim.received.back().raw.back(), 0x05);  // RS-485 frames end 10 05
}

// ---- host names

namespace {
// A DNS server on loopback that answers A queries from a table (a CNAME first, as some do).
class TFakeDns {
 public:
  explicit TFakeDns(std::map<std::string, std::string> names) : names_(std::move(names)) {
    socket_.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { Answer(); });
  }
  quint16 Port() const { return socket_.localPort(); }
  int queries = 0;

 private:
  void Answer() {
    while (socket_.hasPendingDatagrams()) {
      const QNetworkDatagram d = socket_.receiveDatagram();
      QByteArray q = d.data();
      ++queries;
      std::string name;
      for (int at = 12; at < q.size() && q[at] != 0; at += 1 + q[at]) {
        if (!name.empty()) name += '.';
        name += q.mid(at + 1, q[at]).toStdString();
      }
      QByteArray r = q;
      r[2] = static_cast<char>(0x81);
      r[3] = static_cast<char>(0x80);
      const auto it = names_.find(name);
      if (it != names_.end()) {
        r[7] = 2;  // two answers: a CNAME, then the A record
        r.append(QByteArray::fromHex("c00c000500010000003c0002c00c"));
        r.append(QByteArray::fromHex("c00c000100010000003c0004"));
        for (const QString& part : QString::fromStdString(it->second).split('.')) r.append(static_cast<char>(part.toInt()));
      }
      socket_.writeDatagram(r, d.senderAddress(), static_cast<quint16>(d.senderPort()));
    }
  }
  std::map<std::string, std::string> names_;
  QUdpSocket socket_;
};
}  // namespace

TEST_F(LinkEndToEndTest, HostNamesAreLookedUpAndUnknownNamesFailTheOpen) {
  EXPECT_TRUE(TBoardLink::IsHostName("myboard"));
  EXPECT_TRUE(TBoardLink::IsHostName(""));
  EXPECT_TRUE(TBoardLink::IsHostName("board.lan"));
  EXPECT_FALSE(TBoardLink::IsHostName("192.168.0.1"));

  TFakeDns dns(std::map<std::string, std::string>{{"myboard", "127.0.0.1"}});
  WriteFile("resolv.conf", "nameserver 127.0.0.1\n");
  link.settings.dnsPort = dns.Port();
  ASSERT_TRUE(link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "myboard", sim.TcpPort(), false, ""));
  EXPECT_FALSE(link.settings.DDNS);  // the address text decided: the open writes no stored setting
  EXPECT_EQ(services.log.back().message, QString("TCP IP:127.0.0.1, PORT:%1 TCP Open [OK]").arg(sim.TcpPort()));
  EXPECT_TRUE(link.SendShortCommand(1, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1));
  link.CloseBoardLink(1);

  // A name the server does not know fails the open; it never falls back to this machine.
  link.settings.SvrCommOpenDly = 200;
  const QString notFound = lang::ProgramText("PlatformErrorHostNotFound", lang::TUiBranch::English);
  EXPECT_EQ(OpenBoxed(ckTcpClient, "", "nosuch", sim.TcpPort()).failure, TOpenFailure::Address);
  EXPECT_EQ(services.log.back().message, "TCP IP:, PORT:0 TCP Open [FAIL] : " + notFound);
  EXPECT_EQ(services.boxes.back().message, "\r\nLogMessage11\r\n\r\n" + notFound + "\r\n");
  link.settings.UDPIPAddress = "nosuch";
  EXPECT_EQ(OpenBoxed(ckUdp, "", "", 0).failure, TOpenFailure::Address);
  EXPECT_TRUE(services.log.back().message.startsWith("UDP IP:, PORT:"));
  EXPECT_FALSE(link.settings.DDNS);
  // No DNS server at all: the query is tried twice, then the look-up fails.
  WriteFile("resolv.conf", "search lan\n");
  EXPECT_EQ(link.ResolveHostName("myboard"), TLookupResult::Failed);
  EXPECT_TRUE(link.ResolvedAddress.isEmpty());
}

TEST(DnsMessageTest, AnswersAreReadSafely) {
  const std::vector<uint8_t> query = BuildDnsQuery(0x1234, "my.board");
  EXPECT_EQ(HexOf(std::span(query).subspan(12)), "02 6D 79 05 62 6F 61 72 64 00 00 01 00 01");
  EXPECT_TRUE(BuildDnsQuery(1, "").empty());
  EXPECT_TRUE(BuildDnsQuery(1, "a..b").empty());
  std::vector<uint8_t> answer = query;
  answer[2] = 0x81;
  answer[7] = 1;
  const std::vector<uint8_t> record = Hex("C0 0C 00 01 00 01 00 00 00 3C 00 04 0A 00 00 07");
  answer.insert(answer.end(), record.begin(), record.end());
  std::string address;
  EXPECT_EQ(ParseDnsAnswer(answer, 0x1234, &address), TDnsAnswer::Address);
  EXPECT_EQ(address, "10.0.0.7");
  EXPECT_EQ(ParseDnsAnswer(answer, 0x9999, &address), TDnsAnswer::Malformed);  // not our query
  for (size_t cut = 0; cut < answer.size(); ++cut)
    EXPECT_NE(ParseDnsAnswer(std::span(answer).first(cut), 0x1234, &address), TDnsAnswer::Address) << cut;
  std::vector<uint8_t> loop = answer;
  loop[12] = 0xC0;  // a name pointing at itself ends, it does not loop
  loop[13] = 0x0C;
  ParseDnsAnswer(loop, 0x1234, &address);
}

TEST_F(LinkEndToEndTest, CountdownNoteShowsOnLongWaitsAndCancels) {
  std::vector<QString> texts;
  link.SetCountdownNoteFactory([&](std::function<void()> onCancel) -> std::unique_ptr<TCountdownNote> {
    struct TNote : TCountdownNote {
      std::vector<QString>* texts;
      std::function<void()> cancel;
      QObject* owner;
      void SetText(const QString& t) override {
        texts->push_back(t);
        // The operator presses Cancel at once: once, and tied to the link so that a press still
        // queued when the test ends never reaches a link that is gone.
        if (texts->size() == 1) QTimer::singleShot(0, owner, cancel);
      }
    };
    auto note = std::make_unique<TNote>();
    note->texts = &texts;
    note->cancel = onCancel;
    note->owner = &link;
    return note;
  });
  link.settings.SvrCommOpenDly = 4999;
  QElapsedTimer t;
  t.start();
  {
    const TBoardLink::TWalkScope run(link);
    link.WaitForConnect(1000);
    EXPECT_TRUE(texts.empty());  // short waits show no note
    link.WaitForConnect(5000);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "\r\nMessage90\r\n\r\nFormOnOffTimeLabel2 : 1FormServerDataTimeLabel4");
    EXPECT_TRUE(link.CancelRequested());
  }
  // Nothing of the note is left queued to press Cancel again after the wait.
  platform::PumpFor(20);
  EXPECT_FALSE(link.CancelRequested());
}

// Wakes the waits whenever the simulator gains or loses a child (its connections are children).
class TChildWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) platform::NotifyWaiters();
    return false;
  }
};

// A simulator that serves connection after connection keeps only the ones still open: every
// connection the program closed is freed (it used to keep each socket until it was destroyed).
TEST_F(LinkEndToEndTest, TheSimulatorFreesTheConnectionsThatEnded) {
  TChildWatch watch;
  sim.installEventFilter(&watch);
  auto connections = [&] { return sim.findChildren<QTcpSocket*>().size(); };
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(OpenTcp()) << i;
    ASSERT_TRUE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1).good) << i;
    EXPECT_TRUE(link.CloseBoardLink(ckTcpClient));
  }
  EXPECT_TRUE(WaitFor([&] { return connections() == 0; }, 5000)) << connections() << " connections kept";
  // A connection that is open is kept, and still answered after the others went.
  ASSERT_TRUE(OpenTcp());
  EXPECT_TRUE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1).good);
  EXPECT_EQ(connections(), 1);
  EXPECT_TRUE(link.CloseBoardLink(ckTcpClient));
  EXPECT_TRUE(WaitFor([&] { return connections() == 0; }, 5000));
  // Closing the simulator with a connection open frees it at once.
  ASSERT_TRUE(OpenTcp());
  ASSERT_TRUE(link.SendShortCommand(ckTcpClient, 0, ShortCommandNoReplyBox(link.settings, 0x41), 0x41, 1).good);
  sim.CloseAll();
  EXPECT_TRUE(WaitFor([&] { return connections() == 0; }, 5000));
  link.CloseBoardLink(ckTcpClient);
}

// A reply the simulator holds back (a delay, a second reply, a stray one, the rest of a split or
// cut reply) may fall due after the program gave up and closed the connection, whose socket is
// freed by then: such a reply is dropped, and the simulator goes on serving the next connection.
TEST_F(LinkEndToEndTest, AReplyDueAfterTheConnectionEndedIsDropped) {
  struct TCase {
    const char* name;
    std::function<void(TSimConfig&)> configure;
  } const cases[] = {
      {"delayed", [](TSimConfig& c) { c.delayMs = 500; }},
      {"delayed and split", [](TSimConfig& c) { c.delayMs = 500; c.splitReplyAt = 3; }},
      {"delayed and cut off", [](TSimConfig& c) { c.delayMs = 500; c.disconnectMidReply = true; }},
      {"second reply", [](TSimConfig& c) {
         c.resultFor[0x41] = 3;
         c.secondReplyFor[0x41] = TSimReply{0x41, {4}};
         c.secondReplyDelayMs = 500;
       }},
      {"stray reply", [](TSimConfig& c) {
         c.strayReplies.push_back({0x41, 0x22});
         c.strayReplyDelayMs = 500;
       }},
  };
  TChildWatch watch;
  sim.installEventFilter(&watch);
  link.settings.ReplyPacket0_DelayTime = 150;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim.config = TSimConfig{};
    c.configure(sim.config);
    ASSERT_TRUE(OpenTcp());
    link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x41, 1);
    link.CloseBoardLink(ckTcpClient);
    // The connection is gone (its socket freed) before the held-back reply falls due.
    ASSERT_TRUE(WaitFor([&] { return sim.findChildren<QTcpSocket*>().empty(); }, 2000));
    platform::PumpFor(700);
    sim.config = TSimConfig{};
    ASSERT_TRUE(OpenTcp());
    EXPECT_TRUE(link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x41, 1).good);
    link.CloseBoardLink(ckTcpClient);
  }
}

// The same against the simulator program as an operator runs it ("boardsim --tcp 0 --delay
// 1200"): one short command whose link gives up before the delayed reply is due, the link closed;
// when the reply falls due the program is still running (it once died of SIGSEGV then), and it
// answers the next connection.
TEST_F(LinkEndToEndTest, TheSimulatorProgramDropsADelayedReplyToAnEndedConnection) {
  QProcess board;
  board.setProcessChannelMode(QProcess::SeparateChannels);
  // What the program prints, and its end, wake the waits below.
  QObject::connect(&board, &QProcess::readyReadStandardOutput, [] { platform::NotifyWaiters(); });
  QObject::connect(&board, &QProcess::stateChanged, [] { platform::NotifyWaiters(); });
  board.start(QStringLiteral(VT_BOARDSIM_BINARY), {"--tcp", "0", "--delay", "1200"});
  ASSERT_TRUE(board.waitForStarted(10000)) << board.errorString().toStdString();
  QByteArray out;
  ASSERT_TRUE(WaitFor([&] {
    out += board.readAllStandardOutput();
    return out.contains('\n');
  }, 20000)) << "the simulator said nothing";
  const QRegularExpressionMatch ports = QRegularExpression("^tcp (\\d+) ").match(QString::fromLatin1(out));
  ASSERT_TRUE(ports.hasMatch()) << out.toStdString();
  const quint16 port = static_cast<quint16>(ports.captured(1).toUInt());
  ASSERT_GT(port, 0);
  auto open = [&] { return link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", port, false, ""); };

  link.settings.ReplyPacket0_DelayTime = 300;
  ASSERT_TRUE(open());
  EXPECT_FALSE(link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x41, 1).good);
  link.CloseBoardLink(ckTcpClient);
  ASSERT_TRUE(WaitFor([&] {
    out += board.readAllStandardOutput();
    return out.contains("command 0x41");
  }, 5000)) << out.toStdString();
  // Past the moment the held-back reply fell due.
  platform::PumpFor(1600);
  EXPECT_EQ(board.state(), QProcess::Running) << "the simulator ended: " << board.readAllStandardError().toStdString();
  ASSERT_EQ(board.state(), QProcess::Running);

  link.settings.ReplyPacket0_DelayTime = 3000;
  ASSERT_TRUE(open());
  EXPECT_TRUE(link.SendShortCommand(ckTcpClient, 0, TNoReplyBox::None, 0x41, 1).good);
  link.CloseBoardLink(ckTcpClient);
  platform::PumpFor(300);
  EXPECT_EQ(board.state(), QProcess::Running);
  board.terminate();
  if (!board.waitForFinished(5000)) board.kill();
  board.waitForFinished(5000);
}

// The simulator's firmware mode: the version its spec replies (both forms) and its version reply
// report, as the program reads them; it composes with the model, and a text of another form
// changes nothing.
TEST_F(LinkEndToEndTest, TheSimulatorReportsTheFirmwareVersionItIsGiven) {
  ASSERT_TRUE(SetSimFirmware(sim.config, "6.70"));
  SetSimModel(sim.config, "KELM-G");
  ASSERT_TRUE(OpenTcp());
  const std::vector<uint8_t> query = Hex("F1 18 06 76 4E 08");
  ASSERT_TRUE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, query).good);
  EXPECT_FLOAT_EQ(link.board.FirmwareVersion(), 6.70f);
  EXPECT_TRUE(link.board.FirmwareIsAbove(6.6));
  sim.config.specTextForm = true;
  link.board.FirmwareVersion_ = 0.f;
  ASSERT_TRUE(link.SendDataCommand(ckTcpClient, 0, TNoReplyBox::None, 0x6B, 0, 0, query).good);
  EXPECT_TRUE(link.board.VerInfo1.contains("KELM-G")) << link.board.VerInfo1.toStdString();
  EXPECT_TRUE(link.board.VerInfo2.contains("V6.70")) << link.board.VerInfo2.toStdString();
  EXPECT_FLOAT_EQ(link.board.FirmwareVersion(), 6.70f);
  EXPECT_TRUE(sim.config.versionText.contains(" V6.70\r"));
  link.CloseBoardLink(ckTcpClient);

  ASSERT_TRUE(SetSimFirmware(sim.config, "10.05"));
  EXPECT_EQ(sim.config.firmwareMajor, 0x10);
  EXPECT_EQ(sim.config.firmwareMinor, 0x05);
  EXPECT_TRUE(sim.config.specText.contains(" V10.05 "));
  for (const char* bad : {"6.7", "6", "x.70", "6.700", "100.01", ""}) {
    EXPECT_FALSE(SetSimFirmware(sim.config, bad)) << bad;
    EXPECT_EQ(sim.config.firmwareText, "10.05") << bad;
  }
}

// What a simulator keeps of the transfers under way goes with it: one made where another was
// before (at the same address) knows none of its file names and fetches.
TEST(BoardSimStateTest, TransfersUnderWayEndWithTheirSimulator) {
  const auto feed = [](TBoardSim& sim, uint8_t command, const std::vector<uint8_t>& data) {
    const TFrame f = BuildDataFrame(TFrameOptions{}, 0, command, 0, 0, data);
    QByteArray reply;
    sim.Feed(SpanBytes(f.bytes), [&reply](const QByteArray& bytes) { reply += bytes; });
    return reply;
  };
  // A file block (0x92): block count, block index and file index, the name with block 0, the bytes.
  const auto fileBlock = [](uint8_t index, const QString& name, const QByteArray& bytes) {
    std::vector<uint8_t> data = {0, 0, 0, 0, 2, 0, index, 0, 0};
    if (index == 0) {
      const TDeviceText text = ToDeviceText(name);
      data.insert(data.end(), text.begin(), text.end());
    }
    data.insert(data.end(), bytes.begin(), bytes.end());
    return data;
  };
  // A fetch (0x63) of block `block`; block 0 names the file.
  const auto fetch = [](uint8_t block, const QString& name) {
    std::vector<uint8_t> data = {0, 0, 0, 0, block, 0, 0, 0};
    if (block == 0) {
      const TDeviceText text = ToDeviceText(name);
      data.insert(data.end(), text.begin(), text.end());
    }
    return data;
  };
  const QByteArray stored(2048, 'b');
  alignas(TBoardSim) unsigned char place[sizeof(TBoardSim)];
  auto* sim = new (place) TBoardSim;
  sim->storedFiles["stored.bin"] = stored;
  feed(*sim, 0x92, fileBlock(0, "sent.img", "abcd"));
  EXPECT_TRUE(feed(*sim, 0x63, fetch(0, "stored.bin")).contains(stored.left(1000)));
  EXPECT_EQ(sim->files.count("sent.img"), 1u);
  sim->~TBoardSim();

  sim = new (place) TBoardSim;
  sim->storedFiles["stored.bin"] = stored;
  // Later blocks of transfers this simulator never saw begin.
  feed(*sim, 0x92, fileBlock(1, {}, "efgh"));
  EXPECT_EQ(sim->files.count("sent.img"), 0u);
  EXPECT_EQ(sim->files.count("file0"), 1u);
  EXPECT_FALSE(feed(*sim, 0x63, fetch(1, {})).contains(stored.left(1000)));
  EXPECT_EQ(sim->storedFiles.size(), 1u);  // asking for no file stores none
  sim->~TBoardSim();
}

// A board that announces a second reply sends it after its first one, the pause between them
// counted from the first's going out; a delay before each reply holds back both.
TEST(BoardSimSecondReplyTest, TheSecondReplyFollowsTheFirstWhateverTheDelay) {
  for (const int delayMs : {0, 150, 400}) {
    SCOPED_TRACE(delayMs);
    TBoardSim sim;
    sim.config.delayMs = delayMs;
    sim.config.resultFor[0x41] = 3;
    sim.config.secondReplyFor[0x41] = TSimReply{0x41, {4}};
    sim.config.secondReplyDelayMs = 100;
    const QByteArray first = sim.BuildReply(TSimReply{0x41, {3}});
    const QByteArray second = sim.BuildReply(sim.config.secondReplyFor[0x41]);
    std::vector<std::pair<QByteArray, qint64>> heard;
    QElapsedTimer clock;
    clock.start();
    const TFrame request = BuildShortFrame(TFrameOptions{}, 0, 0x41, 1);
    sim.Feed(SpanBytes(request.bytes), [&](const QByteArray& bytes) {
      heard.emplace_back(bytes, clock.elapsed());
      platform::NotifyWaiters();
    });
    ASSERT_EQ(platform::WaitUntil([&] { return heard.size() >= 2; }, 5000), platform::TWaitResult::Done);
    EXPECT_EQ(heard[0].first, first);
    EXPECT_EQ(heard[1].first, second);
    // Whole milliseconds on either side: a few of them are the clock's rounding.
    EXPECT_GE(heard[0].second, delayMs - 5);
    EXPECT_GE(heard[1].second - heard[0].second, 95);
  }
}

TEST(BoardSimReaderTest, FramesOfEveryKindAreReadWhateverTheReads) {
  // A stuffed clock frame, a windowed block frame without CRC and an STX frame, after some noise.
  TFrameOptions o;
  o.flagDlePacket = true;
  std::vector<uint8_t> stream = {0x55, 0x10, 0x99};
  const TFrame clock = BuildDataFrame(o, 0x11, 0x47, 0, 0, Hex("26 10 13 02 09 30 00"));
  o.flagDlePacket = false;
  o.windowedTransfer = true;
  o.windowBlockCount = 4;
  const TFrame block = BuildDataFrame(o, 1, 0x9F, 5, 10, Hex("10 03 10"));
  o.windowedTransfer = false;
  o.protocolKind = 1;
  const TFrame stx = BuildShortFrame(o, 2, 0x45, 1);
  for (const TFrame* f : {&clock, &block, &stx}) stream.insert(stream.end(), f->bytes.begin(), f->bytes.end());
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    TSimRequestReader reader(0);
    std::vector<TSimRequest> got;
    reader.Append(QByteArray(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(cut)));
    while (auto r = reader.Next()) got.push_back(*r);
    reader.Append(QByteArray(reinterpret_cast<const char*>(stream.data() + cut), static_cast<qsizetype>(stream.size() - cut)));
    while (auto r = reader.Next()) got.push_back(*r);
    ASSERT_EQ(got.size(), 3u) << cut;
    EXPECT_EQ(HexOf(got[0].data), "26 10 13 02 09 30 00");
    EXPECT_TRUE(got[0].stuffed && got[0].crcOk);
    EXPECT_EQ(got[0].address, 0x11);
    EXPECT_TRUE(got[1].windowed);
    EXPECT_EQ(got[1].windowCount, 4);
    EXPECT_EQ(got[1].windowIndex, 1);
    EXPECT_EQ(HexOf(got[1].data), "10 03 10");
    EXPECT_EQ(got[2].command, 0x45);
  }
}
