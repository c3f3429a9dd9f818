/*
 * Resolves a host name to an IPv4 address in two independent ways, through the machine's resolver
 * or by one UDP query to a given DNS server. In both, a callback fills local variables and wakes
 * the event-loop wait, which ends on an answer, the time limit or the cancel flag. An empty
 * address means that none was found.
 */
#include "link/HostLookup.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include "link/DnsMessage.h"
#include "platform/EventWait.h"

QString SystemLookupIpv4(const QString& host, int timeoutMs, const bool* cancel) {
  QString found;
  bool done = false;
  // The callback writes to locals of this function; it is tied to context, so it is not delivered
  // once context is gone.
  QObject context;
  const int id = QHostInfo::lookupHost(host, &context, [&](const QHostInfo& info) {
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        found = a.toString();
        break;
      }
    }
    done = true;
    platform::NotifyWaiters();
  });
  if (platform::WaitUntil([&] { return done; }, timeoutMs, cancel) != platform::TWaitResult::Done)
    QHostInfo::abortHostLookup(id);
  return found;
}

TDnsQueryResult DnsQueryIpv4(const QString& host, const QString& server, int timeoutMs, quint16 port,
                             const bool* cancel) {
  TDnsQueryResult result;
  const QHostAddress serverAddress(server);
  const uint16_t id = static_cast<uint16_t>(QRandomGenerator::global()->generate());
  const std::vector<uint8_t> query = BuildDnsQuery(id, host.toStdString());
  if (serverAddress.isNull() || query.empty()) {
    result.raised = true;
    return result;
  }
  QUdpSocket socket;
  if (socket.writeDatagram(reinterpret_cast<const char*>(query.data()), static_cast<qint64>(query.size()), serverAddress,
                           port) != static_cast<qint64>(query.size())) {
    result.raised = true;
    return result;
  }
  bool answered = false;
  std::string address;
  QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
    while (socket.hasPendingDatagrams()) {
      const QNetworkDatagram datagram = socket.receiveDatagram();
      // The socket is not connected and may receive datagrams from others; IPv4-mapped IPv6
      // senders are compared as IPv4.
      if (!datagram.senderAddress().isEqual(serverAddress, QHostAddress::ConvertV4MappedToIPv4)) continue;
      const QByteArray bytes = datagram.data();
      const TDnsAnswer answer = ParseDnsAnswer(
          {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())}, id, &address);
      // A malformed datagram does not end the wait, so a proper answer can still follow.
      if (answer == TDnsAnswer::Malformed) continue;
      answered = true;
      platform::NotifyWaiters();
    }
  });
  platform::WaitUntil([&] { return answered; }, timeoutMs, cancel);
  result.address = QString::fromStdString(address);
  return result;
}
