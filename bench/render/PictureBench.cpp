// The picture loader over files made to hold it, each beside an ordinary picture of its kind and
// size where there is one: a GIF of thousands of screen-wide images put back or cleared, a JPEG of
// 704 valid scans beside one of libjpeg's own progression, and a gigabyte of zeros behind a PNG
// signature.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include "PictureFixtures.h"
#include "render/PictureLoader.h"

namespace {

using namespace render;

void BM_GifScreensPutBack(benchmark::State& state) {
  const QByteArray gif = ScreenWideImages(int(state.range(0)), 3);
  for (auto _ : state) {
    std::vector<TGifFrame> frames;
    QString error;
    if (!DecodeGif(gif, frames, &error, 1)) state.SkipWithError("the GIF was refused");
    benchmark::DoNotOptimize(frames.data());
  }
}
BENCHMARK(BM_GifScreensPutBack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GifScreensCleared(benchmark::State& state) {
  const QByteArray gif = ScreenWideImages(2000, 2);
  for (auto _ : state) {
    std::vector<TGifFrame> frames;
    QString error;
    if (DecodeGif(gif, frames, &error, 1)) state.SkipWithError("the GIF was decoded");
  }
}
BENCHMARK(BM_GifScreensCleared)->Unit(benchmark::kMillisecond);

// One frame of the same screen, drawn whole: the yardstick of the GIF rows.
void BM_GifScreenDrawn(benchmark::State& state) {
  const QByteArray gif = MakeGifFile(8192, 8192, {qRgb(255, 0, 0), qRgb(0, 255, 0)},
                                     {{.width = 8192, .height = 8192, .pixels = std::vector<int>(size_t(8192) * 8192, 1)}});
  for (auto _ : state) {
    std::vector<TGifFrame> frames;
    QString error;
    if (!DecodeGif(gif, frames, &error, 1)) state.SkipWithError("the GIF was refused");
    benchmark::DoNotOptimize(frames.data());
  }
}
BENCHMARK(BM_GifScreenDrawn)->Unit(benchmark::kMillisecond);

std::array<int, 4> Texture(int x, int y) { return {(x * 53 + y * 17 + (x * y) / 64) % 256, 0, 0, 0}; }

// A grey picture of 2048 x 2048 pixels: argument 0 is libjpeg's own progression (6 scans), any
// other that many scans, each coefficient sent a bit plane at a time; past the bound it is refused.
void BM_JpegScans(benchmark::State& state) {
  const int scans = int(state.range(0));
  const QByteArray jpeg = MakeJpeg({.width = 2048, .height = 2048, .progressive = scans == 0, .pixel = Texture, .grey = true, .scans = scans});
  for (auto _ : state) {
    QImage picture;
    QString error;
    const bool decoded = DecodeJpeg(jpeg, picture, &error);
    if (decoded != (scans <= MaxJpegScans)) state.SkipWithError("the bound did not hold");
  }
  state.counters["file_kb"] = double(jpeg.size()) / 1024;
}
BENCHMARK(BM_JpegScans)->Arg(0)->Arg(704)->Unit(benchmark::kMillisecond);

// The PNG signature and zeros, to the file-size bound: a sparse file.
void BM_PngZerosGigabyte(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("zeros.png");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("\x89PNG\r\n\x1a\n", 8) != 8 || !file.resize(MaxPictureFileBytes)) {
    state.SkipWithError("no sparse file");
    return;
  }
  file.close();
  for (auto _ : state) {
    QImage picture;
    QString error;
    if (LoadPicture(path, picture, &error)) state.SkipWithError("the file was decoded");
  }
}
BENCHMARK(BM_PngZerosGigabyte)->Unit(benchmark::kMillisecond);

}  // namespace
