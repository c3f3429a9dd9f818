#pragma once
// The main window of Vantoric: the hub that holds the settings, the menu set-up, the folder paths
// and the UI texts, lays out the schedule grid, the board view and the event log, and runs the
// start-up and the shutdown. Other windows and services reach it as TAppServices.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "app/AppServices.h"
#include "app/EventLog.h"
#include "app/GroupFiles.h"
#include "app/MainSettings.h"
#include "app/MenuSetup.h"
#include "app/ProgramFolders.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTcpServer;
class QTextEdit;
class QTimer;
class QToolButton;
class QPushButton;
class TStringGrid;

class TFormMain : public QMainWindow, public TAppServices {
  Q_OBJECT
 public:
  explicit TFormMain(QWidget* owner = nullptr);
  ~TFormMain() override;

  // TAppServices
  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) override;
  int ShowMessageBox(const TMessageBoxArgs& args) override;
  QString UiText(const QString& key) const override;

  // The start-up sequence; the program calls it once, right after the constructor.
  void FormCreate();

  // Settings files.
  void LoadSettings();
  bool SaveSettings();  // false (and reported) when the file could not be written
  void LoadGroupNames();
  bool SaveGroupNames();
  void LoadRetryCount();
  bool SaveRetryCount();
  QString SettingsFilePath() const { return settingsPath_; }
  QString GroupFilePath() const;
  QString RetryFilePath() const;

  // Frame.
  void LayOutBoardView();
  void ShowBoardView();
  void FormResize();
  void DrawBoardGrid();
  void ApplyMainWindowTexts();

  // Shutdown.
  bool ConfirmSaveShowList();
  QString GetVersionValue(const QString& name) const;
  void PruneLogFiles(const QString& folder);

  TEventLog& EventLog() { return *eventLog_; }

  // --- State other windows read (named as the settings and the stored files name them) ---
  QString AppDir;  // the program folder, ending with '/'
  TProgramFolders Folders;
  TMainSettings Settings;
  TMenuSetupBlock MenuSetup;
  TGroupNames GroupNames;
  int ServerCommFail = 0;
  QStringList VersionParts;
  QString SkinFile;
  QString DefaultScheduleName;
  QString DefaultSpeedText;
  QString DefaultHoldText;
  QStringList HoldTimeTexts;
  int Tag = 0;  // 2 once the Exit command ran
  quint8 CancelRequested = 0;
  quint8 ScheduleSaved = 0;
  quint8 SkipSaveQuestion = 0;
  std::array<quint8, 510> BoardParams{};
  int PreviewPassCount = 0;
  int PreviewStopIndex = 0;
  int MidBoardWidth = 0, MidBoardHeight = 0, SmlBoardWidth = 0, SmlBoardHeight = 0;

  // --- Seams for tests ---
  // When set, message boxes are answered by it instead of being shown.
  std::function<int(const TMessageBoxArgs&)> MessageBoxHook;
  TSystemLanguage SystemLanguage;             // from the system locale
  QHostAddress ServerListenAddress = QHostAddress::Any;
  bool BootTimerRan = false;

  // --- Controls (named as the frame names them) ---
  QFrame* ToolbarMain;
  QToolButton *NFile, *NEdit, *NOption, *NFormat, *NShow, *NSchedule, *NOnline, *NQuality, *NHelp;
  QAction* mmExit;
  QFrame* pnMainButton;
  QPushButton *SpeedButtonPreview, *sbNew, *sbOpen, *sbSave, *sbSaveAs, *BtnFrame, *BtnInfor, *sbAddOpen, *sbServer,
      *sbProtocolV5, *BitBtnKELMSetup, *BitBtnPClose;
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
  QLabel* ImageLattice;
  QFrame* Splitter3;
  QFrame* TePanel1;
  QLabel* pKELMInfor;
  QLabel* laKELMInfor;
  QImage Image6;  // board-sized work image
  QTimer* BootTimer;
  QTimer* NowTimer;
  QTimer* GolfTimer;
  QTcpServer* ServerSocket1;

 public slots:
  void BitBtnPCloseClick();
  void BLogClearClick();
  void BootTimerTimer();
  void NowTimerTimer();
  void GolfTimerTimer();
  void Splitter1Moved();
  void Splitter2Moved();
  void Splitter3Moved();
  void cbKELMAddressChange(int index);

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
  void ApplyFrameColours();
  void FormCloseQuery(bool& canClose);
  void CloseQuerySilent();
  void RunExitSequence();
  void CloseBoardLinks();
  void FreeBoardEntryBuffers();
  void ReadMenuSetup();
  void FillBoardAddressList();
  QString SaveFailureText(const QString& path) const;
  void ReportSaveFailure(const QString& path);  // in the log
  void ShowSaveFailure(const QString& path);    // in a message box
  void UpdateClockLabel();

  // Call points of neighbouring areas: each does the least the start-up and the shutdown need,
  // and its area completes it.
  void LoadUiTexts(const QString& languageName);         // language area: the text table
  bool BoardParamFile(const QString& path, int mode);     // board link: the parameter block
  void OpenServerSocket();                                // board link: the server socket
  void SendServerDataToBoards();                          // unattended sending
  void ApplyMenuSetup();                                  // menu set-up application
  void BNewClick();                                       // schedule: new list
  void BSaveClick();                                      // schedule: save list and board files
  void BCloseClick();                                     // schedule: close list
  bool OpenScheduleFile(const QString& path);             // schedule: open a list
  void SaveSignFile(const QString& path);                 // sign list

  QString settingsPath_;
  QHash<QString, QString> uiTexts_;
  std::unique_ptr<TLogView> logView_;
  std::unique_ptr<TEventLog> eventLog_;
  bool inResize_ = false;
  bool heightFixed_ = false;
};
