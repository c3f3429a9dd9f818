#pragma once
// The controller's own network settings (0x86) over the board link: the settings text (the LAN
// search's setting record in its board-link form), the words that name a refused field, and the
// write or read. Always the board of the link settings (the divided screen's first port with frame
// address 0xF0), never a sign. The board's answer to a read reaches the window through the board
// events.
#include <QString>
#include <span>
#include <vector>

#include "control/CommandRun.h"
#include "lansearch/LanRecords.h"

// The server address a write carries when none was read from the board.
inline constexpr const char* kDefaultServerIp = "192.168.0.250";
inline constexpr int kDefaultServerPort = 65535;

// The rules of this window: the gateway's first part is the local IP address's, the subnet is not
// looked at.
lansearch::TLanSettingRules BoardLinkSettingRules();
// Puts the default server address, and the default server port, in place of one that is no valid
// value (nothing was read from the board). True when one was replaced.
bool TakeDefaultServer(lansearch::TLanSettingInput& input);
// " : Local IP" and the like: what follows Message109 in the box of a refused field.
QString LanFieldSuffix(lansearch::TLanFieldError error);
// The write payload: 0x00 and the 111 characters of the settings text.
std::vector<uint8_t> LanSettingPayload(const QByteArray& text);

// Write (a payload of LanSettingPayload) or read (an empty payload: the single byte 0x01); one
// labelled result line. True when the board answered well.
bool LanSettingExchange(TControlContext& c, std::span<const uint8_t> payload, const TWalkControls& controls);
