#include <gtest/gtest.h>

#include "platform/SafeFile.h"

namespace {

TEST(SafeFileTest, BackupNamesPutTheTildeAfterTheDot) {
  EXPECT_EQ(BackupPathOf("/a/Sys/Default.msf"), "/a/Sys/Default.~msf");
  EXPECT_EQ(BackupPathOf("/a/Sys/list.old.pla"), "/a/Sys/list.old.~pla");
  EXPECT_EQ(BackupPathOf("/a/b.c/noext"), "/a/b.c/noext~");
}

}  // namespace
