#pragma once
// Sys/group.ini: the names of the ten board groups.
#include <QString>
#include <array>

using TGroupNames = std::array<QString, 10>;

// GroupName1 .. GroupName10 of section Group; a missing key gives "Group<n>", a key present with an
// empty value gives the empty text. Never creates the file.
TGroupNames LoadGroupNames(const QString& path);
// Writes the ten keys (creating the file when missing). False when the file could not be written.
bool SaveGroupNames(const QString& path, const TGroupNames& names);
