// The generation-3 console's records 'T' and 'S', byte for byte.
#include <gtest/gtest.h>

#include <functional>

#include "records/EntRecords.h"

namespace {

QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
}
// Blanks are for the reader and are taken out before decoding.
QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Each row changes default settings and pins down only the parts it names; an empty head, text or
// colours means that part is not compared for the row.
TEST(EntRecordTest, RecordsByteForByte) {
  struct TCase {
    const char* what;
    bool emergency;
    std::function<void(TEntInfoSettings&)> change;
    QByteArray head, text, colours;
    // Matters only to the row that adds blanks: 2 modules there give 4 blanks.
    int moduleWidth = 6;
    bool swap = false;
  };
  const TCase cases[] = {
      {"defaults, emergency", true, [](TEntInfoSettings&) {}, Hex("00 01 03 13 00 00 00 01 14 02 00"),
       QByteArray("1234567890"), QByteArray(10, '\3')},
      {"defaults, normal", false, [](TEntInfoSettings&) {}, Hex("00 00 00 13 00 00 00 01 14 02 00"), {}, {}},
      {"red blink, emergency", true, [](TEntInfoSettings& e) { e.FrameMEffect = 11; }, Hex("00 01 03 13 00 00 00 15 14 02 00"), {}, {}},
      {"red blink, normal", false, [](TEntInfoSettings& e) { e.FrameMEffect2 = 11; }, Hex("00 00 00 13 00 00 00 14 14 02 00"), {}, {}},
      {"no effect chosen", true, [](TEntInfoSettings& e) { e.FrameMEffect = -1; }, Hex("00 01 03 13 00 00 00 7F 14 02 00"), {}, {}},
      {"screen row 17, emergency", true, [](TEntInfoSettings& e) { e.YScreen = 17; }, Hex("01 01 03 13 00 00 00 01 14 02 00"), {}, {}},
      {"screen row 17, normal", false, [](TEntInfoSettings& e) { e.YScreen2 = 17; }, Hex("11 00 00 13 00 00 00 01 14 02 00"), {}, {}},
      {"endless repeat, a repeat that is no number", true, [](TEntInfoSettings& e) { e.DisplayCnt = "240"; },
       Hex("00 01 F0 13 00 00 00 01 14 02 00"), {}, {}},
      {"repeat text no number", true, [](TEntInfoSettings& e) { e.DisplayCnt = "x"; }, Hex("00 01 05 13 00 00 00 01 14 02 00"), {}, {}},
      {"fonts, whole, background", true,
       [](TEntInfoSettings& e) {
         // Vriable 1 turns the fourth head byte from 13 into 53, and image 3 with DisEffect 0
         // turns the second from 01 into 30.
         e.FontSize1 = 1;
         e.FontSize2 = 1;
         e.Vriable = 1;
         e.BGImage = 3;
         e.DisEffect = 0;
       },
       Hex("00 30 03 53 00 00 00 01 14 02 00"), {}, {}},
      {"two-byte codes: a one-byte character is marked", true,
       [](TEntInfoSettings& e) {
         // The colour byte of a one-byte character gets 0x80 on top: A has 83, while both bytes of
         // the Korean character keep the plain 03.
         e.CodeIndex = 1;
         e.EntData = "A" + QString(QChar(0xAC00));
       },
       {}, Hex("41 AC 00"), Hex("83 03 03")},
      {"two-byte codes: a symbol whose code has a low high byte", true,
       [](TEntInfoSettings& e) {
         // U+2665 goes out as 26 65, and both bytes carry the 0x80 mark, unlike the bytes AC 00 of
         // a Korean character.
         e.CodeIndex = 1;
         e.EntData = QString(QChar(0x2665));
       },
       {}, Hex("26 65"), Hex("83 83")},
      {"escapes", true, [](TEntInfoSettings& e) { e.EntData = "A^[1B;7F^]"; }, {}, Hex("41 1B 7F"), {}},
      {"an empty escape gives no byte", true, [](TEntInfoSettings& e) { e.EntData = "A^[^]B"; }, {}, Hex("41 42"), {}},
      {"a bad value sends the text as typed", true, [](TEntInfoSettings& e) { e.EntData = "^[41;^]"; }, {},
       QByteArray("^[41;^]"), {}},
      {"colour digits and their last one", true,
       [](TEntInfoSettings& e) {
         // The x is no digit and gives the default 3; D has no digit of its own and repeats the
         // last one, 2.
         e.EntData = "ABCD";
         e.EntColor = "1x2";
       },
       {}, {}, Hex("01 03 02 02")},
      {"red and green swapped", true,
       [](TEntInfoSettings& e) {
         // Swapping exchanges 1 and 2, so 12 goes out as 02 01.
         e.EntData = "AB";
         e.EntColor = "12";
       },
       {}, {}, Hex("02 01"), 6, true},
      {"blanks added: two a module", true,
       [](TEntInfoSettings& e) {
         // The added blanks take the last colour as well, which makes six colour bytes of 1 for
         // two letters and four blanks.
         e.EntData = "AB";
         e.EntColor = "1";
         e.Block = true;
       },
       {}, QByteArray("AB") + QByteArray(4, ' '), QByteArray(6, '\1'), 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TEntInfoSettings e;
    // The change is applied to fresh settings, so no row sees what an earlier one set.
    c.change(e);
    const TTextMessageRecordV3 r = BuildEntRecord(e, c.emergency, c.moduleWidth, c.swap);
    EXPECT_EQ(r.opcode, c.emergency ? 'T' : 'S');
    if (!c.head.isEmpty())
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.head.Serialize().data()), 11).toHex(' '), c.head.toHex(' '));
    if (!c.text.isEmpty()) EXPECT_EQ(Bytes(r.text).toHex(' '), c.text.toHex(' '));
    if (!c.colours.isEmpty()) EXPECT_EQ(Bytes(r.colours).toHex(' '), c.colours.toHex(' '));
    // Checked for every row, even those that name neither text nor colours: each text byte has
    // exactly one colour byte.
    EXPECT_EQ(r.text.size(), r.colours.size());
  }
}

}  // namespace
