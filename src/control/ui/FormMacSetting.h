#pragma once
// The MAC address window: writes a controller's MAC address and LAN use, reads both back, and
// proposes the next address for the next controller of a series.
#include <array>

#include "control/ui/HardwareWindow.h"

class QPushButton;

class TFormMacSetting : public THardwareWindow {
  Q_OBJECT
 public:
  TFormMacSetting(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);
  ~TFormMacSetting() override;

  QLabel* TntLabel2 = nullptr;
  std::array<QLineEdit*, 6> eMACAddr{};  // eMACAddr1 .. eMACAddr6
  QComboBox *cbUseLAN = nullptr, *cbUseLANRead = nullptr;
  QLineEdit* eMACAddrRead = nullptr;  // eMACAddr: the address read from the controller
  QPushButton *BtnSetting = nullptr, *BNext = nullptr, *BtnRead = nullptr, *BitBtnCancel = nullptr;

 public slots:
  void BtnSettingClick();
  void BtnReadClick();
  void BNextClick();

 private:
  void FormCreate();
  // The six edits as bytes; the first that is no hexadecimal number is refused (the box) and
  // nothing is returned.
  std::optional<std::array<uint8_t, 6>> EditedAddress();
};
