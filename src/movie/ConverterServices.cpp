#include "movie/ConverterServices.h"

#include <QDebug>

#include "movie/ConverterTexts.h"
#include "movie/FormMessage.h"

namespace movie {

void TConverterServices::LoadUiTexts(const QString& language) { texts_ = LoadConverterTexts(language); }

void TConverterServices::WriteLog(const QString& prefix, const QString& message, TColor) {
  qInfo().noquote() << (prefix.isEmpty() ? message : prefix + " " + message);
}

int TConverterServices::ShowMessageBox(const TMessageBoxArgs& args) {
  return TFormMessage::Run(owner_, UiText("MessageCaption"), args);
}

QString TConverterServices::UiText(const QString& key) const { return texts_.value(key); }

}  // namespace movie
