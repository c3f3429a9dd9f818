#include "link/SerialPorts.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

QStringList MachineSerialPorts() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    if (!ports.contains(info.systemLocation())) ports << info.systemLocation();
  QCollator order;
  order.setNumericMode(true);
  std::sort(ports.begin(), ports.end(), [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
  return ports;
}

QStringList SerialPortChoices(const QStringList& machinePorts, const QStringList& shown) {
  QStringList ports = machinePorts;
  for (const QString& name : shown)
    if (!name.trimmed().isEmpty() && !ports.contains(name)) ports << name;
  return ports;
}

QString DefaultSerialPort(const QStringList& machinePorts) {
  return machinePorts.isEmpty() ? QStringLiteral("COM1") : machinePorts.first();
}
