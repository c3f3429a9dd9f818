// The converter against plain FFmpeg: a generated 10-second 640 x 480 clip converted to a board of
// 6 x 2 modules at 24 frames a second through the converter's window (open, play and capture at
// the play timer's ticks, save the frame file), beside FFmpeg decoding the same clip and scaling
// every picture to the board's size. The clip is made here with FFmpeg's encoder.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "GeneratedClip.h"
#include "movie/FormMain.h"
#include "movie/FramePictures.h"
#include "platform/FileNames.h"
#include "platform/InstanceLock.h"

namespace {
constexpr int kClipSeconds = 10;
constexpr int kClipFps = 25;
constexpr int kBoardWidth = 96;
constexpr int kBoardHeight = 32;

// One program folder with the clip, for the whole run.
struct TBenchFolder {
  QTemporaryDir dir;
  QString clip;
  bool ok = false;

  TBenchFolder() {
    platform::SetProgramFolder(dir.path());
    platform::SetProgramBaseName("Vantoric_Movie");
    QDir().mkpath(dir.path() + "/Data/Video");
    clip = dir.path() + "/Data/Video/bench.avi";
    movietest::TClipRecipe recipe;
    recipe.width = 640;
    recipe.height = 480;
    recipe.framesPerSecond = kClipFps;
    recipe.frameCount = kClipSeconds * kClipFps;
    recipe.picture = [](int i) {
      QImage image(640, 480, QImage::Format_RGB888);
      for (int y = 0; y < 480; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < 640; ++x) {
          line[x * 3] = static_cast<uchar>(x + i * 3);
          line[x * 3 + 1] = static_cast<uchar>(y + i);
          line[x * 3 + 2] = static_cast<uchar>((x ^ y) + i * 5);
        }
      }
      return image;
    };
    QString why;
    ok = movietest::WriteClip(clip, recipe, &why);
    if (!ok) qWarning("cannot make the clip: %s", qPrintable(why));
  }
};

TBenchFolder& Folder() {
  static TBenchFolder folder;
  return folder;
}

// One conversion, as the operator makes it: open, play and capture to the end, save. A function
// of its own, so that a profiler can take the iterations apart from the set-up
// (valgrind --toggle-collect='*ConvertOnce*').
[[gnu::noinline]] int ConvertOnce(movie::TFormMain& form) {
  form.NOpenClick();
  form.rgRateClick();
  form.btnPlayClick();
  while (form.PlayTimerActive()) form.MMPlayTimerTimer();
  const int frames = movie::CountFramePictures(form.FrameFolder);
  form.sbSaveAsClick();
  return frames;
}

void BM_ConvertClip(benchmark::State& state) {
  TBenchFolder& folder = Folder();
  if (!folder.ok) {
    state.SkipWithError("no clip");
    return;
  }
  platform::TInstanceLock mainProgram("Vantoric", folder.dir.path());
  mainProgram.TryAcquire();
  TNullServices services;
  movie::TFormMain form(services, {});
  form.FormCreate();
  form.show();  // the picture is shown as it plays, as on the operator's screen
  const QString output = folder.dir.path() + "/Data/Video/bench.frm";
  form.OpenDialog = [&](const QString&, const QString&, const QString&, const QString&) { return folder.clip; };
  form.SaveDialog = [&](const QString&, const QString&, const QString&, const QString&) { return output; };
  int frames = 0;
  for (auto _ : state) frames = ConvertOnce(form);
  state.counters["frames"] = frames;
  state.counters["bytes"] = static_cast<double>(QFileInfo(output).size());
  state.counters["clip_seconds_per_second"] =
      benchmark::Counter(kClipSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertClip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One decode of the whole clip with every picture scaled to the board's size; the pictures
// decoded, or -1 when the clip cannot be opened. Apart from the loop for the profilers, as
// ConvertOnce.
[[gnu::noinline]] int DecodeScaleOnce(const QByteArray& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.constData(), nullptr, nullptr) < 0) return -1;
  avformat_find_stream_info(format, nullptr);
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
  codec->thread_count = 1;
  avcodec_open2(codec, decoder, nullptr);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* scaler = nullptr;
  std::vector<uint8_t> board(kBoardWidth * kBoardHeight * 3);
  int pictures = 0;
  auto drain = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                    kBoardWidth, kBoardHeight, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
      uint8_t* target[4] = {board.data(), nullptr, nullptr, nullptr};
      int stride[4] = {kBoardWidth * 3, 0, 0, 0};
      sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
      benchmark::DoNotOptimize(board.data());
      ++pictures;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    drain();
  }
  avcodec_send_packet(codec, nullptr);
  drain();
  sws_freeContext(scaler);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return pictures;
}

// Decodes the whole clip and scales every picture to the board's size with FFmpeg alone.
void BM_FfmpegDecodeScale(benchmark::State& state) {
  TBenchFolder& folder = Folder();
  if (!folder.ok) {
    state.SkipWithError("no clip");
    return;
  }
  const QByteArray path = folder.clip.toUtf8();
  int pictures = 0;
  for (auto _ : state) {
    pictures = DecodeScaleOnce(path);
    if (pictures < 0) {
      state.SkipWithError("open failed");
      return;
    }
  }
  state.counters["frames"] = pictures;
  state.counters["clip_seconds_per_second"] =
      benchmark::Counter(kClipSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegDecodeScale)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

