#pragma once
// The link's rows of the command table: NPort, the link settings window of the single board.
#include <QDialog>
#include <functional>

#include "link/ui/FormComPort.h"

class TAppServices;
class TBoardLink;
class TCommandTable;

struct TLinkCommandContext {
  TAppServices& services;
  TBoardLink& link;
  QWidget* parent;                                 // the owner of the window
  std::function<TFormComPortHooks()> hooks;        // what the window needs of the main window, when it opens
  std::function<int(QDialog&)> runDialog;          // runs it modally (tests answer at once)
  std::function<void()> closed;                    // after it has closed
};

void InstallLinkCommands(TCommandTable& table, TLinkCommandContext context);
