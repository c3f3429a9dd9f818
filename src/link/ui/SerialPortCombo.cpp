#include "link/ui/SerialPortCombo.h"

#include "appcore/ui/CaptionFit.h"

TSerialPortCombo::TSerialPortCombo(QWidget* parent) : QComboBox(parent) { setEditable(true); }

void TSerialPortCombo::ShowPort(const QString& name) {
  clear();
  const QStringList choices = SerialPortChoices(machinePorts(), {name});
  addItems(choices);
  // Room for the longest name and a blank before the arrow: a device path never runs into it.
  QStringList spaced;
  for (const QString& choice : choices + QStringList{name}) spaced << choice + QLatin1Char(' ');
  setMinimumWidth(ComboBoxRoomFor(*this, spaced));
  const int entry = name.isEmpty() ? -1 : findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  setCurrentIndex(entry);
  setEditText(name);
}

void TSerialPortCombo::showPopup() {
  // A port plugged in while the window is open is offered too.
  Refill();
  QComboBox::showPopup();
}
