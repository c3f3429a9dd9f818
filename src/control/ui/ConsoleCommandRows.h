#pragma once
// The rows of the message consoles: the later-generation console (NProtocol in the menu,
// sbProtocolV5 on the tool bar) over the main window's ProtocolInfo block, and the generation-3
// console (NEnt) over its EntInfo block. Each runs its window modally; the owner learns the window
// while it is open and saves the block after it closed (closed).
#include <QString>
#include <functional>

#include "control/ControlContext.h"
#include "control/ui/ControlWindowHost.h"
#include "messages/DisplaySettings.h"
#include "messages/ui/ConsolePreview.h"

class QDialog;
class TCommandTable;

struct TConsoleCommandContext {
  TControlContext control;
  TControlWindowHost& windows;  // runs the consoles
  TProtocolSettings& protocol;
  TEntInfoSettings& entInfo;
  TConsoleValues values;  // what the message console changes, in its homes
  std::function<bool()> enabled;                                        // empty: always
  TWindowOpenHook windowOpen;  // the console, then null
  std::function<void(const QString& row)> closed;                       // after the console closed
  TConsolePreviewMaker makePreview;  // the consoles' preview windows; empty: no preview
};

void InstallConsoleCommands(TCommandTable& table, TConsoleCommandContext context);
