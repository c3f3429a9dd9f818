// Conversions of the largest board's picture into board frames, beside a plain copy of the same
// picture, and the composition of a full text page of the widest board.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>
#include <vector>

#include "platform/Rtf.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextPageComposer.h"

namespace {

constexpr int LargestWidth = 3840;  // 240 modules
constexpr int LargestHeight = 512;  // 32 modules

// A 24-bit picture of the largest board, as decoded pictures and movie frames arrive.
QImage SamplePicture() {
  QImage image(LargestWidth, LargestHeight, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x, line += 3) {
      line[0] = static_cast<uchar>(x * 7);
      line[1] = static_cast<uchar>(y * 3);
      line[2] = static_cast<uchar>(x + y);
    }
  }
  return image;
}

void BM_ImageToBoardBuffer(benchmark::State& state) {
  const QImage picture = SamplePicture();
  const int depth = static_cast<int>(state.range(0));
  render::TBoardBuffer buffer({240, 32, 0, 0, 1});
  for (auto _ : state) {
    buffer.ImageToBoardBuffer(picture, 0, 0, depth, 0, 32, 240);
    benchmark::DoNotOptimize(buffer.BoardBuffer().constData());
  }
  state.SetBytesProcessed(state.iterations() * qint64(LargestWidth) * LargestHeight * 3);
}
BENCHMARK(BM_ImageToBoardBuffer)->Arg(2)->Arg(3)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

// The yardstick: copying the same picture's 24-bit pixels.
void BM_CopyRgb(benchmark::State& state) {
  const QImage picture = SamplePicture();
  std::vector<uchar> copy(picture.sizeInBytes());
  for (auto _ : state) {
    std::memcpy(copy.data(), picture.constBits(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * qint64(copy.size()));
}
BENCHMARK(BM_CopyRgb)->Unit(benchmark::kMicrosecond);

// A full page of the widest board: six rich-text blocks over a black background.
void BM_ComposeTextPage(benchmark::State& state) {
  render::TBoardFonts fonts;
  render::TTextComposeInput in;
  in.ModuleWidth = 240;
  in.ModuleHeight = 32;
  in.Layout.BoardWidth = 240;
  in.Layout.BoardHeight = 32;
  in.Layout.ColorDepth = 24;
  in.Layout.BlockCount = 6;
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat format;
  format.setFontPointSize(36);
  format.setForeground(QColor(255, 255, 0));
  format.setFontFamilies({QString::fromUtf8("굴림")});
  cursor.insertText(QString::fromUtf8("전광판 안내 문구 LED BOARD 0123456789 "), format);
  const QByteArray rtf = platform::WriteRtf(doc);
  for (int k = 0; k < 6; ++k) {
    in.Layout.Blocks[k] = {static_cast<qint16>(640 * k), 0, 640, 512, 0, 0, 0, 0};
    in.BlockRtf[k] = rtf;
  }
  for (auto _ : state) {
    render::TFormTextImage composer(fonts);
    composer.SetupLayout(&in, 0, true);
    composer.ComposeTextPage({});
    benchmark::DoNotOptimize(composer.Image1().constBits());
  }
}
BENCHMARK(BM_ComposeTextPage)->Unit(benchmark::kMillisecond);

}  // namespace

