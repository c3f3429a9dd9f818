#pragma once
// The controller commands' host with their windows' modal runs: the main window derives from it
// (the windows belong to DialogParent); tests' hosts do too and answer the windows in RunDialog
// without showing them.
#include <QDialog>
#include <functional>

#include "control/ControlContext.h"

class TControlWindowHost : public TControlHost {
 public:
  // Runs a modal window and returns its result.
  virtual int RunDialog(QDialog& dialog) { return dialog.exec(); }
  virtual QWidget* DialogParent() { return nullptr; }
};

// What the owner of a command row hears of the row's window: the window while it is open, then null.
using TWindowOpenHook = std::function<void(const QString& row, QDialog* window)>;

// Runs a row's window modally through windows, hook told around it; the window's result.
inline int RunRowWindow(TControlWindowHost& windows, const TWindowOpenHook& hook, const QString& row, QDialog& window) {
  if (hook) hook(row, &window);
  const int result = windows.RunDialog(window);
  if (hook) hook(row, nullptr);
  return result;
}
