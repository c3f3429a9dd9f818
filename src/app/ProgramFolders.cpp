/*
 * Makes the program's folders one level at a time, from a list that puts parents first.
 */
#include "app/ProgramFolders.h"

#include <QDir>
#include <QStringList>

QStringList FolderTreeInOrder(const TProgramFolders& f) {
  return {f.DataFolder,  f.ImageFolder,       f.PlaylistFolder,   f.VideoFolder, f.SysFolder,
          f.FontFolder,  f.SkinFolder,        f.MemoryFolder,     f.MemoryWriteFolder,
          f.MemoryReadFolder, f.KelmFolder,   f.LogFolder,        f.FirmwareFolder,
          f.BackupFolder, f.BGImageFolder};
}

QStringList CreateFolderTree(const QString& appDir, const TProgramFolders& folders) {
  QStringList failed;
  for (const QString& relative : FolderTreeInOrder(folders)) {
    const QString path = appDir + relative;
    if (QDir(path).exists()) continue;
    // When Sys cannot be made, the folders inside it fail too, and each is returned as well.
    if (!QDir().mkdir(path)) failed << relative;  // one level, as each parent came earlier
  }
  return failed;
}
