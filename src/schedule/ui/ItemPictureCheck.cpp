/*
 * Judges a board picture by the size and colour depth in its header, and any other file by having
 * the editors' loader decode it. Each refusal logs a red line, shows a one-button box and returns
 * a default result, so the caller sees passed false and a size of 0.
 */
#include "schedule/ui/ItemPictureCheck.h"

#include <QFileInfo>
#include <QSize>

#include "platform/TextTrim.h"
#include "schedule/ItemFiles.h"
#include "schedule/ui/CellLists.h"

namespace {

constexpr int kTwoBitDepth = 2;

TPictureCheck LoadFailed(const QString& path, TAppServices& services) {
  const QString text = QFileInfo(TrimRight(path)).fileName() + " " + services.UiText(QStringLiteral("Message06"));
  services.WriteLog(QString(), text, clRed);
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText(QStringLiteral("MessageButton04"));
  box.widthChars = AnsiLength(text) - 2;
  box.extraLines = 3;
  box.buttonCount = 1;
  box.colour = clBlack;
  services.ShowMessageBox(box);
  return {};
}

TPictureCheck DepthRefused(TAppServices& services) {
  const QString first = services.UiText(QStringLiteral("Message87"));
  // The log gets the first text alone; the box shows the second below it.
  services.WriteLog(QString(), first, clRed);
  TMessageBoxArgs box;
  box.message = "\r\n" + first + "\r\n\r\n" + services.UiText(QStringLiteral("Message89")) + "\r\n";
  box.firstCaption = services.UiText(QStringLiteral("MessageButton04"));
  box.widthChars = int(first.size()) - 2;
  box.extraLines = 5;
  box.buttonCount = 1;
  box.colour = clBlack;
  services.ShowMessageBox(box);
  return {};
}

}  // namespace

TPictureCheck CheckItemPicture(const QString& path, const QString& extension, int programType, TAppServices& services,
                               TScheduleEditors& pictures) {
  TPictureCheck check;
  // The comparison is case-sensitive, so ".IMG" would go to the decoder instead.
  if (extension == QLatin1String(".img")) {
    // Only the header is read, and read-only: the check writes nothing.
    TBoardPictureHeader header;
    if (!ReadBoardPictureHeader(path, &header) || header.width == 0 || header.height == 0)
      return LoadFailed(path, services);
    // Refused when exactly one side is 2: depth 2 with programType 1 fails, while 2 with 2 passes,
    // and so does 1 with 3.
    if ((header.colourDepth == kTwoBitDepth) != (programType == kTwoBitDepth)) return DepthRefused(services);
    check.width = header.width;
    check.height = header.height;
  } else {
    QSize size;
    // A decoded picture with a width or height of 0 counts as unreadable.
    if (!pictures.LoadPicture(path, &size) || size.isEmpty()) return LoadFailed(path, services);
    check.width = size.width();
    check.height = size.height();
  }
  check.passed = true;
  return check;
}
