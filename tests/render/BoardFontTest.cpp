#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "RenderFixtures.h"
#include "render/BoardFont.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"

using namespace render;

namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Grey = qRgb(40, 40, 40);

class BoardFontTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    // Half-width font: glyph c has its top row lit when c is 65 ("A"), else nothing.
    WriteFile("Font/eng.fnt", MakeFontFile(16, 256, [](int c) { return c == 65 ? QByteArray("\xFF", 1) : QByteArray(); }));
    WriteFile("Font/johab.fnt", MarkedJohabFont());
    // Code font: the glyph of code 0xAC00 lights pixel (3, 4); user font: character 5 pixel (7, 7).
    WriteFile("Font/code.fnt", MakeFontFile(32, 0xAC00 - 33 + 1, [](int g) {
                return g == 0xAC00 - 33 ? OnePixelGlyph(3, 4) : QByteArray();
              }));
    WriteFile("Font/user.fnt", MakeFontFile(32, 8, [](int n) { return n == 5 ? OnePixelGlyph(7, 7) : QByteArray(); }));
  }

  TBoardFontSlots Slots(int secondKind = FontKindJohab, const QString& second = "johab.fnt") {
    TBoardFontSlots s;
    s.FontFileNames = {PathOf("Font/eng.fnt"), PathOf("Font/" + second), PathOf("Font/user.fnt")};
    s.FontKinds = {FontKindAscii, secondKind, FontKindUser};
    return s;
  }

  QImage Canvas(int w = 32, int h = 32) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Grey);
    return image;
  }
};

}  // namespace

TEST(BoardGlyphSize, FollowsTheSizeStep) {
  struct Case {
    int size;
    QSize half, full;
  } cases[] = {{2, {8, 16}, {16, 16}}, {0, {8, 8}, {12, 8}}, {4, {12, 24}, {24, 24}}, {1, {8, 12}, {12, 12}}};
  for (const Case& c : cases) {
    EXPECT_EQ(HalfWidthGlyphSize(c.size), c.half) << c.size;
    EXPECT_EQ(FullWidthGlyphSize(c.size), c.full) << c.size;
  }
}

TEST(JohabGlyphs, OffsetsOfComposedSyllables) {
  auto code = [](int initial, int vowel, int final) {
    return static_cast<quint16>(0x8000 | (initial << 10) | (vowel << 5) | final);
  };
  struct Case {
    quint16 johab;
    int initial, vowel, final;
  } cases[] = {
      {code(2, 3, 1), 32, 5152, -1},         // no final: set 0, vowel set 0
      {code(2, 3, 2), 3232, 6560, 7968},     // with final: initial set 5, vowel set 2, final set 0
      {code(17, 3, 1), 32 * 16, 5152, -1},   // initial index 16 keeps vowel set 0
      {code(4, 3, 1), 32 * 3, 32 * (22 + 1 + 160), -1},  // initial index 3: vowel set 1
  };
  for (const Case& c : cases) {
    TJohabGlyphs g = JohabGlyphOffsets(c.johab);
    EXPECT_EQ(g.initial, c.initial) << std::hex << c.johab;
    EXPECT_EQ(g.vowel, c.vowel) << std::hex << c.johab;
    EXPECT_EQ(g.final, c.final) << std::hex << c.johab;
  }
}

TEST(JohabGlyphs, StandAloneJamo) {
  // Lone jamo carry the initial fill (field 1) and vowel index 15 (field 21) or 16 (field 22);
  // the final field then names the jamo.
  const quint16 consonantAlone = 0x8000 | (1 << 10) | (21 << 5) | 4;  // final field 4: initial index 3
  TJohabGlyphs c = JohabGlyphOffsets(consonantAlone);
  EXPECT_EQ(c.initial, 32 * 3);
  EXPECT_EQ(c.vowel, -1);
  EXPECT_EQ(c.final, -1);
  const quint16 vowelAlone = 0x8000 | (1 << 10) | (22 << 5) | 3;  // vowel index 16, final field 3: vowel 5
  TJohabGlyphs v = JohabGlyphOffsets(vowelAlone);
  EXPECT_EQ(v.initial, -1);
  EXPECT_EQ(v.vowel, 32 * (5 + 160));
  EXPECT_EQ(v.final, -1);
}

TEST_F(BoardFontTest, HalfWidthGlyphReadsItsCodesRecord) {
  TBoardFonts fonts(Slots());
  QImage image = Canvas();
  fonts.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 4, 2);  // "A": bytes at 16 + 16 x 65 = 1056
  std::vector<QPoint> lit = PixelsOf(image, Red);
  ASSERT_EQ(lit.size(), 8u);
  EXPECT_EQ(lit.front(), QPoint(2, 4));
  EXPECT_EQ(lit.back(), QPoint(9, 4));
  EXPECT_EQ(PixelsOf(image, Blue).size(), 8u * 15);  // the rest of the 8 x 16 cell
  EXPECT_EQ(image.pixel(10, 4), Grey);
}

TEST_F(BoardFontTest, CodeAndUserFontGlyphs) {
  TBoardFonts fonts(Slots(FontKindKorean, "code.fnt"));
  QImage image = Canvas();
  fonts.DrawFullWidthGlyph(image, 0xAC00, 1, 2, Blue, Red, 0, 0);
  EXPECT_EQ(PixelsOf(image, Red), std::vector<QPoint>{QPoint(3, 4)});
  image = Canvas();
  fonts.DrawFullWidthGlyph(image, 5, 0, 2, Blue, Red, 0, 0);
  EXPECT_EQ(PixelsOf(image, Red), std::vector<QPoint>{QPoint(7, 7)});
  // A code below 33 in a code font, or a glyph past the file's end: an empty cell.
  for (int code : {32, 0xFFFF}) {
    image = Canvas();
    fonts.DrawFullWidthGlyph(image, code, 1, 2, Blue, Red, 0, 0);
    EXPECT_EQ(PixelsOf(image, Blue).size(), 256u) << code;
  }
}

TEST_F(BoardFontTest, JohabSyllableCombinesItsJamo) {
  TBoardFonts fonts(Slots());
  QImage image = Canvas();
  const quint16 syllable = 0x8000 | (2 << 10) | (3 << 5) | 2;  // glyphs 1 + 160, 205, 249
  fonts.DrawJohabSyllable(image, syllable, 2, Blue, Red, 0, 0);
  std::vector<QPoint> lit = PixelsOf(image, Red);
  // Initial glyph 101 (offset 3232), vowel glyph 205, final glyph 249.
  std::vector<QPoint> expected{QPoint(101 % 16, 101 / 16), QPoint(205 % 16, 205 / 16), QPoint(249 % 16, 249 / 16)};
  std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  EXPECT_EQ(lit, expected);
}

TEST_F(BoardFontTest, MissingFilesDrawNothingOrAnEmptyCell) {
  TBoardFontSlots s = Slots(FontKindJohab, "absent.fnt");
  s.FontFileNames[0] = PathOf("Font/absent.fnt");
  TBoardFonts fonts(s);
  QImage image = Canvas();
  fonts.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 0, 0);
  fonts.DrawFullWidthGlyph(image, 0xAC00, 1, 2, Blue, Red, 0, 0);  // no code-font slot at all
  EXPECT_EQ(image, Canvas());
  // A Korean syllable without its font is a background cell of the syllable's size.
  fonts.DrawJohabSyllable(image, 0x8861, 4, Blue, Red, 0, 0);
  EXPECT_EQ(PixelsOf(image, Blue).size(), 24u * 24);
}

// The previews' fonts: a glyph whose slot has no file is drawn in an installed face as a one-bit
// glyph of its cell, in its colour on its background; the user font and control characters
// stay empty cells, and a slot with its file still draws from the file.
TEST_F(BoardFontTest, MissingFilesDrawInTheFacesWhenAsked) {
  TBoardFontSlots s = Slots(FontKindAllScripts, "absent.fnt");
  s.FontFileNames[0] = PathOf("Font/absent.fnt");
  s.FontFileNames[2] = PathOf("Font/absent.fnt");
  TBoardFonts fonts(s);
  fonts.SetMissingGlyphFaces({true, "MS Gothic", QString::fromUtf8("굴림")});
  auto onlyTwoColours = [](const QImage& image, const QRect& cell) {
    int lit = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        EXPECT_TRUE(p == (Red & 0xFFFFFF) || p == (Blue & 0xFFFFFF)) << x << "," << y;
        lit += p == (Red & 0xFFFFFF) ? 1 : 0;
      }
    return lit;
  };
  struct TCase {
    const char* what;
    std::function<void(QImage&)> draw;
    QRect cell;
    bool lit;
  };
  const TCase cases[] = {
      {"half width A", [&](QImage& i) { fonts.DrawHalfWidthGlyph(i, 'A', 2, Blue, Red, 0, 0); }, QRect(0, 0, 8, 16), true},
      {"a line feed", [&](QImage& i) { fonts.DrawHalfWidthGlyph(i, 10, 2, Blue, Red, 0, 0); }, QRect(0, 0, 8, 16), false},
      {"code font 0xAC00", [&](QImage& i) { fonts.DrawFullWidthGlyph(i, 0xAC00, 1, 2, Blue, Red, 0, 0); }, QRect(0, 0, 16, 16), true},
      {"Johab syllable", [&](QImage& i) { fonts.DrawJohabSyllable(i, 0x8861, 4, Blue, Red, 0, 0); }, QRect(0, 0, 24, 24), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image = Canvas();
    c.draw(image);
    const int lit = onlyTwoColours(image, c.cell);
    EXPECT_EQ(lit > 10, c.lit);
    // Nothing outside the cell.
    for (QPoint p : PixelsOf(image, Red)) EXPECT_TRUE(c.cell.contains(p));
  }
  // The user font has no face: nothing is drawn.
  QImage image = Canvas();
  fonts.DrawFullWidthGlyph(image, 5, 0, 2, Blue, Red, 0, 0);
  EXPECT_EQ(image, Canvas());
  // A slot with its file draws from it: the half-width font lights only the top row of A.
  TBoardFonts withFiles(Slots());
  withFiles.SetMissingGlyphFaces({true, "MS Gothic", "MS Gothic"});
  image = Canvas();
  withFiles.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 0, 0);
  EXPECT_EQ(PixelsOf(image, Red).size(), 8u);
}

TEST_F(BoardFontTest, FontFilesAreReadOnce) {
  TBoardFonts fonts(Slots());
  QImage image = Canvas();
  fonts.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 0, 0);
  ASSERT_TRUE(QFile::remove(PathOf("Font/eng.fnt")));
  image = Canvas();
  fonts.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 0, 0);
  EXPECT_EQ(PixelsOf(image, Red).size(), 8u);
  // New slots drop what was kept.
  fonts.SetSlots(Slots());
  image = Canvas();
  fonts.DrawHalfWidthGlyph(image, 65, 2, Blue, Red, 0, 0);
  EXPECT_EQ(image, Canvas());
}

TEST_F(BoardFontTest, ScalesIntoLargerCells) {
  TBoardFonts fonts(Slots());
  QImage image = Canvas(40, 40);
  fonts.DrawHalfWidthGlyph(image, 65, 4, Blue, Red, 0, 0);  // 12 x 24
  EXPECT_EQ(image.pixel(11, 23), Blue);
  EXPECT_EQ(image.pixel(12, 0), Grey);
  EXPECT_EQ(image.pixel(0, 24), Grey);
  EXPECT_NE(image.pixel(5, 0), Blue);  // the lit top row, scaled
}

// Font files cut short or of another kind: every glyph draws inside its cell, none reads past the
// file, and the files stay as they were.
TEST_F(BoardFontTest, ShortOrGarbageFontFilesDrawWithoutHarm) {
  for (const TGarbageCase& c : GarbageInputs(ReadFile("Font/johab.fnt"))) {
    SCOPED_TRACE(c.Name.toStdString());
    for (const char* name : {"Font/eng.fnt", "Font/johab.fnt", "Font/code.fnt", "Font/user.fnt"}) WriteFile(name, c.Bytes);
    for (int kind : {FontKindKorean, FontKindJohab, FontKindAllScripts}) {
      TBoardFonts fonts(Slots(kind, kind == FontKindJohab ? "johab.fnt" : "code.fnt"));
      QImage image = Canvas(40, 40);
      for (int code : {-1, 0, 33, 65, 255, 256}) fonts.DrawHalfWidthGlyph(image, code, 4, Blue, Red, 0, 0);
      for (int code : {-1, 0, 33, 0xAC00, 0xFFFF, 0x10000})
        for (int font : {0, 1}) fonts.DrawFullWidthGlyph(image, code, font, 4, Blue, Red, 0, 0);
      for (int johab : {0, 0x8861, 0xFFFF, 0x7FFF}) fonts.DrawJohabSyllable(image, quint16(johab), 4, Blue, Red, 0, 0);
      EXPECT_EQ(image.size(), QSize(40, 40));
    }
    EXPECT_EQ(ReadFile("Font/johab.fnt"), c.Bytes);
  }
}
