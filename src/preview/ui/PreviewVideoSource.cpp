// The video source of the preview window: animation (.ani) and movie frame (.frm) files played
// frame by frame, one frame per tick; any other clip plays in the movie window.
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "preview/ui/FormPreview.h"
#include "lang/ProgramTexts.h"
#include "preview/ui/FormMovie.h"
#include "preview/ui/PreviewSourceSteps.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"

namespace preview {

int AnimationInterval(quint32 speed, int framesPerSecond) {
  if (speed != 0) return int(speed * 10u);
  return 1000 / std::max(framesPerSecond, 1);  // a rate of 0 shows one frame a second
}

void TFormPreview::DrawAnimationFrame(int frame) {
  SourcePicture.fill(Qt::black);
  // Each frame is read from the file as it is shown; one cut off since the start shows black.
  QString why;
  const QByteArray* bytes = AnimationFile.Frame(frame, &why);
  if (!bytes) {
    LogOnce(lang::TextInForce("PreviewUnplayable").arg(Host.ItemName(FileName), lang::TextInForce("PreviewWhyDamaged").arg(why)));
    return;
  }
  render::PaintBoardFrame(SourcePicture, *bytes, 0, FrameWidth, FrameHeight, SourceDepth,
                          Host.PreviewSettings().FlagRedGrnReverse, 0, 0, State.Zoom);
}

void TFormPreview::PrepareVideoItem(TFormPreview& p, bool start) {
  if (!start) {
    p.StopTimers();
    p.MoviePlaying = false;
    p.FreeMovie();
    p.AnimationFile.Close();
    return;
  }
  TPreviewState& s = p.State;
  const TPreviewSettings& set = p.Host.PreviewSettings();
  const TPreviewResources& res = p.Host.PreviewResources();
  s.MainWidth = p.Paint.width();
  s.MainHeight = p.Paint.height();
  s.MainSourceHeight = s.MainHeight;
  p.Paint.fill(Qt::black);
  p.SourcePicture = BlackImage(s.MainWidth, s.MainHeight);
  const QString path = res.VideoFolder + '/' + p.FileName;
  const QString ext = QFileInfo(p.FileName).suffix().toLower();
  QFile file(path);
  if (!file.exists() || file.size() == 0) {
    p.RefuseItem(CannotReadText(res, p.FileName, lang::TextInForce(file.exists() ? "PreviewBoxEmptyClip" : "PreviewBoxMissing")));
    return;
  }
  if (ext != "ani" && ext != "frm") {
    // A clip plays in the movie window over the picture; its end arms the hold timer.
    p.ImageTimer.stop();
    p.DisplayTimer.stop();
    p.MoviePlaying = true;
    p.FreeMovie();
    p.MovieForm = std::make_unique<TFormMovie>(p);
    p.MovieForm->resize(p.Paint.size());
    p.FollowMovieWindow();
    p.MovieForm->OpenAndPlay(path);
    return;
  }
  // The header, checked against the file's own length: a header claiming frames no board has, or
  // more than the file holds, is damaged. The frames stay in the file until each is shown.
  QString damage;
  bool damaged = false;
  if (!p.AnimationFile.Open(path, &damage, &damaged)) {
    p.EndUnplayable(damaged ? lang::TextInForce("PreviewWhyDamaged").arg(damage) : lang::TextInForce("PreviewWhyUnreadable"));
    return;
  }
  const render::TBoardFileHeader& header = p.AnimationFile.Header();
  p.FrameCount = header.FrameTotal;
  p.FrameWidth = header.Width;
  p.FrameHeight = header.Height;
  p.SourceDepth = header.ColorDepth;
  if (ext == "ani") {
    // A .ani file's layout record follows its frames; nothing else of the file is used.
    s.LayoutRecord = render::TTextLayoutRecord::Parse(p.AnimationFile.ReadBehindFrames(render::TTextLayoutRecord::Size));
    if (s.LayoutRecord.ColorDepth != header.ColorDepth) s.LayoutRecord.ColorDepth = header.ColorDepth;
    if (s.LayoutRecord.BoardWidth > set.ModuleWidth || s.LayoutRecord.BoardHeight > set.ModuleHeight) {
      p.AnimationFile.Close();
      p.RefuseItem(PageTooLargeText(res, p.FileName));
      return;
    }
  }
  p.FrameInterval = AnimationInterval(quint32(s.Item.Speed), header.FrameRate);
  p.DrawAnimationFrame(0);
  ResetAreas(s);
  s.SplitWidth = s.MainWidth;
  KeepDoneAtStart(s);
  p.Hooks.animationFrames = p.FrameCount;
  p.Hooks.animationFrame = [&p](int frame) { p.DrawAnimationFrame(frame); };
  // The first step shows frame 0; the end of the last frame arms the hold timer itself.
  const bool again = p.StepFrame();
  p.ImageTimer.setInterval(std::max(p.FrameInterval, 1));
  if (again) {
    p.DisplayTimer.stop();
    p.ImageTimer.start();
  }
}

}  // namespace preview
