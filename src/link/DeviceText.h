#pragma once
// File names as the boards store them: 70 bytes of 35 two-byte little-endian codes. A character
// that is single-byte in code page 949 travels as that byte and 0; a double-byte one as its UTF-16
// code unit.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

using TDeviceText = std::array<uint8_t, 70>;

// The first 35 characters of text as device codes, zero-padded; a character code page 949 lacks
// becomes "?".
TDeviceText ToDeviceText(const QString& text);

// The text of the two-byte codes that begin at the even offsets below length (at most 70), up to its
// first zero code. For an odd length the last code takes its high byte from the byte after the range
// (0 when the bytes end there).
QString FromDeviceText(std::span<const uint8_t> bytes, int length);

// The 70-byte code-page field a text is stored in (the name field of the file set records).
QByteArray AnsiNameField(const QString& text);

// A name of 36 characters or more as the board keeps it: its first 30 characters, "~" and its
// extension with the dot.
QString FitDeviceFileName(const QString& name);

inline constexpr int kDeviceNameLimit = 35;  // UTF-16 code units a board keeps of a file name

// A name as the board keeps it: unchanged up to 35 code units, else its first 30, "~" and its
// extension.
QString DeviceFileName(const QString& name);
