#include "movie/FormConverter.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace movie {

TFormConverter::TFormConverter(QWidget* owner, bool& cancelRequested)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), cancelRequested_(cancelRequested) {
  setObjectName("FormConverter");
  setFixedSize(360, 130);
  LabelName = new QLabel(this);
  LabelName->setGeometry(16, 12, 328, 20);
  LabelTotPercent = new QLabel("0%", this);
  LabelTotPercent->setGeometry(16, 36, 328, 20);
  LabelTotPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(16, 58, 328, 20);
  ProgressBar->setRange(0, 100);
  ProgressBar->setTextVisible(false);
  BCancel = new QPushButton(this);
  BCancel->setGeometry(139, 88, 82, 29);
  connect(BCancel, &QPushButton::clicked, this, &TFormConverter::BCancelClick);
}

void TFormConverter::ApplyTexts(const QString& caption, const QString& cancelCaption) {
  setWindowTitle(caption);
  BCancel->setText(cancelCaption);
}

void TFormConverter::ShowProgress(int percent) {
  emit ProgressReported(percent);
  // Many frames share one percentage, and a fast writer moves on quicker than the eye: the window
  // is painted when the number has moved on and some time has passed, and always at 0 and 100.
  if (isVisible() && percent != 0 && percent != 100 && (percent == ProgressBar->value() || shown_.elapsed() < 40)) return;
  shown_.start();
  LabelTotPercent->setText(QString::number(percent) + "%");
  ProgressBar->setValue(percent);
  show();
  raise();
  repaint();
}

void TFormConverter::BCancelClick() { cancelRequested_ = true; }

}  // namespace movie
