#pragma once
// Two small INI files of the Sys folder: Sys/group.ini holds the names of the ten board groups,
// Sys/RetryRun.ini the failed-connection counter of the unattended sending (reset at every start;
// the file is where the count is published for whoever watches the installation).
#include <QString>
#include <array>

using TGroupNames = std::array<QString, 10>;

// GroupName1 .. GroupName10 of section Group; a missing key gives "Group<n>", a key present with an
// empty value gives the empty text. Never creates the file.
TGroupNames LoadGroupNames(const QString& path);
// Writes the ten keys (creating the file when missing). False when the file could not be written.
bool SaveGroupNames(const QString& path, const TGroupNames& names);

// ServerCommFail of section Server; 10 when missing. Creates an empty file when there is none.
int LoadRetryCount(const QString& path);
bool SaveRetryCount(const QString& path, int serverCommFail);
