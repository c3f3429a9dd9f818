#pragma once
// The brightness window: the four day periods of manual mode (start hour and brightness), the
// light-sensor and brightness ranges of automatic mode, Apply/Send and the light-sensor read.
#include <array>

#include "control/ui/HardwareWindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class TSliderScale;

class TFormControl : public THardwareWindow {
  Q_OBJECT
 public:
  TFormControl(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);
  ~TFormControl() override;

  QGroupBox *GroupBox1 = nullptr, *TeGroupBox1 = nullptr, *TeGroupBox2 = nullptr, *gbCDSRange = nullptr,
            *gbBrightRange = nullptr, *gbBrightness = nullptr;
  QRadioButton *rbBMenual = nullptr, *rbBAuto = nullptr;
  std::array<QLabel*, 4> periodLabels{}, timeLabels{}, brightLabels{};
  std::array<TSliderScale*, 4> scaleLabels{};  // Label3, Label21, Label25, Label29: the numbers under each bar
  std::array<QComboBox*, 4> cbTime{};
  std::array<QSlider*, 4> TrackBarR{};
  std::array<QLineEdit*, 4> eBrightR{};
  QSpinBox *udCDSRangeMin = nullptr, *udCDSRangeMax = nullptr, *udBrightRangeLow = nullptr,
           *udBrightRangeHigh = nullptr;
  QLabel *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label1 = nullptr,
         *Label2 = nullptr, *PanelCDSRead = nullptr, *PanelCDS2Read = nullptr;
  QPushButton *btnCDSRead = nullptr, *BBrghjtCon = nullptr, *BSave = nullptr;
  QComboBox *cbRrate = nullptr, *cbGrate = nullptr;  // never shown: the ratios ride along
  QLineEdit* eEffectSpeed = nullptr;                 // never shown

 public slots:
  void TrackBarChange(int period);
  void eBrightKeyUp(int period);
  void cbTimeClick(int period);
  void rbBAutoClick();
  void BBrghjtConClick();
  void btnCDSReadClick();
  void BSaveClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPeriods();
  void BuildAutoPanel();
  void FormCreate();
  bool StoreSettings();
};
