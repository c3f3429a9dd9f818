#pragma once
// Hex text of the bytes sent and received, as the event log shows them when packet logging is on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One byte as upper-case hex digits; two digits, except one digit for values below 16 when pad is
// false (the frame logs always pad).
std::string ByteToHex(uint8_t value, bool pad);

// Every byte as two upper-case digits followed by one blank ("10 02 00 ").
std::string HexBytes(std::span<const uint8_t> bytes);

// The text of a frame as sent: a blank, then every byte as two digits and a blank. A shortened
// text (frames of block index 2 and up) holds the first 21 bytes, "~ " and the last two bytes.
std::string FrameHexText(std::span<const uint8_t> frame, bool shorten);
