#pragma once
// Sign-list files (.ssf): no header, whole 300-byte records back to back. The record count is the
// file size divided by 300 (a remainder is ignored), at most 256 records are read.
#include <QString>
#include <vector>

#include "registry/SignRecord.h"

enum class TSignFileRead {
  Loaded,      // records read (possibly none, for a file of 1 to 299 bytes)
  Missing,     // no such file
  Unreadable,  // present but could not be opened or read
  Empty,       // 0 bytes: not a sign list
};

TSignFileRead ReadSignFile(const QString& path, std::vector<TSignRecord>* records);

// Writes the records whole to a new file that then replaces the old one, so a failed save never
// leaves less than before. False when the file could not be written.
bool WriteSignFile(const QString& path, const std::vector<TSignRecord>& records);
