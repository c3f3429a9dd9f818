#include "lansearch/HostResolver.h"

#include <QDnsLookup>
#include <QHostAddress>
#include <QHostInfo>

#include "platform/DnsServers.h"
#include "platform/EventWait.h"

namespace lansearch {

bool IsUsableAddress(const QString& address) {
  QHostAddress parsed;
  const QString text = address.trimmed();
  return !text.isEmpty() && parsed.setAddress(text) && parsed.protocol() == QAbstractSocket::IPv4Protocol &&
         parsed != QHostAddress::AnyIPv4;
}

QString SystemLookupIpv4(const QString& host, int timeoutMs) {
  QString found;
  bool done = false;
  QObject context;
  const int id = QHostInfo::lookupHost(host, &context, [&](const QHostInfo& info) {
    for (const QHostAddress& a : info.addresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        found = a.toString();
        break;
      }
    done = true;
    platform::NotifyWaiters();
  });
  if (platform::WaitUntil([&] { return done; }, timeoutMs) != platform::TWaitResult::Done) QHostInfo::abortHostLookup(id);
  return found;
}

QString DnsQueryIpv4(const QString& host, const QString& server, int timeoutMs) {
  QHostAddress serverAddress;
  if (!serverAddress.setAddress(server)) return {};
  QDnsLookup lookup(QDnsLookup::A, host, serverAddress);
  bool done = false;
  QObject::connect(&lookup, &QDnsLookup::finished, [&] {
    done = true;
    platform::NotifyWaiters();
  });
  lookup.lookup();
  if (platform::WaitUntil([&] { return done; }, timeoutMs) != platform::TWaitResult::Done) {
    lookup.abort();
    return {};
  }
  if (lookup.error() != QDnsLookup::NoError) return {};
  for (const QDnsHostAddressRecord& r : lookup.hostAddressRecords())
    if (r.value().protocol() == QAbstractSocket::IPv4Protocol) return r.value().toString();
  return {};
}

TPingDnsResolver::TPingDnsResolver()
    : steps_{SystemLookupIpv4,
             [](const QString& address, int timeoutMs) { return platform::IcmpEcho(address, timeoutMs); },
             [] { return platform::FirstDnsServer(); }, DnsQueryIpv4} {}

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
  const QString server = steps_.firstDnsServer();
  if (server.isEmpty()) return {};
  const QString queried = steps_.dnsQuery(host, server, kDnsTimeoutMs);
  return IsUsableAddress(queried) ? queried : QString();
}

}  // namespace lansearch
