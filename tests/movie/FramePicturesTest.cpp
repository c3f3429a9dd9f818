#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "movie/FramePictures.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using namespace movie;

namespace {
// A board-sized picture whose red channel carries a mark.
QImage Marked(int mark) {
  QImage picture(96, 32, QImage::Format_RGB888);
  picture.fill(QColor(mark, 0, 0));
  return picture;
}

int MarkOf(const QImage& picture) { return picture.isNull() ? -1 : qRed(picture.pixel(0, 0)); }

class FramePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path() + "/Sys/Temp/";
    ASSERT_TRUE(QDir().mkpath(folder_));
  }
  QTemporaryDir dir_;
  QString folder_;
};
}  // namespace

TEST_F(FramePicturesTest, StoredPicturesLoadBackAtTheBoardSize) {
  ASSERT_TRUE(StoreFramePicture(folder_, 0, Marked(200)));
  EXPECT_TRUE(QFileInfo::exists(folder_ + "00000.bmp"));
  const QImage back = LoadFramePicture(folder_, 0, 96, 32);
  EXPECT_EQ(back.size(), QSize(96, 32));
  EXPECT_EQ(MarkOf(back), 200);
  EXPECT_TRUE(LoadFramePicture(folder_, 1, 96, 32).isNull());
  EXPECT_EQ(FramePictureName(folder_, 12), folder_ + "00012.bmp");
}

// Something other than a picture in a frame's place (a FIFO) gives no frame, and no wait.
TEST_F(FramePicturesTest, AFifoInAPicturesPlaceGivesNoFrameWithoutWaiting) {
  ASSERT_TRUE(MakeFifo(folder_ + "00000.bmp"));
  TFifoRescue rescue({folder_ + "00000.bmp"}, std::chrono::seconds(3));
  EXPECT_TRUE(LoadFramePicture(folder_, 0, 96, 32).isNull());
  EXPECT_FALSE(rescue.Rescued()) << "the picture reader waited for a writer to the FIFO";
}

// A picture is stored whole or not at all: a FIFO in its place takes none of it, and a full disk
// leaves no part of a picture to be counted as a frame. The frame folder is a working store: its
// pictures are written plainly, with no flush to the disk and no rename.
TEST_F(FramePicturesTest, APictureIsStoredPlainlyWholeOrNotAtAll) {
  ASSERT_TRUE(MakeFifo(folder_ + "00000.bmp"));
  // A reader holds the FIFO open, so a writer that opens it is not held up but writes into it.
  const int reader = ::open(QFile::encodeName(folder_ + "00000.bmp").constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(StoreFramePicture(folder_, 0, Marked(40)));
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the picture went into the FIFO";
  ::close(reader);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 0, 96, 32)), 40);

  using TCall = TInjectedWriteFailure::TCall;
  for (const TCall call : {TCall::Write, TCall::Close}) {
    SCOPED_TRACE(static_cast<int>(call));
    ASSERT_TRUE(StoreFramePicture(folder_, 1, Marked(50)));
    {
      TInjectedWriteFailure full(call, ENOSPC, call == TCall::Write ? 4000 : 0);
      EXPECT_FALSE(StoreFramePicture(folder_, 1, Marked(60)));
    }
    EXPECT_FALSE(QFileInfo::exists(folder_ + "00001.bmp"));
    EXPECT_EQ(CountFramePictures(folder_), 1);
  }
  for (const TCall call : {TCall::Fsync, TCall::Rename}) {
    SCOPED_TRACE(static_cast<int>(call));
    TInjectedWriteFailure failing(call);
    EXPECT_TRUE(StoreFramePicture(folder_, 1, Marked(70)));
    EXPECT_EQ(TInjectedWriteFailure::Failures(), 0) << "a frame picture was flushed to the disk or renamed";
    EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 1, 96, 32)), 70);
  }
}

// Frames held in memory are not read back from their pictures while those are the files stored
// (renumbered or not); a picture replaced since is read from its file.
TEST_F(FramePicturesTest, FramesHeldInMemoryAreNotReadBack) {
  TFrameMemory memory;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(StoreFramePicture(folder_, i, Marked(10 + i), &memory));
  const qint64 before = BytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "the system does not count the bytes read";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(MarkOf(LoadFramePicture(folder_, i, 96, 32, &memory)), 10 + i);
  ASSERT_TRUE(QFile::remove(FramePictureName(folder_, 2)));
  RenumberFramePictures(folder_);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 2, 96, 32, &memory)), 13);
  EXPECT_LT(BytesReadSoFar() - before, 96 * 32 * 3) << "a frame held in memory was read from its picture";

  ASSERT_TRUE(StoreFramePicture(folder_, 3, Marked(99)));  // replaced behind the memory's back
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 3, 96, 32, &memory)), 99);
  memory.Clear();
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 4, 96, 32, &memory)), 15);
}

TEST_F(FramePicturesTest, CountsBitmapsInAnyLetterCase) {
  for (const char* name : {"00000.bmp", "00001.BMP", "notes.txt"}) {
    QFile f(folder_ + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(CountFramePictures(folder_), 2);
  EXPECT_EQ(CountFramePictures(""), 0);
  EXPECT_EQ(CountFramePictures(" "), 0);
}

TEST_F(FramePicturesTest, RenumberingClosesGapsInNameOrder) {
  // Written out of order, so a listing in creation order would differ from the name order.
  for (int n : {7, 3, 12, 5}) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(n * 10)));
  RenumberFramePictures(folder_);
  EXPECT_EQ(CountFramePictures(folder_), 4);
  const int expected[] = {30, 50, 70, 120};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MarkOf(LoadFramePicture(folder_, i, 96, 32)), expected[i]) << "picture " << i;
  EXPECT_FALSE(QFileInfo::exists(folder_ + "00004.bmp"));
}

TEST_F(FramePicturesTest, RenumberingLosesNoPictureToAStrayName) {
  ASSERT_TRUE(StoreFramePicture(folder_, 0, Marked(10)));
  ASSERT_TRUE(Marked(20).save(folder_ + "00000a.bmp", "BMP"));
  ASSERT_TRUE(StoreFramePicture(folder_, 1, Marked(30)));
  RenumberFramePictures(folder_);
  EXPECT_EQ(CountFramePictures(folder_), 3);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 0, 96, 32)), 10);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 1, 96, 32)), 20);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 2, 96, 32)), 30);
}

TEST_F(FramePicturesTest, DeleteFolderTreeRemovesReadOnlyEntriesAndSubfolders) {
  ASSERT_TRUE(StoreFramePicture(folder_, 0, Marked(1)));
  QFile::setPermissions(folder_ + "00000.bmp", QFile::ReadOwner);
  ASSERT_TRUE(QDir().mkpath(folder_ + "inner"));
  ASSERT_TRUE(StoreFramePicture(folder_ + "inner", 0, Marked(1)));
  DeleteFolderTree(folder_);
  EXPECT_FALSE(QFileInfo::exists(folder_));
  EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/Sys"));
}

// A discarded capture's folder is gone as if deleted, its files kept aside; the next capture takes
// each one back for its frame of that number and writes over it, so a capture after a capture
// makes and frees no files. The pictures a capture did not take back go at the next discard, and
// every file goes at the program's end.
TEST_F(FramePicturesTest, DiscardedPicturesAreWrittenOverByTheNextCapture) {
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(10 + n)));
  const auto inode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const auto first = inode(FramePictureName(folder_, 1));
  DiscardFramePictures(folder_);
  const QString spare = SparePictureFolder(folder_);
  EXPECT_EQ(spare, dir_.path() + "/Sys/Temp.spare/");
  EXPECT_FALSE(QFileInfo::exists(folder_));
  EXPECT_EQ(CountFramePictures(folder_), 0);
  EXPECT_EQ(CountFramePictures(spare), 3);

  ASSERT_TRUE(QDir().mkpath(folder_));
  for (int n = 0; n < 2; ++n) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(50 + n)));
  EXPECT_EQ(inode(FramePictureName(folder_, 1)), first);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 1, 96, 32)), 51);
  EXPECT_EQ(CountFramePictures(folder_), 2);
  EXPECT_EQ(CountFramePictures(spare), 1);

  DiscardFramePictures(folder_);  // picture 2 of the first capture goes, this capture waits
  EXPECT_FALSE(QFileInfo::exists(folder_));
  EXPECT_EQ(CountFramePictures(spare), 2);
  DiscardFramePictures(folder_);  // nothing to discard: the spares stay
  EXPECT_EQ(CountFramePictures(spare), 2);

  ASSERT_TRUE(QDir().mkpath(folder_));
  ASSERT_TRUE(StoreFramePicture(folder_, 0, Marked(70)));
  DeleteFramePictures(folder_);
  EXPECT_FALSE(QFileInfo::exists(folder_));
  EXPECT_FALSE(QFileInfo::exists(spare));
  EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/Sys"));
}

// A capture into the empty folder takes a discarded capture's files back in one step and writes
// over them; when it ends, the files past its frames go back aside.
TEST_F(FramePicturesTest, ACaptureIntoTheEmptyFolderTakesTheSpareFilesBackWhole) {
  for (int n = 0; n < 4; ++n) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(10 + n)));
  const auto inode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const auto first = inode(FramePictureName(folder_, 0));
  DiscardFramePictures(folder_);
  ASSERT_TRUE(QDir().mkpath(folder_));
  ASSERT_EQ(ReuseSparePictures(folder_), 4);
  EXPECT_FALSE(QFileInfo::exists(SparePictureFolder(folder_)));
  for (int n = 0; n < 2; ++n) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(50 + n)));
  EXPECT_EQ(inode(FramePictureName(folder_, 0)), first);
  SettleFramePictures(folder_, 2, 4);
  EXPECT_EQ(CountFramePictures(folder_), 2);
  EXPECT_EQ(MarkOf(LoadFramePicture(folder_, 1, 96, 32)), 51);
  EXPECT_EQ(CountFramePictures(SparePictureFolder(folder_)), 2);
  EXPECT_EQ(MarkOf(LoadFramePicture(SparePictureFolder(folder_), 3, 96, 32)), 13);
  SettleFramePictures(folder_, 2, 2);  // nothing past the frames
  EXPECT_EQ(CountFramePictures(folder_), 2);
}

// Only our pictures without a gap come back whole, and only into an empty folder; otherwise
// nothing moves and the capture takes the spare pictures back one by one.
TEST_F(FramePicturesTest, ASpareFolderWithAnythingElseStaysAside) {
  struct TCase {
    const char* what;
    const char* extra;      // a further entry of the spare folder ("" none)
    bool gap;               // picture 1 missing
    bool folderHoldsAFile;  // the folder is not empty
  };
  const TCase cases[] = {
      {"a stray name", "notes.txt", false, false},
      {"a name in capitals", "00003.BMP", false, false},
      {"a subfolder", "00003.bmp/", false, false},
      {"a gap", "", true, false},
      {"a folder that is not empty", "", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFramePictures(folder_);
    ASSERT_TRUE(QDir().mkpath(folder_));
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(StoreFramePicture(folder_, n, Marked(10 + n)));
    DiscardFramePictures(folder_);
    const QString spare = SparePictureFolder(folder_);
    const QString extra = QString::fromLatin1(c.extra);
    if (extra.endsWith('/')) {
      ASSERT_TRUE(QDir().mkpath(spare + extra));
    } else if (!extra.isEmpty()) {
      ASSERT_TRUE(QFile(spare + extra).open(QIODevice::WriteOnly));
    }
    if (c.gap) {
      ASSERT_TRUE(QFile::remove(FramePictureName(spare, 1)));
    }
    ASSERT_TRUE(QDir().mkpath(folder_));
    if (c.folderHoldsAFile) {
      ASSERT_TRUE(QFile(folder_ + "other").open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ReuseSparePictures(folder_), 0);
    EXPECT_TRUE(QFileInfo(folder_).isDir());
    EXPECT_EQ(CountFramePictures(folder_), 0);
    EXPECT_TRUE(QFileInfo::exists(FramePictureName(spare, 0)));
  }
}

// A picture file holds the bytes the image writer makes of the frame: every row padded alike,
// with the frame's resolution or the writer's 72 dots an inch where it has none.
TEST_F(FramePicturesTest, APicturesBytesAreTheImageWritersBitmap) {
  struct TCase {
    QSize size;
    int dotsPerMeter;  // 0: none
  };
  for (const TCase& c : {TCase{{96, 32}, 3937}, TCase{{5, 3}, 3937}, TCase{{7, 2}, 0}, TCase{{1, 1}, 5000}}) {
    SCOPED_TRACE(QString("%1 x %2").arg(c.size.width()).arg(c.size.height()).toStdString());
    QImage frame(c.size, QImage::Format_RGB888);
    for (int y = 0; y < c.size.height(); ++y)
      for (int x = 0; x < c.size.width(); ++x) frame.setPixel(x, y, qRgb(x * 10, y * 20 + 1, (x ^ y) + 100));
    frame.setDotsPerMeterX(c.dotsPerMeter);
    frame.setDotsPerMeterY(c.dotsPerMeter);
    QByteArray written;
    QBuffer buffer(&written);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(frame));
    EXPECT_EQ(FramePictureBytes(frame).toHex().toStdString(), written.toHex().toStdString());
  }
}
