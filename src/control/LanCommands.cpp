/*
 * Prepares and runs the exchange that reads or writes a controller's network settings with command
 * 0x86. TakeDefaultServer repairs the server fields of the input, LanSettingPayload wraps the
 * finished settings text, and LanSettingExchange tells a read from a write by whether its payload
 * is empty.
 */
#include "control/LanCommands.h"

#include <QHash>

#include "control/CommandRun.h"
#include "link/BoardLink.h"

using namespace lansearch;

namespace {

constexpr uint8_t kLanSetting = 0x86;
constexpr uint8_t kReadFlag = 0x01;

}  // namespace

TLanSettingRules BoardLinkSettingRules() {
  TLanSettingRules rules;
  rules.gatewayInLocalSubnet = false;
  rules.gatewayFirstPartAsLocal = true;
  return rules;
}

// Address and port are judged separately, so a valid address stays when just the port is replaced.
bool TakeDefaultServer(TLanSettingInput& input) {
  bool replaced = false;
  TDottedAddress address;
  if (!DottedAddressParts(input.serverIpAddress, address)) {
    input.serverIpAddress = kDefaultServerIp;
    replaced = true;
  }
  int port = 0;
  if (!ParsePort(input.serverPort, port)) {
    input.serverPort = QString::number(kDefaultServerPort);
    replaced = true;
  }
  return replaced;
}

QString LanFieldSuffix(TLanFieldError error) {
  static const QHash<TLanFieldError, const char*> suffixes = {
      {TLanFieldError::LocalIp, " : Local IP"},          {TLanFieldError::SubnetMask, " : SubnetMask"},
      {TLanFieldError::Gateway, " : Gateway IP"},        {TLanFieldError::GatewayNotLocal, " : Local IP And Gateway IP"},
      {TLanFieldError::LocalPort, " : Local Port"},      {TLanFieldError::ServerIp, " : Server IP"},
      {TLanFieldError::ServerPort, " : Server Port"},
  };
  return QString::fromLatin1(suffixes.value(error, ""));
}

std::vector<uint8_t> LanSettingPayload(const QByteArray& text) {
  std::vector<uint8_t> payload(1, 0x00);
  payload.insert(payload.end(), text.begin(), text.end());
  return payload;
}

bool LanSettingExchange(TControlContext& c, std::span<const uint8_t> payload, const TWalkControls& controls) {
  // A write payload starts with 0x00 even for empty text, so it is not mistaken for a read. The
  // span borrows kReadFlag, whose static storage outlives the exchange.
  const std::span<const uint8_t> data = payload.empty() ? std::span<const uint8_t>(&kReadFlag, 1) : payload;
  return RunSetupExchange(c, kLanSetting, QStringLiteral("MenuLANSetting"), data, controls);
}
