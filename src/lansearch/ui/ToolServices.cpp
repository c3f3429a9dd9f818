#include "lansearch/ui/ToolServices.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

#include "lang/ProgramTexts.h"

namespace kelmnet {

// The tool has no log window: its lines go to the standard error stream.
void TToolServices::WriteLog(const QString& prefix, const QString& message, TColor) {
  qInfo().noquote() << (prefix.isEmpty() ? message : prefix + " " + message);
}

int TToolServices::ShowMessageBox(const TMessageBoxArgs& args) {
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), args.message, QMessageBox::Ok);
  return mrNone;
}

QString TToolServices::UiText(const QString& key) const {
  const QString english = lang::ProgramText(key, lang::TUiBranch::English);
  return english.isEmpty() ? key : english;
}

}  // namespace kelmnet
