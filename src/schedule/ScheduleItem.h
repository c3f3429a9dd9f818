#pragma once
// One schedule item as the schedule files, the previews and the upload hold it: a fixed 288-byte
// record, little-endian, fields back to back (several 32-bit fields start at odd offsets). Schedule
// files (.pla, .bgp, .vt2 to .vt4) are these records written one after another with no header.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstddef>

#include "platform/TextTrim.h"  // TrimRight, shared with the other areas

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

// The item kind byte.
enum TItemKindCode : qint8 {
  kindEmpty = -1,
  kindPicture = 0,  // text or picture page file (.dat)
  kindMiddleText = 1,
  kindSmallText = 2,
  kindGraphic = 3,
  kindMovie = 4,
  kindSpareFirst = 5,
  kindSpareLast = 19,
  kindInfoFirst = 20,
  kindInfoLast = 24,
  kindMeasureFirst = 25,
  kindMeasureLast = 49,
  kindMessageFirst = 50,
  kindMessageLast = 99,
  kindConsoleMessage = 100,
};

inline bool IsSpareKind(int kind) { return kind >= kindSpareFirst && kind <= kindSpareLast; }
inline bool IsInfoKind(int kind) { return kind >= kindInfoFirst && kind <= kindInfoLast; }
inline bool IsMeasureKind(int kind) { return kind >= kindMeasureFirst && kind <= kindMeasureLast; }
inline bool IsGeneralMessageKind(int kind) { return kind >= kindMessageFirst && kind <= kindMessageLast; }
// Information, measurement and general-message items: their file cell carries the kind's name.
inline bool IsTaggedKind(int kind) { return kind >= kindInfoFirst && kind <= kindMessageLast; }

inline constexpr quint8 kEffectNotUsed = 0xFF;
inline constexpr int kScheduleItemSize = 288;
inline constexpr int kMaxScheduleItems = 1024;
inline constexpr int kItemNameSize = 100;

#pragma pack(push, 1)
// Bytes 279-287: when the item may show. A set bit of WeekdayMask (bit 0 Monday .. bit 6 Sunday)
// keeps the item off on that day; 0 shows it every day.
struct TShowPeriod {
  quint8 WeekdayMask;
  quint8 OnMonth;
  quint8 OnDay;
  quint8 OnHour;
  quint8 OnMinute;
  quint8 OffMonth;
  quint8 OffDay;
  quint8 OffHour;
  quint8 OffMinute;
};

struct TScheduleItem {
  qint32 Number;             // shown in the grid's first column (1-based)
  qint32 MemoryOffset;       // first page, or running index among middle texts / movies
  qint32 SplitMemoryOffset;  // first page of a divided text in the split page sequence
  quint8 Valid;
  qint8 Kind;                // TItemKindCode
  qint8 SecondKind;          // 2: a small-text second part
  char FileName[kItemNameSize];        // code page 949, zero-padded, no terminator when full
  char SecondFileName[kItemNameSize];
  qint32 FormKind;           // text form kind from the item's layout record
  qint32 SplitSize;          // modules of the scrolling part of a divided text
  quint8 MainEntryEffect;
  quint8 MainEntryDirection;
  quint8 MainMiddleEffect;   // the previews use this pair as the fixed area's entry effect
  quint8 MainMiddleDirection;
  quint8 MainExitEffect;
  quint8 MainExitDirection;
  quint8 SplitEntryEffect;
  quint8 SplitEntryDirection;
  quint8 SplitMiddleEffect;  // the previews use this pair as the fixed area's exit effect
  quint8 SplitMiddleDirection;
  quint8 SplitExitEffect;
  quint8 SplitExitDirection;
  qint32 PageCount;
  qint32 Speed;              // 0 fastest .. 255 slowest
  qint32 HoldTime;           // seconds, 0 .. 32400
  qint32 MainExtra;          // carried after the hold code; the small-text preview's speed
  qint32 SplitSpeed;
  qint32 SplitHoldTime;
  qint32 SplitExtra;
  qint32 RepeatCount;
  qint32 Reserved1;
  qint32 BackgroundNumber;   // 1-based record of the background list, 0 none
  qint32 Reserved2;          // sent to the board beside the background number
  TShowPeriod Period;

  // Alias accessors: the previews read the two middle pairs as the third (fixed) area's effects.
  // The bytes stay where the files have them.
  quint8 FixedEntryEffect() const { return MainMiddleEffect; }
  quint8 FixedEntryDirection() const { return MainMiddleDirection; }
  quint8 FixedExitEffect() const { return SplitMiddleEffect; }
  quint8 FixedExitDirection() const { return SplitMiddleDirection; }
  void SetFixedEntry(quint8 effect, quint8 direction) { MainMiddleEffect = effect; MainMiddleDirection = direction; }
  void SetFixedExit(quint8 effect, quint8 direction) { SplitMiddleEffect = effect; SplitMiddleDirection = direction; }
};
#pragma pack(pop)

static_assert(sizeof(TShowPeriod) == 9);
static_assert(sizeof(TScheduleItem) == kScheduleItemSize);
static_assert(offsetof(TScheduleItem, MemoryOffset) == 4);
static_assert(offsetof(TScheduleItem, SplitMemoryOffset) == 8);
static_assert(offsetof(TScheduleItem, Valid) == 12);
static_assert(offsetof(TScheduleItem, Kind) == 13);
static_assert(offsetof(TScheduleItem, SecondKind) == 14);
static_assert(offsetof(TScheduleItem, FileName) == 15);
static_assert(offsetof(TScheduleItem, SecondFileName) == 115);
static_assert(offsetof(TScheduleItem, FormKind) == 215);
static_assert(offsetof(TScheduleItem, SplitSize) == 219);
static_assert(offsetof(TScheduleItem, MainEntryEffect) == 223);
static_assert(offsetof(TScheduleItem, MainMiddleEffect) == 225);
static_assert(offsetof(TScheduleItem, MainExitEffect) == 227);
static_assert(offsetof(TScheduleItem, SplitEntryEffect) == 229);
static_assert(offsetof(TScheduleItem, SplitMiddleEffect) == 231);
static_assert(offsetof(TScheduleItem, SplitExitEffect) == 233);
static_assert(offsetof(TScheduleItem, PageCount) == 235);
static_assert(offsetof(TScheduleItem, Speed) == 239);
static_assert(offsetof(TScheduleItem, HoldTime) == 243);
static_assert(offsetof(TScheduleItem, MainExtra) == 247);
static_assert(offsetof(TScheduleItem, SplitSpeed) == 251);
static_assert(offsetof(TScheduleItem, SplitHoldTime) == 255);
static_assert(offsetof(TScheduleItem, SplitExtra) == 259);
static_assert(offsetof(TScheduleItem, RepeatCount) == 263);
static_assert(offsetof(TScheduleItem, Reserved1) == 267);
static_assert(offsetof(TScheduleItem, BackgroundNumber) == 271);
static_assert(offsetof(TScheduleItem, Reserved2) == 275);
static_assert(offsetof(TScheduleItem, Period) == 279);

// A record with every byte 0.
TScheduleItem ZeroScheduleItem();
// The record of a row a command inserts: a new item (kind -1 until it is filled, one pass), not
// what the slot held before.
TScheduleItem FreshScheduleItem();

// The one serializer: the record's 288 bytes, and a record from the first 288 bytes of data
// (fewer bytes are zero-filled, so a caller never reads past what it has).
QByteArray ScheduleItemToBytes(const TScheduleItem& item);
TScheduleItem ScheduleItemFromBytes(const char* data, qsizetype size);

// The logical view of one display area; its members are spread over the record.
struct TScheduleArea {
  quint8 EntryEffect, EntryDirection, MiddleEffect, MiddleDirection, ExitEffect, ExitDirection;
  qint32 Speed, HoldTime, Extra;
};
TScheduleArea MainArea(const TScheduleItem& item);
TScheduleArea SplitArea(const TScheduleItem& item);

// The twelve effect bytes 223-234 in record order.
using TEffectBytes = std::array<quint8, 12>;
TEffectBytes EffectBytes(const TScheduleItem& item);
void SetEffectBytes(TScheduleItem& item, const TEffectBytes& bytes);
// What a closed list leaves in every record: main entry and exit Stop/None, the rest not used.
inline constexpr TEffectBytes kClosedListEffects = {0x00, 0x21, 0xFF, 0xFF, 0x00, 0x21, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The text of a 100-byte name field: the bytes before the first zero byte (all 100 when none).
QByteArray NameFieldBytes(const char (&field)[kItemNameSize]);
QString NameFieldText(const char (&field)[kItemNameSize]);
// Clears the field and stores text in code page 949, cut to 100 bytes without splitting a
// double-byte character. False when some character had no code-page form (stored as '?').
bool SetNameField(char (&field)[kItemNameSize], const QString& text);

inline QString ItemName(const TScheduleItem& item) { return NameFieldText(item.FileName); }
