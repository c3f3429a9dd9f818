/*
 * Checks that the ten group names survive a round trip through an INI file, and that a missing key
 * or file gives default names. The tests share one path, in a Sys folder the fixture creates
 * before each of them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "registry/GroupFiles.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"

namespace {

class GroupFilesTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Sys"));
  }
  QString Groups() const { return PathOf("Sys/group.ini"); }
};

TEST_F(GroupFilesTest, MissingFileGivesDefaultNamesAndStaysMissing) {
  const TGroupNames names = LoadGroupNames(Groups());
  EXPECT_EQ(names[0], "Group1");
  EXPECT_EQ(names[9], "Group10");
  EXPECT_FALSE(QFile::exists(Groups()));
}

TEST_F(GroupFilesTest, OnlyThePresentKeysReplaceDefaultsAndEmptyStaysEmpty) {
  WriteFile("Sys/group.ini", "[Group]\r\nGroupName4=\r\n");
  // The file holds code page 949; the INI writer stores it that way.
  platform::TIniFile ini(Groups());
  // Keys count from 1 and the array from 0, so GroupName3 is names[2].
  ini.WriteString("Group", "GroupName3", QString::fromUtf8("서울"));
  ASSERT_TRUE(ini.UpdateFile());
  const TGroupNames names = LoadGroupNames(Groups());
  EXPECT_EQ(names[2], QString::fromUtf8("서울"));
  EXPECT_EQ(names[3], "");
  EXPECT_EQ(names[4], "Group5");
}

TEST_F(GroupFilesTest, SaveCreatesTheFileWithAllTenKeys) {
  TGroupNames names = LoadGroupNames(Groups());
  names[1] = "";
  ASSERT_TRUE(SaveGroupNames(Groups(), names));
  platform::TIniFile ini(Groups());
  // The emptied name is written as an empty key; were it left out, loading would bring back
  // "Group2".
  EXPECT_EQ(ini.ReadSection("Group").size(), 10);
  EXPECT_EQ(LoadGroupNames(Groups())[1], "");
}

}  // namespace
