// Every effect group and direction drawn frame by frame on the largest board (240 x 32 modules,
// 3840 x 512 pixels at zoom 1), beside a plain copy of one such frame; and again at the preview's
// zoom 2 (7680 x 1024 pixels), without and with a background, beside a copy of one zoomed frame
// (target: every zoom-2 case within 12 times that copy, about 60 frames a second). Each case
// draws the frames of a whole entry, spread evenly over it, on one canvas kept across its frames
// as the preview window keeps its own; items_per_second counts frames.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EffectCases.h"
#include "preview/effects/EffectRenderer.h"
#include "preview/effects/ImageCanvas.h"

using namespace preview;

namespace {

constexpr int kModulesWide = 240, kModulesHigh = 32;
constexpr int kWidth = kModulesWide * 16, kHeight = kModulesHigh * 16;  // in LEDs

// A 24-bit picture as the composer makes it, held as 32-bit pixels, each LED zoom x zoom pixels.
QImage SamplePicture(int seed, int zoom = 1) {
  QImage image(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const int ly = y / zoom;
    for (int x = 0; x < image.width(); ++x) {
      const int lx = x / zoom;
      line[x] = qRgb((lx * 7 + seed) & 0xFF, (ly * 3) & 0xFF, ((lx + ly) / 16 % 2) * 255);
    }
  }
  return image;
}

// A background that is black but for a frame of lines every module.
QImage SampleBackground(int zoom = 1) {
  QImage image(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (x / zoom % 16 == 0 || y / zoom % 16 == 0) line[x] = qRgb(0, 80, 160);
  }
  return image;
}

// The pictures, made once for the whole run (a zoom-2 picture is 7.8 million pixels) and shared
// by the cases: the renderer only reads them.
const QImage& SharedPicture(int seed, int zoom) {
  static std::map<std::pair<int, int>, QImage> made;
  QImage& picture = made[{seed, zoom}];
  if (picture.isNull()) picture = seed < 0 ? SampleBackground(zoom) : SamplePicture(seed, zoom);
  return picture;
}

using benchcases::SpreadFrame;
using TCase = benchcases::TEffectCase;

struct TFixture {
  const int zoom;
  const int W, H;  // the paint box, in screen pixels
  TPreviewState state;
  QImage source;
  QImage paint;
  TImageCanvas canvas;
  TStepRule rule;
  int frames = 1;

  TFixture(const TCase& c, bool background, int zoomed = 1)
      : zoom(zoomed), W(kWidth * zoomed), H(kHeight * zoomed), source(SharedPicture(0, zoomed)), paint(W, H, QImage::Format_RGB32) {
    state.ModuleWidth = kModulesWide;
    state.ModuleHeight = kModulesHigh;
    state.Zoom = zoom;
    // While a frame is drawn the sizes are in screen pixels, as the frame step leaves them.
    state.MainWidth = W;
    state.MainHeight = H;
    state.MainSourceHeight = H;
    state.EffectGroup = static_cast<qint8>(c.group);
    state.EffectDirection = static_cast<qint8>(c.direction);
    state.HoldSeconds = 10;
    state.ThreeDMargin = kWidth + 72;
    state.DotRows.assign(2 * kModulesWide, 0);
    for (size_t i = 0; i < state.DotRows.size(); ++i) state.DotRows[i] = static_cast<int>(i * 7 % (2 * (kModulesHigh - 4)));
    state.DotStates.assign(2 * kModulesWide, 0);
    state.SrcPImage = SharedPicture(90, zoom);
    state.SrcPImage2 = SharedPicture(180, zoom);
    if (background) {
      state.Item.BackgroundNumber = 1;
      state.BGImage = SharedPicture(-1, zoom);
    }
    paint.fill(Qt::black);
    canvas.SetPictures(&source, &state.SrcPImage, &state.SrcPImage2, &paint);
    canvas.SetBackground(&state.BGImage);
    // The 3D scroll runs over the picture's width and the strip.
    const int scroll = c.group == eff3D ? kWidth + state.ThreeDMargin : kWidth;
    const TStepSizes leds{kWidth, kHeight, kHeight, scroll, kHeight, 0, 0};
    rule = StepRule(TDisplayArea::Main, c.group, c.direction, 0, leds, state.HoldSeconds);
    frames = FramesOfPhase(rule, 1);
  }

  // Frame f of the entry (0-based): its step and, for Up&Down, its sweep.
  void Draw(int f) {
    int k = f + 1;
    if (rule.Advance == TStepAdvance::Bounce) {
      const int sweep = f / std::max(rule.Limit, 1);
      k = 1 + f % std::max(rule.Limit, 1);
      state.MainBounceCount = sweep;
      state.MainBounceBack = sweep % 2 == 1;
    }
    state.MainStep = k;
    RenderEffectFrame(state, canvas, W, H, k * zoom, 0);
  }
};

void RunEffect(benchmark::State& bench, const TCase& c, bool background, int zoom = 1) {
  TFixture fixture(c, background, zoom);
  // A playback's first frame makes the canvas's pictures; the frames timed are those after it.
  fixture.Draw(0);
  long long i = 0;
  for (auto _ : bench) {
    fixture.Draw(SpreadFrame(i++, fixture.frames));
    benchmark::DoNotOptimize(fixture.paint.constBits());
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.counters["entry_frames"] = fixture.frames;
}

// The yardstick: one frame copied onto the paint box.
void CopyFrames(benchmark::State& bench, int zoom) {
  const QImage& source = SharedPicture(0, zoom);
  QImage paint(source.size(), QImage::Format_RGB32);
  paint.fill(Qt::black);
  for (auto _ : bench) {
    std::memcpy(paint.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
    benchmark::DoNotOptimize(paint.constBits());
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations());
}
void BM_FrameCopy(benchmark::State& bench) { CopyFrames(bench, 1); }
void BM_FrameCopyZoom2(benchmark::State& bench) { CopyFrames(bench, 2); }
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCopyZoom2)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRegistered = [] {
  for (const TCase& c : benchcases::EffectCases())
    benchmark::RegisterBenchmark(("BM_Effect/" + c.name).c_str(), [c](benchmark::State& s) { RunEffect(s, c, false); })
        ->Unit(benchmark::kMillisecond);
  for (const TCase& c : {TCase{"Shift/5", effShift, 5}, TCase{"Stop/1", effStop, 1}, TCase{"Rotate/22", effRotate, 22}})
    benchmark::RegisterBenchmark(("BM_EffectWithBackground/" + c.name).c_str(), [c](benchmark::State& s) { RunEffect(s, c, true); })
        ->Unit(benchmark::kMillisecond);
  for (const bool background : {false, true})
    for (const TCase& c : benchcases::EffectCases())
      benchmark::RegisterBenchmark(((background ? "BM_EffectZoom2WithBackground/" : "BM_EffectZoom2/") + c.name).c_str(),
                                   [c, background](benchmark::State& s) { RunEffect(s, c, background, 2); })
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
