/*
 * Holds the common parts of the hardware windows: a target combo that starts hidden, the switching
 * of controls around a command, and the spin bars tied to number fields. A window calls
 * PrepareTargetCombo once its target may be shown, and Choice then reads what the combo holds.
 * Outside sign-list mode the combo stays empty, so Choice gives index -1 and an empty text.
 */
#include "control/ui/HardwareWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include "link/BoardLink.h"
#include "registry/BoardJob.h"

THardwareWindow::THardwareWindow(TControlContext context, THardwareSections sections, QWidget* parent)
    : QDialog(parent), c_(context), s_(sections), commands_(context, sections) {
  Label14 = new QLabel(UiText("CBSignBoard"), this);
  Label14->setObjectName("Label14");
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  Label14->setVisible(false);
  CBDisplay->setVisible(false);
}

void THardwareWindow::PrepareTargetCombo(bool followMain) {
  if (c_.link.settings.MultiComm == 1) {
    Label14->setVisible(true);
    CBDisplay->setVisible(true);
    const QStringList entries = c_.target.Entries();
    CBDisplay->addItems(entries);
    CBDisplay->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  }
  if (!followMain) return;
  const int index = c_.target.Index();
  // An index past the end selects nothing: with 3 entries, index 3 becomes -1.
  CBDisplay->setCurrentIndex(index < CBDisplay->count() ? index : -1);
}

TTargetChoice THardwareWindow::Choice() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

TWalkControls THardwareWindow::Controls(std::vector<QWidget*> widgets, bool wholeWindow) {
  // The widget list is copied into the callbacks, but this and the widgets are held as plain
  // pointers, so the callbacks must not run after the window is gone.
  auto set = [this, widgets, wholeWindow](bool on) {
    if (wholeWindow) setEnabled(on);
    for (QWidget* w : widgets) w->setEnabled(on);
  };
  return {[set] { set(false); },
          [this, set] {
            set(true);
            raise();
            activateWindow();
          }};
}

void THardwareWindow::FixSize() {
  // Takes the size hint of this moment, so the contents must be in place first.
  adjustSize();
  setFixedSize(sizeHint());
}

QString THardwareWindow::SendCaption() const {
  return UiText(DriveMode(c_.link) ? "BtnApply" : "FormServerDataTimeBtnSend");
}

QScrollBar* THardwareWindow::MakeUpDown(const char* name, int lowest, int highest, QLineEdit* edit, QWidget* parent,
                                        int digits) {
  auto* bar = new QScrollBar(Qt::Vertical, parent);
  bar->setObjectName(name);
  bar->setRange(lowest, highest);
  bar->setInvertedAppearance(true);  // the upper arrow counts up
  bar->setFixedSize(18, edit->sizeHint().height());
  // With digits 2, position 7 is written as "07". setText does not emit textEdited, so the handler
  // below is not run by it.
  QObject::connect(bar, &QScrollBar::valueChanged, edit,
                   [edit, digits](int value) { edit->setText(QString("%1").arg(value, digits, 10, QChar('0'))); });
  QObject::connect(edit, &QLineEdit::textEdited, bar, [bar](const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < bar->minimum() || value > bar->maximum()) return;
    // Without the blocker, valueChanged would rewrite the field while the user types: a typed "5"
    // would turn into "05" at once.
    const QSignalBlocker quiet(bar);
    bar->setValue(value);
  });
  return bar;
}
