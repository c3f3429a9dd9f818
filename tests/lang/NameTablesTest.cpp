// The picker name lists built from the text table, and mapping names back to codes.
#include <gtest/gtest.h>

#include "lang/NameTables.h"
#include "lang/UiTextLoader.h"
#include "support/ProgramFolderTest.h"

using namespace lang;

// Builds the picker lists from a loaded text table and checks both directions, code to name and
// name to code. Load must run before BuildNameTables or SpeedTexts, since both take their wording
// from table_. A language file the test needs has to be written before Load, as the lists see only
// what the table holds.
class NameTablesTest : public TProgramFolderTest {
 protected:
  void Load(const QString& language) { LoadUiTexts(table_, {folder_, language, "Vantoric", {}}); }
  TUiTextTable table_;
};

TEST_F(NameTablesTest, ListsTakeTheirEntriesByCode) {
  Load("english");
  const TNameTables t = BuildNameTables(table_, 24, {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "G10", "G11"});
  ASSERT_EQ(t.kinds.Count(), 100);
  EXPECT_EQ(t.kinds.NameOf(0), "Image");
  EXPECT_EQ(t.kinds.NameOf(3), "Graphic Image");
  EXPECT_EQ(t.kinds.NameOf(99), "Message49");
  EXPECT_EQ(t.kinds.NameOf(100), "");
  ASSERT_EQ(t.effects.Count(), 13);
  EXPECT_EQ(t.effects.NameOf(0), "Stop");
  EXPECT_EQ(t.effects.NameOf(12), "Test");
  ASSERT_EQ(t.directions.Count(), 34);
  EXPECT_EQ(t.directions.NameOf(29), "Yellow");
  EXPECT_EQ(t.directions.NameOf(33), "None");
  // Eleven group names go in and ten come out.
  EXPECT_EQ(t.groupNames.size(), 10);
  ASSERT_EQ(t.holdTimes.Count(), 20);
  // The number is in seconds with the rounded unit in brackets: 120 is 2 minutes, and 32400 / 3600
  // is 9 hours.
  EXPECT_EQ(t.holdTimes.NameOf(11), "120(2Min)");
  EXPECT_EQ(t.holdTimes.NameOf(19), "32400(9Hour)");
}

TEST_F(NameTablesTest, KoreanKindsKeepGraphicPicturesApart) {
  Load("korea");
  const TNameList kinds = BuildNameTables(table_, 24, {}).kinds;
  EXPECT_EQ(kinds.NameOf(0), "이미지");
  EXPECT_EQ(kinds.NameOf(3), "그래픽이미지");
  EXPECT_EQ(kinds.CodeOfName("그래픽이미지"), 3);
  EXPECT_EQ(kinds.NameOf(50), "일반문구");
}

TEST_F(NameTablesTest, DepthTwoBoardsNameDirection29FromItsOwnKey) {
  // Direction code 29 normally takes DirType30, one above the code. At depth 2 it takes DirType46
  // instead, so the two keys get different texts here.
  WriteFile("Sys/lang/vt_english.ini", "[Effect]\r\nDirType30=Yellow\r\nDirType46=Orange (R+G)\r\n");
  Load("english");
  EXPECT_EQ(BuildNameTables(table_, 2, {}).directions.NameOf(29), "Orange (R+G)");
  for (int depth : {3, 8, 24}) EXPECT_EQ(BuildNameTables(table_, depth, {}).directions.NameOf(29), "Yellow") << depth;
}

TEST_F(NameTablesTest, SpeedsNameTheFastestAndSlowest) {
  Load("korea");
  const QStringList speeds = SpeedTexts(table_);
  // Index 1 is 10 and index 16 is 160, ten a step. The last two entries break that step with 200
  // and 255, so a position cannot simply be multiplied by ten.
  ASSERT_EQ(speeds.size(), 19);
  EXPECT_EQ(speeds.front(), "0(가장빠름)");
  EXPECT_EQ(speeds[1], "10");
  EXPECT_EQ(speeds[16], "160");
  EXPECT_EQ(speeds[17], "200");
  EXPECT_EQ(speeds.back(), "255(가장늦음)");
  Load("english");
  EXPECT_EQ(SpeedTexts(table_).front(), "0(Fastest)");
  EXPECT_EQ(SpeedTexts(table_).back(), "255(Slowest)");
}

// A file may give two kinds one name; each stays reachable through the position it was shown at.
TEST_F(NameTablesTest, EqualNamesMapBackByPosition) {
  // Key numbers start at 1 and codes at 0: FileType1 and FileType4 are kinds 0 and 3, DirType6 and
  // DirType7 are directions 5 and 6.
  WriteFile("Sys/lang/vt_english.ini", "[FileType]\r\nFileType1=Picture\r\nFileType4=Picture\r\n"
                                       "[Effect]\r\nDirType6=Side\r\nDirType7=Side\r\n");
  Load("english");
  const TNameTables t = BuildNameTables(table_, 24, {});
  // The shown position decides only when the entry there bears the name. "Picture" at 3 gives 3,
  // but at 7 or -1 it falls back to the first match, 0. A name that is not found gives -1, even
  // with a valid position.
  struct TCase {
    const TNameList* list;
    QString name;
    int shown;
    int code;
  } cases[] = {
      {&t.kinds, "Picture", 3, 3},     {&t.kinds, "Picture", 0, 0},  {&t.kinds, "Picture", -1, 0},
      {&t.kinds, "Picture", 7, 0},     {&t.kinds, "Video", 4, 4},    {&t.kinds, "Unknown", 2, -1},
      {&t.directions, "Side", 6, 6},   {&t.directions, "Side", 5, 5}, {&t.directions, "Right", 6, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.list->CodeOfName(c.name, c.shown), c.code) << c.name.toStdString() << " at " << c.shown;
  EXPECT_EQ(t.kinds.CodeAt(3), 3);
  EXPECT_EQ(t.kinds.CodeAt(100), -1);
  EXPECT_EQ(t.kinds.CodeAt(-1), -1);
}
