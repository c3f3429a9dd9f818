/*
 * Takes a schedule item from its record to its last frame. LoadItemRecord keeps a copy of the
 * record, StartItem works out board size, effects and speed from it and calls the source
 * registered for the kind, and ImageTimer then steps frames until an outcome hands over to
 * DisplayTimer. That timer's handler goes by State.Phase: after the entry it switches to the exit,
 * after the exit it reports to the host or arms RePlayTimer for another pass. State is shared with
 * the frame step and the item sources, so the order in which StartItem fills it matters.
 */
#include "preview/ui/FormPreview.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "appcore/ui/CaptionFit.h"
#include "lang/ProgramTexts.h"
#include "preview/effects/EffectRenderer.h"
#include "preview/ui/FormMovie.h"
#include "preview/effects/StepLimits.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleItem.h"

namespace preview {

namespace {

// One run of board codes that share an effect group. The direction is picked by code - first, so
// code 19 in the row 18 to 23 takes index 1, direction 6. A row can span at most eight codes, and
// directions left out of a row are 0.
struct TEffectRow {
  int first, last, group;
  std::array<qint8, 8> directions;
};
// The preview's own reading of the board codes.
const TEffectRow kEffectRows[] = {
    {1, 5, effStop, {0, 1, 1, 3, 4}},
    {6, 11, effShift, {5, 6, 7, 8, 5, 10}},
    {12, 17, effWipe, {5, 6, 7, 8, 7, 8}},
    {18, 23, effBlind, {5, 6, 7, 8, 7, 8}},
    {24, 29, effCurtain, {16, 17, 18, 19, 16, 18}},
    {30, 34, effZoomOut, {5, 6, 7, 8, 9}},
    {35, 39, effZoomIn, {5, 6, 7, 8, 14}},
    {40, 43, effRotate, {22, 23, 24, 25}},
    {44, 48, effBlinkBackground, {26, 27, 28, 29, 30}},
    {49, 53, effBlinkText, {26, 27, 28, 29, 30}},
    {112, 119, effTest, {6, 7, 9, 5, 8, 14, 12, 13}},
};

// Kinds 25 to 49 have the same item source as these but count as ordinary items when the exit
// effect is chosen.
bool IsMessageKind(int kind) { return kind >= 50 && kind <= 100; }

// A group of 0xFF means no effect; its direction is then meaningless and is cleared with it.
void PairOrNone(quint8& group, quint8& direction) {
  if (group == 0xFF) group = direction = 0;
}

}  // namespace

QString CannotReadText(const TPreviewResources& r, const QString& fileName, const QString& why) {
  return "\r\n" + fileName + " " + r.CannotRead + "\r\n" + why + "\r\n";
}
QString OtherDepthText(const TPreviewResources& r, const QString& fileName, int fileDepth, int boardDepth) {
  const QString why = lang::TextInForce("PreviewBoxOtherFamily").arg(fileName).arg(fileDepth).arg(boardDepth);
  return "\r\n" + r.OtherDepth + "\r\n" + why + "\r\n\r\n" + r.RemoveFromList + "\r\n";
}
QString PageTooLargeText(const TPreviewResources& r, const QString& fileName) {
  return "\r\n" + fileName + "\r\n\r\n" + r.PageTooLarge + "\r\n";
}

// The result is in milliseconds. Speed 40 with effectSpeed 3 gives 10 * 2 + 12 = 32, and 10 * 4 +
// 12 = 52 for random dots. The division comes first, so speeds 40 to 43 give the same interval.
// Kind 4 takes ten times its speed, and speed 0 means 10 ms for every kind.
int FrameIntervalOf(int kind, quint32 speed, int effectGroup, int effectSpeed) {
  if (kind == 4) return speed == 0 ? 10 : int(speed * 10u);
  if (speed == 0) return 10;
  const quint32 factor = quint32(effectGroup == kGroupRandomDots ? effectSpeed + 1 : effectSpeed - 1);
  return int((speed / 4u) * factor + 12u);
}

// Class 64 with number 3 gives kind 53, class 16 with number 1 gives kind 21; other classes leave
// the item's own kind.
qint8 OverriddenKind(qint8 kind, quint8 textClass, quint8 number) {
  switch (textClass) {
    case 64: return qint8(quint8(50 + number));
    case 16: return qint8(quint8(20 + number));
    case 32: return qint8(quint8(25 + number));
    default: return kind;
  }
}

TFormPreview::TFormPreview(TPreviewHost& host, QWidget* parent) : QWidget(parent), Host(host) {
  setWindowTitle("FormPreview");
  setAutoFillBackground(false);
  // The timers repeat by themselves, so a handler that must run once stops its timer first.
  for (QTimer* t : {&ImageTimer, &DisplayTimer, &RePlayTimer, &BGImageTimer}) {
    t->setTimerType(Qt::PreciseTimer);
    t->setSingleShot(false);
  }
  RePlayTimer.setInterval(10);
  connect(&ImageTimer, &QTimer::timeout, this, [this] { ImageTimerTimer(); });
  connect(&DisplayTimer, &QTimer::timeout, this, [this] { DisplayTimerTimer(); });
  connect(&RePlayTimer, &QTimer::timeout, this, [this] { RePlayTimerTimer(); });
  connect(&BGImageTimer, &QTimer::timeout, this, [this] { BGImageTimerTimer(); });
  BGImageTimer.setInterval(1000);
  // Set once for the window's life: later items assign a new picture to the same State.BGImage,
  // whose address does not change.
  canvas_.SetBackground(&State.BGImage);
  seedSource_ = [] { return quint32(QDateTime::currentSecsSinceEpoch()); };
  SetSource(0, 2, &TFormPreview::PrepareTextItem);
  SetSource(3, 3, &TFormPreview::PrepareImageItem);
  SetSource(5, 19, &TFormPreview::PrepareImageItem);
  SetSource(4, 4, &TFormPreview::PrepareVideoItem);
  SetSource(20, 24, &TFormPreview::PrepareClockItem);
  SetSource(25, 100, &TFormPreview::PrepareMessageItem);
  Paint = QImage(16, 16, QImage::Format_RGB32);
  Paint.fill(Qt::black);
}

TFormPreview::~TFormPreview() {
  StopTimers();
  FreeMovie();
}

bool TFormPreview::StopMovie() {
  if (MovieForm) MovieForm->Stop();
  return true;
}

void TFormPreview::FollowMovieWindow() {
  // The movie window is a top-level window placed in screen coordinates, so it does not move with
  // its parent and has to be put over the board picture again.
  if (MovieForm) MovieForm->move(mapToGlobal(BoardOrigin()));
}

QSize TFormPreview::WindowSizeFor(const QSize& board) const {
  if (!isWindow()) return board;
  return {std::max(board.width(), WindowCaptionRoom(*this, windowTitle())), board.height()};
}

// A 400 pixel wide window with a 192 pixel picture gives x = 104; a window narrower than the
// picture gives 0.
QPoint TFormPreview::BoardOrigin() const { return {std::max(width() - Paint.width(), 0) / 2, 0}; }

void TFormPreview::FreeMovie() {
  if (!MovieForm) return;
  MovieForm->Stop();
  MovieForm->hide();
  // release() clears MovieForm at once, so DisplayTimerTimer no longer takes its clip branch while
  // the deletion is pending. The movie window is also a child of this one and goes with it if this
  // window is destroyed first.
  MovieForm.release()->deleteLater();  // its own timer event may be on the way out
}

void TFormPreview::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowMovieWindow();
}

// Later calls replace earlier ones for the same kind. The table takes kinds up to 255, but
// SourceOf looks up only 0 to 100.
void TFormPreview::SetSource(int kindFrom, int kindTo, TItemSource source) {
  for (int k = std::max(kindFrom, 0); k <= std::min(kindTo, 255); ++k) sources_[size_t(k)] = source;
}

TFormPreview::TItemSource* TFormPreview::SourceOf(int kind) {
  if (kind < 0 || kind > 100) return nullptr;
  TItemSource& s = sources_[size_t(kind)];
  return s ? &s : nullptr;
}

// The item is copied because playing it changes the copy: random effects are replaced by drawn
// ones, and SwitchToExit writes exit effects over the split entry fields. Load the record again
// before another pass, or that pass would start with the exit's values.
void TFormPreview::LoadItemRecord(quint8 showFormServerCtl, const TScheduleItem& item) {
  State.Item = item;
  ItemLoaded = true;
  ShowFormServerCtl = showFormServerCtl;
}

// A code outside the table, such as 60, leaves group and direction at 0.
void TFormPreview::MapEffectCode(quint8 code) {
  State.EffectGroup = 0;
  State.EffectDirection = 0;
  for (const TEffectRow& row : kEffectRows) {
    if (code < row.first || code > row.last) continue;
    State.EffectGroup = qint8(row.group);
    qint8 d = row.directions[size_t(code - row.first)];
    // Two-colour boards have no blue: their blue blinks show red.
    if (d == dirBlue && Host.PreviewSettings().ProgramType == 2) d = dirRed;
    State.EffectDirection = d;
    return;
  }
}

int TFormPreview::RandomBelow(int n) {
  if (n == 0) return 0;
  // The product wraps at 32 bits by design, and the result uses bits 16 to 30. Seed 1 gives 16838,
  // so RandomBelow(52) returns 42; the same seed repeats the same series.
  random_ = random_ * 1103515245u + 12345u;
  const int v = int((random_ >> 16) & 0x7FFF);
  return v % n;  // the remainder keeps the dividend's sign: a negative n gives 0 .. |n| - 1
}

// Draws codes 1 to 52 for the effects marked random. MapEffectCode leaves each result in State,
// which serves as scratch here, so StartItem must set the effect in State afterwards. The order of
// the calls decides which draw each effect gets from a given seed.
void TFormPreview::ReplaceRandomEffects(bool smallBoard) {
  TScheduleItem& it = State.Item;
  auto replace = [this](quint8& group, quint8& direction, bool exit) {
    if (group != effRandom) return;
    MapEffectCode(quint8(RandomBelow(52) + 1));
    group = quint8(State.EffectGroup);
    direction = quint8(State.EffectDirection);
    if (exit && group == effShift && direction == dirUpDown) direction = dirUp;
  };
  if (smallBoard) {
    if (it.SplitEntryEffect != effRandom) return;
    random_ = seedSource_();
    replace(it.SplitEntryEffect, it.SplitEntryDirection, false);
    return;
  }
  random_ = seedSource_();
  replace(it.SplitEntryEffect, it.SplitEntryDirection, false);
  replace(it.MainExitEffect, it.MainExitDirection, true);
  replace(it.SplitExitEffect, it.SplitExitDirection, true);
  replace(it.MainEntryEffect, it.MainEntryDirection, false);
}

// Fills one row value for each of 2 * ModuleWidth columns. With 6 x 2 modules the range is 2 * (2
// - 4) = -4, which RandomBelow turns into 0 to 3: the first 4 of the 12 columns differ and the
// other 8 may repeat. Without the limit on distinct values the search for an unused one would
// never end.
void TFormPreview::BuildRandomDots() {
  const TPreviewSettings& set = Host.PreviewSettings();
  const int n = std::max(2 * set.ModuleWidth, 0);
  const int range = 2 * (set.ModuleHeight - 4);
  const int distinct = std::abs(range) == 0 ? 1 : std::abs(range);
  State.DotRows.assign(size_t(n), 0);
  State.DotStates.assign(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    int v = RandomBelow(range);
    // Distinct while the range has values left; past that any value is taken (the range can
    // hold fewer values than the table has columns).
    if (i < distinct) {
      while (std::find(State.DotRows.begin(), State.DotRows.begin() + i, v) != State.DotRows.begin() + i)
        v = RandomBelow(range);
    }
    State.DotRows[size_t(i)] = v;
    LastRandom = v;
  }
}

void TFormPreview::StartItem(bool start, quint8 boardSelector, int runMode) {
  if (!ItemLoaded) return;
  const TPreviewSettings& set = Host.PreviewSettings();
  TScheduleItem& it = State.Item;
  RunMode = runMode;
  pageHold_ = TPageHold::None;
  State.SplitKind = 0;
  State.Zoom = std::max<int>(set.PreviewZoom, 1);
  State.Phase = 0;
  ClockFromPageFile = false;
  MoviePlaying = false;
  State.ModuleWidth = set.ModuleWidth;
  State.ModuleHeight = set.ModuleHeight;
  State.ProgramType = set.ProgramType;
  // A board following its own show reports the text class it plays; only the board view's
  // items take it (a preview of the grid plays the row as it is).
  if (runMode == 2) {
    const std::array<quint8, 11> status = Host.BoardShowStatus();
    it.Kind = OverriddenKind(it.Kind, status[2], status[3]);
  }

  const int z = State.Zoom;
  int wm = set.ModuleWidth, hm = set.ModuleHeight;
  // The second line's board is chosen by kind and selector together: kind 1 with selector 0 uses
  // the middle board, second kind 2 with any other selector the small one. All other items use the
  // main board's size.
  const bool middle = it.Kind == 1 && boardSelector == 0;
  const bool small = !middle && it.SecondKind == 2 && boardSelector != 0;
  if (middle) {
    wm = set.MidBoardWidth;
    hm = set.MidBoardHeight;
  } else if (small) {
    wm = set.SmlBoardWidth;
    hm = set.SmlBoardHeight;
  }
  // A module is 16 LEDs a side, so 6 x 2 modules at zoom 2 make 192 x 64 pixels.
  const QSize box(std::max(wm, 0) * 16 * z, std::max(hm, 0) * 16 * z);
  if (Paint.size() != box) {
    Paint = QImage(box, QImage::Format_RGB32);
    Paint.fill(Qt::black);
  }
  setFixedSize(WindowSizeFor(box));
  State.Kind = small ? it.SecondKind : it.Kind;
  State.Speed = quint32(small ? it.MainExtra : it.Speed);
  State.HoldSeconds = small ? it.SplitHoldTime : it.HoldTime;
  FileName = NameFieldText(small ? it.SecondFileName : it.FileName);
  if (start && !middle && !small) {
    for (QImage* img : {&State.SrcPImage, &State.SrcPImage2}) {
      *img = QImage(box, QImage::Format_RGB32);
      img->fill(Qt::black);
    }
  }
  // This has to run before the effect is read from the item below, and it overwrites State's group
  // and direction on the way.
  if (start) ReplaceRandomEffects(small);
  State.EffectGroup = qint8(small ? it.SplitEntryEffect : it.MainEntryEffect);
  State.EffectDirection = qint8(small ? it.SplitEntryDirection : it.MainEntryDirection);
  if (FileName.compare("dummy", Qt::CaseInsensitive) == 0) {
    // An empty grid row: nothing to play, so the schedule goes on after a moment.
    if (start) EndUnplayable(lang::TextInForce("PreviewWhyEmptyRow"));
    return;
  }
  // Needs the group set just above, as random dots are timed differently.
  FrameInterval = FrameIntervalOf(State.Kind, State.Speed, State.EffectGroup, set.EffectSpeed);
  if (State.EffectGroup == kGroupRandomDots) BuildRandomDots();
  BGImageTimer.stop();
  if (start) State.BGImage = QImage();
  if (it.BackgroundNumber != 0 && start) LoadBackground();
  State.ThreeDMargin = 0;
  // Six modules give 96 + 72 = 168, four give 64 + 64 = 128.
  if (State.EffectGroup == eff3D) State.ThreeDMargin = set.ModuleWidth * 16 + (set.ModuleWidth >= 5 ? 72 : 64);
  // Clears the page-turn work of the previous kind before the new source sets its own.
  Hooks = {};
  // With a source found, a stop is passed on to it, and apart from BGImageTimer the timers are
  // left to it; only a kind without a source has them stopped here.
  if (TItemSource* source = SourceOf(State.Kind)) {
    (*source)(*this, start);
  } else if (start) {
    EndUnplayable(lang::TextInForce("PreviewWhyKind").arg(int(State.Kind)));
  } else {
    StopTimers();
  }
}

void TFormPreview::LogOnce(const QString& line) {
  if (logged_.contains(line)) return;
  logged_.insert(line);
  Host.LogLine(line);
}

void TFormPreview::EndUnplayable(const QString& why) {
  LogOnce(lang::TextInForce("PreviewUnplayable").arg(Host.ItemName(FileName), why));
  SkipItem();
}

void TFormPreview::RefuseItem(const QString& boxText) {
  // The log line carries the time of the refusal; the box may then wait for the operator, in
  // front of this window, and the next item must not start under it.
  const QString said = boxText.simplified();
  // simplified() folds the box's line breaks into spaces to make one log line, and the file name
  // is put in front when the text does not hold it.
  LogOnce(said.contains(FileName) ? said : FileName + " : " + said);
  if (!refusalsShown_.contains(FileName + boxText)) {
    // Noted before the box opens, so the same refusal arriving while the box waits does not open a
    // second one.
    refusalsShown_.insert(FileName + boxText);
    Host.ShowRefusal(boxText, this);
  }
  SkipItem();
}

void TFormPreview::SkipItem() {
  ImageTimer.stop();
  // A phase other than 0 makes DisplayTimerTimer pass over the exit effect and go straight to
  // repeating or ending the item.
  State.Phase = 1;
  DisplayTimer.setInterval(10);
  DisplayTimer.start();
}

void TFormPreview::StopTimers() {
  ImageTimer.stop();
  DisplayTimer.stop();
  RePlayTimer.stop();
  BGImageTimer.stop();
}

int TFormPreview::HoldInterval() const { return State.HoldSeconds == 0 ? 10 : State.HoldSeconds * 1000; }

// The hold interval is set after the first frame, so it replaces whatever ApplyOutcome armed
// during that frame. A picture complete at once goes directly into its hold.
void TFormPreview::StartTimers() {
  const bool again = StepFrame();
  DisplayTimer.stop();
  DisplayTimer.setInterval(HoldInterval());
  ImageTimer.setInterval(std::max(FrameInterval, 1));
  if (again) ImageTimer.start();
  else DisplayTimer.start();
}

bool TFormPreview::StepFrame() {
  // Set again for each frame because StartItem empties Hooks. Step and offset are kept unzoomed
  // and scaled here: a MainStep of 5 at zoom 2 is drawn as 10 pixels.
  Hooks.render = [this] {
    canvas_.SetPictures(&SourcePicture, &State.SrcPImage, &State.SrcPImage2, &Paint);
    RenderEffectFrame(State, canvas_, State.MainWidth, State.MainHeight, State.MainStep * State.Zoom,
                      State.MainOffset * State.Zoom);
  };
  State.SourceDC = &SourcePicture;
  State.TargetDC = &Paint;
  // The qualifier is needed, as the member of the same name hides the free function.
  const TStepOutcome outcome = preview::StepFrame(State, Hooks);
  update();
  if (outcome == TStepOutcome::Continue) return true;
  ApplyOutcome(outcome);
  return false;
}

void TFormPreview::ApplyOutcome(TStepOutcome outcome) {
  switch (outcome) {
    case TStepOutcome::Continue: ImageTimer.start(); return;
    case TStepOutcome::PhaseEnd:
    case TStepOutcome::HoldFirst:
      // In phase 0 the interval stays at the item's hold time; after the exit there is nothing
      // left to hold, so the end follows in 10 ms.
      if (State.Phase != 0) DisplayTimer.setInterval(10);
      ImageTimer.stop();
      if (outcome == TStepOutcome::PhaseEnd && State.Item.BackgroundNumber != 0) BGImageTimer.start();
      DisplayTimer.start();
      return;
    case TStepOutcome::TestEnd:
      DisplayTimer.setInterval(10);
      DisplayTimer.start();
      return;
    case TStepOutcome::HoldPage:
      pageHold_ = TPageHold::Running;
      ImageTimer.stop();
      DisplayTimer.setInterval(HoldInterval());
      DisplayTimer.start();
      return;
    case TStepOutcome::Stopped:
      ImageTimer.stop();
      DisplayTimer.stop();
      return;
  }
}

void TFormPreview::ImageTimerTimer() {
  // Stopped while the frame is drawn and started again after it, so the interval counts from the
  // end of the drawing and slow frames do not pile up.
  ImageTimer.stop();
  if (StepFrame()) ImageTimer.start(std::max(FrameInterval, 1));
}

void TFormPreview::SwitchToExit() {
  TPreviewState& s = State;
  TScheduleItem& it = s.Item;
  // The progress marks go back to their starting values so that the exit runs from its beginning.
  s.MainDone = s.MainDoneAtStart;
  s.SplitDone = s.SplitDoneAtStart;
  s.FixedDone = s.FixedDoneAtStart;
  auto take = [&s](quint8 g, quint8 d) {
    if (g == 0xFF) g = d = 0;
    s.EffectGroup = qint8(g);
    s.EffectDirection = qint8(d);
  };
  // Several pages leave by a push to the left, except messages, which keep their own exit effect.
  // The unsigned cast makes a negative page count fall in this branch too.
  if (quint32(it.PageCount) >= 2) {
    if (IsMessageKind(s.Kind)) take(it.MainExitEffect, it.MainExitDirection);
    else take(effShift, quint8(dirPushLeft));
  } else if ((s.Kind == 0 || s.Kind == 3) && s.MainSourceHeight > s.MainHeight && it.FormKind == 0) {
    s.MainStep = 1;
    take(it.MainExitEffect, it.MainExitDirection);
  } else if (s.SplitKind != 0) {
    take(it.SplitExitEffect, it.SplitExitDirection);
  } else {
    take(it.MainExitEffect, it.MainExitDirection);
  }
  // Cleared before the copy below, so the split entry fields never receive 0xFF from the main
  // exit.
  PairOrNone(it.MainExitEffect, it.MainExitDirection);
  it.SplitEntryEffect = it.MainExitEffect;
  it.SplitEntryDirection = it.MainExitDirection;
  bool holdAgain = false;
  if (IsMessageKind(s.Kind)) {
    if (quint32(it.PageCount) <= 1) take(it.MainExitEffect, it.MainExitDirection);
    quint8 g = it.SplitExitEffect, d = it.SplitExitDirection;
    PairOrNone(g, d);
    it.SplitEntryEffect = g;
    it.SplitEntryDirection = d;
    g = it.FixedExitEffect(), d = it.FixedExitDirection();
    PairOrNone(g, d);
    it.SetFixedEntry(g, d);
    // Only a section with a 3D exit and no further page grows, by half its margin: a margin of 168
    // adds 84 to the width.
    auto widen = [&s](quint8 exitGroup, int lastPage, int& width) {
      if (exitGroup != eff3D || lastPage > 0) return;
      s.ThreeDMargin = ThreeDMarginFor(width);
      width += s.ThreeDMargin / 2;
    };
    widen(it.MainExitEffect, s.MainLastPage, s.MainWidth);
    widen(it.SplitExitEffect, s.SplitLastPage, s.SplitWidth);
    widen(it.FixedExitEffect(), s.FixedLastPage, s.FixedWidth);
  } else if (it.MainEntryEffect == eff3D) {
    // Replaces the effect chosen above: an ordinary item that entered in 3D also leaves in 3D, to
    // the left.
    s.EffectGroup = eff3D;
    s.EffectDirection = dirLeft;
    // A one-page 3D item holds once more and ends without an exit effect.
    holdAgain = quint32(it.PageCount) <= 1;
  }
  // Set before either timer starts, so the next DisplayTimer tick ends the item and does not come
  // back here.
  s.Phase = 2;
  s.ExitStarted = 1;
  s.SrcPImage = SourcePicture.copy();
  if (holdAgain) DisplayTimer.start();
  else ImageTimer.start(std::max(FrameInterval, 1));
}

void TFormPreview::DisplayTimerTimer() {
  DisplayTimer.stop();
  const int lParam = RunMode == 2 ? 2 : 0;
  if (MovieForm) {
    // A clip ends at once: no exit, no repeat.
    StopMovie();
    MoviePlaying = false;
    // The host may stop or restart this window inside the call, so nothing of the item is touched
    // after it.
    Host.PreviewItemDone(lParam);
    return;
  }
  if (pageHold_ == TPageHold::Running) {
    // A held page: the frames go on, and the next tick turns the page (or ends the phase).
    pageHold_ = TPageHold::Done;
    ImageTimer.start(std::max(FrameInterval, 1));
    return;
  }
  // Both ways on from here, exit and end, need the step counters at 0.
  State.MainStep = State.SplitStep = State.FixedStep = 0;
  if (State.Phase == 0) {
    SwitchToExit();
    return;
  }
  State.SrcPImage = SourcePicture.copy();
  if (Host.PreviewRepeatCount() > 1) {
    RePlayTimer.start();
    DisplayTimer.stop();
    BGImageTimer.stop();
    return;
  }
  Host.PreviewItemDone(lParam);
}

void TFormPreview::RePlayTimerTimer() {
  RePlayTimer.stop();
  const int lParam = RunMode == 2 ? 2 : 0;
  // Read before the host is called, since that call may change State. An endless item does not
  // raise the pass count and so keeps passing the test below.
  const bool endless = State.Kind == 100 && State.Item.RepeatCount == 99;
  if (!endless) ++Host.PreviewPassCount();
  Host.ShowPreviewItem(0, lParam);
  // With a repeat count of 3 and passes counted from 1, the count becomes 2 and 3, which replay,
  // then 4, which ends the item after three passes.
  if (Host.PreviewPassCount() < Host.PreviewRepeatCount() + 1) {
    Host.ShowPreviewItem(1, lParam);
    return;
  }
  // The count is back at 1 before the host moves on, ready for the next item.
  Host.PreviewPassCount() = 1;
  Host.PreviewItemDone(lParam);
}

void TFormPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.drawImage(BoardOrigin(), Paint);
}

void TFormPreview::closeEvent(QCloseEvent* event) {
  event->ignore();  // the host stops the preview and frees the window
  Host.PreviewCloseRequested();
}

}  // namespace preview
