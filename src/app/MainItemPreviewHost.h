#pragma once
// What the item preview asks of the main window: the grid's cells, the status bar's panel 1 and
// the sign the target stands for.
#include <QLabel>

#include "app/FormMain.h"
#include "app/StringGrid.h"

class TMainItemPreviewHost : public preview::TItemPreviewHost {
 public:
  explicit TMainItemPreviewHost(TFormMain& form) : form_(form) {}
  QString GridCell(int column, int row) const override { return form_.StringGrid->Cells(column, row); }
  void SetStatusText(const QString& text) override { form_.StatusPanels[1]->setText(text); }
  int SelectedSignIndex() const override { return form_.SelectedSignIndex(); }

 private:
  TFormMain& form_;
};
