#include <gtest/gtest.h>

#include "link/BoardReport.h"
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

// What one board told of its version, as every check and transfer takes it: the number of the
// version text it named; a text without one is 0 to the checks (as its reply was read) and the
// fallback to the transfers; a board that named no text, its short spec reply's number; one that
// told nothing, the fallback to both.
TEST(FirmwareTest, WhatABoardToldOfItsVersion) {
  const struct {
    const char* text;              // the version text it named; nullptr: none
    std::optional<float> spec;     // the number its short spec reply carried
    float check, transfer;
  } cases[] = {
      {" V06.24 2024-01-01", std::nullopt, 6.24f, 6.24f},
      {" V06.24 2024-01-01", 6.7f, 6.24f, 6.24f},   // the text, not the spec reply's number
      {"x06.52yyy", std::nullopt, 6.52f, 6.52f},    // no " V": characters 2 to 6
      {"V6.3", std::nullopt, 6.3f, 6.3f},
      {" V 6.5", std::nullopt, 6.5f, 6.5f},         // blanks around the number
      {" V6.30abc", 6.7f, 0.f, 6.6f},               // five characters that are no number
      {"none", std::nullopt, 0.f, 6.6f},
      {"", 6.7f, 0.f, 6.6f},
      {nullptr, 6.7f, 6.7f, 6.7f},
      {nullptr, 4.9f, 4.9f, 4.9f},
      {nullptr, std::nullopt, 6.6f, 6.6f},
  };
  for (const auto& c : cases) {
    const std::optional<TBoardIdentity> named =
        c.text ? std::optional(TBoardIdentity{"[KELM-H]-02x12", c.text}) : std::nullopt;
    const TBoardVersionSaid said = BoardVersionSaid(8, c.spec, named);
    SCOPED_TRACE(c.text ? c.text : "no text");
    EXPECT_FLOAT_EQ(said.Firmware(), c.check);
    EXPECT_FLOAT_EQ(said.TransferFirmware(), c.transfer);
    EXPECT_EQ(said.DepthOr(24), 8);
  }
  EXPECT_EQ(BoardVersionSaid(std::nullopt, std::nullopt, std::nullopt).DepthOr(24), 24);
}
