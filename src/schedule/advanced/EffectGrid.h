#pragma once
// The advanced editor's grid: a table view over a model of its rows, one row a record of the main
// window's item table. The model holds no text of a record's values: the view asks for a cell
// when it shows it, and the window works the text out from the row's record then. What a row's
// files gave when the row was last shown (its content cell, which looks at the item's file, and
// its background, named from the background list's file) is kept with the row, so that painting
// looks at no file. A row the window has not shown yet (or has emptied) shows nothing.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

// The editor grid's columns (13 and up only with the show-period column).
namespace effectcol {
inline constexpr int Number = 0;
inline constexpr int File = 1;
inline constexpr int MainEntryEffect = 2;
inline constexpr int MainEntryDirection = 3;
inline constexpr int MainExitEffect = 4;
inline constexpr int MainExitDirection = 5;
inline constexpr int SplitEntryEffect = 6;
inline constexpr int SplitEntryDirection = 7;
inline constexpr int SplitExitEffect = 8;
inline constexpr int SplitExitDirection = 9;
inline constexpr int Speed = 10;
inline constexpr int Hold = 11;
inline constexpr int Background = 12;
inline constexpr int ShowPeriod = 13;
}  // namespace effectcol

// What a row's files gave when it was shown.
struct TEffectRowFiles {
  QString content;     // the content cell
  QString background;  // the background cell
};

class TEffectGridModel : public QAbstractTableModel {
 public:
  // The text of a value cell (any column but the content and the background) of row (from 0).
  using TValueText = std::function<QString(int row, int column)>;

  explicit TEffectGridModel(TValueText valueText, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text cell (row, column) shows; empty outside the grid and in a row not shown.
  QString Text(int row, int column) const;
  QString Header(int column) const;
  bool IsShown(int row) const;
  void SetHeaders(const QStringList& headers);
  void SetRowCount(int rows);
  void SetColumnCount(int columns);
  void InsertRow(int row);
  void RemoveRow(int row);
  // Row shows from now on, with what its files gave; the view hears of it from RowsShown.
  void KeepRowFiles(int row, TEffectRowFiles files);
  // Row shows nothing until it is shown again.
  void EmptyRow(int row);
  // Tells the view that rows first to last show anew (one change for all of them).
  void RowsShown(int first, int last);

 private:
  TValueText valueText_;
  int columns_ = 0;
  QStringList headers_;
  std::vector<std::optional<TEffectRowFiles>> rows_;
};

// The view, with the calls of a table widget that the window, its commands and its tests make,
// over the model.
class TEffectGrid : public QTableView {
 public:
  TEffectGrid(TEffectGridModel::TValueText valueText, QWidget* parent);

  TEffectGridModel& Model() const { return *model_; }
  int rowCount() const { return model_->rowCount(); }
  int columnCount() const { return model_->columnCount(); }
  void setRowCount(int rows) { model_->SetRowCount(rows); }
  void setColumnCount(int columns) { model_->SetColumnCount(columns); }
  void insertRow(int row) { model_->InsertRow(row); }
  void removeRow(int row) { model_->RemoveRow(row); }
  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
  void setCurrentCell(int row, int column);

 private:
  TEffectGridModel* model_;
};
