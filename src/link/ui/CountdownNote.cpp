/*
 * Builds a small modeless dialog with a red message line and a Cancel button, and a factory that
 * returns it already on screen as a TCountdownNote. SetText replaces the message while the note is
 * up, and a click on Cancel hides the note and then runs the callback given at construction.
 */
#include "link/ui/CountdownNote.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppServices.h"

TFormCountdownNote::TFormCountdownNote(TAppServices& services, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), onCancel_(std::move(onCancel)) {
  setWindowTitle(services.UiText("MessageCaption"));
  setModal(false);
  laMessage = new QLabel(this);
  laMessage->setAlignment(Qt::AlignCenter);
  laMessage->setStyleSheet("color: red;");
  laMessage->setFixedSize(408, 70);
  btnCancel = new QPushButton(services.UiText("MessageButton03"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addSpacing(18);
  layout->addWidget(laMessage);
  layout->addSpacing(12);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  setFixedWidth(408);
  connect(btnCancel, &QPushButton::clicked, this, &TFormCountdownNote::btnCancelClick);
}

void TFormCountdownNote::SetText(const QString& text) { laMessage->setText(text); }

void TFormCountdownNote::btnCancelClick() {
  hide();
  // Last on purpose: nothing touches the note after the callback. An empty std::function would
  // throw when called, hence the test.
  if (onCancel_) onCancel_();
}

TCountdownNoteFactory DefaultCountdownNoteFactory(TAppServices& services) {
  // The lambda keeps a reference to services, so services must outlive the factory.
  return [&services](std::function<void()> onCancel) -> std::unique_ptr<TCountdownNote> {
    auto note = std::make_unique<TFormCountdownNote>(services, std::move(onCancel));
    note->show();
    note->raise();
    return note;
  };
}
