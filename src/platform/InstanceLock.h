#pragma once
// The single-instance lock that stands in for the programs' named mutexes: a lock file in the
// program folder, held for the life of the program and freed by the system if the program dies.
#include <QString>

namespace platform {

// Why a lock was or was not taken: a lock file that cannot be made (a read-only folder) is not
// another program running.
enum class TLockOutcome { Acquired, HeldElsewhere, CannotCreate };

class TInstanceLock {
 public:
  // name: the program's lock name ("Vantoric", "Vantoric_Movie", "KELMNet"); folder: where the
  // lock lives (the program folder by default).
  explicit TInstanceLock(const QString& name, const QString& folder = {});
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  bool TryAcquire();                 // false when another running program holds it
  TLockOutcome Acquire();            // as TryAcquire, telling a held lock from a failed one
  void Release();
  bool Held() const { return fd_ >= 0; }

  // True when a running program holds the lock of that name in that folder.
  static bool IsHeldElsewhere(const QString& name, const QString& folder = {});

 private:
  static QString LockPath(const QString& name, const QString& folder);
  QString path_;
  int fd_ = -1;  // the open lock file while held
};

}  // namespace platform
