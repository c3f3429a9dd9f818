#pragma once
// Schedule files: headerless arrays of whole 288-byte records. The record count is the file size
// divided by 288 (a trailing part of a record is ignored); a reader takes at most 1024 records.
#include <QDateTime>
#include <QString>
#include <vector>

#include "schedule/ScheduleItem.h"

class TAppServices;

// The kind of a schedule file, told by its extension.
enum class TScheduleFileKind { Main, Background, BlockAnimation, InfoPicture, Fourth };
TScheduleFileKind ScheduleFileKindOf(const QString& path);
// .bgp, .vt2, .vt3 and .vt4 are background-type lists; everything else is a main list.
bool IsBackgroundTypeList(const QString& path);

// "Norel.pla" -> "Norel.~pla"; a name without an extension gets "~" appended (the suite's one
// backup name, BackupPathOf).
QString ScheduleBackupPath(const QString& path);

// What of a list file lies past the records read from it (records past the 1024 a list holds, a
// trailing part of one): never read, copied as it is behind the records a save writes, from the
// file it lies in and only while that file is as it was when it was read.
struct TListTail {
  QString path;
  qint64 offset = 0;  // where it begins in the file
  qint64 size = 0;    // 0: nothing lies past the records
  qint64 fileSize = 0;
  QDateTime modified;
};

struct TScheduleFileRead {
  bool opened = false;            // false: missing or not readable
  qint64 recordsInFile = 0;       // file size div 288
  std::vector<TScheduleItem> items;  // at most maxRecords of them
  TListTail tail;                 // what lies past the items read
};

// Reads the whole records of a schedule file, never more than maxRecords (and never beyond 1024).
TScheduleFileRead ReadScheduleRecords(const QString& path, int maxRecords = kMaxScheduleItems);

// The records of an open list that its grid does not show, kept so that a save writes them back
// behind the rows: the records read (placed in the board memory anew behind the rows), then the
// tail of the file as it is.
struct TRecordsNotShown {
  std::vector<TScheduleItem> records;
  TListTail tail;
  // The whole records among them.
  qint64 Count() const { return qint64(records.size()) + tail.size / kScheduleItemSize; }
};
// Those of a list read whole into file whose first shown records the grid shows.
TRecordsNotShown RecordsNotShown(const TScheduleFileRead& file, int shown);

// True while the tail's file is as it was when the tail was read (nothing to copy counts as so).
bool TailUnchanged(const TListTail& tail);
// The tail as it lies in the file just written at path, behind records whole records.
TListTail TailWrittenTo(const QString& path, qint64 records, qint64 size);

// Writes records, then the tail copied from its file, as a schedule file. The new file and a copy
// of the existing one are written completely beside the target first; the new file takes the
// target's place, and only then does the copy become the backup (an older backup is replaced).
// On failure the old file and the older backup are left as they were and error tells why. A
// backup that cannot be made does not stop the save: it returns true with backupError telling
// why, and the older backup stays whole.
bool WriteScheduleRecords(const QString& path, const std::vector<TScheduleItem>& items, QString* error = nullptr,
                          const TListTail& tail = {}, QString* backupError = nullptr);

// The red log line of a save that wrote the list at path but not its backup (backupError as
// WriteScheduleRecords gave it): an operator who undoes a save from the backup must know that it
// does not hold the list as it was.
void LogScheduleBackupNotWritten(TAppServices& services, const QString& path, const QString& backupError);
