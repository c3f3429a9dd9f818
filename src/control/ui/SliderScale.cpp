/*
 * Draws a row of numbers lined up with a slider's handle positions. The constructor makes one
 * label per step; PlaceNumbers then asks the slider's style where the handle would stand at each
 * value and centres the label there. Placing runs again when either the scale or the slider moves
 * or changes size.
 */
#include "control/ui/SliderScale.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// step must be above 0, or the loop would not end. The range is read once, here. A range of 0 to
// 100 with step 25 gives 0, 25, 50, 75 and 100; with step 30 the last number is 90.
TSliderScale::TSliderScale(QSlider& slider, int step, QWidget* parent) : QWidget(parent), slider_(slider) {
  slider_.setTickPosition(QSlider::TicksBelow);
  slider_.setTickInterval(step);
  int height = 0;
  for (int value = slider_.minimum(); value <= slider_.maximum(); value += step) {
    auto* number = new QLabel(QString::number(value), this);
    number->adjustSize();
    height = std::max(height, number->height());
    numbers_.push_back({value, number});
  }
  setFixedHeight(height);
  slider_.installEventFilter(this);  // the numbers follow the slider's place and size
}

bool TSliderScale::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &slider_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                              event->type() == QEvent::StyleChange))
    PlaceNumbers();
  // The event is passed on, so the slider still handles it.
  return QWidget::eventFilter(watched, event);
}

void TSliderScale::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceNumbers();
}

void TSliderScale::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  PlaceNumbers();
}

// Works on a style option of its own, so the slider's real value does not change. Only the x
// coordinate is returned, which suits a horizontal slider.
int TSliderScale::HandleCentre(int value) const {
  // The option QSlider gives its style, with the handle at value.
  QStyleOptionSlider option;
  option.initFrom(&slider_);
  option.orientation = slider_.orientation();
  option.minimum = slider_.minimum();
  option.maximum = slider_.maximum();
  option.tickPosition = slider_.tickPosition();
  option.tickInterval = slider_.tickInterval();
  // True when exactly one of inverted appearance and right-to-left layout holds; the two together
  // cancel out.
  option.upsideDown = slider_.invertedAppearance() != (option.direction == Qt::RightToLeft);
  option.singleStep = slider_.singleStep();
  option.pageStep = slider_.pageStep();
  option.sliderPosition = value;
  option.sliderValue = value;
  option.subControls = QStyle::SC_SliderHandle;
  return slider_.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider_).center().x();
}

void TSliderScale::PlaceNumbers() {
  for (const auto& [value, number] : numbers_) {
    // Goes through global coordinates, as the slider and the scale need not be parent and child.
    const int x = mapFromGlobal(slider_.mapToGlobal(QPoint(HandleCentre(value), 0))).x();
    number->move(x - number->width() / 2, 0);
  }
}
