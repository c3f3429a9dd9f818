#pragma once
// The steps of finding a board by its host name, shared by the board link and the LAN search: the
// machine's own look-up, and an A-record query to a DNS server. Both wait on the event loop and
// end early on the cancel flag when one is given.
#include <QString>

// The first IPv4 address the machine's look-up gives for the host, empty when none came in time.
QString SystemLookupIpv4(const QString& host, int timeoutMs, const bool* cancel = nullptr);

struct TDnsQueryResult {
  QString address;      // empty when the server knew no address or did not answer in time
  bool raised = false;  // the query could not be made or sent (no server, a name no query can carry)
};
// Asks the server (on its port) for the host's A record; only the server asked may answer.
TDnsQueryResult DnsQueryIpv4(const QString& host, const QString& server, int timeoutMs, quint16 port = 53,
                             const bool* cancel = nullptr);
