#pragma once
// The controller's MAC address and LAN use (0x87): written from the MAC section, read back into
// the MAC window through the board data, and the next address of a series. Always the board of
// the link settings (the divided screen's first port with frame address 0xF0), never a sign.
#include <QString>
#include <array>
#include <optional>

#include "control/CommandRun.h"
#include "control/HardwareSettings.h"

using TMacAddress = std::array<uint8_t, 6>;

// An address byte as an edit holds it: hexadecimal digits (at most eight), the low byte of their
// number ("1FF" gives 0xFF); nothing for an empty edit or any other character.
std::optional<uint8_t> MacByte(const QString& text);
// Two upper-case hexadecimal digits.
QString MacByteText(uint8_t value);
// The write payload: 0x00, '0' or '1' for the LAN use, the six bytes as twelve hexadecimal characters.
std::array<uint8_t, 14> MacAddressPayload(const TMacSettings& mac);
// The address one higher, the last byte first; six FF bytes wrap to zero.
TMacAddress NextMacAddress(TMacAddress address);

// Write (the section's address and LAN use) or read; one labelled result line.
void MacAddressExchange(TControlContext& c, const TMacSettings& mac, bool write, const TWalkControls& controls);
