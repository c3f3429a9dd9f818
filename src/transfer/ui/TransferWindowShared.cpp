/*
 * Prepares the target choice and the control lock for the transfer windows.
 */
#include "transfer/ui/TransferWindowShared.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include "link/BoardLink.h"

void FillTargetCombo(const TTransferContext& context, QLabel* label, QComboBox* combo) {
  const bool signList = context.link().settings.MultiComm == 1;
  label->setVisible(signList);
  combo->setVisible(signList);
  combo->clear();
  if (signList) combo->addItems(CommandTargetEntries(context.upload.signs));
  // Must follow addItems, which selects the first entry itself. Outside sign-list mode the combo
  // is empty and its index stays -1.
  combo->setCurrentIndex(context.upload.target.Index());
}

TWindowLock BodyLock(QDialog* window, QWidget* body) {
  // Both functions keep plain pointers, so the window must outlive the lock.
  return {[body] { body->setEnabled(false); }, [window, body] {
            body->setEnabled(true);
            window->raise();
          }};
}
