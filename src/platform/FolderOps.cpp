/*
 * Counts, finds and deletes the entries of a folder, files and subfolders alike. Names are
 * compared with a prefix as code page 949 bytes: the count heeds letter case, the searches do not.
 * An empty or one-blank folder name is turned away before the disk is touched, with -1, "-1" or no
 * action.
 */
#include "platform/FolderOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/CodePage.h"

namespace {
bool NoFolder(const QString& folder) { return folder.isEmpty() || folder == " "; }

// Entry names of folder in the directory search's own order, "." and ".." left out.
QStringList EntryNames(const QString& folder) {
  // Hidden and System bring in dot files and broken links; left out, they would keep a folder from
  // being removed.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool BeginsWith(const QByteArray& name, const QByteArray& prefix) { return name.left(prefix.size()) == prefix; }

// Lower-cased before encoding, so the second byte of a double-byte character is never altered.
QByteArray LowerAnsi(const QString& text) { return platform::UnicodeToAnsi(text.toLower()); }

// Calls match for every entry that begins with prefix regardless of case, until it returns false.
void ForEachMatchNoCase(const QString& folder, const QString& prefix, const std::function<bool(const QString&)>& match) {
  const QByteArray p = LowerAnsi(prefix);
  for (const QString& name : EntryNames(folder))
    if (BeginsWith(LowerAnsi(name), p) && !match(name)) return;
}

void MakeWritable(const QString& path) {
  QFileDevice::Permissions p = QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner;
  // A folder also needs the execute right before its entries can be reached.
  if (QFileInfo(path).isDir()) p |= QFileDevice::ExeOwner;
  QFile::setPermissions(path, p);
}
}  // namespace

int CountFilesWithPrefix(const QString& folder, const QString& prefix) {
  if (NoFolder(folder)) return -1;
  const QByteArray p = platform::UnicodeToAnsi(prefix);
  int count = 0;
  for (const QString& name : EntryNames(folder))
    if (BeginsWith(platform::UnicodeToAnsi(name), p)) ++count;
  return count;
}

QString FindNthFileWithPrefix(const QString& folder, const QString& prefix, int n) {
  if (NoFolder(folder)) return "-1";
  QString found;
  int index = 0;
  ForEachMatchNoCase(folder, prefix, [&](const QString& name) {
    // Counts matches from 0: with n = 1 the first is passed over and the second taken. Too few
    // matches leave the result empty.
    if (index++ != n) return true;
    found = folder + "/" + name;
    return false;
  });
  return found;
}

QString FindFileWithPrefix(const QString& folder, const QString& prefix) { return FindNthFileWithPrefix(folder, prefix, 0); }

void DeleteFolderTree(const QString& folder) {
  if (NoFolder(folder)) return;
  MakeWritable(folder);  // entries of a read-only folder cannot be removed on this system
  for (const QString& name : EntryNames(folder)) {
    const QString path = folder + "/" + name;
    const QFileInfo info(path);
    if (!info.isWritable() && !info.isSymLink()) MakeWritable(path);
    // A link to a folder is itself removed; descending would empty the folder it points to.
    if (info.isDir() && !info.isSymLink()) DeleteFolderTree(path);
    else QFile::remove(path);
  }
  // Succeeds only on an empty folder, so an entry that could not be deleted keeps its parents too.
  QDir().rmdir(folder);
}
