#include "platform/DnsServers.h"

#include <QHostAddress>

#include "platform/StoredFile.h"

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
  // Opened as a stored file and read to a bound: a FIFO in its place holds nothing up, and the
  // servers stand in the first lines of a file of a few hundred bytes.
  constexpr qsizetype kMaxResolvConfBytes = 64 << 10;
  QByteArray bytes;
  qint64 size = 0;
  if (!ReadStoredFileStart(resolvConfPath, kMaxResolvConfBytes, &bytes, &size)) return {};
  if (size > bytes.size()) bytes.truncate(bytes.lastIndexOf('\n') + 1);  // no line cut short
  const QStringList servers = DnsServersFromResolvConf(bytes);
  return servers.isEmpty() ? QString() : servers.first();
}

}  // namespace platform
