#pragma once
// The menu set-up dialog: the installer chooses which menus, buttons and panels the main window
// shows, which item kinds the show list offers, the zoom of three board views, single-board or
// sign-list mode and the link mode. Three presets (all, text image only, protocol only) fill the
// check boxes; a link mode locks the ones it cannot use. Apply stores the block, writes the current
// menu set-up file and has the main window take it at once.
#include <QDialog>
#include <QHash>
#include <functional>

#include "appcore/AppServices.h"
#include "app/MenuSetup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the dialog works on: the main window's block and the two settings a store derives from it.
struct TMenuSetupTarget {
  TMenuSetupBlock* block = nullptr;
  int* multiComm = nullptr;     // := SignListMode
  quint8* comKind = nullptr;    // := 0 for a serial link, 1 for every other
  QString filePath;             // the current menu set-up file (LastMenuPathFile)
  // Asked before Apply changes anything (a new show list replaces the open one); false stops it.
  std::function<bool()> confirmApply;
  // The main window takes the stored block (board view, menus, fonts, log line, address).
  std::function<void()> applyToMainWindow;
};

class TFormMenuSetup : public QDialog {
  Q_OBJECT
 public:
  TFormMenuSetup(TAppServices& services, TMenuSetupTarget target, QWidget* owner = nullptr);

  void FormCreate();
  void ShowMenuSetup();
  void ApplyPreset();
  void StoreMenuSetup();
  // Stores the controls and writes the block to the current file (the old one becomes its backup).
  // False when the file could not be written; the block keeps the stored state.
  bool BSaveClick();

  // The check box that shows block byte n (null for the bytes of radio groups, lists and counters).
  QCheckBox* CheckBoxOfByte(int n) const;

  QGroupBox *rgDisplayForm, *rbTopMenu, *gbFile, *gbDisplayFile, *gbShow, *gbSetup, *cbQuality, *gbIconShow,
      *gbPlaylist, *gbListName, *gbPreviewSize, *rgComKind, *gbMuti;
  QRadioButton *rbAll, *rbTextImage, *rbProtocol;
  QRadioButton *rbSerial, *rbLAN, *rbUSB, *rbHDMI;
  QRadioButton *rbSingle, *rbMulti;
  QCheckBox *cbPlaylist, *cbUSBSave, *cbUSBRead, *cbGraphic, *cbLog, *cbBright, *cbPower, *cbETC, *cbTemp, *cbBGSend,
      *cbFont, *cbProtocolV3, *cbProtocolV5, *cbFirmware, *cbListAddIcon, *cbMenuIcon, *cbReadTime, *cbProtocolV5Icon,
      *cbShowLog, *cbShowAddress, *cbMovie, *cbMessage, *cbDivEffect, *cbBGEffect;
  QLabel *laInfor, *laPreviewTextSize, *laPreviewContensSize, *laPreviewSize;
  QComboBox* cbInfor;
  QLineEdit *ePreviewText, *ePreviewContens, *ePreview;
  QSpinBox *UpDownPreviewTextCnt, *UpDownPreviewContensCnt, *UpDownPreviewCnt;
  QPushButton *BApply, *BitBtnOk;

 public slots:
  void BApplyClick();
  void BitBtnOkClick();
  void rbDisplayKindClick();
  void rgComKindClick();
  void rbSingleClick();

 private:
  void BuildControls();
  QCheckBox* AddCheck(QGroupBox* box, const char* name, const char* key, int byte);
  void Lock(QCheckBox* box);
  void CheckAndEnable(QCheckBox* box);
  void ShowCounter(QSpinBox* counter);
  QRadioButton* LinkModeButton(int linkMode) const;

  TAppServices& services_;
  TMenuSetupTarget target_;
  QHash<int, QCheckBox*> checksByByte_;
  bool inPreset_ = false;
};
