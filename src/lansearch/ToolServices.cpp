/*
 * Serves the search window in the stand-alone tool by dropping log lines and showing messages in a
 * warning box.
 */
#include "lansearch/ToolServices.h"

#include <QApplication>
#include <QMessageBox>

namespace kelmnet {

void TToolServices::WriteLog(const QString&, const QString&, TColor) {}

int TToolServices::ShowMessageBox(const TMessageBoxArgs& args) {
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), args.message, QMessageBox::Ok);
  return mrNone;
}

}  // namespace kelmnet
