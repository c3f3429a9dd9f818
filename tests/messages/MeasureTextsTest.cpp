// The measurement texts' frame: the codes of a line, its text bytes and the packed records.
#include <gtest/gtest.h>

#include "messages/MeasureTexts.h"
#include "platform/CodePage.h"

namespace {

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

TEST(MeasureTextsTest, FontCodesOfTheSizeList) {
  const struct {
    int index;
    int code;
  } cases[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 7}, {3, 0}};
  for (const auto& c : cases) EXPECT_EQ(MeasureFontCode(c.index), c.code) << c.index;
}

TEST(MeasureTextsTest, ColourCodesByBoardAndReverseFlag) {
  const struct {
    int programType;
    bool reverse;
    int index;
    int code;
  } cases[] = {
      {2, false, 3, 3},  {24, false, 3, 7}, {24, false, 7, 7}, {24, false, 4, 4}, {24, false, 1, 1},
      {2, true, 1, 2},   {2, true, 2, 1},   {24, true, 1, 2},  {24, true, 2, 1},  {8, true, 3, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MeasureColourCode(c.index, {c.programType, c.reverse}), c.code)
        << "type " << c.programType << " reverse " << c.reverse << " index " << c.index;
}

TEST(MeasureTextsTest, TextBytesAreTrimmedCutAndPaddedWithBlanks) {
  const QString korean = QString::fromUtf8("온도온도온도");  // six characters, twelve bytes
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {"abc", "abc       "},
      {"abc   ", "abc       "},
      {"123456789012", "1234567890"},
      {korean, platform::UnicodeToAnsi(korean.left(5))},
      // Half a Korean character is never sent: the tenth byte would start one.
      {"A" + korean, "A" + platform::UnicodeToAnsi(korean.left(4)) + " "},
      {"", "          "},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(MeasureTextBytes(c.text)), Hex(c.bytes)) << c.text.toStdString();
}

TEST(MeasureTextsTest, ALineIsFontPositionColourAndText) {
  TMeasureLine line;
  line.FontSize = 0;  // "not used" still sends its position, colour and text
  line.X = 12;
  line.Y = 99;
  line.Color = 3;
  line.Data = "ab";
  EXPECT_EQ(Hex(MeasureLineBytes(line, {24, false})), "00 0C 63 07 61 62 20 20 20 20 20 20 20 20");
}

TEST(MeasureTextsTest, ThreeInfosMakeOneFrameOf168Bytes) {
  TMeasureInfos infos{};
  for (int i = 0; i < 3; ++i) {
    infos[size_t(i)].Selected = 1;
    for (int l = 0; l < 4; ++l) {
      TMeasureLine& line = infos[size_t(i)].Lines[size_t(l)];
      line.FontSize = 1;
      line.X = i;
      line.Y = l;
      line.Color = 1;
      line.Data = QString("I%1L%2").arg(i + 1).arg(l + 1);
    }
  }
  infos[5].Selected = 1;  // beyond the count: not sent
  const QByteArray payload = MeasureTextsPayload(infos, 3, {2, false});
  ASSERT_EQ(payload.size(), 168);
  for (int i = 0; i < 3; ++i)
    for (int l = 0; l < 4; ++l)
      EXPECT_EQ(payload.mid(56 * i + 14 * l, 14), MeasureLineBytes(infos[size_t(i)].Lines[size_t(l)], {2, false}))
          << i << "," << l;
  EXPECT_EQ(payload.mid(4, 4), "I1L1");
}

TEST(MeasureTextsTest, UnusedInfosAreSkippedAndZeroRecordsFillTheEnd) {
  TMeasureInfos infos{};
  infos[1].Selected = 1;
  infos[1].Lines[0].Data = "x";
  const QByteArray payload = MeasureTextsPayload(infos, 3, {2, false});
  ASSERT_EQ(payload.size(), 168);
  EXPECT_EQ(payload.mid(4, 1), "x");  // info 2's record packed first
  EXPECT_EQ(payload.mid(56), QByteArray(112, '\0'));
  EXPECT_TRUE(MeasureTextsPayload(infos, 0, {2, false}).isEmpty());
  // Infos beyond the eighth have no values: their records stay zero.
  EXPECT_EQ(MeasureTextsPayload(infos, 10, {2, false}).size(), 560);
}

}  // namespace
