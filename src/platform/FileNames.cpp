#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString& FolderOverride() {
  static QString folder;
  return folder;
}
QString& BaseNameOverride() {
  static QString name;
  return name;
}
}  // namespace

QString ProgramFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) {
  QString f = ToSlashes(folder);
  while (f.size() > 1 && f.endsWith('/')) f.chop(1);
  FolderOverride() = f;
}

QString ProgramBaseName() {
  if (!BaseNameOverride().isEmpty()) return BaseNameOverride();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetProgramBaseName(const QString& name) { BaseNameOverride() = name; }

QString ToSlashes(QString path) { return path.replace('\\', '/'); }

QString FindPathNoCase(const QString& path) {
  QString p = ToSlashes(path);
  if (p.isEmpty() || QFileInfo::exists(p)) return p;
  const bool absolute = p.startsWith('/');
  const QStringList parts = p.split('/', Qt::SkipEmptyParts);
  QString current = absolute ? QStringLiteral("/") : QString();
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString base = current.isEmpty() ? QStringLiteral(".") : current;
    QString candidate = current.isEmpty() ? part : (current.endsWith('/') ? current + part : current + '/' + part);
    if (!QFileInfo::exists(candidate) && part != "." && part != "..") {
      const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          candidate = current.isEmpty() ? e : (current.endsWith('/') ? current + e : current + '/' + e);
          break;
        }
      }
    }
    current = candidate;
  }
  if (p.endsWith('/') && !current.endsWith('/')) current += '/';
  return current;
}

QString ProgramFile(const QString& relative) {
  QString r = ToSlashes(relative);
  while (r.startsWith('/')) r.remove(0, 1);
  return FindPathNoCase(ProgramFolder() + '/' + r);
}

QString FileNamePart(const QString& path) {
  qsizetype cut = -1;
  for (qsizetype i = 0; i < path.size(); ++i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i;
  return path.mid(cut + 1);
}

bool IsPlainFileName(const QString& name) {
  return FileNamePart(name) == name && name != QStringLiteral(".") && name != QStringLiteral("..");
}

}  // namespace platform
