/*
 * Checks how a host name is turned into an IPv4 address, from the bare order of steps up to a
 * query over a loopback socket. TFakeNetwork hands its lambdas to TPingDnsResolver and logs what
 * they are asked, so tests can check the answer as well as the path to it. TFakeDnsServer answers
 * DnsQueryIpv4 with datagrams of its own, which works only while Qt events run during the wait, as
 * it replies from readyRead. The last test leads a TBoardLink to that same server through a
 * resolver file and a port setting.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "lansearch/HostResolver.h"
#include "link/BoardLink.h"
#include "link/HostLookup.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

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

  // The lambdas hold this object's address, so the resolver must not outlive it. They read the
  // fields when called, which lets a test set them before or after making the resolver.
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

  // Its look-up is empty, so the echo is skipped and DNS comes next. The blanks around the name
  // are gone before the first step sees it.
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

namespace {

// A name server on loopback that knows one name.
class TFakeDnsServer {
 public:
  TFakeDnsServer() {
    // Port 0 lets the system pick a free port, so runs side by side don't collide; clients must
    // ask Port() for it.
    socket_.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
      // One signal may stand for several waiting datagrams, so the queue is emptied each time.
      while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram query = socket_.receiveDatagram();
        ++queries;
        socket_.writeDatagram(Answer(query.data()), query.senderAddress(), static_cast<quint16>(query.senderPort()));
      }
    });
  }
  quint16 Port() const { return socket_.localPort(); }
  int queries = 0;

 private:
  // The question back, with one A record 127.0.0.5 for board.test and none for other names.
  static QByteArray Answer(const QByteArray& query) {
    // In a query each label follows its length byte, 5 for board and 4 for test. The literal is
    // split because "\x05b" would be read as one longer hex escape.
    const bool known = query.contains("\x05" "board" "\x04" "test");
    // The first two bytes are the query's id, which a client uses to match the answer to its
    // question.
    QByteArray r = query.left(2);
    r += QByteArray::fromHex(known ? "818000010001" "00000000" : "818300010000" "00000000");
    // The question is copied from behind the 12-byte header. The answer record can therefore name
    // its host by a pointer to byte 12, and its last four bytes, 7f 00 00 05, are 127.0.0.5.
    r += query.mid(12);
    if (known) r += QByteArray::fromHex("c00c" "0001" "0001" "0000003c" "0004" "7f000005");
    return r;
  }
  QUdpSocket socket_;
};

}  // namespace

TEST(DnsQueryTest, AsksTheServerForTheARecord) {
  TFakeDnsServer dns;
  EXPECT_EQ(DnsQueryIpv4("board.test", "127.0.0.1", 2000, dns.Port()).address, "127.0.0.5");
  EXPECT_EQ(DnsQueryIpv4("other.test", "127.0.0.1", 2000, dns.Port()).address, "");
  // Two look-ups, two datagrams: neither the good answer nor the unknown name led to a repeat.
  EXPECT_EQ(dns.queries, 2);
  // A server text that is no address also gives an empty result, as an unknown name does; raised
  // is what marks this case.
  const TDnsQueryResult noServer = DnsQueryIpv4("board.test", "no server", 2000, dns.Port());
  EXPECT_EQ(noServer.address, "");
  EXPECT_TRUE(noServer.raised);
}

class BoardLinkResolverTest : public TProgramFolderTest {};

TEST_F(BoardLinkResolverTest, TheMainProgramResolvesThroughItsBoardLink) {
  TFakeDnsServer dns;
  WriteFile("resolv.conf", "nameserver 127.0.0.1\n");
  // The link is built on services and the resolver on the link, so this order of declaration also
  // takes them down in the right order.
  TTestServices services;
  TBoardLink link(services);
  link.settings.resolvConfPath = PathOf("resolv.conf");
  link.settings.dnsPort = dns.Port();
  // With the ping switched off, the result rests on the fake server's answer alone.
  link.settings.pingBeforeDns = false;
  TBoardLinkHostResolver resolver(link);
  EXPECT_EQ(resolver.Resolve("board.test"), "127.0.0.5");
  EXPECT_EQ(resolver.Resolve("other.test"), "");
}
