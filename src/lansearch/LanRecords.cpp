/*
 * Turns the boards' search replies into TLanSearchBoard values and builds the search, reset and
 * setting messages. For a reply, ReplyLayoutOf picks the form, ReplyRecordOf cuts the record out
 * and ReadSearchReply reads its fields at fixed offsets. Reading is lenient and puts zeros for bad
 * numbers, while BuildSettingMessage checks the user's text strictly and refuses at the first bad
 * field. The functions share no state beyond constants.
 */
#include "lansearch/LanRecords.h"

#include <QStringList>

#include "platform/CodePage.h"

namespace lansearch {
namespace {

const QByteArray kKelm = "KELM";
const QByteArray kCrLf = "\r\n";
const QByteArray kGap = "  ";

bool CrLfAt(const QByteArray& data, int pos) { return data.size() >= pos + 2 && data.mid(pos, 2) == kCrLf; }

// The bytes of a field, shorter or empty where the record ends first.
QByteArray Field(const QByteArray& record, int offset, int size) {
  if (offset >= record.size()) return {};
  return record.mid(offset, size);
}

// 7 becomes "007". A longer number is not cut, so callers must keep the value within 0 to 255 for
// the field to hold its width.
QByteArray Padded3(int value) { return QByteArray::number(value).rightJustified(3, '0'); }

QByteArray Port5(int port) { return QByteArray::number(port).rightJustified(kPortSize, '0').left(kPortSize); }

quint32 AddressValue(const QString& plain) {
  quint32 value = 0;
  for (const QString& part : plain.split('.')) value = (value << 8) | part.toUInt();
  return value;
}

// A mask of ones from the top, at least one of them.
bool IsContiguousMask(quint32 mask) { return mask != 0 && ((~mask + 1) & ~mask) == 0; }

QString FirstPart(const QString& plain) { return plain.section('.', 0, 0); }

// Stricter than toInt, which would also take a sign or surrounding blanks.
bool IsAsciiDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

QByteArray BuildSearchRequest() { return QByteArrayLiteral("SEARCHING KELM"); }

bool IsKelmData(const QByteArray& data) { return data.startsWith(kKelm); }

// The long form is tested first because a long reply may hold CR LF at the short end too. The
// sizes are minimums, so bytes after the record do not matter.
TReplyLayout ReplyLayoutOf(const QByteArray& data) {
  if (!IsKelmData(data)) return TReplyLayout::None;
  if (data.size() >= kLongRecordSize && CrLfAt(data, kLongRecordSize - 2)) return TReplyLayout::Long;
  if (data.size() >= kShortRecordSize && CrLfAt(data, kShortRecordSize - 2)) return TReplyLayout::Short;
  return TReplyLayout::None;
}

QByteArray ReplyRecordOf(const QByteArray& data, TReplyLayout layout) {
  if (layout == TReplyLayout::None) return {};
  QByteArray record = data.left(layout == TReplyLayout::Long ? kLongRecordSize : kShortRecordSize);
  // The record ends at its first zero byte and may then be shorter than its layout; Field copes
  // with that by returning short or empty fields.
  const int zero = record.indexOf('\0');
  return zero < 0 ? record : record.left(zero);
}

// Blank or non-numeric text counts as 0. The explicit base 10 keeps leading zeros from mattering:
// "00080" is 80.
int LenientNumber(const QByteArray& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

QString PlainAddressOfField(const QByteArray& field) {
  QByteArray rest = field;
  QStringList parts;
  for (int i = 0; i < 4; ++i) {
    const int dot = i < 3 ? rest.indexOf('.') : -1;
    const QByteArray text = dot < 0 ? rest : rest.left(dot);
    parts << QString::number(LenientNumber(text.left(3)));
    rest = dot < 0 ? QByteArray() : rest.mid(dot + 1);
  }
  return parts.join('.');
}

bool DottedAddressParts(const QString& text, TDottedAddress& out) {
  const QStringList parts = text.trimmed().split('.');
  if (parts.size() != 4) return false;
  QStringList plain;
  QByteArray padded;
  for (const QString& part : parts) {
    if (part.size() > 3 || !IsAsciiDigits(part)) return false;
    const int value = part.toInt();
    if (value > 255) return false;
    plain << QString::number(value);
    if (!padded.isEmpty()) padded += '.';
    padded += Padded3(value);
  }
  out.plain = plain.join('.');
  out.padded = padded;
  return true;
}

// Never fails: a field beyond the record's end reads as empty text, 0 or 0.0.0.0. Operation mode
// and name are read from long replies only and otherwise keep their defaults.
TLanSearchBoard ReadSearchReply(const QByteArray& record, TReplyLayout layout) {
  TLanSearchBoard board;
  board.record = record;
  board.longForm = layout == TReplyLayout::Long;
  board.macAddress = QString::fromLatin1(Field(record, kMacOffset, kMacSize));
  board.ipAddress = PlainAddressOfField(Field(record, kIpOffset, kAddressSize));
  board.subnetMask = PlainAddressOfField(Field(record, kMaskOffset, kAddressSize));
  board.gateway = PlainAddressOfField(Field(record, kGatewayOffset, kAddressSize));
  board.port = LenientNumber(Field(record, kPortOffset, kPortSize));
  board.dhcp = Field(record, kComModeOffset, 2) == "31";
  board.serverIpAddress = PlainAddressOfField(Field(record, kServerIpOffset, kAddressSize));
  board.serverPort = LenientNumber(Field(record, kServerPortOffset, kPortSize));
  if (board.longForm) {
    // Only "30" means Client; a missing or unknown value reads as Server.
    board.operationMode = Field(record, kOperationModeOffset, 2) == "30" ? TLanOperationMode::Client
                                                                        : TLanOperationMode::Server;
    QByteArray name = Field(record, kNameOffset, kNameSize);
    while (name.endsWith(' ')) name.chop(1);
    board.name = platform::AnsiToUnicode(name);
  }
  return board;
}

// A MAC text of the wrong length gives an empty message, which callers must not take for a reset.
QByteArray BuildResetMessage(const QByteArray& mac) {
  if (mac.size() != kMacSize) return {};
  return QByteArrayLiteral("RESET  ") + mac;
}

// Leaves port untouched on failure. The five-character limit keeps toInt from overflowing; 99999
// passes it and is then refused by the range test.
bool ParsePort(const QString& text, int& port) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() > 5 || !IsAsciiDigits(trimmed)) return false;
  const int value = trimmed.toInt();
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// Checks run in a fixed order and the first failure is the one reported. The record is then empty,
// but the normalized texts of the fields accepted so far stay in the result.
TLanSettingResult BuildSettingMessage(const TLanSettingInput& input, const TLanSettingRules& rules) {
  TLanSettingResult result;
  auto refuse = [&result](TLanFieldError error) {
    result.error = error;
    result.record.clear();
    return result;
  };

  // Board link text carries blanks in place of the MAC, so the fields behind it keep their
  // positions.
  const QByteArray mac = input.boardLinkText ? QByteArray(kMacSize, ' ') : input.macAddress.toLatin1();
  if (mac.size() != kMacSize) return refuse(TLanFieldError::MacAddress);

  TDottedAddress ip, mask, gateway, serverIp;
  if (!DottedAddressParts(input.ipAddress, ip)) return refuse(TLanFieldError::LocalIp);
  result.ipAddress = ip.plain;
  if (!DottedAddressParts(input.subnetMask, mask)) return refuse(TLanFieldError::SubnetMask);
  result.subnetMask = mask.plain;
  // A DHCP board takes its addresses from the server; what it reported is sent back as it was.
  if (!input.dhcp && !IsContiguousMask(AddressValue(mask.plain))) return refuse(TLanFieldError::SubnetMask);
  if (!DottedAddressParts(input.gateway, gateway)) return refuse(TLanFieldError::Gateway);
  result.gateway = gateway.plain;
  if (!input.dhcp && rules.gatewayInLocalSubnet) {
    const quint32 m = AddressValue(mask.plain);
    if ((AddressValue(gateway.plain) & m) != (AddressValue(ip.plain) & m))
      return refuse(TLanFieldError::GatewayNotLocal);
  }
  // Unlike the subnet test above, this one also applies to DHCP boards.
  if (rules.gatewayFirstPartAsLocal && FirstPart(gateway.plain) != FirstPart(ip.plain))
    return refuse(TLanFieldError::GatewayNotLocal);

  int port = 0, serverPort = 0;
  if (!ParsePort(input.port, port)) return refuse(TLanFieldError::LocalPort);
  result.port = QString::number(port);
  if (!DottedAddressParts(input.serverIpAddress, serverIp)) return refuse(TLanFieldError::ServerIp);
  result.serverIpAddress = serverIp.plain;
  if (!ParsePort(input.serverPort, serverPort)) return refuse(TLanFieldError::ServerPort);
  result.serverPort = QString::number(serverPort);

  // Board link text takes the short form even when the board replied in the long one.
  const bool longForm = !input.boardLinkText && input.layout == TReplyLayout::Long;
  QByteArray name;
  if (longForm) {
    bool lossless = true;
    name = platform::UnicodeToAnsi(input.name, &lossless);
    // The limit counts encoded bytes, not characters. A name that is too long or cannot be encoded
    // is refused rather than altered.
    if (!lossless || name.size() > kNameSize) return refuse(TLanFieldError::BoardName);
    name = name.leftJustified(kNameSize, ' ');
  }

  // Every value is padded to its width before it is added, so each field starts at a fixed
  // position.
  QByteArray record = QByteArrayLiteral("SETT  ") + mac + kGap;
  record += ip.padded + kGap + mask.padded + kGap + gateway.padded + kGap;
  record += Port5(port) + kGap;
  record += (input.dhcp ? "31" : "30") + kGap;
  record += serverIp.padded + kGap + Port5(serverPort);
  if (longForm) {
    record += kGap;
    // The codes match those ReadSearchReply reads: "30" is Client here, though in the DHCP field
    // it means off.
    record += (input.operationMode == TLanOperationMode::Client ? "30" : "31") + kGap;
    record += name;
  }
  // Both endings are two bytes, so the record's length is the same either way.
  record += input.boardLinkText ? kGap : kCrLf;
  result.record = record;
  return result;
}

}  // namespace lansearch
