/*
 * Lists the signal output choices and turns a chosen index into a value byte and a mode byte; both
 * read one table, so list and bytes stay in step.
 */
#include "messages/ConsoleCommands.h"

namespace {

// The durations of items 3 to 30, in steps of 100 ms.
constexpr int kOutputDurations[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  12,  14,  16,  18,
                                    20, 25, 30, 40, 50, 75, 100, 120, 140, 160, 180, 200, 220, 230};
constexpr uint8_t kNoChange = 0xF1, kOn = 0xF0, kOffOrTimed = 0x00;

}  // namespace

QStringList SignalOutputItems() {
  QStringList items = {"None", "On", "Off"};
  for (int d : kOutputDurations) items << QString::number(d);
  return items;
}

std::array<uint8_t, 2> SignalOutputBytes(int comboIndex) {
  if (comboIndex < 0) return {1, kOffOrTimed};  // a typed text: one step
  if (comboIndex == 0) return {0, kNoChange};
  if (comboIndex == 1) return {0, kOn};
  if (comboIndex == 2) return {0, kOffOrTimed};
  // Index 3 is the first duration: index 13 gives at = 10, value 12, so 1.2 s. An index past 30
  // gives 0, the same bytes as "Off".
  const size_t at = static_cast<size_t>(comboIndex - 3);
  return {static_cast<uint8_t>(at < std::size(kOutputDurations) ? kOutputDurations[at] : 0), kOffOrTimed};
}

std::array<uint8_t, 4> SignalOutputsPayload(int output1Index, int output2Index) {
  const auto a = SignalOutputBytes(output1Index), b = SignalOutputBytes(output2Index);
  return {a[0], a[1], b[0], b[1]};
}
