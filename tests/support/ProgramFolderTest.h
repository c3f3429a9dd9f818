#pragma once
// A test case with its own empty program folder (the folder the programs write beside themselves).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Makes a folder refuse new files (for root too, where the file system allows it: an immutable
// folder); false when it cannot be done here. RestoreFolder undoes it.
bool MakeFolderReadOnly(const QString& folder);
void RestoreFolder(const QString& folder);

// Makes a FIFO (named pipe) at path; false where the file system cannot hold one.
bool MakeFifo(const QString& path);

// Frees a reader that blocks on one of the FIFOs: from `after` on it opens each of them for
// writing and closes it again (a reader held in its open then reads an end of file), and says
// whether it had to. A test that must not block checks Rescued() stays false; without the
// rescue such a fault would hang the test instead of failing it. With TFrees::Writers it frees a
// writer instead: it opens each FIFO for reading and keeps it open until the rescue ends (so the
// writer's writes do not meet a closed pipe), and says whether a writer came.
class TFifoRescue {
 public:
  enum class TFrees { Readers, Writers };
  explicit TFifoRescue(QStringList fifos, std::chrono::milliseconds after = std::chrono::seconds(10),
                       TFrees frees = TFrees::Readers);
  ~TFifoRescue();
  bool Rescued() const { return rescued_; }

 private:
  void Run();
  void FreeReaders();
  void FreeWriters();

  QStringList fifos_;
  std::chrono::milliseconds after_;
  TFrees frees_;
  std::vector<int> readEnds_;  // TFrees::Writers: the FIFOs held open for reading
  std::atomic<bool> rescued_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

class TProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Absolute path of a file in the program folder; relative uses '/'.
  QString PathOf(const QString& relative) const;
  void WriteFile(const QString& relative, const QByteArray& bytes) const;
  QByteArray ReadFile(const QString& relative) const;

  QTemporaryDir dir_;
  QString folder_;
};
