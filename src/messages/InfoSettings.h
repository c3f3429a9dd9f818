#pragma once
// The information text formats of the three information sets as the information window keeps
// them: for every set six types (four offered in its type list) of four lines with six slots
// each, the analog clock choices and three picture names. Stored raw as an information setting
// file (.isf): exactly one 6696-byte record, int32 little-endian, no header.
//
// Also the field-format table every slot indexes (names and their board field codes live in one
// place: the names here, the codes in schedule/ScheduleCodes InfoFieldCode) and the preset types.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

#include "messages/DisplaySettings.h"

inline constexpr int kInfoSets = 3;
inline constexpr int kInfoTypes = 6;       // room in the record
inline constexpr int kInfoListedTypes = 4; // types a set's list offers
inline constexpr int kInfoLines = 4;
inline constexpr int kInfoSlots = 6;
inline constexpr int kInfoTypeBlockSize = 336;
inline constexpr int kInfoSettingsSize = 6696;
inline constexpr int kInfoNameFieldSize = 200;
inline constexpr int kInfoFieldFormats = 44;
inline constexpr int kInfoFieldFormatsLatin = 35;  // "None" to "D-Day": the lists outside Korean

// The 44 field format names, index = the number a slot stores.
const QStringList& InfoFieldFormatNames();
// Entries a code list offers: 44 when the UI language (any case) is "korea", else 35.
int InfoFieldFormatsOffered(const QString& languageName);

struct TInfoTypeBlock {
  std::array<qint32, kInfoLines> LineX{}, LineY{}, LineFont{};
  std::array<std::array<qint32, kInfoSlots>, kInfoLines> SlotCode{}, SlotCount{}, SlotColor{};
};

struct TInfoSettings {
  std::array<qint32, kInfoSets> LineFlag{}, AnalogKind{}, AnalogX{}, AnalogY{};
  std::array<std::array<TInfoTypeBlock, kInfoTypes>, kInfoSets> Types{};
  QString AnalogFile, BackgroundFile2, BackgroundFile3;

  // The block of set s (0-2) and type t; null outside 0-2 and 0-5, so no caller reaches past the
  // record with a list value such as -1.
  TInfoTypeBlock* Type(int s, int t);
  const TInfoTypeBlock* Type(int s, int t) const;
};

// The record's bytes: names in code page 949, zero-padded, no terminator when a name fills its
// 200 bytes (a longer one is cut at a character boundary; the window refuses it before).
QByteArray SerializeInfoSettings(const TInfoSettings& record);
// Overlays bytes on the record: a shorter image changes only its own bytes, a longer one only
// the record's 6696.
void OverlayInfoSettings(const QByteArray& bytes, TInfoSettings& record);

// The name as its 200-byte field holds it would not fit (more than 200 bytes in code page 949).
bool InfoNameTooLong(const QString& name);

// The first byte of the record image (6696 bytes) that holds no value the window stores: a number
// outside the list that edits it (-1, nothing chosen, included), a name that is no code page 949
// text. -1 when there is none. The file has no checksum; this is what tells a damaged one.
int InfoSettingsDamage(const QByteArray& image);

enum class TInfoFileRead { Loaded, Missing, Unreadable, Damaged };
// Reads a setting file into the record (at most its 6696 bytes). A damaged file (its byte in
// damagedAt) leaves the record as it was.
TInfoFileRead ReadInfoSettingsFile(const QString& path, TInfoSettings& record, int* damagedAt = nullptr);
// Writes the record whole, then puts it in place; the file that was there becomes the backup
// (BackupPathOf: ".isf" gives ".~isf"). False (with the reason in error) when it could not be
// written: the old file then stays as it was.
bool WriteInfoSettingsFile(const QString& path, const TInfoSettings& record, QString* error = nullptr);

// The type list's text of type t of set s: line 1's names, a blank when there were any, line 2's
// names; "None" for nothing. Numbers outside the table add nothing.
QString InfoTypeSummary(const TInfoSettings& record, int s, int t);

// Sets the codes and colours of the four preset types into set s (counts 0).
void SetPresetTypeCodes(TInfoSettings& record, int s);
// The record a first start writes: every set's line flag 1 and the four preset types with their
// line positions (lines 1 and 2 at font 2, y 0 and 4).
TInfoSettings DefaultInfoSettings();

// Type t of set s into the set's working fields: positions, fonts, codes, counts and colours of
// every line; Enabled and the analog members stay. False (nothing changed) outside the types.
bool LoadFieldsFromType(const TInfoSettings& record, int s, int t, TInfoSet& set);
