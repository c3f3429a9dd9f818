#include "support/CaptionChecks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

namespace {

QString Cut(const QString& text, int needs, int has) {
  return needs <= has ? QString() : QString("%1: needs %2, has %3").arg(text).arg(needs).arg(has);
}

}  // namespace

QStringList CutHeaderCaptions(const QTableWidget& grid) {
  const QHeaderView* header = grid.horizontalHeader();
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  // The column of the chosen cell shows its caption in bold where the header marks it.
  QFont font = header->font();
  if (header->highlightSections()) font.setBold(true);
  const QFontMetrics metrics(font, header);
  QStringList cut;
  for (int c = 0; c < grid.columnCount(); ++c) {
    const QTableWidgetItem* item = grid.horizontalHeaderItem(c);
    if (!item || grid.isColumnHidden(c) || grid.columnWidth(c) == 0) continue;
    const QString one = Cut(item->text(), metrics.horizontalAdvance(item->text()) + margins, grid.columnWidth(c));
    if (!one.isEmpty()) cut << one;
  }
  return cut;
}

QString CutLabelCaption(const QLabel& label) {
  return Cut(label.text(), label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
}

QStringList CutLabelLines(const QLabel& label) {
  QString text = label.text();
  text.remove('\r');
  const QRect area = label.contentsRect().intersected(label.rect().intersected(
      QRect(label.mapFromParent(QPoint(0, 0)), label.parentWidget() ? label.parentWidget()->size() : label.size())));
  QStringList cut;
  for (const QString& line : text.split('\n')) {
    const QString wide = Cut(line, label.fontMetrics().horizontalAdvance(line), area.width());
    if (!wide.isEmpty()) cut << wide;
  }
  // The lines' bottom: the last line with any text on it.
  QStringList lines = text.split('\n');
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  const int bottom = label.fontMetrics()
                         .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignHCenter | Qt::AlignTop, lines.join('\n'))
                         .height();
  int room = area.height();
  if (const QWidget* window = label.parentWidget())
    for (const QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == &label || other->isHidden()) continue;
      const QRect below = other->geometry().translated(-label.geometry().topLeft());
      if (below.top() >= 0 && below.left() < area.right() && below.right() > area.left()) room = qMin(room, below.top());
    }
  const QString high = Cut("(height)", bottom, room);
  if (!high.isEmpty()) cut << high;
  return cut;
}

QString CutComboBoxText(const QComboBox& box, const QString& text) {
  const QLineEdit* edit = box.lineEdit();
  if (!edit) return Cut(text, box.fontMetrics().horizontalAdvance(text), box.width());
  // The edit field keeps a small margin on each side of its text.
  return Cut(text, edit->fontMetrics().horizontalAdvance(text) + 4, edit->contentsRect().width());
}

QStringList CutListEntries(const QComboBox& box) {
  const QAbstractItemView* view = box.view();
  const QFontMetrics metrics(view->font());
  // A row keeps the focus frame's margin and one pixel on each side of its text.
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  QStringList cut;
  for (int i = 0; i < box.count(); ++i) {
    const QString text = box.itemText(i);
    const QRect row = view->visualRect(view->model()->index(i, box.modelColumn()));
    const int shown = qMin(row.width(), view->viewport()->width() - row.x());
    const QString wide = Cut(text, metrics.horizontalAdvance(text) + margins, shown);
    if (!wide.isEmpty()) cut << wide;
    // A row keeps a pixel free above and below the glyphs of its text (a fallback face's too).
    const QString high = Cut(text + " (height)", metrics.boundingRect(text).height() + 2, row.height());
    if (!high.isEmpty()) cut << high;
  }
  return cut;
}
