// The effect, hold-time, weekday, colour, calendar and information field tables.
#include <gtest/gtest.h>

#include <vector>

#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"

namespace {

// The fields are bytes, so the expectations below print them through int(); a quint8 streams as a
// character, not as a number.
struct TEffectCase {
  quint8 group, direction, code;
};

TEST(EffectCodes, EncodeTable) {
  // Encoding is many to one: effStop/dirLeft gives 1, and so does the effStop/dirNoDir pair that 1
  // decodes to. The last three rows use groups without a code, which must give 0.
  const TEffectCase cases[] = {
      {effWipe, dirLeftUp, 16},      {effWipe, dirRightDown, 17},    {effBlind, dirRightDown, 23},
      {effStop, dirLeft, 1},         {effStop, dirVertMirror, 5},    {effRandom, dirSequential, 121},
      {effRandom, dirLeft, 122},     {effShift, dirUpDown, 11},      {effShift, dirLeftToAdd, 10},
      {effTest, dirDown, 116},       {effTest, dirLeft, 115},        {effTest, dirRightUp, 119},
      {effCurtain, dirHoriSide, 24}, {effZoomOut, dirDown, 33},      {effZoomIn, dirNone, 39},
      {effRotate, dirCounter2, 43},  {effBlinkText, dirAll, 53},     {eff3D, dirDown, 57},
      {13, dirLeft, 0},              {0xFF, dirLeft, 0},             {0x80, 0, 0},
  };
  for (const TEffectCase& c : cases)
    EXPECT_EQ(EncodeEffect(c.group, c.direction), c.code) << int(c.group) << "/" << int(c.direction);
}

TEST(EffectCodes, DecodeIsTheExactInverse) {
  // Where several directions share a code, decoding gives one fixed pair: 122 comes back as
  // effRandom/dirRandom, although effRandom/dirLeft encodes to 122 too.
  const TEffectCase cases[] = {
      {effWipe, dirLeftUp, 16},      {effWipe, dirRightDown, 17},  {effBlind, dirRightDown, 23},
      {effStop, dirNoDir, 1},        {effRandom, dirRandom, 122},  {effShift, dirLeft, 6},
      {effCurtain, dirHoriSide, 24}, {effZoomOut, dirLeftUp, 34},  {effZoomIn, dirRightDown, 39},
      {effRotate, dirCounter, 41},   {effBlinkBackground, dirRed, 44}, {eff3D, dirLeft, 54},
      {effTest, dirLeft, 115},
  };
  for (const TEffectCase& c : cases) {
    quint8 g = 0, d = 0;
    DecodeEffect(c.code, g, d);
    EXPECT_EQ(g, c.group) << int(c.code);
    EXPECT_EQ(d, c.direction) << int(c.code);
  }
  // Every code in use (1-57, 112-119, 121, 122) comes back to itself; no other code has a pair.
  for (quint32 code = 0; code < 300; ++code) {
    // The loop runs past 255 so that a wide code is not cut to a byte: 257 must have no pair
    // instead of passing for code 1.
    bool inUse = (code >= 1 && code <= 57) || (code >= 112 && code <= 119) || code == 121 || code == 122;
    quint8 g = 0, d = 0;
    DecodeEffect(code, g, d);
    EXPECT_EQ(g != 255, inUse) << code;
    // 255 in both bytes means "no pair". Both start at 0, so DecodeEffect has to write them even
    // when it finds nothing.
    if (g == 255) {
      EXPECT_EQ(d, 255);
    } else {
      EXPECT_EQ(EncodeEffect(g, d), code);
    }
  }
  // The values next to the used ranges, and 0, which EncodeEffect returns for an unknown group and
  // which therefore must not decode to an effect.
  for (quint32 code : {0u, 58u, 111u, 120u, 200u}) {
    quint8 g = 0, d = 0;
    DecodeEffect(code, g, d);
    EXPECT_EQ(g, 255) << code;
  }
}

TEST(EffectCodes, PreviewFollowsTheBoardsEffect) {
  TScheduleItem main = ZeroScheduleItem(), small = ZeroScheduleItem();
  // Code 16 is effWipe/dirLeftUp. The null entry in the list is passed over and the items after it
  // still get the pair.
  ApplyPreviewEffect(16, 0, {&main, nullptr, &small});
  // The unary plus hands the macro a promoted copy, not a reference to the record's field, and
  // makes it print as a number.
  EXPECT_EQ(+main.MainEntryEffect, effWipe);
  EXPECT_EQ(+small.MainEntryDirection, dirLeftUp);
  ApplyPreviewEffect(120, 0, {nullptr, nullptr, &small});  // no pair: Stop/NoDir
  EXPECT_EQ(+small.MainEntryEffect, 0);
  EXPECT_EQ(+small.MainEntryDirection, 0);
  EXPECT_EQ(+main.MainEntryEffect, effWipe);
  // With 2 as the second argument the pair of code 23 goes to the main exit and the split entry;
  // the main entry set by the first call must stay effWipe.
  ApplyPreviewEffect(23, 2, {&main});
  EXPECT_EQ(+main.MainExitEffect, effBlind);
  EXPECT_EQ(+main.SplitEntryDirection, dirRightDown);
  EXPECT_EQ(+main.MainEntryEffect, effWipe);
  ApplyPreviewEffect(23, 0, {});  // no window open: nothing to change, nothing breaks
}

TEST(HoldTimeCodes, EncodeDecodeAndTexts) {
  struct TCase {
    int seconds;
    int code;
  } encode[] = {{0, 0}, {119, 238}, {60, 120}, {120, 240}, {180, 241}, {32400, 248}, {-5, 0},
                // Lengths the board has no code for get the longest hold that is not longer,
                // 249-255 (124-127 s) included.
                {121, 240}, {123, 240}, {124, 249}, {125, 250}, {126, 252}, {127, 254}, {128, 254},
                {179, 254}, {200, 241}, {299, 241}, {3599, 244}, {40000, 248}};
  // Up to 120 s a code is twice the seconds, 241-248 are the long holds from 180 to 32400 s, and
  // 249-255 are half seconds again. Where two codes hold equally long the even one is chosen: 127
  // s gives 254, not 255.
  for (const TCase& c : encode) EXPECT_EQ(EncodeHoldTime(c.seconds), c.code) << c.seconds;
  // Never longer than asked, and no code holds longer while still fitting.
  std::vector<int> lengths{1799, 1800, 1801, 3599, 3601, 10799, 18001, 32399, 32401};
  // Each second up to 700 is tried; the list above adds lengths around the longer steps, such as
  // 3599 and 3601.
  for (int s = 0; s <= 700; ++s) lengths.push_back(s);
  for (int s : lengths) {
    int held = DecodeHoldTime(EncodeHoldTime(s));
    ASSERT_LE(held, s) << s;
    // Compares the choice with all 256 codes. For 299 s the hold is 180 s, and the code for 300 s
    // does not count because it is longer than asked.
    for (int code = 0; code <= 255; ++code)
      ASSERT_FALSE(DecodeHoldTime(code) <= s && DecodeHoldTime(code) > held) << s << " code " << code;
  }
  // TCase is reused with its fields swapped: here "seconds" carries the code and "code" the
  // expected seconds, so {248, 32400} means code 248 holds nine hours.
  TCase decode[] = {{240, 120}, {248, 32400}, {239, 119}, {31, 15}, {249, 124}, {255, 127}};
  for (const TCase& c : decode) EXPECT_EQ(DecodeHoldTime(c.seconds), c.code) << c.seconds;
  // Lengths that have their own code must survive the round trip exactly, not just be rounded
  // down.
  for (int s = 0; s < 120; ++s) EXPECT_EQ(DecodeHoldTime(EncodeHoldTime(s)), s);
  for (int s : {120, 180, 300, 600, 1800, 3600, 10800, 18000, 32400}) EXPECT_EQ(DecodeHoldTime(EncodeHoldTime(s)), s);

  struct TText {
    int seconds;
    const char* text;
  } texts[] = {{0, "0"}, {90, "90"}, {120, "120(2Min)"}, {600, "600(10Min)"}, {3600, "3600(1Hour)"},
               {32400, "32400(9Hour)"}, {5, "5"}, {100, "100"}, {1, "1"}, {121, "121"}};
  for (const TText& t : texts) EXPECT_EQ(HoldTimeText(t.seconds), t.text) << t.seconds;
  QStringList all = HoldTimeTexts();
  // An assertion, because the indexing below needs a list of full length.
  ASSERT_EQ(all.size(), 20);
  EXPECT_EQ(all.first(), "0");
  EXPECT_EQ(all.at(11), "120(2Min)");
  EXPECT_EQ(all.last(), "32400(9Hour)");
}

TEST(CalendarCodes, WeekdaysAndDays) {
  const QStringList names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // The names start with Monday, so day n is at n - 1; 0 and 7 both mean Sunday, and 8 wraps round
  // to Monday.
  EXPECT_EQ(WeekdayText(0, names), "Sun");
  EXPECT_EQ(WeekdayText(7, names), "Sun");
  EXPECT_EQ(WeekdayText(1, names), "Mon");
  EXPECT_EQ(WeekdayText(6, names), "Sat");
  EXPECT_EQ(WeekdayText(8, names), "Mon");
  EXPECT_EQ(WeekdayNumber(QDate(2024, 3, 4)), 1);  // a Monday
  EXPECT_EQ(WeekdayNumber(QDate(2024, 3, 10)), 7);

  // 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(2, 2024), 29);
  // A month outside 1-12 gives 31.
  EXPECT_EQ(DaysInMonth(13, 2023), 31);
  EXPECT_EQ(DaysInMonth(0, 2023), 31);
  EXPECT_EQ(DaysInMonth(11, 2023), 30);
  // Two days, because 29 February 2024 lies between them.
  EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);
  EXPECT_EQ(DayNumber(2024, 1, 1) - DayNumber(2023, 12, 31), 1);
  EXPECT_EQ(DayNumber(2025, 3, 1) - DayNumber(2024, 3, 1), 365);
  EXPECT_EQ(DayNumber(1, 1, 1), 1);
}

TEST(ColourCodes, PalettesByColourDepth) {
  EXPECT_EQ(ColorCodeToRgb(8, 3), 0x0020A0u);   // (160, 32, 0), red in the low byte
  EXPECT_EQ(ColorCodeToRgb(8, 8), 0x0020A0u);
  EXPECT_EQ(ColorCodeToRgb(8, 2), 0x2A2AA5u);   // (165, 42, 42)
  EXPECT_EQ(ColorCodeToRgb(8, 24), 0x2A2AA5u);
  EXPECT_EQ(ColorCodeToRgb(1, 2), 0x0000FFu);
  EXPECT_EQ(ColorCodeToRgb(0, 2), 0u);
  EXPECT_EQ(ColorCodeToRgb(16, 2), 0u);
  for (quint8 code = 1; code <= 15; ++code) {
    // RgbToColorCode is not told the depth, so a colour of either palette must lead to the same
    // code: 0x0020A0 and 0x2A2AA5 both give 8.
    EXPECT_EQ(RgbToColorCode(ColorCodeToRgb(code, 3)), code);
    EXPECT_EQ(RgbToColorCode(ColorCodeToRgb(code, 24)), code);
  }
  EXPECT_EQ(RgbToColorCode(0x123456), 0);
}

TEST(InfoFieldCodes, PickerIndexToFieldCode) {
  struct TCase {
    unsigned index;
    int code;
  } cases[] = {{1, 16}, {4, 146}, {20, 58}, {27, 9}, {34, 29}, {43, 33}, {0, 0}, {44, 0}};
  for (const TCase& c : cases) EXPECT_EQ(InfoFieldCode(c.index), c.code) << c.index;
  // The single-digit forms are their two-digit form with bit 7 set.
  EXPECT_EQ(InfoFieldCode(4), InfoFieldCode(3) | 0x80);
  // The same rule as for index 4, whose code 146 is 18 with bit 7 set.
  EXPECT_EQ(InfoFieldCode(14), InfoFieldCode(13) | 0x80);
}

}  // namespace
