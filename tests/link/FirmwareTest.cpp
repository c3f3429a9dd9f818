#include <gtest/gtest.h>

#include "link/Firmware.h"

TEST(FirmwareTest, ReadsTheVersionAfterTheFirstV) {
  EXPECT_FLOAT_EQ(FirmwareVersionFromText(" V06.24", 6.5f), 6.24f);
  EXPECT_FLOAT_EQ(FirmwareVersionFromText("-003 ML V06.00 2011-10-01", 6.5f), 6.0f);
  EXPECT_FLOAT_EQ(FirmwareVersionFromText("abc", 6.5f), 6.5f);
  EXPECT_FLOAT_EQ(FirmwareVersionFromText("abc", 6.6f), 6.6f);
  EXPECT_FLOAT_EQ(FirmwareVersionFromText("x06.52yyy", 0.f), 6.52f);  // no " V": characters 2 to 6
}

struct TCompareCase {
  float version;
  double threshold;
  bool above;
};

TEST(FirmwareTest, ComparesSinglePrecisionWithDoubleThresholds) {
  const TCompareCase cases[] = {{6.3f, 6.3, true}, {6.24f, 6.24, false}, {4.9f, 4.9, true},
                                {5.0f, 5.0, false}, {6.52f, 6.52, false}, {6.53f, 6.52, true}};
  for (const TCompareCase& c : cases)
    EXPECT_EQ(FirmwareAbove(c.version, c.threshold), c.above) << c.version << " vs " << c.threshold;
  EXPECT_TRUE(FirmwareAtLeast(5.0f, 5.0));
  EXPECT_TRUE(FirmwareBelow(4.99f, 5.0));
}
