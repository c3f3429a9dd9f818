/*
 * Gives the converter its texts, log and message boxes. LoadUiTexts fills the table that UiText
 * reads, so it runs before texts in the chosen language are asked for.
 */
#include "movie/ConverterServices.h"

#include <QDebug>

#include "lang/UiTextLoader.h"
#include "appcore/ui/FormMessage.h"
#include "appcore/ui/QtLanguage.h"
#include "platform/FileNames.h"

namespace movie {

void TConverterServices::LoadUiTexts(const QString& language) {
  lang::TUiLoadSettings settings;
  settings.programFolder = platform::ProgramFolder();
  settings.languageName = language;
  // The log lines below take their wording from texts_, so the table is filled first.
  const lang::TUiLoadResult result = lang::LoadConverterUiTexts(texts_, settings);
  WriteLog("Vantoric_Movie", UiText("MovieTextsLoaded").arg(result.fileName).arg(result.keysFromFile).arg(result.keysRead));
  if (UseQtLanguage(language) == TQtLanguage::KoreanMissing)
    WriteLog("Vantoric_Movie", UiText("AppcoreQtKoreanMissing").arg(QtTranslationsFolder()));
}

// The colour is ignored; noquote keeps the text free of added quotation marks.
void TConverterServices::WriteLog(const QString& prefix, const QString& message, TColor) {
  qInfo().noquote() << (prefix.isEmpty() ? message : prefix + " " + message);
}

int TConverterServices::ShowMessageBox(const TMessageBoxArgs& args) {
  // owner_ turns null when its window is destroyed, so a box without its own owner then opens with
  // none.
  QWidget* owner = args.owner ? args.owner : owner_.data();
  return RunMessageBox(owner, args, UiText("MessageCaption"), kConverterMessageBoxWidth);
}

QString TConverterServices::UiText(const QString& key) const { return texts_.Text(key); }

}  // namespace movie
