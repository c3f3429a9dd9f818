// The machine's serial ports as the link window lists them, read from a tty class folder laid out
// as sysfs lays it out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/SerialPorts.h"

namespace {

// A tty of the class folder, with a device under it or not, and its uevent file.
void AddTty(const QDir& ttys, const QString& name, bool device, const QByteArray& uevent) {
  ttys.mkpath(name + (device ? "/device" : ""));
  QFile file(ttys.filePath(name + "/uevent"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(uevent);
}

}  // namespace

TEST(SerialPortsTest, TheTtysWithADeviceInNameOrderByTheirDeviceNames) {
  QTemporaryDir root;
  const QDir ttys(root.filePath("class"));
  const QString devices = root.filePath("dev");
  QDir().mkpath(devices);
  AddTty(ttys, "ttyUSB10", true, "MAJOR=188\nMINOR=10\nDEVNAME=ttyUSB10\n");
  AddTty(ttys, "ttyUSB2", true, "MAJOR=188\nMINOR=2\nDEVNAME=ttyUSB2\n");
  AddTty(ttys, "ttyACM0", true, "DEVNAME=ttyACM0\n");
  AddTty(ttys, "ttyUSB9", true, "DEVNAME=ttyUSB9\n");
  AddTty(ttys, "ttyAMA0", true, "");                  // no name given: the tty's own
  AddTty(ttys, "tty1", false, "DEVNAME=tty1\n");      // a console
  AddTty(ttys, "ptmx", false, "DEVNAME=ptmx\n");
  AddTty(ttys, "rfcomm0", false, "DEVNAME=rfcomm0\n");  // Bluetooth keeps no device under it
  AddTty(ttys, ".ttyUSB7", true, "DEVNAME=ttyUSB7\n");  // a hidden entry is no tty of the class
  // An 8250 port the driver only could have: its device file answers no serial type.
  AddTty(ttys, "ttyS3", true, "DEVNAME=ttyS3\n");
  QFile stand(devices + "/ttyS3");
  ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
  stand.close();
  const QStringList ports({devices + "/rfcomm0", devices + "/ttyACM0", devices + "/ttyAMA0", devices + "/ttyUSB2",
                           devices + "/ttyUSB9", devices + "/ttyUSB10"});
  EXPECT_EQ(SerialPortsUnder(ttys.path(), devices), ports);
  // The ttys without a parent device, listed apart as sysfs lists them, leave the list as it was.
  const QDir virtualTtys(root.filePath("virtual"));
  for (const char* name : {"tty1", "ptmx", "rfcomm0"}) virtualTtys.mkpath(name);
  EXPECT_EQ(SerialPortsUnder(ttys.path(), devices, virtualTtys.path()), ports);
  EXPECT_EQ(SerialPortsUnder(ttys.path(), devices, root.filePath("no virtual folder")), ports);
  EXPECT_EQ(SerialPortsUnder(root.filePath("none"), devices), QStringList());
}

TEST(SerialPortsTest, ATtyListedWithoutAParentDeviceIsNotLookedAtForOne) {
  QTemporaryDir root;
  const QDir ttys(root.filePath("class"));
  const QString devices = root.filePath("dev");
  QDir().mkpath(devices);
  AddTty(ttys, "ttyUSB0", true, "DEVNAME=ttyUSB0\n");
  AddTty(ttys, "ttyUSB1", true, "DEVNAME=ttyUSB1\n");
  const QDir virtualTtys(root.filePath("virtual"));
  virtualTtys.mkpath("ttyUSB1");
  EXPECT_EQ(SerialPortsUnder(ttys.path(), devices, virtualTtys.path()), QStringList({devices + "/ttyUSB0"}));
}
