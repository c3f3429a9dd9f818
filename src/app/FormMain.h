#pragma once
// The main window of Vantoric: the frame over the workbench (which holds the settings, the menu
// set-up, the folders, the texts, the link, the sign list, the schedule and the upload). It lays out
// the schedule grid, the board view and the event log, builds its menus and buttons from the
// command table, and runs the start-up and the shutdown. Other windows and services reach it
// through the small hosts it owns (app/MainHosts.h): the services (TAppServices), the upload's
// host (TUploadWindowHost: the schedule upload, the drive commands, the unattended sending), the
// controller commands' host (TControlWindowHost) and the transfers' host (TTransferHost).
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "appcore/AppServices.h"
#include "appcore/ui/CommandControls.h"
#include "app/EventLog.h"
#include "app/ExternalPrograms.h"
#include "app/MainHosts.h"
#include "app/Workbench.h"
#include "platform/RemovableDrives.h"
#include "preview/ItemPreview.h"
#include "editor/TextEditorSettings.h"

class QAbstractButton;
struct TFormComPortHooks;
class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolButton;
class QPushButton;
class TStringGrid;
class TBoardLink;
class TFormComPort;
class TFormKELMNet;
class TFormLog;
class TFormMenuSetup;
class TFormUserSet;
class TSignListCommands;
class TMainSchedule;
class TFormEffect;
enum class TGridCommand;
class TBoardFileSetCompiler;
class TUnattendedSending;
class TMainItemPreviewHost;
class TMainPreviewPlayback;
struct TTextRecordSection;
struct TLanSearchAddition;
struct TLogFileDialogArgs;
struct TEditorResult;
namespace render {
class TFormText;
}
namespace lang {
struct TMainWindowTextState;
}

class TOnlineCommands;
class TFormTotSetup;
struct TTotSetupOptions;
struct TControlCommandContext;
struct THardwareCommandContext;
struct TConsoleCommandContext;
struct TMessageInfoCommandContext;
namespace preview {
class TFormMessageText;
struct TMessageTextSettings;
}  // namespace preview
struct TInfoCommandContext;

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormMain(QWidget* owner = nullptr);
  ~TFormMain() override;

  // The services other areas are given (they land here).
  TAppServices& Services() { return services_; }
  const TAppServices& Services() const { return services_; }
  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack);
  int ShowMessageBox(const TMessageBoxArgs& args);
  QString UiText(const QString& key) const;
  // The hosts the upload, the controller commands and the transfers are given.
  TMainUploadHost& UploadHost() { return uploadHost_; }
  TMainControlHost& ControlHost() { return controlHost_; }
  TMainTransferHost& TransferHost() { return transferHost_; }

  // The start-up sequence; the program calls it once, right after the constructor.
  void FormCreate();

  // The workbench: the program's state under this frame.
  TWorkbench& Bench() { return bench_; }
  TScheduleState& ScheduleState();

  // Settings files.
  void LoadSettings();
  // The machine's serial ports: looked up once while the window starts (the settings and the
  // sign list of a new install both take the first, and each look-up walks every tty device),
  // anew on every ask after that.
  QStringList MachinePorts();
  void LogSettingsNotes();
  bool SaveSettings();  // false (and reported) when the file could not be written
  void LoadGroupNames();
  bool SaveGroupNames();
  bool SaveRetryCount();  // the count back to 0
  QString SettingsFilePath() const { return bench_.SettingsPath; }
  QString GroupFilePath() const { return bench_.GroupFilePath(); }
  QString RetryFilePath() const { return bench_.RetryFilePath(); }

  // Frame.
  void LayOutBoardView();
  void ShowBoardView();
  void FormResize();
  // The board image: the bare module grid, or the item of a grid row (row 1 the first item) with
  // its background; false when nothing or only part of the item was drawn.
  void DrawBoardGrid();
  bool DrawItemOnBoardImage(int row);
  void ApplyMainWindowTexts();
  // The title again, with the colour depth in force.
  void ShowWindowTitle();

  // Shutdown.
  bool ConfirmSaveShowList();
  QString GetVersionValue(const QString& name) const;
  void PruneLogFiles(const QString& folder);

  TEventLog& EventLog() { return *eventLog_; }

  // Information-display settings: read once by the start timer, written by kind after the window
  // that edits them has closed.
  void LoadDisplaySettings();
  void SaveDisplaySettings(quint8 kind);
  TDisplaySettingsFiles DisplaySettingsFiles() const;

  // Menu set-up.
  void ApplyMenuSetup();
  void EnableEditing(bool enable);
  // Switches a control by its object name: a command's menu item or button through its row of the
  // command table, a panel or the grid itself.
  void SetControlEnabled(const QString& name, bool enabled);
  // A row or file command the schedule grid's keys run, as its button runs it (also while the
  // button is disabled: the command's own checks decide).
  void RunGridCommand(TGridCommand command);
  // The menu set-up dialog's Apply, after the block was stored: board view, menus, fonts, log line.
  void ApplyStoredMenuSetup();
  // Changing the language or the board size replaces the open schedule: these ask first.
  bool ChangeLanguage(const QString& languageName);
  bool ApplyBoardSizeChange();

  // Board selector.
  int CountSignGroups() const;
  int SelectedSignIndex() const;

  // The board link. The sign list is read by FormCreate; its window, with the commands on its
  // buttons, is made when first needed and kept until the end.
  TBoardLink& Link() { return bench_.Link(); }
  bool SignListRead() const { return signListRead_; }
  TFormUserSet& SignListWindow();
  TSignListCommands* SignListCommands();
  // The schedule of the grid (the schedule area's workspace with this window as its host).
  TMainSchedule& Schedule() { return *schedule_; }
  // The picture editor of the settings (ImageEditor), else the desktop's default application.
  bool StartImageEditor(const QString& picture);
  // Boards the LAN search window hands over with its Add button.
  bool AddFoundBoards(const TLanSearchAddition& addition);
  // What the text editor is given of the settings: board, language, folders, fonts, picture editor.
  render::TTextEditorSettings TextEditorSettings();
  // The board font slots of the settings (the text editor's, the previews' and the messages').
  render::TBoardFontSlots BoardFontSlots() const;
  // The fonts and D-Day the information fields are drawn with (both previews), by reference.
  render::TInfoFieldSettings InfoFieldSettings() const;
  // Runs the text editor on an item's data file, for the schedule's modify command.
  TEditorResult RunTextEditor(const QString& path);
  // Runs the block message text editor on an item's message file (empty: a new message).
  TEditorResult RunMessageTextEditor(const QString& path);
  preview::TMessageTextSettings MessageTextSettings();

  // The schedule upload and its neighbours. The compiler exists from the start (every save
  // compiles); the commands and the unattended sending are made by FormCreate, once the sign list
  // they walk exists. The unattended sending's timers are the main window's BootTimer, GolfTimer
  // and NowTimer.
  TBoardFileSetCompiler& Compiler() { return bench_.Compiler(); }
  TUnattendedSending& Unattended() { return *bench_.Unattended(); }
  // Normal message page p, section 0, of the text message console's settings.
  std::optional<TTextRecordSection> NormalMessageSection(int page) const;

  // The file, font and firmware transfers' context: the upload's, with the settings' Transfer section.
  TTransferContext TransferContext();

  // What the transfers' host forwards (TMainTransferHost).
  QString ChooseOpenFile(const TOpenFileRequest& request);
  bool AskBeforeScheduleGoes();
  void ShowStatusText(const QString& text);
  void RunScheduleCommand(const std::function<void()>& command);

  // What the upload's host forwards (TMainUploadHost).
  void LockMainWindow(bool locked);
  void LeaveBoardView();
  void SetWatchTimerEnabled(bool enabled);
  bool SaveSignFile(const QString& path);  // the sign list's file (it reports its own failures)
  int RunDialog(QDialog& dialog);
  QWidget* DialogParent() { return this; }
  void TakeBoardParamSettings(const TBoardParamSettings& settings);
  void SetScheduleCaption(const QString& caption);
  void SetDriveCommandsEnabled(bool enabled);
  void SyncBoardTime();
  bool ReopenLastSchedule();
  void SelectFirstScheduleRow();
  void SetUploadCommandEnabled(bool enabled);

  // What the controller commands' host forwards (TMainControlHost; RunDialog serves both hosts).
  void EndBoardViewAndPreview();
  void ShowMemoryUsage();
  bool ChooseColour(QColor* colour);
  void OpenWebAddress(const QString& address);
  void OpenLinkSetup(QWidget* owner);
  void OpenBoardSizeWindow(QWidget* owner);
  TConsoleSettings ConsoleSettings() const;
  TBoardSizeSource BoardSize() const;
  bool ConfirmScheduleReplace();
  void ApplyBoardSize(const TBoardSizeSettings& values);
  // The controller commands with this window's sign combo (null until FormCreate made them).
  TOnlineCommands* OnlineCommands() { return bench_.OnlineCommands(); }

  // --- The workbench's state under the names the settings and the stored files give it: each is a
  // reference into the workbench, not a copy of its own ---
 private:
  // The hosts come before the workbench, which is made with the services.
  TMainServices services_{*this};
  TMainUploadHost uploadHost_{*this, services_};
  TMainControlHost controlHost_{*this};
  TMainTransferHost transferHost_{*this};
  TWorkbench bench_;

 public:
  QString& AppDir;  // the program folder, ending with '/'
  TProgramFolders& Folders;
  TMainSettings& Settings;
  TMenuSetupBlock& MenuSetup;
  TGroupNames& GroupNames;
  QStringList& VersionParts;
  QStringList& HoldTimeTexts;
  lang::TUiTextTable& UiTexts;  // filled by LoadUiTexts
  // Name lists of the pickers, rebuilt whenever the texts are applied; position is the code.
  lang::TNameList &KindNames, &EffectNames, &DirectionNames, &SpeedTexts;
  QStringList& GroupNameList;
  TDisplaySettings& Display;  // the information-display settings (TimeSet, MsgInfo, EntInfo, ...)
  // Side files the last load found unusable: left as they are until their group changes.
  std::vector<TSideFileProblem> HeldSideFiles;
  // --- The frame's own state ---
  int Tag = 0;  // 2 once the Exit command ran
  int MidBoardWidth = 0, MidBoardHeight = 0, SmlBoardWidth = 0, SmlBoardHeight = 0;

  // --- Seams for tests ---
  // When set, message boxes are answered by it instead of being shown.
  std::function<int(const TMessageBoxArgs&)> MessageBoxHook;
  TSystemLanguage SystemLanguage;             // from the system locale
  bool BootTimerRan = false;
  // Modal windows run through it when set (tests close them at once); default exec().
  std::function<int(QDialog&)> RunDialogHook;
  // Other programs start through it; tests record instead.
  TProgramRunner Programs = SystemProgramRunner();
  // Ends the program after the hand-over to the server manager; default the event loop's exit.
  std::function<void()> TerminateHook;
  // Where the LAN search window sends its search records (tests use 127.0.0.1).
  QString LanBroadcastAddress = QStringLiteral("255.255.255.255");
  // The colour dialog of the fill colour when set (false: cancelled).
  std::function<bool(QColor*)> ColourDialogHook;
  // The log window's file dialogs when set.
  std::function<QString(const TLogFileDialogArgs&)> LogFileDialogHook;
  // The drive commands' list of removable drives when set (tests name a folder of their own).
  std::function<std::vector<platform::TDriveInfo>()> DriveLister;
  // The look-up of the machine's serial ports when set (tests count the look-ups of a start).
  std::function<QStringList()> SerialPortLister;
  // The transfer windows' file dialog when set; empty means cancelled.
  std::function<QString(const TOpenFileRequest&)> OpenFileHook;
  // The file dialog of the add-to-list command when set; empty means cancelled.
  std::function<QString()> AddListDialogHook;
  // The text editor: acts on it before it runs (tests queue what an operator would do), and
  // answers its file dialogs when set.
  std::function<void(render::TFormText&)> TextEditorHook;
  render::TOpenFileFunction TextEditorOpenFileHook, TextEditorSaveFileHook;
  // The same for the block message text editor (its file dialogs are the text editor's hooks).
  std::function<void(preview::TFormMessageText&)> MessageTextEditorHook;

  // --- Command windows, each set while its window is open (null otherwise) ---
  TFormComPort* ComPortForm = nullptr;
  TFormKELMNet* KELMNetForm = nullptr;
  TFormMenuSetup* MenuSetupForm = nullptr;
  TFormLog* LogForm = nullptr;
  render::TFormText* TextEditorForm = nullptr;
  TFormEffect* EffectForm = nullptr;  // the advanced schedule editor while it is open
  // The windows other areas' rows open (their areas give them their classes).
  QDialog *ControlForm = nullptr, *SignSetingForm = nullptr, *OnOffTimeForm = nullptr, *FontForm = nullptr,
          *EtcSettingForm = nullptr, *TimeSetForm = nullptr, *MessageInfoForm = nullptr, *EntSetForm = nullptr,
          *ProtocolForm = nullptr, *KELMImageForm = nullptr, *TempSetupForm = nullptr, *TotSetupForm = nullptr,
          *FirmwareForm = nullptr, *LEDSetForm = nullptr,
          *KELMFileListForm = nullptr, *MacSettingForm = nullptr, *LanSettingForm = nullptr;

  // --- Controls (named as the frame names them) ---
  QFrame* ToolbarMain;
  QToolButton *NFile, *NEdit, *NOption, *NFormat, *NShow, *NSchedule, *NOnline, *NQuality, *NHelp;
  QFrame* pnMainButton;
  QPushButton *SpeedButtonPreview, *sbNew, *sbOpen, *sbSave, *sbSaveAs, *BitBtnQualityText, *BtnFrame, *BtnInfor,
      *SpeedButtonSchTransfer, *SpeedButtonLEDScreen, *sbAddOpen, *sbServer, *sbProtocolV5, *BitBtnKELMSetup, *BitBtnPClose;
  QLabel* Image1;  // the logo: opens the home page
  // The list buttons at the right end of the schedule title bar.
  QPushButton *sbAdd, *sbDelete, *sbDupe, *sbModify, *sbUp, *sbDown, *sbQSchdule;
  // The right-hand button panel (hidden by the start-up) and its service buttons.
  QPushButton *BtnGrapic, *BReset;
  QFrame* PanelEdit;  // the exit panel: the exit button in the button bar
  QLabel* Label2;     // the empty strip along the bottom of the exit panel: shows or hides NEnt
  QLabel* Label25;
  QComboBox* cbKELMAddress;
  QComboBox* cbSign;
  QSplitter* Splitter1;  // holds PanelSG and, hidden, PanelBitBtn
  QFrame* PanelBitBtn;
  QFrame* PanelSG;
  QLabel* pVerInfor;
  QSplitter* Splitter4;  // between the schedule area and the event log
  QFrame* Panel7;
  QLabel* pnLog;
  QFrame* pnLogButton;
  QPushButton* sbLogClear;
  QTextEdit* RichEditLog;
  QFrame* PanelStringGrid;
  QFrame* PanelSchedule;
  QLabel* PanelSchName;
  QFrame* pnSchButton;
  QFrame* pnKindName;
  QLabel *pnNo, *pnFileKind, *pnLarge, *pnSmall;
  TStringGrid* StringGrid;
  QFrame* Splitter2;
  QFrame* PanelPreView;
  QFrame* PanelBoardMain;
  QLabel* PanelShowName;
  QFrame* PBoardSide;
  QFrame* PanelPreMain;
  QFrame* PanelMidBoard;
  QFrame* PanelSmlBoard;
  QFrame* PanelBoard;
  QLabel* ImageLattice;  // shows BoardImage
  QImage BoardImage;     // the board at the preview zoom: the grid, or the drawn item
  // Hidden, as the frame has it: panel 1 carries the item preview's notes (unreadable files).
  QStatusBar* StatusBar;
  QLabel* StatusPanels[2];
  QFrame* Splitter3;
  QFrame* TePanel1;
  QLabel* pKELMInfor;
  QLabel* laKELMInfor;
  // The unattended sending's timers (null until FormCreate has made it).
  QTimer* BootTimer = nullptr;
  QTimer* NowTimer = nullptr;
  QTimer* GolfTimer = nullptr;

  // The grey-blue of the title bars (board, schedule, log) and the caption colours of a title.
  static constexpr QColor kTitleBarColour{125, 154, 158};
  void ColourTitle(QLabel* title, const QColor& text, const QColor& bar);
  // The pop-up menu of the list's row and file commands (PAdd .. PClose): the grid's right click
  // and a right click on a playing clip show it.
  QMenu* PopupMenu = nullptr;
  // A menu item by its name (mmNew, NPort, ...); null when there is none.
  QAction* MenuItem(const QString& name) const;

 public slots:
  void BitBtnPCloseClick();
  void BLogClearClick();
  // The timers run the unattended sending's handlers; these run them once more when called.
  void BootTimerTimer();
  void NowTimerTimer();
  void GolfTimerTimer();
  void Splitter1Moved();
  void Splitter2Moved();
  void Splitter3Moved();
  void cbKELMAddressClick(int index);
  void cbSignDropDown();
  // cbSign shows the workbench's target, entries and choice.
  void ShowTarget();
  void cbSignClick();
  void LogoImageMouseDown();
  void Label2Click();
  // The picture editor on a blank board-size picture (BtnGrapic, mmGraphic).
  void BtnGrapicClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFrame();
  void BuildToolbar();
  void BuildMainButtons();
  void BuildScheduleArea();
  void BuildBoardView();
  void BuildLogPanel();
  void BuildStatusBar();
  void ShowBoardImage();
  preview::TItemPreviewSettings ItemPreviewSettings() const;  // references into the settings
  void FillItemPreviewSettings();
  void ApplyFrameColours();
  void BuildPopupMenu();
  void ApplyPopupMenuTexts();
  void FormCloseQuery(bool& canClose);
  void CloseQuerySilent();
  // The exit's question: true to go on (the list saved if the operator said so).
  bool AskToLeave();
  // An edited list whose records name a file: the questions of the exit and of New and Open ask
  // to save it.
  bool HoldsUnsavedItems();
  void RunExitSequence();
  // The exit's saves (sign list in sign-list mode, settings, group names), each failure told;
  // true when all were written.
  bool SaveForExit();
  // The rest of the exit: links closed, the list closed, the exit logged.
  void EndForExit();
  void CloseBoardLinks();
  void FreeBoardEntryBuffers();
  void ReadMenuSetup();
  void FillBoardAddressList();
  QString SaveFailureText(const QString& path) const;
  void ReportSaveFailure(const QString& path);  // in the log
  void ShowSaveFailure(const QString& path);    // in a message box
  void UpdateClockLabel();
  void ConnectBoardData();
  void PlaceButtonBar();
  void BuildMenus();
  lang::TMainWindowTextState MainWindowTextState() const;
  // The button runs the command-table row of its object name and shows the row's state.
  void ConnectCommand(QAbstractButton* button);
  // The rows of the command table: the areas', then the frame's own.
  void InstallCommands();
  void InstallFrameCommands();
  void SetControlVisible(const QString& name, bool visible);
  // The table of the frame's controls by name, made with the frame, and a control from it.
  void ListFrameControls();
  QWidget* FrameControl(const QString& name) const;
  void ApplyMenuSetupToSignList();
  void ApplicationEvents1ShortCut(int key);
  void CreateUploadCommands();
  void ShowUploadRun();  // the upload button shows the upload's run
  TControlCommandContext ControlCommandContext();  // the controller commands' rows, on this window
  THardwareCommandContext HardwareCommandContext();  // the hardware windows' rows
  TConsoleCommandContext ConsoleCommandContext();    // the message console's rows
  TMessageInfoCommandContext MessageInfoCommandContext();  // the measurement text window's rows
  TInfoCommandContext InfoCommandContext();          // the information text format window's rows
  // The set-up hub: its row, what it is given of this window, and the hub while it is open.
  void InstallTotSetupRow();
  void RunTotSetupWindow();
  TTotSetupOptions TotSetupOptions() const;
  TFormTotSetup* OpenTotSetupWindow() const;
  void RunAutoTransfer(TFormTotSetup& hub);
  void InstallTransferRows();
  // The commands the frame's rows run.
  TFormComPortHooks LinkWindowHooks();
  void RunSignListWindow();
  void OpenLanSearch(QWidget* owner);
  void OpenLogWindow();
  void RunMenuSetupWindow();
  void RunTextEditorCommand(bool textImageCommand);
  void StartMovieConverter();
  void StartServerManager();
  void AddScheduleFile();
  void RunUploadCommand();
  void ReadSignList();
  void CreateSignListWindow();
  void SelectLastSignBoard();
  // The chosen entry of the board selector becomes the working board (its last list, its size);
  // askFirst: the open list's save question comes before its list replaces the open one, and
  // Cancel shows the working board again.
  void ChooseWorkingBoard(bool askFirst);
  void TakeWorkingBoard();
  void ShowWorkingBoard();
  void SignListClosing();
  QString MainLogText() const;

  // Call points of neighbouring areas: each does the least the start-up and the shutdown need,
  // and its area completes it.
  void LoadUiTexts(const QString& languageName);         // language area: the text table
  bool BoardParamFile(TParamFileMode mode);               // board link: the parameter block
  void OpenServerSocket();                                // board link: the server socket
  void BNewClick();                                       // schedule: new list
  void BSaveClick();                                      // schedule: save list and board files
  void BCloseClick();                                     // schedule: close list
  bool OpenScheduleFile(const QString& path);             // schedule: open a list, which takes its path
  bool AppendScheduleFile(const QString& path);           // schedule: append a list

  std::unique_ptr<TLogView> logView_;
  std::unique_ptr<TEventLog> eventLog_;
  TSettingsRefusals settingsRefusals_;  // read with the settings, logged once the texts are in
  // A first start (the settings file missing or empty): the settings the start took from the
  // built-in defaults. A save of exactly these holds nothing the operator made.
  bool settingsFromDefaults_ = false;
  std::optional<TMainSettings> startSettings_;
  bool inResize_ = false;
  // The panels are laid out from the first show on: until then every shown or hidden button and
  // every size set while the window is built would lay it all out again, for nothing.
  bool layoutHeld_ = true;
  std::vector<QPushButton*> commandButtons_;  // the button bar left to right, the exit button apart
  int clockLeft_ = 0, clockRoom_ = 0;         // where the clock may go: after the buttons, before the selector
  bool heightFixed_ = false;
  bool starting_ = false;                  // FormCreate is running
  std::optional<QStringList> startPorts_;  // the serial ports found while starting
  std::unique_ptr<TMainSchedule> schedule_;
  TFormUserSet* signListWindow_ = nullptr;
  bool signListRead_ = false;
  QString startSignFile_;  // the file the start read the list from, empty for a new list
  std::unique_ptr<TSignListCommands> signListCommands_;
  // The item preview, made by the first drawing once the sign list and the unattended sending
  // (whose server data reader it shares) exist.
  std::optional<preview::TItemPreviewSettings> previewSettings_;
  std::unique_ptr<TMainItemPreviewHost> previewHost_;
  std::unique_ptr<preview::TItemPreview> itemPreview_;
  std::unique_ptr<TMainPreviewPlayback> playback_;  // the preview windows and the preview button
  TCommandControls commandControls_{bench_.Commands};  // the menus and buttons of the rows
  QHash<QString, QAction*> menuItems_;  // the menu items by name, as the menus are built
  QHash<QString, QWidget*> frameControls_;  // the frame's controls by name, made with the frame
  QString boardClock_;  // the board clock read last; the clock label shows it from then on
  TTargetChoice workingBoard_;  // the selector's entry the working board was last taken from
};
