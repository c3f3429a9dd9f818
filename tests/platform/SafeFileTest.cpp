#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/SafeFile.h"
#include "support/ProgramFolderTest.h"

namespace {

TEST(SafeFileTest, BackupNamesPutTheTildeAfterTheDot) {
  EXPECT_EQ(BackupPathOf("/a/Sys/Default.msf"), "/a/Sys/Default.~msf");
  EXPECT_EQ(BackupPathOf("/a/Sys/list.old.pla"), "/a/Sys/list.old.~pla");
  EXPECT_EQ(BackupPathOf("/a/b.c/noext"), "/a/b.c/noext~");
}

class EnsureFileExistsTest : public TProgramFolderTest {};

// A missing settings file is made empty; a file that is there keeps its bytes; a link in the
// file's place (even one to nothing) is left alone and nothing is made where it points.
TEST_F(EnsureFileExistsTest, MakesOnlyWhatIsMissing) {
  EnsureFileExists(PathOf("new.ini"));
  ASSERT_TRUE(QFileInfo(PathOf("new.ini")).isFile());
  EXPECT_EQ(QFileInfo(PathOf("new.ini")).size(), 0);

  WriteFile("old.ini", "[Main]\r\nA=1\r\n");
  EnsureFileExists(PathOf("old.ini"));
  EXPECT_EQ(ReadFile("old.ini"), QByteArray("[Main]\r\nA=1\r\n"));

  ASSERT_TRUE(QFile::link(PathOf("elsewhere.ini"), PathOf("link.ini")));
  EnsureFileExists(PathOf("link.ini"));
  EXPECT_TRUE(QFileInfo(PathOf("link.ini")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(PathOf("elsewhere.ini")));
}

}  // namespace
