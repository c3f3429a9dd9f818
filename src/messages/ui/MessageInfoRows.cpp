/*
 * Installs three commands that open the same text window and differ only in whether the
 * measurement texts are saved afterwards.
 */
#include "messages/ui/MessageInfoRows.h"

#include <memory>

#include "appcore/CommandTable.h"

namespace {

using TContextPtr = std::shared_ptr<const TMessageInfoCommandContext>;

// The action holds the shared context by value, so the context outlives the install call; its
// window callback must be set, the others may be empty.
std::function<void()> MessageInfoRow(const TContextPtr& c, bool saveAfter) {
  return [c, saveAfter] {
    TFormMessageInfo window(c->window(), c->dialogParent ? c->dialogParent() : nullptr);
    if (c->windowOpen) c->windowOpen(&window);
    if (c->runDialog) c->runDialog(window);
    else window.exec();
    // Must come before the return, which destroys the local window.
    if (c->windowOpen) c->windowOpen(nullptr);
    if (saveAfter && c->saveMeasureTexts) c->saveMeasureTexts();
  };
}

}  // namespace

void InstallMessageInfoCommands(TCommandTable& table, TMessageInfoCommandContext context) {
  const TContextPtr c = std::make_shared<const TMessageInfoCommandContext>(std::move(context));
  table.Install(std::vector<TCommandRow>{
      {"NMeasure", "MenuMeasure", MessageInfoRow(c, true), {}},
      {"NFormSet", "MenuFormSet", MessageInfoRow(c, false), {}},
      {"NGolfData", "MenuServerData", MessageInfoRow(c, false), {}},
  });
}
