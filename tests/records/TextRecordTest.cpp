// The one text message record builder, with the values its three senders differ in.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleTestSupport.h"
#include "records/TextRecord.h"

namespace {

// A section carries its effects and directions as text, and the builder finds their codes through
// these name lists. The other options keep their defaults, so a test starts from here and sets
// just what its cases vary.
TTextRecordOptions UploadOptions() {
  TTextRecordOptions o;
  const TScheduleNames n = EnglishScheduleNames();
  o.effectNames = n.EffectNames;
  o.directionNames = n.DirectionNames;
  return o;
}

// After the 16-byte head come the colours and then the text, equally long, so the text starts
// halfway through the rest. In a 20-byte record the rest is 4 bytes: colours at 16-17, text at
// 18-19.
QByteArray TextOf(const QByteArray& record) { return record.mid(16 + (record.size() - 16) / 2); }
QByteArray ColoursOf(const QByteArray& record) { return record.mid(16, (record.size() - 16) / 2); }

// The one-byte character and the Hangul one show what each code does. A direction other than 0
// puts E0 before a one-byte character (41 becomes E041, also in Unicode) and leaves the two-byte
// codes AC00 and B0A1 as they are. Escaped bytes go in raw and are never widened.
TEST(TextRecordTest, TextBytes) {
  struct TCase { const char* what; QString text; int code; int direction; QByteArray bytes; };
  const QString ga = QString(QChar(0xAC00));
  const TCase cases[] = {
      {"escape in KS C 5601", "A^[41;1b^]B", 0, 0, QByteArray::fromHex("41411B42")},
      {"two escapes", "^[41^]^[42^]", 0, 0, QByteArray::fromHex("4142")},
      {"Unicode, horizontal", "A" + ga, 1, 0, QByteArray::fromHex("0041AC00")},
      {"Unicode, vertical", "A" + ga, 1, 1, QByteArray::fromHex("E041AC00")},
      {"KS C 5601, vertical", "A" + ga, 0, 2, QByteArray::fromHex("E041B0A1")},
      {"escape in Unicode", "A^[41^]", 1, 0, QByteArray::fromHex("00414100")},
      {"escapes keep single in Unicode", "A^[41;42^]B", 1, 0, QByteArray::fromHex("004141420042")},
      {"bad escape goes as plain text", "A^[41;zz^]", 0, 0, platform::UnicodeToAnsi("A^[41;zz^]")},
      {"unclosed escape stays text", "A^[41", 0, 0, QByteArray("A^[41")},
      {"empty text", "", 0, 0, QByteArray()},
  };
  for (const TCase& c : cases) {
    TTextRecordSection s;
    s.text = c.text;
    s.textCode = c.code;
    TTextRecordOptions o = UploadOptions();
    o.messageDirection = c.direction;
    const QByteArray record = BuildTextRecord(s, o);
    // Each text byte has one colour byte, so four text bytes make a record of 16 + 2 * 4 = 24
    // bytes, and an empty text leaves the head alone. This also guards the halving in TextOf,
    // which needs both parts equally long.
    EXPECT_EQ(record.size(), 16 + 2 * c.bytes.size()) << c.what;
    EXPECT_EQ(TextOf(record).toHex(), c.bytes.toHex()) << c.what;
  }
}

// The marks run parallel to the bytes: 1 for a byte of two-byte text, 0 for a raw escape byte or
// code page text. In Unicode, "A^[41;42^]B" gives 00 41, 41 42, 00 42 with marks 1 1, 0 0, 1 1.
// The E0 that a direction adds to code page text doesn't change its marks, which stay 0.
TEST(TextRecordTest, TextBytesWithTheirMarks) {
  struct TCase { const char* what; QString text; int code; int direction; bool ok; QByteArray bytes, marks; };
  const QString ga = QString(QChar(0xAC00));
  const TCase cases[] = {
      {"escape in the middle", "AB^[41;42^]C", 0, 0, true, QByteArray::fromHex("4142414243"), QByteArray(5, '\0')},
      {"raw bytes stay single in two-byte text", "A^[41;42^]B", 1, 0, true, QByteArray::fromHex("004141420042"),
       QByteArray::fromHex("010100000101")},
      {"a raw two-byte code", "^[C4;A1^]", 1, 0, true, QByteArray::fromHex("C4A1"), QByteArray::fromHex("0000")},
      {"two-byte text without escapes", "A" + ga, 1, 0, true, QByteArray::fromHex("0041AC00"),
       QByteArray::fromHex("01010101")},
      {"user-font direction", "A" + ga, 1, 1, true, QByteArray::fromHex("E041AC00"), QByteArray::fromHex("01010101")},
      {"code page text, user-font direction", "A" + ga, 0, 1, true, QByteArray::fromHex("E041B0A1"),
       QByteArray(4, '\0')},
      {"a trailing semicolon", "X^[41;^]", 0, 0, false, QByteArray("EntData\0", 8), QByteArray(8, '\0')},
      {"a token already written with 0x", "X^[0x41^]", 0, 0, false, QByteArray("EntData\0\0", 9), QByteArray(9, '\0')},
      {"a long token keeps its low byte", "^[1234^]", 0, 0, true, QByteArray::fromHex("34"), QByteArray(1, '\0')},
      {"an unpaired opening stays text", "A^[41", 0, 0, true, QByteArray("A^[41"), QByteArray(5, '\0')},
  };
  for (const TCase& c : cases) {
    TTextRecordSection s;
    s.text = c.text;
    s.textCode = c.code;
    TTextRecordOptions o;
    o.messageDirection = c.direction;
    // A malformed escape replaces the whole text with this one, fitted to the length of the
    // section's text, its trailing blanks turned into zeros. "X^[41;^]" has 8 characters, so
    // "EntData" and one zero come out.
    o.fallbackText = "EntData  ";
    QByteArray bytes, marks;
    // A false result still fills both outputs, so the bytes and marks are checked for the failing
    // cases too.
    EXPECT_EQ(TextRecordTextBytes(s, o, &bytes, &marks), c.ok) << c.what;
    EXPECT_EQ(bytes.toHex(), c.bytes.toHex()) << c.what;
    EXPECT_EQ(marks.toHex(), c.marks.toHex()) << c.what;
  }
}

// The preview's reading: an empty escape gives no byte, and a malformed one keeps the section's
// text as read (the fallback text is the consoles', and the blanks stay); the records' reading of
// the same texts gives up on both.
TEST(TextRecordTest, ThePreviewsReadingOfEmptyAndMalformedEscapes) {
  struct TCase { const char* what; QString text; bool preview; bool ok; QByteArray bytes; };
  const TCase cases[] = {
      {"an empty escape, preview", "A^[^]B", true, true, QByteArray("AB")},
      {"an empty escape, record", "A^[^]B", false, false, QByteArray("EntDat")},  // cut to the text's length
      {"an empty item, preview", "A^[41;^] ", true, false, QByteArray("A^[41;^] ")},
      {"an empty item, record", "A^[41;^] ", false, false, QByteArray("EntData\0\0", 9)},
  };
  for (const TCase& c : cases) {
    TTextRecordSection s;
    s.text = c.text;
    TTextRecordOptions o;
    o.fallbackText = "EntData  ";
    o.previewEscapes = c.preview;
    QByteArray bytes;
    // The marks argument is left out here, as it is optional. The result tells the readings apart
    // even where bytes come back: a malformed escape returns false in the preview as well, though
    // its text is kept.
    EXPECT_EQ(TextRecordTextBytes(s, o, &bytes), c.ok) << c.what;
    EXPECT_EQ(bytes.toHex(), c.bytes.toHex()) << c.what;
  }
}

// The background digit fills the high four bits and the text digit the low four: 1 on 3 is 31.
// Digits go by character, not by byte, and the last one repeats when they run out. A two-byte
// character carries its colour in the first byte and 0 in the second, so "12" over two Hangul
// gives 01 00 02 00. The swap exchanges 1 and 2 and leaves the background 3 alone.
TEST(TextRecordTest, ColourBytes) {
  struct TCase { const char* what; QString text; int code; QString colours, background; bool swap, decimal; QByteArray bytes; };
  const QString ga = QString(QChar(0xAC00)), na = QString(QChar(0xB098));
  const TCase cases[] = {
      {"text and background digits", "AB", 0, "12", "3", false, false, QByteArray::fromHex("3132")},
      {"red and green swapped", "AB", 0, "12", "3", true, false, QByteArray::fromHex("3231")},
      {"double-byte characters", ga + na, 0, "12", "", false, false, QByteArray::fromHex("01000200")},
      {"Unicode characters", "A" + ga, 1, "5", "", false, false, QByteArray::fromHex("05000500")},
      {"background above 7 is 0", "AB", 0, "1", "9a", false, false, QByteArray::fromHex("0101")},
      {"letters in either case", "ABC", 0, "aAg", "", false, false, QByteArray::fromHex("0A0A00")},
      {"decimal digits of the automatic transfer", "ABCD", 0, "12", "", false, true, QByteArray::fromHex("01020202")},
      {"no digit at all, decimal", "AB", 0, "", "", false, true, QByteArray::fromHex("0303")},
      {"no digit at all, hexadecimal", "AB", 0, "", "", false, false, QByteArray::fromHex("0000")},
  };
  for (const TCase& c : cases) {
    TTextRecordSection s;
    s.text = c.text;
    s.textCode = c.code;
    s.colours = c.colours;
    s.backgroundColours = c.background;
    TTextRecordOptions o = UploadOptions();
    o.swapRedGreen = c.swap;
    o.decimalColourDigits = c.decimal;
    EXPECT_EQ(ColoursOf(BuildTextRecord(s, o)).toHex(), c.bytes.toHex()) << c.what;
  }
}

TEST(TextRecordTest, HeadBytes) {
  TTextRecordOptions o = UploadOptions();
  struct TStay { QString text; bool console; quint8 code; };
  // A plain stay counts 500 ms: the byte holds counts up to 255 as themselves, except the counts
  // whose codes are the presets (240-248), which take the longest hold not longer than asked.
  for (const TStay& c : {TStay{"180(3Min)", false, 241}, TStay{"120(2Min)", false, 120}, TStay{"120(2Min)", true, 240},
                         TStay{"32400(9Hour)", false, 248}, TStay{"30", false, 30}, TStay{"x", false, 2},
                         TStay{"90", true, 90}, TStay{"1", true, 1}, TStay{"119", false, 119},
                         TStay{"127", false, 127}, TStay{"200", true, 200}, TStay{"255", false, 255},
                         TStay{"239", true, 239}, TStay{"240", true, 240}, TStay{"241", true, 240},
                         TStay{"248", true, 249}, TStay{"400", true, 241}, TStay{"-3", true, 0},
                         TStay{"150(x)", false, 254}}) {
    o.twoMinutesAsHoldCode = c.console;
    // A preset is known by its whole text: "120(2Min)" is 240 with the console's switch and the
    // plain count 120 without it. A plain "400" asks for 400 * 500 ms = 200 s, so it takes the 3
    // minute preset, 241. Text that is no number gives 2, and a negative count gives 0.
    EXPECT_EQ(TextRecordStayByte(c.text, o), c.code) << c.text.toStdString();
  }
  struct TSpeed { QString text; quint8 code; };
  for (const TSpeed& c : {TSpeed{"0(Fastest)", 0}, TSpeed{"255(SLOWEST)", 255}, TSpeed{"120", 120}, TSpeed{"fast", 20},
                          TSpeed{"300", 44}}) {
    // The number before the bracket counts. Text without one gives 20, and a number too large for
    // the byte keeps its low eight bits: 300 - 256 = 44.
    EXPECT_EQ(TextRecordSpeedByte(c.text, o), c.code) << c.text.toStdString();
  }
  EXPECT_EQ(TextRecordDisplayControl(0, false), 0);
  EXPECT_EQ(TextRecordDisplayControl(1, false), 99);
  EXPECT_EQ(TextRecordDisplayControl(2, false), 1);
  // The top bit passes through while the rest is mapped: 0x81 is 0x80 and 1, 1 becomes 99 (0x63),
  // and together they make 0xE3.
  EXPECT_EQ(TextRecordDisplayControl(0x81, true), 0xE3);
  EXPECT_EQ(TextRecordBackgroundByte(10), 10);
  // Values up to 10 stand for themselves; 11 and 12 move up by 190, to 201 and 202.
  EXPECT_EQ(TextRecordBackgroundByte(11), 0xC9);
  EXPECT_EQ(TextRecordBackgroundByte(12), 0xCA);
}

// The sections hold effect and direction names only, so the record looks them up by name. With
// the built-in names every pair still gives its own board code: the one text two entries share
// ("None", the not-used text and direction 33 in English) gives the same code either way.
class TextRecordNamesTest : public TProgramFolderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextRecordNamesTest, EveryPairGivesItsOwnBoardCode) {
  const TScheduleNames n = LoadedScheduleNames(folder_, GetParam());
  TTextRecordOptions o;
  o.effectNames = n.EffectNames;
  o.directionNames = n.DirectionNames;
  // kEffectNotUsed has no place in the name tables, so it must take the NoEffect text before the
  // lookup by index.
  auto name = [&](const QStringList& table, int code) { return code == kEffectNotUsed ? n.NoEffect : table.at(code); };
  std::vector<int> groups{kEffectNotUsed}, directions{kEffectNotUsed};
  for (int g = 0; g < kEffectGroupCount; ++g) groups.push_back(g);
  for (int d = 0; d < kDirectionCount; ++d) directions.push_back(d);
  for (int g : groups) {
    for (int d : directions) {
      TTextRecordSection s;
      s.entryEffect = name(n.EffectNames, g);
      s.entryDirection = name(n.DirectionNames, d);
      s.exitEffect = name(n.EffectNames, g);
      s.exitDirection = name(n.DirectionNames, d);
      // Entry and exit hold the same pair, so one record checks both lookups, at bytes 6 and 7.
      const QByteArray record = BuildTextRecord(s, o);
      const quint8 code = EncodeEffect(quint8(g), quint8(d));
      // The cast is needed because a QByteArray gives char, which may be signed: a code above 127
      // would then compare as a negative number.
      EXPECT_EQ(quint8(record.at(6)), code) << "group " << g << " direction " << d;
      EXPECT_EQ(quint8(record.at(7)), code) << "group " << g << " direction " << d;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltInNames, TextRecordNamesTest, ::testing::Values("english", "korea"));

// The console's first worked record: emergency section 0 with its initial values.
TEST(TextRecordTest, ConsoleRecordByteForByte) {
  TTextRecordSection s;
  // Four two-byte characters and two digits, which must come back as the same ten bytes. Their
  // colours are therefore 01 00 four times and then 01 01, and the record is 16 + 10 + 10 = 36
  // bytes long.
  s.text = platform::AnsiToUnicode(QByteArray::fromHex("B1E4B1DEB9AEB1B83031"));
  s.displayControl = 1;
  s.displayMethod = 1;
  s.fontSize = 1;
  s.entryEffect = "Stop";
  s.entryDirection = "NoDir";
  // The exit direction stays unset; "None" alone must still give 0 at byte 7.
  s.exitEffect = "None";
  s.speed = "20";
  s.stay = "2";
  s.colours = "1";
  s.backgroundColours = "0";
  TTextRecordOptions o = UploadOptions();
  // The console's switches must leave these values alone: a stay of 2 is a plain count, background
  // 0 is not above 7, and display control 1 has no top bit to carry, so byte 2 is 63.
  o.twoMinutesAsHoldCode = true;
  o.backgroundAbove7IsZero = false;
  o.repeatBit = true;
  EXPECT_EQ(BuildTextRecord(s, o).toHex(),
            QByteArray::fromHex("0000630100030100001402000000000001000100010001000101B1E4B1DEB9AEB1B83031").toHex());
}

}  // namespace
