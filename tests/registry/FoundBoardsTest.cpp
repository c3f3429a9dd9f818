/*
 * Checks how boards found by a LAN search are merged into the list of signs, and how one chosen
 * board becomes the link of a single board. Small helpers build a search result, the defaults for
 * new signs and a filled sign record. The merge pairs a board with a sign through a derived name:
 * the last number of the address, a dash and the board's name. Its result holds the new record
 * list and counts of what was updated, added, kept or dropped.
 */
#include <gtest/gtest.h>

#include "registry/FoundBoards.h"

namespace {

TLanSearchBoard Board(const QString& ip, int port, const QString& name,
                      TLanOperationMode mode = TLanOperationMode::Server) {
  TLanSearchBoard b;
  b.ipAddress = ip;
  b.port = port;
  b.name = name;
  b.longForm = !name.isEmpty();
  b.operationMode = mode;
  return b;
}

TFoundBoardContext Context() {
  TFoundBoardContext c;
  c.newSign.multiAddrStartNo = 1;
  c.newSign.showControler = "KELM";
  c.newSign.firstGroupName = "Group1";
  // Differs from the ports the boards use, so 5109 in a result can only come from here.
  c.mainSrcPort = 5109;
  return c;
}

// The field values differ from the defaults of a new sign ("Hall" against "Group1", "03012"
// against "02006"), so a test can tell a preserved field from a default one. DDNS and Connected
// start at 1 so that clearing them shows.
TSignRecord Sign(const QString& name) {
  TSignRecord r;
  r.Selected = 1;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, "Hall");
  SetFieldText(r.BoardSize, "03012");
  SetFieldText(r.BoardNumber, "05");
  SetFieldText(r.Notice, "front door");
  SetFieldText(r.LastListName, "hall.pla");
  SetFieldText(r.ComOrIp, "10.0.0.1");
  r.DDNS = 1;
  r.Connected = 1;
  return r;
}

}  // namespace

TEST(FoundBoardsTest, AddressesLoseTheirLeadingZeros) {
  EXPECT_EQ(PlainIpAddress("192.168.000.023"), "192.168.0.23");
  // A part that is not a number becomes 0, so "xx" still leaves four parts.
  EXPECT_EQ(PlainIpAddress("010.000.xx.001"), "10.0.0.1");
  EXPECT_EQ(FoundBoardSignName(Board("192.168.000.023", 5000, "Lobby   ")), "23-Lobby");
  // Without a board name the dash stays, so the result is "23-" and not "23".
  EXPECT_EQ(FoundBoardSignName(Board("192.168.0.23", 5000, "")), "23-");
}

TEST(FoundBoardsTest, AFoundBoardUpdatesTheSignOfItsName) {
  std::vector<TSignRecord> present = {Sign("Other"), Sign("23-Lobby")};
  TFoundBoardMerge m = MergeFoundBoards(present, {Board("192.168.000.023", 5000, "Lobby")}, Context());
  ASSERT_EQ(m.records.size(), 2u);
  EXPECT_EQ(m.updated, 1);
  EXPECT_EQ(m.kept, 1);
  const TSignRecord& lobby = m.records[0];  // found boards come first, in search order
  EXPECT_EQ(SignNameText(lobby), "23-Lobby");
  EXPECT_EQ(FieldText(lobby.ComOrIp), "192.168.0.23");
  EXPECT_EQ(FieldText(lobby.BaudOrPort), "5000");
  EXPECT_EQ(lobby.ComKind, ckTcpClient);
  EXPECT_EQ(lobby.DDNS, 0);
  EXPECT_EQ(SignGroupText(lobby), "Hall");
  EXPECT_EQ(FieldText(lobby.BoardSize), "03012");
  EXPECT_EQ(FieldText(lobby.BoardNumber), "05");
  EXPECT_EQ(FieldText(lobby.Notice), "front door");
  EXPECT_EQ(FieldText(lobby.LastListName), "hall.pla");
  EXPECT_EQ(lobby.Connected, 1);
}

TEST(FoundBoardsTest, SignsNotFoundAreKeptAsNotConnected) {
  std::vector<TSignRecord> present = {Sign("Kept")};
  TFoundBoardMerge m = MergeFoundBoards(
      present, {Board("127.0.0.1", 5000, "A"), Board("127.0.0.2", 5001, "B", TLanOperationMode::Client)}, Context());
  ASSERT_EQ(m.records.size(), 3u);
  EXPECT_EQ(m.added, 2);
  EXPECT_EQ(m.kept, 1);
  // The new signs have the defaults, not the kept sign's fields.
  const TSignRecord& a = m.records[0];
  EXPECT_EQ(SignNameText(a), "1-A");
  EXPECT_EQ(SignGroupText(a), "Group1");
  EXPECT_EQ(FieldText(a.BoardSize), "02006");
  EXPECT_EQ(FieldText(a.BoardNumber), "01");
  EXPECT_EQ(FieldText(a.Notice), "KELM Board");
  EXPECT_EQ(a.ComKind, ckTcpClient);
  EXPECT_EQ(m.records[1].ComKind, ckTcpServer);  // the board works as a client: it connects to us
  EXPECT_EQ(FieldText(m.records[1].BaudOrPort), "5001");
  const TSignRecord& kept = m.records[2];
  EXPECT_EQ(SignNameText(kept), "Kept");
  // Sign set this to 1; a sign that no board matched loses the state but keeps its address.
  EXPECT_EQ(kept.Connected, 0);
  EXPECT_EQ(FieldText(kept.ComOrIp), "10.0.0.1");
}

TEST(FoundBoardsTest, AUdpSignStaysUdpOnTheProgramsPort) {
  std::vector<TSignRecord> present = {Sign("23-Lobby")};
  // UDP outranks what the board reports: its client mode would otherwise give ckTcpServer, and its
  // port 5000 gives way to mainSrcPort.
  present[0].ComKind = ckUdp;
  TFoundBoardMerge m =
      MergeFoundBoards(present, {Board("127.0.0.23", 5000, "Lobby", TLanOperationMode::Client)}, Context());
  EXPECT_EQ(m.records[0].ComKind, ckUdp);
  EXPECT_EQ(FieldText(m.records[0].BaudOrPort), "5109");
}

TEST(FoundBoardsTest, OneSignIsUpdatedByOneBoardOnly) {
  // Two boards of the same last number and name on two networks: the second becomes a new sign.
  std::vector<TSignRecord> present = {Sign("23-Lobby")};
  // Both boards derive "23-Lobby". The first takes the present record, which then no longer
  // matches, so the second is added with board number "01" instead of the present sign's "05".
  TFoundBoardMerge m = MergeFoundBoards(
      present, {Board("127.0.0.23", 5000, "Lobby"), Board("127.0.1.23", 5000, "Lobby")}, Context());
  ASSERT_EQ(m.records.size(), 2u);
  EXPECT_EQ(m.updated, 1);
  EXPECT_EQ(m.added, 1);
  EXPECT_EQ(FieldText(m.records[1].BoardNumber), "01");
}

TEST(FoundBoardsTest, TheListHoldsAtMost256Signs) {
  // No board matches "Old", since their names run from "0-N" to "9-N". So 250 kept and 10 new make
  // 260, four above the limit.
  std::vector<TSignRecord> present(250, Sign("Old"));
  std::vector<TLanSearchBoard> boards;
  for (int i = 0; i < 10; ++i) boards.push_back(Board("127.0.0." + QString::number(i), 5000, "N"));
  TFoundBoardMerge m = MergeFoundBoards(present, boards, Context());
  EXPECT_EQ(m.records.size(), 256u);
  EXPECT_EQ(m.dropped, 4);
}

TEST(FoundBoardsTest, TheChosenBoardBecomesTheSingleBoardsLink) {
  TLanSearchBoard chosen = Board("127.0.0.5 ", 5005, "", TLanOperationMode::Client);
  TSingleBoardLink link;
  link.comKind = ckTcpClient;
  // With false the link kind stays as it was, although the board is in client mode; with true it
  // follows the board.
  ApplyFoundBoardToSingleLink(chosen, false, &link);
  EXPECT_EQ(link.ipAddress, "127.0.0.5");
  EXPECT_EQ(link.ipPort, 5005);
  EXPECT_EQ(link.comKind, ckTcpClient);
  ApplyFoundBoardToSingleLink(chosen, true, &link);
  EXPECT_EQ(link.comKind, ckTcpServer);

  TSingleBoardLink udp;
  udp.comKind = ckUdp;
  // A UDP link takes the address in its own field and keeps its kind even with true.
  ApplyFoundBoardToSingleLink(chosen, true, &udp);
  EXPECT_EQ(udp.udpIpAddress, "127.0.0.5");
  EXPECT_EQ(udp.comKind, ckUdp);
  EXPECT_TRUE(udp.ipAddress.isEmpty());
}
