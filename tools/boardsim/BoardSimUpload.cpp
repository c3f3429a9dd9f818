/*
 * Registers handlers that store a request's data in sim.files and acknowledge it, and lets a test
 * make one block of a command fail. InjectBlockFault puts a wrapper in front of the command
 * table's handler. The wrapper uses SimBlockIndex to recognise the block and passes everything
 * else through.
 */
#include "BoardSimUpload.h"

#include <memory>

namespace {

// Reads a little-endian number; bytes past the end count as zero, so 34 12 read as two bytes gives
// 0x1234 and 34 alone gives 0x34.
uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    if (at + static_cast<size_t>(i) < d.size()) v |= static_cast<uint32_t>(d[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

QByteArray DataOf(const TSimRequest& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data.data()), static_cast<qsizetype>(r.data.size()));
}

// The first data byte is the page, 0 when there is none; a repeated command and page overwrites
// the earlier record.
std::optional<TSimReply> TextRecord(TBoardSim& sim, const TSimRequest& r) {
  sim.files[SimTextRecordName(r.command, r.data.empty() ? 0 : r.data[0])] = DataOf(r);
  return sim.Ack(r);
}

// A command whose last data the board keeps whole under name.
TSimHandler KeepData(const char* name) {
  return [name](TBoardSim& sim, const TSimRequest& r) -> std::optional<TSimReply> {
    sim.files[name] = DataOf(r);
    return sim.Ack(r);
  };
}

const TBoardSimRegistrar kRegistrars[] = {
    {0x94, TextRecord},
    {0x95, TextRecord},
    {0x96, KeepData(kSimInfoFormatName)},
    {0x43, KeepData(kSimDDayName)},
    {0x97, KeepData(kSimMeasureTextsName)},  // the measurement texts: the last frame's records
    {0x55, KeepData(kSimServerMeasureName)},  // the unattended sending's measurement records
};

}  // namespace

// The command is written in hexadecimal and the page in decimal: 0x94 with page 12 gives
// "text94_12".
QString SimTextRecordName(uint8_t command, int page) {
  return QString("text%1_%2").arg(command, 2, 16, QChar('0')).arg(page, 2, 10, QChar('0'));
}

uint32_t SimBlockIndex(const TSimRequest& r) {
  switch (r.command) {
    case 0x91: case 0x99: case 0xA1: return Le(r.data, 1, 1);
    case 0x93: case 0x9B: case 0xA3: return Le(r.data, 8, 4);
    case 0x92: case 0x9A: case 0xA2: case 0x57: case 0x58: return Le(r.data, 6, 2);
    case 0x98: return Le(r.data, 2, 2);  // the block's number in the whole font transfer
    case 0x9F: return Le(r.data, 2, 2);
    default: return 0;
  }
}

void InjectBlockFault(TBoardSim& sim, uint8_t command, uint32_t blockIndex, TSimBlockFault fault, int times) {
  const auto found = BoardSimCommandTable().find(command);
  TSimHandler inner = found != BoardSimCommandTable().end() ? found->second : TSimHandler{};
  // Shared, so that copies of the handler count down together.
  auto left = std::make_shared<int>(times);
  sim.SetHandler(command, [inner, left, blockIndex, fault](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    // With times 2, two matching requests fail and the third reaches inner. A negative count is
    // never decremented, so it never arrives at 0.
    if (SimBlockIndex(r) != blockIndex || *left == 0) return inner ? inner(s, r) : std::optional<TSimReply>(s.Ack(r));
    if (*left > 0) --*left;
    switch (fault) {
      case TSimBlockFault::Refuse: return TSimReply{r.command, {0x40}};
      case TSimBlockFault::Silent: return std::nullopt;
      case TSimBlockFault::Drop: s.DropConnections(); return std::nullopt;
      case TSimBlockFault::WrongCrc: {
        // In a 12-byte frame this changes byte 8, ahead of byte 9 and the closing pair at 10 and
        // 11. XOR with a nonzero value always alters it.
        QByteArray frame = s.BuildReply(s.Ack(r), r.address);
        // The CRC sits before the closing 10 03.
        if (frame.size() > 4) frame[frame.size() - 4] = static_cast<char>(frame[frame.size() - 4] ^ 0x5A);
        return TSimReply{r.command, std::vector<uint8_t>(frame.begin(), frame.end()), true};
      }
    }
    return std::nullopt;
  });
}
