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

// A stored file read at the offsets its reader asks for, opened as OpenStoredFile opens it: each
// read takes exactly the bytes wanted from the file and holds no more, so a reader of a file of any
// length (a movie sent or played a piece at a time) holds only its piece. A read that gets fewer
// bytes than asked (the file was cut meanwhile) or fails is a failure with its reason.
class TStoredFileReader {
 public:
  TStoredFileReader() = default;
  ~TStoredFileReader();
  TStoredFileReader(const TStoredFileReader&) = delete;
  TStoredFileReader& operator=(const TStoredFileReader&) = delete;

  // False, with nothing open, where OpenStoredFile would refuse the file.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const QString& Path() const { return path_; }
  // The file's size when it was opened.
  qint64 Size() const { return size_; }
  // Reads length bytes from offset into out (its memory kept when it has the size already). False,
  // with the reason in ErrorString() and out emptied, when fewer bytes come or the read fails.
  bool ReadAt(qint64 offset, qsizetype length, QByteArray& out);
  // Every byte read since the open: what a reader took of the file.
  qint64 BytesRead() const { return bytesRead_; }
  const QString& ErrorString() const { return error_; }

 private:
  int fd_ = -1;
  QString path_;
  qint64 size_ = 0;
  qint64 bytesRead_ = 0;
  QString error_;
};

// What a bounded whole read of a stored file met.
enum class TStoredFileState {
  Read,        // bytes hold the whole file
  NotThere,    // nothing at the name: each caller has its own answer for that
  CannotOpen,  // something is there that cannot be read: a folder, a pipe, a device, no permission, a read failure
  TooLarge,    // a file larger than the reader's bound, left unread
};

struct TStoredFileBytes {
  TStoredFileState state = TStoredFileState::NotThere;
  QString reason;        // why it gave nothing, for the operator; empty when Read or NotThere
  qint64 size = 0;       // the file's size when it was opened
  qint64 bytesRead = 0;  // what was taken of the file
  QByteArray bytes;      // the file's bytes, when Read
  bool Read() const { return state == TStoredFileState::Read; }
  // Something is there and gave nothing: the operator is told, and nothing is put in its place.
  bool Refused() const { return state != TStoredFileState::Read && state != TStoredFileState::NotThere; }
};

// The stored file at path read whole, opened as OpenStoredFile opens it: a file of more than
// maxBytes is refused from its size before a byte of it is read, and the read takes exactly the
// size seen at the open (a file that grows meanwhile is not read past it; one cut meanwhile is a
// failed read). Every refusal carries its reason.
TStoredFileBytes ReadStoredFileWhole(const QString& path, qint64 maxBytes);
// What ReadStoredFileWhole would meet before its first byte; nothing is read.
TStoredFileBytes LookAtStoredFile(const QString& path, qint64 maxBytes);

// The first maxBytes bytes of the stored file at path (fewer when it is shorter) and its size,
// with the checks of OpenStoredFile, read at once without a buffer: for probing many files.
// False, with nothing read, where OpenStoredFile would refuse the file or a read fails.
bool ReadStoredFileStart(const QString& path, qsizetype maxBytes, QByteArray* bytes, qint64* size);

}  // namespace platform
