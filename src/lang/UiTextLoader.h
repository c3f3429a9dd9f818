#pragma once
// Filling the UI text table from the language file of the chosen language, with the built-in
// Korean texts for "korea" and the English ones for every other name wherever the file has no
// text; and writing the Korean or English default file when it is missing, so operators have a
// complete file to edit or translate. Nothing here throws: whatever the file holds is read, the
// rest comes from the built-in texts, and the result says what happened for the caller's log.
#include <QString>
#include <QStringList>

#include "lang/KeyLists.h"
#include "lang/LanguageFile.h"
#include "lang/UiTextTable.h"

namespace lang {

struct TUiLoadSettings {
  QString programFolder;     // the folder of the program, where Sys/lang lies
  QString languageName;      // the setting Lang: "korea", "english", "japan", ... as stored
  QString showTitleLeft;     // the setting ShowTitleLeft, the built-in text of FormAboutLabel1
  QStringList versionParts;  // the program's file version split at its points
};

enum class TDefaultFileState {
  Present,      // the default file of the branch was there already
  Written,      // it was missing and has been written
  WriteFailed,  // it was missing and could not be written; the next load tries again
  NotChecked,   // the movie converter never writes one
};

struct TUiLoadResult {
  TUiBranch branch = TUiBranch::English;
  QString fileName;  // the language file read
  TLanguageFileState fileState = TLanguageFileState::Missing;
  bool nameRejected = false;  // the language name holds a path separator: no file was read
  int keysRead = 0;           // keys of the list
  int keysFromFile = 0;       // of them, found in the file
  TDefaultFileState defaultFile = TDefaultFileState::NotChecked;
  QString defaultFileName;
  QString defaultFileError;
};

// Sys/lang/vt_<language>.ini under the program folder; the name goes in unchanged.
QString LanguageFilePath(const QString& programFolder, const QString& languageName);

// The main program's load: every key of its list, then the default file of the branch when it
// is missing. The texts of a file written here are read at the next load. The caller then puts
// the texts on its windows.
TUiLoadResult LoadUiTexts(TUiTextTable& table, const TUiLoadSettings& settings);

// The movie converter's load: the same files and branch rule, its own key list, no default file.
TUiLoadResult LoadConverterUiTexts(TUiTextTable& table, const TUiLoadSettings& settings);

// " " + part 0 + "." + part 1 + part 2, appended to FormAboutLabel3 ("3.0.5.0" gives " 3.05").
QString VersionSuffix(const QStringList& versionParts);

struct TDefaultFileResult {
  bool ok = false;
  QString fileName;
  QString error;
};

// Writes Sys/lang/vt_<language>.ini with the default texts: Korean for "korea", English for any
// other name. The file is written whole and then put in place, so a failure leaves no file.
TDefaultFileResult WriteDefaultLanguageFile(const QString& programFolder, const QString& language,
                                            const QString& showTitleLeft);

// The bytes of the default file of a branch. lossless (when given) tells whether every text
// converted to code page 949 (only ShowTitleLeft can fail to).
QByteArray DefaultLanguageFileBytes(TUiBranch branch, const QString& showTitleLeft, bool* lossless = nullptr);

}  // namespace lang
