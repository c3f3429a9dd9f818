#pragma once
// The events of a schedule grid as its window's handlers take them: a key before the grid acts
// on it (the handler may cancel it), the change of the current cell, a double click and the
// release of a mouse button. Installed on the grid, it serves any grid of the schedule.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTableWidget>
#include <functional>

class TGridEvents : public QObject {
  Q_OBJECT
 public:
  explicit TGridEvents(QTableWidget& grid);

  // key may be set to 0; returns false when the grid must not handle the key itself.
  std::function<bool(int& key, Qt::KeyboardModifiers modifiers)> onKeyDown;
  std::function<void(int column, int itemRow)> onSelectCell;
  std::function<void(const QPoint& viewportPos)> onDoubleClick;
  std::function<void()> onMouseUp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget& grid_;
  QPointer<QWidget> viewport_;
};
