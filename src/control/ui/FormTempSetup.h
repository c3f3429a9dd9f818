#pragma once
// The temperature window: reads the board's temperature, sets and reads its correction (sign and
// two digits) and its automatic ON and OFF temperatures. The replies show in the red labels.
#include <array>

#include "control/ui/HardwareWindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormTempSetup : public THardwareWindow {
  Q_OBJECT
 public:
  TFormTempSetup(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);
  ~TFormTempSetup() override;

  QGroupBox *TntGroupBox1 = nullptr, *TntGroupBox2 = nullptr, *TntGroupBox3 = nullptr;
  QLabel *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label8 = nullptr, *Label9 = nullptr,
         *Label10 = nullptr, *Label11 = nullptr;
  QComboBox* cbPNSet = nullptr;
  // Edit1 .. Edit8; Edit3 and Edit4 are never shown.
  std::array<QLineEdit*, 8> edits{};
  QPushButton *BtnTempSend = nullptr, *BtnTCSend = nullptr, *BtnTCRead = nullptr, *BtnATSend = nullptr,
              *BtnATRead = nullptr, *BitBtnCancel = nullptr;

 public slots:
  void BtnTempSendClick();
  void BtnTCSendClick(QPushButton* sender);

 private:
  void FormCreate();
  // The digits of the edits given (positions in edits) are checked; the first wrong one is named.
  bool DigitsValid(std::initializer_list<int> positions, const QString& field);
  TWalkControls AllButtonsOff();
  QLineEdit* Edit(int n) const { return edits[static_cast<size_t>(n - 1)]; }
};
