#pragma once
// The link settings window: how the single board of the settings is reached (serial port, TCP
// client, the server socket the board connects to, UDP), with trial open and close, the connection
// test, the device manager and the LAN search window. It edits the link settings directly; they
// reach the INI file when the main program saves its settings.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "link/ui/SerialPortCombo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAppServices;
class TBoardLink;
class TFormComPort;

// What the window needs of the main window.
struct TFormComPortHooks {
  QStringList kelmAddressEntries;                 // the entries of the main window's address combo
  std::function<void(int)> selectKelmAddress;     // the main window's combo selects this entry
  std::function<void(QWidget* owner)> openLanSearch;  // creates, shows modally and frees the LAN search window
  TFormComPort** linkSettingsWindow = nullptr;    // points at the window while it exists
  QString deviceManagerProgram;                   // the device manager to start; looked up when empty
  std::function<QStringList()> machinePorts;      // the machine's serial ports; MachineSerialPorts when empty
};

class TFormComPort : public QDialog {
  Q_OBJECT
 public:
  TFormComPort(TAppServices& services, TBoardLink& link, TFormComPortHooks hooks, QWidget* parent = nullptr);
  ~TFormComPort() override;

  bool OpenLink();
  void FillPortLists();

  QRadioButton *rbSerial, *rbLAN, *rbServer, *rbUDP, *rbCDMA;
  QGroupBox *gbSerial, *gbLAN, *gbServer, *gbUDP, *GroupBox1, *rgOption;
  QRadioButton *rbSingle, *rbMulti;
  TSerialPortCombo *ComBox1, *CDMAComBox;
  QComboBox *BaudBox1, *cbDTR, *cbRTS, *cbKELM, *CDMABaudBox;
  QCheckBox *cbRS485, *cbDDNS;
  QLineEdit *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *eModemNum, *eSendNum;
  QLabel *laAddress, *Label13;
  QPushButton *BPortCon, *BPortClose, *BConnect, *BKELMNet, *BSystem, *BSave, *BCDMAApply, *BCDMAClose;

 public slots:
  void FormCreate();
  void rbLANClick();
  void BPortConClick();
  void BPortCloseClick();
  void BConnectClick();
  void BSaveClick();
  void BSystemClick();
  void BKELMNetClick();
  void ComBox1DropDown();
  void BCDMAApplyClick();
  void BCDMACloseClick();

 private:
  int SelectedKind() const;
  void SelectKindRadio(QRadioButton* radio);
  bool ReadNumber(QLineEdit* edit, int* value);
  bool StoreSelectedKindFields(int* port);
  // Opens the link of the fields shown; a failure's box by the rule of the failure boxes.
  bool OpenShown(int kind, int port);
  void SetLinkButtons(bool enabled);
  void BuildWindow();

  TAppServices& services_;
  TBoardLink& link_;
  TFormComPortHooks hooks_;
};
