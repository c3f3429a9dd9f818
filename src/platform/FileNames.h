#pragma once
// File names as the programs expect them on Windows: the program folder is the folder of the
// executable, and names are found without regard to letter case.
#include <QString>

namespace platform {

// The folder of the running program (no trailing separator). Tests point it at a temporary folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The program's own INI file name: the executable's base name with ".ini" (Vantoric -> Vantoric.ini).
QString ProgramBaseName();
void SetProgramBaseName(const QString& name);

// Turns '\' into '/' (stored paths and names come from Windows).
QString ToSlashes(QString path);

// The path of an existing file or folder whose components match path without regard to letter
// case; where a component does not exist, the rest is kept as given. Separators may be '\' or '/'.
QString FindPathNoCase(const QString& path);
// Whether something is at FindPathNoCase(path): one look when it is there as given.
bool ExistsNoCase(const QString& path);

// ProgramFolder() + "/" + relative, looked up without regard to letter case.
QString ProgramFile(const QString& relative);

// The name part of a stored path: the text after the last '\', '/' or ':'.
QString FileNamePart(const QString& path);
// True for a name that names a file inside a folder and nothing else: no folder part (no '/',
// '\' or ':') and not "." or "..". Names read from files are checked before they become paths.
bool IsPlainFileName(const QString& name);

// path with its extension (the text after the last dot of the name part) replaced by ext; ext
// added where the name has none.
QString ChangeFileExt(const QString& path, const QString& ext);
// The extension of the name part, lower-cased, with its dot ("" when none).
QString LowerExt(const QString& path);

}  // namespace platform
