/*
 * Holds the LAN records to exact byte positions in both directions. Replies from the simulated
 * controller go through ReplyLayoutOf, whose result tells ReplyRecordOf where to cut and
 * ReadSearchReply which fields to expect. The other way, BuildSettingMessage checks a
 * TLanSettingInput against a set of rules and returns either a finished record or an error with an
 * empty record. The tests start from inputs that pass and change little at a time, so the error
 * can be traced to the changed field. The closing tests repeat this for the board link's form of
 * the text.
 */
#include <gtest/gtest.h>

#include "LanSearchResponder.h"
#include "lansearch/LanRecords.h"
#include "platform/CodePage.h"

using namespace lansearch;

namespace {

// A long reply as a controller sends it, fields in padded form.
QByteArray LongReply(const QByteArray& name = "Lobby") {
  boardsim::TSimulatedLanController c;
  c.name = name;
  return boardsim::BuildControllerReply(c);
}

// The short form has neither name nor operation mode, so tests expect those to read as empty and
// None.
QByteArray ShortReply() {
  boardsim::TSimulatedLanController c;
  c.longForm = false;
  c.dhcp = true;
  c.port = 5000;
  return boardsim::BuildControllerReply(c);
}

TLanSettingInput GoodInput(TReplyLayout layout = TReplyLayout::Short) {
  TLanSettingInput in;
  in.macAddress = "00-11-22-33-44-01";
  in.ipAddress = "192.168.1.10";
  in.subnetMask = "255.255.255.0";
  in.gateway = "192.168.1.1";
  in.port = "5000";
  in.serverIpAddress = "192.168.1.100";
  in.serverPort = "5001";
  in.operationMode = TLanOperationMode::Client;
  in.layout = layout;
  return in;
}

}  // namespace

TEST(LanRecordsTest, SearchRequestIsTheFourteenBytes) {
  EXPECT_EQ(BuildSearchRequest(), QByteArray("SEARCHING KELM"));
}

TEST(LanRecordsTest, ReplyLayoutFollowsTheLineEnds) {
  QByteArray longWithBoth = LongReply();
  // Gives a long reply the short form's line end at 109 in addition to its own at 135. Long has to
  // win, or the reply would be cut at 111 bytes and lose its mode and name.
  longWithBoth[109] = '\r';
  longWithBoth[110] = '\n';
  QByteArray noLineEnd = LongReply();
  // Overwrites the first byte of the long line end, leaving a reply that ends properly in neither
  // form.
  noLineEnd[135] = ' ';
  struct TCase {
    const char* what;
    QByteArray data;
    TReplyLayout layout;
  } cases[] = {
      {"long reply", LongReply(), TReplyLayout::Long},
      {"long reply with CR LF at 109 too", longWithBoth, TReplyLayout::Long},
      {"short reply", ShortReply(), TReplyLayout::Short},
      {"120 bytes, CR LF at 109", ShortReply() + QByteArray(9, 'x'), TReplyLayout::Short},
      {"KELM without line end", noLineEnd, TReplyLayout::None},
      {"too short", ShortReply().left(110), TReplyLayout::None},
      {"not KELM", "KELx" + ShortReply().mid(4), TReplyLayout::None},
      {"empty", QByteArray(), TReplyLayout::None},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReplyLayoutOf(c.data), c.layout) << c.what;
  // Bytes behind the record are cut off, so the start of a following reply can't leak into this
  // one.
  EXPECT_EQ(ReplyRecordOf(ShortReply() + "rest", TReplyLayout::Short), ShortReply());
}

TEST(LanRecordsTest, RepliesAreReadByPosition) {
  // The layout is passed in and not worked out again, so it must be the one that fits the data.
  const TLanSearchBoard board = ReadSearchReply(LongReply(), TReplyLayout::Long);
  EXPECT_EQ(board.macAddress, "00-11-22-33-44-01");
  EXPECT_EQ(board.ipAddress, "192.168.1.10");
  EXPECT_EQ(board.subnetMask, "255.255.255.0");
  EXPECT_EQ(board.gateway, "192.168.1.1");
  EXPECT_EQ(board.port, 5000);
  EXPECT_FALSE(board.dhcp);
  EXPECT_EQ(board.serverIpAddress, "192.168.1.100");
  EXPECT_EQ(board.serverPort, 5001);
  EXPECT_EQ(board.operationMode, TLanOperationMode::Client);
  EXPECT_EQ(board.name, "Lobby");
  EXPECT_TRUE(board.longForm);

  const TLanSearchBoard shortBoard = ReadSearchReply(ShortReply(), TReplyLayout::Short);
  EXPECT_TRUE(shortBoard.dhcp);
  EXPECT_EQ(shortBoard.operationMode, TLanOperationMode::None);
  EXPECT_TRUE(shortBoard.name.isEmpty());
}

TEST(LanRecordsTest, KoreanNameAndCutRecordsRead) {
  // Names travel as code page bytes and not as UTF-8, so the test converts the text before it goes
  // into the reply.
  const QByteArray hangul = platform::UnicodeToAnsi(QString::fromUtf8("정문 전광판"));
  EXPECT_EQ(ReadSearchReply(LongReply(hangul), TReplyLayout::Long).name, QString::fromUtf8("정문 전광판"));

  // A zero byte ends the stored record; the fields beyond it read empty or 0, never past the end.
  QByteArray cut = ShortReply();
  // Byte 30 lies behind the MAC address and before the port and gateway. The MAC is therefore
  // still read whole, while the later fields fall back to 0 and 0.0.0.0.
  cut[30] = '\0';
  const QByteArray record = ReplyRecordOf(cut, TReplyLayout::Short);
  EXPECT_EQ(record.size(), 30);
  const TLanSearchBoard board = ReadSearchReply(record, TReplyLayout::Short);
  EXPECT_EQ(board.macAddress, "00-11-22-33-44-01");
  EXPECT_EQ(board.port, 0);
  EXPECT_EQ(board.gateway, "0.0.0.0");
}

TEST(LanRecordsTest, ReplyAddressFieldsReadLeniently) {
  struct TCase {
    const char* field;
    const char* plain;
  } cases[] = {
      {"010.001.000.255", "10.1.0.255"},
      {"abc.001.002.003", "0.1.2.3"},
      {"192.168.001.010", "192.168.1.10"},
      {"", "0.0.0.0"},
  };
  // Reply fields aren't refused: a part that is no number becomes 0, and leading zeros are
  // dropped. An empty field still gives a full address of four zeros.
  for (const TCase& c : cases) EXPECT_EQ(PlainAddressOfField(c.field), c.plain) << c.field;
  EXPECT_EQ(LenientNumber("05000"), 5000);
  // Letters inside spoil the whole number; the digits before them are not kept as 5.
  EXPECT_EQ(LenientNumber("5a000"), 0);
}

// Typed text is checked strictly, unlike reply fields. It needs exactly four parts of 0 to 255,
// though outer blanks and leading zeros are accepted.
TEST(LanRecordsTest, TypedAddressesAreCheckedWhole) {
  struct TCase {
    const char* text;
    bool ok;
    const char* plain;
    const char* padded;
  } cases[] = {
      {"192.168.1.10", true, "192.168.1.10", "192.168.001.010"},
      {" 192.168.001.005 ", true, "192.168.1.5", "192.168.001.005"},
      {"0.0.0.0", true, "0.0.0.0", "000.000.000.000"},
      {"255.255.255.255", true, "255.255.255.255", "255.255.255.255"},
      {"1.2.3", false, "", ""},
      {"1.2.3.4.5", false, "", ""},
      {"256.1.1.1", false, "", ""},
      {"10.0.0.1000", false, "", ""},
      {"-5.1.1.1", false, "", ""},
      {"a.b.c.d", false, "", ""},
      {"1..2.3", false, "", ""},
      {"", false, "", ""},
  };
  for (const TCase& c : cases) {
    TDottedAddress out;
    ASSERT_EQ(DottedAddressParts(c.text, out), c.ok) << c.text;
    // A refused text has no expected forms, so the checks on out would have nothing to compare
    // with.
    if (!c.ok) continue;
    EXPECT_EQ(out.plain, c.plain) << c.text;
    // The padded form gives each part three digits, so it is 15 characters long for any address
    // and later fields keep their positions.
    EXPECT_EQ(out.padded, c.padded) << c.text;
  }
}

TEST(LanRecordsTest, SettingRecordsAreByteExact) {
  const TLanSettingResult shortResult = BuildSettingMessage(GoodInput(), {});
  ASSERT_EQ(shortResult.error, TLanFieldError::None);
  // The fields sit at fixed places: MAC at 6, local address at 25, mask at 42, gateway at 59, port
  // at 76, DHCP at 83, server address at 87 and server port at 104. The line end at 109 makes 111
  // bytes.
  EXPECT_EQ(shortResult.record,
            QByteArray("SETT  00-11-22-33-44-01  192.168.001.010  255.255.255.000  192.168.001.001  05000  30  "
                       "192.168.001.100  05001\r\n"));
  EXPECT_EQ(shortResult.record.size(), kShortRecordSize);

  TLanSettingInput in = GoodInput(TReplyLayout::Long);
  in.dhcp = true;
  in.operationMode = TLanOperationMode::Server;
  const TLanSettingResult longResult = BuildSettingMessage(in, {});
  ASSERT_EQ(longResult.error, TLanFieldError::None);
  EXPECT_EQ(longResult.record.size(), kLongRecordSize);
  // The second digit carries DHCP: "31" with it, "30" without, as in the short record above.
  EXPECT_EQ(longResult.record.mid(83, 2), "31");
  // Where the short form has its line end, the long one goes on with the mode between blanks. The
  // name follows at 115 and the line end at 135, which makes 137 bytes.
  EXPECT_EQ(longResult.record.mid(109, 6), "  31  ");
  EXPECT_EQ(longResult.record.mid(115, 20), QByteArray(20, ' '));  // an empty name is 20 spaces
  EXPECT_TRUE(longResult.record.endsWith("\r\n"));

  in.name = QString::fromUtf8("정문");
  const QByteArray named = BuildSettingMessage(in, {}).record;
  ASSERT_EQ(named.size(), kLongRecordSize);
  // Two syllables take 4 bytes in the code page, so 16 blanks fill the field. The padding counts
  // bytes, not characters; otherwise the line end would move.
  EXPECT_EQ(named.mid(115, 4), platform::UnicodeToAnsi(QString::fromUtf8("정문")));
  EXPECT_EQ(named.mid(119, 16), QByteArray(16, ' '));

  // What a controller reads back is what was set.
  boardsim::TSimulatedLanController c;
  // Checks the builder against the simulator's own parser. The simulator keeps the address in its
  // padded form, and server mode shows there as client being false.
  ASSERT_TRUE(boardsim::ApplySettingRecord(c, named));
  EXPECT_EQ(c.ip, "192.168.001.010");
  EXPECT_FALSE(c.client);
}

TEST(LanRecordsTest, EveryFieldIsCheckedBeforeAnythingIsBuilt) {
  struct TCase {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing and change only the
    // input they are given.
    void (*change)(TLanSettingInput&);
    TLanFieldError error;
  } cases[] = {
      {"no MAC", [](TLanSettingInput& in) { in.macAddress.clear(); }, TLanFieldError::MacAddress},
      {"local IP of three parts", [](TLanSettingInput& in) { in.ipAddress = "192.168.1"; }, TLanFieldError::LocalIp},
      {"local IP part 256", [](TLanSettingInput& in) { in.ipAddress = "192.168.1.256"; }, TLanFieldError::LocalIp},
      {"mask not a number", [](TLanSettingInput& in) { in.subnetMask = "255.x.255.0"; }, TLanFieldError::SubnetMask},
      {"mask with holes", [](TLanSettingInput& in) { in.subnetMask = "255.0.255.0"; }, TLanFieldError::SubnetMask},
      {"mask of zeros", [](TLanSettingInput& in) { in.subnetMask = "0.0.0.0"; }, TLanFieldError::SubnetMask},
      {"gateway part 300", [](TLanSettingInput& in) { in.gateway = "192.168.1.300"; }, TLanFieldError::Gateway},
      {"gateway of another net", [](TLanSettingInput& in) { in.gateway = "10.0.0.1"; }, TLanFieldError::GatewayNotLocal},
      {"gateway beside the subnet", [](TLanSettingInput& in) { in.gateway = "192.168.2.1"; }, TLanFieldError::GatewayNotLocal},
      {"port 0", [](TLanSettingInput& in) { in.port = "0"; }, TLanFieldError::LocalPort},
      {"port 70000", [](TLanSettingInput& in) { in.port = "70000"; }, TLanFieldError::LocalPort},
      {"port 65536", [](TLanSettingInput& in) { in.port = "65536"; }, TLanFieldError::LocalPort},
      {"port letters", [](TLanSettingInput& in) { in.port = "50a"; }, TLanFieldError::LocalPort},
      {"port negative", [](TLanSettingInput& in) { in.port = "-1"; }, TLanFieldError::LocalPort},
      {"server IP empty", [](TLanSettingInput& in) { in.serverIpAddress.clear(); }, TLanFieldError::ServerIp},
      {"server port empty", [](TLanSettingInput& in) { in.serverPort.clear(); }, TLanFieldError::ServerPort},
      {"name over 20 bytes", [](TLanSettingInput& in) { in.name = QString::fromUtf8("가나다라마바사아자차카"); },
       TLanFieldError::BoardName},
      {"name outside code page 949", [](TLanSettingInput& in) { in.name = QString::fromUtf8("ก sign"); },
       TLanFieldError::BoardName},
  };
  for (const TCase& c : cases) {
    // Each case starts from a fresh valid input, so changes don't add up. The long layout is
    // needed for the name cases, because the short record has no name field.
    TLanSettingInput in = GoodInput(TReplyLayout::Long);
    c.change(in);
    const TLanSettingResult result = BuildSettingMessage(in, {});
    EXPECT_EQ(result.error, c.error) << c.what;
    // An error leaves no partial record that a caller could send by mistake.
    EXPECT_TRUE(result.record.isEmpty()) << c.what;
  }
}

TEST(LanRecordsTest, EdgeValuesThatPass) {
  TLanSettingInput in = GoodInput(TReplyLayout::Long);
  // 65535 and 1 are the two ends of the accepted port range; the refused cases above use 65536 and
  // 0.
  in.port = "65535";
  in.serverPort = "1";
  in.name = QString::fromUtf8("가나다라마바사아자차");  // ten Hangul syllables: exactly 20 bytes
  const TLanSettingResult result = BuildSettingMessage(in, {});
  ASSERT_EQ(result.error, TLanFieldError::None);
  EXPECT_EQ(result.record.mid(76, 5), "65535");
  // Ports are filled up to five digits, so 1 becomes 00001 and the bytes behind it stay in place.
  EXPECT_EQ(result.record.mid(104, 5), "00001");
  EXPECT_EQ(result.record.size(), kLongRecordSize);

  // A DHCP board sends back what it reported; the main program's window does not tie the gateway
  // to the local subnet.
  TLanSettingInput dhcp = GoodInput();
  dhcp.dhcp = true;
  // The same zero mask is refused for a board with a fixed address; only dhcp = true makes it pass
  // here.
  dhcp.ipAddress = dhcp.subnetMask = dhcp.gateway = "0.0.0.0";
  EXPECT_EQ(BuildSettingMessage(dhcp, {}).error, TLanFieldError::None);
  TLanSettingInput otherNet = GoodInput();
  otherNet.gateway = "10.0.0.1";
  // The first rule switches off the subnet comparison. Under the default rules this gateway gives
  // GatewayNotLocal.
  EXPECT_EQ(BuildSettingMessage(otherNet, TLanSettingRules{false}).error, TLanFieldError::None);
}

TEST(LanRecordsTest, RefusedSettingKeepsThePlainFormsCheckedSoFar) {
  TLanSettingInput in = GoodInput();
  in.ipAddress = "192.168.001.010";
  in.port = "99999";
  const TLanSettingResult result = BuildSettingMessage(in, {});
  EXPECT_EQ(result.error, TLanFieldError::LocalPort);
  // The address was checked before the port and is already stored without leading zeros. The
  // server address comes after the port, so it was never reached and stays empty.
  EXPECT_EQ(result.ipAddress, "192.168.1.10");
  EXPECT_TRUE(result.serverIpAddress.isEmpty());
}

TEST(LanRecordsTest, ResetRecordIsMacBehindReset) {
  EXPECT_EQ(BuildResetMessage("00-11-22-33-44-01"), QByteArray("RESET  00-11-22-33-44-01"));
  // 24 bytes: RESET, two blanks and a MAC address of 17 characters. An empty or shortened MAC
  // gives no record at all.
  EXPECT_EQ(BuildResetMessage("00-11-22-33-44-01").size(), kResetRecordSize);
  EXPECT_TRUE(BuildResetMessage("").isEmpty());
  EXPECT_TRUE(BuildResetMessage("00-11-22").isEmpty());
}

// The text of command 0x86 over the board link: the same fields behind "SETT" and 21 blanks (the
// board keeps its own MAC), two blanks in place of the line end, and the first-part gateway rule.
namespace {

// Sets no MAC address, which the other form would refuse with MacAddress; boardLinkText lifts that
// demand.
TLanSettingInput BoardLinkInput() {
  TLanSettingInput in;
  in.boardLinkText = true;
  in.ipAddress = "192.168.000.250";
  in.subnetMask = "255.255.255.0";
  in.gateway = "192.168.0.1";
  in.port = "5000";
  in.serverIpAddress = "192.168.0.250";
  in.serverPort = "65535";
  return in;
}

// The values go by position: the subnet rule is off, and the rule that compares the first parts of
// address and gateway is on.
const TLanSettingRules kBoardLinkRules{false, true};

}  // namespace

TEST(LanRecordsTest, BoardLinkTextIsByteExact) {
  const TLanSettingResult r = BuildSettingMessage(BoardLinkInput(), kBoardLinkRules);
  ASSERT_EQ(r.error, TLanFieldError::None);
  // "SETT" and 21 blanks fill 25 bytes, just as "SETT", the MAC and the blanks around it do in the
  // other form. The local address thus starts at 25 in both, and the two closing blanks keep the
  // size at 111.
  EXPECT_EQ(r.record, QByteArray("SETT") + QByteArray(21, ' ') +
                          "192.168.000.250  255.255.255.000  192.168.000.001  05000  30  192.168.000.250  65535  ");
  EXPECT_EQ(r.record.size(), kShortRecordSize);
  // The result hands back the plain form, while the record carries the padded one.
  EXPECT_EQ(r.ipAddress, "192.168.0.250");

  // A long layout or a MAC in the input changes nothing in this form.
  TLanSettingInput in = BoardLinkInput();
  in.layout = TReplyLayout::Long;
  in.macAddress = "00-11-22-33-44-01";
  in.dhcp = true;
  const QByteArray dhcp = BuildSettingMessage(in, kBoardLinkRules).record;
  ASSERT_EQ(dhcp.size(), kShortRecordSize);
  // The given MAC must not show up in the record; its place stays blank.
  EXPECT_EQ(dhcp.mid(4, 21), QByteArray(21, ' '));
  EXPECT_EQ(dhcp.mid(83, 2), "31");
}

TEST(LanRecordsTest, BoardLinkTextFieldsAndTheGatewayRule) {
  struct TCase {
    const char *ip, *mask, *gateway, *port;
    TLanFieldError error;
    const char* ipField;  // the local IP as the record carries it (when accepted)
  } cases[] = {
      {"10.1.2.3", "255.0.0.0", "10.0.0.1", "5000", TLanFieldError::None, "010.001.002.003"},
      {"10.1.1.5", "255.255.255.0", "10.0.0.1", "1", TLanFieldError::None, "010.001.001.005"},
      {"192.168.0.10", "255.255.255.0", "10.0.0.1", "5000", TLanFieldError::GatewayNotLocal, nullptr},
      {"1.2.3.4", "255.255.255.0", "10.2.3.1", "5000", TLanFieldError::GatewayNotLocal, nullptr},
      // Parts beyond three digits or above 255 are refused, not cut or sent.
      {"1921.168.0.1", "255.255.255.0", "192.168.0.1", "5000", TLanFieldError::LocalIp, nullptr},
      {"300.1.1.1", "255.255.255.0", "300.1.1.2", "5000", TLanFieldError::LocalIp, nullptr},
      {"", "255.255.255.0", "192.168.0.1", "5000", TLanFieldError::LocalIp, nullptr},
      {"192.168.0.10", "255.255.255", "192.168.0.1", "5000", TLanFieldError::SubnetMask, nullptr},
      {"192.168.0.10", "255.255.255.0", "192.168.0", "5000", TLanFieldError::Gateway, nullptr},
      {"192.168.0.10", "255.255.255.0", "192.168.0.1", "70000", TLanFieldError::LocalPort, nullptr},
      {"192.168.0.10", "255.255.255.0", "192.168.0.1", "0", TLanFieldError::LocalPort, nullptr},
      {"192.168.0.10", "255.255.255.0", "192.168.0.1", "", TLanFieldError::LocalPort, nullptr},
  };
  for (const TCase& c : cases) {
    TLanSettingInput in = BoardLinkInput();
    in.ipAddress = c.ip;
    in.subnetMask = c.mask;
    in.gateway = c.gateway;
    in.port = c.port;
    const TLanSettingResult r = BuildSettingMessage(in, kBoardLinkRules);
    EXPECT_EQ(r.error, c.error) << c.ip << " / " << c.gateway;
    if (c.error != TLanFieldError::None) {
      EXPECT_TRUE(r.record.isEmpty()) << c.ip;
      // Refused cases have a null ipField, so they must leave the loop body before the comparison
      // below.
      continue;
    }
    EXPECT_EQ(r.record.mid(kIpOffset, kAddressSize), c.ipField) << c.ip;
    EXPECT_EQ(r.record.size(), kShortRecordSize) << c.ip;
  }
  // The first-part rule holds for a DHCP board as well; the tool's subnet rule does not.
  TLanSettingInput dhcp = BoardLinkInput();
  dhcp.dhcp = true;
  dhcp.gateway = "10.0.0.1";
  EXPECT_EQ(BuildSettingMessage(dhcp, kBoardLinkRules).error, TLanFieldError::GatewayNotLocal);
  // With the default rules the same input passes, because dhcp = true takes it out of the subnet
  // check.
  EXPECT_EQ(BuildSettingMessage(dhcp, {}).error, TLanFieldError::None);
}
