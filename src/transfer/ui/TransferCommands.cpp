/*
 * Turns each transfer window class into a command row whose action builds the window, runs it
 * modally and reports its opening and closing through the context's callbacks, skipping the ones
 * left empty.
 */
#include "transfer/ui/TransferCommands.h"

#include "appcore/CommandTable.h"
#include "transfer/ui/FormFirmware.h"
#include "transfer/ui/FormFont.h"
#include "transfer/ui/FormKELMFileList.h"
#include "transfer/ui/FormKELMImage.h"

namespace {

template <typename TWindow>
TCommandRow WindowRow(const QString& name, const QString& captionKey, const TTransferCommandContext& c) {
  return {name, captionKey,
          [c, name] {
            if (!c.context) return;
            {
              TWindow window(c.context(), c.parent);
              if (c.opened) c.opened(name, &window);
              if (c.runDialog) c.runDialog(window);
              else window.exec();
              if (c.opened) c.opened(name, nullptr);
            }
            // Runs after the inner block has destroyed the window, whereas opened with nullptr
            // comes while it still exists. The row's action keeps its own copy of the context.
            if (c.closed) c.closed(name);
          },
          c.enabled};
}

}  // namespace

void InstallTransferCommands(TCommandTable& table, TTransferCommandContext context) {
  table.Install(std::vector<TCommandRow>{
      WindowRow<TFormKELMImage>("mmKELMImage", "MenuKELMImage", context),
      WindowRow<TFormFont>("mmFont", "MenuFontSend", context),
      WindowRow<TFormFirmware>("mmFirmwreUpdate", "MenuKELMDownload", context),
      WindowRow<TFormKELMFileList>("mmKELMFileList", "MenuKELMFileList", context),
  });
}
