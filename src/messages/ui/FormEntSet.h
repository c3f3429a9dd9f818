#pragma once
// The generation-3 message console: an emergency tab and a normal tab over the main window's
// EntInfo block (reached by reference), each sending its one record ('T', 'S'); the normal tab's
// storage control; the hidden service commands (communication check time, FND text, user-font
// upload); the preview of the tab in front (through the preview maker its owner installs); the
// symbol menu that pastes a special character into a tab's text.
#include <QDialog>
#include <array>
#include <memory>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "messages/ConsoleCommands.h"
#include "messages/DisplaySettings.h"
#include "messages/ui/ConsolePreview.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class TFormEntSet : public QDialog {
  Q_OBJECT
 public:
  // target: the main window's target, whose entries and choice the target combo copies. What it
  // reads of the settings it asks the commands (TConsoleCommands::Settings) as it builds itself; it
  // changes none of them (its records live in info).
  TFormEntSet(TAppServices& services, TConsoleCommands& commands, const TTargetSelection& target,
              TEntInfoSettings& info, QWidget* parent = nullptr);
  ~TFormEntSet() override;
  // The preview button works once a maker is installed (none: it stays up and unusable).
  void SetPreviewMaker(TConsolePreviewMaker maker);
  bool PreviewActive = false;
  TConsolePreview* Preview() const { return preview_.get(); }

  // The controls of one message tab, under the emergency tab's names (the normal tab's objects
  // bear the same names with a 2 inserted before the digits or appended, cbDEffect2 for the side
  // effect); a control only the other tab has is null. Both tabs are shown from and stored into
  // the block through one binding (EntTabFields).
  struct TEntTab {
    QWidget* page = nullptr;
    bool emergency = false;
    QComboBox *cbYScreenPos = nullptr, *cbDispEffect = nullptr, *cbBGImage = nullptr, *cbRepeatCnt = nullptr,
              *cbFlahSave = nullptr;
    std::array<QComboBox*, 3> cbFontSize{};  // cbFontSize1 .. cbFontSize3; the first is shown
    QComboBox *cbDispKind = nullptr, *cbVriable = nullptr, *cbLModuleCnt = nullptr, *cbCodeKind = nullptr,
              *cbLREffect = nullptr, *cbMainEffect = nullptr, *cbSpeed = nullptr, *cbDelay = nullptr,
              *cbModulePos = nullptr;
    QCheckBox *cbLeftDiv = nullptr, *cbRightDiv = nullptr, *cbBlockAdd = nullptr;
    QLineEdit *eColor = nullptr, *eData = nullptr;
  };

  QTabWidget* pcMessage = nullptr;
  QWidget *tsEnv = nullptr, *tsNomarl = nullptr;
  TEntTab Env, Nomarl;
  // The normal tab's storage control.
  QGroupBox* RGSaveControl = nullptr;
  QRadioButton *rbChange = nullptr, *rbClear = nullptr;
  QPushButton* SendSaveControl = nullptr;
  // Below the tabs.
  QPushButton *SpeedButtonPreview = nullptr, *DataSend = nullptr, *BitBtnOk = nullptr;
  QLabel* Label20 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QFrame *PBoardSide = nullptr, *PanelPreMain = nullptr, *PanelBoard = nullptr;
  // The service commands, never shown.
  QLineEdit *eUserFont = nullptr, *eTimeCheck = nullptr, *eFNDData = nullptr;
  QPushButton *bTimeCheck = nullptr, *bFNDSend = nullptr, *FormSend = nullptr;
  // The symbol buttons of the two tabs (never shown) and their menu of 49 symbols.
  QPushButton *EMButtonSymbol = nullptr, *NMButtonSymbol = nullptr;
  QMenu* PopupMenuSymbol = nullptr;
  int SymbolTarget = 0;  // 0: the emergency tab's button was pressed last, 1: the normal tab's

 public slots:
  void DataSendClick();
  void TeButton1Click();
  void bTimeCheckClick();
  void bFNDSendClick();
  void FormSendClick();
  void BitBtnOkClick();
  void cbVriableChange();
  void cbVriable2Change();
  void ButtonSymbolClick(QPushButton* sender);
  void SymbolItemClick(QAction* item);
  void PasteSymbol(int target);
  // The preview button toggles the preview; UpdatePreview stores the tab in front and plays it
  // in a new docked window, or stops and frees it.
  void SpeedButtonPreviewClick();
  void UpdatePreview();

 protected:
  void done(int result) override;

 private:
  void BuildMessageTab(TEntTab& tab, bool emergency, int moduleRows);
  void BuildSymbolButtons();
  void BuildSymbolMenu();
  void FormCreate();
  void ShowTab(const TEntTab& tab);
  void StoreTab(bool emergency);
  TTargetChoice Target() const;

  TAppServices& services_;
  TConsoleCommands& commands_;
  const TTargetSelection& target_;
  TEntInfoSettings& info_;
  QStringList effectTexts_;  // FormEntEffect1 .. FormEntEffect24
  TConsolePreviewMaker previewMaker_;
  std::unique_ptr<TConsolePreview> preview_;  // kept, stopped, after its last pass
};
