#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {
// POSIX rename: replaces an existing target in one step.
bool RenameOver(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
}  // namespace

QString BackupPathOf(const QString& path) {
  const qsizetype slash = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const qsizetype dot = path.lastIndexOf('.');
  if (dot <= slash) return path + "~";
  return path.left(dot + 1) + "~" + path.mid(dot + 1);
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool WriteFileWithBackup(const QString& path, const QByteArray& bytes) {
  const QString staging = path + ".new~";
  {
    QFile f(staging);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!written) {
      QFile::remove(staging);
      return false;
    }
  }
  const bool hadFile = QFileInfo::exists(path);
  const QString backup = BackupPathOf(path);
  if (hadFile && !RenameOver(path, backup)) {
    QFile::remove(staging);
    return false;
  }
  if (!RenameOver(staging, path)) {
    if (hadFile) RenameOver(backup, path);
    QFile::remove(staging);
    return false;
  }
  return true;
}
