/*
 * Opens the information text format window from two table rows that share one context and act
 * alike.
 */
#include "control/ui/InfoCommandRows.h"

#include <memory>

#include "appcore/CommandTable.h"

namespace {

using TContextPtr = std::shared_ptr<const TInfoCommandContext>;

std::function<void()> InfoRow(const TContextPtr& c) {
  return [c] {
    // window is called without a test, so it must be set; the other callbacks used here may be
    // empty.
    TFormTimeSet window(c->window(), c->parent ? c->parent() : nullptr);
    if (c->windowOpen) c->windowOpen(&window);
    if (c->runDialog) c->runDialog(window);
    else window.exec();
    // The owner drops its pointer while the window still exists, and before closed runs.
    if (c->windowOpen) c->windowOpen(nullptr);
    if (c->closed) c->closed();
  };
}

}  // namespace

void InstallInfoCommands(TCommandTable& table, TInfoCommandContext context) {
  const TContextPtr c = std::make_shared<const TInfoCommandContext>(std::move(context));
  table.Install(std::vector<TCommandRow>{
      {"NBoardTime", "MenuBoardTime", InfoRow(c), c->enabled},
      {"BtnInfor", "MenuBoardTime", InfoRow(c), c->enabled},
  });
}
