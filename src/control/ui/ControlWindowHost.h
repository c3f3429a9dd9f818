#pragma once
// The controller commands' host with their windows' modal runs: the main window derives from it
// (the windows belong to DialogParent); tests' hosts do too and answer the windows in RunDialog
// without showing them.
#include <QDialog>

#include "control/ControlContext.h"

class TControlWindowHost : public TControlHost {
 public:
  // Runs a modal window and returns its result.
  virtual int RunDialog(QDialog& dialog) { return dialog.exec(); }
  virtual QWidget* DialogParent() { return nullptr; }
};
