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

TMainBoardSettings ReadMainBoardSettings(const platform::TIniFile& ini, const TSystemLanguage& systemLanguage) {
  TMainBoardSettings b;
  b.ModuleWidth = ini.ReadInteger("Main", "ModuleWidth", b.ModuleWidth);
  b.ModuleHeight = ini.ReadInteger("Main", "ModuleHeight", b.ModuleHeight);
  b.ProgramType = ini.ReadInteger("Main", "ProgramType", b.ProgramType);
  b.FlagRedGrnReverse = ini.ReadInteger("USER", "FlagRedGrnReverse", 0) != 0;
  b.LanguageName = ini.ReadString("Main", "Lang", systemLanguage.name);
  return b;
}
