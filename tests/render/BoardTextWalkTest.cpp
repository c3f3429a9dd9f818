// A message line walked glyph by glyph with the board fonts: which glyph each code makes, where
// its cell lies, in which colours, and how a line wraps inside its box and onto later pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RenderFixtures.h"
#include "platform/CodePage.h"
#include "render/BoardFont.h"
#include "render/BoardTextWalk.h"

namespace {

using namespace render;

// Palette code i is (10 i + 5, 0, 100): every code tells itself apart, black included.
std::array<QColor, 16> TestPalette() {
  std::array<QColor, 16> p{};
  for (int i = 0; i < 16; ++i) p[size_t(i)] = QColor(10 * i + 5, 0, 100);
  return p;
}

// The same colour as palette entry i, so a test finds the cells of code i by searching for it.
// Code(0) is (5, 0, 100), which differs from the plain black the image is filled with, so a cell
// drawn in code 0 can be told from a place never drawn.
QRgb Code(int i) { return qRgb(10 * i + 5, 0, 100); }

// The bounding box of the pixels of a colour.
QRect BoxOf(const QImage& image, QRgb colour) {
  // Starts as a null rectangle, and uniting that with the first pixel gives the pixel itself. A
  // colour that does not occur leaves the box empty, which the tests read as "no such character
  // was drawn".
  QRect box;
  for (const QPoint& p : PixelsOf(image, colour)) box |= QRect(p, QSize(1, 1));
  return box;
}

class BoardTextWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dark glyphs: every cell a glyph draws shows its background colour whole.
    Write("ascii.fnt", MakeFontFile(16, 256, [](int) { return QByteArray(16, '\0'); }));
    // All bits set: a cell shows its text colour whole, the counterpart of ascii.fnt for tests of
    // text colours.
    Write("lit.fnt", MakeFontFile(16, 256, [](int) { return QByteArray(16, char(0xFF)); }));
    // 32 bytes a glyph make 16 x 16 dots at one bit each, a full cell; the 16-byte glyphs above
    // make 8 x 16, a half cell.
    Write("code.fnt", MakeFontFile(32, 64, [](int) { return QByteArray(32, '\0'); }));
    Write("user.fnt", MakeFontFile(32, 128, [](int) { return QByteArray(32, '\0'); }));
    options.palette = TestPalette();
    // Page n is drawn 96 pixels times n further right, so a cell at x 4 on page 0 has its
    // counterpart on page 1 at x 100.
    options.pageWidth = 96;
    image = QImage(400, 64, QImage::Format_RGB32);
    image.fill(Qt::black);
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(name));
    // ASSERT_TRUE leaves this helper only, not the test that called it; the test is marked failed
    // and goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Slots: ASCII, then a Johab slot without a file (background cells) or a code font, then the
  // user font.
  TBoardFonts Fonts(bool codeFont, const QString& ascii = "ascii.fnt") {
    TBoardFontSlots s;
    // none.fnt is never written, which is how the Johab slot comes to have no file.
    s.FontFileNames = {dir_.filePath(ascii), codeFont ? dir_.filePath("code.fnt") : dir_.filePath("none.fnt"),
                       dir_.filePath("user.fnt")};
    s.FontKinds = {FontKindAscii, codeFont ? FontKindKorean : FontKindJohab, FontKindUser};
    return TBoardFonts(s);
  }
  // A line that fills the whole 400 x 64 image, so nothing wraps unless a test narrows the box.
  // Text code 0 means code page bytes and 1 means two-byte codes, high byte first. The background
  // digits give character n the background code n, which lets BoxOf find each cell by itself; this
  // works for up to nine characters.
  static TBoardTextLine Line(const QByteArray& codes, int textCode, int size = 2) {
    TBoardTextLine l;
    l.Codes = codes;
    // Counts bytes, not characters: "AB" and one Korean syllable in the code page make 4 codes but
    // 3 cells.
    l.CodeCount = static_cast<int>(codes.size());
    l.TextCode = textCode;
    l.SizeIndex = size;
    l.RightEdge = 400;
    l.BottomEdge = 64;
    l.WrapInBox = 1;
    l.Shown = 1;
    l.TextColors = "1";
    l.BackColors = "123456789";
    return l;
  }

  QTemporaryDir dir_;
  TGlyphWalkOptions options;
  QImage image;
};

TEST_F(BoardTextWalkTest, EachCodeGetsItsGlyphAndItsCell) {
  struct TCase {
    const char* what;
    QByteArray codes;
    int textCode;
    bool wholeUnicode, codeFont;
    int size;
    std::vector<QRect> cells;  // of characters 1, 2, ... (background codes 1, 2, ...)
  };
  const QByteArray ga = platform::UnicodeToAnsi(QString(QChar(0xAC00)));  // B0 A1
  // At size 1 the cells are 12 high, yet a half cell stays 8 wide and only the full cell shrinks
  // to 12. In the user font cases the lead byte E0 takes the next byte with it: E0 41 42 gives one
  // full cell and then a half cell for 42.
  const TCase cases[] = {
      {"letters and a syllable", "AB" + ga, 0, false, false, 2, {{0, 0, 8, 16}, {8, 0, 8, 16}, {16, 0, 16, 16}}},
      {"12-pixel cells", "AB" + ga, 0, false, false, 1, {{0, 0, 8, 12}, {8, 0, 8, 12}, {16, 0, 12, 12}}},
      {"two-byte codes: a letter half, a syllable full", QByteArray::fromHex("0041AC00"), 1, false, true, 2,
       {{0, 0, 8, 16}, {8, 0, 16, 16}}},
      {"whole-Unicode font: every code full", QByteArray::fromHex("0041AC00"), 1, true, true, 2,
       {{0, 0, 16, 16}, {16, 0, 16, 16}}},
      {"user font in code page text", QByteArray::fromHex("E04142"), 0, false, false, 2,
       {{0, 0, 16, 16}, {16, 0, 8, 16}}},
      {"user font in two-byte text", QByteArray::fromHex("E0410042"), 1, false, true, 2,
       {{0, 0, 16, 16}, {16, 0, 8, 16}}},
  };
  for (const TCase& c : cases) {
    image.fill(Qt::black);
    TBoardFonts fonts = Fonts(c.codeFont);
    TBoardTextLine line = Line(c.codes, c.textCode, c.size);
    line.WholeUnicodeFont = c.wholeUnicode;
    // The walk returns the index of the last page it reached, so 0 means that everything fitted on
    // the first page.
    EXPECT_EQ(WalkBoardTextLine(image, line, fonts, options), 0) << c.what;
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(BoxOf(image, Code(int(i) + 1)), c.cells[i]) << c.what << ", character " << i + 1;
    // The next background code must be missing. If the two bytes of a syllable were walked as two
    // characters, "AB" and a syllable would make four cells and Code(4) would turn up.
    EXPECT_TRUE(BoxOf(image, Code(int(c.cells.size()) + 1)).isEmpty()) << c.what << ": no more characters";
  }
}

TEST_F(BoardTextWalkTest, DoubleByteCharactersAreDrawnByTheirJohabCode) {
  Write("johab.fnt", MarkedJohabFont());
  TBoardFontSlots s;
  s.FontFileNames = {dir_.filePath("ascii.fnt"), dir_.filePath("johab.fnt"), dir_.filePath("user.fnt")};
  s.FontKinds = {FontKindAscii, FontKindJohab, FontKindUser};
  TBoardFonts fonts(s);
  TBoardTextLine line = Line(platform::UnicodeToAnsi(QString::fromUtf8("가")), 0);
  // With text digit 1 and background digit 0 the syllable is drawn in palette entries 1 and 0, the
  // two colours handed to DrawJohabSyllable below.
  line.BackColors = "0";
  WalkBoardTextLine(image, line, fonts, options);
  QImage expected(image.size(), QImage::Format_RGB32);
  expected.fill(Qt::black);
  fonts.DrawJohabSyllable(expected, 0x8861, 2, options.palette[0], options.palette[1], 0, 0);  // 가 in Johab
  EXPECT_EQ(image, expected);
  // Keeps the comparison from passing on two pictures without a glyph: at least one dot in the
  // text colour must be there.
  EXPECT_FALSE(PixelsOf(image, Code(1)).empty());
}

TEST_F(BoardTextWalkTest, SizeZeroKeepsEightPixelCells) {
  TBoardFonts fonts = Fonts(false);
  WalkBoardTextLine(image, Line("AB", 0, 0), fonts, options);
  EXPECT_EQ(BoxOf(image, Code(1)), QRect(0, 0, 8, 8));
  EXPECT_EQ(BoxOf(image, Code(2)), QRect(8, 0, 8, 8));
}

TEST_F(BoardTextWalkTest, ColourDigitsOnePerCharacter) {
  struct TCase { const char* what; QString text, back; std::vector<int> textCodes, backCodes; };
  // Character i takes digit i, and characters past the end repeat the last digit: "1234" on six
  // characters gives 1, 2, 3, 4, 4, 4. Without a usable digit the text falls back to code 1 and
  // the background to code 0. Digits are hexadecimal in either case, so "abCF" gives 10, 11, 12,
  // 15.
  const TCase cases[] = {
      {"four digits on six characters", "1234", "4321", {1, 2, 3, 4, 4, 4}, {4, 3, 2, 1, 1, 1}},
      {"no digits: red on black", "", "", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
      {"hexadecimal digits", "abCF", "0", {10, 11, 12, 15, 15, 15}, {0, 0, 0, 0, 0, 0}},
      {"no hexadecimal digit", "z1", "x", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    image.fill(Qt::black);
    TBoardFonts fonts = Fonts(false, "lit.fnt");  // lit glyphs: the cells show the text colour
    TBoardTextLine line = Line("ABCDEF", 0);
    line.TextColors = c.text;
    line.BackColors = c.back;
    WalkBoardTextLine(image, line, fonts, options);
    // (8 i + 4, 8) is the middle of half cell i. The mask drops the alpha byte, so only red, green
    // and blue are compared.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(image.pixel(8 * i + 4, 8) & 0xFFFFFF, Code(c.textCodes[size_t(i)]) & 0xFFFFFF)
          << c.what << ", character " << i + 1;
    // Dark glyphs show the backgrounds.
    image.fill(Qt::black);
    TBoardFonts dark = Fonts(false);
    WalkBoardTextLine(image, line, dark, options);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(image.pixel(8 * i + 4, 8) & 0xFFFFFF, Code(c.backCodes[size_t(i)]) & 0xFFFFFF)
          << c.what << ", background " << i + 1;
  }
}

// The two options replace the usual fallbacks: text without a digit takes code 0 instead of 1, and
// a background past the digits takes code 0 instead of repeating the last one. With "5" on two
// characters the first background is 5 and the second 0, where the usual rule would give 5 twice.
TEST_F(BoardTextWalkTest, CallersThatWantOtherColourRules) {
  options.textColourWithoutDigit = 0;
  options.backgroundPastDigitsBlack = true;
  TBoardFonts fonts = Fonts(false, "lit.fnt");
  TBoardTextLine line = Line("AB", 0);
  line.TextColors = "";
  WalkBoardTextLine(image, line, fonts, options);
  EXPECT_EQ(image.pixel(4, 8) & 0xFFFFFF, Code(0) & 0xFFFFFF);
  image.fill(Qt::black);
  TBoardFonts dark = Fonts(false);
  line.BackColors = "5";
  WalkBoardTextLine(image, line, dark, options);
  EXPECT_EQ(image.pixel(4, 8) & 0xFFFFFF, Code(5) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(12, 8) & 0xFFFFFF, Code(0) & 0xFFFFFF);  // past the digits: black
}

TEST_F(BoardTextWalkTest, LinesWrapInTheirBoxAndPagesLieSideBySide) {
  TBoardFonts fonts = Fonts(false);
  TBoardTextLine line = Line("ABCDEFGHI", 0);
  line.OriginX = 4;
  line.OriginY = 0;
  line.RightEdge = 36;   // four half cells from x 4
  line.BottomEdge = 32;  // two rows
  // The box holds (36 - 4) / 8 = 4 cells a row and 32 / 16 = 2 rows, so 8 characters a page. The
  // ninth starts page 1 at x 4 + 96 = 100, and the result is that page's index.
  EXPECT_EQ(WalkBoardTextLine(image, line, fonts, options), 1);
  EXPECT_EQ(BoxOf(image, Code(4)), QRect(28, 0, 8, 16));
  EXPECT_EQ(BoxOf(image, Code(5)), QRect(4, 16, 8, 16));   // the next row
  EXPECT_EQ(BoxOf(image, Code(9)), QRect(100, 0, 8, 16));  // page 1, one page width on
}

TEST_F(BoardTextWalkTest, ACharacterWiderThanItsBoxTakesARowOfItsOwn) {
  TBoardFonts fonts = Fonts(false);
  TBoardTextLine line = Line("AB", 0);
  line.RightEdge = 4;
  line.BottomEdge = 64;
  WalkBoardTextLine(image, line, fonts, options);
  // An 8-pixel cell never fits the 4-pixel box, so the walk wraps before each character, the first
  // one included. Row 0 stays empty, A lands at y 16 and B at y 32.
  EXPECT_EQ(BoxOf(image, Code(1)), QRect(0, 16, 8, 16));
  EXPECT_EQ(BoxOf(image, Code(2)), QRect(0, 32, 8, 16));
}

TEST_F(BoardTextWalkTest, OneRunningLineCountsPagesWithoutMovingCells) {
  TBoardFonts fonts = Fonts(false);
  TBoardTextLine line = Line("ABCD", 0);
  line.WrapInBox = 0;
  line.RightEdge = 16;
  // Two cells reach the right edge at 16, so C and D count as page 1. Without wrapping they still
  // follow on the same row at x 16 and 24, not one page width on.
  EXPECT_EQ(WalkBoardTextLine(image, line, fonts, options), 1);
  EXPECT_EQ(BoxOf(image, Code(3)), QRect(16, 0, 8, 16));
  EXPECT_EQ(BoxOf(image, Code(4)), QRect(24, 0, 8, 16));
}

TEST_F(BoardTextWalkTest, HiddenLinesAndBufferEnds) {
  TBoardFonts fonts = Fonts(false);
  TBoardTextLine hidden = Line("AB", 0);
  hidden.Shown = 0;
  EXPECT_EQ(WalkBoardTextLine(image, hidden, fonts, options), 0);
  // Counts the pixels that are still black: all 400 x 64 of them, so a hidden line does not even
  // draw its backgrounds.
  EXPECT_EQ(PixelsOf(image, qRgb(0, 0, 0)).size(), size_t(400 * 64));

  // A lead byte at the end pairs with 0; a count beyond the buffer stops at its end.
  TBoardTextLine cut = Line(QByteArray::fromHex("41B0"), 0);
  cut.CodeCount = 10;
  WalkBoardTextLine(image, cut, fonts, options);
  // B0 is a lead byte, so even with nothing behind it, it takes a full cell 16 wide after the half
  // cell of 41.
  EXPECT_EQ(BoxOf(image, Code(2)), QRect(8, 0, 16, 16));
  EXPECT_TRUE(BoxOf(image, Code(3)).isEmpty());
}

}  // namespace
