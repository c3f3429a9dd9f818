#pragma once
// Mouse buttons as the window system delivers them: into the window that holds the widget, so a
// drop-down list opened meanwhile takes them as it does on screen (QTest's widget events go
// straight to the widget and pass open lists by). The clock is QTest's, so two presses count as a
// double click only where DoubleClickHeld makes them one.
#include <QPoint>

class QWidget;

namespace testmouse {

// A press and a release at pos (widget coordinates), not the start of a double click.
void Click(QWidget* widget, const QPoint& pos);
void Press(QWidget* widget, const QPoint& pos);
void Release(QWidget* widget, const QPoint& pos);
// The first click and the second press of a double click; the button stays down.
void DoubleClickHeld(QWidget* widget, const QPoint& pos);
// A whole double click: DoubleClickHeld and the release that ends it.
void DoubleClick(QWidget* widget, const QPoint& pos);

}  // namespace testmouse
