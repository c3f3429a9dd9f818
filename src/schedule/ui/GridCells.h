#pragma once
// The cell texts of a schedule grid (a QTableWidget), as every command reads and writes them.
#include <QString>
#include <QTableWidget>

// A cell text as the schedule reads it ("" for a cell without an item).
QString GridCellText(const QTableWidget& grid, int row, int column);
void SetGridCellText(QTableWidget& grid, int row, int column, const QString& text);

// Texts written into many cells at once: the grid's views hear of every cell in one change when
// the batch ends, not of each cell as it is written (a list fills ten cells in a thousand rows).
// Only cell texts may change while it lasts; rows are inserted or removed outside it. A batch of
// rows first to last tells of those rows alone (a row written whole is one change).
class TGridCellBatch {
 public:
  explicit TGridCellBatch(QTableWidget& grid, int first = 0, int last = -1);
  ~TGridCellBatch();
  TGridCellBatch(const TGridCellBatch&) = delete;
  TGridCellBatch& operator=(const TGridCellBatch&) = delete;

 private:
  QTableWidget& grid_;
  int first_, last_;
  bool wasBlocked_;
};
// Exchanges the texts of two table rows from column 1 on (the numbers stay); those moving into
// the row that was current lose their trailing blanks.
void ExchangeRowTexts(QTableWidget& grid, int current, int other);
