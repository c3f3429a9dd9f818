/*
 * Checks how the LAN search settings travel between an ini file and TLanSearchSettings. Each test
 * works on KELMNet.ini in the fixture's program folder and covers one state of that path: missing,
 * a readable file, or a folder in its place. Values are changed in the struct, written, then read
 * back both as raw keys and through ReadSettings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "lansearch/LanSearchSettings.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"

using namespace lansearch;

class LanSearchSettingsTest : public TProgramFolderTest {};

TEST_F(LanSearchSettingsTest, MissingFileIsCreatedEmptyAndGivesTheDefaults) {
  bool created = false;
  const TLanSearchSettings s = ReadSettings(PathOf("KELMNet.ini"), &created);
  EXPECT_TRUE(created);
  EXPECT_TRUE(QFile::exists(PathOf("KELMNet.ini")));
  EXPECT_TRUE(ReadFile("KELMNet.ini").isEmpty());
  EXPECT_EQ(s.DST_PORT, 5108);
  EXPECT_EQ(s.SRC_PORT, 5109);
  EXPECT_EQ(s.IPPort, 5000);
  EXPECT_EQ(s.ReplyPacket0_DelayTime, 3000);
  EXPECT_EQ(s.ReplyPacket1_DelayTime, 350);
  EXPECT_EQ(s.SvrCommOpenDly, 3000);
  EXPECT_FALSE(s.FlagReplyPacket);
  EXPECT_EQ(s.BroadcastAddress, "255.255.255.255");
}

TEST_F(LanSearchSettingsTest, WritesEveryKeyButTheDestinationPort) {
  // Both values differ from what a default would give, so the read must come from the file; 300 -
  // 256 leaves 44 in DirectIPCnt.
  WriteFile("KELMNet.ini", "[Main]\r\nDST_PORT=6000\r\nDirectIPCnt=300\r\n");
  TLanSearchSettings s = ReadSettings(PathOf("KELMNet.ini"));
  EXPECT_EQ(s.DST_PORT, 6000);
  EXPECT_EQ(s.DirectIPCnt, 44);  // a byte keeps the low eight bits
  s.DST_PORT = 7000;
  s.IPPort = 5123;
  s.CrcCheck = true;
  // Array slots count from 0 and ini keys from 1, so slot 9 is stored as DirectIPAddress10. The
  // Korean text must survive the round trip.
  s.DirectIPAddress[9] = QString::fromUtf8("전광판.example");
  ASSERT_TRUE(WriteSettings(PathOf("KELMNet.ini"), s));

  const platform::TIniFile ini(PathOf("KELMNet.ini"));
  // Still the 6000 from the file, although the struct held 7000 when it was written.
  EXPECT_EQ(ini.ReadInteger("Main", "DST_PORT", 0), 6000);
  for (const char* key : {"SRC_PORT", "IPPort", "FlagReplyPacket", "ReplyPacket0_DelayTime", "ReplyPacket1_DelayTime",
                          "SvrCommOpenDly", "KelmAddress", "CrcCheck", "FlagDlePacket", "DirectIPCnt", "DirectIPIndex",
                          "DirectIPAddress1", "DirectIPAddress10"})
    EXPECT_TRUE(ini.ValueExists("Main", key)) << key;
  EXPECT_EQ(ini.ReadRaw("Main", "CrcCheck"), "1");
  const TLanSearchSettings again = ReadSettings(PathOf("KELMNet.ini"));
  EXPECT_EQ(again.IPPort, 5123);
  EXPECT_EQ(again.DirectIPAddress[9], QString::fromUtf8("전광판.example"));
}

// A folder where the file should be cannot be read: the defaults come back, the reader says
// the file is unreadable, and a write leaves it alone.
TEST_F(LanSearchSettingsTest, AFileThatCannotBeReadIsNotRewritten) {
  ASSERT_TRUE(QDir().mkpath(PathOf("KELMNet.ini/blocked")));
  // Each flag starts at the opposite of its expected result, so a reader that leaves one unset
  // fails the test.
  bool created = true, unreadable = false;
  const TLanSearchSettings s = ReadSettings(PathOf("KELMNet.ini"), &created, &unreadable);
  EXPECT_FALSE(created);
  EXPECT_TRUE(unreadable);
  EXPECT_EQ(s.IPPort, 5000);
  EXPECT_FALSE(WriteSettings(PathOf("KELMNet.ini"), s));
  EXPECT_TRUE(QFileInfo(PathOf("KELMNet.ini/blocked")).isDir());
}
