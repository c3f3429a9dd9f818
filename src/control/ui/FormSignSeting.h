#pragma once
// The board size window: the board's width and height in 16-pixel modules and its colour depth,
// applied to the program and sent to the boards (Apply/Send), and the controller reset and the
// factory reset with the chosen size and depth.
#include "control/ui/HardwareWindow.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

class TFormSignSeting : public THardwareWindow {
  Q_OBJECT
 public:
  TFormSignSeting(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);

  QGroupBox* gbSignSize = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
         *Label12 = nullptr, *Label15 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;  // width, height, division
  QScrollBar *UpDownWidth = nullptr, *UpDownHeight = nullptr, *UpDownDivision = nullptr;
  QComboBox *cbProgramType = nullptr, *cbSectionSize = nullptr, *cbDirection = nullptr, *cbKELMType = nullptr;
  QCheckBox *cbProgram = nullptr, *cbSDMemory = nullptr;
  QPushButton *BtnSignSize = nullptr, *BtnReset = nullptr, *BtnFactoryReset = nullptr, *BitBtnOk = nullptr;

  // The values the window shows, as the program would take them.
  TBoardSizeSettings Values() const;

 public slots:
  void Edit1KeyUp();
  void Edit2KeyUp();
  void CBDisplayClick();
  void cbProgramTypeChange();
  void BtnSignSizeClick();
  void BtnResetClick(QPushButton* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ShowSize(int height, int width);
  TWalkControls CommandButtons();
};
