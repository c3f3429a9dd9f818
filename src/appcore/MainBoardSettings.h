#pragma once
// The board as the main program's settings file describes it: size, colour depth, the red and
// green swap, and the UI language. The main program and the movie converter beside it both read
// these keys here, so a key the file does not hold (a fresh install's file holds none until the
// main program first exits) has the main program's default in both.
#include <QLocale>
#include <QString>
#include <vector>

#include "appcore/AppServices.h"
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

// A stored module count the limits refused: the key, the value stored, the largest a board has,
// the default used instead.
struct TBoardSizeRefusal {
  QString key;
  int stored = 0;
  int max = 0;
  int used = 0;
};

// The log line of a refusal, in the language of the UI texts.
QString BoardSizeRefusalText(const TAppServices& services, const TBoardSizeRefusal& refusal);

struct TMainBoardSettings {
  int ModuleWidth = 6;             // [Main] ModuleWidth, modules of 16 pixels
  int ModuleHeight = 2;            // [Main] ModuleHeight
  int ProgramType = 2;             // [Main] ProgramType: the colour depth, 2, 3, 8 or 24
  bool FlagRedGrnReverse = false;  // [USER] FlagRedGrnReverse
  QString LanguageName;            // [Main] Lang; the system's language when the file has none
  // Each stored size outside the board limits; that value was replaced by its default, so nothing
  // computes with a size no board has. Logged once the texts are loaded (BoardSizeRefusalText).
  std::vector<TBoardSizeRefusal> OutOfRange;
};

// Reads the keys of the settings file ini with the main program's defaults; a stored width or
// height outside the board limits takes the default and is named in OutOfRange.
TMainBoardSettings ReadMainBoardSettings(const platform::TIniFile& ini, const TSystemLanguage& systemLanguage);
