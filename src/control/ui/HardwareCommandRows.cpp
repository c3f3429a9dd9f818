/*
 * Gives the command table one row per hardware window. A row's action builds its window for that
 * run, hands it to RunRowWindow and then reports the row's name through closed. The rows share one
 * read-only context behind a shared pointer, which lives as long as an action that holds it.
 */
#include "control/ui/HardwareCommandRows.h"

#include <memory>

#include "appcore/CommandTable.h"
#include "control/ui/FormControl.h"
#include "control/ui/FormKELMLANSetting.h"
#include "control/ui/FormLEDSet.h"
#include "control/ui/FormMacSetting.h"
#include "control/ui/FormOnOffTime.h"
#include "control/ui/FormSignSeting.h"
#include "control/ui/FormTempSetup.h"

namespace {

using TContextPtr = std::shared_ptr<const THardwareCommandContext>;

// The window type must take the control context, the sections and a parent, in that order, as the
// three are passed alike for each row.
template <typename TWindow>
std::function<void()> WindowRow(const TContextPtr& c, const QString& row) {
  return [c, row] {
    TWindow window(c->control, c->sections, c->windows.DialogParent());
    RunRowWindow(c->windows, c->windowOpen, row, window);
    // The window object still exists during this call; it is destroyed when the action returns.
    if (c->closed) c->closed(row);
  };
}

}  // namespace

void InstallHardwareCommands(TCommandTable& table, THardwareCommandContext context) {
  // context is moved from here, so the rows below may read only c.
  const TContextPtr c = std::make_shared<const THardwareCommandContext>(std::move(context));
  const std::function<bool()> enabled = c->enabled;
  table.Install(std::vector<TCommandRow>{
      {"NControl", "MenuControl", WindowRow<TFormControl>(c, "NControl"), enabled},
      {"NPowerOnOff", "MenuPowerOnOff", WindowRow<TFormOnOffTime>(c, "NPowerOnOff"), enabled},
      {"NTempSetup", "MenuTempSeting", WindowRow<TFormTempSetup>(c, "NTempSetup"), enabled},
      {"NProgramSeting", "MenuProgramSeting", WindowRow<TFormSignSeting>(c, "NProgramSeting"), enabled},
      {"NLEDSet", "MenuLEDSetting", WindowRow<TFormLEDSet>(c, "NLEDSet"), enabled},
      // The total set-up window's MAC address and network settings buttons; no menu item runs them.
      {"BKELMMacSetting", "MenuMacAddress", WindowRow<TFormMacSetting>(c, "BKELMMacSetting"), enabled},
      {"BKELMLANSetting", "MenuLANSetting", WindowRow<TFormKELMLANSetting>(c, "BKELMLANSetting"), enabled},
  });
}
