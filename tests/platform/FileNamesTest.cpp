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

// The search from the root, component by component: what a lookup must find wherever it starts.
QString SearchedFromTheRoot(const QString& path) {
  const QString p = ToSlashes(path);
  if (p.isEmpty() || QFileInfo::exists(p)) return p;
  QString current = p.startsWith('/') ? QStringLiteral("/") : QString();
  for (const QString& part : p.split('/', Qt::SkipEmptyParts)) {
    QString candidate = current.isEmpty() ? part : (current.endsWith('/') ? current + part : current + '/' + part);
    if (!QFileInfo::exists(candidate) && part != "." && part != "..") {
      const QStringList entries = QDir(current.isEmpty() ? "." : current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          candidate = current.isEmpty() ? e : (current.endsWith('/') ? current + e : current + '/' + e);
          break;
        }
    }
    current = candidate;
  }
  if (p.endsWith('/') && !current.endsWith('/')) current += '/';
  return current;
}

TEST_F(FileNamesTest, ASearchBelowTheFoldersThatAreThereFindsWhatASearchFromTheRootFinds) {
  WriteFile("Sys/Font/Eng.fnt", "x");
  WriteFile("Sys/lang/vt_english.ini", "x");
  WriteFile("Data/Image/Pic.bmp", "x");
  const char* cases[] = {
      "Sys/Font/Eng.fnt",         // there as given
      "Sys/Font/missing.fnt",     // a missing file in a folder that is there
      "sys/font/ENG.FNT",         // every part in another case
      "Sys/FONT/missing.fnt",     // a folder in another case, then a missing file
      "Sys/New/Deeper/a.txt",     // a missing folder: the rest as given
      "SYS/new/deeper/",          // ... with its trailing separator
      "Sys/lang/../Font/eng.fnt",  // a step back through a folder that is there
      "Sys/None/../Font/Eng.fnt",  // ... and through one that is not
      "Sys/./font/eng.fnt",
      "Sys/Font/Eng.fnt/x",       // a file taken as a folder
      "data\image\pic.BMP",     // Windows separators
  };
  for (const char* relative : cases) {
    const QString path = PathOf(relative);
    SCOPED_TRACE(relative);
    EXPECT_EQ(FindPathNoCase(path), SearchedFromTheRoot(path));
  }
  // A relative path is looked up from the working folder.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(PathOf("Sys")));
  for (const char* relative : {"font/eng.fnt", "FONT/none.fnt", "none/eng.fnt", "./Lang/VT_ENGLISH.ini"}) {
    SCOPED_TRACE(relative);
    EXPECT_EQ(FindPathNoCase(relative), SearchedFromTheRoot(relative));
  }
  QDir::setCurrent(before);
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
