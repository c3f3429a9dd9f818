#include "support/Faults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own hook (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

#include "platform/WholeFileWriter.h"

namespace {

const char kFolderVariable[] = "VT_SMALL_FS_FOLDER";
const char kSizeVariable[] = "VT_SMALL_FS_KB";
const char kRemovableVariable[] = "VT_SMALL_FS_REMOVABLE";
const char kUnprivilegedVariable[] = "VT_CHILD_UNPRIVILEGED";
const char kNoRoutesVariable[] = "VT_CHILD_NO_ROUTES";
const char kStarted[] = "VT-CHILD-STARTED";
const char kRefused[] = "VT-CHILD-REFUSED:";
constexpr int kNobody = 65534;

TChildTest Refused(const QString& why) {
  TChildTest child;
  child.refused = true;
  child.why = "the child process cannot be set up here (" + why.trimmed() + ")";
  return child;
}

void SayStarted() {
  std::printf("%s\n", kStarted);
  std::fflush(stdout);
}

QString CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());
}

// Runs this test again through program (with its options) and the extra environment.
struct TChildRun {
  bool started = false;
  int exitCode = -1;
  QString output;
};
TChildRun RunChild(const QString& program, const QStringList& options, const QStringList& environment) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The test's own folder may be gone or closed to the child's user.
  child.setWorkingDirectory(QDir::tempPath());
  child.start(program, options + QStringList{"--", QCoreApplication::applicationFilePath(),
                                             "--gtest_filter=" + CurrentTestName()});
  TChildRun run;
  if (!child.waitForStarted(10000)) {
    run.output = child.errorString();
    return run;
  }
  child.waitForFinished(120000);
  run.output = QString::fromLocal8Bit(child.readAll());
  run.started = run.output.contains(kStarted);
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  return run;
}

// The parent's view of a child's run: refused, or checked to have passed.
TChildTest Outcome(const TChildRun& run) {
  if (!run.started) return Refused(run.output);
  const qsizetype refused = run.output.indexOf(kRefused);
  if (refused >= 0) return Refused(run.output.mid(refused + qsizetype(sizeof(kRefused))).section('\n', 0, 0));
  EXPECT_EQ(run.exitCode, 0) << "the test in the child process failed:\n" << run.output.toStdString();
  return {};
}

// In the child: says why it cannot go on, for the parent to skip with.
TChildTest RefusedInside(const QString& why) {
  std::printf("%s %s\n", kRefused, why.toLocal8Bit().constData());
  std::fflush(stdout);
  return Refused(why);
}

bool WriteSmallFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// In the child: a block device "sdv" that says it is removable, with the device number of the
// file system mounted on folder, put in place of /sys/block.
bool ShowAsRemovable(const QString& folder, QString* why) {
  struct stat mounted {};
  if (::stat(QFile::encodeName(folder).constData(), &mounted) != 0) {
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // The table lives beside the mount point; the parent removes it.
  const QString blocks = folder + ".sys-block";
  const QString number = QString("%1:%2").arg(major(mounted.st_dev)).arg(minor(mounted.st_dev));
  if (!QDir().mkpath(blocks + "/sdv") || !WriteSmallFile(blocks + "/sdv/removable", "1\n") ||
      !WriteSmallFile(blocks + "/sdv/dev", number.toLatin1() + "\n") || !WriteSmallFile(blocks + "/sdv/size", "96\n")) {
    *why = "cannot write the block table";
    return false;
  }
  if (::mount(QFile::encodeName(blocks).constData(), "/sys/block", nullptr, MS_BIND, nullptr) != 0) {
    *why = "/sys/block: " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

// In the child: mounts the file system the parent asked for.
TChildTest MountInside() {
  TChildTest child;
  child.folder = qEnvironmentVariable(kFolderVariable);
  const QByteArray options = "size=" + qgetenv(kSizeVariable) + "k";
  SayStarted();
  if (::mount("tmpfs", QFile::encodeName(child.folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
    return RefusedInside(QString::fromLocal8Bit(std::strerror(errno)));
  QString why;
  if (qEnvironmentVariableIsSet(kRemovableVariable) && !ShowAsRemovable(child.folder, &why)) return RefusedInside(why);
  child.inside = true;
  return child;
}

TChildTest EnterMountNamespace(int kilobytes, bool removable) {
  if (qEnvironmentVariableIsSet(kFolderVariable)) return MountInside();

  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty()) return Refused("no unshare program");
  QTemporaryDir folder;
  if (!folder.isValid()) return Refused("no temporary folder");
  QStringList environment{QString(kFolderVariable) + "=" + folder.path(),
                          QString(kSizeVariable) + "=" + QString::number(kilobytes)};
  if (removable) environment << QString(kRemovableVariable) + "=1";
  // A user namespace lets anyone mount; root may do without one where user namespaces are off.
  TChildRun run = RunChild(unshare, {"-r", "-m"}, environment);
  if (!run.started && ::geteuid() == 0) run = RunChild(unshare, {"-m"}, environment);
  QDir(folder.path() + ".sys-block").removeRecursively();  // what the child wrote for /sys/block
  return Outcome(run);
}

}  // namespace

TChildTest EnterSmallFileSystem(int kilobytes) { return EnterMountNamespace(kilobytes, false); }

TChildTest EnterRemovableDrive(int kilobytes) { return EnterMountNamespace(kilobytes, true); }

TChildTest EnterUnprivileged() {
  if (qEnvironmentVariableIsSet(kUnprivilegedVariable) || ::geteuid() != 0) {
    if (qEnvironmentVariableIsSet(kUnprivilegedVariable)) SayStarted();
    TChildTest child;
    child.inside = true;
    return child;
  }
  const QString setpriv = QStandardPaths::findExecutable("setpriv");
  if (setpriv.isEmpty()) return Refused("no setpriv program");
  const QString id = QString::number(kNobody);
  return Outcome(RunChild(setpriv, {"--reuid=" + id, "--regid=" + id, "--clear-groups"},
                          {QString(kUnprivilegedVariable) + "=1"}));
}

TChildTest EnterNetworkWithoutRoutes() {
  if (qEnvironmentVariableIsSet(kNoRoutesVariable)) {
    SayStarted();
    TChildTest child;
    child.inside = true;
    return child;
  }
  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty()) return Refused("no unshare program");
  const QStringList environment{QString(kNoRoutesVariable) + "=1"};
  TChildRun run = RunChild(unshare, {"-r", "-n"}, environment);
  if (!run.started && ::geteuid() == 0) run = RunChild(unshare, {"-n"}, environment);
  return Outcome(run);
}

bool MakeUnreadable(const QString& path) {
  QFile::setPermissions(path, QFileDevice::Permissions());
  QFile probe(path);
  return !probe.open(QIODevice::ReadOnly);
}

bool MakeSparseFile(const QString& path, qint64 size) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

qint64 BytesReadSoFar() {
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<bool> watchingAllocations{false};
std::atomic<qint64> largestAllocation{0};
// The bytes allocated less those freed since the watch began, and the most they came to.
std::atomic<qint64> heldGrowth{0};
std::atomic<qint64> peakGrowth{0};

void NoteAllocation(const volatile void*, size_t size) {
  if (!watchingAllocations.load(std::memory_order_relaxed)) return;
  qint64 seen = largestAllocation.load(std::memory_order_relaxed);
  while (qint64(size) > seen && !largestAllocation.compare_exchange_weak(seen, qint64(size))) {
  }
  const qint64 held = heldGrowth.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
  qint64 peak = peakGrowth.load(std::memory_order_relaxed);
  while (held > peak && !peakGrowth.compare_exchange_weak(peak, held)) {
  }
}
void NoteFree(const volatile void* p) {
  // The free hook runs before the block goes, so its size can still be asked.
  if (!watchingAllocations.load(std::memory_order_relaxed) || !p) return;
  heldGrowth.fetch_sub(qint64(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

bool HookAllocations() {
  // The sanitizer keeps a few hook slots and none can be given back: this one is installed once.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  return hooked;
}

void Watch(const std::function<void()>& work) {
  largestAllocation = 0;
  heldGrowth = 0;
  peakGrowth = 0;
  watchingAllocations = true;
  work();
  watchingAllocations = false;
}
}  // namespace

qint64 LargestAllocationDuring(const std::function<void()>& work) {
  const bool hooked = HookAllocations();
  Watch(work);
  return hooked ? largestAllocation.load() : -1;
}

qint64 PeakHeapGrowthDuring(const std::function<void()>& work) {
  const bool hooked = HookAllocations();
  Watch(work);
  return hooked ? peakGrowth.load() : -1;
}
#else
qint64 LargestAllocationDuring(const std::function<void()>& work) {
  work();
  return -1;
}

qint64 PeakHeapGrowthDuring(const std::function<void()>& work) {
  work();
  return -1;
}
#endif

bool FillFileSystem(const QString& folder) {
  QFile filler(folder + "/filler");
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const QByteArray block(4096, 'f');
  while (filler.write(block) == block.size()) {
  }
  // The last page may have taken part of a block; single bytes fill what is left of it.
  while (filler.write("f", 1) == 1) {
  }
  return true;
}

// ---- injected failures ----------------------------------------------------------------------

namespace {

struct TInjection {
  TInjectedWriteFailure::TCall call = TInjectedWriteFailure::TCall::Write;
  int error = ENOSPC;
  long long bytesLeft = 0;
  int failures = 0;
  int nth = -1;  // the n-th call mode when 0 or more
  int calls = 0;
  platform::TFileWriteCalls system{};
};
TInjection& Injection() {
  static TInjection injection;
  return injection;
}

int Failed() {
  errno = Injection().error;
  ++Injection().failures;
  return -1;
}

// In the n-th call mode: counts the call and says whether it is the one to fail.
bool NthCallFails() { return ++Injection().calls == Injection().nth; }

ssize_t FailingWrite(int fd, const void* data, size_t size) {
  TInjection& in = Injection();
  if (in.nth >= 0) return NthCallFails() ? Failed() : in.system.write(fd, data, size);
  if (in.call != TInjectedWriteFailure::TCall::Write) return in.system.write(fd, data, size);
  if (in.bytesLeft <= 0) return Failed();
  const size_t now = std::min<size_t>(size, static_cast<size_t>(in.bytesLeft));
  const ssize_t n = in.system.write(fd, data, now);
  if (n > 0) in.bytesLeft -= n;
  return n;
}
// Whether this call of the kind fails, in either mode.
bool Fails(TInjectedWriteFailure::TCall call) {
  return Injection().nth >= 0 ? NthCallFails() : Injection().call == call;
}

int FailingFsync(int fd) {
  return Fails(TInjectedWriteFailure::TCall::Fsync) ? Failed() : Injection().system.fsync(fd);
}
int FailingClose(int fd) {
  if (!Fails(TInjectedWriteFailure::TCall::Close)) return Injection().system.close(fd);
  Injection().system.close(fd);  // the descriptor goes all the same, as close(2) does
  return Failed();
}
int FailingRename(const char* from, const char* to) {
  return Fails(TInjectedWriteFailure::TCall::Rename) ? Failed() : Injection().system.rename(from, to);
}

}  // namespace

TInjectedWriteFailure::TInjectedWriteFailure(TCall call, int error, long long bytesFirst) {
  TInjection& in = Injection();
  in.call = call;
  in.error = error;
  in.bytesLeft = bytesFirst;
  in.failures = 0;
  in.nth = -1;
  in.calls = 0;
  const platform::TFileWriteCalls previous =
      platform::SetFileWriteCalls({FailingWrite, FailingFsync, FailingClose, FailingRename});
  // A failure made while another lives takes its place; the system's calls come back at the end.
  if (previous.write != FailingWrite) in.system = previous;
}

TInjectedWriteFailure::TInjectedWriteFailure(TNthCall nth, int error) : TInjectedWriteFailure(TCall::Write, error) {
  Injection().nth = nth.n;
}

TInjectedWriteFailure::~TInjectedWriteFailure() { platform::SetFileWriteCalls(Injection().system); }

int TInjectedWriteFailure::Failures() { return Injection().failures; }

int TInjectedWriteFailure::CallsMade() { return Injection().calls; }
