// The automatic transfer: its payloads, and whole runs of the check list against simulated boards
// on loopback TCP: a single board, a sign and a group, the skip-or-stop rule of every step,
// cancels, refused input and a board on the program's server socket.
#include <QDir>
#include <QTcpServer>
#include <QTextDocument>
#include <QTimer>
#include <QUdpSocket>
#include <QElapsedTimer>

#include "BoardSimUpload.h"
#include "TransferTestSupport.h"
#include "control/AutoTransfer.h"
#include "upload/ScheduleUpload.h"
#include "control/OnlineCommands.h"
#include "link/BoardLink.h"
#include "platform/Rtf.h"
#include "platform/WholeFileWriter.h"
#include "registry/BoardIdentity.h"
#include "registry/SignRecord.h"

namespace {

using TStep = TAutoTransferStep;

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

quint16 FreeTcpPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

QByteArray Data(const TSimRequest& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data.data()), static_cast<qsizetype>(r.data.size()));
}

// A firmware image of size bytes whose bytes tell their place, without the family word.
QByteArray FirmwareImage(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 5 + 1) & 0xFF);
  return bytes;
}

TAutoTransferChecks Only(std::initializer_list<TStep> steps) {
  TAutoTransferChecks checks{};
  for (TStep s : steps) checks[static_cast<size_t>(s)] = true;
  return checks;
}

TAutoTransferChecks All() {
  TAutoTransferChecks checks;
  checks.fill(true);
  return checks;
}

class AutoTransferTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    for (const char* key : {"LogMessage26", "LogMessage30", "LogMessage31", "LogMessage13", "LogMessage14",
                            "LogMessage46", "LogMessage47", "LogMessage52", "LogMessage55", "LogMessage56",
                            "LogMessage63", "LogMessage71", "LogMessage72", "Message30"})
      services.texts[key] = key;
    services.texts["LogMessage45"] = "[";
    sim.config.specDepth = 24;
    link->settings.SvrCommOpenDly = 1000;
    // The firmware image, a one-row English font, a saved schedule of one picture.
    WriteFile("Firmware/fw.bin", FirmwareImage(2049));
    transfer.LastFirmwarePathFile = PathOf("Firmware/fw.bin");
    WriteFile("Sys/Font/eng.fnt", FontFile());
    SetFontKinds({fkEnglish, 0, 0});
    transfer.FontFileNames[0][0] = PathOf("Sys/Font/eng.fnt");
    WriteImage("Data/Image/pic.png", 96, 32, Qt::green);
    schedulePath = SetSchedule({MakeItem(1, kindGraphic, "pic.png")});
    signList.SignFilePath = PathOf("Sys/list.ssf");
    values.MessageCount = 2;
    upload = std::make_unique<TScheduleUpload>(TUploadTest::Context(), *compiler,
                                               [](int) { return std::optional<TTextRecordSection>(); });
  }

  static QByteArray FontFile() {
    QByteArray bytes(16 + 128 * 16, '\0');
    for (qsizetype i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
  }

  TAutoTransfer Transfer() {
    TAutoTransferContext context{Context(), upload->FileSetUpload(), protocol, values, [this] { ++unlocks; }};
    context.now = [] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); };
    return TAutoTransfer(context);
  }

  TAutoTransferOutcome Run(const TAutoTransferChecks& checks, const TCommandTarget& target = {}, bool prelude = false) {
    TAutoTransferRequest request;
    request.checks = checks;
    request.firstPause = firstPause;
    request.secondPause = 10;
    request.target = target;
    request.schedulePath = schedulePath;
    request.preludeShown = [prelude] { return prelude; };
    TAutoTransfer run = Transfer();
    return run.Run(request);
  }

  // Group "G1" of boards signs (TTransferTest's), the group chosen.
  TCommandTarget Group(int boards) {
    UseGroup(boards);
    for (int i = 0; i < boards; ++i) {
      Board(i).config.specDepth = 24;
      SetFieldText(signs[static_cast<size_t>(i)].BoardNumber, QString("KELM 0%1").arg(i + 1));
    }
    return AutoTransferTarget(1, signs, 0, "G1");
  }

  // The commands a board got, in order, each once while it repeats.
  static std::vector<int> CommandRuns(const TBoardSim& board) {
    std::vector<int> out;
    for (const TSimRequest& r : board.received)
      if (out.empty() || out.back() != r.command) out.push_back(r.command);
    return out;
  }
  static void Silence(TBoardSim& board, uint8_t command) {
    board.SetHandler(command, [](TBoardSim&, const TSimRequest&) { return std::optional<TSimReply>(); });
  }
  // Whether any request of the commands came in windows.
  static bool AnyWindowed(const TBoardSim& board, std::initializer_list<uint8_t> commands) {
    return std::any_of(board.received.begin(), board.received.end(), [&](const TSimRequest& r) {
      return r.windowed && std::find(commands.begin(), commands.end(), r.command) != commands.end();
    });
  }
  // Whether a block's payload after its head bytes is in the compressed form: its 16-bit length,
  // then that many bytes.
  static bool CompressedPayload(const TSimRequest& r, size_t head) {
    if (r.data.size() < head + 2) return false;
    const size_t length = r.data[head] | (static_cast<size_t>(r.data[head + 1]) << 8);
    return length == r.data.size() - head - 2;
  }
  // The board names the model and the firmware in its spec and version replies.
  static void NameBoard(TBoardSim& board, const QString& model, const QString& firmware) {
    ASSERT_TRUE(SetSimFirmware(board.config, firmware));
    SetSimModel(board.config, model);
  }
  // The information window's Ver. Read of sign i before the run: the link's report holds its texts.
  void ReadVersionBefore(int i) {
    const TSignRecord& sign = signs[static_cast<size_t>(i)];
    ASSERT_TRUE(OpenSignLink(*link, sign, false).opened);
    TBoardContext read;
    read.linkKind = sign.ComKind;
    read.frameAddress = static_cast<quint8>(i + 1);
    EXPECT_TRUE(AskBoardVersion(*link, services, read, "", false).confirmed);
    link->CloseBoardLink(sign.ComKind);
    Board(i).received.clear();
    services.log.clear();
  }
  int LinesWith(const QString& text) const {
    int n = 0;
    for (const auto& line : services.log) n += line.message.contains(text) ? 1 : 0;
    return n;
  }

  TProtocolSettings protocol;
  TAutoTransferValues values;
  std::unique_ptr<TScheduleUpload> upload;
  QString schedulePath;
  int unlocks = 0;
  int firstPause = 10;
};

// ---------------------------------------------------------------- payloads

TEST(AutoTransferPayloads, ScreenSizeSendsDepthHeightWidthDirectionTypeAndMarker) {
  TBoardGeometry board;
  board.ProgramType = 24;
  board.ModuleHeight = 2;
  board.ModuleWidth = 6;
  board.MessageDirection = 0;
  const auto bytes = AutoScreenSizeBytes(board, 1);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 6), QByteArray::fromHex("1802060001f1"));
}

TEST(AutoTransferPayloads, PauseTextsFallBackWhenTheyAreNoNumber) {
  struct TCase { const char* text; int fallback; int expected; };
  for (const TCase& c : {TCase{"abc", 1000, 1000}, TCase{"", 2500, 2500}, TCase{" 1500 ", 1000, 1500}, TCase{"0", 2500, 0}})
    EXPECT_EQ(AutoPauseFromText(c.text, c.fallback), c.expected) << c.text;
}

TEST(AutoTransferPayloads, MessageRecordsTakeTheDecidedOptions) {
  TTestServices services;
  const TTextRecordOptions o = AutoMessageOptions(3, TBoardGeometry{}, EnglishScheduleNames(), services);
  TTextRecordSection s;
  s.text = "A^[41;42^]B";
  QByteArray record = BuildTextRecord(s, o);
  EXPECT_EQ(record.size(), 16 + 2 * 4);
  EXPECT_EQ(record.mid(20, 4), QByteArray::fromHex("41414242"));
  EXPECT_EQ(static_cast<quint8>(record[0]), 3);  // the page
  struct TStay { const char* text; int code; };
  for (const TStay& c : {TStay{"10", 10}, TStay{"120(2Min)", 120}, TStay{"180(3Min)", 241}})
    EXPECT_EQ(TextRecordStayByte(c.text, o), c.code) << c.text;
  s.background = 12;
  s.displayControl = 1 + 0x80;  // item 1 with the repeat box
  record = BuildTextRecord(s, o);
  EXPECT_EQ(static_cast<quint8>(record[15]), 0xCA);
  EXPECT_EQ(static_cast<quint8>(record[2]), 0xE3);
  // Decimal colour digits: no digit gives colour 3.
  s.text = "AB";
  s.colours = "";
  EXPECT_EQ(BuildTextRecord(s, o).mid(16, 2), QByteArray::fromHex("0303"));
}

TEST(AutoTransferPayloads, SentListNamesFollowTheRunKind) {
  TSignRecord sign;
  SetFieldText(sign.LastListName2, "old.pla");
  sign.LastSendOk = 1;
  RecordSentList(sign, "/x/Data/Playlist/new.pla", TSentListWriter::AutoTransfer, TSentListRoad::SingleBoard);
  EXPECT_EQ(FieldText(sign.LastListName), "new.pla");
  EXPECT_EQ(FieldText(sign.LastListName2), "old.pla");
  EXPECT_EQ(sign.LastSendOk, 0);
  TSignRecord member;
  member.LastSendOk = 1;
  RecordSentList(member, "/x/Data/Playlist/new.pla", TSentListWriter::AutoTransfer, TSentListRoad::Sign);
  EXPECT_EQ(FieldText(member.LastListName), "new.pla");
  EXPECT_EQ(FieldText(member.LastListName2), "new.pla");
  EXPECT_EQ(member.LastSendOk, 1);
}

TEST(AutoTransferPayloads, TheComboChoosesGroupOrSign) {
  std::vector<TSignRecord> signs(3);
  SetFieldText(signs[0].GroupName, "G1");
  SetFieldText(signs[1].GroupName, "G2");
  SetFieldText(signs[2].GroupName, "G1");
  EXPECT_EQ(AutoTransferTarget(0, signs, 3, "x").kind, TCommandTarget::SingleBoard);
  const TCommandTarget group = AutoTransferTarget(1, signs, 1, "G2  ");
  EXPECT_EQ(group.kind, TCommandTarget::Group);
  EXPECT_EQ(group.group, "G2");
  const TCommandTarget sign = AutoTransferTarget(1, signs, 3, "B");
  EXPECT_EQ(sign.kind, TCommandTarget::Sign);
  EXPECT_EQ(sign.recordIndex, 1);
}

// ---------------------------------------------------------------- whole runs

TEST_F(AutoTransferTest, ASingleBoardGetsAllNineStepsInOrder) {
  workspace->Board.ModuleHeight = 2;
  workspace->Board.ModuleWidth = 6;
  values.KELMType2 = 1;
  protocol.Normal(1, 0).Data = "stored";
  // Page 0's text comes from its section file, as the console saved it.
  QTextDocument document;
  document.setPlainText("FILE");
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("Sys/MessageData00.dat"), platform::WriteRtf(document)));
  protocol.Emergency(0).Data = "URGENT";
  signs[0].LastSendOk = 1;

  const TAutoTransferOutcome out = Run(All());
  EXPECT_TRUE(out.started);
  EXPECT_EQ(out.boardsServed, 1);
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(unlocks, 1);
  EXPECT_FALSE(link->CancelRequested());
  ExpectNoBoxes();

  const std::vector<int> runs = CommandRuns(sim);
  const std::vector<int> expected = {0x9F, 0x40, 0x49, 0x47, 0x66, 0x91, 0x45, 0x98, 0x4D, 0x45, 0x4C, 0x95, 0x94};
  // The upload adds its own commands around the schedule; the steps' commands come in list order.
  std::vector<int> steps;
  for (int c : runs)
    if (std::find(expected.begin(), expected.end(), c) != expected.end()) steps.push_back(c);
  EXPECT_EQ(steps, expected);

  // Firmware: 2049 bytes in 1024-byte blocks, every block counted 03 00 and numbered.
  const auto blocks = RequestsOf(sim, 0x9F);
  ASSERT_EQ(blocks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const QByteArray d = Data(blocks[static_cast<size_t>(i)]);
    ASSERT_EQ(d.size(), 1028);
    EXPECT_EQ(d.left(4), QByteArray::fromHex("0300") + QByteArray(1, char(i)) + QByteArray(1, '\0'));
  }
  const QByteArray image = FirmwareImage(2049);
  EXPECT_EQ(Data(blocks[2]).mid(4, 1), image.mid(2048, 1));
  EXPECT_EQ(Data(blocks[2]).mid(5), QByteArray(1023, '\0'));
  EXPECT_EQ(Data(blocks[0]).mid(4 + 512, 2), QByteArray::fromHex("0300"));  // the count written into the image

  EXPECT_EQ(Data(RequestsOf(sim, 0x40)[0]), QByteArray::fromHex("1802060001f1"));
  EXPECT_EQ(LinesWith("LogMessage26(2 X 6) [OK]"), 1);
  EXPECT_EQ(Data(RequestsOf(sim, 0x49)[0]).size(), 6);
  EXPECT_EQ(Data(RequestsOf(sim, 0x47)[0]), QByteArray::fromHex("26030901140507"));

  // Fonts: the display stop, two blocks of 2, the summary, the display start; the block in the
  // parameter file.
  const auto display = RequestsOf(sim, 0x45);
  ASSERT_GE(display.size(), 2u);
  EXPECT_EQ(Data(display[display.size() - 2]), QByteArray(1, '\0'));
  EXPECT_EQ(Data(display.back()), QByteArray(1, '\1'));
  EXPECT_EQ(LinesWith("LogMessage47 [OK]"), 1);  // the font step's display stop
  EXPECT_EQ(RequestsOf(sim, 0x98).size(), 2u);
  EXPECT_EQ(Data(RequestsOf(sim, 0x4D)[0]).left(13), QByteArray::fromHex("0100080000000000007f000810"));
  EXPECT_EQ(WriteFolderFile("param000.set").mid(100, 13), QByteArray::fromHex("0100080000000000007f000810"));

  EXPECT_EQ(Data(RequestsOf(sim, 0x4C)[0]), QByteArray(1, '\2'));
  const auto normal = RequestsOf(sim, 0x95);
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(Data(normal[0]).mid(16 + 4, 4), "FILE");
  EXPECT_EQ(Data(normal[1]).mid(16 + 6, 6), "stored");
  EXPECT_EQ(static_cast<quint8>(Data(normal[1])[0]), 1);
  EXPECT_EQ(Data(RequestsOf(sim, 0x94)[0]).mid(16 + 6, 6), "URGENT");

  // The single board's list name goes into the first record, its flag cleared; no sign list save.
  EXPECT_EQ(FieldText(signs[0].LastListName), "Test.pla");
  EXPECT_EQ(signs[0].LastSendOk, 0);
  EXPECT_TRUE(host.savedSignFiles.isEmpty());
}

// One sign of three chosen: it alone gets every step at its own address, both its list names and
// the sign list saved; the other records keep what they had.
TEST_F(AutoTransferTest, OneSignGetsAllNineStepsAtItsAddress) {
  Group(3);
  const TCommandTarget sign = AutoTransferTarget(1, signs, 2, "Board2");
  ASSERT_EQ(sign.kind, TCommandTarget::Sign);
  const TAutoTransferOutcome out = Run(All(), sign);
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.boardsServed, 1);
  EXPECT_EQ(unlocks, 1);
  ExpectNoBoxes();
  EXPECT_TRUE(Board(0).received.empty());
  EXPECT_TRUE(Board(2).received.empty());
  for (const int command : {0x9F, 0x40, 0x49, 0x47, 0x66, 0x91, 0x98, 0x4D, 0x4C, 0x95, 0x94})
    EXPECT_FALSE(RequestsOf(Board(1), static_cast<uint8_t>(command)).empty()) << command;
  for (const TSimRequest& r : Board(1).received) EXPECT_EQ(r.address, 2);
  EXPECT_EQ(FieldText(signs[1].LastListName), "Test.pla");
  EXPECT_EQ(FieldText(signs[1].LastListName2), "Test.pla");
  EXPECT_EQ(FieldText(signs[0].LastListName), "");
  EXPECT_EQ(host.savedSignFiles, QStringList{PathOf("Sys/list.ssf")});
}

// The protocol test setting on: each message record's own line comes after its frame went out and
// before its result line; off, there is none.
TEST_F(AutoTransferTest, EachMessageRecordsSendLineComesBeforeItsResult) {
  values.MessageCount = 1;
  for (const int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    link->settings.ShowKelmProtoclTest = setting;
    services.log.clear();
    EXPECT_EQ(Run(Only({TStep::NormalMessage, TStep::UrgentMessage})).boardsServed, 1);
    for (const QString title : {"LogMessage55", "LogMessage56"})
      EXPECT_TRUE(services.SendLineBeforeResult(title + " [SEND]", title + " [OK]", setting)) << title.toStdString();
  }
}

// A section file that is there and gives no text is no section left empty: the text the page
// keeps is sent, and the file is named in red with the reason; a missing file is no failure.
TEST_F(AutoTransferTest, ASectionFileThatGivesNoTextSendsTheStoredTextAndIsSaid) {
  values.MessageCount = 3;
  for (int p = 0; p < 3; ++p) protocol.Normal(p, 0).Data = QString("stored%1").arg(p);
  WriteFile("Sys/MessageData00.dat", "{\\rtf1 {\\b cut");  // damaged
  // Too large (where no sparse file can be made here, damaged all the same).
  WriteFile("Sys/MessageData10.dat", "{\\rtf1 ");
  QFile::resize(PathOf("Sys/MessageData10.dat"), qint64(1) << 30);
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys/EnvData0.dat")));  // no plain file
  protocol.Emergency(0).Data = "URGENT";
  EXPECT_EQ(Run(Only({TStep::NormalMessage, TStep::UrgentMessage})).boardsServed, 1);
  const auto normal = RequestsOf(sim, 0x95);
  ASSERT_EQ(normal.size(), 3u);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Data(normal[size_t(p)]).mid(16 + 7, 7), QString("stored%1").arg(p).toLatin1());
  EXPECT_EQ(Data(RequestsOf(sim, 0x94)[0]).mid(16 + 6, 6), "URGENT");
  EXPECT_TRUE(services.LoggedIn("MessageData00.dat", clRed));
  EXPECT_TRUE(services.LoggedIn("MessageData10.dat", clRed));
  EXPECT_TRUE(services.LoggedIn("EnvData0.dat", clRed));
  EXPECT_FALSE(services.Logged("MessageData20.dat")) << "a missing file is no failure";
}

TEST_F(AutoTransferTest, NoStepTickedOpensAndClosesEveryBoard) {
  const TCommandTarget target = Group(2);
  const TAutoTransferOutcome out = Run({}, target);
  EXPECT_EQ(out.boardsServed, 2);
  EXPECT_TRUE(Board(0).received.empty());
  EXPECT_TRUE(Board(1).received.empty());
  EXPECT_EQ(host.savedSignFiles, QStringList{PathOf("Sys/list.ssf")});
  EXPECT_EQ(unlocks, 1);
}

// The ticked schedule step is passed over for a path that names no list to send, and the log
// says so in red: which step, and why.
TEST_F(AutoTransferTest, AMissingOrDefaultScheduleNeverUploads) {
  WriteFile("Data/Playlist/Default.pla", QByteArray(288, '\0'));
  const struct {
    QString path;
    QString why;
  } cases[] = {
      {QString(), services.UiText("AutoTransferNoSchedule")},
      {PathOf("Data/Playlist/none.pla"), services.UiText("AutoTransferScheduleGone").arg("none.pla")},
      {PathOf("Data/Playlist/Default.pla"), services.UiText("AutoTransferScheduleDefault").arg("Default.pla")},
      {PathOf("Data/Playlist/DEFAULT.PLA"), services.UiText("AutoTransferScheduleDefault").arg("DEFAULT.PLA")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    if (c.path.endsWith("DEFAULT.PLA")) QFile::rename(PathOf("Data/Playlist/Default.pla"), c.path);
    schedulePath = c.path;
    sim.received.clear();
    services.log.clear();
    QFile::remove(PathOf("Memory/Write/main_000.pla"));
    const TAutoTransferOutcome out = Run(Only({TStep::ScheduleImage, TStep::TotalPage}));
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(RequestsOf(sim, 0x91).empty());
    EXPECT_EQ(RequestsOf(sim, 0x4C).size(), 1u);
    EXPECT_FALSE(QFile::exists(PathOf("Memory/Write/main_000.pla")));
    EXPECT_TRUE(services.LoggedIn(services.UiText("AutoTransferStepSkipped").arg("Schedule & Image", c.why), clRed))
        << services.UiText("AutoTransferStepSkipped").arg("Schedule & Image", c.why).toStdString();
  }
}

// A board counts as done only when every ticked step reached it: a schedule step passed over
// leaves it undone, whether it was the only step ticked or the others went; the run's last line
// counts it so, in red, after the skipped step's own red line.
TEST_F(AutoTransferTest, ABoardAStepPassedOverIsNotDone) {
  const QString skipped =
      services.UiText("AutoTransferStepSkipped").arg("Schedule & Image", services.UiText("AutoTransferNoSchedule"));
  struct TCase {
    const char* name;
    TAutoTransferChecks checks;
    int groupBoards;  // 0: the single board
    QString summary;
    std::vector<int> commands;  // what each board got
  };
  // The group last: it turns the sign list mode on.
  const std::vector<TCase> cases = {
      {"every ticked step went", Only({TStep::TotalPage}), 0, "Automatic transfer : 1 of 1 boards done", {0x4C}},
      {"the skipped step alone", Only({TStep::ScheduleImage}), 0, "Automatic transfer : 0 of 1 boards done", {}},
      {"beside steps that went", Only({TStep::TimeSet, TStep::ScheduleImage, TStep::TotalPage}), 0,
       "Automatic transfer : 0 of 1 boards done", {0x47, 0x66, 0x4C}},
      {"a group", Only({TStep::ScheduleImage, TStep::TotalPage}), 2, "Automatic transfer : 0 of 2 boards done", {0x4C}},
  };
  schedulePath.clear();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim.received.clear();
    services.log.clear();
    const TCommandTarget target = c.groupBoards > 0 ? Group(c.groupBoards) : TCommandTarget{};
    const TAutoTransferOutcome out = Run(c.checks, target);
    const bool skips = c.checks[static_cast<size_t>(TStep::ScheduleImage)];
    const int boards = std::max(c.groupBoards, 1);
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.boardsServed, skips ? 0 : boards);
    EXPECT_EQ(out.boardsFailed, skips ? boards : 0);
    for (int i = 0; i < boards; ++i) EXPECT_EQ(CommandRuns(c.groupBoards > 0 ? Board(i) : sim), c.commands) << i;
    EXPECT_EQ(LinesWith(skipped), skips ? boards : 0);
    ASSERT_FALSE(services.log.empty());
    EXPECT_EQ(services.log.back().message, c.summary);
    EXPECT_EQ(services.log.back().colour, skips ? clRed : clBlack);
  }
}

// The display type step sends the module type only with a colour order of the list: any other
// would reach the board as a code it does not know, so nothing is sent, the step says why in red
// and the board is skipped, as at a failed send.
TEST_F(AutoTransferTest, TheDisplayTypeStepSendsNoColourOrderOutsideTheList) {
  for (const int colourOrder : {6, 9, -1, 256}) {
    SCOPED_TRACE(colourOrder);
    values.ColorOder = colourOrder;
    sim.received.clear();
    services.log.clear();
    const TAutoTransferOutcome out = Run(Only({TStep::DisplayType, TStep::TotalPage}));
    EXPECT_EQ(sim.Received(0x49), 0);
    EXPECT_EQ(sim.Received(0x4C), 0);
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(services.LoggedIn(services.UiText("ControlColourOrderRefused").arg(colourOrder), clRed));
    EXPECT_EQ(out.boardsServed, 0);
  }
  values.ColorOder = 5;
  sim.received.clear();
  EXPECT_EQ(Run(Only({TStep::DisplayType})).boardsServed, 1);
  ASSERT_EQ(RequestsOf(sim, 0x49).size(), 1u);
  EXPECT_EQ(RequestsOf(sim, 0x49)[0].data.at(4), 6);  // BGR
}

TEST_F(AutoTransferTest, ABackgroundListUploadsAsOne) {
  schedulePath = SetSchedule({MakeItem(1, kindGraphic, "pic.png")}, "Back.BGP");
  EXPECT_FALSE(Run(Only({TStep::ScheduleImage})).stopped);
  EXPECT_TRUE(RequestsOf(sim, 0x91).empty());
  EXPECT_FALSE(RequestsOf(sim, 0x99).empty());
}

// Every step's failure in a group of two: a skip leaves the second board served, a stop leaves it
// untouched; the group's sign list is saved either way. The same failure in a sign run saves the
// sign list only on a skip (and after a failed firmware).
TEST_F(AutoTransferTest, EachStepSkipsOrStops) {
  struct TCase {
    const char* name;
    std::vector<TStep> steps;
    bool prelude;
    uint8_t failing;
    bool stops;
    bool signSaved;
  };
  const std::vector<TCase> cases = {
      {"prelude", {TStep::ScreenSize}, true, 0x3F, false, true},
      {"firmware", {TStep::FirmwareUpgrade}, false, 0x9F, false, true},
      {"screen size", {TStep::ScreenSize}, false, 0x40, true, false},
      {"display type", {TStep::DisplayType}, false, 0x49, false, true},
      {"set clock", {TStep::TimeSet}, false, 0x47, true, false},
      {"read clock", {TStep::TimeSet}, false, 0x66, false, true},
      {"schedule", {TStep::ScheduleImage}, false, 0x91, true, false},
      {"font", {TStep::Font}, false, 0x4D, true, false},
      {"total page", {TStep::TotalPage}, false, 0x4C, true, false},
      {"normal", {TStep::NormalMessage}, false, 0x95, true, false},
      {"urgent", {TStep::UrgentMessage}, false, 0x94, false, true},
  };
  settings.SvrCommRepeat = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TAutoTransferChecks checks{};
    for (TStep s : c.steps) checks[static_cast<size_t>(s)] = true;
    // The group: the second board is served only after a skip.
    const TCommandTarget group = Group(2);
    Silence(Board(0), c.failing);
    host.savedSignFiles.clear();
    TAutoTransferOutcome out = Run(checks, group, c.prelude);
    EXPECT_EQ(out.stopped, c.stops);
    EXPECT_EQ(Board(1).received.empty(), c.stops);
    EXPECT_EQ(host.savedSignFiles.size(), 1);
    if (c.failing == 0x94) {
      EXPECT_EQ(Data(RequestsOf(Board(0), 0x45).back()), QByteArray(1, '\1'));
    }
    // The sign run of the first board alone.
    for (auto& b : others) b->CloseAll();
    others.clear();
    sim.received.clear();
    host.savedSignFiles.clear();
    out = Run(checks, AutoTransferTarget(1, signs, 1, "Board1"), c.prelude);
    EXPECT_EQ(out.boardsFailed, 1);
    EXPECT_EQ(host.savedSignFiles.size(), c.signSaved ? 1 : 0);
    sim.SetHandler(c.failing, BoardSimCommandTable().count(c.failing) ? BoardSimCommandTable()[c.failing] : TSimHandler(
        [](TBoardSim& s, const TSimRequest& r) { return std::optional<TSimReply>(s.Ack(r)); }));
  }
}

TEST_F(AutoTransferTest, AGroupGoesOnPastASilentBoardAndStopsAtAFailedSchedule) {
  const TCommandTarget group = Group(3);
  Board(1).config.silent = true;
  InjectBlockFault(Board(2), 0x91, 0, TSimBlockFault::Refuse, -1);
  const TAutoTransferOutcome out = Run(All(), group);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(out.boardsServed, 1);
  EXPECT_EQ(out.boardsFailed, 2);
  EXPECT_EQ(unlocks, 1);  // the lock is held to the group's end
  // Board 1 got everything, the silent one only its firmware block tries, board 3 up to its schedule.
  EXPECT_FALSE(RequestsOf(Board(0), 0x94).empty());
  EXPECT_EQ(CommandRuns(Board(1)), std::vector<int>{0x9F});
  EXPECT_EQ(RequestsOf(Board(1), 0x9F).size(), 3u);
  EXPECT_FALSE(RequestsOf(Board(2), 0x66).empty());
  EXPECT_TRUE(RequestsOf(Board(2), 0x98).empty());
  EXPECT_EQ(FieldText(signs[0].LastListName2), "Test.pla");
  EXPECT_EQ(FieldText(signs[2].LastListName2), "");
  EXPECT_EQ(host.savedSignFiles.size(), 1);
  EXPECT_FALSE(link->CancelRequested());
}

// A group of three, the second sign not there: the progress windows name each board with its
// place among the three, and the run ends with one red line counting them.
TEST_F(AutoTransferTest, AGroupRunCountsItsBoardsInTheProgressAndAtTheEnd) {
  TProgressShown shown;
  link->SetTransferProgressFactory(RecordingProgressFactory(services, shown));
  const TCommandTarget group = Group(3);
  Board(1).CloseAll();
  const TAutoTransferOutcome out = Run(Only({TStep::FirmwareUpgrade, TStep::ScheduleImage, TStep::Font}), group);
  EXPECT_EQ(out.boardsServed, 2);
  const QString sign = services.UiText("FormSignInputLabel3");
  for (const QString& line : {sign + " Board1 (board 1 of 3)", sign + " Board3 (board 3 of 3)"})
    EXPECT_TRUE(shown.signs.contains(line)) << shown.signs.join(" | ").toStdString();
  ASSERT_FALSE(services.log.empty());
  EXPECT_EQ(services.log.back().message, "Automatic transfer : 2 of 3 boards done");
  EXPECT_EQ(services.log.back().colour, clRed);
}

TEST_F(AutoTransferTest, ASpoiledFirmwareReplyGoesAgainAndThenFailsTheBoard) {
  InjectBlockFault(sim, 0x9F, 1, TSimBlockFault::WrongCrc, 1);
  EXPECT_FALSE(Run(Only({TStep::FirmwareUpgrade, TStep::ScreenSize})).stopped);
  std::vector<int> indexes;
  for (const TSimRequest& r : RequestsOf(sim, 0x9F)) indexes.push_back(static_cast<int>(SimBlockIndex(r)));
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(RequestsOf(sim, 0x40).size(), 1u);

  sim.received.clear();
  services.boxes.clear();
  InjectBlockFault(sim, 0x9F, 1, TSimBlockFault::WrongCrc, -1);
  EXPECT_TRUE(Run(Only({TStep::FirmwareUpgrade, TStep::ScreenSize})).stopped);
  indexes.clear();
  for (const TSimRequest& r : RequestsOf(sim, 0x9F)) indexes.push_back(static_cast<int>(SimBlockIndex(r)));
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1, 1}));  // never block 2: the board failed
  EXPECT_TRUE(RequestsOf(sim, 0x40).empty());
  EXPECT_EQ(services.boxes.size(), 1u);  // the single board's one failure box
}

TEST_F(AutoTransferTest, BadInputShowsABoxAndSendsNothing) {
  struct TCase { const char* name; std::function<void()> spoil; TAutoTransferChecks checks; };
  const std::vector<TCase> cases = {
      {"short image", [this] { WriteFile("Firmware/fw.bin", FirmwareImage(519)); }, All()},
      {"missing image", [this] { QFile::remove(PathOf("Firmware/fw.bin")); }, All()},
      {"missing font", [this] { transfer.FontFileNames[0][0] = PathOf("Sys/none.fnt"); },
       Only({TStep::Font, TStep::TotalPage})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Firmware/fw.bin", FirmwareImage(2049));
    transfer.FontFileNames[0][0] = PathOf("Sys/Font/eng.fnt");
    services.boxes.clear();
    sim.received.clear();
    c.spoil();
    unlocks = 0;
    const TAutoTransferOutcome out = Run(c.checks);
    EXPECT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(sim.received.empty());
    EXPECT_FALSE(Transfer().Progress().IsOpen());
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(out.boardsServed);
  }
}

TEST_F(AutoTransferTest, NoFontRowSendsNothingAndRecordsAnEmptyFontBlock) {
  SetFontKinds({0, 0, 0});
  EXPECT_TRUE(Run(Only({TStep::Font, TStep::TotalPage})).stopped);
  EXPECT_TRUE(RequestsOf(sim, 0x98).empty());
  EXPECT_TRUE(RequestsOf(sim, 0x4C).empty());
  const QByteArray block = WriteFolderFile("param000.set").mid(100, 113);
  EXPECT_EQ(block, QByteArray(1, '\1') + QByteArray(112, '\0'));
}

TEST_F(AutoTransferTest, MoreThanFiftyPagesFailWithARedLine) {
  values.MessageCount = 51;
  for (TStep step : {TStep::TotalPage, TStep::NormalMessage}) {
    sim.received.clear();
    services.log.clear();
    EXPECT_TRUE(Run(Only({step, TStep::UrgentMessage})).stopped);
    EXPECT_TRUE(sim.received.empty());
    const bool redLine = std::any_of(services.log.begin(), services.log.end(), [](const TLoggedLine& line) {
      return line.colour == clRed && line.message.contains("51 pages");
    });
    EXPECT_TRUE(redLine);
  }
}

TEST_F(AutoTransferTest, CancelInTheFirmwareStepStopsTheRun) {
  QObject::connect(&sim, &TBoardSim::RequestReceived, [this] {
    if (sim.Received(0x9F) == 1) link->CancelByOperator();
  });
  const TAutoTransferOutcome out = Run(All());
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(RequestsOf(sim, 0x9F).size(), 1u);
  EXPECT_TRUE(RequestsOf(sim, 0x40).empty());
  EXPECT_FALSE(link->CancelRequested());
  EXPECT_EQ(unlocks, 1);
  ExpectNoBoxes();
  // Its last lines say what was cancelled, not the link's close, and count the boards.
  EXPECT_TRUE(out.cancelled);
  ASSERT_GE(services.log.size(), 2u);
  const TLoggedLine& cancelled = services.log[services.log.size() - 2];
  EXPECT_EQ(cancelled.message, "Automatic transfer (Firmware Upgrade) : cancelled [FAIL], the board was not served");
  EXPECT_EQ(cancelled.colour, clRed);
  EXPECT_EQ(services.log.back().message, "Automatic transfer : 0 of 1 boards done");
  EXPECT_EQ(services.log.back().colour, clRed);
}

TEST_F(AutoTransferTest, CancelBeforeAndDuringTheScheduleStepStopsTheRun) {
  // Given during the prelude's pause, before the upload would clear it.
  firstPause = 300;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [this] {
    if (sim.Received(0x3F) == 1) QTimer::singleShot(150, [this] { link->CancelByOperator(); });
  });
  EXPECT_TRUE(Run(Only({TStep::ScheduleImage, TStep::TotalPage}), {}, true).stopped);
  EXPECT_TRUE(RequestsOf(sim, 0x91).empty());
  EXPECT_TRUE(RequestsOf(sim, 0x4C).empty());
  EXPECT_FALSE(link->CancelRequested());

  // Given during the upload's blocks.
  sim.disconnect();
  sim.received.clear();
  QObject::connect(&sim, &TBoardSim::RequestReceived, [this] {
    if (sim.Received(0x91) == 1) link->CancelByOperator();
  });
  EXPECT_TRUE(Run(Only({TStep::ScheduleImage, TStep::TotalPage})).stopped);
  EXPECT_TRUE(RequestsOf(sim, 0x4C).empty());
  EXPECT_EQ(FieldText(signs[0].LastListName), "");
  EXPECT_EQ(unlocks, 2);
}

// The prelude closes the link; a board on the program's server socket is reached again only
// because the next step opens the link anew.
TEST_F(AutoTransferTest, ATcpServerSignIsReachedAfterThePrelude) {
  const quint16 port = FreeTcpPort();
  signs.assign(1, TSignRecord{});
  SetFieldText(signs[0].SignName, "Srv");
  signs[0].ComKind = ckTcpServer;
  SetFieldText(signs[0].ComOrIp, "127.0.0.1");
  SetFieldText(signs[0].BaudOrPort, QString::number(port));
  SetFieldText(signs[0].BoardNumber, "KELM 03");
  link->settings.MultiComm = 1;
  link->settings.ServerPort = port;
  TBoardSim board;
  QTimer redial;
  QObject::connect(&redial, &QTimer::timeout, [&] {
    if (!board.ConnectedToProgram()) board.ConnectTo("127.0.0.1", port);
  });
  redial.start(50);
  const TAutoTransferOutcome out = Run(Only({TStep::ScreenSize, TStep::TimeSet}), AutoTransferTarget(1, signs, 1, "Srv"), true);
  redial.stop();
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.boardsServed, 1);
  EXPECT_EQ(CommandRuns(board), (std::vector<int>{0x3F, 0x40, 0x47, 0x66}));
  EXPECT_EQ(Data(RequestsOf(board, 0x3F)[0]), "KELM");
  EXPECT_EQ(board.received[0].address, 3);
  EXPECT_EQ(host.savedSignFiles.size(), 1);
  board.CloseAll();
}

// The clock step clears the board's messages only when the schedule holds general messages,
// wherever the grid's cursor stands.
TEST_F(AutoTransferTest, TheClockStepClearsMessagesOnlyForAScheduleWithMessages) {
  const struct {
    bool messages;
    int currentRow;
  } cases[] = {{false, -1}, {true, -1}, {true, 1}};
  for (const auto [messages, currentRow] : cases) {
    SCOPED_TRACE(testing::Message() << messages << " " << currentRow);
    sim.received.clear();
    schedulePath = SetSchedule({MakeItem(1, kindGraphic, "pic.png"), MakeItem(2, messages ? 50 : kindGraphic, "pic.png")});
    table->setRowCount(2);
    table->setColumnCount(std::max(table->columnCount(), 1));
    table->setCurrentCell(currentRow, 0);
    EXPECT_FALSE(Run(Only({TStep::TimeSet})).stopped);
    const std::vector<int> expected = messages ? std::vector<int>{0x47, 0x4B, 0x66} : std::vector<int>{0x47, 0x66};
    EXPECT_EQ(CommandRuns(sim), expected);
    if (messages) {
      ASSERT_EQ(RequestsOf(sim, 0x4B).size(), 1u);
      EXPECT_EQ(Data(RequestsOf(sim, 0x4B)[0]), QByteArray(1, char(0x80)));
    }
  }
}

// A board that announces a second reply to a setting has taken it only when that reply says so.
TEST_F(AutoTransferTest, ASecondReplyConfirmsOrFailsASetting) {
  struct TCase { const char* reply; TStep step; bool stops; bool fails; };
  for (const TCase& c : {TCase{"0x40:0", TStep::ScreenSize, false, false}, TCase{"0x40:4", TStep::ScreenSize, true, true},
                         TCase{"0x49:4", TStep::DisplayType, false, true}}) {
    SCOPED_TRACE(c.reply);
    Group(1);
    const TCommandTarget sign = AutoTransferTarget(1, signs, 1, "Board1");
    sim.config = {};
    sim.config.specDepth = 24;
    ASSERT_TRUE(AnnounceSecondReply(sim.config, c.reply));
    sim.received.clear();
    const TAutoTransferOutcome out = Run(Only({c.step, TStep::TotalPage}), sign);
    EXPECT_EQ(out.stopped, c.stops);
    EXPECT_EQ(out.boardsFailed, c.fails ? 1 : 0);
    EXPECT_EQ(RequestsOf(sim, 0x4C).empty(), c.fails);
  }
}

TEST_F(AutoTransferTest, AFailedBoardFileSetEndsTheRunBeforeAnySend) {
  schedulePath = SetSchedule({MakeItem(1, kindGraphic, "missing.png")});
  TAutoTransfer run = Transfer();
  TAutoTransferRequest request;
  request.checks = All();
  request.schedulePath = schedulePath;
  const TAutoTransferOutcome out = run.Run(request);
  EXPECT_FALSE(out.started);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_FALSE(run.Progress().IsOpen());
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(services.boxes.size(), 1u);  // the compiler's own box
}

// Old firmware cannot unpack compressed blocks: the run goes without them, and the operator's
// setting is never switched for it (during the run, and after a stop).
TEST_F(AutoTransferTest, OldFirmwareRunsWithoutCompressionAndLeavesTheSetting) {
  link->settings.ImageComp = true;
  ASSERT_TRUE(SetSimFirmware(sim.config, "6.24"));
  bool duringRun = false;
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] { duringRun = link->settings.ImageComp; });
  Silence(sim, 0x40);
  EXPECT_TRUE(Run(Only({TStep::ScreenSize})).stopped);
  EXPECT_TRUE(duringRun);
  EXPECT_TRUE(link->settings.ImageComp);
}

// ---------------------------------------------------------------- each board as it names itself

// A group of a KELM-G on firmware 6.70 and a KELM-H on 6.52, in both orders, the link's report
// holding the first board's texts (a Ver. Read of it before). The run asks no spec: each board is
// asked its version once, by the first step that decides by it, under its own name, and every step
// follows what that board named, never the board before it: the KELM-G takes the seven-byte module
// block and its files and fonts in windows, the KELM-H six bytes and its blocks one by one.
TEST_F(AutoTransferTest, EachBoardOfAGroupIsServedAsItNamesItself) {
  link->settings.ImageSendingBlockCount = 2;
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G, then KELM-H" : "KELM-H, then KELM-G");
    const TCommandTarget group = Group(2);
    for (int i = 0; i < 2; ++i) {
      const bool kelmG = (i == 0) == kelmGFirst;
      NameBoard(Board(i), kelmG ? "KELM-G" : "KELM-H", kelmG ? "6.70" : "6.52");
      Board(i).received.clear();
    }
    ReadVersionBefore(0);
    ASSERT_EQ(IsKelmGModel(link->board.VerInfo1), kelmGFirst);
    const TAutoTransferOutcome out = Run(Only({TStep::DisplayType, TStep::ScheduleImage, TStep::Font}), group);
    EXPECT_EQ(out.boardsServed, 2);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const TBoardSim& board = Board(i);
      const bool kelmG = (i == 0) == kelmGFirst;
      EXPECT_EQ(board.Received(0x6F), 1);
      ASSERT_FALSE(board.received.empty());
      EXPECT_EQ(board.received.front().command, 0x6F);
      ASSERT_EQ(RequestsOf(board, 0x49).size(), 1u);
      EXPECT_EQ(RequestsOf(board, 0x49)[0].data.size(), kelmG ? 7u : 6u);
      EXPECT_EQ(AnyWindowed(board, {0x91, 0x92, 0x93}), kelmG);
      EXPECT_EQ(AnyWindowed(board, {0x98}), kelmG);
      EXPECT_EQ(RequestsOf(board, 0x98).size(), 2u);
      const QString prefix = QString("Board%1 : ").arg(i + 1);
      EXPECT_TRUE(std::any_of(services.log.begin(), services.log.end(), [&](const TLoggedLine& line) {
        return line.prefix == prefix && line.message.startsWith("Message60 OK]") && line.colour == clBlack;
      }));
    }
  }
}

// A board whose version reply names no model, after one that named KELM-G on 6.70 (whose texts
// the link's report then holds): it is served as the boards every default names, a KELM-H on the
// fallback firmware: six bytes of module block, its blocks one by one; and it is served whole.
TEST_F(AutoTransferTest, ABoardThatNamesNothingAfterAKelmGIsServedAsAKelmH) {
  link->settings.ImageSendingBlockCount = 2;
  const TCommandTarget group = Group(2);
  NameBoard(Board(0), "KELM-G", "6.70");
  ReadVersionBefore(0);
  Board(1).SetHandler(0x6F, [](TBoardSim& s, const TSimRequest& r) { return std::optional<TSimReply>(s.Ack(r)); });
  const TAutoTransferOutcome out = Run(Only({TStep::DisplayType, TStep::ScheduleImage, TStep::Font}), group);
  EXPECT_EQ(out.boardsServed, 2);
  ASSERT_TRUE(IsKelmGModel(link->board.VerInfo1));  // the first board's reply is the last the report took
  EXPECT_EQ(Board(1).Received(0x6F), 1);
  ASSERT_EQ(RequestsOf(Board(1), 0x49).size(), 1u);
  EXPECT_EQ(RequestsOf(Board(1), 0x49)[0].data.size(), 6u);
  EXPECT_FALSE(AnyWindowed(Board(1), {0x91, 0x92, 0x93, 0x98}));
  EXPECT_EQ(RequestsOf(Board(1), 0x98).size(), 2u);
  EXPECT_EQ(RequestsOf(Board(0), 0x49)[0].data.size(), 7u);
  EXPECT_TRUE(AnyWindowed(Board(0), {0x98}));
}

// The operator's compression goes board by board as each one's own firmware allows: the board
// that names 6.24 takes its schedule and font blocks plain, the next one, on 6.70, compressed,
// whatever firmware the link's report held before the run (here the old board's); the setting
// itself never changes.
TEST_F(AutoTransferTest, EachBoardsBlocksAreCompressedAsItsOwnFirmwareAllows) {
  link->settings.ImageComp = true;
  const TCommandTarget group = Group(2);
  NameBoard(Board(0), "KELM-H", "6.24");
  NameBoard(Board(1), "KELM-H", "6.70");
  ReadVersionBefore(0);
  EXPECT_EQ(Run(Only({TStep::ScheduleImage, TStep::Font}), group).boardsServed, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const bool compressed = i == 1;
    const auto schedule = RequestsOf(Board(i), 0x91);
    const auto fonts = RequestsOf(Board(i), 0x98);
    ASSERT_FALSE(schedule.empty());
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(CompressedPayload(schedule[0], 2), compressed);
    EXPECT_EQ(CompressedPayload(fonts[0], 9), compressed);
  }
  EXPECT_TRUE(link->settings.ImageComp);
}

// The run asks no spec, so the link's report holds the depth and card flag of whichever board's
// short spec reply came last (here an upload before it, to a two-colour board with a memory card
// behind the same address): neither decides for the board served. It names no card, so its
// schedule goes before its files; at the program's depth its movie takes the larger blocks
// FlagSendFileSize asks for.
TEST_F(AutoTransferTest, AnotherBoardsSpecReplyDecidesNothingOfTheFileSet) {
  WriteFile("Data/Video/clip.frm", MovieFile(4, 5000));
  schedulePath = SetSchedule({MakeItem(1, kindGraphic, "pic.png"), MakeItem(2, kindMovie, "clip.frm")});
  settings.FlagSendFileSize = 1;
  TBoardSim before;
  ASSERT_TRUE(before.ListenTcp());
  before.config.specDepth = 2;
  before.config.useSd = 1;
  link->settings.IPPort = before.TcpPort();
  upload->Run();  // its depth is refused, its reply taken
  ASSERT_EQ(link->board.UseSD, 1);
  ASSERT_EQ(link->board.BoardReportedDepth, 2);
  services.boxes.clear();
  link->settings.IPPort = sim.TcpPort();
  EXPECT_EQ(Run(Only({TStep::ScheduleImage})).boardsServed, 1);
  EXPECT_LT(FirstRequest(sim.received, 0x91), FirstRequest(sim.received, 0x93));
  int movieBlocks = 0;
  for (const TSimRequest& r : RequestsOf(sim, 0x93)) {
    if (SimBlockIndex(r) == 0) continue;
    ++movieBlocks;
    EXPECT_EQ(static_cast<int>(r.data.size()) - 13, 2048);  // sequence, count, index, file index, the block
  }
  EXPECT_GT(movieBlocks, 0);
  before.CloseAll();
}

// A Cancel while the board receives the version query: the step that asked ends the run there,
// and the board gets nothing more.
TEST_F(AutoTransferTest, ACancelDuringTheVersionQuerySendsNothingMore) {
  for (const TStep step : {TStep::DisplayType, TStep::ScheduleImage, TStep::Font}) {
    SCOPED_TRACE(AutoTransferStepTexts()[static_cast<size_t>(step)]);
    sim.received.clear();
    services.log.clear();
    const TCancelAtRequest cancel(sim, *link, 0);
    const TAutoTransferOutcome out = Run(Only({step, TStep::TotalPage}));
    EXPECT_TRUE(cancel.Pressed());
    ASSERT_FALSE(sim.received.empty());
    EXPECT_EQ(sim.received.front().command, 0x6F);
    EXPECT_TRUE(cancel.After().empty()) << RequestTexts(cancel.After()).join(" ").toStdString();
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.boardsServed, 0);
    EXPECT_FALSE(link->CancelRequested());
  }
}

// After the firmware step has closed the link, the next step reaches the board on every link
// kind; a UDP board gets 2 s more of pause after its firmware.
TEST_F(AutoTransferTest, TheStepAfterTheFirmwareReachesSerialAndUdpBoards) {
  for (const int kind : {ckUdp, ckSerialPort}) {
    SCOPED_TRACE(kind);
    TBoardSim board;
    if (kind == ckUdp) {
      ASSERT_TRUE(board.ListenUdp());
      link->settings.Main_SRC_PORT = FreeUdpPort();
      link->settings.Main_DSP_PORT = board.UdpPort();
    } else {
      ASSERT_TRUE(board.OpenPseudoTerminal());
      link->settings.PortUse1 = board.SerialPath();
    }
    link->settings.ComKind = static_cast<quint8>(kind);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Run(Only({TStep::FirmwareUpgrade, TStep::ScreenSize})).stopped);
    if (kind == ckUdp) {
      EXPECT_GE(clock.elapsed(), 1900);
    }
    EXPECT_EQ(CommandRuns(board), (std::vector<int>{0x9F, 0x40}));
    board.CloseAll();
  }
}

}  // namespace
