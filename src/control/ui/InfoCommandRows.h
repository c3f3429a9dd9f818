#pragma once
// The rows of the information text format window: the menu item NBoardTime and the button
// BtnInfor run it modally. The owner learns the window while it is open (the F2 key reaches its
// analog clock page) and saves the information settings after it closed (closed).
#include <QString>
#include <functional>

#include "control/ui/FormTimeSet.h"

class QDialog;
class TCommandTable;

struct TInfoCommandContext {
  std::function<TInfoWindowContext()> window;  // made each time the window opens
  std::function<QWidget*()> parent;
  std::function<int(QDialog&)> runDialog;
  std::function<bool()> enabled;                      // empty: always
  std::function<void(QDialog* window)> windowOpen;    // the window, then null
  std::function<void()> closed;                       // after the window closed
};

void InstallInfoCommands(TCommandTable& table, TInfoCommandContext context);
