/*
 * Paces a clip by elapsed time. OpenAndPlay starts the clock and the tick timer together, each
 * tick asks the decoder to advance to the clock's reading, and the repaint draws the picture the
 * decoder then gives for the window's size.
 */
#include "preview/ui/FormMovie.h"

#include <QMouseEvent>
#include <QPainter>

#include "preview/ui/FormPreview.h"

namespace preview {

TFormMovie::TFormMovie(TFormPreview& preview)
    : QWidget(&preview, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), preview_(preview) {
  setWindowTitle("FormMovie");
  setObjectName("FormMovie");
  // Showing the clip must not take the keyboard focus from the window in use.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::BlankCursor);
  playTimer_.setTimerType(Qt::PreciseTimer);
  playTimer_.setInterval(20);
  connect(&playTimer_, &QTimer::timeout, this, [this] { Tick(); });
}

TFormMovie::~TFormMovie() { Stop(); }

bool TFormMovie::OpenAndPlay(const QString& path) {
  QString error;
  if (!decoder_.Open(path, &error)) {
    preview_.LogOnce(path + " : " + error);
    EndOfStream();  // an unreadable clip ends the item as its end would
    return false;
  }
  show();
  clock_.start();
  playTimer_.start();
  update();
  return true;
}

void TFormMovie::Stop() {
  playTimer_.stop();
  decoder_.Close();
}

void TFormMovie::Tick() {
  // The position comes from the clock and not from counted ticks, so a late tick does not slow the
  // clip down.
  if (!decoder_.AdvanceTo(clock_.elapsed()) || decoder_.AtEnd()) {
    playTimer_.stop();
    EndOfStream();
  }
  update();
}

void TFormMovie::EndOfStream() {
  // Stopping first drops a hold already running. DisplayTimerTimer finds MovieForm set and skips
  // exit and repeats.
  preview_.DisplayTimer.stop();
  preview_.DisplayTimer.setInterval(50);
  preview_.DisplayTimer.start();
}

void TFormMovie::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) preview_.Host.PopUpMenu(event->globalPosition().toPoint());
  event->accept();  // other buttons do nothing, and no click reaches the preview under the clip
}

void TFormMovie::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (!decoder_.IsOpen()) return;
  const QImage& picture = decoder_.Picture({width(), height()});
  if (!picture.isNull()) p.drawImage(0, 0, picture);
}

}  // namespace preview
