#include "platform/InstanceLock.h"

#include <QLockFile>

#include "platform/FileNames.h"

namespace platform {

QString TInstanceLock::LockPath(const QString& name, const QString& folder) {
  return (folder.isEmpty() ? ProgramFolder() : ToSlashes(folder)) + "/." + name + ".lock";
}

TInstanceLock::TInstanceLock(const QString& name, const QString& folder)
    : lock_(std::make_unique<QLockFile>(LockPath(name, folder))) {
  lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale, never its age
}

TInstanceLock::~TInstanceLock() { Release(); }

bool TInstanceLock::TryAcquire() {
  if (!held_) held_ = lock_->tryLock(0);
  return held_;
}

TLockOutcome TInstanceLock::Acquire() {
  if (TryAcquire()) return TLockOutcome::Acquired;
  return lock_->error() == QLockFile::LockFailedError ? TLockOutcome::HeldElsewhere : TLockOutcome::CannotCreate;
}

QString TInstanceLock::LockFilePath() const { return lock_->fileName(); }

void TInstanceLock::Release() {
  if (held_) lock_->unlock();
  held_ = false;
}

bool TInstanceLock::IsHeldElsewhere(const QString& name, const QString& folder) {
  QLockFile probe(LockPath(name, folder));
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) {
    probe.unlock();
    return false;
  }
  return probe.error() == QLockFile::LockFailedError;
}

}  // namespace platform
