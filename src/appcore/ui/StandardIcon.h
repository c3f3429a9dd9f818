#pragma once
// A standard icon of the style that is read when it is first painted, at the size painted. The
// style's own icons read every size they come in (three pictures each) when they are made, which
// for a window of many buttons was a good part of the time to start; a button that stays hidden
// never reads its icon at all.
#include <QIcon>
#include <QLabel>
#include <QStyle>

QIcon StandardIcon(QStyle::StandardPixmap which);

// A label that shows a standard icon of size x size pixels, read when the label is first painted.
class TStandardIconLabel : public QLabel {
 public:
  TStandardIconLabel(QStyle::StandardPixmap which, int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon icon_;
};
