// The information item source: the hands of the clock at the moment the fixed clock gives, the
// clock file's header rules, the set's background and lines, and a two-page item played through
// the window's timers that shows the time of each page.
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cmath>

#include <set>

#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "lang/ProgramTexts.h"
#include "preview/ui/PreviewWindowFixture.h"
#include "render/RenderFixtures.h"
#include "schedule/EffectCodes.h"

namespace {

constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF;

// A clock file whose frame i lights the single LED (i % 32, i / 32) red: the lit LEDs of a
// picture tell which three frames were drawn.
QByteArray MarkedClock(int frames = 180, int size = 32, int fps = 4) {
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(frames, size, size, 24);
  header.FrameRate = quint8(fps);
  QByteArray bytes = header.Serialize();
  for (int i = 0; i < frames; ++i) {
    QImage frame(size, size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    frame.setPixel(i % 32, i / 32, qRgb(255, 0, 0));
    bytes += render::EncodeBoardFrame(frame, 0, 0, size, size, 24);
  }
  return bytes;
}

QByteArray LitFont(int glyphBytes, int count) { return QByteArray(16, '\0') + QByteArray(glyphBytes * count, char(0xFF)); }

std::set<int> FramesShown(const QImage& picture) {
  std::set<int> frames;
  for (const QPoint& p : PixelsOf(picture, 0xFFFF0000u))
    if (p.x() < 32 && p.y() < 6) frames.insert(p.y() * 32 + p.x());
  return frames;
}

class PreviewInfoSourceTest : public PreviewWindowTest {
 protected:
  void SetUp() override {
    PreviewWindowTest::SetUp();
    QDir().mkpath(host.resources.VideoFolder);
    QDir().mkpath(host.resources.SysFolder);
    WriteVideo("clock.frm", MarkedClock());
    host.settings.TimeSet.AnalogFileName = "C:/old/place/clock.frm";  // only its name counts
    for (TInfoSet& set : host.settings.TimeSet.InfoSets) {
      set = TInfoSet{};
      set.Analog = 1;
    }
    window->SetClock([this] { return now; });
  }
  void WriteVideo(const QString& name, const QByteArray& bytes) const {
    QFile file(host.resources.VideoFolder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void UseLitFonts() {
    const QString sys = host.resources.SysFolder;
    for (auto [name, bytes] : {std::pair{"ascii.fnt", LitFont(16, 256)}, std::pair{"johab.fnt", LitFont(32, 360)},
                               std::pair{"user.fnt", LitFont(32, 256)}}) {
      QFile file(sys + '/' + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    host.resources.FontSlots.FontFileNames = {sys + "/ascii.fnt", sys + "/johab.fnt", sys + "/user.fnt"};
  }
  void Start(qint8 kind, quint8 pages = 1) {
    TScheduleItem item = Item(kind, "Info.01-x");
    item.PageCount = pages;
    window->LoadItemRecord(0, item);
    window->StartItem(true, 0, 0);
  }
  QDateTime At(int h, int m, int s) const { return QDateTime(QDate(2024, 5, 6), QTime(h, m, s)); }

  QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(12, 47, 30));
};

}  // namespace

TEST_F(PreviewInfoSourceTest, HandsOfTheMoment) {
  struct TCase {
    int h, m, s;
    std::set<int> frames;  // hour, minute, second frame
  };
  const TCase cases[] = {
      {12, 47, 30, {3, 107, 150}},  // 12 counts as 0: 0 x 5 + 47 div 12
      {3, 12, 0, {16, 72, 120}},    // 15 + 1
      {15, 12, 0, {16, 72, 120}},   // the afternoon on the 12-hour dial
      {0, 0, 5, {0, 60, 125}},
      {23, 59, 59, {59, 119, 179}},
  };
  for (const TCase& c : cases) {
    now = At(c.h, c.m, c.s);
    Start(20);
    EXPECT_EQ(FramesShown(window->SourcePicture), c.frames) << c.h << ":" << c.m << ":" << c.s;
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewInfoSourceTest, ClockItemAgainstItsReferencePicture) {
  // At 3:12:00 the hour, minute and second frames (16, 72, 120) each light their one LED, and
  // nothing else is drawn.
  now = At(3, 12, 0);
  Start(20);
  QImage reference(96, 32, QImage::Format_RGB32);
  reference.fill(Qt::black);
  for (int frame : {16, 72, 120}) reference.setPixel(frame % 32, frame / 32, kRed);
  const QImage shown = window->SourcePicture.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), reference.size());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, reference.pixel(x, y) & 0xFFFFFF) << x << ", " << y;
}

TEST_F(PreviewInfoSourceTest, SetsOfTheKinds) {
  // Only the set a kind shows has its clock on; its position is in 4-LED steps.
  struct TCase {
    qint8 kind;
    int set;
  };
  for (const TCase c : {TCase{20, 0}, TCase{21, 1}, TCase{22, 2}, TCase{23, 0}, TCase{24, 0}}) {
    for (int k = 0; k < 3; ++k) host.settings.TimeSet.InfoSets[size_t(k)].Analog = k == c.set ? 1 : 0;
    host.settings.TimeSet.InfoSets[size_t(c.set)].AnalogXPos = 2;
    host.settings.TimeSet.InfoSets[size_t(c.set)].AnalogYPos = 1;
    Start(c.kind);
    EXPECT_EQ((window->SourcePicture.pixel(8 + 3, 4) & 0xFFFFFF), kRed) << int(c.kind);  // hour frame 3 at (8, 4)
    EXPECT_EQ(PixelsOf(window->SourcePicture, 0xFFFF0000u).size(), 3u) << int(c.kind);
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewInfoSourceTest, ClockFileHeaderRules) {
  struct TCase {
    const char* what;
    QByteArray bytes;
    bool drawn;
    int interval;  // the frame interval after the start
  };
  const TCase cases[] = {
      {"a clock of 4 frames a second", MarkedClock(180, 32, 4), true, 250},
      {"181 frames: no hands, the interval still its own", MarkedClock(181, 32, 5), false, 200},
      {"frames of 40 LEDs", MarkedClock(180, 40, 8), false, 125},
      {"frame rate 0 keeps the item's interval", MarkedClock(180, 32, 0), true, 10},
      {"a header cut short", MarkedClock().left(10), false, 10},
  };
  for (const TCase& c : cases) {
    WriteVideo("clock.frm", c.bytes);
    Start(20);
    EXPECT_EQ(FramesShown(window->SourcePicture).size(), c.drawn ? 3u : 0u) << c.what;
    EXPECT_EQ(window->FrameInterval, c.interval) << c.what;
    EXPECT_TRUE(host.refusals.empty()) << c.what;
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewInfoSourceTest, ReadOnlyClockFileIsDrawn) {
  const QString path = host.resources.VideoFolder + "/clock.frm";
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  Start(20);
  EXPECT_EQ(FramesShown(window->SourcePicture), (std::set<int>{3, 107, 150}));
}

TEST_F(PreviewInfoSourceTest, MissingClockIsToldAndTheLinesStillShow) {
  UseLitFonts();
  host.resources.FileMissing = "No file found.";
  host.settings.TimeSet.AnalogFileName = "gone.frm";
  TInfoLine& line = host.settings.TimeSet.InfoSets[0].Lines[0];
  line.Enabled = true;
  line.Font = 2;
  line.XPos = 3;
  line.Fields[0] = {5, 1, 2};  // "DD" in red after two blank cells of 10 LEDs
  Start(20);
  ASSERT_EQ(host.refusals.size(), 1u);
  EXPECT_EQ(host.refusals[0], "\r\ngone.frm No file found.\r\n");
  EXPECT_EQ((window->SourcePicture.pixel(31, 8) & 0xFFFFFF), 0u);
  EXPECT_EQ((window->SourcePicture.pixel(32, 8) & 0xFFFFFF), kRed);  // 12 + 2 x 10
  EXPECT_TRUE(window->ImageTimer.isActive() || window->DisplayTimer.isActive());  // it plays
}

TEST_F(PreviewInfoSourceTest, Backgrounds) {
  // A picture lies under the hands (ORed over it); a page file of the other colour family is
  // refused and the item ends, so the schedule goes on.
  SavePicture("back.bmp", 96, 32, Qt::blue);
  host.settings.TimeSet.BGImageFileName32 = "D:/pictures/back.bmp";
  Start(22);
  EXPECT_EQ((window->SourcePicture.pixel(3, 0) & 0xFFFFFF), kRed | kBlue);
  EXPECT_EQ((window->SourcePicture.pixel(95, 31) & 0xFFFFFF), kBlue);
  window->StartItem(false, 0, 0);

  WriteFile("two.dat", PageFileBytes(PageLayout(0, 6, 2, 0, 2)));
  host.settings.TimeSet.BGImageFileName2 = "two.dat";
  Start(21);
  ASSERT_EQ(host.refusals.size(), 1u);
  EXPECT_TRUE(host.refusals[0].contains(lang::TextInForce("PreviewBoxOtherFamily").arg("two.dat").arg(2).arg(24)))
      << host.refusals[0].toStdString();
  EXPECT_EQ(host.refusalOwners[0], window.get());
  EXPECT_FALSE(window->ImageTimer.isActive());
  EXPECT_TRUE(RunUntil([&] { return !host.done.empty(); }, 2000));
  window->StartItem(false, 0, 0);

  // A page file of the board's family is its first page; the first set never has a background.
  WriteFile("full.dat", PageFileBytes(PageLayout(0, 6, 2, 0, 24), Qt::green));
  host.settings.TimeSet.BGImageFileName2 = "full.dat";
  Start(21);
  EXPECT_EQ((window->SourcePicture.pixel(95, 31) & 0xFFFFFF), 0x00FF00u);
  EXPECT_TRUE(window->DatBackground);
  window->StartItem(false, 0, 0);
  Start(20);
  EXPECT_EQ((window->SourcePicture.pixel(95, 31) & 0xFFFFFF), 0u);
}

TEST_F(PreviewInfoSourceTest, TwoPagesPlayedShowTheTimeOfEachPage) {
  host.settings.PreviewZoom = 2;
  WriteVideo("clock.frm", MarkedClock(180, 32, 100));
  Start(20, 2);
  EXPECT_EQ(window->FrameInterval, 10);
  bool turned = false;
  ASSERT_TRUE(RunUntil([&] {
    // The first page is held; the page after it is composed with the clock as it is then.
    if (!turned && window->State.Phase == 0 && window->DisplayTimer.isActive()) {
      now = At(3, 12, 0);
      turned = true;
    }
    return !host.done.empty();
  }));
  EXPECT_TRUE(turned);
  EXPECT_EQ(window->State.PageIndex, 2);
  QImage led = window->SourcePicture.scaled(window->SourcePicture.size() / 2);
  EXPECT_EQ(FramesShown(led), (std::set<int>{16, 72, 120}));
  EXPECT_EQ(FramesShown(window->State.SrcPImage.scaled(led.size())), (std::set<int>{16, 72, 120}));
  EXPECT_EQ(window->Paint.size(), QSize(192, 64));
}

namespace {

// A clock file with real hands: frame i of each hand points at i x 6 degrees from twelve.
QByteArray HandsClock() {
  constexpr int size = 32;
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(180, size, size, 24);
  header.FrameRate = 100;
  QByteArray bytes = header.Serialize();
  const struct {
    double length;
    QColor colour;
  } hands[] = {{9, Qt::yellow}, {13, Qt::green}, {15, Qt::red}};
  for (const auto& hand : hands) {
    for (int i = 0; i < 60; ++i) {
      QImage frame(size, size, QImage::Format_RGB32);
      frame.fill(Qt::black);
      QPainter painter(&frame);
      painter.setPen(QPen(hand.colour, 1));
      const double a = i * 6 * M_PI / 180;
      painter.drawLine(QPointF(15.5, 15.5), QPointF(15.5 + hand.length * std::sin(a), 15.5 - hand.length * std::cos(a)));
      painter.end();
      bytes += render::EncodeBoardFrame(frame, 0, 0, size, size, 24);
    }
  }
  return bytes;
}

}  // namespace

TEST_F(PreviewInfoSourceTest, ScreenshotOfAClockItem) {
  host.settings.ModuleWidth = 12;
  host.settings.ModuleHeight = 4;
  host.settings.PreviewZoom = 3;
  host.settings.InfoFields.FontCheck1 = 1;  // the fields in the system's fonts
  host.settings.InfoFields.FontCheck2 = 1;
  host.settings.InfoFields.FontName11 = "DejaVu Sans Mono";
  host.settings.InfoFields.FontName12 = "NanumGothicCoding";
  WriteVideo("clock.frm", HandsClock());
  now = At(10, 8, 42);
  struct TLanguage {
    const char* name;
    std::array<TInfoField, 6> date;
  };
  const TLanguage languages[] = {
      {"korea", {TInfoField{3, 7, 0}, {36, 7, 0}, {5, 7, 1}, {37, 7, 0}, {43, 3, 1}, {0, 0, 0}}},
      {"english", {TInfoField{18, 7, 0}, {5, 7, 1}, {17, 3, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const TLanguage& l : languages) {
    TInfoSet& set = host.settings.TimeSet.InfoSets[0];
    set.AnalogYPos = 4;
    set.Lines[0] = {true, 2, 10, 0, {TInfoField{7, 1, 0}, {20, 1, 0}, {11, 2, 0}, {20, 2, 0}, {13, 3, 0}, {0, 0, 0}}};
    set.Lines[1] = {true, 2, 10, 8, l.date};
    Start(20);
    ASSERT_TRUE(RunUntil([&] { return window->DisplayTimer.isActive(); })) << l.name;
    EXPECT_FALSE(PixelsOf(window->Paint, 0xFF0000).empty()) << l.name;  // the hour digits and the second hand
    EXPECT_FALSE(PixelsOf(window->Paint, 0xFFFF00).empty()) << l.name;
    int lit = 0;
    for (int y = 32 * 3; y < 64 * 3; ++y)
      for (int x = 40 * 3; x < 192 * 3; ++x) lit += (window->Paint.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 0) << l.name << ": the date line";
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty())
      EXPECT_TRUE(window->Paint.save(QString::fromLocal8Bit(folder) + "/PreviewClockItem_" + l.name + ".png"));
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewInfoSourceTest, UnreadableBackgroundEndsTheItemWithALogLine) {
  WriteFile("broken.bmp", "not a picture");
  host.settings.TimeSet.BGImageFileName2 = "broken.bmp";
  Start(21);
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_TRUE(host.log[0].contains("broken.bmp"));
  EXPECT_TRUE(host.refusals.empty());
  ASSERT_TRUE(RunUntil([&] { return !host.done.empty(); }));  // the schedule goes on
}

TEST_F(PreviewInfoSourceTest, LeftToAddKeepsThePictureOnShow) {
  Start(20);  // sizes the board
  window->StartItem(false, 0, 0);
  window->LoadItemRecord(0, Item(20, "Info.01-x", effShift, dirLeftToAdd));
  window->Paint.fill(Qt::blue);  // what the item before left on the board
  window->StartItem(true, 0, 0);
  ASSERT_FALSE(window->State.SrcPImage.isNull());
  EXPECT_EQ((window->State.SrcPImage.pixel(95, 31) & 0xFFFFFF), kBlue);
}

TEST_F(PreviewInfoSourceTest, ClockGoneWhilePlayingIsLoggedWithoutABox) {
  WriteVideo("clock.frm", MarkedClock(180, 32, 100));
  Start(20, 2);
  bool removed = false;
  ASSERT_TRUE(RunUntil([&] {
    if (!removed && window->DisplayTimer.isActive()) removed = QFile::remove(host.resources.VideoFolder + "/clock.frm");
    return !host.done.empty();
  }));
  EXPECT_TRUE(removed);
  EXPECT_TRUE(host.refusals.empty());
  EXPECT_EQ(host.log, (std::vector<QString>{"clock.frm File not found."}));
  EXPECT_TRUE(FramesShown(window->SourcePicture).empty());
}

TEST_F(PreviewInfoSourceTest, ThreeDItemScrollsItsStripOnTheLastPage) {
  WriteVideo("clock.frm", MarkedClock(180, 32, 100));
  TScheduleItem item = Item(20, "Info.01-x", eff3D, dirLeft);
  item.PageCount = 2;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->State.SplitWidth, 96);  // a paged item starts without the strip
  int widest = 0;
  ASSERT_TRUE(RunUntil([&] {
    widest = std::max(widest, window->State.SplitWidth);
    return !host.done.empty();
  }, 20000));
  EXPECT_EQ(widest, 96 + window->State.ThreeDMargin);
}
