/*
 * Switches Qt's own texts between Korean and English by installing or removing one translator
 * shared by the process. The installed flag records whether it is in force, so a repeated call for
 * Korean neither loads nor installs it again.
 */
#include "appcore/ui/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "appcore/ui/FileDialogRoom.h"
#include "lang/KeyLists.h"

namespace {

QString& FolderSet() {
  static QString folder;
  return folder;
}

// One catalogue for the whole process, kept while the application lives.
QTranslator& QtCatalogue() {
  // The application must exist before the first call: it becomes the parent that deletes the
  // translator.
  static QTranslator* translator = new QTranslator(QCoreApplication::instance());
  return *translator;
}

bool installed = false;

}  // namespace

QString QtTranslationsFolder() {
  return FolderSet().isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : FolderSet();
}

void SetQtTranslationsFolder(const QString& folder) { FolderSet() = folder; }

TQtLanguage UseQtLanguage(const QString& languageName) {
  GiveFileDialogsRoom();  // room for the dialogs' texts in either language
  if (lang::BranchOfLanguage(languageName) != lang::TUiBranch::Korean) {
    if (installed) QCoreApplication::removeTranslator(&QtCatalogue());
    installed = false;
    return TQtLanguage::English;
  }
  if (installed) return TQtLanguage::Korean;
  // A failed load leaves the flag false, so the next call for Korean tries again.
  if (!QtCatalogue().load("qtbase_ko", QtTranslationsFolder())) return TQtLanguage::KoreanMissing;
  installed = QCoreApplication::installTranslator(&QtCatalogue());
  return installed ? TQtLanguage::Korean : TQtLanguage::KoreanMissing;
}
