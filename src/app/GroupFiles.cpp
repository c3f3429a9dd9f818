/*
 * Reads and writes ten group names and a retry count in an ini file. Each call opens the file
 * afresh, so nothing is cached between them.
 */
#include "app/GroupFiles.h"

#include <QFile>

#include "platform/IniFile.h"

namespace {
void EnsureFileExists(const QString& path) {
  if (QFile::exists(path)) return;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.close();  // a failure shows in the write that follows
}
// Turns the index 0 to 9 into a key counted from 1, so index 0 is GroupName1.
QString GroupKey(int i) { return QString("GroupName%1").arg(i + 1); }
}  // namespace

TGroupNames LoadGroupNames(const QString& path) {
  const platform::TIniFile ini(path);
  TGroupNames names;
  for (int i = 0; i < 10; ++i) names[i] = ini.ReadString("Group", GroupKey(i), QString("Group%1").arg(i + 1));
  return names;
}

bool SaveGroupNames(const QString& path, const TGroupNames& names) {
  EnsureFileExists(path);
  platform::TIniFile ini(path);
  // Stops before any value is written if the existing content could not be loaded.
  if (ini.LoadFailed()) return false;
  for (int i = 0; i < 10; ++i) ini.WriteString("Group", GroupKey(i), names[i]);
  return ini.UpdateFile();
}

// Creates a missing file even though it only reads; without a stored value the result is 10.
int LoadRetryCount(const QString& path) {
  EnsureFileExists(path);
  const platform::TIniFile ini(path);
  return ini.ReadInteger("Server", "ServerCommFail", 10);
}

bool SaveRetryCount(const QString& path, int serverCommFail) {
  EnsureFileExists(path);
  platform::TIniFile ini(path);
  if (ini.LoadFailed()) return false;
  ini.WriteInteger("Server", "ServerCommFail", serverCommFail);
  return ini.UpdateFile();
}
