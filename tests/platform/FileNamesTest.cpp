#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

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

TEST_F(FileNamesTest, NamesThatDifferOnlyInCaseGoByTheSortedListing) {
  WriteFile("Data/b.TXT", "1");
  WriteFile("Data/B.txt", "2");
  WriteFile("Data/.Hidden", "3");
  const QStringList entries = QDir(PathOf("Data")).entryList(QDir::Files | QDir::Hidden);
  QString first;
  for (const QString& e : entries)
    if (e.compare("b.txt", Qt::CaseInsensitive) == 0 && first.isEmpty()) first = e;
  EXPECT_EQ(FindPathNoCase(PathOf("Data") + "/b.txt"), PathOf("Data/" + first));
  EXPECT_EQ(FindPathNoCase(PathOf("Data") + "/.hidden"), PathOf("Data/.Hidden"));
  EXPECT_EQ(FindPathNoCase(PathOf("Data") + "/none.txt"), PathOf("Data/none.txt"));
}

TEST_F(FileNamesTest, ExistsNoCaseFindsWhatFindPathNoCaseFinds) {
  WriteFile("Data/Pic.BMP", "x");
  for (const QString& path : {PathOf("Data/Pic.BMP"), PathOf("data/pic.bmp"), PathOf("Data") + "\\PIC.bmp",
                              PathOf("Data"), PathOf("Data/none.bmp"), PathOf("none/Pic.BMP"), QString()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(ExistsNoCase(path), QFileInfo::exists(FindPathNoCase(path)));
  }
  EXPECT_TRUE(ExistsNoCase(PathOf("DATA/pic.bmp")));
  EXPECT_FALSE(ExistsNoCase(PathOf("Data/none.bmp")));
}

TEST(FileNamePartTest, TakesTheTextAfterTheLastSeparator) {
  EXPECT_EQ(FileNamePart("C:\\Data\\a.pla"), "a.pla");
  EXPECT_EQ(FileNamePart("D:b.pla"), "b.pla");
  EXPECT_EQ(FileNamePart("c.pla"), "c.pla");
  EXPECT_EQ(FileNamePart("/x/y/"), "");
}

TEST(FileExtensionTest, TheExtensionIsThatOfTheNamePart) {
  struct {
    const char* path;
    const char* lower;
    const char* changed;  // with ".dat"
  } cases[] = {
      {"a.BMP", ".bmp", "a.dat"},
      {"Data/Image/x.y.Jpg", ".jpg", "Data/Image/x.y.dat"},
      {"C:\\Data.v2\\clip", "", "C:\\Data.v2\\clip.dat"},  // the dot belongs to a folder
      {"dir.d/name", "", "dir.d/name.dat"},
      {"D:.pla", ".pla", "D:.dat"},
      {"noext", "", "noext.dat"},
      {"", "", ".dat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LowerExt(c.path), c.lower) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".dat"), c.changed) << c.path;
  }
}
