// Removable drives, the drive export and read-back, the server data file and the unattended timers.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>

#include "UploadTestSupport.h"
#include "link/RetryCount.h"
#include "registry/BoardJob.h"
#include "registry/GroupFiles.h"
#include "platform/RemovableDrives.h"
#include "upload/DriveExport.h"
#include "upload/ServerData.h"
#include "support/Faults.h"
#include "support/GarbageInput.h"
#include "upload/UnattendedSending.h"
#include "BoardSimUpload.h"
#include "messages/MeasureTexts.h"
#include "registry/BoardCommandLoop.h"
#include "link/BoardLink.h"

namespace {

TEST_F(TUploadTest, RemovableDrivesFromTheKernelTables) {
  // sdb: removable with a mounted partition; sda: a fixed disk; sdc: a card reader without a card.
  auto put = [this](const QString& rel, const QByteArray& v) { WriteFile("sys/" + rel, v + "\n"); };
  put("sda/removable", "0"); put("sda/dev", "8:0"); put("sda/size", "1000"); put("sda/sda1/dev", "8:1");
  put("sdb/removable", "1"); put("sdb/dev", "8:16"); put("sdb/size", "2000"); put("sdb/sdb1/dev", "8:17");
  put("sdc/removable", "1"); put("sdc/dev", "8:32"); put("sdc/size", "0");
  WriteFile("mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                         "40 22 8:17 / /media/op/MY\\040STICK rw - vfat /dev/sdb1 rw\n");
  const auto drives = platform::RemovableDrives(PathOf("sys"), PathOf("mountinfo"));
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].root, "/media/op/MY STICK");
  EXPECT_EQ(drives[0].device, "/dev/sdb1");
  EXPECT_TRUE(drives[0].hasMedium);
  EXPECT_EQ(drives[1].device, "/dev/sdc");
  EXPECT_FALSE(drives[1].hasMedium);
}

class DriveExportTest : public TUploadTest {
 protected:
  void SetUp() override {
    TUploadTest::SetUp();
    QDir().mkpath(PathOf("stick"));
    lister = [this] { return std::vector<platform::TDriveInfo>{{PathOf("stick"), "/dev/sdb1", true}}; };
    WriteImage("Data/Image/photo.jpg", 96, 32);
    WriteFile("Data/Image/text.dat", PageFile(24));
    WriteFile("Data/Video/clip.frm", MovieFile(2, 3000));
    SetSchedule({MakeItem(1, kindGraphic, "photo.jpg"), MakeItem(2, kindPicture, "text.dat"), MakeItem(3, kindMovie, "clip.frm")},
                "main.pla");
    // The Save command writes the grid; here the list is already on disk, so it only compiles.
    workspace->State.OpenListPath = workspace->Settings.ScheduleFilePath;
  }
  TDriveLister lister;
};

TEST_F(DriveExportTest, CopiesTheFilesTheScheduleUsesAndLogsTheOutcome) {
  ASSERT_TRUE(compiler->BuildBoardFileSet(workspace->Settings.ScheduleFilePath));
  WriteFile("Memory/Write/Photo.img", "not ours");  // only the exact name qualifies
  WriteFile("Memory/Write/other.img", "not used");
  TRemovableDriveExport exportCommand(Context(), lister);
  const std::vector<TScheduleItem> items(workspace->Schedule.Items.begin(), workspace->Schedule.Items.begin() + 3);
  EXPECT_TRUE(exportCommand.FileUsedBySchedule("photo.img", items));
  EXPECT_FALSE(exportCommand.FileUsedBySchedule("Photo.img", items));
  EXPECT_EQ(exportCommand.CopyFileSetToDrive(PathOf("stick"), items, false), 5);  // img, dat, frm, pla, set
}

TEST_F(DriveExportTest, WholeExportThroughTheSaveCommand) {
  // The save writes the grid (an empty grid here) as main.pla: the set then holds the board files.
  workspace->State.OpenListPath = workspace->Settings.ScheduleFilePath;
  // No drive: the setting stays as it was; the save's compile took the SD form all the same.
  TRemovableDriveExport noDrive(Context(), [] { return std::vector<platform::TDriveInfo>{}; });
  EXPECT_FALSE(noDrive.Run());
  EXPECT_FALSE(settings.UseSD);
  ASSERT_GE(WriteFolderFile("main_000.pla").size(), 14);
  EXPECT_TRUE(WriteFolderFile("main_000.pla")[10] & 4);
  TRemovableDriveExport exportCommand(Context(), lister);
  EXPECT_TRUE(exportCommand.Run());
  EXPECT_TRUE(QFileInfo::exists(PathOf("stick/main_000.pla")));
  // Written in the form of a board with an SD memory (names with the entries) by the first export.
  ASSERT_GE(ReadFile("stick/main_000.pla").size(), 14);
  EXPECT_TRUE(ReadFile("stick/main_000.pla")[10] & 4);
  EXPECT_TRUE(QFileInfo::exists(PathOf("stick/param000.set")));
  EXPECT_EQ(ReadFile("stick/book_000.bgp"), QByteArray(60, '\0'));
  EXPECT_TRUE(services.Logged("Playlist (main.pla) [USB COPY OK]"));
  EXPECT_FALSE(settings.UseSD);  // the SD form is the export's own: the setting stays the operator's
}

TEST_F(DriveExportTest, AFailedCopyIsLoggedAsFailed) {
  WriteFile("stick/main_000.pla", "");  // a folder where the file should go cannot take it
  QFile::remove(PathOf("stick/main_000.pla"));
  QDir().mkpath(PathOf("stick/main_000.pla"));
  workspace->State.OpenListPath = workspace->Settings.ScheduleFilePath;
  TRemovableDriveExport exportCommand(Context(), lister);
  EXPECT_FALSE(exportCommand.Run());
  EXPECT_TRUE(services.Logged("[USB COPY FAIL]"));
  EXPECT_FALSE(services.Logged("[USB COPY OK]"));
}

// The whole drive road on this machine's own tables: /proc/self/mountinfo (a file that says it is
// empty) and /sys/block, where the test's drive says it is removable. The export, with the drive
// list of the machine, writes the file set; the read-back takes it into the grid again.
TEST_F(DriveExportTest, TheKernelTablesGiveTheDriveForTheExportAndTheReadBack) {
  VT_CONTINUE_IN_CHILD(child, EnterRemovableDrive(4096));
  const std::vector<platform::TDriveInfo> drives = platform::RemovableDrives();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].root, child.folder);
  EXPECT_EQ(drives[0].device, "/dev/sdv");
  EXPECT_TRUE(drives[0].hasMedium);

  // The list as the set-up window's drive upload gives it: compiled, then copied.
  ASSERT_TRUE(compiler->BuildBoardFileSet(workspace->Settings.ScheduleFilePath));
  TRemovableDriveExport exportCommand(Context());
  ASSERT_TRUE(exportCommand.RunCompiledList(workspace->Settings.ScheduleFilePath));
  ExpectNoBoxes();
  const QStringList set = QDir(settings.folders.write).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(QDir(child.folder).entryList(QDir::Files, QDir::Name), set);
  EXPECT_EQ(set.size(), 6);  // photo.img, text.dat, clip.frm, param000.set, main_000.pla, book_000.bgp
  for (const QString& name : set) {
    QFile written(child.folder + "/" + name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(written.readAll(), WriteFolderFile(name)) << name.toStdString();
  }

  TRemovableDriveRead read(Context());
  ASSERT_TRUE(read.Run());
  EXPECT_EQ(workspace->State.OpenListPath, PathOf("Data/Playlist/ReadSch.pla"));
  EXPECT_EQ(workspace->Schedule.ScheduleCount, 3);
  EXPECT_EQ(ReadFile("Data/Video/clip.frm"), ReadFile("Memory/Write/clip.frm"));
}

// A drive too small for the movie keeps the complete set it held, byte for byte, and the operator
// is told in a box which file did not fit.
TEST_F(DriveExportTest, ADriveTooSmallKeepsTheSetItHeld) {
  VT_CONTINUE_IN_CHILD(child, EnterRemovableDrive(48));
  WriteFile("Data/Video/clip.frm", MovieFile(2, 57616));
  // The older set: a schedule of one picture, with its picture and the board's blocks.
  const std::map<QString, QByteArray> older = {{"main_000.pla", QByteArray(60, '\1')},
                                               {"book_000.bgp", QByteArray(60, '\0')},
                                               {"param000.set", QByteArray(510, '\2')},
                                               {"photo.img", QByteArray(9000, '\3')}};
  for (const auto& [name, bytes] : older) {
    QFile f(child.folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  ASSERT_TRUE(compiler->BuildBoardFileSet(workspace->Settings.ScheduleFilePath));
  TRemovableDriveExport exportCommand(Context());
  EXPECT_FALSE(exportCommand.RunCompiledList(workspace->Settings.ScheduleFilePath));

  QStringList names;
  for (const auto& [name, bytes] : older) {
    names << name;
    QFile f(child.folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << name.toStdString();
  }
  names.sort();
  EXPECT_EQ(QDir(child.folder).entryList(QDir::Files, QDir::Name), names);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("clip.frm does not fit on the removable disk"));
  EXPECT_EQ(services.boxes[0].colour, clRed);
  EXPECT_TRUE(services.Logged("clip.frm [USB COPY FAIL]"));
  EXPECT_TRUE(services.Logged("[USB COPY FAIL]"));
  EXPECT_FALSE(services.Logged("[USB COPY OK]"));
}

// A file that fails although the drive had room for it ends the copying there: what would come
// after it, the board schedule above all, does not reach the drive.
TEST_F(DriveExportTest, AFileThatFailsEndsTheCopyingBeforeTheSchedule) {
  workspace->State.OpenListPath = workspace->Settings.ScheduleFilePath;
  ASSERT_TRUE(compiler->BuildBoardFileSet(workspace->Settings.ScheduleFilePath));
  TRemovableDriveExport exportCommand(Context(), lister);
  const std::vector<TScheduleItem> items(workspace->Schedule.Items.begin(), workspace->Schedule.Items.begin() + 3);
  const QStringList order = exportCommand.DriveFileSet(items);
  ASSERT_EQ(order.size(), 5);
  EXPECT_EQ(order.mid(3), (QStringList{"param000.set", "main_000.pla"}));
  const qint64 first = QFileInfo(settings.folders.write + "/" + order[0]).size();
  {
    // The empty background list (60 bytes) and the first item file are written, the second fails.
    TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC, 60 + first);
    EXPECT_FALSE(exportCommand.RunCompiledList(workspace->Settings.ScheduleFilePath));
  }
  EXPECT_TRUE(QFileInfo::exists(PathOf("stick/" + order[0])));
  for (const QString& name : order.mid(1)) EXPECT_FALSE(QFileInfo::exists(PathOf("stick/" + name))) << name.toStdString();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains(order[1] + " could not be copied to the removable disk"));
  EXPECT_TRUE(services.Logged(order[1] + " [USB COPY FAIL]"));
  EXPECT_FALSE(services.Logged("[USB COPY OK]"));
}

TEST_F(DriveExportTest, ReadBackAsksBeforeReplacingOwnFilesAndChecksTheBoardSize) {
  // A drive written for a board: its board schedule names one picture.
  WriteFile("stick/photo.img", "board picture");
  WriteFile("stick/clip.frm", ReadFile("Data/Video/clip.frm"));  // same content: no question
  QByteArray params(510, '\0');
  params[1] = 8;
  params[2] = 4;
  params[7] = char(128);
  params[11] = 0x14;
  WriteFile("stick/param000.set", params);
  WriteFile("stick/main_000.pla", QByteArray::fromHex("0000000001000000000101000000") +
                                      QByteArray::fromHex("00000000000200000100010000000600000000000000000000"));
  WriteFile("Data/Image/photo.img", "the program's own");
  services.answers.enqueue(mrNo);
  TRemovableDriveRead read(Context(), lister);
  EXPECT_TRUE(read.Run());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("photo.img"));
  EXPECT_FALSE(services.boxes[0].message.contains("clip.frm"));
  EXPECT_EQ(ReadFile("Data/Image/photo.img"), "the program's own");
  EXPECT_EQ(ReadFile("Memory/Read/photo.img"), "board picture");
  EXPECT_EQ(workspace->Board.ModuleWidth, 8);
  ASSERT_EQ(host.taken.size(), 1u);
  EXPECT_EQ(host.taken[0].Bright[0], 50);
  EXPECT_EQ(host.taken[0].btTime[0], "14");
  EXPECT_TRUE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
  EXPECT_EQ(workspace->State.OpenListPath, PathOf("Data/Playlist/ReadSch.pla"));

  // A block of a size no board has is not taken.
  params[1] = 0;
  WriteFile("stick/param000.set", params);
  services.answers.enqueue(mrYes);
  host.taken.clear();
  EXPECT_TRUE(read.Run());
  EXPECT_TRUE(host.taken.empty());
  EXPECT_EQ(ReadFile("Data/Image/photo.img"), "board picture");  // replaced once agreed
}

// A FIFO in the place of the program's own file of a drive file's name is no file to compare:
// it counts as different at once (the operator is asked), and the read waits for no writer.
TEST_F(DriveExportTest, ReadBackComparesWithoutWaitingOnAFifo) {
  WriteFile("stick/photo.img", "board picture");
  WriteFile("stick/clip.frm", ReadFile("Data/Video/clip.frm"));
  ASSERT_TRUE(MakeFifo(PathOf("Data/Image/photo.img")));
  TFifoRescue rescue({PathOf("Data/Image/photo.img")}, std::chrono::seconds(3));
  TRemovableDriveRead read(Context(), lister);
  EXPECT_EQ(read.ConflictingFiles(PathOf("stick")), QStringList{"photo.img"});
  services.answers.enqueue(mrNo);
  EXPECT_TRUE(read.Run());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("photo.img"));
  EXPECT_FALSE(rescue.Rescued()) << "the comparison waited for a writer to the FIFO";
}

// The read-back's own lists keep a backup of what they held, as the grid's save does; a backup that
// cannot be written (a folder that holds a file stands at its name) leaves the new list written and
// is said in red for each list, as the grid's save says it (the read once said nothing).
TEST_F(DriveExportTest, ReadBackSaysWhenItsListsBackupsCannotBeWritten) {
  WriteFile("stick/main_000.pla", QByteArray::fromHex("0000000001000000000101000000") +
                                      QByteArray::fromHex("00000000000200000100010000000600000000000000000000"));
  WriteFile("stick/book_000.bgp", QByteArray(60, '\0'));
  WriteFile("Data/Playlist/ReadSch.pla", "the list read before");
  WriteFile("Data/Playlist/ResBackupSchdule.bgp", "the background list read before");
  WriteFile("Data/Playlist/ReadSch.~pla/kept.txt", "kept");
  WriteFile("Data/Playlist/ResBackupSchdule.~bgp/kept.txt", "kept");
  TRemovableDriveRead read(Context(), lister);
  EXPECT_TRUE(read.Run());
  EXPECT_EQ(workspace->State.OpenListPath, PathOf("Data/Playlist/ReadSch.pla"));
  EXPECT_EQ(ReadScheduleRecords(PathOf("Data/Playlist/ReadSch.pla")).items.size(), 1u);
  EXPECT_EQ(ReadFile("Data/Playlist/ResBackupSchdule.bgp"), "");
  for (const char* line : {"ReadSch.pla was saved, but its backup ReadSch.~pla could not be written",
                           "ResBackupSchdule.bgp was saved, but its backup ResBackupSchdule.~bgp could not be written"})
    EXPECT_TRUE(services.LoggedIn(line, clRed)) << line;
  EXPECT_EQ(ReadFile("Data/Playlist/ReadSch.~pla/kept.txt"), "kept");

  // With room for the backups they hold the lists as they were.
  QDir(PathOf("Data/Playlist/ReadSch.~pla")).removeRecursively();
  QDir(PathOf("Data/Playlist/ResBackupSchdule.~bgp")).removeRecursively();
  WriteFile("Data/Playlist/ResBackupSchdule.bgp", "the background list read before");
  const QByteArray list = ReadFile("Data/Playlist/ReadSch.pla");
  services.log.clear();
  EXPECT_TRUE(read.Run());
  EXPECT_EQ(ReadFile("Data/Playlist/ReadSch.~pla"), list);
  EXPECT_EQ(ReadFile("Data/Playlist/ResBackupSchdule.~bgp"), "the background list read before");
  EXPECT_FALSE(services.Logged("could not be written"));
}

TEST(ParamSettingsTest, HoursAndPercentages) {
  QByteArray p(510, '\0');
  p[1] = 6; p[2] = 2; p[8] = char(255); p[12] = 0x09; p[13] = 0x23; p[15] = 1;
  const TBoardParamSettings s = ParamSettingsOf(p, {});
  EXPECT_EQ(s.Bright[1], 100);
  EXPECT_EQ(s.btTime[1], "9");
  EXPECT_EQ(s.btTime[2], "23");
  EXPECT_EQ(s.BrightnessAuto, 1);
}

class ServerDataTest : public TUploadTest {
 protected:
  QByteArray Load(const QByteArray& content) {
    WriteFile("in.txt", content);
    TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
    EXPECT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 0, 0));
    return loader.ServerDataRecords;
  }
};

TEST_F(ServerDataTest, CodesColoursAndPages) {
  workspace->Board.ModuleWidth = 4;  // N = 4 x 2 x 2 = 16
  const QByteArray r = Load("/C05/T10Hello");
  ASSERT_EQ(r.size(), 16 + 32);
  EXPECT_EQ(quint8(r[6]), 5);
  EXPECT_EQ(quint8(r[10]), 20);  // 10 s
  EXPECT_EQ(r.mid(32, 5), "Hello");
  EXPECT_EQ(r.mid(16, 16), QByteArray(16, 3));
  const QByteArray c = Load("/RAB/GCD");
  EXPECT_EQ(c.mid(16, 6).toHex(), "010102020202");
  EXPECT_EQ(c.mid(32, 4), "ABCD");
  const QByteArray p = Load("AB/NCD");
  EXPECT_EQ(p.mid(32, 16), "AB" + QByteArray(14, ' '));
  EXPECT_EQ(Load("a//b").mid(32, 3), "a/b");
  workspace->Board.FlagRedGrnReverse = true;
  EXPECT_EQ(quint8(Load("/Rx")[16]), 2);
}

// The whole record of a normal and an emergency message, byte for byte: the page counter, the
// item's effects, speed and hold time where the text gives none, colours and page breaks.
TEST_F(ServerDataTest, RecordKnownBytes) {
  workspace->Board.ModuleWidth = 4;  // N = 16
  TScheduleItem& item = workspace->Schedule.Items[0];
  item.MainEntryEffect = 3;
  item.MainEntryDirection = 2;
  item.MainExitEffect = 5;
  item.MainExitDirection = 1;
  item.Speed = 9;
  item.HoldTime = 4;
  WriteFile("in.txt", "/RHe/Gllo/NWo//rld");
  TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), rkNormal, 0, 0));
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), rkNormal, 0, 0));
  EXPECT_EQ(loader.ServerDataRecords.toHex().toStdString(),
            "0100630000030c1800090800000000000101020202020202020202020202020248656c6c6f2020202020202020202020");
  WriteFile("in.txt", "/C07/T03/YAB");
  workspace->Board.FlagRedGrnReverse = true;
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), rkEmergency, 0, 0));
  EXPECT_EQ(loader.ServerDataRecords.toHex().toStdString(),
            "000063000003071800090600000000000303030303030303030303030303030341420000000000000000000000000000");
  WriteFile("in.txt", "/GA/RB");
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), rkNormal, 0, 0));
  EXPECT_EQ(loader.ServerDataRecords.toHex().toStdString(),
            "0200630000030c1800090800000000000102020202020202020202020202020241420000000000000000000000000000");
}

TEST_F(ServerDataTest, BackupsAndEmptyNames) {
  TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
  EXPECT_FALSE(loader.LoadServerDataFile("", 1, 0, 0));
  EXPECT_FALSE(loader.LoadServerDataFile(" ", 1, 0, 0));
  WriteFile("in.txt", "first");
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 1, 4));
  WriteFile("in.txt", "second");
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 1, 4));
  EXPECT_EQ(ReadFile("Sys/Backup/BackupData05_02.dat"), "second");
  EXPECT_EQ(ReadFile("Sys/Backup/BackupData05_02.~dat"), "first");
  EXPECT_EQ(ServerBackupName(9, 0), ServerBackupName(99, 0).replace("10", "10"));
  EXPECT_EQ(ServerBackupName(99, 11), "BackupData10_12.dat");
  WriteFile("nul.txt", QByteArray("ab\0cd", 5));
  EXPECT_EQ(ReadTextFile(PathOf("nul.txt"), 100), "ab");
  // An empty file with unattended mode off resets the normal message to one blank.
  WriteFile("in.txt", "   ");
  EXPECT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 3, 0));
  EXPECT_EQ(loader.ServerTextLength, 1);
  EXPECT_EQ(loader.NormalMessageV3.text, std::vector<uint8_t>{0x20});
  link->settings.ReceiveAuto = true;
  EXPECT_FALSE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 3, 0));
}

// A server data file another program wrote is read only as far as a board can show it, and its
// backups change only when the new copy is whole: a file that is missing or cannot be read, or a
// full disk, leaves both copies as they were.
TEST_F(ServerDataTest, ALoadReadsWhatABoardCanShowAndKeepsTheBackupsOnFailure) {
  workspace->Board.ModuleWidth = 4;  // N = 16
  TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
  const QString backup = "Sys/Backup/BackupData01_01.dat", older = "Sys/Backup/BackupData01_01.~dat";

  // A file far larger than any text: only its start is read and kept.
  WriteFile("big.txt", "Hello");
  {
    QFile big(PathOf("big.txt"));
    ASSERT_TRUE(big.resize(qint64(64) << 20));
  }
  const qint64 before = BytesReadSoFar();
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("big.txt"), 1, 0, 0));
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the whole file was read";
  EXPECT_EQ(loader.ServerDataRecords.mid(32, 5), "Hello");
  EXPECT_LE(QFileInfo(PathOf(backup)).size(), ServerTextBytes(16));
  EXPECT_TRUE(ReadFile(backup).startsWith("Hello"));

  WriteFile(backup, "last");
  WriteFile(older, "before last");
  ASSERT_TRUE(MakeFifo(PathOf("fifo.txt")));
  using TCall = TInjectedWriteFailure::TCall;
  const struct {
    const char* name;
    TCall failing;  // the backup's write fails at this call (Close: it does not fail)
    bool built;
    const char* logged;
  } cases[] = {{"missing.txt", TCall::Close, false, "No file found"},
               {"fifo.txt", TCall::Close, false, "cannot be read"},
               {"in.txt", TCall::Write, true, "could not be written"},
               {"in.txt", TCall::Rename, true, "could not be written"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.failing)));
    WriteFile("in.txt", "new text");
    services.log.clear();
    std::optional<TInjectedWriteFailure> full;
    if (c.failing != TCall::Close) full.emplace(c.failing);
    TFifoRescue rescue({PathOf("fifo.txt")}, std::chrono::seconds(3));
    EXPECT_EQ(loader.LoadServerDataFile(PathOf(c.name), 1, 0, 0), c.built);
    EXPECT_FALSE(rescue.Rescued()) << "the load waited for a writer to the FIFO";
    EXPECT_TRUE(services.LoggedIn(c.logged, clRed));
    EXPECT_EQ(ReadFile(backup), "last");
    EXPECT_EQ(ReadFile(older), "before last");
    if (c.built) EXPECT_EQ(loader.ServerDataRecords.mid(32, 8), "new text");
  }
}

// Texts another program left half written or in another encoding, and codes cut at the end:
// every load builds one record of its board's size, and the file itself stays as it was. A sign
// whose stored height is no module count ("-9") takes the default height.
// A server text is read only as far as a board can use it: a text far longer than the board (a
// 1 GiB file in its place included) is cut, and the rest of the file is never read.
TEST_F(ServerDataTest, ATextIsReadOnlyAsFarAsTheBoardUsesIt) {
  WriteFile("cut.txt", "abcdef");
  EXPECT_EQ(ReadTextFile(PathOf("cut.txt"), 4), "abcd");
  const QString huge = PathOf("huge.txt");
  if (MakeSparseFile(huge, qint64(1) << 30)) {
    {
      QFile file(huge);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      file.write("text at the start");
    }
    const qint64 before = BytesReadSoFar();
    EXPECT_EQ(ReadTextFile(huge, ServerTextBytes(192)), "text at the start");
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the text file was read whole";
  }
  // The board's 16 cells take the first 16 characters of a long text.
  workspace->Board.ModuleWidth = 4;  // N = 16
  const QByteArray record = Load(QByteArray(100000, 'A'));
  ASSERT_EQ(record.size(), 16 + 32);
  EXPECT_EQ(record.mid(32, 16), QByteArray(16, 'A'));
}

TEST_F(ServerDataTest, DamagedTextsGiveARecordOfTheBoardSize) {
  workspace->Board.ModuleWidth = 4;  // N = 16
  std::vector<TGarbageCase> cases = GarbageInputs("/C05/T10/RHello/N/GWorld//");
  for (const char* text : {"/C", "/T", "/C9", "/T99999999999", "/", "A/", "/R", "/N/N/N/N", "\xFF\xFE\x80\xC7/Y\xA1"})
    cases.push_back({text, text});
  for (const TGarbageCase& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    WriteFile("in.txt", c.Bytes);
    TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
    if (loader.LoadServerDataFile(PathOf("in.txt"), 1, 0, 0) && !loader.ServerDataRecords.isEmpty()) {
      EXPECT_EQ(loader.ServerDataRecords.size(), 16 + 2 * 16);
    }
    EXPECT_EQ(ReadFile("in.txt"), c.Bytes);
  }
  link->settings.MultiComm = 1;
  signs.assign(1, TSignRecord{});
  SetFieldText(signs[0].BoardSize, "-9001");
  WriteFile("in.txt", "Hello");
  TServerDataLoader loader(services, *link, workspace->Schedule, signs, settings, workspace->Board);
  ASSERT_TRUE(loader.LoadServerDataFile(PathOf("in.txt"), 1, 0, 0));
  EXPECT_EQ(loader.ServerDataRecords.size(), 16 + 2 * (2 * 1 * 2));  // "-9" is no height: 2 x 1 modules
}

class UnattendedTest : public TUploadTest {
 protected:
  void SetUp() override {
    TUploadTest::SetUp();
    link->settings.ReceiveAuto = true;
    link->settings.SvrCommOpenDly = 200;
    link->settings.MultiComm = 1;
    signs.assign(2, TSignRecord{});
    for (int i = 0; i < 2; ++i) {
      TSignRecord& r = signs[size_t(i)];
      SetFieldText(r.SignName, QString("Sign%1").arg(i));
      r.ComKind = ckTcpClient;
      SetFieldText(r.ComOrIp, "127.0.0.1");
      SetFieldText(r.BoardNumber, "KELM 01");
    }
    SetFieldText(signs[0].BaudOrPort, QString::number(sim.TcpPort()));
    SetFieldText(signs[1].BaudOrPort, "1");  // nobody listens there
    unattended = std::make_unique<TUnattendedSending>(Context());
    unattended->tickCount = [this] { return tick; };
    settings.SvrMsgChkTime = 20;
  }
  int FailedConnectLines() const {
    int n = 0;
    for (const TLoggedLine& l : services.log) n += l.message.endsWith("LogMessage06");
    return n;
  }
  // The open schedule: a picture, then a general message in data-file mode for each file (in
  // Data/News, written with its text).
  void UseNewsItems(const std::vector<std::pair<QString, QByteArray>>& files) {
    settings.ShowFormServerCtl = true;
    std::vector<TScheduleItem> items{MakeItem(1, kindGraphic, "photo.jpg")};
    for (const auto& [name, text] : files) {
      WriteNews(name, text, QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
      TScheduleItem item = MakeItem(static_cast<int>(items.size()) + 1, kindMessageFirst, "Message-" + name);
      SetNameField(item.SecondFileName, PathOf("Data/News") + "/");
      items.push_back(item);
    }
    SetSchedule(items, "news.pla");
  }
  // A file of Data/News with its text and last-write time (a stamp counts whole seconds).
  void WriteNews(const QString& name, const QByteArray& text, const QDateTime& written) {
    WriteFile("Data/News/" + name, text);
    QFile file(PathOf("Data/News/" + name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
  }
  // One watch check: the first tick schedules it, the tick SvrMsgChkTime seconds on runs it.
  void RunCheck() {
    unattended->GolfTimerTimer();
    tick += static_cast<uint32_t>(settings.SvrMsgChkTime) * 1000u;
    unattended->GolfTimerTimer();
    EXPECT_FALSE(unattended->WatchBusy);
  }
  // Boards of the sign list on simulators, each 2 x 6 modules (messages of 24 characters).
  void UseBoards(int count) {
    UseSimulatedSigns(count);
    for (TSignRecord& r : signs) SetFieldText(r.BoardSize, "02006");
  }
  // The text bytes of a message record of n characters.
  static QByteArray RecordText(const QByteArray& record, int n) {
    QByteArray text = record.mid(16 + n, n);
    return text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
  }

  std::unique_ptr<TUnattendedSending> unattended;
  uint32_t tick = 1000;
};

TEST_F(UnattendedTest, WalksCountFailuresAndAskNothing) {
  unattended->OnFormCreate();
  EXPECT_EQ(FailedConnectLines(), 3);  // SvrCommRepeat attempts for the board that never answers
  EXPECT_EQ(LoadRetryCount(settings.folders.sys + "/RetryRun.ini"), 3);
  EXPECT_TRUE(unattended->GolfTimer.isActive());
  services.log.clear();
  unattended->Walk(TUnattendedSending::TWalk::Boot);
  EXPECT_EQ(FailedConnectLines(), 0);  // the start timer's walk writes none
  unattended->BootTimerTimer();
  EXPECT_EQ(host.displayLoads, 1);
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_TRUE(unattended->Loader().NormalMessageV3.text.empty());
}

// The protocol test setting on: each message record's own line comes after its frame went out and
// before the item's result line; off, there is none.
TEST_F(UnattendedTest, AMessageRecordsSendLineComesBeforeItsResult) {
  UseBoards(1);
  UseNewsItems({{"first.txt", "Hello"}});
  int minute = 0;
  for (const int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    link->settings.ShowKelmProtoclTest = setting;
    services.log.clear();
    WriteNews("first.txt", setting ? "One" : "Two", QDateTime(QDate(2024, 5, 1), QTime(8, ++minute)));
    RunCheck();
    EXPECT_TRUE(services.SendLineBeforeResult("LogMessage55 LogMessage45SEND]", "FormEntSetcbEnt2 1 LogMessage04", setting));
  }
}

// The unattended road as an operator leaves it running: three boards, two general messages whose
// server data files another program rewrites. Each check sends every board what changed on the
// page the board shows the item's message on, and nothing unchanged; a board that was away gets
// what it missed once it is back, the others nothing again.
TEST_F(UnattendedTest, TheWatchCheckSendsChangedServerFilesToEveryBoard) {
  UseBoards(3);
  UseNewsItems({{"first.txt", "Hello"}, {"second.txt", "/RRed"}});
  const auto text = [this](int board, int page) {
    return RecordText(Board(board).files[SimTextRecordName(0x95, page)], 24);
  };
  RunCheck();
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Board(b).Received(0x95), 2);
    EXPECT_EQ(text(b, 0), "Hello");
    EXPECT_EQ(text(b, 1), "Red");
    const QByteArray second = Board(b).files[SimTextRecordName(0x95, 1)];
    ASSERT_EQ(second.size(), 16 + 2 * 24);
    EXPECT_EQ(quint8(second[1]), 0);
    EXPECT_EQ(quint8(second[16]), 1);  // red
  }
  EXPECT_TRUE(services.Logged("FormEntSetcbEnt2 1 LogMessage04"));
  EXPECT_TRUE(services.Logged("FormEntSetcbEnt2 2 LogMessage04"));

  // Unchanged: a check sends nothing.
  services.log.clear();
  RunCheck();
  for (int b = 0; b < 3; ++b) EXPECT_EQ(Board(b).Received(0x95), 2) << b;
  EXPECT_FALSE(services.Logged("LogMessage04"));

  // The second file rewritten: only it goes, to every board.
  WriteNews("second.txt", "/GGreen", QDateTime(QDate(2024, 5, 1), QTime(8, 1)));
  RunCheck();
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Board(b).Received(0x95), 3);
    EXPECT_EQ(text(b, 1), "Green");
  }

  // The third board away while the first file changes: it is retried and logged, the others take it.
  const quint16 port = Board(2).TcpPort();
  Board(2).CloseAll();
  services.log.clear();
  WriteNews("first.txt", "News", QDateTime(QDate(2024, 5, 1), QTime(8, 2)));
  RunCheck();
  EXPECT_EQ(Board(0).Received(0x95), 4);
  EXPECT_EQ(Board(1).Received(0x95), 4);
  EXPECT_EQ(text(0, 0), "News");
  EXPECT_EQ(FailedConnectLines(), 3);  // SvrCommRepeat attempts
  EXPECT_TRUE(services.Logged("Board3 : "));

  // Back again: it gets what it missed, the others nothing more.
  ASSERT_TRUE(Board(2).ListenTcp(port));
  RunCheck();
  EXPECT_EQ(Board(2).Received(0x95), 4);
  EXPECT_EQ(text(2, 0), "News");
  EXPECT_EQ(Board(0).Received(0x95), 4);
  EXPECT_EQ(Board(1).Received(0x95), 4);

  // FlagChangeServerData: every check sends every file again.
  settings.FlagChangeServerData = true;
  RunCheck();
  for (int b = 0; b < 3; ++b) EXPECT_EQ(Board(b).Received(0x95), 6) << b;
  EXPECT_TRUE(services.boxes.empty());
}

// Kinds 0 and 2 watch the DataFile setting: a version newer than DataTime goes to every board
// (0x94 with the message record, 0x55 with the measurement records) and becomes DataTime once
// every board took it; unchanged, no link is opened.
TEST_F(UnattendedTest, TheDataFileGoesToEveryBoardForTheEmergencyAndMeasurementKinds) {
  struct TCase {
    int kind;
    uint8_t command;
    QString kept;
  };
  for (const TCase& c : {TCase{0, 0x94, SimTextRecordName(0x94, 0)}, TCase{2, 0x55, kSimServerMeasureName}}) {
    SCOPED_TRACE(c.kind);
    others.clear();
    sim.received.clear();
    sim.files.clear();
    UseBoards(2);
    unattended = std::make_unique<TUnattendedSending>(Context());
    unattended->tickCount = [this] { return tick; };
    settings.ReceiveKind = c.kind;
    settings.FlagChangeServerData = false;
    settings.DataFile = PathOf("Sys/text.dat");
    settings.DataTimes[0] = "20240501070000";
    display.MeasureInfos[0].Lines[0] = {1, 2, 3, 1, QString()};
    display.MeasureInfos[1].Lines[0] = {2, 4, 5, 2, QString()};
    WriteFile("Sys/text.dat", c.kind == 0 ? QByteArray("Fire") : QByteArray("12.5\r\nC/|33%"));
    QFile data(settings.DataFile);
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    ASSERT_TRUE(data.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
    data.close();
    RunCheck();
    for (int b = 0; b < 2; ++b) EXPECT_EQ(Board(b).Received(c.command), 1) << b;
    EXPECT_EQ(settings.DataTimes[0], "20240501080000");
    const QByteArray kept = sim.files[c.kept];
    if (c.kind == 0) {
      ASSERT_EQ(kept.size(), 16 + 2 * 24);
      EXPECT_EQ(quint8(kept[0]), 0);
      EXPECT_EQ(RecordText(kept, 24), "Fire");
      EXPECT_TRUE(services.Logged("FormEntSetcbEnt LogMessage04"));
    } else {
      ASSERT_EQ(kept.size(), 2 * kMeasureRecordSize);
      EXPECT_EQ(kept.mid(0, 14), QByteArray::fromHex("03020301") + "12.5      ");
      EXPECT_EQ(kept.mid(14, 14), QByteArray::fromHex("00000000") + "C         ");
      EXPECT_EQ(kept.mid(56, 14), QByteArray::fromHex("07040502") + "33%       ");
      EXPECT_TRUE(services.Logged("FormServerDataTimergKindItem3 LogMessage04"));
    }
    // Unchanged: no board hears from the check.
    const size_t heard = sim.received.size();
    RunCheck();
    EXPECT_EQ(sim.received.size(), heard);
    // FlagChangeServerData: sent at every check.
    settings.FlagChangeServerData = true;
    RunCheck();
    for (int b = 0; b < 2; ++b) EXPECT_EQ(Board(b).Received(c.command), 2) << b;
  }
}

// Item j of a board is the j-th general-message item: its file where the data-file mode put it
// (folder kept as the second name, name after the kind name), none for an item of the message-text
// mode, and the page the board shows it on as the board schedule gives it.
TEST(ScheduleServerFilesTest, TheGeneralMessagesOfTheScheduleInOrder) {
  auto message = [](int number, int kind, const QString& name, const QString& folder) {
    TScheduleItem item = MakeItem(number, qint8(kind), name);
    SetNameField(item.SecondFileName, folder);
    return item;
  };
  const std::vector<TScheduleItem> items = {MakeItem(1, kindGraphic, "photo.jpg"),
                                            message(2, kindMessageFirst, "Message-a.txt", "/srv/feed/"),
                                            message(3, kindMessageFirst, "Message", ""),
                                            message(4, kindMessageFirst + 3, "Message03-b.txt", "/srv/other/"),
                                            message(5, kindMessageFirst, "Message-c.txt", "")};
  const std::vector<TServerFileEntry> files = ScheduleServerFiles(items, EnglishScheduleNames().KindNames, 10);
  ASSERT_EQ(files.size(), 4u);
  struct TExpected {
    QString name;
    int item, page;
  };
  const TExpected expected[] = {{"/srv/feed/a.txt", 1, 0}, {"", 2, 1}, {"/srv/other/b.txt", 3, 5}, {"", 4, 3}};
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(files[i].name, expected[i].name);
    EXPECT_EQ(files[i].item, expected[i].item);
    EXPECT_EQ(files[i].page, expected[i].page);
  }
  EXPECT_EQ(ScheduleServerFiles(items, EnglishScheduleNames().KindNames, 2).size(), 2u);
}

TEST_F(UnattendedTest, DailyJobRunsOnceEvenWithoutATickAtNine) {
  QDateTime t(QDate(2024, 5, 1), QTime(8, 59, 59));
  unattended->now = [&] { return t; };
  unattended->NowTimerTimer();
  t = QDateTime(QDate(2024, 5, 1), QTime(9, 0, 1));  // the tick of 09:00:00 was missed
  unattended->NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 1);
  t = QDateTime(QDate(2024, 5, 1), QTime(9, 0, 2));
  unattended->NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 1);
  // A running watch check holds the job back to the first tick after it.
  t = QDateTime(QDate(2024, 5, 2), QTime(8, 59, 59));
  unattended->NowTimerTimer();
  unattended->WatchBusy = true;
  t = QDateTime(QDate(2024, 5, 2), QTime(9, 0, 0));
  unattended->NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 1);
  unattended->WatchBusy = false;
  t = QDateTime(QDate(2024, 5, 2), QTime(9, 0, 1));
  unattended->NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 2);
  // Started after nine: no job that day.
  TUnattendedSending late(Context());
  t = QDateTime(QDate(2024, 5, 3), QTime(10, 0, 0));
  late.now = [&] { return t; };
  late.NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 2);
}

// A command walk (a window's command, between its boards and in its boxes) holds the daily job and
// the watch check back: neither opens a link of its own meanwhile, and the walk's cancel flag is
// left as it is. Both run at their first tick after the walk.
TEST_F(UnattendedTest, TheDailyJobAndTheWatchCheckWaitForACommandWalk) {
  UseNewsItems({{"feed.txt", "News"}});
  QDateTime t(QDate(2024, 5, 1), QTime(8, 59, 59));
  unattended->now = [&] { return t; };
  unattended->NowTimerTimer();
  unattended->GolfTimerTimer();  // the check is due 20 s on
  t = QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0));
  tick += 20000;
  TBoardJob job;
  job.target.kind = TCommandTarget::Sign;
  job.target.recordIndex = 0;
  int stepsRun = 0;
  job.step = [&](const TBoardContext&) {
    ++stepsRun;
    link->CancelByOperator();  // as a failure reply of the walk's board would
    unattended->NowTimerTimer();
    unattended->GolfTimerTimer();
    EXPECT_EQ(host.clockSyncs, 0);
    EXPECT_EQ(sim.Received(0x95), 0);
    EXPECT_TRUE(link->CancelRequested());
    return TStepResult::Ok;
  };
  RunBoardJob(*link, services, signs, job);
  ASSERT_EQ(stepsRun, 1);
  unattended->NowTimerTimer();
  EXPECT_EQ(host.clockSyncs, 1);
  unattended->GolfTimerTimer();
  EXPECT_EQ(sim.Received(0x95), 1);
}

}  // namespace
