#pragma once
// A spinner beside a number box: two small arrow buttons over a position kept within its range.
// The box shows the position in its own format; the spinner only holds and steps the number.
#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT
 public:
  TUpDown(int minimum, int maximum, QWidget* parent = nullptr);

  int Position() const { return position_; }
  // Clamps to the range; returns the position taken.
  int SetPosition(int position);
  void SetMinimum(int minimum);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

  QToolButton* up = nullptr;
  QToolButton* down = nullptr;

 signals:
  void Clicked();  // an arrow moved the position

 private:
  void Step(int delta);
  int minimum_;
  int maximum_;
  int position_;
};
