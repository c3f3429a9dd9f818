#pragma once
// The message console: the emergency page (tsEnv, three sections) and the normal pages (tsNomarl,
// up to 50 pages of three sections) of the main window's block, shown from the console's document
// (TConsoleDocument: the block by reference, the section files, the page count), their single and
// repeated sends run by its session (TConsoleSession, whose state the send buttons show), and the
// controller commands page (tsETC) with the
// normal message memory commands, storage control, the two signal outputs, power, clock and clock
// read, the link set-up and board size buttons; the target combo CBDisplay below the pages
// (sign-list mode); the board panels and the window size that follows the board, where the preview
// button plays the section on show (through the preview maker its owner installs).
#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "messages/ConsoleCommands.h"
#include "messages/ConsoleDocument.h"
#include "messages/ConsoleSession.h"
#include "messages/DisplaySettings.h"
#include "messages/ui/ConsolePreview.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TBoardData;

class TFormProtocol : public QDialog {
  Q_OBJECT
 public:
  // boardData: the board link's data, whose clock replies the page shows while the console is
  // open (null: none).
  // protocol: the main window's block, changed in place.
  // target: the main window's target, whose entries and choice the page's target combo copies.
  // values: the pauses and page counts the console writes, in their homes. What else it reads of
  // the settings it asks the commands each time (TConsoleCommands::Settings).
  TFormProtocol(TAppServices& services, const TConsoleValues& values, TConsoleCommands& commands,
                const TTargetSelection& target, TBoardData* boardData, TProtocolSettings& protocol,
                QWidget* parent = nullptr);
  ~TFormProtocol() override;

  // The page's command buttons and the whole console on or off, then the console to the front.
  void EnableCommands(bool enable);
  // The preview panels and the window size for the board size of the settings (the console's own
  // at its creation and after the board size window).
  void LayOutBoard(const TConsoleSettings& settings);
  // The preview button works once a maker is installed (none: it stays up and unusable).
  void SetPreviewMaker(TConsolePreviewMaker maker);

  // The controls of one message tab; the normal tab's bear the same names with a 2 appended.
  struct TMessageTab {
    QWidget* page = nullptr;
    QComboBox *cbPageNo = nullptr, *cbDispControl = nullptr, *cbDispType = nullptr, *cbCodeKind = nullptr,
              *cbFontSize = nullptr, *cbEntEffect = nullptr, *cbEntDirect = nullptr, *cbLasEffect = nullptr,
              *cbLasDirect = nullptr, *cbAssistEffect = nullptr, *cbSpeed = nullptr, *cbDelay = nullptr,
              *cbStartXPos = nullptr, *cbStartYPos = nullptr, *cbEndXPos = nullptr, *cbEndYPos = nullptr,
              *cbBGImage = nullptr;
    std::array<QRadioButton*, 3> rbNo{};
    QGroupBox* rbTextNo = nullptr;
    QCheckBox* cbRevRefeat = nullptr;  // emergency only
    QLineEdit *eColor = nullptr, *eBGColor = nullptr;
    QLabel* bgColorLabel = nullptr;  // Label18 / TeLabel18
    QTextEdit* eData = nullptr;
    bool emergency = false;
    // The operator changed the section on show since it was shown (its text among the rest).
    bool edited = false, textEdited = false;
  };

  QTabWidget* pcMessage = nullptr;
  QWidget *tsEnv = nullptr, *tsNomarl = nullptr, *tsETC = nullptr;
  TMessageTab Env, Nomarl;
  QGroupBox *gbMemClear = nullptr, *gbMemInput = nullptr, *gbBGImage = nullptr;
  QComboBox *cbMsgMemClear = nullptr, *cbMsgInput = nullptr, *cbBGISelect = nullptr;
  QPushButton *BMemClear = nullptr, *BInput = nullptr, *BBGImage = nullptr;
  QPushButton *DataSend = nullptr, *TotDataSend = nullptr, *BitBtnOk = nullptr, *SpeedButtonPreview = nullptr;
  QLabel *NoteLabel = nullptr, *laAutoDelay = nullptr, *laAutoCycle = nullptr;
  QLineEdit *Edit5 = nullptr, *Edit6 = nullptr;
  QGroupBox* gbSync = nullptr;
  QLabel *TeLabel22 = nullptr, *TeLabel23 = nullptr, *SLabel1 = nullptr, *SLabel2 = nullptr;
  QComboBox *cbSoundSec1 = nullptr, *cbSoundSec2 = nullptr;
  QPushButton* SendSync = nullptr;
  QGroupBox* RGSaveControl = nullptr;
  QRadioButton *rbChange = nullptr, *rbClear = nullptr;
  QPushButton* SendSaveControl = nullptr;
  QPushButton *BComPort = nullptr, *BKELMSize = nullptr;
  QPushButton *BitBtnPowerLEDOn = nullptr, *BitBtnPowerLEDOff = nullptr, *BitBtnSyncLED = nullptr,
              *BKELMTime = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label20 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QFrame *PBoardSide = nullptr, *PanelPreMain = nullptr, *PanelBoard = nullptr, *PanelMidBoard = nullptr,
         *PanelSmlBoard = nullptr;

 public slots:
  void SendSaveControlClick();
  void SendSyncClick();
  void BitBtnPowerLEDOnClick();
  void BitBtnPowerLEDOffClick();
  void BitBtnSyncLEDClick();
  void BKELMTimeClick();
  void BComPortClick();
  void BKELMSizeClick();
  void tsShow(int page);
  // The stores and switches of the two tabs.
  void rbTextNoClick();
  void rbTextNo2Click();
  void rbTextNoRoadClick();
  void rbTextNoRoad2Click();
  void cbFontSizeClick();
  void cbFontSize2Click();
  // The send buttons (DataSend, TotDataSend): a send or a repeat, or the stop of the repeat that
  // runs; the memory command buttons.
  void DataSendClick(QPushButton* sender);
  void BMemClearClick(QPushButton* sender);
  void BitBtnOkClick();
  // The preview button: a press turns the preview on (a new window docked in PanelBoard) or off;
  // UpdatePreview stores the tab on show, writes its section file and plays or stops it.
  void SpeedButtonPreviewClick();
  void UpdatePreview();

  // The effect and direction lists: a new effect gives its default direction, an opened list
  // offers the effect's directions.
  void EffectChosen(QComboBox* effect, QComboBox* direction, bool exitSide);
  void DirectionDropDown(QComboBox* effect, QComboBox* direction, bool exitSide);
  void EffectDropDown(QComboBox* effect);

 public:
  bool PreviewOn = false;
  TConsolePreview* Preview() const { return preview_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  class TShownTabs;  // the tabs as the session asks them
  void BuildMessageTab(TMessageTab& tab, bool emergency);
  void BuildBelowPages();
  void FillPageCombos();
  void StoreTab(const TMessageTab& tab, TConsoleMessageParams& into) const;
  void ShowTab(TMessageTab& tab, const TConsoleMessageParams& m, const TConsoleMessageParams& first);
  TMessageTab& Tab(bool emergency) { return emergency ? Env : Nomarl; }
  // The section the tab's buttons chose, -1 when none is.
  int SectionChosen(const TMessageTab& tab) const;
  // The operator's changes of the tab's controls mark the section on show as edited.
  void WatchEdits(TMessageTab& tab);
  // The edits of the section on show go into the block, its text into its file too, before
  // another section is shown or the console closes.
  void KeepEdits(TMessageTab& tab);
  // Shows the section's text: its file, or the block's text where the file is missing or older.
  void ShowSectionText(TMessageTab& tab, const TConsoleSection& at);
  // The send buttons as the session's state has them.
  void ShowRun();
  void StoreTabKind();
  // What every way of closing does first: the tab kept, a running send stopped.
  void EndForClose();
  void BuildCommandsPage();
  void FormCreate();
  void CopySignCombo();
  TTargetChoice Target() const;
  TWalkControls PageControls();
  int OutputIndex(const QComboBox* combo) const;

  TAppServices& services_;
  TConsoleCommands& commands_;
  const TTargetSelection& target_;
  TBoardData* boardData_;
  TConsoleDocument document_;
  std::unique_ptr<TShownTabs> shown_;
  TConsoleSession session_;
  bool showing_ = false;  // a section is being shown: its control changes are no edits
  TConsolePreviewMaker previewMaker_;
  std::unique_ptr<TConsolePreview> preview_;  // the docked window: kept, stopped, after its last pass
};
