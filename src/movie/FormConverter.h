#pragma once
// The progress window of the movie file writer: the file's name, the percentage done and a
// Cancel button that asks the writer to stop before its next frame.
#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace movie {

class TFormConverter : public QDialog {
  Q_OBJECT
 public:
  // cancelRequested: the converter window's flag that the writer tests.
  TFormConverter(QWidget* owner, bool& cancelRequested);

  void ApplyTexts(const QString& caption, const QString& cancelCaption);
  void ShowProgress(int percent);

  QLabel* LabelName = nullptr;
  QLabel* LabelTotPercent = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* BCancel = nullptr;

 public slots:
  void BCancelClick();

 signals:
  // Every percentage the writer reports, painted or not (Cancel may follow any of them).
  void ProgressReported(int percent);

 private:
  bool& cancelRequested_;
  QElapsedTimer shown_;
};

}  // namespace movie
