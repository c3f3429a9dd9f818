#include "link/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The device file's name a tty gives in its uevent file ("DEVNAME=ttyUSB0"), else its own.
QString DeviceName(const QString& tty) {
  QFile uevent(tty + "/uevent");
  if (uevent.open(QIODevice::ReadOnly))
    for (const QByteArray& line : uevent.read(4096).split('\n'))
      if (line.startsWith("DEVNAME=")) return QString::fromLocal8Bit(line.mid(8)).trimmed();
  return QFileInfo(tty).fileName();
}

// The 8250 driver makes a device for every port it could drive: one is there only when the
// driver knows the port's type.
bool PortTypeKnown(const QString& device) {
  const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool known = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return known;
}

// Serial ports the kernel keeps without a device under them: Bluetooth RFCOMM, the virtual
// null-modem pairs and the USB gadget ports.
bool PortWithoutDevice(const QString& name) {
  return name.startsWith("rfcomm") || name.startsWith("tnt") || name.startsWith("ttyGS");
}

// The names in folder that do not start with a dot, in name order; none when it cannot be read. A
// plain listing: a sorted directory listing costs more than all the looks it spares.
QStringList EntryNames(const QString& folder) {
  QStringList names;
  if (folder.isEmpty()) return names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] != '.') names << QFile::decodeName(name);
  }
  ::closedir(dir);
  names.sort();
  return names;
}

// Name order with the numbers in names by their value ("ttyS2" before "ttyS10"), whatever the
// locale's collation knows of numbers.
bool NameBefore(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (!a[i].isDigit() || !b[j].isDigit()) {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
      continue;
    }
    const auto number = [](const QString& s, qsizetype& at) {
      while (at < s.size() - 1 && s[at] == '0' && s[at + 1].isDigit()) ++at;  // leading zeros
      const qsizetype from = at;
      while (at < s.size() && s[at].isDigit()) ++at;
      return QStringView(s).mid(from, at - from);
    };
    const QStringView x = number(a, i), y = number(b, j);
    if (x.size() != y.size()) return x.size() < y.size();
    if (x != y) return x < y;
  }
  return i == a.size() && j < b.size();
}

}  // namespace

QStringList SerialPortsUnder(const QString& ttyClass, const QString& deviceFolder, const QString& virtualTtys) {
  QStringList ports;
  const QDir ttys(ttyClass);
  // One listing answers for the consoles and pseudo-terminals: each look for a device under a
  // sysfs tty costs as much as a dozen plain file looks.
  const QStringList withoutParentList = EntryNames(virtualTtys);
  const QSet<QString> withoutParent(withoutParentList.begin(), withoutParentList.end());
  for (const QString& name : EntryNames(ttyClass)) {
    const QString tty = ttys.filePath(name);
    const bool hardware = !withoutParent.contains(name) && QFileInfo::exists(tty + "/device");
    if (!hardware && !PortWithoutDevice(name)) continue;  // consoles, pseudo-terminals
    const QString device = deviceFolder + '/' + DeviceName(tty);
    if (hardware && name.startsWith("ttyS") && !PortTypeKnown(device)) continue;
    if (!ports.contains(device)) ports << device;
  }
  std::sort(ports.begin(), ports.end(), NameBefore);
  return ports;
}

QStringList MachineSerialPorts() {
  // Read from sysfs as the kernel lists them: a walk through the device manager's records takes
  // thousands of file opens, a sixtieth of a second at every start of a new install.
  return SerialPortsUnder(QStringLiteral("/sys/class/tty"), QStringLiteral("/dev"), QStringLiteral("/sys/devices/virtual/tty"));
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
