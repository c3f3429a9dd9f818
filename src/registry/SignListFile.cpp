/*
 * Splits a sign-list file into whole records for the list and the bytes left over, and writes both
 * back in that order, so what a load hands out as beyond can go behind the records again.
 */
#include "registry/SignListFile.h"

#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"

TSignFileRead ReadSignFile(const QString& path, std::vector<TSignRecord>* records, QByteArray* beyond) {
  const platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, kMaxSignFileBytes);
  if (read.state == platform::TStoredFileState::NotThere) return TSignFileRead::Missing;
  if (!read.Read()) return TSignFileRead::Unreadable;
  const QByteArray& whole = read.bytes;
  const qint64 size = whole.size();
  if (size == 0) return TSignFileRead::Empty;
  // A file of 77,000 bytes has room for 256 whole records (76,800 bytes) and leaves 200 bytes for
  // beyond; one of 650 bytes gives 2 records and 50 bytes.
  qint64 count = qMin<qint64>(size / kSignRecordSize, kMaxSigns);
  const QByteArray bytes = whole.left(count * kSignRecordSize);
  if (beyond) *beyond = whole.mid(count * kSignRecordSize);
  // Cleared only after the failing returns above, so a refused file leaves the caller's records as
  // they were.
  records->clear();
  for (qint64 i = 0; i < count; ++i)
    records->push_back(SignRecordFromBytes(bytes.constData() + i * kSignRecordSize, kSignRecordSize));
  return TSignFileRead::Loaded;
}

bool WriteSignFile(const QString& path, const std::vector<TSignRecord>& records, const QByteArray& beyond,
                   platform::TWriteMode mode) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(records.size()) * kSignRecordSize + beyond.size());
  for (const TSignRecord& r : records) bytes += SignRecordToBytes(r);
  return platform::WriteFileAs(mode, path, bytes + beyond);
}

QString SignFileRefusal(const QString& path) { return platform::LookAtStoredFile(path, kMaxSignFileBytes).reason; }

bool SignFileUnreadable(const QString& path) { return platform::LookAtStoredFile(path, kMaxSignFileBytes).Refused(); }
