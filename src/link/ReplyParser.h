#pragma once
// The receiver of every byte a controller sends back, over any link: a byte-wise state machine that
// reassembles reply frames in the layout in use (DLE or STX), removes the stuffing of stuffed
// replies, checks the CRC-16, recognises the "QKZ" window acknowledgements, and sets the reply
// flags that the waiting send reads. Replies are outside input: whatever arrives, nothing is
// written outside the reply state and every byte is taken in constant time.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "link/CancelToken.h"

// The flags a complete reply sets (held by the link service, read by the sender).
struct TReplyFlags {
  bool replyReceived = false;
  bool crcFailed = false;
  bool dataFailed = false;
  uint8_t dataFailCode = 0;
  // What the replies asked of the running transfer (a refused block, a refused firmware image):
  // the link hands it to the cancel of the exchange and clears it.
  TCancelToken cancels;
  bool windowAckPending = false;
  // The reply named the board's model and version texts (a spec reply's text form, a version
  // reply); the short spec reply names neither.
  bool boardNamed = false;
};

// The settings the parser reads.
struct TParserOptions {
  int protocolKind = 0;  // 0 DLE layout, else STX
  bool crcCheck = true;
  bool flagDlePacket = false;
  bool rs485 = false;
  bool flagPacketLogView = true;
};

// The reply being received.
struct TReplyState {
  static constexpr size_t kDataCapacity = 1040;  // the largest reply: a fetched block, 6 + 1024 bytes
  uint8_t state = 0;
  uint8_t address = 0;
  uint8_t flags = 0;
  uint8_t length = 0;
  uint8_t stxPad = 0;
  uint8_t command = 0;
  std::array<uint8_t, kDataCapacity> data{};
  uint8_t crcLow = 0;
  uint8_t crcHigh = 0;
  bool escapePending = false;
  bool crcBad = false;  // the CRC received does not match (copied to the flags once the reply is taken)
  int dataCount = 0;
  int lookbackCount = 0;  // 0x10 bytes just received in the data (RS-485 restart), at most 10
  int crcCount = 0;
  int stuffedCount = 0;

  int Length13() const { return ((flags & 0x1F) << 8) | length; }
};

// A complete reply as the handling sees it. data holds dataCount bytes (without the CRC).
struct TReplyView {
  uint8_t address = 0;
  uint8_t command = 0;
  uint8_t flags = 0;
  int length13 = 0;
  bool stuffed = false;
  std::span<const uint8_t> data;
  // Byte at an offset of the data, 0 beyond it (a short reply reads as zeros).
  uint8_t At(size_t offset) const { return offset < data.size() ? data[offset] : 0; }
};

// Why a complete reply's data were not taken.
enum class TReplyRefusal { Crc, Result };

// The per-command handling of replies (board data). A reply's data take effect only once its CRC
// (where it carries one) and its result have passed: until then nothing of it is stored.
class TReplyHandler {
 public:
  virtual ~TReplyHandler() = default;
  // A reply completed and passed its checks; false makes the waiting send see no reply (the short
  // spec reply).
  virtual bool OnReplyComplete(const TReplyView& reply, TReplyFlags& flags) { return true; }
  // A reply completed but failed its CRC or its result: its data are not taken.
  virtual void OnReplyRefused(const TReplyView& reply, TReplyRefusal why) {}
  // Whether the board's firmware is above version, which decides how some replies are judged. The
  // board data answer it with the program's one firmware comparison; no board known: false.
  virtual bool FirmwareIsAbove(double version) const { return false; }
};

// True for the command bytes a reply may carry.
bool IsReplyCommand(uint8_t command);

// How the first data byte R and the data count N of a reply are judged; true when it succeeded.
// cancels tells whether a failure stops the running transfer. versionAnswersWithResult: the firmware
// is above 6.52, whose 'J' replies carry only a result byte.
bool ReplySucceeded(uint8_t command, uint8_t result, int dataCount, bool versionAnswersWithResult, bool* cancels);

// Whether a failed result keeps a reply's data from being taken. Not for the show status ('a') and
// the parameter block ('e'), whose first byte is data and not a result, nor for a firmware block
// reply (0x9F), whose handling is the judgement of its result (the refusal).
bool ResultGatesData(uint8_t command);

// The last firmware whose 'J' replies carry data (the screen size limit); newer ones answer with a
// result byte only.
inline constexpr double kLastJDataFirmware = 6.52;

class TReplyParser {
 public:
  TReplyParser(TReplyFlags& flags, std::string& packetText) : flags_(flags), packetText_(packetText) {}

  void SetOptions(const TParserOptions& options) { options_ = options; }
  const TParserOptions& Options() const { return options_; }
  void SetHandler(TReplyHandler* handler) { handler_ = handler; }
  // Decides whether a complete reply is the one awaited; a reply it refuses is dropped whole (no
  // flag set, no data taken). No gate: every reply is taken.
  using TReplyGate = std::function<bool(const TReplyView&)>;
  void SetGate(TReplyGate gate) { gate_ = std::move(gate); }

  // Feeds received bytes through the state machine. Bytes that arrive while a reply is being handled
  // (a message box of the handling runs the event loop) are queued and taken after it, in order.
  void ProcessReceivedBytes(std::span<const uint8_t> bytes);

  // Clears the whole reply state (before every send, and when a frame is given up or finished).
  void Reset() { state_ = TReplyState{}; }
  const TReplyState& State() const { return state_; }

 private:
  enum : uint8_t {
    sIdle = 0, sStartDle = 1, sStxPad = 2, sAddress = 3, sFlags = 4, sLength = 5, sCommand = 6, sData = 7,
    sEndDle = 8, sEtx = 9, sCrc = 10, sWindowAck = 11
  };

  void Take(uint8_t b);
  void TakeData(uint8_t b);
  void TakePlainData(uint8_t b);
  void TakeStuffedData(uint8_t b);
  bool StoreData(uint8_t b);
  void EndStuffedData();
  void TakeCrc(uint8_t b);
  void TakeWindowAck(uint8_t b);
  void Complete();
  bool Dle() const { return options_.protocolKind == 0; }
  bool CrcExpected() const { return state_.command == 0x9F || options_.crcCheck; }
  bool Stuffed() const;
  int ExpectedDataCount() const;
  std::vector<uint8_t> HeaderBytes() const;
  std::string ReplyDump() const;
  TReplyView View() const;

  TReplyFlags& flags_;
  std::string& packetText_;
  TReplyHandler* handler_ = nullptr;
  TReplyGate gate_;
  TParserOptions options_;
  TReplyState state_;
  bool taking_ = false;
  std::vector<uint8_t> backlog_;
};
