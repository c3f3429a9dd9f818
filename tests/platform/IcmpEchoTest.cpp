/*
 * Checks an echo to the loopback address, whose outcome depends on whether the system allows the
 * ping socket, and the refusal of unusable addresses.
 */
#include <gtest/gtest.h>

#include "platform/IcmpEcho.h"

using namespace platform;

TEST(IcmpEchoTest, LoopbackAnswersWhereThePingSocketIsAllowed) {
  const TIcmpEchoResult result = IcmpEcho("127.0.0.1", 1000);
  if (!IcmpEchoAllowed()) {
    // The look-up then goes straight to its DNS query.
    EXPECT_EQ(result.status, TIcmpEchoStatus::NotAllowed);
    return;
  }
  EXPECT_EQ(result.status, TIcmpEchoStatus::Reply);
  EXPECT_EQ(result.source, "127.0.0.1");
}

TEST(IcmpEchoTest, RefusesWhatIsNoIpv4Address) {
  // "::1" is IPv6, and 300 exceeds the 255 an IPv4 part can hold.
  for (const char* address : {"", " ", "myboard", "::1", "300.1.1.1"}) {
    const TIcmpEchoResult result = IcmpEcho(address, 100);
    EXPECT_EQ(result.status, TIcmpEchoStatus::Error) << address;
    EXPECT_TRUE(result.source.isEmpty()) << address;
  }
}
