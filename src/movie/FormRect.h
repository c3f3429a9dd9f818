#pragma once
// The region overlay: a see-through frame laid over the movie picture that marks the capture
// region, red and solid while a capture runs, white and dashed otherwise. It lives on the movie
// panel, so it follows the picture wherever the window goes, and lets the mouse through to it.
#include <QWidget>

namespace movie {

class TFormRect : public QWidget {
  Q_OBJECT
 public:
  explicit TFormRect(QWidget* moviePanel);

  // Resizes the overlay to a region of width x height and redraws its frame.
  void ShowRegionFrame(int regionWidth, int regionHeight, bool capturing);
  bool Capturing() const { return capturing_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool capturing_ = false;
};

}  // namespace movie
