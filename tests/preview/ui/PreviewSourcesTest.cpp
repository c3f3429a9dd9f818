// The picture and text page sources: how each file becomes the source picture, the files they
// refuse, and a paged item played through its timers.
#include <limits>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTest>
#include <QTextDocument>

#include "lang/ProgramTexts.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"
#include "movie/GeneratedClip.h"
#include "platform/Rtf.h"
#include "preview/ui/FormMovie.h"
#include "preview/ui/PreviewWindowFixture.h"
#include "render/RenderFixtures.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

namespace {

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

QByteArray BoardPictureBytes(int w, int h, int depth, QColor colour) {
  QByteArray header(16, '\0');
  header[0] = char(0x01);
  header[1] = char(0xFD);
  header[2] = 1;
  header[4] = char(w & 0xFF);
  header[5] = char(w >> 8);
  header[6] = char(h & 0xFF);
  header[7] = char(h >> 8);
  header[8] = char(depth);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return header + render::EncodeBoardFrame(image, 0, 0, w, h, depth);
}

// A one-area page file of `pages` board-wide pages, page k in colours[k].
QByteArray PagedFile(const std::vector<QColor>& colours, int widthModules = 6, int heightModules = 2) {
  render::TTextLayoutRecord record = PageLayout(0, widthModules, heightModules, 0, 24);
  record.WidthMultiple = quint8(colours.size());
  QByteArray bytes = PageFileBytes(record);
  const int pageBytes = render::BoardFrameSize(widthModules * 16, heightModules * 16, 24);
  for (size_t k = 0; k < colours.size(); ++k) {
    QImage page(widthModules * 16, heightModules * 16, QImage::Format_RGB32);
    page.fill(colours[k]);
    bytes.replace(288 + qsizetype(k) * pageBytes, pageBytes, render::EncodeBoardFrame(page, 0, 0, page.width(), page.height(), 24));
  }
  return bytes;
}

}  // namespace

TEST_F(PreviewWindowTest, PicturesBecomeTheBoardsPicture) {
  struct Case {
    const char* name;
    int w, h;
    int sourceHeight;  // MainSourceHeight afterwards
    QPoint black;      // a pixel left black (-1: none)
  };
  const Case cases[] = {
      {"exact.bmp", 96, 32, 32, {-1, -1}},
      {"wide.bmp", 200, 32, 32, {-1, -1}},   // scaled to the board
      {"tall.bmp", 96, 80, 80, {-1, -1}},    // keeps its scaled height for the exit to scroll
      {"huge.bmp", 96, 400, 96, {-1, -1}},   // at most three boards high
      {"small.bmp", 48, 16, 32, {60, 20}},   // top left, not enlarged
  };
  for (const Case& c : cases) {
    SavePicture(c.name, c.w, c.h, Qt::red);
    window->LoadItemRecord(0, Item(3, c.name));
    window->StartItem(true, 0, 0);
    EXPECT_EQ(window->State.MainSourceHeight, c.sourceHeight) << c.name;
    EXPECT_EQ(PaintAt(2, 2), kRed) << c.name;
    if (c.black.x() >= 0) EXPECT_EQ(PaintAt(c.black.x(), c.black.y()), 0u) << c.name;
    EXPECT_TRUE(window->ImageTimer.isActive()) << c.name;
    window->StartItem(false, 0, 0);
    EXPECT_FALSE(window->ImageTimer.isActive());
  }
}

TEST_F(PreviewWindowTest, BoardPictureDrawsAtZoom) {
  host.settings.PreviewZoom = 2;
  WriteFile("pic.img", BoardPictureBytes(32, 16, 24, Qt::green));
  window->LoadItemRecord(0, Item(3, "pic.img"));
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->Paint.size(), QSize(192, 64));
  EXPECT_EQ(PaintAt(63, 31), kGreen);
  EXPECT_EQ(PaintAt(64, 31), 0u);
  EXPECT_EQ(PaintAt(63, 32), 0u);
}

TEST_F(PreviewWindowTest, BitmapThatDoesNotLoadPlaysBlack) {
  WriteFile("bad.bmp", "BM nothing");
  window->LoadItemRecord(0, Item(3, "bad.bmp"));
  window->StartItem(true, 0, 0);
  EXPECT_TRUE(host.refusals.empty());
  EXPECT_EQ(PaintAt(2, 2), 0u);
  EXPECT_TRUE(window->ImageTimer.isActive());
}

TEST_F(PreviewWindowTest, TextPageFileDrawsItsFirstPage) {
  WriteFile("text.dat", PagedFile({Qt::red, Qt::green}));
  window->LoadItemRecord(0, Item(0, "text.dat"));
  window->StartItem(true, 0, 0);
  EXPECT_EQ(PaintAt(50, 20), kRed);
  EXPECT_EQ(window->State.LayoutRecord.WidthMultiple, 2);
  EXPECT_TRUE(window->ImageTimer.isActive());
}

TEST_F(PreviewWindowTest, CutShortPageFileIsReadAsFarAsItGoes) {
  const QByteArray whole = PagedFile({Qt::red, Qt::green});
  WriteFile("short.dat", whole.left(288 + 100));
  window->LoadItemRecord(0, Item(0, "short.dat"));
  window->StartItem(true, 0, 0);
  EXPECT_TRUE(window->ImageTimer.isActive());
  EXPECT_EQ(PaintAt(50, 20), 0u);  // the missing bytes are dark
}

TEST_F(PreviewWindowTest, PagedItemHoldsItsFirstPageAndTurnsTheOthers) {
  WriteFile("three.dat", PagedFile({Qt::red, Qt::green, Qt::blue}));
  TScheduleItem item = Item(0, "three.dat");
  item.PageCount = 3;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(PaintAt(50, 20), kRed);
  std::vector<QRgb> shown{kRed};
  int pageInHold = -1;
  bool secondStoredEarly = false;
  ASSERT_TRUE(RunUntil([&] {
    if (window->State.Phase == 0 && window->DisplayTimer.isActive()) pageInHold = window->State.PageIndex;
    if (window->State.PageIndex < 2 && !window->State.SrcPImage2.isNull() &&
        (window->State.SrcPImage2.pixel(50, 20) & 0xFFFFFF) != 0)
      secondStoredEarly = true;
    const QRgb now = PaintAt(95, 20);
    if (now != 0 && now != shown.back()) shown.push_back(now);
    return !host.done.empty();
  }));
  EXPECT_EQ(pageInHold, 1);  // page 1 shown, page 2 due
  EXPECT_FALSE(secondStoredEarly);
  EXPECT_EQ(shown, (std::vector<QRgb>{kRed, kGreen, kBlue}));
  EXPECT_EQ(window->State.PageIndex, 3);
  EXPECT_EQ((window->State.SrcPImage2.pixel(50, 20) & 0xFFFFFF), kRed);  // stored at the turn to page 3
}

TEST(PreviewAnimationInterval, SpeedOrFrameRate) {
  EXPECT_EQ(preview::AnimationInterval(25, 24), 250);
  EXPECT_EQ(preview::AnimationInterval(0, 24), 41);
  EXPECT_EQ(preview::AnimationInterval(0, 5), 200);  // 10 frames at 5 per second: 200 ms each
  EXPECT_EQ(preview::AnimationInterval(0, 0), 1000);
}

namespace {

QByteArray AnimationBytes(const std::vector<QColor>& colours, int w, int h, int fps) {
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(int(colours.size()), w, h, 24);
  header.FrameRate = quint8(fps);
  QByteArray bytes = header.Serialize();
  for (const QColor& c : colours) {
    QImage frame(w, h, QImage::Format_RGB32);
    frame.fill(c);
    bytes += render::EncodeBoardFrame(frame, 0, 0, w, h, 24);
  }
  return bytes;
}

}  // namespace

TEST_F(PreviewWindowTest, AnimationPlaysEachFrameOnceAndEnds) {
  QDir().mkpath(host.resources.VideoFolder);
  QFile file(host.resources.VideoFolder + "/run.FRM");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AnimationBytes({Qt::red, Qt::green, Qt::blue}, 96, 32, 50));
  file.close();
  window->LoadItemRecord(0, Item(4, "run.FRM"));
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->FrameInterval, 20);
  EXPECT_EQ(PaintAt(5, 5), kRed);
  std::vector<QRgb> shown{kRed};
  ASSERT_TRUE(RunUntil([&] {
    if (PaintAt(5, 5) != shown.back()) shown.push_back(PaintAt(5, 5));
    return !host.done.empty();
  }));
  EXPECT_EQ(shown, (std::vector<QRgb>{kRed, kGreen, kBlue}));
  EXPECT_EQ(window->State.Phase, 2);
}

TEST_F(PreviewWindowTest, RefusedFilesAreToldOnceAndPlaybackGoesOn) {
  // Each refused file: its box, in front of the preview, naming the file and why; a red log line
  // naming it, written when the file was refused (before the box waits for the operator); and
  // the item ends so the schedule goes on. When the schedule comes round to it again only the
  // log line repeats.
  QDir().mkpath(host.resources.VideoFolder);
  const auto writeVideo = [this](const QString& name, const QByteArray& bytes) {
    QFile file(host.resources.VideoFolder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  writeVideo("empty.ani", {});
  QByteArray wide = AnimationBytes({Qt::red}, 96, 32, 10);
  render::TTextLayoutRecord record = PageLayout(0, 7, 2, 0, 24);  // seven modules on a six-module board
  wide += record.Serialize();
  writeVideo("wide.ani", wide);
  WriteFile("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0") + " not a picture");
  WriteFile("two.img", BoardPictureBytes(16, 16, 2, Qt::red));  // two-colour file on a full-colour board
  WriteFile("wide.dat", PagedFile({Qt::red}, 7, 2));
  WriteFile("two.dat", PageFileBytes(PageLayout(0, 6, 2, 0, 2)));
  struct TCase {
    qint8 kind;
    const char* name;
    QStringList box;  // what the box says, line by line
  };
  const QString cannotRead = host.resources.CannotRead, otherDepth = host.resources.OtherDepth;
  const QString remove = host.resources.RemoveFromList;
  const auto otherFamily = [](const char* name, int depth) {
    return lang::TextInForce("PreviewBoxOtherFamily").arg(name).arg(depth).arg(24);
  };
  const TCase cases[] = {
      {4, "gone.frm", {"", "gone.frm " + cannotRead, lang::TextInForce("PreviewBoxMissing"), ""}},
      {4, "gone.avi", {"", "gone.avi " + cannotRead, lang::TextInForce("PreviewBoxMissing"), ""}},
      {4, "empty.ani", {"", "empty.ani " + cannotRead, lang::TextInForce("PreviewBoxEmptyClip"), ""}},
      {4, "wide.ani", preview::PageTooLargeText(host.resources, "wide.ani").split("\r\n")},
      {3, "broken.jpg", {"", "broken.jpg " + cannotRead, lang::TextInForce("PreviewBoxNotJpeg"), ""}},
      {3, "two.img", {"", otherDepth, otherFamily("two.img", 2), "", remove, ""}},
      {0, "wide.dat", preview::PageTooLargeText(host.resources, "wide.dat").split("\r\n")},
      {0, "two.dat", {"", otherDepth, otherFamily("two.dat", 2), "", remove, ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTwiceEndingAtOnce(c.kind, c.name);
    ASSERT_EQ(host.refusals.size(), 1u);
    EXPECT_EQ(host.refusals[0].split("\r\n"), c.box);
    EXPECT_EQ(host.refusalOwners[0], window.get());
    EXPECT_EQ(host.loggedBeforeBox[0], 1u);
    // Logged once a playback, however often the schedule comes round to it.
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_TRUE(host.log[0].contains(c.name)) << host.log[0].toStdString();
  }
}

namespace {

// A header of frames (or a board picture) claiming the given size, and only `present` bytes after it.
QByteArray HostileHeader(int frames, int w, int h, int depth, int present, int headerSize = 16) {
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(frames, w, h, depth);
  return header.Serialize().leftJustified(headerSize, '\0') + QByteArray(present, '\x11');
}

}  // namespace

// Item files whose headers claim frames larger than any board, or more than the file holds: each
// is refused as damaged in one log line, nothing of what it claims is reserved, and the schedule
// goes on with the next item at once.
TEST_F(PreviewWindowTest, HostileFrameHeadersAreRefusedAsDamagedAndPlaybackGoesOn) {
  QDir().mkpath(host.resources.VideoFolder);
  const auto writeVideo = [this](const QString& name, const QByteArray& bytes) {
    QFile file(host.resources.VideoFolder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  writeVideo("huge.frm", HostileHeader(65535, 65535, 10922, 24, 100));  // 116 bytes
  writeVideo("huge.ani", HostileHeader(65535, 65535, 10922, 24, 100));
  writeVideo("square.frm", HostileHeader(65535, 65535, 65535, 3, 100));  // each frame over 4 GB
  writeVideo("long.frm", AnimationBytes({Qt::red}, 96, 32, 24).replace(2, 2, "\xFF\xFF"));  // 65535 frames, one held
  writeVideo("wide.frm", HostileHeader(1, 3856, 16, 24, 3856 * 16 * 3));  // one module wider than any board
  // Depths no board has, over frames of the full-colour size they were once read as.
  writeVideo("depth0.frm", HostileHeader(2, 96, 32, 0, 2 * 96 * 32 * 3));
  writeVideo("depth255.ani", HostileHeader(2, 96, 32, 255, 2 * 96 * 32 * 3));
  WriteFile("depth0.img", HostileHeader(1, 96, 32, 0, 96 * 32 * 3, 32));
  WriteFile("square3.img", HostileHeader(1, 65535, 65535, 3, 100, 32));
  WriteFile("square8.img", HostileHeader(1, 65535, 65535, 8, 100, 32));
  WriteFile("tall.img", HostileHeader(1, 96, 3 * 512 + 16, 24, 96 * (3 * 512 + 16) * 3, 32));  // taller than any picture
  struct TCase {
    qint8 kind;
    const char* name;
  };
  const TCase cases[] = {{4, "huge.frm"},    {4, "huge.ani"},     {4, "square.frm"},   {4, "long.frm"},
                         {4, "wide.frm"},    {4, "depth0.frm"},   {4, "depth255.ani"}, {3, "depth0.img"},
                         {3, "square3.img"}, {3, "square8.img"},  {3, "tall.img"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 largest = PlayTwiceEndingAtOnce(c.kind, c.name);
    if (largest >= 0) {
      EXPECT_LT(largest, qint64(64) << 20) << "the preview reserved what the header claims";
    }
    EXPECT_TRUE(host.refusals.empty());
    ASSERT_EQ(host.log.size(), 1u);  // once a playback
    EXPECT_TRUE(host.log[0].contains(c.name)) << host.log[0].toStdString();
    EXPECT_TRUE(host.log[0].contains("damaged")) << host.log[0].toStdString();
    // Why names the file too (the opener once left its name out: "a damaged file: : ...").
    EXPECT_TRUE(host.log[0].contains(lang::TextInForce("PreviewWhyDamaged").arg(QString(c.name) + ": ")) ||
                host.log[0].contains(lang::TextInForce("PreviewWhyDamaged").arg(QString(c.name) + " ")))
        << host.log[0].toStdString();
  }
  // A file that holds what its header says plays.
  writeVideo("fine.frm", AnimationBytes({Qt::red, Qt::green}, 96, 32, 24));
  window->LoadItemRecord(0, Item(4, "fine.frm"));
  window->StartItem(true, 0, 0);
  EXPECT_TRUE(window->ImageTimer.isActive());
  EXPECT_EQ(PaintAt(5, 5), kRed);
  window->StartItem(false, 0, 0);
}

namespace {

// A frame file of `total` full-colour frames of w x h whose first frames have the given colours;
// the rest is a hole (black frames in a sparse file, which take no room on the disk), then the
// bytes behind the frames. False where such a file cannot be made.
bool WriteLongFrameFile(const QString& path, int total, int w, int h, const std::vector<QColor>& first, int fps,
                        const QByteArray& behind = {}) {
  QByteArray bytes = AnimationBytes(first, w, h, fps);
  render::PutU16(bytes, 2, quint16(total));
  const qint64 end = render::TBoardFileHeader::Size + qint64(total) * render::BoardFrameBytes(w, h, 24);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.resize(end)) return false;
  return behind.isEmpty() || (file.seek(end) && file.write(behind) == behind.size());
}

}  // namespace

// A movie or animation plays a frame at a time from its file, whatever its length: the start
// reads the header and the first frames, the same for a long file as for a short one, and each
// later frame is read as it is shown, so the memory the window adds stays that of a frame or two.
// The longest is the longest a header can count at the largest board: 65535 full-colour frames of
// 3840 x 512, 386 GB (the window once read it whole and ended the program: std::bad_alloc).
// Measured: the heap's peak growth (every allocation and free, as the sanitizer build sees them)
// and the bytes the process read.
TEST_F(PreviewWindowTest, AMovieOfAnyLengthPlaysAFrameAtATime) {
  QDir().mkpath(host.resources.VideoFolder);
  struct TCase {
    const char* name;
    int total, w, h;
    QByteArray behind;  // an animation's layout record
  };
  const TCase cases[] = {
      {"short.frm", 3, 96, 32, {}},
      {"long.ani", 65535, 96, 32, PageLayout(0, 6, 2, 0, 24).Serialize()},
      {"longest.frm", 65535, render::MaxFrameWidth, render::MaxFrameHeight, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.done.clear();
    const QString path = host.resources.VideoFolder + '/' + c.name;
    if (!WriteLongFrameFile(path, c.total, c.w, c.h, {Qt::red, Qt::green, Qt::blue}, 50, c.behind))
      GTEST_SKIP() << "no sparse file of that size here";
    const qint64 frame = render::BoardFrameBytes(c.w, c.h, 24);
    window->LoadItemRecord(0, Item(4, c.name));
    const qint64 readBefore = BytesReadSoFar();
    const qint64 added = PeakHeapGrowthDuring([&] { window->StartItem(true, 0, 0); });
    const qint64 read = BytesReadSoFar() - readBefore;
    EXPECT_TRUE(window->ImageTimer.isActive());
    EXPECT_EQ(PaintAt(5, 5), kRed);
    // The header, the record, the frame on show and the one after it, for every length.
    EXPECT_EQ(window->AnimationFile.BytesRead(), 16 + 2 * frame + c.behind.size());
    if (readBefore >= 0) {
      EXPECT_LT(read, 3 * frame + (1 << 20));
    }
    if (added >= 0) {
      EXPECT_LT(added, 2 * frame + (4 << 20));
    }
    std::vector<QRgb> shown{kRed};
    const qint64 playing = PeakHeapGrowthDuring([&] {
      EXPECT_TRUE(RunUntil([&] {
        if (PaintAt(5, 5) != shown.back()) shown.push_back(PaintAt(5, 5));
        return shown.size() == 3;
      }));
    });
    EXPECT_EQ(shown, (std::vector<QRgb>{kRed, kGreen, kBlue}));
    // Each frame shown read once, and at most the one after it.
    const qint64 frames = (window->AnimationFile.BytesRead() - 16 - c.behind.size()) / frame;
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, std::min(4, c.total));
    if (playing >= 0) {
      EXPECT_LT(playing, 2 * frame + (4 << 20));
    }
    window->StartItem(false, 0, 0);
    EXPECT_FALSE(window->AnimationFile.IsOpen());
  }
}

TEST_F(PreviewWindowTest, ClipThatCannotPlayEndsSoon) {
  QDir().mkpath(host.resources.VideoFolder);
  // A clip for the media player ends soon, so the schedule goes on.
  QFile clip(host.resources.VideoFolder + "/clip.avi");
  ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
  clip.write("RIFF");
  clip.close();
  window->LoadItemRecord(0, Item(4, "clip.avi"));
  window->StartItem(true, 0, 0);
  EXPECT_TRUE(RunUntil([&] { return !host.done.empty(); }, 1000));
}

namespace {

// A background list of the given (kind, file) records.
QByteArray BackgroundList(const std::vector<std::pair<qint8, QString>>& records) {
  QByteArray bytes;
  for (const auto& [kind, name] : records) {
    TScheduleItem item = ZeroScheduleItem();
    item.Kind = kind;
    const QByteArray n = name.toLatin1();
    std::copy(n.begin(), n.end(), item.FileName);
    bytes += QByteArray(reinterpret_cast<const char*>(&item), sizeof item);
  }
  return bytes;
}

}  // namespace

TEST_F(PreviewWindowTest, AnimatedBackgroundLiesOverTheHeldPicture) {
  QDir().mkpath(host.resources.VideoFolder);
  // Ten frames of a 16 x 16 white square at 5 frames per second, over a red picture.
  std::vector<QColor> frames(10, Qt::white);
  QFile anim(host.resources.VideoFolder + "/bg.frm");
  ASSERT_TRUE(anim.open(QIODevice::WriteOnly));
  anim.write(AnimationBytes(frames, 16, 16, 5));
  anim.close();
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(BackgroundList({{3, "none.bmp"}, {4, "bg.frm"}}));
  list.close();
  SavePicture("red.bmp", 96, 32, Qt::red);
  TScheduleItem item = Item(3, "red.bmp");
  item.BackgroundNumber = 2;
  item.HoldTime = 1;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->BGKind, 2);
  EXPECT_EQ(window->BGImageTimer.interval(), 200);
  EXPECT_EQ(window->BGFrameIndex, 1);
  EXPECT_TRUE(window->BGImageTimer.isActive());
  EXPECT_EQ(PaintAt(5, 5), 0xFFFFFFu);   // the background's square
  EXPECT_EQ(PaintAt(50, 20), kRed);      // the picture where the background is black
  ASSERT_TRUE(RunUntil([&] { return window->DisplayTimer.isActive() && window->BGFrameIndex >= 3; }));
  EXPECT_EQ(PaintAt(5, 5), 0xFFFFFFu);
  EXPECT_EQ(PaintAt(50, 20), kRed);
  for (int i = 0; i < 10; ++i) window->BGImageTimerTimer();
  EXPECT_LT(window->BGFrameIndex, 10);  // the frames wrap
  window->StartItem(false, 0, 0);
}

// An animated background whose header claims more than the file holds is named damaged in the
// log and left out; the item plays without it.
TEST_F(PreviewWindowTest, AHostileAnimatedBackgroundIsLeftOutAndTheItemPlays) {
  QDir().mkpath(host.resources.VideoFolder);
  const auto writeVideo = [this](const QString& name, const QByteArray& bytes) {
    QFile file(host.resources.VideoFolder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  writeVideo("bg.frm", HostileHeader(65535, 65535, 10922, 24, 100));
  writeVideo("deep.ani", HostileHeader(2, 16, 16, 255, 2 * 16 * 16 * 3));  // a depth no board has
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(BackgroundList({{4, "bg.frm"}, {4, "deep.ani"}}));
  list.close();
  SavePicture("red.bmp", 96, 32, Qt::red);
  for (const int number : {1, 2}) {
  const QString name = number == 1 ? "bg.frm" : "deep.ani";
  SCOPED_TRACE(name.toStdString());
  host.log.clear();
  TScheduleItem item = Item(3, "red.bmp");
  item.BackgroundNumber = number;
  for (int pass = 0; pass < 2; ++pass) {
    window->LoadItemRecord(0, item);
    const qint64 largest = LargestAllocationDuring([&] { window->StartItem(true, 0, 0); });
    if (largest >= 0) {
      EXPECT_LT(largest, qint64(64) << 20);
    }
    EXPECT_EQ(window->BGKind, 0);
    EXPECT_FALSE(window->BGImageTimer.isActive());
    EXPECT_TRUE(window->ImageTimer.isActive());
    EXPECT_EQ(PaintAt(50, 20), kRed);
    window->StartItem(false, 0, 0);
  }
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_TRUE(host.log[0].contains(name)) << host.log[0].toStdString();
  EXPECT_TRUE(host.log[0].contains("damaged")) << host.log[0].toStdString();
  // Why names the file too, not "(: the header ...".
  EXPECT_TRUE(host.log[0].contains("(" + name + ": ")) << host.log[0].toStdString();
  }
}

// An animated background is read a frame at a time as well: the start reads its first frame, each
// tick of the background timer the next, whatever the file's length (here the longest movie at
// the largest board, 386 GB in a sparse file).
TEST_F(PreviewWindowTest, AnAnimatedBackgroundOfAnyLengthIsReadAFrameAtATime) {
  QDir().mkpath(host.resources.VideoFolder);
  const int w = render::MaxFrameWidth, h = render::MaxFrameHeight;
  if (!WriteLongFrameFile(host.resources.VideoFolder + "/bg.frm", 65535, w, h, {Qt::white, Qt::green, Qt::blue}, 5))
    GTEST_SKIP() << "no sparse file of 386 GB here";
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(BackgroundList({{4, "bg.frm"}}));
  list.close();
  SavePicture("red.bmp", 96, 32, Qt::red);
  TScheduleItem item = Item(3, "red.bmp");
  item.BackgroundNumber = 1;
  item.HoldTime = 1;
  window->LoadItemRecord(0, item);
  const qint64 frame = render::BoardFrameBytes(w, h, 24), picture = qint64(w) * h * 4;
  const qint64 added = PeakHeapGrowthDuring([&] { window->StartItem(true, 0, 0); });
  EXPECT_EQ(window->BGKind, 2);
  EXPECT_EQ(window->BGFrameIndex, 1);
  EXPECT_EQ(PaintAt(5, 5), 0xFFFFFFu);
  EXPECT_EQ(window->BGFile.BytesRead(), 16 + frame);
  // The frame, the background picture and the paint box's merge of it.
  const qint64 bound = 2 * frame + 3 * picture + (4 << 20);
  if (added >= 0) {
    EXPECT_LT(added, bound);
  }
  std::vector<QRgb> drawn;
  const qint64 ticking = PeakHeapGrowthDuring([&] {
    for (int tick = 0; tick < 3; ++tick) {
      window->BGImageTimerTimer();
      drawn.push_back(window->State.BGImage.pixel(5, 5) & 0xFFFFFF);
    }
  });
  EXPECT_EQ(drawn, (std::vector<QRgb>{kGreen, kBlue, 0}));
  EXPECT_EQ(window->BGFile.BytesRead(), 16 + 4 * frame);
  if (ticking >= 0) {
    EXPECT_LT(ticking, bound);
  }
  window->StartItem(false, 0, 0);
}

TEST_F(PreviewWindowTest, BackgroundsThatGiveNothing) {
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(BackgroundList({{3, "still.bmp"}, {3, "two.dat"}}));
  list.close();
  SavePicture("still.bmp", 96, 32, Qt::white);
  WriteFile("two.dat", PageFileBytes(PageLayout(0, 6, 2, 0, 2)));
  struct Case {
    int number;
    int kind;
    size_t refusals;
  };
  // A picture file gives a black (transparent) background; a number past the list gives black
  // too; a two-colour page file on this board is refused with its box.
  for (const Case c : {Case{1, 0, 0}, Case{3, 0, 0}, Case{2, 0, 1}}) {
    host.refusals.clear();
    TScheduleItem item = Item(3, "dummy");
    item.BackgroundNumber = c.number;
    window->LoadItemRecord(0, item);
    window->State.Item = item;
    window->LoadBackground();
    EXPECT_EQ(window->BGKind, c.kind) << c.number;
    EXPECT_EQ(host.refusals.size(), c.refusals) << c.number;
    if (!window->State.BGImage.isNull()) EXPECT_EQ(window->State.BGImage.pixel(5, 5) & 0xFFFFFF, 0u) << c.number;
  }
}

TEST_F(PreviewWindowTest, PageFileBackgroundIsDrawnAtTheZoom) {
  host.settings.PreviewZoom = 2;
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(BackgroundList({{0, "page.dat"}}));
  list.close();
  WriteFile("page.dat", PagedFile({Qt::green}));
  TScheduleItem item = Item(3, "dummy");
  item.BackgroundNumber = 1;
  window->LoadItemRecord(0, item);
  window->StartItem(false, 0, 0);
  window->State.Item = item;
  ASSERT_TRUE(window->LoadBackground());
  EXPECT_EQ(window->BGKind, 1);
  EXPECT_EQ(window->State.BGImage.size(), QSize(192, 64));
  EXPECT_EQ(window->State.BGImage.pixel(191, 63) & 0xFFFFFF, kGreen);
}

TEST_F(PreviewWindowTest, ClipPlaysInTheMovieWindowOverThePreviewAndEnds) {
  QDir().mkpath(host.resources.VideoFolder);
  movietest::TClipRecipe recipe;
  recipe.frameCount = 10;  // 0.4 s
  QString why;
  ASSERT_TRUE(movietest::WriteClip(host.resources.VideoFolder + "/clip.avi", recipe, &why)) << why.toStdString();
  window->show();
  window->LoadItemRecord(0, Item(4, "clip.avi"));
  window->StartItem(true, 0, 0);
  ASSERT_NE(window->MovieForm, nullptr);
  EXPECT_TRUE(window->MoviePlaying);
  EXPECT_TRUE(window->MovieForm->Playing());
  EXPECT_EQ(window->MovieForm->size(), window->Paint.size());
  // Over the board's picture (in the middle of a window widened for its caption).
  EXPECT_EQ(window->MovieForm->pos(), window->mapToGlobal(window->BoardOrigin()));
  window->move(window->pos() + QPoint(30, 20));  // the movie window comes along
  QCoreApplication::processEvents();
  EXPECT_EQ(window->MovieForm->pos(), window->mapToGlobal(window->BoardOrigin()));
  // A right click on the clip pops up the main window's menu where it was made; the other
  // buttons do nothing.
  const QPoint place(25, 11);
  QTest::mouseClick(window->MovieForm.get(), Qt::LeftButton, {}, place);
  QTest::mouseClick(window->MovieForm.get(), Qt::MiddleButton, {}, place);
  EXPECT_TRUE(host.popups.empty());
  QTest::mouseClick(window->MovieForm.get(), Qt::RightButton, {}, place);
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0], window->MovieForm->mapToGlobal(place));
  EXPECT_TRUE(window->MovieForm->Playing());
  ASSERT_TRUE(RunUntil([&] { return !host.done.empty(); }, 5000));
  EXPECT_FALSE(window->MoviePlaying);
  EXPECT_TRUE(host.shows.empty());  // a clip does not repeat
  window->StartItem(false, 0, 0);
  EXPECT_EQ(window->MovieForm, nullptr);
}

// A small-text item of three rich-text pages: its page file is checked but not drawn; the text
// is cut into pages of two characters per small-board module, each shown in turn, and the item
// ends after the last one.
TEST_F(PreviewWindowTest, RichTextPagesAreCutWhileTheItemPlays) {
  host.settings.SmlBoardWidth = 4;  // 8 characters a page
  WriteFile("note.dat", PagedFile({Qt::green}));
  QTextDocument text;
  QTextCursor cursor(&text);
  QTextCharFormat white;
  white.setForeground(Qt::white);
  white.setFontPointSize(20);
  cursor.insertText("ABCDEFGHIJKLMNOPQRST", white);
  WriteFile("note.sml", platform::WriteRtf(text));
  TScheduleItem item = Item(2, "note.sml");
  item.Reserved1 = 3;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  ASSERT_NE(window->RichEdit, nullptr);
  EXPECT_EQ(window->RichLines.size(), 4u);
  EXPECT_EQ(window->RichLines[0], 8);
  bool lit = false;
  for (int y = 0; y < 32 && !lit; ++y)
    for (int x = 0; x < 96 && !lit; ++x) lit = (window->SourcePicture.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(lit);  // page 1's text, not the page file's green
  EXPECT_NE(window->SourcePicture.pixel(95, 31) & 0xFFFFFF, kGreen);
  int pagesSeen = 0;
  ASSERT_TRUE(RunUntil([&] {
    pagesSeen = std::max(pagesSeen, window->State.PageIndex + 1);
    return !host.done.empty();
  }, 60000));
  EXPECT_EQ(pagesSeen, 3);
  EXPECT_EQ(window->RichLines[1], 16);
  EXPECT_EQ(window->RichLines[2], 20);
}

TEST_F(PreviewWindowTest, RichTextThatCannotBeLoadedPlaysBlack) {
  WriteFile("note.dat", PagedFile({Qt::green}));
  TScheduleItem item = Item(2, "note.sml");  // no rich-text file
  item.Reserved1 = 2;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->RichEdit, nullptr);
  EXPECT_EQ(window->SourcePicture.pixel(50, 20) & 0xFFFFFF, 0u);
  EXPECT_TRUE(RunUntil([&] { return !host.done.empty(); }, 60000));
}

// A rich text too large for an item's text (1 GiB, a hole taking no room) is refused from its size
// with the reason logged, not cut at some length and played; the item plays black and ends.
TEST_F(PreviewWindowTest, RichTextTooLargeIsRefusedFromItsSizeAndSaid) {
  WriteFile("huge.dat", PagedFile({Qt::green}));
  WriteFile("huge.sml", "{\\rtf1 ");
  if (!QFile::resize(host.resources.ImageFolder + "/huge.sml", qint64(1) << 30))
    GTEST_SKIP() << "no sparse file of 1 GiB here";
  TScheduleItem item = Item(2, "huge.sml");
  item.Reserved1 = 2;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->RichEdit, nullptr);
  ASSERT_FALSE(host.log.empty());
  EXPECT_TRUE(host.log.back().contains("huge.sml")) << host.log.back().toStdString();
  EXPECT_TRUE(host.log.back().contains("1073741824")) << host.log.back().toStdString();
  EXPECT_EQ(window->SourcePicture.pixel(50, 20) & 0xFFFFFF, 0u);
  EXPECT_TRUE(RunUntil([&] { return !host.done.empty(); }, 60000));
}

// The page count comes from the item's record: a count far past what the text fills keeps one
// entry a page of the text, not one for every page counted.
TEST_F(PreviewWindowTest, RichTextPageTableIsBoundedByTheText) {
  host.settings.SmlBoardWidth = 4;  // 8 characters a page
  WriteFile("note.dat", PagedFile({Qt::green}));
  QTextDocument text;
  text.setPlainText("ABCDEFGHIJKLMNOPQRST");
  WriteFile("note.sml", platform::WriteRtf(text));
  TScheduleItem item = Item(2, "note.sml");
  item.Reserved1 = std::numeric_limits<qint32>::max();
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  ASSERT_NE(window->RichEdit, nullptr);
  EXPECT_LE(window->RichLines.size(), 4u);
  EXPECT_EQ(window->RichLines[0], 8);
  window->StartItem(false, 0, 0);
}

// FIFOs in the places of the files an item plays from (its page file, the background list, the
// analog clock): each is refused at once, the item goes on or ends as unplayable, and nothing
// waits for a writer.
TEST_F(PreviewWindowTest, FifosInItemFilesPlacesHoldNothingUp) {
  QDir().mkpath(host.resources.VideoFolder);
  const QString page = host.resources.ImageFolder + "/pipe.dat", list = dir.filePath("back.bgp"),
                clock = host.resources.VideoFolder + "/clock.frm";
  for (const QString& fifo : {page, list, clock}) ASSERT_TRUE(MakeFifo(fifo));
  TFifoRescue rescue({page, list, clock}, std::chrono::seconds(3));
  SavePicture("over.bmp", 96, 32, Qt::red);
  host.settings.BackgroundListPath = list;
  host.settings.TimeSet.AnalogFileName = "clock.frm";
  host.settings.TimeSet.InfoSets[0].Analog = 1;
  TScheduleItem underBackground = Item(3, "over.bmp");
  underBackground.BackgroundNumber = 1;
  for (const TScheduleItem& item : {Item(0, "pipe.dat"), underBackground, Item(20, "info")}) {
    SCOPED_TRACE(+item.Kind);
    window->LoadItemRecord(0, item);
    window->StartItem(true, 0, 0);
    window->StartItem(false, 0, 0);
  }
  EXPECT_FALSE(rescue.Rescued()) << "a source waited for a writer to the FIFO";
}
