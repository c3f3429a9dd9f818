/*
 * Builds a dialog with a two-column grid of drives, in which one row at a time carries the mark
 * "O" and the others "X". The caller fills Candidates and then calls FillDriveList, which resets
 * the marks and rebuilds the rows. Presses in the second column move the mark through
 * MarkDriveRow. btnSaveClick turns the mark into the index that ChosenIndex returns, and the
 * dialog result tells a choice from a cancel.
 */
#include "upload/ui/FormDriveView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/AppServices.h"

namespace {

// A drive without a root path is listed by its device name.
QString DriveText(const platform::TDriveInfo& d) { return d.root.isEmpty() ? d.device : d.root; }

}  // namespace

TFormDriveView::TFormDriveView(TAppServices& services, bool readTexts, QWidget* parent) : QDialog(parent) {
  const QString caption = services.UiText(readTexts ? "MenuUSBDriveRead" : "MenuCopyUSBDrive");
  const QString action = services.UiText(readTexts ? "MessageButton15" : "MessageButton05");
  setWindowTitle(caption);
  laSchName = new QLabel(caption, this);
  laSchName->setAlignment(Qt::AlignCenter);
  sgSchGrid = new QTableWidget(1, 2, this);
  sgSchGrid->horizontalHeader()->hide();
  sgSchGrid->verticalHeader()->hide();
  sgSchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgSchGrid->setItem(0, 0, new QTableWidgetItem("Drive"));
  sgSchGrid->setItem(0, 1, new QTableWidgetItem(action));
  sgSchGrid->setColumnWidth(0, 200);
  btnSave = new QPushButton(action, this);
  btnCon = new QPushButton(services.UiText("MessageButton03"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCon);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(laSchName);
  layout->addWidget(sgSchGrid, 1);
  layout->addLayout(buttons);
  resize(336, 456);
  connect(btnSave, &QPushButton::clicked, this, &TFormDriveView::btnSaveClick);
  connect(btnCon, &QPushButton::clicked, this, &TFormDriveView::btnConClick);
  connect(sgSchGrid, &QTableWidget::cellPressed, this, [this](int row, int column) {
    // Row 0 holds the headings, and a press on a drive's name selects the row without marking it.
    if (column == 1 && row > 0) MarkDriveRow(row);
  });
}

void TFormDriveView::FillDriveList() {
  marks_.assign(Candidates.size(), 0);
  sgSchGrid->setRowCount(1);
  for (const platform::TDriveInfo& d : Candidates) {
    if (sgSchGrid->rowCount() > 26) break;
    const int row = sgSchGrid->rowCount();
    sgSchGrid->insertRow(row);
    sgSchGrid->setItem(row, 0, new QTableWidgetItem(DriveText(d)));
    sgSchGrid->setItem(row, 1, new QTableWidgetItem("X"));
  }
  // This selects the first drive but does not mark it.
  if (sgSchGrid->rowCount() > 1) sgSchGrid->setCurrentCell(1, 0);
}

void TFormDriveView::MarkDriveRow(int row) {
  // Grid rows run one ahead of marks_ because of the heading row: row 2 belongs to marks_[1].
  if (row < 1 || row > static_cast<int>(marks_.size())) return;
  for (size_t i = 0; i < marks_.size(); ++i) {
    marks_[i] = 0;
    sgSchGrid->item(static_cast<int>(i) + 1, 1)->setText("X");
  }
  marks_[static_cast<size_t>(row - 1)] = 1;
  sgSchGrid->item(row, 1)->setText("O");
}

void TFormDriveView::btnSaveClick() {
  // With no row marked the choice stays at index 0, the first drive.
  chosen_ = 0;
  for (size_t i = 0; i < marks_.size(); ++i)
    if (marks_[i]) {
      chosen_ = static_cast<int>(i);
      break;
    }
  done(1);
}

void TFormDriveView::btnConClick() { done(2); }
