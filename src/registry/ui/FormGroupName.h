#pragma once
// The group name editor: the ten group names, renamed one at a time. The window edits only its
// own list; whoever opened it takes the ten names from Names() when it has closed and stores them
// (StoreGroupNames below), whichever button closed it.
#include <QDialog>
#include <QStringList>

#include "appcore/AppServices.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

class TFormGroupName : public QDialog {
  Q_OBJECT
 public:
  TFormGroupName(TAppServices& services, const QStringList& groupNameList, QWidget* parent = nullptr);

  QStringList Names() const;
  int SelectedIndex() const;
  void SetSelectedIndex(int index);

  QComboBox* cbGroupName = nullptr;
  QLineEdit* eModify = nullptr;
  QPushButton* BNameModify = nullptr;
  QPushButton* BExit = nullptr;

 public slots:
  void BNameModifyClick();

 private:
  void FormCreate(const QStringList& groupNameList);
  TAppServices& services_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
};

// Takes the names of a closed group name editor into names (the program's ten group names).
// Returns the renames made, old name to new name, for the signs that carry a renamed group; a
// name still used by another entry is not a rename.
struct TGroupRename {
  QString from;
  QString to;
};
std::vector<TGroupRename> StoreGroupNames(const QStringList& edited, QStringList* names);
