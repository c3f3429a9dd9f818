// Speed of the byte layer and of one acknowledged block through the real send-and-wait, beside a
// plain TCP ping-pong of the same sizes over the same loopback and event loop.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>

#include "BoardSim.h"
#include "link/BlockFrames.h"
#include "link/BoardLink.h"
#include "link/ReplyParser.h"
#include "platform/EventWait.h"

namespace {

std::vector<uint8_t> Block() {
  std::vector<uint8_t> b(1024);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + (i >> 3));
  b[100] = 0x10;  // a few bytes the stuffing doubles
  b[500] = 0x10;
  return b;
}

void BM_FrameBuild(benchmark::State& state) {
  TFrameOptions o;
  o.crcCheck = true;
  o.flagDlePacket = true;
  const std::vector<uint8_t> block = Block();
  for (auto _ : state) {
    // A stuffed data frame (CRC over the doubled bytes) and a file block frame of the same block.
    TFrame a = BuildDataFrame(o, 1, 0x47, 0, 1, block);
    TFrame b = BuildFileBlockFrame(o, false, 1, 0x92, 0, 2, 4, 2, block, {});
    benchmark::DoNotOptimize(a.bytes.data());
    benchmark::DoNotOptimize(b.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 1024);
}
BENCHMARK(BM_FrameBuild);

void BM_ReplyParse(benchmark::State& state) {
  // A fetched block reply: 6 header bytes and 1024 data bytes, with a CRC.
  std::vector<uint8_t> data = {0, 0, 0, 0, 0x00, 0x04};
  const std::vector<uint8_t> block = Block();
  data.insert(data.end(), block.begin(), block.end());
  TFrameLayout layout;
  const std::vector<uint8_t> frame = BuildFrame(layout, 0, 'c', data).bytes;
  TReplyFlags flags;
  std::string text;
  TReplyParser parser(flags, text);
  TParserOptions options;
  options.flagPacketLogView = false;
  parser.SetOptions(options);
  for (auto _ : state) {
    flags.replyReceived = false;
    parser.ProcessReceivedBytes(frame);
    if (!flags.replyReceived) state.SkipWithError("reply not recognised");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_ReplyParse);

// The size of one acknowledged block frame and of its acknowledgement, for the ping-pong.
constexpr int kRequestBytes = 6 + 9 + 70 + 1024 + 4;
constexpr int kReplyBytes = 11;

void BM_BlockRoundTrip(benchmark::State& state) {
  TNullServices services;
  TBoardSim sim;
  sim.ListenTcp();
  TBoardLink link(services);
  link.settings.FlagPacketLogView = false;
  link.settings.SvrCommErrMsg = false;
  if (!link.OpenBoardLink(ckTcpClient, "", 0, 0, 0, "127.0.0.1", sim.TcpPort(), false, "")) {
    state.SkipWithError("link did not open");
    return;
  }
  const std::vector<uint8_t> block = Block();
  uint32_t sequence = 0;
  for (auto _ : state) {
    if (!link.SendFileBlock(ckTcpClient, 0, 0, 1, 1000000, sequence++, block, 0x92, TCompression::Off)) {
      state.SkipWithError("block not acknowledged");
      break;
    }
    if (sim.received.size() > 64) sim.received.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  link.CloseBoardLink(ckTcpClient);
}
BENCHMARK(BM_BlockRoundTrip)->UseRealTime();

void BM_TcpPingPong(benchmark::State& state) {
  TLoopbackPingPong pingPong(kRequestBytes, kReplyBytes);
  for (auto _ : state) {
    if (!pingPong.RoundTrip()) {
      state.SkipWithError("no answer");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_TcpPingPong)->UseRealTime();

}  // namespace

