#pragma once
// The network settings window: writes a controller's own network configuration (local address,
// mask, gateway, port, static or DHCP, and the server address it keeps) over the board link and
// reads it back; the board's answer fills the fields through the board events.
#include "control/ui/HardwareWindow.h"
#include "lansearch/LanRecords.h"
#include "link/BoardEvents.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class TFormKELMLANSetting : public THardwareWindow {
  Q_OBJECT
 public:
  TFormKELMLANSetting(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);
  ~TFormKELMLANSetting() override;

  QLineEdit *eMACAddr = nullptr, *eIPAddr = nullptr, *eSubnetMask = nullptr, *eGateway = nullptr, *ePort = nullptr;
  QLineEdit *eServerIPAddr = nullptr, *eServerPort = nullptr;  // hidden: only reads fill them
  QLabel *LabelServerIPAddr = nullptr, *LabelServerPort = nullptr;
  // rgComMode: item 0 "Static", item 1 "DHCP"; none chosen at first.
  QGroupBox* rgComMode = nullptr;
  QRadioButton *rbStatic = nullptr, *rbDhcp = nullptr;
  QPushButton *BtnSetting = nullptr, *BtnRead = nullptr, *BitBtnCancel = nullptr;

  int ComModeIndex() const;  // -1 while none is chosen
  void SetComModeIndex(int index);

 public slots:
  void BtnSettingClick();
  void BtnReadClick();

 private:
  void FormCreate();
  void ShowReply(const TLanSettingsReply& reply);
  lansearch::TLanSettingInput FieldInput() const;
  // The box that names the refused field; nothing was sent.
  void RefuseLanField(lansearch::TLanFieldError error);
  // The question before the default server address goes out in place of one never read.
  bool ConfirmDefaultServer();
  QLineEdit* AddRow(class QGridLayout* grid, const char* labelKey, const char* name, QLabel** label = nullptr);
};
