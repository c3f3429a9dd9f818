#pragma once
// Faults the programs must survive, made real: a disk that is full, a write that fails, a file
// that is there but cannot be read, a network without routes.
//
// Some need a process set up differently from the test's own: EnterSmallFileSystem,
// EnterUnprivileged and EnterNetworkWithoutRoutes run the calling test again in a child process
// (inside a private mount namespace with a small tmpfs, EnterRemovableDrive with it shown as a
// removable drive, as a user without root's right to read
// every file, or inside a network namespace whose only interface is down). In the
// child they return inside=true and the test does its work there; in the parent they check that
// the child passed. Machines that cannot set the child up skip the test with the reason.
//
//   VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));  // the parent returns (or skips) here
//   ... child.folder is the small file system; FillFileSystem(child.folder) makes it full ...
//
// By injection: while a TInjectedWriteFailure lives, the whole-file writer's chosen call fails
// with the chosen error.
#include <QString>

#include <cerrno>
#include <functional>

struct TChildTest {
  bool inside = false;   // this process is the child
  bool refused = false;  // the child cannot be set up here (why says so)
  QString folder;        // EnterSmallFileSystem: where the small file system is mounted
  QString why;
};

TChildTest EnterSmallFileSystem(int kilobytes);
// A removable drive as the kernel's tables show it: the small tmpfs of EnterSmallFileSystem, and
// over /sys/block (bind-mounted, in the child's namespace only) a block device that says it is
// removable and carries the tmpfs's device number, so /proc/self/mountinfo names the drive.
// child.folder is where the drive is mounted.
TChildTest EnterRemovableDrive(int kilobytes);

// Enters the child; in the parent the test ends here, having checked the child's outcome (or is
// skipped with the reason the child cannot be set up).
#define VT_CONTINUE_IN_CHILD(child, enter)                              \
  const TChildTest child = (enter);                                    \
  if (child.refused) GTEST_SKIP() << child.why.toStdString();          \
  if (!child.inside) return
TChildTest EnterUnprivileged();
TChildTest EnterNetworkWithoutRoutes();

// Writes a filler file in folder until the file system takes no more; true when it is full.
bool FillFileSystem(const QString& folder);

// Takes every permission from a file; true when it then cannot be opened for reading (so never
// for root, which reads it all the same: use it inside EnterUnprivileged).
bool MakeUnreadable(const QString& path);

// A file of size bytes at path that takes no room on the disk (a sparse file, all zeros): the
// 1 GiB file a reader must not read whole. False where it cannot be made.
bool MakeSparseFile(const QString& path, qint64 size);

// The bytes this process has read through read calls so far (rchar of /proc/self/io), to tell a
// reader that takes a whole file from one that takes only what it uses; -1 where the system does
// not say.
qint64 BytesReadSoFar();

// The largest single block asked of the allocator while work ran (the sanitizer builds see every
// allocation): a decoder that reserves what a tiny file claims shows here. -1 where the build
// cannot say.
qint64 LargestAllocationDuring(const std::function<void()>& work);

// The most the heap grew while work ran: the bytes work allocated less those freed, at their
// highest (the sanitizer builds see every allocation and free; its quarantine, which keeps freed
// memory resident and so swells the resident size, does not count). What a reader adds to the
// memory, whether in one block or many. -1 where the build cannot say.
qint64 PeakHeapGrowthDuring(const std::function<void()>& work);

class TInjectedWriteFailure {
 public:
  enum class TCall { Write, Fsync, Close, Rename };
  // The call fails once bytesFirst bytes have been written (for Write), or at once (the others).
  explicit TInjectedWriteFailure(TCall call, int error = ENOSPC, long long bytesFirst = 0);
  // Only the n-th of the writer's calls fails (counted from 1 over its writes, flushes, closes and
  // renames together, whichever writer makes them); every other call goes through. With n 0 none
  // fails: the calls are only counted, so that a test can then fail each of them in turn.
  struct TNthCall {
    int n;
  };
  explicit TInjectedWriteFailure(TNthCall nth, int error = ENOSPC);
  ~TInjectedWriteFailure();
  TInjectedWriteFailure(const TInjectedWriteFailure&) = delete;
  TInjectedWriteFailure& operator=(const TInjectedWriteFailure&) = delete;

  // How often the failing call was made.
  static int Failures();
  // The writer's calls made so far while this lives (counted in the n-th call mode).
  static int CallsMade();
};

