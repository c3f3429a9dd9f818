#include "control/ui/ConsoleCommandRows.h"

#include <memory>

#include "appcore/CommandTable.h"
#include "control/ConsoleControl.h"
#include "link/BoardLink.h"
#include "messages/ui/FormEntSet.h"
#include "messages/ui/FormProtocol.h"

namespace {

using TContextPtr = std::shared_ptr<const TConsoleCommandContext>;

std::function<void()> ConsoleRow(const TContextPtr& c, const QString& row) {
  return [c, row] {
    TControlContext control = c->control;
    TConsoleControl commands(control);
    TFormProtocol window(control.services, control.host.ConsoleSettings(), commands, &control.link.board,
                         c->protocol, control.host.DialogParent());
    window.SetPreviewMaker(c->makePreview);
    if (c->windowOpen) c->windowOpen(row, &window);
    control.host.RunDialog(window);
    if (c->windowOpen) c->windowOpen(row, nullptr);
    if (c->closed) c->closed(row);
  };
}

std::function<void()> EntRow(const TContextPtr& c) {
  return [c] {
    TControlContext control = c->control;
    TConsoleControl commands(control);
    TFormEntSet window(control.services, control.host.ConsoleSettings(), commands, c->entInfo,
                       control.host.DialogParent());
    window.SetPreviewMaker(c->makePreview);
    if (c->windowOpen) c->windowOpen("NEnt", &window);
    control.host.RunDialog(window);
    if (c->windowOpen) c->windowOpen("NEnt", nullptr);
    if (c->closed) c->closed("NEnt");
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
