#pragma once
// The transfers' rows of the command table: the background list window (mmKELMImage), the font
// window (mmFont), the firmware window (mmFirmwreUpdate) and the controller's file list
// (mmKELMFileList). Each window is made when its command runs, on the context of that moment.
#include <QDialog>
#include <functional>

#include "transfer/TransferContext.h"

class TCommandTable;

struct TTransferCommandContext {
  std::function<TTransferContext()> context;  // the transfers' context when a window opens
  QWidget* parent;                            // the owner of the windows
  std::function<int(QDialog&)> runDialog;     // runs a window modally (tests answer at once)
  // While a window is open it is known by the main window (nullptr again when it closed); the
  // row's name tells which.
  std::function<void(const QString& name, QDialog* window)> opened;
  std::function<void(const QString& name)> closed;  // after a window has closed
  std::function<bool()> enabled;                    // when the windows may open (empty: always)
};

void InstallTransferCommands(TCommandTable& table, TTransferCommandContext context);
