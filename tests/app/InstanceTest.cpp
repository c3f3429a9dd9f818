/*
 * Runs the built program as real processes and judges them by exit code, error output and the
 * files they leave in the folder. A launch either stays up until it is killed or ends by itself
 * once shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "support/ProgramFolderTest.h"

namespace {

// Starts the built program from a copy in the test's own folder, so that its program folder is ours.
class InstanceTest : public TProgramFolderTest {
 protected:
  // The base set-up comes first, since the copy goes into the folder it provides.
  void SetUp() override {
    TProgramFolderTest::SetUp();
    program_ = PathOf("Vantoric");
    ASSERT_TRUE(QFile::copy(VT_VANTORIC_BINARY, program_));
  }
  std::unique_ptr<QProcess> Launch(bool quitWhenShown) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // With this set, a successful start ends with exit code 0 instead of running on.
    if (quitWhenShown) env.insert("VANTORIC_QUIT_WHEN_SHOWN", "1");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(folder_);
    p->start(program_, {});
    return p;
  }
  // The first program has its lock once its start-up wrote the retry file.
  bool WaitForStartUp(QProcess& p) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
      if (QFile::exists(PathOf("Sys/RetryRun.ini")) && QFile::exists(PathOf(".Vantoric.lock"))) return true;
      if (p.state() == QProcess::NotRunning) return false;
      // Serves as the pause between two looks at the files, and returns early if the program ends.
      p.waitForFinished(50);
    }
    return false;
  }
  QString program_;
};

TEST_F(InstanceTest, ASecondProgramInTheSameFolderSaysSoAndEnds) {
  auto first = Launch(false);
  ASSERT_TRUE(first->waitForStarted(10000));
  ASSERT_TRUE(WaitForStartUp(*first));

  // Told to quit when shown, so a second program that wrongly starts ends with 0 and fails the
  // check below rather than running into the time limit.
  auto second = Launch(true);
  ASSERT_TRUE(second->waitForFinished(30000));
  EXPECT_EQ(second->exitCode(), 1);
  EXPECT_TRUE(second->readAllStandardError().contains("Now, Program is running!"));
  EXPECT_EQ(first->state(), QProcess::Running);

  first->kill();  // dies holding the lock: the next start must not be refused
  first->waitForFinished(10000);
  auto third = Launch(true);
  ASSERT_TRUE(third->waitForFinished(30000));
  EXPECT_EQ(third->exitCode(), 0) << third->readAllStandardError().toStdString();
}

TEST_F(InstanceTest, AReadOnlyProgramFolderIsSaidSoAndNotTakenForARunningProgram) {
  if (!MakeFolderReadOnly(folder_)) GTEST_SKIP() << "no read-only folder here";
  auto p = Launch(true);
  const bool finished = p->waitForFinished(30000);
  // Restored before the assertion, which would leave the test and the folder read-only.
  RestoreFolder(folder_);
  ASSERT_TRUE(finished);
  EXPECT_EQ(p->exitCode(), 1);
  // Reading empties the channel, so the text is kept for both checks.
  const QByteArray err = p->readAllStandardError();
  EXPECT_TRUE(err.contains("The program folder is not writable")) << err.toStdString();
  EXPECT_FALSE(err.contains("Now, Program is running!"));
}

}  // namespace
