#include "platform/IcmpEcho.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QSocketNotifier>

#include "platform/EventWait.h"

namespace platform {
namespace {

// Opens the ping socket; -1 with errno set when the system refuses it.
int OpenPingSocket() { return ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP); }

bool RefusedByPolicy(int error) { return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT; }

class TSocketCloser {
 public:
  explicit TSocketCloser(int fd) : fd_(fd) {}
  ~TSocketCloser() { if (fd_ >= 0) ::close(fd_); }
  TSocketCloser(const TSocketCloser&) = delete;
  TSocketCloser& operator=(const TSocketCloser&) = delete;
 private:
  int fd_;
};

// Reads what waits on the socket; true when it was an echo reply.
bool ReadEchoReply(int fd, QString* source) {
  unsigned char buffer[1500];
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  // The ping socket delivers the ICMP message without the IP header.
  if (n < 8 || buffer[0] != ICMP_ECHOREPLY) return false;
  char text[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text)) return false;
  *source = QString::fromLatin1(text);
  return true;
}

}  // namespace

bool IcmpEchoAllowed() {
  const int fd = OpenPingSocket();
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TIcmpEchoResult IcmpEcho(const QString& ipv4Address, int timeoutMs, const bool* cancel) {
  TIcmpEchoResult result;
  QHostAddress target;
  if (!target.setAddress(ipv4Address) || target.protocol() != QAbstractSocket::IPv4Protocol) return result;

  const int fd = OpenPingSocket();
  if (fd < 0) {
    result.status = RefusedByPolicy(errno) ? TIcmpEchoStatus::NotAllowed : TIcmpEchoStatus::Error;
    return result;
  }
  TSocketCloser closer(fd);

  // Echo request: type 8, code 0; the kernel fills in the identifier and the checksum.
  unsigned char request[8] = {ICMP_ECHO, 0, 0, 0, 0, 0, 0, 0};
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(target.toIPv4Address());
  if (::sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) return result;

  bool replied = false;
  QSocketNotifier notifier(fd, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    if (ReadEchoReply(fd, &result.source)) {
      replied = true;
      NotifyWaiters();
    }
  });
  WaitUntil([&] { return replied; }, timeoutMs, cancel);
  result.status = replied ? TIcmpEchoStatus::Reply : TIcmpEchoStatus::NoReply;
  return result;
}

}  // namespace platform
