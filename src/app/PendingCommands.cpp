// The rows of the commands whose areas are not part of this build yet. Each says so in the event
// log, naming the window it will open (or, for a command without a window, its caption). An area
// that lands installs its own rows under the same names from its folder (TFormMain::
// InstallCommands installs them after these, so they take the placeholders' places) and deletes
// its lines here. A window reached from two controls (NFormSet and NGolfData, ...) has a row for
// each: replace both.
#include <QPushButton>

#include "app/FormMain.h"
#include "appcore/CommandTable.h"

namespace {

// A window still to come: the row's name, the window's class and its caption key. The step after
// the window closes is named beside it.
struct TPendingWindow {
  const char* name;
  const char* windowClass;
  const char* captionKey;
};
const TPendingWindow kPendingWindows[] = {
};

}  // namespace

void TFormMain::InstallPendingCommands() {
  TCommandTable& table = bench_.Commands;
  for (const TPendingWindow& w : kPendingWindows) {
    const QString windowClass = QString::fromLatin1(w.windowClass), key = QString::fromLatin1(w.captionKey);
    table.Install({w.name, key, [this, windowClass, key] { ReportMissingWindow(windowClass, key); }, {}});
  }
}
