// The LED module bytes of every list position, with and without the KELM-G table, and their copy
// in the parameter block.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "control/LedModules.h"
#include "link/BoardParams.h"

namespace {

// A result row as the module tables give it: bytes as hexadecimal text, "o" for the colour
// order code (colour order + 1).
struct TModuleRow {
  // Position in the list of the row's program type, passed unchanged to ScanTypeNames. It has
  // meaning only together with that type: 08D-P16D2S11-1^9 is position 5 in kTwoColour, 4 in
  // kGeneral and 3 in kFullColour.
  int index;
  const char* name;
  // Byte 6 is left out of this text because it has the same value for every row here; the test
  // checks it against 0 on its own.
  const char* plain;   // bytes 0-5 on any model but KELM-G
  const char* kelmG;   // bytes 0-6 on a KELM-G controller
};

// No row holds an "o": byte 4 is 01 whatever colour order is asked for. The two models differ in
// bytes 0-5 only at positions 5, 7 and 12; position 5, for example, goes from 00 08 02 11 to 08 02
// 01 01.
const TModuleRow kTwoColour[] = {
    {0, "16D-P16D1S11", "10 10 01 11 01 01", "10 10 01 11 01 01 00"},
    {1, "16D-P16D1S10-1", "0F 10 01 10 01 02", "0F 10 01 10 01 02 00"},
    {2, "16D-P16D1S21-1", "00 10 01 21 01 01", "00 10 01 21 01 01 00"},
    {3, "08D-P32D1S22-9<1", "00 08 01 22 01 01", "00 08 01 22 01 01 00"},
    {4, "08D-P16D2S10-1^9", "0B 08 02 10 01 02", "0B 08 02 10 01 02 00"},
    {5, "08D-P16D2S11-1^9", "00 08 02 11 01 01", "08 02 01 01 01 01 00"},
    {6, "08D-P16D2S31-9^1", "00 08 02 31 01 01", "00 08 02 31 01 01 00"},
    {7, "08D-P16D2S23-1^2", "09 08 02 23 01 01", "08 02 02 03 01 01 00"},
    {8, "08D-P32D1S31", "00 08 01 31 01 01", "00 08 01 31 01 01 00"},
    {9, "08D-HUB75-D2-R", "0C 08 02 10 01 03", "0C 08 02 10 01 03 00"},
    {10, "08D-P64D1S31", "00 08 01 31 01 01", "00 08 01 31 01 01 00"},
    {11, "08D-P64D1S91-11", "00 08 01 91 01 01", "00 08 01 91 01 01 00"},
    {12, "04D-P32D2S31-2<1^4<3", "00 04 02 31 01 01", "04 02 03 01 01 01 00"},
    {13, "04D-P32D2S41", "00 04 02 41 01 01", "00 04 02 41 01 01 00"},
    {14, "04D-P32D2S51", "00 04 02 51 01 01", "00 04 02 51 01 01 00"},
    {15, "04D-P16D4S21-1^5^9^13", "06 04 04 21 01 01", "06 04 04 21 01 01 00"},
    {16, "01D-P64D4S21-4^8^12^16", "00 01 04 21 01 01", "00 01 04 21 01 01 00"},
    {17, "01D-P128D2S31", "04 01 02 31 01 01", "04 01 02 31 01 01 00"},
};

// Serves program types 3 and 8 alike. Plain rows all start with 00, while KELM-G rows may carry a
// code there and a non-zero byte 6. At position 20 the 03 that is byte 5 on a plain model is byte
// 6 on KELM-G, with 01 in byte 5.
const TModuleRow kGeneral[] = {
    {0, "16D-P16D1S11", "00 10 01 11 o 01", "10 10 01 01 o 01 00"},
    {1, "16D-P16D1S10-1", "00 10 01 10 o 02", "0F 10 01 10 o 02 00"},
    {2, "16D-P16D1S21-1", "00 10 01 21 o 01", "10 10 01 21 o 01 01"},
    {3, "08D-P32D1S22-9<1", "00 08 01 22 o 01", "08 08 02 02 o 01 00"},
    {4, "08D-P16D2S11-1^9", "00 08 02 11 o 01", "08 08 01 01 o 01 01"},
    {5, "08D-P16D2S31-9^1", "00 08 02 31 o 01", "08 08 31 01 o 01 01"},
    {6, "08D-P32D1S31", "00 08 01 31 o 01", "08 08 03 01 o 01 01"},
    {7, "08D-P64D1S31", "00 08 01 31 o 01", "08 08 31 01 o 01 01"},
    {8, "08D-P64D1S91-11", "00 08 01 91 o 01", "00 08 01 41 o 01 00"},
    {9, "08D-P64D1S41-11", "00 08 01 41 o 01", "00 08 01 41 o 01 00"},
    {10, "08D-P64D1S11", "00 08 01 11 o 01", "00 08 01 11 o 01 00"},
    {11, "08D-P16D2S81", "00 08 02 81 o 01", "00 08 02 81 o 01 00"},
    {12, "08D-P32D1S32", "00 08 01 32 o 01", "00 08 01 32 o 01 00"},
    {13, "08D-P32D1S21", "00 08 01 21 o 01", "00 08 01 21 o 01 00"},
    {14, "08D-P128D1S42", "00 08 01 42 o 01", "00 08 01 42 o 01 00"},
    {15, "04D-P32D2S21", "00 04 02 21 o 01", "00 04 02 01 o 01 00"},
    {16, "04D-P32D2S31", "00 04 02 31 o 01", "00 04 03 01 o 01 00"},
    {17, "04D-P32D2S41", "00 04 02 41 o 01", "00 04 04 01 o 01 00"},
    {18, "04D-P32D2S51", "00 04 02 51 o 01", "00 04 05 01 o 01 00"},
    {19, "04D-P16D4S11-1^5^9^13", "00 04 04 11 o 01", "00 04 01 01 o 01 00"},
    {20, "04D-P32D2S21-13", "00 04 02 21 o 03", "00 04 02 21 o 01 03"},
    {21, "02D-P64D2S21", "00 02 02 21 o 01", "00 02 02 21 o 01 00"},
    {22, "02D-P64D2S31", "00 02 02 31 o 01", "00 02 02 31 o 01 00"},
    {23, "01D-P64D4S21-4^8^12^16", "00 01 04 21 o 01", "00 04 02 21 o 01 00"},
    {24, "01D-P128D2S21", "00 01 02 21 o 01", "00 01 02 21 o 01 00"},
    {25, "01D-P128D2S31", "00 01 02 31 o 01", "00 01 02 31 o 01 00"},
    {26, "32D-P16D1S11", "00 20 01 11 o 01", "00 20 01 01 o 01 00"},
};

// The same module name can need other bytes here than in kGeneral, so rows can't be copied between
// the tables: 04D-P32D2S21-13 ends in 01 on a plain model here but in 03 there.
const TModuleRow kFullColour[] = {
    {0, "16D-P16D1S11", "00 10 01 11 o 01", "10 01 01 01 o 01 00"},
    {1, "16D-P16D1S21-1", "00 10 01 21 o 01", "10 01 02 01 o 01 01"},
    {2, "08D-P32D1S22-9<1", "00 08 01 22 o 01", "08 01 02 02 o 01 00"},
    {3, "08D-P16D2S11-1^9", "00 08 02 11 o 01", "08 02 01 01 o 01 01"},
    {4, "08D-P16D2S31-9^1", "00 08 02 31 o 01", "08 02 31 01 o 01 01"},
    {5, "08D-P32D1S31", "00 08 01 31 o 01", "08 01 03 01 o 01 01"},
    {6, "08D-P64D1S31", "00 08 01 31 o 01", "08 01 31 01 o 01 01"},
    {7, "08D-P16D2S81", "00 08 02 81 o 01", "08 08 01 41 o 01 00"},
    {8, "04D-P32D2S21", "00 04 02 21 o 01", "04 02 02 01 o 01 00"},
    {9, "04D-P32D2S31", "00 04 02 31 o 01", "04 02 03 01 o 01 00"},
    {10, "04D-P32D2S41", "00 04 02 41 o 01", "04 02 04 01 o 01 00"},
    {11, "04D-P32D2S51", "00 04 02 51 o 01", "04 02 05 01 o 01 00"},
    {12, "04D-P32D2S21-13", "00 04 02 21 o 01", "04 04 01 01 o 01 00"},
    {13, "02D-P64D2S21", "00 02 02 21 o 01", "01 02 02 21 o 01 00"},
    {14, "01D-P64D4S21-4^8^12^16", "00 01 04 21 o 01", "01 04 02 21 o 01 00"},
    {15, "01D-P128D2S21", "00 01 02 21 o 01", "01 01 02 21 o 01 00"},
    {16, "32D-P16D1S11", "00 01 02 31 o 01", "01 01 02 31 o 01 00"},  // shown with this name, parameters of none
};

// Turns a table row into the text HexBytes is expected to give. Colour order 5 makes "00 10 01 11
// o 01" into "00 10 01 11 06 01"; a row without "o" comes back unchanged, which is how the
// two-colour rows pass for every order.
QString WithColourOrder(const char* row, int colourOrder) {
  return QString::fromLatin1(row).replace("o", QString("%1").arg(colourOrder + 1, 2, 16, QChar('0')).toUpper());
}

struct TListCase {
  int programType;
  // A view of one of the constant tables above, which live for the whole run, so the case can be
  // copied freely.
  std::span<const TModuleRow> rows;
};

class ModuleListTest : public ::testing::TestWithParam<TListCase> {};

TEST_P(ModuleListTest, EveryPositionGivesTheTablesBytesOnEitherModel) {
  const TListCase& list = GetParam();
  const QStringList names = ScanTypeDisplayNames(list.programType);
  // Stops the test on a mismatch, since the loop below indexes names by the row's position and a
  // shorter list would be read past its end.
  ASSERT_EQ(names.size(), static_cast<qsizetype>(list.rows.size()));
  ASSERT_EQ(ScanTypeCount(list.programType), static_cast<int>(list.rows.size()));
  for (const TModuleRow& row : list.rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(names[row.index], row.name);
    // The first and last colour orders, giving the codes 01 and 06.
    for (int colourOrder : {0, 5}) {
      const auto plain = ScanTypeNames(row.index, colourOrder, list.programType, "[KELM-H]-02x12");
      const auto kelmG = ScanTypeNames(row.index, colourOrder, list.programType, "KELM-G_02x12");
      // Both results are optional and are dereferenced below, so an empty one has to end the test
      // here.
      ASSERT_TRUE(plain && kelmG);
      EXPECT_EQ(HexBytes(std::span(*plain).first(6)), WithColourOrder(row.plain, colourOrder));
      EXPECT_EQ((*plain)[6], 0);
      EXPECT_EQ(HexBytes(*kelmG), WithColourOrder(row.kelmG, colourOrder));
    }
  }
  // A position past the list names no module and is refused.
  EXPECT_FALSE(ScanTypeNames(static_cast<int>(list.rows.size()), 0, list.programType, {}));
  // The negative end of the range.
  EXPECT_FALSE(ScanTypeNames(-1, 0, list.programType, {}));  // the low byte 255
}

// One test per program type, so a failure tells which list it came from even where two types share
// a table.
INSTANTIATE_TEST_SUITE_P(Lists, ModuleListTest,
                         ::testing::Values(TListCase{2, kTwoColour}, TListCase{3, kGeneral}, TListCase{8, kGeneral},
                                           TListCase{24, kFullColour}));

TEST(LedModuleTest, ColourOrderAndPayloadLength) {
  const TLedModuleParams bgr = *ScanTypeNames(0, 5, 8, {});
  EXPECT_EQ(HexBytes(std::span(bgr).first(6)), "00 10 01 11 06 01");  // BGR
  EXPECT_EQ((*ScanTypeNames(0, 5, 2, {}))[4], 1);  // two-colour boards have no colour order
  // The place in this list is the colour order itself: BGR is at 5, hence the code 06 above.
  EXPECT_EQ(ColourOrderNames(), (QStringList{"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"}));
  // Only a KELM-G payload includes byte 6, although ScanTypeNames fills in that byte for both
  // models.
  EXPECT_EQ(LedModulePayloadLength("[KELM-H]-02x12"), 6);
  EXPECT_EQ(LedModulePayloadLength("KELM-G_02x12"), 7);
}

// The boards know the six colour orders' codes, 1 to 6, alone: a colour order outside the list
// names no module on any list or model, whatever its low byte.
TEST(LedModuleTest, AColourOrderOutsideTheListIsRefused) {
  // One program type for each of the three tables; type 3 uses the same table as 8.
  for (const int programType : {2, 8, 24}) {
    for (const QString& model : {QString(), QString("KELM-G_02x12")}) {
      // 256 and 261 have the low bytes 0 and 5, which are valid orders, so a check made after
      // narrowing to a byte would let them through. 6 is the first value past the list.
      for (const int colourOrder : {-1, 6, 9, 255, 256, 261}) {
        SCOPED_TRACE(testing::Message() << programType << " " << model.toStdString() << " " << colourOrder);
        EXPECT_FALSE(IsColourOrder(colourOrder));
        EXPECT_FALSE(ScanTypeNames(0, colourOrder, programType, model));
      }
      for (int colourOrder = 0; colourOrder < 6; ++colourOrder) {
        EXPECT_TRUE(IsColourOrder(colourOrder));
        ASSERT_TRUE(ScanTypeNames(0, colourOrder, programType, model));
      }
    }
  }
}

TEST(LedModuleTest, TheBlockTakesTheTypeCodeOnKelmGAndTheScanNumberElsewhere) {
  TBoardParams params;
  // A fill value that none of the stored bytes has, so that a write outside the six module bytes
  // shows up.
  params.bytes.fill(0xEE);
  // The module bytes are 0F 10 01 10 01 02 00. Block byte 34 takes byte 0, the 0F, in place of
  // byte 1, the 10; bytes 2-5 follow it.
  StoreLedModuleBytes(params, *ScanTypeNames(1, 0, 8, "KELM-G_02x12"), true);
  EXPECT_EQ(HexBytes(std::span(params.bytes).subspan(33, 6)), "00 0F 01 10 01 02");
  // Stored over the previous result: byte 34 has to change from 0F to 10, which is byte 1 of 00 10
  // 01 10 01 02.
  StoreLedModuleBytes(params, *ScanTypeNames(1, 0, 8, {}), false);
  EXPECT_EQ(HexBytes(std::span(params.bytes).subspan(33, 6)), "00 10 01 10 01 02");
  // The neighbours on both sides keep the fill after both stores, so the seventh KELM-G byte does
  // not spill into byte 39.
  EXPECT_EQ(params.bytes[32], 0xEE);
  EXPECT_EQ(params.bytes[39], 0xEE);
}

}  // namespace
