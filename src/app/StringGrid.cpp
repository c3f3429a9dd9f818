#include "app/StringGrid.h"

#include <QHeaderView>

namespace {
QTableWidgetItem* EnsureItem(QTableWidgetItem* item) { return item ? item : new QTableWidgetItem; }
}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(12);
  setFont(f);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight + 3);
  verticalHeader()->setFixedWidth(DefaultColWidth);
  SetColCount(11);
  SetRowCount(2);
}

void TStringGrid::SetColCount(int count) { setColumnCount(qMax(0, count - 1)); }
void TStringGrid::SetRowCount(int count) { setRowCount(qMax(0, count - 1)); }

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  if (col == 0 && row == 0) return corner_;
  const QTableWidgetItem* item = row == 0   ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : this->item(row - 1, col - 1);
  return item ? item->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  if (col == 0 && row == 0) {
    corner_ = text;
    return;
  }
  if (row == 0) {
    QTableWidgetItem* item = EnsureItem(horizontalHeaderItem(col - 1));
    item->setText(text);
    setHorizontalHeaderItem(col - 1, item);
  } else if (col == 0) {
    QTableWidgetItem* item = EnsureItem(verticalHeaderItem(row - 1));
    item->setText(text);
    setVerticalHeaderItem(row - 1, item);
  } else {
    QTableWidgetItem* item = EnsureItem(this->item(row - 1, col - 1));
    item->setText(text);
    item->setTextAlignment(Qt::AlignCenter);
    setItem(row - 1, col - 1, item);
  }
}

int TStringGrid::ColWidth(int col) const {
  if (col < 0 || col >= ColCount()) return DefaultColWidth;
  if (col == 0) return colZeroWidth_;
  return columnWidth(col - 1);
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  if (col == 0) {
    colZeroWidth_ = width;
    verticalHeader()->setFixedWidth(width);
  } else {
    setColumnWidth(col - 1, width);
  }
}
