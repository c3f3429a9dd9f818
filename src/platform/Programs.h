#pragma once
// Starting other programs, as the shell's "open" verb did: a program file with one parameter and
// a working folder, or a document with the desktop's default application.
#include <QString>

namespace platform {

// Starts program (a path) with parameter (empty for none) in workingFolder. False when it could
// not be started (missing, not executable). The parameter is passed as one argument, never
// through a shell, so its text cannot change what runs.
bool StartProgram(const QString& program, const QString& parameter, const QString& workingFolder);

// Opens a file or an http(s) address with the desktop's default application.
bool OpenWithDefaultApplication(const QString& pathOrUrl);

}  // namespace platform
