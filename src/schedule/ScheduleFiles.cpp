/*
 * Reads list files as whole 288-byte records and writes them back together with the bytes the
 * reader left out. A read describes those bytes as a tail, by place, size and file stamp, and a
 * save streams them from that file behind the new records. The writer does not compare the stamp,
 * so TailUnchanged has to be asked before a save. A save replaces the file the tail usually lies
 * in, so TailWrittenTo must then describe it anew.
 */
#include "schedule/ScheduleFiles.h"

#include <QFile>
#include <QFileInfo>

#include "appcore/AppServices.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"
#include "platform/SystemErrors.h"
#include "platform/WholeFileWriter.h"

namespace {

// Only the file name is searched, so a dot in a folder name does not count; "A.B.VT2" gives
// ".vt2".
QString LowerSuffix(const QString& path) {
  QString name = QFileInfo(path).fileName();
  qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

}  // namespace

TScheduleFileKind ScheduleFileKindOf(const QString& path) {
  QString ext = LowerSuffix(path);
  if (ext == ".bgp") return TScheduleFileKind::Background;
  if (ext == ".vt2") return TScheduleFileKind::BlockAnimation;
  if (ext == ".vt3") return TScheduleFileKind::InfoPicture;
  if (ext == ".vt4") return TScheduleFileKind::Fourth;
  return TScheduleFileKind::Main;
}

bool IsBackgroundTypeList(const QString& path) { return ScheduleFileKindOf(path) != TScheduleFileKind::Main; }

QString ScheduleBackupPath(const QString& path) { return BackupPathOf(path); }

// A file of 1030 records and 10 stray bytes (296650 bytes) gives recordsInFile 1030, 1024 items
// and a tail of 6 * 288 + 10 = 1738 bytes at offset 294912.
TScheduleFileRead ReadScheduleRecords(const QString& path, int maxRecords) {
  TScheduleFileRead result;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return result;
  result.opened = true;
  result.recordsInFile = file.size() / kScheduleItemSize;
  // A negative maxRecords counts as 0: no items are read and the whole file becomes the tail.
  qint64 limit = qMax(0, qMin(maxRecords, kMaxScheduleItems));
  qint64 wanted = qMin(result.recordsInFile, limit);
  QByteArray bytes = file.read(wanted * kScheduleItemSize);
  // Counted from the bytes that arrived, not those asked for, so after a short read the rest falls
  // into the tail.
  qint64 whole = bytes.size() / kScheduleItemSize;
  result.items.reserve(size_t(whole));
  for (qint64 i = 0; i < whole; ++i)
    result.items.push_back(ScheduleItemFromBytes(bytes.constData() + i * kScheduleItemSize, kScheduleItemSize));
  result.tail = {path, whole * kScheduleItemSize, file.size() - whole * kScheduleItemSize, file.size(),
                 QFileInfo(path).lastModified()};
  return result;
}

TRecordsNotShown RecordsNotShown(const TScheduleFileRead& file, int shown) {
  TRecordsNotShown notShown;
  // shown is held within the items read: of 10 items with 4 shown, the last 6 are kept; with 12
  // shown, none.
  const size_t first = size_t(qBound(0, shown, int(file.items.size())));
  notShown.records.assign(file.items.begin() + qsizetype(first), file.items.end());
  notShown.tail = file.tail;
  return notShown;
}

bool TailUnchanged(const TListTail& tail) {
  if (tail.size <= 0) return true;
  const QFileInfo now(tail.path);
  return now.isFile() && now.size() == tail.fileSize && now.lastModified() == tail.modified;
}

// To be called after the write has succeeded, because size and time are taken from the file as it
// now lies on disk.
TListTail TailWrittenTo(const QString& path, qint64 records, qint64 size) {
  if (size <= 0) return {};
  const QFileInfo written(path);
  return {path, records * kScheduleItemSize, size, written.size(), written.lastModified()};
}

namespace {

// The tail copied from its file in pieces (it may be large; nothing of it is kept in memory).
bool CopyTail(const TListTail& tail, platform::TWholeFileWriter& to, QString* error) {
  if (tail.size <= 0) return true;
  QFile from(tail.path);
  if (!platform::OpenStoredFile(from) || !from.seek(tail.offset)) {
    if (error) *error = platform::FileErrorText(from);
    return false;
  }
  constexpr qint64 kPiece = 1 << 20;
  for (qint64 left = tail.size; left > 0;) {
    const QByteArray piece = from.read(qMin(left, kPiece));
    // Nothing came although bytes are still due, so the copy fails; a shortened tail would lose
    // records unnoticed.
    if (piece.isEmpty()) {
      if (error) *error = platform::FileErrorText(from);
      return false;
    }
    // No text is set here because the writer holds the reason, which the callers take from its
    // ErrorString.
    if (!to.Write(piece)) return false;
    left -= piece.size();
  }
  return true;
}

// The file at path copied whole into the backup's writer, not yet committed.
bool CopyForBackup(const QString& path, platform::TWholeFileWriter& backup, QString* why) {
  QFile old(path);
  if (!platform::OpenStoredFile(old)) {
    *why = path + ": " + platform::FileErrorText(old);
    return false;
  }
  if (!backup.Open()) return false;
  // The whole file is described as a tail from offset 0, so CopyTail does the work; it never looks
  // at the time, which stays empty. An empty file gives an empty backup.
  const TListTail whole{path, 0, old.size(), old.size(), {}};
  return CopyTail(whole, backup, why);
}

}  // namespace

bool WriteScheduleRecords(const QString& path, const std::vector<TScheduleItem>& items, QString* error,
                          const TListTail& tail, QString* backupError) {
  platform::TWholeFileWriter file(path);
  // The writer's text replaces error only when there is one, so a reason CopyTail gave for the
  // source file survives.
  auto fail = [&] {
    if (error && !file.ErrorString().isEmpty()) *error = file.ErrorString();
    return false;
  };
  if (!file.Open()) return fail();
  for (const TScheduleItem& item : items)
    if (!file.Write(reinterpret_cast<const char*>(&item), kScheduleItemSize)) return fail();
  // Copied before the commit, since the tail usually lies in the very file the commit replaces.
  if (!CopyTail(tail, file, error)) return fail();
  // The old file is copied beside its backup name and takes that name only once the new file is in
  // place: a save that fails leaves the older backup as it was, and a backup that cannot be made
  // does not stop the save; the caller is told.
  platform::TWholeFileWriter backup(ScheduleBackupPath(path));
  QString backupWhy;
  // Asked before the commit; afterwards a file exists at path in any case.
  const bool hadOld = QFileInfo::exists(path);
  const bool copied = hadOld && CopyForBackup(path, backup, &backupWhy);
  if (!file.Commit()) return fail();
  // The backup is committed only if its copy was complete. A list saved for the first time has no
  // old file, so nothing is reported.
  if (hadOld && !(copied && backup.Commit()) && backupError) {
    // The reason from the copy comes first, then the writer's, and last the backup's path, so
    // backupError is never left empty on a failed backup.
    if (backupWhy.isEmpty()) backupWhy = backup.ErrorString();
    *backupError = backupWhy.isEmpty() ? ScheduleBackupPath(path) : backupWhy;
  }
  return true;
}

void LogScheduleBackupNotWritten(TAppServices& services, const QString& path, const QString& backupError) {
  const QString backup = platform::FileNamePart(ScheduleBackupPath(path));
  // The three values go in with one arg call, so a "%1" inside a file name is not replaced in
  // turn.
  services.WriteLog(QString(),
                    services.UiText("ScheduleBackupNotWritten").arg(platform::FileNamePart(path), backup, backupError),
                    clRed);
}
