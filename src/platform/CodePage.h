#pragma once
// Conversions between UTF-16 and the 8-bit code pages the boards and the stored files use:
// the system ANSI code page (949, Korean Unified Hangul Code) and Johab (1361) for board fonts.
#include <QByteArray>
#include <QString>

namespace platform {

enum class TCodePage { Ansi949, Johab1361 };

// Decodes bytes of the code page. Bytes that form no character become U+FFFD; ok (when given)
// tells whether every byte converted.
QString Decode(TCodePage cp, const QByteArray& bytes, bool* ok = nullptr);

// Encodes text into the code page. A character the code page lacks becomes '?' and ok (when given)
// is set false, so callers that keep text can report the loss instead of dropping it silently.
QByteArray Encode(TCodePage cp, const QString& text, bool* ok = nullptr);

// The ANSI code page of the system this suite stands in for: 949.
inline QString AnsiToUnicode(const QByteArray& bytes, bool* ok = nullptr) { return Decode(TCodePage::Ansi949, bytes, ok); }
inline QByteArray UnicodeToAnsi(const QString& text, bool* ok = nullptr) { return Encode(TCodePage::Ansi949, text, ok); }

// True when byte b starts a double-byte character in code page 949.
inline bool IsAnsiLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// True when bytes (up to their first zero byte) are code page 949 text as the programs store it:
// whole characters, and no control byte but tab, CR and LF. A lead byte at the very end counts as
// a character cut by a fixed-width field. Stored texts without a checksum are told from damage so.
bool IsAnsiText(const QByteArray& bytes);

// Cuts bytes to at most maxBytes without splitting a double-byte character.
QByteArray TruncateAnsi(const QByteArray& bytes, int maxBytes);

}  // namespace platform
