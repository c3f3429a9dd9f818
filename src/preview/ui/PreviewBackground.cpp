// The item's background picture: a page file's first pages, an animation whose frames follow on
// the background timer, or black for any other file. It is merged in memory: the effects lay it
// over every frame, and the background timer over the held picture.
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "preview/ui/FormPreview.h"
#include "lang/ProgramTexts.h"
#include "preview/ui/PreviewSourceSteps.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextPageComposer.h"
#include "schedule/ScheduleItem.h"
#include "platform/StoredFile.h"

namespace preview {

bool TFormPreview::LoadBackground() {
  const TPreviewSettings& set = Host.PreviewSettings();
  BGKind = 0;
  BGFile.Close();
  const int n = State.Item.BackgroundNumber;
  if (n < 1) return false;
  QFile list(set.BackgroundListPath);
  if (set.BackgroundListPath.isEmpty() || !platform::OpenStoredFile(list)) {
    LogOnce(lang::TextInForce("PreviewBackgroundListUnreadable").arg(QFileInfo(set.BackgroundListPath).fileName()));
    return false;
  }
  QString path;
  if (qint64(n) * kScheduleItemSize <= list.size() && list.seek(qint64(n - 1) * kScheduleItemSize)) {
    const QByteArray record = list.read(kScheduleItemSize);
    if (record.size() == kScheduleItemSize) {
      const TScheduleItem background = ScheduleItemFromBytes(record.constData(), record.size());
      const TPreviewResources& res = Host.PreviewResources();
      path = (background.Kind == 4 ? res.VideoFolder : res.ImageFolder) + '/' + ItemName(background);
    }
  }
  list.close();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    State.BGImage = BlackImage(Paint.width(), Paint.height());
    LogOnce(lang::TextInForce("PreviewBackgroundMissing").arg(QFileInfo(path).fileName()));
    return false;
  }
  const QString ext = QFileInfo(path).suffix().toLower();
  const int z = State.Zoom;
  if (ext == "dat") {
    render::TFirstPages pages;
    QString error;
    if (!render::ReadFirstPages(path, pages, &error)) return false;
    if ((pages.depth == 2) != (set.ProgramType == 2)) {
      const QString box = OtherDepthText(Host.PreviewResources(), QFileInfo(path).fileName(), pages.depth, set.ProgramType);
      LogOnce(box.simplified());
      Host.ShowRefusal(box, this);
      return false;
    }
    BGKind = 1;
    State.BGImage = BlackImage(pages.layout.BoardWidth * 16 * z, pages.layout.BoardHeight * 16 * z);
    render::PaintFirstPages(State.BGImage, pages, z, set.FlagRedGrnReverse);
    return true;
  }
  if (ext == "frm" || ext == "ani") {
    // Only the header is read now: each frame is read from the file when the timer shows it.
    QString damage;
    bool damaged = false;
    if (!BGFile.Open(path, &damage, &damaged)) {
      if (damaged) LogOnce(lang::TextInForce("PreviewBackgroundDamaged").arg(QFileInfo(path).fileName(), damage));
      return false;
    }
    const render::TBoardFileHeader& header = BGFile.Header();
    BGKind = 2;
    BGFrameCount = header.FrameTotal;
    BGWidth = header.Width;
    BGHeight = header.Height;
    BGDepth = header.ColorDepth;
    BGFrameIndex = 0;
    BGImageTimer.setInterval(1000 / std::max<int>(header.FrameRate, 1));  // a rate of 0: one a second
    BGImageTimerTimer();  // the first frame at once
    BGImageTimer.start();
    return true;
  }
  State.BGImage = BlackImage(Paint.width(), Paint.height());  // a picture file: a blank, fully transparent background
  return true;
}

void TFormPreview::DrawBackgroundFrame() {
  if (BGKind != 2 || !BGFile.IsOpen()) return;
  State.BGImage = BlackImage(BGWidth * State.Zoom, BGHeight * State.Zoom);
  // A frame cut off the file since it was opened stays black.
  QString why;
  if (const QByteArray* frame = BGFile.Frame(BGFrameIndex, &why))
    render::PaintBoardFrame(State.BGImage, *frame, 0, BGWidth, BGHeight, BGDepth,
                            Host.PreviewSettings().FlagRedGrnReverse, 0, 0, State.Zoom);
  else
    LogOnce(lang::TextInForce("PreviewBackgroundDamaged").arg(BGFile.Name(), why));
}

void TFormPreview::BGImageTimerTimer() {
  DrawBackgroundFrame();
  // A held picture (or a clip's frame) gets the background's new frame laid over it.
  if ((DisplayTimer.isActive() || State.Kind == 4) && !SourcePicture.isNull()) {
    Paint.fill(Qt::black);
    render::OverlayNonBlack(Paint, SourcePicture, 0, 0);
    render::OverlayNonBlack(Paint, State.BGImage, 0, 0);
    update();
  }
  if (++BGFrameIndex >= BGFrameCount) BGFrameIndex = 0;
}

}  // namespace preview
