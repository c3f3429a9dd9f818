/*
 * Plays a movie clip, cuts a chosen region out of its picture at the size of an LED board, and
 * turns the captured frames into one .frm file. Each tick of MMPlayTimer moves the clip on;
 * GrabFrame scales the region into frameView_, and StoreCapturedFrame saves that image as a
 * numbered picture in FrameFolder. MMCapturePlayTimer plays the stored pictures back through the
 * same frameView_, so starting either playback first stops the other. Saving settles, renumbers
 * and counts the folder, then writes it out with a progress window. FormCreate has to run after
 * the constructor and before the first save: it loads settings and texts, works out the board size
 * and makes the progress window.
 */
#include "movie/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/MainBoardSettings.h"
#include "movie/FormConverter.h"
#include "movie/FormRect.h"
#include "movie/FramePictures.h"
#include "platform/CodePage.h"
#include "platform/DialogFilter.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/SafeFile.h"

namespace movie {
namespace {
constexpr int kToolbarHeight = 27;
constexpr int kMainButtonHeight = 37;
constexpr int kInfoHeight = 100;   // PSInfor and PDMenu
constexpr int kMenuHeight = 48;    // PSMenu
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 30;
constexpr int kLabelWidth = 150;
// The starting width of the board half; ResetMovieView also reserves it when it works out how wide
// the window has to be.
constexpr int kDestinationWidth = MaxPictureWidth + 16;

// A single space counts as no name as well, so a file name has to be tested with this and not with
// isEmpty alone.
bool NoName(const QString& name) { return name.isEmpty() || name == " "; }

// The button takes no key focus: a focused button would react to Space itself while ShortCut acts
// on the same key press. Its place is set by the caller or by the layout methods.
QToolButton* MakeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(false);
  b->resize(kButtonWidth, kButtonHeight);
  return b;
}

// The fixed width matters to the layout methods, which place the right-hand and middle labels by
// subtracting it from the panel's width.
QLabel* MakeLabel(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setAlignment(align);
  l->resize(kLabelWidth, 18);
  return l;
}

// Changes only the horizontal place and keeps w's own y. The widget in before must already have
// its final place and width, so a row has to be laid out from left to right.
void PlaceRightOf(QWidget* w, const QWidget* before, int gap) { w->move(before->x() + before->width() + gap, w->y()); }

// A dot counts only after the last path separator: "clip.avi" gives "clip.frm", while
// "C:/v1.2/clip" has its last dot in the folder part and gives "C:/v1.2/clip.frm". With neither
// dot nor slash both positions are -1 and the extension is simply added.
QString ChangeExtension(const QString& name, const QString& extension) {
  const int slash = static_cast<int>(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')));
  const int dot = static_cast<int>(name.lastIndexOf('.'));
  return (dot > slash ? name.left(dot) : name) + extension;
}

// The file dialog's filter text ("a;;b") from the pairs "text|patterns|text|patterns".
QString QtFilter(const QString& pairs) { return platform::DialogNameFilters(pairs).join(";;"); }

// Sets the box without its valueChanged signal. Otherwise showing a new region box by box would
// run udXYPosClick or udWHClick while the other boxes still hold the old region, and those would
// set the region again.
void SetSpin(QSpinBox* box, int value) {
  const QSignalBlocker block(box);
  box->setValue(value);
}
}  // namespace

// ---------------------------------------------------------------- construction and start-up

TFormMain::TFormMain(TAppServices& services, TTextLoader loadTexts, QWidget* parent)
    : QMainWindow(parent), services_(services), loadTexts_(std::move(loadTexts)) {
  setObjectName("FormMain");
  AppDir = platform::ProgramFolder() + "/";
  QDir::setCurrent(AppDir);
  // VideoFolder stays relative and gets AppDir put before it where it is used, while FrameFolder
  // already holds the whole path.
  VideoFolder = DataFolder + "Video";
  FrameFolder = AppDir + SysFolder + "Temp/";
  BuildControls();
  MMPlayTimer.setInterval(PlayTimerInterval);
  MMPlayTimer.setTimerType(Qt::PreciseTimer);
  // Only a starting value: btnCapturePlayClick sets the interval from the chosen rate before each
  // review.
  MMCapturePlayTimer.setInterval(40);
  MMCapturePlayTimer.setTimerType(Qt::PreciseTimer);
  connect(&MMPlayTimer, &QTimer::timeout, this, &TFormMain::MMPlayTimerTimer);
  connect(&MMCapturePlayTimer, &QTimer::timeout, this, &TFormMain::MMCapturePlayTimerTimer);
  // Filtering the whole application lets eventFilter see mouse events of the picture and its
  // panel, and key presses whichever control has the focus. It comes after BuildControls because
  // the filter uses the controls.
  qApp->installEventFilter(this);
}

// The filter is taken off first, so no event of the application runs through a window that is
// being torn down. FormCloseQuery is skipped when closeEvent has already run it.
TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  if (!closed_) FormCloseQuery();
}

// The second half of the start-up, run after construction. Busy stays true until the layout is
// done, so mouse and shortcut handling ignore input that arrives meanwhile, for example while the
// message box is open.
void TFormMain::FormCreate() {
  Busy = true;
  LoadConverterSettings();
  if (loadTexts_) loadTexts_(LanguageName);
  LogSettingsNotes();
  // Besides the captions this sets ModulePixelSize, which the board size further down is
  // multiplied by, so it cannot move below that calculation.
  ApplyConverterTexts();

  // The converter works for the main program's board: it must be running from this folder.
  if (!platform::TInstanceLock::IsHeldElsewhere("Vantoric", platform::ProgramFolder())) {
    const QString text = Text("Message108");
    TMessageBoxArgs box;
    box.message = "\r\n" + text + "\r\n";
    box.firstCaption = Text("MessageButton04");
    box.colour = clRed;
    box.buttonCount = 1;
    box.extraLines = 3;
    box.widthChars = static_cast<int>(platform::UnicodeToAnsi(text).size()) - 2;
    services_.WriteLog("Vantoric_Movie", Text("MovieMainNotRunning"), clRed);
    services_.ShowMessageBox(box);
    // The refusal does not end the method: the rest of the set-up still runs and leaves a complete
    // window. The flag later keeps SaveConverterSettings from writing anything.
    terminateRequested_ = true;
    emit TerminateRequest();
  } else {
    MakeProgramFiles();
  }

  laLEDRow->setText(QString::number(ModuleHeight));
  laLEDCol->setText(QString::number(ModuleWidth));
  // Sizes in the settings are in modules. A board 2 modules high and 6 wide becomes 32 by 96
  // pixels, and the region starts at that size in the picture's top left corner, one picture pixel
  // for each board pixel.
  BoardPixelHeight = ModuleHeight * ModulePixelSize;
  BoardPixelWidth = ModuleWidth * ModulePixelSize;
  RegionHeight = BoardPixelHeight;
  RegionWidth = BoardPixelWidth;
  RegionX = RegionY = 0;
  SetSpin(edXPos, RegionX);
  SetSpin(edYPos, RegionY);
  SetSpin(edRow, RegionHeight);
  SetSpin(edCol, RegionWidth);

  // FrameCount is an index into the list of rates, not a rate. A stored index past the end of the
  // list selects nothing (-1), and CaptureFpsForIndex is then asked with that -1.
  cbFrameCount->setCurrentIndex(FrameCount < cbFrameCount->count() ? FrameCount : -1);
  // Every depth shows by its own name; two-colour boards are not full colour.
  cbProgramType->setCurrentIndex(ProgramType == 2 ? 0 : ProgramType == 3 ? 1 : ProgramType == 8 ? 2 : 3);
  laProgramType->setText(cbProgramType->currentText());
  // A stored mode other than 0 and 1 leaves both buttons unchecked, and ConvertMode keeps its
  // value until one is clicked.
  rgDefinitionSharp->setChecked(ConvertMode == 0);
  rgDefinitionSmooth->setChecked(ConvertMode == 1);

  PictureHeight = MaxPictureHeight;
  PictureWidth = MaxPictureWidth - 8;
  PanelDest->resize(kDestinationWidth, PanelDest->height());
  SplitterSouce->setSizes({MaxPictureWidth + 24, kDestinationWidth});
  ResetMovieView();

  // Done after ResetMovieView, which may have enlarged the window. The lower limit of 0 keeps the
  // title bar on the screen when the window is larger than the free area.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
  }
  // The board half starts as a black image of the board's exact pixel size. Clearing grabbedFrom_
  // makes the next GrabFrame do its work instead of taking this image for a grabbed one.
  frameView_ = QImage(BoardPixelWidth, BoardPixelHeight, QImage::Format_RGB888);
  frameView_.fill(Qt::black);
  grabbedFrom_.reset();
  ShowFrameView();
  PlaceBoardImage();
  LayoutSourcePanel();
  LayoutDestinationPanel();
  Busy = false;

  // From here on a changed slider value loads that frame, whether a hand or a setValue moved it,
  // and also sets ReviewIndex. Code that must move the slider without this has to block its
  // signals, as sbDeleteClick does.
  connect(CaptureTrack, &QSlider::valueChanged, this, &TFormMain::ShowCapturedFrameAtTrack);
  // The progress window holds a reference to CancelRequested, so its Cancel button sets this
  // window's flag directly. WriteFrameFile uses the pointer without a test, so no save may come
  // before this line.
  ConverterWindow = new TFormConverter(this, CancelRequested);
  ConverterWindow->ApplyTexts(Text("Message98"), Text("MessageButton03"));

  const QStringList parts = ReadVersionValue("FileVersion").split('.').mid(0, 4);
  auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
  setWindowTitle(Text("FormFrameCaption") + " [Ver " + part(0) + "." + part(1) + part(2) + "]");
  services_.WriteLog("Vantoric_Movie", Text("MovieStarted").arg(ModuleWidth).arg(ModuleHeight).arg(ProgramType));
}

QString TFormMain::ReadVersionValue(const QString& name) {
  // The program's version is the application's version text (set by the program's entry).
  return name == "FileVersion" ? QCoreApplication::applicationVersion() : QString();
}

// Takes the board's size, depth and language from the main program's file, and the rate, scaling
// mode and dark colour from the converter's own. Nothing is logged here, because the texts for the
// notes are loaded only after the language is known.
void TFormMain::LoadConverterSettings() {
  const QString ownName = platform::ProgramFile(platform::ProgramBaseName() + ".ini");
  const QString mainName = platform::ProgramFile(MainIniName);
  // The board is the main program's: its keys are read as the main program reads them, so a key
  // its file does not hold yet (a fresh install) has the main program's default here too.
  const platform::TIniFile mainFile(mainName);
  const TMainBoardSettings main = ReadMainBoardSettings(mainFile, SystemLanguageFromLocale(QLocale::system()));
  // Remembered for LogSettingsNotes. The same flag for the own file also stops
  // SaveConverterSettings, since the values in memory are then only defaults.
  mainSettingsUnreadable_ = mainFile.LoadFailed();
  const platform::TIniFile own(ownName);
  ownSettingsUnreadable_ = own.LoadFailed();
  ModuleWidth = main.ModuleWidth;
  ModuleHeight = main.ModuleHeight;
  ProgramType = main.ProgramType;
  FlagRedGrnReverse = main.FlagRedGrnReverse;
  LanguageName = main.LanguageName;
  // The own settings are stored in bytes.
  FrameCount = own.ReadInteger("Main", "FrameCount", 5) & 0xFF;
  // The mask keeps the low byte and does not clamp: a stored 300 becomes 44 and -1 becomes 255.
  ConverterColorR = own.ReadInteger("Main", "ConverterColorR", 0) & 0xFF;
  ConverterColorG = own.ReadInteger("Main", "ConverterColorG", 0) & 0xFF;
  ConverterColorB = own.ReadInteger("Main", "ConverterColorB", 0) & 0xFF;
  ConvertMode = own.ReadInteger("Main", "ConvertMode", 0) & 0xFF;

  // A stored size outside what a board can be was replaced by the default as it was read.
  boardSizeRefusals_ = main.OutOfRange;
  // Any depth other than the four is written as full colour, and the header says so.
  if (ProgramType != 2 && ProgramType != 3 && ProgramType != 8) ProgramType = 24;
}

// The settings are read before the texts, whose language they name: their notes wait for them.
void TFormMain::LogSettingsNotes() {
  if (mainSettingsUnreadable_) services_.WriteLog("Vantoric_Movie", Text("MovieMainSettingsUnreadable").arg(MainIniName), clRed);
  if (ownSettingsUnreadable_)
    services_.WriteLog("Vantoric_Movie",
                       Text("MovieOwnSettingsUnreadable").arg(platform::ProgramBaseName() + ".ini"), clRed);
  for (const TBoardSizeRefusal& refusal : boardSizeRefusals_)
    services_.WriteLog("Vantoric_Movie", MainIniName + ": " + BoardSizeRefusalText(services_, refusal), clRed);
  // Emptied once logged, so the same refusals are not written to the log again.
  boardSizeRefusals_.clear();
}

void TFormMain::MakeProgramFiles() {
  QDir app(AppDir);
  // The names are resolved against AppDir. mkpath makes missing parent folders too and leaves a
  // folder that is already there as it is.
  app.mkpath(SysFolder);
  app.mkpath(VideoFolder);
  // Created empty where missing, in place: an empty file holds nothing to lose, so it needs none of
  // the syncs of a save. A folder without write access is not reported.
  for (const QString& name : {platform::ProgramFile(platform::ProgramBaseName() + ".ini"), platform::ProgramFile(MainIniName)})
    EnsureFileExists(name);
}

void TFormMain::SaveConverterSettings() {
  // A refused start writes nothing; a file that could not be read is not replaced by defaults.
  if (terminateRequested_) return;
  // The file is opened afresh and tested again. A failure at the start means the values in memory
  // are defaults; a failure now means that an update could lose the keys the file already holds.
  platform::TIniFile own(platform::ProgramFile(platform::ProgramBaseName() + ".ini"));
  if (ownSettingsUnreadable_ || own.LoadFailed()) {
    services_.WriteLog("Vantoric_Movie", Text("MovieSettingsNotSaved"), clRed);
    return;
  }
  own.WriteInteger("Main", "FrameCount", FrameCount);
  own.WriteInteger("Main", "ConvertMode", ConvertMode);
  own.WriteInteger("Main", "ConverterColorR", ConverterColorR);
  own.WriteInteger("Main", "ConverterColorG", ConverterColorG);
  own.WriteInteger("Main", "ConverterColorB", ConverterColorB);
  // The values set above go to the file in this one call. A failure is only logged, so closing the
  // window does not wait for an answer.
  const bool ok = own.UpdateFile();
  services_.WriteLog("Vantoric_Movie", Text("MovieSettingsSaved") + (ok ? " [OK]" : " [FAIL]"), ok ? clBlack : clRed);
}

// Fills in every caption that the Build methods left empty. It has to run after the texts are
// loaded, and again if the language should ever change while the window is open.
void TFormMain::ApplyConverterTexts() {
  setWindowTitle(Text("FormFrameCaption"));
  NFile->setText(Text("MenuFile"));
  NOption->setText(Text("FormFrameMenu4"));
  NHelp->setText(Text("FormFrameMenu5"));
  NNew->setText(Text("FormTextMenuOpen"));
  NSave->setText(Text("FormTextMenuSave"));
  NSaveAs->setText(Text("FormTextMenuSaveAs") + "      ");
  NExit->setText(Text("BtnPClose") + "      ");
  sbOpen->setToolTip(Text("FormTextMenuOpen"));
  sbSave->setToolTip(Text("FormTextMenuSave"));
  sbSaveAs->setToolTip(Text("FormTextMenuSaveAs"));
  MELabel5->setText(Text("FormSignSetingLabel2"));
  MELabel6->setText(Text("FormSignSetingLabel1"));
  Label10->setText(Text("FormEtcSetingProgramType"));
  rgDefinitionMode->setTitle(Text("FormFrameLabel13"));
  rgDefinitionSharp->setText(Text("FormFrameLabel14"));
  rgDefinitionSmooth->setText(Text("FormFrameLabel15"));
  MELabel7->setText(Text("FormFrameLabel16"));
  rgOriginal->setText(Text("FormTextLabel10"));
  rgSize->setText(Text("FormTextLabel11"));
  rgRate->setText(Text("FormTextLabel12"));
  sbCapturePause->setText(Text("FormFrameLabel4"));
  sbCaptureStop->setText(Text("FormFrameLabel17"));
  sbDelete->setToolTip(Text("FormFrameLabel7"));
  sbRectDelete->setText(Text("FormFrameLabel8"));
  lbl_StartPos->setText("0 " + Text("FormFrameLabel5"));
  lbl_EndPos->setText("0 " + Text("FormFrameLabel5"));
  lbl_PlayPos->setText(Text("FormFrameLabel2") + " 0 " + Text("FormFrameLabel5"));
  lbl_StartPos2->setText("0 " + Text("FormFrameLabel6"));
  lbl_EndPos2->setText("0 " + Text("FormFrameLabel6"));
  lbl_PlayPos2->setText(Text("FormFrameLabel2") + " 0 " + Text("FormFrameLabel6"));
  // The factor from modules to pixels. The "X 16" labels in BuildTopPanels are fixed text and have
  // to be changed together with it.
  ModulePixelSize = 16;
}

// ---------------------------------------------------------------- controls

void TFormMain::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  BuildTopPanels();
  column->addWidget(ToolbarMain);
  column->addWidget(pnMainButton);
  column->addSpacing(2);
  SplitterSouce = new QSplitter(Qt::Horizontal, central);
  SplitterSouce->setObjectName("SplitterSouce");
  SplitterSouce->setHandleWidth(3);
  // Together with the minimum width of 200 on each half this keeps either side from being dragged
  // away completely.
  SplitterSouce->setChildrenCollapsible(false);
  column->addWidget(SplitterSouce, 1);
  BuildSourcePanel();
  BuildDestinationPanel();
  // Both panels are created without a parent; the splitter becomes their owner here, so they need
  // no deleting by hand.
  SplitterSouce->addWidget(PanelSouce);
  SplitterSouce->addWidget(PanelDest);
  // Extra width goes to the clip's half, and the board half keeps its width when the window grows.
  SplitterSouce->setStretchFactor(0, 1);
  SplitterSouce->setStretchFactor(1, 0);
  connect(SplitterSouce, &QSplitter::splitterMoved, this, &TFormMain::SplitterSoucePosChanged);
  setCentralWidget(central);
  // The converter keeps no log view: the status line says what the last save came to.
  laSaveNote = new QLabel(statusBar());
  laSaveNote->setObjectName("laSaveNote");
  laSaveNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long path never widens the window
  laSaveNote->setIndent(4);
  statusBar()->addWidget(laSaveNote, 1);
  statusBar()->setSizeGripEnabled(false);
  // With the application-wide filter of the constructor a resize of these panels reaches
  // eventFilter twice. That is harmless only while the layout code run there sets absolute
  // positions, so that a repeat changes nothing.
  PanelSouce->installEventFilter(this);
  PanelDest->installEventFilter(this);
}

void TFormMain::BuildTopPanels() {
  ToolbarMain = new QWidget(this);
  ToolbarMain->setObjectName("ToolbarMain");
  ToolbarMain->setFixedHeight(kToolbarHeight);
  ToolbarMain->setAutoFillBackground(true);
  ToolbarMain->setStyleSheet("#ToolbarMain { background: #415655; } QToolButton { color: white; border: none; padding: 2px 8px; }");
  NFile = new QToolButton(ToolbarMain);
  NFile->setObjectName("NFile");
  NFile->setPopupMode(QToolButton::InstantPopup);
  NFile->setFocusPolicy(Qt::NoFocus);
  NFile->setGeometry(2, 1, 80, 25);
  TePopupMenu1 = new QMenu(NFile);
  // The actions start without text and get it from ApplyConverterTexts. The menu and the buttons
  // below share the same slots, so both ways behave alike.
  NNew = TePopupMenu1->addAction(QString(), this, &TFormMain::NOpenClick);
  NSave = TePopupMenu1->addAction(QString(), this, &TFormMain::sbSaveClick);
  NSaveAs = TePopupMenu1->addAction(QString(), this, &TFormMain::sbSaveAsClick);
  TePopupMenu1->addSeparator();
  NExit = TePopupMenu1->addAction(QString(), this, &TFormMain::NExitClick);
  NFile->setMenu(TePopupMenu1);
  // Runs before the menu opens, so a playing clip is paused first and does not move on behind the
  // open menu.
  connect(TePopupMenu1, &QMenu::aboutToShow, this, &TFormMain::NFileClick);
  NOption = new QToolButton(ToolbarMain);  // both stay hidden, as delivered
  NOption->setObjectName("NOption");
  NOption->hide();
  NHelp = new QToolButton(ToolbarMain);
  NHelp->setObjectName("NHelp");
  NHelp->hide();

  pnMainButton = new QWidget(this);
  pnMainButton->setObjectName("pnMainButton");
  pnMainButton->setFixedHeight(kMainButtonHeight);
  pnMainButton->setAutoFillBackground(true);
  pnMainButton->setStyleSheet("#pnMainButton { background: #17375E; } QLabel, QRadioButton, QGroupBox { color: white; }"
                              " QGroupBox { border: 1px solid #6080A0; margin-top: 0px; }");
  sbOpen = MakeButton(pnMainButton, "sbOpen", QStyle::SP_DialogOpenButton);
  sbSave = MakeButton(pnMainButton, "sbSave", QStyle::SP_DialogSaveButton);
  sbSaveAs = MakeButton(pnMainButton, "sbSaveAs", QStyle::SP_DriveFDIcon);
  sbOpen->move(4, 3);
  sbSave->move(4 + kButtonWidth + 1, 3);
  sbSaveAs->move(4 + 2 * (kButtonWidth + 1), 3);
  connect(sbOpen, &QToolButton::clicked, this, &TFormMain::NOpenClick);
  connect(sbSave, &QToolButton::clicked, this, &TFormMain::sbSaveClick);
  connect(sbSaveAs, &QToolButton::clicked, this, &TFormMain::sbSaveAsClick);

  gbSignSize = new QGroupBox(pnMainButton);
  gbSignSize->setObjectName("gbSignSize");
  // The left edge of 0 is only provisional for this group and the ones after it:
  // LayoutDestinationPanel lines them up behind the save-as button.
  gbSignSize->setGeometry(0, 1, 250, 35);
  MELabel5 = MakeLabel(gbSignSize, "MELabel5", Qt::AlignRight | Qt::AlignVCenter);
  MELabel5->setGeometry(4, 8, 60, 18);
  laLEDRow = MakeLabel(gbSignSize, "laLEDRow", Qt::AlignRight | Qt::AlignVCenter);
  laLEDRow->setGeometry(66, 8, 24, 18);
  auto* rowUnit = MakeLabel(gbSignSize, "MELabel8");
  rowUnit->setText("X 16");
  rowUnit->setGeometry(94, 8, 32, 18);
  MELabel6 = MakeLabel(gbSignSize, "MELabel6", Qt::AlignRight | Qt::AlignVCenter);
  MELabel6->setGeometry(126, 8, 60, 18);
  laLEDCol = MakeLabel(gbSignSize, "laLEDCol", Qt::AlignRight | Qt::AlignVCenter);
  laLEDCol->setGeometry(188, 8, 24, 18);
  auto* colUnit = MakeLabel(gbSignSize, "MELabel9");
  colUnit->setText("X 16");
  colUnit->setGeometry(216, 8, 32, 18);

  gbProgramType = new QGroupBox(pnMainButton);
  gbProgramType->setObjectName("gbProgramType");
  gbProgramType->setGeometry(0, 1, 300, 35);
  Label10 = MakeLabel(gbProgramType, "Label10", Qt::AlignRight | Qt::AlignVCenter);
  Label10->setGeometry(4, 8, 150, 18);
  laProgramType = MakeLabel(gbProgramType, "laProgramType");
  laProgramType->setGeometry(158, 8, 138, 18);
  cbProgramType = new QComboBox(gbProgramType);  // hidden and disabled: the depth is the main program's
  cbProgramType->setObjectName("cbProgramType");
  cbProgramType->addItems({"2BPP(3Color)", "3BPP(8Color)", "8BPP(256Color)", "24BPP(FullColor)"});
  cbProgramType->setEnabled(false);
  cbProgramType->hide();

  rgDefinitionMode = new QGroupBox(pnMainButton);
  rgDefinitionMode->setObjectName("rgDefinitionMode");
  rgDefinitionMode->setGeometry(0, 1, 250, 35);
  rgDefinitionMode->setStyleSheet("QGroupBox { padding-left: 84px; } QGroupBox::title { subcontrol-position: left center; left: 6px; }");
  rgDefinitionSharp = new QRadioButton(rgDefinitionMode);
  rgDefinitionSmooth = new QRadioButton(rgDefinitionMode);
  rgDefinitionSharp->setGeometry(86, 8, 80, 20);
  rgDefinitionSmooth->setGeometry(166, 8, 82, 20);
  rgDefinitionSharp->setFocusPolicy(Qt::NoFocus);
  rgDefinitionSmooth->setFocusPolicy(Qt::NoFocus);
  // The quality choice sets the scaling of the grabbed frames (and is stored with the settings).
  auto chooseMode = [this](int mode) {
    ConvertMode = mode;
    // While the clip plays the next tick grabs with the new mode by itself, because ConvertMode is
    // part of what GrabFrame compares. Only a clip at rest needs the grab here.
    if (!MMPlayTimer.isActive()) GrabFrame();
  };
  // Connected to clicked and not to toggled, so the setChecked calls in FormCreate do not run it.
  connect(rgDefinitionSharp, &QRadioButton::clicked, this, [chooseMode] { chooseMode(0); });
  connect(rgDefinitionSmooth, &QRadioButton::clicked, this, [chooseMode] { chooseMode(1); });

  MELabel7 = MakeLabel(pnMainButton, "MELabel7");
  MELabel7->hide();
  cbFrameCount = new QComboBox(pnMainButton);
  cbFrameCount->setObjectName("cbFrameCount");
  // The entries keep the order of CaptureRates, because the rest of the code passes the selected
  // index, not the number shown, to CaptureFpsForIndex.
  for (int rate : CaptureRates) cbFrameCount->addItem(QString::number(rate));
  cbFrameCount->hide();
}

void TFormMain::BuildSourcePanel() {
  PanelSouce = new QWidget;
  PanelSouce->setObjectName("PanelSouce");
  PanelSouce->setMinimumWidth(200);
  PanelMedia = new QWidget(PanelSouce);
  PanelMedia->setObjectName("PanelMedia");
  // The panel is the resting place of the key focus: the handlers give the focus back to it, so
  // keys do not land in a spin box or another control.
  PanelMedia->setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and RegionMouseMove could not
  // choose the drag mode and cursor before the press. The picture label covers most of the panel
  // and needs it as well.
  PanelMedia->setMouseTracking(true);
  PanelMedia->setAutoFillBackground(true);
  PanelMedia->setStyleSheet("#PanelMedia { background: #303030; }");
  MSMediaPlayer1 = new QLabel(PanelMedia);
  MSMediaPlayer1->setObjectName("MSMediaPlayer1");
  MSMediaPlayer1->setMouseTracking(true);
  MSMediaPlayer1->setAutoFillBackground(true);
  MSMediaPlayer1->setStyleSheet("background: black;");
  MSMediaPlayer1->setGeometry(1, 1, 0, 0);
  // A child of PanelMedia, so the overlay is placed in the panel's coordinates; made after the
  // picture label, it lies above it.
  FormRect = new TFormRect(PanelMedia);
  FormRect->hide();

  PSInfor = new QWidget(PanelSouce);
  PSInfor->setObjectName("PSInfor");
  MovieTrack = new QSlider(Qt::Horizontal, PSInfor);
  MovieTrack->setObjectName("MovieTrack");
  MovieTrack->setFocusPolicy(Qt::NoFocus);
  MovieTrack->setRange(0, 10);
  MovieTrack->setEnabled(false);
  connect(MovieTrack, &QSlider::valueChanged, this, &TFormMain::MovieTrackChange);
  // Seeking waits for the release. The press only sets the flag that keeps the play timer from
  // pulling the handle away.
  connect(MovieTrack, &QSlider::sliderPressed, this, &TFormMain::MovieTrackPressed);
  connect(MovieTrack, &QSlider::sliderReleased, this, &TFormMain::MovieTrackReleased);
  lbl_StartPos = MakeLabel(PSInfor, "lbl_StartPos");
  lbl_PlayPos = MakeLabel(PSInfor, "lbl_PlayPos", Qt::AlignCenter);
  lbl_EndPos = MakeLabel(PSInfor, "lbl_EndPos", Qt::AlignRight | Qt::AlignVCenter);

  PSMenu = new QWidget(PSInfor);
  PSMenu->setObjectName("PSMenu");
  gbImageKind = new QGroupBox(PSMenu);
  gbImageKind->setObjectName("gbImageKind");
  gbImageKind->resize(300, 34);
  rgOriginal = new QRadioButton(gbImageKind);
  rgSize = new QRadioButton(gbImageKind);
  rgRate = new QRadioButton(gbImageKind);
  rgOriginal->setGeometry(6, 7, 90, 20);
  rgSize->setGeometry(98, 7, 104, 20);
  rgRate->setGeometry(204, 7, 94, 20);
  for (QRadioButton* r : {rgOriginal, rgSize, rgRate}) r->setFocusPolicy(Qt::NoFocus);
  rgOriginal->setChecked(true);
  connect(rgOriginal, &QRadioButton::clicked, this, &TFormMain::rgOriginalClick);
  connect(rgSize, &QRadioButton::clicked, this, &TFormMain::rgSizeClick);
  connect(rgRate, &QRadioButton::clicked, this, &TFormMain::rgRateClick);

  btnBack = MakeButton(PSMenu, "btnBack", QStyle::SP_MediaSeekBackward);
  btnPlay = MakeButton(PSMenu, "btnPlay", QStyle::SP_MediaPlay);
  btnPause = MakeButton(PSMenu, "btnPause", QStyle::SP_MediaPause);
  btnStop = MakeButton(PSMenu, "btnStop", QStyle::SP_MediaStop);
  btnStep = MakeButton(PSMenu, "btnStep", QStyle::SP_MediaSeekForward);
  btnBack->hide();
  btnStep->hide();
  for (QToolButton* b : {btnPlay, btnPause, btnStop}) b->setEnabled(false);
  connect(btnPlay, &QToolButton::clicked, this, &TFormMain::btnPlayClick);
  connect(btnPause, &QToolButton::clicked, this, &TFormMain::btnPauseClick);
  connect(btnStop, &QToolButton::clicked, this, &TFormMain::btnStopClick);
  sbCapturePause = new QToolButton(PSMenu);
  sbCapturePause->setObjectName("sbCapturePause");
  // The button changes its checked state before clicked is sent, so the handler already sees the
  // new state. A state set by code sends no click, which is why such code calls
  // sbCapturePauseClick itself.
  sbCapturePause->setCheckable(true);
  sbCapturePause->setEnabled(false);
  sbCapturePause->hide();
  connect(sbCapturePause, &QToolButton::clicked, this, &TFormMain::sbCapturePauseClick);
  sbCaptureStop = new QToolButton(PSMenu);
  sbCaptureStop->setObjectName("sbCaptureStop");
  sbCaptureStop->setEnabled(false);
  sbCaptureStop->hide();
  connect(sbCaptureStop, &QToolButton::clicked, this, &TFormMain::sbCaptureStopClick);
  btZI = MakeButton(PSMenu, "btZI", QStyle::SP_ArrowUp);
  btZO = MakeButton(PSMenu, "btZO", QStyle::SP_ArrowDown);
  btZI->hide();
  btZO->hide();
  connect(btZI, &QToolButton::clicked, this, &TFormMain::btZIClick);
  connect(btZO, &QToolButton::clicked, this, &TFormMain::btZOClick);
  auto makeSpin = [&](const char* name) {
    auto* s = new QSpinBox(PSMenu);
    s->setObjectName(name);
    s->setRange(0, 9999);
    s->hide();
    return s;
  };
  edXPos = makeSpin("edXPos");
  edYPos = makeSpin("edYPos");
  edRow = makeSpin("edRow");
  edCol = makeSpin("edCol");
  connect(edXPos, &QSpinBox::valueChanged, this, &TFormMain::udXYPosClick);
  connect(edYPos, &QSpinBox::valueChanged, this, &TFormMain::udXYPosClick);
  connect(edRow, &QSpinBox::valueChanged, this, &TFormMain::udWHClick);
  connect(edCol, &QSpinBox::valueChanged, this, &TFormMain::udWHClick);
}

// Builds the board half: the preview image on top and, in PDMenu under it, the slider and buttons
// for reviewing and deleting captured frames.
void TFormMain::BuildDestinationPanel() {
  PanelDest = new QWidget;
  PanelDest->setObjectName("PanelDest");
  PanelDest->setMinimumWidth(200);
  ImageView = new QLabel(PanelDest);
  ImageView->setObjectName("ImageView");
  ImageView->setStyleSheet("background: black;");
  PDMenu = new QWidget(PanelDest);
  PDMenu->setObjectName("PDMenu");
  CaptureTrack = new QSlider(Qt::Horizontal, PDMenu);
  CaptureTrack->setObjectName("CaptureTrack");
  CaptureTrack->setFocusPolicy(Qt::NoFocus);
  CaptureTrack->setRange(0, 1);
  // A click beside the handle moves by one frame; Qt's default step would be ten.
  CaptureTrack->setPageStep(1);
  CaptureTrack->setTickPosition(QSlider::TicksBelow);
  lbl_StartPos2 = MakeLabel(PDMenu, "lbl_StartPos2");
  lbl_PlayPos2 = MakeLabel(PDMenu, "lbl_PlayPos2", Qt::AlignCenter);
  lbl_EndPos2 = MakeLabel(PDMenu, "lbl_EndPos2", Qt::AlignRight | Qt::AlignVCenter);
  btnCaptureBack = MakeButton(PDMenu, "btnCaptureBack", QStyle::SP_MediaSeekBackward);
  btnCapturePlay = MakeButton(PDMenu, "btnCapturePlay", QStyle::SP_MediaPlay);
  btnCapturePause = MakeButton(PDMenu, "btnCapturePause", QStyle::SP_MediaPause);
  btnCaptureStop = MakeButton(PDMenu, "btnCaptureStop", QStyle::SP_MediaStop);
  btnCaptureStep = MakeButton(PDMenu, "btnCaptureStep", QStyle::SP_MediaSeekForward);
  sbDelete = MakeButton(PDMenu, "sbDelete", QStyle::SP_TrashIcon);
  sbRectDelete = MakeButton(PDMenu, "sbRectDelete", QStyle::SP_DialogResetButton);
  btnCaptureBack->hide();
  btnCaptureStep->hide();
  sbRectDelete->hide();
  btnCaptureBack->setEnabled(false);
  btnCapturePause->setEnabled(false);
  connect(btnCaptureBack, &QToolButton::clicked, this, &TFormMain::btnCaptureBackClick);
  connect(btnCapturePlay, &QToolButton::clicked, this, &TFormMain::btnCapturePlayClick);
  connect(btnCapturePause, &QToolButton::clicked, this, &TFormMain::btnCapturePauseClick);
  connect(btnCaptureStop, &QToolButton::clicked, this, &TFormMain::btnCaptureStopClick);
  connect(btnCaptureStep, &QToolButton::clicked, this, &TFormMain::btnCaptureStepClick);
  connect(sbDelete, &QToolButton::clicked, this, &TFormMain::sbDeleteClick);
  connect(sbRectDelete, &QToolButton::clicked, this, &TFormMain::sbRectDeleteClick);
}

// ---------------------------------------------------------------- file menu

void TFormMain::NFileClick() {
  // StartPlaying disables the Play button, so a clip that is playing is paused, and its capture
  // ended, before the menu appears.
  if (!btnPlay->isEnabled()) btnPauseClick();
}

void TFormMain::NExitClick() { close(); }

void TFormMain::cbFrameCntChange() { FrameCount = cbFrameCount->currentIndex(); }

// Used where no OpenDialog or SaveDialog function has been set. An empty result means that the
// user cancelled, and the callers test for exactly that.
QString TFormMain::DefaultDialog(bool save, const QString& title, const QString& folder, const QString& proposed,
                                 const QString& filter) {
  const QString start = proposed.isEmpty() ? folder : QDir(folder).filePath(proposed);
  if (save) return QFileDialog::getSaveFileName(this, title, start, filter);
  return QFileDialog::getOpenFileName(this, title, start, filter);
}

void TFormMain::NOpenClick() {
  // The name is empty while the dialog is open; both ways out without a new clip, cancelling and a
  // file that fails to open, put the old name back.
  const QString remembered = MovieFileName;
  MovieFileName.clear();
  QString folder = NoName(LastOpenedFile) ? AppDir + VideoFolder : QFileInfo(LastOpenedFile).absolutePath();
  QDir().mkpath(folder);
  // The last file is proposed only while it still exists; otherwise the dialog just opens in its
  // folder.
  const QString proposed = QFileInfo::exists(LastOpenedFile) ? QFileInfo(LastOpenedFile).fileName() : QString();
  const QString filter = QtFilter("AVI MPG MPEG WMV|*.avi;*.mpg;*.mpeg;*.wmv|AVI|*.avi|MPG|*.mpg|MPEG|*.mpeg|WMV|*.wmv|All files|*");
  const QString name = OpenDialog ? OpenDialog(QString(), folder, proposed, filter) : DefaultDialog(false, QString(), folder, proposed, filter);
  if (name.isEmpty()) {
    MovieFileName = remembered;
    return;
  }

  if (name.endsWith(".frm", Qt::CaseInsensitive)) {
    // A movie frame file cannot be played: the converter waits for a clip. The clip that was
    // playing is given up, so no tick stores frames into the emptied folder or ends the clip
    // later with Play enabled again.
    StopPlaybackAndReview();
    decoder_.reset();
    grabbedFrom_.reset();
    playerPlaying_ = false;
    shownSerial_ = -1;
    MSMediaPlayer1->clear();
    OutputFileName.clear();
    DiscardCapturedFrames();
    CapturedFrameCount = 0;
    CaptureTrack->setMaximum(1);
    CaptureTrack->setValue(0);
    // Stays true after the return: mouse presses, moves and shortcuts on the region are ignored
    // until a clip has been opened, which clears it again.
    Busy = true;
    for (QToolButton* b : {btnPlay, btnPause, btnStop, sbCapturePause, sbCaptureStop}) b->setEnabled(false);
    MovieFileName = LastOpenedFile = name;
    frameFileChosen_ = true;
    services_.WriteLog("Vantoric_Movie", Text("MovieFrameFileChosen").arg(name));
    return;
  }

  // The clip is opened before anything of the present one is given up, so a file that cannot be
  // played leaves the captured frames and the clip on show as they were.
  auto opened = std::make_unique<TMovieDecoder>();
  QString why;
  if (!opened->Open(name, &why)) {
    MovieFileName = remembered;
    services_.WriteLog("Vantoric_Movie", Text("MovieOpenFailed").arg(name, why), clRed);
    const QString text = Text("Message31");
    TMessageBoxArgs box;
    box.message = "\r\n" + text + "\r\n" + platform::FileNamePart(name) + "\r\n";
    box.firstCaption = Text("MessageButton04");
    box.colour = clRed;
    box.extraLines = 4;
    box.widthChars = static_cast<int>(std::max(text.size(), platform::FileNamePart(name).size())) + 2;
    services_.ShowMessageBox(box);
    return;
  }

  StopPlaybackAndReview();
  // Without a name the next Save goes through SaveAs, so frames of the new clip do not overwrite
  // the file made from the last one.
  OutputFileName.clear();
  DiscardCapturedFrames();
  Busy = true;
  frameFileChosen_ = false;
  MovieFileName = name;
  decoder_ = std::move(opened);
  // Serial numbers belong to one decoder, and the new one could reach the same numbers. If the old
  // values stayed, a picture of the former clip could pass for the current one and not be redrawn.
  grabbedFrom_.reset();
  shownSerial_ = -1;
  playerPlaying_ = false;
  // PictureWidth and PictureHeight are the size on show, not the clip's native size. The region
  // and the mouse positions are in these shown pixels, so the present region has to be fitted to
  // the new size before it is used.
  const TSize shown = FitPicture(decoder_->NativeSize());
  PictureWidth = shown.width;
  PictureHeight = shown.height;
  const TRegion region = RegionForPicture(Region(), Picture());
  RegionX = region.x;
  RegionY = region.y;
  RegionWidth = region.width;
  RegionHeight = region.height;
  SetSpin(edXPos, RegionX);
  SetSpin(edYPos, RegionY);
  SetSpin(edRow, RegionHeight);
  SetSpin(edCol, RegionWidth);

  btnPlay->setEnabled(true);
  btnPause->setEnabled(false);
  btnStop->setEnabled(false);
  btnStep->hide();
  btnBack->hide();
  sbCapturePause->setEnabled(true);
  sbCaptureStop->setEnabled(true);
  SetCaptureButtonDown(false);

  {
    // Blocked so that the new range does not run MovieTrackChange in the middle of the switch. A
    // clip of unknown length reports -1 and gets the range 0 to 0 here.
    const QSignalBlocker block(MovieTrack);
    MovieTrack->setRange(0, std::max(0, MovieLengthSeconds()));
    MovieTrack->setValue(0);
  }
  CaptureTrack->setMaximum(1);
  CaptureTrack->setValue(0);
  // Reads the slider's maximum for the end label, so it has to follow the new range; it also fits
  // the window to the new picture size.
  ResetMovieView();
  MovieTrack->setEnabled(true);
  Busy = false;
  CapturedFrameCount = 0;
  LastOpenedFile = MovieFileName;
  services_.WriteLog("Vantoric_Movie", Text("MovieOpened")
                                           .arg(name).arg(decoder_->NativeSize().width).arg(decoder_->NativeSize().height)
                                           .arg(PictureWidth).arg(PictureHeight));
  ShowPlayerPicture();
  // Called by hand with the timer stopped, so the clip does not move: the call only grabs the
  // first picture for the board half and sets the position text.
  MMPlayTimerTimer();
  PlaceRegionOverlay();
  ShowRegionFrame();
  FormRect->show();
  // The mode left from the last mouse move belonged to the former region; the next move over the
  // picture chooses a new one.
  DragMode = TDragMode::None;
  update();
}

// ---------------------------------------------------------------- playback

int TFormMain::MovieLengthSeconds() const {
  // -1 stands for no clip or an unknown duration. Otherwise the time is cut to whole seconds: 9990
  // ms gives 9.
  if (!decoder_ || decoder_->DurationMs() < 0) return -1;
  return static_cast<int>(decoder_->DurationMs() / 1000);
}

// Puts the position texts back to their start values and fits the panel and the window to
// PictureWidth and PictureHeight, which must be set before the call. It does not move the clip or
// the sliders.
void TFormMain::ResetMovieView() {
  lbl_StartPos->setText("0 " + Text("FormFrameLabel5"));
  lbl_EndPos->setText(QString::number(MovieTrack->maximum()) + " " + Text("FormFrameLabel5"));
  lbl_PlayPos->setText(Text("FormFrameLabel2") + " 0 " + Text("FormFrameLabel5"));
  lbl_StartPos2->setText("0 " + Text("FormFrameLabel6"));
  lbl_EndPos2->setText("1 " + Text("FormFrameLabel6"));
  lbl_PlayPos2->setText("0 " + Text("FormFrameLabel6"));
  CaptureFps = CaptureFpsForIndex(cbFrameCount->currentIndex());

  MSMediaPlayer1->setGeometry(1, 1, PictureWidth, PictureHeight);
  PanelMedia->resize(PictureWidth + 6, PictureHeight + 6);
  // The window grows to hold the picture, the rows under it and the board half.
  const int needHeight =
      kToolbarHeight + kMainButtonHeight + 2 + PanelMedia->height() + kInfoHeight + 8 + statusBar()->sizeHint().height();
  // A narrow picture still gets the room of the widest normal one, so the window does not depend
  // on every small difference between clips.
  const int pictureRoom = PictureWidth > MaxPictureWidth ? PanelMedia->width() : MaxPictureWidth;
  const int needWidth = 4 + pictureRoom + 16 + kDestinationWidth + 21;
  // The window only grows here; a size the user has made larger is kept.
  resize(std::max(width(), needWidth), std::max(height(), needHeight));
  // Called directly, because a window that keeps its size sends no resize event although the media
  // panel inside has just changed its own.
  FormResize();
  LayoutDestinationPanel();
  update();
}

void TFormMain::ShowPlayerPicture() {
  if (!decoder_) return;
  // A tick between two pictures of the clip leaves the player as it is.
  if (decoder_->PictureSerial() == shownSerial_ && MSMediaPlayer1->size() == QSize(PictureWidth, PictureHeight)) return;
  const QImage& picture = decoder_->Picture(Picture());
  // Without a picture the last one stays on show, and shownSerial_ stays as it was, so the next
  // call tries again.
  if (picture.isNull()) return;
  MSMediaPlayer1->setPixmap(QPixmap::fromImage(picture));
  shownSerial_ = decoder_->PictureSerial();
}

void TFormMain::ShowFrameView() {
  ImageView->setPixmap(QPixmap::fromImage(frameView_));
}

// Only raises the flag; the clip moves in MMPlayTimerTimer, which needs both this flag and a
// running MMPlayTimer.
void TFormMain::PlayerPlay() {
  if (!decoder_) return;
  PanelMedia->setFocus();
  if (decoder_->AtEnd()) decoder_->SeekTo(0);  // playing again from the end starts over
  playerPlaying_ = true;
}

void TFormMain::PlayerPause() { playerPlaying_ = false; }

void TFormMain::StopPlaybackAndReview() {
  if (MMPlayTimer.isActive()) btnPauseClick();
  // btnPauseClick has already ended the capture if the timer was running. This call covers a
  // capture left on with the timer stopped, and does nothing otherwise.
  EndCapture();
  MMCapturePlayTimer.stop();
}

// Shared by the Play button and by a capture started from rest. It does not start MMPlayTimer;
// both callers do that after it.
void TFormMain::StartPlaying() {
  btnPlay->setEnabled(false);
  btnPause->setEnabled(true);
  btnStop->setEnabled(true);
  PlayerPlay();
  const int length = MovieLengthSeconds();
  // With a known length the range already fits from NOpenClick and the slider keeps its place.
  // With an unknown one (-1) the test holds at each start, and the slider gets the range 0 to 10
  // and goes back to 0.
  if (length != MovieTrack->maximum()) {
    const QSignalBlocker block(MovieTrack);
    MovieTrack->setRange(0, length < 0 ? 10 : length);
    MovieTrack->setValue(0);
    lbl_PlayPos->setText(Text("FormFrameLabel2") + " 0 " + Text("FormFrameLabel5"));
  }
  PlaceRegionOverlay();
  ShowRegionFrame();
  PanelMedia->setFocus();
}

void TFormMain::btnPlayClick() {
  // The review is paused first, since it draws into the same frameView_ that the capture stores.
  if (MMCapturePlayTimer.isActive()) btnCapturePauseClick();
  if (!decoder_) return;
  // Comes before the capture handler: it sets playerPlaying_, so sbCapturePauseClick does not
  // start the playing a second time.
  StartPlaying();
  SetCaptureButtonDown(true);
  sbCapturePauseClick();
  MMPlayTimer.start();
  services_.WriteLog("Vantoric_Movie", Text("MoviePlayAndCapture"));
}

void TFormMain::SetCaptureButtonDown(bool down) {
  const QSignalBlocker block(sbCapturePause);
  sbCapturePause->setChecked(down);
}

// The toggle's checked state is the only record of a running capture. Changing it therefore starts
// or ends the capture for the timer, the mouse handling and the overlay alike.
bool TFormMain::Capturing() const { return sbCapturePause->isChecked(); }

void TFormMain::EndCapture() {
  if (!Capturing()) return;
  // Releasing the toggle and running its handler is what the operator's second press does.
  SetCaptureButtonDown(false);
  sbCapturePauseClick();
}

// Runs for the start and the end of a capture, after the toggle has changed. Either way the folder
// is put in order and counted, because CapturedFrameCount is also the number the next stored frame
// gets: with frames 0 to 29 it is 30.
void TFormMain::sbCapturePauseClick() {
  if (!decoder_ || NoName(MovieFileName)) return;
  sbDelete->setEnabled(!Capturing());
  sbRectDelete->setEnabled(!Capturing());
  if (Capturing()) {
    // A capture switched on while the clip rests also starts the clip, so that successive frames
    // differ.
    if (!playerPlaying_) {
      StartPlaying();
      MMPlayTimer.start();
    }
    QDir().mkpath(FrameFolder);
    CaptureFps = CaptureFpsForIndex(cbFrameCount->currentIndex());
  }
  captureTick_.Start();
  // The order matters. After 50 files were taken back and 30 frames stored, numbers 30 to 49 still
  // hold pictures of an older capture; they are settled while CapturedFrameCount still says 30. A
  // count taken first would include them.
  SettleReusedPictures();
  RenumberFramePictures(FrameFolder);
  CapturedFrameCount = CountFramePictures(FrameFolder);
  // A capture into the empty folder takes the last discarded capture's files back in one step
  // and writes over them, in place of moving each file back as it stores the frame.
  if (Capturing() && CapturedFrameCount == 0) reusedPictures_ = ReuseSparePictures(FrameFolder);
  // Stores what frameView_ holds now, without waiting for a tick. After the toggle has been
  // released the call returns at once.
  StoreCapturedFrame();
  PanelMedia->setFocus();
  PlaceRegionOverlay();
  ShowRegionFrame();
}

// Ends the capture only: MMPlayTimer is left alone, so the clip plays on.
void TFormMain::sbCaptureStopClick() {
  if (!Capturing()) return;
  SetCaptureButtonDown(false);
  sbCapturePauseClick();
}

// The heart of the playing: move the clip, show the picture, grab the region, update the position
// and store a frame if one is due. NOpenClick and btnPauseClick also call it with the timer
// stopped, and then it only refreshes the view.
void TFormMain::MMPlayTimerTimer() {
  if (!decoder_) return;
  // The play timer paces the clip: each tick moves the picture 20 ms on, so a busy moment slows
  // the playing down instead of dropping frames from the capture.
  if (playerPlaying_ && MMPlayTimer.isActive()) {
    decoder_->AdvanceTo(decoder_->PositionMs() + PlayTimerInterval);
    if (decoder_->AtEnd()) {
      // The end handler pauses, and pausing calls this method again. By then playerPlaying_ is
      // false, so the inner call does not move the clip or come back here; the return skips the
      // rest, which the inner call has done.
      MSMediaPlayer1EndOfStream();
      return;
    }
    ShowPlayerPicture();
  }
  // Grabbed before the store at the end of the tick, so a stored frame shows the present picture
  // and region.
  GrabFrame();
  const int seconds = static_cast<int>(decoder_->PositionMs() / 1000);
  // While the user holds the handle it stays under the mouse, and the text below, which reads the
  // slider, shows the place being chosen and not the clip's.
  if (!MovieTrackDragging) MovieTrack->setValue(seconds);
  MoviePosition = seconds;
  lbl_PlayPos->setText(Text("FormFrameLabel2") + " " + QString::number(MovieTrack->value()) + " " + Text("FormFrameLabel5"));
  // captureTick_ decides, from the gap that belongs to the chosen rate, which ticks store a frame.
  // Tick is not called while no capture runs, so the count moves only during one.
  if (Capturing() && captureTick_.Tick(CaptureGap(CaptureFps))) StoreCapturedFrame();
}

void TFormMain::btnPauseClick() {
  btnPlay->setEnabled(true);
  btnStop->setEnabled(true);
  btnPause->setEnabled(false);
  // The timer and the flag go off before the last call to MMPlayTimerTimer; that call would
  // otherwise move the clip one more step instead of just refreshing the view.
  MMPlayTimer.stop();
  PlayerPause();
  EndCapture();
  MMPlayTimerTimer();
  PanelMedia->setFocus();
}

// Unlike Pause this takes the clip back to its start and gives the buttons the state they have
// right after opening. Without a clip it returns before it touches them.
void TFormMain::btnStopClick() {
  MMPlayTimer.stop();
  EndCapture();
  PlayerPause();
  if (!decoder_) return;
  decoder_->SeekTo(0);
  btnPlay->setEnabled(true);
  btnPause->setEnabled(false);
  btnStop->setEnabled(false);
  btnStep->hide();
  btnBack->hide();
  sbCapturePause->setEnabled(true);
  sbCaptureStop->setEnabled(true);
  ResetMovieView();
  MovieTrack->setEnabled(true);
  MovieTrack->setValue(0);
  lbl_PlayPos->setText(Text("FormFrameLabel2") + " 0 " + Text("FormFrameLabel5"));
  ShowPlayerPicture();
  PlaceRegionOverlay();
  ShowRegionFrame();
  PanelMedia->setFocus();
}

void TFormMain::MSMediaPlayer1EndOfStream() {
  MMPlayTimer.stop();
  EndCapture();
  btnPauseClick();
  // Logged last, because ending the capture has just recounted the stored pictures.
  services_.WriteLog("Vantoric_Movie", Text("MovieClipEnd").arg(CapturedFrameCount));
}

// Does nothing when all that the result depends on is unchanged: picture, region, shown size,
// board and scaling mode. A new input to GrabRegion must therefore also go into TGrabSource, and
// code that puts another image into frameView_ must reset grabbedFrom_, or the preview stays
// stale.
void TFormMain::GrabFrame() {
  static const QImage none;
  const TGrabSource source{decoder_ ? decoder_->PictureSerial() : -1, Region(), Picture(), Board(), ConvertMode};
  if (grabbedFrom_ == source) return;
  const QImage& picture = decoder_ ? decoder_->Picture(Picture()) : none;
  frameView_ = GrabRegion(picture, Region(), Board(), ScaleModeOf(ConvertMode));
  grabbedFrom_ = source;
  ShowFrameView();
}

void TFormMain::StoreCapturedFrame() {
  if (!Capturing()) return;
  // A picture that cannot be saved (disk full) is not counted; the next one takes its number.
  if (!StoreFramePicture(FrameFolder, CapturedFrameCount, frameView_, &frameMemory_)) return;
  ++CapturedFrameCount;
  // Frames are numbered from 0, so the maximum is one past the last frame: three frames have the
  // numbers 0, 1 and 2 and the slider reaches 3. No picture loads at that place, and the last one
  // stays on show.
  CaptureTrack->setMaximum(CapturedFrameCount);
  lbl_EndPos2->setText(Text("FormFrameLabel3") + " " + QString::number(CaptureTrack->maximum()) + " " + Text("FormFrameLabel6"));
}

void TFormMain::DiscardCapturedFrames() {
  DiscardFramePictures(FrameFolder);  // reused files that were not written over go aside with the rest
  // Numbers are used again by the next capture, so pictures remembered under them would otherwise
  // show up as frames of the new one. CapturedFrameCount is left to the callers.
  frameMemory_.Clear();
  reusedPictures_ = 0;
}

void TFormMain::SettleReusedPictures() {
  // Relies on CapturedFrameCount being the number of frames really stored since the files were
  // taken back. The zero after it keeps a second call from settling them again.
  SettleFramePictures(FrameFolder, CapturedFrameCount, reusedPictures_);
  reusedPictures_ = 0;
}

void TFormMain::sbRectDeleteClick() {
  // The count is 1 although the folder is emptied, which matches the slider's smallest range of 0
  // to 1. A new capture and a save both count the folder again before they use the number.
  CapturedFrameCount = 1;
  DiscardCapturedFrames();
  CaptureTrack->setMaximum(1);
  lbl_EndPos2->setText("1 " + Text("FormFrameLabel6"));
}

// ---------------------------------------------------------------- region

void TFormMain::PlaceRegionOverlay() {
  if (!FormRect) return;
  // The overlay's corner sits one pixel above and left of the region's corner.
  FormRect->move(RegionX - 1, RegionY - 1);
}

void TFormMain::ShowRegionFrame() {
  if (!FormRect) return;
  FormRect->ShowRegionFrame(RegionWidth, RegionHeight, Capturing());
}

// While the clip plays or a capture runs, the next tick grabs the changed region itself. Only at
// rest does a mouse or arrow key change have to grab at once.
bool TFormMain::MovieIdleForMouse() const { return !Capturing() && !MMPlayTimer.isActive(); }

// The one way in which the user's changes reach the region, so the numbers, the boxes, the preview
// and the overlay stay together. It does not check the rectangle: callers pass one that already
// fits the picture. The flags only choose what is redrawn.
void TFormMain::SetRegion(TRegion r, bool sizeChanged, bool positionChanged, bool idle) {
  RegionX = r.x;
  RegionY = r.y;
  RegionWidth = r.width;
  RegionHeight = r.height;
  if (idle) GrabFrame();
  SetSpin(edXPos, RegionX);
  SetSpin(edYPos, RegionY);
  // The row box holds the height and the column box the width, so the two must not be swapped here
  // or in udWHClick.
  SetSpin(edRow, RegionHeight);
  SetSpin(edCol, RegionWidth);
  if (sizeChanged) ShowRegionFrame();
  if (positionChanged) PlaceRegionOverlay();
}

// The zoom and original-size buttons redraw only the overlay's size, while whole picture and board
// ratio also place it anew. They pass the timer's state as the idle flag, so a playing clip picks
// the region up at its next tick.
void TFormMain::btZIClick() { SetRegion(GrowRegionStep(Region(), Picture(), Board()), true, false, !MMPlayTimer.isActive()); }

void TFormMain::btZOClick() { SetRegion(ShrinkRegionStep(Region(), Board()), true, false, !MMPlayTimer.isActive()); }

void TFormMain::rgOriginalClick() { SetRegion(OriginalRegion(Region(), Board()), true, false, !MMPlayTimer.isActive()); }

void TFormMain::rgSizeClick() { SetRegion(WholePictureRegion(Picture()), true, true, !MMPlayTimer.isActive()); }

void TFormMain::rgRateClick() { SetRegion(BoardRatioRegion(Picture(), Board()), true, true, !MMPlayTimer.isActive()); }

void TFormMain::udXYPosClick() {
  TRegion r = Region();
  r.x = edXPos->value();
  r.y = edYPos->value();
  // A region that would stick out is pushed back to the edge: with a picture 320 wide and a region
  // 96 wide, a typed 300 becomes 224. The result is 0 or more only as long as the region is no
  // larger than the picture.
  if (r.x + r.width > PictureWidth) r.x = PictureWidth - r.width;
  if (r.y + r.height > PictureHeight) r.y = PictureHeight - r.height;
  SetRegion(r, false, true, !MMPlayTimer.isActive());
}

void TFormMain::udWHClick() {
  TRegion r = Region();
  // First raised to the board's size, then cut at the picture's edge, so the edge has the last
  // word. With a board 96 wide, a picture 320 wide and the region at 200, a typed 50 becomes 96
  // and a typed 150 becomes 120.
  r.width = std::max(edCol->value(), BoardPixelWidth);
  if (r.x + r.width > PictureWidth) r.width = PictureWidth - r.x;
  r.height = std::max(edRow->value(), BoardPixelHeight);
  if (r.y + r.height > PictureHeight) r.height = PictureHeight - r.y;
  SetRegion(r, true, false, !MMPlayTimer.isActive());
}

// Relies on DragMode, which the moves before the press have set. Over the region's handles or
// inside it, the press only notes where the drag starts; elsewhere in the picture the region jumps
// to the pointer.
void TFormMain::RegionMousePress(TPoint p) {
  if (Busy || !InActiveArea(Picture(), p)) return;
  if (DragMode != TDragMode::None) {
    DragAnchorX = p.x;
    DragAnchorY = p.y;
    return;
  }
  SetRegion(MoveRegionTo(Region(), p, Picture()), false, true, MovieIdleForMouse());
}

// Handles three kinds of movement: zooming with Shift, dragging with the left button alone, and
// plain hovering, which chooses the drag mode for the next press.
void TFormMain::RegionMouseMove(TPoint p, bool leftOnly, bool shiftHeld, bool leftHeld) {
  if (Busy) return;
  if (shiftHeld) {
    // Shift with the corner shape zooms one step per diagonal move.
    if (!leftHeld || DragMode != TDragMode::SizeNWSE) return;
    // Both coordinates have to pass the anchor. From an anchor at 100,100 the pointer at 101,100
    // does nothing, and at 101,101 the region grows by one step.
    if (p.x > DragAnchorX && p.y > DragAnchorY)
      btZIClick();
    else if (p.x < DragAnchorX && p.y < DragAnchorY)
      btZOClick();
    else
      return;
    // Moved only after a step, so small movements along one axis add up until the other axis
    // follows.
    DragAnchorX = p.x;
    DragAnchorY = p.y;
    return;
  }
  if (leftOnly) {
    // A drag that began away from the region has no mode and moves nothing, even when it later
    // crosses the region.
    if (DragMode == TDragMode::None) return;
    if (DragMode == TDragMode::Move) {
      // The anchor is left alone while the pointer is outside, so coming back in moves the region
      // by the whole distance since the last accepted point.
      if (!InActiveArea(Picture(), p)) return;
      const TRegion moved = MoveRegionBy(Region(), p.x - DragAnchorX, p.y - DragAnchorY, Picture());
      DragAnchorX = p.x;
      DragAnchorY = p.y;
      SetRegion(moved, false, true, MovieIdleForMouse());
      PanelMedia->setFocus();
      return;
    }
    // Uses the pointer's place itself, not the distance from the anchor. RegionHitZone keeps the
    // edge or corner found while hovering, so the drag does not change handles when the pointer
    // strays.
    SetRegion(ResizeRegion(Region(), DragMode, RegionHitZone, p, Picture(), Board()), true, true, MovieIdleForMouse());
    PanelMedia->setFocus();
    return;
  }
  THit hit;
  if (InActiveArea(Picture(), p)) {
    hit = HitTest(Region(), p);
    RegionHitZone = hit.zone;
  }
  // Outside the active area hit keeps its default, so leaving the picture drops the mode and the
  // cursor of the last handle.
  DragMode = hit.mode;
  // Indexed by the number of the TDragMode value, so the order here must follow that enum.
  static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::SizeAllCursor, Qt::SizeFDiagCursor,
                                           Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeHorCursor};
  const Qt::CursorShape shape = shapes[static_cast<int>(hit.mode)];
  // Set on both widgets, because the panel shows a small margin around the picture label.
  MSMediaPlayer1->setCursor(shape);
  PanelMedia->setCursor(shape);
}

// Returns whether the key was one of the converter's. A used key gives the focus back to the media
// panel, so the next one is not typed into another control.
bool TFormMain::ShortCut(int key, Qt::KeyboardModifiers modifiers) {
  if (Busy) return false;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool keypad = modifiers & Qt::KeypadModifier;
  bool acted = true;
  switch (key) {
    case Qt::Key_Space:
      if (btnPause->isEnabled())
        btnPauseClick();
      else if (btnPlay->isEnabled())
        btnPlayClick();
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
      const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
      // Shift is tested first, so Shift with Ctrl resizes. An arrow without either is not used
      // here.
      if (shift)
        SetRegion(ResizeRegionByKey(Region(), dx, dy, Picture(), Board()), true, false, MovieIdleForMouse());
      else if (ctrl)
        SetRegion(MoveRegionByKey(Region(), dx, dy, Picture()), false, true, MovieIdleForMouse());
      else
        acted = false;
      break;
    }
    case Qt::Key_F:
      if (!sbCapturePause->isEnabled()) break;
      // The same two steps as a click on the toggle: change its state, then run its handler, since
      // setting the state sends no click.
      SetCaptureButtonDown(!Capturing());
      sbCapturePauseClick();
      break;
    case Qt::Key_S:
      sbCaptureStopClick();
      break;
    case Qt::Key_I:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      btZIClick();
      break;
    case Qt::Key_O:
    case Qt::Key_Minus:
      btZOClick();
      break;
    case Qt::Key_9:
      // Only the keypad's 9 and / zoom; the same keys in the main block count as unused.
      if (keypad) btZIClick();
      acted = keypad;
      break;
    case Qt::Key_Slash:
      if (keypad) btZOClick();
      acted = keypad;
      break;
    default:
      acted = false;
  }
  if (acted) PanelMedia->setFocus();
  return acted;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
      if (watched != MSMediaPlayer1 && watched != PanelMedia) break;
      const auto* me = static_cast<QMouseEvent*>(event);
      // Either widget may receive the event, and their own coordinates differ by the label's
      // offset. Going through the screen position gives the region code the panel's coordinates in
      // both cases.
      const QPoint at = PanelMedia->mapFromGlobal(me->globalPosition().toPoint());
      const TPoint p{at.x(), at.y()};
      const bool shift = me->modifiers() & Qt::ShiftModifier;
      // With Shift a press takes the same way as a move, so a Shift click does not make the region
      // jump or set a new drag anchor.
      if (shift) {
        RegionMouseMove(p, false, true, me->buttons() & Qt::LeftButton);
      } else if (event->type() == QEvent::MouseButtonPress) {
        if (me->button() == Qt::LeftButton) RegionMousePress(p);
      } else {
        // A drag needs exactly the left button and no modifier; any other combination is treated
        // as hovering and chooses the mode anew.
        RegionMouseMove(p, me->buttons() == Qt::LeftButton && me->modifiers() == Qt::NoModifier, false, false);
      }
      break;
    }
    case QEvent::KeyPress: {
      // Every key press passes here once, on its way to the focused control of this window.
      QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
      // A key the focused control does not use is passed on to its parents, and the filter sees it
      // again at each one; testing for the first receiver keeps it from acting twice. Keys pressed
      // in dialogs and other windows are left alone.
      if (watched != first || !first || first->window() != this) break;
      const auto* ke = static_cast<QKeyEvent*>(event);
      ShortCut(ke->key(), ke->modifiers());
      break;
    }
    case QEvent::Resize:
      if (watched == PanelSouce) FormResize();
      if (watched == PanelDest) {
        PlaceBoardImage();
        LayoutDestinationPanel();
      }
      break;
    default:
      break;
  }
  // The events are watched, not taken: they still reach their controls, and the result of ShortCut
  // does not change that.
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- review

bool TFormMain::LoadFrameIntoView(int number) {
  if (reusedPictures_ > 0 && number >= CapturedFrameCount) return false;  // a reused file, not yet a frame
  const QImage picture = LoadFramePicture(FrameFolder, number, BoardPixelWidth, BoardPixelHeight, &frameMemory_);
  if (picture.isNull()) return false;
  frameView_ = picture;
  grabbedFrom_.reset();
  ShowFrameView();
  return true;
}

void TFormMain::SetReviewText() {
  lbl_PlayPos2->setText(Text("FormFrameLabel2") + " " + QString::number(ReviewIndex) + " " + Text("FormFrameLabel6"));
}

void TFormMain::btnCapturePlayClick() {
  // Pausing the clip and ending the capture come first. Otherwise a tick could draw over the
  // reviewed frame, or store it again as a new one.
  if (MMPlayTimer.isActive()) btnPauseClick();
  EndCapture();
  btnCaptureBack->setEnabled(true);
  btnCapturePause->setEnabled(true);
  btnCaptureStop->setEnabled(true);
  btnCaptureStep->setEnabled(true);
  btnCapturePlay->setEnabled(false);
  if (QFileInfo::exists(FrameFolder)) {
    RenumberFramePictures(FrameFolder);
    CapturedFrameCount = CountFramePictures(FrameFolder);
    CaptureTrack->setMaximum(CapturedFrameCount);
  }
  // The review starts at the slider's place, not at the first frame.
  ReviewIndex = CaptureTrack->value();
  LoadFrameIntoView(ReviewIndex);
  CaptureFps = CaptureFpsForIndex(cbFrameCount->currentIndex());
  // Whole milliseconds, rounded down: 15 frames a second give 66 ms. The rate must not be 0.
  MMCapturePlayTimer.setInterval(1000 / CaptureFps);
  MMCapturePlayTimer.start();
  PanelMedia->setFocus();
}

// Shows one frame, then raises ReviewIndex, so between two ticks it is already one ahead of the
// slider.
void TFormMain::MMCapturePlayTimerTimer() {
  CaptureTrack->setValue(ReviewIndex);
  SetReviewText();
  // The number after the last frame has no picture, so a failed load is the normal end of the
  // review. With frames 0 to 2 the fourth tick fails at 3 and goes back to 0.
  if (LoadFrameIntoView(ReviewIndex))
    ++ReviewIndex;
  else
    btnCaptureStopClick();
  if (ReviewIndex > CaptureTrack->maximum()) btnCaptureStopClick();
}

void TFormMain::btnCapturePauseClick() {
  btnCaptureBack->setEnabled(ReviewIndex != 0);
  btnCapturePlay->setEnabled(true);
  btnCaptureStop->setEnabled(true);
  btnCapturePause->setEnabled(false);
  btnCaptureStep->setEnabled(ReviewIndex != CaptureTrack->maximum());
  // Takes the number of the frame on show from the slider: after a tick that showed frame 4 the
  // slider is at 4 and ReviewIndex at 5. Without this the next step would skip a frame.
  ReviewIndex = CaptureTrack->value();
  LoadFrameIntoView(ReviewIndex);
  MMCapturePlayTimer.stop();
  PanelMedia->setFocus();
}

// Rewinds to frame 0 and shows it. The review timer's handler also calls this at the end, so it
// must work without a click.
void TFormMain::btnCaptureStopClick() {
  btnCaptureBack->setEnabled(false);
  btnCapturePause->setEnabled(false);
  btnCapturePlay->setEnabled(true);
  btnCaptureStop->setEnabled(true);
  btnCaptureStep->setEnabled(true);
  ReviewIndex = 0;
  CaptureTrack->setValue(0);
  SetReviewText();
  LoadFrameIntoView(0);
  MMCapturePlayTimer.stop();
  PanelMedia->setFocus();
}

void TFormMain::btnCaptureBackClick() {
  if (--ReviewIndex < 0) {
    ReviewIndex = 0;
    btnCaptureBack->setEnabled(false);
  }
  btnCaptureStep->setEnabled(true);
  CaptureTrack->setValue(ReviewIndex);
  SetReviewText();
  LoadFrameIntoView(ReviewIndex);
  PanelMedia->setFocus();
}

void TFormMain::btnCaptureStepClick() {
  // Step is disabled as soon as the maximum is reached, while Back is disabled only by a press at
  // 0.
  if (++ReviewIndex >= CaptureTrack->maximum()) {
    ReviewIndex = CaptureTrack->maximum();
    btnCaptureStep->setEnabled(false);
  }
  btnCaptureBack->setEnabled(true);
  CaptureTrack->setValue(ReviewIndex);
  SetReviewText();
  LoadFrameIntoView(ReviewIndex);
  PanelMedia->setFocus();
}

void TFormMain::ShowCapturedFrameAtTrack() {
  ReviewIndex = CaptureTrack->value();
  SetReviewText();
  LoadFrameIntoView(ReviewIndex);
}

void TFormMain::sbDeleteClick() {
  // The remembered copy has to go along with the file, or the deleted frame could still be shown
  // from memory. The pictures are then renumbered, since capture, review and writing all expect
  // numbers without a gap.
  frameMemory_.Forget(FramePictureName(FrameFolder, ReviewIndex));
  QFile::remove(FramePictureName(FrameFolder, ReviewIndex));
  if (QFileInfo::exists(FrameFolder)) {
    RenumberFramePictures(FrameFolder);
    CapturedFrameCount = CountFramePictures(FrameFolder);
  }
  // With the last frame gone the folder goes too, and the count becomes 1 as in sbRectDeleteClick.
  // That is why the log line below counts the files itself.
  if (CapturedFrameCount == 0) {
    CapturedFrameCount = 1;
    DeleteFolderTree(FrameFolder);
    frameMemory_.Clear();
  }
  const QSignalBlocker block(CaptureTrack);  // the picture on show stays until the next step
  CaptureTrack->setMaximum(CapturedFrameCount);
  services_.WriteLog("Vantoric_Movie", Text("MovieFrameDeleted").arg(ReviewIndex).arg(CountFramePictures(FrameFolder)));
}

// Runs for the user's dragging and for the play timer's own updates, so it may change only the
// text; seeking from here would make playback jump back to whole seconds.
void TFormMain::MovieTrackChange() {
  MoviePosition = MovieTrack->value();
  SetSecondsText(static_cast<int>(MoviePosition));
}

void TFormMain::SetSecondsText(int seconds) {
  lbl_PlayPos->setText(Text("FormFrameLabel2") + " " + QString::number(seconds) + " " + Text("FormFrameLabel5"));
}

void TFormMain::MovieTrackPressed() { MovieTrackDragging = true; }

void TFormMain::MovieTrackReleased() {
  if (decoder_) {
    MoviePosition = MovieTrack->value();
    SetSecondsText(static_cast<int>(MoviePosition));
    // The slider counts seconds and the decoder milliseconds: 12 seeks to 12000.
    decoder_->SeekTo(static_cast<int64_t>(MoviePosition * 1000));
    // The player keeps playing when the clip was playing: a paused picture under a running
    // capture would be stored again and again as if it were the movie.
    playerPlaying_ = MMPlayTimer.isActive();
    // Both halves are refreshed here, so a paused clip shows the new place without waiting for a
    // tick.
    ShowPlayerPicture();
    GrabFrame();
  }
  MovieTrackDragging = false;
}

// ---------------------------------------------------------------- saving

TFrameFormat TFormMain::FrameFormat() const {
  // The sizes are handed on in modules, not in pixels, and the depth is one of 2, 3, 8 and 24
  // after LoadConverterSettings.
  TFrameFormat f;
  f.moduleWidth = ModuleWidth;
  f.moduleHeight = ModuleHeight;
  f.colorDepth = ProgramType;
  f.swapRedGreen = FlagRedGrnReverse;
  f.darkRed = ConverterColorR;
  f.darkGreen = ConverterColorG;
  f.darkBlue = ConverterColorB;
  return f;
}

// Writes the pictures in the folder to OutputFileName, which must be set. The work runs on this
// thread, and window events are handled only where the code calls processEvents.
TWriteResult TFormMain::WriteFrameFile() {
  // Cleared before the start, so a Cancel click from an earlier save does not stop this one.
  CancelRequested = false;
  // The window's controls are locked while the file is written; its progress window stays live.
  centralWidget()->setEnabled(false);
  // Settled before counting, as in sbCapturePauseClick; files left over from an older capture
  // would otherwise be written into the movie.
  SettleReusedPictures();
  RenumberFramePictures(FrameFolder);
  CapturedFrameCount = CountFramePictures(FrameFolder);
  ConverterWindow->move(x() + (width() - ConverterWindow->width()) / 2, y());
  ConverterWindow->LabelName->setText(platform::FileNamePart(OutputFileName));
  ConverterWindow->ShowProgress(0);
  QCoreApplication::processEvents();  // the progress window paints before the work starts
  TWriteCallbacks callbacks;
  callbacks.progress = [this](int percent) {
    ConverterWindow->ShowProgress(percent);
    QCoreApplication::processEvents();  // this is when a Cancel click arrives
  };
  // The writer asks this between its steps. The answer changes only during the processEvents call
  // above, so both callbacks are needed for Cancel to work.
  callbacks.cancelled = [this] { return CancelRequested; };
  // The namespace has to be named: inside the class the plain name means this method, which takes
  // no arguments.
  const TWriteResult result =
      movie::WriteFrameFile(FrameFolder, CapturedFrameCount, OutputFileName, FrameFormat(), callbacks, &frameMemory_);
  ConverterWindow->hide();
  centralWidget()->setEnabled(true);
  CancelRequested = false;
  return result;
}

void TFormMain::NoteSave(const QString& text, TColor colour) {
  services_.WriteLog("Vantoric_Movie", text, colour);
  laSaveNote->setText(text);
  // The empty style takes the red of an earlier failure off again.
  laSaveNote->setStyleSheet(colour == clRed ? "color: red;" : QString());
}

// Reports the result and returns true only for a written file. The save handlers clear the
// captured frames on true, so every other result must return false.
bool TFormMain::FinishWriting(TWriteResult result) {
  const QString name = OutputFileName;
  switch (result) {
    case TWriteResult::Written:
      NoteSave(Text("MovieSaved").arg(name).arg(CapturedFrameCount));
      return true;
    case TWriteResult::NoFrames:
      NoteSave(Text("MovieSaveNoFrames").arg(name));
      ShowNotice(services_, Text("MovieNothingToSave"));
      return false;
    // No message box here, unlike the failures: the user asked for the stop, and the status line
    // is enough.
    case TWriteResult::Cancelled:
      NoteSave(Text("MovieSaveCancelled").arg(name));
      return false;
    case TWriteResult::PictureMissing:
    case TWriteResult::WriteFailed:
      // Both failures leave the switch to share the red note and the message box below.
      break;
  }
  NoteSave(Text(result == TWriteResult::PictureMissing ? "MovieSaveFrameUnreadable" : "MovieSaveNotWritten").arg(name),
           clRed);
  ShowNotice(services_, Text("Message32"), clRed);
  return false;
}

bool TFormMain::SaveAs() {
  // Proposes a name from the board's height, width and two-digit depth: 2 by 6 modules at depth 8
  // give "2x6-08B-NF-".
  const QString proposed = QString("%1x%2-%3B-NF-").arg(ModuleHeight).arg(ModuleWidth).arg(ProgramType, 2, 10, QChar('0'));
  const QString folder = AppDir + VideoFolder;
  QDir().mkpath(folder);
  const QString video = Text("FileType5");
  const QString filter = QtFilter(video + " Files (*.frm)|*.frm|All files (*.*)|*.*");
  const QString title = video + " Converter Save";
  QString name = SaveDialog ? SaveDialog(title, folder, proposed, filter) : DefaultDialog(true, title, folder, proposed, filter);
  if (name.isEmpty()) {
    NoteSave(Text("MovieSaveAsCancelled"));
    return false;
  }
  // Whatever extension was typed or picked is replaced, so the file always ends in .frm. The
  // length test below therefore measures the final name.
  name = ChangeExtension(name, ".frm");
  // The limit applies to the file name without its folder, measured after conversion to the ANSI
  // code page, where one character may take more than one byte.
  if (platform::UnicodeToAnsi(platform::FileNamePart(name)).size() > 100) {
    NoteSave(Text("MovieSaveAsNameTooLong").arg(name), clRed);
    ShowNotice(services_, Text("Message53"), clRed);
    return false;
  }
  // Kept even if the writing fails, so the next Save goes to this file without asking.
  OutputFileName = name;
  return FinishWriting(WriteFrameFile());
}

void TFormMain::sbSaveClick() {
  if (!btnPlay->isEnabled()) btnPauseClick();
  // Only the first save of a clip asks for a name; later ones write over the same file.
  const bool written = NoName(OutputFileName) ? SaveAs() : FinishWriting(WriteFrameFile());
  // Only frames that went into a file are cleared; a save that did not happen keeps them.
  if (written) sbRectDeleteClick();
  show();
  raise();
}

void TFormMain::sbSaveAsClick() {
  if (!btnPlay->isEnabled()) btnPauseClick();
  if (SaveAs()) sbRectDeleteClick();
  show();
  raise();
}

// ---------------------------------------------------------------- layout

void TFormMain::FormResize() {
  // Centres the media panel in the space above the control rows. A panel larger than that space
  // starts at 1 and is cut off at the right and bottom: 100 free pixels give 50, and -20 give 1.
  const int freeHeight = PanelSouce->height() - kInfoHeight - PanelMedia->height();
  const int freeWidth = PanelSouce->width() - PanelMedia->width();
  PanelMedia->move(freeWidth / 2 >= 2 ? freeWidth / 2 : 1, freeHeight / 2 >= 2 ? freeHeight / 2 : 1);
  LayoutSourcePanel();
  PlaceBoardImage();
  if (FormRect && !FormRect->isHidden()) {
    PlaceRegionOverlay();
    FormRect->update();
  }
}

// The splitter changes both halves at once, so this also lays out the board half, which FormResize
// leaves out.
void TFormMain::SplitterSoucePosChanged() {
  const int freeHeight = PanelSouce->height() - kInfoHeight - PanelMedia->height();
  const int freeWidth = PanelSouce->width() - PanelMedia->width();
  PanelMedia->move(freeWidth / 2 >= 1 ? freeWidth / 2 : 0, freeHeight / 2 >= 1 ? freeHeight / 2 : 0);
  LayoutSourcePanel();
  PlaceBoardImage();
  LayoutDestinationPanel();
}

// Centres the preview above the control rows at its true pixel size, without scaling. In a panel
// 500 high a board of 32 starts at (400 - 32) / 2 = 184; a board with no room to spare starts at
// 0.
void TFormMain::PlaceBoardImage() {
  ImageView->resize(BoardPixelWidth, BoardPixelHeight);
  const int freeHeight = PanelDest->height() - kInfoHeight;
  const int top = freeHeight > ImageView->height() ? (freeHeight - ImageView->height()) / 2 : 0;
  const int left = PanelDest->width() > BoardPixelWidth ? (PanelDest->width() - BoardPixelWidth) / 2 : 0;
  ImageView->move(left, top);
}

// Places everything from the panel's present size. The rows are built from left to right, so a
// widget has to be placed before the one that follows it.
void TFormMain::LayoutSourcePanel() {
  PSInfor->setGeometry(0, PanelSouce->height() - kInfoHeight, PanelSouce->width(), kInfoHeight);
  PSMenu->setGeometry(0, kInfoHeight - kMenuHeight, PSInfor->width(), kMenuHeight);
  MovieTrack->setGeometry(4, 4, PSInfor->width() - 8, 24);
  lbl_StartPos->move(8, 30);
  lbl_EndPos->move(PSMenu->width() - lbl_EndPos->width() - 8, 30);
  lbl_PlayPos->move((PSMenu->width() - lbl_PlayPos->width() - 8) / 2, 30);
  // Room for all five buttons is reserved whether they are hidden or not, so the row does not
  // shift when Back and Step appear.
  const int buttonRow = 5 * btnBack->width();
  if (!btZI->isHidden()) {
    btZI->move(std::max(0, (PSMenu->width() - btZO->width() - btZI->width() - gbImageKind->width() - buttonRow - 15) / 2), 8);
    btZO->move(btZI->x() + btZI->width() + 1, 8);
    gbImageKind->move(btZO->x() + btZO->width() + 2, 7);
  } else {
    // With a row 700 wide the group starts at (700 - 300 - 180 - 11) / 2 = 104. The lower limit of
    // 0 keeps it inside a narrow panel.
    gbImageKind->move(std::max(0, (PSMenu->width() - gbImageKind->width() - buttonRow - 11) / 2), 7);
  }
  QWidget* before = gbImageKind;
  for (QToolButton* b : {btnBack, btnPlay, btnPause, btnStop, btnStep}) {
    b->move(before->x() + before->width() + 1, 9);
    before = b;
  }
  sbCapturePause->move(gbImageKind->x() + gbImageKind->width() + 2, 9);
  PlaceRightOf(sbCaptureStop, sbCapturePause, 2);
  edXPos->move(std::max(0, (PSMenu->width() - 4 * edXPos->width() - 11) / 2), 9);
  PlaceRightOf(edYPos, edXPos, 1);
  PlaceRightOf(edRow, edYPos, 1);
  PlaceRightOf(edCol, edRow, 1);
}

// Places the board half's controls and, at the end, the groups of the top button panel as well.
void TFormMain::LayoutDestinationPanel() {
  PDMenu->setGeometry(0, PanelDest->height() - kInfoHeight, PanelDest->width(), kInfoHeight);
  CaptureTrack->setGeometry(5, 4, PanelDest->width() - 10, 26);
  lbl_StartPos2->move(8, 32);
  lbl_EndPos2->move(PanelDest->width() - lbl_EndPos2->width() - 8, 32);
  lbl_PlayPos2->move((PanelDest->width() - lbl_PlayPos2->width() - 8) / 2, 32);
  const int bw = btnCaptureBack->width();
  // Tests isHidden, which looks at the button's own state; isVisible would be false for every
  // control until the window is shown. In a panel 600 wide the row starts at (600 - 180 - 36 - 20)
  // / 2 = 182.
  const int left = !sbDelete->isHidden() ? (PanelDest->width() - 5 * bw - sbDelete->width() - 20) / 2
                                         : (PanelDest->width() - 5 * bw - 15) / 2;
  btnCaptureBack->move(std::max(0, left), 60);
  QWidget* before = btnCaptureBack;
  for (QToolButton* b : {btnCapturePlay, btnCapturePause, btnCaptureStop, btnCaptureStep}) {
    b->move(before->x() + before->width() + 1, 60);
    before = b;
  }
  sbDelete->move(btnCaptureStep->x() + btnCaptureStep->width() + 5, 60);
  PlaceRightOf(sbRectDelete, sbDelete, 1);
  // The groups of the top button panel follow the save-as button.
  gbSignSize->move(sbSaveAs->x() + sbSaveAs->width() + 1 + 8, gbSignSize->y());
  // Each group takes its place from the one before. With the save-as button ending at 114, the
  // size group starts at 123, this one at 123 + 250 + 1 = 374 and the quality group at 675.
  PlaceRightOf(gbProgramType, gbSignSize, 1);
  PlaceRightOf(rgDefinitionMode, gbProgramType, 1);
  PlaceRightOf(MELabel7, rgDefinitionMode, 1);
  PlaceRightOf(cbFrameCount, MELabel7, 1);
}

// ---------------------------------------------------------------- closing

void TFormMain::FormCloseQuery() {
  // The flag makes this run once, from closeEvent or the destructor, whichever comes first. The
  // timers stop before the pictures are deleted, so no tick can store or load one in between.
  // Captured frames that were not saved are lost here.
  closed_ = true;
  MMPlayTimer.stop();
  MMCapturePlayTimer.stop();
  DeleteFramePictures(FrameFolder);
  frameMemory_.Clear();
  SaveConverterSettings();
}

// Closing is never refused. A second close event finds closed_ set and does not delete or save
// again.
void TFormMain::closeEvent(QCloseEvent* event) {
  if (!closed_) FormCloseQuery();
  event->accept();
}

}  // namespace movie
