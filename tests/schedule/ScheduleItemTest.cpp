// The record's bytes and the schedule files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ScheduleTestSupport.h"
#include "schedule/CellValues.h"
#include "schedule/ScheduleFiles.h"

namespace {

// Writes a little-endian value into a byte image of the record, as the layout places it.
void Put(QByteArray& bytes, int offset, qint64 value, int size) {
  // Lowest byte first. A negative value keeps its sign through the shift, so -2 in four bytes
  // becomes FE FF FF FF.
  for (int i = 0; i < size; ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

TEST(ScheduleItemRecord, FieldsLandAtTheirOffsets) {
  // The image starts as zeros, so bytes that no field below sets, such as the rest of a name, are
  // compared as well.
  QByteArray expected(288, '\0');
  Put(expected, 0, 7, 4);
  Put(expected, 4, 0x01020304, 4);
  Put(expected, 8, -2, 4);
  Put(expected, 12, 1, 1);
  Put(expected, 13, 0xFF, 1);  // kind -1
  Put(expected, 14, 2, 1);
  // The count equals the length of the new text, so the array stays 288 bytes long; any other
  // count would shift all later offsets. The two names take 100 bytes each, at 15 and at 115.
  expected.replace(15, 5, "a.dat");
  expected.replace(115, 3, "b.x");
  Put(expected, 215, 4, 4);
  Put(expected, 219, 3, 4);
  // Twelve different values at 223-234, so two effect bytes in the wrong order show up.
  for (int i = 0; i < 12; ++i) Put(expected, 223 + i, 0x10 + i, 1);
  Put(expected, 235, 5, 4);
  Put(expected, 239, 255, 4);
  Put(expected, 243, 32400, 4);
  Put(expected, 247, 255, 4);
  Put(expected, 251, 11, 4);
  Put(expected, 255, 12, 4);
  Put(expected, 259, 13, 4);
  Put(expected, 263, 1, 4);
  Put(expected, 267, 14, 4);
  Put(expected, 271, 6, 4);
  Put(expected, 275, 0x7FFFFFFF, 4);
  // The nine period bytes fill 279-287 and end the record.
  for (int i = 0; i < 9; ++i) Put(expected, 279 + i, 100 + i, 1);

  TScheduleItem item = ZeroScheduleItem();
  item.Number = 7;
  item.MemoryOffset = 0x01020304;
  item.SplitMemoryOffset = -2;
  item.Valid = 1;
  item.Kind = kindEmpty;
  item.SecondKind = 2;
  SetNameField(item.FileName, "a.dat");
  SetNameField(item.SecondFileName, "b.x");
  item.FormKind = 4;
  item.SplitSize = 3;
  TEffectBytes effects;
  for (int i = 0; i < 12; ++i) effects[size_t(i)] = quint8(0x10 + i);
  SetEffectBytes(item, effects);
  item.PageCount = 5;
  item.Speed = 255;
  item.HoldTime = 32400;
  item.MainExtra = 255;
  item.SplitSpeed = 11;
  item.SplitHoldTime = 12;
  item.SplitExtra = 13;
  item.RepeatCount = 1;
  item.Reserved1 = 14;
  item.BackgroundNumber = 6;
  item.Reserved2 = 0x7FFFFFFF;
  item.Period = {100, 101, 102, 103, 104, 105, 106, 107, 108};

  EXPECT_EQ(ScheduleItemToBytes(item), expected);
  // Read from the hand-built image, not from the written item, so an error made alike in reader
  // and writer cannot cancel itself out.
  TScheduleItem back = ScheduleItemFromBytes(expected.constData(), expected.size());
  EXPECT_EQ(ScheduleItemToBytes(back), expected);
  EXPECT_EQ(+back.HoldTime, 32400);
  // The byte 0xFF must come back signed, as -1 and not 255.
  EXPECT_EQ(+back.Kind, -1);
}

TEST(ScheduleItemRecord, AreasAndFixedAliasesReadTheSpreadBytes) {
  TScheduleItem item = ZeroScheduleItem();
  // Each byte holds its own position counted from 1, so the values expected below tell which byte
  // was read: main entry and exit lie within 1-6, split within 7-12.
  TEffectBytes effects{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SetEffectBytes(item, effects);
  item.Speed = 20;
  item.SplitHoldTime = 30;
  TScheduleArea main = MainArea(item), split = SplitArea(item);
  EXPECT_EQ(main.EntryEffect, 1);
  EXPECT_EQ(main.ExitDirection, 6);
  EXPECT_EQ(main.Speed, 20);
  EXPECT_EQ(split.EntryEffect, 7);
  EXPECT_EQ(split.ExitDirection, 12);
  EXPECT_EQ(split.HoldTime, 30);
  // The previews' fixed area reads the two middle pairs; the bytes do not move.
  EXPECT_EQ(item.FixedEntryEffect(), 3);
  // Bytes 3 and 4 belong to the fixed entry, 9 and 10 to the fixed exit.
  EXPECT_EQ(item.FixedEntryDirection(), 4);
  EXPECT_EQ(item.FixedExitEffect(), 9);
  EXPECT_EQ(item.FixedExitDirection(), 10);
  item.SetFixedExit(0x21, 0x22);
  // The effect bytes start at 223, so the ninth is at 231 and the tenth at 232.
  EXPECT_EQ(quint8(ScheduleItemToBytes(item).at(231)), 0x21);
  EXPECT_EQ(quint8(ScheduleItemToBytes(item).at(232)), 0x22);
}

TEST(ScheduleItemRecord, FullNameHasNoTerminatorAndLeavesTheNextFieldAlone) {
  TScheduleItem item = ZeroScheduleItem();
  SetNameField(item.SecondFileName, "second");
  QString hundred(100, 'n');
  // 108 characters go into a field of 100 bytes. The last eight are dropped, and reading has to
  // stop at the field's end because no zero follows the name.
  SetNameField(item.FileName, hundred + "overflow");
  EXPECT_EQ(ItemName(item), hundred);
  EXPECT_EQ(NameFieldText(item.SecondFileName), "second");
  // A Korean name of 60 characters (120 bytes) keeps its first 100 bytes, whole characters only.
  SetNameField(item.FileName, QString(60, QChar(0xAC00)));
  // Each of these characters takes two bytes, so 100 bytes hold exactly 50 of them.
  EXPECT_EQ(NameFieldBytes(item.FileName).size(), 100);
  EXPECT_EQ(ItemName(item), QString(50, QChar(0xAC00)));
}

// The show period cell: two digits a field at least (bytes past 99 keep all three), three for
// the weekday mask, and read back to the same bytes.
TEST(ShowPeriodCell, FieldsAreZeroPaddedAndReadBack) {
  // The weekday mask is the first byte of the period but the last part of the text: {127, 1, 2, 3,
  // 4, ...} starts with "01/02-03:04" and ends in "_127".
  struct TCase {
    TShowPeriod period;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, "00/00-00:00 ~ 00/00-00:00_000"},
      {{127, 1, 2, 3, 4, 12, 31, 23, 59}, "01/02-03:04 ~ 12/31-23:59_127"},
      {{5, 10, 9, 99, 100, 7, 8, 0, 1}, "10/09-99:100 ~ 07/08-00:01_005"},
      {{255, 255, 255, 255, 255, 255, 255, 255, 255}, "255/255-255:255 ~ 255/255-255:255_255"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShowPeriodCellText(c.period), c.text);
  }
  TShowPeriod read{};
  ASSERT_TRUE(ParseShowPeriodCell(cases[1].text, &read));
  // The parsed period is compared through its text, which shows all nine bytes.
  EXPECT_EQ(ShowPeriodCellText(read), cases[1].text);
}

TEST(ScheduleFileNames, KindsAndBackupNames) {
  // The backup name gets its "~" after the dot of the extension and keeps the letters' case. In
  // "/p.d/list" the only dot belongs to the folder, so the "~" goes to the end; a name without
  // extension counts as a main list.
  struct TCase {
    const char* path;
    TScheduleFileKind kind;
    const char* backup;
  } cases[] = {
      {"/p/Norel.pla", TScheduleFileKind::Main, "/p/Norel.~pla"},
      {"/p/BlockImg.BGP", TScheduleFileKind::Background, "/p/BlockImg.~BGP"},
      {"/p/a.vt2", TScheduleFileKind::BlockAnimation, "/p/a.~vt2"},
      {"/p/a.vt3", TScheduleFileKind::InfoPicture, "/p/a.~vt3"},
      {"/p/a.vt4", TScheduleFileKind::Fourth, "/p/a.~vt4"},
      {"/p.d/list", TScheduleFileKind::Main, "/p.d/list~"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ScheduleFileKindOf(c.path), c.kind) << c.path;
    EXPECT_EQ(ScheduleBackupPath(c.path), c.backup) << c.path;
  }
  EXPECT_TRUE(IsBackgroundTypeList("x.vt4"));
  EXPECT_FALSE(IsBackgroundTypeList("x.pla"));
}

// Gives the file tests a suite name of their own over the shared fixture.
class ScheduleFilesTest : public TScheduleTest {};

TEST_F(ScheduleFilesTest, ReadsWholeRecordsOnlyAndNeverBeyondTheTable) {
  WriteFile("empty.pla", {});
  TScheduleFileRead empty = ReadScheduleRecords(PathOf("empty.pla"));
  // An empty file is a valid list without items; only "opened" tells it from the missing file at
  // the end of this test.
  EXPECT_TRUE(empty.opened);
  EXPECT_TRUE(empty.items.empty());

  // One record of 288 bytes and 12 bytes more: the incomplete tail is dropped without spoiling the
  // record before it.
  QByteArray one = ScheduleItemToBytes(MakeItem(1, kindGraphic, "a.bmp")) + QByteArray(12, 'x');
  WriteFile("one.pla", one);
  TScheduleFileRead partial = ReadScheduleRecords(PathOf("one.pla"));
  ASSERT_EQ(partial.items.size(), 1u);
  EXPECT_EQ(ItemName(partial.items[0]), "a.bmp");

  std::vector<TScheduleItem> many(1030, MakeItem(1, kindGraphic, "a.bmp"));
  WriteFile("many.pla", ScheduleFileBytes(many));
  TScheduleFileRead big = ReadScheduleRecords(PathOf("many.pla"));
  // The count reports what the file holds, while the items stop at 1024, so a caller can tell that
  // six records were left out.
  EXPECT_EQ(big.recordsInFile, 1030);
  EXPECT_EQ(big.items.size(), 1024u);

  EXPECT_FALSE(ReadScheduleRecords(PathOf("missing.pla")).opened);
}

TEST_F(ScheduleFilesTest, SaveKeepsThePreviousFileAsBackup) {
  WriteFile("Norel.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp")}));
  // A backup is already there, so the save has to replace it; one that stops at an existing backup
  // fails this test.
  WriteFile("Norel.~pla", "older backup");
  std::vector<TScheduleItem> items{MakeItem(1, kindGraphic, "new.bmp")};
  ASSERT_TRUE(WriteScheduleRecords(PathOf("Norel.pla"), items));
  EXPECT_EQ(ReadFile("Norel.pla"), ScheduleFileBytes(items));
  // The backup holds the list from just before the save, not the older backup's text.
  EXPECT_EQ(ReadFile("Norel.~pla"), ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp")}));
}

TEST_F(ScheduleFilesTest, FailedSaveLeavesTheOldFile) {
  QByteArray old = ScheduleFileBytes({MakeItem(1, kindGraphic, "old.bmp")});
  WriteFile("ro/Norel.pla", old);
  // Not every system or account can be kept from writing to a folder. The folder is restored
  // before the skip too, so it is not left read-only.
  if (!MakeFolderReadOnly(PathOf("ro"))) {
    RestoreFolder(PathOf("ro"));
    GTEST_SKIP() << "no way to make a folder read-only here";
  }
  QString error;
  bool written = WriteScheduleRecords(PathOf("ro/Norel.pla"), {MakeItem(1, kindGraphic, "new.bmp")}, &error);
  // Restored before the checks, so the folder is writable again whatever they find.
  RestoreFolder(PathOf("ro"));
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadFile("ro/Norel.pla"), old);
  // A failed save must not leave a backup behind either, neither as a copy nor by moving the old
  // list aside.
  EXPECT_FALSE(QFile::exists(PathOf("ro/Norel.~pla")));
}

TEST_F(ScheduleFilesTest, SaveIntoAMissingFolderFails) {
  QString error;
  // The save does not create the folder; it returns false and fills in the error text.
  EXPECT_FALSE(WriteScheduleRecords(PathOf("nowhere/x.pla"), {MakeItem(1, kindGraphic, "a.bmp")}, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
