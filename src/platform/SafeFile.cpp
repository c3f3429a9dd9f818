/*
 * Derives backup names and saves files through the whole-file writer, with or without a backup.
 */
#include "platform/SafeFile.h"

#include <QFile>

#include "platform/WholeFileWriter.h"

QString BackupPathOf(const QString& path) {
  const qsizetype slash = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const qsizetype dot = path.lastIndexOf('.');
  // Also true without a dot (-1). A dot in a folder name does not count: "/a.b/name" becomes
  // "/a.b/name~".
  if (dot <= slash) return path + "~";
  return path.left(dot + 1) + "~" + path.mid(dot + 1);
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes) { return platform::WriteWholeFile(path, bytes); }

bool EnsureFileExists(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);  // O_EXCL: never through a link, never over a file
}

bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, QString* error) {
  platform::TWholeFileWriter writer(path);
  // Each step runs only if the one before succeeded.
  if (writer.Open() && writer.Write(bytes) && writer.Commit(BackupPathOf(path))) return true;
  if (error) *error = writer.ErrorString();
  return false;
}
