/*
 * Checks how a hexadecimal digit is read, how a single character is drawn with a system font, and
 * how info fields turn a date and time into text and pixels. The plain tests call free functions
 * with fixed inputs and compare the returned values or a small picture. The field drawing tests
 * share a fixture that writes tiny board fonts, loads them and fixes the clock, so the number of
 * lit pixels can be worked out beforehand. Its renderer refers to the fixture's fonts and
 * settings, so a test changes a setting there before it draws.
 */
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "render/BoardFont.h"
#include "render/FontGlyph.h"
#include "render/InfoField.h"
#include "support/ProgramFolderTest.h"

using namespace render;

namespace {
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb White = qRgb(255, 255, 255);

// A new QImage holds undefined pixels, so it is filled before any test compares or ORs onto it.
QImage Black(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}
}  // namespace

TEST(HexCharToValue, OneDigit) {
  // Only the first character counts, so "1F" gives 1, and both letter cases are read. Text that
  // does not start with a digit, and empty text, give 0 and not an error, so a result of 0 does
  // not prove that a digit was there.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"7", 7}, {"B", 11}, {"f", 15}, {"0", 0}, {"a", 10}, {"g", 0}, {" ", 0}, {"", 0}, {"1F", 1}};
  for (const Case& c : cases) EXPECT_EQ(HexCharToValue(c.text), c.value) << c.text;
}

TEST(FontGlyph, WorkPictureSizes) {
  QImage target = Black(16, 16);
  const TGlyphFont font{"굴림", QColor(White)};
  TGlyphWork a = DrawFontChar("A", target, 2, 2, Qt::black, font, target.rect());
  EXPECT_EQ(a.fontHeight, 16);
  EXPECT_FALSE(a.doubleByte);
  // Widths are checked as lower bounds because they depend on the installed font, while the height
  // is exact. A single-byte character gets at least half of the height, 8 of 16, and a double-byte
  // one at least the full 16.
  EXPECT_GE(a.size.width(), 8);
  EXPECT_EQ(a.size.height(), 16);
  TGlyphWork han = DrawFontChar(QString::fromUtf8("한"), target, 2, 2, Qt::black, font, target.rect());
  EXPECT_TRUE(han.doubleByte);
  EXPECT_GE(han.size.width(), 16);
  TGlyphWork fixed = DrawFontChar16("i", target, 2, 10, Qt::black, font, target.rect());
  EXPECT_EQ(fixed.fontHeight, 16);
  EXPECT_GE(fixed.size.width(), 5);
}

TEST(FontGlyph, OrsOntoTheAreaAndFillsTheBackground) {
  QImage target = Black(16, 16);
  target.setPixel(0, 0, Red);
  DrawFontChar("-", target, 2, 2, Green, {"굴림", QColor(0, 0, 255)}, QRect(0, 0, 16, 16));
  // Mixing the green background into this pixel would give yellow. Exact red shows that a pixel
  // that is already lit keeps its colour and that the background goes where the area is dark.
  EXPECT_EQ(target.pixel(0, 0), Red);  // the glyph is dark there: the red pixel stays
  // Where the glyph is not, the background shows; somewhere in the middle it is lit blue.
  EXPECT_EQ(target.pixel(15, 15), Green);
  // The test takes any pixel with a strong blue part instead of one exact place, since the shape
  // and the smoothed edges of the glyph depend on the font.
  bool blue = false;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) blue = blue || (qBlue(target.pixel(x, y)) > 100 && target.pixel(x, y) != Green);
  EXPECT_TRUE(blue);
}

TEST(FontGlyph, AlignmentPlacesANarrowCharacter) {
  // Gives the first and last column with a clearly lit pixel. If nothing is lit it gives (32, -1)
  // for each alignment, and the strict comparisons below then fail.
  auto litColumns = [](int align) {
    QImage target = Black(32, 16);
    DrawFontChar("i", target, align, 2, Qt::black, {"DejaVu Sans", QColor(White)}, QRect(0, 0, 32, 16));
    int first = 32, last = -1;
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 16; ++y)
        if (qRed(target.pixel(x, y)) > 128) first = std::min(first, x), last = std::max(last, x);
    return std::pair(first, last);
  };
  // The work picture of a narrow character is h / 2 = 8 wide; scaled 4 times into 32 pixels.
  auto [l0, r0] = litColumns(0);
  auto [l1, r1] = litColumns(1);
  auto [l2, r2] = litColumns(2);
  // The alignment numbers do not run from left to right: 0 is leftmost, 2 lies in the middle and 1
  // is rightmost. Both edges are compared, so the whole character has to move and not merely grow.
  EXPECT_LT(l0, l2);
  EXPECT_LT(l2, l1);
  EXPECT_LT(r0, r2);
  EXPECT_LT(r2, r1);
}

TEST(InfoField, CellWidthsAndFieldWidths) {
  struct SizeCase {
    int size, w;
  } sizes[] = {{0, 8}, {1, 8}, {2, 8}, {3, 10}, {4, 12}};
  for (const SizeCase& c : sizes) EXPECT_EQ(InfoCellWidth(c.size), c.w) << c.size;
  // Fields 1 to 43 exist; 0, 44 and -1 give no cells. A Korean syllable takes two cells, so field
  // 43, a weekday syllable between brackets, is 1 + 2 + 1 = 4 cells wide, and field 41, two
  // syllables, is 4 as well.
  struct WidthCase {
    int index, cells;
  } widths[] = {{0, 0}, {44, 0}, {-1, 0}, {1, 4}, {17, 3}, {25, 5}, {29, 6}, {32, 4}, {41, 4}, {43, 4}, {34, 4}, {27, 1}};
  for (const WidthCase& c : widths) EXPECT_EQ(InfoFieldCells(c.index), c.cells) << c.index;
}

TEST(InfoField, ClockTexts) {
  const TInfoFieldSettingsHome home;
  const TInfoFieldSettings settings = home.Refer();
  struct Case {
    const char* when;
    int index;
    const char* text;
  } cases[] = {
      {"2024-07-03 00:05:00", 9, "12"},  {"2024-07-03 00:05:00", 10, "12"}, {"2024-07-03 00:05:00", 7, "00"},
      {"2024-07-03 00:05:00", 8, " 0"},  {"2024-07-03 00:05:00", 15, "AM"}, {"2024-07-03 00:05:00", 41, "오전"},
      {"2024-07-03 12:30:00", 9, "12"},  {"2024-07-03 12:30:00", 15, "PM"}, {"2024-07-03 12:30:00", 16, "pm"},
      {"2024-07-03 12:30:00", 41, "오후"}, {"2024-07-03 13:07:09", 9, "01"}, {"2024-07-03 13:07:09", 10, " 1"},
      {"2024-07-03 13:07:09", 7, "13"},  {"2024-07-03 13:07:09", 11, "07"}, {"2024-07-03 13:07:09", 12, " 7"},
      {"2024-07-03 13:07:09", 14, " 9"}, {"2024-07-03 22:00:00", 9, "10"}, {"2024-07-03 22:00:00", 10, "10"},
      {"2024-07-03 22:00:00", 4, " 7"},  {"2024-07-03 22:00:00", 3, "07"}, {"2024-07-03 22:00:00", 18, "JUL"},
      {"2024-07-03 22:00:00", 17, "WED"}, {"2024-07-03 22:00:00", 42, "수"}, {"2024-07-03 22:00:00", 43, "(수)"},
      {"2024-07-03 22:00:00", 1, "2024"}, {"2024-07-03 22:00:00", 2, "24"}, {"2024-07-03 22:00:00", 6, " 3"},
      {"2024-07-03 22:00:00", 24, " 23"}, {"2024-07-03 22:00:00", 25, " 23.0"}, {"2024-07-03 22:00:00", 28, " 100"},
      {"2024-07-03 22:00:00", 29, " 100.4"}, {"2024-07-03 22:00:00", 31, "50"}, {"2024-07-03 22:00:00", 32, "50.0"},
  };
  for (const Case& c : cases) {
    const QDateTime when = QDateTime::fromString(c.when, "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(InfoFieldText(c.index, when, settings, {}), QString::fromUtf8(c.text)) << c.when << " #" << c.index;
  }
}

TEST(InfoField, DDayCounter) {
  const QDateTime today = QDateTime::fromString("2024-07-03 10:00:00", "yyyy-MM-dd HH:mm:ss");
  // The sign is "-" up to and on the day itself and "+" after it. Three places follow: numbers
  // below 10 get a leading zero, except 0 itself, and larger ones stop at 999. So 5 days ahead
  // gives "- 05" and 1000 days ahead gives "-999".
  struct Case {
    int daysFromToday;  // of the D-Day date
    const char* text;
  } cases[] = {{0, "-  0"}, {5, "- 05"}, {7, "- 07"}, {123, "-123"}, {1000, "-999"}, {-50, "+ 50"}, {-1000, "+999"}};
  for (const Case& c : cases) {
    const QDate d = today.date().addDays(c.daysFromToday);
    TInfoFieldSettingsHome s;
    s.DDayYear = d.year(), s.DDayMonth = d.month(), s.DDayDay = d.day();
    EXPECT_EQ(InfoFieldText(34, today, s.Refer(), {}), c.text) << c.daysFromToday;
  }
  // A D-Day left at zeros lies before every date.
  EXPECT_EQ(InfoFieldText(34, today, TInfoFieldSettingsHome{}.Refer(), {}), "+999");
  // The schedule's day numbers are used when given.
  auto dayNumber = [](int y, int m, int d) { return y * 1000 + m * 40 + d; };
  TInfoFieldSettingsHome s;
  s.DDayYear = 2024, s.DDayMonth = 7, s.DDayDay = 1;
  EXPECT_EQ(InfoFieldText(34, today, s.Refer(), dayNumber), "+ 02");
}

class InfoFieldDrawTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    // Every half-width glyph fully lit, every jamo lighting its marker pixel.
    WriteFile("Font/eng.fnt", MakeFontFile(16, 256, [](int) { return QByteArray(16, '\xFF'); }));
    WriteFile("Font/johab.fnt", MarkedJohabFont());
    TBoardFontSlots s;
    s.FontFileNames = {PathOf("Font/eng.fnt"), PathOf("Font/johab.fnt"), QString()};
    s.FontKinds = {FontKindAscii, FontKindJohab, FontKindNone};
    // The renderer was built on this same fonts object before the test's set-up ran, so the slots
    // are filled in place.
    fonts.SetSlots(s);
    renderer.SetClock([] { return QDateTime::fromString("2024-07-03 13:07:09", "yyyy-MM-dd HH:mm:ss"); });
  }
  TBoardFonts fonts;
  TInfoFieldSettingsHome settings;  // what the renderer refers to
  // Members are built in the order they are declared, so fonts and settings must stay above the
  // renderer, which is made from both.
  TInfoFieldRenderer renderer{fonts, settings.Refer()};
};

TEST_F(InfoFieldDrawTest, FieldsOutsideTheListDrawNothing) {
  for (int index : {0, 44, -1}) {
    QImage image = Black(64, 32);
    EXPECT_EQ(renderer.DrawInfoField(image, Red, 0, 0, index, 1, 2, 0), 0) << index;
    EXPECT_EQ(image, Black(64, 32)) << index;
  }
}

TEST_F(InfoFieldDrawTest, HalfWidthFieldsFillTheirCells) {
  QImage image = Black(96, 32);
  EXPECT_EQ(renderer.DrawInfoField(image, Red, 8, 4, 1, 1, 4, 0), 48);  // "YYYY" at size 4
  // Four cells of 12 x 24 fully lit pixels, 1152 in all. The field covers x 8 to 55, so columns 7
  // and 56 beside it must stay black.
  EXPECT_EQ(PixelsOf(image, Red).size(), 4u * 12 * 24);
  EXPECT_EQ(image.pixel(7, 4), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(8 + 48, 4), qRgb(0, 0, 0));
}

TEST_F(InfoFieldDrawTest, UnitGlyphsUseTheBoardFontInBothModes) {
  settings.FontCheck1 = true;  // the Windows font for half-width text
  QImage image = Black(64, 32);
  EXPECT_EQ(renderer.DrawInfoField(image, Red, 0, 0, 26, 1, 2, 0), 16);
  // Two whole 8 x 16 cells are lit, which only the fully lit glyphs of eng.fnt give; letters of a
  // Windows font would leave gaps.
  EXPECT_EQ(PixelsOf(image, Red).size(), 2u * 8 * 16);
}

TEST_F(InfoFieldDrawTest, KoreanWeekdayBetweenBrackets) {
  QImage image = Black(64, 32);
  EXPECT_EQ(renderer.DrawInfoField(image, Red, 0, 0, 43, 1, 2, 0), 32);
  // "(" fills cell 1 and ")" cell 4; "수" lies in cells 2 and 3 as its jamo markers.
  EXPECT_EQ(image.pixel(0, 0), Red);
  EXPECT_EQ(image.pixel(31, 15), Red);
  int jamo = 0;
  // Only x 8 to 23 is counted, because each bracket cell is lit whole and would add 128 pixels.
  // The syllable has an initial and a vowel, so at least two markers must show.
  for (const QPoint& p : PixelsOf(image, Red)) jamo += p.x() >= 8 && p.x() < 24;
  EXPECT_GE(jamo, 2);
  EXPECT_LE(jamo, 3);
}
