// The message item sources of the preview window: measurement texts (kinds 25 to 49) over their
// picture, general messages (50 to 99) from the console's normal pages, the generation-3 console
// or a server data file, and the console message (100) from the console's emergency page. Texts
// are laid out with the boards' fonts at one pixel per LED, then shown in the board's colours at
// the zoom. Pages lie side by side: the first render shows page 0 and counts the pages, and each
// page turn lays every section out again but draws only the page it brings in.
//
// Section files, data files and server data are outside input: a file that is there but cannot be
// read shows an empty section and a log line, never the text of the section before.
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

#include "appcore/TextNumbers.h"
#include "messages/ConsoleSections.h"
#include "lang/ProgramTexts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/RtfFile.h"
#include "platform/TextTrim.h"
#include "preview/BoardImage.h"
#include "preview/ItemPreview.h"
#include "preview/ui/PreviewSourceSteps.h"
#include "render/BoardFont.h"
#include "records/ServerRecord.h"
#include "render/BoardPictureFile.h"
#include "render/BoardTextWalk.h"
#include "render/PictureLoader.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"

namespace preview {

namespace {

constexpr int kEndlessRepeat = 99;
constexpr int kEndlessPasses = 65536;

// Where a message item's sections come from.
enum class TMessageMode { Measure, ConsoleSections, ConsoleV3, ServerData, GeneralV3, GeneralPages };

TMessageMode ModeOf(const TFormPreview& p, const TMessageSources& src) {
  const int kind = p.State.Kind;
  if (IsMeasureKind(kind)) return TMessageMode::Measure;
  if (kind == kindConsoleMessage) return src.entSetOpen ? TMessageMode::ConsoleV3 : TMessageMode::ConsoleSections;
  if (p.ShowFormServerCtl) return TMessageMode::ServerData;
  return src.entSetOpen ? TMessageMode::GeneralV3 : TMessageMode::GeneralPages;
}

bool SingleSection(TMessageMode mode) { return mode != TMessageMode::ConsoleSections && mode != TMessageMode::GeneralPages; }
bool IsV3(TMessageMode mode) { return mode == TMessageMode::ConsoleV3 || mode == TMessageMode::GeneralV3; }
bool IsConsole(TMessageMode mode) { return mode == TMessageMode::ConsoleSections || mode == TMessageMode::ConsoleV3; }

// The board effect code of a generation-3 console's effect choice.
quint32 V3EffectCode(int index) {
  switch (index) {
    case 10: return 47;
    case 11: return 44;
    case 12: return 45;
    case 13: return 52;
    case 5: return 0;
    default: return quint32(index < 5 ? index + 133 : index);
  }
}

// A console section's repeat from its display control: "Off" none, "On" endless, entry k k - 1
// passes (bit 7, the repeat box, counts in).
int ConsoleRepeat(int displayControl) {
  if (displayControl == 0) return 0;
  if (displayControl == 1) return kEndlessRepeat;
  return displayControl - 1;
}

// A section's effect pairs in the item copy: main, split and fixed area.
struct TPair {
  quint8& group;
  quint8& direction;
  void Set(int g, int d) {
    group = quint8(g);
    direction = quint8(d);
  }
};
TPair EntryPair(TScheduleItem& it, int s) {
  if (s == 1) return {it.SplitEntryEffect, it.SplitEntryDirection};
  if (s == 2) return {it.MainMiddleEffect, it.MainMiddleDirection};
  return {it.MainEntryEffect, it.MainEntryDirection};
}
TPair ExitPair(TScheduleItem& it, int s) {
  if (s == 1) return {it.SplitExitEffect, it.SplitExitDirection};
  if (s == 2) return {it.SplitMiddleEffect, it.SplitMiddleDirection};
  return {it.MainExitEffect, it.MainExitDirection};
}

// A section's display area in the preview's state.
struct TArea {
  int& width;
  int& height;
  quint8& done;
  int& step;
  int& lastPage;
};
TArea AreaOf(TPreviewState& s, int section) {
  if (section == 1) return {s.SplitWidth, s.SplitHeight, s.SplitDone, s.SplitStep, s.SplitLastPage};
  if (section == 2) return {s.FixedWidth, s.FixedHeight, s.FixedDone, s.FixedStep, s.FixedLastPage};
  return {s.MainWidth, s.MainHeight, s.MainDone, s.MainStep, s.MainLastPage};
}

// One section as its source gives it.
struct TSectionSource {
  QString text, colours, backColours;
  int sizeIndex = 2;
  int textCode = 0;
  bool wrap = true;
  int left = 0, top = 0, right = 0, bottom = 0;
  int shown = 1;  // console: the repeat; general pages: the display value
  const TConsoleMessageParams* params = nullptr;  // where its effect names are stored
};

// A console rectangle in 4-LED units; an end of 0 is the board's edge.
void ConsoleRectangle(const TConsoleMessageParams& m, const TPreviewSettings& set, TSectionSource& out) {
  out.left = m.StartXPos * 4;
  out.top = m.StartYPos * 4;
  out.right = m.EndXPos != 0 ? m.EndXPos * 4 : set.ModuleWidth * 16;
  out.bottom = m.EndYPos != 0 ? m.EndYPos * 4 : set.ModuleHeight * 16;
}

void StoredSection(const TConsoleMessageParams& m, const TPreviewSettings& set, TSectionSource& out) {
  out.colours = TrimRight(m.Color);
  out.backColours = TrimRight(m.BGColor);
  out.sizeIndex = m.FontSize + 1;
  out.textCode = m.CodeKind;
  out.wrap = true;
  ConsoleRectangle(m, set, out);
  out.params = &m;
}

// The name behind an item name's kind name and the character after it (the name of a
// measurement picture or of a server data file).
QString AfterKindName(const QString& name, const QStringList& kindNames, int kind) {
  const int length = int(platform::UnicodeToAnsi(kindNames.value(kind)).size());
  return platform::AnsiToUnicode(platform::UnicodeToAnsi(name).mid(length + 1));
}

class TMessageBuilder {
 public:
  explicit TMessageBuilder(TFormPreview& p)
      : p_(p), s_(p.State), set_(p.Host.PreviewSettings()), res_(p.Host.PreviewResources()), src_(p.Host.MessageSources()),
        mode_(ModeOf(p, src_)) {}

  bool SetUp();
  void BuildPages(QImage& led);
  void BuildMeasureLines(QImage& led);
  void TurnPage();
  TMessageMode Mode() const { return mode_; }

 private:
  int SectionCount() const { return SingleSection(mode_) ? 1 : 3; }
  bool WholeUnicodeFont() const { return res_.FontSlots.FontKinds[2] == render::FontKindAllScripts; }
  // General pages: the page the open console shows, else the grid row's.
  int GeneralPage() const {
    return std::clamp(src_.protocolOpen ? src_.display->Protocol.PageNo2 : src_.generalSlot, 0, kConsolePages - 1);
  }
  bool ReadSection(int s, bool firstRender, TSectionSource& out);
  void ReadServerSection(TSectionSource& out);
  QString SectionFileText(const QString& path);
  void ApplyV3Effect();
  // Section s becomes the one LayoutMessageSection lays out; its bounds are kept in 4-LED units.
  void Take(int s, const TSectionSource& sec);
  void LookUpEffects(int s, const TConsoleMessageParams& m);
  void TurnEffects(int s, bool running, int& width);
  int LayoutPage(QImage& scratch, bool drawn, int page, const QRect& area);
  void Bookkeeping(int s, int lastPage, int& maxPage);
  bool LoadMeasurePicture(QImage& led);
  QString SysPath(const QString& name) const { return res_.SysFolder + '/' + name; }

  TFormPreview& p_;
  TPreviewState& s_;
  const TPreviewSettings& set_;
  const TPreviewResources& res_;
  TMessageSources src_;
  TMessageMode mode_;
};

QString TMessageBuilder::SectionFileText(const QString& path) {
  const platform::TRtfFileText file = platform::ReadRtfFileText(path);
  if (file.read.Refused()) p_.LogOnce(QFileInfo(path).fileName() + " " + res_.CannotRead + " (" + file.read.reason + ")");
  return file.text;
}

void TMessageBuilder::ApplyV3Effect() {
  const TEntInfoSettings& e = src_.display->EntInfo;
  const bool console = mode_ == TMessageMode::ConsoleV3;
  ApplyPreviewEffect(V3EffectCode(console ? e.FrameMEffect : e.FrameMEffect2), 0, {&s_.Item});
  s_.EffectGroup = qint8(s_.Item.MainEntryEffect);
  s_.EffectDirection = qint8(s_.Item.MainEntryDirection);
  s_.Speed = quint32(NumberOr(console ? e.FrameSpeed : e.FrameSpeed2, 20));
  s_.HoldSeconds = NumberOr(console ? e.FrameDelay : e.FrameDelay2, 2);
}

void TMessageBuilder::ReadServerSection(TSectionSource& out) {
  out.right = set_.ModuleWidth * 16;
  out.bottom = set_.ModuleHeight * 16;
  out.backColours = "0";
  TServerRecordSource* loader = src_.serverData;
  bool loaded = false;
  if (loader && src_.serverSign >= 0) {
    loader->Release();
    loaded = loader->LoadServerDataFile(p_.FileName, 1, s_.Kind - kindMessageFirst, src_.serverSign);
  }
  if (!loaded || !ServerRecordText(*loader, &out.text, &out.colours)) {
    // No record: one blank in red, an empty page.
    out.text = " ";
    out.colours = "1";
  }
}

bool TMessageBuilder::ReadSection(int s, bool firstRender, TSectionSource& out) {
  const TDisplaySettings& d = *src_.display;
  switch (mode_) {
    case TMessageMode::ConsoleSections: {
      const QString path = SysPath(SectionFileName(true, 0, s));
      // A section without its file is skipped; anything else at the name is read, or logged.
      if (!QFileInfo::exists(path)) return false;
      const TConsoleMessageParams& m = d.Protocol.Emergency(s);
      StoredSection(m, set_, out);
      out.text = SectionFileText(path);
      out.shown = ConsoleRepeat(m.DispControl);
      return true;
    }
    case TMessageMode::GeneralPages: {
      const int page = p_.MessageSetup.MessagePage;
      const QString path = SysPath(SectionFileName(false, page, s));
      if (!QFileInfo::exists(path)) return false;
      const TConsoleMessageParams& m = d.Protocol.Normal(page, s);
      StoredSection(m, set_, out);
      // A turn takes the text the console keeps beside the file.
      out.text = firstRender ? SectionFileText(path) : m.Data;
      out.shown = m.DispControl;
      return true;
    }
    case TMessageMode::ConsoleV3:
    case TMessageMode::GeneralV3: {
      const TEntInfoSettings& e = d.EntInfo;
      const bool console = mode_ == TMessageMode::ConsoleV3;
      out.text = console ? e.EntData : e.EntData2;
      out.colours = TrimRight(console ? e.EntColor : e.EntColor2);
      out.backColours = "0";
      out.sizeIndex = (console ? e.FontSize1 : e.FontSize21) != 0 ? 2 : 6;
      out.wrap = (console ? e.Vriable : e.Vriable2) == 1;
      out.left = (console ? e.LModuleCnt : e.LModuleCnt2) * 16;
      out.top = (console ? e.YStartNum : e.YStartNum2) * 16;
      out.right = set_.ModuleWidth * 16;
      out.bottom = set_.ModuleHeight * 16;
      out.params = &d.Protocol.Emergency(0);
      return true;
    }
    case TMessageMode::ServerData: ReadServerSection(out); return true;
    case TMessageMode::Measure: return false;
  }
  return false;
}

void TMessageBuilder::Take(int s, const TSectionSource& sec) {
  TMessageSetup& m = p_.MessageSetup;
  m.MessageText = sec.text;
  m.TextColours = sec.colours;
  m.BackColours = sec.backColours;
  m.SizeIndex = sec.sizeIndex;
  m.TextCode = sec.textCode;
  m.Wrap = sec.wrap;
  // Console sections keep their code page 949 text whatever MessageDirection says.
  m.UnitRebuilding = !IsConsole(mode_);
  p_.MsgLeft = sec.left;
  p_.MsgTop = sec.top;
  p_.MsgRight = sec.right;
  p_.MsgBottom = sec.bottom;
  s_.SectionBounds[size_t(s)] = {sec.left / 4, sec.top / 4, sec.right / 4, sec.bottom / 4};
}

void TMessageBuilder::LookUpEffects(int s, const TConsoleMessageParams& m) {
  auto index = [](const QString& name, const QStringList& table) { return FindNameIndex(name, table, int(table.size())); };
  EntryPair(s_.Item, s).Set(index(m.EntEffect, res_.EffectNames), index(m.EntDirect, res_.DirectionNames));
  ExitPair(s_.Item, s).Set(index(m.LasEffect, res_.EffectNames), index(m.LasDirect, res_.DirectionNames));
}

void TMessageBuilder::Bookkeeping(int s, int lastPage, int& maxPage) {
  TScheduleItem& it = s_.Item;
  if (EntryPair(it, s).group == eff3D) ExitPair(it, s).Set(eff3D, dirLeft);
  if (IsConsole(mode_) && lastPage > 0) AreaOf(s_, s).lastPage = lastPage;
  maxPage = std::max(maxPage, lastPage);
  const quint8 exitGroup = ExitPair(it, s).group;
  s_.BackgroundInExit[size_t(s)] = lastPage > 0 || (exitGroup != effShift && exitGroup != eff3D) ? 1 : 0;
}

bool TMessageBuilder::SetUp() {
  TMessageSetup& m = p_.MessageSetup;
  m = TMessageSetup{};
  p_.MsgLeft = p_.MsgTop = p_.MsgRight = p_.MsgBottom = 0;
  s_.MainLastPage = s_.SplitLastPage = s_.FixedLastPage = 0;
  s_.MainDone = s_.SplitDone = s_.FixedDone = 1;
  s_.SectionShown = {};
  s_.BackgroundInExit = {};
  s_.SectionBounds = {};
  if (mode_ == TMessageMode::Measure) return true;
  if (!src_.display) return false;
  m.WholeUnicodeFont = WholeUnicodeFont();
  if (mode_ == TMessageMode::GeneralPages) m.MessagePage = GeneralPage();
  if (mode_ == TMessageMode::ServerData)
    p_.FileName = NameFieldText(s_.Item.SecondFileName) + AfterKindName(p_.FileName, res_.KindNames, s_.Kind);
  const TConsoleMessageParams& first =
      s_.Kind == kindConsoleMessage ? src_.display->Protocol.Emergency(0) : src_.display->Protocol.Normal(m.MessagePage, 0);
  const int background = src_.entSetOpen ? 0 : ConsoleBackgroundNumber(first.BGImage);
  if (s_.Item.BackgroundNumber != background) {
    // The picture follows the number worked out here, not the one the record held.
    s_.Item.BackgroundNumber = background;
    s_.BGImage = QImage();
    p_.BGKind = 0;
    if (background != 0) p_.LoadBackground();
  }
  return true;
}

// The section's page in its area of scratch (only that area is taken from it).
int TMessageBuilder::LayoutPage(QImage& scratch, bool drawn, int page, const QRect& area) {
  QPainter(&scratch).fillRect(area, Qt::black);
  const int last = p_.LayoutMessageSection(scratch, drawn, page);
  if (last >= page) return last;
  // Run out of pages: the section shows its last one.
  QPainter(&scratch).fillRect(area, Qt::black);
  p_.LayoutMessageSection(scratch, drawn, last);
  return last;
}

void TMessageBuilder::BuildPages(QImage& led) {
  TScheduleItem& it = s_.Item;
  const int z = s_.Zoom;
  p_.Paint.fill(Qt::black);
  if (!IsConsole(mode_)) it.FormKind = 1;
  int maxPage = 0;
  for (int s = 0; s < SectionCount(); ++s) {
    TSectionSource sec;
    if (!ReadSection(s, true, sec)) continue;
    if (IsV3(mode_)) ApplyV3Effect();
    if (mode_ == TMessageMode::ConsoleSections && quint32(sec.shown) > quint32(it.RepeatCount)) it.RepeatCount = sec.shown;
    if (SingleSection(mode_)) sec.shown = 1;
    s_.SectionShown[size_t(s)] = sec.shown;
    Take(s, sec);
    TArea area = AreaOf(s_, s);
    if (sec.params && (IsConsole(mode_) || mode_ == TMessageMode::GeneralPages)) {
      LookUpEffects(s, *sec.params);
      it.FormKind = s + 1;
      area.width = (sec.right - sec.left) * z;
      area.height = (sec.bottom - sec.top) * z;
    }
    if (mode_ == TMessageMode::GeneralPages && EntryPair(it, s).group == eff3D) {
      ExitPair(it, s).Set(EntryPair(it, s).group, EntryPair(it, s).direction);
      s_.ThreeDMargin = ThreeDMarginFor(area.width / z);
      area.width += s_.ThreeDMargin * z;
    }
    if (sec.shown != 0) area.done = 0;
    const int last = p_.LayoutMessageSection(led, sec.shown != 0, 0);
    Bookkeeping(s, last, maxPage);
  }
  if (IsConsole(mode_)) {
    s_.EffectGroup = qint8(it.MainEntryEffect);
    s_.EffectDirection = qint8(it.MainEntryDirection);
    const int passes = it.RepeatCount;  // a packed field: read once, by value
    p_.Host.PreviewRepeatCount() = passes == kEndlessRepeat ? kEndlessPasses : passes;
  } else {
    // The generation-3 message records stay the main window's: the preview frees none of them.
    s_.SplitSize = src_.display->EntInfo.LModuleCnt2;
    s_.SplitKind = it.FormKind;
  }
  it.PageCount = maxPage + 1;
}

void TMessageBuilder::TurnEffects(int s, bool running, int& width) {
  TScheduleItem& it = s_.Item;
  TPair inForce = EntryPair(it, s);
  const int margin = ThreeDMarginFor(width);
  if (running && inForce.group == effShift) {
    const quint8 d = inForce.direction;
    inForce.direction = d == dirRight ? 36 : d == dirUp ? 37 : d == dirDown ? 38 : 35;
    if (s == 0) ExitPair(it, 0).Set(inForce.group, inForce.direction);
  } else if (running && inForce.group == eff3D) {
    s_.ThreeDMargin = margin;
    width += margin;
    if (s == 0) ExitPair(it, 0).Set(eff3D, dirLeft);
    else inForce.Set(eff3D, dirLeft);
  } else if (!running && it.MainEntryEffect == eff3D) {
    s_.ThreeDMargin = margin;
    width += margin / 2;
    if (s == 0 || !IsConsole(mode_)) ExitPair(it, s).Set(eff3D, dirLeft);
    else inForce.Set(eff3D, dirLeft);
  }
  if (s == 0) {
    s_.EffectGroup = qint8(it.MainExitEffect);
    s_.EffectDirection = qint8(it.MainExitDirection);
  }
}

void TMessageBuilder::TurnPage() {
  const int z = s_.Zoom;
  const int pageW = p_.Paint.width() / z, pageH = p_.Paint.height() / z;
  // The turn's pictures are the window's, kept from turn to turn (7.8 MB each on the largest
  // board): the page is black but for the sections, each laid out in its area of the scratch.
  QImage& work = p_.PageWork;
  QImage& scratch = p_.PageScratch;
  for (QImage* picture : {&work, &scratch})
    if (picture->size() != QSize(std::max(pageW, 1), std::max(pageH, 1)) || picture->format() != QImage::Format_RGB32)
      *picture = QImage(std::max(pageW, 1), std::max(pageH, 1), QImage::Format_RGB32);
  work.fill(Qt::black);
  if (src_.display) {
    p_.MessageSetup.WholeUnicodeFont = WholeUnicodeFont();
    p_.MsgLeft = p_.MsgTop = p_.MsgRight = p_.MsgBottom = 0;
    if (mode_ == TMessageMode::GeneralPages) p_.MessageSetup.MessagePage = GeneralPage();
    for (int s = 0; s < SectionCount(); ++s) {
      TSectionSource sec;
      if (!ReadSection(s, false, sec)) continue;
      if (IsV3(mode_)) ApplyV3Effect();
      if (SingleSection(mode_)) sec.shown = 1;
      Take(s, sec);
      TArea area = AreaOf(s_, s);
      area.width = sec.right - sec.left;
      area.height = sec.bottom - sec.top;
      const QRect rect(sec.left, sec.top, sec.right - sec.left, sec.bottom - sec.top);
      const int last = LayoutPage(scratch, sec.shown != 0, s_.PageIndex, rect);
      const bool running = last >= s_.PageIndex;
      TurnEffects(s, running, area.width);
      QPainter(&work).drawImage(rect.topLeft(), scratch, rect);
      if (running) {
        area.done = 0;
        area.step = 1;
      }
    }
  }
  if (set_.ProgramType == 24 && z == 1 && pageW > 0 && pageH > 0 && pageW % 16 == 0 && pageH % 16 == 0) {
    // A 24-bit board at zoom 1 shows the page as it is: it becomes the source picture, whose
    // memory the next turn takes.
    std::swap(work, p_.SourcePicture);
    return;
  }
  BoardLook(work, pageW / 16, pageH / 16, set_.ProgramType, z, p_.SourcePicture);
}

bool TMessageBuilder::LoadMeasurePicture(QImage& led) {
  const QString name = AfterKindName(p_.FileName, res_.KindNames, s_.Kind);
  const QString path = platform::FindPathNoCase(res_.ImageFolder + '/' + name);
  if (name.isEmpty() || !QFileInfo(path).isFile()) return true;  // no picture: black
  if (QFileInfo(path).suffix().compare("dat", Qt::CaseInsensitive) != 0) {
    QImage picture;
    if (render::LoadPicture(path, picture)) QPainter(&led).drawImage(QPoint(0, 0), picture);
    return true;  // a picture that does not load leaves the page black
  }
  p_.FileName = name;
  render::TFirstPages pages;
  QString error;
  if (!render::ReadFirstPages(path, pages, &error)) {
    p_.RefuseItem(CannotReadText(res_, name, error));
    return false;
  }
  if (pages.layout.BoardWidth > set_.ModuleWidth || pages.layout.BoardHeight > set_.ModuleHeight) {
    p_.RefuseItem(PageTooLargeText(res_, name));
    return false;
  }
  if (DepthMismatch(pages.depth, set_.ProgramType)) {
    p_.RefuseItem(OtherDepthText(res_, name, pages.depth, set_.ProgramType));
    return false;
  }
  s_.SplitKind = pages.layout.FormKind;
  s_.SplitSize = pages.layout.SplitSize;
  render::PaintFirstPages(led, pages, 1, set_.FlagRedGrnReverse);
  return true;
}

void TMessageBuilder::BuildMeasureLines(QImage& led) {
  if (!LoadMeasurePicture(led)) return;
  const int info = s_.Kind - kindMeasureFirst;
  if (src_.display && info < int(src_.display->MeasureInfos.size())) {
    TMeasureInfo& m = src_.display->MeasureInfos[size_t(info)];
    RefreshMeasureTexts(m, res_.SysFolder, src_.target ? src_.target->Index() : -1);
    render::TGlyphWalkOptions o;
    o.palette = ColourCodePalette(set_.ProgramType);
    o.measureCells = true;
    o.halfWidthWindowsFont = set_.InfoFields.FontCheck1;
    o.halfWidthFace = set_.InfoFields.FontName11;
    o.fullWidthWindowsFont = set_.InfoFields.FontCheck2;
    o.fullWidthFace = set_.InfoFields.FontName12;
    DrawMeasureInfo(led, m, p_.BoardFonts(), o);
  }
  s_.Item.PageCount = 1;
  s_.Item.FormKind = 0;
  s_.MainDone = 0;
}

// The common finish: the composed page in the board's colours, the areas' counters of a fresh
// item, one frame at once and the timers.
void FinishMessageItem(TFormPreview& p, const QImage& led) {
  TPreviewState& s = p.State;
  const int z = s.Zoom;
  BoardLook(led, led.width() / 16, led.height() / 16, p.Host.PreviewSettings().ProgramType, z, p.SourcePicture);
  KeepPreviousPicture(p);
  ResetMainCounters(s);  // the done flags are the sections' own
  const TScheduleItem& it = s.Item;
  if (IsMeasureKind(s.Kind)) {
    s.SplitWidth = s.MainWidth + (s.EffectGroup == eff3D && quint32(it.PageCount) <= 1 ? s.ThreeDMargin * z : 0);
    s.SplitHeight = s.MainHeight;
  }
  if (quint32(it.FormKind) >= 2) {
    s.SplitStep = 0;
    s.SplitBounceCount = 0;
    s.SplitBounceBack = false;
  }
  if (it.FormKind == 3) {
    s.FixedStep = 0;
    s.FixedBounceCount = 0;
    s.FixedBounceBack = false;
  }
  KeepDoneAtStart(s);
  if (!IsMeasureKind(s.Kind)) p.Hooks.turnPage = [&p] { return p.TurnMessagePage(); };
  p.StartTimers();
}

// target <- a copy of source, in target's memory when it has the size and is its own.
void CopyPicture(const QImage& source, QImage& target) {
  if (target.size() != source.size() || target.format() != source.format() || !target.isDetached()) {
    target = source.copy();
    return;
  }
  for (int y = 0; y < source.height(); ++y)
    std::memcpy(target.scanLine(y), source.constScanLine(y), static_cast<size_t>(source.bytesPerLine()));
}

}  // namespace

int TFormPreview::LayoutMessageSection(QImage& target, bool drawn, int onlyPage) {
  if (!drawn) return 0;
  const TPreviewSettings& set = Host.PreviewSettings();
  const TMessageSetup& m = MessageSetup;
  TTextRecordSection section;
  section.text = m.MessageText;
  section.textCode = m.TextCode;
  TTextRecordOptions options;
  options.messageDirection = m.UnitRebuilding ? set.MessageDirection : 0;
  options.previewEscapes = true;
  render::TBoardTextLine line;
  TextRecordTextBytes(section, options, &line.Codes, &line.CodeFlags);
  line.CodeCount = int(line.Codes.size());
  line.TextColors = m.TextColours;
  line.BackColors = m.BackColours;
  line.SizeIndex = m.SizeIndex;
  line.OriginX = MsgLeft;
  line.OriginY = MsgTop;
  line.RightEdge = MsgRight;
  line.BottomEdge = MsgBottom;
  line.WrapInBox = m.Wrap ? 1 : 0;
  line.TextCode = m.TextCode;
  line.Shown = 1;
  line.WholeUnicodeFont = m.WholeUnicodeFont;
  render::TGlyphWalkOptions o;
  o.pageWidth = set.ModuleWidth * 16;
  o.palette = ColourCodePalette(set.ProgramType);
  o.textColourWithoutDigit = 0;  // an empty colour text is black
  o.backColourWithoutDigit = 0;
  o.halfWidthWindowsFont = set.InfoFields.FontCheck1;
  o.halfWidthFace = set.InfoFields.FontName11;
  o.fullWidthWindowsFont = set.InfoFields.FontCheck2;
  o.fullWidthFace = set.InfoFields.FontName12;
  o.onlyPage = onlyPage;
  return render::WalkBoardTextLine(target, line, BoardFonts(), o);
}

void TFormPreview::PrepareMessageItem(TFormPreview& p, bool start) {
  if (!start) {
    // Every path frees what the start made.
    ReleaseItem(p);
    p.BGFile.Close();
    p.MessageSetup = TMessageSetup{};
    return;
  }
  StartOnBlack(p);
  TMessageBuilder builder(p);
  if (!builder.SetUp()) {
    p.EndUnplayable(lang::TextInForce("PreviewWhyNoMessageSettings"));
    return;
  }
  QImage led = BlackImage(p.Paint.width() / p.State.Zoom, p.Paint.height() / p.State.Zoom);
  if (builder.Mode() == TMessageMode::Measure) {
    builder.BuildMeasureLines(led);
    if (p.State.MainDone) return;  // refused: its box told why, and the next item is on its way
  } else {
    builder.BuildPages(led);
  }
  FinishMessageItem(p, led);
}

TStepOutcome TFormPreview::TurnMessagePage() {
  TPreviewState& s = State;
  // A console message holds every page once it is in, the last one too, as the board does; the
  // first page's hold is the one before the exit phase.
  const bool console = s.Kind == kindConsoleMessage;
  if (console && s.ExitStarted && pageHold_ == TPageHold::None) return TStepOutcome::HoldPage;
  if (s.PageIndex >= int(quint32(s.Item.PageCount))) {
    s.MainStep = 1;
    return TStepOutcome::PhaseEnd;
  }
  if (!s.ExitStarted) {
    s.ExitStarted = 1;  // the first page is held; the next tick after the hold turns it
    pageHold_ = TPageHold::Done;
    return TStepOutcome::HoldFirst;
  }
  pageHold_ = TPageHold::None;
  // The pages on show move down a place; their pictures keep their memory from turn to turn.
  if (s.PageIndex > 1) std::swap(s.SrcPImage2, s.SrcPImage);
  CopyPicture(SourcePicture, s.SrcPImage);
  s.PagesFlag = 0;
  TMessageBuilder(*this).TurnPage();
  return TStepOutcome::Continue;
}

}  // namespace preview
