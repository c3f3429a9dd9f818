#include "platform/DnsServers.h"

#include <QFile>
#include <QHostAddress>

namespace platform {

QStringList DnsServersFromResolvConf(const QByteArray& text) {
  QStringList servers;
  for (const QByteArray& rawLine : text.split('\n')) {
    QByteArray line = rawLine;
    const int comment = line.indexOf('#');
    if (comment >= 0) line.truncate(comment);
    const int semicolon = line.indexOf(';');
    if (semicolon >= 0) line.truncate(semicolon);
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2 || words[0] != "nameserver") continue;
    const QString address = QString::fromLatin1(words[1]);
    QHostAddress parsed;
    if (!parsed.setAddress(address)) continue;
    servers << address;
  }
  return servers;
}

QString FirstDnsServer(const QString& resolvConfPath) {
  QFile file(resolvConfPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList servers = DnsServersFromResolvConf(file.readAll());
  return servers.isEmpty() ? QString() : servers.first();
}

}  // namespace platform
