// The board file set compile: which files the write folder gets, under which names, in which form.
#include <QDir>
#include <QFileInfo>

#include "UploadTestSupport.h"
#include "upload/BoardFileSetUpload.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "support/Faults.h"

namespace {

using BoardFileSetTest = TUploadTest;

TEST(PictureFitTest, ColourDepthRule) {
  EXPECT_TRUE(ColourDepthFits(2, 2));
  EXPECT_FALSE(ColourDepthFits(2, 24));
  EXPECT_FALSE(ColourDepthFits(8, 2));
  EXPECT_TRUE(ColourDepthFits(8, 24));
  EXPECT_TRUE(ColourDepthFits(24, 3));
}

TEST_F(BoardFileSetTest, EveryKindLandsUnderTheNameTheScheduleLooksFor) {
  const QString longName = QString(33, 'b') + ".png";
  WriteImage("Data/Image/" + longName, 100, 40);
  WriteImage("Data/Image/temp.png", 20, 10, Qt::green);
  WriteImage("Data/Image/bg2.png", 96, 32, Qt::blue);
  WriteFile("Data/Image/text.dat", PageFile(24));
  WriteFile("Data/Image/middle.dat", PageFile(8));
  WriteFile("Data/Image/small.dat", PageFile(24));
  WriteFile("Data/Image/console.dat", PageFile(24));
  WriteFile("Data/Video/clip.frm", MovieFile(3, 3000));
  WriteFile("Sys/nfont_00.fnt", QByteArray(300, 'f'));
  WriteFile("Memory/Write/stale.img", "left from before");
  timeSet.BGImageFileName2 = "Data/Image/bg2.png";
  const QString path = SetSchedule({MakeItem(1, kindPicture, "text.dat"), MakeItem(2, kindMiddleText, "middle.dat"),
                                    MakeItem(3, kindSmallText, "small.dat"), MakeItem(4, kindConsoleMessage, "console.dat"),
                                    MakeItem(5, kindGraphic, longName), MakeItem(6, kindMovie, "clip.frm"),
                                    MakeItem(7, 21, "Info.02"), MakeItem(8, 26, "Measure02-temp.png"),
                                    MakeItem(9, 30, "Measure06-missing.bmp"), MakeItem(10, 50, "Message")});
  ASSERT_TRUE(compiler->BuildBoardFileSet(path));
  ExpectNoBoxes();
  QStringList written = QDir(settings.folders.write).entryList(QDir::Files, QDir::Name);
  QStringList expected = {QString(30, 'b') + "~.img", "bg2.img", "clip.frm", "console.dat", "main_000.pla",
                          "middle.dat", "missing.img", "nfont_00.fnt", "param000.set", "small.dat", "temp.img", "text.dat"};
  expected.sort();
  EXPECT_EQ(written, expected);
  EXPECT_EQ(WriteFolderFile("text.dat"), PageFile(24));
  EXPECT_EQ(WriteFolderFile("clip.frm"), MovieFile(3, 3000));
  EXPECT_EQ(WriteFolderFile("param000.set").size(), 510);

  // The scaled picture: 16-byte header, one 96 x 32 frame at depth 24, red.
  const QByteArray img = WriteFolderFile(QString(30, 'b') + "~.img");
  ASSERT_EQ(img.size(), 16 + 96 * 32 * 3);
  EXPECT_EQ(img.left(16), QByteArray::fromHex("01fd01006000200018 0f 0a 4e 00000000"));
  EXPECT_EQ(quint8(img[0]), 1);
  EXPECT_EQ(quint8(img[1]), 0xFD);
  EXPECT_EQ(render::GetU16(img, 2), 1);
  EXPECT_EQ(render::GetU16(img, 4), 96);
  EXPECT_EQ(render::GetU16(img, 6), 32);
  EXPECT_EQ(quint8(img[8]), 24);
  EXPECT_EQ(quint8(img[9]), 15);
  EXPECT_EQ(quint8(img[10]), 10);
  EXPECT_EQ(img[11], 'N');
  EXPECT_EQ(img.mid(12, 4), QByteArray(4, '\0'));
  EXPECT_EQ(quint8(img[16]), 0xFF);  // red
  EXPECT_EQ(int(compiler->List().schedule.Items[4].SplitSize), 32);
  // A missing measurement picture becomes a black board frame, marked 11.
  const QByteArray black = WriteFolderFile("missing.img");
  EXPECT_EQ(quint8(black[10]), 11);
  EXPECT_EQ(black.mid(16), QByteArray(96 * 32 * 3, '\0'));
  // A small picture stands at the top left of a black frame.
  const QByteArray temp = WriteFolderFile("temp.img");
  EXPECT_EQ(quint8(temp[16 + 1]), 0xFF);                   // green at (0, 0)
  EXPECT_EQ(quint8(temp[16 + (31 * 96 + 95) * 3 + 1]), 0);  // black in the far corner

  // The board schedule found every file it names: ten records, the movie first in its area.
  const QByteArray board = WriteFolderFile("main_000.pla");
  ASSERT_EQ(board.size(), 14 + 10 * 25);
  EXPECT_EQ(quint8(board[8]), 1);
  EXPECT_EQ(quint8(board[9]), 9);
}

// The list to compile is not there, or is there and cannot be read (a folder in its place): a box
// names it and the compile fails; the schedule held in memory is never compiled in its place.
TEST_F(BoardFileSetTest, AListThatIsNotThereOrCannotBeReadIsNamedAndNotReplacedByTheOpenOne) {
  WriteImage("Data/Image/open.png", 96, 32);
  SetSchedule({MakeItem(1, kindGraphic, "open.png")}, "Open.pla");
  QDir().mkpath(settings.folders.playlist + "/Folder.bgp");
  const struct {
    const char* name;
    const char* box;
  } cases[] = {{"Gone.bgp", "\r\nGone.bgp No file found.\r\n"}, {"Folder.bgp", "\r\nFolder.bgp Can't read file.\r\n"}};
  services.texts["Message31"] = "Can't read file.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services.boxes.clear();
    EXPECT_FALSE(compiler->BuildBoardFileSet(settings.folders.playlist + "/" + c.name));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message, c.box);
    EXPECT_FALSE(QFileInfo::exists(PathOf("Memory/Write/open.img")));
    EXPECT_FALSE(services.Logged("[OK]"));
    EXPECT_EQ(workspace->Schedule.ScheduleCount, 1);
  }
}

TEST_F(BoardFileSetTest, EmptyScheduleGivesHeaderParametersAndFont) {
  WriteFile("Sys/nfont_00.fnt", "font");
  const QString path = SetSchedule({});
  ASSERT_TRUE(compiler->BuildBoardFileSet(path));
  EXPECT_EQ(WriteFolderFile("main_000.pla"), QByteArray::fromHex("0000000000000000000001000000"));
  EXPECT_EQ(WriteFolderFile("nfont_00.fnt"), "font");
  EXPECT_TRUE(QFileInfo::exists(PathOf("Memory/Write/param000.set")));
}

TEST_F(BoardFileSetTest, BackgroundListWritesBookFileAndCutsPictures) {
  WriteImage("Data/Image/tall.png", 96, 200);
  const QString path = SetSchedule({MakeItem(1, kindGraphic, "tall.png")}, "Back.bgp");
  ASSERT_TRUE(compiler->BuildBoardFileSet(path));
  EXPECT_TRUE(QFileInfo::exists(PathOf("Memory/Write/book_000.bgp")));
  EXPECT_FALSE(QFileInfo::exists(PathOf("Memory/Write/main_000.pla")));
  EXPECT_EQ(WriteFolderFile("tall.img").size(), 16 + 96 * 32 * 3);
}

TEST_F(BoardFileSetTest, FailuresAreReportedAndStopTheCompile) {
  struct TCase { const char* what; std::function<void()> prepare; QString message; };
  services.texts["Message87"] = "BPP differs.";
  services.texts["Message89"] = "Remove them.";
  const TCase cases[] = {
      {"missing picture", [] {}, "\r\ngone.png No file found.\r\n"},
      {"two-bit page on a full-colour board", [this] { WriteFile("Data/Image/gone.dat", PageFile(2)); },
       "\r\nBPP differs.\r\n\r\nrow 1, gone.dat: made for depth 2; the board has depth 24\r\n\r\nRemove them.\r\n"},
      {"not a picture", [this] { WriteFile("Data/Image/gone.png", "not a picture"); }, "\r\ngone.png No file found.\r\n"},
  };
  for (const TCase& c : cases) {
    QDir(settings.folders.image).removeRecursively();
    QDir().mkpath(settings.folders.image);
    services.boxes.clear();
    c.prepare();
    const bool page = QFileInfo::exists(settings.folders.image + "/gone.dat");
    const QString path = SetSchedule({MakeItem(1, page ? kindPicture : kindGraphic, page ? "gone.dat" : "gone.png")});
    EXPECT_FALSE(compiler->BuildBoardFileSet(path)) << c.what;
    ASSERT_EQ(services.boxes.size(), 1u) << c.what;
    EXPECT_EQ(services.boxes[0].message, c.message) << c.what;
  }
  // A page made for depth 8 goes to a full-colour board.
  WriteFile("Data/Image/ok.dat", PageFile(8));
  EXPECT_TRUE(compiler->BuildBoardFileSet(SetSchedule({MakeItem(1, kindPicture, "ok.dat")})));
}

// The compile looks at a movie's header before anything else of it: a movie made for another
// board is refused having read its header alone, whatever its length, and one made for this board
// is copied a piece at a time, so no movie is held whole (each was read whole first: 1 GiB only
// to be refused, and a 386 GB one ended the program with std::bad_alloc). Measured: the heap's
// peak growth while the compile ran (every allocation and free, as the sanitizer build sees
// them) and the bytes the process read.
TEST_F(BoardFileSetTest, AMovieIsJudgedByItsHeaderAndCopiedAPieceAtATime) {
  const int w = 96, h = 32;  // the board: 6 x 2 modules, full colour
  const qint64 frame = render::BoardFrameBytes(w, h, 24);
  const qint64 largest = render::BoardFrameBytes(render::MaxFrameWidth, render::MaxFrameHeight, 24);
  struct TCase {
    const char* what;
    render::TBoardFileHeader header;
    qint64 size;
    bool fits;
  };
  const TCase cases[] = {
      {"1 GiB made for a board twice as wide", render::TBoardFileHeader::ForFrames(58000, 2 * w, h, 24), qint64(1) << 30,
       false},
      {"386 GB at the largest board", render::TBoardFileHeader::ForFrames(65535, render::MaxFrameWidth, render::MaxFrameHeight, 24),
       16 + 65535 * largest, false},
      {"64 MiB made for this board", render::TBoardFileHeader::ForFrames(7000, w, h, 24), 16 + 7000 * frame, true},
  };
  const QString source = PathOf("Data/Video/clip.frm"), copy = settings.folders.write + "/clip.frm";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    services.boxes.clear();
    WriteFile("Data/Video/clip.frm", c.header.Serialize());
    if (!QFile::resize(source, c.size)) GTEST_SKIP() << "no sparse file of that size here";  // a hole: no room taken
    const QString list = SetSchedule({MakeItem(1, kindMovie, "clip.frm")});
    const qint64 readBefore = BytesReadSoFar();
    bool built = false;
    const qint64 added = PeakHeapGrowthDuring([&] { built = compiler->BuildBoardFileSet(list); });
    const qint64 read = BytesReadSoFar() - readBefore;
    EXPECT_EQ(built, c.fits);
    if (added >= 0) {
      EXPECT_LT(added, 8 << 20);
    }
    if (!c.fits) {
      if (readBefore >= 0) {
        EXPECT_LT(read, 1 << 20);
      }
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_TRUE(services.boxes[0].message.contains("row 1, clip.frm: " +
                                                     QString("%1 x %2").arg(c.header.Width).arg(c.header.Height)))
          << services.boxes[0].message.toStdString();
      EXPECT_FALSE(QFileInfo::exists(copy));
      continue;
    }
    ExpectNoBoxes();
    EXPECT_EQ(QFileInfo(copy).size(), c.size);
    if (readBefore >= 0) {
      EXPECT_LT(read, c.size + (4 << 20));  // once
    }
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(16), c.header.Serialize());
  }
}

// Long names in the compiled board schedule come from the compile's form or the operator's
// setting. The compile comes before any board of its walk is asked: a version text naming a card
// is what an earlier board left on the link, and gives none.
TEST_F(BoardFileSetTest, SdBoardsGetLongNamesFromTheCompilesFormNotAVersionTextLeftBehind) {
  WriteFile("Data/Image/text.dat", PageFile(24));
  const struct {
    const char* what;
    bool formSd, setting;
    int size;
  } cases[] = {
      {"the version text left behind", false, false, 14 + 25},
      {"the compile's form", true, false, 14 + 95},
      {"the operator's setting", false, true, 14 + 95},
  };
  link->board.VerInfo2 = "V6.70 SD";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings.UseSD = c.setting;
    ASSERT_TRUE(compiler->BuildBoardFileSet(SetSchedule({MakeItem(1, kindPicture, "text.dat")}), {.sdMemory = c.formSd}));
    EXPECT_EQ(settings.UseSD, c.setting);  // the operator's setting is no run's to switch
    EXPECT_EQ(WriteFolderFile("main_000.pla").size(), c.size);
  }
}

TEST_F(BoardFileSetTest, SaveCommandBuildsTheSetThroughTheEditorsCallPoint) {
  WriteFile("Data/Image/text.dat", PageFile(24));
  const QString path = SetSchedule({MakeItem(1, kindPicture, "text.dat")});
  EXPECT_TRUE(editors.BuildBoardFileSet(workspace->Schedule, path, {}));
  EXPECT_EQ(WriteFolderFile("text.dat"), PageFile(24));
}

// The save's compile takes the open list as it is in memory, where the save left the records it
// wrote (the file is not read again): a converted picture's record keeps the height it was fitted to.
TEST_F(BoardFileSetTest, TheSavesCompileTakesTheOpenListAsItIsInMemory) {
  WriteImage("Data/Image/tall.png", 96, 64);
  const QString path = SetSchedule({MakeItem(1, kindGraphic, "tall.png")});
  WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({MakeItem(1, kindPicture, "gone.dat")}));
  ASSERT_TRUE(editors.BuildBoardFileSet(workspace->Schedule, path, {}));
  ExpectNoBoxes();
  EXPECT_TRUE(QFileInfo::exists(PathOf("Memory/Write/tall.img")));
  EXPECT_EQ(int(workspace->Schedule.Items[0].SplitSize), 64);
  EXPECT_EQ(compiler->List().path, path);
  EXPECT_EQ(ScheduleItemToBytes(compiler->List().schedule.Items[0]), ScheduleItemToBytes(workspace->Schedule.Items[0]));
}

// The schedule's windows and its save reach the main window's readers through this call point:
// what it does not pass on would read as a failure there.
TEST(UploadEditorsTest, ReadersArePassedToTheMainWindowsEditors) {
  struct TInner : TScheduleEditors {
    bool ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) override {
      blocks->text = path.toUtf8();
      return true;
    }
    bool LoadPicture(const QString&, QSize* size) override {
      *size = {7, 5};
      return true;
    }
    QSize FitPictureToBoard(const QSize&, int moduleWidth, int moduleHeight) override {
      return {moduleWidth, moduleHeight};
    }
  } inner;
  TUploadEditors editors(&inner);
  TMessageFileBlocks blocks;
  EXPECT_TRUE(editors.ReadMessageFile("m.mtf", &blocks));
  EXPECT_EQ(blocks.text, "m.mtf");
  QSize size;
  EXPECT_TRUE(editors.LoadPicture("p.bmp", &size));
  EXPECT_EQ(size, QSize(7, 5));
  EXPECT_EQ(editors.FitPictureToBoard({100, 50}, 6, 2), QSize(6, 2));

  TUploadEditors alone;
  EXPECT_FALSE(alone.ReadMessageFile("m.mtf", &blocks));
  EXPECT_FALSE(alone.LoadPicture("p.bmp", &size));
  EXPECT_EQ(alone.FitPictureToBoard({100, 50}, 6, 2), QSize(100, 50));
}

// Item names with a folder part would put compiled files outside the write folder (and truncate
// what is there): such an item is refused with a message and nothing is written outside.
TEST_F(BoardFileSetTest, AnItemNameWithAFolderPartIsRefused) {
  const char* const names[] = {"../../x/p.png", "../p.png", "sub/p.png", "..\\p.png", ".."};
  WriteImage("Data/Image/ok.png", 20, 10);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    services.boxes.clear();
    services.log.clear();
    const QString outside = PathOf("x/p.img");
    WriteFile("x/p.img", "what was there");
    WriteImage("x/p.png", 20, 10);
    WriteImage("Data/p.png", 20, 10);
    const QString path = SetSchedule({MakeItem(1, kindGraphic, "ok.png"), MakeItem(2, kindGraphic, name)});
    EXPECT_FALSE(compiler->BuildBoardFileSet(path));
    EXPECT_EQ(ReadFile("x/p.img"), "what was there");
    EXPECT_FALSE(QFileInfo::exists(PathOf("Data/p.img")));
    EXPECT_FALSE(QFileInfo::exists(PathOf("Memory/p.img")));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].message.contains(name));
    EXPECT_TRUE(services.Logged(QString(name) + " : not a plain file name, the item is refused [FAIL]"));
  }
  // Every kind that is named after its file is checked: a movie, a text page, a measurement text.
  for (const TScheduleItem& item : {MakeItem(1, kindMovie, "../m.frm"), MakeItem(1, kindPicture, "../t.dat"),
                                    MakeItem(1, 26, "Measure02-../t.png")}) {
    SCOPED_TRACE(ItemName(item).toStdString());
    services.boxes.clear();
    EXPECT_FALSE(compiler->BuildBoardFileSet(SetSchedule({item})));
    EXPECT_EQ(services.boxes.size(), 1u);
  }
}

// The board file of a plain name is found in the item folders and lands in the write folder.
TEST(ItemBoardFileTest, OnlyPlainNamesGiveAFile) {
  TBoardFileContext context;
  context.imageFolder = "/p/Data/Image";
  context.videoFolder = "/p/Data/Video";
  context.kindNames = QStringList(100, QString());
  context.kindNames[26] = "Measure02";
  const TItemBoardFile plain = ResolveItemBoardFile(MakeItem(1, kindMovie, "m.frm"), context);
  EXPECT_FALSE(plain.unsafeName);
  EXPECT_EQ(plain.deviceName, "m.frm");
  for (const TScheduleItem& item : {MakeItem(1, kindMovie, "../m.frm"), MakeItem(1, kindGraphic, "a/b.png"),
                                    MakeItem(1, 26, "Measure02-../t.png"), MakeItem(1, kindPicture, "c:t.dat")}) {
    const TItemBoardFile f = ResolveItemBoardFile(item, context);
    EXPECT_TRUE(f.unsafeName) << ItemName(item).toStdString();
    EXPECT_TRUE(f.deviceName.isEmpty());
    EXPECT_EQ(f.kind, TBoardFileKind::None);
  }
}

}  // namespace
