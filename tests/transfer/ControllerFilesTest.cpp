// A controller's stored files: the list page by page, fetching and deleting, and the display
// list fetched and opened as the schedule.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <optional>
#include <string>

#include "BoardSimFetch.h"
#include "BoardSimUpload.h"
#include "TransferTestSupport.h"
#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "appcore/ui/FormMessage.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "support/Screenshots.h"
#include "transfer/ControllerFiles.h"

namespace {

QByteArray Bytes(int size, char seed) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 3 + seed) & 0xFF);
  return b;
}

// A board schedule with long names (7.105's records of 95 bytes): class, sub-index, hold code,
// entry effect and name of each record.
struct TRecord {
  quint8 itemClass, subIndex, hold, entry;
  QString name;
};
QByteArray BoardSchedule(const std::vector<TRecord>& records, int claimed = -1) {
  QByteArray b(14, '\0');
  b[8] = static_cast<char>(claimed >= 0 ? claimed : static_cast<int>(records.size()));
  b[10] = 0x05;
  for (const TRecord& r : records) {
    QByteArray rec(95, '\0');
    rec[5] = static_cast<char>(r.itemClass);
    rec[6] = static_cast<char>(r.subIndex);
    rec[8] = static_cast<char>(r.entry);
    rec[14] = static_cast<char>(r.hold);
    const TDeviceText name = ToDeviceText(r.name);
    rec.replace(25, 70, QByteArray(reinterpret_cast<const char*>(name.data()), 70));
    b += rec;
  }
  return b;
}

class ControllerFilesTest : public TTransferTest {
 protected:
  TControllerFiles Files() { return TControllerFiles(Context()); }
  std::vector<TListedFile> List(TControllerFiles& files) {
    std::vector<TListedFile> lines;
    EXPECT_TRUE(files.ReadList(&lines));
    return lines;
  }
  const TListedFile* Line(const std::vector<TListedFile>& lines, const QString& name) {
    for (const TListedFile& l : lines)
      if (l.name == name) return &l;
    return nullptr;
  }
  bool LoggedRed(const QString& text) const {
    for (const TLoggedLine& l : services.log)
      if (l.colour == clRed && l.message.contains(text)) return true;
    return false;
  }
  // The board answers every fetch as a board does again.
  void HealFetches() { sim.SetHandler(0x63, BoardSimCommandTable().at(0x63)); }
  // The folder's entries (a fetch leaves nothing of its own beside the files).
  QStringList Entries(const QString& folder) const {
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
  }
};

TEST_F(ControllerFilesTest, TheListComesInPagesOfThirteen) {
  struct TCase { int files; int pages; };
  for (const TCase& c : {TCase{0, 1}, TCase{13, 1}, TCase{14, 2}, TCase{27, 3}}) {
    sim.storedFiles.clear();
    sim.received.clear();
    for (int i = 0; i < c.files; ++i) sim.storedFiles[QString("f%1.img").arg(i, 2, 10, QChar('0'))] = Bytes(i + 1, 1);
    TControllerFiles files = Files();
    const std::vector<TListedFile> lines = List(files);
    const std::vector<TSimRequest> pages = RequestsOf(sim, 0x62);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.files;
    for (int p = 0; p < c.pages; ++p) EXPECT_EQ(pages[size_t(p)].data, std::vector<uint8_t>{uint8_t(p)});
    ASSERT_EQ(static_cast<int>(lines.size()), c.files);
    for (int i = 0; i < c.files; ++i) {
      EXPECT_EQ(lines[size_t(i)].name, QString("f%1.img").arg(i, 2, 10, QChar('0')));
      EXPECT_EQ(lines[size_t(i)].size, quint32(i + 1));
      EXPECT_EQ(lines[size_t(i)].entry, i);
    }
  }
}

TEST_F(ControllerFilesTest, BlankNamesAreNotShownAndAFailedPageKeepsNothing) {
  sim.storedFiles[""] = "x";
  sim.storedFiles[" "] = "y";
  sim.storedFiles["a.img"] = "z";
  TControllerFiles files = Files();
  std::vector<TListedFile> lines = List(files);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "a.img");
  EXPECT_EQ(lines[0].entry, 2);

  for (int i = 0; i < 20; ++i) sim.storedFiles[QString("n%1").arg(i)] = "n";
  const TSimHandler inner = BoardSimCommandTable().at(0x62);
  sim.SetHandler(0x62, [inner](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (!r.data.empty() && r.data[0] == 1) return std::nullopt;
    return inner(s, r);
  });
  lines.clear();
  EXPECT_FALSE(files.ReadList(&lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(services.Logged("LogMessage75[FAIL]"));
}

TEST_F(ControllerFilesTest, FetchedFilesLandInTheKelmFolderWhole) {
  sim.storedFiles["a.img"] = Bytes(1025, 7);
  sim.storedFiles["b.dat"] = Bytes(1024, 9);
  sim.storedFiles["c.frm"] = Bytes(10, 2);
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  sim.received.clear();
  files.FetchFiles({*Line(lines, "a.img"), *Line(lines, "b.dat")});
  EXPECT_EQ(ReadFile("KELM/a.img"), sim.storedFiles["a.img"]);
  EXPECT_EQ(ReadFile("KELM/b.dat"), sim.storedFiles["b.dat"]);
  EXPECT_FALSE(QFileInfo::exists(PathOf("KELM/c.frm")));
  const std::vector<TSimRequest> blocks = RequestsOf(sim, 0x63);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].data.size(), 80u);
  EXPECT_EQ(blocks[1].data.size(), 8u);
  EXPECT_EQ(blocks[1].data[4], 1);  // the second block of a.img
  EXPECT_EQ(blocks[0].data[0], 2);  // a.img has two blocks
  EXPECT_EQ(blocks[2].data[0], 1);
  const std::vector<TSimRequest> display = RequestsOf(sim, 0x45);
  ASSERT_EQ(display.size(), 2u);
  EXPECT_EQ(display[0].data, std::vector<uint8_t>{2});
  EXPECT_EQ(display[1].data, std::vector<uint8_t>{1});

  // No line ticked: the display is stopped and started, nothing else.
  sim.received.clear();
  files.FetchFiles({});
  EXPECT_EQ(sim.Received(0x63), 0);
  EXPECT_EQ(sim.Received(0x45), 2);
}

TEST_F(ControllerFilesTest, APartlyFetchedFileIsRemoved) {
  sim.storedFiles["a.img"] = Bytes(3000, 7);
  sim.storedFiles["b.dat"] = Bytes(100, 9);
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  const TSimHandler inner = BoardSimCommandTable().at(0x63);
  sim.SetHandler(0x63, [inner](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (r.data.size() == 8 && r.data[4] == 2) return std::nullopt;  // a.img's last block never answered
    return inner(s, r);
  });
  files.FetchFiles({*Line(lines, "a.img"), *Line(lines, "b.dat")});
  EXPECT_FALSE(QFileInfo::exists(PathOf("KELM/a.img")));
  EXPECT_EQ(ReadFile("KELM/b.dat"), sim.storedFiles["b.dat"]);  // the next file still came
}

TEST_F(ControllerFilesTest, DeleteTakesEveryTickedFileThirteenToARequest) {
  struct TCase { int ticked; std::vector<int> counts; };
  for (const TCase& c : {TCase{0, {0}}, TCase{13, {13}}, TCase{18, {13, 5}}, TCase{26, {13, 13}}, TCase{27, {13, 13, 1}}}) {
    sim.storedFiles.clear();
    sim.received.clear();
    for (int i = 0; i < 30; ++i) sim.storedFiles[QString("d%1.img").arg(i, 2, 10, QChar('0'))] = "x";
    TControllerFiles files = Files();
    const std::vector<TListedFile> lines = List(files);
    EXPECT_TRUE(files.DeleteFiles(std::vector<TListedFile>(lines.begin(), lines.begin() + c.ticked))) << c.ticked;
    const std::vector<TSimRequest> requests = RequestsOf(sim, 0x64);
    ASSERT_EQ(requests.size(), c.counts.size()) << c.ticked;
    for (size_t r = 0; r < requests.size(); ++r) {
      EXPECT_EQ(requests[r].data.size(), size_t(1 + 72 * c.counts[r])) << c.ticked;
      EXPECT_EQ(requests[r].data[0], c.counts[r]) << c.ticked;
    }
    EXPECT_EQ(sim.storedFiles.size(), size_t(30 - c.ticked));
    EXPECT_EQ(sim.storedFiles.begin()->first, QString("d%1.img").arg(c.ticked, 2, 10, QChar('0')));
  }
  EXPECT_EQ(FileDeleteRequest({}), QByteArray(1, '\0'));
  EXPECT_EQ(FileBlockRequest(2, 1, "x").size(), 8);
  EXPECT_EQ(FileBlockRequest(2, 0, "x").size(), 80);
}

TEST_F(ControllerFilesTest, ADeleteRequestThatFailsSaysHowManyFilesAreLeft) {
  for (int i = 0; i < 20; ++i) sim.storedFiles[QString("d%1.img").arg(i, 2, 10, QChar('0'))] = "x";
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  int requests = 0;
  const TSimHandler inner = BoardSimCommandTable().at(0x64);
  sim.SetHandler(0x64, [inner, &requests](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (++requests == 2) return std::nullopt;  // the second request is never answered
    return inner(s, r);
  });
  EXPECT_FALSE(files.DeleteFiles(lines));
  EXPECT_EQ(sim.storedFiles.size(), 7u);
  EXPECT_TRUE(LoggedRed("LogMessage75[FAIL]"));
  EXPECT_TRUE(LoggedRed("7 of the 20 ticked files were not deleted"));
}

// ---------------------------------------------------------------- fetches that fail

// A board that answers a block wrongly (or not at all) on a re-fetch: the good copy of the
// earlier fetch stays as it was, nothing else is left in the folder, and the file is logged red
// (it used to be cut at the first block, grown to 61 MB by a block 60000, or filled with a short
// block and logged OK).
TEST_F(ControllerFilesTest, AFetchThatFailsKeepsTheFileThatWasThere) {
  struct TCase { const char* what; uint32_t block; TSimFetchFault fault; uint32_t claimed; bool wrongBlock; };
  const TCase cases[] = {
      {"no reply to block 1", 1, TSimFetchFault::Silent, 0, false},
      {"no reply to block 0", 0, TSimFetchFault::Silent, 0, false},
      {"half of block 1", 1, TSimFetchFault::Short, 0, true},
      {"half of the last block", 19, TSimFetchFault::Short, 0, true},
      {"block 60000 for block 1", 1, TSimFetchFault::OtherIndex, 60000, true},
      {"block 0 again for block 1", 1, TSimFetchFault::OtherIndex, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(PathOf("KELM/a.img"));
    HealFetches();
    sim.storedFiles["a.img"] = Bytes(20000, 7);
    TControllerFiles files = Files();
    const std::vector<TListedFile> lines = List(files);
    files.FetchFiles({*Line(lines, "a.img")});
    ASSERT_EQ(ReadFile("KELM/a.img"), Bytes(20000, 7));
    EXPECT_TRUE(services.Logged("a.img : fetch [OK] (20000 bytes)"));

    sim.storedFiles["a.img"] = Bytes(20000, 9);
    InjectFetchFault(sim, c.block, c.fault, c.claimed);
    services.log.clear();
    sim.received.clear();
    files.FetchFiles({*Line(lines, "a.img")});
    EXPECT_EQ(ReadFile("KELM/a.img"), Bytes(20000, 7));
    EXPECT_EQ(Entries(PathOf("KELM")), QStringList{"a.img"});
    EXPECT_TRUE(LoggedRed("a.img : fetch [FAIL], the file that was there is kept as it was"));
    EXPECT_FALSE(services.Logged("fetch [OK]"));
    EXPECT_EQ(LoggedRed(QString("block %1 asked for").arg(c.block)), c.wrongBlock);
    // Nothing more is asked for after the block that failed; the display starts again.
    EXPECT_EQ(sim.Received(0x63), int(c.block) + 1);
    EXPECT_EQ(RequestsOf(sim, 0x45).back().data, std::vector<uint8_t>{1});

    // The same fault on a first fetch leaves no file at all.
    QFile::remove(PathOf("KELM/a.img"));
    files.FetchFiles({*Line(lines, "a.img")});
    EXPECT_TRUE(Entries(PathOf("KELM")).isEmpty());
  }
}

// The disk takes a write, a flush, a close or the rename badly: the fetch stops at once and the
// folder's file is the good copy it was (only the write was checked before, and not at all the
// flush and the close).
TEST_F(ControllerFilesTest, AFetchWhoseFileCannotBeWrittenKeepsTheFileThatWasThere) {
  using TCall = TInjectedWriteFailure::TCall;
  struct TCase { const char* what; TCall call; long long bytesFirst; int requests; };
  for (const TCase& c : {TCase{"write", TCall::Write, 3000, 3}, TCase{"flush", TCall::Fsync, 0, 20},
                         TCase{"close", TCall::Close, 0, 20}, TCase{"rename", TCall::Rename, 0, 20}}) {
    SCOPED_TRACE(c.what);
    sim.storedFiles["a.img"] = Bytes(20000, 7);
    TControllerFiles files = Files();
    const std::vector<TListedFile> lines = List(files);
    files.FetchFiles({*Line(lines, "a.img")});
    ASSERT_EQ(ReadFile("KELM/a.img"), Bytes(20000, 7));

    sim.storedFiles["a.img"] = Bytes(20000, 9);
    services.log.clear();
    sim.received.clear();
    {
      TInjectedWriteFailure failure(c.call, ENOSPC, c.bytesFirst);
      files.FetchFiles({*Line(lines, "a.img")});
    }
    EXPECT_EQ(ReadFile("KELM/a.img"), Bytes(20000, 7));
    EXPECT_EQ(Entries(PathOf("KELM")), QStringList{"a.img"});
    EXPECT_TRUE(LoggedRed("a.img : write [FAIL]"));
    EXPECT_TRUE(LoggedRed("a.img : fetch [FAIL]"));
    EXPECT_FALSE(services.Logged("fetch [OK]"));
    EXPECT_EQ(sim.Received(0x63), c.requests);
  }
}

// A full disk for real: the file in the KELM folder keeps every byte and the fetch is logged red
// (the old file used to be cut, the new one written as far as the disk took it, and every block
// logged OK); with room again the same fetch replaces it.
TEST_F(ControllerFilesTest, AFetchOnAFullDiskKeepsTheFileThatWasThere) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  transfer.kelmFolder = child.folder + "/KELM";
  ASSERT_TRUE(QDir().mkpath(transfer.kelmFolder));
  {
    QFile old(transfer.kelmFolder + "/big.img");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(Bytes(1000, 3)), 1000);
  }
  sim.storedFiles["big.img"] = Bytes(20000, 5);
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  ASSERT_TRUE(FillFileSystem(child.folder));
  files.FetchFiles({*Line(lines, "big.img")});
  QFile kept(transfer.kelmFolder + "/big.img");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), Bytes(1000, 3));
  kept.close();
  EXPECT_EQ(Entries(transfer.kelmFolder), QStringList{"big.img"});
  EXPECT_TRUE(LoggedRed("big.img : write [FAIL]"));
  EXPECT_TRUE(LoggedRed("big.img : fetch [FAIL]"));
  EXPECT_FALSE(services.Logged("fetch [OK]"));

  ASSERT_TRUE(QFile::remove(child.folder + "/filler"));
  files.FetchFiles({*Line(lines, "big.img")});
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), Bytes(20000, 5));
  EXPECT_TRUE(services.Logged("big.img : fetch [OK] (20000 bytes)"));
}

TEST_F(ControllerFilesTest, FetchedFileNamesFromTheBoardCannotLeaveTheKelmFolder) {
  struct TCase { const char* boardName; const char* written; };
  const TCase cases[] = {{"../../evil.txt", "KELM/evil.txt"}, {"C:\\Windows\\x.dll", "KELM/x.dll"},
                         {"/etc/passwd", "KELM/passwd"}, {"sub/dir/a.bmp", "KELM/a.bmp"}};
  for (const TCase& c : cases) sim.storedFiles[c.boardName] = "data";
  TControllerFiles files = Files();
  files.FetchFiles(List(files));
  for (const TCase& c : cases) EXPECT_EQ(ReadFile(c.written), "data") << c.boardName;
  EXPECT_FALSE(QFile::exists(PathOf("evil.txt")));
  EXPECT_FALSE(QFile::exists(PathOf("../evil.txt")));
  // A name with nothing usable left is not asked for at all.
  for (const char* name : {"..", "."}) {
    services.log.clear();
    sim.received.clear();
    files.FetchFiles({TListedFile{0, name, 10}});
    EXPECT_EQ(sim.Received(0x63), 0) << name;
    EXPECT_TRUE(LoggedRed(QString("\"%1\" : no usable file name, not fetched").arg(name))) << name;
  }
}

class DisplayListTest : public ControllerFilesTest {
 protected:
  void SetUp() override {
    ControllerFilesTest::SetUp();
    picture = Bytes(1500, 4);
    movie = Bytes(2100, 8);
    sim.storedFiles["main_000.pla"] =
        BoardSchedule({{0x02, 0, 20, 1, "pic.img"}, {0x01, 0, 245, 121, "clip.frm"}, {0x44, 3, 10, 1, ""}});
    sim.storedFiles["pic.img"] = picture;
    sim.storedFiles["clip.frm"] = movie;
    sim.storedFiles["other.img"] = Bytes(10, 1);
    sim.storedFiles["nfont_00.fnt"] = Bytes(64, 3);
  }
  QByteArray picture, movie;
};

TEST_F(DisplayListTest, TheListAndTheFilesItNamesAreFetchedAndOpened) {
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  files.FetchDisplayList(lines);
  EXPECT_EQ(ReadFile("KELM/main_000.pla"), sim.storedFiles["main_000.pla"]);
  EXPECT_EQ(ReadFile("KELM/pic.img"), picture);
  EXPECT_EQ(ReadFile("KELM/clip.frm"), movie);
  EXPECT_FALSE(QFileInfo::exists(PathOf("KELM/other.img")));
  ASSERT_EQ(files.DisplayRecords.size(), 3u);
  EXPECT_EQ(int(files.DisplayRecords[0].Kind), int(kindGraphic));
  EXPECT_EQ(int(files.DisplayRecords[0].HoldTime), 10);
  EXPECT_EQ(int(files.DisplayRecords[1].Kind), int(kindMovie));
  EXPECT_EQ(int(files.DisplayRecords[1].HoldTime), 3600);
  EXPECT_EQ(int(files.DisplayRecords[1].MainEntryEffect), 1);
  EXPECT_EQ(int(files.DisplayRecords[1].MainEntryDirection), 31);
  EXPECT_EQ(int(files.DisplayRecords[2].Kind), 53);
  EXPECT_TRUE(files.DisplayListSd);
  EXPECT_FALSE(settings.UseSD);  // the list's form is the read's own

  // The open step: the pictures and movies the list names, the font data, the list as ReadSch.pla.
  files.FetchFiles({*Line(lines, "nfont_00.fnt")});
  EXPECT_TRUE(files.OpenDisplayList());
  EXPECT_EQ(ReadFile("Data/Image/pic.img"), picture);
  EXPECT_EQ(ReadFile("Data/Video/clip.frm"), movie);
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Image/other.img")));
  EXPECT_EQ(ReadFile("Sys/nfont_00.fnt"), sim.storedFiles["nfont_00.fnt"]);
  EXPECT_EQ(files.CopiedFileCount, 2);
  EXPECT_EQ(ReadFile("Data/Playlist/ReadSch.pla").size(), 3 * 288);
  EXPECT_EQ(workspace->Settings.ScheduleFilePath, PathOf("Data/Playlist/ReadSch.pla"));
  EXPECT_EQ(workspace->Schedule.ScheduleCount, 3);
  EXPECT_EQ(transferHost.scheduleQuestions, 1);
}

// A picture whose fetch did not come whole (a leftover of an earlier fetch, a short block, a
// block of another place) does not replace the program's picture: the 600-byte leftover used to
// be copied over the good one. A file fetched whole is still copied and the list opened with it.
TEST_F(DisplayListTest, OpeningCopiesOnlyFetchesThatCameWhole) {
  struct TCase { const char* what; uint32_t block; TSimFetchFault fault; uint32_t claimed; bool leftover; };
  const TCase cases[] = {
      {"a leftover of an earlier fetch, no reply to block 0", 0, TSimFetchFault::Silent, 0, true},
      {"a leftover of an earlier fetch, no reply to block 1", 1, TSimFetchFault::Silent, 0, true},
      {"half of block 1", 1, TSimFetchFault::Short, 0, false},
      {"block 7 for block 1", 1, TSimFetchFault::OtherIndex, 7, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& name : Entries(PathOf("KELM"))) QFile::remove(PathOf("KELM/" + name));
    QFile::remove(PathOf("Data/Video/clip.frm"));
    WriteFile("Data/Image/pic.img", "the operator's picture");
    if (c.leftover) WriteFile("KELM/pic.img", picture.left(600));
    HealFetches();
    InjectFetchFault(sim, c.block, c.fault, c.claimed, "pic.img");
    services.log.clear();
    TControllerFiles files = Files();
    files.FetchDisplayList(List(files));
    EXPECT_TRUE(LoggedRed("pic.img : fetch [FAIL]"));
    EXPECT_EQ(ReadFile("KELM/clip.frm"), movie);
    EXPECT_TRUE(files.OpenDisplayList());
    EXPECT_EQ(ReadFile("Data/Image/pic.img"), "the operator's picture");
    EXPECT_EQ(ReadFile("Data/Video/clip.frm"), movie);
    EXPECT_EQ(files.CopiedFileCount, 1);
    EXPECT_EQ(LoggedRed("pic.img : not copied, it did not come whole from the board"), c.leftover);
  }
  // Without a fetch in this window, a file is whole when it has the size the board lists.
  TControllerFiles files = Files();
  List(files);
  EXPECT_FALSE(files.IsCompleteFetch("pic.img", 600));
  EXPECT_TRUE(files.IsCompleteFetch("pic.img", 1500));
  EXPECT_TRUE(files.IsCompleteFetch("not-on-the-board.img", 5));
}

// The program's picture and font data on a full disk: the copies fail, are logged red, and the
// files they would have replaced keep every byte (they used to be removed before the copy).
TEST_F(DisplayListTest, OpeningOnAFullDiskKeepsTheProgramsFiles) {
  VT_CONTINUE_IN_CHILD(child, EnterSmallFileSystem(64));
  settings.folders.sys = child.folder + "/Sys";
  settings.folders.image = child.folder + "/Image";
  for (const QString& folder : {settings.folders.sys, settings.folders.image}) ASSERT_TRUE(QDir().mkpath(folder));
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // The board's files are larger than the program's: there is no room for them even where the
  // program's files were.
  sim.storedFiles["nfont_00.fnt"] = Bytes(6000, 3);
  sim.storedFiles["pic.img"] = Bytes(6000, 4);
  ASSERT_TRUE(write(settings.folders.sys + "/nfont_00.fnt", Bytes(500, 1)));
  ASSERT_TRUE(write(settings.folders.image + "/pic.img", Bytes(500, 2)));
  TControllerFiles files = Files();
  const std::vector<TListedFile> lines = List(files);
  files.FetchDisplayList(lines);
  files.FetchFiles({*Line(lines, "nfont_00.fnt")});
  ASSERT_TRUE(FillFileSystem(child.folder));
  services.answers.enqueue(mrYes);  // the fetched font data may replace the program's
  files.OpenDisplayList();
  EXPECT_EQ(read(settings.folders.sys + "/nfont_00.fnt"), Bytes(500, 1));
  EXPECT_EQ(read(settings.folders.image + "/pic.img"), Bytes(500, 2));
  EXPECT_TRUE(LoggedRed(settings.folders.sys + "/nfont_00.fnt : copy [FAIL]"));
  EXPECT_TRUE(LoggedRed(settings.folders.image + "/pic.img : copy [FAIL]"));
  EXPECT_EQ(Entries(settings.folders.sys), QStringList{"nfont_00.fnt"});
  EXPECT_EQ(Entries(settings.folders.image), QStringList{"pic.img"});
}

// ReadSch.pla is replaced only by a whole new list: one that cannot be written leaves the one
// read before (it used to be removed first).
TEST_F(DisplayListTest, AReadListThatCannotBeWrittenKeepsTheOneBefore) {
  WriteFile("Data/Playlist/ReadSch.pla", "the list read before");
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  {
    // The two item files are copied (3,600 bytes), then the disk takes nothing more.
    TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC, 1500 + 2100);
    EXPECT_FALSE(files.OpenDisplayList());
  }
  EXPECT_EQ(files.CopiedFileCount, 2);
  EXPECT_EQ(ReadFile("Data/Playlist/ReadSch.pla"), "the list read before");
  EXPECT_TRUE(LoggedRed("ReadSch.pla : write [FAIL]"));
}

TEST_F(DisplayListTest, OpeningAsksBeforeTheScheduleAndTheProgramsFilesGo) {
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  // The operator keeps the open schedule: nothing is written.
  transferHost.letScheduleGo = false;
  EXPECT_FALSE(files.OpenDisplayList());
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
  // Fetched font data of other contents replaces the program's only when the operator agrees.
  WriteFile("KELM/nfont_00.fnt", Bytes(64, 3));
  WriteFile("Sys/nfont_00.fnt", "the program's own");
  transferHost.letScheduleGo = true;
  services.answers.enqueue(mrNo);
  EXPECT_TRUE(files.OpenDisplayList());
  EXPECT_EQ(ReadFile("Sys/nfont_00.fnt"), "the program's own");
  ASSERT_FALSE(services.boxes.empty());
  EXPECT_TRUE(services.boxes.back().message.contains("nfont_00.fnt"));
}

// Fetched font data is compared with the program's a block at a time, the sizes first: the
// program's file of 1 GiB (a hole taking no room) differs without a byte of it read, and stays
// unless the operator agrees.
TEST_F(DisplayListTest, FetchedFontDataIsComparedWithoutReadingEitherWhole) {
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  WriteFile("KELM/nfont_00.fnt", Bytes(64, 3));
  if (!MakeSparseFile(PathOf("Sys/nfont_00.fnt"), qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  services.boxes.clear();
  services.answers.enqueue(mrNo);
  const qint64 before = BytesReadSoFar();
  EXPECT_TRUE(files.OpenDisplayList());
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "a font file was read whole";
  ASSERT_FALSE(services.boxes.empty());
  EXPECT_TRUE(services.boxes.back().message.contains("nfont_00.fnt"));
  EXPECT_EQ(QFileInfo(PathOf("Sys/nfont_00.fnt")).size(), qint64(1) << 30);
}

TEST_F(DisplayListTest, AListShorterThanItsRecordsIsRefused) {
  sim.storedFiles["main_000.pla"] = BoardSchedule({{0x02, 0, 20, 1, "pic.img"}}, 3);
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  EXPECT_FALSE(QFileInfo::exists(PathOf("KELM/pic.img")));  // nothing fetched for it
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("main_000.pla"));
  EXPECT_FALSE(files.OpenDisplayList());
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
}

// A fetched list too large for a board's list (1 GiB, a hole taking no room) is refused from its
// size with the reason, not read whole; the schedule read before stays.
TEST_F(DisplayListTest, AListTooLargeIsRefusedFromItsSize) {
  WriteFile("Data/Playlist/ReadSch.pla", "the list read before");
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  if (!MakeSparseFile(PathOf("KELM/main_000.pla"), qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  services.boxes.clear();
  const qint64 before = BytesReadSoFar();
  EXPECT_FALSE(files.OpenDisplayList());
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the list was read whole";
  ASSERT_FALSE(services.boxes.empty());
  EXPECT_TRUE(services.boxes.back().message.contains("main_000.pla")) << services.boxes.back().message.toStdString();
  EXPECT_TRUE(services.boxes.back().message.contains("1073741824")) << services.boxes.back().message.toStdString();
  EXPECT_EQ(ReadFile("Data/Playlist/ReadSch.pla"), "the list read before");
}

// The refusal as the operator sees it, in both languages (VT_SCREENSHOT_DIR, Xvfb).
TEST_F(DisplayListTest, AListTooLargeIsRefusedInBothLanguages) {
  TControllerFiles files = Files();
  files.FetchDisplayList(List(files));
  if (!MakeSparseFile(PathOf("KELM/main_000.pla"), qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    const bool korean = std::string(language) == "korea";
    std::optional<TKoreanTextsInForce> koreanReasons;  // the reasons come from the texts in force
    if (korean) koreanReasons.emplace();
    services.UseLanguage(language);
    services.boxes.clear();
    EXPECT_FALSE(files.OpenDisplayList());
    ASSERT_EQ(services.boxes.size(), 1u);
    const TMessageBoxArgs& args = services.boxes[0];
    if (korean) {
      EXPECT_EQ(EnglishProgramTextsIn(args.message), QStringList());
    }
    TFormMessage box(nullptr);
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(box, QString("display-list-too-large-") + language);
  }
}

TEST_F(DisplayListTest, RecordNamesMatchTheBoardsNames) {
  TControllerFiles files = Files();
  TScheduleItem bmp = MakeItem(1, kindGraphic, "photo.bmp");
  TScheduleItem longName = MakeItem(2, kindGraphic, QString(36, 'a') + ".img");
  TScheduleItem measure = MakeItem(3, 25, workspace->Names.KindNames.value(25) + "-temp.jpg");
  files.DisplayRecords = {bmp, longName, measure, MakeItem(4, kindEmpty, "gone.img")};
  EXPECT_TRUE(files.IsListedItemFile("photo.img"));
  EXPECT_FALSE(files.IsListedItemFile("photo.bmp"));
  EXPECT_TRUE(files.IsListedItemFile(QString(30, 'a') + "~.img"));
  EXPECT_TRUE(files.IsListedItemFile("temp.img"));
  EXPECT_FALSE(files.IsListedItemFile("gone.img"));
}

}  // namespace
