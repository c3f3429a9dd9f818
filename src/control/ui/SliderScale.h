#pragma once
// The numbers under a slider's ticks (the brightness bars' 0 to 100): each number stands centred
// under the place the handle takes at its value, however the slider is sized or styled, so the
// scale reads where the bar points.
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QSlider;

class TSliderScale : public QWidget {
 public:
  // Numbers from the slider's minimum to its maximum, step apart; the slider gets ticks below it at
  // the same values. The scale may be wider than the slider (numbers at the ends reach past it).
  TSliderScale(QSlider& slider, int step, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void PlaceNumbers();
  // The centre of the handle at value, in the slider's own coordinates.
  int HandleCentre(int value) const;

  QSlider& slider_;
  std::vector<std::pair<int, QLabel*>> numbers_;
};
