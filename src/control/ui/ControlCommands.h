#pragma once
// The controller commands' rows of the command table: the online menu's power, clock and read
// items, BReset, the other-settings window (NEtcSeting) and the information window (NAbout, and
// the help button NHelp that opens it at once).
#include <QString>
#include <functional>

#include "control/ControlContext.h"
#include "control/ui/ControlWindowHost.h"
#include "registry/BoardCommandLoop.h"

class QDialog;
class TCommandTable;
class TOnlineCommands;

struct TControlCommandContext {
  TControlContext control;                                   // what the windows work with
  TControlWindowHost& windows;                               // runs them
  TOnlineCommands& commands;                                 // the per-board commands of the rows
  std::function<TTargetChoice()> choice;                     // the main window's sign choice, when a row runs
  std::function<TWalkControls(const QString& row)> controls;  // the row's own controls, off during its walk
  std::function<bool()> enabled;                             // empty: always; no: the rows are off
  TWindowOpenHook windowOpen;  // the row's window, then null
  std::function<void()> etcSettingClosed;                    // after the other-settings window (saves)
};

void InstallControlCommands(TCommandTable& table, TControlCommandContext context);
