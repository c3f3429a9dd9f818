/*
 * Lists removable drives in two steps: sysfs says which block devices are removable, then the
 * mount table says where their file systems sit. Device numbers join the two, so a mount is
 * matched by its number and not by its device name. Disks without a medium are set aside in the
 * first step and appended after the mounted ones.
 */
#include "platform/RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

namespace platform {

namespace {

// Gives an empty string when the file cannot be opened, so a missing attribute reads as not
// removable, without a number, or of size 0.
QString ReadLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readLine()).trimmed();
}

}  // namespace

QString DecodeMountField(const QString& field) {
  QString out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    // The bound makes sure three characters follow the backslash. "\040" is octal 40, that is 32,
    // a blank; when the three are not octal digits the backslash is kept as text.
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out += QChar(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<TDriveInfo> RemovableDrives(const QString& sysBlock, const QString& mountInfo) {
  // Device numbers ("8:17") of every removable disk and its partitions.
  QHash<QString, QString> removable;  // major:minor -> device name
  std::vector<QString> empty;
  const QDir blocks(sysBlock);
  for (const QString& disk : blocks.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (ReadLine(blocks.filePath(disk + "/removable")) != "1") continue;
    const QString number = ReadLine(blocks.filePath(disk + "/dev"));
    // The whole disk is entered too, for a file system made on it without partitions.
    if (!number.isEmpty()) removable.insert(number, disk);
    if (ReadLine(blocks.filePath(disk + "/size")).toLongLong() <= 0) {
      empty.push_back(disk);
      continue;
    }
    const QDir parts(blocks.filePath(disk));
    for (const QString& part : parts.entryList({disk + "*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      const QString partNumber = ReadLine(parts.filePath(part + "/dev"));
      if (!partNumber.isEmpty()) removable.insert(partNumber, part);
    }
  }
  std::vector<TDriveInfo> drives;
  QFile table(mountInfo);
  if (table.open(QIODevice::ReadOnly)) {
    // Files under /proc say they are empty (size 0): read lines until none comes, never up to a
    // size or an end the file claims.
    QTextStream in(&table);
    QString line;
    while (in.readLineInto(&line)) {
      const QStringList f = line.split(' ');
      // In "36 25 8:17 / /media/usb rw" field 2 is the device number and field 4 the mount point;
      // a shorter line has no field 4 to read.
      if (f.size() < 5 || !removable.contains(f[2])) continue;
      const QString root = DecodeMountField(f[4]);
      bool seen = false;
      // A folder mounted over more than once is listed once, with the first device found.
      for (const TDriveInfo& d : drives) seen = seen || d.root == root;
      if (!seen) drives.push_back({root, "/dev/" + removable.value(f[2]), true});
    }
  }
  for (const QString& disk : empty) drives.push_back({QString(), "/dev/" + disk, false});
  return drives;
}

}  // namespace platform
