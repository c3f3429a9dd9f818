/*
 * Connects the command table's controller rows to the per-board commands and to two modal windows.
 * The actions share one constant context through a shared pointer; the host and the command object
 * in it are references and must outlive the rows. Sign choice and controls are fetched when a row
 * runs, not when it is installed, so each run works with the current selection.
 */
#include "control/ui/ControlCommands.h"

#include <QDateTime>
#include <memory>

#include "appcore/CommandTable.h"
#include "control/OnlineCommands.h"
#include "control/ui/FormAbout.h"
#include "control/ui/FormEtcSetting.h"

namespace {

using TContextPtr = std::shared_ptr<const TControlCommandContext>;

TWalkControls ControlsOf(const TControlCommandContext& c, const QString& row) {
  // Without a callback the controls are empty, and the command runs with nothing to switch off or
  // on.
  return c.controls ? c.controls(row) : TWalkControls{};
}

// Without a callback the command gets a default-constructed choice.
TTargetChoice ChoiceOf(const TControlCommandContext& c) { return c.choice ? c.choice() : TTargetChoice{}; }

// A window of the rows, run modally through the host; the owner learns it while it is open.
template <typename TWindow>
void RunWindow(const TControlCommandContext& c, const QString& row) {
  // The window lives only for this call, so a pointer the owner got through the hook must be
  // dropped when the hook reports null.
  TWindow window(c.control, c.windows.DialogParent());
  RunRowWindow(c.windows, c.windowOpen, row, window);
}

}  // namespace

void InstallControlCommands(TCommandTable& table, TControlCommandContext context) {
  const TContextPtr c = std::make_shared<const TControlCommandContext>(std::move(context));
  const std::function<bool()> enabled = c->enabled;
  table.Install(std::vector<TCommandRow>{
      {"mmPowerOn", "BtnPowerLEDOn", [c] { c->commands.PowerOn(ChoiceOf(*c), ControlsOf(*c, "mmPowerOn")); }, enabled},
      {"mmPowerOff", "BtnPowerLEDOff", [c] { c->commands.PowerOff(ChoiceOf(*c), ControlsOf(*c, "mmPowerOff")); },
       enabled},
      // The payload is the clock of the moment the command runs.
      {"mmTimeSync", "BtnSyncLED",
       [c] { c->commands.SetClock(ChoiceOf(*c), QDateTime::currentDateTime(), ControlsOf(*c, "mmTimeSync")); },
       enabled},
      {"mmKELMTimeRead", "FormKELMSetupButton2",
       [c] { c->commands.ReadClock(ChoiceOf(*c), ControlsOf(*c, "mmKELMTimeRead")); }, enabled},
      // BReset keeps the caption it was designed with.
      {"BReset", "", [c] { c->commands.Reset(ChoiceOf(*c)); }, enabled},
      {"NEtcSeting", "MenuEtcSeting",
       [c] {
         // RunWindow returns after the window is closed and destroyed. The callback then runs
         // however the window was closed, since the dialog result is not looked at.
         RunWindow<TFormEtcSetting>(*c, "NEtcSeting");
         if (c->etcSettingClosed) c->etcSettingClosed();
       },
       enabled},
      {"NAbout", "MenuAbout", [c] { RunWindow<TFormAbout>(*c, "NAbout"); }, enabled},
      {"NHelp", "MenuAbout", [c] { RunWindow<TFormAbout>(*c, "NHelp"); }, enabled},
  });
}
