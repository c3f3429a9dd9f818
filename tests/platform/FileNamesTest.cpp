#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "support/ProgramFolderTest.h"

using namespace platform;

class FileNamesTest : public TProgramFolderTest {};

TEST_F(FileNamesTest, FindsFilesWithoutRegardToCase) {
  WriteFile("Sys/lang/vt_Korea.INI", "x");
  EXPECT_EQ(ProgramFile("sys\\LANG\\vt_korea.ini"), PathOf("Sys/lang/vt_Korea.INI"));
  // A missing tail keeps the given spelling after the part that exists.
  EXPECT_EQ(ProgramFile("SYS/New/a.txt"), PathOf("Sys/New/a.txt"));
}

TEST(FileNamePartTest, TakesTheTextAfterTheLastSeparator) {
  EXPECT_EQ(FileNamePart("C:\\Data\\a.pla"), "a.pla");
  EXPECT_EQ(FileNamePart("D:b.pla"), "b.pla");
  EXPECT_EQ(FileNamePart("c.pla"), "c.pla");
  EXPECT_EQ(FileNamePart("/x/y/"), "");
}
