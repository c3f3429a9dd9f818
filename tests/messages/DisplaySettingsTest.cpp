#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

#include "messages/DisplaySettings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "support/Faults.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"

namespace {

class DisplaySettingsTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    files_ = {PathOf("Vantoric.ini"), PathOf("Sys")};
    WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\n");
  }
  std::vector<TSideFileProblem> Load(TDisplaySettings& s) const { return LoadDisplaySettings(files_, s); }
  qint64 SizeOf(const QString& relative) const { return QFileInfo(PathOf(relative)).size(); }
  platform::TIniFile Ini() const { return platform::TIniFile(PathOf("Vantoric.ini")); }

  TDisplaySettingsFiles files_;
};

TEST_F(DisplaySettingsTest, WithoutSideFilesEveryGroupHasItsDefaults) {
  TDisplaySettings s;
  EXPECT_TRUE(Load(s).empty());
  for (const TInfoSet& set : s.TimeSet.InfoSets)
    for (const TInfoLine& line : set.Lines) {
      EXPECT_TRUE(line.Enabled);
      EXPECT_EQ(line.Font, 2);
      for (const TInfoField& f : line.Fields) EXPECT_EQ(f.Color, 1);
    }
  EXPECT_EQ(s.MeasureInfos[0].Selected, 1);
  EXPECT_EQ(s.MeasureInfos[1].Selected, 0);
  for (int i = 0; i < 8; ++i) {
    const TMeasureLine& first = s.MeasureInfos[static_cast<size_t>(i)].Lines[0];
    EXPECT_EQ(first.FontSize, i < 5 ? 1 : 0) << i;
    EXPECT_EQ(first.X, i < 5 ? 6 : 0) << i;
    EXPECT_EQ(first.Data, i < 5 ? "1234567890" : "") << i;
  }
  EXPECT_EQ(s.EntInfo.TabKind, 1);
  EXPECT_EQ(s.EntInfo.FrameLREffect, 6);
  EXPECT_EQ(s.EntInfo.EntUserFont, "e000e001e002e003");
  const TConsoleMessages& m = s.Protocol.ConsoleMessages;
  EXPECT_EQ(m[0][2].Data, QString::fromUtf8("긴급문구03"));
  EXPECT_EQ(m[1][0].Data, QString::fromUtf8("일반문구01-01"));
  EXPECT_EQ(m[50][2].Data, QString::fromUtf8("일반문구50-03"));
  EXPECT_EQ(m[7][1].EntDirect, QString::fromUtf8("방향 없음"));
  EXPECT_EQ(m[7][1].Speed, "20");
  for (const QString& a : s.DirectIPAddress) EXPECT_TRUE(a.isEmpty());
}

TEST_F(DisplaySettingsTest, EachKindWritesItsGroupAndFileOfExactSize) {
  struct {
    quint8 kind;
    const char* file;  // nullptr: no side file
    qint64 size;
    const char* section;  // nullptr: no INI keys
  } cases[] = {{dkProtocol, "Sys/ProtocolData.dat", 249390, "ProtocolInfo"},
               {dkTimeSet, "Sys/TimeSetData.dat", 276, "TimeSet"},
               {dkMsgInfo, "Sys/MsgInforData.dat", 136, "MsgInfo"},
               {dkEntInfo, nullptr, 0, "EntInfo"},
               {dkDirectIp, "Sys/DirectIPData.dat", 1000, nullptr},
               {9, "Sys/ProtocolData.dat", 249390, "ProtocolInfo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    for (const char* f : {"Sys/ProtocolData.dat", "Sys/TimeSetData.dat", "Sys/MsgInforData.dat", "Sys/DirectIPData.dat"})
      QFile::remove(PathOf(f));
    WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\n");
    TDisplaySettings s;
    Load(s);
    ASSERT_TRUE(SaveDisplaySettings(files_, s, c.kind));
    int sideFiles = 0;
    for (const char* f : {"Sys/ProtocolData.dat", "Sys/TimeSetData.dat", "Sys/MsgInforData.dat", "Sys/DirectIPData.dat"})
      sideFiles += QFileInfo::exists(PathOf(f)) ? 1 : 0;
    EXPECT_EQ(sideFiles, c.file ? 1 : 0);
    if (c.file) {
      EXPECT_EQ(SizeOf(c.file), c.size);
    }
    const QStringList sections = Ini().ReadSections();
    EXPECT_EQ(sections.size(), c.section ? 2 : 1) << sections.join(",").toStdString();
    if (c.section) {
      EXPECT_TRUE(Ini().SectionExists(c.section));
    }
  }
}

TEST_F(DisplaySettingsTest, TimeSetImageHasTheValuesAtTheirOffsets) {
  std::array<TInfoSet, 3> sets{};
  sets[1].InforType = 3;
  sets[2].AnalogYPos = 1;
  sets[2].Lines[3].Enabled = true;
  sets[1].Lines[2].Font = 4;
  sets[0].Lines[1].XPos = 300;  // only its low byte is kept
  sets[2].Lines[3].Fields[5].Code = 17;
  sets[1].Lines[0].Fields[2].Color = 7;
  sets[0].Lines[3].Fields[4].Count = 10;
  const QByteArray image = TimeSetImage(sets);
  ASSERT_EQ(image.size(), kTimeSetDataSize);
  EXPECT_EQ(image[1], 3);
  EXPECT_EQ(image[9 + 2], 1);
  EXPECT_EQ(image[12 + 8 + 3], 1);
  EXPECT_EQ(image[24 + 4 + 2], 4);
  EXPECT_EQ(static_cast<quint8>(image[36 + 1]), 300 & 0xFF);
  EXPECT_EQ(image[60 + 48 + 18 + 5], 17);
  EXPECT_EQ(image[132 + 24 + 2], 7);
  EXPECT_EQ(image[204 + 18 + 4], 10);
  std::array<TInfoSet, 3> back{};
  UnpackTimeSetImage(image, back);
  EXPECT_EQ(TimeSetImage(back), image);
}

TEST_F(DisplaySettingsTest, ProtocolImageTextsAreCutToTheirFieldsAndComeBack) {
  TConsoleMessages m{};
  m[0][0].EntEffect = QString(20, 'E');           // fills its field, no terminator
  m[50][2].Data = QString(600, 'x');              // longer than 500 bytes
  m[3][1].Speed = "20  \r\n";                     // trailing blanks and line ends go
  m[3][1].DispControl = 0x81;
  m[3][1].AssistEffect = 5;
  m[2][0].Data = QString::fromUtf8("한글") + QString(498, 'a');  // a character that would be split
  const QByteArray image = ProtocolImage(m);
  ASSERT_EQ(image.size(), kProtocolDataSize);
  const int n = 3 * 3 + 1;
  EXPECT_EQ(static_cast<quint8>(image[n]), 0x81);
  EXPECT_EQ(image[19737 + n], 5);
  EXPECT_EQ(image.mid(612, 20), QByteArray(20, 'E'));
  EXPECT_EQ(image[612 + 20], '\0');
  EXPECT_EQ(image.mid(12852 + 20 * n, 3), QByteArray("20\0", 3));
  EXPECT_EQ(image.mid(172890 + 500 * 152, 500), QByteArray(500, 'x'));

  TConsoleMessages back{};
  UnpackProtocolImage(image, back);
  EXPECT_EQ(back[0][0].EntEffect, QString(20, 'E'));
  EXPECT_EQ(back[50][2].Data, QString(500, 'x'));
  EXPECT_EQ(back[3][1].Speed, "20");
  // 4 bytes of Hangul and 496 letters fit; the last double-byte character is never split.
  EXPECT_EQ(back[2][0].Data, QString::fromUtf8("한글") + QString(496, 'a'));
}

TEST_F(DisplaySettingsTest, GroupsSurviveASaveAndALoad) {
  TDisplaySettings s;
  Load(s);
  s.TimeSet.TimeType = 2;
  s.TimeSet.AnalogFileName = "clock.bmp";
  s.TimeSet.InfoSets[2].Lines[1].Fields[3].Code = 9;
  s.MeasureInfos[6].Selected = 1;
  s.MeasureInfos[6].Lines[2] = {1, 7, 3, 2, "temp  "};
  s.EntInfo.EntData = "urgent   ";
  s.EntInfo.Block2 = true;
  s.EntInfo.FrameSpeed2 = "40";
  s.Protocol.PageNo2 = 49;
  s.Protocol.ConsoleMessages[49][1].Data = QString::fromUtf8("안내 문구");
  s.DirectIPAddress[0] = "192.168.0.23";
  s.DirectIPAddress[2] = " board.example ";
  for (quint8 kind : {dkProtocol, dkTimeSet, dkMsgInfo, dkEntInfo, dkDirectIp}) ASSERT_TRUE(SaveDisplaySettings(files_, s, kind));

  TDisplaySettings back;
  EXPECT_TRUE(Load(back).empty());
  EXPECT_EQ(back.TimeSet.TimeType, 2);
  EXPECT_EQ(back.TimeSet.AnalogFileName, "clock.bmp");
  EXPECT_EQ(back.TimeSet.InfoSets[2].Lines[1].Fields[3].Code, 9);
  EXPECT_EQ(back.MeasureInfos[6].Selected, 1);
  EXPECT_EQ(back.MeasureInfos[6].Lines[2].X, 7);
  EXPECT_EQ(back.MeasureInfos[6].Lines[2].Color, 2);
  // Measurement texts are written with their blanks, console texts without them.
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("MI7Data3=temp  \r\n"));
  EXPECT_TRUE(ReadFile("Vantoric.ini").contains("EntData=urgent\r\n"));
  EXPECT_EQ(back.EntInfo.Block2, true);
  EXPECT_EQ(back.EntInfo.FrameSpeed2, "40");
  EXPECT_EQ(back.Protocol.PageNo2, 49);
  EXPECT_EQ(back.Protocol.ConsoleMessages[49][1].Data, QString::fromUtf8("안내 문구"));
  EXPECT_EQ(back.Protocol.ConsoleMessages[0][0].Data, QString::fromUtf8("긴급문구01"));
  EXPECT_EQ(back.DirectIPAddress[0], "192.168.0.23");
  EXPECT_EQ(back.DirectIPAddress[2], " board.example ");  // kept whole
  EXPECT_EQ(back.DirectIPAddress[3], "");
  EXPECT_EQ(ReadFile("Sys/DirectIPData.dat").mid(300, 700), QByteArray(700, '\0'));
}

// The groups with keys in the settings file and a side file, each with a change to both.
struct TGroupCase {
  quint8 kind;
  const char* file;
  std::function<void(TDisplaySettings&)> change;
};
const TGroupCase kTwoFileGroups[] = {
    {dkTimeSet, "Sys/TimeSetData.dat",
     [](TDisplaySettings& s) {
       s.TimeSet.TimeType = 2;
       s.TimeSet.InfoSets[1].Lines[0].Font = 4;
     }},
    {dkMsgInfo, "Sys/MsgInforData.dat",
     [](TDisplaySettings& s) {
       s.MeasureInfos[2].Lines[1].Data = "new text";
       s.MeasureInfos[2].Lines[1].X = 9;
     }},
    {dkProtocol, "Sys/ProtocolData.dat",
     [](TDisplaySettings& s) {
       s.Protocol.PageNo2 = 7;
       s.Protocol.ConsoleMessages[3][1].Data = QString::fromUtf8("바뀐 문구");
     }},
};

// What a group's two files hold.
struct TGroupFiles {
  QByteArray ini, side;
  bool operator==(const TGroupFiles&) const = default;
};

// A group is saved whole or not at all: with every call of the writer failed in turn, a save
// that reports a failure leaves the settings file and the side file as they were, and leaves
// nothing of its own beside them.
TEST_F(DisplaySettingsTest, AGroupIsSavedWholeOrNotAtAll) {
  for (const TGroupCase& c : kTwoFileGroups) {
    SCOPED_TRACE(c.file);
    TDisplaySettings s;
    Load(s);
    ASSERT_TRUE(SaveDisplaySettings(files_, s, c.kind));
    const TGroupFiles before{ReadFile("Vantoric.ini"), ReadFile(c.file)};
    c.change(s);
    auto restore = [&] {
      WriteFile("Vantoric.ini", before.ini);
      WriteFile(c.file, before.side);
    };
    auto now = [&] { return TGroupFiles{ReadFile("Vantoric.ini"), ReadFile(c.file)}; };
    int calls = 0;
    TGroupFiles after;
    {
      TInjectedWriteFailure count(TInjectedWriteFailure::TNthCall{0});
      ASSERT_TRUE(SaveDisplaySettings(files_, s, c.kind));
      calls = TInjectedWriteFailure::CallsMade();
      after = now();
    }
    ASSERT_NE(after.ini, before.ini);
    ASSERT_NE(after.side, before.side);
    ASSERT_GE(calls, 8);  // both files written, flushed, closed and put in place
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE(n);
      restore();
      bool saved = true;
      {
        TInjectedWriteFailure fail(TInjectedWriteFailure::TNthCall{n});
        saved = SaveDisplaySettings(files_, s, c.kind);
      }
      EXPECT_FALSE(saved) << "a failed call of the writer was not reported";
      EXPECT_TRUE(now() == before) << "a failed save changed a file of the group";
      EXPECT_EQ(QDir(PathOf("Sys")).entryList(QDir::Files).size(), 1) << QDir(PathOf("Sys")).entryList().join(",").toStdString();
      EXPECT_EQ(QDir(PathOf("")).entryList(QDir::Files).size(), 1) << QDir(PathOf("")).entryList().join(",").toStdString();
    }
    // The writer's own failures of a kind, each from the first call of its kind on.
    using TCall = TInjectedWriteFailure::TCall;
    const long long sideBytes = before.side.size();
    for (const auto& [call, bytes] : {std::pair{TCall::Write, 0LL}, std::pair{TCall::Write, 10LL},
                                      std::pair{TCall::Write, sideBytes}, std::pair{TCall::Write, sideBytes + 10},
                                      std::pair{TCall::Fsync, 0LL}, std::pair{TCall::Close, 0LL},
                                      std::pair{TCall::Rename, 0LL}}) {
      SCOPED_TRACE(static_cast<int>(call) * 1000000 + bytes);
      restore();
      bool saved = true;
      {
        TInjectedWriteFailure fail(call, ENOSPC, bytes);
        saved = SaveDisplaySettings(files_, s, c.kind);
      }
      EXPECT_TRUE(saved ? now() == after : now() == before) << (saved ? "saved" : "failed");
    }
    QFile::remove(PathOf(c.file));
  }
}

// The same on a disk that is full: with room for a little more each time, a save either writes
// both files of the group or reports that it failed and leaves both as they were.
TEST_F(DisplaySettingsTest, AGroupOnAFullDiskIsSavedWholeOrNotAtAll) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(1024));
  const TDisplaySettingsFiles files{child.folder + "/Vantoric.ini", child.folder + "/Sys"};
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  };
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  };
  const QString filler = child.folder + "/filler";
  for (const TGroupCase& c : kTwoFileGroups) {
    SCOPED_TRACE(c.file);
    const QString side = child.folder + "/" + c.file;
    QFile::remove(side);
    write(files.iniPath, "[Main]\r\nLang=english\r\n");
    TDisplaySettings s;
    LoadDisplaySettings(files, s);
    ASSERT_TRUE(SaveDisplaySettings(files, s, c.kind));
    const TGroupFiles before{read(files.iniPath), read(side)};
    c.change(s);
    const qint64 sidePages = (before.side.size() + 4095) / 4096;
    int failures = 0, saves = 0;
    for (qint64 room = 0; room <= sidePages + 3; ++room) {
      SCOPED_TRACE(room);
      QFile::remove(filler);
      write(files.iniPath, before.ini);
      write(side, before.side);
      ASSERT_TRUE(FillFileSystem(child.folder));
      ASSERT_TRUE(QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - room * 4096)));
      const bool saved = SaveDisplaySettings(files, s, c.kind);
      (saved ? saves : failures) += 1;
      const TGroupFiles now{read(files.iniPath), read(side)};
      if (saved) {
        EXPECT_NE(now.ini, before.ini);
        EXPECT_NE(now.side, before.side);
      } else {
        EXPECT_TRUE(now == before) << "a failed save changed a file of the group";
      }
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(saves, 0);
    QFile::remove(filler);
    QFile::remove(side);
  }
}

// A whole side file whose bytes hold values no list of its window holds is damaged like a short
// one: named with the first such byte, its group's defaults shown, the file kept as it is by a
// save without a change. The values the windows do hold, "nothing chosen" (the low byte of -1)
// among them, load as they are.
TEST_F(DisplaySettingsTest, SideFileBytesOutsideTheirListsAreDamage) {
  TDisplaySettings defaults;
  Load(defaults);
  const QByteArray timeSet = TimeSetImage(defaults.TimeSet.InfoSets);
  const QByteArray msgInfor = MsgInforImage(defaults.MeasureInfos);
  const QByteArray protocol = ProtocolImage(defaults.Protocol.ConsoleMessages);
  auto with = [](QByteArray image, int at, int value) {
    image[at] = static_cast<char>(value);
    return image;
  };
  const int n = 3 * 4 + 2;  // normal page 3, section 2
  const struct {
    const char* name;
    const char* file;
    QByteArray bytes;
    int damagedAt;  // -1: sound
  } cases[] = {
      {"5,000 bytes 0xFF", "Sys/MsgInforData.dat", QByteArray(5000, '\xFF'), 0},
      {"selection flag 2", "Sys/MsgInforData.dat", with(msgInfor, 5, 2), 5},
      {"font size 3", "Sys/MsgInforData.dat", with(msgInfor, 8 + 4 * 2 + 1, 3), 8 + 4 * 2 + 1},
      {"x 100", "Sys/MsgInforData.dat", with(msgInfor, 40 + 4 * 7 + 3, 100), 40 + 4 * 7 + 3},
      {"y 120", "Sys/MsgInforData.dat", with(msgInfor, 72, 120), 72},
      {"colour 8", "Sys/MsgInforData.dat", with(msgInfor, 104 + 4 * 3, 8), 104 + 4 * 3},
      {"x 99, no font chosen", "Sys/MsgInforData.dat", with(with(msgInfor, 40, 99), 8, 0xFF), -1},
      {"all 0xFF", "Sys/TimeSetData.dat", QByteArray(kTimeSetDataSize, '\xFF'), 12},
      {"type 4", "Sys/TimeSetData.dat", with(timeSet, 2, 4), 2},
      {"analog clock 2", "Sys/TimeSetData.dat", with(timeSet, 3 + 1, 2), 4},
      {"line flag 7", "Sys/TimeSetData.dat", with(timeSet, 12 + 4 * 2 + 3, 7), 12 + 4 * 2 + 3},
      {"font 15", "Sys/TimeSetData.dat", with(timeSet, 24 + 5, 15), 24 + 5},
      {"field code 44", "Sys/TimeSetData.dat", with(timeSet, 60 + 24 * 1 + 6 * 2 + 3, 44), 60 + 24 + 12 + 3},
      {"colour 16", "Sys/TimeSetData.dat", with(timeSet, 132 + 71, 16), 132 + 71},
      {"count 11", "Sys/TimeSetData.dat", with(timeSet, 204, 11), 204},
      {"positions, font 14, code 43, nothing chosen", "Sys/TimeSetData.dat",
       with(with(with(with(with(timeSet, 36 + 3, 250), 6, 200), 24, 14), 60 + 71, 43), 204 + 5, 0xFF), -1},
      {"normal display control 2", "Sys/ProtocolData.dat", with(protocol, n, 2), n},
      {"emergency display control 100", "Sys/ProtocolData.dat", with(protocol, 1, 100), 1},
      {"emergency display control 0x80 + 100", "Sys/ProtocolData.dat", with(protocol, 2, 0x80 + 100), 2},
      {"display method 2", "Sys/ProtocolData.dat", with(protocol, 153 + n, 2), 153 + n},
      {"text code 2", "Sys/ProtocolData.dat", with(protocol, 306 + n, 2), 306 + n},
      {"font size 14", "Sys/ProtocolData.dat", with(protocol, 459 + n, 14), 459 + n},
      {"background image 11", "Sys/ProtocolData.dat", with(protocol, 19584 + n, 11), 19584 + n},
      {"assistant effect 1", "Sys/ProtocolData.dat", with(protocol, 19737 + n, 1), 19737 + n},
      {"a byte field and a text field: the first", "Sys/ProtocolData.dat",
       with(with(protocol, 19737 + n, 1), 612 + 20 * n, 7), 612 + 20 * n},
      {"repeat 0x80 + 99, font size 13 and none, positions 255", "Sys/ProtocolData.dat",
       with(with(with(with(with(protocol, 0, 0x80 + 99), 459, 13), 459 + n, 0xFF), 18972 + n, 255), 19431, 255), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.file, c.bytes);
    TDisplaySettings s;
    std::vector<TSideFileProblem> held = Load(s);
    if (c.damagedAt < 0) {
      EXPECT_TRUE(held.empty());
      QFile::remove(PathOf(c.file));
      continue;
    }
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].path, PathOf(c.file));
    EXPECT_EQ(held[0].damagedAt, c.damagedAt);
    EXPECT_FALSE(held[0].unreadable);
    // The defaults, none of the file's values.
    EXPECT_EQ(TimeSetImage(s.TimeSet.InfoSets), timeSet);
    EXPECT_EQ(MsgInforImage(s.MeasureInfos), msgInfor);
    EXPECT_EQ(ProtocolImage(s.Protocol.ConsoleMessages), protocol);
    for (quint8 kind : {dkTimeSet, dkMsgInfo, dkProtocol}) ASSERT_TRUE(SaveDisplaySettings(files_, s, kind, &held));
    EXPECT_EQ(ReadFile(c.file), c.bytes) << "a save without a change replaced the damaged file";
    QFile::remove(PathOf(c.file));
  }
}

TEST_F(DisplaySettingsTest, AShortSideFileGivesItsDefaultsAndIsReported) {
  struct {
    const char* file;
    int bytes;
  } cases[] = {{"Sys/TimeSetData.dat", 100}, {"Sys/MsgInforData.dat", 135}, {"Sys/ProtocolData.dat", 1000},
               {"Sys/DirectIPData.dat", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, QByteArray(c.bytes, '\x05'));
    TDisplaySettings s;
    s.DirectIPAddress[0] = "kept";
    const std::vector<TSideFileProblem> problems = Load(s);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].path.endsWith(QString(c.file).mid(4)));
    EXPECT_EQ(problems[0].size, c.bytes);
    EXPECT_FALSE(problems[0].unreadable);
    // Not zeros and not the file's bytes: the group's defaults.
    EXPECT_EQ(s.TimeSet.InfoSets[0].Lines[0].Font, 2);
    EXPECT_EQ(s.MeasureInfos[0].Selected, 1);
    EXPECT_EQ(s.Protocol.ConsoleMessages[0][0].DispControl, 1);
    EXPECT_EQ(s.DirectIPAddress[0], "kept");
    QFile::remove(PathOf(c.file));
  }
}

TEST_F(DisplaySettingsTest, AnUnreadableSideFileGivesItsDefaultsAndIsReported) {
  // Something is there under the file's name but it cannot be read as a file (a folder in its
  // place cannot be read by root either).
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys/TimeSetData.dat/blocked")));
  TDisplaySettings s;
  s.TimeSet.InfoSets[2].Lines[3].Font = 9;
  const std::vector<TSideFileProblem> problems = Load(s);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].unreadable);
  EXPECT_EQ(problems[0].path, PathOf("Sys/TimeSetData.dat"));
  EXPECT_EQ(s.TimeSet.InfoSets[2].Lines[3].Font, 2);
}

// A side file that is there but cannot be read (write permission only, as an unprivileged user)
// holds what nobody can see: the save of its group leaves it and says which file it is.
TEST_F(DisplaySettingsTest, ASideFileThatCannotBeReadIsNeverReplaced) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  const struct {
    quint8 kind;
    const char* file;
    int bytes;
  } cases[] = {{dkProtocol, "Sys/ProtocolData.dat", kProtocolDataSize}, {dkTimeSet, "Sys/TimeSetData.dat", kTimeSetDataSize},
               {dkMsgInfo, "Sys/MsgInforData.dat", kMsgInforDataSize}, {dkDirectIp, "Sys/DirectIPData.dat", 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray before(c.bytes, '7');
    WriteFile(c.file, before);
    QFile::setPermissions(PathOf(c.file), QFileDevice::WriteOwner);
    TDisplaySettings s;
    std::vector<TSideFileProblem> held = Load(s);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].unreadable);
    s.TimeSet.InfoSets[0].Lines[0].Font = 5;  // changed settings are not saved over it either
    s.MeasureInfos[0].Lines[0].X = 9;
    s.Protocol.ConsoleMessages[1][0].Data = "changed";
    s.DirectIPAddress[0] = "127.0.0.9";
    QString notReplaced;
    EXPECT_FALSE(SaveDisplaySettings(files_, s, c.kind, &held, &notReplaced));
    EXPECT_EQ(notReplaced, PathOf(c.file));
    EXPECT_FALSE(SaveDisplaySettings(files_, s, c.kind));
    QFile::setPermissions(PathOf(c.file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadFile(c.file), before);
    QFile::remove(PathOf(c.file));
  }
}

// A side file cut short or damaged gives its group's defaults; the file stays as it was while
// the group holds them, so closing a window without a change writes nothing over it, and the
// first changed save writes the group whole.
TEST_F(DisplaySettingsTest, AFileFoundDamagedStaysUntilItsSettingsChange) {
  QByteArray damagedTexts = ProtocolImage(TConsoleMessages{});
  damagedTexts.replace(172890 + 500 * 4, 6, QByteArray("ab\x01\x02" "cd", 6));  // a message text with control bytes
  const struct {
    quint8 kind;
    const char* file;
    QByteArray bytes;
    int damagedAt;
    std::function<void(TDisplaySettings&)> change;
    std::function<QByteArray(const TDisplaySettings&)> image;
  } cases[] = {
      {dkProtocol, "Sys/ProtocolData.dat", damagedTexts, 172890 + 500 * 4,
       [](TDisplaySettings& s) { s.Protocol.ConsoleMessages[2][1].Data = "new"; },
       [](const TDisplaySettings& s) { return ProtocolImage(s.Protocol.ConsoleMessages); }},
      {dkProtocol, "Sys/ProtocolData.dat", QByteArray(1000, 'a'), -1,
       [](TDisplaySettings& s) { s.Protocol.ConsoleMessages[0][0].Speed = "5"; },
       [](const TDisplaySettings& s) { return ProtocolImage(s.Protocol.ConsoleMessages); }},
      {dkTimeSet, "Sys/TimeSetData.dat", QByteArray(100, '\x01'), -1,
       [](TDisplaySettings& s) { s.TimeSet.InfoSets[1].Lines[2].Font = 4; },
       [](const TDisplaySettings& s) { return TimeSetImage(s.TimeSet.InfoSets); }},
      {dkMsgInfo, "Sys/MsgInforData.dat", QByteArray(135, '\x02'), -1,
       [](TDisplaySettings& s) { s.MeasureInfos[3].Lines[1].Y = 2; },
       [](const TDisplaySettings& s) { return MsgInforImage(s.MeasureInfos); }},
      {dkDirectIp, "Sys/DirectIPData.dat", QByteArray("127.0.0.1"), -1,
       [](TDisplaySettings& s) { s.DirectIPAddress[1] = "127.0.0.2"; },
       [](const TDisplaySettings& s) { return DirectIpImage(s.DirectIPAddress); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, c.bytes);
    TDisplaySettings s;
    std::vector<TSideFileProblem> held = Load(s);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].path, PathOf(c.file));
    EXPECT_EQ(held[0].damagedAt, c.damagedAt);
    EXPECT_FALSE(held[0].unreadable);
    EXPECT_EQ(s.Protocol.ConsoleMessages[1][0].Data, QString::fromUtf8("일반문구01-01"));  // the defaults, no garbage
    ASSERT_TRUE(SaveDisplaySettings(files_, s, c.kind, &held));
    EXPECT_EQ(ReadFile(c.file), c.bytes) << "a save without a change replaced the file";
    EXPECT_EQ(held.size(), 1u);
    c.change(s);
    ASSERT_TRUE(SaveDisplaySettings(files_, s, c.kind, &held));
    EXPECT_EQ(ReadFile(c.file), c.image(s));
    EXPECT_TRUE(held.empty());
    // The file is sound now: a later save writes whatever the group holds, the defaults too.
    TDisplaySettings defaults;
    SetDefaultInfoSets(defaults.TimeSet.InfoSets);
    SetDefaultMeasureInfos(defaults.MeasureInfos);
    SetDefaultConsoleMessages(defaults.Protocol.ConsoleMessages);
    ASSERT_TRUE(SaveDisplaySettings(files_, defaults, c.kind, &held));
    EXPECT_EQ(ReadFile(c.file), c.image(defaults));
    QFile::remove(PathOf(c.file));
  }
}

TEST_F(DisplaySettingsTest, AnUnreadableSettingsFileIsLeftAloneBySaves) {
  // Replacing a settings file that could not be read would keep only the display keys: every
  // group that has keys there writes nothing (its side file neither) and reports the failure.
  const QByteArray before = "[Main]\r\nLang=english\r\nModuleWidth=7\r\n";
  for (const bool asFolder : {true, false}) {
    SCOPED_TRACE(asFolder ? "a folder in its place" : "a file without read permission");
    QFile::remove(PathOf("Vantoric.ini"));
    QDir(PathOf("Vantoric.ini")).removeRecursively();
    if (asFolder) {
      ASSERT_TRUE(QDir().mkpath(PathOf("Vantoric.ini/blocked")));
    } else {
      WriteFile("Vantoric.ini", before);
      QFile::setPermissions(PathOf("Vantoric.ini"), QFileDevice::Permissions());
      if (QFile(PathOf("Vantoric.ini")).open(QIODevice::ReadOnly)) continue;  // root reads it all the same
    }
    TDisplaySettings s;
    for (quint8 kind : {dkProtocol, dkTimeSet, dkMsgInfo, dkEntInfo}) {
      SCOPED_TRACE(kind);
      EXPECT_FALSE(SaveDisplaySettings(files_, s, kind));
    }
    for (const char* f : {"Sys/ProtocolData.dat", "Sys/TimeSetData.dat", "Sys/MsgInforData.dat"})
      EXPECT_FALSE(QFileInfo::exists(PathOf(f))) << f;
    if (!asFolder) {
      QFile::setPermissions(PathOf("Vantoric.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      EXPECT_EQ(ReadFile("Vantoric.ini"), before);
    } else {
      EXPECT_TRUE(QFileInfo(PathOf("Vantoric.ini")).isDir());
    }
    // The direct addresses have no keys there: their side file is written all the same.
    EXPECT_TRUE(SaveDisplaySettings(files_, s, dkDirectIp));
    QFile::remove(PathOf("Sys/DirectIPData.dat"));
  }
}

// Whole images of random bytes (texts without terminators, bytes that are no code-page 949
// text, numbers no list holds): every group loads, packs again to its exact size, and no file is
// written by the load. The files whose fields are list choices or texts are told to be damaged
// and show their defaults; the direct addresses take any bytes.
TEST_F(DisplaySettingsTest, GarbageImagesLoadAndPackAgainWithoutTouchingTheFiles) {
  struct {
    const char* file;
    int bytes;
  } images[] = {{"Sys/TimeSetData.dat", kTimeSetDataSize}, {"Sys/MsgInforData.dat", kMsgInforDataSize},
                {"Sys/ProtocolData.dat", kProtocolDataSize}, {"Sys/DirectIPData.dat", kDirectIpDataSize}};
  TDisplaySettings defaults;
  Load(defaults);
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    for (const auto& image : images) WriteFile(image.file, RandomBytes(seed * 100 + image.bytes, image.bytes));
    TDisplaySettings s;
    const std::vector<TSideFileProblem> problems = Load(s);
    ASSERT_EQ(problems.size(), 3u);
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].path, PathOf(images[i].file));
      EXPECT_GE(problems[i].damagedAt, 0);
    }
    EXPECT_EQ(s.Protocol.ConsoleMessages[0][0].Data, QString::fromUtf8("긴급문구01"));
    EXPECT_EQ(TimeSetImage(s.TimeSet.InfoSets), TimeSetImage(defaults.TimeSet.InfoSets));
    EXPECT_EQ(MsgInforImage(s.MeasureInfos), MsgInforImage(defaults.MeasureInfos));
    EXPECT_EQ(ProtocolImage(s.Protocol.ConsoleMessages).size(), kProtocolDataSize);
    EXPECT_EQ(DirectIpImage(s.DirectIPAddress).size(), kDirectIpDataSize);
    for (const auto& image : images)
      EXPECT_EQ(ReadFile(image.file), RandomBytes(seed * 100 + image.bytes, image.bytes)) << image.file;
  }
}

TEST_F(DisplaySettingsTest, ALongerSideFileGivesItsFirstBytes) {
  std::array<TInfoSet, 3> sets{};
  sets[0].InforType = 2;
  WriteFile("Sys/TimeSetData.dat", TimeSetImage(sets) + QByteArray(50, '\x09'));
  TDisplaySettings s;
  EXPECT_TRUE(Load(s).empty());
  EXPECT_EQ(s.TimeSet.InfoSets[0].InforType, 2);
  EXPECT_FALSE(s.TimeSet.InfoSets[0].Lines[0].Enabled);
}

}  // namespace
