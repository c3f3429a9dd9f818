#pragma once
// What the transfer windows share: the target combo of sign-list mode, and the lock that
// disables a window's controls (not the window: its progress window and message boxes must take
// clicks) while a transfer runs.
#include "transfer/TransferContext.h"

class QComboBox;
class QDialog;
class QLabel;
class QWidget;

// Shows label and combo in sign-list mode only, fills the combo with the groups and signs, and
// selects what the main window's sign combo holds.
void FillTargetCombo(const TTransferContext& context, QLabel* label, QComboBox* combo);
// body disabled while the transfer runs; the window comes to the front at its end.
TWindowLock BodyLock(QDialog* window, QWidget* body);
