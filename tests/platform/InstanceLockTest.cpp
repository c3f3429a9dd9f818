/*
 * Takes and releases a lock by name, kept as a hidden file in the test's program folder unless a
 * second argument gives another folder. TryAcquire answers yes or no, while Acquire also tells a
 * lock held by someone else from a lock file that could not be made. Several lock objects in one
 * process stand in for separate programs, so the first must release before the second can hold.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/InstanceLock.h"
#include "support/ProgramFolderTest.h"

using platform::TInstanceLock;

class InstanceLockTest : public TProgramFolderTest {};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
  TInstanceLock first("Vantoric");
  ASSERT_TRUE(first.TryAcquire());
  EXPECT_TRUE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  TInstanceLock second("Vantoric");
  EXPECT_FALSE(second.TryAcquire());
  // A lock belongs to its name: holding one says nothing about another.
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("KELMNet"));
  first.Release();
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  EXPECT_TRUE(second.TryAcquire());
}

TEST_F(InstanceLockTest, ALockFileThatCannotBeMadeIsNotAProgramRunning) {
  TInstanceLock first("Vantoric");
  ASSERT_EQ(first.Acquire(), platform::TLockOutcome::Acquired);
  EXPECT_EQ(TInstanceLock("Vantoric").Acquire(), platform::TLockOutcome::HeldElsewhere);
  first.Release();

  // A file where the folder should be refuses the lock file to root as well.
  WriteFile("NotAFolder", "x");
  EXPECT_EQ(TInstanceLock("Vantoric", PathOf("NotAFolder")).Acquire(), platform::TLockOutcome::CannotCreate);
  // A folder that is missing is not made for the lock's sake.
  EXPECT_EQ(TInstanceLock("Vantoric", PathOf("Missing")).Acquire(), platform::TLockOutcome::CannotCreate);

  QDir().mkpath(PathOf("ReadOnly"));
  if (!MakeFolderReadOnly(PathOf("ReadOnly"))) GTEST_SKIP() << "no read-only folder here";
  TInstanceLock locked("Vantoric", PathOf("ReadOnly"));
  // The outcome is kept and checked after the folder is restored, so the attempt itself still
  // meets the read-only folder.
  const platform::TLockOutcome outcome = locked.Acquire();
  RestoreFolder(PathOf("ReadOnly"));
  EXPECT_EQ(outcome, platform::TLockOutcome::CannotCreate);
  EXPECT_FALSE(locked.Held());
}

TEST_F(InstanceLockTest, OnlyARunningHolderCounts) {
  // A lock file left by a program that died is no holder; asking makes no file.
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  EXPECT_FALSE(QFile::exists(PathOf(".Vantoric.lock")));
  WriteFile(".Vantoric.lock", "12345\nVantoric\n");
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  TInstanceLock lock("Vantoric");
  ASSERT_TRUE(lock.TryAcquire());
  EXPECT_TRUE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  lock.Release();
  EXPECT_FALSE(QFile::exists(PathOf(".Vantoric.lock")));
}

TEST_F(InstanceLockTest, ALinkInTheLockFilesPlaceIsNotFollowed) {
  QDir().mkpath(PathOf("Elsewhere"));
  // The target does not exist, so following the link would create it, which the last check would
  // catch.
  ASSERT_TRUE(QFile::link(PathOf("Elsewhere/target"), PathOf(".Vantoric.lock")));
  EXPECT_EQ(TInstanceLock("Vantoric").Acquire(), platform::TLockOutcome::CannotCreate);
  EXPECT_FALSE(QFile::exists(PathOf("Elsewhere/target")));
}
