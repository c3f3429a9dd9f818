// The information setting record and its file: the layout at known offsets, the round trip, short
// and overlong files, names at the 200-byte limit, the backup on a save, the type summaries of
// the presets and the types outside the record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "messages/InfoSettings.h"
#include "platform/SafeFile.h"

namespace {

// Puts the number together from its lowest byte up. The cast to quint8 comes first because a char
// may be signed, and a byte such as 0xFF would otherwise spread ones over the higher bytes. The
// caller must see to it that four bytes exist from the offset on.
qint32 At32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<quint32>(static_cast<quint8>(b[at + i])) << (8 * i);
  return static_cast<qint32>(v);
}

// A file that can't be opened gives an empty array, the same as an empty file, so comparing two
// results proves something only when one is known to have content.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates, so a path used again holds only the new bytes, and f closes on
// return, before the caller reads the file. A failed ASSERT_TRUE leaves only this helper; the
// calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Offsets are written out as numbers, so a field moved in both the writer and the reader is still
// noticed, which a round trip alone would miss.
TEST(InfoSettingsRecordTest, FieldsLieAtTheirOffsets) {
  TInfoSettings r;
  r.LineFlag[2] = 1;
  r.AnalogKind[0] = 1;
  r.AnalogX[1] = 7;
  r.AnalogY[0] = -1;
  TInfoTypeBlock* type = r.Type(1, 5);  // set 2, type 6
  ASSERT_NE(type, nullptr);
  type->LineX[3] = 9;
  type->LineY[0] = 4;
  type->LineFont[1] = 14;
  type->SlotCode[2][5] = 43;
  type->SlotCount[0][1] = 10;
  type->SlotColor[3][0] = 15;
  r.AnalogFile = "clock.frm";
  r.BackgroundFile3 = "bg.dat";

  const QByteArray b = SerializeInfoSettings(r);
  ASSERT_EQ(b.size(), kInfoSettingsSize);
  EXPECT_EQ(At32(b, 8), 1);
  EXPECT_EQ(At32(b, 12), 1);
  EXPECT_EQ(At32(b, 28), 7);
  EXPECT_EQ(At32(b, 36), -1);
  // The sets start at byte 48, each 2016 bytes long, made of six types of 336. Set 2, type 6
  // therefore starts at 48 + 2016 + 1680 = 3744.
  const int block = 48 + 2016 * 1 + 336 * 5;
  EXPECT_EQ(At32(b, block + 12), 9);
  EXPECT_EQ(At32(b, block + 16), 4);
  EXPECT_EQ(At32(b, block + 36), 14);
  EXPECT_EQ(At32(b, block + 48 + 24 * 2 + 20), 43);
  EXPECT_EQ(At32(b, block + 144 + 4), 10);
  EXPECT_EQ(At32(b, block + 240 + 72), 15);
  // The explicit length takes the closing zero into the comparison.
  EXPECT_EQ(b.mid(6096, 10), QByteArray("clock.frm\0", 10));
  EXPECT_EQ(b.mid(6496, 7), QByteArray("bg.dat\0", 7));

  TInfoSettings back;
  OverlayInfoSettings(b, back);
  EXPECT_EQ(SerializeInfoSettings(back), b);
}

TEST(InfoSettingsRecordTest, TypesOutsideTheRecordAreNone) {
  TInfoSettings r;
  // One step outside each end: sets run from 0 to 2 and types from 0 to 5.
  for (auto [s, t] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 6}}) {
    EXPECT_EQ(r.Type(s, t), nullptr) << s << "," << t;
    EXPECT_EQ(InfoTypeSummary(r, s, t), "None");
    TInfoSet set;
    // The 5 is a marker: a refused load must leave the working fields as they were.
    set.Lines[0].Font = 5;
    EXPECT_FALSE(LoadFieldsFromType(r, s, t, set));
    EXPECT_EQ(set.Lines[0].Font, 5);
  }
  EXPECT_NE(r.Type(2, 5), nullptr);
}

TEST(InfoSettingsRecordTest, NamesAtTheFieldLimit) {
  TInfoSettings r;
  r.BackgroundFile2 = QString(200, 'n');
  EXPECT_FALSE(InfoNameTooLong(r.BackgroundFile2));
  EXPECT_TRUE(InfoNameTooLong(QString(201, 'n')));
  // The limit counts encoded bytes, not characters: 101 characters make 202 bytes and are over
  // 200.
  EXPECT_TRUE(InfoNameTooLong(QString(101, QChar(0xAC00))));  // two bytes each in code page 949
  const QByteArray b = SerializeInfoSettings(r);
  EXPECT_EQ(b.mid(6296, 200), QByteArray(200, 'n'));  // no terminator
  TInfoSettings back;
  OverlayInfoSettings(b, back);
  EXPECT_EQ(back.BackgroundFile2, QString(200, 'n'));
  // The full name ends right where the next one starts, at 6496, so reading has to stop at the
  // field's width rather than look for a zero.
  EXPECT_TRUE(back.BackgroundFile3.isEmpty());
}

TEST(InfoSettingsRecordTest, PresetSummariesAndEdgeSummaries) {
  const TInfoSettings r = DefaultInfoSettings();
  // The loop indexes this list by type, so it needs an entry for each listed type. The texts of
  // the two lines are joined by a space.
  const QStringList expected = {"YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS", "YYYY/MM/DD AM/PM12H-HH':' OnNN",
                                "SUN~SAT' ' Space24H-HH':' OnNN JAN~DEC' ' SpaceM/DD",
                                "am/pm' ' Space24H-HH':' OnNN YYYY' ' SpaceM'-'DD"};
  for (int s = 0; s < kInfoSets; ++s)
    for (int t = 0; t < kInfoListedTypes; ++t) EXPECT_EQ(InfoTypeSummary(r, s, t), expected[t]) << s << "," << t;
  EXPECT_EQ(r.LineFlag[1], 1);
  EXPECT_EQ(r.Type(0, 0)->LineFont[1], 2);
  EXPECT_EQ(r.Type(0, 0)->LineY[1], 4);
  EXPECT_EQ(r.Type(0, 0)->SlotColor[0][0], 1);  // Red
  EXPECT_EQ(InfoTypeSummary(r, 0, 4), "None");

  TInfoSettings edge;
  // Code 5 gives DD, while 0, 99 and -1 add no text. An empty first line also leaves no leading
  // space, but an empty second line does leave a trailing one, as the next case shows.
  edge.Type(0, 0)->SlotCode[1] = {5, 0, 99, -1, 0, 0};  // only line 2, with numbers outside the table
  EXPECT_EQ(InfoTypeSummary(edge, 0, 0), "DD");
  edge.Type(0, 1)->SlotCode[0] = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(InfoTypeSummary(edge, 0, 1), "YYYY ");
}

TEST(InfoSettingsRecordTest, FieldFormatTable) {
  const QStringList& names = InfoFieldFormatNames();
  ASSERT_EQ(names.size(), kInfoFieldFormats);
  EXPECT_EQ(names[34], "D-Day");
  EXPECT_EQ(names[41], QString::fromUtf8("오전/오후"));
  for (const char* korean : {"korea", "Korea", "KOREA"}) EXPECT_EQ(InfoFieldFormatsOffered(korean), 44) << korean;
  // A count of 35 covers indexes 0 to 34 when taken from the front, which makes D-Day the last of
  // them. An empty language name gets this count too.
  for (const char* other : {"english", "japan", "china", "arap", ""}) EXPECT_EQ(InfoFieldFormatsOffered(other), 35) << other;
}

TEST(InfoSettingsRecordTest, TypeIntoWorkingFields) {
  const TInfoSettings r = DefaultInfoSettings();
  TInfoSet set;
  // Enabled and Analog are set beforehand because loading a type must not touch them; it brings
  // codes, colours and positions only into the lines' fields.
  set.Lines[0].Enabled = true;
  set.Analog = 1;
  ASSERT_TRUE(LoadFieldsFromType(r, 2, 1, set));
  EXPECT_EQ(set.Lines[1].Fields[0].Code, 15);  // AM/PM
  EXPECT_EQ(set.Lines[1].Fields[1].Color, 2);  // Green
  EXPECT_EQ(set.Lines[1].YPos, 4);
  EXPECT_TRUE(set.Lines[0].Enabled);
  EXPECT_EQ(set.Analog, 1);
}

// A new fixture, and with it a new temporary folder, is made for each test and removed afterwards,
// so tests can use the same file names without meeting.
class InfoSettingsFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }
  QTemporaryDir dir_;
};

TEST_F(InfoSettingsFileTest, SaveIsExactlyOneRecordAndKeepsABackup) {
  const QString path = Path("a.isf");
  TInfoSettings r = DefaultInfoSettings();
  ASSERT_TRUE(WriteInfoSettingsFile(path, r));
  EXPECT_EQ(QFileInfo(path).size(), 6696);
  // Nothing existed before the first save, so there is nothing to back up.
  EXPECT_FALSE(QFileInfo::exists(Path("a.~isf")));
  const QByteArray first = ReadAll(path);

  r.AnalogKind[0] = 1;
  ASSERT_TRUE(WriteInfoSettingsFile(path, r));
  EXPECT_EQ(ReadAll(Path("a.~isf")), first);
  const QByteArray second = ReadAll(path);
  // The third record differs from both earlier ones, so the backup can match only the second save
  // and not the first or the current one.
  r.AnalogKind[0] = 0;
  r.AnalogX[0] = 3;
  ASSERT_TRUE(WriteInfoSettingsFile(path, r));
  EXPECT_EQ(ReadAll(Path("a.~isf")), second);  // the third save replaces the backup

  TInfoSettings back;
  ASSERT_EQ(ReadInfoSettingsFile(path, back), TInfoFileRead::Loaded);
  EXPECT_EQ(SerializeInfoSettings(back), SerializeInfoSettings(r));
}

TEST_F(InfoSettingsFileTest, BackupNames) {
  EXPECT_EQ(BackupPathOf("/x/a.isf"), "/x/a.~isf");
  // The mark goes behind the last dot of the file name; a dot in a folder name doesn't count, and
  // without an extension it goes at the end.
  EXPECT_EQ(BackupPathOf("/x.d/noext"), "/x.d/noext~");
  EXPECT_EQ(BackupPathOf("/x/a.b.isf"), "/x/a.b.~isf");
}

TEST_F(InfoSettingsFileTest, ShortAndOverlongFiles) {
  TInfoSettings r = DefaultInfoSettings();
  r.AnalogFile = "keep.frm";
  // A short file changes only its own bytes: here the line flags and the analog kinds.
  QByteArray shortFile(24, '\0');
  // Byte 12 is the lowest byte of AnalogKind[0]. AnalogX[0] starts at byte 24, just behind the end
  // of this file, and keeps its preset value.
  shortFile[12] = 1;
  Write(Path("short.isf"), shortFile);
  ASSERT_EQ(ReadInfoSettingsFile(Path("short.isf"), r), TInfoFileRead::Loaded);
  EXPECT_EQ(r.LineFlag[0], 0);
  EXPECT_EQ(r.AnalogKind[0], 1);
  EXPECT_EQ(r.AnalogX[0], 0);
  EXPECT_EQ(r.Type(0, 0)->SlotCode[0][0], 1);
  EXPECT_EQ(r.AnalogFile, "keep.frm");

  // Bytes behind the record are no part of it.
  QByteArray longFile = SerializeInfoSettings(DefaultInfoSettings());
  longFile.append(QByteArray(1000, '\x7f'));
  Write(Path("long.isf"), longFile);
  TInfoSettings l;
  ASSERT_EQ(ReadInfoSettingsFile(Path("long.isf"), l), TInfoFileRead::Loaded);
  EXPECT_EQ(SerializeInfoSettings(l), longFile.left(6696));
}

TEST_F(InfoSettingsFileTest, MissingAndUnreadable) {
  TInfoSettings r = DefaultInfoSettings();
  EXPECT_EQ(ReadInfoSettingsFile(Path("none.isf"), r), TInfoFileRead::Missing);
  // A folder exists at the path but can't be opened as a file, which sets Unreadable apart from
  // Missing. Neither result may change the record.
  QDir(dir_.path()).mkdir("folder.isf");
  EXPECT_EQ(ReadInfoSettingsFile(Path("folder.isf"), r), TInfoFileRead::Unreadable);
  EXPECT_EQ(SerializeInfoSettings(r), SerializeInfoSettings(DefaultInfoSettings()));
  // A file that cannot be written leaves nothing and reports it.
  EXPECT_FALSE(WriteInfoSettingsFile(Path("nofolder/x.isf"), r));
}

}  // namespace

namespace {

// The inverse of At32. The array is taken by value, so the caller's record stays intact and each
// case below changes one number of a sound file.
QByteArray With32(QByteArray b, int at, qint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
  return b;
}

// A file holding what no list of the window holds is damaged: it is said so, with the byte, and
// the record keeps what it had. Every value a list can hold (nothing chosen included) loads.
TEST_F(InfoSettingsFileTest, ADamagedFileIsToldAndLeavesTheRecord) {
  const QByteArray sound = SerializeInfoSettings(DefaultInfoSettings());
  // This is the last block: it starts at 5760 and ends at 6096, where the names begin, so its
  // colour at offset 332 is the last number of the record.
  constexpr int kType = 48 + 2016 * 2 + 336 * 5;  // set 3, type 6
  QByteArray control = sound;
  // Three bytes replace three, which keeps the size. The bad byte is at 6297, but the expected
  // position is 6296, the start of the name.
  control.replace(6296, 3, "a\x01z");
  QByteArray random;
  // The unsigned product wraps around, so the bytes look random but are the same on each run. The
  // damage is expected at 12 because the line flags before it accept any value.
  for (int i = 0; i < 6696; ++i) random += static_cast<char>((i * 2654435761u) >> 13);
  // Here -1 stands for a file that loads; otherwise damagedAt is where the refused value starts.
  // Limits are tried from both sides where it matters: position 1023 loads and 1024 does not.
  const struct {
    const char* what;
    QByteArray bytes;
    int damagedAt;
  } cases[] = {
      {"sound", sound, -1},
      {"nothing chosen anywhere", QByteArray(6696, '\xFF').replace(6096, 600, QByteArray(600, '\0')), -1},
      {"line flag of any value", With32(sound, 8, 12345), -1},
      {"the widest position", With32(sound, kType + 28, 1023), -1},
      {"analog kind 2", With32(sound, 16, 2), 16},
      {"position beyond any board", With32(sound, 24, 1024), 24},
      {"font 15", With32(sound, kType + 44, 15), kType + 44},
      {"code 44", With32(sound, kType + 48 + 92, 44), kType + 48 + 92},
      {"count 11", With32(sound, kType + 144, 11), kType + 144},
      {"colour 16", With32(sound, kType + 332, 16), kType + 332},
      {"a value below -1", With32(sound, kType + 240, -2), kType + 240},
      {"a name with a control byte", control, 6296},
      {"random bytes", random, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Path("x.isf"), c.bytes);
    TInfoSettings r;
    r.AnalogFile = "kept.frm";
    // Starting at -2 shows that a successful read also sets the position, to -1; an untouched
    // variable would fail the check.
    int damagedAt = -2;
    const TInfoFileRead read = ReadInfoSettingsFile(Path("x.isf"), r, &damagedAt);
    EXPECT_EQ(damagedAt, c.damagedAt);
    EXPECT_EQ(read, c.damagedAt < 0 ? TInfoFileRead::Loaded : TInfoFileRead::Damaged);
    // Only a refused file has to leave the marker name; one that loads replaces it with its own.
    if (c.damagedAt >= 0) EXPECT_EQ(r.AnalogFile, "kept.frm");
  }
  // A short file is looked at as the record it would give.
  Write(Path("short.isf"), With32(QByteArray(24, '\0'), 12, 7));
  TInfoSettings r = DefaultInfoSettings();
  // The position argument may be left out. The 7 lies within the file's 24 bytes, so the read is
  // refused, and not even the zero line flags before it reach the record.
  EXPECT_EQ(ReadInfoSettingsFile(Path("short.isf"), r), TInfoFileRead::Damaged);
  EXPECT_EQ(SerializeInfoSettings(r), sound);
}

}  // namespace
