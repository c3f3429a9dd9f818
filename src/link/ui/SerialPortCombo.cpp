#include "link/ui/SerialPortCombo.h"

TSerialPortCombo::TSerialPortCombo(QWidget* parent) : QComboBox(parent) { setEditable(true); }

void TSerialPortCombo::ShowPort(const QString& name) {
  clear();
  addItems(SerialPortChoices(machinePorts(), {name}));
  const int entry = name.isEmpty() ? -1 : findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  setCurrentIndex(entry);
  setEditText(name);
}

void TSerialPortCombo::showPopup() {
  // A port plugged in while the window is open is offered too.
  Refill();
  QComboBox::showPopup();
}
