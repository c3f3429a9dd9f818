#pragma once
// Saving so that the operator never ends up with less than before: the new contents are written
// completely beside the file first and only then take its place.
#include <QByteArray>
#include <QString>

// The backup name of a file: a "~" right after the dot of its extension (Default.msf ->
// Default.~msf); a name without an extension gets "~" appended.
QString BackupPathOf(const QString& path);

// Writes bytes to path whole, then replaces the old file. False when it could not be written;
// the old file is then unchanged.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);

// A missing file is made empty, as the settings files always were before their first save; one
// that is there (or anything else in its place, a link included) is left alone. An empty new file
// can lose nothing, so it is made in place, without the writer's temporary file and syncs. A
// failure shows in the write that follows. True when the file was made.
bool EnsureFileExists(const QString& path);

// As WriteFileWhole, and the file that was at path becomes its backup (an older backup goes).
// When the new file cannot be put in place, the old one and the older backup are put back under
// their own names. False (with the writer's reason in error) when it could not be written.
bool WriteFileWithBackup(const QString& path, const QByteArray& bytes, QString* error = nullptr);
