#include "schedule/ScheduleFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/SafeFile.h"
#include "platform/StoredFile.h"

namespace {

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

TScheduleFileRead ReadScheduleRecords(const QString& path, int maxRecords) {
  TScheduleFileRead result;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return result;
  result.opened = true;
  result.recordsInFile = file.size() / kScheduleItemSize;
  qint64 limit = qMax(0, qMin(maxRecords, kMaxScheduleItems));
  qint64 wanted = qMin(result.recordsInFile, limit);
  QByteArray bytes = file.read(wanted * kScheduleItemSize);
  qint64 whole = bytes.size() / kScheduleItemSize;
  result.items.reserve(size_t(whole));
  for (qint64 i = 0; i < whole; ++i)
    result.items.push_back(ScheduleItemFromBytes(bytes.constData() + i * kScheduleItemSize, kScheduleItemSize));
  return result;
}

bool WriteScheduleRecords(const QString& path, const std::vector<TScheduleItem>& items, QString* error) {
  QSaveFile file(path);
  // The backup is made by copying below, so the save file must not fall back to writing in place.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  for (const TScheduleItem& item : items) {
    if (file.write(reinterpret_cast<const char*>(&item), kScheduleItemSize) != kScheduleItemSize) {
      if (error) *error = file.errorString();
      file.cancelWriting();
      return false;
    }
  }
  // The old file goes to the backup name only once the new one is complete.
  if (QFileInfo::exists(path)) {
    QString backup = ScheduleBackupPath(path);
    QFile::remove(backup);
    QFile::copy(path, backup);  // a failed backup does not stop the save
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
