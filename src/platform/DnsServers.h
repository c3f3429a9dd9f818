#pragma once
// The machine's DNS servers, as the resolver configuration lists them (what Windows reported as
// the network parameters' DNS server list).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The "nameserver" entries of a resolver configuration text, in order; entries that are not an
// IPv4 or IPv6 address are skipped.
QStringList DnsServersFromResolvConf(const QByteArray& text);

// The first DNS server of the resolver configuration file, or the empty text when the file cannot
// be read or names none.
QString FirstDnsServer(const QString& resolvConfPath = QStringLiteral("/etc/resolv.conf"));

}  // namespace platform
