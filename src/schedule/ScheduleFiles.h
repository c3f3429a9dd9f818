#pragma once
// Schedule files: headerless arrays of whole 288-byte records. The record count is the file size
// divided by 288 (a trailing part of a record is ignored); a reader takes at most 1024 records.
#include <QString>
#include <vector>

#include "schedule/ScheduleItem.h"

// The kind of a schedule file, told by its extension.
enum class TScheduleFileKind { Main, Background, BlockAnimation, InfoPicture, Fourth };
TScheduleFileKind ScheduleFileKindOf(const QString& path);
// .bgp, .vt2, .vt3 and .vt4 are background-type lists; everything else is a main list.
bool IsBackgroundTypeList(const QString& path);

// "Norel.pla" -> "Norel.~pla"; a name without an extension gets "~" appended (the suite's one
// backup name, BackupPathOf).
QString ScheduleBackupPath(const QString& path);

struct TScheduleFileRead {
  bool opened = false;            // false: missing or not readable
  qint64 recordsInFile = 0;       // file size div 288
  std::vector<TScheduleItem> items;  // at most maxRecords of them
};

// Reads the whole records of a schedule file, never more than maxRecords (and never beyond 1024).
TScheduleFileRead ReadScheduleRecords(const QString& path, int maxRecords = kMaxScheduleItems);

// Writes records as a schedule file. The new file is written completely beside the target first;
// only then is the existing file copied to its backup name (an older backup is replaced) and the
// new one put in its place. On failure the old file is left as it was and error tells why.
bool WriteScheduleRecords(const QString& path, const std::vector<TScheduleItem>& items, QString* error = nullptr);
