/*
 * Runs the prefix searches and the recursive delete on real files and folders. Each test starts
 * from the same three files in Sys, adds what it needs, then checks counts, returned paths or what
 * is left on disk. Expected paths start with the folder text that was passed in.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "platform/FolderOps.h"
#include "support/ProgramFolderTest.h"

namespace {

class FolderOpsTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    // A case-sensitive match for "UserFont" takes only the first of these names, one that ignores
    // case takes the first two.
    WriteFile("Sys/UserFont1.fnt", "a");
    WriteFile("Sys/userfont2.fnt", "b");
    WriteFile("Sys/Other.fnt", "c");
    sys_ = PathOf("Sys");
  }
  QString sys_;
};

TEST_F(FolderOpsTest, CountIsCaseSensitiveAndTheSearchesAreNot) {
  EXPECT_EQ(CountFilesWithPrefix(sys_, "UserFont"), 1);
  // Which match comes first is left open, but a file returned for both indexes would shrink the
  // set to one entry and fail.
  const QSet<QString> found{FindNthFileWithPrefix(sys_, "UserFont", 0), FindNthFileWithPrefix(sys_, "UserFont", 1)};
  EXPECT_EQ(found, QSet<QString>({sys_ + "/UserFont1.fnt", sys_ + "/userfont2.fnt"}));
  EXPECT_EQ(FindNthFileWithPrefix(sys_, "UserFont", 2), "");
  EXPECT_EQ(FindNthFileWithPrefix(sys_, "UserFont", -1), "");
  EXPECT_TRUE(found.contains(FindFileWithPrefix(sys_, "USERFONT")));
  EXPECT_EQ(FindFileWithPrefix(sys_, "nothing"), "");
  EXPECT_EQ(CountFilesWithPrefix(sys_, ""), 3);  // an empty prefix matches every entry
}

TEST_F(FolderOpsTest, SubfoldersTakePartLikeFiles) {
  ASSERT_TRUE(QDir().mkpath(sys_ + "/UserFontDir"));
  EXPECT_EQ(CountFilesWithPrefix(sys_, "UserFont"), 2);
  // The ".." stays in the result: the path is not normalized.
  EXPECT_EQ(FindFileWithPrefix(sys_ + "/..", "Sys"), sys_ + "/../Sys");
}

TEST_F(FolderOpsTest, KoreanPrefixesCompareByTheirStoredBytes) {
  WriteFile(QString::fromUtf8("Sys/정보문구1.dat"), "x");
  WriteFile(QString::fromUtf8("Sys/정보2.dat"), "x");
  EXPECT_EQ(CountFilesWithPrefix(sys_, QString::fromUtf8("정보")), 2);
  EXPECT_EQ(CountFilesWithPrefix(sys_, QString::fromUtf8("정보문구")), 1);
  EXPECT_EQ(FindFileWithPrefix(sys_, QString::fromUtf8("정보문구")), sys_ + QString::fromUtf8("/정보문구1.dat"));
}

TEST_F(FolderOpsTest, NoFolderGivesMinusOneAndAMissingFolderNothing) {
  for (const QString& none : {QString(), QString(" ")}) {
    // A blank folder name gives -1, as a number or as text, while a missing folder gives 0 or
    // empty text.
    EXPECT_EQ(CountFilesWithPrefix(none, "a"), -1);
    EXPECT_EQ(FindNthFileWithPrefix(none, "a", 0), "-1");
    EXPECT_EQ(FindFileWithPrefix(none, "a"), "-1");
    DeleteFolderTree(none);  // nothing happens
  }
  EXPECT_EQ(CountFilesWithPrefix(PathOf("missing"), "a"), 0);
  EXPECT_EQ(FindFileWithPrefix(PathOf("missing"), "a"), "");
}

TEST_F(FolderOpsTest, DeleteFolderTreeTakesReadOnlyEntriesToo) {
  WriteFile("Temp/a.bmp", "x");
  WriteFile("Temp/Sub/Deep/b.bmp", "x");
  WriteFile("Temp/Sub/locked.bmp", "x");
  QFile::setPermissions(PathOf("Temp/Sub/locked.bmp"), QFileDevice::ReadOwner);
  // Entries of a folder without write permission cannot be removed by an ordinary user, so the
  // delete must restore it on Sub first.
  QFile::setPermissions(PathOf("Temp/Sub"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  DeleteFolderTree(PathOf("Temp"));
  EXPECT_FALSE(QDir(PathOf("Temp")).exists());
  EXPECT_TRUE(QDir(sys_).exists());
}

TEST_F(FolderOpsTest, DeleteFolderTreeAcceptsATrailingSeparator) {
  WriteFile("Temp/a.bmp", "x");
  DeleteFolderTree(PathOf("Temp/"));
  EXPECT_FALSE(QDir(PathOf("Temp")).exists());
}

}  // namespace
