#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "registry/SignList.h"
#include "registry/SignListFile.h"
#include "support/ProgramFolderTest.h"
#include "support/Faults.h"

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
}

// A new sign has a link kind of the link mode in force, whatever the sign before it has: after a
// serial sign in a LAN link mode it is a LAN board's TCP client, after a LAN sign in the serial
// link mode a serial one (the sign editor shows only the link kinds of the mode in force).
TEST(SignListTest, NewSignsHaveALinkKindOfTheLinkModeInForce) {
  struct TCase {
    int linkMode;
    quint8 previousKind;
    quint8 kind;
    const char* address;
    const char* port;
  } const cases[] = {
      {1, ckSerialPort, ckTcpClient, "192.168.0.1", "5000"},
      {2, ckSerialPort, ckTcpClient, "192.168.0.1", "5000"},
      {1, ckUdp, ckUdp, "192.168.0.10", "5000"},
      {0, ckTcpClient, ckSerialPort, "COM1", "115200"},
      {0, ckSerialPort, ckSerialPort, "COM1", "115200"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "link mode " << c.linkMode << ", previous kind " << int(c.previousKind));
    TSignList list;
    ASSERT_TRUE(list.Add(Context(c.linkMode)));
    list.At(0).ComKind = c.previousKind;
    SetFieldText(list.At(0).ComOrIp, c.previousKind == ckSerialPort ? "COM3" : "192.168.0.9");
    ASSERT_TRUE(list.Add(Context(c.linkMode)));
    EXPECT_EQ(list.At(1).ComKind, c.kind);
    EXPECT_EQ(FieldText(list.At(1).ComOrIp), c.address);
    EXPECT_EQ(FieldText(list.At(1).BaudOrPort), c.port);
  }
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

// ---- the file and what the list cannot hold ----------------------------------------------------

namespace {

// Ticked signs named Sign1 .. SignN from first on, as whole records back to back.
QByteArray SignRecords(int first, int count) {
  QByteArray bytes;
  for (int n = first; n < first + count; ++n) {
    TSignRecord r = Named("Sign" + QString::number(n));
    r.Selected = 1;
    bytes += SignRecordToBytes(r);
  }
  return bytes;
}

}  // namespace

class SignListFileTest : public TProgramFolderTest {
 protected:
  QString List() const { return PathOf("list.ssf"); }
};

// A file may hold more than the 256 signs of the list, or a part record at its end: the list
// takes what it can, the rest stays in the file behind it at every save.
TEST_F(SignListFileTest, ASaveWritesBackWhatTheListCannotHold) {
  struct TCase {
    const char* name;
    int records;
    int partBytes;
    int listed;
    int heldRecords;
  } const cases[] = {
      {"300 records", 300, 0, 256, 44},
      {"256 records and a part", 256, 150, 256, 0},
      {"a part record alone", 0, 299, 0, 0},
      {"257 records and a byte", 257, 1, 256, 1},
      {"ten records", 10, 0, 10, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = SignRecords(1, c.records) + QByteArray(c.partBytes, 'p');
    WriteFile("list.ssf", bytes);
    TSignList list;
    ASSERT_TRUE(list.Load(List()));
    EXPECT_EQ(list.Count(), c.listed);
    EXPECT_EQ(list.HeldBackRecords(), c.heldRecords);
    EXPECT_EQ(list.HeldBackPartBytes(), c.partBytes);
    ASSERT_TRUE(list.Save(List()));
    EXPECT_EQ(ReadFile("list.ssf"), bytes);
  }
}

TEST_F(SignListFileTest, TheSignsBeyondTheListAreNamedAndOnlyDeletedOnesGo) {
  WriteFile("list.ssf", SignRecords(1, 300));
  TSignList list;
  ASSERT_TRUE(list.Load(List()));
  const QStringList names = list.HeldBackNames();
  ASSERT_EQ(names.size(), 44);
  EXPECT_EQ(names.front(), "Sign257");
  EXPECT_EQ(names.back(), "Sign300");
  // The operator deletes the first sign: the file holds the 299 others, in their order.
  ASSERT_TRUE(list.Delete(0));
  ASSERT_TRUE(list.Save(List()));
  EXPECT_EQ(ReadFile("list.ssf"), SignRecords(2, 299));
  // A new list has nothing behind it.
  list.ResetToDefault(Context(0));
  EXPECT_TRUE(list.HeldBack().isEmpty());
}

TEST_F(SignListFileTest, AFailedWriteKeepsTheOldFile) {
  const QByteArray before = SignRecords(1, 10);
  WriteFile("list.ssf", before);
  std::vector<TSignRecord> records(12, Named("New"));
  for (long long bytesFirst : {0LL, 1000LL}) {
    TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC, bytesFirst);
    EXPECT_FALSE(WriteSignFile(List(), records));
  }
  EXPECT_EQ(ReadFile("list.ssf"), before);
}

// The list knows what it holds beyond its file: every change of a sign counts, until a load or a
// save; a tick or a connection state does not (a load ticks every sign, a test sets the state).
TEST_F(SignListFileTest, EditsCountAsUnsavedUntilTheListIsLoadedOrSaved) {
  WriteFile("list.ssf", SignRecords(1, 2));
  const struct {
    const char* name;
    std::function<void(TSignList&)> change;
    bool unsaved;
  } cases[] = {
      {"nothing", [](TSignList&) {}, false},
      {"untick", [](TSignList& l) { l.ToggleSelected(0); }, false},
      {"connection state", [](TSignList& l) { l.At(1).Connected = 1; }, false},
      {"add", [](TSignList& l) { l.Add(Context(1)); }, true},
      {"duplicate", [](TSignList& l) { l.Duplicate(0); }, true},
      {"delete", [](TSignList& l) { l.Delete(1); }, true},
      {"move", [](TSignList& l) { l.MoveDown(0); }, true},
      {"address", [](TSignList& l) { SetFieldText(l.At(0).ComOrIp, "127.0.0.9"); }, true},
      {"link kind", [](TSignList& l) { l.At(0).ComKind = ckTcpClient; }, true},
      {"last list sent", [](TSignList& l) { SetFieldText(l.At(1).LastListName, "a.pla"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSignList list;
    ASSERT_TRUE(list.Load(List()));
    EXPECT_FALSE(list.HoldsUnsavedEdits());
    c.change(list);
    EXPECT_EQ(list.HoldsUnsavedEdits(), c.unsaved);
    EXPECT_FALSE(list.Save(PathOf("no folder/other.ssf")));  // a save that failed saved nothing
    EXPECT_EQ(list.HoldsUnsavedEdits(), c.unsaved);
    ASSERT_TRUE(list.Save(PathOf("other.ssf")));
    EXPECT_FALSE(list.HoldsUnsavedEdits());
    c.change(list);
    ASSERT_TRUE(list.Load(List()));
    EXPECT_FALSE(list.HoldsUnsavedEdits());
  }
}

TEST(SignListFullDiskTest, AFullDiskKeepsTheOldFile) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  const QString path = child.folder + "/Default.ssf";
  const QByteArray before = SignRecords(1, 10);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(before), before.size());
  }
  ASSERT_TRUE(FillFileSystem(child.folder));
  TSignList list;
  ASSERT_TRUE(list.Load(path));
  ASSERT_TRUE(list.Add(Context(0)));
  EXPECT_FALSE(list.Save(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}
