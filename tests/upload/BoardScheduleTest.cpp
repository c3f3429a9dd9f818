// The board schedule file: header, entries, records and reading them back.
#include "UploadTestSupport.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"
#include "upload/BoardSchedule.h"

namespace {

// Checks the board schedule file byte by byte. Items become board entries, the entries are
// measured against the files on disk, and both together give an image: a 14-byte header, then one
// record of equal size for each item. The fixture keeps the entries and measurements of the last
// build, so a test can look at them beside the image. Several tests pass the image back through
// the parser to see what survives the trip.
class BoardScheduleTest : public TUploadTest {
 protected:
  TBoardFileContext Context() { return BoardFileContextOf(Sections(), workspace->Names.KindNames); }
  QByteArray Image(std::vector<TScheduleItem> items, TBoardScheduleOptions o = {}, int unit = 1024,
                   TBoardEntrySettings es = {24, 2, 10, false}) {
    // Overrides the caller's entry setting, so entries and image agree on whether records carry a
    // show period.
    es.dateWindows = o.dateWindows;
    entries = BuildBoardEntries(items, Context(), es);
    files = MeasureItemFiles(items, entries, settings.folders.write, unit);
    return BuildBoardScheduleImage(entries, files, o);
  }
  // The cast keeps codes above 127, such as the hold code 241, from comparing as negative where
  // char is signed.
  static quint8 At(const QByteArray& b, int i) { return static_cast<quint8>(b.at(i)); }
  TBoardEntries entries;
  TMeasuredFiles files;
};

TEST_F(BoardScheduleTest, MovieBlocksAndOffsetsCountInUnits) {
  // With 1024-byte units, 2500 bytes round up to 3 blocks; the 1024 bytes of the second movie fill
  // exactly 1.
  WriteFile("Data/Video/a.frm", MovieFile(5, 2500));
  WriteFile("Data/Video/b.frm", MovieFile(2, 1024));
  const QByteArray b = Image({MakeItem(1, kindMovie, "a.frm"), MakeItem(2, kindMovie, "b.frm")});
  ASSERT_TRUE(files.missing.isEmpty());
  EXPECT_EQ(b.size(), 14 + 2 * 25);
  EXPECT_EQ(At(b, 0), 4);  // 3 + 1 blocks
  EXPECT_EQ(At(b, 8), 2);
  EXPECT_EQ(At(b, 9), 0);
  EXPECT_EQ(At(b, 10), 1);
  EXPECT_EQ(At(b, 14), 0);       // first record's offset
  EXPECT_EQ(At(b, 14 + 25), 3);  // second starts after the first's three blocks
  EXPECT_EQ(At(b, 14 + 5), 1);   // class 1
  EXPECT_EQ(files.records[0].count, 5);
}

TEST_F(BoardScheduleTest, RecordStrideFollowsDateWindowsAndLongNames) {
  struct TCase { bool dates, sd; int stride; int nameAt; };
  // A plain record takes 25 bytes, a show period adds 9 and a long name 70, so both give 25 + 9 +
  // 70 = 104. The name comes last, which moves it from 25 to 34 when dates are on.
  for (const TCase c : {TCase{false, false, 25, -1}, TCase{true, false, 34, -1}, TCase{true, true, 104, 34},
                        TCase{false, true, 95, 25}}) {
    WriteFile("Memory/Write/pic.img", QByteArray(100, 'x'));
    TScheduleItem pic = MakeItem(1, kindGraphic, "pic.bmp");
    const QByteArray b = Image({pic, pic}, {c.dates, c.sd, false});
    EXPECT_EQ(b.size(), 14 + 2 * c.stride) << c.stride;
    EXPECT_EQ(At(b, 10), 1 | (c.dates ? 2 : 0) | (c.sd ? 4 : 0));
    if (c.nameAt < 0) continue;
    // The long name lies inside its own record in both layouts.
    EXPECT_EQ(At(b, 14 + c.nameAt), 'p');
    // The second letter lies two bytes on, so each character takes two bytes and the 70-byte field
    // holds 35.
    EXPECT_EQ(At(b, 14 + c.nameAt + 2), 'i');
    EXPECT_EQ(At(b, 14 + c.stride + c.nameAt), 'p');
  }
}

TEST_F(BoardScheduleTest, ShowPeriodGoesAsBcdAndReadsBack) {
  TScheduleItem m = MakeItem(1, kindMessageFirst, "Message");
  // The first byte is stored as it is (0x41 stays 41); the numbers after it go as BCD, so 12
  // becomes 0x12.
  m.Period = {0x41, 1, 2, 3, 4, 12, 31, 23, 59};
  m.HoldTime = 3;
  const QByteArray b = Image({m}, {true, false, false});
  const QByteArray period = b.mid(14 + 25, 9);
  EXPECT_EQ(period, QByteArray::fromHex("410102030412312359"));
  std::vector<TScheduleItem> read;
  // Starts as true so that the check below proves the parser sets it.
  bool sd = true;
  ASSERT_TRUE(ParseBoardSchedule(b, workspace->Names.KindNames, &read, &sd));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_FALSE(sd);
  EXPECT_EQ(read[0].Period.OffMonth, 12);
  EXPECT_EQ(read[0].Period.OffDay, 31);
  EXPECT_EQ(read[0].Period.OffHour, 23);
  EXPECT_EQ(read[0].Period.OffMinute, 59);
  EXPECT_EQ(int(read[0].Kind), int(kindMessageFirst));
}

TEST_F(BoardScheduleTest, HoldCodesAndTheirReadBack) {
  struct TCase { int seconds; quint8 code; };
  // The code counts half seconds: 7 s gives 14 and 120 s gives 240. Doubling 180 s would give 360,
  // too much for a byte, so it has the separate code 241.
  for (const TCase c : {TCase{7, 14}, TCase{120, 240}, TCase{180, 241}, TCase{0, 0}}) {
    TScheduleItem m = MakeItem(1, 60, "Message10");
    m.HoldTime = c.seconds;
    m.MainEntryEffect = effShift;
    m.MainEntryDirection = dirLeft;
    const QByteArray b = Image({m});
    EXPECT_EQ(At(b, 14 + 14), c.code) << c.seconds;
    std::vector<TScheduleItem> read;
    bool sd = false;
    ASSERT_TRUE(ParseBoardSchedule(b, workspace->Names.KindNames, &read, &sd));
    EXPECT_EQ(int(read[0].HoldTime), c.seconds);
  }
}

TEST_F(BoardScheduleTest, ClassesSubIndexesAndQuietMessages) {
  settings.ShowFormServerCtl = true;
  TScheduleItem still = MakeItem(1, 70, "Message20");  // hold 0, Stop entry and exit: no display of its own
  still.MainEntryEffect = effStop;
  still.MainEntryDirection = dirNoDir;
  still.MainExitEffect = effStop;
  still.MainExitDirection = dirNoDir;
  TScheduleItem a = MakeItem(2, 50, "Message"), b2 = MakeItem(3, 50, "Message"), c = MakeItem(4, 50, "Message");
  for (TScheduleItem* m : {&a, &b2, &c}) {
    m->HoldTime = 5;
    m->MainEntryEffect = effShift;
    m->MainEntryDirection = dirLeft;
  }
  const QByteArray b = Image({still, a, b2, c}, {false, false, true}, 1024, {24, 2, 2, false});
  EXPECT_EQ(At(b, 14 + 5), 0);         // class 0, read back as an empty item
  EXPECT_EQ(At(b, 14 + 25 + 5), 0x40);
  EXPECT_EQ(At(b, 14 + 25 + 8), 0);    // entry effect quiet under the server console
  // Three messages precede this one, but the limit of 2 passed to Image holds its sub-index at 1.
  EXPECT_EQ(At(b, 14 + 3 * 25 + 6), 1);  // third message of kind 50: g held at SvrMsgMaxCnt - 1
  std::vector<TScheduleItem> read;
  bool sd = false;
  ASSERT_TRUE(ParseBoardSchedule(b, workspace->Names.KindNames, &read, &sd));
  EXPECT_EQ(int(read[0].Kind), int(kindEmpty));
  // The still message counts although it reads back as empty: 50 + 1 = 51.
  EXPECT_EQ(int(read[1].Kind), 51);  // the sub-index counts the message before it
}

TEST_F(BoardScheduleTest, LongNamesReadBackAsFileNames) {
  WriteFile("Memory/Write/temp.img", QByteArray(10, 'x'));
  WriteFile("Memory/Write/photo.img", QByteArray(2000, 'x'));
  TScheduleItem measure = MakeItem(1, 25, "Measure01-temp.bmp");
  measure.MainEntryEffect = effShift;
  measure.HoldTime = 3;
  TScheduleItem photo = MakeItem(2, kindGraphic, "photo.jpg");
  photo.HoldTime = 3;
  const QByteArray b = Image({measure, photo}, {false, true, false});
  ASSERT_TRUE(files.missing.isEmpty()) << files.missing.toStdString();
  EXPECT_EQ(At(b, 4), 3);               // one block of the measurement picture, two of the photo
  EXPECT_EQ(At(b, 14 + 95), 1);         // so the photo's file starts at block 1
  std::vector<TScheduleItem> read;
  bool sd = false;
  ASSERT_TRUE(ParseBoardSchedule(b, workspace->Names.KindNames, &read, &sd));
  EXPECT_TRUE(sd);
  // The record holds the device name, so the prefix returns but the original .bmp does not.
  EXPECT_EQ(ItemName(read[0]), "Measure01-temp.img");
  EXPECT_EQ(ItemName(read[1]), "photo.img");
  EXPECT_EQ(int(read[1].Kind), int(kindGraphic));
  // A file cut short keeps its whole records only.
  ASSERT_TRUE(ParseBoardSchedule(b.left(14 + 95 + 10), workspace->Names.KindNames, &read, &sd));
  // Only 10 of the second record's 95 bytes remain, so it is dropped. The vector held two items
  // before, so parsing replaces its content.
  EXPECT_EQ(read.size(), 1u);
}

TEST_F(BoardScheduleTest, DeviceNamesOfLongFileNames) {
  const QString name37 = QString(33, 'a') + ".jpg";
  // The 37 characters are cut to 30 + "~" + ".jpg" = 35, the most a record's name field holds.
  EXPECT_EQ(DeviceFileName(name37), QString(30, 'a') + "~.jpg");
  TScheduleItem pic = MakeItem(1, kindGraphic, name37);
  const TItemBoardFile f = ResolveItemBoardFile(pic, Context());
  EXPECT_EQ(f.deviceName, QString(30, 'a') + "~.img");
  EXPECT_EQ(f.deviceName.size(), 35);
  EXPECT_EQ(DeviceFileName("short.img"), "short.img");
}

}  // namespace
