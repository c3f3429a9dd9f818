// The preview window on the largest board (240 x 32 modules, 3840 x 512 pixels at zoom 1): a
// three-page text item from its file to its first frame beside reading the file and decoding its
// first page (target: at most 3x), one frame step of a held item beside a plain copy of one
// frame (target: at most 2x, at zoom 1 and at the preview's zoom 2, 7680 x 1024 pixels), and a
// page turn of a 20-page general message of three sections in 16-LED cells beside drawing that
// page's glyphs once (target: at most 3x: a turn lays every section out but draws only the page
// it brings in). And every effect's entry through the window's own frame step on that board at
// zoom 2, without and with a background (target: within 12 times the copy of one zoomed frame,
// about 60 frames a second): the window keeps its canvas and pictures across the frames.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstring>

#include "BenchPageFiles.h"
#include "EffectCases.h"
#include "platform/Rtf.h"
#include "preview/ui/FormPreview.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextDataFile.h"
#include "schedule/ScheduleItem.h"

using namespace preview;

namespace {

constexpr int kModulesWide = 240, kModulesHigh = 32;
constexpr int kWidth = kModulesWide * 16, kHeight = kModulesHigh * 16;

class TBenchHost : public TPreviewHost {
 public:
  const TPreviewSettings& PreviewSettings() const override { return refer; }
  const TPreviewResources& PreviewResources() const override { return resources; }
  std::array<quint8, 11> BoardShowStatus() const override { return {}; }
  void ShowPreviewItem(int, int) override {}
  void PreviewItemDone(int) override {}
  int& PreviewRepeatCount() override { return repeat; }
  int& PreviewPassCount() override { return pass; }
  void LogLine(const QString&) override {}
  void ShowRefusal(const QString&, QWidget*) override {}
  TMessageSources MessageSources() override { return sources; }
  TPreviewSettingsHome settings;  // what refer refers to
  TPreviewSettings refer = settings.Refer();
  TPreviewResources resources;
  TMessageSources sources;
  int repeat = 1, pass = 1;
};

// A page file of board-wide pages (three, or one).
QByteArray PageFile(int pages = 3) {
  std::vector<QImage> images;
  for (int k = 0; k < pages; ++k) {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(page.scanLine(y));
      for (int x = 0; x < kWidth; ++x) line[x] = qRgb((x * 7 + k * 40) & 0xFF, (y * 3) & 0xFF, ((x + y) / 16 % 2) * 255);
    }
    images.push_back(page);
  }
  return benchpages::BoardPageFile(images, kModulesWide, kModulesHigh);
}

// A whole-board page file black but for a frame of lines round every module.
QByteArray ModuleLinesFile() {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  page.fill(Qt::black);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (x % 16 == 0 || y % 16 == 0) page.setPixel(x, y, qRgb(0, 80, 160));
  return benchpages::BoardPageFile({page}, kModulesWide, kModulesHigh);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
}

struct TFixture {
  // pages: of the item's page file; background: the item has one, record 1 of the list.
  explicit TFixture(int zoom = 1, int pages = 3, bool background = false) : pages(pages) {
    host.settings.ModuleWidth = kModulesWide;
    host.settings.ModuleHeight = kModulesHigh;
    host.settings.PreviewZoom = quint8(zoom);
    host.resources.ImageFolder = dir.path();
    path = dir.filePath("pages.dat");
    WriteFile(path, PageFile(pages));
    if (!background) return;
    WriteFile(dir.filePath("lines.dat"), ModuleLinesFile());
    TScheduleItem back = ZeroScheduleItem();
    SetNameField(back.FileName, "lines.dat");
    host.settings.BackgroundListPath = dir.filePath("Back.bgp");
    WriteFile(host.settings.BackgroundListPath, ScheduleItemToBytes(back));
  }
  TScheduleItem PageItem() const {
    TScheduleItem item = ZeroScheduleItem();
    item.Kind = 0;
    std::memcpy(item.FileName, "pages.dat", 9);
    item.PageCount = pages;
    item.MainExitEffect = item.MainExitDirection = 0;
    item.SplitEntryEffect = item.SplitEntryDirection = 0;
    return item;
  }
  QTemporaryDir dir;
  QString path;
  TBenchHost host;
  int pages;
};

void BM_PreviewStartPageItem(benchmark::State& state) {
  TFixture f;
  TFormPreview window(f.host);
  const TScheduleItem item = f.PageItem();
  for (auto _ : state) {
    window.LoadItemRecord(0, item);
    window.StartItem(true, 0, 0);
    benchmark::DoNotOptimize(window.Paint.constBits());
    window.StartItem(false, 0, 0);
  }
}
BENCHMARK(BM_PreviewStartPageItem)->Unit(benchmark::kMillisecond);

void BM_ReadDecodeFrame(benchmark::State& state) {
  TFixture f;
  const int pageBytes = render::BoardFrameSize(kWidth, kHeight, 24);
  for (auto _ : state) {
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QImage first = render::DecodeBoardFrame(bytes.mid(288, pageBytes), kWidth, kHeight, 24);
    benchmark::DoNotOptimize(first.constBits());
  }
}
BENCHMARK(BM_ReadDecodeFrame)->Unit(benchmark::kMillisecond);

// One frame step of a held page through the window's own frame path.
void PreviewTick(benchmark::State& state, int zoom) {
  TFixture f(zoom);
  TFormPreview window(f.host);
  window.LoadItemRecord(0, f.PageItem());
  window.StartItem(true, 0, 0);
  window.StopTimers();
  for (auto _ : state) {
    window.State.MainStep = 1;  // the held picture: one Stop frame each time
    window.State.MainDone = 0;
    window.State.PagesFlag = 0;
    window.State.EffectGroup = 0;
    window.State.EffectDirection = 0;
    benchmark::DoNotOptimize(window.StepFrame());
    window.StopTimers();
  }
  window.StartItem(false, 0, 0);
}
void BM_PreviewTick(benchmark::State& state) { PreviewTick(state, 1); }
void BM_PreviewTickZoom2(benchmark::State& state) { PreviewTick(state, 2); }
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewTickZoom2)->Unit(benchmark::kMicrosecond);

// The frames of one effect's entry of a one-page item, spread evenly over the entry, each drawn
// and counted by the window's frame step; items_per_second counts frames.
void PreviewEffect(benchmark::State& state, const benchcases::TEffectCase& c, bool background) {
  TFixture f(2, 1, background);
  TFormPreview window(f.host);
  TScheduleItem item = f.PageItem();
  item.MainEntryEffect = quint8(c.group);
  item.MainEntryDirection = quint8(c.direction);
  item.HoldTime = 10;
  item.BackgroundNumber = background ? 1 : 0;
  window.LoadItemRecord(0, item);
  window.StartItem(true, 0, 0);
  window.StopTimers();
  if (background && window.State.BGImage.isNull()) state.SkipWithError("no background");
  TPreviewState& s = window.State;
  // The 3D scroll runs over the picture's width and the strip.
  const int scroll = c.group == eff3D ? kWidth + s.ThreeDMargin : kWidth;
  const TStepRule rule =
      StepRule(TDisplayArea::Main, c.group, c.direction, 0, {kWidth, kHeight, kHeight, scroll, kHeight, 0, 0}, item.HoldTime);
  const int frames = FramesOfPhase(rule, 1);
  long long i = 0;
  for (auto _ : state) {
    const int f = benchcases::SpreadFrame(i++, frames);
    int k = f + 1;
    s.MainBounceCount = 0;
    s.MainBounceBack = false;
    if (rule.Advance == TStepAdvance::Bounce) {
      const int limit = std::max(rule.Limit, 1);
      k = 1 + f % limit;
      s.MainBounceCount = f / limit;
      s.MainBounceBack = f / limit % 2 == 1;
    }
    s.Phase = 0;
    s.MainStep = k;
    s.MainDone = 0;
    s.EffectGroup = qint8(c.group);
    s.EffectDirection = qint8(c.direction);
    benchmark::DoNotOptimize(window.StepFrame());
    window.StopTimers();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["entry_frames"] = frames;
  window.StartItem(false, 0, 0);
}

[[maybe_unused]] const bool kEffectsRegistered = [] {
  for (const bool background : {false, true})
    for (const benchcases::TEffectCase& c : benchcases::EffectCases())
      benchmark::RegisterBenchmark(
          ((background ? "BM_PreviewEffectZoom2WithBackground/" : "BM_PreviewEffectZoom2/") + c.name).c_str(),
          [c, background](benchmark::State& s) { PreviewEffect(s, c, background); })
          ->Unit(benchmark::kMillisecond);
  return true;
}();

// Three sections one above the other (160, 160 and 192 LEDs high) of letters in 16-LED cells, 20
// pages each, as the console keeps them, with fonts whose every glyph is lit.
struct TMessageFixture {
  static constexpr int kPages = 20;
  static constexpr int kRows[] = {10, 10, 12};
  TMessageFixture() {
    host.settings.ModuleWidth = kModulesWide;
    host.settings.ModuleHeight = kModulesHigh;
    host.resources.SysFolder = dir.path();
    host.resources.ImageFolder = dir.path();
    const QString font = dir.filePath("ascii.fnt");
    QFile file(font);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(16, '\0') + QByteArray(16 * 256, char(0xFF)));
    file.close();
    host.resources.FontSlots.FontFileNames = {font, QString(), QString()};
    host.sources.display = &display;
    const int top[] = {0, 40, 80}, bottom[] = {40, 80, 0};
    for (int s = 0; s < 3; ++s) {
      TConsoleMessageParams& m = display.Protocol.Normal(0, s);
      m.DispControl = 1;
      m.FontSize = 1;
      m.Color = "1";
      m.BGColor = "0";
      m.StartYPos = top[s];
      m.EndYPos = bottom[s];
      const int perPage = (kWidth / 8) * kRows[s];
      m.Data = QString("A").repeated(perPage * (kPages - 1) + 1);
      pageText[s] = QString("A").repeated(perPage);
      QTextDocument document;
      document.setPlainText(m.Data);
      QFile section(dir.filePath(QString("MessageData0%1.dat").arg(s)));
      section.open(QIODevice::WriteOnly);
      section.write(platform::WriteRtf(document));
    }
  }
  TScheduleItem MessageItem() const {
    TScheduleItem item = ZeroScheduleItem();
    item.Kind = 50;
    std::memcpy(item.FileName, "message", 7);
    return item;
  }
  QTemporaryDir dir;
  TBenchHost host;
  TDisplaySettings display;
  std::array<QString, 3> pageText;
};

void BM_GeneralMessagePageTurn(benchmark::State& state) {
  TMessageFixture f;
  TFormPreview window(f.host);
  window.LoadItemRecord(0, f.MessageItem());
  window.StartItem(true, 0, 0);
  window.StopTimers();
  if (int(window.State.Item.PageCount) != TMessageFixture::kPages) state.SkipWithError("not 20 pages");
  int page = 0;
  for (auto _ : state) {
    window.State.PageIndex = page % (TMessageFixture::kPages - 1) + 1;
    window.State.PagesFlag = 1;
    window.State.ExitStarted = 1;
    benchmark::DoNotOptimize(window.TurnMessagePage());
    ++page;
  }
  window.StartItem(false, 0, 0);
}
BENCHMARK(BM_GeneralMessagePageTurn)->Unit(benchmark::kMillisecond);

void BM_DrawPageGlyphs(benchmark::State& state) {
  TMessageFixture f;
  TFormPreview window(f.host);
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    page.fill(Qt::black);
    for (int s = 0; s < 3; ++s) {
      const TConsoleMessageParams& m = f.display.Protocol.Normal(0, s);
      window.MessageSetup.MessageText = f.pageText[size_t(s)];
      window.MessageSetup.TextColours = "1";
      window.MessageSetup.SizeIndex = 2;
      window.MsgLeft = 0;
      window.MsgTop = m.StartYPos * 4;
      window.MsgRight = kWidth;
      window.MsgBottom = m.EndYPos == 0 ? kHeight : m.EndYPos * 4;
      benchmark::DoNotOptimize(window.LayoutMessageSection(page, true));
    }
  }
}
BENCHMARK(BM_DrawPageGlyphs)->Unit(benchmark::kMillisecond);

void CopyFrames(benchmark::State& state, int zoom) {
  QImage from(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32), to(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32);
  from.fill(Qt::red);
  for (auto _ : state) {
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
    benchmark::DoNotOptimize(to.constBits());
  }
}
void BM_FrameCopy(benchmark::State& state) { CopyFrames(state, 1); }
void BM_FrameCopyZoom2(benchmark::State& state) { CopyFrames(state, 2); }
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCopyZoom2)->Unit(benchmark::kMicrosecond);

}  // namespace
