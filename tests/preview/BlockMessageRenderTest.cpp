// The block message editor's preview: where each glyph lands, which font it comes from, and the
// colours of its cell. The fonts light whole cells (or only the glyphs a case looks for), so a
// glyph shows as a rectangle in its text colour.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "preview/BlockMessageRender.h"
#include "render/BoardFont.h"
#include "render/RenderFixtures.h"
#include "support/ProgramFolderTest.h"

namespace {

using namespace preview;

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

class BlockMessageRenderTest : public TProgramFolderTest {
 protected:
  // A half-width font whose glyphs are lit where lit(code) says so.
  QString HalfFont(const std::function<bool(int)>& lit) {
    return Font("half.fnt", MakeFontFile(16, 256, [&](int g) { return QByteArray(16, lit(g) ? char(0xFF) : '\0'); }));
  }
  // A 16 x 16 font of count glyphs, glyph g lit when lit(g).
  QString FullFont(const QString& name, int count, const std::function<bool(int)>& lit) {
    return Font(name, MakeFontFile(32, count, [&](int g) { return QByteArray(32, lit(g) ? char(0xFF) : '\0'); }));
  }
  QString Font(const QString& name, const QByteArray& bytes) {
    WriteFile(name, bytes);
    return PathOf(name);
  }
  QImage Render(const QString& text, const QString& colours, const QString& back = "0", int sizeIndex = 0) {
    TBlockMessageText m;
    m.text = text;
    m.textColours = colours;
    m.backColours = back;
    m.fontSizeIndex = sizeIndex;
    return RenderBlockMessage(m, settings_, fonts_);
  }
  void UseSlots(const render::TBoardFontSlots& fontSlots) { fonts_.SetSlots(fontSlots); }

  // True when every pixel of the rectangle has the colour.
  static bool Filled(const QImage& image, const QRect& r, QRgb colour) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixel(x, y) != colour) return false;
    return true;
  }

  TBlockMessageSettings settings_;
  render::TBoardFonts fonts_;
};

TEST_F(BlockMessageRenderTest, SizeItemZeroWrapsTwelveHalfWidthGlyphsALine) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = HalfFont([](int) { return true; });
  UseSlots(fontSlots);
  // 24 red glyphs, the 13th and the 25th green.
  QString colours = QString(24, '1');
  colours[12] = '2';
  colours += '2';
  const QImage board = Render(QString(25, 'A'), colours);
  ASSERT_EQ(board.size(), QSize(96, 32));
  EXPECT_TRUE(Filled(board, QRect(0, 0, 96, 12), kRed));
  EXPECT_TRUE(Filled(board, QRect(0, 12, 8, 12), kGreen));   // the 13th starts line two at y = 12
  EXPECT_TRUE(Filled(board, QRect(8, 12, 88, 12), kRed));
  EXPECT_TRUE(Filled(board, QRect(0, 24, 8, 8), kGreen));    // the 25th: line three, cut at the bottom
  EXPECT_TRUE(Filled(board, QRect(8, 24, 88, 8), kBlack));
}

TEST_F(BlockMessageRenderTest, FullWidthGlyphsAreOneCellWide) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[2] = FullFont("user.fnt", 0x42, [](int) { return true; });
  UseSlots(fontSlots);
  settings_.messageDirection = 1;  // every letter as a user-font pair
  // Size item 1: cells 16 high; six glyphs of 16 a line, two lines; the 13th goes to screen 2.
  const QImage board = Render(QString(13, 'A'), QString(12, '1') + "2", "0", 1);
  EXPECT_TRUE(Filled(board, QRect(0, 0, 96, 32), kRed));
}

TEST_F(BlockMessageRenderTest, EscapesGiveRawCodes) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = HalfFont([](int g) { return g == 0x41 || g == 0x42; });
  fontSlots.FontKinds[1] = render::FontKindKorean;  // the code font
  fontSlots.FontFileNames[1] = FullFont("code.fnt", 0xAC00 - 33 + 1, [](int g) { return g == 0xAC00 - 33; });
  UseSlots(fontSlots);
  // Code page 949: the half-width glyphs of A and B.
  QImage board = Render("^[41;42^]", "1");
  EXPECT_TRUE(Filled(board, QRect(0, 0, 16, 12), kRed));
  EXPECT_TRUE(Filled(board, QRect(16, 0, 80, 12), kBlack));
  // Unicode: the two bytes make code-font glyph 0xAC00.
  settings_.textCode = 1;
  board = Render("^[AC;00^]", "1");
  EXPECT_TRUE(Filled(board, QRect(0, 0, 12, 12), kRed));
  EXPECT_TRUE(Filled(board, QRect(12, 0, 84, 12), kBlack));
}

TEST_F(BlockMessageRenderTest, AMalformedEscapeDrawsTheTextAsTyped) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = HalfFont([](int g) { return g == '^'; });
  UseSlots(fontSlots);
  const QImage board = Render("^[ZZ^]", "1");
  EXPECT_TRUE(Filled(board, QRect(0, 0, 8, 12), kRed));    // "^" "[" "Z" "Z" "^" "]"
  EXPECT_TRUE(Filled(board, QRect(8, 0, 24, 12), kBlack));
  EXPECT_TRUE(Filled(board, QRect(32, 0, 8, 12), kRed));
}

TEST_F(BlockMessageRenderTest, VerticalBoardsDrawLettersFromTheUserFont) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = HalfFont([](int) { return false; });
  fontSlots.FontFileNames[2] = FullFont("user.fnt", 0x42, [](int g) { return g == 0x41; });
  UseSlots(fontSlots);
  settings_.messageDirection = 1;
  const QImage board = Render("A", "1");
  EXPECT_TRUE(Filled(board, QRect(0, 0, 12, 12), kRed));  // user glyph 0x41, a full cell wide
}

TEST_F(BlockMessageRenderTest, ColourDigitsRepeatForTextAndEndInBlackForBackgrounds) {
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = HalfFont([](int g) { return g == 'A'; });
  UseSlots(fontSlots);
  // "A A" over green backgrounds for the first two characters only.
  const QImage board = Render("A A", "1", "22");
  EXPECT_TRUE(Filled(board, QRect(0, 0, 8, 12), kRed));     // the only text digit
  EXPECT_TRUE(Filled(board, QRect(8, 0, 8, 12), kGreen));   // the blank shows its background
  EXPECT_TRUE(Filled(board, QRect(16, 0, 8, 12), kRed));    // the digit repeats
  // An empty background layer: black everywhere.
  const QImage plain = Render(" ", "1", "");
  EXPECT_TRUE(Filled(plain, QRect(0, 0, 96, 32), kBlack));
}

TEST(BlockMessagePreviewTest, PreviewSizeFollowsTheBoardAndZoom) {
  const struct {
    TPreviewLayout layout;
    QSize size;
  } cases[] = {
      {{6, 2, 0, 1, 1, 6, 1, 0}, {96, 32}},
      {{6, 2, 0, 1, 1, 6, 3, 0}, {288, 96}},
      {{6, 2, 1, 3, 1, 2, 1, 0}, {96 + 2 * 16 * 2, 32}},  // a left/right form
      {{81, 2, 0, 1, 1, 80, 1, 1}, {1280, 64}},            // two slices stacked
      {{160, 1, 0, 1, 1, 80, 1, 80}, {1280, 32}},
  };
  for (const auto& c : cases) EXPECT_EQ(PreviewImageSize(c.layout), c.size) << c.layout.moduleWidth;
}

TEST(BlockMessagePreviewTest, GridLinesAndTheWideBoardsMissingPart) {
  QImage board(96, 32, QImage::Format_RGB32);
  board.fill(Qt::red);
  const QImage preview = ComposePreview(board, {6, 2, 0, 1, 1, 6, 2, 0});
  ASSERT_EQ(preview.size(), QSize(192, 64));
  EXPECT_EQ(preview.pixel(32, 5), qRgb(128, 128, 128));
  EXPECT_EQ(preview.pixel(5, 32), qRgb(128, 128, 128));
  EXPECT_EQ(preview.pixel(5, 5), qRgb(255, 0, 0));
  // 81 modules: the second slice has one module; the rest of its row is yellow.
  const QImage wide = BlankPreviewImage({81, 1, 0, 1, 1, 80, 1, 1});
  EXPECT_EQ(wide.pixel(20, 20), qRgb(255, 255, 0));
  EXPECT_EQ(wide.pixel(5, 20), qRgb(0, 0, 0));
  EXPECT_EQ(wide.pixel(20, 5), qRgb(0, 0, 0));
}

}  // namespace
