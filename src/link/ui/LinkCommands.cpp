/*
 * Installs one command row that runs the port window, through runDialog when one is given, and
 * calls closed only after the window's scope has destroyed it.
 */
#include "link/ui/LinkCommands.h"

#include "appcore/CommandTable.h"

void InstallLinkCommands(TCommandTable& table, TLinkCommandContext context) {
  table.Install({"NPort", "MenuPort",
                 [c = std::move(context)] {
                   {
                     TFormComPort window(c.services, c.link, c.hooks ? c.hooks() : TFormComPortHooks{}, c.parent);
                     if (c.runDialog) c.runDialog(window);
                     else window.exec();
                   }
                   if (c.closed) c.closed();
                 },
                 {}});
}
