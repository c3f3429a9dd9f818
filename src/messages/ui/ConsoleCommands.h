#pragma once
// What the console's commands page asks of the rest of the program: the controller commands (the
// controller commands area implements them), the link set-up and board size windows, and the main
// window's sign combo that the page's target combo copies. Every member has a harmless default.
#include <QStringList>
#include <array>
#include <cstdint>

#include "registry/BoardCommandLoop.h"

class QWidget;

// The signal output combos' 31 items: "None", "On", "Off", then durations in steps of 100 ms.
QStringList SignalOutputItems();
// The value and mode bytes of one output from its combo's selected index (-1: a typed text).
std::array<uint8_t, 2> SignalOutputBytes(int comboIndex);
// SetOutputs' 4 bytes from the two combos.
std::array<uint8_t, 4> SignalOutputsPayload(int output1Index, int output2Index);

// What the console reads of the settings when it opens.
struct TConsoleSettings {
  int MultiComm = 0;        // 1 sign-list mode, 2 divided screen
  bool SaveControl = false;  // EntInfo: the storage control group is shown
  int ModuleWidth = 6, ModuleHeight = 2;
  int SmlBoardWidth = 0, SmlBoardHeight = 0;
  int PreviewZoom = 1;
};

class TConsoleCommands {
 public:
  virtual ~TConsoleCommands() = default;
  virtual void PowerOn(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void PowerOff(const TTargetChoice& target, const TWalkControls& controls) {}
  // The PC clock is taken when the call is made.
  virtual void SetClock(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void ReadClock(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) {}
  virtual void SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                          const TWalkControls& controls) {}
  // The sign list (sign-list mode) or the link settings window, modal over owner.
  virtual void OpenLinkSetup(QWidget* owner) {}
  // The board size and colour depth window, modal over owner; settings takes the board size it
  // leaves.
  virtual void OpenBoardSize(QWidget* owner, TConsoleSettings& settings) {}
  // The main window's sign combo: its entries and selected index.
  virtual QStringList SignComboEntries() const { return {}; }
  virtual int SignComboIndex() const { return -1; }
};
