#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace platform {
namespace {
// The entry of folder named part in any letter case; empty when none. The folder is read once
// without sorting (lists run to a thousand files); only names that differ in case alone fall
// back to the sorted listing, whose first match wins.
QString FindEntryNoCase(const QString& folder, const QString& part) {
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return QString();
  QString found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    // A plain ASCII name of another length cannot match (one byte is one character).
    qsizetype length = 0;
    bool ascii = true;
    for (; name[length]; ++length) ascii = ascii && uchar(name[length]) < 0x80;
    if (ascii && length != part.size()) continue;
    const QString decoded = QFile::decodeName(name);
    if (decoded.compare(part, Qt::CaseInsensitive) != 0) continue;
    if (++matches > 1) break;
    found = decoded;
  }
  ::closedir(dir);
  if (matches <= 1) return found;
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(part, Qt::CaseInsensitive) == 0) return e;
  return QString();
}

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
  const QString root = absolute ? QStringLiteral("/") : QString();
  // The longest leading part that is there as given is its own match: the search starts below
  // it, and a file missing from a folder costs one listing of that folder, not a walk from the root.
  qsizetype known = parts.size() - 1;
  while (known > 0 && !QFileInfo::exists(root + parts.mid(0, known).join('/'))) --known;
  QString current = root + parts.mid(0, known).join('/');
  // The entry name in the folder reached so far.
  auto joined = [&current](const QString& name) {
    return current.isEmpty() ? name : (current.endsWith('/') ? current + name : current + '/' + name);
  };
  for (qsizetype i = known; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const QString candidate = joined(part);
    // The first part below the known one is missing as given (the walk up found so).
    const bool missing = i == known || !QFileInfo::exists(candidate);
    if (!missing || part == "." || part == "..") {
      current = candidate;
      continue;
    }
    const QString e = FindEntryNoCase(current.isEmpty() ? QStringLiteral(".") : current, part);
    if (e.isEmpty()) {
      // Nothing lies below a missing folder: the rest is kept as given.
      current = candidate;
      for (qsizetype j = i + 1; j < parts.size(); ++j) current += '/' + parts[j];
      break;
    }
    current = joined(e);
  }
  if (p.endsWith('/') && !current.endsWith('/')) current += '/';
  return current;
}

bool ExistsNoCase(const QString& path) {
  const QString p = ToSlashes(path);
  return QFileInfo::exists(p) || (!p.isEmpty() && QFileInfo::exists(FindPathNoCase(p)));
}

QString ProgramFile(const QString& relative) {
  QString r = ToSlashes(relative);
  while (r.startsWith('/')) r.remove(0, 1);
  return FindPathNoCase(ProgramFolder() + '/' + r);
}

namespace {
// Where the name part of a stored path begins: after the last '\\', '/' or ':'.
qsizetype NameCut(const QString& path) {
  return qMax(qMax(path.lastIndexOf('/'), path.lastIndexOf('\\')), path.lastIndexOf(':'));
}
}  // namespace

QString ChangeFileExt(const QString& path, const QString& ext) {
  const qsizetype dot = path.lastIndexOf('.');
  return (dot > NameCut(path) ? path.left(dot) : path) + ext;
}

QString LowerExt(const QString& path) {
  const qsizetype dot = path.lastIndexOf('.');
  return dot > NameCut(path) ? path.mid(dot).toLower() : QString();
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
