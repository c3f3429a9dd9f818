/*
 * Makes small inputs of known colour and draws schedule rows from them, so that tests can check
 * single pixels. The free functions build board pictures, movies, picture files and fonts. The
 * fixture points the preview at the schedule's folders and creates the objects it depends on. A
 * test puts an item into a row and draws it; the result lands in the shared image, which the pixel
 * helpers read, so they describe the latest draw. Tests count rows from 1, the grid and its
 * records from 0.
 */
#include "PreviewTestSupport.h"

#include <QDir>
#include <QFile>

#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "preview/BoardImage.h"
#include "schedule/ui/GridCells.h"
#include "upload/BoardFileSet.h"

namespace {

QImage Filled(int w, int h, QColor colour) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

}  // namespace

QByteArray BoardPicture(int w, int h, int depth, QColor colour) {
  return BoardPictureFile(render::EncodeBoardFrame(Filled(w, h, colour), 0, 0, w, h, depth), w, h, depth, 10);
}

// One header stands before all frames, which follow in order. The colours repeat, so 3 frames in 2
// colours show the first, the second and the first again; the list must not be empty.
QByteArray BoardMovie(int frames, int w, int h, int depth, const std::vector<QColor>& colours) {
  QByteArray bytes = render::TBoardFileHeader::ForFrames(frames, w, h, depth).Serialize();
  for (int k = 0; k < frames; ++k)
    bytes += render::EncodeBoardFrame(Filled(w, h, colours[size_t(k) % colours.size()]), 0, 0, w, h, depth);
  return bytes;
}

void SavePicture(const QString& path, int w, int h, QColor top, QColor bottom) {
  QImage picture = Filled(w, h, bottom);
  // The picture is already filled with the bottom colour, so with an odd height the middle row
  // belongs to the bottom.
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) picture.setPixel(x, y, top.rgb());
  ASSERT_TRUE(picture.save(path));
}

// 16 zero bytes come before the glyphs: 256 glyphs of 16 bytes make a file of 4112 bytes.
QByteArray LitFont(int glyphBytes, int count) {
  QByteArray file(16, '\0');
  file += QByteArray(glyphBytes * count, char(0xFF));
  return file;
}

void ItemPreviewTest::SetUp() {
  // Comes first: the folders and the table used below belong to the base fixture.
  TScheduleTest::SetUp();
  table->setColumnCount(11);
  table->setRowCount(8);
  previewSettings.ImageFolder = settings.ImageFolder;
  previewSettings.VideoFolder = settings.VideoFolder;
  previewSettings.SysFolder = settings.SysFolder;
  preview.BackgroundListPath = settings.PlaylistFolder + "/Back.bgp";
  SetDefaultConsoleMessages(display.Protocol.ConsoleMessages);
  SetDefaultMeasureInfos(display.MeasureInfos);
  upload.folders.SetUnder(folder_);
  services.texts["Message31"] = "Can't read file.";
  services.texts["Message06"] = "No file found.";
  services.texts["NoEffect"] = "None";
  link = std::make_unique<TBoardLink>(services);
  // Needs the link made just before it.
  loader = std::make_unique<TServerDataLoader>(services, *link, Workspace().Schedule, signs, upload, Workspace().Board);
  previewHost = std::make_unique<TFakePreviewHost>();
}

void ItemPreviewTest::TearDown() {
  // Taken down against the order of creation, as the preview refers to the loader and the loader
  // to the link.
  itemPreview.reset();
  loader.reset();
  link.reset();
  TScheduleTest::TearDown();
}

void ItemPreviewTest::Row(int row, qint8 kind, const QString& cell) { PutItem(row - 1, kind, cell); }

void ItemPreviewTest::CellShows(int row, int column, const QString& text) {
  SetGridCellText(*table, row - 1, column, text);
}

void ItemPreviewTest::Background(int row, qint32 number) { Item(row - 1).BackgroundNumber = number; }

preview::TItemPreview& ItemPreviewTest::Preview() {
  // Made late, so a test can change the settings before its first draw. Later draws use the same
  // preview.
  if (!itemPreview) {
    itemPreview = std::make_unique<preview::TItemPreview>(preview::TItemPreviewContext{
        services, *previewHost, target, previewSettings, names.KindNames, Workspace().Schedule, Workspace().Grid.Capacity(), display,
        *loader});
    // The clock reads now at each call, so a test can move the time between two draws.
    itemPreview->SetClock([this] { return now; });
  }
  return *itemPreview;
}

bool ItemPreviewTest::Draw(int row) { return Preview().DrawItemOnBoardImage(row, image); }

QImage ItemPreviewTest::Grid() const {
  // A zoom below 1 counts as 1, or the grid would have no size. 6 modules at zoom 2 are 6 x 16 x 2
  // = 192 pixels wide.
  const int z = std::max<int>(preview.Zoom, 1);
  return preview::BoardGridImage(preview.ModuleWidth * 16 * z, preview.ModuleHeight * 16 * z, z);
}

int ItemPreviewTest::Count(QRgb colour) const {
  int n = 0;
  // The top byte is masked off on both sides: the image's pixels carry an alpha of 255, the tests'
  // colours 0.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
  return n;
}

void ItemPreviewTest::WriteTo(const QString& path, const QByteArray& bytes) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void ItemPreviewTest::UseLitFonts() {
  // With every dot lit, a character fills its whole cell, so its place, size and colour can be
  // read from single pixels.
  WriteTo(settings.SysFolder + "/ascii.fnt", LitFont(16, 256));
  WriteTo(settings.SysFolder + "/johab.fnt", LitFont(32, 360));
  WriteTo(settings.SysFolder + "/user.fnt", LitFont(32, 256));
  previewSettings.FontSlots.FontFileNames = {settings.SysFolder + "/ascii.fnt", settings.SysFolder + "/johab.fnt",
                                     settings.SysFolder + "/user.fnt"};
  // Kinds and file names belong together by position, so both lists keep the same order.
  previewSettings.FontSlots.FontKinds = {render::FontKindAscii, render::FontKindJohab, render::FontKindUser};
}
