/*
 * Translates between the values an operator sees and the board's one-byte codes, using small
 * constant tables and some calendar arithmetic. Hold times rest on one preset table: decoding
 * looks a code up there or halves it, and encoding tries the codes through the decoder, so the two
 * directions cannot disagree. Colours are read from a two-palette table forwards and searched in
 * both palettes backwards. Nothing here keeps state, so the calls need no order.
 */
#include "schedule/ScheduleCodes.h"

#include <array>

namespace {

struct THoldPreset {
  int seconds;
  const char* suffix;  // null for the short presets, whose text is the number alone
  THoldTimeCode code;  // board code of the long presets
};

// The order is the order of the picker texts. The short presets carry code 0 only as a filler,
// since their code comes from doubling.
constexpr std::array<THoldPreset, 20> kHoldPresets = {{
    {0, nullptr, 0},         {2, nullptr, 0},         {4, nullptr, 0},          {8, nullptr, 0},
    {10, nullptr, 0},        {15, nullptr, 0},        {20, nullptr, 0},         {30, nullptr, 0},
    {40, nullptr, 0},        {60, nullptr, 0},        {90, nullptr, 0},         {120, "(2Min)", 240},
    {180, "(3Min)", 241},    {300, "(5Min)", 242},    {600, "(10Min)", 243},    {1800, "(30Min)", 244},
    {3600, "(1Hour)", 245},  {10800, "(3Hour)", 246}, {18000, "(5Hour)", 247},  {32400, "(9Hour)", 248},
}};

struct TColourEntry {
  TColor paletteA;  // ProgramType 3 or 8
  TColor paletteB;  // every other ProgramType
};

// Red lies in the low byte: Rgb(255, 165, 0) is 0x00A5FF.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// Index = colour code; 1-7 are the same in both palettes.
constexpr std::array<TColourEntry, 16> kColourCodes = {{
    {0, 0},
    {Rgb(255, 0, 0), Rgb(255, 0, 0)},
    {Rgb(0, 255, 0), Rgb(0, 255, 0)},
    {Rgb(255, 255, 0), Rgb(255, 255, 0)},
    {Rgb(0, 0, 255), Rgb(0, 0, 255)},
    {Rgb(255, 0, 255), Rgb(255, 0, 255)},
    {Rgb(0, 255, 255), Rgb(0, 255, 255)},
    {Rgb(255, 255, 255), Rgb(255, 255, 255)},
    {Rgb(160, 32, 0), Rgb(165, 42, 42)},
    {Rgb(224, 64, 0), Rgb(255, 69, 0)},
    {Rgb(224, 160, 0), Rgb(255, 165, 0)},
    {Rgb(224, 160, 64), Rgb(255, 174, 66)},
    {Rgb(160, 224, 0), Rgb(173, 255, 47)},
    {Rgb(128, 32, 192), Rgb(138, 43, 226)},
    {Rgb(224, 128, 192), Rgb(238, 130, 238)},
    {Rgb(192, 0, 128), Rgb(199, 21, 133)},
}};

// Index = picker index 1-43 (0 = "None").
constexpr std::array<quint8, 44> kInfoFieldCodes = {
    0,  16, 17, 18, 146, 19, 147, 20, 148, 21, 149, 22, 150, 23, 151, 24, 40, 27, 28, 45, 58, 31,
    32, 41, 34, 35, 38,  9,  42,  43, 44,  36, 37,  39, 29,  10, 11,  12, 13, 14, 15, 25, 26, 33};

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

THoldTimeCode EncodeHoldTime(int seconds) {
  if (seconds < 0) return 0;
  // The code whose hold time is the longest not longer than asked; of codes with one time the
  // lowest, so 0-119 s stay doubled and a preset keeps its own code. From 120 s up this also
  // finds 249-255, which hold 124-127 s.
  THoldTimeCode best = 0;
  // Starts below 0 so that code 0, which holds 0 s, is accepted when 0 s is asked.
  int bestSeconds = -1;
  // The counter is an int because a quint8 would wrap at 255 and never end the loop.
  for (int code = 0; code <= 255; ++code) {
    int held = DecodeHoldTime(code);
    // The strict comparison keeps the lowest of equal codes: 10 and 11 both hold 5 s, and 5 s
    // gives 10.
    if (held <= seconds && held > bestSeconds) {
      best = THoldTimeCode(code);
      bestSeconds = held;
    }
  }
  return best;
}

int DecodeHoldTime(int code) {
  // The table comes first because halving would give 122 s for code 244, which stands for 1800 s.
  for (const THoldPreset& p : kHoldPresets)
    if (p.suffix && p.code == code) return p.seconds;
  return code / 2;
}

QString HoldTimeText(int seconds) {
  for (const THoldPreset& p : kHoldPresets)
    if (p.seconds == seconds) return QString::number(seconds) + (p.suffix ? QString::fromLatin1(p.suffix) : QString());
  return QString::number(seconds);
}

QStringList HoldTimeTexts() {
  QStringList texts;
  for (const THoldPreset& p : kHoldPresets) texts << HoldTimeText(p.seconds);
  return texts;
}

// Qt already counts from Monday 1; an invalid date gives 0.
int WeekdayNumber(const QDate& date) { return date.dayOfWeek(); }

TColor ColorCodeToRgb(quint8 code, int programType) {
  if (code >= kColourCodes.size()) return 0;
  bool exactPalette = programType == 3 || programType == 8;
  return exactPalette ? kColourCodes[code].paletteA : kColourCodes[code].paletteB;
}

quint8 RgbToColorCode(TColor colour) {
  // Begins at 1 because 0 is also the answer for "not found", so black gives 0 either way. No
  // colour stands under two codes, so the palette need not be known.
  for (size_t code = 1; code < kColourCodes.size(); ++code)
    if (kColourCodes[code].paletteA == colour || kColourCodes[code].paletteB == colour) return quint8(code);
  return 0;
}

int FebruaryDays(int year) { return IsLeapYear(year) ? 29 : 28; }

int DaysInMonth(int month, int year) {
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) return FebruaryDays(year);
  return 31;
}

// Adds whole years, then whole months, then the day: 1 March of year 4 is 3 * 365 + 31 + 29 + 1 =
// 1156. The day itself is not checked.
int DayNumber(int year, int month, int day) {
  int days = 0;
  for (int y = 1; y < year; ++y) days += IsLeapYear(y) ? 366 : 365;
  for (int m = 1; m < month; ++m) days += DaysInMonth(m, year);
  return days + day;
}

// The index is unsigned, so a negative int passed in turns into a huge value and gives 0.
int InfoFieldCode(unsigned index) { return index < kInfoFieldCodes.size() ? kInfoFieldCodes[index] : 0; }
