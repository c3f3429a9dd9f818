/*
 * Checks loading and saving of the settings against a real INI file. A test puts text in
 * Vantoric.ini and loads it into a TMainSettings with a context that supplies the folder, the
 * clock and the system language, then looks at the fields. The save tests write the struct back
 * and read the file again through TIniFile or as bytes. Together they fix what an absent key, a
 * number too wide for its field and a failed save lead to. The last test does without the fixture
 * and works on a file system filled up beforehand.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "app/MainSettings.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"
#include "support/Faults.h"
#include "support/TestServices.h"

namespace {

class MainSettingsTest : public TProgramFolderTest {
 protected:
  QString IniPath() const { return PathOf("Vantoric.ini"); }
  TSettingsContext Context(const QString& language = "english", int charset = 1) const {
    // The clock is fixed so that defaults made from the time can be compared as text: 2024-05-14
    // 09:03:07 gives OldLogDate "20240514" and the upload times "20240514090307".
    return {folder_ + "/", QDateTime(QDate(2024, 5, 14), QTime(9, 3, 7)), {language, charset}};
  }
  // The default argument is a null QByteArray, which leaves the file as it is, or absent. An empty
  // but non-null array would write an empty file, so a test that has written its own file passes
  // QByteArray() to load that one.
  TMainSettings Load(const QByteArray& ini = {}) {
    if (!ini.isNull()) WriteFile("Vantoric.ini", ini);
    TMainSettings s;
    LoadMainSettings(IniPath(), Context(), s);
    return s;
  }
};

TEST_F(MainSettingsTest, NoFileGivesDefaultsAndAnEmptyFile) {
  const TMainSettings s = Load();
  EXPECT_TRUE(QFile::exists(IniPath()));
  EXPECT_EQ(ReadFile("Vantoric.ini"), QByteArray());
  EXPECT_EQ(s.Board.ModuleWidth, 6);
  EXPECT_EQ(s.Board.ModuleHeight, 2);
  EXPECT_EQ(s.Board.ProgramType, 2);
  EXPECT_EQ(s.Link.BaudRate1, 6);
  EXPECT_EQ(s.SignList.ShowControler, "KELM");
  EXPECT_EQ(s.ShowTitleLeft, "Vantoric");
  EXPECT_EQ(s.ReceiveData, 1);
  EXPECT_EQ(s.LogLife, 3);
  EXPECT_FALSE(s.LogAutoSave);
  EXPECT_EQ(s.LogFileCnt, 1);
  EXPECT_EQ(s.OldLogDate, "20240514");
  EXPECT_EQ(s.Upload.DataTimes[0], "20240514090307");
  EXPECT_EQ(s.Upload.DataTimes[9], "20240514090307");
  EXPECT_TRUE(s.Link.FlagPacketLogView);
  EXPECT_EQ(s.TextYPos[5], 80);
  EXPECT_EQ(s.Transfer.FontIndex[2], 6);
  EXPECT_EQ(s.Transfer.FontNames[0][1], QString::fromUtf8("바탕체"));
  EXPECT_EQ(s.Brightness.Bright[1], 100);
  EXPECT_EQ(s.Brightness.btTime[2], "18");
  EXPECT_TRUE(s.AutoChecked[6]);
  EXPECT_EQ(s.DivPort[3], "COM1");
  EXPECT_EQ(s.MessageCount, 10);
  EXPECT_EQ(s.LanguageName, "english");
  EXPECT_EQ(s.KELMType, 1);
  // This is the value with no VerInfo2 key at all; a key whose text holds no version gives 6.5
  // instead, as the firmware test below expects.
  EXPECT_FLOAT_EQ(s.Reported.FirmwareVersion_, 6.0f);
  EXPECT_EQ(s.Reported.BoardReportedDepth, 2);
}

// A new install starts with the machine's first serial port, not "COM1", which names none on
// Linux; a stored name stays as stored, a "COM3" from Windows too.
TEST_F(MainSettingsTest, TheSerialPortOfANewInstallIsTheMachinesFirst) {
  TSettingsContext context = Context();
  int lookUps = 0;
  // The counter runs over both loads. The first fills PortUse1 and DivPort[0] from a single call;
  // the second, whose file stores PortUse1, makes none, so the total stays 1.
  context.firstSerialPort = [&lookUps] {
    ++lookUps;
    return QStringLiteral("/dev/ttyUSB0");
  };
  TMainSettings fresh;
  LoadMainSettings(IniPath(), context, fresh);
  EXPECT_EQ(fresh.Link.PortUse1, "/dev/ttyUSB0");
  EXPECT_EQ(fresh.DivPort[0], "/dev/ttyUSB0");
  WriteFile("Vantoric.ini", "[Main]\r\nPortUse1=COM3\r\n");
  TMainSettings stored;
  LoadMainSettings(IniPath(), context, stored);
  EXPECT_EQ(stored.Link.PortUse1, "COM3");
  EXPECT_EQ(lookUps, 1) << "a stored port needs no look-up of the machine's ports";
}

TEST_F(MainSettingsTest, PathKeysAreRebuiltInTheirProgramFolders) {
  // Only the file name of a stored path counts. "C:list.ssf" has a drive but no backslash, so
  // cutting at separators alone would leave the drive in the name.
  const TMainSettings s = Load("[Main]\r\nLastSchName=D:\\old\\Show.pla\r\nLastMultiFile=C:list.ssf\r\n");
  EXPECT_EQ(s.Schedule.ScheduleFilePath, folder_ + "/Data/Playlist/Show.pla");
  EXPECT_EQ(s.SignList.SignFilePath, folder_ + "/Sys/list.ssf");
  // The keys from here on are not in the file: each gets its default name in its own folder, or
  // the bare folder where it has no default name.
  EXPECT_EQ(s.LastMenuPathFile, folder_ + "/Sys/Default.msf");
  EXPECT_EQ(s.Schedule.BackgroundListPath, folder_ + "/Data/Playlist/BlockImg.bgp");
  EXPECT_EQ(s.Transfer.FontFileNames[0][0], folder_ + "/Sys/Font/QKZ-ENG08x16-Gothic.fnt");
  EXPECT_EQ(s.Transfer.FontFileNames[1][0], folder_ + "/Sys/Font/");  // no default: the folder itself
  EXPECT_EQ(s.LastPathServerFile, folder_ + "/Sys/");
  EXPECT_EQ(s.Upload.DataFile, folder_ + "/Sys/text.dat");

  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  // The save writes the rebuilt path, so the old D: folder is gone from the file after one load
  // and save.
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Main", "LastSchName"), folder_ + "/Data/Playlist/Show.pla");
}

// The accessor returns int, so fields of different widths, signed bytes and a bool can share one
// table.
struct TIntegerCase {
  const char* line;
  std::function<int(const TMainSettings&)> field;
  int expected;
};

TEST_F(MainSettingsTest, IntegerKindsKeepTheirBitsAndBadNumbersTakeTheDefault) {
  // A number too wide for its field keeps its low bits: 260 - 256 = 4, 200 - 256 = -56 in a signed
  // byte, 300 - 256 = 44, and 65537 - 65536 = 1 in 16 bits. Hex is read as 0x1F (31) or $10 (16),
  // while "12abc" and an empty value give the default 6. For MessageCount the key in Main wins
  // over SvrMsgMaxCnt in USER, and without either it is 10.
  const TIntegerCase cases[] = {
      {"[USER]\r\nImageSendingBlockCount=260", [](const TMainSettings& s) { return s.Link.ImageSendingBlockCount; }, 4},
      {"[Main]\r\nBaudRate1=200", [](const TMainSettings& s) { return s.Link.BaudRate1; }, -56},
      {"[Main]\r\nComKind=300", [](const TMainSettings& s) { return s.Link.ComKind; }, 44},
      {"[Time]\r\nStartTime.Hour=65537", [](const TMainSettings& s) { return s.Power.StartTime.Hour; }, 1},
      {"[Main]\r\nModuleWidth=0x1F", [](const TMainSettings& s) { return s.Board.ModuleWidth; }, 31},
      {"[Main]\r\nModuleWidth=$10", [](const TMainSettings& s) { return s.Board.ModuleWidth; }, 16},
      {"[Main]\r\nModuleWidth=12abc", [](const TMainSettings& s) { return s.Board.ModuleWidth; }, 6},
      {"[Main]\r\nModuleWidth=", [](const TMainSettings& s) { return s.Board.ModuleWidth; }, 6},
      {"[Main]\r\nLogAutoSave=2", [](const TMainSettings& s) { return s.LogAutoSave ? 1 : 0; }, 1},
      {"[Main]\r\nKELMType=0", [](const TMainSettings& s) { return s.KELMType; }, 1},
      {"[USER]\r\nSvrMsgMaxCnt=7", [](const TMainSettings& s) { return s.MessageCount; }, 7},
      {"[USER]\r\nMessageCount=99", [](const TMainSettings& s) { return s.MessageCount; }, 10},  // USER copy ignored
      {"[USER]\r\nSvrMsgMaxCnt=7\r\n[Main]\r\nMessageCount=3", [](const TMainSettings& s) { return s.MessageCount; }, 3},
      {"[USER]\r\nMessageDirection=2", [](const TMainSettings& s) { return s.Board.MessageDirection; }, 2},
  };
  for (const TIntegerCase& c : cases) {
    const TMainSettings s = Load(c.line);
    EXPECT_EQ(c.field(s), c.expected) << c.line;
  }
}

// A colour order outside the six (0 RGB to 5 BGR) is refused at load: RGB is used and the key is
// named for the log, after a board size refused beside it. The load writes nothing, so the file
// keeps what it held. A text that is no number takes the default, as for every key, unnamed.
TEST_F(MainSettingsTest, AColourOrderOutsideTheListTakesTheDefaultAndIsNamed) {
  TTestServices services;
  // The range check must come before any narrowing: 256 cut to a byte would be 0, a valid order,
  // and would pass unnamed. The message carries the number as it was stored.
  const struct {
    const char* stored;
    int expected;
    QStringList named;
  } cases[] = {
      {"0", 0, {}},
      {"5", 5, {}},
      {"6", 0, {"ColorOder=6 is out of range (0 to 5); 0 is used"}},
      {"9", 0, {"ColorOder=9 is out of range (0 to 5); 0 is used"}},
      {"-1", 0, {"ColorOder=-1 is out of range (0 to 5); 0 is used"}},
      {"256", 0, {"ColorOder=256 is out of range (0 to 5); 0 is used"}},
      {"abc", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // ModuleWidth=0 stands in each file so that there is a board refusal too, which lets the
    // comparison below check the order of the two lines as well as their text.
    const QByteArray file = QByteArray("[Main]\r\nModuleWidth=0\r\nColorOder=") + c.stored + "\r\n";
    WriteFile("Vantoric.ini", file);
    TMainSettings s;
    const TSettingsRefusals refusals = LoadMainSettings(IniPath(), Context(), s);
    EXPECT_EQ(s.ColorOder, c.expected);
    EXPECT_EQ(SettingsRefusalLines(services, refusals),
              QStringList{"ModuleWidth=0 is out of range (1 to 240 modules); 6 is used"} + c.named);
    EXPECT_EQ(ReadFile("Vantoric.ini"), file);
  }
}

TEST_F(MainSettingsTest, SaveWritesTheFieldKinds) {
  // The three values do not fit their fields as written, so the file must afterwards hold what the
  // fields kept: 260 becomes "4", 200 becomes "-56" and the flag 2 becomes "1".
  TMainSettings s = Load("[USER]\r\nImageSendingBlockCount=260\r\n[Main]\r\nBaudRate1=200\r\nLogAutoSave=2\r\n");
  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadRaw("USER", "ImageSendingBlockCount"), "4");
  EXPECT_EQ(ini.ReadRaw("Main", "BaudRate1"), "-56");
  EXPECT_EQ(ini.ReadRaw("Main", "LogAutoSave"), "1");
  // MessageCount is written under USER, although the load takes it from Main and ignores the USER
  // copy.
  EXPECT_EQ(ini.ReadRaw("USER", "MessageCount"), "10");
  EXPECT_FALSE(ini.ValueExists("Main", "MessageCount"));
  EXPECT_EQ(ini.ReadRaw("Main", "KELMType"), "1");
}

TEST_F(MainSettingsTest, FirmwareVersionComesFromVerInfo2WithFallback) {
  // The version is found wherever V06.24 stands in the text: after other words here, after a
  // single blank in the next line.
  EXPECT_FLOAT_EQ(Load("[Main]\r\nVerInfo2=-003 ML V06.24 2020").Reported.FirmwareVersion_, 6.24f);
  EXPECT_FLOAT_EQ(Load("[Main]\r\nVerInfo2= V06.24").Reported.FirmwareVersion_, 6.24f);
  EXPECT_FLOAT_EQ(Load("[Main]\r\nVerInfo2=abc").Reported.FirmwareVersion_, 6.5f);
}

TEST_F(MainSettingsTest, LanguageFollowsTheSystemUnlessLangNamesOne) {
  struct TCase {
    const char* locale;
    const char* name;
    int charset;
  } cases[] = {{"ko_KR", "korea", 129}, {"ja_JP", "japan", 128}, {"zh_CN", "china", 134},
               {"zh_TW", "china", 134}, {"de_DE", "english", 1},  {"en_US", "english", 1}};
  // Both Chinese locales share one name and charset, and a locale without a language of its own,
  // such as de_DE, ends up as english with charset 1.
  for (const TCase& c : cases) {
    const TSystemLanguage l = SystemLanguageFromLocale(QLocale(c.locale));
    EXPECT_EQ(l.name, c.name) << c.locale;
    EXPECT_EQ(l.charset, c.charset) << c.locale;
  }
  WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\n");
  TMainSettings s;
  LoadMainSettings(IniPath(), Context("korea", 129), s);
  EXPECT_EQ(s.LanguageName, "english");
  EXPECT_EQ(s.GridFontCharset, 129);  // Lang replaces the name only
  // The file has to go first, or its Lang key would decide again and the system language would not
  // show.
  QFile::remove(IniPath());
  TMainSettings fresh;
  LoadMainSettings(IniPath(), Context("korea", 129), fresh);
  EXPECT_EQ(fresh.LanguageName, "korea");
}

TEST_F(MainSettingsTest, FirstSaveListsSectionsAndKeysInTableOrder) {
  // Starting without a file matters: the order found afterwards is then the one the save chose,
  // not one taken over from existing text.
  const TMainSettings s = Load();
  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadSections(), QStringList({"USER", "Main", "D-Day", "Time", "Bright"}));
  // The expected list is built from the key table itself, so a key added there needs no change
  // here; keys marked as not written are left out.
  QStringList expectedMain;
  for (const TSettingsKeyName& k : MainSettingsKeyNames())
    if (k.section == "Main" && k.written) expectedMain << k.key;
  EXPECT_EQ(ini.ReadSection("Main"), expectedMain);
  EXPECT_EQ(ini.ReadSection("USER").first(), "AutoDelayTime");
  const QStringList user = ini.ReadSection("USER");
  // A missing MessageCount cannot pass by chance: indexOf gives -1, and -1 + 1 = 0 is the place of
  // AutoDelayTime.
  EXPECT_EQ(user.indexOf("MessageCount") + 1, user.indexOf("MessageDirection"));
  for (const char* unwritten : {"DSP_PORT", "LastTotSchName", "SendInforImage", "HomePage", "Email", "SvrCommReset", "Restart"})
    EXPECT_FALSE(ini.ValueExists("Main", unwritten)) << unwritten;
}

TEST_F(MainSettingsTest, UnknownKeysAndOtherSectionsSurviveASave) {
  WriteFile("Vantoric.ini", "[TimeSet]\r\nInfoKind=3\r\n[Main]\r\nModuleWidth=8\r\nMyOwnKey=keep me\r\n; a comment\r\n");
  TMainSettings s = Load(QByteArray());
  s.Board.ModuleWidth = 12;
  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadRaw("TimeSet", "InfoKind"), "3");
  EXPECT_EQ(ini.ReadRaw("Main", "MyOwnKey"), "keep me");
  EXPECT_EQ(ini.ReadRaw("Main", "ModuleWidth"), "12");
  // A comment line is no key, so the bytes of the file are searched instead of asking TIniFile.
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("; a comment"));
}

TEST_F(MainSettingsTest, EveryReadAndWrittenKeyComesBackFromASave) {
  TMainSettings s = Load();
  s.Board.ModuleWidth = 40;
  s.Board.MessageDirection = 2;
  s.Link.IPAddress = "10.1.2.3";
  s.Transfer.FontNames[3][2] = QString::fromUtf8("굴림");
  // 0xAB is 171, above the range of a signed byte; read back as signed it would be -85 and the
  // comparison would fail.
  s.Mac.MacValue[5] = 0xAB;
  s.Power.EndTime.Minute = 59;
  // An emptied text has to be written as a key without a value. If the key were left out, the next
  // load would put the default time back. Number keys differ: there an empty value means the
  // default.
  s.Brightness.btTime[0] = "";
  s.Link.FlagVersionCheck = true;
  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  // A second struct is loaded, so the values compared can come only from the file.
  TMainSettings back;
  LoadMainSettings(IniPath(), Context(), back);
  EXPECT_EQ(back.Board.ModuleWidth, 40);
  EXPECT_EQ(back.Board.MessageDirection, 2);
  EXPECT_EQ(back.Link.IPAddress, "10.1.2.3");
  EXPECT_EQ(back.Transfer.FontNames[3][2], QString::fromUtf8("굴림"));
  EXPECT_EQ(back.Mac.MacValue[5], 0xAB);
  EXPECT_EQ(back.Power.EndTime.Minute, 59);
  EXPECT_EQ(back.Brightness.btTime[0], "");  // present but empty stays empty
  EXPECT_TRUE(back.Link.FlagVersionCheck);
}

TEST_F(MainSettingsTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=8\r\n");
  TMainSettings s = Load(QByteArray());
  s.Board.ModuleWidth = 9;
  // A folder in the file's place cannot be replaced by a file.
  const QString blocked = PathOf("Blocked.ini");
  // The inner folder keeps Blocked.ini from being an empty folder, which could simply be removed
  // to make room for the file.
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  EXPECT_FALSE(SaveMainSettings(blocked, s));
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  // The same settings are saved again at the usual path: a failed save must not spoil the struct
  // or later saves.
  ASSERT_TRUE(SaveMainSettings(IniPath(), s));
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("ModuleWidth=9"));
}

// A start and exit on a nearly full disk: saving the settings fails and says so, and the
// 4848-byte file keeps every byte (it used to be left empty).
TEST(MainSettingsFullDiskTest, ASaveOnAFullDiskKeepsTheSettingsFile) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  const QString path = child.folder + "/Vantoric.ini";
  QByteArray before = "[Main]\r\nLang=english\r\nModuleWidth=7\r\n[Notes]\r\n";
  // The text starts with 46 bytes and grows by lines of 21 to 23 bytes until it reaches 4818. It
  // stops at 4835, after which the next line adds 11 x's and a line end to make exactly 4848. The
  // 30 bytes held back exceed the longest line, so the padding length cannot turn negative.
  for (int i = 0; before.size() < 4848 - 30; ++i) before += "Note" + QByteArray::number(i) + "=kept as it is\r\n";
  before += QByteArray(4848 - 2 - before.size(), 'x') + "\r\n";
  ASSERT_EQ(before.size(), 4848);
  {
    // The inner scope closes the file, which flushes its buffer, before the disk is filled;
    // otherwise the last bytes might find no room.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(before), before.size());
  }
  ASSERT_TRUE(FillFileSystem(child.folder));
  TMainSettings s;
  LoadMainSettings(path, {child.folder + "/", QDateTime::currentDateTime(), {"english", 1}}, s);
  // The 7 shows that the load did read the file on the full disk, so the failure below belongs to
  // the save alone.
  EXPECT_EQ(s.Board.ModuleWidth, 7);
  s.Board.ModuleWidth = 9;
  EXPECT_FALSE(SaveMainSettings(path, s));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

}  // namespace
