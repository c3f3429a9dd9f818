// Saving the grid: records from cells, memory and item files; pages and offsets; the console's
// message pages; failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../ScheduleTestSupport.h"
#include "render/MessageTextFile.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"
#include "support/Faults.h"

namespace {

class ScheduleWriterTest : public TScheduleTest {
 protected:
  // A list of n rows of pictures "p<i>.bmp".
  void Rows(int n) {
    NewList();
    for (int i = 1; i < n; ++i) ASSERT_TRUE(Workspace().Grid.InsertScheduleRow());
    for (int i = 0; i < n; ++i) PutFileItem(i, kindGraphic, QString("p%1.bmp").arg(i + 1));
  }
  bool Save() { return Workspace().Writer.SaveScheduleFile(Playlist("out.pla")); }
  std::vector<TScheduleItem> Written() { return ReadScheduleRecords(Playlist("out.pla")).items; }
};

// A list as the writer itself leaves it, built byte by byte from the record layout: opening it
// and saving it again gives the same bytes.
TEST_F(ScheduleWriterTest, AnUnchangedListIsWrittenBackByteForByte) {
  settings.FormWidth = 2;
  settings.BackgroundColumn = true;
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  QByteArray split = TextDataFile(4, 2);
  split[32 + 12] = 1;
  WriteFile("Data/Image/v.dat", split);
  WriteFile("Data/Image/mid.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/mid.mid", "mid");
  WriteFile("Data/Video/m.frm", QByteArray(6 * 2 * 64 * 3, '\0'));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));

  auto item = [](int number, qint8 kind, const char* name, qint32 pages, qint32 offset) {
    TScheduleItem r = MakePlacedItem(number, kind, name, pages, offset);
    r.MainEntryEffect = effWipe;
    r.MainEntryDirection = dirLeftUp;
    r.MainExitEffect = 0xFF;  // no column in this layout: kept
    r.MainExitDirection = 0xFF;
    r.SplitEntryEffect = 0xFF;  // "None" in both cells
    r.SplitEntryDirection = dirNone;
    r.SplitExitEffect = 0xFF;
    r.SplitExitDirection = 7;  // kept while the split direction names one
    return r;
  };
  std::vector<TScheduleItem> list;
  list.push_back(item(1, kindGraphic, "a.bmp", 1, 0));
  list[0].SplitSize = 2;  // pictures keep theirs
  list[0].BackgroundNumber = 1;
  list[0].Reserved2 = 5;
  list[0].Period = {3, 1, 2, 8, 30, 12, 31, 23, 59};
  list[0].HoldTime = 120;
  list[0].Speed = list[0].MainExtra = 255;
  list.push_back(item(2, kindPicture, "t.dat", 3, 1));
  list.push_back(item(3, kindPicture, "v.dat", 2, 4));
  list[2].FormKind = 4;
  list[2].SplitSize = 1;
  list[2].SplitEntryEffect = effBlind;
  list[2].SplitEntryDirection = dirRight;
  list[2].SplitExitEffect = effShift;
  list.push_back(item(4, kindMovie, "m.frm", 1, 0));
  list[3].Speed = list[3].MainExtra = 0;
  list[3].HoldTime = 0;
  list.push_back(item(5, qint8(36), "Measure12-t.isf", 1, 5));
  list.push_back(item(6, qint8(20), "Info.01-clock.isf", 1, 0));
  list.push_back(item(7, qint8(57), "Message07-n.txt", 1, 0));
  SetNameField(list[6].SecondFileName, "second part");
  list[6].Speed = list[6].MainExtra = 70;
  list.push_back(item(8, kindMiddleText, "mid.mid", 2, 0));
  QByteArray fixture = ScheduleFileBytes(list);
  WriteFile("Data/Playlist/old.pla", fixture);

  NewList();
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  ASSERT_TRUE(Workspace().Grid.OpenScheduleFile(Playlist("old.pla")));
  ASSERT_TRUE(Workspace().Writer.SaveScheduleFile(Playlist("old.pla")));
  QByteArray saved = ReadFile("Data/Playlist/old.pla");
  ASSERT_EQ(saved.size(), fixture.size());
  for (int i = 0; i < saved.size(); ++i)
    ASSERT_EQ(quint8(saved[i]), quint8(fixture[i])) << "record " << i / 288 << " byte " << i % 288;
  EXPECT_EQ(ReadFile("Data/Playlist/old.~pla"), fixture);
  EXPECT_EQ(Workspace().Schedule.ScheduleCount, 8);
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 6);
  EXPECT_EQ(Workspace().Schedule.MoviePageCount, 3);
}

// Names are not unique: in English the not-used text and direction 33 are both "None". A list
// whose pairs are not used (0xFF and other bytes from 0x80 up), or use direction 33, opens and
// saves to the same bytes in every layout with split columns and in both languages.
struct TRoundTripCase {
  const char* language;
  int formWidth;
};
void PrintTo(const TRoundTripCase& c, std::ostream* os) { *os << c.language << " layout " << c.formWidth; }

class ScheduleRoundTripTest : public TScheduleTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(ScheduleRoundTripTest, UnusedPairsAndDirection33ComeBackUnchanged) {
  names = LoadedScheduleNames(folder_, GetParam().language);
  settings.FormWidth = GetParam().formWidth;
  settings.BackgroundColumn = true;
  WriteFile("Data/Image/a.bmp", "bmp");
  std::vector<TScheduleItem> backgrounds;
  for (int i = 0; i < 6; ++i) backgrounds.push_back(MakeItem(i + 1, kindGraphic, i == 2 || i == 5 ? "sky.bmp" : "x.bmp"));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes(backgrounds));

  struct TPairs {
    quint8 entryEffect, entryDirection, exitEffect, exitDirection;
    quint8 splitEffect, splitDirection, splitExitEffect, splitExitDirection;
    qint32 background;
  } rows[] = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0},
      {effWipe, dirLeftUp, effCurtain, dirHoriSide, effBlind, dirRight, effShift, dirUp, 1},
      {effStop, dirNone, 0xFF, dirNone, 0xFF, dirNone, 0xFF, dirUp, 0},
      {0x80, 0x90, 0xFE, 0x80, 0xFF, 0x90, 0xFF, 0xFF, 3},  // 3: the first of two "sky.bmp"
  };
  std::vector<TScheduleItem> list;
  for (const TPairs& p : rows) {
    TScheduleItem r = MakeItem(int(list.size()) + 1, kindGraphic, "a.bmp");
    r.MemoryOffset = qint32(list.size());
    r.Speed = r.MainExtra = 30;
    r.HoldTime = 2;
    r.MainEntryEffect = p.entryEffect;
    r.MainEntryDirection = p.entryDirection;
    r.MainExitEffect = p.exitEffect;
    r.MainExitDirection = p.exitDirection;
    r.SplitEntryEffect = p.splitEffect;
    r.SplitEntryDirection = p.splitDirection;
    r.SplitExitEffect = p.splitExitEffect;
    r.SplitExitDirection = p.splitExitDirection;
    r.BackgroundNumber = p.background;
    list.push_back(r);
  }
  QByteArray fixture = ScheduleFileBytes(list);
  WriteFile("Data/Playlist/old.pla", fixture);

  NewList();
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  ASSERT_TRUE(Workspace().Grid.OpenScheduleFile(Playlist("old.pla")));
  ASSERT_EQ(Cell(0, colDirection), names.NoEffect);
  ASSERT_TRUE(Workspace().Writer.SaveScheduleFile(Playlist("old.pla")));
  QByteArray saved = ReadFile("Data/Playlist/old.pla");
  ASSERT_EQ(saved.size(), fixture.size());
  for (int i = 0; i < saved.size(); ++i)
    EXPECT_EQ(quint8(saved[i]), quint8(fixture[i])) << "record " << i / 288 << " byte " << i % 288;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndLayouts, ScheduleRoundTripTest,
                         ::testing::Values(TRoundTripCase{"english", 2}, TRoundTripCase{"english", 3},
                                           TRoundTripCase{"korea", 2}, TRoundTripCase{"korea", 3}),
                         [](const auto& info) {
                           return std::string(info.param.language) + std::to_string(info.param.formWidth);
                         });

// Where a language file gives two entries one text, an unchanged cell keeps the code it was
// shown from; a changed cell takes the first entry of its text, and the not-used text of an
// effect is "not used".
TEST_F(ScheduleWriterTest, EqualNamesKeepTheCodeTheCellCameFrom) {
  settings.FormWidth = 3;
  names.EffectNames[12] = names.EffectNames[11];
  names.DirectionNames[20] = names.DirectionNames[19];
  names.KindNames[58] = names.KindNames[57];
  TScheduleItem same = MakeItem(1, qint8(58), "Message07-n.txt");
  same.MainEntryEffect = 12;
  same.MainEntryDirection = 20;
  same.MainExitEffect = 12;
  same.MainExitDirection = 20;
  TScheduleItem changed = MakeItem(2, kindGraphic, "a.bmp");
  WriteFile("Data/Playlist/old.pla", ScheduleFileBytes({same, changed}));
  NewList();
  ASSERT_TRUE(Workspace().Grid.OpenScheduleFile(Playlist("old.pla")));
  SetCell(1, colEffect, names.EffectNames[12]);
  SetCell(1, colDirection, names.DirectionNames[20]);
  SetCell(1, colExitEffect, "None");
  SetCell(1, colExitDirection, "None");
  ASSERT_TRUE(Workspace().Writer.SaveScheduleFile(Playlist("old.pla")));
  std::vector<TScheduleItem> out = ReadScheduleRecords(Playlist("old.pla")).items;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(+out[0].Kind, 58);
  EXPECT_EQ(+out[0].MainEntryEffect, 12);
  EXPECT_EQ(+out[0].MainEntryDirection, 20);
  EXPECT_EQ(+out[0].MainExitEffect, 12);
  EXPECT_EQ(+out[0].MainExitDirection, 20);
  EXPECT_EQ(+out[1].MainEntryEffect, 11);
  EXPECT_EQ(+out[1].MainEntryDirection, 19);
  EXPECT_EQ(+out[1].MainExitEffect, 0xFF);
  // A changed cell showing the not-used text is not used, though direction 33 is named "None" too.
  EXPECT_EQ(+out[1].MainExitDirection, 0xFF);
}

TEST_F(ScheduleWriterTest, SpeedHoldAndEffectCells) {
  struct TCase {
    const char* speed;
    qint32 speedValue;
    const char* hold;
    qint32 holdValue;
  } cases[] = {{"0(Fastest)", 0, "120(2Min)", 120}, {"255(Slowest)", 255, "32400(9Hour)", 32400},
               {"None", 0, "None", 0}, {"70", 70, " 15 ", 15}};
  Rows(4);
  for (int i = 0; i < 4; ++i) {
    SetCell(i, colSpeed, cases[i].speed);
    SetCell(i, colHold, cases[i].hold);
  }
  SetCell(0, colEffect, "None");
  SetCell(1, colSplitEffect, "None");
  Item(1).SplitExitEffect = effWipe;
  Item(2).SplitExitEffect = effWipe;
  SetCell(2, colSplitEffect, "Blind");
  EXPECT_TRUE(Save());
  std::vector<TScheduleItem> out = Written();
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(+out[size_t(i)].Speed, cases[i].speedValue) << cases[i].speed;
    EXPECT_EQ(+out[size_t(i)].MainExtra, cases[i].speedValue);
    EXPECT_EQ(+out[size_t(i)].HoldTime, cases[i].holdValue) << cases[i].hold;
    EXPECT_EQ(+out[size_t(i)].Valid, 1);
    EXPECT_EQ(+out[size_t(i)].RepeatCount, 1);
    EXPECT_EQ(+out[size_t(i)].MainMiddleEffect, 0);
  }
  EXPECT_EQ(+out[0].MainEntryEffect, 0xFF);
  EXPECT_EQ(+out[1].SplitExitEffect, 0xFF);  // whatever the item held
  EXPECT_EQ(+out[2].SplitEntryEffect, effBlind);
  EXPECT_EQ(+out[2].SplitExitEffect, effWipe);
}

TEST_F(ScheduleWriterTest, LayoutOneHasNoSplitArea) {
  settings.FormWidth = 1;
  Rows(1);
  Item(0).SplitExitEffect = effWipe;
  Item(0).SplitEntryEffect = effWipe;
  EXPECT_TRUE(Save());
  TScheduleItem out = Written().at(0);
  EXPECT_EQ(+out.SplitEntryEffect, 0);
  EXPECT_EQ(+out.SplitEntryDirection, 0xFF);
  EXPECT_EQ(+out.SplitExitEffect, 0);
  EXPECT_EQ(+out.SplitExitDirection, 0);
}

TEST_F(ScheduleWriterTest, KindsPagesAndMemoryOffsets) {
  QByteArray split = TextDataFile(5, 3);
  WriteFile("Data/Image/v.dat", split);
  WriteFile("Data/Image/Info.01-x.dat", "short");
  WriteFile("Data/Image/x.dat", TextDataFile(0, 1));
  WriteFile("Data/Image/p.jpg", "");
  Rows(5);
  // The kind is worked out from the name when the file is put in the row.
  SetCell(0, colFile, "v.dat");
  SetCell(1, colFile, "p.jpg");
  SetCell(2, colFile, "Info.01-x.dat");
  SetCell(3, colFile, "Measure01-y.isf");
  SetCell(4, colFile, "Message07-z.txt");
  EXPECT_TRUE(Save());
  std::vector<TScheduleItem> out = Written();
  EXPECT_EQ(+out[0].Kind, kindPicture);
  EXPECT_EQ(+out[0].PageCount, 3);
  EXPECT_EQ(+out[0].MemoryOffset, 0);
  EXPECT_EQ(+out[0].SplitMemoryOffset, 0);
  EXPECT_EQ(+out[1].Kind, kindGraphic);
  EXPECT_EQ(+out[1].MemoryOffset, 1);
  EXPECT_EQ(+out[2].Kind, 20);
  EXPECT_EQ(+out[2].MemoryOffset, 0);  // kind 20 takes no page
  EXPECT_EQ(+out[3].Kind, 25);
  EXPECT_EQ(+out[3].MemoryOffset, 2);
  EXPECT_EQ(+out[4].Kind, 57);  // its own kind, not the first name that begins the cell
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 3);
  EXPECT_EQ(+Item(0).Kind, kindPicture);  // derived kinds go back into memory
}

// Each failure says so in a red box: the item larger than the board by its own box, the item files
// that could not be read in one box after the list is written. (This test once had the missing
// file fail the save without a box.)
TEST_F(ScheduleWriterTest, AMissingItemFileOrAnItemLargerThanTheBoardFails) {
  board.ModuleWidth = 16;
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 2, 1, 20, 1));
  services.texts["Message105"] = "Can not display images larger than the screen area signage.";
  Rows(2);
  SetCell(0, colFile, "wide.dat");
  SetCell(1, colFile, "gone.dat");
  EXPECT_FALSE(Save());
  std::vector<TScheduleItem> out = Written();
  ASSERT_EQ(out.size(), 2u);  // written all the same
  EXPECT_EQ(+out[0].PageCount, 2);
  EXPECT_EQ(+out[1].Kind, kindPicture);
  EXPECT_EQ(+out[1].PageCount, 1);
  EXPECT_EQ(+out[1].MemoryOffset, 2);
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0].message,
            "\r\nwide.dat\r\n\r\nCan not display images larger than the screen area signage.\r\n");
  EXPECT_EQ(services.boxes[0].colour, clRed);
  EXPECT_EQ(services.boxes[0].extraLines, 5);
  EXPECT_EQ(services.boxes[1].message,
            "\r\nout.pla\r\n\r\nThe list was written, but it is not ready to send:\r\nthese item files cannot be read."
            "\r\ngone.dat\r\n");
  EXPECT_EQ(services.boxes[1].colour, clRed);
  EXPECT_EQ(services.boxes[1].extraLines, 10);
}

TEST_F(ScheduleWriterTest, BackgroundNamesPeriodAndCarriedFields) {
  settings.BackgroundColumn = true;
  settings.FormWidth = 1;
  std::vector<TScheduleItem> backgrounds;
  for (int i = 0; i < 6; ++i) backgrounds.push_back(MakeItem(i + 1, kindGraphic, i == 2 || i == 5 ? "sky.bmp" : "x.bmp"));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes(backgrounds));
  Rows(2);
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  SetCell(0, 6, "sky.bmp");
  SetCell(1, 6, "None");
  Item(0).Period = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Item(0).Reserved2 = 42;
  EXPECT_TRUE(Save());
  std::vector<TScheduleItem> out = Written();
  EXPECT_EQ(+out[0].BackgroundNumber, 6);  // the last match wins
  EXPECT_EQ(+out[1].BackgroundNumber, 0);
  EXPECT_EQ(+out[0].Period.OffMinute, 9);
  EXPECT_EQ(+out[0].Reserved2, 42);
}

TEST_F(ScheduleWriterTest, MoviePagesStopAtTheFirstMissingFile) {
  WriteFile("Data/Video/a.frm", QByteArray(6 * 2 * 64 * 4, '\0'));
  WriteFile("Data/Video/c.frm", QByteArray(6 * 2 * 64 * 9, '\0'));
  Rows(3);
  PutItem(0, kindMovie, "a.frm");
  PutItem(1, kindMovie, "b.frm");
  PutItem(2, kindMovie, "c.frm");
  Save();
  EXPECT_EQ(Workspace().Schedule.MoviePageCount, 4);
}

TEST_F(ScheduleWriterTest, AGridWithoutRowsWritesAnEmptyFile) {
  NewList();
  table->setRowCount(0);
  EXPECT_TRUE(Save());
  EXPECT_TRUE(QFile::exists(Playlist("out.pla")));
  EXPECT_EQ(QFileInfo(Playlist("out.pla")).size(), 0);
  EXPECT_EQ(Workspace().Schedule.ScheduleCount, 0);
}

TEST_F(ScheduleWriterTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  services.texts["Message32"] = "Can't save file.";
  QByteArray old = ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp")});
  WriteFile("Data/Locked/list.pla", old);
  Rows(1);
  if (!MakeFolderReadOnly(PathOf("Data/Locked"))) {
    RestoreFolder(PathOf("Data/Locked"));
    GTEST_SKIP() << "no way to make a folder read-only here";
  }
  bool saved = Workspace().Writer.SaveScheduleFile(PathOf("Data/Locked/list.pla"));
  RestoreFolder(PathOf("Data/Locked"));
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile("Data/Locked/list.pla"), old);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("Can't save file."));
  EXPECT_TRUE(services.Logged("list.pla"));
}

// A write, flush or rename that fails as on a full disk: the save says so in the log and a box,
// and the list and its backup keep their bytes.
TEST_F(ScheduleWriterTest, AFailureOnTheDiskLeavesTheListAndItsBackup) {
  using TCall = TInjectedWriteFailure::TCall;
  services.texts["Message32"] = "Can't save file.";
  const QByteArray old = ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp"), MakeItem(2, kindGraphic, "two.bmp")});
  WriteFile("Data/Playlist/list.pla", old);
  WriteFile("Data/Playlist/list.~pla", "older backup");
  for (int i = 1; i <= 3; ++i) WriteFile(QString("Data/Image/p%1.bmp").arg(i), "bmp");
  Rows(3);
  for (TCall call : {TCall::Write, TCall::Fsync, TCall::Close, TCall::Rename}) {
    SCOPED_TRACE(int(call));
    services.boxes.clear();
    bool saved = true;
    {
      TInjectedWriteFailure fail(call, ENOSPC, 300);
      saved = Workspace().Writer.SaveScheduleFile(Playlist("list.pla"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile("Data/Playlist/list.pla"), old);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].message.contains("Can't save file."));
    if (call == TCall::Write) {
      EXPECT_EQ(ReadFile("Data/Playlist/list.~pla"), "older backup");
    }
  }
}

// Each call of the writer failed in turn (the list's writes, the copy for its backup, each flush,
// close and rename): a save that fails says so and leaves the list and the older backup as they
// were; a save whose backup cannot be made writes the list, keeps the older backup whole and says
// in red that the backup does not hold the list as it was (once it said nothing). Nothing is left
// behind either way.
TEST_F(ScheduleWriterTest, EachCallOfTheWriterFailedInTurnIsToldAndLosesNoBackup) {
  services.texts["Message32"] = "Can't save file.";
  const QByteArray old = ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp"), MakeItem(2, kindGraphic, "two.bmp")});
  for (int i = 1; i <= 3; ++i) WriteFile(QString("Data/Image/p%1.bmp").arg(i), "bmp");
  Rows(3);
  const QString backupLine = "list.pla was saved, but its backup list.~pla could not be written";
  QByteArray written;
  int calls = 0, backupsNotMade = 0;
  for (int n = 0; n == 0 || n <= calls; ++n) {
    SCOPED_TRACE(n);
    WriteFile("Data/Playlist/list.pla", old);
    WriteFile("Data/Playlist/list.~pla", "older backup");
    services.boxes.clear();
    services.log.clear();
    bool saved = false;
    {
      TInjectedWriteFailure fail(TInjectedWriteFailure::TNthCall{n});
      saved = Workspace().Writer.SaveScheduleFile(Playlist("list.pla"));
      if (n == 0) calls = TInjectedWriteFailure::CallsMade();
    }
    if (n == 0) written = ReadFile("Data/Playlist/list.pla");
    const QByteArray backup = ReadFile("Data/Playlist/list.~pla");
    const bool backupMade = backup == old;
    if (saved) {
      EXPECT_EQ(ReadFile("Data/Playlist/list.pla"), written);
      EXPECT_TRUE(backupMade || backup == "older backup") << backup.toStdString();
      EXPECT_EQ(services.LoggedIn(backupLine, clRed), !backupMade);
      EXPECT_TRUE(services.boxes.empty());
      if (!backupMade) ++backupsNotMade;
    } else {
      EXPECT_EQ(ReadFile("Data/Playlist/list.pla"), old);
      EXPECT_EQ(backup, "older backup");
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_TRUE(services.boxes[0].message.contains("Can't save file."));
      EXPECT_FALSE(services.Logged(backupLine));
    }
    EXPECT_EQ(QDir(PathOf("Data/Playlist")).entryList(QDir::Files), (QStringList{"list.pla", "list.~pla"}));
  }
  EXPECT_EQ(ScheduleFileBytes(ReadScheduleRecords(Playlist("list.pla")).items), written);
  EXPECT_EQ(written.size(), 3 * kScheduleItemSize);
  EXPECT_GE(backupsNotMade, 4) << "the backup's write, flush, close and rename each";
}

TEST(ScheduleFullDiskTest, AFullDiskKeepsTheList) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  const QString path = child.folder + "/list.pla";
  std::vector<TScheduleItem> items;
  for (int i = 1; i <= 10; ++i) items.push_back(MakeItem(i, kindGraphic, QString("p%1.bmp").arg(i)));
  const QByteArray before = ScheduleFileBytes(items);  // 2880 bytes
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(before), before.size());
  }
  ASSERT_TRUE(FillFileSystem(child.folder));
  items.push_back(MakeItem(11, kindGraphic, "p11.bmp"));
  QString error;
  EXPECT_FALSE(WriteScheduleRecords(path, items, &error));
  EXPECT_FALSE(error.isEmpty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// A disk with room for the new list but not for the copy its backup takes: the list is saved, the
// older backup stays whole, and the save says the backup could not be written.
TEST(ScheduleFullDiskTest, NoRoomForTheBackupIsToldAndKeepsTheOlderOne) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  const QString path = child.folder + "/list.pla", backup = child.folder + "/list.~pla";
  std::vector<TScheduleItem> items;
  for (int i = 1; i <= 10; ++i) items.push_back(MakeItem(i, kindGraphic, QString("p%1.bmp").arg(i)));
  auto write = [](const QString& to, const QByteArray& bytes) {
    QFile f(to);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  const QByteArray before = ScheduleFileBytes(items);  // 2880 bytes: one page of the file system
  ASSERT_TRUE(write(path, before));
  ASSERT_TRUE(write(backup, "older backup"));
  ASSERT_TRUE(FillFileSystem(child.folder));
  QFile filler(child.folder + "/filler");
  ASSERT_TRUE(filler.resize(filler.size() - 4096));  // room for one page: the new list, not its backup
  items[0] = MakeItem(1, kindGraphic, "new.bmp");
  QString error, backupError;
  ASSERT_TRUE(WriteScheduleRecords(path, items, &error, {}, &backupError)) << error.toStdString();
  EXPECT_FALSE(backupError.isEmpty());
  EXPECT_EQ(ReadScheduleRecords(path).items.size(), 10u);
  EXPECT_EQ(ItemName(ReadScheduleRecords(path).items[0]), "new.bmp");
  QFile kept(backup);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "older backup");
  EXPECT_EQ(QDir(child.folder).entryList(QDir::Files), (QStringList{"filler", "list.pla", "list.~pla"}));
}

// A message text file of a one-module board as the message editor stores it, with the effect,
// speed and stay indexes at their places in the layout record at 32; the rich-text blocks follow
// at DataSize + 256.
QByteArray MessageFile(const QByteArray& block1, const QByteArray& block2, quint8 exitEffect) {
  render::TMessageFileContent content;
  content.Layout.BoardWidth = 1;
  content.Layout.BoardHeight = 1;
  content.TextPart = block1;
  content.BackgroundPart = block2;
  QByteArray bytes;
  if (!render::BuildMessageFile(content, &bytes)) return {};
  char* r = bytes.data() + 32;
  r[89] = 3;           // Wipe
  r[90] = 9;           // Left Up
  r[91] = char(exitEffect);
  r[92] = char(0xFF);
  r[93] = 1;
  r[94] = 18;          // "255(Slowest)"
  r[95] = 11;          // "120(2Min)"
  return bytes;
}

TEST_F(ScheduleWriterTest, GeneralMessagesFillTheConsolesNormalPages) {
  QByteArray redGreen = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\cf1 A\\cf2 B\\par}";
  QByteArray blue = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}\\cf1 XY\\par}";
  WriteFile("Data/Image/first.mtf", MessageFile(redGreen, {}, 0xFF));
  WriteFile("Data/Image/third.mtf", MessageFile(redGreen, blue, 2));
  Rows(3);
  SetCell(0, colFile, "Message-first.mtf");
  SetCell(1, colFile, "Message02-skipped.txt");
  SetCell(2, colFile, "Message03-third.mtf");
  EXPECT_TRUE(Save());

  const TNormalMessageSection& first = console.pages[0].sections[0];
  EXPECT_EQ(first.text, "AB");
  EXPECT_EQ(first.colours, "12");
  EXPECT_EQ(first.backgroundColours, "0");
  EXPECT_EQ(first.entryEffect, "Wipe");
  EXPECT_EQ(first.entryDirection, "Left Up");
  EXPECT_EQ(first.exitEffect, "None");
  EXPECT_EQ(first.exitDirection, "None");
  EXPECT_EQ(first.speed, "255(Slowest)");
  EXPECT_EQ(first.stay, "120(2Min)");
  EXPECT_EQ(first.fontSizeIndex, 1);
  EXPECT_EQ(first.displayControl, 1);
  EXPECT_EQ(console.pages[0].sections[1].displayControl, 0);
  EXPECT_TRUE(QFile::exists(PathOf("Sys/MessageData00.dat")));
  EXPECT_TRUE(console.pages[1].sections[0].text.isEmpty());  // not an .mtf, but it takes number 1

  const TNormalMessageSection& third = console.pages[2].sections[0];
  EXPECT_EQ(third.exitEffect, "Shift");
  EXPECT_EQ(third.backgroundColours, "44");
  EXPECT_TRUE(QFile::exists(PathOf("Sys/MessageData20.dat")));
  EXPECT_FALSE(QDir(PathOf("Data/Image/Temp")).exists());
  EXPECT_EQ(console.savedParts, std::vector<int>{0});

  // The section file is the block in black at 9 points, readable as rich text again.
  TRichTextBlocks richText;
  QString text;
  std::vector<TColor> colours;
  ASSERT_TRUE(richText.Read(PathOf("Sys/MessageData00.dat"), &text, &colours));
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(colours, (std::vector<TColor>{clBlack, clBlack}));
}

TEST_F(ScheduleWriterTest, ExtractedBlocksAreNamedAfterTheFile) {
  ExtractMessageBlock(PathOf("Data/Image/m.mtf"), 1, QByteArray("xyz\0\0", 5), PathOf("work"));
  EXPECT_EQ(ReadFile("work/m.mtf"), QByteArray("xyz\0\0", 5));
  ExtractMessageBlock(PathOf("Data/Image/m.mtf"), 2, "yz", PathOf("work"));
  EXPECT_EQ(ReadFile("work/m.mtf2"), QByteArray("yz"));
}

// A block is read within the bound of every rich-text file: one too large is refused unread, a
// damaged one gives no text; a message file whose text part is damaged converts nothing.
TEST_F(ScheduleWriterTest, ABlockTooLargeOrDamagedGivesNoText) {
  TRichTextBlocks richText;
  QString text;
  std::vector<TColor> colours;
  WriteFile("work/good.mtf", "{\\rtf1\\ansi AB\\par}");
  ASSERT_TRUE(richText.Read(PathOf("work/good.mtf"), &text, &colours));
  EXPECT_EQ(text, "AB");
  WriteFile("work/damaged.mtf", "{\\rtf1\\ansi {\\b AB");
  EXPECT_FALSE(richText.Read(PathOf("work/damaged.mtf"), &text, &colours));
  EXPECT_FALSE(richText.SaveBlackNinePoint(PathOf("work/damaged.mtf"), PathOf("work/section.dat")));
  EXPECT_FALSE(QFile::exists(PathOf("work/section.dat")));
  WriteFile("work/large.mtf", "{\\rtf1\\ansi AB\\par}");
  if (QFile::resize(PathOf("work/large.mtf"), qint64(1) << 30)) {
    EXPECT_FALSE(richText.Read(PathOf("work/large.mtf"), &text, &colours));
  }

  WriteFile("Data/Image/damaged.mtf", MessageFile("{\\rtf1\\ansi {\\b AB", "{\\rtf1\\ansi XY\\par}", 2));
  Rows(1);
  SetCell(0, colFile, "Message-damaged.mtf");
  EXPECT_TRUE(Save());
  EXPECT_TRUE(console.pages[0].sections[0].text.isEmpty());
  EXPECT_FALSE(QFile::exists(PathOf("Sys/MessageData00.dat")));
}

// The message file reader checks the parts' sizes against the file: a file whose parts run past
// its end is not read beyond it (nor padded with zeros) and converts nothing.
TEST_F(ScheduleWriterTest, AMessageFileCutShortConvertsNothing) {
  const QByteArray text = "{\\rtf1\\ansi AB\\par}";
  const QByteArray background = "{\\rtf1\\ansi XY\\par}";
  const QByteArray whole = MessageFile(text, background, 2);
  struct {
    const char* what;
    int cut;  // bytes taken off the end
  } cases[] = {{"the background part", 2}, {"the text part", int(background.size()) + 3}, {"the record", int(whole.size()) - 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("Data/Image/cut.mtf", whole.left(whole.size() - c.cut));
    Rows(1);
    SetCell(0, colFile, "Message-cut.mtf");
    EXPECT_TRUE(Save());
    const TNormalMessageSection& section = console.pages[0].sections[0];
    EXPECT_TRUE(section.text.isEmpty());
    EXPECT_EQ(section.displayControl, 0);
    EXPECT_FALSE(QFile::exists(PathOf("Sys/MessageData00.dat")));
    EXPECT_FALSE(QDir(PathOf("Data/Image/Temp")).exists());
  }
  WriteFile("Data/Image/cut.mtf", whole);
  EXPECT_TRUE(Save());
  EXPECT_EQ(console.pages[0].sections[0].text, "AB");
}

}  // namespace

namespace {

class ScheduleWriterLanguageTest : public ScheduleWriterTest {};

// The split-area cells of a row the split area does not use show the not-used text. Saved, they
// are "not used" (0xFF) in either language, never the direction whose English name is "None" as
// well (33, "효과없음" in Korean); read back in the other language the cells show the not-used
// text again.
TEST_F(ScheduleWriterLanguageTest, TheNotUsedTextIsStoredAsNotUsedInEveryLanguage) {
  settings.FormWidth = 2;
  for (const TLanguageCase& c : LanguageCases(folder_)) {
    SCOPED_TRACE(c.what);
    workspace.reset();
    names = c.written;
    Rows(1);
    Item(0) = MakeItem(1, kindGraphic, "p1.bmp");  // split entry pair 0 0, as a new record has
    SetCell(0, colSplitEffect, c.written.NoEffect);
    SetCell(0, colSplitDirection, c.written.NoEffect);
    ASSERT_TRUE(Save());
    const std::vector<TRawRecord> saved = RawRecords(Playlist("out.pla"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Byte(229), 0xFF);
    EXPECT_EQ(saved[0].Byte(230), 0xFF);
    EXPECT_EQ(saved[0].Byte(233), 0xFF);
    EXPECT_EQ(saved[0].Byte(234), 0xFF);

    workspace.reset();
    names = c.read;
    NewList();
    ASSERT_TRUE(Workspace().Grid.OpenScheduleFile(Playlist("out.pla")));
    EXPECT_EQ(Cell(0, colSplitEffect), c.read.NoEffect);
    EXPECT_EQ(Cell(0, colSplitDirection), c.read.NoEffect);
  }
}


// The records are what a save writes, whatever language the grid shows them in: a list saved
// under one language, opened and saved under the other, is written again byte for byte. Codes a
// cell shows by a name that two tables share (direction 33, "None" as the not-used text in
// English), codes past the tables (shown "XXXX") and speeds and holds a picker has no entry for
// come back as they were.
TEST_F(ScheduleWriterLanguageTest, ASavedListOpenedAndSavedUnderTheOtherLanguageIsWrittenAgainAsItWas) {
  settings.FormWidth = 3;
  struct TCodes {
    quint8 entry, entryDir, exit, exitDir;
    qint32 speed, hold;
  };
  const TCodes rows[] = {
      {effWipe, dirRight, effBlind, dirUp, 37, 120},
      {effStop, 33, kEffectNotUsed, kEffectNotUsed, 0, 0},
      {50, 77, 40, 200, 255, 32400},  // past the tables: the cells show "XXXX"
      {effShift, dirLeft, effStop, dirNoDir, 1, 7},
  };
  const int n = int(std::size(rows));
  const auto fileBytes = [this] {
    QFile file(Playlist("out.pla"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const TLanguageCase& c : LanguageCases(folder_)) {
    SCOPED_TRACE(c.what);
    workspace.reset();
    names = c.written;
    Rows(n);
    for (int i = 0; i < n; ++i) {
      TScheduleItem& r = Item(i);
      r.MainEntryEffect = rows[i].entry, r.MainEntryDirection = rows[i].entryDir;
      r.MainExitEffect = rows[i].exit, r.MainExitDirection = rows[i].exitDir;
      r.Speed = rows[i].speed, r.HoldTime = rows[i].hold;
      Workspace().Grid.ShowRow(i);
    }
    ASSERT_TRUE(Save());
    const QByteArray first = fileBytes();
    ASSERT_FALSE(first.isEmpty());
    const std::vector<TScheduleItem> written = Written();
    ASSERT_EQ(written.size(), size_t(n));
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(+written[size_t(i)].MainEntryEffect, rows[i].entry);
      EXPECT_EQ(+written[size_t(i)].MainEntryDirection, rows[i].entryDir);
      EXPECT_EQ(+written[size_t(i)].MainExitEffect, rows[i].exit);
      EXPECT_EQ(+written[size_t(i)].MainExitDirection, rows[i].exitDir);
      EXPECT_EQ(+written[size_t(i)].Speed, rows[i].speed);
      EXPECT_EQ(+written[size_t(i)].HoldTime, rows[i].hold);
    }

    workspace.reset();
    names = c.read;
    NewList();
    ASSERT_TRUE(Workspace().Grid.OpenScheduleFile(Playlist("out.pla")));
    EXPECT_EQ(Cell(2, colEffect), "XXXX");
    ASSERT_TRUE(Save());
    EXPECT_EQ(fileBytes(), first);
  }
}

}  // namespace
