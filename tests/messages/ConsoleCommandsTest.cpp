// The signal outputs' payloads the console's commands page sends.
#include <gtest/gtest.h>

#include <QString>

#include "messages/ConsoleCommands.h"

namespace {

TEST(SignalOutputsTest, EachComboGivesItsValueAndMode) {
  const struct {
    int first, second;
    const char* bytes;
  } cases[] = {
      {1, 7, "00 F0 05 00"},    // "On", "5"
      {0, 0, "00 F1 00 F1"},    // "None", "None"
      {2, 30, "00 00 E6 00"},   // "Off", "230"
      {13, 23, "0C 00 64 00"},  // "12", "100"
      {-1, 0, "01 00 00 F1"},   // a typed text
  };
  for (const auto& c : cases) {
    const auto p = SignalOutputsPayload(c.first, c.second);
    EXPECT_EQ(QString::asprintf("%02X %02X %02X %02X", p[0], p[1], p[2], p[3]), c.bytes) << c.first << "," << c.second;
  }
  const QStringList items = SignalOutputItems();
  ASSERT_EQ(items.size(), 31);
  EXPECT_EQ(items[3], "1");
  EXPECT_EQ(items[12], "10");
  EXPECT_EQ(items[30], "230");
}

}  // namespace
