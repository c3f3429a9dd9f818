#include "schedule/ui/CellComboEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>

#include "schedule/ui/GridKeys.h"

TCellComboEditor::TCellComboEditor(QWidget* window) : QComboBox(window) {
  setObjectName(QStringLiteral("CellComboEditor"));
  hide();
  setEditable(true);  // the field shows the cell's text even when it is no entry
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  setPalette(colours);
  QFont f = font();
  f.setPointSize(10);
  setFont(f);
  view()->installEventFilter(this);  // the list's keys come here first while it is dropped down
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    picked_ = true;
    emit EditorCommand(SelEndOk);
  });
}

void TCellComboEditor::SetEntries(const TCellList& list) {
  list_ = list;
  clear();
  addItems(list.texts);
  setMaxVisibleItems(qMax(1, list.Count()));
  // Every row a line of the font high with a pixel free above and below the glyphs: a Hangul
  // entry takes its glyphs from a fallback face whose lines are lower than the font's own.
  const QFontMetrics metrics(view()->font());
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1);
  for (int i = 0; i < count(); ++i) {
    const int height = qMax(metrics.height(), metrics.boundingRect(itemText(i)).height()) + 2;
    setItemData(i, QSize(metrics.horizontalAdvance(itemText(i)) + margins, height), Qt::SizeHintRole);
  }
}

void TCellComboEditor::Choose(int position) {
  setCurrentIndex(position);
  if (position >= 0) view()->setCurrentIndex(model()->index(position, modelColumn()));
}

void TCellComboEditor::Open(const QPoint& topLeft, int width, const QString& cellText, bool firstEntryChosen) {
  move(topLeft);
  // Never narrower than its longest entry: the list is as wide as the editor.
  resize(qMax(width, sizeHint().width()), sizeHint().height());
  const int match = list_.PositionOf(cellText);
  if (firstEntryChosen || cellText.isEmpty()) {
    Choose(list_.IsEmpty() ? -1 : 0);
  } else if (match >= 0) {
    Choose(match);
  } else {
    Choose(-1);
    setEditText(cellText);
  }
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  showPopup();
}

void TCellComboEditor::HoldOverRelease() {
  if (releaseHeld_) return;
  releaseHeld_ = true;
  qApp->installEventFilter(this);  // the release reaches whatever widget holds the mouse
}

// The held release is taken while the list is down, from whichever widget it reaches; the window
// objects pass it on to their widgets first. A list closed meanwhile leaves it to the grid.
bool TCellComboEditor::TakeHeldRelease(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  if (!watched->isWidgetType() || (!press && type != QEvent::MouseButtonRelease)) return false;
  releaseHeld_ = false;
  qApp->removeEventFilter(this);
  return !press && view()->isVisible();
}

void TCellComboEditor::showPopup() {
  picked_ = false;
  QComboBox::showPopup();
}

void TCellComboEditor::hidePopup() {
  QComboBox::hidePopup();
  emit EditorCommand(CloseUp);
  // A mouse pick arrives just after the list closes; a closing that no pick follows is a cancel.
  QTimer::singleShot(0, this, [this] {
    if (!picked_) emit EditorCommand(SelEndCancel);
  });
}

void TCellComboEditor::HandleKey(int key) {
  if (keyHandler) keyHandler(key);
}

void TCellComboEditor::keyPressEvent(QKeyEvent* event) {
  event->accept();
  HandleKey(event->key());
}

void TCellComboEditor::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The focus going into its own dropped-down list is no loss.
  if (event->reason() != Qt::PopupFocusReason && !view()->isVisible()) emit EditorCommand(KillFocus);
}

bool TCellComboEditor::eventFilter(QObject* watched, QEvent* event) {
  if (releaseHeld_ && TakeHeldRelease(watched, event)) return true;
  // The list would take Enter (and F4) as a pick of the row under its cursor before the key
  // arrives, even when no entry is chosen; claimed here, the key comes as a press like any other.
  if (watched == view() && event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (watched == view() && event->type() == QEvent::KeyPress) {
    HandleKey(static_cast<QKeyEvent*>(event)->key());
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

namespace {

// The next column from column in direction step that the operator sees (not left of column 1);
// column itself when there is none.
int NextShownColumn(const QTableView& grid, int column, int step) {
  for (int c = column + step; c >= 1 && c < grid.model()->columnCount(); c += step)
    if (!grid.isColumnHidden(c) && grid.columnWidth(c) > 0) return c;
  return column;
}

}  // namespace

bool RunEditorKey(int key, TCellComboEditor& editor, QTableView& grid, const std::function<void()>& commit) {
  const int column = grid.currentIndex().column(), row = grid.currentIndex().row();
  const int chosen = editor.Chosen(), count = editor.count();
  switch (EditorKeyOf(key)) {
    case TEditorKey::Commit:
      commit();
      return true;
    case TEditorKey::Cancel:
      return true;
    case TEditorKey::Left:
      grid.setCurrentIndex(grid.model()->index(row, NextShownColumn(grid, column, -1)));
      return true;
    case TEditorKey::Right:
      grid.setCurrentIndex(grid.model()->index(row, NextShownColumn(grid, column, +1)));
      return true;
    case TEditorKey::Up:
      if (chosen > 0) editor.Choose(chosen - 1);
      return false;
    case TEditorKey::Down:
      if (chosen < count - 1) editor.Choose(chosen < 0 ? 0 : chosen + 1);
      return false;
    case TEditorKey::Swallow:
      return false;
  }
  return false;
}
