/*
 * Lists the valid movie items of a schedule with check boxes and writes the operator's ticks back
 * into the caller's items. SetScheduleItems must come first: it stores the item pointer, fills the
 * list and builds rowToItem_, which leads from a list row back to its item. A mouse click can
 * reach a row by its box or by its text, and boxClicked_ and settingMarks_ together keep one click
 * from toggling the row twice. Ticks on single rows reach the items in BitBtnOkClick, while the
 * two radio buttons write them at once through MarkAll.
 */
#include "upload/ui/FormTransferOption.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appcore/AppServices.h"

TFormTransferOption::TFormTransferOption(TAppServices& services, const QString& scheduleName, QWidget* parent)
    : QDialog(parent), services_(services) {
  setWindowTitle(services.UiText("FormTransferOptionCaption"));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  Label1 = new QLabel(services.UiText("FormTransferOptionLabel1"), this);
  LabelSchedule = new QLabel(scheduleName, this);
  Label3 = new QLabel(services.UiText("FormTransferOptionLabel2"), this);
  Label3->hide();
  CheckListBoxFile = new QListWidget(this);
  RadioButtonSelectAll = new QRadioButton(services.UiText("FormTransferOptionrbSelectAll"), this);
  RadioButtonUnselectAll = new QRadioButton(services.UiText("FormTransferOptionrbUnselectAll"), this);
  BitBtnOk = new QPushButton(services.UiText("FormServerDataTimeBtnSend"), this);
  // Stays disabled until SetScheduleItems has filled the list.
  BitBtnOk->setEnabled(false);
  BCancel = new QPushButton(services.UiText("BtnCancel"), this);

  auto* title = new QHBoxLayout;
  title->addWidget(Label1);
  title->addWidget(LabelSchedule, 1);
  auto* radios = new QHBoxLayout;
  radios->addWidget(RadioButtonSelectAll);
  radios->addWidget(RadioButtonUnselectAll);
  radios->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(title);
  layout->addWidget(Label3);
  layout->addWidget(CheckListBoxFile, 1);
  layout->addLayout(radios);
  layout->addLayout(buttons);
  setFixedSize(420, 360);

  connect(RadioButtonSelectAll, &QRadioButton::clicked, this, &TFormTransferOption::RadioButtonSelectAllClick);
  connect(RadioButtonUnselectAll, &QRadioButton::clicked, this, &TFormTransferOption::RadioButtonUnselectAllClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormTransferOption::BitBtnOkClick);
  connect(BCancel, &QPushButton::clicked, this, &TFormTransferOption::BCancelClick);
  // A click on a row's text ticks it as well as a click on its box; the box ticks itself.
  connect(CheckListBoxFile, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    // itemChanged also fires for marks the dialog sets itself; settingMarks_ keeps those from
    // passing for a click on a box.
    if (!settingMarks_) boxClicked_ = true;
  });
  connect(CheckListBoxFile, &QListWidget::itemClicked, this, &TFormTransferOption::RowClicked);
  // Mouse events of a list widget arrive at its viewport, so the filter has to sit there.
  CheckListBoxFile->viewport()->installEventFilter(this);
}

bool TFormTransferOption::eventFilter(QObject* watched, QEvent* event) {
  // A box toggled from the keyboard sets boxClicked_ with no click after it. Clearing the flag at
  // each press keeps that leftover from swallowing the next click on a row's text. The event
  // itself is passed on.
  if (watched == CheckListBoxFile->viewport() && event->type() == QEvent::MouseButtonPress) boxClicked_ = false;
  return QDialog::eventFilter(watched, event);
}

// For a click on a box, itemChanged comes before itemClicked, so boxClicked_ is already set here
// and the row is left alone. For a click on the text the flag is false and the mark is inverted.
void TFormTransferOption::RowClicked(QListWidgetItem* row) {
  const bool byBox = boxClicked_;
  boxClicked_ = false;
  if (!row || byBox) return;
  SetMark(row, row->checkState() != Qt::Checked);
}

void TFormTransferOption::SetMark(QListWidgetItem* row, bool checked) {
  // setCheckState emits itemChanged before it returns, so the guard needs to cover just this call.
  settingMarks_ = true;
  row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  settingMarks_ = false;
}

void TFormTransferOption::SetScheduleItems(TScheduleItem* items, int count) {
  // The array is not copied: it must outlive the dialog's use of it, because the ticks are written
  // into it.
  items_ = items;
  count_ = count;
  rowToItem_.clear();
  CheckListBoxFile->clear();
  for (int i = 0; i < count; ++i) {
    // Skipped items make row and item numbers differ: with valid movies at items 0 and 2 and
    // another kind at 1, rowToItem_ becomes {0, 2}.
    if (items[i].Kind != kindMovie || items[i].Valid == 0) continue;
    // The row is in the list from its construction, so setting its flags and mark would otherwise
    // count as a click on a box.
    settingMarks_ = true;
    auto* row = new QListWidgetItem(ItemName(items[i]), CheckListBoxFile);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
    settingMarks_ = false;
    rowToItem_.push_back(i);
  }
  BitBtnOk->setEnabled(true);
}

int TFormTransferOption::RowCount() const { return CheckListBoxFile->count(); }

void TFormTransferOption::SetRowChecked(int row, bool checked) {
  // A row outside the list gives a null item and is ignored; RowChecked answers false for it.
  if (QListWidgetItem* item = CheckListBoxFile->item(row)) SetMark(item, checked);
}

bool TFormTransferOption::RowChecked(int row) const {
  const QListWidgetItem* item = CheckListBoxFile->item(row);
  return item && item->checkState() == Qt::Checked;
}

void TFormTransferOption::MarkAll(bool checked) {
  for (int row = 0; row < RowCount(); ++row) {
    SetRowChecked(row, checked);
    // Valid follows the mark at once here, without waiting for BitBtnOkClick.
    if (items_) items_[rowToItem_[static_cast<size_t>(row)]].Valid = checked ? 1 : 0;
  }
}

void TFormTransferOption::RadioButtonSelectAllClick() { MarkAll(true); }
void TFormTransferOption::RadioButtonUnselectAllClick() { MarkAll(false); }

void TFormTransferOption::BitBtnOkClick() {
  for (int row = 0; row < RowCount(); ++row) {
    if (!RowChecked(row))
      services_.WriteLog("", services_.UiText("UploadMovieLeftOut").arg(CheckListBoxFile->item(row)->text().trimmed()));
    // Items that are not listed keep their Valid byte.
    if (items_) items_[rowToItem_[static_cast<size_t>(row)]].Valid = RowChecked(row) ? 1 : 0;
  }
  done(6);
}

// ChooseMovies takes the result 2 as the refusal.
void TFormTransferOption::BCancelClick() { done(2); }
