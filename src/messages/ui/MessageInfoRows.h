#pragma once
// The rows that open the measurement text window: NMeasure (then the measurement fields are
// saved), NFormSet and NGolfData (which save nothing afterwards). The owner learns the window
// while it is open.
#include <QString>
#include <functional>

#include "messages/ui/FormMessageInfo.h"

class QDialog;
class TCommandTable;

struct TMessageInfoCommandContext {
  std::function<TMessageInfoContext()> window;                        // the window's context, taken at each open
  std::function<int(QDialog&)> runDialog;                             // runs it modally
  std::function<QWidget*()> dialogParent;
  std::function<void(QDialog* window)> windowOpen;                    // the window, then null
  std::function<void()> saveMeasureTexts;                             // after NMeasure's window closed
};

void InstallMessageInfoCommands(TCommandTable& table, TMessageInfoCommandContext context);
