#pragma once
// The menu items and buttons of the command table's rows, bound by their object names: a click on
// one runs its row, and each is enabled exactly while the table says its row's controls are, so a
// row that may not run is seen off rather than doing nothing when clicked.
#include <QMultiHash>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QAction;
class TCommandTable;

class TCommandControls {
 public:
  explicit TCommandControls(TCommandTable& table);  // the table's state listener from now on
  ~TCommandControls();
  TCommandControls(const TCommandControls&) = delete;
  TCommandControls& operator=(const TCommandControls&) = delete;

  void Bind(QAction* item);
  void Bind(QAbstractButton* button);

 private:
  void Show(const QString& name, bool enabled);

  TCommandTable& table_;
  QMultiHash<QString, QPointer<QAction>> items_;
  QMultiHash<QString, QPointer<QAbstractButton>> buttons_;
};
