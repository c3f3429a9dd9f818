#pragma once
// The preview window: plays one schedule item at a time as the board shows it. An item source
// builds the item's source picture, the frame step draws its effects tick by tick, and four
// precise timers take it through entry, hold, exit and repeats. The window never picks its next
// item: it tells its host (the main window) through ShowPreviewItem and PreviewItemDone, which
// the host handles at once, inside the timer event (they may stop or restart this window).
//
// Beside the names of PreviewState.h, the window's own:
//   TextImage's Image1 (ComposerForm)    SourcePicture (the sources build it directly)
//   PaintBox                             Paint (drawn 1:1 by paintEvent)
//   BoardBuffer (frames of a clip)       AnimationFile (a frame at a time); of a page file: SplitPageData, PageData
//   BackgroundKind, BackgroundFrames     BGKind, BGFile (a frame at a time)
//   BackgroundFrame, FrameColorFormat    BGFrameIndex, BGDepth
//   PageLayoutRecord, PageSplitForm      State.LayoutRecord, State.SplitKind
//   BGImage                              State.BGImage (merged in memory, no TempImage.bmp)
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QTextDocument>

#include "appcore/TargetSelection.h"
#include "messages/DisplaySettings.h"
#include "preview/PreviewState.h"
#include "preview/effects/FrameStep.h"
#include "preview/effects/ImageCanvas.h"
#include "render/BoardFont.h"
#include "render/BoardPictureFile.h"
#include "render/InfoField.h"
#include "schedule/ScheduleItem.h"

class TServerRecordSource;

namespace preview {

class TFormMovie;

// What the preview reads of the board's and the operator's settings: references into where they
// are kept (the main settings, the menu set-up, the information sets; an information window's
// preview refers to that window's values), read when an item starts or a picture is made, so a
// change shows in the next one. Board sizes in 16-LED modules.
struct TPreviewSettings {
  const int& ModuleWidth;
  const int& ModuleHeight;
  const int& MidBoardWidth;
  const int& MidBoardHeight;
  const int& SmlBoardWidth;
  const int& SmlBoardHeight;
  const quint8& PreviewZoom;  // 0 is taken as 1
  const int& EffectSpeed;
  const int& ProgramType;
  const bool& FlagRedGrnReverse;
  const QString& BackgroundListPath;  // the list the background numbers count in
  // Information items: the information sets, and the Windows fonts and the D-Day their fields
  // are drawn with.
  const TTimeSetSettings& TimeSet;
  render::TInfoFieldSettings InfoFields;
  // Message items: the board's MessageDirection (general messages only).
  const qint8& MessageDirection;
};

// The same values held for the references to refer to, where no settings are (tests).
struct TPreviewSettingsHome {
  int ModuleWidth = 6, ModuleHeight = 2;
  int MidBoardWidth = 6, MidBoardHeight = 1;
  int SmlBoardWidth = 4, SmlBoardHeight = 1;
  quint8 PreviewZoom = 1;
  int EffectSpeed = 1;
  int ProgramType = 24;
  bool FlagRedGrnReverse = false;
  QString BackgroundListPath;
  TTimeSetSettings TimeSet;
  render::TInfoFieldSettingsHome InfoFields;
  qint8 MessageDirection = 0;
  TPreviewSettings Refer() const {
    return {ModuleWidth,    ModuleHeight, MidBoardWidth, MidBoardHeight,     SmlBoardWidth,
            SmlBoardHeight, PreviewZoom,  EffectSpeed,   ProgramType,        FlagRedGrnReverse,
            BackgroundListPath,           TimeSet,       InfoFields.Refer(), MessageDirection};
  }
};

// What the preview's owner gives it as values, not settings: the folders, the board fonts found
// in the font folder, and the texts and name tables of the language loaded.
struct TPreviewResources {
  QString ImageFolder, VideoFolder, SysFolder;  // absolute, without a trailing '/'
  render::TBoardFontSlots FontSlots;
  // The texts of the boxes of refused files (Message31, Message87 and Message89, Message105) and
  // of a missing clock file (Message06).
  QString CannotRead = "Can't read file.";
  QString OtherDepth = "BPP(Bit Per Pixel) that contains the image is different.";
  QString RemoveFromList = "Please remove them from the Playlist.";
  QString PageTooLarge;
  QString FileMissing = "File not found.";
  // The item kind names (FileType1 ..) that begin measurement and server-data item names, and the
  // effect and direction name tables the consoles store their effects by.
  QStringList KindNames, EffectNames, DirectionNames;
};

// What message items read of the main window each time they lay a page out: the consoles' state
// (changed in place as the consoles store it; measurement texts are written back), which console
// window is open, the grid row's console page, the board selector and the server data reader.
struct TMessageSources {
  TDisplaySettings* display = nullptr;  // null: message items end at once, with a log line
  bool entSetOpen = false;              // EntSetForm: the generation-3 console
  bool protocolOpen = false;            // ProtocolForm: the later console
  int generalSlot = 0;                  // GeneralMessageSlot of the grid's current row
  const TTargetSelection* target = nullptr;  // the main window's target (null: none chosen)
  TServerRecordSource* serverData = nullptr;
  int serverSign = 0;  // the sign record server data is read for; -1: a group no record has
};

// The box texts of refused files, as the sources show them, each with the line that says why
// (the file is missing, the clip empty, the picture no JPEG; the colour depth the file is made for).
QString CannotReadText(const TPreviewResources& r, const QString& fileName, const QString& why);
QString OtherDepthText(const TPreviewResources& r, const QString& fileName, int fileDepth, int boardDepth);
QString PageTooLargeText(const TPreviewResources& r, const QString& fileName);
QString ClockMissingText(const TPreviewResources& r, const QString& fileName);

// The information set an item kind shows: kind 21 the second, 22 the third, the others the first.
int InfoSetOfKind(int kind);

// What the preview asks of the window that drives it.
class TPreviewHost {
 public:
  virtual ~TPreviewHost() = default;
  virtual const TPreviewSettings& PreviewSettings() const = 0;
  virtual const TPreviewResources& PreviewResources() const = 0;
  // The board's last show status (byte 2 text class, byte 3 number in the class).
  virtual std::array<quint8, 11> BoardShowStatus() const = 0;
  // UM_SHOW_PREVIEW_ITEM: wParam 0 stops the item, 1 loads and starts the current one again.
  virtual void ShowPreviewItem(int wParam, int lParam) = 0;
  // UM_PREVIEW_ITEM_DONE.
  virtual void PreviewItemDone(int lParam) = 0;
  // Passes per item and the pass on show.
  virtual int& PreviewRepeatCount() = 0;
  virtual int& PreviewPassCount() = 0;
  // A red event-log line (file name and reason), and a message box for refused files shown in
  // front of the preview window it stops (over).
  virtual void LogLine(const QString& detail) = 0;
  // How the log names the item of a file the preview plays (the grid names its row too).
  virtual QString ItemName(const QString& fileName) const { return fileName; }
  virtual void ShowRefusal(const QString& text, QWidget* over) = 0;
  // The window's close box: the host releases its preview button as a click would.
  virtual void PreviewCloseRequested() {}
  virtual TMessageSources MessageSources() { return {}; }
  // A right click on a playing clip: the main window's pop-up menu at that screen place.
  virtual void PopUpMenu(const QPoint& /*screenPos*/) {}
};

// The values the message-item set-up hands to the kind builders, and the section the layout
// takes (one run of LayoutMessageSection).
struct TMessageSetup {
  bool WholeUnicodeFont = false;  // the third font slot holds the whole-Unicode font
  int MessagePage = 0;
  QString MessageText, TextColours, BackColours;
  int SizeIndex = 0;  // cell of 4 x SizeIndex + 8 LEDs
  int TextCode = 0;   // 0 code page 949, 1 two-byte units
  bool Wrap = true;   // lines and pages; else one running line
  bool UnitRebuilding = false;  // general messages take MessageDirection
};

class TFormPreview : public QWidget {
 public:
  // An item source: builds (start true) or releases (false) the item's source picture.
  using TItemSource = std::function<void(TFormPreview&, bool start)>;

  TFormPreview(TPreviewHost& host, QWidget* parent = nullptr);
  ~TFormPreview() override;

  void LoadItemRecord(quint8 showFormServerCtl, const TScheduleItem& item);
  void StartItem(bool start, quint8 boardSelector, int runMode);

  // Sets EffectGroup and EffectDirection from a board effect code.
  void MapEffectCode(quint8 code);
  // 0 to n - 1 from the window's random source (0 for n = 0; a negative n gives 0 to |n| - 1).
  int RandomBelow(int n);
  // The seed StartItem takes for its random effects (by default the time in seconds).
  void SetSeedSource(std::function<quint32()> seed) { seedSource_ = std::move(seed); }
  void Seed(quint32 seed) { random_ = seed; }

  // Replaces the source of kinds from..to (the tests and later areas hang theirs here).
  void SetSource(int kindFrom, int kindTo, TItemSource source);

  // One tick; true while the frame timer is to tick again.
  bool StepFrame();

  // The frame-step outcome applied to the timers (item sources end their start with it).
  void ApplyOutcome(TStepOutcome outcome);
  // The end of a source's start: one frame at once, frames on, the hold armed but off.
  void StartTimers();
  void StopTimers();

  TPreviewState State;
  QImage SourcePicture;  // the composer picture the effects draw from
  QImage Paint;          // the paint box
  TPreviewHost& Host;

  bool ItemLoaded = false;
  quint8 ShowFormServerCtl = 0;
  int RunMode = 0;
  int FrameInterval = 5;
  QString FileName;
  QString JpegExt = ".jpg";
  bool ClockFromPageFile = false;
  bool MoviePlaying = false;
  int SourceDepth = 0;
  int LastRandom = 0;
  std::array<quint8, 32> PageFileHeader{};
  QByteArray SplitPageData, PageData;
  TFrameStepHooks Hooks;  // the kind's per-tick work (page turns), set by its source

  QTimer ImageTimer, DisplayTimer, RePlayTimer, BGImageTimer;

  // The timer events.
  void ImageTimerTimer();
  void DisplayTimerTimer();
  void RePlayTimerTimer();

  // Paint box size in screen pixels.
  QSize PaintBoxSize() const { return Paint.size(); }
  // The window's size for a board picture of that size: a window of its own (the pop-up
  // preview) is at least as wide as its caption needs, a docked one is the board's size.
  QSize WindowSizeFor(const QSize& board) const;
  // Where the board picture lies in the window: in the middle of a wider window.
  QPoint BoardOrigin() const;
  // Ends an item no source can play after 10 ms, so playback goes on; the log says which item
  // and why, once.
  void EndUnplayable(const QString& why);
  // A red log line once a playback: a schedule played over and over names a file it cannot use
  // once, not at every pass.
  void LogOnce(const QString& line);
  // A new playback logs its lines again.
  void BeginPlayback() { logged_.clear(); }
  // The same for a file the item refuses: its box (once a file in this window, so a schedule
  // that comes round to it again does not stack boxes), a log line, then the next item.
  void RefuseItem(const QString& boxText);

  // Built-in sources.
  static void PrepareImageItem(TFormPreview& p, bool start);
  static void PrepareTextItem(TFormPreview& p, bool start);
  static void PrepareVideoItem(TFormPreview& p, bool start);
  void DrawAnimationFrame(int frame);

  // The item's background (its number counts in the background list).
  bool LoadBackground();
  void DrawBackgroundFrame();
  void BGImageTimerTimer();
  int BGKind = 0;  // 0 none, 1 still picture, 2 animation
  render::TBoardFrameFile BGFile;  // the animation, open while it is the background
  int BGFrameCount = 0, BGWidth = 0, BGHeight = 0, BGDepth = 0, BGFrameIndex = 0;

  // Rich-text pages of a small-text item: its text, and where each page cut ended.
  void StartRichTextPages();
  TStepOutcome StepRichTextPage();
  void DrawRichPage(int page);
  std::unique_ptr<QTextDocument> RichEdit;
  std::vector<int> RichLines;

  // Information items (kinds 20 to 24): the chosen set, its background at one pixel per LED, and
  // the analog clock file's header (its colour format its own, apart from a background's).
  static void PrepareClockItem(TFormPreview& p, bool start);
  // Composes the picture with the time of the clock: background, hands, lines, board colours.
  // fromStart: a missing clock file is told in a box, else in the event log.
  void ComposeInfoPicture(bool fromStart);
  void DrawInfoLines(QImage& led);
  TStepOutcome TurnInfoPage();
  // The moment information items show; the local time when not set.
  void SetClock(std::function<QDateTime()> clock);
  QDateTime Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  TInfoSet InfoSet;
  QImage InfoBackground;
  bool DatBackground = false;
  int ClockFrameCount = 0, ClockWidth = 0, ClockHeight = 0, ClockDepth = 0;
  bool ClockUsable = false;
  QString ClockPath;  // empty when the set shows no clock

  // Message items (kinds 25 to 100): measurement texts, general messages and the console message.
  static void PrepareMessageItem(TFormPreview& p, bool start);
  // Lays the section of MessageSetup out in MsgLeft..MsgBottom and draws it into target at one
  // pixel per LED; returns its last page index (0 when not drawn). onlyPage >= 0 draws only that
  // page, moved into the first page frame (the walk still lays out the whole text).
  int LayoutMessageSection(QImage& target, bool drawn, int onlyPage = -1);
  TStepOutcome TurnMessagePage();
  render::TBoardFonts& BoardFonts();
  TMessageSetup MessageSetup;
  int MsgLeft = 0, MsgTop = 0, MsgRight = 0, MsgBottom = 0;
  QImage PageWork, PageScratch;  // a page turn's pictures, kept from turn to turn

  // The movie window of a clip the decoder plays (null otherwise); it follows the window.
  std::unique_ptr<TFormMovie> MovieForm;
  bool StopMovie();
  void FollowMovieWindow();
  void FreeMovie();

  // An animation or movie frame file on show, open while it plays.
  render::TBoardFrameFile AnimationFile;
  int FrameCount = 0, FrameWidth = 0, FrameHeight = 0;
  TStepOutcome TurnPage();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  QSet<QString> logged_;
  void SkipItem();
  int HoldInterval() const;
  void ReplaceRandomEffects(bool smallBoard);
  void BuildRandomDots();
  void SwitchToExit();
  void EndOfItem();
  TItemSource* SourceOf(int kind);

  std::array<TItemSource, 256> sources_{};
  std::function<quint32()> seedSource_;
  std::function<QDateTime()> clock_;
  std::unique_ptr<render::TBoardFonts> infoFonts_;
  std::unique_ptr<render::TInfoFieldRenderer> infoFields_;
  QSet<QString> refusalsShown_;  // file name and box text of the boxes this window has shown
  // The hold of the console message page on show: not yet, running (the hold timer ends it), done.
  enum class TPageHold { None, Running, Done } pageHold_ = TPageHold::None;
  quint32 random_ = 1;
  // The frames' canvas, kept for the window's life: its work pictures keep their memory from
  // frame to frame (31 MB each on the largest board at zoom 2).
  TImageCanvas canvas_;
};

// The frame timer's interval of an item (EffectSpeed the main setting).
int FrameIntervalOf(int kind, quint32 speed, int effectGroup, int effectSpeed);

// The frame interval of an animation file: the item's speed, else its own frame rate.
int AnimationInterval(quint32 speed, int framesPerSecond);

// The kind after the text-class override of a board's show status (byte 2 class, byte 3 number).
qint8 OverriddenKind(qint8 kind, quint8 textClass, quint8 number);

}  // namespace preview
