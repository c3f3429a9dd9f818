#pragma once
// The schedule grid of the main window, addressed as (column, row) with its fixed row included:
// row 0 is the header row (the table's horizontal header, so it stays in view while the grid
// scrolls) and row r shows schedule item r - 1 in table row r - 1. Column 0, the row numbers, is a
// table column like the others, as the schedule's commands fill it.
#include <QTableWidget>

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  int DefaultColWidth = 60;
  int DefaultRowHeight = 15;

  // The row count includes the fixed row.
  int ColCount() const { return columnCount(); }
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
};
