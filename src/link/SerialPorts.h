#pragma once
// The serial ports a board link can be set to, as the link window and the sign record editor
// offer them alike: this machine's serial devices by their device paths ("/dev/ttyUSB0") first,
// in name order, then any name shown that is none of them ("COM3" of a list made on Windows, a
// pseudo-terminal typed in) as it stands, so that a stored name is shown and kept as stored.
#include <QString>
#include <QStringList>

// The device paths of this machine's serial ports, in name order ("/dev/ttyS2" before
// "/dev/ttyS10"): SerialPortsUnder("/sys/class/tty", "/dev", "/sys/devices/virtual/tty").
QStringList MachineSerialPorts();

// The serial ports of a tty class folder: every tty with a device under it (the consoles and
// pseudo-terminals have none), an 8250 port ("ttyS") only when its driver knows its type, and the
// RFCOMM, null-modem and gadget ports, each by its device name in deviceFolder, in name order.
// The ttys named in virtualTtys (sysfs keeps the ttys without a parent device there) have no
// device under them and are not looked at for one.
QStringList SerialPortsUnder(const QString& ttyClass, const QString& deviceFolder, const QString& virtualTtys = QString());

// What a port list offers: the machine's ports, then each of shown that is not among them.
QStringList SerialPortChoices(const QStringList& machinePorts, const QStringList& shown = {});

// The port a link without a stored one starts with: the machine's first, or "COM1" (the name the
// settings and sign lists have always defaulted to) when the machine has none.
QString DefaultSerialPort(const QStringList& machinePorts);
