#pragma once
// The one-shot commands of the main window's online menu and of the console's commands page:
// power on and off, setting the board clock from the PC clock (also the daily job), reading the
// board clock, the reset, the message storage control and the two signal outputs. Each goes to
// the single board of the link settings or, in sign-list mode, to the sign or group chosen in the
// caller's target combo, through the per-board command loop; every outcome is a log line.
#include <QDateTime>
#include <QStringList>
#include <array>
#include <functional>

#include "control/CommandRun.h"

// SetClock's 7 bytes, BCD: year within the century, month, day, weekday (1 Monday .. 7 Sunday),
// hour, minute, second of one instant. Every clock command builds its record here (the online
// menu, the set-up window and the automatic transfer's clock step).
std::array<uint8_t, 7> ClockPayload(const QDateTime& time);

// How the set-up window's direct commands differ from the online menu's: its target combo's
// first group entry reaches every sign, and a power command whose board announced a second reply
// waits for it and logs it.
struct TOnlineCommandVariant {
  bool firstEntryEverySign = false;
  bool powerFollowUp = false;
};

class TOnlineCommands {
 public:
  explicit TOnlineCommands(TControlContext context, TOnlineCommandVariant variant = {})
      : c_(context), variant_(variant) {}

  void PowerOn(const TTargetChoice& choice, const TWalkControls& controls = {}) { Power(true, choice, controls); }
  void PowerOff(const TTargetChoice& choice, const TWalkControls& controls = {}) { Power(false, choice, controls); }
  // The payload is taken from now before anything else, so every board of a walk gets the same
  // clock however long the walk takes.
  void SetClock(const TTargetChoice& choice, const QDateTime& now, const TWalkControls& controls = {});
  void ReadClock(const TTargetChoice& choice, const TWalkControls& controls = {});
  // The reset opens every sign's link in a group walk (members only get the reset) and ends the
  // board screen view and the preview afterwards.
  void Reset(const TTargetChoice& choice);
  // RAM messages into ROM (true) or cleared (false).
  void MemoryControl(const TTargetChoice& choice, bool ramToRom, const TWalkControls& controls);
  // The controls go off before the target is resolved; every conversion failure ends the command
  // with the Message33 box.
  void SetOutputs(const TTargetChoice& choice, const std::array<uint8_t, 4>& payload, const TWalkControls& controls);

 private:
  void Power(bool on, const TTargetChoice& choice, const TWalkControls& controls);
  QString Text(const char* key) const { return c_.services.UiText(key); }

  // The job every command starts from: the choice and the variant's reach of the first group entry.
  TBoardJob BaseJob(const TTargetChoice& choice, const TWalkControls& controls) const;

  TControlContext c_;
  TOnlineCommandVariant variant_;
};
