#include "platform/WholeFileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/StoredFile.h"
#include "platform/SystemErrors.h"
#include "platform/TextSource.h"

namespace platform {
namespace {

TFileWriteCalls& Calls() {
  static TFileWriteCalls calls = SystemFileWriteCalls();
  return calls;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The new contents are written beside the target as "<name>.new~". One program writes a file, on
// one thread, so the name is its own; what a crash left there is simply written over.
QString TemporaryNameFor(const QString& path) { return path + QStringLiteral(".new~"); }

// Where the older backup waits while a save with a backup puts its files in place.
QString OlderBackupNameFor(const QString& backupPath) { return backupPath + QStringLiteral(".old~"); }

// The folder the target lies in, flushed so that the rename itself survives a power cut.
void SyncFolderOf(const QString& path) {
  const int dir = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);  // best effort: the data itself is on the disk already
  ::close(dir);
}

}  // namespace

TFileWriteCalls SystemFileWriteCalls() { return {::write, ::fsync, ::close, std::rename}; }

TFileWriteCalls SetFileWriteCalls(const TFileWriteCalls& calls) {
  const TFileWriteCalls before = Calls();
  Calls() = calls;
  return before;
}

TWholeFileWriter::TWholeFileWriter(const QString& path) : path_(path) {}

TWholeFileWriter::~TWholeFileWriter() { Discard(); }

bool TWholeFileWriter::Fail(const char* stepKey, int error) { return Fail(stepKey, ErrnoText(error)); }

bool TWholeFileWriter::Fail(const char* stepKey, const QString& why) {
  failed_ = true;
  error_ = QStringLiteral("%1: %2 %3").arg(path_, SourceText(stepKey), why);
  Discard();
  return false;
}

bool TWholeFileWriter::Open() {
  Discard();
  failed_ = false;
  error_.clear();
  // A file that is there keeps its permissions; a new one gets what the umask allows.
  struct stat target {};
  const bool exists = ::stat(Native(path_).constData(), &target) == 0;
  const QString temporary = TemporaryNameFor(path_);
  const QByteArray name = Native(temporary);
  // The temporary file is always a new one of our own: whatever stands at its name (what a crash
  // left, a FIFO an open would wait on for ever, a link that would lead the save elsewhere, an
  // empty folder) goes first. A folder that holds something is not ours to remove.
  if (::unlink(name.constData()) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(name.constData());
  fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    const int error = errno;
    struct stat there {};
    if (error == EEXIST && ::lstat(name.constData(), &there) == 0 && S_ISDIR(there.st_mode))
      return Fail("PlatformWriteCannotCreate",
                  temporary + QStringLiteral(": ") + SourceText("PlatformWriteFolderInTheWay"));
    return Fail("PlatformWriteCannotCreate", error);
  }
  temporary_ = temporary;
  if (exists && S_ISREG(target.st_mode)) ::fchmod(fd_, target.st_mode & 07777);
  return true;
}

bool TWholeFileWriter::Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }

bool TWholeFileWriter::Write(const char* data, qint64 size) {
  if (failed_ || fd_ < 0) return false;
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = Calls().write(fd_, data + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing makes no progress: the disk is full.
    if (n <= 0) return Fail("PlatformWriteFailed", n < 0 ? errno : ENOSPC);
    done += n;
  }
  return true;
}

bool TWholeFileWriter::Commit(const QString& backupPath) { return Finish() && Place(backupPath); }

bool TWholeFileWriter::Finish() {
  if (failed_ || fd_ < 0) {
    if (error_.isEmpty()) error_ = path_ + QStringLiteral(": ") + SourceText("PlatformWriteNotOpen");
    Discard();
    return false;
  }
  // Data a file system only reports at the flush or the close (a full disk on a network or
  // delayed-allocation file system) fails here, before the target is touched.
  if (Calls().fsync(fd_) != 0) return Fail("PlatformWriteFlushFailed", errno);
  const int fd = fd_;
  fd_ = -1;
  if (Calls().close(fd) != 0) return Fail("PlatformWriteCloseFailed", errno);
  finished_ = true;
  return true;
}

bool TWholeFileWriter::Place(const QString& backupPath) {
  if (!finished_ || temporary_.isEmpty()) {
    if (error_.isEmpty()) error_ = path_ + QStringLiteral(": ") + SourceText("PlatformWriteNotOpen");
    Discard();
    return false;
  }
  finished_ = false;
  const QByteArray from = Native(temporary_), to = Native(path_);
  const bool hadTarget = QFileInfo::exists(path_);
  const bool keepBackup = !backupPath.isEmpty() && hadTarget;
  // The older backup steps aside rather than going at once: a save that fails puts the old file
  // and it back in their places.
  const QByteArray backup = Native(backupPath), older = Native(OlderBackupNameFor(backupPath));
  const bool hadOlder = keepBackup && QFileInfo::exists(backupPath);
  if (hadOlder && Calls().rename(backup.constData(), older.constData()) != 0) return Fail("PlatformWriteNoBackup", errno);
  auto putOlderBack = [&] {
    if (hadOlder) Calls().rename(older.constData(), backup.constData());
  };
  if (keepBackup && Calls().rename(to.constData(), backup.constData()) != 0) {
    const int error = errno;
    putOlderBack();
    return Fail("PlatformWriteNoBackup", error);
  }
  if (Calls().rename(from.constData(), to.constData()) != 0) {
    const int error = errno;
    if (keepBackup) Calls().rename(backup.constData(), to.constData());
    putOlderBack();
    return Fail("PlatformWriteNotReplaced", error);
  }
  if (hadOlder) ::unlink(older.constData());
  temporary_.clear();
  SyncFolderOf(path_);
  return true;
}

void TWholeFileWriter::Discard() {
  finished_ = false;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.isEmpty()) {
    ::unlink(Native(temporary_).constData());
    temporary_.clear();
  }
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  TWholeFileWriter writer(path);
  const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
  if (!ok && error) *error = writer.ErrorString();
  return ok;
}

namespace {

// True when the plain file at path holds exactly bytes.
bool FileHolds(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!OpenStoredFile(file) || file.size() != bytes.size()) return false;
  return file.readAll() == bytes;
}

// Where a target waits while the files placed with it may still have to be put back.
QString KeptNameFor(const QString& path) { return path + QStringLiteral(".old~"); }

}  // namespace

bool WriteWholeFiles(const std::vector<TWholeFile>& files, QString* error) {
  std::vector<const TWholeFile*> changed;
  for (const TWholeFile& f : files)
    if (!FileHolds(f.path, f.bytes)) changed.push_back(&f);
  // Every new content is on the disk before any target is touched.
  std::vector<std::unique_ptr<TWholeFileWriter>> writers;
  for (const TWholeFile* f : changed) {
    writers.push_back(std::make_unique<TWholeFileWriter>(f->path));
    TWholeFileWriter& w = *writers.back();
    if (!(w.Open() && w.Write(f->bytes) && w.Finish())) {
      if (error) *error = w.ErrorString();
      return false;
    }
  }
  std::vector<bool> had(changed.size());
  for (size_t i = 0; i < changed.size(); ++i) {
    const QString& path = changed[i]->path;
    had[i] = QFileInfo::exists(path);
    if (writers[i]->Place(KeptNameFor(path))) continue;
    if (error) *error = writers[i]->ErrorString();
    // The files placed so far go back to what they were.
    for (size_t j = i; j-- > 0;) {
      const QString& placed = changed[j]->path;
      if (had[j]) Calls().rename(Native(KeptNameFor(placed)).constData(), Native(placed).constData());
      else ::unlink(Native(placed).constData());
    }
    return false;
  }
  for (size_t i = 0; i < changed.size(); ++i)
    if (had[i]) ::unlink(Native(KeptNameFor(changed[i]->path)).constData());
  return true;
}

bool CopyWholeFile(const QString& source, const QString& target, QString* error) {
  QFile in(source);
  if (!OpenStoredFile(in)) {
    if (error) *error = source + QStringLiteral(": ") + FileErrorText(in);
    return false;
  }
  TWholeFileWriter writer(target);
  if (!writer.Open()) {
    if (error) *error = writer.ErrorString();
    return false;
  }
  constexpr qint64 kChunk = 1 << 20;  // movies can be large: they are copied a piece at a time
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (in.error() != QFileDevice::NoError) {
      if (error) *error = source + QStringLiteral(": ") + FileErrorText(in);
      return false;
    }
    if (chunk.isEmpty()) break;
    if (!writer.Write(chunk)) {
      if (error) *error = writer.ErrorString();
      return false;
    }
  }
  if (writer.Commit()) return true;
  if (error) *error = writer.ErrorString();
  return false;
}

namespace {

// The image in format, in memory; false (with the reason) when it cannot be encoded.
bool EncodeImage(const QString& path, const QImage& image, const char* format, QByteArray& bytes, QString* error) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter encoder(&buffer, format);
  if (encoder.write(image)) return true;
  if (error) *error = path + QStringLiteral(": ") + encoder.errorString();
  return false;
}

}  // namespace

bool WriteImageWhole(const QString& path, const QImage& image, const char* format, QString* error) {
  QByteArray bytes;
  return EncodeImage(path, image, format, bytes, error) && WriteWholeFile(path, bytes, error);
}

bool WritePlainFile(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray name = Native(path);
  const auto fail = [&](const char* stepKey, int code) {
    if (error) *error = QStringLiteral("%1: %2 %3").arg(path, SourceText(stepKey), ErrnoText(code));
    return false;
  };
  // A new file of our own: what was at the name goes, so a FIFO or a link there is not opened.
  ::unlink(name.constData());
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail("PlatformWriteCannotCreate", errno);
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = Calls().write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a write that takes nothing makes no progress: the disk is full
      const int code = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(name.constData());
      return fail("PlatformWriteFailed", code);
    }
    done += n;
  }
  if (Calls().close(fd) != 0) {
    const int code = errno;
    ::unlink(name.constData());
    return fail("PlatformWriteCloseFailed", code);
  }
  return true;
}

bool WritePlainImage(const QString& path, const QImage& image, const char* format, QString* error) {
  QByteArray bytes;
  return EncodeImage(path, image, format, bytes, error) && WritePlainFile(path, bytes, error);
}

bool WritePlainFileOver(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray name = Native(path);
  const auto fail = [&](const char* stepKey, int code) {
    ::unlink(name.constData());
    if (error) *error = QStringLiteral("%1: %2 %3").arg(path, SourceText(stepKey), ErrnoText(code));
    return false;
  };
  // Only a plain file of this name alone is written over: anything else (none, a link, a FIFO, a
  // second name of a file) is replaced by a new file as WritePlainFile does. The open does not
  // wait for a FIFO's reader nor follow a link that took the file's place since.
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
    return WritePlainFile(path, bytes, error);
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return WritePlainFile(path, bytes, error);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    return WritePlainFile(path, bytes, error);
  }
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = Calls().write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return fail("PlatformWriteFailed", code);
    }
    done += n;
  }
  if (st.st_size > bytes.size() && ::ftruncate(fd, bytes.size()) != 0) {
    const int code = errno;
    ::close(fd);
    return fail("PlatformWriteFailed", code);
  }
  if (Calls().close(fd) != 0) return fail("PlatformWriteCloseFailed", errno);
  return true;
}

bool WriteFileAs(TWriteMode mode, const QString& path, const QByteArray& bytes, QString* error) {
  return mode == TWriteMode::Plain ? WritePlainFile(path, bytes, error) : WriteWholeFile(path, bytes, error);
}

}  // namespace platform
