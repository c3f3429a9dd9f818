/*
 * Starts programs and opens files or addresses through the platform layer, and prepares what such
 * a start needs: a checked web address, a blank picture, a resolved program path. The functions
 * share no state, and failure comes back as false or an empty string.
 */
#include "app/ExternalPrograms.h"

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Programs.h"
#include "platform/WholeFileWriter.h"

TProgramRunner SystemProgramRunner() {
  return {[](const QString& program, const QString& parameter, const QString& folder) {
            return platform::StartProgram(program, parameter, folder);
          },
          [](const QString& pathOrUrl) { return platform::OpenWithDefaultApplication(pathOrUrl); }};
}

bool IsWebAddress(const QString& text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool WriteBlankBoardPicture(const QString& path, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  QImage picture(width, height, QImage::Format_RGB888);
  // A new QImage holds undefined pixels, so black has to be painted in.
  picture.fill(Qt::black);
  return platform::WriteImageWhole(path, picture, "bmp");
}

QString ResolveProgram(const QString& command) {
  const QString name = command.trimmed();
  if (name.isEmpty()) return {};
  // Any slash makes it a path, relative ones included, and the search path is then not tried.
  if (name.contains('/')) return QFileInfo(name).isExecutable() ? name : QString();
  return QStandardPaths::findExecutable(name);
}
