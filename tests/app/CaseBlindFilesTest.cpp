#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "messages/DisplaySettings.h"
#include "link/RetryCount.h"
#include "registry/GroupFiles.h"
#include "app/MenuSetup.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"

namespace {

// A Sys folder copied from Windows names its files in other letters: each file is found, read
// and replaced in place, never beside a second file of the program's own spelling.
class CaseBlindFilesTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Sys"));
  }
  // The names in Sys that match name without regard to letter case.
  QStringList Spellings(const QString& name) const {
    QStringList found;
    for (const QString& e : QDir(PathOf("Sys")).entryList(QDir::Files))
      if (e.compare(name, Qt::CaseInsensitive) == 0) found << e;
    return found;
  }
};

std::array<TInfoSet, 3> InfoSetsOfType(int type) {
  std::array<TInfoSet, 3> sets{};
  sets[0].InforType = type;
  return sets;
}

TMenuSetupBlock BlockOfLinkMode(quint8 mode) {
  TMenuSetupBlock block = TMenuSetupBlock::Defaults();
  block.LinkMode = mode;
  return block;
}

TEST_F(CaseBlindFilesTest, FilesOfAnotherCaseAreReadAndReplacedInPlace) {
  const TDisplaySettingsFiles display{PathOf("Vantoric.ini"), PathOf("Sys")};
  const struct {
    const char* onDisk;   // as copied from Windows
    const char* named;    // as the program names it
    QByteArray before;
    std::function<bool(const QString& path)> readsBefore;  // the file's content reached the program
    std::function<bool(const QString& path)> write;
    QByteArray after;  // empty: checked by readsAfter
    std::function<bool(const QString& path)> readsAfter;
  } cases[] = {
      {"GROUP.INI", "group.ini", "[Group]\r\nGroupName1=Lobby\r\n",
       [](const QString& p) { return LoadGroupNames(p)[0] == "Lobby"; },
       [](const QString& p) {
         TGroupNames names = LoadGroupNames(p);
         names[0] = "Hall";
         return SaveGroupNames(p, names);
       },
       {}, [](const QString& p) { return LoadGroupNames(p)[0] == "Hall"; }},
      {"RETRYRUN.INI", "RetryRun.ini", "[Server]\r\nServerCommFail=3\r\n",
       [](const QString& p) { return LoadRetryCount(p) == 3; }, [](const QString& p) { return SaveRetryCount(p, 0); },
       {}, [](const QString& p) { return LoadRetryCount(p) == 0; }},
      {"DEFAULT.MSF", "Default.msf", BlockOfLinkMode(2).ToBytes(),
       [](const QString& p) {
         TMenuSetupBlock block;
         return ReadMenuSetupFile(p, block) == TMenuSetupRead::Read && block.LinkMode == 2;
       },
       [](const QString& p) { return WriteMenuSetupFile(p, BlockOfLinkMode(3)); }, BlockOfLinkMode(3).ToBytes(), {}},
      {"TIMESETDATA.DAT", "TimeSetData.dat", TimeSetImage(InfoSetsOfType(2)),
       [&display](const QString&) {
         TDisplaySettings s;
         return LoadDisplaySettings(display, s).empty() && s.TimeSet.InfoSets[0].InforType == 2;
       },
       [&display](const QString&) {
         TDisplaySettings s;
         s.TimeSet.InfoSets = InfoSetsOfType(3);
         return SaveDisplaySettings(display, s, dkTimeSet);
       },
       TimeSetImage(InfoSetsOfType(3)), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onDisk);
    WriteFile(QString("Sys/") + c.onDisk, c.before);
    const QString path = PathOf(QString("Sys/") + c.named);
    EXPECT_TRUE(c.readsBefore(path));
    ASSERT_TRUE(c.write(path));
    EXPECT_EQ(Spellings(c.named), QStringList{c.onDisk});
    if (c.readsAfter) EXPECT_TRUE(c.readsAfter(path));
    else EXPECT_EQ(ReadFile(QString("Sys/") + c.onDisk), c.after);
  }
  // A file that is not there is made under the program's own name.
  ASSERT_TRUE(SaveRetryCount(PathOf("Sys/Other.ini"), 1));
  EXPECT_EQ(Spellings("Other.ini"), QStringList{"Other.ini"});
}

}  // namespace
