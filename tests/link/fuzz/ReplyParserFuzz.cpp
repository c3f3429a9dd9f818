// libFuzzer target over the reply parser: everything a controller sends is outside input. The first
// byte picks the settings; the rest is fed in pieces whose sizes the input also decides.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "link/ReplyParser.h"

namespace {

class TCheckingHandler : public TReplyHandler {
 public:
  void OnReplyRefused(const TReplyView& r, TReplyRefusal) override { Touch(r); }
  bool OnReplyComplete(const TReplyView& r, TReplyFlags&) override {
    Touch(r);
    return (r.command & 1) == 0;
  }
  bool FirmwareIsAbove(double) const override { return false; }  // older firmware: replies carry data

 private:
  // Reads every byte the view claims to hold, so the sanitizer sees any view beyond the state.
  void Touch(const TReplyView& r) {
    for (uint8_t b : r.data) sum_ += b;
    sum_ += r.At(5000);
  }
  unsigned sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TReplyFlags flags;
  std::string text;
  TReplyParser parser(flags, text);
  TCheckingHandler handler;
  parser.SetHandler(&handler);
  TParserOptions options;
  const uint8_t pick = data[0];
  options.protocolKind = pick & 1;
  options.crcCheck = pick & 2;
  options.flagDlePacket = pick & 4;
  options.rs485 = pick & 8;
  options.flagPacketLogView = pick & 16;
  parser.SetOptions(options);
  std::span<const uint8_t> rest(data + 1, size - 1);
  size_t piece = 1 + (pick >> 5);
  while (!rest.empty()) {
    const size_t n = piece < rest.size() ? piece : rest.size();
    parser.ProcessReceivedBytes(rest.first(n));
    rest = rest.subspan(n);
    piece = piece * 3 % 17 + 1;
    if (parser.State().dataCount > static_cast<int>(TReplyState::kDataCapacity)) __builtin_trap();
  }
  if (text.size() > 64u * 1024 * 1024) __builtin_trap();
  return 0;
}
