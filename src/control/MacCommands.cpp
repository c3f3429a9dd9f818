/*
 * Turns MAC address bytes into text and back, counts an address up by one, and exchanges the
 * address with the controller. A write goes from the settings through MacAddressPayload, which
 * takes two characters per byte from MacByteText, to RunSetupExchange; a read sends a single flag
 * byte on the same path.
 */
#include "control/MacCommands.h"

#include "control/CommandRun.h"
#include "link/BoardLink.h"

namespace {

constexpr uint8_t kMacAddress = 0x87;
constexpr uint8_t kReadFlag = 0x01;

}  // namespace

std::optional<uint8_t> MacByte(const QString& text) {
  const QString digits = text.trimmed();
  // Eight hexadecimal digits just fill the 32-bit uint, so longer text is refused before parsing.
  if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
  bool ok = false;
  const uint value = digits.toUInt(&ok, 16);
  if (!ok || digits.startsWith('+') || digits.startsWith('-')) return std::nullopt;
  return static_cast<uint8_t>(value & 0xFF);
}

QString MacByteText(uint8_t value) { return QString("%1").arg(value, 2, 16, QChar('0')).toUpper(); }

std::array<uint8_t, 14> MacAddressPayload(const TMacSettings& mac) {
  // Zero-filled, so p[0] stays 0x00 without being set.
  std::array<uint8_t, 14> p{};
  p[1] = static_cast<uint8_t>('0' + (mac.UseLAN ? 1 : 0));
  for (size_t i = 0; i < 6; ++i) {
    const QByteArray pair = MacByteText(mac.MacValue[i]).toLatin1();
    p[2 + 2 * i] = static_cast<uint8_t>(pair[0]);
    p[3 + 2 * i] = static_cast<uint8_t>(pair[1]);
  }
  return p;
}

TMacAddress NextMacAddress(TMacAddress address) {
  // The test comes before the decrement, so the unsigned index runs 5 to 0 and stops without
  // wrapping: a last pair 01 FF becomes 02 00.
  for (size_t i = address.size(); i-- > 0;) {
    if (address[i] < 0xFF) {
      ++address[i];
      return address;
    }
    address[i] = 0;  // the carry goes to the byte on the left
  }
  return address;
}

void MacAddressExchange(TControlContext& c, const TMacSettings& mac, bool write, const TWalkControls& controls) {
  const std::array<uint8_t, 14> payload = MacAddressPayload(mac);
  const std::span<const uint8_t> data = write ? std::span<const uint8_t>(payload) : std::span<const uint8_t>(&kReadFlag, 1);
  RunSetupExchange(c, kMacAddress, QStringLiteral("MenuMacAddress"), data, controls);
}
