#pragma once
// The board's own schedule: the board does not read the program's 288-byte items, it plays
// main_000.pla (book_000.bgp for a background list): a 14-byte header and one record per
// non-empty item holding one-byte effect and hold codes, an item class instead of the kind, and
// where the item's file lies in the board's memory (counted in blocks).
//
// Which file an item leaves in the board file set, and under which name, is decided once here
// (ResolveItemBoardFile) and used by the compile that writes the files, by the schedule writer
// that measures them, by the upload that sends them and by the drive export that copies them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "link/DeviceText.h"
#include "schedule/ScheduleItem.h"

inline constexpr int kBoardScheduleHeaderSize = 14;
inline constexpr int kBoardRecordBaseSize = 25;
inline constexpr int kBoardDateWindowSize = 9;
inline constexpr int kBoardLongNameSize = 70;
inline constexpr int kItemFileRecordSize = 77;
// All of a board schedule file that is ever read: the header and the longest record of every item.
inline constexpr int kMaxBoardScheduleBytes =
    kBoardScheduleHeaderSize + kMaxScheduleItems * (kBoardRecordBaseSize + kBoardDateWindowSize + kBoardLongNameSize);

// The normal message page a general-message item (kind 50 to 99) shows on the board: its kind's
// number from 50 on, advanced by the general messages before it in the schedule (at most
// svrMsgMaxCnt - 1 of them count).
int GeneralMessagePage(int kind, int messagesBefore, int svrMsgMaxCnt);

// What an item leaves in the board file set.
enum class TBoardFileKind {
  None,        // no file (empty rows, general messages, information items without a picture)
  Movie,       // a byte copy of the movie file
  PageFile,    // a byte copy of a text page file (.dat), colour depth checked
  Picture,     // a picture converted into one board frame (.img)
  PictureCopy, // an existing board picture (.img) copied, colour depth checked
  BlackFrame,  // a board-size black frame for a spare or measurement item whose file is missing
};

struct TItemBoardFile {
  TBoardFileKind kind = TBoardFileKind::None;
  QString source;      // where the file comes from (absolute); may not exist
  QString deviceName;  // its name in the write folder and on the board
  bool required = false;     // a missing source fails the compile
  bool optional = false;     // a missing source means no file (information pictures)
  QString layoutSource;      // the page file whose layout record the entry reads ("" none)
  // The item's file name is no plain name ("../x.png"): it would lead outside the folders, so
  // the item has no file here and the compile refuses it.
  bool unsafeName = false;
  QString itemName;          // the name as the item holds it, for the refusal
};

struct TBoardFileContext {
  QString imageFolder, videoFolder, programFolder;
  QStringList kindNames;          // KindNames, entry k = kind k
  QString bgImageFileName2, bgImageFileName32;
};

// The item's file name without the kind-name prefix that measurement and information items carry
// ("Temperature-temp.bmp" gives "temp.bmp").
QString WithoutKindPrefix(const TScheduleItem& item, const QStringList& kindNames);

// The board file of an item; whether its source exists is checked here, so the result already
// holds the fallbacks (black frame, no file). An item whose file name is not a plain name gets
// no file and unsafeName.
TItemBoardFile ResolveItemBoardFile(const TScheduleItem& item, const TBoardFileContext& context);

// The per-item entry the compile keeps (TBoardEntry), named by what its bytes carry.
struct TBoardEntry {
  quint8 offsetHigh = 0, offsetLow = 0;  // memory offset, low 16 bits, high byte first
  quint8 pageCount = 0;
  quint8 itemClass = 0;
  quint8 subIndex = 0;
  quint8 background = 0;
  quint8 reserved = 0;        // low byte of item bytes 275-278
  quint8 splitFlags = 0;
  quint8 entry1 = 0, middle1 = 0, exit1 = 0;
  quint8 speed = 0, hold = 0, extra = 0;
  quint8 entry2 = 0, middle2 = 0, exit2 = 0;
  quint8 speed2 = 0, hold2 = 0, extra2 = 0;
  quint8 layoutForm = 0;      // byte 21
  quint8 splitHeight = 0;     // byte 22
  quint8 rowSplitIndex = 0xF0;  // byte 23
  quint8 layoutCode = 0;      // byte 24

  // The 25 bytes in the order the compile keeps them.
  std::array<quint8, 25> Bytes() const;
};

// The show period of an entry (TBoardDateWindow): weekday mask, start and end month, day, hour, minute.
struct TBoardDateWindow {
  std::array<quint8, kBoardDateWindowSize> bytes{};
};

// One file of the board file set as the schedule records it (TItemFileRecord).
struct TItemFileRecord {
  quint16 count = 0;       // frames of a movie, pages of any other file
  quint32 blockOffset = 0; // where it starts in its area, in blocks
  QString name;            // device file name ("" for items without a file)

  QByteArray Serialize() const;  // the 77 bytes, the name in code page 949
};

struct TBoardEntrySettings {
  int programType = 24;
  int moduleHeight = 2;
  int svrMsgMaxCnt = 10;
  bool dateWindows = false;  // FlagViewSchTime
};

struct TBoardEntries {
  std::vector<TBoardEntry> entries;          // one per non-empty item, in order
  std::vector<TBoardDateWindow> dateWindows; // the same, only with date windows on
  std::vector<int> itemIndex;                // the schedule item of each entry
  std::vector<TItemBoardFile> files;         // the board file of each entry
};

// BuildBoardEntries: the entries of the non-empty items, each with its board file and the layout
// record of its page file (zeros when there is none).
TBoardEntries BuildBoardEntries(const std::vector<TScheduleItem>& items, const TBoardFileContext& context,
                                const TBoardEntrySettings& settings);

// Reads the layout record an item's entry needs (zeros when the file is missing).
QByteArray ReadEntryLayout(const TItemBoardFile& file);

// The item files measured for the schedule: one record per entry.
struct TMeasuredFiles {
  std::vector<TItemFileRecord> records;  // per entry
  quint32 movieBlocks = 0, otherBlocks = 0;
  int movieCount = 0, otherCount = 0;
  QString missing;  // name (no folder) of a required file that is not there; "" when all are
};
// Measures, for every entry, the file its item left: movies in the video folder, everything else
// in the write folder under its device name; blocks of unit bytes.
TMeasuredFiles MeasureItemFiles(const std::vector<TScheduleItem>& items, const TBoardEntries& entries,
                                const QString& writeFolder, int unit);

struct TBoardScheduleOptions {
  bool dateWindows = false;
  bool longNames = false;        // UseSD
  bool showFormServerCtl = false;
};

// Record length: 25, plus 9 with date windows, plus 70 with long names.
int BoardRecordSize(const TBoardScheduleOptions& options);

// The whole board schedule file. The entries' class is fixed up on the way (an entry that only
// stands still for no time gets class 0), as the board expects.
QByteArray BuildBoardScheduleImage(TBoardEntries& entries, const TMeasuredFiles& files,
                                   const TBoardScheduleOptions& options);

// Reads a board schedule file back into schedule items (ReadBoardSchedule). useSd receives the
// file's long-name flag. False for a file too short for its own header or records.
bool ParseBoardSchedule(const QByteArray& bytes, const QStringList& kindNames, std::vector<TScheduleItem>* items,
                        bool* useSd);

// Two BCD digits (12 gives 0x12) and back; values are kept to 0..99.
quint8 ToBcd(int value);
int FromBcd(quint8 value);
