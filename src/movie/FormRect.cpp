#include "movie/FormRect.h"

#include <QPainter>
#include <QPen>

namespace movie {

TFormRect::TFormRect(QWidget* moviePanel) : QWidget(moviePanel) {
  setObjectName("FormRect");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

void TFormRect::ShowRegionFrame(int regionWidth, int regionHeight, bool capturing) {
  capturing_ = capturing;
  // The frame's bitmap is the region plus 3 pixels; the window one more each way.
  resize(regionWidth + 4, regionHeight + 4);
  raise();
  update();
}

void TFormRect::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(capturing_ ? Qt::red : Qt::white, 3, capturing_ ? Qt::SolidLine : Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A 3-pixel pen centred on the outline of the bitmap (width - 3 by height - 3 inside).
  painter.drawRect(QRectF(1.5, 1.5, width() - 4, height() - 4));
}

}  // namespace movie
