#pragma once
// The hardware windows' rows of the command table: brightness (NControl), power times
// (NPowerOnOff), temperature (NTempSetup), board size (NProgramSeting), LED module type
// (NLEDSet), and the total set-up window's MAC address (BKELMMacSetting) and network settings
// (BKELMLANSetting). Each runs its window modally; the owner learns the window while it is open,
// and the rows that save the settings afterwards say so through closed.
#include <QString>
#include <functional>

#include "control/ControlContext.h"
#include "control/ui/ControlWindowHost.h"

class QDialog;
class TCommandTable;

struct THardwareCommandContext {
  TControlContext control;
  TControlWindowHost& windows;  // runs the windows
  THardwareSections sections;
  std::function<bool()> enabled;                                        // empty: always
  TWindowOpenHook windowOpen;  // the row's window, then null
  std::function<void(const QString& row)> closed;                       // after the row's window closed
};

void InstallHardwareCommands(TCommandTable& table, THardwareCommandContext context);
