#pragma once
// The board hardware commands: the brightness schedule (0x44) and the light-sensor read (0x69),
// the daily power times (0x46), the temperature read (0x83), correction (0x84) and automatic
// temperatures (0x85), the board size and colour depth (0x40 or 0x4A after the spec and version
// queries), and the controller and factory resets (0x89, 0x4A). Each walks the chosen boards with
// the per-board loop; the settings windows store their values in their sections first, and the
// values that belong in the parameter block go into param000.set.
#include <QString>
#include <array>
#include <optional>

#include "control/CommandRun.h"
#include "control/HardwareSettings.h"
#include "link/BoardParams.h"

// ---- Brightness
using TBrightnessSchedule = std::array<uint8_t, 13>;
TBrightnessSchedule BrightnessSchedule(const TBrightnessSettings& s);
// Block bytes 7-19 from the schedule: the percentages and sensor values scaled to 0..255.
void StoreBrightnessBytes(TBoardParams& params, const TBrightnessSchedule& schedule);
// A start hour as the combos offer them: one or two decimal digits, 0 to 23.
bool BrightnessHourValid(const QString& text);

// ---- Power times
// The off-day mask: bit i set for every weekday (0 Monday .. 6 Sunday) that is not ticked.
uint8_t OffDayMask(const std::array<bool, 7>& onDays);
using TPowerSchedule = std::array<uint8_t, 5>;
TPowerSchedule PowerSchedule(uint8_t offDays, const TPowerTimeSettings& s);
// The 12-hour form of an hour 0..23 (0 is 12 AM, 12 is 12 PM) and back.
int TwelveHourOf(int hour, bool* pm);
int HourOfTwelve(int hour12, bool pm);

// ---- Temperature
// A digit edit's byte: '0'..'9' for one digit, '0' for an empty edit; anything else is refused.
std::optional<uint8_t> DigitByte(const QString& text);

// ---- Board size
// The payload of the size command: depth, height, width, two bytes the caller fills, 0xF1. The
// factory reset sends the first three alone.
struct TScreenSizeParams {
  uint8_t depth = 24;
  uint8_t height = 2;
  uint8_t width = 6;
  uint8_t reserved1 = 0;
  uint8_t reserved2 = 0;
  uint8_t marker = 0xF1;
  std::array<uint8_t, 6> Bytes() const { return {depth, height, width, reserved1, reserved2, marker}; }
  std::array<uint8_t, 3> FactoryResetBytes() const { return {depth, height, width}; }
};
// The size command for a firmware: 0x40 above 6.52, else 0x4A.
uint8_t ScreenSizeCommand(float firmware);
// The colour depth of a depth combo position (2, 3, 8, else 24) and back.
int DepthOfItem(int item);
int ItemOfDepth(int depth);

// A field an operator typed wrongly: a box names it and its allowed range; nothing was stored or
// sent. Returns false so that callers can return it.
bool RefuseField(TAppServices& services, const QString& field, const QString& text, int lowest, int highest);
// Reads a decimal field within lowest..highest; refuses it (the box) otherwise.
std::optional<int> CheckedField(TAppServices& services, const QString& field, const QString& text, int lowest,
                                int highest);

class THardwareCommands {
 public:
  THardwareCommands(TControlContext context, THardwareSections sections) : c_(context), s_(sections) {}

  // The schedule of the brightness section to the boards (in the removable-drive mode only into
  // the block); block bytes 7-19 follow after every press that got past the target.
  void SendBrightness(const TTargetChoice& choice, const TWalkControls& controls);
  void ReadLightSensor(const TTargetChoice& choice, const TWalkControls& controls);

  // The power times of the section and the off-day mask; PowerOffDays takes the mask, block bytes
  // 70-74 the schedule.
  void SendPowerTimes(const TTargetChoice& choice, uint8_t offDays, const TWalkControls& controls);

  enum class TTemperatureExchange { ReadTemperature, SetCorrection, ReadCorrection, SetAutoTemperature, ReadAutoTemperature };
  // The payload of an exchange from the temperature section (digits already checked).
  std::vector<uint8_t> TemperaturePayload(TTemperatureExchange exchange) const;
  void Temperature(const TTargetChoice& choice, TTemperatureExchange exchange, const TWalkControls& controls);

  // The board size window's Apply: after the schedule question (false: nothing changed), the
  // values go to the boards unless programOnly or the removable-drive mode, then into the program
  // (the host) and block bytes 0-2. Returns false when nothing was applied.
  bool ApplyBoardSize(const TTargetChoice& choice, const TBoardSizeSettings& values, bool programOnly,
                      const TWalkControls& controls);
  // The controller reset, or the factory reset with the size and depth of values; the program takes
  // a factory reset's values only once a board acknowledged it.
  void ResetBoards(const TTargetChoice& choice, bool factory, const TBoardSizeSettings& values,
                   const TWalkControls& controls);

 private:
  TStepResult BoardSizeStep(const TBoardContext& b, TScreenSizeParams& size,
                            const std::array<quint8, 6>& spec);
  // The version query and its follow-up; its exchange, whose firmware is what the board named.
  TExchangeResult VersionQuery(const TBoardContext& b, bool box, const TScreenSizeParams& size);
  void SizeFollowUp(const TBoardContext& b, const QString& okText, const QString& failText, const TExchangeResult& sent);
  // The depth and firmware checks on what the board said of itself in its own replies; the
  // refusal shows the model it named (none when it named none).
  bool VersionChecksPass(const TBoardContext& b, const TBoardVersionSaid& said, const QString& model, bool group);
  void StoreBoardSizeBytes(const TBoardSizeSettings& values);
  QString SizeText(const TScreenSizeParams& size, bool ok) const;
  QString Text(const char* key) const { return c_.services.UiText(key); }

  TControlContext c_;
  THardwareSections s_;
};
