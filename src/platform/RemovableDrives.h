#pragma once
// The removable drives of this machine as the drive commands offer them: the kernel's block
// devices that say they are removable (/sys/block/*/removable) and, for those with a medium, the
// folders their file systems are mounted on (/proc/self/mountinfo). Fixed disks are never listed.
#include <QString>
#include <vector>

namespace platform {

struct TDriveInfo {
  QString root;        // mount folder; empty when the device has no medium (or it is not mounted)
  QString device;      // "/dev/sdb1", "/dev/sdc"
  bool hasMedium = false;
};

// Every mounted file system of a removable device, then the removable devices without a medium.
// The two tables can be given for tests.
std::vector<TDriveInfo> RemovableDrives(const QString& sysBlock = "/sys/block",
                                        const QString& mountInfo = "/proc/self/mountinfo");

// A mount point as mountinfo writes it ("\040" for a blank) back to its text.
QString DecodeMountField(const QString& field);

}  // namespace platform
