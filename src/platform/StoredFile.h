#pragma once
// Opening the program's stored files (settings, sign lists, schedules, item files, pictures, ...)
// for reading. Only a plain file is opened: a FIFO in a stored file's place would block the open,
// and with it the start-up, until something writes to it; a folder or a device is no file of ours.
#include <QFile>
#include <QString>

namespace platform {

// Opens file (its file name set) for reading when it names a plain file. False, with the file
// left closed, when nothing is there, when something other than a plain file is there (it is
// not opened), or when it cannot be opened. The open file is looked at again, so a FIFO put in
// the file's place meanwhile is refused too, without waiting. extra is added to the read mode
// (QIODevice::Unbuffered: each read asks the file for what it wants and no more, for readers that
// look at a few bytes here and there).
bool OpenStoredFile(QFile& file, QIODevice::OpenMode extra = {});

// Opens file (its file name set) to append to it, making it when nothing is there: for the files
// the program only ever adds lines to (the event log). False, with the file left closed, when
// something other than a plain file is in its place (a FIFO would hold every write up once its
// buffer is full; it is not opened for writing at all) or when it cannot be opened.
bool OpenStoredFileForAppend(QFile& file);

// True when something is at path that OpenStoredFile refuses: a file without read permission, a
// FIFO, a folder, a device. What it holds cannot be known, so a save never puts a file in its place.
bool StoredFileUnreadable(const QString& path);

// True when a and b are both stored files (as OpenStoredFile opens them) holding the same bytes:
// the sizes are compared first, then a block at a time, so no file is read whole.
bool SameStoredFileContents(const QString& a, const QString& b);

// The first maxBytes bytes of the stored file at path (fewer when it is shorter) and its size,
// with the checks of OpenStoredFile, read at once without a buffer: for probing many files.
// False, with nothing read, where OpenStoredFile would refuse the file or a read fails.
bool ReadStoredFileStart(const QString& path, qsizetype maxBytes, QByteArray* bytes, qint64* size);

}  // namespace platform
