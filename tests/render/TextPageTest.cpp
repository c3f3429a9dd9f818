/*
 * Checks how text pages are composed into pictures and how they are written to text data files and
 * loaded again. The composer tests fill a TTextComposeInput, pass it to SetupLayout, which sizes
 * the images, then call ComposeTextPage and look at pixels. The writer tests wrap the same input
 * in a TTextWriteRequest for WriteTextDataFile and check the result as raw bytes or through the
 * readers. Both fixtures share the board fonts, the test services that keep log lines and message
 * boxes, and a folder for pictures, GIFs and output. Several failure tests put a file in place
 * first and expect it unchanged afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include "RenderFixtures.h"
#include "platform/CodePage.h"
#include "platform/Rtf.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextDataWriter.h"
#include "render/TextPageComposer.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

using namespace render;

namespace {

// Compared with pixels exactly, which works because the test pictures are flat fills. Yellow is
// also the default text colour of Rich, so the tests find text by searching for it.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);

// Rich text of one run of text in a size and colour (paragraphs split at '\n').
QByteArray Rich(const QString& text, int points = 10, QColor colour = QColor(255, 255, 0)) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat f;
  f.setFontPointSize(points);
  f.setForeground(colour);
  f.setFontFamilies({QString::fromUtf8("굴림")});
  const QStringList lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    // A new document already has one paragraph, so a block is inserted only from the second line
    // on; one before the first line would put an empty line at the top.
    if (i > 0) cursor.insertBlock();
    cursor.insertText(lines[i], f);
  }
  return platform::WriteRtf(doc);
}

// Gives a test its picture folders and a small set of board fonts. GoogleTest builds a new fixture
// object for each test, so slots, log lines and boxes do not carry over from one to the next.
class TextPageTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Data/Image"));
    QDir().mkpath(PathOf("Data/Video"));
    // Half-width glyphs fully lit; a Johab font with marker pixels.
    WriteFile("Font/eng.fnt", MakeFontFile(16, 256, [](int) { return QByteArray(16, '\xFF'); }));
    WriteFile("Font/johab.fnt", MarkedJohabFont());
    TBoardFontSlots s;
    s.FontFileNames = {PathOf("Font/eng.fnt"), PathOf("Font/johab.fnt"), QString()};
    s.FontKinds = {FontKindAscii, FontKindJohab, FontKindNone};
    fonts.SetSlots(s);
  }

  // Sets the board size twice, as module counts of the input and as bytes of the record, from the
  // same arguments so that they agree. Depth 2 and one block are starting values that tests
  // change; block rectangles and rich text are left to the test.
  TTextComposeInput Input(int w, int h, int kind = FormKindBasic, int a = 1, int b = 1, int split = 0) {
    TTextComposeInput in;
    in.ModuleWidth = w;
    in.ModuleHeight = h;
    in.Layout.BoardWidth = static_cast<quint8>(w);
    in.Layout.BoardHeight = static_cast<quint8>(h);
    in.Layout.FormKind = static_cast<quint8>(kind);
    in.Layout.WidthMultiple = static_cast<quint8>(a);
    in.Layout.HeightMultiple = static_cast<quint8>(b);
    in.Layout.SplitSize = static_cast<quint8>(split);
    in.Layout.ColorDepth = 2;
    in.Layout.BlockCount = 1;
    in.ImageDir = PathOf("Data/Image");
    in.VideoDir = PathOf("Data/Video");
    return in;
  }

  // QImage::save takes the format from the file's suffix. An ASSERT inside a helper leaves only
  // the helper, so a failed save is reported but the calling test runs on.
  void WritePicture(const QString& relative, QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(PathOf(relative)));
  }

  TBoardFonts fonts;
  TTestServices services;
};

}  // namespace

// The smaller of the two scales counts, and the space left over is halved: 100 x 50 in 96 x 32
// scales by 0.64 to 64 x 32, with 16 pixels on either side. Small pictures are enlarged by the
// same rule, 10 x 10 to 32 x 32. The result is placed from the area's own corner, hence y 32 in
// the third case.
TEST(ProportionalFit, KeepsProportionsAndCentres) {
  struct Case {
    QSize picture;
    QRect area, drawn;
  } cases[] = {
      {{100, 50}, {0, 0, 96, 32}, {16, 0, 64, 32}},
      {{200, 50}, {0, 0, 96, 32}, {0, 4, 96, 24}},
      {{50, 100}, {0, 32, 96, 32}, {40, 32, 16, 32}},
      {{10, 10}, {0, 0, 96, 32}, {32, 0, 32, 32}},
      {{10, 40}, {0, 0, 16, 64}, {0, 0, 16, 64}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProportionalRect(c.picture.width(), c.picture.height(), c.area), c.drawn) << c.picture.width() << "x" << c.picture.height();
}

// Image1 holds the fixed part once and the pages behind it: 96 + 2 * 64 = 224 pixels for the
// horizontal form with two pages. In the vertical form two pages make the canvas 192 wide while
// the division picture stays one board wide, 96. Basic forms have an empty division picture, and
// their text area is the whole canvas.
TEST_F(TextPageTest, PageGeometryOfEachForm) {
  struct Case {
    int kind, w, h, a, b, s;
    QSize image1, division;
    QRect textArea;
  } cases[] = {
      {FormKindBasic, 6, 2, 2, 1, 0, {192, 32}, {0, 0}, {0, 0, 192, 32}},
      {FormKindBasic, 6, 2, 1, 3, 0, {96, 96}, {0, 0}, {0, 0, 96, 96}},
      {FormKindHoriImage, 10, 2, 2, 1, 4, {224, 32}, {96, 32}, {96, 0, 128, 32}},
      {FormKindHoriSplit, 10, 2, 1, 1, 4, {160, 32}, {96, 32}, {96, 0, 64, 32}},
      {FormKindVertImage, 6, 4, 1, 1, 2, {96, 64}, {96, 32}, {0, 32, 96, 32}},
      {FormKindVertSplit, 6, 4, 2, 1, 2, {192, 64}, {96, 32}, {0, 32, 192, 32}},
  };
  for (const Case& c : cases) {
    TFormTextImage composer(fonts);
    TTextComposeInput in = Input(c.w, c.h, c.kind, c.a, c.b, c.s);
    composer.SetupLayout(&in, 0, true);
    EXPECT_EQ(composer.Image1().size(), c.image1) << c.kind;
    EXPECT_EQ(composer.DDayImage().size(), c.division) << c.kind;
    EXPECT_EQ(composer.TextArea(), c.textArea) << c.kind;
  }
}

TEST_F(TextPageTest, WithoutAnEditorOnlyTheCanvasIsCleared) {
  TFormTextImage composer(fonts);
  composer.SizeImage(192, 32);
  composer.Image1().fill(Red);
  // Without an input the canvas keeps the size SizeImage gave it and loses only its pixels.
  // ComposeTextPage then returns true without writing, so true alone does not mean that a picture
  // file exists.
  composer.SetupLayout(nullptr, 0, true);
  EXPECT_EQ(composer.Image1().size(), QSize(192, 32));
  EXPECT_TRUE(PixelsOf(composer.Image1(), Red).empty());
  EXPECT_TRUE(composer.ComposeTextPage(PathOf("x.bzp")));
  EXPECT_FALSE(QFile::exists(PathOf("x.bzp")));
}

TEST_F(TextPageTest, BlocksOverTheBackgroundPicture) {
  WritePicture("Data/Image/bg.bmp", {50, 20}, Red);
  TTextComposeInput in = Input(6, 2);
  SetPictureName(in.Layout.BackgroundPictureName, "bg.bmp");
  in.MainFit = FitSize;
  in.Layout.BlockCount = 2;
  in.Layout.Blocks[0] = {0, 0, 48, 16, 0, 0, 0, 0};    // black: transparent
  in.Layout.Blocks[1] = {48, 16, 48, 16, 0, 0, 255, 0};  // blue block
  in.BlockRtf[0] = Rich("");
  in.BlockRtf[1] = Rich("");
  TFormTextImage composer(fonts);
  composer.SetupLayout(&in, 0, true);
  ASSERT_TRUE(composer.ComposeTextPage(PathOf("page.bzp")));
  // Point (10, 10) lies in the black block and shows the background, (60, 20) lies in the block
  // that starts at (48, 16), and (60, 10) lies above that block, in neither.
  const QImage& page = composer.Image1();
  EXPECT_EQ(page.pixel(10, 10), Red);
  EXPECT_EQ(page.pixel(60, 20), Blue);
  EXPECT_EQ(page.pixel(60, 10), Red);
  // The format is named because the suffix bzp does not tell Qt that the content is a BMP.
  QImage written(PathOf("page.bzp"), "BMP");
  EXPECT_EQ(written.size(), QSize(96, 32));
  EXPECT_EQ(written.depth(), 32);  // read back as 32 bits; stored as 24
  // Bytes 28 and 29 of a BMP hold the bits per pixel, lowest byte first: 18 00 is 24. The length
  // is passed because the literal contains a zero byte, where a plain C string would end.
  EXPECT_EQ(ReadFile("page.bzp").mid(28, 2), QByteArray("\x18\x00", 2));
}

// FitSize stretches a picture over its area without keeping proportions: the 10 x 10 division
// picture reaches both (0, 0) and (95, 31), where a proportional fit would leave 32 x 32 pixels in
// the middle. The background picture belongs to the scrolling part, so red begins at x 96, right
// of the six fixed modules.
TEST_F(TextPageTest, DivisionPictureOnTheLeft) {
  WritePicture("Data/Image/div.bmp", {10, 10}, Blue);
  WritePicture("Data/Image/bg.bmp", {10, 10}, Red);
  TTextComposeInput in = Input(10, 2, FormKindHoriImage, 1, 1, 4);
  SetPictureName(in.Layout.DivisionPictureName, "div.bmp");
  SetPictureName(in.Layout.BackgroundPictureName, "bg.bmp");
  in.MainFit = FitSize;
  in.DivisionFit = FitSize;
  in.Layout.Blocks[0] = {96, 0, 64, 32, 0, 0, 0, 0};
  in.BlockRtf[0] = Rich("");
  TFormTextImage composer(fonts);
  composer.SetupLayout(&in, 0, true);
  ASSERT_TRUE(composer.ComposeTextPage({}));
  EXPECT_EQ(composer.Image1().pixel(0, 0), Blue);
  EXPECT_EQ(composer.Image1().pixel(95, 31), Blue);
  EXPECT_EQ(composer.Image1().pixel(96, 0), Red);
}

TEST_F(TextPageTest, RichTextIsPaintedOffscreen) {
  TTextComposeInput in = Input(6, 2);
  in.Layout.Blocks[0] = {0, 0, 96, 32, 0, 0, 0, 0};
  in.BlockRtf[0] = Rich("HHHH", 16, QColor(255, 255, 0));
  TFormTextImage composer(fonts);
  composer.SetupLayout(&in, 0, true);
  ASSERT_TRUE(composer.ComposeTextPage({}));
  // Only a lower bound is asked for, since the shapes of the letters depend on the fonts installed
  // on the machine.
  int lit = 0;
  for (const QPoint& p : PixelsOf(composer.TextLayer(), Yellow)) lit += p.x() < 96 ? 1 : 0;
  EXPECT_GT(lit, 20);
  // Block mode renders the block alone, on its colour.
  in.Layout.Blocks[0] = {0, 0, 40, 20, 0, 0, 255, 0};
  TFormTextImage block(fonts);
  block.SetupLayout(&in, 0, false);
  ASSERT_TRUE(block.ComposeTextPage({}));
  // The last argument of SetupLayout, false, sizes Image1 to the block instead of the page. The
  // far corner (39, 19) shows that the colour fills the block to its edges.
  EXPECT_EQ(block.Image1().size(), QSize(40, 20));
  EXPECT_EQ(block.Image1().pixel(39, 19), Blue);
  EXPECT_FALSE(PixelsOf(block.Image1(), Yellow).empty());
}

// The half-width glyphs are fully lit, so the box round the yellow pixels is exactly the space the
// glyphs were given. In a block 12 wide, A covers x 0 to 7 and B would end at 16, so B moves down
// to y 16 and the box becomes 8 x 32. If the empty line of the last case had a height, its box
// would be 48 high.
TEST_F(TextPageTest, BoardFontAdvancesAndLines) {
  struct Case {
    const char* text;
    int points;
    int blockWidth;
    QRect lit;  // bounding box of the lit pixels
  } cases[] = {
      {"AB", 10, 96, {0, 0, 16, 16}},     // 16-pixel glyphs, advance 8
      {"AB", 8, 96, {0, 0, 16, 12}},      // 12-pixel glyphs, advance still 8
      {"AB", 10, 12, {0, 0, 8, 32}},      // B does not fit: next line
      {"A\n\nB", 10, 96, {0, 0, 8, 32}},  // the empty line has no height
  };
  for (const Case& c : cases) {
    TTextComposeInput in = Input(6, 4);
    // The final 1 makes the block use the board font; with 0 its text is painted as rich text.
    in.Layout.Blocks[0] = {0, 0, static_cast<quint16>(c.blockWidth), 64, 0, 0, 0, 1};
    in.BlockRtf[0] = Rich(c.text, c.points);
    TFormTextImage composer(fonts);
    composer.SetupLayout(&in, 0, false);
    ASSERT_TRUE(composer.ComposeTextPage({}));
    std::vector<QPoint> lit = PixelsOf(composer.BGImage(), Yellow);
    // Uniting a null QRect with another gives the other one, so the first pixel needs no special
    // case, and no lit pixels leave a box that matches none of the cases.
    QRect box;
    for (const QPoint& p : lit) box |= QRect(p, QSize(1, 1));
    EXPECT_EQ(box, c.lit) << c.text << " " << c.points << "pt";
  }
}

// The third font kind selects the mode: with 2 the units carry Unicode codes, with 6 half-width or
// Johab codes. In both modes a direction other than 0 sends a Latin letter to the user font under
// its own code, and the private-use character U+E005 becomes user-font code 5.
TEST(BoardTextUnits, CodesForEachFontMode) {
  // The lead byte 0xE0 equals the high byte of U+E005, so a choice made on code-page bytes alone
  // would confuse this character with a user-font one.
  const QString hanja = platform::AnsiToUnicode(QByteArray("\xE0\xA1"));  // lead byte 0xE0: a Hanja
  ASSERT_EQ(hanja.size(), 1);
  struct Case {
    QString text;
    std::array<int, 3> kinds;
    quint8 direction;
    TBoardTextUnit::TKind kind;
    int code;
  } cases[] = {
      {"A", {1, 5, 2}, 0, TBoardTextUnit::CodeFont, 0x41},
      {"A", {1, 5, 2}, 1, TBoardTextUnit::UserFont, 0x41},
      {QString(QChar(0xE005)), {1, 5, 2}, 0, TBoardTextUnit::UserFont, 5},
      {QString::fromUtf8("가"), {1, 5, 2}, 0, TBoardTextUnit::CodeFont, 0xAC00},
      {"A", {1, 5, 6}, 0, TBoardTextUnit::HalfWidth, 0x41},
      {"A", {1, 5, 6}, 1, TBoardTextUnit::UserFont, 0x41},
      // The stored direction is 0, 1 or 2: every value but 0 is vertical.
      {"A", {1, 5, 2}, 2, TBoardTextUnit::UserFont, 0x41},
      {"A", {1, 5, 6}, 2, TBoardTextUnit::UserFont, 0x41},
      {QString::fromUtf8("가"), {1, 5, 6}, 0, TBoardTextUnit::Johab, 0x8861},
      {QString(QChar(0xE005)), {1, 5, 6}, 0, TBoardTextUnit::UserFont, 5},
      {hanja, {1, 5, 6}, 0, TBoardTextUnit::Johab, -1},  // a character, not a user-font code
      {hanja, {1, 5, 2}, 0, TBoardTextUnit::CodeFont, hanja.at(0).unicode()},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    doc.setPlainText(c.text);
    std::vector<TBoardTextUnit> units = BoardTextUnits(doc, c.kinds, c.direction);
    ASSERT_EQ(units.size(), 1u) << c.text.toStdString();
    EXPECT_EQ(units[0].kind, c.kind) << c.text.toStdString() << " " << c.kinds[2] << " " << int(c.direction);
    // A code of -1 means that only the kind is checked, as for the Hanja in Johab mode.
    if (c.code >= 0) {
      EXPECT_EQ(units[0].code, c.code) << c.text.toStdString();
    }
  }
  QTextDocument doc;
  // A paragraph end becomes a unit of its own, giving a, break, break, b; the empty line adds
  // nothing besides its break.
  doc.setPlainText("a\n\nb");
  std::vector<TBoardTextUnit> units = BoardTextUnits(doc, {1, 5, 6}, 0);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[1].kind, TBoardTextUnit::LineBreak);
  EXPECT_EQ(units[2].kind, TBoardTextUnit::LineBreak);
}

// The record is looked for beside the data file under the suffix rbc and is created when absent.
// The picture comes out one column narrower than asked for, 98 for 99, with the full height of 33.
TEST_F(TextPageTest, CaptureTakesTheBackgroundFromTheRecord) {
  TFormTextImage composer(fonts);
  composer.CaptureRichEdit(PathOf("Data/Image/item.dat"), Rich(""), 99, 33);
  EXPECT_EQ(composer.Image1().size(), QSize(98, 33));
  EXPECT_EQ(ReadFile("Data/Image/item.rbc"), QByteArray(256, '\0'));  // a record with black
  EXPECT_EQ(composer.Image1().pixel(10, 10), qRgb(0, 0, 0));

  QByteArray record(256, '\0');
  // The blocks of a record start at byte 182 and a block's colour lies 8 bytes into it, so 190 to
  // 192 are the red, green and blue of the first block.
  record[190] = '\x00', record[191] = '\x00', record[192] = '\xFF';
  WriteFile("Data/Image/item.rbc", record);
  // The same composer is used again, so blue also shows that the record is read anew and not kept
  // from the first capture.
  composer.CaptureRichEdit(PathOf("Data/Image/item.dat"), Rich(""), 99, 33);
  EXPECT_EQ(composer.Image1().pixel(10, 10), Blue);
  EXPECT_EQ(composer.Image1().pixel(95, 31), Blue);
  EXPECT_EQ(composer.Image1().pixel(96, 10), qRgb(0, 0, 0));  // the last columns are left out
  EXPECT_EQ(composer.Image1().pixel(10, 32), qRgb(0, 0, 0));  // the first row was dropped
}

// Writing and reading text data files.

class TextDataWriterTest : public TextPageTest {
 protected:
  // Takes the input by value: WriteTextDataFile fills block sizes into the request, while the test
  // keeps its own copy to compare the file with. The Temp folder is made here because the record
  // copy and the page picture go there.
  TTextWriteRequest Request(TTextComposeInput in) {
    TTextWriteRequest request;
    request.Compose = std::move(in);
    request.RecordCopyPath = PathOf("Data/Image/Temp/t.rbc");
    request.PagePicturePath = PathOf("Data/Image/Temp/t.bzp");
    QDir().mkpath(PathOf("Data/Image/Temp"));
    return request;
  }
};

// The expected numbers follow from whole 41 ms steps, rounded to the nearest and at least 1: 62 /
// 41 = 1.51 gives 2, 100 / 41 = 2.44 gives 2, 1000 / 41 = 24.4 gives 24, and 20 / 41 = 0.49 is
// raised from 0 to 1.
TEST(GifFrameRepeat, FramesPerGifFrame) {
  struct Case {
    int delay, repeat;
  } cases[] = {{100, 2}, {20, 1}, {0, 1}, {41, 1}, {62, 2}, {1000, 24}};
  for (const Case& c : cases) EXPECT_EQ(GifFrameRepeat(c.delay), c.repeat) << c.delay;
}

TEST_F(TextDataWriterTest, BasicPageFile) {
  WritePicture("Data/Image/bg.bmp", {10, 10}, Red);
  TTextComposeInput in = Input(6, 2, FormKindBasic, 2);
  SetPictureName(in.Layout.BackgroundPictureName, "bg.bmp");
  in.MainFit = FitSize;
  in.Layout.BlockCount = 2;
  // The 9s and the 7 below are leftovers put in on purpose, to see which of them the writer
  // replaces and which it keeps.
  in.Layout.BlockSizes = {9, 9, 9, 9, 9, 9};
  in.Layout.Byte88 = 7;
  in.BlockRtf[0] = Rich("");
  in.BlockRtf[1] = Rich("", 12);
  TTextWriteRequest request = Request(in);
  QString error;
  ASSERT_TRUE(WriteTextDataFile(PathOf("Data/Image/t.dat"), request, fonts, services, &error)) << error.toStdString();

  const QByteArray file = ReadFile("Data/Image/t.dat");
  const int b1 = in.BlockRtf[0].size(), b2 = in.BlockRtf[1].size();
  // Header 32, record 256 and two frames of 768 make 1824; the rich text of the two blocks follows
  // with nothing between.
  ASSERT_EQ(file.size(), 1824 + b1 + b2);
  EXPECT_EQ(file.left(32).toHex(), TTextPageHeader::ForPart(2, 96, 32, 2, false, 0, 0).Serialize().toHex());
  const TTextLayoutRecord r = TTextLayoutRecord::Parse(file.mid(32, 256));
  EXPECT_EQ(r.DataSize, 1568u);
  EXPECT_EQ(r.BlockSizes[0], b1);
  EXPECT_EQ(r.BlockSizes[1], b2);
  EXPECT_EQ(r.BlockSizes[2], 0);  // blocks 1 to 3 start from 0
  EXPECT_EQ(r.BlockSizes[3], 9);  // entries above the count keep what they held
  EXPECT_EQ(r.Byte88, 0);
  // 0x55 is the bit pair 01 four times, so red is stored as 01. The 1536 bytes are both pages, as
  // the picture is stretched over the whole canvas of 192 x 32.
  EXPECT_EQ(file.mid(288, 1536), QByteArray(1536, '\x55'));  // every pixel red
  EXPECT_EQ(file.mid(1824, b1), in.BlockRtf[0]);
  EXPECT_EQ(file.mid(1824 + b1), in.BlockRtf[1]);
  EXPECT_EQ(ReadFile("Data/Image/Temp/t.rbc").size(), 256);
  EXPECT_TRUE(QFile::exists(PathOf("Data/Image/Temp/t.bzp")));
  EXPECT_TRUE(services.Logged("t.dat [OK]"));

  TTextDataContent content;
  ASSERT_TRUE(LoadTextDataFile(PathOf("Data/Image/t.dat"), content, &error)) << error.toStdString();
  ASSERT_EQ(content.Blocks.size(), 2u);
  EXPECT_EQ(content.Blocks[0], in.BlockRtf[0]);
  EXPECT_EQ(content.Blocks[1], in.BlockRtf[1]);
  EXPECT_FALSE(content.Animation);
}

// The division picture fills x 0 to 95 and the green block x 96 to 223, which is both 64-pixel
// pages. Part 0 therefore has one frame of 768 bytes and part 1 two frames of 512.
TEST_F(TextDataWriterTest, DividedFileKeepsTheFixedPartFirst) {
  WritePicture("Data/Image/div.bmp", {10, 10}, Red);
  TTextComposeInput in = Input(10, 2, FormKindHoriImage, 2, 1, 4);
  SetPictureName(in.Layout.DivisionPictureName, "div.bmp");
  in.DivisionFit = FitSize;
  in.Layout.Blocks[0] = {96, 0, 128, 32, 0, 255, 0, 0};  // green scrolling text area
  in.BlockRtf[0] = Rich("");
  TTextWriteRequest request = Request(in);
  QString error;
  ASSERT_TRUE(WriteTextDataFile(PathOf("Data/Image/d.dat"), request, fonts, services, &error)) << error.toStdString();
  TTextDataFileInfo info;
  ASSERT_TRUE(ReadTextDataFileInfo(PathOf("Data/Image/d.dat"), info, &error)) << error.toStdString();
  ASSERT_TRUE(info.HasSecondHeader);
  EXPECT_EQ(info.FirstHeader.Base.Width, 96);
  EXPECT_EQ(info.SecondHeader.PartLeft, 96);
  EXPECT_EQ(info.SecondHeader.PartRight, 160);
  EXPECT_EQ(info.FrameCounts, (std::vector<int>{1, 2}));
  QByteArray fixed, page;
  ASSERT_TRUE(ReadTextDataFrame(PathOf("Data/Image/d.dat"), info, 0, 0, fixed, &error));
  ASSERT_TRUE(ReadTextDataFrame(PathOf("Data/Image/d.dat"), info, 1, 1, page, &error));
  EXPECT_EQ(fixed, QByteArray(96 * 32 / 4, '\x55'));  // the red division picture
  // Frame 1 of part 1 is the second page, taken from x 160 on; green is the bit pair 10, so four
  // pixels make 0xAA.
  EXPECT_EQ(page, QByteArray(64 * 32 / 4, '\xAA'));   // green text area
}

// GIF delays count hundredths of a second: the 10 frames with a delay of 10 last 100 ms each,
// which GifFrameRepeat turns into 2 board frames, 20 in all.
TEST_F(TextDataWriterTest, AnimationRepeatsLongGifFrames) {
  WriteFile("Data/Video/bg.gif", MakeGif(10, 10));
  TTextComposeInput in = Input(6, 2);
  in.Layout.EditMode = 2;
  in.Layout.ColorDepth = 8;
  in.MainFit = FitSize;
  SetPictureName(in.Layout.BackgroundPictureName, "bg.gif");
  in.Layout.Blocks[0] = {0, 0, 96, 32, 0, 0, 0, 0};
  in.BlockRtf[0] = Rich("");
  TTextWriteRequest request = Request(in);
  int progress = 0;
  // Called once for each board frame written, repeats included, so the count ends at 20 and not at
  // the 10 frames of the GIF.
  request.FrameWritten = [&] { ++progress; };
  QString error;
  ASSERT_TRUE(WriteTextDataFile(PathOf("Data/Video/t.ani"), request, fonts, services, &error)) << error.toStdString();
  TTextDataFileInfo info;
  ASSERT_TRUE(ReadTextDataFileInfo(PathOf("Data/Video/t.ani"), info, &error)) << error.toStdString();
  EXPECT_EQ(info.FirstHeader.Base.FrameTotal, 20);
  EXPECT_EQ(info.FirstHeader.Base.FrameRate, 24);
  EXPECT_EQ(info.FirstHeader.Base.FormatCode, 1);
  EXPECT_EQ(progress, 20);
  // 61456 is also the offset of the record, which follows the frames in an animation.
  EXPECT_EQ(info.Layout.DataSize, quint32(16 + 20 * 3072));
  EXPECT_EQ(info.Layout.EditMode, 2);
  QByteArray frame;
  ASSERT_TRUE(ReadTextDataFrame(PathOf("Data/Video/t.ani"), info, 0, 19, frame, &error));
  EXPECT_EQ(frame, QByteArray(3072, '\x07'));  // the red GIF stretched over the board
}

// A write either completes or leaves the file that was there. The first two failures share one
// target, so its old content has to survive both of them.
TEST_F(TextDataWriterTest, FailedWritesLeaveThePreviousFile) {
  WriteFile("Data/Image/t.dat", "previous");
  TTextComposeInput in = Input(6, 2);
  // More than the 65535 bytes a block's size field can count. The message has to name that limit,
  // so the refusal must come from the size and not from the content, which is no rich text.
  in.BlockRtf[0] = QByteArray(70000, 'x');
  TTextWriteRequest request = Request(in);
  QString error;
  EXPECT_FALSE(WriteTextDataFile(PathOf("Data/Image/t.dat"), request, fonts, services, &error));
  EXPECT_TRUE(error.contains("65535")) << error.toStdString();
  EXPECT_EQ(ReadFile("Data/Image/t.dat"), "previous");
  EXPECT_TRUE(services.Logged("[FAIL]"));

  // A GIF edit whose GIF cannot be decoded.
  WriteFile("Data/Video/bad.gif", "GIF89a broken");
  TTextComposeInput gif = Input(6, 2);
  gif.Layout.EditMode = 2;
  SetPictureName(gif.Layout.BackgroundPictureName, "bad.gif");
  gif.BlockRtf[0] = Rich("");
  request = Request(gif);
  EXPECT_FALSE(WriteTextDataFile(PathOf("Data/Image/t.dat"), request, fonts, services, &error));
  EXPECT_EQ(ReadFile("Data/Image/t.dat"), "previous");

  // A folder that does not exist.
  request = Request(Input(6, 2));
  // Request has made the Temp folder, so the side files have a place to go and only the target's
  // own folder is missing.
  EXPECT_FALSE(WriteTextDataFile(PathOf("Data/Nowhere/t.dat"), request, fonts, services, &error));
  EXPECT_FALSE(error.isEmpty());
}

// A block's size is kept in 16 bits: a block of 65,535 bytes is stored with its exact size in
// either kind of file, one byte more is refused before anything is written, for any block.
TEST_F(TextDataWriterTest, BlocksUpToTheSizeFieldAreStoredExactlyAndLargerOnesRefused) {
  // Rich text of exactly bytes bytes: every letter of a text adds one byte to its rich text.
  const auto richOfSize = [](int bytes) {
    // The rich text of one letter, less that letter, is the fixed part around any text. This holds
    // for plain letters and blanks only, as characters that RTF escapes take more than one byte.
    const int frame = Rich("x").size() - 1;
    QString text;
    while (text.size() < bytes - frame) text += QStringLiteral("board text ");
    text.truncate(bytes - frame);
    return Rich(text);
  };
  const struct {
    const char* name;
    int editMode;
    int first, second;  // block sizes
    int refused;        // the block refused, 0 none
  } cases[] = {
      {"first at the limit", 0, MaxBlockBytes, 300, 0},
      {"second at the limit", 0, 300, MaxBlockBytes, 0},
      {"animation at the limit", 2, MaxBlockBytes, 300, 0},
      {"first one over", 0, MaxBlockBytes + 1, 300, 1},
      {"second one over", 0, 300, MaxBlockBytes + 1, 2},
      {"animation one over", 2, 300, MaxBlockBytes + 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(c.editMode == 2 ? "Data/Video/big.ani" : "Data/Image/big.dat");
    WriteFile(c.editMode == 2 ? "Data/Video/big.ani" : "Data/Image/big.dat", "previous");
    // A line logged by an earlier case could otherwise satisfy the check of this one.
    services.log.clear();
    TTextComposeInput in = Input(6, 2);
    in.Layout.EditMode = static_cast<quint8>(c.editMode);
    in.Layout.BlockCount = 2;
    in.Layout.Blocks[1] = {0, 0, 96, 32, 0, 0, 0, 0};
    in.BlockRtf[0] = richOfSize(c.first);
    in.BlockRtf[1] = richOfSize(c.second);
    // The sizes are confirmed first, because one byte too many or too few would move a case to the
    // other side of the limit.
    ASSERT_EQ(in.BlockRtf[0].size(), c.first);
    ASSERT_EQ(in.BlockRtf[1].size(), c.second);
    TTextWriteRequest request = Request(in);
    QString error;
    const bool written = WriteTextDataFile(path, request, fonts, services, &error);
    if (c.refused != 0) {
      EXPECT_FALSE(written);
      const int size = c.refused == 1 ? c.first : c.second;
      // The message counts blocks from 1 and gives the real size, 65536 for a block one byte over.
      EXPECT_EQ(error, QString("text block %1 holds %2 bytes; a block can hold at most 65535").arg(c.refused).arg(size));
      EXPECT_EQ(QFile(path).size(), 8);  // the file before, untouched
      EXPECT_TRUE(services.LoggedIn("big." + QFileInfo(path).suffix() + " [FAIL] " + error, clRed));
      continue;
    }
    ASSERT_TRUE(written) << error.toStdString();
    // The writer puts the sizes into the caller's request as well, so they are known without
    // reading the file.
    EXPECT_EQ(request.Compose.Layout.BlockSizes[0], c.first);
    EXPECT_EQ(request.Compose.Layout.BlockSizes[1], c.second);
    TTextDataFileInfo info;
    ASSERT_TRUE(ReadTextDataFileInfo(path, info, &error)) << error.toStdString();
    EXPECT_EQ(info.Animation, c.editMode == 2);
    EXPECT_EQ(info.Layout.BlockSizes[0], c.first);
    EXPECT_EQ(info.Layout.BlockSizes[1], c.second);
    // BlockOffset(3) is where a third block would begin, which is the end of the second.
    EXPECT_EQ(info.FileLength, info.Layout.BlockOffset(3));  // the blocks end the file
    TTextDataContent content;
    ASSERT_TRUE(LoadTextDataFile(path, content, &error)) << error.toStdString();
    ASSERT_EQ(content.Blocks.size(), 2u);
    EXPECT_EQ(content.Blocks[0], in.BlockRtf[0]);
    EXPECT_EQ(content.Blocks[1], in.BlockRtf[1]);
  }
}

// An animation's DataSize has 32 bits: frames that would run past it are refused before any is
// written (4 GIF frames of 655 s each on a full-colour board of 12 x 8 modules: 63,936 frames of
// 73,728 bytes).
TEST_F(TextDataWriterTest, AnAnimationPastTheDataSizeIsRefused) {
  // A delay of 65535 is 655350 ms, or 15984 steps of 41 ms, and four such frames give 63936. With
  // the 16-byte header the total is 4713873424 bytes; cut to 32 bits it would be 418906128 and
  // seem to fit, so it has to be computed in 64 bits.
  WriteFile("Data/Video/t.ani", "previous");
  WriteFile("Data/Video/long.gif", MakeGif(4, 65535));
  TTextComposeInput in = Input(12, 8);
  in.Layout.EditMode = 2;
  in.Layout.ColorDepth = 24;
  SetPictureName(in.Layout.BackgroundPictureName, "long.gif");
  in.BlockRtf[0] = Rich("");
  TTextWriteRequest request = Request(in);
  int progress = 0;
  request.FrameWritten = [&] { ++progress; };
  QString error;
  EXPECT_FALSE(WriteTextDataFile(PathOf("Data/Video/t.ani"), request, fonts, services, &error));
  EXPECT_EQ(error, QString("the animation would hold 63936 frames, %1 bytes; the frames of a file can hold at most "
                           "4294967295 bytes")
                       .arg(16 + qint64(63936) * 73728));
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(ReadFile("Data/Video/t.ani"), "previous");
  EXPECT_TRUE(services.LoggedIn("t.ani [FAIL] " + error, clRed));
}

// A block count or height multiple of 0 is raised to 1 on loading. Of these forms only the basic
// one keeps a height multiple above 1, as the stacked pages belong to it.
TEST_F(TextDataWriterTest, LoadingAdjustsTheRecord) {
  struct Case {
    int kind, blockCount, heightMultiple;
    int wantBlocks, wantHeight;
  } cases[] = {
      {FormKindBasic, 0, 3, 1, 3}, {FormKindBasic, 1, 0, 1, 1}, {FormKindHoriImage, 1, 3, 1, 1},
      {FormKindHoriSplit, 2, 2, 2, 1}, {FormKindTextTriple, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    TTextLayoutRecord r;
    r.BoardWidth = 6, r.BoardHeight = 2, r.ColorDepth = 2, r.SplitSize = 2, r.WidthMultiple = 1;
    r.FormKind = static_cast<quint8>(c.kind);
    r.BlockCount = static_cast<quint8>(c.blockCount);
    r.HeightMultiple = static_cast<quint8>(c.heightMultiple);
    TTextPagePlan plan = PlanTextPages(r);
    r.DataSize = plan.DataSize;
    QByteArray file = plan.Parts[0].Header.Serialize() + r.Serialize();
    // Header and record fill the first 288 bytes, and zeros extend the file to the end of the last
    // part's frames. The second header is written afterwards, since its place lies inside that
    // zero-filled stretch.
    file.resize(qsizetype(plan.FramesOffsets.back()) + plan.Parts.back().Header.Base.FrameTotal * plan.Parts.back().Header.Base.FrameSize(), '\0');
    if (plan.Parts.size() > 1) file.replace(int(plan.Parts[0].Header.NextHeaderOffset), 32, plan.Parts[1].Header.Serialize());
    WriteFile("l.dat", file);
    TTextDataContent content;
    QString error;
    ASSERT_TRUE(LoadTextDataFile(PathOf("l.dat"), content, &error)) << c.kind << error.toStdString();
    EXPECT_EQ(content.Layout.BlockCount, c.wantBlocks) << c.kind;
    EXPECT_EQ(content.Layout.HeightMultiple, c.wantHeight) << c.kind;
    // Blocks without any bytes are still returned as entries, so the number of blocks follows the
    // corrected count.
    EXPECT_EQ(int(content.Blocks.size()), c.wantBlocks) << c.kind;
  }
  TTextLayoutRecord wide;
  wide.FormKind = FormKindHoriSplit, wide.WidthMultiple = 3, wide.HeightMultiple = 2, wide.BlockCount = 5;
  // The wide layout overrides form, split and both multiples, whatever the record held, and the
  // block count of 5 becomes the 2 passed in.
  ApplyWideBoardLayout(wide, 2);
  EXPECT_EQ(wide.FormKind, FormKindBasic);
  EXPECT_EQ(wide.BlockCount, 2);
  EXPECT_EQ(wide.SplitSize, 80);
  EXPECT_EQ(wide.WidthMultiple, 1);
  EXPECT_EQ(wide.HeightMultiple, 1);
}

// A load has to report the missing file and leave no empty one behind, as opening it with write
// access could do.
TEST_F(TextDataWriterTest, MissingFilesAreNeverCreatedByALoad) {
  TTextDataContent content;
  QString error;
  EXPECT_FALSE(LoadTextDataFile(PathOf("Data/Image/none.dat"), content, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(PathOf("Data/Image/none.dat")));
}

// The file is 271 bytes long: 256 for the record, 10 of data, then the five letters from byte 266
// on.
TEST_F(TextDataWriterTest, ExtractTextBlockStaysInsideTheFile) {
  WriteFile("x.dat", QByteArray(256 + 10, '\0') + "hello");
  QString error;
  ASSERT_TRUE(ExtractTextBlock(PathOf("x.dat"), 10, 1, 5, PathOf("b.dat"), &error)) << error.toStdString();
  EXPECT_EQ(ReadFile("b.dat"), "hello");
  // Six bytes from 266 or later end past byte 271, so the call fails, and it must not leave a
  // started target file.
  EXPECT_FALSE(ExtractTextBlock(PathOf("x.dat"), 10, 2, 6, PathOf("c.dat"), &error));
  EXPECT_FALSE(QFile::exists(PathOf("c.dat")));
  // Added in 32 bits, 256 + 0xFFFFFFF0 wraps to 240, which lies inside the file, so the range has
  // to be checked in 64 bits to be refused.
  EXPECT_FALSE(ExtractTextBlock(PathOf("x.dat"), 0xFFFFFFF0u, 2, 1, PathOf("c.dat"), &error));
}

TEST_F(TextDataWriterTest, PictureNamesOverSeventyBytesAreCutAfterAMessage) {
  services.texts["Message52"] = "Filename is too long.";
  services.texts["Message53"] = "Write filename within 100 characters.";
  std::array<quint8, PictureNameBytes> field{};
  // The folder is dropped whether its separators are backslashes or slashes. The field is used
  // again for the next call, where a single blank counts as no name and has to clear what this one
  // stored.
  EXPECT_TRUE(StorePictureName(field, "C:\\Vantoric\\Data\\Image\\bg.jpg", services));
  EXPECT_EQ(PictureName(field), "bg.jpg");
  EXPECT_TRUE(StorePictureName(field, " ", services));
  EXPECT_EQ(PictureName(field), "");
  EXPECT_TRUE(services.boxes.empty());
  const QString longName = QString(75, 'n');
  // Only the name counts towards the limit, 75 bytes without its folder. It is stored cut to 70,
  // one message box is shown, and false tells the caller that the stored name differs from the one
  // given.
  EXPECT_FALSE(StorePictureName(field, "D:/pictures/" + longName, services));
  EXPECT_EQ(PictureName(field), QString(70, 'n'));
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nFilename is too long.\r\n\r\nWrite filename within 100 characters.\r\n");
  EXPECT_EQ(services.boxes[0].firstCaption, "MessageButton04");
  EXPECT_EQ(services.boxes[0].extraLines, 5);
  EXPECT_EQ(services.boxes[0].widthChars, 35);
}
