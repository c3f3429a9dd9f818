// What replies store: versions, file lists, fetched files, the parameter block; and param000.set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/BoardData.h"
#include "link/BoardParams.h"
#include "link/DeviceText.h"
#include "link/Frames.h"
#include "link/LinkTestUtil.h"
#include "link/ReplyParser.h"
#include "platform/EventWait.h"
#include "support/Faults.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

class BoardDataTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir(folder_).mkpath("KELM");
    QDir(folder_).mkpath("Memory/Write");
    board.paramFilePath = PathOf("Memory/Write/param000.set");
    parser.SetHandler(&board);
    TParserOptions o;
    o.crcCheck = false;
    parser.SetOptions(o);
  }
  void Reply(uint8_t command, const std::vector<uint8_t>& data) {
    TFrameLayout layout;
    layout.crc = command == 0x9F;  // firmware replies always carry a CRC
    parser.ProcessReceivedBytes(BuildFrame(layout, 0, command, data).bytes);
  }
  static std::vector<uint8_t> Text(uint8_t first, const std::string& text, size_t size) {
    std::vector<uint8_t> d = {first};
    d.insert(d.end(), text.begin(), text.end());
    d.resize(size, 0);
    return d;
  }

  TTestServices services;
  TBoardData board{services};
  TReplyFlags flags;
  std::string text;
  TReplyParser parser{flags, text};
};

std::vector<uint8_t> FileListPage(int total, const std::vector<std::pair<QString, uint32_t>>& entries) {
  std::vector<uint8_t> d = {static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(entries.size())};
  for (const auto& [name, size] : entries) {
    d.insert(d.end(), {0, 0, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16), 0});
    const TDeviceText t = ToDeviceText(name);
    d.insert(d.end(), t.begin(), t.end());
  }
  d.insert(d.end(), {0, 0});
  return d;
}

std::vector<uint8_t> FetchBlock(uint32_t index, const QByteArray& bytes, int announced = -1) {
  const uint16_t length = static_cast<uint16_t>(announced >= 0 ? announced : bytes.size());
  std::vector<uint8_t> d = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index >> 16),
                            static_cast<uint8_t>(index >> 24), static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  d.insert(d.end(), bytes.begin(), bytes.end());
  return d;
}

}  // namespace

TEST_F(BoardDataTest, LongSpecReplySetsVersionDepthAndLowersTheWindow) {
  board.ImageSendingBlockCount = 8;
  board.WindowBlockCount = 8;
  Reply('k', {0xF1, 8, 0x06, 0x24, 1, 4});
  EXPECT_FLOAT_EQ(board.FirmwareVersion_, 6.24f);
  EXPECT_EQ(board.BoardReportedDepth, 8);
  EXPECT_EQ(board.UseSD, 1);
  EXPECT_EQ(board.SpecReplyReceived, 1);
  EXPECT_EQ(board.WindowBlockCount, 4);
  EXPECT_EQ(board.ImageSendingBlockCount, 8);  // the setting keeps its value
  Reply('k', {0xF1, 8, 0x06, 0x24, 1, 16});
  EXPECT_EQ(board.WindowBlockCount, 4);
  // Version digits above 9 are no number: the last version stays.
  Reply('k', {0xF1, 8, 0x0A, 0x1B, 0, 16});
  EXPECT_FLOAT_EQ(board.FirmwareVersion_, 6.24f);
}

TEST_F(BoardDataTest, TextSpecAndVersionRepliesSplitTheirTexts) {
  QString about;
  QObject::connect(&board.events, &TBoardEvents::aboutText, [&](const QString& t) { about = t; });
  QString caption;
  QObject::connect(&board.events, &TBoardEvents::versionCaption, [&](const QString& t) { caption = t; });
  Reply('k', Text(24, "[KELM-H]-02x12  V6.30 2024-01-01 xxxxxxxxxx", 72));
  // The model text ends 6 characters after the first "-"; the version text loses its last 11.
  EXPECT_EQ(board.VerInfo1, "[KELM-H]-02x");
  EXPECT_EQ(board.VerInfo2, "12  V6.30 2024-01-01");
  EXPECT_FLOAT_EQ(board.FirmwareVersion_, 6.3f);
  EXPECT_EQ(board.BoardReportedDepth, 24);
  EXPECT_TRUE(about.startsWith("[KELM-H]-02x12"));
  EXPECT_EQ(caption, "PanelName9 - [KELM-H]-02x12  V6.30 2024-01-01, BPP:24Bit");

  Reply('o', Text(0xF1, "KELM-G_02x12 V6.55\rbuilt", 40));
  EXPECT_EQ(board.VerInfo1, "KELM-G_02x12");
  EXPECT_EQ(board.VerInfo2, "V6.55 built");
  EXPECT_FLOAT_EQ(board.FirmwareVersion_, 6.55f);
  EXPECT_EQ(about, "KELM-G_02x12 V6.55\rbuilt");

  // A version text without a carriage return gets its blank in front, so the panel still parts
  // the model from the version.
  Reply('o', Text(0xF1, "KELM-H_02x12 ML V06.60", 40));
  EXPECT_EQ(board.VerInfo2, " ML V06.60");
  EXPECT_FLOAT_EQ(board.FirmwareVersion_, 6.6f);
  EXPECT_TRUE(caption.startsWith("PanelName9 - KELM-H_02x12 ML V06.60, BPP:")) << caption.toStdString();
}

TEST_F(BoardDataTest, ShortSpecReplyShowsTheBoxAndCountsAsNoReply) {
  Reply('k', {0x00});
  EXPECT_FALSE(flags.replyReceived);
  platform::PumpFor(0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nMessage95\r\n\r\nMessage96\r\n");
  EXPECT_EQ(services.boxes[0].colour, clRed);
}

TEST_F(BoardDataTest, FileListPagesFillTheirSlotsAndNoMore) {
  std::vector<std::pair<QString, uint32_t>> first, second;
  for (int i = 0; i < 13; ++i) first.push_back({QString("f%1.frm").arg(i), 100u + i});
  for (int i = 13; i < 20; ++i) second.push_back({QString("f%1.frm").arg(i), 100u + i});
  board.BoardFileIndex = 0;
  Reply('b', FileListPage(20, first));
  board.BoardFileIndex = 1;
  Reply('b', FileListPage(20, second));
  EXPECT_EQ(board.BoardFileCount, 20);
  EXPECT_EQ(board.BoardFileCursor, 20);
  EXPECT_EQ(board.BoardFileNames[13], "f13.frm");
  EXPECT_EQ(board.BoardFileNames[19], "f19.frm");
  EXPECT_EQ(board.BoardFileSizes[19], 119u);
  // Page 19 holds slots 247..255 only; page 20 has no room at all.
  board.BoardFileIndex = 19;
  Reply('b', FileListPage(300, first));
  EXPECT_EQ(board.BoardFileNames[255], "f8.frm");
  board.BoardFileIndex = 20;
  Reply('b', FileListPage(300, first));
  EXPECT_EQ(board.BoardFileCursor, 20 + 9);
}

// A fetch reply writes no file: its block is kept, as the board numbered it, for the fetch that
// asked for it to judge. Its bytes are what its length says, but never more than it carries or
// a block holds.
TEST_F(BoardDataTest, AFetchReplyKeepsItsBlockForTheFetch) {
  board.BoardFileNames[3] = "movie.frm";
  board.BoardFileIndex = 3;
  QByteArray whole(2500, 0);
  for (int i = 0; i < whole.size(); ++i) whole[i] = static_cast<char>(i * 13);
  struct TCase { uint32_t index; QByteArray carried; int announced; QByteArray kept; };
  for (const TCase& c : {TCase{0, whole.left(1024), -1, whole.left(1024)},
                         TCase{2, whole.mid(2048), -1, whole.mid(2048)},
                         TCase{60000, whole.left(1024), -1, whole.left(1024)},
                         TCase{2, whole.mid(2048, 10), 1024, whole.mid(2048, 10)},
                         TCase{1, whole.left(1030), 1030, whole.left(1024)},
                         TCase{1, whole.left(1024), 100, whole.left(100)}}) {
    board.FetchedBlock = {};
    Reply('c', FetchBlock(c.index, c.carried, c.announced));
    EXPECT_TRUE(board.FetchedBlock.came) << c.index;
    EXPECT_EQ(board.FetchedBlock.index, c.index);
    EXPECT_EQ(board.FetchedBlock.bytes, c.kept) << c.index;
    EXPECT_EQ(board.BoardFileCursor, static_cast<int>(c.index));
    EXPECT_EQ(board.BoardFileCount, 0);
  }
  EXPECT_TRUE(QDir(PathOf("KELM")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(BoardDataTest, ParameterBlockReplyStoresOnlyIntoAnExistingFile) {
  std::vector<uint8_t> block(510);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  Reply('e', block);
  EXPECT_EQ(board.BoardParams.bytes[509], static_cast<uint8_t>(509));
  EXPECT_FALSE(QFile::exists(board.paramFilePath));  // never created by a reply
  EXPECT_TRUE(services.Logged("param000.set store"));
  WriteFile("Memory/Write/param000.set", QByteArray(510, 'z'));
  Reply('e', block);
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), QByteArray(reinterpret_cast<const char*>(block.data()), 510));
  // A short block is not taken.
  Reply('e', {1, 2, 3});
  EXPECT_EQ(board.BoardParams.bytes[0], 0);
  EXPECT_TRUE(services.Logged("short parameter block"));
}

TEST_F(BoardDataTest, ClockFirmwareRefusalAndScreenLimit) {
  QString clock;
  QObject::connect(&board.events, &TBoardEvents::clock, [&](const QString& t) { clock = t; });
  Reply('f', {0x26, 0x10, 0x14, 0x03, 0x09, 0x30, 0x05});
  EXPECT_EQ(clock, "26-10-14 (FormOnOffTimecbDateItem3) 09:30:05");
  Reply('f', {0x26, 0x10, 0x18, 0x00, 0x09, 0x30, 0x05});  // weekday 0 is Sunday as 7 is
  EXPECT_EQ(clock, "26-10-18 (FormOnOffTimecbDateItem7) 09:30:05");

  board.FirmwareVersion_ = 6.2f;
  Reply(0x9F, {0x01});
  EXPECT_FALSE(flags.cancels.Cancelled());
  board.FirmwareVersion_ = 6.1f;
  Reply(0x9F, {0x01});
  EXPECT_TRUE(flags.cancels.Cancelled());
  EXPECT_TRUE(flags.cancels.ByOperator());  // for good: no resend takes it back

  // A limit reply is compared with the size its frame asked for: 2 x 12 fits a 4 x 16 board,
  // 2 x 20 does not.
  const std::vector<uint8_t> fits = {24, 2, 12, 0, 1, 0xF1}, tooWide = {24, 2, 20, 0, 1, 0xF1};
  board.NoteRequest(0x40, fits);
  Reply(0x40, {0xF1, 4, 16});
  platform::PumpFor(0);
  EXPECT_EQ(services.boxes.size(), 1u);  // the refusal only
  board.NoteRequest(0x40, tooWide);
  Reply(0x40, {0xF1, 4, 16});
  platform::PumpFor(0);
  EXPECT_EQ(services.boxes.size(), 2u);  // the refusal and the limit
}

TEST_F(BoardDataTest, ShowStatusFollowsTheBoardViewOnlyWhileItIsDown) {
  std::vector<int> sent;
  int stopIndex = 0;
  board.previewStopIndex = &stopIndex;
  QObject::connect(&board.events, &TBoardEvents::showStatus, [&](int index) { sent.push_back(index); });
  Reply('a', {5, 0, 16, 1, 33});
  EXPECT_EQ(board.BoardShowStatus[4], 33);
  EXPECT_TRUE(sent.empty());
  board.followShowStatus = true;
  Reply('a', {7});
  EXPECT_EQ(stopIndex, 7);
  EXPECT_EQ(board.BoardShowStatus[4], 0);  // bytes the reply does not carry are 0
  EXPECT_EQ(sent, (std::vector<int>{7}));
}

// ---- param000.set

class BoardParamsTest : public TProgramFolderTest {
 protected:
  TTestServices services;
};

TEST_F(BoardParamsTest, BuiltBlockHasTheSettingsAtTheirOffsets) {
  struct TCase { QString text; uint8_t byte; };
  for (const TCase& c : {TCase{"0", 0x24}, TCase{"7", 0x07}, TCase{"19", 0x19}, TCase{"x", 0x06}, TCase{"7  ", 0x07}})
    EXPECT_EQ(BrightnessHourByte(c.text, 0x06), c.byte) << c.text.toStdString();
  EXPECT_EQ(PercentByte(50), 127);
  EXPECT_EQ(PercentByte(100), 255);
  EXPECT_EQ(PercentByte(0), 0);

  TBoardParamSettings s;
  s.KELMType2 = 3;
  s.ModuleWidth = 6;
  s.ModuleHeight = 2;
  s.Bright = {50, 100, 0, 20};
  s.btTime = {"0", "7", "x", "22"};
  s.DDayYear = 2025;
  s.DDayMonth = 12;
  s.DDayDay = 3;
  s.StartTime = QTime(7, 30);
  s.EndTime = QTime(23, 5);
  s.PowerOffDays = 0x41;
  s.ledModule = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0};
  TBoardParams p;
  p.bytes.fill(0xEE);  // kept bytes stay as they were
  BuildBoardParams(p, s);
  const auto& b = p.bytes;
  EXPECT_EQ(HexOf(std::span(b).first(3)), "03 06 02");
  EXPECT_EQ(HexOf(std::span(b).subspan(7, 8)), "7F FF 00 33 24 07 18 22");
  EXPECT_EQ(HexOf(std::span(b).subspan(70, 8)), "41 07 30 23 05 25 12 03");
  EXPECT_EQ(HexOf(std::span(b).subspan(33, 6)), "00 22 33 44 55 66");  // not a KELM-G board: the scan number
  EXPECT_EQ(b[3], 0xEE);
  EXPECT_EQ(b[46], 0);
  EXPECT_EQ(b[509], 0);
  s.VerInfo1 = "[KELM-G]-02";
  BuildBoardParams(p, s);
  EXPECT_EQ(b[34], 0x11);  // a KELM-G controller takes the type code, also in a block for a drive
}

TEST_F(BoardParamsTest, ModesReadBuildAndStoreAndReportFailures) {
  const QString path = PathOf("param000.set");
  TBoardParams p;
  TBoardParamSettings s;
  EXPECT_FALSE(BoardParamFile(path, TParamFileMode::Read, p, s, services));
  EXPECT_FALSE(BoardParamFile(path, TParamFileMode::Store, p, s, services));
  EXPECT_FALSE(QFile::exists(path));  // store never creates the file
  EXPECT_TRUE(services.Logged("param000.set read [FAIL]"));
  EXPECT_TRUE(BoardParamFile(path, TParamFileMode::Build, p, s, services));
  EXPECT_EQ(ReadFile("param000.set").size(), 510);
  EXPECT_EQ(static_cast<uint8_t>(ReadFile("param000.set")[1]), 6);

  // A shorter file fills only its length; store keeps what follows the block.
  WriteFile("param000.set", "abc");
  TBoardParams q;
  q.bytes.fill(9);
  EXPECT_TRUE(BoardParamFile(path, TParamFileMode::Read, q, s, services));
  EXPECT_EQ(HexOf(std::span(q.bytes).first(4)), "61 62 63 09");
  WriteFile("param000.set", QByteArray(520, 'x'));
  EXPECT_TRUE(BoardParamFile(path, TParamFileMode::Store, q, s, services));
  const QByteArray stored = ReadFile("param000.set");
  EXPECT_EQ(stored.size(), 520);
  EXPECT_EQ(stored.left(3), "abc");
  EXPECT_EQ(stored.right(10), QByteArray(10, 'x'));

  // A folder that cannot be written: the failure is reported, the old file stays.
  services.log.clear();
  EXPECT_FALSE(BoardParamFile(PathOf("missing/param000.set"), TParamFileMode::Build, q, s, services));
  EXPECT_TRUE(services.Logged("write [FAIL]"));
}

// A store keeps what follows the block, so it reads the file whole: one far larger than a
// parameter file (1 GiB, a hole taking no room) is refused from its size with the reason, and
// neither read nor written.
TEST_F(BoardParamsTest, AStoreOverAFileTooLargeIsRefusedFromItsSize) {
  const QString path = PathOf("param000.set");
  if (!MakeSparseFile(path, qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  TBoardParams p;
  TBoardParamSettings s;
  const qint64 before = BytesReadSoFar();
  EXPECT_FALSE(BoardParamFile(path, TParamFileMode::Store, p, s, services));
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read whole";
  EXPECT_TRUE(services.LoggedIn("param000.set", clRed));
  EXPECT_TRUE(services.LoggedIn("1073741824", clRed));
  EXPECT_EQ(QFileInfo(path).size(), qint64(1) << 30);
}

// The block holds raw board bytes, so any file reads: its first 510 bytes over a zeroed block,
// the rest left zero, and the file itself untouched. A folder in its place is a reported failure.
TEST_F(BoardParamsTest, AnyFileReadsIntoTheBlockAndStaysAsItWas) {
  const QString path = PathOf("param000.set");
  TBoardParamSettings s;
  for (const TGarbageCase& c : GarbageInputs()) {
    WriteFile("param000.set", c.Bytes);
    TBoardParams p;
    EXPECT_TRUE(BoardParamFile(path, TParamFileMode::Read, p, s, services)) << c.Name.toStdString();
    const QByteArray read(reinterpret_cast<const char*>(p.bytes.data()), TBoardParams::kSize);
    const QByteArray head = c.Bytes.left(TBoardParams::kSize);
    EXPECT_EQ(read, head + QByteArray(TBoardParams::kSize - head.size(), 0)) << c.Name.toStdString();
    EXPECT_EQ(ReadFile("param000.set"), c.Bytes) << c.Name.toStdString();
  }
  ASSERT_TRUE(QDir().mkpath(PathOf("folder.set")));
  TBoardParams p;
  EXPECT_FALSE(BoardParamFile(PathOf("folder.set"), TParamFileMode::Read, p, s, services));
  EXPECT_TRUE(services.Logged("param000.set read [FAIL]"));
}

TEST_F(BoardDataTest, OpenWindowsShowWhatTheirRepliesCarry) {
  std::map<std::string, QString> shown;
  TBoardEvents& e = board.events;
  QObject::connect(&e, &TBoardEvents::temperature, [&](const QString& t) { shown["temp"] = t; });
  QObject::connect(&e, &TBoardEvents::temperatureCorrection, [&](const QString& t) { shown["correction"] = t; });
  QObject::connect(&e, &TBoardEvents::fanTemperatures, [&](const QString& on, const QString& off) {
    shown["on"] = on;
    shown["off"] = off;
  });
  QObject::connect(&e, &TBoardEvents::macAddress,
                   [&](int lan, const QString& mac) { shown["mac"] = QString::number(lan) + " " + mac; });
  QObject::connect(&e, &TBoardEvents::lightValues, [&](int a, int b) { shown["cds"] = QString("%1/%2").arg(a).arg(b); });
  QObject::connect(&e, &TBoardEvents::lanSettings, [&](const TLanSettingsReply& s) {
    shown["lan"] = QStringList{s.mac, s.ip, s.subnetMask, s.gateway, QString::number(s.port), QString::number(s.comModeItem),
                               s.serverIp, QString::number(s.serverPort)}.join('|');
  });
  auto ascii = [](uint8_t first, const std::string& text) {
    std::vector<uint8_t> d = {first};
    d.insert(d.end(), text.begin(), text.end());
    return d;
  };
  Reply(0x83, ascii(0, " 23.5"));
  Reply(0x84, ascii(0, "+15"));
  Reply(0x85, ascii(0, "3010"));
  Reply(0x87, ascii('1', "001122AABBCC"));
  Reply(0x69, {0, 17, 200});
  std::string record(120, ' ');
  auto put = [&](size_t at, const std::string& v) { record.replace(at, v.size(), v); };
  put(6, "00:11:22:AA:BB:CC");
  put(25, "192.168.000.010");
  put(42, "255.255.255.000");
  put(59, "192.168.000.001");
  put(76, "05000");
  put(83, "31");
  put(87, "010.000.000.002");
  put(104, "07000");
  Reply(0x86, std::vector<uint8_t>(record.begin(), record.end()));
  EXPECT_EQ(shown["temp"], " 23.5 'C");
  EXPECT_EQ(shown["correction"], "+1.5");
  EXPECT_EQ(shown["on"], "30 'C");
  EXPECT_EQ(shown["off"], "10 'C");
  EXPECT_EQ(shown["mac"], "1 00 : 11 : 22 : AA : BB : CC");
  EXPECT_EQ(shown["cds"], "17/200");
  EXPECT_EQ(shown["lan"], "00:11:22:AA:BB:CC|192.168.0.10|255.255.255.0|192.168.0.1|5000|1|10.0.0.2|7000");
  // 0x8E: the other-settings window's label, or the item index when it is closed.
  Reply(0x8E, {0x01, 0, 0, 0});
  EXPECT_EQ(board.CurrentItemIndex, 1);
  {
    // The window's label as context: once it closes, 0x8E is the item index again.
    QString crc;
    QObject window;
    QObject::connect(&e, &TBoardEvents::crcChecked, &window, [&](const QString& t) { crc = t; });
    Reply(0x8E, {0x02, 0, 0, 0});
    EXPECT_EQ(crc, "FormEtcSetingItem1");
    EXPECT_EQ(board.CurrentItemIndex, 1);
  }
  Reply(0x8E, {0x03, 0, 0, 0});
  EXPECT_EQ(board.CurrentItemIndex, 3);
}
