// The font transfer of a whole-Unicode font (1,769,472 bytes, windows of 4 blocks) and the
// firmware transfer of a 1 MiB image to the simulator over loopback TCP, each beside a plain TCP
// ping-pong of as many blocks of the same frame size.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "../schedule/QuietSchedule.h"

#include <QDir>
#include <chrono>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include "BoardSim.h"
#include "link/BoardLink.h"
#include "link/ui/FormTransfer.h"
#include "platform/FileNames.h"
#include "schedule/ui/ScheduleWorkspace.h"
#include "transfer/FirmwareTransfer.h"
#include "transfer/FontTransfer.h"
#include "upload/BoardFileSet.h"

namespace {

constexpr int kFontBlocks = 1728;                // a kind-7 row in 1024-byte blocks
constexpr int kFirmwareBytes = 1024 * 1024;
constexpr int kFirmwareBlocks = kFirmwareBytes / 1024;
constexpr int kFontFrameBytes = 6 + 9 + 1024 + 2;       // DLE frame of a font block, no CRC in windows
constexpr int kFirmwareFrameBytes = 6 + 4 + 1024 + 2 + 2;  // firmware blocks always carry the CRC
constexpr int kReplyBytes = 9;
constexpr double kClosingPauseMs = 100;  // the transfer window stays this long on its last figures

struct TBench {
  QTemporaryDir dir;
  TNullServices services;
  TQuietHost scheduleHost;
  TScheduleEditors editors;
  TNoConsole console;
  QTableWidget grid;
  TScheduleWorkspace workspace{services, scheduleHost, editors, console, grid};
  TUploadSettings settings;
  TTransferSettings transfer;
  TUploadHost uploadHost;
  TTargetSelection target;
  TTransferHost transferHost;
  std::vector<TSignRecord> signs;
  TSignListSettings signList;
  TTimeSetSettings timeSet;
  TDisplaySettings display;
  QStringList versionParts{"1", "0", "0", "0"};
  std::unique_ptr<TBoardLink> link;
  std::unique_ptr<TBoardFileSetCompiler> compiler;
  TBoardSim sim;

  TBench() {
    platform::SetProgramFolder(dir.path());
    settings.folders.SetUnder(dir.path());
    transfer.fontFolder = dir.path() + "/Sys/Font";
    for (const QString& f : {settings.folders.write, settings.folders.sys, transfer.fontFolder}) QDir().mkpath(f);
    settings.LanDelayTime = 0;
    link = std::make_unique<TBoardLink>(services);
    link->SetTransferProgressFactory(DefaultTransferProgressFactory(services));  // the window the transfers show
    link->settings.FlagPacketLogView = false;
    link->settings.SvrCommErrMsg = false;
    link->settings.memoryWriteFolder = settings.folders.write;
    compiler = std::make_unique<TBoardFileSetCompiler>(services, *link, workspace.Names,
                                                       TUploadSections{settings, workspace.Board, workspace.Settings, timeSet});
    sim.ListenTcp();
  }
  bool Open() { return link->OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", sim.TcpPort(), false, "").opened; }
  TTransferContext Context() {
    const TUploadContext upload{services,       *link,    signs,   workspace,   settings,
                                uploadHost,     workspace.Board, signList, timeSet, versionParts, display,
                                target};
    return TTransferContext{upload, *compiler, transfer, transferHost, {}, nullptr};
  }
};

QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  return bytes;
}

void BM_FontTransfer(benchmark::State& state) {
  TBench b;
  const QString path = b.transfer.fontFolder + "/unicode.fnt";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(Pattern(16 + (0xD7A3 + 1) * 32));
  file.close();
  TFontRows rows;
  rows[0][2] = {fkUnicode, path};
  b.link->settings.ImageSendingBlockCount = 4;
  b.link->board.WindowBlockCount = 4;
  if (!b.Open()) {
    state.SkipWithError("link did not open");
    return;
  }
  TBoardContext board;
  board.linkKind = ckTcpClient;
  board.identity = TBoardIdentity{"[KELM-H]-02x", " V6.70"};  // what the board named of itself
  board.versionSaid = BoardVersionSaid(std::nullopt, std::nullopt, board.identity);  // as a walk records it
  std::chrono::duration<double, std::milli> spent{0};
  for (auto _ : state) {
    b.sim.received.clear();
    b.sim.files.clear();
    const auto start = std::chrono::steady_clock::now();
    const bool sent = TFontFileTransfer(b.Context()).SendFontFiles(board, rows, TCompression::Off, false);
    spent += std::chrono::steady_clock::now() - start;
    if (!sent) {
      state.SkipWithError("font transfer failed");
      break;
    }
  }
  state.counters["blocks"] = kFontBlocks;
  // The blocks' own time, to set beside BM_BlockPingPong: the closing pause is the window's.
  if (state.iterations() > 0)
    state.counters["ms_less_pause"] = spent.count() / double(state.iterations()) - kClosingPauseMs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFontBlocks * 1024);
}
BENCHMARK(BM_FontTransfer)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FirmwareTransfer(benchmark::State& state) {
  TBench b;
  TFirmwareImage image;
  image.bytes = Pattern(kFirmwareBytes);
  image.blockCount = kFirmwareBlocks;
  if (!b.Open()) {
    state.SkipWithError("link did not open");
    return;
  }
  TBoardContext board;
  board.linkKind = ckTcpClient;
  TFirmwareSendOptions options;
  options.label = "bench.bin Upload Data";
  TFirmwareTransfer transfer(b.Context());
  for (auto _ : state) {
    b.sim.received.clear();
    b.sim.files.clear();
    if (!transfer.SendImage(board, image, options).ok) {
      state.SkipWithError("firmware transfer failed");
      break;
    }
  }
  state.counters["blocks"] = kFirmwareBlocks;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFirmwareBytes);
}
BENCHMARK(BM_FirmwareTransfer)->UseRealTime()->Unit(benchmark::kMillisecond);

// Blocks of a transfer as plain request-and-answer round trips: argument 0 the block count,
// argument 1 the request's size.
void BM_BlockPingPong(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  TLoopbackPingPong pingPong(static_cast<int>(state.range(1)), kReplyBytes);
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) pingPong.RoundTrip(2000);
  }
  state.counters["blocks"] = blocks;
}
BENCHMARK(BM_BlockPingPong)
    ->Args({kFontBlocks, kFontFrameBytes})
    ->Args({kFirmwareBlocks, kFirmwareFrameBytes})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
