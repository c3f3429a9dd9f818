#pragma once
// The folder tree beside the program. Each folder is named relative to the program folder; the
// Image, Playlist and Video folders lie inside Data, and everything built on them moves with them.
#include <QString>

struct TProgramFolders {
  QString DataFolder = "Data/";  // keeps its trailing separator, as older code joins names to it
  QString ImageFolder = "Data/Image";
  QString PlaylistFolder = "Data/Playlist";
  QString VideoFolder = "Data/Video";
  QString SysFolder = "Sys";
  QString FontFolder = "Sys/Font";
  QString SkinFolder = "Sys/Skin";
  QString MemoryFolder = "Memory";
  QString MemoryWriteFolder = "Memory/Write";
  QString MemoryReadFolder = "Memory/Read";
  QString KelmFolder = "KELM/";  // keeps its trailing separator
  QString LogFolder = "Log";
  QString FirmwareFolder = "Firmware";
  QString BackupFolder = "Sys/Backup";
  QString BGImageFolder = "Sys/BGImage";
};

// The folders in the order they are made (each parent before its children).
QStringList FolderTreeInOrder(const TProgramFolders& folders);

// Makes every missing folder of the tree under appDir (which ends with '/'). A folder that cannot
// be made is skipped: later file operations in it fail on their own terms. Returns the folders
// that could not be made.
QStringList CreateFolderTree(const QString& appDir, const TProgramFolders& folders);
