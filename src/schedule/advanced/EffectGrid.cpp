/*
 * Answers a table view's requests for cells from one optional pair of file texts per row, and
 * passes the remaining columns to a callback. An empty optional marks a row as not shown, which
 * blanks its value cells too. Changes of size go between Qt's begin and end calls, so that the
 * view and its selection follow them. KeepRowFiles and EmptyRow signal nothing, so a caller
 * finishes a batch of them with one RowsShown.
 */
#include "schedule/advanced/EffectGrid.h"

TEffectGridModel::TEffectGridModel(TValueText valueText, QObject* parent)
    : QAbstractTableModel(parent), valueText_(std::move(valueText)) {}

int TEffectGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TEffectGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant TEffectGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return Text(index.row(), index.column());
}

QVariant TEffectGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Header(section);
}

Qt::ItemFlags TEffectGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QString TEffectGridModel::Text(int row, int column) const {
  // This test must come first: it guards the dereference below and keeps the callback from being
  // asked about a row not shown.
  if (!IsShown(row) || column < 0 || column >= columns_) return {};
  const TEffectRowFiles& files = *rows_[size_t(row)];
  if (column == effectcol::File) return files.content;
  if (column == effectcol::Background) return files.background;
  return valueText_(row, column);
}

// A negative column or one without a title gives an empty string, as QStringList::value does.
QString TEffectGridModel::Header(int column) const { return column < columns_ ? headers_.value(column) : QString(); }

bool TEffectGridModel::IsShown(int row) const { return row >= 0 && row < rowCount() && rows_[size_t(row)].has_value(); }

void TEffectGridModel::SetHeaders(const QStringList& headers) {
  headers_ = headers;
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void TEffectGridModel::SetRowCount(int rows) {
  rows = qMax(rows, 0);
  const int now = rowCount();
  if (rows > now) {
    // Qt wants the last new index, not a count: going from 1 row to 4 announces 1 to 3. The added
    // rows start as not shown.
    beginInsertRows({}, now, rows - 1);
    rows_.resize(size_t(rows));
    endInsertRows();
  } else if (rows < now) {
    beginRemoveRows({}, rows, now - 1);
    rows_.resize(size_t(rows));
    endRemoveRows();
  }
}

void TEffectGridModel::SetColumnCount(int columns) {
  columns = qMax(columns, 0);
  if (columns > columns_) {
    beginInsertColumns({}, columns_, columns - 1);
    columns_ = columns;
    endInsertColumns();
  } else if (columns < columns_) {
    beginRemoveColumns({}, columns, columns_ - 1);
    columns_ = columns;
    endRemoveColumns();
  }
}

void TEffectGridModel::InsertRow(int row) {
  // A row equal to rowCount() is accepted and appends.
  if (row < 0 || row > rowCount()) return;
  beginInsertRows({}, row, row);
  rows_.emplace(rows_.begin() + row);
  endInsertRows();
}

void TEffectGridModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void TEffectGridModel::KeepRowFiles(int row, TEffectRowFiles files) {
  if (row >= 0 && row < rowCount()) rows_[size_t(row)] = std::move(files);
}

void TEffectGridModel::EmptyRow(int row) {
  if (row >= 0 && row < rowCount()) rows_[size_t(row)].reset();
}

void TEffectGridModel::RowsShown(int first, int last) {
  first = qMax(first, 0);
  last = qMin(last, rowCount() - 1);
  // Without columns the last index would be column -1, which is invalid.
  if (first > last || columns_ == 0) return;
  emit dataChanged(index(first, 0), index(last, columns_ - 1));
}

// The view is the model's parent and so deletes it; setModel alone takes no ownership.
TEffectGrid::TEffectGrid(TEffectGridModel::TValueText valueText, QWidget* parent)
    : QTableView(parent), model_(new TEffectGridModel(std::move(valueText), this)) {
  setModel(model_);
}

// As a table widget sets its current cell.
void TEffectGrid::setCurrentCell(int row, int column) { setCurrentIndex(model_->index(row, column)); }
