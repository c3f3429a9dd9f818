#pragma once
// The schedule grid of the main window: a table whose row 0 and column 0 are fixed (the header
// row and the row numbers), addressed as (column, row) with those fixed cells included, so that
// row r shows schedule item r - 1. The fixed row and column are the table's headers, so they stay
// in view while the grid scrolls.
#include <QTableWidget>

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  int DefaultColWidth = 60;
  int DefaultRowHeight = 15;

  // Counts include the fixed column and the fixed row.
  int ColCount() const { return columnCount() + 1; }
  int RowCount() const { return rowCount() + 1; }
  void SetColCount(int count);
  void SetRowCount(int count);

  // The text of cell (col, row); empty outside the grid.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  // Width of column col; a column at or beyond the count counts with the default width.
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  // The current row (0 when no cell row is current).
  int Row() const { return currentRow() < 0 ? 0 : currentRow() + 1; }

 private:
  QString corner_;  // the cell (0, 0)
  int colZeroWidth_ = 60;
};
