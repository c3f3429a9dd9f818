/*
 * Reads and writes cell texts through the grid's items, creating an item only when a cell without
 * one is written. A batch silences the model's signals for its lifetime and then sends one change
 * for its rows that still exist.
 */
#include "schedule/ui/GridCells.h"

#include "platform/TextTrim.h"

QString GridCellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

void SetGridCellText(QTableWidget& grid, int row, int column, const QString& text) {
  QTableWidgetItem* cell = grid.item(row, column);
  if (cell) cell->setText(text);
  else grid.setItem(row, column, new QTableWidgetItem(text));
}

TGridCellBatch::TGridCellBatch(QTableWidget& grid, int first, int last)
    : grid_(grid), first_(qMax(first, 0)), last_(last), wasBlocked_(grid.model()->blockSignals(true)) {}

TGridCellBatch::~TGridCellBatch() {
  QAbstractItemModel* model = grid_.model();
  model->blockSignals(wasBlocked_);
  // A negative last means the final row; with 10 rows, a last of 12 is cut to 9.
  const int last = last_ < 0 ? model->rowCount() - 1 : qMin(last_, model->rowCount() - 1);
  if (wasBlocked_ || first_ > last || model->columnCount() == 0) return;  // an outer batch tells
  emit model->dataChanged(model->index(first_, 0), model->index(last, model->columnCount() - 1));
}

void ExchangeRowTexts(QTableWidget& grid, int current, int other) {
  for (int c = 1; c < grid.columnCount(); ++c) {
    // Both texts are read before either is written, or one would be lost.
    QString intoCurrent = TrimRight(GridCellText(grid, other, c));
    QString intoOther = GridCellText(grid, current, c);
    SetGridCellText(grid, current, c, intoCurrent);
    SetGridCellText(grid, other, c, intoOther);
  }
}
