#include "lansearch/HostResolver.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include "link/BoardLink.h"
#include "link/DnsMessage.h"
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

QString DnsQueryIpv4(const QString& host, const QString& server, int timeoutMs, quint16 port) {
  const QHostAddress serverAddress(server);
  const uint16_t id = static_cast<uint16_t>(QRandomGenerator::global()->generate());
  const std::vector<uint8_t> query = BuildDnsQuery(id, host.toStdString());
  if (serverAddress.isNull() || query.empty()) return {};
  QUdpSocket socket;
  if (socket.writeDatagram(reinterpret_cast<const char*>(query.data()), static_cast<qint64>(query.size()), serverAddress,
                           port) != static_cast<qint64>(query.size()))
    return {};
  bool answered = false;
  std::string address;
  QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
    while (socket.hasPendingDatagrams()) {
      const QNetworkDatagram datagram = socket.receiveDatagram();
      if (!datagram.senderAddress().isEqual(serverAddress, QHostAddress::ConvertV4MappedToIPv4)) continue;  // only the server asked
      const QByteArray bytes = datagram.data();
      const TDnsAnswer answer = ParseDnsAnswer(
          {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())}, id, &address);
      if (answer == TDnsAnswer::Malformed) continue;
      answered = true;
      platform::NotifyWaiters();
    }
  });
  platform::WaitUntil([&] { return answered; }, timeoutMs);
  return QString::fromStdString(address);
}

TPingDnsResolver::TPingDnsResolver()
    : steps_{SystemLookupIpv4,
             [](const QString& address, int timeoutMs) { return platform::IcmpEcho(address, timeoutMs); },
             [] { return platform::FirstDnsServer(); },
             [](const QString& host, const QString& server, int timeoutMs) { return DnsQueryIpv4(host, server, timeoutMs); }} {}

QString TBoardLinkHostResolver::Resolve(const QString& hostName) {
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
  const QString server = steps_.firstDnsServer();
  if (server.isEmpty()) return {};
  const QString queried = steps_.dnsQuery(host, server, kDnsTimeoutMs);
  return IsUsableAddress(queried) ? queried : QString();
}

}  // namespace lansearch
