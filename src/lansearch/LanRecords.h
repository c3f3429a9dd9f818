#pragma once
// The four ASCII records the controllers speak on the LAN: the search request, the controller's
// reply (a short form of 111 bytes and a long one of 137 with operation mode and name), the network
// setting and the reset. Plain functions over bytes; the same bytes travel as UDP datagrams and as
// the data of command 0x88 over a TCP link.
#include <QByteArray>
#include <QString>

#include "lansearch/LanSearchBoard.h"

namespace lansearch {

// Sizes and positions of the reply and setting records (bytes counted from 0).
inline constexpr int kShortRecordSize = 111;
inline constexpr int kLongRecordSize = 137;
inline constexpr int kMacOffset = 6;
inline constexpr int kMacSize = 17;
inline constexpr int kIpOffset = 25;
inline constexpr int kMaskOffset = 42;
inline constexpr int kGatewayOffset = 59;
inline constexpr int kPortOffset = 76;
inline constexpr int kComModeOffset = 83;
inline constexpr int kServerIpOffset = 87;
inline constexpr int kServerPortOffset = 104;
inline constexpr int kOperationModeOffset = 111;
inline constexpr int kNameOffset = 115;
inline constexpr int kNameSize = 20;
inline constexpr int kAddressSize = 15;  // padded form "192.168.001.010"
inline constexpr int kPortSize = 5;
inline constexpr int kResetRecordSize = 24;

// Form of a received datagram that began with "KELM" (the window's ReplyLayout).
enum class TReplyLayout : int { None = 0, Short = 1, Long = 2 };

// "SEARCHING KELM", 14 bytes, no line end.
QByteArray BuildSearchRequest();

// True when the data begins with "KELM".
bool IsKelmData(const QByteArray& data);

// The form of data that begins with "KELM": long when it holds 137 bytes or more with CR LF at
// 135-136 (tested first), short when it holds 111 or more with CR LF at 109-110, else None.
// Data that does not begin with "KELM" gives None as well.
TReplyLayout ReplyLayoutOf(const QByteArray& data);

// The record of a reply as the list stores it: the first 111 or 137 bytes, ending early at a zero
// byte. Empty for TReplyLayout::None.
QByteArray ReplyRecordOf(const QByteArray& data, TReplyLayout layout);

// Reads a stored record into a board, by position. A record cut short by a zero byte gives empty
// fields from there on; text that is not a number reads 0.
TLanSearchBoard ReadSearchReply(const QByteArray& record, TReplyLayout layout);

// An address the operator typed, in both text forms.
struct TDottedAddress {
  QString plain;       // "192.168.1.10"
  QByteArray padded;   // "192.168.001.010"
};

// Checks an address the operator typed (plain or padded): exactly four decimal parts of one to
// three digits, each 0 to 255, blanks around the whole text allowed. False refuses it.
bool DottedAddressParts(const QString& text, TDottedAddress& out);

// The plain form of a reply's padded address field; a part that is not a number reads 0.
QString PlainAddressOfField(const QByteArray& field);

// A reply's number field: the decimal number, 0 when the text is not one.
int LenientNumber(const QByteArray& text);

// "RESET  " and the 17 MAC characters: 24 bytes, no line end. Empty when mac is not 17 bytes.
QByteArray BuildResetMessage(const QByteArray& mac);

// What the operator set for the chosen board, as the window's fields hold it.
struct TLanSettingInput {
  QString macAddress;
  QString ipAddress;
  QString subnetMask;
  QString gateway;
  QString port;
  bool dhcp = false;
  QString serverIpAddress;
  QString serverPort;
  TLanOperationMode operationMode = TLanOperationMode::None;
  QString name;
  TReplyLayout layout = TReplyLayout::None;  // Long gives the 137-byte record, else 111 bytes
  // The same 111 characters as the text of command 0x86 over the board link: the board knows its
  // own MAC (blanks in its place, macAddress is not looked at) and the text ends in two blanks
  // instead of CR LF; layout is not looked at.
  bool boardLinkText = false;
};

// The checks that differ between the LAN search tool and the main program's window.
struct TLanSettingRules {
  bool gatewayInLocalSubnet = true;  // the tool insists the gateway lies in the local subnet
  // The main program's network window asks only that the gateway's first part be the local IP
  // address's first part, for DHCP boards too.
  bool gatewayFirstPartAsLocal = false;
};

// Why a setting was refused; each has its own message (LanSearchTexts.h).
enum class TLanFieldError {
  None,
  MacAddress,
  LocalIp,
  SubnetMask,
  Gateway,
  GatewayNotLocal,
  LocalPort,
  ServerIp,
  ServerPort,
  BoardName,
};

// A checked setting: the record to send and the plain forms to show again. On a refusal the
// fields checked before the bad one hold their plain forms (empty otherwise) and record is empty.
struct TLanSettingResult {
  TLanFieldError error = TLanFieldError::None;
  QString ipAddress, subnetMask, gateway, serverIpAddress;
  QString port, serverPort;
  QByteArray record;
};

// Checks every field and builds the setting record (111 or 137 bytes, or the 111-character text). Nothing is built when a
// field is refused: a record is sent whole and right, or not at all.
TLanSettingResult BuildSettingMessage(const TLanSettingInput& input, const TLanSettingRules& rules);

// True when the text is a port number 1 to 65535 (decimal digits only).
bool ParsePort(const QString& text, int& port);

}  // namespace lansearch
