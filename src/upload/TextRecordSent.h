#pragma once
// The log line of a text message record's send.
#include <cstdint>
#include <functional>

class TAppServices;
struct TLinkSettings;

// The line a sender of text message records logs once the record's frame has gone out, before
// its reply, when the protocol test setting (ShowKelmProtoclTest) is on: the after-write hook of
// TBoardLink::SendDataCommand. Empty for commands other than 0x94 and 0x95 and with the setting off.
std::function<void()> TextRecordSentLine(TAppServices& services, const TLinkSettings& settings, uint8_t command);
