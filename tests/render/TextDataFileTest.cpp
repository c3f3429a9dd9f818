/*
 * Checks the byte layout of text data files and how they are read back. The record and header
 * tests compare Serialize and Parse with literal bytes, and the plan tests check where
 * PlanTextPages puts headers and frames and which part of the composed picture a page comes from.
 * The read tests write files to the test folder and call ReadTextDataFileInfo first, because its
 * result locates the frames and blocks for the other two readers. A page file holds a 32-byte
 * header, the 256-byte record, frames, then blocks; an animation holds a 16-byte header, frames,
 * record, then blocks. In both, block 1 starts at 256 + DataSize, as DataSize counts headers and
 * frames but not the record.
 */
#include <gtest/gtest.h>

#include "render/TextDataFile.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"

using namespace render;

namespace {

// Builds a record from plain ints, by default a basic form with both multiples at 1. The casts
// keep the low byte alone, so 256 would become 0 without notice. DataSize, names and blocks stay
// at the record's own defaults until a test sets them.
TTextLayoutRecord Record(int w, int h, int depth, int kind = FormKindBasic, int a = 1, int b = 1, int s = 0) {
  TTextLayoutRecord r;
  r.BoardWidth = static_cast<quint8>(w);
  r.BoardHeight = static_cast<quint8>(h);
  r.ColorDepth = static_cast<quint8>(depth);
  r.FormKind = static_cast<quint8>(kind);
  r.WidthMultiple = static_cast<quint8>(a);
  r.HeightMultiple = static_cast<quint8>(b);
  r.SplitSize = static_cast<quint8>(s);
  return r;
}

}  // namespace

TEST(TextBlockInfo, TwelveBytes) {
  // Four 16-bit numbers, lowest byte first, then three colour bytes and the font flag: -2 is
  // stored as fe ff and 96 as 60 00.
  TTextBlockInfo b{-2, 16, 96, 32, 0xFF, 0x80, 0x01, 1};
  EXPECT_EQ(b.Serialize(), QByteArray::fromHex("feff" "1000" "6000" "2000" "ff8001" "01"));
  EXPECT_EQ(TTextBlockInfo::Parse(b.Serialize(), 0).Serialize(), b.Serialize());
  EXPECT_TRUE(b.UsesBoardFont());
}

TEST(TextLayoutRecord, FieldsAtTheirOffsets) {
  TTextLayoutRecord r = Record(6, 2, 8, FormKindVertSplit, 3, 1, 1);
  r.EditMode = 2;
  r.GifAllFrames = 1;
  r.BlockCount = 2;
  r.TextImageEntry = 1;
  r.DataSize = 0x01020304;
  r.BlockSizes = {0x1111, 0x2222, 0, 0, 0, 0x6666};
  ASSERT_TRUE(SetPictureName(r.DivisionPictureName, "div.bmp"));
  ASSERT_TRUE(SetPictureName(r.BackgroundPictureName, QString::fromUtf8("배경.jpg")));
  r.Blocks[1] = {1, 2, 3, 4, 5, 6, 7, 1};
  const QByteArray bytes = r.Serialize();
  ASSERT_EQ(bytes.size(), 256);
  // The offsets are written out by hand, so a field that moves fails here even while Serialize and
  // Parse still agree with each other. The blocks start at 182, behind the 70-byte name at 112,
  // and take 12 bytes each, which puts Blocks[1] at 194.
  struct Field {
    int offset;
    QByteArray value;
  } fields[] = {
      {0, "\x02"}, {5, "\x01"}, {9, "\x05"}, {10, "\x03"}, {11, "\x01"}, {12, "\x01"}, {13, "\x06"}, {14, "\x02"},
      {15, "\x08"}, {16, "div.bmp"}, {86, "\x01"}, {87, "\x02"}, {96, QByteArray::fromHex("04030201")},
      {100, QByteArray::fromHex("11112222")}, {110, QByteArray::fromHex("6666")},
      {112, QByteArray("\xB9\xE8\xB0\xE6.jpg")}, {194, QByteArray::fromHex("0100020003000400050607" "01")},
  };
  for (const Field& f : fields) EXPECT_EQ(bytes.mid(f.offset, f.value.size()).toHex(), f.value.toHex()) << f.offset;
  EXPECT_EQ(TTextLayoutRecord::Parse(bytes).Serialize(), bytes);
  EXPECT_EQ(PictureName(TTextLayoutRecord::Parse(bytes).BackgroundPictureName), QString::fromUtf8("배경.jpg"));
}

// The block message file's item values: bytes 89 to 95 in that order, read back as they were.
TEST(TextLayoutRecord, ItemValuesOfAMessageFileAtBytes89To95) {
  TTextLayoutRecord r = Record(6, 2, 2);
  r.EntryEffect = 0x02, r.EntryDirection = 0x05, r.ExitEffect = 0xFF, r.ExitDirection = 0x21;
  r.FontSizeIndex = 0x03, r.SpeedIndex = 0x12, r.HoldTimeIndex = 0x13;
  const QByteArray bytes = r.Serialize();
  // The slice starts at 88, one byte before the first item value, to show that this byte stays 0.
  EXPECT_EQ(bytes.mid(88, 8).toHex(), QByteArray("000205ff21031213"));
  QByteArray known(256, '\0');
  known.replace(89, 7, QByteArray::fromHex("0a1b2c3d4e5f60"));
  const TTextLayoutRecord read = TTextLayoutRecord::Parse(known);
  EXPECT_EQ(read.EntryEffect, 0x0A);
  EXPECT_EQ(read.EntryDirection, 0x1B);
  EXPECT_EQ(read.ExitEffect, 0x2C);
  EXPECT_EQ(read.ExitDirection, 0x3D);
  EXPECT_EQ(read.FontSizeIndex, 0x4E);
  EXPECT_EQ(read.SpeedIndex, 0x5F);
  EXPECT_EQ(read.HoldTimeIndex, 0x60);
  EXPECT_EQ(read.Serialize(), known);
  // A record cut before its item values reads them as zeros.
  const TTextLayoutRecord cut = TTextLayoutRecord::Parse(known.left(92));
  // The 92 bytes left are 0 to 91, so ExitEffect at 91 is the last value present and ExitDirection
  // at 92 the first one missing.
  EXPECT_EQ(cut.ExitEffect, 0x2C);
  EXPECT_EQ(cut.ExitDirection, 0);
  EXPECT_EQ(cut.HoldTimeIndex, 0);
}

// SetPictureName returns false when it had to cut the name, yet it stores the part that fits: 75
// letters leave 70. A name of exactly 70 bytes fills the field, so PictureName must stop at the
// field's end and cannot wait for a zero byte.
TEST(TextLayoutRecord, PictureNamesOfSeventyBytes) {
  std::array<quint8, PictureNameBytes> field{};
  const QString seventy(70, 'x');
  EXPECT_TRUE(SetPictureName(field, seventy));
  EXPECT_EQ(field.back(), 'x');  // no terminator
  EXPECT_EQ(PictureName(field), seventy);
  EXPECT_FALSE(SetPictureName(field, QString(75, 'y')));
  EXPECT_EQ(PictureName(field), QString(70, 'y'));
  // A cut never splits a double-byte character: 35 Hangul fill 70 bytes, 36 are cut to 35.
  EXPECT_FALSE(SetPictureName(field, QString(36, QChar(0xD55C))));
  EXPECT_EQ(PictureName(field).size(), 35);
}

// A stored block count of 0 counts as 1. The multiples are not multiplied with each other: 2 and 3
// give 3 pages, 2 and 1 give 2.
TEST(TextLayoutRecord, BlockCountAndPages) {
  TTextLayoutRecord r = Record(6, 2, 2, FormKindBasic, 2, 3);
  r.BlockCount = 0;
  EXPECT_EQ(r.EffectiveBlockCount(), 1);
  EXPECT_EQ(r.BasicPageCount(), 3);  // stacked pages win over the width multiple
  r.HeightMultiple = 1;
  EXPECT_EQ(r.BasicPageCount(), 2);
  // These stored values have no layout of their own and are treated as the basic form.
  for (int kind : {0, 3, 6, 255}) {
    r.FormKind = static_cast<quint8>(kind);
    EXPECT_EQ(r.LayoutFormKind(), FormKindBasic) << kind;
  }
}

TEST(TextPageHeader, ThirtyTwoBytes) {
  // The part starts at x 96 and is 64 wide, so its right edge is stored as a0 00, which is 160:
  // the edge is the first column outside the part. The divided flag is byte 15, and
  // NextHeaderOffset starts at byte 24, lowest byte first.
  TTextPageHeader h = TTextPageHeader::ForPart(4, 64, 32, 2, true, 96, 0);
  h.NextHeaderOffset = 0x11223344;
  EXPECT_EQ(h.Serialize(), QByteArray::fromHex("01fd" "0400" "4000" "2000" "02" "0f" "0b" "4e" "000000" "01"
                                               "6000" "0000" "a000" "2000" "44332211" "00000000"));
  TTextPageHeader back;
  ASSERT_TRUE(TTextPageHeader::Parse(h.Serialize(), back));
  EXPECT_EQ(back.Serialize(), h.Serialize());
}

// A module is 16 pixels, so a 6 x 2 board is 96 x 32 pixels, and 2 bits a pixel make 768 bytes a
// frame. DataSize is then 32 + 2 * 768 = 1568, and block 1 starts at 256 + 1568 = 1824.
TEST(TextPagePlan, BasicTwoPagesOnASmallBoard) {
  TTextLayoutRecord r = Record(6, 2, 2, FormKindBasic, 2);
  const TTextPagePlan plan = PlanTextPages(r);
  ASSERT_EQ(plan.Parts.size(), 1u);
  EXPECT_EQ(plan.DataSize, 1568u);
  r.DataSize = plan.DataSize;
  EXPECT_EQ(r.BlockOffset(1), 1824);
  EXPECT_EQ(plan.Parts[0].Header.Base.FrameTotal, 2);
  EXPECT_EQ(plan.Parts[0].Sources, (std::vector<QRect>{QRect(0, 0, 96, 32), QRect(96, 0, 96, 32)}));
  EXPECT_EQ(plan.Parts[0].Header.PartRight, 96);
  EXPECT_EQ(plan.Parts[0].Header.PartBottom, 32);
  EXPECT_EQ(plan.Parts[0].Header.Divided, 0);
}

// Stacked pages are taken from top to bottom at y 0, 32 and 64; the width multiple of 2 adds none
// beside them.
TEST(TextPagePlan, StackedPages) {
  const TTextPagePlan plan = PlanTextPages(Record(6, 2, 8, FormKindBasic, 2, 3));
  EXPECT_EQ(plan.Parts[0].Sources,
            (std::vector<QRect>{QRect(0, 0, 96, 32), QRect(0, 32, 96, 32), QRect(0, 64, 96, 32)}));
}

// SplitSize is the scrolling part's width or height in modules, and the fixed part gets the rest:
// 10 - 4 = 6 modules, 96 pixels. The scrolling part lies at the right in the horizontal forms and
// at the bottom in the vertical one. Its pages run to the right in the composed picture either
// way, so the second starts at 96 + 64 = 160, or at x 96 in the vertical form.
TEST(TextPagePlan, DividedForms) {
  struct Case {
    int kind, w, h, s, a;
    QRect fixed;       // the fixed part on the board
    QRect firstPage;   // page 0 of the scrolling part, in the composed picture
    QRect secondPage;
    QRect scrollPart;  // PartLeft, PartTop, PartRight - PartLeft, PartBottom - PartTop
  } cases[] = {
      {FormKindHoriSplit, 10, 2, 4, 2, {0, 0, 96, 32}, {96, 0, 64, 32}, {160, 0, 64, 32}, {96, 0, 64, 32}},
      {FormKindHoriImage, 10, 2, 4, 2, {0, 0, 96, 32}, {96, 0, 64, 32}, {160, 0, 64, 32}, {96, 0, 64, 32}},
      {FormKindVertSplit, 6, 4, 2, 2, {0, 0, 96, 32}, {0, 32, 96, 32}, {96, 32, 96, 32}, {0, 32, 96, 32}},
  };
  for (const Case& c : cases) {
    const TTextPagePlan plan = PlanTextPages(Record(c.w, c.h, 2, c.kind, c.a, 1, c.s));
    ASSERT_EQ(plan.Parts.size(), 2u);
    const TTextPageHeader& first = plan.Parts[0].Header;
    const TTextPageHeader& second = plan.Parts[1].Header;
    EXPECT_EQ(QRect(first.PartLeft, first.PartTop, first.Base.Width, first.Base.Height), c.fixed) << c.kind;
    EXPECT_EQ(first.Divided, 1);
    EXPECT_EQ(second.Divided, 1);
    EXPECT_EQ(first.Base.FrameTotal, 1);
    EXPECT_EQ(second.Base.FrameTotal, c.a);
    // Four pixels share a byte at depth 2. The second header follows the single fixed frame
    // directly: 288 bytes of header and record plus 768 give 1056.
    const int fixedSize = c.fixed.width() * c.fixed.height() / 4;
    EXPECT_EQ(first.NextHeaderOffset, quint32(288 + fixedSize));
    // An offset of 0 marks the last header.
    EXPECT_EQ(second.NextHeaderOffset, 0u);
    EXPECT_EQ(QRect(second.PartLeft, second.PartTop, second.PartRight - second.PartLeft, second.PartBottom - second.PartTop),
              c.scrollPart);
    EXPECT_EQ(plan.Parts[1].Sources, (std::vector<QRect>{c.firstPage, c.secondPage})) << c.kind;
    // Both headers count, the record does not: 32 + 768 + 32 + 2 * 512 = 1856 for the horizontal
    // forms.
    EXPECT_EQ(plan.DataSize, quint32(32 + fixedSize + 32 + c.a * c.firstPage.width() * c.firstPage.height() / 4));
    EXPECT_EQ(plan.FramesOffsets[1], first.NextHeaderOffset + 32);
  }
  // The worked example: W 10, S 4 gives pages 64 wide at x 96 and PartRight 160.
  const TTextPagePlan plan = PlanTextPages(Record(10, 2, 2, FormKindHoriSplit, 1, 1, 4));
  EXPECT_EQ(plan.Parts[1].Header.PartRight, 160);
}

// Adds a well-formed file to the folder helpers; the tests read it as it is or damage copies of
// it. It is 1829 bytes long, with the blocks in the last 5.
class TextDataFileReadTest : public TProgramFolderTest {
 protected:
  // A basic page file of 2 pages at depth 2 on a 6 x 2 board with blocks "ab" and "cde".
  QByteArray PageFile() {
    TTextLayoutRecord r = Record(6, 2, 2, FormKindBasic, 2);
    r.BlockCount = 2;
    r.BlockSizes = {2, 3, 0, 0, 0, 0};
    const TTextPagePlan plan = PlanTextPages(r);
    // DataSize has to be in the record before it is serialized, since the reader finds the blocks
    // through it.
    r.DataSize = plan.DataSize;
    QByteArray file = plan.Parts[0].Header.Serialize() + r.Serialize();
    file += QByteArray(768, '\x11') + QByteArray(768, '\x22');
    return file + "abcde";
  }
};

TEST_F(TextDataFileReadTest, ReadsRecordFramesAndBlocks) {
  WriteFile("t.dat", PageFile());
  TTextDataFileInfo info;
  QString error;
  ASSERT_TRUE(ReadTextDataFileInfo(PathOf("t.dat"), info, &error)) << error.toStdString();
  EXPECT_EQ(info.Layout.DataSize, 1568u);
  QByteArray frame, block;
  // Frames count from 0 within their part, blocks from 1. Frame 2 is therefore past the two pages,
  // and block 2 starts at 1824 + 2.
  ASSERT_TRUE(ReadTextDataFrame(PathOf("t.dat"), info, 0, 1, frame, &error));
  EXPECT_EQ(frame, QByteArray(768, '\x22'));
  EXPECT_FALSE(ReadTextDataFrame(PathOf("t.dat"), info, 0, 2, frame, &error));
  ASSERT_TRUE(ReadTextDataBlock(PathOf("t.dat"), info, 2, block, &error));
  EXPECT_EQ(block, "cde");
}

TEST_F(TextDataFileReadTest, ShortOrCorruptFilesAreRefused) {
  const QByteArray good = PageFile();
  QByteArray badMagic = good;
  badMagic[1] = 0;
  QByteArray hugeFrames = good;
  // The low byte of the frame count: 2 becomes 255, and 255 * 768 bytes reach far past the end of
  // the file.
  hugeFrames[2] = '\xFF';
  QByteArray hugeBlock = good;
  // The record starts at 32 and its block sizes at 100 within it, so block 1 now claims 255 bytes
  // where 5 are left.
  hugeBlock[32 + 100] = '\xFF';
  QByteArray badNext = good;
  badNext[15] = 1;  // divided, with its second header offset 0
  // The cuts end in different regions: 32 bytes stop before the record, 100 inside it, 1000 inside
  // the first frame (288 to 1055), and the last one drops the final byte of block 2.
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},           {"header only", good.left(32)}, {"cut in the record", good.left(100)},
      {"cut in a frame", good.left(1000)}, {"cut in a block", good.left(good.size() - 1)},
      {"bad magic", badMagic}, {"frames past the end", hugeFrames}, {"block past the end", hugeBlock},
      {"second header inside the frames", badNext},
  };
  for (const Case& c : cases) {
    WriteFile("t.dat", c.bytes);
    TTextDataFileInfo info;
    QString error;
    EXPECT_FALSE(ReadTextDataFileInfo(PathOf("t.dat"), info, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    EXPECT_EQ(ReadFile("t.dat"), c.bytes) << c.name;  // never written to
  }
  TTextDataFileInfo info;
  QString error;
  EXPECT_FALSE(ReadTextDataFileInfo(PathOf("absent.dat"), info, &error));
  EXPECT_FALSE(QFile::exists(PathOf("absent.dat")));
}

// Random bytes, also behind a real header, as page files and as animations: refused with a
// message, or read only where every frame and block lies inside the file; never written to.
TEST_F(TextDataFileReadTest, GarbageIsRefusedOrReadInsideTheFile) {
  std::vector<TGarbageCase> cases = GarbageInputs(PageFile());
  const QByteArray header = PageFile().left(32);
  cases.push_back({"page header, random rest", header + RandomBytes(5, 2000)});
  cases.push_back({"animation header, random rest", TBoardFileHeader::ForFrames(3, 96, 32, 8).Serialize() + RandomBytes(6, 600)});
  // One such frame takes 65535 * 65535 * 3 = 12884508675 bytes, more than 32 bits hold. A size
  // worked out in 32 bits would wrap and could seem to fit.
  cases.push_back({"animation of 65535 frames", TBoardFileHeader::ForFrames(0xFFFF, 0xFFFF, 0xFFFF, 24).Serialize()});
  for (const char* name : {"t.dat", "t.ani"}) {
    for (const TGarbageCase& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.Name.toStdString());
      WriteFile(name, c.Bytes);
      TTextDataFileInfo info;
      QString error;
      // Once the info is accepted, the frames and blocks it names must be readable. At most four
      // frames of a part are tried, as a count can be as high as 65535.
      if (ReadTextDataFileInfo(PathOf(name), info, &error)) {
        QByteArray bytes;
        for (size_t p = 0; p < info.FrameCounts.size(); ++p)
          for (int k = 0; k < qMin(info.FrameCounts[p], 4); ++k)
            EXPECT_TRUE(ReadTextDataFrame(PathOf(name), info, int(p), k, bytes, &error));
        for (int n = 1; n <= info.Layout.EffectiveBlockCount(); ++n)
          EXPECT_TRUE(ReadTextDataBlock(PathOf(name), info, n, bytes, &error));
      } else {
        EXPECT_FALSE(error.isEmpty());
      }
      EXPECT_EQ(ReadFile(name), c.Bytes);
    }
  }
}

// The header takes 16 bytes and a frame 96 * 32 = 3072, so the record starts at 9232 and the block
// at 9232 + 256 = 9488. The suffix is in upper case, and the file must still be taken for an
// animation.
TEST_F(TextDataFileReadTest, AnimationRecordBehindTheFrames) {
  TTextLayoutRecord r = Record(6, 2, 8);
  r.EditMode = 2;
  r.ColorDepth = 24;  // the header's depth wins
  r.DataSize = 16 + 3 * 3072;
  r.BlockSizes[0] = 1;
  QByteArray file = TBoardFileHeader::ForFrames(3, 96, 32, 8).Serialize() + QByteArray(3 * 3072, '\0') + r.Serialize() + "z";
  WriteFile("t.ANI", file);
  TTextDataFileInfo info;
  QString error;
  ASSERT_TRUE(ReadTextDataFileInfo(PathOf("t.ANI"), info, &error)) << error.toStdString();
  EXPECT_TRUE(info.Animation);
  EXPECT_EQ(info.RecordOffset, 16 + 3 * 3072);
  EXPECT_EQ(info.Layout.EditMode, 2);
  EXPECT_EQ(info.Layout.ColorDepth, 8);
  QByteArray block;
  ASSERT_TRUE(ReadTextDataBlock(PathOf("t.ANI"), info, 1, block, &error));
  EXPECT_EQ(block, "z");
}

// A refused plan comes back without parts, so a caller has to look at Parts before using it. 241
// and 33 are one module past the largest width and height, 240 and 32.
TEST(TextPagePlan, BoundedByTheLargestBoard) {
  // A record's size bytes can claim 255 x 255 modules of 24-bit pixels, 255 pages wide:
  // 255 x 49939200 bytes, far past the 32-bit data size.
  const struct {
    int width, height, kind;
    bool planned;
  } cases[] = {
      {255, 255, FormKindBasic, false}, {241, 32, FormKindBasic, false}, {240, 33, FormKindVertSplit, false},
      {255, 255, FormKindHoriSplit, false}, {240, 32, FormKindBasic, true}, {240, 32, FormKindVertSplit, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " kind " + std::to_string(c.kind));
    const TTextPagePlan plan = PlanTextPages(Record(c.width, c.height, 24, c.kind, 255, 1, 10));
    EXPECT_EQ(!plan.Parts.empty(), c.planned);
    if (!c.planned) continue;
    // Summed in 64 bits, so a DataSize that had wrapped would not match. The basic case gives 255
    // * 5898240 + 32 = 1504051232, which still fits 32 bits.
    qint64 frames = 0;
    for (const TTextPagePart& part : plan.Parts) frames += qint64(part.Header.Base.FrameTotal) * part.Header.Base.FrameSize();
    EXPECT_EQ(qint64(plan.DataSize), frames + qint64(plan.Parts.size()) * TTextPageHeader::Size);
  }
}
