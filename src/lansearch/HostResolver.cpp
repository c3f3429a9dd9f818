/*
 * Finds an IPv4 address for a host name, either through the board link or through the four steps
 * held in steps_. Each address found must pass IsUsableAddress before it is returned, and an empty
 * string is the one sign of failure for both resolvers.
 */
#include "lansearch/HostResolver.h"

#include <QHostAddress>

#include "link/BoardLink.h"
#include "link/HostLookup.h"
#include "platform/DnsServers.h"

namespace lansearch {

bool IsUsableAddress(const QString& address) {
  QHostAddress parsed;
  const QString text = address.trimmed();
  // Host names fail to parse and IPv6 addresses fail the protocol test, so both are refused.
  return !text.isEmpty() && parsed.setAddress(text) && parsed.protocol() == QAbstractSocket::IPv4Protocol &&
         parsed != QHostAddress::AnyIPv4;
}

TPingDnsResolver::TPingDnsResolver()
    : steps_{[](const QString& host, int timeoutMs) { return SystemLookupIpv4(host, timeoutMs); },
             [](const QString& address, int timeoutMs) { return platform::IcmpEcho(address, timeoutMs); },
             [] { return platform::FirstDnsServer(); },
             [](const QString& host, const QString& server, int timeoutMs) {
               // Only the address is kept; a failed query shows as an address that IsUsableAddress
               // refuses.
               return DnsQueryIpv4(host, server, timeoutMs).address;
             }} {}

QString TBoardLinkHostResolver::Resolve(const QString& hostName) {
  // Found alone is not enough: the link's address is tested as well.
  if (link_.ResolveHostName(hostName.trimmed()) != TLookupResult::Found) return {};
  return IsUsableAddress(link_.ResolvedAddress) ? link_.ResolvedAddress : QString();
}

QString TPingDnsResolver::Resolve(const QString& hostName) {
  const QString host = hostName.trimmed();
  if (host.isEmpty()) return {};
  const QString looked = steps_.systemLookup(host, kLookupTimeoutMs);
  if (IsUsableAddress(looked)) {
    // The echo's sender is the board's address as the network sees it; a board that does not
    // answer pings is still reached at the address the look-up gave.
    const platform::TIcmpEchoResult echo = steps_.echo(looked, kEchoTimeoutMs);
    if (echo.status == platform::TIcmpEchoStatus::Reply && IsUsableAddress(echo.source)) return echo.source;
    return looked;
  }
  // Reached only when the look-up gave nothing usable; no echo follows this query.
  const QString server = steps_.firstDnsServer();
  if (server.isEmpty()) return {};
  const QString queried = steps_.dnsQuery(host, server, kDnsTimeoutMs);
  return IsUsableAddress(queried) ? queried : QString();
}

}  // namespace lansearch
