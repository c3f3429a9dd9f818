#include <gtest/gtest.h>

#include <QStringList>

#include "lansearch/HostResolver.h"

using namespace lansearch;
using platform::TIcmpEchoResult;
using platform::TIcmpEchoStatus;

namespace {

// Steps that answer from the case's table and record what was asked; nothing leaves the machine.
struct TFakeNetwork {
  QString lookup;
  TIcmpEchoResult echo;
  QString server = "127.0.0.1";
  QString query;
  QStringList asked;

  TPingDnsResolver Resolver() {
    return TPingDnsResolver({[this](const QString& host, int) {
                               asked << "lookup " + host;
                               return lookup;
                             },
                             [this](const QString& address, int) {
                               asked << "echo " + address;
                               return echo;
                             },
                             [this] { return server; },
                             [this](const QString& host, const QString& dns, int) {
                               asked << "dns " + host + " @" + dns;
                               return query;
                             }});
  }
};

}  // namespace

TEST(HostResolverTest, LookupEchoAndDnsInTurn) {
  struct TCase {
    const char* what;
    QString lookup;
    TIcmpEchoResult echo;
    QString server;
    QString query;
    QString expected;
  } cases[] = {
      {"echo answers", "127.0.0.2", {TIcmpEchoStatus::Reply, "127.0.0.3"}, "127.0.0.1", "", "127.0.0.3"},
      {"no echo: the looked-up address", "127.0.0.2", {TIcmpEchoStatus::NoReply, ""}, "127.0.0.1", "", "127.0.0.2"},
      {"echo from 0.0.0.0 is no address", "127.0.0.2", {TIcmpEchoStatus::Reply, "0.0.0.0"}, "127.0.0.1", "", "127.0.0.2"},
      {"no look-up: the DNS answer", "", {}, "127.0.0.1", "127.0.0.4", "127.0.0.4"},
      {"DNS without A record", "", {}, "127.0.0.1", "", ""},
      {"DNS answers 0.0.0.0", "", {}, "127.0.0.1", "0.0.0.0", ""},
      {"no DNS server", "", {}, "", "127.0.0.4", ""},
  };
  for (const TCase& c : cases) {
    TFakeNetwork net;
    net.lookup = c.lookup;
    net.echo = c.echo;
    net.server = c.server;
    net.query = c.query;
    EXPECT_EQ(net.Resolver().Resolve("board.test"), c.expected) << c.what;
  }
}

TEST(HostResolverTest, DnsIsAskedOnlyWhenTheLookupFails) {
  TFakeNetwork net;
  net.lookup = "127.0.0.2";
  net.Resolver().Resolve("board.test");
  EXPECT_EQ(net.asked, QStringList({"lookup board.test", "echo 127.0.0.2"}));

  TFakeNetwork unknown;
  unknown.Resolver().Resolve(" board.test ");
  EXPECT_EQ(unknown.asked, QStringList({"lookup board.test", "dns board.test @127.0.0.1"}));
}

TEST(HostResolverTest, UsableAddresses) {
  EXPECT_TRUE(IsUsableAddress("127.0.0.1"));
  EXPECT_FALSE(IsUsableAddress(""));
  EXPECT_FALSE(IsUsableAddress(" "));
  EXPECT_FALSE(IsUsableAddress("0.0.0.0"));
  EXPECT_FALSE(IsUsableAddress("board.test"));
}
