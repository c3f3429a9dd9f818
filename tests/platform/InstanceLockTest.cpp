#include <gtest/gtest.h>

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
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("KELMNet"));
  first.Release();
  EXPECT_FALSE(TInstanceLock::IsHeldElsewhere("Vantoric"));
  EXPECT_TRUE(second.TryAcquire());
}
