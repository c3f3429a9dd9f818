#include "platform/StoredFile.h"

#include <QFileInfo>

#include "platform/SystemErrors.h"
#include "platform/TextSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// A descriptor of the plain file name names, opened non-blocking, with its status; -1 otherwise.
int OpenPlainFile(const QByteArray& name, struct stat* st) {
  if (name.isEmpty()) return -1;
  // Anything but a plain file is refused unopened (opening a device can have effects of its own).
  struct stat before {};
  if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return -1;
  // Opened non-blocking and looked at again: something put in the file's place meanwhile (a
  // FIFO) neither holds the open nor is read.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads length bytes at offset; the count read (short at the file's end), -1 with errno on failure.
qsizetype ReadFully(int fd, char* data, qsizetype length, qint64 offset) {
  qsizetype have = 0;
  while (have < length) {
    const ssize_t n = ::pread(fd, data + have, size_t(length - have), off_t(offset + have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    have += n;
  }
  return have;
}

}  // namespace

TStoredFileReader::~TStoredFileReader() { Close(); }

bool TStoredFileReader::Open(const QString& path) {
  Close();
  struct stat st {};
  fd_ = OpenPlainFile(QFile::encodeName(path), &st);
  if (fd_ < 0) return false;
  path_ = path;
  size_ = qint64(st.st_size);
  bytesRead_ = 0;
  return true;
}

void TStoredFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  error_.clear();
}

bool TStoredFileReader::ReadAt(qint64 offset, qsizetype length, QByteArray& out) {
  error_.clear();
  if (fd_ < 0 || offset < 0 || length < 0) {
    out.clear();
    error_ = SourceText("PlatformWriteNotOpen");
    return false;
  }
  if (out.size() != length) out = QByteArray(length, Qt::Uninitialized);
  const qsizetype got = ReadFully(fd_, out.data(), length, offset);
  if (got > 0) bytesRead_ += got;
  if (got == length) return true;
  error_ = got < 0 ? ErrnoText(errno) : SourceText("PlatformReadEnded").arg(offset + got);
  out.clear();
  return false;
}

bool OpenStoredFile(QFile& file, QIODevice::OpenMode extra) {
  if (file.isOpen()) file.close();
  struct stat st {};
  const int fd = OpenPlainFile(QFile::encodeName(file.fileName()), &st);
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

bool OpenStoredFileForAppend(QFile& file) {
  if (file.isOpen()) file.close();
  const QByteArray name = QFile::encodeName(file.fileName());
  if (name.isEmpty()) return false;
  struct stat st {};
  if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return false;  // a device is never opened
  // Non-blocking, so that a FIFO put in the file's place meanwhile is not waited on, and looked at
  // again once open.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

bool StoredFileUnreadable(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  QFile file(path);
  return !OpenStoredFile(file);
}

bool SameStoredFileContents(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!OpenStoredFile(fa) || !OpenStoredFile(fb) || fa.size() != fb.size()) return false;
  constexpr qint64 kBlock = 1 << 16;
  while (!fa.atEnd()) {
    const QByteArray block = fa.read(kBlock);
    if (block.isEmpty() || fb.read(kBlock) != block) return false;
  }
  return fb.atEnd();
}

namespace {

TStoredFileBytes Refusal(TStoredFileState state, const QString& reason, qint64 size = 0) {
  TStoredFileBytes read;
  read.state = state;
  read.reason = reason;
  read.size = size;
  return read;
}

// Why the stored-file open refused what stands at path.
QString CannotOpenReason(const QFileInfo& info) {
  if (!info.isFile()) return SourceText("PlatformFileNotPlain");
  if (!info.isReadable()) return ErrnoText(EACCES);
  return SourceText("PlatformFileCannotOpen");
}

// Opens path into file; the state Read when it is open and within maxBytes.
TStoredFileBytes OpenBounded(const QString& path, qint64 maxBytes, TStoredFileReader& file) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return {};
  if (!file.Open(path)) return Refusal(TStoredFileState::CannotOpen, CannotOpenReason(info));
  if (file.Size() > maxBytes)
    return Refusal(TStoredFileState::TooLarge, SourceText("PlatformFileTooLarge").arg(file.Size()).arg(maxBytes),
                   file.Size());
  TStoredFileBytes read;
  read.state = TStoredFileState::Read;
  read.size = file.Size();
  return read;
}

}  // namespace

TStoredFileBytes LookAtStoredFile(const QString& path, qint64 maxBytes) {
  TStoredFileReader file;
  return OpenBounded(path, maxBytes, file);
}

TStoredFileBytes ReadStoredFileWhole(const QString& path, qint64 maxBytes) {
  TStoredFileReader file;
  TStoredFileBytes read = OpenBounded(path, maxBytes, file);
  if (!read.Read()) return read;
  const bool whole = file.ReadAt(0, qsizetype(read.size), read.bytes);
  read.bytesRead = file.BytesRead();
  if (!whole) {
    read.state = TStoredFileState::CannotOpen;
    read.reason = file.ErrorString();
  }
  return read;
}

bool ReadStoredFileStart(const QString& path, qsizetype maxBytes, QByteArray* bytes, qint64* size) {
  struct stat st {};
  const int fd = OpenPlainFile(QFile::encodeName(path), &st);
  if (fd < 0) return false;
  QByteArray got(qMax<qsizetype>(0, qMin<qint64>(maxBytes, st.st_size)), Qt::Uninitialized);
  // Shorter than its status said when it was cut meanwhile.
  const qsizetype have = ReadFully(fd, got.data(), got.size(), 0);
  ::close(fd);
  if (have < 0) return false;
  got.truncate(have);
  *bytes = std::move(got);
  *size = qint64(st.st_size);
  return true;
}

}  // namespace platform
