/*
 * Builds the packet that asks a DNS server for a host's IPv4 address and picks that address out of
 * the reply. ParseDnsAnswer walks the reply with one offset, which SkipName moves past each name,
 * first through the questions and then through the answer records. Both calls need the same id, or
 * the reply counts as Malformed.
 */
#include "link/DnsMessage.h"

namespace {

uint16_t U16(std::span<const uint8_t> m, size_t at) { return static_cast<uint16_t>((m[at] << 8) | m[at + 1]); }

// Steps over a (possibly compressed) name; false when it runs outside the message.
bool SkipName(std::span<const uint8_t> m, size_t& at) {
  for (int labels = 0; labels < 128; ++labels) {
    if (at >= m.size()) return false;
    const uint8_t len = m[at];
    if ((len & 0xC0) == 0xC0) {  // a pointer ends the name here
      if (at + 2 > m.size()) return false;
      at += 2;
      return true;
    }
    if (len & 0xC0) return false;
    // This may step past the end of the message; the size check of the next round catches that
    // before a byte is read.
    at += 1u + len;
    if (len == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<uint8_t> BuildDnsQuery(uint16_t id, const std::string& name) {
  std::vector<uint8_t> q = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
  size_t start = 0;
  std::string host = name;
  if (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || host.size() > 253) return {};
  // The bound includes host.size() so that an empty last label is refused: "a.." loses one dot
  // above, and the round at start 2 finds length 0.
  while (start <= host.size()) {
    size_t dot = host.find('.', start);
    if (dot == std::string::npos) dot = host.size();
    const size_t len = dot - start;
    if (len == 0 || len > 63) return {};
    q.push_back(static_cast<uint8_t>(len));
    q.insert(q.end(), host.begin() + static_cast<std::ptrdiff_t>(start), host.begin() + static_cast<std::ptrdiff_t>(dot));
    start = dot + 1;
  }
  q.insert(q.end(), {0, 0, 1, 0, 1});  // end of name, type A, class IN
  return q;
}

TDnsAnswer ParseDnsAnswer(std::span<const uint8_t> m, uint16_t id, std::string* address) {
  if (m.size() < 12 || U16(m, 0) != id || !(m[2] & 0x80)) return TDnsAnswer::Malformed;
  const uint16_t questions = U16(m, 4), answers = U16(m, 6);
  size_t at = 12;
  for (uint16_t i = 0; i < questions; ++i) {
    if (!SkipName(m, at) || at + 4 > m.size()) return TDnsAnswer::Malformed;
    at += 4;
  }
  for (uint16_t i = 0; i < answers; ++i) {
    if (!SkipName(m, at) || at + 10 > m.size()) return TDnsAnswer::Malformed;
    const uint16_t type = U16(m, at), cls = U16(m, at + 2), length = U16(m, at + 8);
    at += 10;
    if (at + length > m.size()) return TDnsAnswer::Malformed;
    // The length test keeps the four bytes read below inside the record, whose end was checked
    // above.
    if (type == 1 && cls == 1 && length == 4) {
      *address = std::to_string(m[at]) + "." + std::to_string(m[at + 1]) + "." + std::to_string(m[at + 2]) + "." +
                 std::to_string(m[at + 3]);
      return TDnsAnswer::Address;
    }
    at += length;
  }
  return TDnsAnswer::NoAddress;
}
