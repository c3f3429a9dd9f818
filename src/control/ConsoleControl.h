#pragma once
// The console's commands page served by the controller commands: its power, clock and storage
// buttons run the online commands with the console's own target combo, its set-up buttons open
// the main window's windows.
#include <QDateTime>
#include <functional>

#include "control/OnlineCommands.h"
#include "messages/ui/ConsoleCommands.h"

class TConsoleControl : public TConsoleCommands {
 public:
  explicit TConsoleControl(TControlContext context) : c_(context), online_(context) {}

  void PowerOn(const TTargetChoice& target, const TWalkControls& controls) override;
  void PowerOff(const TTargetChoice& target, const TWalkControls& controls) override;
  void SetClock(const TTargetChoice& target, const TWalkControls& controls) override;
  void ReadClock(const TTargetChoice& target, const TWalkControls& controls) override;
  void MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) override;
  void SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                  const TWalkControls& controls) override;
  void OpenLinkSetup(QWidget* owner) override { c_.host.OpenLinkSetup(owner); }
  void OpenBoardSize(QWidget* owner, TConsoleSettings& settings) override;
  QStringList SignComboEntries() const override { return c_.host.SignComboEntries(); }
  int SignComboIndex() const override { return c_.host.SignComboIndex(); }

  // The PC clock the clock command takes (tests give their own).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

 private:
  TControlContext c_;
  TOnlineCommands online_;
};
