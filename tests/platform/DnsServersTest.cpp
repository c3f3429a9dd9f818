#include <gtest/gtest.h>

#include <QFile>

#include "platform/DnsServers.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using namespace platform;

TEST(DnsServersTest, ReadsNameserverEntriesInOrder) {
  const QByteArray text =
      "# generated\n"
      "search example.lan\n"
      "nameserver 10.0.0.53   # office\n"
      "  nameserver\t192.168.1.1\n"
      "nameserver not-an-address\n"
      "nameserver ::1\n"
      "nameserver\n"
      "; nameserver 1.1.1.1\n";
  EXPECT_EQ(DnsServersFromResolvConf(text), (QStringList{"10.0.0.53", "192.168.1.1", "::1"}));
  EXPECT_TRUE(DnsServersFromResolvConf("").isEmpty());
}

class DnsServersFileTest : public TProgramFolderTest {};

TEST_F(DnsServersFileTest, FirstServerOfTheFileOrEmpty) {
  WriteFile("resolv.conf", "options ndots:1\nnameserver 127.0.0.53\nnameserver 8.8.8.8\n");
  EXPECT_EQ(FirstDnsServer(PathOf("resolv.conf")), "127.0.0.53");
  WriteFile("empty.conf", "search lan\n");
  EXPECT_EQ(FirstDnsServer(PathOf("empty.conf")), "");
  EXPECT_EQ(FirstDnsServer(PathOf("missing.conf")), "");
}

// The file is read to a bound, a whole line at a time: 1 GiB (a hole after its first line) gives
// its server having read the start alone, and a FIFO in its place holds nothing up.
TEST_F(DnsServersFileTest, AHugeFileOrAFifoIsReadToABound) {
  const QString huge = PathOf("huge.conf"), fifo = PathOf("fifo.conf");
  WriteFile("huge.conf", "nameserver 10.1.2.3\n");
  if (QFile::resize(huge, qint64(1) << 30)) {
    const qint64 before = BytesReadSoFar();
    EXPECT_EQ(FirstDnsServer(huge), "10.1.2.3");
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read whole";
  }
  ASSERT_TRUE(MakeFifo(fifo));
  TFifoRescue rescue({fifo}, std::chrono::seconds(3));
  EXPECT_EQ(FirstDnsServer(fifo), "");
  EXPECT_FALSE(rescue.Rescued()) << "the read waited for a writer to the FIFO";
}
