#pragma once
// Turns the host name of a directly addressed controller into an IPv4 address: the machine's own
// look-up (confirmed by an ICMP echo, whose reply address wins), else an A-record query to the
// machine's first DNS server. A name that neither finds gives no address: the caller reports it,
// it never falls back to a made-up address.
#include <QString>
#include <functional>

#include "platform/IcmpEcho.h"

class TBoardLink;

namespace lansearch {

class TLanHostResolver {
 public:
  virtual ~TLanHostResolver() = default;
  // The dotted IPv4 address of the host, empty when none was found.
  virtual QString Resolve(const QString& hostName) = 0;
};

class TPingDnsResolver : public TLanHostResolver {
 public:
  // The four steps, replaceable so that tests never reach a real name server.
  struct TSteps {
    std::function<QString(const QString& host, int timeoutMs)> systemLookup;
    std::function<platform::TIcmpEchoResult(const QString& address, int timeoutMs)> echo;
    std::function<QString()> firstDnsServer;
    std::function<QString(const QString& host, const QString& server, int timeoutMs)> dnsQuery;
  };

  TPingDnsResolver();  // the machine's look-up, ICMP echo and DNS query (the link's look-up steps)
  explicit TPingDnsResolver(TSteps steps) : steps_(std::move(steps)) {}

  QString Resolve(const QString& hostName) override;

  static constexpr int kLookupTimeoutMs = 3000;
  static constexpr int kEchoTimeoutMs = 1000;
  static constexpr int kDnsTimeoutMs = 4000;

 private:
  TSteps steps_;
};

// The main program's look-up: its board link's ping and DNS query, on the link's settings.
class TBoardLinkHostResolver : public TLanHostResolver {
 public:
  explicit TBoardLinkHostResolver(TBoardLink& link) : link_(link) {}
  QString Resolve(const QString& hostName) override;

 private:
  TBoardLink& link_;
};

// True for an address that names a real peer (not empty, blank or 0.0.0.0).
bool IsUsableAddress(const QString& address);

}  // namespace lansearch
