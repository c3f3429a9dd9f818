// Firmware images: their information block, the image patched for a transfer and for a drive,
// the version check and the upgrade to simulated boards.
#include <QDir>

#include "BoardSimUpload.h"
#include "TransferTestSupport.h"
#include "support/KoreanTexts.h"
#include "link/BoardLink.h"
#include "platform/EventWait.h"
#include "support/Faults.h"
#include "transfer/FirmwareTransfer.h"
#include "support/Faults.h"

namespace {

// An image of size bytes whose bytes tell their place, with the family word where asked.
QByteArray Image(int size, bool at516, bool at260, const QByteArray& model = "KELM-H 6.52", quint8 version = 7) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + 5) & 0xFF);
  auto put = [&](int base, const QByteArray& text) {
    bytes[base + 3] = static_cast<char>(version);
    QByteArray field = text.left(17);
    field.append(17 - field.size(), '\0');
    bytes.replace(base + 4, 17, field);
    bytes.replace(base + 21, 27, QByteArray("Board firmware").leftJustified(27, '\0'));
  };
  if (at260) put(256, model);
  if (at516) put(512, model);
  bytes.truncate(size);
  return bytes;
}

class FirmwareTransferTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    services.texts["Message30"] = "Upload Data";
    image = Image(2049 + 1024, true, false);
    WriteFile("Firmware/board.bin", image);
    transfer.LastFirmwarePathFile = PathOf("Firmware/board.bin");
  }
  // What a board should hold: the image with its block count at 512, in blocks of blockSize.
  QByteArray Patched(int blockSize) const {
    QByteArray p = image;
    const int n = (image.size() + blockSize - 1) / blockSize;
    p[512] = static_cast<char>(n & 0xFF);
    p[513] = static_cast<char>(n >> 8);
    return p;
  }
  TFirmwareOutcome Upgrade() { return TFirmwareTransfer(Context()).Upgrade(comboIndex, comboText); }
  QByteArray image;
};

TEST_F(FirmwareTransferTest, TheInformationBlockIsFoundByTheFamilyWord) {
  struct TCase { bool at516, at260; int layout, base; };
  for (const TCase& c : {TCase{true, true, 2, 512}, TCase{false, true, 0, 256}, TCase{false, false, 1, 512},
                         TCase{true, false, 2, 512}}) {
    const TFirmwareInfo info = ReadFirmwareInfo(Image(1024, c.at516, c.at260));
    EXPECT_EQ(info.layout, c.layout) << c.at516 << c.at260;
    EXPECT_EQ(info.base, c.base) << c.at516 << c.at260;
    EXPECT_EQ(FirmwareCountOffset(info.layout), c.layout == 0 ? 256 : 512);
    EXPECT_TRUE(info.complete);
  }
  EXPECT_FALSE(ReadFirmwareInfo(Image(300, false, true)).complete);  // 256 + 48 bytes are needed
  EXPECT_TRUE(ReadFirmwareInfo(Image(304, false, true)).complete);
}

TEST_F(FirmwareTransferTest, TheFileInformationTakesTwoLines) {
  struct TCase { QByteArray model; quint8 version; QString text; };
  for (const TCase& c : {TCase{"KELM-H V6.52", 7, "<007> KELM-H \r\nV6.52Board firmware"},
                         TCase{"KELM-H", 12, "\r\n<012> KELM-HBoard firmware"},
                         TCase{"KELM-ABCDEFGHIJKLMNOP", 255, "\r\n<255> KELM-ABCDEFGHIJKLBoard firmware"}})
    EXPECT_EQ(FirmwareInfoText(ReadFirmwareInfo(Image(1024, true, false, c.model, c.version))), c.text) << c.model.data();
}

TEST_F(FirmwareTransferTest, AnImageGetsItsBlockCountAndIsRefusedWhenItCannotBeSent) {
  TFirmwareImage loaded;
  ASSERT_EQ(LoadFirmwareImage(transfer.LastFirmwarePathFile, 1024, &loaded), TFirmwareImageError::None);
  EXPECT_EQ(loaded.blockCount, 4);
  EXPECT_EQ(loaded.bytes, Patched(1024));
  WriteFile("Firmware/layout0.bin", Image(1025, false, true));
  ASSERT_EQ(LoadFirmwareImage(PathOf("Firmware/layout0.bin"), 512, &loaded), TFirmwareImageError::None);
  EXPECT_EQ(loaded.blockCount, 3);
  EXPECT_EQ(loaded.bytes.mid(256, 2), QByteArray::fromHex("0300"));
  EXPECT_EQ(loaded.bytes.mid(512, 2), Image(1025, false, true).mid(512, 2));  // the other place untouched

  WriteFile("Firmware/short.bin", Image(400, false, false));
  WriteFile("Firmware/empty.bin", QByteArray());
  WriteFile("Firmware/huge.bin", Image(70000, true, false));
  struct TCase { QString path; int blockSize; TFirmwareImageError error; };
  for (const TCase& c : {TCase{PathOf("Firmware/short.bin"), 1024, TFirmwareImageError::TooShort},
                         TCase{PathOf("Firmware/empty.bin"), 1024, TFirmwareImageError::Unreadable},
                         TCase{PathOf("Firmware/none.bin"), 1024, TFirmwareImageError::Missing},
                         TCase{PathOf("Firmware/huge.bin"), 1, TFirmwareImageError::TooManyBlocks}})
    EXPECT_EQ(LoadFirmwareImage(c.path, c.blockSize, &loaded), c.error) << c.path.toStdString();
}

// A file of more blocks than a transfer counts (1 GiB here) is refused by its size: it is not
// read into memory first.
TEST_F(FirmwareTransferTest, AnImageTooLargeIsRefusedBeforeItIsRead) {
  const QString path = PathOf("Firmware/huge.bin");
  if (!MakeSparseFile(path, qint64(1) << 30)) GTEST_SKIP() << "no sparse file here";
  const qint64 before = BytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "the system does not count the bytes read";
  TFirmwareImage loaded;
  EXPECT_EQ(LoadFirmwareImage(path, 1024, &loaded), TFirmwareImageError::TooManyBlocks);
  EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the refused image was read";
  EXPECT_TRUE(loaded.bytes.isEmpty());
}

TEST_F(FirmwareTransferTest, TheDriveFileIsPaddedToWholeBlocksWithItsTrailer) {
  struct TCase { int size; int blocks; };
  for (const TCase& c : {TCase{1024, 1}, TCase{1025, 2}, TCase{2049, 3}}) {
    WriteFile("Firmware/d.bin", Image(c.size, true, false));
    TFirmwareImage loaded;
    ASSERT_EQ(LoadFirmwareImage(PathOf("Firmware/d.bin"), 1024, &loaded), TFirmwareImageError::None);
    const QByteArray file = DriveFirmwareFile(loaded);
    EXPECT_EQ(file.size(), (c.blocks + 1) * 1024) << c.size;
    EXPECT_EQ(file.left(c.size), loaded.bytes) << c.size;
    EXPECT_EQ(file.mid(512, 2), QByteArray(1, char(c.blocks)) + QByteArray(1, '\0')) << c.size;
    EXPECT_EQ(file.mid(c.size, c.blocks * 1024 - c.size), QByteArray(c.blocks * 1024 - c.size, '\0')) << c.size;
    EXPECT_EQ(file.mid(c.blocks * 1024), QByteArray("KELM RX OK") + QByteArray(1014, '\0')) << c.size;
  }
}

TEST_F(FirmwareTransferTest, TheSingleBoardGetsEveryBlockInFullLength) {
  for (const int packetKind : {1, 0}) {
    settings.PacketKind = packetKind;
    sim.received.clear();
    sim.files.clear();
    const TFirmwareOutcome outcome = Upgrade();
    const int m = packetKind == 0 ? 512 : 1024;
    const int n = (image.size() + m - 1) / m;
    EXPECT_EQ(outcome.boardsUpgraded, 1);
    EXPECT_EQ(StoredPrefix(sim, "firmware", image.size()), Patched(m)) << packetKind;
    const std::vector<TSimRequest> blocks = RequestsOf(sim, 0x9F);
    ASSERT_EQ(static_cast<int>(blocks.size()), n);
    for (const TSimRequest& r : blocks) {
      EXPECT_EQ(r.data.size(), size_t(m + 4));
      EXPECT_EQ(r.data[0], n);  // the count in every block
      EXPECT_TRUE(r.hadCrc);
    }
    // The start payload never asks for compression.
    ASSERT_EQ(RequestsOf(sim, 0x6B).size(), 1u);
    EXPECT_EQ(RequestsOf(sim, 0x6B)[0].data[4], 'N');
  }
  EXPECT_TRUE(services.Logged("board.bin Upload Data [OK]"));
  ExpectNoBoxes();
}

// Block 2 refused once with a failure result (a firmware reply of two data bytes), then taken.
void RefuseOnce(TBoardSim& board) {
  const TSimHandler inner = BoardSimCommandTable().at(0x9F);
  auto left = std::make_shared<int>(1);
  board.SetHandler(0x9F, [inner, left](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (SimBlockIndex(r) != 2 || *left == 0) return inner(s, r);
    --*left;
    return TSimReply{r.command, {0x40, 0x00}};
  });
}

TEST_F(FirmwareTransferTest, ASpoiledOrRefusedBlockIsSentAgainNeverSkipped) {
  for (int fault = 0; fault < 3; ++fault) {
    sim.received.clear();
    sim.files.clear();
    if (fault == 2) RefuseOnce(sim);
    else InjectBlockFault(sim, 0x9F, 2, fault == 0 ? TSimBlockFault::WrongCrc : TSimBlockFault::Silent, 1);
    EXPECT_EQ(Upgrade().boardsUpgraded, 1) << fault;
    int second = 0;
    for (const TSimRequest& r : RequestsOf(sim, 0x9F)) second += SimBlockIndex(r) == 2;
    EXPECT_EQ(second, 2) << fault;
    EXPECT_EQ(StoredPrefix(sim, "firmware", image.size()), Patched(1024)) << fault;
  }
  EXPECT_TRUE(services.Logged("LogMessage69 1"));
}

TEST_F(FirmwareTransferTest, ASilentBoardFailsAfterItsTriesAndTheEndSaysSo) {
  settings.SvrCommRepeat = 3;
  InjectBlockFault(sim, 0x9F, 1, TSimBlockFault::Silent, -1);
  const TFirmwareOutcome outcome = Upgrade();
  EXPECT_EQ(outcome.boardsFailed, 1);
  int first = 0, later = 0;
  for (const TSimRequest& r : RequestsOf(sim, 0x9F)) {
    first += SimBlockIndex(r) == 1;
    later += SimBlockIndex(r) > 1;
  }
  EXPECT_EQ(first, 3);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(services.Logged("board.bin Upload Data [FAIL]"));
  EXPECT_TRUE(services.Logged("0 of 1 boards upgraded"));
}

TEST_F(FirmwareTransferTest, AGroupWithASilentBoardAndEachBoardsOwnTries) {
  UseGroup(3);
  Board(1).config.silent = true;
  settings.SvrCommRepeat = 2;
  // Board 3 loses block 0 once: its tries are its own, not what board 2 used up.
  InjectBlockFault(Board(2), 0x9F, 0, TSimBlockFault::Silent, 1);
  const TFirmwareOutcome outcome = Upgrade();
  EXPECT_EQ(outcome.boardsUpgraded, 2);
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_EQ(StoredPrefix(Board(0), "firmware", image.size()), Patched(1024));
  EXPECT_EQ(StoredPrefix(Board(2), "firmware", image.size()), Patched(1024));
  EXPECT_EQ(Board(1).Received(0x9F), 0);
  EXPECT_TRUE(services.Logged("2 of 3 boards upgraded"));
  EXPECT_TRUE(services.boxes.empty());
}

// A sign whose link never opens is still one of the boards the walk was to serve: the end counts
// it, in red.
TEST_F(FirmwareTransferTest, TheEndCountsASignThatWasNeverReached) {
  UseGroup(3);
  Board(1).CloseAll();  // nobody listens on its port any more
  const TFirmwareOutcome outcome = Upgrade();
  EXPECT_EQ(outcome.boardsUpgraded, 2);
  EXPECT_EQ(StoredPrefix(Board(2), "firmware", image.size()), Patched(1024));
  const auto end = std::find_if(services.log.begin(), services.log.end(),
                                [](const TLoggedLine& l) { return l.message.contains("boards upgraded"); });
  ASSERT_NE(end, services.log.end());
  EXPECT_EQ(end->message, "board.bin Upload Data : 2 of 3 boards upgraded");
  EXPECT_EQ(end->colour, clRed);
}

TEST_F(FirmwareTransferTest, CancelEndsTheWalkAndAKelmGBoardShowsAgain) {
  UseGroup(2);
  sim.config.specTextForm = true;
  sim.config.specText = "[KELM-G]-02x12  V6.52 2024-01-01";
  sim.SetHandler(0x9F, [this](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (SimBlockIndex(r) == 1) link->CancelByOperator();
    return s.Ack(r);
  });
  const TFirmwareOutcome outcome = Upgrade();
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(sim.Received(0x9F), 2);
  ASSERT_EQ(RequestsOf(sim, 0x45).size(), 1u);
  EXPECT_EQ(RequestsOf(sim, 0x45)[0].data, std::vector<uint8_t>{1});
  EXPECT_TRUE(Board(1).received.empty());
  EXPECT_FALSE(link->CancelRequested());
  // The log says what the cancel cut short and which boards are left without it.
  EXPECT_TRUE(services.LoggedIn("board.bin Upload Data : cancelled [FAIL], not served : Board1, Board2", clRed));
  EXPECT_TRUE(services.LoggedIn("board.bin Upload Data : 0 of 2 boards upgraded", clRed));
}

// A Cancel at every request the middle board of a group of three receives, a KELM-G board that
// stops its display for the image: after a Cancel in the image it gets nothing but its restart
// (nothing after a Cancel in its spec request), the last board gets nothing, no open fails, the
// cancel is said once in red and the end counts the one board upgraded.
TEST_F(FirmwareTransferTest, ACancelAtAnyRequestOfAGroupsBoardEndsTheUpgradeAsCancelled) {
  UseGroup(3);
  Board(1).config.specTextForm = true;
  SetSimModel(Board(1).config, "KELM-G");
  TFirmwareOutcome outcome;
  CancelAtEveryRequest({&Board(0), &Board(1), &Board(2)}, Board(1), *link, services, [&] { outcome = Upgrade(); },
                       [&](const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel) {
                         EXPECT_EQ(RequestTexts(cancel.After()).join(", ").toStdString(),
                                   AllowedAfterCancel(whole, at, FirstRequest(whole, 0x9F)).join(", ").toStdString());
                         EXPECT_TRUE(Board(2).received.empty());
                         EXPECT_TRUE(outcome.cancelled);
                         EXPECT_EQ(outcome.boardsUpgraded, 1);
                         EXPECT_TRUE(CancelledWalkLogged(services,
                                                         "board.bin Upload Data : cancelled [FAIL], not served : Board2, Board3",
                                                         "board.bin Upload Data : 1 of 3 boards upgraded"));
                       });
}

// A KELM-G board stops its display for the image: one whose block used up its tries (block 0 or a
// later one) shows again, its restart logged, and the next board of a group is upgraded in full.
TEST_F(FirmwareTransferTest, AKelmGBoardThatUsedUpItsTriesShowsAgain) {
  struct TCase { bool group; uint32_t silentBlock; };
  for (const TCase c : {TCase{false, 0}, TCase{false, 2}, TCase{true, 1}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << ", block " << c.silentBlock);
    services.log.clear();
    settings.SvrCommRepeat = 3;
    if (c.group) UseGroup(2);
    sim.config.specTextForm = true;  // the spec reply that names the model
    SetSimModel(sim.config, "KELM-G");
    sim.received.clear();
    InjectBlockFault(sim, 0x9F, c.silentBlock, TSimBlockFault::Silent, -1);
    const TFirmwareOutcome outcome = Upgrade();
    int tries = 0;
    for (const TSimRequest& r : RequestsOf(sim, 0x9F)) tries += SimBlockIndex(r) == c.silentBlock;
    EXPECT_EQ(tries, 3);
    const std::vector<TSimRequest> display = RequestsOf(sim, 0x45);
    ASSERT_EQ(display.size(), 1u);
    EXPECT_EQ(display[0].data, std::vector<uint8_t>{1});
    EXPECT_TRUE(services.Logged("LogMessage46 LogMessage45OK]"));
    EXPECT_FALSE(services.Logged("LogMessage46 LogMessage45FAIL]"));
    EXPECT_FALSE(link->CancelRequested());
    EXPECT_EQ(outcome.boardsFailed, 1);
    EXPECT_EQ(outcome.boardsUpgraded, c.group ? 1 : 0);
    if (c.group) {
      EXPECT_EQ(StoredPrefix(Board(1), "firmware", image.size()), Patched(1024));
    }
    sim.SetHandler(0x9F, BoardSimCommandTable().at(0x9F));
  }
}

// The single board's address, and behind it a board of one model, then one of the other, in both
// orders; each loses its image (block 1 never answered). The first names its model in its spec
// reply, the one after it answers in the short form, which names none: it is asked its version, and
// only a board that said it is a KELM-G is started again, never one the board before it said so of.
TEST_F(FirmwareTransferTest, ABoardSwappedBehindTheAddressShowsAgainByItsOwnModel) {
  settings.SvrCommRepeat = 1;
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G, then KELM-H" : "KELM-H, then KELM-G");
    const auto boards = SwappedBoards(kelmGFirst);
    for (TBoardSim* board : {&boards->first, &boards->second}) {
      InjectBlockFault(*board, 0x9F, 1, TSimBlockFault::Silent, -1);
      boards->relay.SwitchTo(*board);
      EXPECT_EQ(Upgrade().boardsFailed, 1);
      const bool kelmG = boards->IsKelmG(*board);
      std::vector<std::vector<uint8_t>> display;
      for (const TSimRequest& r : RequestsOf(*board, 0x45)) display.push_back(r.data);
      EXPECT_EQ(display, kelmG ? std::vector<std::vector<uint8_t>>{{1}} : std::vector<std::vector<uint8_t>>{});
    }
    EXPECT_EQ(boards->first.Received(0x6F), 0);  // its spec reply said it
    EXPECT_EQ(boards->second.Received(0x6F), 1);
  }
}

TEST_F(FirmwareTransferTest, ARefusedImageStopsWithItsBox) {
  services.texts["Message93"] = "This file is not the firmware for the KELM.";
  sim.config.firmwareMinor = 0x30;  // 6.30, above 6.1: 0x80 refuses the image
  sim.config.resultFor[0x9F] = 0x80;
  Upgrade();
  platform::PumpFor(50);  // the box of the reply comes once the reply has been taken
  EXPECT_EQ(sim.Received(0x9F), 1);
  bool refusal = false;
  for (const TMessageBoxArgs& box : services.boxes) refusal = refusal || box.message.contains("not the firmware");
  EXPECT_TRUE(refusal);
}

TEST_F(FirmwareTransferTest, BadImagesSendNothing) {
  for (const QByteArray& bytes : {Image(400, false, false), QByteArray()}) {
    services.boxes.clear();
    WriteFile("Firmware/board.bin", bytes);
    EXPECT_FALSE(Upgrade().started);
    EXPECT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(sim.received.empty());
  }
}

// A Korean operator reads the refusal of a short image and the end of a group's upgrade in Korean.
TEST_F(FirmwareTransferTest, ARefusalAndTheEndSpeakTheOperatorsLanguage) {
  services.branch = lang::TUiBranch::Korean;
  WriteFile("Firmware/board.bin", Image(400, false, false));
  EXPECT_FALSE(Upgrade().started);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains(QString::fromUtf8("정보 블럭("))) << services.boxes[0].message.toStdString();

  WriteFile("Firmware/board.bin", image);
  UseGroup(2);
  EXPECT_EQ(Upgrade().boardsUpgraded, 2);
  EXPECT_TRUE(services.Logged(QString::fromUtf8("전광판 2개 중 2개 업그레이드")));
  EXPECT_EQ(EnglishProgramTextsLogged(services), QStringList());
}

TEST_F(FirmwareTransferTest, TheVersionCheckAsksTheBoardAndOnlyAGroupsFirstSign) {
  sim.config.versionText = "KELM-H_02x12 V6.52\r2024-01-01";
  QString label;
  QObject context;
  QObject::connect(&link->board.events, &TBoardEvents::firmwareText, &context, [&](const QString& t) { label = t; });
  EXPECT_TRUE(TFirmwareTransfer(Context()).VersionCheck(0, ""));
  ASSERT_EQ(RequestsOf(sim, 0x6F).size(), 1u);
  EXPECT_EQ(RequestsOf(sim, 0x6F)[0].data, std::vector<uint8_t>{0xF1});
  EXPECT_TRUE(label.startsWith("KELM-H_02x12 V6.52"));

  UseGroup(2);
  sim.received.clear();
  EXPECT_TRUE(TFirmwareTransfer(Context()).VersionCheck(comboIndex, comboText));
  EXPECT_EQ(sim.Received(0x6F), 1);
  EXPECT_EQ(Board(1).Received(0x6F), 0);
  // A group no sign carries any more: nothing is sent.
  EXPECT_FALSE(TFirmwareTransfer(Context()).VersionCheck(0, "Gone"));
}

TEST_F(FirmwareTransferTest, TheDriveGetsBinary00WithItsTrailer) {
  const QString drive = PathOf("drive");
  QDir().mkpath(drive);
  const TDriveLister lister = [&] { return std::vector<platform::TDriveInfo>{{drive, "/dev/sdz1", true}}; };
  ASSERT_TRUE(TFirmwareTransfer(Context()).ExportToDrive(lister));
  const QByteArray onDrive = ReadFile("drive/binary00.bin");
  EXPECT_EQ(onDrive.size(), 5 * 1024);
  EXPECT_EQ(onDrive.left(image.size()), Patched(1024));
  EXPECT_EQ(onDrive.mid(4 * 1024, 10), "KELM RX OK");
  EXPECT_EQ(WriteFolderFile("binary00.bin"), onDrive);
  EXPECT_TRUE(services.Logged("board.bin Firmeare File [USB COPY OK]"));
  // A drive that refuses the copy is logged as a failure.
  const TDriveLister gone = [&] { return std::vector<platform::TDriveInfo>{{PathOf("nowhere"), "/dev/sdz1", true}}; };
  EXPECT_FALSE(TFirmwareTransfer(Context()).ExportToDrive(gone));
  EXPECT_TRUE(services.Logged("[USB COPY FAIL]"));
}

// A drive too full for the new image, even in the room of the old one: the copy fails and says
// so, and the drive's binary00.bin from the export before stays as it was (it used to be removed
// before the copy, leaving the drive without an image).
TEST_F(FirmwareTransferTest, AFullDriveKeepsItsImage) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  const QString before(500, 'o');
  {
    QFile old(child.folder + "/binary00.bin");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(before.toLatin1()), 500);
  }
  ASSERT_TRUE(FillFileSystem(child.folder));
  const TDriveLister lister = [&] { return std::vector<platform::TDriveInfo>{{child.folder, "/dev/sdz1", true}}; };
  EXPECT_FALSE(TFirmwareTransfer(Context()).ExportToDrive(lister));
  QFile kept(child.folder + "/binary00.bin");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), before.toLatin1());
  EXPECT_EQ(QDir(child.folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"binary00.bin", "filler"}));
  EXPECT_TRUE(services.Logged("board.bin Firmeare File [USB COPY FAIL]"));
  EXPECT_FALSE(services.Logged("[USB COPY OK]"));
  EXPECT_EQ(WriteFolderFile("binary00.bin").size(), 5 * 1024);  // the program folder's copy is made
}

}  // namespace
