#pragma once
// The serial port list of the link window and of the sign record editor, alike in both: editable
// (a pseudo-terminal or any other device can be typed in), offering the machine's ports
// (link/SerialPorts.h) anew each time it drops down, and a stored name as it stands.
#include <QComboBox>
#include <QStringList>
#include <functional>

#include "link/SerialPorts.h"

class TSerialPortCombo : public QComboBox {
 public:
  explicit TSerialPortCombo(QWidget* parent = nullptr);

  // Where the machine's ports come from (tests give their own).
  std::function<QStringList()> machinePorts = MachineSerialPorts;

  // Shows name as it stands, its entry selected, with the machine's ports offered before it.
  void ShowPort(const QString& name);
  // Offers the machine's ports again, keeping the name shown.
  void Refill() { ShowPort(currentText()); }
  // The port to show when none is stored.
  QString DefaultPort() const { return DefaultSerialPort(machinePorts()); }

  void showPopup() override;
};
