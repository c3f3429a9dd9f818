#pragma once
// The movie converter's window: it plays a clip, lets the operator mark the capture region on its
// picture, grabs that region at the board's size while the clip plays, shows the grabbed frames
// for review and pruning, and writes them as a movie frame file for the board of the main
// program's settings. It holds all of the converter's state.
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/MainBoardSettings.h"
#include "movie/FrameGrab.h"
#include "moviedecoder/MovieDecoder.h"
#include "movie/MovieFrameFile.h"
#include "moviedecoder/MovieGeometry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QSlider;
class QSpinBox;
class QSplitter;
class QToolButton;
class QAction;

namespace movie {

class TFormConverter;
class TFormRect;

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // loadTexts reads the language file of a language name into the services' text table.
  using TTextLoader = std::function<void(const QString& language)>;
  // A file dialog: (title, start folder, proposed name, filter) -> the chosen name, empty when cancelled.
  using TFileDialog = std::function<QString(const QString&, const QString&, const QString&, const QString&)>;

  TFormMain(TAppServices& services, TTextLoader loadTexts, QWidget* parent = nullptr);
  ~TFormMain() override;

  // Start-up after construction: settings, texts, the main program check, geometry, caption.
  void FormCreate();

  // Settings files. Loading only reads; the files are made once the start is allowed.
  void LoadConverterSettings();
  void LogSettingsNotes();
  void MakeProgramFiles();
  void SaveConverterSettings();
  void ApplyConverterTexts();
  static QString ReadVersionValue(const QString& name);

  // The frame view's current picture (board-sized) and the shown movie picture.
  const QImage& FrameView() const { return frameView_; }
  TRegion Region() const { return {RegionX, RegionY, RegionWidth, RegionHeight}; }
  TSize Picture() const { return {PictureWidth, PictureHeight}; }
  TSize Board() const { return {BoardPixelWidth, BoardPixelHeight}; }
  bool Capturing() const;
  void EndCapture();  // a running capture stops as the capture button's release stops it
  bool PlayTimerActive() const { return MMPlayTimer.isActive(); }
  bool ReviewTimerActive() const { return MMCapturePlayTimer.isActive(); }
  int ReviewTimerInterval() const { return MMCapturePlayTimer.interval(); }
  TFormConverter* Converter() const { return ConverterWindow; }
  bool TerminateRequested() const { return terminateRequested_; }

  // Dialogs; tests replace them.
  TFileDialog OpenDialog;
  TFileDialog SaveDialog;

  // ---- settings and state (the names the rest of the suite knows them by) ----
  QString AppDir;        // the program folder with a trailing '/'
  QString SysFolder = "Sys/";
  QString DataFolder = "Data/";
  QString VideoFolder;   // Data/Video: the main program's movie folder
  QString FrameFolder;   // AppDir + Sys/Temp/: the grabbed frame pictures
  QString MainIniName = "Vantoric.ini";
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 24;
  bool FlagRedGrnReverse = false;
  QString LanguageName;
  int FrameCount = 5;
  int ConvertMode = 0;
  int ConverterColorR = 0;
  int ConverterColorG = 0;
  int ConverterColorB = 0;
  int ModulePixelSize = 16;
  int BoardPixelWidth = 96;
  int BoardPixelHeight = 32;
  int PictureWidth = 640;
  int PictureHeight = 480;
  int RegionX = 0;
  int RegionY = 0;
  int RegionWidth = 96;
  int RegionHeight = 32;
  bool Busy = false;
  QString MovieFileName;
  QString LastOpenedFile;
  QString OutputFileName;
  bool CancelRequested = false;
  int CaptureFps = 24;
  int CapturedFrameCount = 0;
  int ReviewIndex = 0;
  double MoviePosition = 0;
  bool MovieTrackDragging = false;
  int DragAnchorX = 0;
  int DragAnchorY = 0;
  TRegionHitZone RegionHitZone = hzNone;
  TDragMode DragMode = TDragMode::None;  // the pointer shape the hover test chose

  // ---- controls ----
  QWidget* ToolbarMain = nullptr;
  QToolButton* NFile = nullptr;
  QToolButton* NOption = nullptr;
  QToolButton* NHelp = nullptr;
  QMenu* TePopupMenu1 = nullptr;
  QAction* NNew = nullptr;
  QAction* NSave = nullptr;
  QAction* NSaveAs = nullptr;
  QAction* NExit = nullptr;
  QWidget* pnMainButton = nullptr;
  QToolButton* sbOpen = nullptr;
  QToolButton* sbSave = nullptr;
  QToolButton* sbSaveAs = nullptr;
  QGroupBox* gbSignSize = nullptr;
  QLabel* MELabel5 = nullptr;
  QLabel* MELabel6 = nullptr;
  QLabel* laLEDRow = nullptr;
  QLabel* laLEDCol = nullptr;
  QGroupBox* gbProgramType = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* laProgramType = nullptr;
  QComboBox* cbProgramType = nullptr;
  QGroupBox* rgDefinitionMode = nullptr;
  QRadioButton* rgDefinitionSharp = nullptr;
  QRadioButton* rgDefinitionSmooth = nullptr;
  QLabel* MELabel7 = nullptr;
  QComboBox* cbFrameCount = nullptr;
  QSplitter* SplitterSouce = nullptr;
  QWidget* PanelSouce = nullptr;
  QWidget* PanelMedia = nullptr;
  QLabel* MSMediaPlayer1 = nullptr;
  TFormRect* FormRect = nullptr;
  QWidget* PSInfor = nullptr;
  QSlider* MovieTrack = nullptr;
  QLabel* lbl_StartPos = nullptr;
  QLabel* lbl_PlayPos = nullptr;
  QLabel* lbl_EndPos = nullptr;
  QWidget* PSMenu = nullptr;
  QGroupBox* gbImageKind = nullptr;
  QRadioButton* rgOriginal = nullptr;
  QRadioButton* rgSize = nullptr;
  QRadioButton* rgRate = nullptr;
  QToolButton* btnBack = nullptr;
  QToolButton* btnPlay = nullptr;
  QToolButton* btnPause = nullptr;
  QToolButton* btnStop = nullptr;
  QToolButton* btnStep = nullptr;
  QToolButton* sbCapturePause = nullptr;
  QToolButton* sbCaptureStop = nullptr;
  QToolButton* btZI = nullptr;
  QToolButton* btZO = nullptr;
  QSpinBox* edXPos = nullptr;  // each edit with its up-down
  QSpinBox* edYPos = nullptr;
  QSpinBox* edRow = nullptr;
  QSpinBox* edCol = nullptr;
  QWidget* PanelDest = nullptr;
  QLabel* ImageView = nullptr;
  QWidget* PDMenu = nullptr;
  QSlider* CaptureTrack = nullptr;
  QLabel* lbl_StartPos2 = nullptr;
  QLabel* lbl_PlayPos2 = nullptr;
  QLabel* lbl_EndPos2 = nullptr;
  QToolButton* btnCaptureBack = nullptr;
  QToolButton* btnCapturePlay = nullptr;
  QToolButton* btnCapturePause = nullptr;
  QToolButton* btnCaptureStop = nullptr;
  QToolButton* btnCaptureStep = nullptr;
  QToolButton* sbDelete = nullptr;
  QToolButton* sbRectDelete = nullptr;
  QLabel* laSaveNote = nullptr;  // the status line: what the last save came to
  TFormConverter* ConverterWindow = nullptr;
  QTimer MMPlayTimer;
  QTimer MMCapturePlayTimer;

 public slots:
  // File menu and tool buttons.
  void NFileClick();
  void NExitClick();
  void NOpenClick();
  void sbSaveClick();
  void sbSaveAsClick();
  void cbFrameCntChange();
  // Playback and capture.
  void btnPlayClick();
  void btnPauseClick();
  void btnStopClick();
  void sbCapturePauseClick();
  void sbCaptureStopClick();
  void MMPlayTimerTimer();
  void MSMediaPlayer1EndOfStream();
  void sbRectDeleteClick();
  // Region.
  void btZIClick();
  void btZOClick();
  void rgOriginalClick();
  void rgSizeClick();
  void rgRateClick();
  void udXYPosClick();
  void udWHClick();
  // Review.
  void btnCapturePlayClick();
  void btnCapturePauseClick();
  void btnCaptureStopClick();
  void btnCaptureBackClick();
  void btnCaptureStepClick();
  void MMCapturePlayTimerTimer();
  void ShowCapturedFrameAtTrack();
  void sbDeleteClick();
  void MovieTrackChange();
  void MovieTrackPressed();
  void MovieTrackReleased();
  // Layout.
  void FormResize();
  void SplitterSoucePosChanged();

 public:
  void ResetMovieView();
  void GrabFrame();
  void StoreCapturedFrame();
  void PlaceRegionOverlay();
  void ShowRegionFrame();
  void PlaceBoardImage();
  void LayoutSourcePanel();
  void LayoutDestinationPanel();
  // Mouse and keys over the picture (p in movie-panel pixels).
  void RegionMousePress(TPoint p);
  void RegionMouseMove(TPoint p, bool leftOnly, bool shiftHeld, bool leftHeld);
  bool ShortCut(int key, Qt::KeyboardModifiers modifiers);
  // Runs the frame writer for OutputFileName; the result tells whether the file was written.
  TWriteResult WriteFrameFile();

 signals:
  void TerminateRequest();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildTopPanels();
  void BuildSourcePanel();
  void BuildDestinationPanel();
  void FormCloseQuery();
  void StartPlaying();  // Play's steps without the capture start
  void PlayerPlay();
  void PlayerPause();
  void StopPlaybackAndReview();  // the play, capture and review timers off, as Pause leaves them
  bool LoadFrameIntoView(int number);
  void SettleReusedPictures();  // the reused files the capture did not write over go back aside
  void DiscardCapturedFrames();
  void ShowFrameView();
  void ShowPlayerPicture();
  void SetRegion(TRegion region, bool sizeChanged, bool positionChanged, bool idle);
  bool MovieIdleForMouse() const;
  void SetCaptureButtonDown(bool down);
  void SetReviewText();
  void SetSecondsText(int seconds);
  int MovieLengthSeconds() const;
  bool SaveAs();  // true when a file was written
  bool FinishWriting(TWriteResult result);
  // A save's outcome, logged and shown in the status line.
  void NoteSave(const QString& text, TColor colour = clBlack);
  TFrameFormat FrameFormat() const;
  QString Text(const QString& key) const { return services_.UiText(key); }
  QString DefaultDialog(bool save, const QString& title, const QString& folder, const QString& proposed, const QString& filter);

  TAppServices& services_;
  TTextLoader loadTexts_;
  std::unique_ptr<TMovieDecoder> decoder_;
  TCaptureCounter captureTick_;
  QImage frameView_;
  // What the frame view was grabbed from last; none while it shows anything else. A grab of the
  // same picture, region, board and mode gives the same pixels: the play timer ticks twice for
  // each picture of a 25 frames a second clip, and the second tick keeps the view as it is.
  struct TGrabSource {
    int64_t pictureSerial = -1;
    TRegion region;
    TSize picture;
    TSize board;
    int convertMode = 0;
    bool operator==(const TGrabSource&) const = default;
  };
  std::optional<TGrabSource> grabbedFrom_;
  TFrameMemory frameMemory_;  // the captured frames, beside their pictures in the frame folder
  // The files of a discarded capture that the running capture took back to write over
  // (ReuseSparePictures): those from CapturedFrameCount on are no frames until it writes them.
  int reusedPictures_ = 0;
  bool playerPlaying_ = false;
  int64_t shownSerial_ = -1;  // the decoder picture the player shows
  bool frameFileChosen_ = false;
  bool terminateRequested_ = false;
  bool closed_ = false;
  bool ownSettingsUnreadable_ = false;  // Vantoric_Movie.ini is there but cannot be read: never replaced
  bool mainSettingsUnreadable_ = false;  // Vantoric.ini is there but cannot be read: the defaults are used
  std::vector<TBoardSizeRefusal> boardSizeRefusals_;  // logged once the texts are in
};

}  // namespace movie
