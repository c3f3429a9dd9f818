/*
 * Sends left-button events to the native window around a widget, moving QTest's clock on by a
 * chosen step before each, since the time between presses decides whether Qt sees a double click.
 */
#include "support/WindowMouse.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testmouse {

namespace {

Qt::MouseButtons held;

void Send(QWidget* widget, const QPoint& pos, QEvent::Type type, int step) {
  QWindow* window = widget->window()->windowHandle();
  // A widget whose window has no native handle yet gets no event, and the clock stays put.
  if (!window) return;
  const QPoint local = window->mapFromGlobal(widget->mapToGlobal(pos));
  QTest::lastMouseTimestamp += step;
  // The state passed along is the one after the event: down for a press, up for a release.
  held.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
  qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, type, Qt::NoModifier,
                      QTest::lastMouseTimestamp);
  QApplication::processEvents();
}

// Far enough apart that no two presses make a double click.
constexpr int kApart = QTest::mouseDoubleClickInterval + 10;

}  // namespace

void Press(QWidget* widget, const QPoint& pos) { Send(widget, pos, QEvent::MouseButtonPress, kApart); }
void Release(QWidget* widget, const QPoint& pos) { Send(widget, pos, QEvent::MouseButtonRelease, 5); }

void Click(QWidget* widget, const QPoint& pos) {
  Press(widget, pos);
  Release(widget, pos);
}

void DoubleClickHeld(QWidget* widget, const QPoint& pos) {
  Click(widget, pos);
  // The release and this press each add 5, so the presses lie 10 ms apart.
  Send(widget, pos, QEvent::MouseButtonPress, 5);
}

void DoubleClick(QWidget* widget, const QPoint& pos) {
  DoubleClickHeld(widget, pos);
  Release(widget, pos);
}

}  // namespace testmouse
