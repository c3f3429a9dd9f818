// Sys/RetryRun.ini: read with its default, counted up from the file, a failed write reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "link/RetryCount.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"

namespace {

class RetryCountTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Sys"));
  }
  QString Retry() const { return PathOf("Sys/RetryRun.ini"); }
};

TEST_F(RetryCountTest, RetryCounterDefaultsToTenAndIsIncrementedFromTheFile) {
  EXPECT_EQ(LoadRetryCount(Retry()), 10);
  EXPECT_TRUE(QFile::exists(Retry()));  // made empty on first read
  // A failed unattended link open: read, add one, write.
  ASSERT_TRUE(SaveRetryCount(Retry(), LoadRetryCount(Retry()) + 1));
  EXPECT_EQ(platform::TIniFile(Retry()).ReadRaw("Server", "ServerCommFail"), "11");
  WriteFile("Sys/RetryRun.ini", "[Server]\r\nServerCommFail=4\r\n");
  ASSERT_TRUE(SaveRetryCount(Retry(), LoadRetryCount(Retry()) + 1));
  EXPECT_EQ(LoadRetryCount(Retry()), 5);
}

TEST_F(RetryCountTest, AFailedWriteIsReported) {
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys/RetryRun.ini/x")));
  EXPECT_FALSE(SaveRetryCount(Retry(), 0));
}

// One owner for the count and its file: a failure counts on from the file, a reset writes 0, and
// both are what the owner then holds.
TEST_F(RetryCountTest, TheCounterKeepsTheCountItWrites) {
  EXPECT_EQ(RetryCountPath(PathOf("Sys")), Retry());
  TRetryCount retries;
  retries.path = Retry();
  WriteFile("Sys/RetryRun.ini", "[Server]\r\nServerCommFail=4\r\n");
  ASSERT_TRUE(retries.CountFailure());
  EXPECT_EQ(retries.Value(), 5);
  EXPECT_EQ(LoadRetryCount(Retry()), 5);
  ASSERT_TRUE(retries.Reset());
  EXPECT_EQ(retries.Value(), 0);
  EXPECT_EQ(platform::TIniFile(Retry()).ReadRaw("Server", "ServerCommFail"), "0");
  ASSERT_TRUE(retries.CountFailure());
  EXPECT_EQ(retries.Value(), 1);
}

TEST_F(RetryCountTest, ACounterWithoutAFileWritesNothing) {
  TRetryCount retries;
  EXPECT_TRUE(retries.CountFailure());
  EXPECT_TRUE(retries.Reset());
  EXPECT_EQ(retries.Value(), 0);
  EXPECT_FALSE(QFile::exists(Retry()));
}

TEST_F(RetryCountTest, AFailedResetIsReported) {
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys/RetryRun.ini/x")));
  TRetryCount retries;
  retries.path = Retry();
  EXPECT_FALSE(retries.Reset());
  EXPECT_FALSE(retries.CountFailure());
}

}  // namespace
