#include "control/ConsoleControl.h"

void TConsoleControl::PowerOn(const TTargetChoice& target, const TWalkControls& controls) {
  online_.PowerOn(target, controls);
}

void TConsoleControl::PowerOff(const TTargetChoice& target, const TWalkControls& controls) {
  online_.PowerOff(target, controls);
}

void TConsoleControl::SetClock(const TTargetChoice& target, const TWalkControls& controls) {
  online_.SetClock(target, now(), controls);
}

void TConsoleControl::ReadClock(const TTargetChoice& target, const TWalkControls& controls) {
  online_.ReadClock(target, controls);
}

void TConsoleControl::MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) {
  online_.MemoryControl(target, ramToRom, controls);
}

void TConsoleControl::SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                                 const TWalkControls& controls) {
  online_.SetOutputs(target, payload, controls);
}

void TConsoleControl::OpenBoardSize(QWidget* owner, TConsoleSettings& settings) {
  c_.host.OpenBoardSizeWindow(owner);
  const TConsoleSettings now = c_.host.ConsoleSettings();
  settings.ModuleWidth = now.ModuleWidth;
  settings.ModuleHeight = now.ModuleHeight;
  settings.SmlBoardWidth = now.SmlBoardWidth;
  settings.SmlBoardHeight = now.SmlBoardHeight;
  settings.PreviewZoom = now.PreviewZoom;
}
