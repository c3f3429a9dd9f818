#include "appcore/ui/DropDownCombo.h"

void TDropDownCombo::showPopup() {
  const QString typed = currentText();
  if (dropDown) dropDown();
  if (keepsTypedText) setEditText(typed);
  QComboBox::showPopup();
}
