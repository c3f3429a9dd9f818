// The upload of a file set of about 1 MiB in 1024-byte blocks to the simulator over loopback TCP,
// beside a plain TCP ping-pong of as many blocks of the same size; and the compile of 100
// pictures for a board of 60 x 4 modules.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "BoardSim.h"
#include "link/BoardLink.h"
#include "platform/EventWait.h"
#include "platform/FileNames.h"
#include "schedule/ScheduleFiles.h"
#include "upload/BoardFileSet.h"
#include "upload/BoardFileSetUpload.h"

namespace {

constexpr int kPages = 16;
// Must stay a multiple of 1024, since the block counts below divide by it without rounding up.
constexpr int kPageBytes = 64 * 1024;  // 16 x 64 KiB = 1 MiB of page files

// Starts from ZeroScheduleItem, so a caller sets only what differs between items; both benchmarks
// number theirs from 1.
TScheduleItem Item(int number, qint8 kind, const QString& name) {
  TScheduleItem item = ZeroScheduleItem();
  item.Number = number;
  item.Valid = 1;
  item.Kind = kind;
  item.PageCount = 1;
  item.HoldTime = 3;
  SetNameField(item.FileName, name);
  return item;
}

struct TBench {
  QTemporaryDir dir;
  TNullServices services;
  TUploadSettings settings;
  TBoardGeometry board{.ProgramType = 24};
  TScheduleSettings scheduleSettings;
  TTimeSetSettings timeSet;
  TSchedule schedule;
  TScheduleNames names;
  // The link and the compiler come after the members passed to them, so they are destroyed first;
  // the compiler, declared last, goes before the link.
  std::unique_ptr<TBoardLink> link;
  std::unique_ptr<TBoardFileSetCompiler> compiler;

  TBench() {
    platform::SetProgramFolder(dir.path());
    settings.folders.SetUnder(dir.path());
    // QFile does not create missing folders, so these must exist before a benchmark writes its
    // pictures or Compile its list.
    for (const QString& f : {settings.folders.image, settings.folders.video, settings.folders.playlist})
      QDir().mkpath(f);
    for (int i = 0; i < 100; ++i) names.KindNames << QString("Kind%1").arg(i);
    link = std::make_unique<TBoardLink>(services);
    link->settings.FlagPacketLogView = false;
    link->settings.SvrCommErrMsg = false;
    link->settings.memoryWriteFolder = settings.folders.write;
    compiler = std::make_unique<TBoardFileSetCompiler>(services, *link, names, Sections());
  }
  TUploadSections Sections() { return {settings, board, scheduleSettings, timeSet}; }
  // The list saved, then compiled as the save leaves it in memory.
  bool Compile(const std::vector<TScheduleItem>& items) {
    // The same items go to the file and into memory, and the path is set before the build. A
    // failed write returns early with the schedule untouched. The copy does not grow
    // schedule.Items, so the items must fit in it.
    const QString path = settings.folders.playlist + "/Bench.pla";
    if (!WriteScheduleRecords(path, items)) return false;
    scheduleSettings.ScheduleFilePath = path;
    schedule.Clear();
    std::copy(items.begin(), items.end(), schedule.Items.begin());
    schedule.ScheduleCount = static_cast<int>(items.size());
    return compiler->BuildBoardFileSet(schedule, path);
  }
};

// Pages, compile and connection are made once, before the loop, so the time measured is that of
// sending the finished file set.
void BM_UploadSchedule(benchmark::State& state) {
  TBench b;
  std::vector<TScheduleItem> items;
  for (int i = 0; i < kPages; ++i) {
    QByteArray page(kPageBytes, '\0');
    page[8] = 24;
    // The page number shifts the pattern, so no two pages are alike: byte 32 is 224 in page 0 and
    // 225 in page 1.
    for (int k = 32; k < page.size(); ++k) page[k] = static_cast<char>(k * 7 + i);
    // The file closes at the end of each pass, so every page is written out before Compile runs.
    QFile f(b.settings.folders.image + QString("/page%1.dat").arg(i));
    f.open(QIODevice::WriteOnly);
    f.write(page);
    items.push_back(Item(i + 1, kindPicture, QString("page%1.dat").arg(i)));
  }
  if (!b.Compile(items)) {
    state.SkipWithError("compile failed");
    return;
  }
  TBoardSim sim;
  sim.ListenTcp();
  if (!b.link->OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", sim.TcpPort(), false, "")) {
    state.SkipWithError("link did not open");
    return;
  }
  TBoardFileSetUpload upload(b.services, *b.link, b.names, b.Sections(), {});
  TUploadBoard board{ckTcpClient, 0, {}, {}};
  board.identity = TBoardIdentity{"[KELM-H]-02x", " V6.60"};  // what the board named of itself
  board.versionSaid = BoardVersionSaid(std::nullopt, std::nullopt, board.identity);  // as a walk records it
  for (auto _ : state) {
    // Emptied in every pass, so that each upload starts with nothing left in the simulator from
    // the one before.
    sim.received.clear();
    sim.files.clear();
    if (!upload.UploadBoardFileSet(b.compiler->List(), board, false, false)) {
      state.SkipWithError("upload failed");
      break;
    }
  }
  // 16 pages of 64 blocks and one more make 1025; the byte rate below counts the page bytes alone.
  state.counters["blocks"] = static_cast<double>(kPages * kPageBytes / 1024 + 1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPages * kPageBytes);
}
// Wall-clock time, because much of an exchange is spent waiting on the sockets, which CPU time
// would leave out.
BENCHMARK(BM_UploadSchedule)->UseRealTime()->Unit(benchmark::kMillisecond);

// One 1024-byte file block frame and its acknowledgement, as the upload exchanges them.
constexpr int kRequestBytes = 6 + 9 + 1024 + 4;
constexpr int kReplyBytes = 9;

// Makes as many round trips as the upload's block counter reports, 1025, so that the two times can
// be set side by side. The connection is made outside the timed loop.
void BM_BlockPingPong(benchmark::State& state) {
  const int blocks = kPages * kPageBytes / 1024 + 1;
  TLoopbackPingPong pingPong(kRequestBytes, kReplyBytes);
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) pingPong.RoundTrip(2000);
  }
  state.counters["blocks"] = blocks;
}
BENCHMARK(BM_BlockPingPong)->UseRealTime()->Unit(benchmark::kMillisecond);

// The pictures are drawn and saved once; each timed pass is a whole Compile, so it includes
// writing the list file as well as building the set.
void BM_BuildBoardFileSet(benchmark::State& state) {
  TBench b;
  b.board.ModuleWidth = 60;
  b.board.ModuleHeight = 4;
  b.board.ProgramType = 24;
  std::vector<TScheduleItem> items;
  for (int i = 0; i < 100; ++i) {
    // 960 x 64 gives each of the 60 x 4 modules 16 x 16 pixels.
    QImage picture(960, 64, QImage::Format_RGB32);
    // Hues run from 0 to 297, inside the 0 to 359 that fromHsv accepts, so each picture has a
    // colour of its own.
    picture.fill(QColor::fromHsv(i * 3, 200, 200));
    const QString name = QString("picture%1.png").arg(i);
    picture.save(b.settings.folders.image + "/" + name);
    items.push_back(Item(i + 1, kindGraphic, name));
  }
  for (auto _ : state) {
    if (!b.Compile(items)) {
      state.SkipWithError("compile failed");
      break;
    }
  }
  state.counters["items"] = 100;
}
BENCHMARK(BM_BuildBoardFileSet)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

