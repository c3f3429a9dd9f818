#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/CodePage.h"

using namespace platform;

namespace {

// Bytes that end where a page the process may not touch begins: a read past their end faults at
// once, inside the system's converter too, which the sanitizers do not see into.
class TGuardedBytes {
 public:
  TGuardedBytes() : page_(size_t(::sysconf(_SC_PAGESIZE))) {
    void* base = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<char*>(base);
    if (::mprotect(base_ + page_, page_, PROT_NONE) != 0) {
      ::munmap(base_, 2 * page_);
      base_ = nullptr;
    }
  }
  ~TGuardedBytes() {
    if (base_) ::munmap(base_, 2 * page_);
  }
  bool IsValid() const { return base_ != nullptr; }
  // The bytes, copied to end at the guard (valid until the next call).
  QByteArray Hold(const QByteArray& bytes) const {
    char* at = base_ + page_ - bytes.size();
    std::memcpy(at, bytes.constData(), size_t(bytes.size()));
    return QByteArray::fromRawData(at, bytes.size());
  }

 private:
  size_t page_;
  char* base_ = nullptr;
};

}  // namespace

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

// Every pair of bytes with a lead byte (code page 949's A2 E8 among them, which the system
// converter takes without producing a character and then reports as a fault), at the very end of
// the input and in its middle, in both code pages: nothing beyond the input is read, a pair that
// converts is one character that encodes back to the pair, any other gives the replacement
// character, and the byte after it is never lost.
TEST(CodePageTest, EveryPairDecodesWithinItsBytesAndKeepsTheByteAfterIt) {
  TGuardedBytes guard;
  ASSERT_TRUE(guard.IsValid());
  const QChar replacement(0xFFFD);
  for (const TCodePage cp : {TCodePage::Ansi949, TCodePage::Johab1361}) {
    SCOPED_TRACE(cp == TCodePage::Ansi949 ? "code page 949" : "Johab");
    QStringList wrong;
    int characters = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
      for (int trail = 0x00; trail <= 0xFF; ++trail) {
        const QByteArray pair = QByteArray(1, char(lead)) + char(trail);
        const QString hex = QString::fromLatin1(pair.toHex(' ').toUpper());
        bool ok = false;
        const QString alone = Decode(cp, guard.Hold(pair), &ok);
        if (ok) {
          ++characters;
          bool encoded = false;
          if (alone.size() != 1 || alone[0] == replacement || Encode(cp, alone, &encoded) != pair || !encoded)
            wrong << hex + ": converts to " + alone + " and does not encode back";
        } else if (!alone.contains(replacement) || alone.size() > 2) {
          wrong << hex + ": refused as " + alone;
        }
        if (Decode(cp, guard.Hold("a" + pair + " ")) != "a" + alone + " ") wrong << hex + ": differs inside a text";
      }
    }
    EXPECT_GT(characters, 8000);  // the Hangul syllables at least
    EXPECT_EQ(wrong.mid(0, 20).join("; ").toStdString(), "") << wrong.size() << " pairs";
  }
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"\xA2\xE8", QString(replacement)},
      {"\xA2\xE8z", QString(replacement) + "z"},
      {"\xA2\xE8\xC7\xD1", QString(replacement) + QString::fromUtf8("한")},
      {"\xC7 z", QString(replacement) + " z"},  // a lead byte whose second byte is none
      {"z\xC7", "z" + QString(replacement)},    // a lead byte at the very end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
    bool ok = true;
    EXPECT_EQ(Decode(TCodePage::Ansi949, guard.Hold(c.bytes), &ok), c.text);
    EXPECT_FALSE(ok);
  }
  // A surrogate without its other half, at the end of a text, is one character the code pages lack.
  for (const TCodePage cp : {TCodePage::Ansi949, TCodePage::Johab1361}) {
    for (const char16_t half : {u'\xD800', u'\xDC00'}) {
      bool ok = true;
      EXPECT_EQ(Encode(cp, QString::fromUtf8("한") + QChar(half), &ok), Encode(cp, QString::fromUtf8("한")) + "?");
      EXPECT_FALSE(ok);
    }
  }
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
