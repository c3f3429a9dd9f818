/*
 * Reassembles reply frames byte by byte, judges them and reports the outcome through shared flags.
 * ProcessReceivedBytes hands bytes to Take, which walks the header states in the order of the
 * layout in use; plain data end by the length field, stuffed data by an unescaped 10 03. Both
 * paths lead to Complete, which asks the gate, sets the flags, judges the result byte by the rule
 * table and calls the handler before clearing the state. A window acknowledgement sets its flags
 * without Complete. The options must match the board's layout before its bytes arrive.
 */
#include "link/ReplyParser.h"

#include "link/Crc16.h"
#include "link/HexText.h"

namespace {

constexpr uint8_t kDle = 0x10;
constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr const char* kReplyLead = "\r\n                \t Reply : ";

// How each reply command's result byte R and data count N are judged.
enum class TRule : uint8_t { None, Single, Probe, BoardType, DataReply, Transfer, BlockData, SetupBlock, Firmware, Version };

struct TRuleEntry {
  uint8_t command;
  TRule rule;
};

// One table for every command a reply may carry; commands not listed are not accepted.
constexpr TRuleEntry kRules[] = {
    {0x31, TRule::None},       {0x3F, TRule::Probe},      {0x40, TRule::DataReply},  {'A', TRule::BoardType},
    {'B', TRule::BoardType},   {'C', TRule::Single},      {'D', TRule::BoardType},   {'E', TRule::Single},
    {'F', TRule::Single},      {'G', TRule::Single},      {'H', TRule::SetupBlock},  {'I', TRule::BoardType},
    {'J', TRule::Version},     {'K', TRule::SetupBlock},  {'L', TRule::SetupBlock},  {'M', TRule::SetupBlock},
    {'N', TRule::BoardType},   {'O', TRule::Single},      {'Q', TRule::Transfer},    {'R', TRule::Transfer},
    {'S', TRule::Single},      {'T', TRule::Single},      {'U', TRule::Single},      {'V', TRule::Single},
    {'W', TRule::Single},      {'X', TRule::Single},      {'Y', TRule::Single},      {'Z', TRule::Single},
    {'a', TRule::Single},      {'b', TRule::DataReply},   {'c', TRule::DataReply},   {'d', TRule::Single},
    {'e', TRule::Single},      {'f', TRule::DataReply},   {'g', TRule::DataReply},   {0x69, TRule::DataReply},
    {0x6A, TRule::DataReply},  {0x6B, TRule::DataReply},  {0x6F, TRule::DataReply},  {0x81, TRule::Single},
    {0x83, TRule::DataReply},  {0x84, TRule::DataReply},  {0x85, TRule::DataReply},  {0x86, TRule::DataReply},
    {0x87, TRule::DataReply},  {0x88, TRule::Single},     {0x89, TRule::Single},     {0x8E, TRule::DataReply},
    {0x8F, TRule::SetupBlock}, {0x91, TRule::Transfer},   {0x92, TRule::BlockData},  {0x93, TRule::BlockData},
    {0x94, TRule::SetupBlock}, {0x95, TRule::SetupBlock}, {0x96, TRule::SetupBlock}, {0x97, TRule::SetupBlock},
    {0x98, TRule::BlockData},  {0x99, TRule::SetupBlock}, {0x9A, TRule::BlockData},  {0x9B, TRule::BlockData},
    {0x9C, TRule::SetupBlock}, {0x9F, TRule::Firmware},   {0xA0, TRule::SetupBlock}, {0xA1, TRule::Transfer},
    {0xA2, TRule::Transfer},   {0xA3, TRule::Single},     {0xA4, TRule::SetupBlock}, {0xA5, TRule::Single},
    {0xA6, TRule::Single},
};

const TRuleEntry* FindRule(uint8_t command) {
  for (const TRuleEntry& e : kRules)
    if (e.command == command) return &e;
  return nullptr;
}

}  // namespace

bool IsReplyCommand(uint8_t command) { return FindRule(command) != nullptr; }

bool ReplySucceeded(uint8_t command, uint8_t r, int n, bool versionAnswersWithResult, bool* cancels) {
  *cancels = false;
  const TRuleEntry* entry = FindRule(command);
  if (!entry) return false;
  TRule rule = entry->rule;
  // 'J' answers with a result byte on newer firmware and with data up to 6.52.
  if (rule == TRule::Version) rule = versionAnswersWithResult ? TRule::Single : TRule::DataReply;
  const bool ok = r < 4;
  switch (rule) {
    case TRule::None: return true;
    case TRule::Single: return ok && n == 1;
    case TRule::Probe: return (ok && n == 1) || r == 0x10;
    case TRule::BoardType: return (ok && n == 1) || r == 0x80;
    // A result of 4 or above still succeeds when more data follow: R 0x20 with N 6 passes, R 0x20
    // with N 1 fails.
    case TRule::DataReply: return ok || n >= 2;
    // Fails only when R is 4 or above and at least two data bytes came.
    case TRule::Firmware: return ok || n < 2;
    // cancels is set for these rules whether or not the reply succeeded, so the caller must look
    // at it only after a failure.
    case TRule::Transfer:
    case TRule::SetupBlock:
      *cancels = true;
      return ok && n == 1;
    case TRule::BlockData:
      *cancels = true;
      return ok && n >= 1;
    case TRule::Version: break;
  }
  return false;
}

bool ResultGatesData(uint8_t command) { return command != 'a' && command != 'e' && command != 0x9F; }

// Decided by the option and the command, not by the 0x80 bit of the received flags.
bool TReplyParser::Stuffed() const {
  const uint8_t c = state_.command;
  return options_.flagDlePacket && (c == 'S' || c == 'T' || c == 'A' || c == 'G' || c == 'f');
}

// Flags 0x41 and length 0x05 give 0x105 = 261; less the command and two CRC bytes, 258 data bytes
// are expected. A length too small for its own overhead gives 0 instead of a negative count.
int TReplyParser::ExpectedDataCount() const {
  const int count = state_.Length13() - 1 - (CrcExpected() ? 2 : 0);
  return count < 0 ? 0 : count;
}

// The bytes stand in the order they had on the line, because the CRC is run over them; the STX
// layout includes the pad byte as received.
std::vector<uint8_t> TReplyParser::HeaderBytes() const {
  const TReplyState& s = state_;
  if (Dle()) return {s.address, s.flags, s.length, s.command};
  return {s.address, s.stxPad, s.command, s.flags, s.length};
}

// The view's data point into state_ and are valid only until the next Reset, so a handler that
// needs them longer must copy them.
TReplyView TReplyParser::View() const {
  TReplyView v;
  v.address = state_.address;
  v.command = state_.command;
  v.flags = state_.flags;
  v.length13 = state_.Length13();
  v.stuffed = Stuffed();
  v.data = std::span<const uint8_t>(state_.data.data(), static_cast<size_t>(state_.dataCount));
  return v;
}

void TReplyParser::ProcessReceivedBytes(std::span<const uint8_t> bytes) {
  if (taking_) {
    // Taking these bytes at once would overwrite the state that the handler's view still points
    // into.
    backlog_.insert(backlog_.end(), bytes.begin(), bytes.end());
    return;
  }
  taking_ = true;
  for (uint8_t b : bytes) Take(b);
  // Bytes queued meanwhile; the loop may itself queue more, which it then takes in turn.
  for (size_t i = 0; i < backlog_.size(); ++i) Take(backlog_[i]);
  backlog_.clear();
  taking_ = false;
}

void TReplyParser::Take(uint8_t b) {
  TReplyState& s = state_;
  switch (s.state) {
    case sIdle:
      if (Dle() && b == kDle) {
        s.state = sStartDle;
      } else if (!Dle() && b == kStx) {
        s.state = sAddress;
      } else if (Dle() && b == 'Q') {
        // The Q is stored as the first of three bytes, so that TakeWindowAck can compare the whole
        // mark; the STX layout does not recognise it.
        s.data[0] = b;
        s.dataCount = 1;
        s.state = sWindowAck;
      } else {
        Reset();
      }
      return;
    case sStartDle:
      if (b == kStx) s.state = sAddress;
      else Reset();
      return;
    case sAddress:
      s.address = b;
      s.state = Dle() ? sFlags : sStxPad;
      return;
    case sStxPad:
      s.stxPad = b;
      s.state = sCommand;
      return;
    case sFlags:
      s.flags = b;
      s.state = sLength;
      return;
    case sLength:
      s.length = b;
      s.state = Dle() ? sCommand : sData;
      return;
    case sCommand:
      if (!IsReplyCommand(b)) {
        Reset();
        return;
      }
      s.command = b;
      // In the DLE layout the command is the last header byte; in the STX layout flags and length
      // still follow it.
      s.state = Dle() ? sData : sFlags;
      return;
    case sData:
      TakeData(b);
      return;
    case sEndDle:
      if (b == kDle) s.state = sEtx;
      else Reset();
      return;
    case sEtx:
      if (b == kEtx) Complete();
      else Reset();
      return;
    case sCrc:
      TakeCrc(b);
      return;
    case sWindowAck:
      TakeWindowAck(b);
      return;
    default:
      Reset();
      return;
  }
}

void TReplyParser::TakeData(uint8_t b) {
  TReplyState& s = state_;
  if (options_.rs485) {
    // On RS-485 lines a new frame start inside the data means the earlier frame was cut off.
    if (b == kStx && (s.lookbackCount > 0 || !Dle())) {
      // The start bytes are already consumed, so after clearing the cut-off frame the parser goes
      // on at the address. The DLE layout needs a 0x10 just before the 0x02, the STX layout the
      // 0x02 alone.
      const uint8_t keepState = sAddress;
      Reset();
      s.state = keepState;
      return;
    }
    if (b == kDle) {
      if (s.lookbackCount < 10) ++s.lookbackCount;
    } else {
      s.lookbackCount = 0;
    }
  }
  if (Stuffed()) TakeStuffedData(b);
  else TakePlainData(b);
}

// On false the state has already been reset to idle, so callers must not go on working on the
// frame.
bool TReplyParser::StoreData(uint8_t b) {
  TReplyState& s = state_;
  if (s.dataCount >= static_cast<int>(TReplyState::kDataCapacity)) {
    // More than any reply carries: the frame is given up rather than stored beyond the buffer.
    Reset();
    return false;
  }
  s.data[static_cast<size_t>(s.dataCount++)] = b;
  return true;
}

void TReplyParser::TakePlainData(uint8_t b) {
  TReplyState& s = state_;
  if (!StoreData(b)) return;
  if (s.dataCount < ExpectedDataCount()) return;
  if (CrcExpected()) s.state = sCrc;
  else s.state = Dle() ? sEndDle : sEtx;
}

// The data end at 10 03, not at a count: 41 10 10 10 03 stores 41 and 10, then ends the frame. A
// 0x10 is held back until the next byte shows whether it was doubled, closes the frame or stands
// alone. CRC bytes arrive here as the last two data bytes.
void TReplyParser::TakeStuffedData(uint8_t b) {
  TReplyState& s = state_;
  if (s.escapePending) {
    s.escapePending = false;
    if (b == kDle) {
      if (StoreData(kDle)) ++s.stuffedCount;
      return;
    }
    if (b == kEtx) {
      EndStuffedData();
      return;
    }
    // A lone 0x10 is kept as data; the byte after it is taken the ordinary way.
    if (!StoreData(kDle)) return;
    ++s.stuffedCount;
  }
  if (b == kDle) {
    s.escapePending = true;
    return;
  }
  if (StoreData(b)) ++s.stuffedCount;
}

void TReplyParser::EndStuffedData() {
  TReplyState& s = state_;
  if (CrcExpected()) {
    // Too few bytes to hold a CRC: none of them may pass as data, and the reply is marked bad.
    if (s.dataCount < 2) {
      s.crcBad = true;
      s.dataCount = 0;
    } else {
      // The CRC came low byte first and is taken off the end, so that dataCount covers the data
      // alone from here on.
      s.crcHigh = s.data[static_cast<size_t>(s.dataCount - 1)];
      s.crcLow = s.data[static_cast<size_t>(s.dataCount - 2)];
      s.dataCount -= 2;
      s.crcCount = 2;
      // A reply whose flags do not announce a CRC counts as failed where one is expected; its last
      // two bytes have been removed all the same.
      if (!(s.flags & 0x40)) {
        s.crcBad = true;
      } else {
        uint16_t crc = UpdateCrc16(0, HeaderBytes());
        for (int i = 0; i < s.dataCount; ++i) {
          const uint8_t d = s.data[static_cast<size_t>(i)];
          crc = UpdateCrc16(crc, d);
          if (d == kDle) crc = UpdateCrc16(crc, d);  // the data as carried on the line
        }
        s.crcBad = (crc & 0xFF) != s.crcLow || (crc >> 8) != s.crcHigh;
      }
    }
  }
  // The closing 10 03 has already been consumed, so the end states are skipped.
  Complete();
}

void TReplyParser::TakeCrc(uint8_t b) {
  TReplyState& s = state_;
  if (s.crcCount == 0) {
    s.crcLow = b;
    s.crcCount = 1;
    return;
  }
  s.crcHigh = b;
  s.crcCount = 2;
  uint16_t crc = UpdateCrc16(0, HeaderBytes());
  crc = UpdateCrc16(crc, std::span<const uint8_t>(s.data.data(), static_cast<size_t>(ExpectedDataCount())));
  // A mismatch is only noted; the closing bytes are still awaited, so that Complete can report the
  // failure.
  s.crcBad = (crc & 0xFF) != s.crcLow || (crc >> 8) != s.crcHigh;
  s.state = Dle() ? sEndDle : sEtx;
}

void TReplyParser::TakeWindowAck(uint8_t b) {
  TReplyState& s = state_;
  flags_.windowAckPending = false;
  s.data[static_cast<size_t>(s.dataCount++)] = b;
  if (s.dataCount < 3) return;
  // Other bytes after a Q are dropped without setting replyReceived. A match carries no CRC and
  // reaches neither the gate nor the handler.
  if (s.data[0] == 'Q' && s.data[1] == 'K' && s.data[2] == 'Z') {
    flags_.replyReceived = true;
    packetText_ += kReplyLead;
    packetText_ += HexBytes(std::span<const uint8_t>(s.data.data(), 3));
  }
  Reset();
}

// Shows the data after unstuffing, so a doubled 0x10 appears once. The opening and closing bytes
// are written from the layout, as they are not stored.
std::string TReplyParser::ReplyDump() const {
  const TReplyState& s = state_;
  std::string text = kReplyLead;
  text += Dle() ? "10 02 " : "02 ";
  text += HexBytes(HeaderBytes());
  text += HexBytes(std::span<const uint8_t>(s.data.data(), static_cast<size_t>(s.dataCount)));
  if (CrcExpected()) {
    const uint8_t crc[2] = {s.crcLow, s.crcHigh};
    text += HexBytes(crc);
  }
  text += Dle() ? "10 03 " : "03 ";
  return text;
}

void TReplyParser::Complete() {
  const TReplyView view = View();
  if (gate_ && !gate_(view)) {
    // Not the reply awaited: the wait goes on as if it had never come.
    Reset();
    return;
  }
  // Set for failed replies too: the wait ends, and the failure flags tell the sender what went
  // wrong.
  flags_.replyReceived = true;
  flags_.dataFailed = false;
  flags_.crcFailed = CrcExpected() && state_.crcBad;

  // Judged on the firmware known before this reply changes it.
  const bool resultOnly = handler_ && handler_->FirmwareIsAbove(kLastJDataFirmware);
  bool cancels = false;
  // An empty reply reads as R 0, which is below 4, but rules that ask for a data byte still fail
  // it on the count.
  const uint8_t r = view.At(0);
  const bool succeeded = ReplySucceeded(state_.command, r, state_.dataCount, resultOnly, &cancels);
  if (!succeeded) {
    flags_.dataFailed = true;
    flags_.dataFailCode = r;
    // A cancel already standing (the operator's) stays the operator's.
    if (cancels) flags_.cancels.Cancel(TCancelSource::Reply);
  }
  if (handler_) {
    // A CRC failure takes precedence over a bad result, since the result byte itself may be
    // damaged. Commands whose result does not gate the data reach OnReplyComplete even with
    // dataFailed set.
    if (flags_.crcFailed) {
      handler_->OnReplyRefused(view, TReplyRefusal::Crc);
    } else if (!succeeded && ResultGatesData(state_.command)) {
      handler_->OnReplyRefused(view, TReplyRefusal::Result);
    } else if (!handler_->OnReplyComplete(view, flags_)) {
      flags_.replyReceived = false;
    }
  }
  // The dump reads state_, so it must come before the Reset.
  if (options_.flagPacketLogView) packetText_ += ReplyDump();
  Reset();
}
