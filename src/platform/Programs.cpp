/*
 * Starts a program file detached from this one, or hands a path or address to the desktop.
 */
#include "platform/Programs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

bool StartProgram(const QString& program, const QString& parameter, const QString& workingFolder) {
  QFileInfo info(program);
  if (!info.exists() || !info.isExecutable()) return false;
  QStringList args;
  // An empty string added here would still reach the program as an argument.
  if (!parameter.isEmpty()) args << parameter;
  return QProcess::startDetached(info.absoluteFilePath(), args, workingFolder);
}

bool OpenWithDefaultApplication(const QString& pathOrUrl) {
  QUrl url = QUrl::fromUserInput(pathOrUrl);
  return QDesktopServices::openUrl(url);
}

}  // namespace platform
