#pragma once
// Finding files by the beginning of their names in one folder, and deleting a folder with all it
// holds. Names are compared as the stored 8-bit texts (code page 949): a prefix is counted in bytes,
// so a double-byte Korean name matches byte for byte. Every entry but "." and ".." takes part,
// files and subfolders alike, in the order the directory search returns them.
#include <QString>

// Number of entries whose name begins with prefix, letter case significant; -1 when folder is
// empty or a single blank.
int CountFilesWithPrefix(const QString& folder, const QString& prefix);

// folder + "/" + the name of match n (from 0) among the entries whose name begins with prefix
// regardless of letter case; empty when there is none; "-1" when folder is empty or a single blank.
QString FindNthFileWithPrefix(const QString& folder, const QString& prefix, int n);

// The first such match; empty when there is none; "-1" when folder is empty or a single blank.
QString FindFileWithPrefix(const QString& folder, const QString& prefix);

// Deletes every file and subfolder of folder (read-only ones too), then folder itself. What cannot
// be deleted stays, and with it the folders above it; nothing is reported.
void DeleteFolderTree(const QString& folder);
