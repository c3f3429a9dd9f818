#pragma once
// The board as the main program's settings file describes it: size, colour depth, the red and
// green swap, and the UI language. The main program and the movie converter beside it both read
// these keys here, so a key the file does not hold (a fresh install's file holds none until the
// main program first exits) has the main program's default in both.
#include <QLocale>
#include <QString>
#include <QStringList>

#include "appcore/BoardGeometry.h"

namespace platform {
class TIniFile;
}

// The UI language the system suggests, and the character set the schedule grid's font takes.
struct TSystemLanguage {
  QString name = "english";
  int charset = 1;
};

// ko -> korea (129), ja -> japan (128), zh -> china (134), any other -> english (1).
TSystemLanguage SystemLanguageFromLocale(const QLocale& locale);

struct TMainBoardSettings {
  int ModuleWidth = 6;             // [Main] ModuleWidth, modules of 16 pixels
  int ModuleHeight = 2;            // [Main] ModuleHeight
  int ProgramType = 2;             // [Main] ProgramType: the colour depth, 2, 3, 8 or 24
  bool FlagRedGrnReverse = false;  // [USER] FlagRedGrnReverse
  QString LanguageName;            // [Main] Lang; the system's language when the file has none
  // A log line for each stored size outside the board limits; that value was replaced by its
  // default, so nothing computes with a size no board has.
  QStringList OutOfRange;
};

// Reads the keys of the settings file ini with the main program's defaults; a stored width or
// height outside the board limits takes the default and is named in OutOfRange.
TMainBoardSettings ReadMainBoardSettings(const platform::TIniFile& ini, const TSystemLanguage& systemLanguage);
