// The item preview's frame and its picture, movie, information and background branches: what a
// row's record resolves to, what the board image shows, and what a bad file gives.
#include <QDir>

#include "PreviewTestSupport.h"
#include "render/RenderFixtures.h"
#include "preview/BoardImage.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"

namespace {

using preview::BoardGridImage;

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

std::vector<int> LitColumns(const QImage& image, int y) {
  std::vector<int> xs;
  for (int x = 0; x < image.width(); ++x)
    if ((image.pixel(x, y) & 0xFFFFFF) == kWhite) xs.push_back(x);
  return xs;
}

std::vector<int> LitRows(const QImage& image, int x) {
  std::vector<int> ys;
  for (int y = 0; y < image.height(); ++y)
    if ((image.pixel(x, y) & 0xFFFFFF) == kWhite) ys.push_back(y);
  return ys;
}

TEST(BoardGridTest, ALineAlongEveryEdgeAndEveryModule) {
  struct TCase { int w, h, zoom; int between; std::vector<int> columns, rows; };
  const TCase cases[] = {
      {96, 32, 1, 8, {0, 16, 32, 48, 64, 80, 95}, {0, 16, 31}},
      {192, 64, 2, 8, {0, 32, 64, 96, 128, 160, 191}, {0, 32, 63}},
      {10, 6, 1, 3, {0, 9}, {0, 5}},  // narrower than a module: the edges only
  };
  for (const TCase& c : cases) {
    const QImage grid = BoardGridImage(c.w, c.h, c.zoom);
    EXPECT_EQ(grid.size(), QSize(c.w, c.h));
    EXPECT_EQ(LitColumns(grid, c.between), c.columns) << c.w << " x " << c.h;
    EXPECT_EQ(LitRows(grid, c.between), c.rows) << c.w << " x " << c.h;
    EXPECT_EQ(BoardGridImage(c.w, c.h, c.zoom), grid) << "drawn again, the same picture";
  }
}

// A record's kind stands; its name is what its file cell shows.
TEST(RecordPreviewItemTest, TheRecordsKindAndTheNameItsCellShows) {
  const QStringList names = EnglishScheduleNames().KindNames;
  struct TCase { qint8 kind; QString name; bool ok; QString shown, afterKind, extension; };
  const TCase cases[] = {
      {25, "Measure01-temp.bmp", true, "Measure01-temp.bmp", "temp.bmp", ".bmp"},
      {21, "Info.02-clock.DAT", true, "Info.02-clock.DAT", "clock.DAT", ".dat"},
      {57, "Message07-news.txt", true, "Message07-news.txt", "news.txt", ".txt"},
      {50, "Message-news.txt", true, "Message-news.txt", "news.txt", ".txt"},
      {53, "", true, "Message03", "", ""},  // a general text without a file shows its kind's name
      // Written under the Korean kind names: shown under the names in force.
      {21, QString::fromUtf8("정보02-clock.dat"), true, "Info.02-clock.dat", "clock.dat", ".dat"},
      {kindMovie, "CLIP.FRM", true, "CLIP.FRM", "", ".frm"},
      {kindMovie, "walk.ani", true, "walk.ani", "", ".ani"},
      {kindPicture, "page.dat", true, "page.dat", "", ".dat"},
      {kindPicture, "page.bzp", true, "page.bzp", "", ".bzp"},
      {kindGraphic, "photo.JPG", true, "photo.JPG", "", ".jpg"},
      {kindGraphic, "sub/board.img", true, "board.img", "", ".img"},
      {kindMiddleText, "mid.mid", true, "mid.mid", "", ".mid"},
      {kindPicture, "noextension", true, "noextension", "", ""},
      {kindSmallText, "small.sml", false, "", "", ""},    // its cell shows no file
      {kindConsoleMessage, "urgent", false, "", "", ""},
      {kindEmpty, "Measure12t.isf", false, "", "", ""},
      {kindGraphic, "  \t", false, "", "", ""},
  };
  for (const TCase& c : cases) {
    TScheduleItem record = MakeItem(1, c.kind, c.name);
    preview::TPreviewItem item;
    EXPECT_EQ(preview::RecordPreviewItem(record, names, item), c.ok) << c.name.toStdString();
    EXPECT_EQ(item.kind, c.kind) << c.name.toStdString();
    EXPECT_EQ(item.name, c.shown) << c.name.toStdString();
    EXPECT_EQ(item.afterKind, c.afterKind) << c.name.toStdString();
    EXPECT_EQ(item.extension, c.extension) << c.name.toStdString();
  }
}

TEST(BackgroundNumberTest, TheLaterOfTwoMatchingRecordsWins) {
  const std::vector<TScheduleItem> records{MakeItem(1, 0, "sky.dat"), MakeItem(2, 4, "rain.frm"),
                                           MakeItem(3, 0, "sky.dat"), MakeItem(4, 0, "sea.dat")};
  EXPECT_EQ(preview::BackgroundNumber(records, "sky.dat"), 3);
  EXPECT_EQ(preview::BackgroundNumber(records, "rain.frm"), 2);
  EXPECT_EQ(preview::BackgroundNumber(records, "snow.dat"), 0);
  EXPECT_EQ(preview::BackgroundNumber({}, "sky.dat"), 0);
}

// A row without an item (a new list's) shows the bare board, not what was drawn before it.
TEST_F(ItemPreviewTest, AnEmptyCellShowsTheBareBoard) {
  image = QImage(5, 5, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  Row(1, kindEmpty, "   ");
  EXPECT_FALSE(Draw(1));
  EXPECT_EQ(image, Grid());
}

// The row's record is drawn, whatever its file cell shows (an edit that left the cell behind).
TEST_F(ItemPreviewTest, TheRowsRecordIsDrawnWhateverItsCellShows) {
  SavePicture(Image("exact.bmp"), 96, 32, Qt::red, Qt::green);
  Row(1, kindGraphic, "exact.bmp");
  CellShows(1, colFile, "");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kRed);
  Row(2, kindEmpty, "");
  CellShows(2, colFile, "exact.bmp");
  EXPECT_FALSE(Draw(2));
  EXPECT_EQ(image, Grid());
}

TEST_F(ItemPreviewTest, RowsWithNothingToDrawShowTheGrid) {
  WriteTo(Image("empty.dat"), QByteArray());
  WriteTo(Image("short.dat"), PageFileBytes(PageLayout(0, 6, 2, 0)).left(400));
  WriteTo(Image("flat.dat"), PageFileBytes(PageLayout(0, 6, 2, 0)).replace(32 + 10, 1, QByteArray(1, '\0'))
                                 .replace(32 + 13, 2, QByteArray(2, '\0')));
  WriteTo(Image("info.dat"), TextDataFile(0, 0, 1, 0, 0));
  WriteTo(Image("bad.jpg"), "not a picture");
  WriteTo(Video("empty.frm"), QByteArray());
  WriteTo(Video("none.frm"), BoardMovie(0, 96, 32, 8, {Qt::red}));
  WriteTo(Video("tiny.frm"), BoardMovie(2, 8, 8, 8, {Qt::red}));
  WriteTo(Video("cut.frm"), BoardMovie(1, 96, 32, 8, {Qt::red}).left(1000));
  WriteTo(Image("short.img"), BoardPicture(96, 32, 8, Qt::red).left(20));
  struct TCase { const char* what; qint8 kind; QString cell; QString status; };
  const TCase cases[] = {
      {"middle text", kindMiddleText, "text.mid", ""},
      {"small text", kindSmallText, "text.sml", ""},
      {"an extension without a kind", kindGraphic, "anim.gif", ""},
      {"page file missing", kindPicture, "gone.dat", ""},
      {"page file empty", kindPicture, "empty.dat", "empty.dat Can't read file."},
      {"page file cut short", kindPicture, "short.dat", "short.dat Can't read file."},
      {"page file without size", kindPicture, "flat.dat", "flat.dat Can't read file."},
      {"information file without size", 20, "Info.01-info.dat", ""},
      {"JPEG that does not decode", kindGraphic, "bad.jpg", "bad.jpg Can't read file."},
      {"bitmap missing", kindGraphic, "gone.bmp", ""},
      {"board picture cut short", kindGraphic, "short.img", "short.img Can't read file."},
      {"movie missing", kindMovie, "gone.frm", ""},
      {"movie empty", kindMovie, "empty.frm", "empty.frm Can't read file."},
      {"movie without frames", kindMovie, "none.frm", "none.frm Can't read file."},
      {"movie frames under a module", kindMovie, "tiny.frm", ""},
      {"movie cut inside its first frame", kindMovie, "cut.frm", "cut.frm Can't read file."},
  };
  for (const TCase& c : cases) {
    previewHost->status.clear();
    image = QImage();
    Row(1, c.kind, c.cell);
    EXPECT_FALSE(Draw(1)) << c.what;
    EXPECT_EQ(image, Grid()) << c.what;
    EXPECT_EQ(previewHost->status, c.status) << c.what;
  }
  EXPECT_TRUE(services.boxes.empty());
}

TEST_F(ItemPreviewTest, PagesOfAPictureItem) {
  WriteTo(Image("split.dat"), PageFileBytes(PageLayout(4, 6, 2, 1), Qt::red, Qt::green));
  Row(1, kindPicture, "split.dat");
  Row(2, kindPicture, "split.bzp");  // draws the page file of the same name
  WriteTo(Image("split.bzp"), QByteArray(300, 'b'));
  for (int row : {1, 2}) {
    ASSERT_TRUE(Draw(row)) << row;
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(95, 15), kRed);
    EXPECT_EQ(At(0, 16), kGreen);
    EXPECT_EQ(At(95, 31), kGreen);
  }
  // A page narrower than the board: black beside it.
  preview.ModuleWidth = 10;
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(image.size(), QSize(160, 32));
  EXPECT_EQ(At(95, 0), kRed);
  EXPECT_EQ(At(96, 0), kBlack);
}

TEST_F(ItemPreviewTest, GraphicPicturesFitTheBoard) {
  SavePicture(Image("exact.bmp"), 96, 32, Qt::red, Qt::green);
  SavePicture(Image("half.bmp"), 48, 16, Qt::red, Qt::red);
  SavePicture(Image("wide.bmp"), 192, 32, Qt::red, Qt::red);
  SavePicture(Image("wide.jpg"), 192, 32, Qt::red, Qt::red);
  SavePicture(Image("tall.bmp"), 48, 64, Qt::red, Qt::green);  // 4 BH capped at 3 BH: the top is red
  struct TCase { const char* what; QString cell; std::vector<std::pair<QPoint, QRgb>> pixels; };
  const TCase cases[] = {
      {"exactly the board: one to one", "exact.bmp", {{{0, 0}, kRed}, {{95, 15}, kRed}, {{95, 16}, kGreen}}},
      {"half the board: top left, black around", "half.bmp", {{{47, 15}, kRed}, {{48, 0}, kBlack}, {{0, 16}, kBlack}}},
      {"wide: stretched to the board", "wide.bmp", {{{0, 0}, kRed}, {{95, 31}, kRed}}},
      {"narrow and tall: the board width, its top shown", "tall.bmp", {{{95, 0}, kRed}, {{95, 31}, kRed}}},
  };
  for (const TCase& c : cases) {
    Row(1, kindGraphic, c.cell);
    ASSERT_TRUE(Draw(1)) << c.what;
    EXPECT_EQ(image.size(), QSize(96, 32)) << c.what;
    for (const auto& [p, colour] : c.pixels)
      EXPECT_EQ(At(p.x(), p.y()), colour) << c.what << " at " << p.x() << "," << p.y();
  }
  // A JPEG goes the same way (its colours only near the ones saved).
  Row(1, kindGraphic, "wide.jpg");
  ASSERT_TRUE(Draw(1));
  EXPECT_GT(qRed(image.pixel(95, 31)), 200);
  EXPECT_LT(qGreen(image.pixel(95, 31)), 60);
}

TEST_F(ItemPreviewTest, BoardPicturesInTheirOwnDepthAtTheZoom) {
  preview.ModuleWidth = 10;
  preview.Zoom = 2;
  WriteTo(Image("six.img"), BoardPicture(96, 32, 2, Qt::red));  // a two-colour picture on a full-colour board
  Row(1, kindGraphic, "six.img");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(image.size(), QSize(320, 64));
  EXPECT_EQ(Count(kRed), 192 * 64);
  EXPECT_EQ(At(191, 63), kRed);
  EXPECT_EQ(At(192, 0), kBlack);
}

TEST_F(ItemPreviewTest, MoviesShowTheirFirstFrame) {
  WriteTo(Video("clip.frm"), BoardMovie(3, 192, 64, 8, {Qt::red, Qt::green}));
  WriteTo(Video("small.ani"), BoardMovie(2, 48, 16, 24, {Qt::blue}));
  WriteTo(Video("odd.frm"), BoardMovie(1, 40, 20, 24, {Qt::green}));
  preview.ModuleWidth = 12;
  preview.ModuleHeight = 4;
  preview.Zoom = 2;
  Row(1, kindMovie, "CLIP.FRM");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(image.size(), QSize(384, 128));
  EXPECT_EQ(Count(0xE00000), 384 * 128);  // red as depth 8 shows it
  Row(1, kindMovie, "small.ani");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(Count(kBlue), 96 * 32);  // smaller than the board: top left, black beside and below
  EXPECT_EQ(At(96, 0), kBlack);
  Row(1, kindMovie, "odd.frm");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(Count(kGreen), 64 * 32);  // whole modules of a 40 x 20 frame
}

TEST_F(ItemPreviewTest, InformationItemsWithClockAndLines) {
  UseLitFonts();
  WriteTo(Video("clock.frm"), [] {
    QByteArray bytes = render::TBoardFileHeader::ForFrames(180, 32, 32, 24).Serialize();
    QByteArray frame(32 * 32 * 3, '\0');
    frame[0] = char(0xFF);  // every hand lights its top-left LED red
    for (int k = 0; k < 180; ++k) bytes += frame;
    return bytes;
  }());
  display.TimeSet.AnalogFileName = "C:/old/path/clock.frm";
  TInfoSet& first = display.TimeSet.InfoSets[0];
  first = TInfoSet{};
  first.Analog = 1;
  first.AnalogXPos = 2;
  first.AnalogYPos = 1;
  Row(1, 20, "Info.01-x");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(8, 4), kRed);  // the hands' corner at LED (8, 4)
  EXPECT_EQ(Count(kRed), 1);

  // The second set keeps its clock on the top row and has its background picture.
  TInfoSet& second = display.TimeSet.InfoSets[1];
  second = first;
  SavePicture(Image("back.bmp"), 96, 32, Qt::blue, Qt::blue);
  display.TimeSet.BGImageFileName2 = "D:/pictures/back.bmp";
  Row(2, 21, "Info.02-y");
  ASSERT_TRUE(Draw(2));
  EXPECT_EQ(At(8, 0), 0xFF00FFu);  // the red hand ORed over the blue background
  EXPECT_EQ(At(0, 31), kBlue);

  // No clock file: a note, and the lines still show.
  display.TimeSet.AnalogFileName = "gone.frm";
  first.Lines[0].Enabled = true;
  first.Lines[0].Font = 2;
  first.Lines[0].XPos = 3;
  first.Lines[0].Fields[0] = {5, 1, 2};  // "DD" after two blank cells of 10 pixels
  first.Lines[0].Fields[1] = {3, 2, 0};  // "MM"
  first.Lines[0].Fields[3] = {7, 3, 0};  // after an empty slot: not drawn
  Row(1, 23, "Info.04-z");  // kinds 20, 23 and 24 show the first set
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(previewHost->status, "gone.frm No file found.");
  EXPECT_EQ(At(31, 8), kBlack);
  EXPECT_EQ(At(32, 8), kRed);   // the first field from x = 12 + 2 x 10
  EXPECT_EQ(At(48, 8), kGreen);
  EXPECT_EQ(Count(0xFFFF00), 0);  // the yellow hour field after the empty slot is not drawn
}

TEST_F(ItemPreviewTest, InformationLinesInTheBoardsColours) {
  UseLitFonts();
  preview.ProgramType = 2;
  TInfoSet& first = display.TimeSet.InfoSets[0];
  first = TInfoSet{};
  first.Lines[0].Enabled = true;
  first.Lines[0].Font = 1;
  first.Lines[0].Fields[0] = {5, 4, 0};  // blue: a two-colour board has no blue LED
  first.Lines[1].Enabled = true;
  first.Lines[1].Font = 1;
  first.Lines[1].YPos = 4;
  first.Lines[1].Fields[0] = {5, 1, 0};
  Row(1, 20, "Info.01-x");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(At(0, 16), kRed);
}

TEST_F(ItemPreviewTest, TheBackgroundLayer) {
  preview.BackgroundLayer = true;
  SavePicture(Image("item.bmp"), 96, 32, Qt::green, Qt::green);
  QImage frame(96, 32, QImage::Format_RGB32);
  frame.fill(Qt::black);
  for (int x = 0; x < 96; ++x) frame.setPixel(x, 0, qRgb(255, 0, 0));
  WriteTo(Video("frame.frm"), render::TBoardFileHeader::ForFrames(1, 96, 32, 24).Serialize() +
                                  render::EncodeBoardFrame(frame, 0, 0, 96, 32, 24));
  WriteTo(Image("frame.frm"), BoardMovie(1, 96, 32, 24, {Qt::blue}));  // the same name in the pictures folder
  WriteTo(Image("two.dat"), PageFileBytes(PageLayout(0, 6, 2, 0, 2)));
  // Pictures the file set converts for the board: black but for a blue top row.
  QImage framed(96, 32, QImage::Format_RGB32);
  framed.fill(Qt::black);
  for (int x = 0; x < 96; ++x) framed.setPixel(x, 0, qRgb(0, 0, 255));
  ASSERT_TRUE(framed.save(Image("photo.bmp")));
  ASSERT_TRUE(framed.save(Image("photo.png")));
  WriteTo(Image("notes.txt"), "not a picture");
  WriteTo(preview.BackgroundListPath, ScheduleFileBytes({MakeItem(1, 0, "frame.frm"), MakeItem(2, 4, "frame.frm"),
                                                          MakeItem(3, 0, "two.dat"), MakeItem(4, 0, "photo.bmp"),
                                                          MakeItem(5, 4, "lost.frm"), MakeItem(6, 0, "photo.png"),
                                                          MakeItem(7, 0, "notes.txt")}));
  Row(1, kindGraphic, "item.bmp");
  struct TCase { const char* what; qint32 number; bool ok; QRgb top, inside; };
  const TCase cases[] = {
      {"movie record from the video folder", 2, true, kRed, kGreen},
      {"no background", 0, true, kGreen, kGreen},
      {"a number the list does not hold (\"XXXX\")", 8, true, kGreen, kGreen},
      {"a number past every list (\"XXXX\")", 22, true, kGreen, kGreen},
      {"a BMP record: its lit pixels over the item", 4, true, kBlue, kGreen},
      {"a PNG record likewise", 6, true, kBlue, kGreen},
  };
  for (const TCase& c : cases) {
    Background(1, c.number);
    EXPECT_EQ(Draw(1), c.ok) << c.what;
    EXPECT_EQ(At(10, 0), c.top) << c.what;
    EXPECT_EQ(At(10, 10), c.inside) << c.what;
  }
  EXPECT_TRUE(services.boxes.empty());

  // A two-colour page on a full-colour board: the box, then the grid.
  Background(1, 3);  // two.dat
  services.texts["Message87"] = "BPP(Bit Per Pixel) that contains the image is different.";
  services.texts["Message89"] = "Please remove them from the Playlist.";
  EXPECT_FALSE(Draw(1));
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("Please remove them"));
  EXPECT_EQ(services.boxes[0].widthChars, services.texts["Message87"].size() - 2);
  EXPECT_EQ(image, Grid());

  // A record whose picture is missing: the note and the grid.
  Background(1, 5);  // lost.frm
  EXPECT_FALSE(Draw(1));
  EXPECT_EQ(previewHost->status, "lost.frm Can't read file.");
  EXPECT_EQ(image, Grid());
  // A record of a kind nothing can draw is not taken as drawn: the note, the grid and a log line.
  Background(1, 7);  // notes.txt
  EXPECT_FALSE(Draw(1));
  EXPECT_EQ(previewHost->status, "notes.txt Can't read file.");
  EXPECT_EQ(image, Grid());
  EXPECT_TRUE(services.Logged("notes.txt: a background of this kind cannot be drawn in the preview"));
}

TEST_F(ItemPreviewTest, WhereTheBackgroundIsLookedUp) {
  SavePicture(Image("item.bmp"), 96, 32, Qt::green, Qt::green);
  WriteTo(Video("red.frm"), BoardMovie(1, 96, 32, 24, {Qt::red}));
  WriteTo(preview.BackgroundListPath, ScheduleFileBytes({MakeItem(1, 4, "red.frm")}));
  Row(1, kindGraphic, "item.bmp");
  // The layer off: the record's background is not drawn.
  Background(1, 1);
  EXPECT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kGreen);
  preview.BackgroundLayer = true;
  // Whichever column the grid shows it in, and whatever that column shows, the record's number.
  for (int formWidth : {1, 2, 3}) {
    preview.FormWidth = formWidth;
    for (int column : {6, 8, 10}) CellShows(1, column, "None");
    Background(1, 1);
    EXPECT_TRUE(Draw(1)) << formWidth;
    EXPECT_EQ(At(0, 0), kRed) << formWidth;
  }
  // The list gone: the item stays, the result is false.
  QFile::remove(preview.BackgroundListPath);
  EXPECT_FALSE(Draw(1));
  EXPECT_EQ(At(0, 0), kGreen);
}

TEST_F(ItemPreviewTest, AMovieBackgroundAtZoomTwo) {
  preview.BackgroundLayer = true;
  preview.ModuleWidth = 20;
  preview.Zoom = 2;
  WriteTo(Video("red.frm"), BoardMovie(1, 160, 32, 24, {Qt::red}));
  WriteTo(preview.BackgroundListPath, ScheduleFileBytes({MakeItem(1, 4, "red.frm")}));
  SavePicture(Image("item.bmp"), 8, 8, Qt::green, Qt::green);
  Row(1, kindGraphic, "item.bmp");
  Background(1, 1);  // red.frm
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(Count(kRed), 320 * 64);
  EXPECT_EQ(At(320, 0), kBlack);
}

}  // namespace
