#include "support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"

#include <QProcess>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool CanCreateIn(const QString& folder) {
  QTemporaryFile probe(folder + "/probe_XXXXXX");
  return probe.open();
}
}  // namespace

bool MakeFolderReadOnly(const QString& folder) {
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  if (!CanCreateIn(folder)) return true;
  // Root ignores permissions; an immutable folder refuses new files all the same.
  QProcess::execute("chattr", {"+i", folder});
  return !CanCreateIn(folder);
}

void RestoreFolder(const QString& folder) {
  QProcess::execute("chattr", {"-i", folder});
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool MakeFifo(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

TFifoRescue::TFifoRescue(QStringList fifos, std::chrono::milliseconds after, TFrees frees)
    : fifos_(std::move(fifos)), after_(after), frees_(frees), thread_([this] { Run(); }) {}

TFifoRescue::~TFifoRescue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  for (const int fd : readEnds_) ::close(fd);
}

void TFifoRescue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (wake_.wait_for(lock, after_, [this] { return stop_; })) return;
  // A program may open several of them in turn: keep freeing until the test ends.
  while (!stop_) {
    if (frees_ == TFrees::Readers) FreeReaders();
    else FreeWriters();
    wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
  }
}

void TFifoRescue::FreeReaders() {
  for (const QString& fifo : fifos_) {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) continue;  // nobody is reading it
    ::close(fd);
    rescued_ = true;
  }
}

void TFifoRescue::FreeWriters() {
  if (readEnds_.empty()) {
    for (const QString& fifo : fifos_) {
      const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
      if (fd < 0) continue;
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) readEnds_.push_back(fd);
      else ::close(fd);  // the FIFO is gone: a file of that name is none of the rescue's business
    }
  }
  // A read end with a writer at the other end has data or none yet; without one it reads an end
  // of file.
  for (const int fd : readEnds_) {
    char bytes[4096];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n > 0 || (n < 0 && errno == EAGAIN)) rescued_ = true;
  }
}

void TProgramFolderTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  folder_ = dir_.path();
  platform::SetProgramFolder(folder_);
  platform::SetProgramBaseName("Vantoric");
}

void TProgramFolderTest::TearDown() { platform::SetProgramFolder({}); }

QString TProgramFolderTest::PathOf(const QString& relative) const { return folder_ + "/" + relative; }

void TProgramFolderTest::WriteFile(const QString& relative, const QByteArray& bytes) const {
  QString path = PathOf(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QByteArray TProgramFolderTest::ReadFile(const QString& relative) const {
  QFile f(PathOf(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
