/*
 * Adds the message consoles' rows to the command table. The rows share one constant context, kept
 * alive by the pointer each action holds; its host and settings blocks are references, so they
 * must outlive the table's rows. Running a row builds the command object and the window on the
 * stack, and RunConsole shows the window and reports its closing.
 */
#include "control/ui/ConsoleCommandRows.h"

#include <memory>

#include "appcore/CommandTable.h"
#include "control/ConsoleControl.h"
#include "link/BoardLink.h"
#include "messages/ui/FormEntSet.h"
#include "messages/ui/FormProtocol.h"

namespace {

using TContextPtr = std::shared_ptr<const TConsoleCommandContext>;

// A console runs modally; the owner learns it while it is open and hears when it closed.
void RunConsole(const TConsoleCommandContext& c, const QString& row, QDialog& window) {
  RunRowWindow(c.windows, c.windowOpen, row, window);
  // By now the hook has been told null, but the window still exists: it is a local of the row's
  // action.
  if (c.closed) c.closed(row);
}

std::function<void()> ConsoleRow(const TContextPtr& c, const QString& row) {
  return [c, row] {
    // Declared before commands and window, so it is destroyed after both. The row name tells the
    // two rows of this console apart for the hook and closed.
    TControlContext control = c->control;
    TConsoleControl commands(control);
    TFormProtocol window(control.services, c->values, commands, control.target, &control.link.board, c->protocol,
                         c->windows.DialogParent());
    window.SetPreviewMaker(c->makePreview);
    RunConsole(*c, row, window);
  };
}

std::function<void()> EntRow(const TContextPtr& c) {
  return [c] {
    TControlContext control = c->control;
    TConsoleControl commands(control);
    TFormEntSet window(control.services, commands, control.target, c->entInfo, c->windows.DialogParent());
    window.SetPreviewMaker(c->makePreview);
    RunConsole(*c, "NEnt", window);
  };
}

}  // namespace

void InstallConsoleCommands(TCommandTable& table, TConsoleCommandContext context) {
  const TContextPtr c = std::make_shared<const TConsoleCommandContext>(std::move(context));
  table.Install(std::vector<TCommandRow>{
      {"NProtocol", "MenuProtocol", ConsoleRow(c, "NProtocol"), c->enabled},
      {"sbProtocolV5", "MenuProtocol", ConsoleRow(c, "sbProtocolV5"), c->enabled},
      {"NEnt", "MenuEnt", EntRow(c), c->enabled},
  });
}
