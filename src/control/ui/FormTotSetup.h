#pragma once
// The set-up hub (TFormTotSetup): one modal window that switches the chosen boards on and off,
// sets and reads their clocks, uploads a schedule, opens every set-up window of the boards, opens
// and closes the link by hand and keeps the automatic transfer's check list and pauses. The target
// is its own combo (a copy of the main window's sign combo) in sign-list mode, else the board of
// the link settings with its address combo.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "control/ControlContext.h"
#include "control/HardwareCommands.h"
#include "control/OnlineCommands.h"
#include "control/ui/ControlWindowHost.h"
#include "upload/ScheduleUpload.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTextEdit;
class TFormTotSetup;

// The steps of the automatic transfer, in the order of its check list.
inline constexpr int kSetupCheckListSteps = 9;

// The main program's values the window reads at creation and writes at its close, by reference.
struct TTotSetupValues {
  QString& ScheduleFilePath;   // its file name in the playlist folder starts the path edit
  QString& LastTotSchName;     // the path chosen last
  int& AutoSendingDelayTime1;  // the automatic transfer's two pauses (ms)
  int& AutoSendingDelayTime2;
  bool* AutoTransferChecks;    // kSetupCheckListSteps entries: the ticks of the check list
};

// What the window is given of the main window: the folder and the address entries (fixed while
// the program runs), and references into the menu set-up and the settings, read when they are used.
struct TTotSetupOptions {
  QString playlistFolder;       // the program's playlist folder (no trailing '/')
  QStringList addressEntries;   // the main window's address combo ("KELM 00" .. "KELM 15")
  const quint8& clockRead;      // menu set-up byte 21: not 0 shows the clock read
  const bool& showAddress;      // menu set-up byte 28
  const bool& infoTexts;        // InforForm: the information-text group is shown
  const bool& showMacKey;       // ShowMacaddress: F10 shows the MAC address button
  const bool& showDelayKey;     // ShowAutoUpGrade: F12 shows the first pause
};

struct TTotSetupContext {
  TControlContext control;      // services, link, signs, settings, host (sign combo)
  TControlWindowHost& windows;  // runs the windows the hub opens
  THardwareSections hardware;   // the sections the hardware windows change
  TTotSetupValues values;
  TTotSetupOptions options;
  // Runs a main-window command-table row (the consoles, the information texts, fonts, firmware,
  // the sign list, the link settings, the MAC and network windows, the menu set-up).
  std::function<bool(const QString& row)> runRow;
  // The hardware and other-settings windows the hub opens itself, while each is open (then null),
  // under the row name the main window keeps their reference by.
  TWindowOpenHook windowOpen;
  std::function<void()> saveSettings;    // SaveSettings, then SaveGroupNames
  std::function<void(int index)> selectAddress;  // KelmAddress and the main window's address combo
  // The main window's sign combo takes the hub's choice at its close (the entry only: the list of
  // the entry is not opened over the main window's schedule).
  std::function<void(int index)> selectSignEntry;
  // The schedule upload from the hub (the request carries the window's path, target and lock).
  std::function<TUploadOutcome(const TSetupUploadRequest& request)> upload;
  // The open-file dialog of the path button: initial folder and file; "" when cancelled.
  std::function<QString(const QString& folder, const QString& fileName)> chooseList;
  // The automatic transfer over the window's check list and target.
  std::function<void(TFormTotSetup& window)> autoTransfer;
};

class TFormTotSetup : public QDialog {
  Q_OBJECT
 public:
  TFormTotSetup(TTotSetupContext context, QWidget* parent = nullptr);
  ~TFormTotSetup() override;

  // Locks (false) or unlocks the six sending buttons and the window's controls (its body: the
  // window itself stays enabled for the progress window and boxes it owns); it comes to the front.
  void EnableCommands(bool enable);
  QWidget* Body() const { return body_; }
  // Captions again from the text table (the language switch of the other-settings window).
  void ApplyTexts();
  // The main window applied its menu set-up: the mode-dependent controls again.
  void ApplyMenuSetup();
  // The target combo and port buttons again from the main window (its sign list or link settings
  // changed while the window is open).
  void RefreshTargets();
  // The service keys of the main window: F10 the MAC address button, F12 the first pause.
  void ToggleMacAddressButton();
  void ToggleFirstDelay();

  // The target the sending commands take (CBDisplay in sign-list mode).
  TTargetChoice Choice() const;
  // The automatic transfer's choices as the window shows them.
  bool StepChecked(int step) const;
  int Delay1() const;
  int Delay2() const;

  QGroupBox *TeGroupBox1 = nullptr, *TeGroupBox2 = nullptr, *TeGroupBox3 = nullptr, *TeGroupBox4 = nullptr,
            *TeGroupBox5 = nullptr;
  QPushButton *BitBtnPowerLEDOn = nullptr, *BitBtnPowerLEDOff = nullptr, *BitBtnSyncLED = nullptr, *BKELMTime = nullptr,
              *SpeedButtonPath = nullptr, *BSchSend = nullptr;
  QLabel *Label3 = nullptr, *Label1 = nullptr, *Label14 = nullptr, *laAddress = nullptr, *laAutoDelay = nullptr,
         *laFirst = nullptr;
  QLineEdit *eSchPath = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
  QSpinBox *UpDownDelay = nullptr, *UpDownDelay2 = nullptr;
  QPushButton *BComPort = nullptr, *BKELMSize = nullptr, *BBright = nullptr, *BPower = nullptr, *BETC = nullptr,
              *BTemp = nullptr, *BLEDSet = nullptr, *BKELMMacSetting = nullptr, *BKELMLANSetting = nullptr,
              *BKELMType = nullptr;
  QPushButton *BInfor = nullptr, *BMeasure = nullptr;
  QPushButton *BKELMFontSend = nullptr, *BEnt = nullptr, *BFirmwreUpdate = nullptr, *BMenuSetup = nullptr,
              *BImageSchSend = nullptr;
  QPushButton* BAutoSetup = nullptr;
  QListWidget* CheckListBoxFile = nullptr;
  QComboBox *CBDisplay = nullptr, *cbKELM = nullptr;
  QPushButton *BPortCon = nullptr, *BPortClose = nullptr, *BitBtnCancel = nullptr;
  QTextEdit* eData = nullptr;  // the automatic transfer's message steps load their texts into it

 public slots:
  void BitBtnPowerLEDOnClick();
  void BitBtnPowerLEDOffClick();
  void BitBtnSyncLEDClick();
  void BKELMTimeClick();
  void BSchSendClick();
  void SpeedButtonPathClick();
  void BComPortClick();
  void BKELMSizeClick();
  void BBrightClick();
  void BPowerClick();
  void BETCClick();
  void BTempClick();
  void BLEDSetClick();
  void BKELMMacSettingClick();
  void BKELMLANSettingClick();
  void BKELMTypeClick() {}
  void BInforClick();
  void BMeasureClick();
  void BEntClick();
  void BKELMFontSendClick();
  void BFirmwreUpdateClick();
  void BMenuSetupClick();
  void BImageSchSendClick();
  void BAutoSetupClick();
  void cbKELMChange(int index);
  void BPortConClick();
  void BPortCloseClick();
  void BitBtnCancelClick();

 private:
  void BuildControls();
  void LayOut();
  void FormCreate();
  void ApplyModes();  // what the sign-list mode, the link mode and the controller kind show
  void CaptionPortButtons(bool linkKindIsSerial);
  void CaptionPortButtonsByMode();
  void FillAddressCombo();
  void FillTargetCombo();
  // The sign record the port buttons act on in sign-list mode: the chosen sign, or record 0 when a
  // group is chosen; -1 when there is none.
  int PortRecord() const;
  // A direct command: nothing in drive mode; otherwise the window locked around it.
  void RunDirect(const std::function<void(const TTargetChoice&, const TWalkControls&)>& command);
  TWalkControls Lock();
  // A window run modally, known to the main window under row while it is open.
  int RunKnownWindow(const QString& row, QDialog& window);
  // A hardware window opened with this window as owner, known to the main window while open.
  template <typename TWindow>
  int RunHardwareWindow(const QString& row);
  void RunRow(const QString& row);
  // The check list's ticks and the two pauses into the main program's values.
  void StoreAutoTransferChoices();
  QString UiText(const QString& key) const { return c_.control.services.UiText(key); }
  bool SignListMode() const;
  int LinkMode() const;
  // A sign list captions the port buttons by its first sign's link (serial also when it is empty).
  bool FirstSignIsSerial() const;

  TTotSetupContext c_;
  TOnlineCommands commands_;
  QWidget* body_ = nullptr;
};
