/*
 * Holds a number within a range and steps it by one through two stacked arrow buttons, clamping
 * each step with SetPosition.
 */
#include "registry/ui/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum) {
  up = new QToolButton(this);
  down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setFixedSize(18, 11);
  down->setFixedSize(18, 11);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(up);
  column->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

int TUpDown::SetPosition(int position) {
  position_ = qBound(minimum_, position, maximum_);
  return position_;
}

// A position below the new minimum is raised to it, without a Clicked signal.
void TUpDown::SetMinimum(int minimum) {
  minimum_ = minimum;
  SetPosition(position_);
}

// Clicked also goes out at the end of the range, where the clamp leaves the position unchanged.
void TUpDown::Step(int delta) {
  SetPosition(position_ + delta);
  emit Clicked();
}
