#include "registry/SignListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/StoredFile.h"

TSignFileRead ReadSignFile(const QString& path, std::vector<TSignRecord>* records) {
  if (!QFileInfo::exists(path)) return TSignFileRead::Missing;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return TSignFileRead::Unreadable;
  qint64 size = file.size();
  if (size == 0) return TSignFileRead::Empty;
  qint64 count = qMin<qint64>(size / kSignRecordSize, kMaxSigns);
  QByteArray bytes = file.read(count * kSignRecordSize);
  if (bytes.size() != count * kSignRecordSize) return TSignFileRead::Unreadable;
  records->clear();
  for (qint64 i = 0; i < count; ++i)
    records->push_back(SignRecordFromBytes(bytes.constData() + i * kSignRecordSize, kSignRecordSize));
  return TSignFileRead::Loaded;
}

bool WriteSignFile(const QString& path, const std::vector<TSignRecord>& records) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const TSignRecord& r : records) {
    QByteArray bytes = SignRecordToBytes(r);
    if (file.write(bytes) != bytes.size()) {
      file.cancelWriting();
      return false;
    }
  }
  return file.commit();
}
