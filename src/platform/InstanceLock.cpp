#include "platform/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileNames.h"

namespace platform {
namespace {

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// True when the open file is still the one the name leads to: a holder that was releasing may
// have removed the file between our open and our lock.
bool StillNamed(int fd, const QByteArray& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// The whole file, for writing: what holding the lock means.
struct flock WholeFile() {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return whole;
}

}  // namespace

// The lock is the system's own lock on the open file (an open-file-description lock): it goes
// with the process, so a program that died leaves nothing stale, and taking it writes and syncs
// nothing. The file is made anew by each holder (a folder that cannot take it is said so) and
// removed on release; never through a link, and not inherited by the programs this one starts.
QString TInstanceLock::LockPath(const QString& name, const QString& folder) {
  return (folder.isEmpty() ? ProgramFolder() : ToSlashes(folder)) + "/." + name + ".lock";
}

TInstanceLock::TInstanceLock(const QString& name, const QString& folder) : path_(LockPath(name, folder)) {}

TInstanceLock::~TInstanceLock() { Release(); }

bool TInstanceLock::TryAcquire() { return Acquire() == TLockOutcome::Acquired; }

TLockOutcome TInstanceLock::Acquire() {
  if (Held()) return TLockOutcome::Acquired;
  const QByteArray path = NativePath(path_);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return TLockOutcome::CannotCreate;
    struct flock whole = WholeFile();
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
      const bool held = errno == EAGAIN || errno == EACCES;
      ::close(fd);
      return held ? TLockOutcome::HeldElsewhere : TLockOutcome::CannotCreate;
    }
    if (StillNamed(fd, path)) {
      fd_ = fd;
      return TLockOutcome::Acquired;
    }
    ::close(fd);  // locked a file its holder had just removed: take the one there now
  }
  return TLockOutcome::CannotCreate;
}

void TInstanceLock::Release() {
  if (fd_ < 0) return;
  ::unlink(NativePath(path_).constData());  // while still locked: no one holds the file removed
  ::close(fd_);
  fd_ = -1;
}

bool TInstanceLock::IsHeldElsewhere(const QString& name, const QString& folder) {
  // Only asks: no lock file means no holder; the lock is never taken, so a program starting
  // meanwhile is not refused.
  const int fd = ::open(NativePath(LockPath(name, folder)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock whole = WholeFile();
  const bool held = ::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace platform
