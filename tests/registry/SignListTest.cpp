#include <gtest/gtest.h>

#include "registry/SignList.h"

namespace {

TNewSignContext Context(int linkMode, int startNo = 1) {
  TNewSignContext c;
  c.linkMode = linkMode;
  c.multiAddrStartNo = startNo;
  c.showControler = "KELM";
  c.firstGroupName = "Group1";
  return c;
}

TSignRecord Named(const QString& name, const QString& group = "Group1") {
  TSignRecord r;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, group);
  return r;
}

}  // namespace

TEST(SignListTest, ProposesTheNextAddress) {
  const char* cases[][2] = {{"192.168.0.9", "192.168.0.10"}, {"192.168.0.254", "192.168.0.255"},
                            {"192.168.0.255", "192.168.0.255"},  // never an octet above 255
                            {"192.168.000.009", "192.168.000.10"}, {"board.example", "board.example"},
                            {"10.0.1", "10.0.1"}, {"10.0.x.4", "10.0.x.4"}, {"10.0.0.300", "10.0.0.300"}};
  for (auto& c : cases) EXPECT_EQ(NextIpAddress(c[0]), c[1]) << c[0];
}

TEST(SignListTest, NewSignsInSerialMode) {
  TSignList list;
  ASSERT_TRUE(list.Add(Context(0)));
  ASSERT_TRUE(list.Add(Context(0)));
  ASSERT_TRUE(list.Add(Context(0)));
  const TSignRecord& first = list.At(0);
  EXPECT_EQ(FieldText(first.SignName), "KELM01");
  EXPECT_EQ(FieldText(list.At(2).SignName), "KELM03");
  EXPECT_EQ(FieldText(first.ComOrIp), "COM1");
  EXPECT_EQ(FieldText(first.BaudOrPort), "115200");
  EXPECT_EQ(FieldText(first.BoardSize), "02006");
  EXPECT_EQ(FieldText(first.Notice), "KELM Board");
  EXPECT_EQ(FieldText(first.GroupName), "Group1");
  EXPECT_EQ(first.ComKind, ckSerialPort);
  EXPECT_EQ(first.Selected, 1);
  for (const TSignRecord& r : list.Records()) EXPECT_EQ(FieldText(r.BoardNumber), "01");
}

TEST(SignListTest, NewSignsInLanModeFollowThePreviousAddress) {
  TSignList list;
  ASSERT_TRUE(list.Add(Context(1, 12)));
  EXPECT_EQ(FieldText(list.At(0).SignName), "KELM12");
  EXPECT_EQ(FieldText(list.At(0).ComOrIp), "192.168.0.1");
  EXPECT_EQ(FieldText(list.At(0).BaudOrPort), "5000");
  EXPECT_EQ(list.At(0).ComKind, ckTcpClient);
  SetFieldText(list.At(0).ComOrIp, "192.168.0.9");
  ASSERT_TRUE(list.Add(Context(1, 12)));
  EXPECT_EQ(FieldText(list.At(1).ComOrIp), "192.168.0.10");
  EXPECT_EQ(FieldText(list.At(1).BoardNumber), "12");
  EXPECT_EQ(list.At(1).ComKind, ckTcpClient);
  // After a serial sign, a new sign is serial whatever the link mode.
  list.At(1).ComKind = ckSerialPort;
  ASSERT_TRUE(list.Add(Context(1, 12)));
  EXPECT_EQ(FieldText(list.At(2).ComOrIp), "COM1");
  EXPECT_EQ(FieldText(list.At(2).BaudOrPort), "115200");
}

TEST(SignListTest, RowCommandsMoveWholeRecords) {
  TSignList list;
  for (const char* n : {"A", "B", "C"}) list.Records().push_back(Named(n));
  SetFieldText(list.At(1).LastListName, "b.pla");
  list.At(1).Selected = 1;
  list.At(1).ComKind = ckUdp;

  EXPECT_FALSE(list.MoveUp(0));
  EXPECT_FALSE(list.MoveDown(2));
  ASSERT_TRUE(list.MoveUp(1));
  EXPECT_EQ(FieldText(list.At(0).SignName), "B");
  EXPECT_EQ(FieldText(list.At(0).LastListName), "b.pla");
  EXPECT_EQ(list.At(0).Selected, 1);
  EXPECT_EQ(list.At(0).ComKind, ckUdp);
  ASSERT_TRUE(list.MoveDown(0));
  EXPECT_EQ(FieldText(list.At(1).SignName), "B");

  ASSERT_TRUE(list.Duplicate(1));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(SignRecordToBytes(list.At(2)), SignRecordToBytes(list.At(1)));
  EXPECT_EQ(FieldText(list.At(3).SignName), "C");

  ASSERT_TRUE(list.Delete(0));
  EXPECT_EQ(FieldText(list.At(0).SignName), "B");
  EXPECT_EQ(list.Count(), 3);
}

TEST(SignListTest, RowCommandsStopAtTheirLimits) {
  TSignList empty;
  EXPECT_FALSE(empty.Delete(0));
  EXPECT_FALSE(empty.Duplicate(0));
  TSignList list;
  for (int i = 0; i < kMaxRowSigns; ++i) ASSERT_TRUE(list.Add(Context(0)));
  EXPECT_FALSE(list.Add(Context(0)));
  EXPECT_FALSE(list.Duplicate(5));
  EXPECT_EQ(list.Count(), kMaxRowSigns);
}

TEST(SignListTest, ASignWithAnEmptyRequiredFieldStopsTheSave) {
  TSignList list;
  list.Add(Context(0));
  list.Add(Context(0));
  EXPECT_EQ(list.FirstIncompleteSign(0), -1);
  SetFieldText(list.At(1).Notice, " ");
  EXPECT_EQ(list.FirstIncompleteSign(0), 1);
  SetFieldText(list.At(1).Notice, "ok");
  SetFieldText(list.At(1).BoardNumber, "");
  EXPECT_EQ(list.FirstIncompleteSign(0), 1);   // the board number is a column in serial mode
  EXPECT_EQ(list.FirstIncompleteSign(1), -1);  // and not in the LAN modes
}

TEST(SignListTest, GroupsInOrderOfFirstOccurrence) {
  std::vector<TSignRecord> records = {Named("1", "A"), Named("2", "A  "), Named("3", "a"), Named("4", "")};
  EXPECT_EQ(SignGroups(records), (QStringList{"A", "a", ""}));
}

TEST(SignListTest, RenamingAGroupRenamesItInItsSigns) {
  std::vector<TSignRecord> records = {Named("1", "Group1"), Named("2", "Group2"), Named("3", "Group1 ")};
  EXPECT_EQ(RenameGroupInSigns(&records, "Group1", "Lobby"), 2);
  EXPECT_EQ(SignGroupText(records[0]), "Lobby");
  EXPECT_EQ(SignGroupText(records[1]), "Group2");
  EXPECT_EQ(SignGroupText(records[2]), "Lobby");
}

TEST(SignListTest, AFileThatDoesNotLoadKeepsTheList) {
  TSignList list;
  list.Records().push_back(Named("A"));
  EXPECT_FALSE(list.Load("/nonexistent/list.ssf"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(SignNameText(list.At(0)), "A");
}
