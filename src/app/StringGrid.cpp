/*
 * Presents a table widget as a grid whose row 0 is the horizontal header. The reading and writing
 * of cells turn grid rows into table rows by subtracting 1, and ignore positions outside the grid.
 * Items are made at the first write to a cell.
 */
#include "app/StringGrid.h"

#include <QHeaderView>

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
  verticalHeader()->hide();  // the row numbers are column 0
  SetColCount(11);
  SetRowCount(2);
}

void TStringGrid::SetColCount(int count) { setColumnCount(qMax(0, count)); }
// The header is no table row: 11 gives 10 table rows, while 1 and 0 both give none, so RowCount()
// stays at least 1.
void TStringGrid::SetRowCount(int count) { setRowCount(qMax(0, count - 1)); }

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  // Grid row 5 is read from table row 4. A cell never written has no item and reads as empty.
  const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
  return item ? item->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  if (row == 0) {
    if (QTableWidgetItem* header = horizontalHeaderItem(col)) header->setText(text);
    else setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    return;
  }
  if (QTableWidgetItem* item = this->item(row - 1, col)) {
    item->setText(text);
    return;
  }
  // The table owns the item after setItem; later writes change only its text and keep the
  // centring.
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  setItem(row - 1, col, item);
}

int TStringGrid::ColWidth(int col) const {
  if (col < 0 || col >= ColCount()) return DefaultColWidth;
  return columnWidth(col);
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  setColumnWidth(col, width);
}
