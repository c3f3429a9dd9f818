// The main window's item preview on the largest board (240 x 32 modules) at zoom 2: a board
// picture under a page-file background, and a general message of three lines, beside a plain copy
// of the zoomed 24-bit board image; and the block message editor's preview of that board filled
// with 16-pixel glyphs.
#include <benchmark/benchmark.h>

#include "BenchPageFiles.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "link/BoardLink.h"
#include "preview/BlockMessageRender.h"
#include "preview/ItemPreview.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextDataFile.h"
#include "schedule/ScheduleCapacity.h"
#include "upload/BoardFileSet.h"
#include "upload/ServerData.h"

namespace {

// Times drawing a board preview end to end, reading its inputs from files written to a temporary
// folder. TFixture writes the picture, background, background list and fonts, fills two schedule
// items and wires everything into one TItemPreview. Fixture() builds that once, and both item
// benchmarks draw from it. The block message benchmark makes its own fonts and message, and the
// plain copy needs neither. Setup stays outside the timed loops, and the item benchmarks check
// their image after the loop, so a wrong result is reported as an error instead of a time.
constexpr int kModulesWide = 240, kModulesHigh = 32, kZoom = 2;
// A module is 16 pixels each way, so the board is 3840 x 512 pixels, and 7680 x 1024 at kZoom.
constexpr int kWidth = kModulesWide * 16, kHeight = kModulesHigh * 16;

class THost : public preview::TItemPreviewHost {
 public:
  void SetStatusText(const QString&) override {}
  int SelectedSignIndex() const override { return 0; }
};

void WriteTo(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// qRgb keeps the low 8 bits of each channel, so the ramps wrap: at x = 100 red is 700 & 255 = 188.
// Pixel (0, 0) comes out black, which the picture benchmark's check relies on.
QImage Pattern(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 7, y * 3, x + y));
  return image;
}

// A whole-board page file whose page is black except for a frame, as backgrounds often are.
QByteArray BackgroundPage() {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  page.fill(Qt::black);
  // Only the top row is lit. Its red at (0, 0) is what BM_PreviewPictureItem looks for.
  for (int x = 0; x < kWidth; ++x) page.setPixel(x, 0, qRgb(255, 0, 0));
  return benchpages::BoardPageFile({page}, kModulesWide, kModulesHigh);
}

// Sixteen zero bytes come first, then the glyph bytes, whose values wrap at 256: i = 7 gives 259,
// stored as 3. Font(16, 256) is 4112 bytes long.
QByteArray Font(int glyphBytes, int count) {
  QByteArray file(16, '\0');
  for (int i = 0; i < glyphBytes * count; ++i) file += char(i * 37);
  return file;
}

// Member order matters. Members are built from top to bottom, so values must precede settings, and
// services must precede link. They are destroyed in reverse, so itemPreview goes before the
// loader, capacity and schedule it was given.
struct TFixture {
  QTemporaryDir dir;
  TNullServices services;
  THost host;
  TTargetSelection target;
  preview::TItemPreviewSettingsHome values;  // what settings refers to
  preview::TItemPreviewSettings settings = values.Refer();
  TDisplaySettings display;
  QStringList kindNames;
  TSchedule schedule;
  TScheduleSettings scheduleSettings;
  TBoardGeometry board{kModulesWide, kModulesHigh, 24};
  TItemFileCache files;
  QTableWidget table;
  std::unique_ptr<TScheduleCapacity> capacity;
  TBoardLink link{services};
  std::vector<TSignRecord> signs;
  TUploadSettings upload;
  std::unique_ptr<TServerDataLoader> loader;
  std::unique_ptr<preview::TItemPreview> itemPreview;

  TFixture() {
    const QString root = dir.path();
    // QFile does not create missing folders, so these must exist before the first WriteTo.
    for (const char* f : {"Data/Image", "Data/Video", "Data/Playlist", "Sys"}) QDir(root).mkpath(f);
    values.ModuleWidth = kModulesWide;
    values.ModuleHeight = kModulesHigh;
    values.ProgramType = 24;
    values.Zoom = kZoom;
    values.BackgroundLayer = true;
    settings.ImageFolder = root + "/Data/Image";
    settings.VideoFolder = root + "/Data/Video";
    settings.SysFolder = root + "/Sys";
    // Set through values but read back through settings below, which works because settings refers
    // to values.
    values.BackgroundListPath = root + "/Data/Playlist/Back.bgp";
    WriteTo(root + "/Sys/ascii.fnt", Font(16, 256));
    WriteTo(root + "/Sys/johab.fnt", Font(32, 360));
    WriteTo(root + "/Sys/user.fnt", Font(32, 256));
    settings.FontSlots.FontFileNames = {root + "/Sys/ascii.fnt", root + "/Sys/johab.fnt", root + "/Sys/user.fnt"};

    const QImage picture = Pattern(kWidth, kHeight);
    WriteTo(settings.ImageFolder + "/board.img",
            BoardPictureFile(render::EncodeBoardFrame(picture, 0, 0, kWidth, kHeight, 24), kWidth, kHeight, 24, 10));
    WriteTo(settings.ImageFolder + "/back.dat", BackgroundPage());
    TScheduleItem back = ZeroScheduleItem();
    SetNameField(back.FileName, "back.dat");
    // The list holds this single record, which the first item selects with BackgroundNumber 1: the
    // numbers count from 1, and 0 means no background.
    WriteTo(settings.BackgroundListPath, ScheduleItemToBytes(back));

    for (int k = 0; k < 100; ++k) kindNames << QString("Kind%1").arg(k);
    // Index 50 matches the Kind given to the second item below.
    kindNames[50] = "Message";
    schedule.Items[0].Kind = kindGraphic;
    SetNameField(schedule.Items[0].FileName, "board.img");
    schedule.Items[0].BackgroundNumber = 1;  // back.dat
    schedule.Items[1].Kind = 50;
    SetNameField(schedule.Items[1].FileName, "Message-news.mtf");
    schedule.Items[1].BackgroundNumber = 0;
    SetDefaultConsoleMessages(display.Protocol.ConsoleMessages);
    for (int s = 0; s < 3; ++s) {
      TConsoleMessageParams& m = display.Protocol.ConsoleMessages[1][size_t(s)];
      m.Data = QString::fromUtf8("전광판 KELM 안내 문구 %1 - 오늘의 소식").arg(s + 1);
      m.Color = "123";
      // StartYPos counts in steps of 4 pixels: s = 1 gives 40, which is pixel row 160, or 10
      // modules down.
      m.StartYPos = 4 * 10 * s;  // lines 160 pixels apart
    }

    // The preview asks it for message slots only: no row's file text is counted.
    capacity = std::make_unique<TScheduleCapacity>(schedule, *table.selectionModel(), scheduleSettings, board, files,
                                                   [](int) { return QString(); });
    upload.folders.SetUnder(root);
    loader = std::make_unique<TServerDataLoader>(services, link, schedule, signs, upload, board);
    // Built last because it dereferences capacity and loader, which must already exist.
    itemPreview = std::make_unique<preview::TItemPreview>(preview::TItemPreviewContext{
        services, host, target, settings, kindNames, schedule, *capacity, display, *loader});
  }
};

// The static is built on the first call, not before main, because its QTableWidget needs a running
// QApplication. Both callers fetch it before their loop, so building it is not timed.
TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_PreviewPictureItem(benchmark::State& state) {
  TFixture& f = Fixture();
  QImage image;
  for (auto _ : state) {
    // Item numbers count from 1 here, so 1 draws schedule.Items[0]. The image is kept across
    // iterations, so later passes receive the one already drawn.
    const bool drawn = f.itemPreview->DrawItemOnBoardImage(1, image);
    benchmark::DoNotOptimize(drawn);
    benchmark::DoNotOptimize(image.constBits());
  }
  // The picture itself is black at this pixel, so red can only have come from the background's top
  // row.
  if (image.pixel(0, 0) != qRgb(255, 0, 0)) state.SkipWithError("the background was not laid over the picture");
}
BENCHMARK(BM_PreviewPictureItem)->Unit(benchmark::kMillisecond);

void BM_PreviewMessageItem(benchmark::State& state) {
  TFixture& f = Fixture();
  QImage image;
  for (auto _ : state) {
    const bool drawn = f.itemPreview->DrawItemOnBoardImage(2, image);
    benchmark::DoNotOptimize(drawn);
    benchmark::DoNotOptimize(image.constBits());
  }
  // A null image has size 0 x 0, so this also catches a preview that never produced one.
  if (image.size() != QSize(kWidth * kZoom, kHeight * kZoom)) state.SkipWithError("no board image");
}
BENCHMARK(BM_PreviewMessageItem)->Unit(benchmark::kMillisecond);

// A board font file of count glyphs of glyphBytes each, every other pixel lit.
QString WriteFont(const QTemporaryDir& dir, const QString& name, int glyphBytes, int count) {
  const QString path = dir.filePath(name);
  // 0x55 is 01010101 in binary, hence every other pixel. Widening to qsizetype first keeps the
  // product out of int arithmetic.
  WriteTo(path, QByteArray(16, '\0') + QByteArray(qsizetype(glyphBytes) * count, char(0x55)));
  return path;
}

// The whole largest board, 240 x 32 full-width Hangul glyphs of 16 pixels from the board's
// combination font, each in its own colour on its own background.
void BM_RenderBlockMessage(benchmark::State& state) {
  QTemporaryDir dir;
  render::TBoardFontSlots fontSlots;
  fontSlots.FontFileNames[0] = WriteFont(dir, "ascii.fnt", 16, 256);
  fontSlots.FontFileNames[1] = WriteFont(dir, "johab.fnt", 32, 400);
  render::TBoardFonts fonts(fontSlots);
  const QString syllables = QString::fromUtf8("가나다라마바사아자차카타파하");
  preview::TBlockMessageText message;
  // 240 x 32 = 7680 glyphs, one per module.
  const int glyphs = (kWidth / 16) * (kHeight / 16);
  for (int k = 0; k < glyphs; ++k) {
    message.text += syllables[k % syllables.size()];
    // Both colour strings take exactly one digit per glyph, so digit k stays lined up with
    // syllable k. Text colours run 1 to 7 and backgrounds 0 to 2; with 14 syllables the
    // combination repeats every 42 glyphs.
    message.textColours += QString::number(1 + k % 7);
    message.backColours += QString::number(k % 3);
  }
  message.fontSizeIndex = 1;  // 16-pixel cells
  preview::TBlockMessageSettings settings;
  settings.moduleWidth = kModulesWide;
  settings.moduleHeight = kModulesHigh;
  settings.programType = 24;
  for (auto _ : state) {
    // The image is created and released inside the loop, so its allocation is part of the time.
    QImage board = preview::RenderBlockMessage(message, settings, fonts);
    benchmark::DoNotOptimize(board.constBits());
  }
  state.SetItemsProcessed(state.iterations() * glyphs);
}
BENCHMARK(BM_RenderBlockMessage)->Unit(benchmark::kMillisecond);

// The yardstick: a copy of the zoomed board image's 24-bit pixels.
void BM_CopyRgb(benchmark::State& state) {
  // 7680 x 1024 x 3 = 23,592,960 bytes. The leading size_t cast carries the whole product in that
  // type.
  const size_t bytes = size_t(kWidth) * kZoom * kHeight * kZoom * 3;
  std::vector<uchar> source(bytes, 7), copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), source.data(), bytes);
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * qint64(bytes));
}
BENCHMARK(BM_CopyRgb)->Unit(benchmark::kMillisecond);

}  // namespace
