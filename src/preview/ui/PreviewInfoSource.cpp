// The information item source of the preview window: the lines of an information set with the
// time of the clock, over the set's background and under nothing but the analog clock's hands,
// passed through the board's colours. The picture is composed again at each page turn, so a
// clock item shows the time of its page. Background and clock files are outside input: they are
// opened read-only and a bad one is told, never drawn in part.
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/FileNames.h"
#include "lang/ProgramTexts.h"
#include "preview/BoardImage.h"
#include "preview/ItemPreview.h"
#include "preview/ui/PreviewSourceSteps.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPictureFile.h"
#include "render/ClockHands.h"
#include "render/PictureLoader.h"
#include "schedule/EffectCodes.h"
#include "platform/StoredFile.h"

namespace preview {

namespace {

QString LowerSuffix(const QString& name) { return QFileInfo(name).suffix().toLower(); }

// The background of the set's picture file at one pixel per LED (none for the first set).
enum class TBackgroundResult { Drawn, Refused, Unreadable };

}  // namespace

QString ClockMissingText(const TPreviewResources& r, const QString& fileName) {
  return "\r\n" + fileName + " " + r.FileMissing + "\r\n";
}

int InfoSetOfKind(int kind) { return kind == 21 ? 1 : kind == 22 ? 2 : 0; }

render::TBoardFonts& TFormPreview::BoardFonts() {
  const TPreviewSettings& set = Host.PreviewSettings();
  const render::TBoardFontSlots& fontSlots = Host.PreviewResources().FontSlots;
  if (!infoFonts_ || infoFonts_->Slots().FontFileNames != fontSlots.FontFileNames ||
      infoFonts_->Slots().FontKinds != fontSlots.FontKinds) {
    infoFields_.reset();  // it draws with the fonts it was made with
    infoFonts_ = std::make_unique<render::TBoardFonts>(fontSlots);
  }
  // A program folder without the board's font files still previews its texts, in the faces the
  // Windows-font settings name.
  infoFonts_->SetMissingGlyphFaces({true, set.InfoFields.FontName11, set.InfoFields.FontName12});
  return *infoFonts_;
}

void TFormPreview::SetClock(std::function<QDateTime()> clock) {
  clock_ = std::move(clock);
  if (infoFields_) infoFields_->SetClock(clock_);
}

void TFormPreview::DrawInfoLines(QImage& led) {
  DrawInformationLines(led, InfoSet, *infoFields_, ColourCodePalette(Host.PreviewSettings().ProgramType));
}

void TFormPreview::ComposeInfoPicture(bool fromStart) {
  const TPreviewSettings& set = Host.PreviewSettings();
  const TPreviewResources& res = Host.PreviewResources();
  const int z = State.Zoom;
  const int mw = Paint.width() / z / 16, mh = Paint.height() / z / 16;
  QImage led = BlackImage(Paint.width() / z, Paint.height() / z);
  if (!InfoBackground.isNull()) QPainter(&led).drawImage(QPoint(0, 0), InfoBackground);
  if (!ClockPath.isEmpty()) {
    if (!QFileInfo(ClockPath).isFile()) {
      const QString name = QFileInfo(ClockPath).fileName();
      LogOnce(name + " " + res.FileMissing);
      if (fromStart) Host.ShowRefusal(ClockMissingText(res, name), this);
    } else if (ClockUsable) {
      // The hands lie under the lines, so fields stay readable over the clock.
      render::DrawClockHands(led, ClockPath, InfoSet.AnalogXPos * 4, InfoSet.AnalogYPos * 4, Now().time(), nullptr);
    }
  }
  DrawInfoLines(led);
  QImage board;
  BoardLook(led, mw, mh, set.ProgramType, z, board);
  SourcePicture = BlackImage(Paint.width(), Paint.height());
  QPainter(&SourcePicture).drawImage(QPoint(0, 0), board);
}

namespace {

// Reads the set's background into p.InfoBackground; a page file of the other colour family is
// refused with the box of refused files.
TBackgroundResult LoadInfoBackground(TFormPreview& p, const QString& path) {
  const TPreviewSettings& set = p.Host.PreviewSettings();
  QString error;
  if (p.DatBackground) {
    render::TFirstPages pages;
    if (!render::ReadFirstPages(path, pages, &error)) return TBackgroundResult::Unreadable;
    if (DepthMismatch(pages.depth, set.ProgramType)) {
      p.RefuseItem(OtherDepthText(p.Host.PreviewResources(), QFileInfo(path).fileName(), pages.depth, set.ProgramType));
      return TBackgroundResult::Refused;
    }
    p.State.SplitKind = pages.layout.FormKind;
    p.State.SplitSize = pages.layout.SplitSize;
    p.InfoBackground = BlackImage(p.Paint.width() / p.State.Zoom, p.Paint.height() / p.State.Zoom);
    render::PaintFirstPages(p.InfoBackground, pages, 1, set.FlagRedGrnReverse);
    return TBackgroundResult::Drawn;
  }
  QImage picture;
  if (!render::LoadPicture(path, picture, &error)) return TBackgroundResult::Unreadable;
  p.InfoBackground = picture.convertToFormat(QImage::Format_RGB32);
  return TBackgroundResult::Drawn;
}

// The clock file's header: the frame interval follows its frame rate even when the file is no
// usable clock; only a clock of 180 square frames is drawn.
void ReadClockHeader(TFormPreview& p) {
  p.ClockUsable = false;
  QFile file(p.ClockPath);
  if (!platform::OpenStoredFile(file)) return;
  render::TBoardFileHeader header;
  if (!render::TBoardFileHeader::Parse(file.read(render::TBoardFileHeader::Size), header)) return;
  p.ClockFrameCount = header.FrameTotal;
  p.ClockWidth = header.Width;
  p.ClockHeight = header.Height;
  if (header.FrameRate != 0) p.FrameInterval = 1000 / header.FrameRate;
  if (!render::IsClockHeader(header.FrameTotal, header.Width, header.Height)) return;
  p.ClockDepth = header.ColorDepth;
  p.ClockUsable = true;
}

// The display areas of the item, as its split form and its page file's layout give them.
void StartInfoAreas(TFormPreview& p) {
  TPreviewState& s = p.State;
  const TScheduleItem& it = s.Item;
  const int z = s.Zoom;
  ResetAreas(s);
  s.SplitWidth = s.EffectGroup == eff3D && quint32(it.PageCount) <= 1 ? s.ThreeDMargin * z + s.MainWidth : s.MainWidth;
  const int sp = it.SplitSize * 16 * z;
  const bool strips = s.SplitKind == 4 || s.SplitKind == 5;
  if (it.FormKind != 0) {
    s.SplitStep = 1;
    s.SplitBounceCount = 0;
    s.SplitBounceBack = false;
    s.SplitDone = 0;
    if (strips) {
      s.SplitWidth = s.MainWidth;
      s.MainHeight = p.Paint.height() - sp;
      s.SplitHeight = sp;
      s.FixedWidth = s.MainWidth;
    } else {
      s.SplitWidth = s.MainWidth - sp;
      s.FixedWidth = sp;
    }
  }
  if (it.FormKind == 3) StartFixedArea(s, sp);
  KeepDoneAtStart(s);
  if (strips && quint32(it.PageCount) > 1) s.HoldSeconds = 0;
}

}  // namespace

void TFormPreview::PrepareClockItem(TFormPreview& p, bool start) {
  if (!start) {
    ReleaseItem(p);
    p.InfoBackground = QImage();
    return;
  }
  const TPreviewSettings& set = p.Host.PreviewSettings();
  const TPreviewResources& res = p.Host.PreviewResources();
  TPreviewState& s = p.State;
  StartOnBlack(p);
  p.InfoBackground = QImage();
  p.DatBackground = LowerSuffix(p.FileName) == "dat";
  const int setIndex = InfoSetOfKind(s.Kind);
  const TTimeSetSettings& timeSet = set.TimeSet;
  const QString backgroundName =
      platform::FileNamePart(setIndex == 1 ? timeSet.BGImageFileName2 : setIndex == 2 ? timeSet.BGImageFileName32 : QString());
  if (LowerSuffix(backgroundName) == "dat") p.DatBackground = true;
  if (!backgroundName.isEmpty()) {
    const QString path = platform::FindPathNoCase(res.ImageFolder + '/' + backgroundName);
    if (QFileInfo(path).isFile()) {
      if (p.DatBackground) p.FileName = backgroundName;
      switch (LoadInfoBackground(p, path)) {
        case TBackgroundResult::Drawn: break;
        case TBackgroundResult::Refused: return;  // the box tells why; the next item follows
        case TBackgroundResult::Unreadable: p.EndUnplayable(lang::TextInForce("PreviewWhyBackground").arg(backgroundName)); return;
      }
    }
  }

  p.InfoSet = timeSet.InfoSets[size_t(setIndex)];
  p.ClockPath.clear();
  p.ClockUsable = false;
  if (p.InfoSet.Analog != 0) {
    p.ClockPath = platform::FindPathNoCase(res.VideoFolder + '/' + platform::FileNamePart(timeSet.AnalogFileName));
    ReadClockHeader(p);
  }
  render::TBoardFonts& fonts = p.BoardFonts();
  // The renderer refers to the settings' fonts and D-Day: each page turn draws them as they are.
  if (!p.infoFields_) p.infoFields_ = std::make_unique<render::TInfoFieldRenderer>(fonts, set.InfoFields);
  p.infoFields_->SetClock(p.clock_);
  p.ComposeInfoPicture(true);
  KeepPreviousPicture(p);
  StartInfoAreas(p);
  p.Hooks.turnPage = [&p] { return p.TurnInfoPage(); };
  p.StartTimers();
}

TStepOutcome TFormPreview::TurnInfoPage() {
  if (const auto early = StartPageTurn(*this)) return *early;
  ComposeInfoPicture(false);
  return TStepOutcome::Continue;
}

}  // namespace preview
