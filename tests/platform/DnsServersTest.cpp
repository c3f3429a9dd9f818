#include <gtest/gtest.h>

#include "platform/DnsServers.h"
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
