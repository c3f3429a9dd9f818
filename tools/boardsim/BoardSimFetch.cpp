/*
 * Wraps the handler of command 0x63 so that one chosen block is answered with a fault.
 * FetchFaultOption turns the option text into a call of InjectFetchFault, which installs the
 * wrapper. For each request the wrapper works out block and file, then passes it to the command
 * table's handler, withholds the reply, or has Spoil alter the genuine one.
 */
#include "BoardSimFetch.h"

#include <QStringList>
#include <memory>

#include "link/DeviceText.h"

namespace {

constexpr uint8_t kFetchBlock = 0x63;
constexpr size_t kIndexBytes = 4, kHeaderBytes = 6;

// The index is little-endian in bytes 4 to 7 and bytes past the end count as zero: 01 02 00 00
// gives 0x0201, block 513.
uint32_t AskedBlock(const TSimRequest& r) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    if (4 + i < r.data.size()) v |= static_cast<uint32_t>(r.data[4 + i]) << (8 * i);
  return v;
}

// The reply a board gives, changed as the fault says (its data: index 4, length 2, bytes).
std::optional<TSimReply> Spoil(std::optional<TSimReply> reply, TSimFetchFault fault, uint32_t claimedIndex) {
  if (!reply || reply->data.size() < kHeaderBytes) return reply;
  std::vector<uint8_t>& d = reply->data;
  if (fault == TSimFetchFault::OtherIndex) {
    for (size_t i = 0; i < kIndexBytes; ++i) d[i] = static_cast<uint8_t>(claimedIndex >> (8 * i));
    return reply;
  }
  // Halving rounds down: 7 content bytes become 3, and the length field is rewritten to 3 to
  // match.
  const size_t half = (d.size() - kHeaderBytes) / 2;
  d.resize(kHeaderBytes + half);
  d[4] = static_cast<uint8_t>(half & 0xFF);
  d[5] = static_cast<uint8_t>(half >> 8);
  return reply;
}

}  // namespace

void InjectFetchFault(TBoardSim& sim, uint32_t block, TSimFetchFault fault, uint32_t claimedIndex,
                      const QString& onlyFile) {
  const TSimHandler inner = BoardSimCommandTable().at(kFetchBlock);
  auto fetching = std::make_shared<QString>();  // the file whose blocks are asked for (block 0 names it)
  sim.SetHandler(kFetchBlock, [=](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    // The name is taken only from a block 0 request, from byte 8 on, and remembered because the
    // later blocks are matched against it.
    if (AskedBlock(r) == 0 && r.data.size() > 8)
      *fetching = FromDeviceText(std::span<const uint8_t>(r.data).subspan(8), 70);
    if (AskedBlock(r) != block || (!onlyFile.isEmpty() && *fetching != onlyFile)) return inner(s, r);
    if (fault == TSimFetchFault::Silent) return std::nullopt;
    return Spoil(inner(s, r), fault, claimedIndex);
  });
}

bool FetchFaultOption(TBoardSim& sim, const QString& text) {
  const QStringList parts = text.split(':');
  if (parts.size() != 2) return false;
  bool ok = false;
  const uint32_t block = parts[0].trimmed().toUInt(&ok, 0);
  if (!ok) return false;
  const QString kind = parts[1].trimmed().toLower();
  if (kind == "short") InjectFetchFault(sim, block, TSimFetchFault::Short);
  else if (kind == "silent") InjectFetchFault(sim, block, TSimFetchFault::Silent);
  else {
    // Any other word must be a number: "3:7" makes block 3 claim index 7.
    const uint32_t claimed = kind.toUInt(&ok, 0);
    if (!ok) return false;
    InjectFetchFault(sim, block, TSimFetchFault::OtherIndex, claimed);
  }
  return true;
}
