#pragma once
// Qt's own dialogs and buttons (the file dialogs, the standard buttons of a button box) speak the
// program's language, as the system's common dialogs did: Qt's Korean catalogue (qtbase_ko of the
// system's Qt translations) is installed while the program's language is Korean, and taken away
// when it changes to any other, which leaves Qt's English. The file dialogs get room for their
// texts in either (FileDialogRoom.h).
#include <QString>

enum class TQtLanguage { English, Korean, KoreanMissing };

// Puts Qt's catalogue for languageName (a Lang name: "korea", "english", ...) in force for the
// process. KoreanMissing: the language is Korean but the catalogue could not be loaded (the
// translations package is not installed); Qt then stays English and the caller says so.
TQtLanguage UseQtLanguage(const QString& languageName);

// Where the catalogue is looked for: the system's Qt translations, unless a test set another.
QString QtTranslationsFolder();
void SetQtTranslationsFolder(const QString& folder);  // "" gives the system's again
