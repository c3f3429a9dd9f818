#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/MenuSetup.h"
#include "platform/SafeFile.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"
#include "support/Faults.h"

namespace {

class MenuSetupTest : public TProgramFolderTest {
 protected:
  QString MenuPath() const { return PathOf("Sys/Default.msf"); }
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Sys"));
  }
};

TEST(MenuSetupBlockTest, DefaultsAreTheInstallationDefaults) {
  const QByteArray expected("\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x01\x01\x01\x01\x01"
                            "\x01\x03\x01\x00\x00\x01\x00\x01\x02\x01\x02\x01\x01\x00\x00",
                            31);
  const TMenuSetupBlock d = TMenuSetupBlock::Defaults();
  EXPECT_EQ(d.ToBytes(), expected);
  EXPECT_EQ(d.BgEffect, 0);
  EXPECT_EQ(d.ProtocolV5Icon, 0);
  EXPECT_EQ(d.PreviewTextZoom, 1);
  EXPECT_EQ(d.LinkMode, 0);
  EXPECT_EQ(d.SignListMode, 0);
}

TEST(MenuSetupBlockTest, EveryByteHasItsOwnField) {
  QByteArray bytes(31, '\0');
  for (int i = 0; i < 31; ++i) bytes[i] = static_cast<char>(i + 100);
  TMenuSetupBlock b;
  b.CopyFrom(bytes);
  EXPECT_EQ(b.PlaylistAdd, 100);
  EXPECT_EQ(b.InforCount, 117);
  EXPECT_EQ(b.PreviewContentsZoom, 126);
  EXPECT_EQ(b.LinkMode, 130);
  EXPECT_EQ(b.ToBytes(), bytes);
}

TEST_F(MenuSetupTest, ReadsWhatTheFileHoldsAndReplacesZeroZooms) {
  QByteArray twenty(20, '\x01');
  QByteArray forty(40, '\x03');
  struct {
    QByteArray file;
    bool exists;
    int zoom24, zoom25, zoom26, byte19, byte20, byte30;
  } cases[] = {
      {{}, false, 2, 1, 2, 0, 0, 0},           // defaults: byte 25 is 1
      {twenty, true, 2, 4, 2, 1, 0, 0},        // bytes beyond the file stay 0, zooms then set
      {QByteArray(10, '\x05'), true, 2, 4, 2, 0, 0, 0},
      {forty, true, 3, 3, 3, 3, 3, 3},         // only the first 31 bytes count
  };
  for (const auto& c : cases) {
    QFile::remove(MenuPath());
    if (c.exists) WriteFile("Sys/Default.msf", c.file);
    TMenuSetupBlock b;
    EXPECT_EQ(ReadMenuSetupFile(MenuPath(), b), c.exists ? TMenuSetupRead::Read : TMenuSetupRead::Missing);
    b.ReplaceZeroZooms();
    const QByteArray bytes = b.ToBytes();
    EXPECT_EQ(bytes[24], c.zoom24) << c.file.size();
    EXPECT_EQ(bytes[25], c.zoom25) << c.file.size();
    EXPECT_EQ(bytes[26], c.zoom26) << c.file.size();
    EXPECT_EQ(bytes[19], c.byte19) << c.file.size();
    EXPECT_EQ(bytes[20], c.byte20) << c.file.size();
    EXPECT_EQ(bytes[30], c.byte30) << c.file.size();
  }
}

// Any bytes read as the block's first 31 (a shorter file keeps the rest as it was) and the file
// stays as it was; a folder in the file's place is unreadable and leaves the block alone.
TEST_F(MenuSetupTest, GarbageFillsOnlyItsBytesAndIsNotWritten) {
  const QByteArray defaults = TMenuSetupBlock::Defaults().ToBytes();
  for (const TGarbageCase& c : GarbageInputs(defaults)) {
    WriteFile("Sys/Default.msf", c.Bytes);
    TMenuSetupBlock b = TMenuSetupBlock::Defaults();
    EXPECT_EQ(ReadMenuSetupFile(MenuPath(), b), TMenuSetupRead::Read) << c.Name.toStdString();
    const QByteArray head = c.Bytes.left(TMenuSetupBlock::kSize);
    EXPECT_EQ(b.ToBytes(), head + defaults.mid(head.size())) << c.Name.toStdString();
    EXPECT_EQ(ReadFile("Sys/Default.msf"), c.Bytes) << c.Name.toStdString();
  }
  QFile::remove(MenuPath());
  ASSERT_TRUE(QDir().mkpath(MenuPath()));
  TMenuSetupBlock b = TMenuSetupBlock::Defaults();
  b.LinkMode = 2;
  EXPECT_EQ(ReadMenuSetupFile(MenuPath(), b), TMenuSetupRead::Unreadable);
  EXPECT_EQ(b.LinkMode, 2);
}

TEST_F(MenuSetupTest, AZoomAboveFourIsKept) {
  QByteArray bytes = TMenuSetupBlock::Defaults().ToBytes();
  bytes[25] = 7;
  WriteFile("Sys/Default.msf", bytes);
  TMenuSetupBlock b;
  ReadMenuSetupFile(MenuPath(), b);
  b.ReplaceZeroZooms();
  EXPECT_EQ(b.PreviewTextZoom, 7);
}

TEST_F(MenuSetupTest, SaveKeepsTheOldFileAsBackupAndRoundTrips) {
  WriteFile("Sys/Default.msf", QByteArray(31, '\x01'));
  WriteFile("Sys/Default.~msf", "old backup");
  TMenuSetupBlock b = TMenuSetupBlock::Defaults();
  b.LinkMode = 2;
  b.SignListMode = 1;
  ASSERT_TRUE(WriteMenuSetupFile(MenuPath(), b));
  EXPECT_EQ(ReadFile("Sys/Default.~msf"), QByteArray(31, '\x01'));
  EXPECT_EQ(ReadFile("Sys/Default.msf").size(), 31);
  TMenuSetupBlock back;
  ReadMenuSetupFile(MenuPath(), back);
  EXPECT_EQ(back.ToBytes(), b.ToBytes());
  EXPECT_FALSE(QFile::exists(MenuPath() + ".new~"));
}

TEST_F(MenuSetupTest, AFailedSaveLeavesTheCurrentFile) {
  WriteFile("Sys/Default.msf", QByteArray(31, '\x01'));
  // The staging file's place is taken by a folder, so the new contents cannot be written.
  ASSERT_TRUE(QDir().mkpath(MenuPath() + ".new~/x"));
  EXPECT_FALSE(WriteMenuSetupFile(MenuPath(), TMenuSetupBlock::Defaults()));
  EXPECT_EQ(ReadFile("Sys/Default.msf"), QByteArray(31, '\x01'));
  EXPECT_FALSE(QFile::exists(PathOf("Sys/Default.~msf")));
}

// A write that fails part way, or a flush or rename that fails, as on a full disk: the menu set-up
// file and its backup stay as they were, and the save says it failed.
TEST_F(MenuSetupTest, AFailureOnTheDiskLeavesTheFileAndItsBackup) {
  using TCall = TInjectedWriteFailure::TCall;
  WriteFile("Sys/Default.msf", QByteArray(31, '\x01'));
  WriteFile("Sys/Default.~msf", QByteArray(31, '\x02'));
  for (TCall call : {TCall::Write, TCall::Fsync, TCall::Close, TCall::Rename}) {
    SCOPED_TRACE(int(call));
    {
      TInjectedWriteFailure fail(call, ENOSPC, 10);
      EXPECT_FALSE(WriteMenuSetupFile(MenuPath(), TMenuSetupBlock::Defaults()));
      EXPECT_FALSE(WriteFileWhole(MenuPath(), TMenuSetupBlock::Defaults().ToBytes()));
    }
    EXPECT_EQ(ReadFile("Sys/Default.msf"), QByteArray(31, '\x01'));
    EXPECT_EQ(ReadFile("Sys/Default.~msf"), QByteArray(31, '\x02'));
  }
}

}  // namespace
