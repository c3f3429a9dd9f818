/*
 * Checks how a position in the board selector, together with its text, leads to a sign record, a
 * list name and a board size. The selector holds the groups first and the signs after them, so a
 * sign's record number is its position less the number of groups.
 */
#include <gtest/gtest.h>

#include "app/BoardSelector.h"

namespace {

TSignRecord Sign(const char* name, const char* group, const char* size = "02006") {
  TSignRecord r;
  SetFieldText(r.SignName, QString::fromUtf8(name));
  SetFieldText(r.GroupName, QString::fromUtf8(group));
  SetFieldText(r.BoardSize, size);
  // The two list names differ so that a test can tell whether the sign's or the group's was taken.
  SetFieldText(r.LastListName, QString("%1.pla").arg(name));
  SetFieldText(r.LastListName2, QString("%1-group.pla").arg(name));
  return r;
}

TEST(BoardSelectorTest, EntriesAndTheRecordsTheyStandFor) {
  const std::vector<TSignRecord> none = {Sign("A", ""), Sign("B", "")};
  EXPECT_EQ(BoardSelectorEntries(none), (QStringList{"", "A", "B"}));  // one blank group first
  EXPECT_EQ(CountSignGroups(none), 1);
  TBoardChoice choice;
  ASSERT_TRUE(ChooseBoard(none, 0, "", &choice));
  EXPECT_EQ(choice.record, 0);
  EXPECT_EQ(choice.listName, "A-group.pla");  // a group opens what was sent to the group

  const std::vector<TSignRecord> signs = {Sign("S1", "G1"), Sign("S2", "G2"), Sign("S3", "G3"), Sign("S4", "G2"),
                                          Sign("S5", "G1")};
  EXPECT_EQ(CountSignGroups(signs), 3);
  // Three groups fill positions 0 to 2, so position 4 is record 4 - 3 = 1.
  EXPECT_EQ(SelectedSignIndex(signs, 4, "S2"), 1);
  // A group stands for its first sign: G2 gives record 1, not S4 at 3. The trailing blank does not
  // matter.
  EXPECT_EQ(SelectedSignIndex(signs, 1, "G2 "), 1);
  EXPECT_EQ(SelectedSignIndex(signs, 1, "G9"), -1);  // a typed text that names no group
  // Three groups and five signs end at position 7, so 8 is just past the end.
  EXPECT_EQ(SelectedSignIndex(signs, 8, "x"), -1);
  EXPECT_EQ(SelectedSignIndex(signs, -1, "G1"), -1);
  ASSERT_TRUE(ChooseBoard(signs, 7, "S5", &choice));
  EXPECT_EQ(choice.listName, "S5.pla");
  EXPECT_FALSE(ChooseBoard({}, 0, "", &choice));
}

TEST(BoardSelectorTest, BoardSizeOfTheChosenSign) {
  // The first two characters give the height and the next three the width. Each falls back by
  // itself, to 2 and 6: "04xyz" keeps height 4 and takes width 6.
  struct {
    const char* size;
    int height;
    int width;
  } cases[] = {{"03010", 3, 10}, {"02006", 2, 6}, {"abcde", 2, 6}, {"04xyz", 4, 6}, {"", 2, 6}, {"32240", 32, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TBoardChoice choice;
    // Position 0 is the group G, so the sign A is at 1.
    ASSERT_TRUE(ChooseBoard({Sign("A", "G", c.size)}, 1, "A", &choice));
    EXPECT_EQ(choice.moduleHeight, c.height);
    EXPECT_EQ(choice.moduleWidth, c.width);
  }
}

}  // namespace
