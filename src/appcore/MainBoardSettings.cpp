/*
 * Reads the board's size, colour depth, red and green swap and language from the settings file,
 * with a default where a key is missing or a module count is outside its limits. Refused counts
 * are collected instead of logged here, and BoardSizeRefusalText turns each into a line in the UI
 * language.
 */
#include "appcore/MainBoardSettings.h"

#include "platform/IniFile.h"

TSystemLanguage SystemLanguageFromLocale(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Korean: return {"korea", 129};
    case QLocale::Japanese: return {"japan", 128};
    case QLocale::Chinese: return {"china", 134};
    default: return {"english", 1};
  }
}

namespace {

// A stored module count in 1..max, else the default with a log line naming the stored value.
int ReadModuleCount(const platform::TIniFile& ini, const char* key, int def, int max,
                    std::vector<TBoardSizeRefusal>& outOfRange) {
  const int stored = ini.ReadInteger("Main", key, def);
  if (stored >= 1 && stored <= max) return stored;
  // A ModuleWidth stored as 300 is recorded with the limit 240 and the 6 used instead.
  outOfRange.push_back({QString::fromLatin1(key), stored, max, def});
  return def;
}

}  // namespace

QString BoardSizeRefusalText(const TAppServices& services, const TBoardSizeRefusal& r) {
  return services.UiText("AppcoreBoardSizeOutOfRange").arg(r.key).arg(r.stored).arg(r.max).arg(r.used);
}

TMainBoardSettings ReadMainBoardSettings(const platform::TIniFile& ini, const TSystemLanguage& systemLanguage) {
  TMainBoardSettings b;
  // The defaults are the struct's own initial values, passed in before they are overwritten.
  b.ModuleWidth = ReadModuleCount(ini, "ModuleWidth", b.ModuleWidth, MaxBoardModulesWide, b.OutOfRange);
  b.ModuleHeight = ReadModuleCount(ini, "ModuleHeight", b.ModuleHeight, MaxBoardModulesHigh, b.OutOfRange);
  b.ProgramType = ini.ReadInteger("Main", "ProgramType", b.ProgramType);
  b.FlagRedGrnReverse = ini.ReadInteger("USER", "FlagRedGrnReverse", 0) != 0;
  b.LanguageName = ini.ReadString("Main", "Lang", systemLanguage.name);
  return b;
}
