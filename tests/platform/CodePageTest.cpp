#include <gtest/gtest.h>

#include "platform/CodePage.h"

using namespace platform;

TEST(CodePageTest, RoundTripsHangulInBothCodePages) {
  const QString text = QString::fromUtf8("AB한글");
  bool ok = false;
  QByteArray ansi = UnicodeToAnsi(text, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ansi, QByteArray("AB\xC7\xD1\xB1\xDB"));
  EXPECT_EQ(AnsiToUnicode(ansi), text);
  QByteArray johab = Encode(TCodePage::Johab1361, QString::fromUtf8("한"), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(johab, QByteArray("\xD0\x65"));
  EXPECT_EQ(Decode(TCodePage::Johab1361, johab), QString::fromUtf8("한"));
}

// Every 7-bit byte: itself in code page 949, and the won sign at 0x5C in Johab.
TEST(CodePageTest, SevenBitBytes) {
  QByteArray bytes;
  for (int b = 0; b < 0x80; ++b) bytes += char(b);
  QString same;
  for (int b = 0; b < 0x80; ++b) same += QChar(b);
  bool ok = false;
  EXPECT_EQ(Decode(TCodePage::Ansi949, bytes, &ok), same);
  EXPECT_TRUE(ok);
  QString johab = same;
  johab[0x5C] = QChar(0x20A9);
  EXPECT_EQ(Decode(TCodePage::Johab1361, bytes), johab);
  EXPECT_EQ(Decode(TCodePage::Ansi949, QByteArray("C:\\a\xC7\xD1.dat")), QString::fromUtf8("C:\\a한.dat"));
}

TEST(CodePageTest, ReportsCharactersThatDoNotConvert) {
  bool ok = true;
  QByteArray ansi = UnicodeToAnsi(QString::fromUtf8("a\u0E01b"), &ok);  // a Thai letter
  EXPECT_FALSE(ok);
  EXPECT_EQ(ansi, QByteArray("a?b"));
  ok = true;
  QString back = AnsiToUnicode(QByteArray("x\xC7"), &ok);  // a lone lead byte
  EXPECT_FALSE(ok);
  EXPECT_EQ(back.left(1), "x");
}

TEST(CodePageTest, TruncatesWithoutSplittingDoubleByteCharacters) {
  QByteArray ansi = UnicodeToAnsi(QString::fromUtf8("A한글"));
  EXPECT_EQ(TruncateAnsi(ansi, 2), QByteArray("A"));
  EXPECT_EQ(TruncateAnsi(ansi, 3), QByteArray("A\xC7\xD1"));
  EXPECT_EQ(TruncateAnsi(ansi, 10), ansi);
}

// What a stored text field may hold, and what only damage puts there.
TEST(CodePageTest, TellsStoredTextFromDamage) {
  const struct {
    QByteArray bytes;
    bool text;
  } cases[] = {
      {QByteArray(), true},
      {QByteArray("20"), true},
      {QByteArray("\xC8\xBF\xB0\xFA\xBE\xF8\xC0\xBD"), true},           // 효과없음
      {QByteArray("line 1\r\nline 2\tend"), true},                         // a message text of two lines
      {QByteArray("ab\xC7", 3), true},                                     // a character cut by the field's end
      {QByteArray("ab\0\x01\x02garbage behind the text", 26), true},       // only the text up to its zero counts
      {QByteArray("a\x01z"), false},                                       // a control byte
      {QByteArray("a\x1B[0m"), false},
      {QByteArray("\x80z"), false},                                        // no character of the code page
      {QByteArray("\xC7\x05z"), false},                                    // a lead byte without its second byte
      {QByteArray("\xFFz"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(IsAnsiText(c.bytes), c.text);
  }
}
