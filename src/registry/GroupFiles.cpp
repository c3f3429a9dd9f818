#include "registry/GroupFiles.h"

#include <QFile>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace {
QString GroupKey(int i) { return QString("GroupName%1").arg(i + 1); }
}  // namespace

// The file is found without regard to letter case (a Sys folder copied from Windows may hold
// GROUP.INI): an existing one is read and replaced in place, a missing one made as named.
TGroupNames LoadGroupNames(const QString& given) {
  const platform::TIniFile ini(platform::FindPathNoCase(given));
  TGroupNames names;
  for (int i = 0; i < 10; ++i) names[i] = ini.ReadString("Group", GroupKey(i), QString("Group%1").arg(i + 1));
  return names;
}

bool SaveGroupNames(const QString& given, const TGroupNames& names) {
  const QString path = platform::FindPathNoCase(given);
  EnsureFileExists(path);
  platform::TIniFile ini(path);
  if (ini.LoadFailed()) return false;
  for (int i = 0; i < 10; ++i) ini.WriteString("Group", GroupKey(i), names[i]);
  return ini.UpdateFile();
}
