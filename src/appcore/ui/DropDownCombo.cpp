/*
 * Runs the refill callback, if one is set, before the list opens.
 */
#include "appcore/ui/DropDownCombo.h"

void TDropDownCombo::showPopup() {
  if (dropDown) dropDown();
  QComboBox::showPopup();
}
