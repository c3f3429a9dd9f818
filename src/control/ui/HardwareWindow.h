#pragma once
// What the board hardware windows share: the target label and combo (a copy of the main window's
// sign combo, shown in sign-list mode only), the choice a command takes from it, the controls a
// command switches off while it runs, and the fixed window size.
#include <QDialog>
#include <initializer_list>
#include <vector>

#include "control/HardwareCommands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

class THardwareWindow : public QDialog {
  Q_OBJECT
 public:
  THardwareWindow(TControlContext context, THardwareSections sections, QWidget* parent);

  QLabel* Label14 = nullptr;
  QComboBox* CBDisplay = nullptr;

 protected:
  // Fills CBDisplay in sign-list mode and chooses item 0, then (followMain) the main combo's item.
  void PrepareTargetCombo(bool followMain);
  TTargetChoice Choice() const;
  // The given controls (and the window itself when wholeWindow) go off for a command and come back
  // on at its end, the window in front again.
  TWalkControls Controls(std::vector<QWidget*> widgets, bool wholeWindow);
  void FixSize();
  // A spin button beside edit: its steps write its position into the edit (digits wide, with
  // leading zeros), and a number typed within its range becomes its position.
  static QScrollBar* MakeUpDown(const char* name, int lowest, int highest, QLineEdit* edit, QWidget* parent,
                                int digits);
  QString UiText(const QString& key) const { return c_.services.UiText(key); }
  // The caption of the Apply/Send button: Apply in the removable-drive mode, Send otherwise.
  QString SendCaption() const;

  TControlContext c_;
  THardwareSections s_;
  THardwareCommands commands_;
};
