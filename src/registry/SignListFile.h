#pragma once
// Sign-list files (.ssf): no header, whole 300-byte records back to back. The record count is the
// file size divided by 300; at most 256 records are read into the list. What lies beyond them
// (further records, a trailing part of a record) is handed back as bytes, so that a save can
// write it behind the list and the file never loses what the list cannot hold.
#include <QString>
#include <vector>

#include "platform/WriteMode.h"
#include "registry/SignRecord.h"

// The largest sign-list file read, some 55,000 records: a larger one is no list of signs, and is
// refused from its size unread, as one that cannot be read.
inline constexpr qint64 kMaxSignFileBytes = qint64(16) << 20;

enum class TSignFileRead {
  Loaded,      // records read (possibly none, for a file of 1 to 299 bytes)
  Missing,     // no such file
  Unreadable,  // present but could not be opened or read, or larger than kMaxSignFileBytes
  Empty,       // 0 bytes: not a sign list
};

// beyond (optional) receives the bytes after the 256th record and any trailing part record.
TSignFileRead ReadSignFile(const QString& path, std::vector<TSignRecord>* records, QByteArray* beyond = nullptr);

// Writes the records, then the bytes beyond them, whole to a new file that then replaces the old
// one, so a failed save never leaves less than before; the default list of a new install, which
// holds nothing the operator made, plainly. False when the file could not be written.
bool WriteSignFile(const QString& path, const std::vector<TSignRecord>& records, const QByteArray& beyond = {},
                   platform::TWriteMode mode = platform::TWriteMode::Whole);

// True when something is at path that cannot be read (or is too large to be): a save must not
// replace it.
bool SignFileUnreadable(const QString& path);
// Why the file at path cannot be read, for the operator; empty when it can, or nothing is there.
QString SignFileRefusal(const QString& path);
