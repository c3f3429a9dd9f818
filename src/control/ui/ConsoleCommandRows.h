#pragma once
// The rows of the message console (NProtocol in the menu, sbProtocolV5 on the tool bar): each runs
// the console modally over the main window's block; the owner learns the window while it is open
// and saves the block after it closed (closed).
#include <QString>
#include <functional>

#include "control/ControlContext.h"
#include "messages/DisplaySettings.h"

class QDialog;
class TCommandTable;

struct TConsoleCommandContext {
  TControlContext control;
  TProtocolSettings& protocol;
  std::function<bool()> enabled;                                        // empty: always
  std::function<void(const QString& row, QDialog* window)> windowOpen;  // the console, then null
  std::function<void(const QString& row)> closed;                       // after the console closed
};

void InstallConsoleCommands(TCommandTable& table, TConsoleCommandContext context);
