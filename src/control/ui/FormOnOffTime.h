#pragma once
// The power times window: the daily power-on and power-off times (12-hour form) and the weekdays
// on which the boards are on, sent as the power schedule and kept in the parameter block. The PC
// clock runs in the window while it is open.
#include <array>

#include "control/ui/HardwareWindow.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QLineEdit;
class QScrollBar;
class QTimer;

class TFormOnOffTime : public THardwareWindow {
  Q_OBJECT
 public:
  TFormOnOffTime(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);

  QLabel *Label40 = nullptr, *Label41 = nullptr, *LabelDate = nullptr, *LabelTime = nullptr, *LabelPowerOn = nullptr,
         *LabelPoweOff = nullptr;
  QGroupBox *GroupBoxPowerTime = nullptr, *GroupBox1 = nullptr;
  std::array<QCheckBox*, 7> dayBoxes{};  // CheckBox1 (Monday) .. CheckBox7 (Sunday)
  QComboBox *ComboBoxOnAmPm = nullptr, *ComboBoxOffAmPm = nullptr;
  QLineEdit *MaskEditOnHour = nullptr, *MaskEditOnMinute = nullptr, *MaskEditOffHour = nullptr,
            *MaskEditOffMinute = nullptr;
  // The spin buttons beside the edits: each steps its edit by 1 within its range.
  QScrollBar *UpDownOnHour = nullptr, *UpDownOnMinute = nullptr, *UpDownOffHour = nullptr, *UpDownOffMinute = nullptr;
  QCheckBox* CheckBoxPowerTime = nullptr;  // never shown: holds PowerBoot
  QPushButton *BitBtnOk = nullptr, *BitBtnCancel = nullptr;
  QTimer* Timer = nullptr;

 public slots:
  void TimerTimer();
  void CheckBoxPowerTimeClick();
  void BitBtnOkClick();
  void ComboBoxAmPmChange(QComboBox* amPm);

 private:
  void LoadTimes();
  bool StoreTimes();
};
