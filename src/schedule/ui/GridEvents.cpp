/*
 * Filters the events of the grid, where keys arrive, and of its viewport, where the mouse arrives,
 * and passes them to the handlers that are set.
 */
#include "schedule/ui/GridEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>

TGridEvents::TGridEvents(QTableWidget& grid) : QObject(&grid), grid_(grid), viewport_(grid.viewport()) {
  grid.installEventFilter(this);
  viewport_->installEventFilter(this);
  connect(&grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
    // Qt reports -1 when no cell is current; the handler takes the column first.
    if (onSelectCell && row >= 0 && column >= 0) onSelectCell(column, row);
  });
}

bool TGridEvents::eventFilter(QObject* watched, QEvent* event) {
  if (!viewport_) return false;  // the grid is going
  if (watched == &grid_ && event->type() == QEvent::KeyPress && onKeyDown) {
    int key = static_cast<QKeyEvent*>(event)->key();
    const bool gridHandles = onKeyDown(key, static_cast<QKeyEvent*>(event)->modifiers());
    // True stops the key here. The handler changes a local copy, so only a 0 has an effect on the
    // grid.
    return !gridHandles || key == 0;
  }
  // The view takes the clicks as usual after the handlers.
  if (watched == viewport_ && event->type() == QEvent::MouseButtonDblClick && onDoubleClick)
    onDoubleClick(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease && onMouseUp) onMouseUp();
  return QObject::eventFilter(watched, event);
}
