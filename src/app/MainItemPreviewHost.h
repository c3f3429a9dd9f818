#pragma once
// What the item preview asks of the main window: the status bar's panel 1 and the sign the target
// stands for (the rows' records it reads from the schedule).
#include <QLabel>

#include "app/FormMain.h"

class TMainItemPreviewHost : public preview::TItemPreviewHost {
 public:
  explicit TMainItemPreviewHost(TFormMain& form) : form_(form) {}
  void SetStatusText(const QString& text) override { form_.StatusPanels[1]->setText(text); }
  int SelectedSignIndex() const override { return form_.SelectedSignIndex(); }

 private:
  TFormMain& form_;
};
