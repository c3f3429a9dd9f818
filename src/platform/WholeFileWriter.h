#pragma once
// The one way every stored file is saved. The new contents go to a temporary file beside the
// target; every write, the flush to the disk and the close are checked, and only when all of them
// succeeded does the temporary file take the target's place (one rename). Any failure removes the
// temporary file and leaves the target exactly as it was, so a full disk or a failing device
// never turns a file into less than it held.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <sys/types.h>

#include <vector>

#include "platform/WriteMode.h"

namespace platform {

class TWholeFileWriter {
 public:
  explicit TWholeFileWriter(const QString& path);
  ~TWholeFileWriter();  // a write that was not committed is discarded
  TWholeFileWriter(const TWholeFileWriter&) = delete;
  TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

  // Creates the temporary file in the target's folder, in the place of whatever stands at its name
  // (a FIFO, a link, an empty folder); a folder that holds anything is left, and the open fails.
  // False when it cannot be created.
  bool Open();
  // Appends bytes; false when they were not all written. After a failure every later write and
  // the commit fail as well.
  bool Write(const QByteArray& bytes);
  bool Write(const char* data, qint64 size);
  // Flushes to the disk, closes and puts the file in place. With a backup path, the file that was
  // at the target becomes the backup first (an older backup goes once the new file is in place)
  // and is put back, with the older backup, when the new file cannot take its place. False when
  // anything failed; the target and the backup are then unchanged.
  bool Commit(const QString& backupPath = {});
  // Commit in two steps, for files that are saved together: Finish flushes and closes the new
  // contents beside the target, Place then puts them in its place as Commit does.
  bool Finish();
  bool Place(const QString& backupPath = {});
  // Drops the temporary file; the target is left alone.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  const QString& FileName() const { return path_; }
  // Why the last step failed ("" while nothing has).
  const QString& ErrorString() const { return error_; }

 private:
  bool Fail(const char* stepKey, int error);  // stepKey: the program text naming the step
  bool Fail(const char* stepKey, const QString& why);

  QString path_;
  QString temporary_;
  QString error_;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
};

// Writes bytes to path whole, then replaces the old file. False (with the reason in error) when
// it could not be written; the old file is then unchanged.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Files that belong together (a settings group's keys and its side file): every one is written
// and flushed beside its target before any takes its place, and when one cannot be put in place
// those placed before it are put back, so a failure leaves every target as it was. A target that
// already holds its bytes is left alone.
struct TWholeFile {
  QString path;
  QByteArray bytes;
};
bool WriteWholeFiles(const std::vector<TWholeFile>& files, QString* error = nullptr);

// Copies source to target through the writer: the target is replaced only by a complete copy.
bool CopyWholeFile(const QString& source, const QString& target, QString* error = nullptr);

// Encodes image in format ("bmp", "png" ...) and writes the result whole.
bool WriteImageWhole(const QString& path, const QImage& image, const char* format, QString* error = nullptr);

// A working store's file (captured frames, temporary pictures), written plainly so that a
// capture runs at the speed of the clip: in place, with no flush to the disk and no rename.
// Whatever is at the name (an older file, a FIFO, a link) is removed first and never written
// through; every write and the close are checked, and a file not written whole is removed. False
// (with the reason in error) when it could not be written.
bool WritePlainFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Encodes image in format and writes the result plainly.
bool WritePlainImage(const QString& path, const QImage& image, const char* format, QString* error = nullptr);

// As WritePlainFile, but a plain file already at the name (of that name alone) is written over
// where it lies, its length cut to the new bytes: a working store that writes the same names
// again and again (the captured frames) then makes and frees no files and no disk blocks.
bool WritePlainFileOver(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// WriteWholeFile or WritePlainFile, by mode.
bool WriteFileAs(TWriteMode mode, const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The system calls the writer makes, replaceable so that tests can make one of them fail the way
// a full or failing disk does (set errno and return -1).
struct TFileWriteCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The calls of the system.
TFileWriteCalls SystemFileWriteCalls();
// Installs calls for the writer and returns the ones it used before.
TFileWriteCalls SetFileWriteCalls(const TFileWriteCalls& calls);

}  // namespace platform
