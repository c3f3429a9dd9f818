/*
 * Shows the group names in a combo box and lets the operator replace the selected one with a typed
 * text. The edits stay in the combo's items until the caller reads them with Names() and passes
 * them to StoreGroupNames, which updates the program's names and reports which groups the signs
 * must follow.
 */
#include "registry/ui/FormGroupName.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "registry/SignRecord.h"

TFormGroupName::TFormGroupName(TAppServices& services, const QStringList& groupNameList, QWidget* parent)
    : QDialog(parent), services_(services) {
  setWindowTitle(services_.UiText("FormGroupNameCaption"));
  label1_ = new QLabel(services_.UiText("FormGroupNameLabel1"), this);
  label2_ = new QLabel(services_.UiText("FormGroupNameLabel2"), this);
  cbGroupName = new QComboBox(this);
  eModify = new QLineEdit(this);
  BNameModify = new QPushButton(services_.UiText("FormGroupNameButton1"), this);
  BExit = new QPushButton(services_.UiText("FormGroupNameButton2"), this);
  BNameModify->setDefault(true);  // Enter renames; Escape closes through reject()

  auto* grid = new QGridLayout(this);
  grid->addWidget(label1_, 0, 0);
  grid->addWidget(cbGroupName, 0, 1);
  grid->addWidget(label2_, 1, 0);
  grid->addWidget(eModify, 1, 1);
  grid->addWidget(BNameModify, 2, 0);
  grid->addWidget(BExit, 2, 1);

  connect(BNameModify, &QPushButton::clicked, this, &TFormGroupName::BNameModifyClick);
  connect(BExit, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate(groupNameList);
}

// With an empty name list no entry can be selected, the current index stays -1, and
// BNameModifyClick then changes nothing.
void TFormGroupName::FormCreate(const QStringList& groupNameList) {
  cbGroupName->addItems(groupNameList);
  SetSelectedIndex(0);
  adjustSize();
  setFixedSize(sizeHint());
}

QStringList TFormGroupName::Names() const {
  QStringList names;
  for (int i = 0; i < cbGroupName->count(); ++i) names << cbGroupName->itemText(i);
  return names;
}

int TFormGroupName::SelectedIndex() const { return cbGroupName->currentIndex(); }
void TFormGroupName::SetSelectedIndex(int index) { cbGroupName->setCurrentIndex(index); }

void TFormGroupName::BNameModifyClick() {
  // Trimmed for this test only, so that a name of blanks alone is refused.
  if (TrimRight(eModify->text()).isEmpty()) {
    ShowNotice(services_, services_.UiText("Message63"));
    return;
  }
  int index = cbGroupName->currentIndex();
  if (index < 0) return;
  cbGroupName->setItemText(index, eModify->text());  // kept exactly as typed, blanks included
}

// Compares position by position, and must do so before the loop below overwrites names. "A", "B"
// edited to "C", "B" gives the rename A to C; edited to "B", "A" it gives none, as both old names
// are still in use. A change in trailing blanks alone is no rename either, though the new text is
// stored.
std::vector<TGroupRename> StoreGroupNames(const QStringList& edited, QStringList* names) {
  std::vector<TGroupRename> renames;
  for (int i = 0; i < edited.size() && i < names->size(); ++i) {
    const QString& before = (*names)[i];
    if (TrimRight(before) != TrimRight(edited[i]) && !edited.contains(before))
      renames.push_back({before, edited[i]});
  }
  // Entries of names beyond the edited ones stay as they are.
  for (int i = 0; i < edited.size(); ++i) {
    if (i < names->size())
      (*names)[i] = edited[i];
    else
      names->append(edited[i]);
  }
  return renames;
}
