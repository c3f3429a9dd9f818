#pragma once
// The colour dialog of the text editor on 256-colour boards (3 bits of red, 3 of green, 2 of
// blue): 48 basic colours, 16 custom swatches that last while the dialog is open, and a colour
// entered as three steps (red and green 0 to 7, blue 0 to 3).
#include <QColor>
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace render {

inline constexpr int BasicColorCount = 48;
inline constexpr int CustomColorCount = 16;

// The basic colours, row by row (8 a row).
const std::array<QColor, BasicColorCount>& BasicColors();

// A step of red or green (0 to 7) or blue (0 to 3) as a channel value, and back.
int RedGreenStepValue(int step);
int BlueStepValue(int step);
int RedGreenStepOf(int channel);
int BlueStepOf(int channel);

class TFormFullColor : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFullColor(QWidget* owner = nullptr);

  std::array<QColor, CustomColorCount> CustomColors;  // by swatch number; swatch 0 is white
  bool CustomPanelShown = false;
  QColor SelectedColor = Qt::white;  // read after the dialog closed with OK

  QColor CurrentColor() const { return current_; }
  // The swatch number a custom button shows.
  int CustomSwatchOf(int button) const { return customSwatch_[button]; }
  int SwatchCount() const { return swatchCount_; }

  QWidget* pnMain;
  QWidget* pnColor;
  QWidget* pnCColor;
  std::array<QToolButton*, BasicColorCount> sbBColor{};
  std::array<QToolButton*, CustomColorCount> sbCColor{};
  QPushButton* BOk;
  QPushButton* BCancel;
  QPushButton* BCColor;
  QPushButton* BAddColor;
  QWidget* pnShow;
  QLabel* ShowImage;
  QWidget* pnColorValue;
  QLineEdit* eCColorR;
  QLineEdit* eCColorG;
  QLineEdit* eCColorB;
  QWidget* pnImageColor;
  QWidget* pnBarColor;

 public slots:
  void BCColorClick();
  void sbBColorClick();
  void sbCColorClick();
  void BAddColorClick();
  void eCColorRKeyUp();
  void BOkClick();
  void BCancelClick();

 private:
  void FormCreate();
  void ShowColour(QColor colour);
  void PressInGroup(QToolButton* button);
  void SetSwatch(QToolButton* button, QColor colour);

  QColor current_ = Qt::white;
  std::array<int, CustomColorCount> customSwatch_{};
  int swatchCount_ = 1;  // swatches made so far; swatch 0 is the initial white one
};

}  // namespace render
