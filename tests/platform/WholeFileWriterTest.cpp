#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/WholeFileWriter.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using platform::TIniFile;
using platform::TWholeFileWriter;

namespace {

// A settings file of 3000 bytes, as a save would find it.
QByteArray OldSettings() {
  QByteArray bytes = "[Main]\r\n";
  for (int i = 0; bytes.size() < 3000; ++i) bytes += "Key" + QByteArray::number(i) + "=some stored value\r\n";
  return bytes.left(2998) + "\r\n";
}

// The savers every stored file goes through, each asked to replace path with new contents.
struct TSaver {
  const char* name;
  std::function<bool(const QString& path)> save;
};

const QByteArray kNewContents(3500, 'n');

// The owner, group and other bits of a file's permissions (Qt adds the user's own on top).
const QFileDevice::Permissions kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

std::vector<TSaver> Savers() {
  return {
      {"WriteWholeFile", [](const QString& path) { return platform::WriteWholeFile(path, kNewContents); }},
      {"TIniFile::UpdateFile",
       [](const QString& path) {
         TIniFile ini(path);
         for (int i = 0; i < 100; ++i) ini.WriteString("Main", "Added" + QString::number(i), "a new value");
         return ini.UpdateFile();
       }},
      {"Commit with backup",
       [](const QString& path) {
         TWholeFileWriter writer(path);
         return writer.Open() && writer.Write(kNewContents) && writer.Commit(path + ".bak");
       }},
      {"CopyWholeFile",
       [](const QString& path) {
         const QString source = QFileInfo(path).absolutePath() + "/../source.bin";
         QFile f(source);
         if (!f.open(QIODevice::WriteOnly) || f.write(kNewContents) != kNewContents.size()) return false;
         f.close();
         return platform::CopyWholeFile(source, path);
       }},
  };
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files of the folder other than the ones named: leftovers of a failed save.
QStringList OtherFiles(const QString& folder, const QStringList& known) {
  QStringList others;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (!known.contains(name)) others << name;
  return others;
}

}  // namespace

class WholeFileWriterTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(PathOf("Sys")));
    WriteFile("Sys/Vantoric.ini", OldSettings());
    WriteFile("Sys/Vantoric.ini.bak", "older backup");
  }
  QString Target() const { return PathOf("Sys/Vantoric.ini"); }
};

TEST_F(WholeFileWriterTest, EverySaverReplacesTheFileWholeAndLeavesNothingBehind) {
  for (const TSaver& saver : Savers()) {
    SCOPED_TRACE(saver.name);
    WriteFile("Sys/Vantoric.ini", OldSettings());
    QFile::setPermissions(Target(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(saver.save(Target()));
    const QByteArray now = ReadAll(Target());
    EXPECT_GT(now.size(), OldSettings().size());
    EXPECT_EQ(QFileInfo(Target()).permissions() & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(OtherFiles(PathOf("Sys"), {"Vantoric.ini", "Vantoric.ini.bak"}), QStringList());
  }
  // The backup commit keeps what was there before under the backup name.
  EXPECT_EQ(ReadAll(PathOf("Sys/Vantoric.ini.bak")), OldSettings());
}

// A write, flush, close or rename that fails, as on a full or failing disk: the save says so and
// the old file stays exactly as it was.
TEST_F(WholeFileWriterTest, AnInjectedFailureAtAnyStepLeavesTheOldFile) {
  using TCall = TInjectedWriteFailure::TCall;
  struct TFailure {
    const char* step;
    TCall call;
    long long bytesFirst;
  } const failures[] = {
      {"first write", TCall::Write, 0},
      {"write after part of the file", TCall::Write, 1000},
      {"flush to the disk", TCall::Fsync, 0},
      {"close", TCall::Close, 0},
      {"rename", TCall::Rename, 0},
  };
  for (const TFailure& failure : failures) {
    for (const TSaver& saver : Savers()) {
      SCOPED_TRACE(std::string(failure.step) + " / " + saver.name);
      bool saved = true;
      {
        TInjectedWriteFailure inject(failure.call, ENOSPC, failure.bytesFirst);
        saved = saver.save(Target());
        EXPECT_GE(TInjectedWriteFailure::Failures(), 1);
      }
      EXPECT_FALSE(saved);
      EXPECT_EQ(ReadAll(Target()), OldSettings());
      EXPECT_EQ(ReadAll(PathOf("Sys/Vantoric.ini.bak")), "older backup");
      EXPECT_EQ(OtherFiles(PathOf("Sys"), {"Vantoric.ini", "Vantoric.ini.bak"}), QStringList());
    }
  }
}

// The saves that keep a backup, with each call of the writer failed in turn (a write, the flush,
// the close, each rename): a save that fails leaves the old file and the older backup as they
// were (a failed last rename once put the old file back but lost the older backup), and leaves
// nothing behind; with no call failed the old file becomes the backup.
TEST_F(WholeFileWriterTest, EachCallFailedInTurnKeepsTheOldFileAndTheOlderBackup) {
  const std::vector<TSaver> savers = {
      {"Commit with backup",
       [](const QString& path) {
         TWholeFileWriter writer(path);
         return writer.Open() && writer.Write(kNewContents) && writer.Commit(BackupPathOf(path));
       }},
      {"WriteFileWithBackup", [](const QString& path) { return WriteFileWithBackup(path, kNewContents); }},
  };
  const QString backup = PathOf("Sys/Vantoric.~ini");
  for (const TSaver& saver : savers) {
    SCOPED_TRACE(saver.name);
    int calls = 0;
    for (int n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE(n);
      WriteFile("Sys/Vantoric.ini", OldSettings());
      WriteFile("Sys/Vantoric.~ini", "older backup");
      bool saved = false;
      {
        TInjectedWriteFailure inject(TInjectedWriteFailure::TNthCall{n});
        saved = saver.save(Target());
        if (n == 0) calls = TInjectedWriteFailure::CallsMade();
      }
      EXPECT_EQ(saved, n == 0);
      EXPECT_EQ(ReadAll(Target()), saved ? kNewContents : OldSettings());
      EXPECT_EQ(ReadAll(backup), saved ? OldSettings() : QByteArray("older backup"));
      EXPECT_EQ(OtherFiles(PathOf("Sys"), {"Vantoric.ini", "Vantoric.~ini", "Vantoric.ini.bak"}), QStringList());
    }
    EXPECT_GE(calls, 5) << "a write, the flush, the close and two renames at least";
  }
}

TEST_F(WholeFileWriterTest, TheReasonIsGiven) {
  QString error;
  {
    TInjectedWriteFailure inject(TInjectedWriteFailure::TCall::Write, ENOSPC);
    EXPECT_FALSE(platform::WriteWholeFile(Target(), "new", &error));
  }
  EXPECT_TRUE(error.contains("Vantoric.ini")) << error.toStdString();
  EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
  EXPECT_FALSE(platform::WriteWholeFile(PathOf("no such folder/a.ini"), "new", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(WholeFileWriterTest, AnUncommittedWriteIsDropped) {
  {
    TWholeFileWriter writer(Target());
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("half of it"));
  }
  EXPECT_EQ(ReadAll(Target()), OldSettings());
  EXPECT_EQ(OtherFiles(PathOf("Sys"), {"Vantoric.ini", "Vantoric.ini.bak"}), QStringList());
}

// Whatever stands at the save's temporary name (the target's name and ".new~") neither holds the
// save nor leads it elsewhere: a FIFO (whose open for writing once waited for ever), a file a crash
// left, an empty folder, a link to a file, to a folder or to nothing give way to the new file; a
// folder that holds a file is left as it is and the save fails, saying so, with the old file kept.
TEST_F(WholeFileWriterTest, WhatStandsAtTheTemporaryNameNeitherHoldsNorLeadsTheSave) {
  const QString temporary = Target() + ".new~";
  WriteFile("elsewhere/file.ini", "not to be written");
  ASSERT_TRUE(QDir().mkpath(PathOf("elsewhere/folder")));
  const struct {
    const char* name;
    std::function<bool()> make;
    bool saves;
  } cases[] = {
      {"a FIFO", [&] { return MakeFifo(temporary); }, true},
      {"a file", [&] { WriteFile("Sys/Vantoric.ini.new~", "left by a crash"); return true; }, true},
      {"an empty folder", [&] { return QDir().mkpath(temporary); }, true},
      {"a link to a file", [&] { return QFile::link(PathOf("elsewhere/file.ini"), temporary); }, true},
      {"a link to a folder", [&] { return QFile::link(PathOf("elsewhere/folder"), temporary); }, true},
      {"a link to nothing", [&] { return QFile::link(PathOf("elsewhere/none.ini"), temporary); }, true},
      {"a folder that holds a file",
       [&] { WriteFile("Sys/Vantoric.ini.new~/kept.txt", "kept"); return true; }, false},
  };
  for (const auto& c : cases) {
    for (const TSaver& saver : Savers()) {
      SCOPED_TRACE(std::string(c.name) + " / " + saver.name);
      WriteFile("Sys/Vantoric.ini", OldSettings());
      if (!QFile::remove(temporary)) QDir(temporary).removeRecursively();  // what the case before left
      ASSERT_TRUE(c.make());
      TFifoRescue rescue({temporary}, std::chrono::seconds(5), TFifoRescue::TFrees::Writers);
      const bool saved = saver.save(Target());
      EXPECT_FALSE(rescue.Rescued()) << "the save waited for a reader of the FIFO";
      EXPECT_EQ(saved, c.saves);
      EXPECT_FALSE(QFileInfo(Target()).isSymLink());
      EXPECT_EQ(ReadAll(Target()) == OldSettings(), !c.saves);
      EXPECT_EQ(ReadAll(PathOf("elsewhere/file.ini")), "not to be written");
      EXPECT_EQ(QDir(PathOf("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                (QStringList{"file.ini", "folder"}));
      EXPECT_TRUE(QDir(PathOf("elsewhere/folder")).isEmpty());
      if (c.saves) {
        EXPECT_FALSE(QFileInfo(temporary).exists() || QFileInfo(temporary).isSymLink());
      } else {
        EXPECT_EQ(ReadAll(PathOf("Sys/Vantoric.ini.new~/kept.txt")), "kept");
      }
    }
  }
  // The reason names the folder in the way.
  QString error;
  EXPECT_FALSE(platform::WriteWholeFile(Target(), kNewContents, &error));
  EXPECT_TRUE(error.startsWith(Target() + ": ")) << error.toStdString();
  EXPECT_TRUE(error.contains(temporary + ": PlatformWriteFolderInTheWay")) << error.toStdString();
}

// A working store's file is written in place and plainly: no flush to the disk, no rename, and a
// link at its name is replaced rather than written through. A write or close that fails is
// reported and leaves no file.
TEST_F(WholeFileWriterTest, APlainFileIsWrittenInPlaceAndCheckedWithoutAFlush) {
  using TCall = TInjectedWriteFailure::TCall;
  const QString frame = PathOf("Sys/frame.bmp");
  for (const TCall call : {TCall::Fsync, TCall::Rename}) {
    TInjectedWriteFailure inject(call);
    EXPECT_TRUE(platform::WritePlainFile(frame, kNewContents));
    EXPECT_EQ(TInjectedWriteFailure::Failures(), 0);
    EXPECT_EQ(ReadAll(frame), kNewContents);
  }
  ASSERT_TRUE(QFile::remove(frame));
  ASSERT_TRUE(QFile::link(Target(), frame));
  EXPECT_TRUE(platform::WritePlainFile(frame, "frame"));
  EXPECT_FALSE(QFileInfo(frame).isSymLink());
  EXPECT_EQ(ReadAll(Target()), OldSettings());
  for (const TCall call : {TCall::Write, TCall::Close}) {
    QString error;
    {
      TInjectedWriteFailure inject(call, ENOSPC, call == TCall::Write ? 1000 : 0);
      EXPECT_FALSE(platform::WritePlainFile(frame, kNewContents, &error));
    }
    EXPECT_TRUE(error.contains("frame.bmp")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(frame));
  }
}

// Written over, a working store's plain file keeps its place on the disk (the same file, cut to
// the new length); whatever is not a plain file of that one name is replaced, never written
// through, and a write that fails leaves no file.
TEST_F(WholeFileWriterTest, APlainFileWrittenOverKeepsItsFileAndReplacesAnythingElse) {
  const QString frame = PathOf("Sys/frame.bmp");
  const auto inode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  ASSERT_TRUE(platform::WritePlainFileOver(frame, kNewContents));  // none there: a new file
  EXPECT_EQ(ReadAll(frame), kNewContents);
  const auto first = inode(frame);
  ASSERT_TRUE(platform::WritePlainFileOver(frame, "short"));
  EXPECT_EQ(ReadAll(frame), "short");
  EXPECT_EQ(inode(frame), first);

  // A link to the settings, a second name of them, and a FIFO: each is replaced by a new file.
  ASSERT_TRUE(QFile::remove(frame));
  ASSERT_TRUE(QFile::link(Target(), frame));
  EXPECT_TRUE(platform::WritePlainFileOver(frame, "frame"));
  EXPECT_FALSE(QFileInfo(frame).isSymLink());
  ASSERT_TRUE(QFile::remove(frame));
  ASSERT_EQ(::link(QFile::encodeName(Target()).constData(), QFile::encodeName(frame).constData()), 0);
  EXPECT_TRUE(platform::WritePlainFileOver(frame, "frame"));
  EXPECT_NE(inode(frame), inode(Target()));
  EXPECT_EQ(ReadAll(Target()), OldSettings());
  ASSERT_TRUE(QFile::remove(frame));
  ASSERT_TRUE(MakeFifo(frame));
  TFifoRescue rescue({frame}, std::chrono::seconds(3));
  EXPECT_TRUE(platform::WritePlainFileOver(frame, "frame"));
  EXPECT_FALSE(rescue.Rescued()) << "the writer waited for a reader of the FIFO";
  EXPECT_EQ(ReadAll(frame), "frame");

  using TCall = TInjectedWriteFailure::TCall;
  for (const TCall call : {TCall::Write, TCall::Close}) {
    ASSERT_TRUE(platform::WritePlainFileOver(frame, kNewContents));
    QString error;
    {
      TInjectedWriteFailure inject(call, ENOSPC, call == TCall::Write ? 1000 : 0);
      EXPECT_FALSE(platform::WritePlainFileOver(frame, kNewContents, &error));
    }
    EXPECT_TRUE(error.contains("frame.bmp")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(frame));
  }
}

// The disk really full: a small tmpfs that a filler file has filled. Every saver fails and the
// 3000-byte file keeps its bytes; once there is room again the same save goes through.
TEST(WholeFileWriterFullDiskTest, AFullFileSystemKeepsTheOldFile) {
  VT_CONTINUE_IN_CHILD(fs, EnterSmallFileSystem(64));

  const QString target = fs.folder + "/Vantoric.ini";
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(OldSettings()), OldSettings().size());
  }
  ASSERT_TRUE(FillFileSystem(fs.folder));
  for (const TSaver& saver : Savers()) {
    if (QString(saver.name) == "CopyWholeFile") continue;  // its source could not be written here
    SCOPED_TRACE(saver.name);
    EXPECT_FALSE(saver.save(target));
    EXPECT_EQ(ReadAll(target), OldSettings());
    EXPECT_EQ(OtherFiles(fs.folder, {"Vantoric.ini", "filler"}), QStringList());
  }
  ASSERT_TRUE(QFile::remove(fs.folder + "/filler"));
  EXPECT_TRUE(platform::WriteWholeFile(target, kNewContents));
  EXPECT_EQ(ReadAll(target), kNewContents);
}

// Files saved together stand or fall together: with each call of the writer failed in turn, the
// save says so and every target is as it was, a target that was not there still missing; a
// target that already holds its bytes is not written at all.
TEST_F(WholeFileWriterTest, FilesSavedTogetherStandOrFallTogether) {
  WriteFile("Sys/a.dat", "old a");
  WriteFile("Sys/same.dat", "same");
  const std::vector<platform::TWholeFile> files{{Target(), kNewContents},
                                                {PathOf("Sys/a.dat"), "new a"},
                                                {PathOf("Sys/new.dat"), "new file"},
                                                {PathOf("Sys/same.dat"), "same"}};
  const QStringList known{"Vantoric.ini", "Vantoric.ini.bak", "a.dat", "same.dat"};
  int calls = 0;
  {
    // Every call once: three files written, flushed, closed, put in place, two of them kept aside.
    TInjectedWriteFailure count(TInjectedWriteFailure::TNthCall{0});
    ASSERT_TRUE(platform::WriteWholeFiles(files));
    calls = TInjectedWriteFailure::CallsMade();
  }
  EXPECT_EQ(calls, 3 * 4 + 2);
  EXPECT_EQ(ReadAll(Target()), kNewContents);
  EXPECT_EQ(ReadAll(PathOf("Sys/new.dat")), "new file");
  EXPECT_EQ(OtherFiles(PathOf("Sys"), known + QStringList{"new.dat"}), QStringList());
  for (int n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    WriteFile("Sys/Vantoric.ini", OldSettings());
    WriteFile("Sys/a.dat", "old a");
    QFile::remove(PathOf("Sys/new.dat"));
    QString error;
    {
      TInjectedWriteFailure fail(TInjectedWriteFailure::TNthCall{n});
      EXPECT_FALSE(platform::WriteWholeFiles(files, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(Target()), OldSettings());
    EXPECT_EQ(ReadAll(PathOf("Sys/a.dat")), "old a");
    EXPECT_EQ(ReadAll(PathOf("Sys/same.dat")), "same");
    EXPECT_EQ(OtherFiles(PathOf("Sys"), known), QStringList());
  }
}
