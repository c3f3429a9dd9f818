// Board fonts: the font data and its summary from the rows, the face names, and the font files
// and faces sent to simulated boards.
#include "BoardSimUpload.h"
#include "TransferTestSupport.h"
#include <QDir>

#include "link/BoardLink.h"
#include "platform/CodePage.h"
#include "transfer/FontTransfer.h"

namespace {

// A board font file: the 16-byte header, then size - 16 bytes of glyphs that tell their place.
QByteArray FontFile(qint64 size, char seed = 1) {
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  for (qsizetype i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

class FontTransferTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    services.texts["LogMessage63"] = "Font Image";
    services.texts["LogMessage45"] = "[";
  }
  QString WriteFont(const QString& name, const QByteArray& bytes) {
    WriteFile("Sys/Font/" + name, bytes);
    return PathOf("Sys/Font/" + name);
  }
  TFontRows OneRow(int kind, const QString& path) {
    TFontRows rows;
    rows[0][0] = {kind, path};
    return rows;
  }
  QByteArray Summary(const TFontData& d, int at, int n) const { return d.summary.mid(at, n); }
};

TEST_F(FontTransferTest, RowBlocksFollowTheCodesOrTheFile) {
  struct TCase { int kind; qint64 size; int b1024; int b512; };
  for (const TCase& c : {TCase{fkEnglish, 0, 2, 4}, TCase{fkHangul, 0, 350, 699}, TCase{fkJapanese, 0, 6, 12},
                         TCase{fkChinese, 0, 656, 1312}, TCase{fkUnicode, 0, 1726 + 2, 3451 + 2},
                         TCase{fkJohab, 16 + 20 * 1024, 12, 12}, TCase{fkJohab, 16 + 1025, 2, 3},
                         TCase{fkUser, 16 + 9 * 1024, 8, 8}, TCase{fkUser, 10, 0, 0}, TCase{fkDisabled, 5000, 0, 0}}) {
    EXPECT_EQ(FontRowBlocks(c.kind, c.size, 1024), c.b1024) << c.kind << "/" << c.size;
    EXPECT_EQ(FontRowBlocks(c.kind, c.size, 512), c.b512) << c.kind << "/" << c.size;
  }
}

TEST_F(FontTransferTest, AnEnglishRowGivesTwoBlocksAndItsSummaryRow) {
  const QByteArray file = FontFile(16 + 128 * 16);
  const QString path = WriteFont("eng.fnt", file);
  for (const int blockSize : {1024, 512}) {
    const TFontDataResult r = BuildFontData(OneRow(fkEnglish, path), transfer.fontFolder, blockSize);
    ASSERT_EQ(r.error, TFontDataError::None);
    EXPECT_EQ(r.data.totalBlocks, 2048 / blockSize);
    EXPECT_EQ(r.data.buffer, file.mid(16));
    // 01, set bytes 2048, then first block 0, codes 0x0000-0x007F, 8 x 16.
    EXPECT_EQ(Summary(r.data, 0, 13), QByteArray::fromHex("0100080000000000007f000810")) << blockSize;
    EXPECT_EQ(r.data.summary.mid(13), QByteArray(kFontSummarySize - 13, '\0'));
  }
}

TEST_F(FontTransferTest, RowsTakeTheirGlyphsFromTheirCodes) {
  // Hangul glyphs start at the glyph of 0xAC00 (the file's glyphs start at code 33); a file that
  // ends early leaves the rest of the row zero.
  const qint64 from = 16 + 32 * (0xAC00 - 33);
  const QByteArray hangul = FontFile(from + 5000);
  const QString h = WriteFont("kor.fnt", hangul);
  TFontDataResult r = BuildFontData(OneRow(fkHangul, h), transfer.fontFolder, 1024);
  ASSERT_EQ(r.error, TFontDataError::None);
  EXPECT_EQ(r.data.buffer.size(), 350 * 1024);
  EXPECT_EQ(r.data.buffer.left(5000), hangul.mid(from));
  EXPECT_EQ(r.data.buffer.mid(5000), QByteArray(350 * 1024 - 5000, '\0'));

  // A whole-Unicode row in row 3 leaves the 33 glyphs before code 33 empty and counts 2 blocks more.
  const QByteArray whole = FontFile(16 + 4000);
  TFontRows rows;
  rows[0][2] = {fkUnicode, WriteFont("uni.fnt", whole)};
  r = BuildFontData(rows, transfer.fontFolder, 1024);
  EXPECT_EQ(r.data.totalBlocks, 1728);
  EXPECT_EQ(r.data.buffer.left(kUnicodeLeadIn), QByteArray(kUnicodeLeadIn, '\0'));
  EXPECT_EQ(r.data.buffer.mid(kUnicodeLeadIn, 4000), whole.mid(16));
  EXPECT_EQ(r.data.summary.mid(1, 4), QByteArray::fromHex("00001b00"));  // 1728 x 1024
  EXPECT_EQ(r.data.summary.mid(21, 8), QByteArray::fromHex("00000000a3d71010"));
}

TEST_F(FontTransferTest, EachRowStaysInItsOwnBlocks) {
  // Set 1: English then a user font; set 2: a user font whose file is longer than its 8 blocks.
  TFontRows rows;
  const QByteArray eng = FontFile(16 + 2048, 3), user = FontFile(16 + 3000, 5), big = FontFile(16 + 20 * 1024, 9);
  rows[0][0] = {fkEnglish, WriteFont("e.fnt", eng)};
  rows[0][1] = {fkUser, WriteFont("u.fnt", user)};
  rows[1][0] = {fkUser, WriteFont("big.fnt", big)};
  const TFontDataResult r = BuildFontData(rows, transfer.fontFolder, 1024);
  ASSERT_EQ(r.error, TFontDataError::None);
  EXPECT_EQ(r.data.setBlocks[0], 2 + 3);
  EXPECT_EQ(r.data.setBlocks[1], 8);
  EXPECT_EQ(r.data.buffer.size(), 13 * 1024);
  EXPECT_EQ(r.data.buffer.left(2048), eng.mid(16));
  EXPECT_EQ(r.data.buffer.mid(2048, 3000), user.mid(16));
  // The second set's row begins 16 bytes into its blocks and is cut at their end.
  const QByteArray set2 = r.data.buffer.mid(5 * 1024);
  EXPECT_EQ(set2.left(16), QByteArray(16, '\0'));
  EXPECT_EQ(set2.mid(16), big.mid(16, 8 * 1024 - 16));
  // Row 2 of set 1 starts at block 2 of its set; set 2's bytes are 8 blocks.
  EXPECT_EQ(r.data.summary.mid(13, 2), QByteArray::fromHex("0200"));
  EXPECT_EQ(r.data.summary.mid(29, 4), QByteArray::fromHex("00200000"));
}

TEST_F(FontTransferTest, MissingFilesAndUnusedRows) {
  // A row whose file is not at its path is taken from the font folder.
  WriteFont("eng.fnt", FontFile(16 + 2048));
  TFontDataResult r = BuildFontData(OneRow(fkEnglish, "/elsewhere/eng.fnt"), transfer.fontFolder, 1024);
  EXPECT_EQ(r.error, TFontDataError::None);
  EXPECT_EQ(r.data.files[0][0], PathOf("Sys/Font/eng.fnt"));
  r = BuildFontData(OneRow(fkEnglish, "/elsewhere/none.fnt"), transfer.fontFolder, 1024);
  EXPECT_EQ(r.error, TFontDataError::Missing);
  EXPECT_EQ(r.fileName, "none.fnt");
  // Kind 0 or a blank name is no row: nothing to send, the summary only says 1.
  TFontRows rows;
  rows[0][0] = {fkDisabled, PathOf("Sys/Font/eng.fnt")};
  rows[0][1] = {fkEnglish, " "};
  r = BuildFontData(rows, transfer.fontFolder, 1024);
  EXPECT_EQ(r.data.totalBlocks, 0);
  EXPECT_EQ(r.data.ParamBlock(), QByteArray(1, '\1') + QByteArray(112, '\0'));
}

TEST_F(FontTransferTest, KindsAndTheirCombos) {
  for (int k = 0; k < kFontKindCount; ++k) EXPECT_EQ(KindOfText(services, services.UiText(FontKindInfo(k).textKey)), k);
  EXPECT_EQ(KindOfText(services, "nothing"), 0);
  EXPECT_EQ(FontKindTexts(services, false).size(), 7);
  EXPECT_EQ(FontKindTexts(services, true).size(), 8);
  // Johab in one row and a Unicode code font in the other do not go together.
  struct TCase { int changed; int other; bool otherIsRow3; int result; };
  for (const TCase& c : {TCase{fkJohab, fkHangul, true, 0}, TCase{fkJohab, fkUnicode, true, 0},
                         TCase{fkHangul, fkJohab, true, 0}, TCase{fkUnicode, fkJohab, false, 0},
                         TCase{fkJohab, fkUser, true, fkUser}, TCase{fkEnglish, fkJohab, true, fkJohab},
                         TCase{fkJapanese, fkJohab, false, 0}})
    EXPECT_EQ(CompatibleOtherRow(c.changed, c.other, c.otherIsRow3), c.result) << c.changed << "/" << c.other;
}

TEST_F(FontTransferTest, FaceNamesFillTheirSlots) {
  const std::array<QString, 3> faces{"Gothic", QString::fromUtf8("바탕체"), "Unticked"};
  const std::optional<QByteArray> names = BuildWindowFontNames(faces, {true, true, false});
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), kWindowFontNamesSize);
  EXPECT_EQ(names->left(7), QByteArray("Gothic\0", 7));
  EXPECT_EQ(names->mid(50, 6), platform::UnicodeToAnsi(QString::fromUtf8("바탕체")));
  EXPECT_EQ(names->mid(100), QByteArray(500, '\0'));
  // 49 bytes fit a slot; 50 do not, and nothing is built.
  EXPECT_TRUE(BuildWindowFontNames({QString(49, 'a'), "", ""}, {true, false, false}));
  QString tooLong;
  EXPECT_FALSE(BuildWindowFontNames({QString(50, 'a'), "", ""}, {true, false, false}, &tooLong));
  EXPECT_EQ(tooLong, QString(50, 'a'));
}

// ---------------------------------------------------------------- to simulated boards

class FontSendTest : public FontTransferTest {
 protected:
  void SetUp() override {
    FontTransferTest::SetUp();
    eng = FontFile(16 + 2048, 3);
    johab = FontFile(16 + 5000, 11);
    SetFontKinds({fkEnglish, fkJohab, fkDisabled});
    transfer.FontFileNames[0][0] = WriteFont("eng.fnt", eng);
    transfer.FontFileNames[0][1] = WriteFont("joh.fnt", johab);
    rows = FontRowsFromSettings(transfer);
  }
  QByteArray Expected() const { return eng.mid(16) + johab.mid(16) + QByteArray(5 * 1024 - 5000, '\0'); }
  TFontSendOutcome Send(const std::array<bool, 3>& ticked = {}) {
    return TFontSend(Context()).Run(rows, {"Gothic", "Batang", ""}, ticked, comboIndex, comboText);
  }
  QByteArray eng, johab;
  TFontRows rows;
};

TEST_F(FontSendTest, TheSingleBoardGetsEveryBlockTheSummaryAndTheFiles) {
  Send();
  EXPECT_EQ(StoredPrefix(sim, "font", 7 * 1024), Expected());
  EXPECT_EQ(sim.Received(0x98), 7);
  const QByteArray summary = sim.files.at("fontSummary");
  ASSERT_EQ(summary.size(), kFontSummarySize);
  EXPECT_EQ(summary.mid(1, 4), QByteArray::fromHex("001c0000"));  // 7 blocks of 1024
  EXPECT_EQ(summary.mid(13, 2), QByteArray::fromHex("0200"));     // the Johab row after the English one
  // The display went off and on around it; no faces to a board that is no KELM-G.
  const std::vector<TSimRequest> display = RequestsOf(sim, 0x45);
  ASSERT_EQ(display.size(), 2u);
  EXPECT_EQ(display[0].data, std::vector<uint8_t>{0});
  EXPECT_EQ(display[1].data, std::vector<uint8_t>{1});
  EXPECT_EQ(sim.Received(0x81), 0);
  // Kept for the removable drive: the summary in the parameter block, the data in nfont_00.fnt.
  const QByteArray params = WriteFolderFile("param000.set");
  ASSERT_EQ(params.size(), 510);
  EXPECT_EQ(params.mid(100, 57), summary);
  EXPECT_EQ(params.mid(157, 56), QByteArray(56, '\0'));
  EXPECT_EQ(ReadFile("Sys/nfont_00.fnt"), Expected());
  EXPECT_TRUE(services.Logged("KELM Font - eng.fnt, joh.fnt, ") || services.Logged("LogMessage53 - eng.fnt, joh.fnt, "));
  ExpectNoBoxes();
}

TEST_F(FontSendTest, HalfBlocksTravelInWholeDataFields) {
  settings.PacketKind = 0;
  sim.config.fontBlockSize = 512;
  Send();
  EXPECT_EQ(sim.Received(0x98), 4 + 10);
  EXPECT_EQ(StoredPrefix(sim, "font", 14 * 512), eng.mid(16) + johab.mid(16) + QByteArray(10 * 512 - 5000, '\0'));
  for (const TSimRequest& r : RequestsOf(sim, 0x98)) EXPECT_EQ(r.data.size(), 9u + 1024u);
}

TEST_F(FontSendTest, ASpoiledOrRefusedBlockGoesAgainAndNoBlockIsSkipped) {
  for (const TSimBlockFault fault : {TSimBlockFault::WrongCrc, TSimBlockFault::Refuse}) {
    sim.received.clear();
    sim.files.clear();
    InjectBlockFault(sim, 0x98, 3, fault, 1);
    Send();
    int third = 0;
    for (const TSimRequest& r : RequestsOf(sim, 0x98)) third += SimBlockIndex(r) == 3;
    EXPECT_EQ(third, 2) << int(fault);
    EXPECT_EQ(StoredPrefix(sim, "font", 7 * 1024), Expected()) << int(fault);
    EXPECT_EQ(sim.files.count("fontSummary"), 1u) << int(fault);
  }
}

TEST_F(FontSendTest, ABlockThatNeverGetsThroughFailsTheBoard) {
  settings.SvrCommRepeat = 2;
  InjectBlockFault(sim, 0x98, 4, TSimBlockFault::Silent, -1);
  Send();
  int fourth = 0, later = 0;
  for (const TSimRequest& r : RequestsOf(sim, 0x98)) {
    fourth += SimBlockIndex(r) == 4;
    later += SimBlockIndex(r) > 4;
  }
  EXPECT_EQ(fourth, 2);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(sim.files.count("fontSummary"), 0u);
  EXPECT_EQ(RequestsOf(sim, 0x45).size(), 2u);  // shown again all the same
  ASSERT_EQ(services.boxes.size(), 1u);
  // The files are kept as far as the rows go, the drive gets them whatever the board took.
  EXPECT_EQ(ReadFile("Sys/nfont_00.fnt"), Expected());
}

TEST_F(FontSendTest, WindowsOfFourEndEveryWindowWithAWaitingBlock) {
  SetSimFirmware(sim.config, "6.70");
  sim.config.windowSize = 4;
  link->settings.ImageSendingBlockCount = 4;
  Send();
  const std::vector<TSimRequest> blocks = RequestsOf(sim, 0x98);
  ASSERT_EQ(blocks.size(), 7u);
  for (const TSimRequest& r : blocks) EXPECT_TRUE(r.windowed);
  // Set 1 has 7 blocks: windows 0-3 and 4-6, the last one of 3.
  EXPECT_EQ(blocks[4].windowCount, 3);
  EXPECT_EQ(blocks[6].windowIndex, 2);
  EXPECT_EQ(StoredPrefix(sim, "font", 7 * 1024), Expected());

  // A window sent once more is logged with the font's own lines, as the window of the automatic
  // transfer's font step is (the same sender).
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again);
    services.log.clear();
    sim.received.clear();
    InjectBlockFault(sim, 0x98, 3, TSimBlockFault::Silent, again ? -1 : 1);
    Send();
    int fontLines = 0;
    for (const TLoggedLine& l : services.log) {
      EXPECT_FALSE(l.message.startsWith("LogMessage74")) << l.message.toStdString();
      fontLines += l.message.startsWith("Font Image [OK]");
    }
    // First window 3 written, resent 4; then the second window and the summary, unless it fails again.
    EXPECT_EQ(fontLines, again ? 3 + 3 : 3 + 4 + 3 + 1);
    EXPECT_EQ(services.Logged("Font Image [FAIL]"), again);
  }
}

TEST_F(FontSendTest, AKelmGBoardTakesTheFacesAndNoFilesWhenEveryRowIsAFace) {
  sim.config.specTextForm = true;
  sim.config.specText = "[KELM-G]-02x12  V6.52 2024-01-01";
  sim.config.specDepth = 24;
  link->board.VerInfo1 = "[KELM-G]";
  Send({true, true, true});
  EXPECT_EQ(sim.Received(0x98), 0);
  ASSERT_EQ(sim.files.count("fontFaces"), 1u);
  const QByteArray faces = sim.files.at("fontFaces");
  EXPECT_EQ(faces.size(), kWindowFontNamesSize);
  EXPECT_EQ(faces.left(6), "Gothic");
  EXPECT_EQ(faces.mid(50, 6), "Batang");
  // Two faces ticked: the files still go, and the faces too.
  sim.received.clear();
  Send({true, true, false});
  EXPECT_EQ(sim.Received(0x98), 7);
  EXPECT_EQ(sim.Received(0x81), 1);
}

// A group of a KELM-G and a KELM-H board, every row ticked for a face, in both orders: each board
// is judged by its own spec reply. The KELM-G board takes the faces and no files; the KELM-H
// board takes every file and no faces, also right after the KELM-G board (it got neither).
TEST_F(FontSendTest, EachBoardOfAMixedGroupIsJudgedByItsOwnSpecReply) {
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G first" : "KELM-H first");
    UseGroup(2);
    TBoardSim& g = Board(kelmGFirst ? 0 : 1);
    TBoardSim& h = Board(kelmGFirst ? 1 : 0);
    for (TBoardSim* b : {&g, &h}) {
      b->config.specTextForm = true;
      b->received.clear();
      b->files.clear();
    }
    SetSimModel(g.config, "KELM-G");
    SetSimModel(h.config, "KELM-H");
    // What the board before this run left says KELM-H: it must not decide for the KELM-G board.
    link->board.VerInfo1 = kelmGFirst ? "[KELM-H]" : "[KELM-G]";
    Send({true, true, true});
    EXPECT_EQ(g.Received(0x98), 0);
    EXPECT_EQ(g.Received(0x81), 1);
    EXPECT_EQ(h.Received(0x98), 7);
    EXPECT_EQ(h.files.count("fontSummary"), 1u);
    EXPECT_EQ(h.Received(0x81), 0);
  }
  // Faces alone, no font file: the KELM-G board takes them, the KELM-H board has nothing to take
  // and is named in red, its display left alone.
  for (TBoardSim* b : {&Board(0), &Board(1)}) b->received.clear();
  rows = {};
  services.log.clear();
  Send({true, false, false});
  EXPECT_EQ(Board(1).Received(0x81), 1);
  EXPECT_TRUE(Board(0).received.size() == 1 && Board(0).received[0].command == 0x6B);
  bool named = false;
  for (const TLoggedLine& l : services.log)
    named = named || (l.prefix == "Board1 : " && l.colour == clRed &&
                      l.message == services.UiText("TransferNoFontForBoard").arg(services.UiText("LogMessage53")));
  EXPECT_TRUE(named);
}

// The single board's address, and behind it a board of one model, then one of the other, in both
// orders: the first names its model in its spec reply, the one after it answers in the short form,
// which names none. That board is asked its version and judged by its own answer, never by the model
// the board before it left: a KELM-H board takes every font file and no faces, a KELM-G board the
// faces and, every row being a face, no file.
TEST_F(FontSendTest, ABoardSwappedBehindTheAddressIsJudgedByItsOwnModel) {
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G, then KELM-H" : "KELM-H, then KELM-G");
    const auto boards = SwappedBoards(kelmGFirst);
    for (TBoardSim* board : {&boards->first, &boards->second}) {
      boards->relay.SwitchTo(*board);
      services.log.clear();
      Send({true, true, true});
      const bool kelmG = boards->IsKelmG(*board);
      EXPECT_EQ(board->Received(0x81), kelmG ? 1 : 0);
      EXPECT_EQ(board->Received(0x98), kelmG ? 0 : 7);
      EXPECT_EQ(board->files.count("fontSummary"), kelmG ? 0u : 1u);
      EXPECT_EQ(services.Logged("Window Font [OK]"), kelmG);
      EXPECT_EQ(RequestsOf(*board, 0x45).size(), 2u);
    }
    EXPECT_EQ(boards->first.Received(0x6F), 0);  // its spec reply said it
    EXPECT_EQ(boards->second.Received(0x6F), 1);
  }
}

// Boards set not to answer: the first board of a group tells firmware 7.00 in its short spec reply
// and takes its blocks in windows; the second tells nothing and is served at the fallback firmware,
// block by block, not as the first board's reply left the link.
TEST_F(FontSendTest, ABoardOfAGroupThatToldNothingIsNotServedAsTheBoardBeforeIt) {
  link->settings.FlagReplyPacket = true;
  link->settings.ReplyPacket1_DelayTime = 60;
  link->settings.ImageSendingBlockCount = 4;
  UseGroup(2);
  SetSimFirmware(Board(0).config, "7.00");
  Board(0).config.windowSize = 4;
  Board(1).config.muted = {0x6B, 0x6F};
  Send();
  for (const int i : {0, 1}) {
    SCOPED_TRACE(i);
    const std::vector<TSimRequest> blocks = RequestsOf(Board(i), 0x98);
    ASSERT_EQ(blocks.size(), 7u);
    for (const TSimRequest& r : blocks) EXPECT_EQ(r.windowed, i == 0);
    EXPECT_EQ(StoredPrefix(Board(i), "font", 7 * 1024), Expected());
  }
  ExpectNoBoxes();
}

// Boards set not to answer, and the board tells nothing: the firmware the link kept from a run
// before (too old for fonts) is not its own and refuses it not.
TEST_F(FontSendTest, AFirmwareLeftFromARunBeforeRefusesNoBoardThatToldNone) {
  link->settings.FlagReplyPacket = true;
  link->settings.ReplyPacket1_DelayTime = 60;
  sim.config.muted = {0x6B, 0x6F};
  link->board.FirmwareVersion_ = 4.9f;
  Send();
  EXPECT_EQ(sim.Received(0x98), 7);
  EXPECT_EQ(StoredPrefix(sim, "font", 7 * 1024), Expected());
  ExpectNoBoxes();
}

TEST_F(FontSendTest, AGroupWithASilentBoard) {
  UseGroup(3);
  Board(1).config.silent = true;
  Send();
  for (int i : {0, 2}) {
    EXPECT_EQ(StoredPrefix(Board(i), "font", 7 * 1024), Expected()) << i;
    EXPECT_EQ(Board(i).files.count("fontSummary"), 1u) << i;
  }
  EXPECT_EQ(Board(1).Received(0x98), 0);  // not asked for blocks without a spec reply
  EXPECT_TRUE(services.Logged("LogMessage06") || services.Logged("Message60 FAIL]"));
  EXPECT_TRUE(services.boxes.empty());
}

TEST_F(FontSendTest, CancelStopsTheBlocksAndTheWalkButTheBoardShowsAgain) {
  UseGroup(2);
  sim.SetHandler(0x98, [this](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (SimBlockIndex(r) == 2) link->CancelByOperator();  // the progress window's Cancel
    return s.Ack(r);
  });
  const TFontSendOutcome outcome = Send();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(sim.Received(0x98), 3);
  EXPECT_EQ(sim.files.count("fontSummary"), 0u);
  const std::vector<TSimRequest> display = RequestsOf(sim, 0x45);
  ASSERT_EQ(display.size(), 2u);
  EXPECT_EQ(display[1].data, std::vector<uint8_t>{1});
  EXPECT_EQ(Board(1).received.size(), 0u);  // the walk ended
  // The log ends with what was cancelled and the boards left without it, not with the start's OK.
  EXPECT_TRUE(outcome.cancelled);
  ASSERT_GE(services.log.size(), 2u);
  const TLoggedLine& cancelled = services.log[services.log.size() - 2];
  EXPECT_EQ(cancelled.message, "LogMessage53 : cancelled [FAIL], not served : Board1, Board2");
  EXPECT_EQ(cancelled.colour, clRed);
  EXPECT_EQ(services.log.back().message, "LogMessage53 : 0 of 2 boards done");
  EXPECT_EQ(services.log.back().colour, clRed);
}

// A Cancel at every request the middle board of a group of three receives, a KELM-G board that
// takes a face besides the files: after it that board gets nothing but its restart (none before
// its stop, none after its own restart, no face after a Cancel in the files), the last board gets
// nothing, no open fails, the cancel is said once in red and the summary counts the boards served.
TEST_F(FontSendTest, ACancelAtAnyRequestOfAGroupsBoardEndsTheSendAsCancelled) {
  UseGroup(3);
  Board(1).config.specTextForm = true;
  SetSimModel(Board(1).config, "KELM-G");
  TFontSendOutcome outcome;
  CancelAtEveryRequest({&Board(0), &Board(1), &Board(2)}, Board(1), *link, services,
                       [&] { outcome = Send({true, false, false}); },
                       [&](const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel) {
                         ASSERT_LT(FirstRequest(whole, 0x81), whole.size());
                         EXPECT_EQ(RequestTexts(cancel.After()).join(", ").toStdString(),
                                   AllowedAfterCancel(whole, at, FirstRequest(whole, 0x45, 0)).join(", ").toStdString());
                         EXPECT_TRUE(Board(2).received.empty());
                         const bool served = at + 1 == whole.size();  // only its restart was left
                         EXPECT_TRUE(outcome.cancelled);
                         EXPECT_TRUE(CancelledWalkLogged(
                             services,
                             QString("LogMessage53 : cancelled [FAIL], not served : ") +
                                 (served ? "Board3" : "Board2, Board3"),
                             QString("LogMessage53 : %1 of 3 boards done").arg(served ? 2 : 1)));
                       });
}

TEST_F(FontSendTest, BadInputSendsNothing) {
  // A face too long for its slot: a box, nothing sent.
  link->board.VerInfo1 = "[KELM-G]";
  TFontSend(Context()).Run(rows, {QString(60, 'x'), "", ""}, {true, false, false}, 0, "");
  EXPECT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(sim.received.empty());
  // A missing font file: its box; the board is started again, nothing stored.
  services.boxes.clear();
  rows[0][1].path = PathOf("Sys/Font/gone.fnt");
  Send();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("gone.fnt"));
  EXPECT_EQ(sim.Received(0x98), 0);
  EXPECT_FALSE(QFile::exists(PathOf("Sys/nfont_00.fnt")));
}

TEST_F(FontSendTest, DriveModeWritesTheFilesOnly) {
  link->settings.LinkMode = 2;
  const TFontSendOutcome outcome = Send();
  EXPECT_TRUE(outcome.driveSaved);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(ReadFile("Sys/nfont_00.fnt"), Expected());
  EXPECT_EQ(WriteFolderFile("param000.set").mid(100, 13).left(1), QByteArray(1, '\1'));
  EXPECT_TRUE(services.Logged("[USB Save OK]"));
}

TEST_F(FontSendTest, ReadOnlyFontFilesAreRead) {
  QFile::setPermissions(transfer.FontFileNames[0][0], QFileDevice::ReadOwner);
  Send();
  EXPECT_EQ(StoredPrefix(sim, "font", 7 * 1024), Expected());
}

TEST_F(FontSendTest, AFontDataFileThatCannotBeWrittenIsReported) {
  QDir().mkpath(PathOf("Sys/nfont_00.fnt"));  // a folder in its place
  Send();
  EXPECT_TRUE(services.Logged("nfont_00.fnt : write [FAIL]"));
}

}  // namespace
