#pragma once
// One board ("sign") of the sign list: the 300-byte record that sign-list files (.ssf) hold back
// to back. Text fields are code page 949 bytes, left-aligned and zero-padded; a text that fills its
// field has no terminator. Callers read and write the fields through the helpers below and move
// records in and out of files only through SignRecordToBytes / SignRecordFromBytes.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>

#include "platform/TextTrim.h"  // TrimRight, shared with the other areas

#include "link/Transports.h"  // TComKindCode: the link kinds the ComKind byte holds

// The modem link kind, which a record of an older install may hold; it is never offered.
inline constexpr int kModemComKind = 4;

struct TSignRecord {
  quint8 Selected = 0;        // ticked in the list: a target of the list commands
  char SignName[20] = {};
  char GroupName[20] = {};
  quint8 ComKind = 0;         // TComKindCode
  quint8 Connected = 0;       // the last connection test answered
  char ComOrIp[30] = {};      // serial port name, or IP address / host name
  char BaudOrPort[10] = {};   // baud rate (serial) or port, decimal text
  quint8 DDNS = 0;            // always stored 0; the link decides from the address text
  char BoardSize[5] = {};     // "HHWWW": height and width in 16-pixel modules
  char Notice[50] = {};
  char LastListName[70] = {};   // schedule last sent to this board (written by the upload)
  char LastListName2[70] = {};  // list sent to the sign's group (written by the automatic transfer)
  char BoardNumber[20] = {};    // its last two characters are the frame address
  quint8 LastSendOk = 0;        // "sent as group" flag of the automatic transfer
};

inline constexpr int kSignRecordSize = 300;
inline constexpr int kMaxSigns = 256;      // records a list holds and a file load reads
inline constexpr int kMaxRowSigns = 99;    // signs the row commands create at most

static_assert(sizeof(TSignRecord) == kSignRecordSize);
static_assert(offsetof(TSignRecord, SignName) == 1);
static_assert(offsetof(TSignRecord, GroupName) == 21);
static_assert(offsetof(TSignRecord, ComKind) == 41);
static_assert(offsetof(TSignRecord, Connected) == 42);
static_assert(offsetof(TSignRecord, ComOrIp) == 43);
static_assert(offsetof(TSignRecord, BaudOrPort) == 73);
static_assert(offsetof(TSignRecord, DDNS) == 83);
static_assert(offsetof(TSignRecord, BoardSize) == 84);
static_assert(offsetof(TSignRecord, Notice) == 89);
static_assert(offsetof(TSignRecord, LastListName) == 139);
static_assert(offsetof(TSignRecord, LastListName2) == 209);
static_assert(offsetof(TSignRecord, BoardNumber) == 279);
static_assert(offsetof(TSignRecord, LastSendOk) == 299);

// The 300 bytes of a record, and a record from 300 bytes (fewer bytes leave the rest zero).
QByteArray SignRecordToBytes(const TSignRecord& record);
TSignRecord SignRecordFromBytes(const char* data, int size);

// A text field's bytes up to its first zero byte, at most its width.
QByteArray FieldBytes(const char* field, int width);
// A text field as text (decoded from code page 949).
QString FieldText(const char* field, int width);
// Stores text in a field: encoded in code page 949, cut to the width without splitting a
// character, the rest zeroed. False when a character has no code page 949 form (stored as '?').
bool SetFieldText(char* field, int width, const QString& text);
void SetFieldBytes(char* field, int width, const QByteArray& bytes);

template <int N>
QString FieldText(const char (&field)[N]) { return FieldText(field, N); }
template <int N>
QByteArray FieldBytes(const char (&field)[N]) { return FieldBytes(field, N); }
template <int N>
bool SetFieldText(char (&field)[N], const QString& text) { return SetFieldText(field, N, text); }

// "name : ", the prefix of every log line about one sign (name without trailing blanks).
QString SignLogPrefix(const TSignRecord& record);
QString SignNameText(const TSignRecord& record);   // name, trailing blanks removed
QString SignGroupText(const TSignRecord& record);  // group, trailing blanks removed

// The frame address: the last two characters of the board number (trailing blanks removed) read
// as a decimal number, low byte. False when the number is empty or does not end in a number.
bool SignFrameAddress(const TSignRecord& record, quint8* address);

// Board size "HHWWW" as modules; a part that is no number above 0 gives 2 (height) or 6 (width).
struct TBoardModules {
  int height = 2;
  int width = 6;
};
TBoardModules SignBoardModules(const TSignRecord& record);
// "HHxWWW" as the grid shows the size, and back to "HHWWW".
QString BoardSizeCell(const QByteArray& boardSize);
QByteArray BoardSizeFromCell(const QString& cell);

// Decimal text of a number field read whole (leading/trailing blanks allowed); false otherwise.
bool ParseDecimal(const QString& text, int* value);
