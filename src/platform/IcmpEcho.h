#pragma once
// One ICMP echo request, as the host look-up of the board link sends it. It goes through the
// unprivileged ping socket (a datagram socket of protocol ICMP), which needs no special rights
// where the system allows it for the user's group; where it does not, the caller is told so and
// goes straight on to its DNS query.
#include <QString>

namespace platform {

enum class TIcmpEchoStatus {
  Reply,       // an echo reply came; source holds its address
  NoReply,     // nothing came within the time
  NotAllowed,  // the system does not allow unprivileged ping sockets
  Error        // the address is no IPv4 address, or the request could not be sent
};

struct TIcmpEchoResult {
  TIcmpEchoStatus status = TIcmpEchoStatus::Error;
  QString source;  // dotted IPv4 address of the reply's sender
};

// Sends one echo request (sequence 0, no payload) to an IPv4 address and waits up to timeoutMs on
// the event loop (platform::WaitUntil) for its reply; cancel (optional) ends the wait early.
TIcmpEchoResult IcmpEcho(const QString& ipv4Address, int timeoutMs, const bool* cancel = nullptr);

// True when this system lets the user open an unprivileged ping socket.
bool IcmpEchoAllowed();

}  // namespace platform
