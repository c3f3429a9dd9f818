#include "link/RetryCount.h"

#include <QFile>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace {
// The file is found without regard to letter case (a Sys folder copied from Windows); a missing
// one is made as named.
QString ExistingRetryFile(const QString& given) {
  const QString path = platform::FindPathNoCase(given);
  EnsureFileExists(path);
  return path;
}
}  // namespace

int LoadRetryCount(const QString& given) {
  const platform::TIniFile ini(ExistingRetryFile(given));
  return ini.ReadInteger("Server", "ServerCommFail", 10);
}

bool SaveRetryCount(const QString& given, int serverCommFail) {
  platform::TIniFile ini(ExistingRetryFile(given));
  if (ini.LoadFailed()) return false;
  ini.WriteInteger("Server", "ServerCommFail", serverCommFail);
  // The file a first start makes (or one found empty) holds nothing to lose: written plainly.
  return ini.UpdateFile(ini.HeldNothing() ? platform::TWriteMode::Plain : platform::TWriteMode::Whole);
}

QString RetryCountPath(const QString& sysFolder) { return sysFolder + "/RetryRun.ini"; }

bool TRetryCount::Reset() {
  value_ = 0;
  return path.isEmpty() || SaveRetryCount(path, value_);
}

bool TRetryCount::CountFailure() {
  if (path.isEmpty()) return true;
  value_ = LoadRetryCount(path) + 1;
  return SaveRetryCount(path, value_);
}
