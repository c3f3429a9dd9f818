#pragma once
// The note shown while a TCP connection takes long: "Connecting Network. Please wait ..." with the
// seconds left and a Cancel button. Shown without blocking; the connection wait updates it.
#include <QDialog>
#include <functional>
#include <memory>

#include "link/CountdownNoteFactory.h"

class QLabel;
class QPushButton;
class TAppServices;

class TFormCountdownNote : public QDialog, public TCountdownNote {
  Q_OBJECT
 public:
  TFormCountdownNote(TAppServices& services, std::function<void()> onCancel, QWidget* parent = nullptr);
  void SetText(const QString& text) override;
  QLabel* laMessage = nullptr;
  QPushButton* btnCancel = nullptr;

 public slots:
  void btnCancelClick();

 private:
  std::function<void()> onCancel_;
};

TCountdownNoteFactory DefaultCountdownNoteFactory(TAppServices& services);
