/*
 * Lists the files a board reports, fetches or deletes the ticked ones, and fetches and opens the
 * display list. lines_ holds the last good listing and the list widget shows it in the same order,
 * so a row's index leads to its entry. Commands run between Begin and End, which lock and unlock
 * the controls. A close asked for in between cancels the command, and End then carries the close
 * out.
 */
#include "transfer/ui/FormKELMFileList.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "link/BoardLink.h"

TFormKELMFileList::TFormKELMFileList(TTransferContext context, QWidget* parent)
    : QDialog(parent), c_(OwnedBy(context, this)), files_(c_) {
  TAppServices& t = c_.services();
  setWindowTitle(t.UiText("FormKELMFileListCaption"));
  body = new QWidget(this);
  CheckListBoxFile = new QListWidget(body);
  CheckListBoxFile->setMinimumSize(433, 193);
  rgDisplayForm = new QGroupBox(body);
  rbAll = new QRadioButton(t.UiText("FormTransferOptionrbSelectAll"), rgDisplayForm);
  rbUnAll = new QRadioButton(t.UiText("FormTransferOptionrbUnselectAll"), rgDisplayForm);
  sbReadList = new QPushButton(t.UiText("MessageButton15"), body);
  sbSendFile = new QPushButton(t.UiText("FormKELMFileListLabel1"), body);
  sbDelFile = new QPushButton(t.UiText("BtnDelete"), body);
  sbKELMDown = new QPushButton(t.UiText("FormKELMFileListLabel2"), body);
  sbKELMOpen = new QPushButton(t.UiText("FormKELMFileListLabel3"), body);
  BitBtnOk = new QPushButton(t.UiText("MessageButton10"), body);
  Label3 = new QLabel(body);
  Label3->hide();
  // These four wait for the first good listing; until then only the list can be read.
  for (QPushButton* b : {sbSendFile, sbDelFile, sbKELMDown, sbKELMOpen}) b->setEnabled(false);

  auto* radios = new QHBoxLayout(rgDisplayForm);
  radios->addWidget(rbAll);
  radios->addWidget(rbUnAll);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {sbReadList, sbSendFile, sbDelFile, sbKELMDown, sbKELMOpen}) buttons->addWidget(b);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(rgDisplayForm);
  bottom->addStretch(1);
  bottom->addWidget(BitBtnOk);
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(CheckListBoxFile, 1);
  layout->addLayout(buttons);
  layout->addLayout(bottom);
  layout->addWidget(Label3);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body);

  connect(sbReadList, &QPushButton::clicked, this, &TFormKELMFileList::sbReadListClick);
  connect(sbSendFile, &QPushButton::clicked, this, &TFormKELMFileList::sbSendFileClick);
  connect(sbDelFile, &QPushButton::clicked, this, &TFormKELMFileList::sbDelFileClick);
  connect(sbKELMDown, &QPushButton::clicked, this, &TFormKELMFileList::sbKELMDownClick);
  connect(sbKELMOpen, &QPushButton::clicked, this, &TFormKELMFileList::sbKELMOpenClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(rbAll, &QRadioButton::clicked, this, &TFormKELMFileList::rgDisplayFormClick);
  connect(rbUnAll, &QRadioButton::clicked, this, &TFormKELMFileList::rgDisplayFormClick);
  // A click comes as itemPressed, then itemChanged if it hit the box, then itemClicked. Clearing
  // the flag at the press lets the click handler see whether this very click has already changed
  // the tick.
  connect(CheckListBoxFile, &QListWidget::itemPressed, this, [this] { tickChanged_ = false; });
  connect(CheckListBoxFile, &QListWidget::itemClicked, this, &TFormKELMFileList::CheckListBoxFileClick);
  connect(CheckListBoxFile, &QListWidget::itemChanged, this, &TFormKELMFileList::CheckListBoxFileClickCheck);
}

// Bounded by both counts, so a row without an entry cannot index past lines_. With three lines and
// the last two ticked, the result is lines_[1] and lines_[2], in list order.
std::vector<TListedFile> TFormKELMFileList::TickedLines() const {
  std::vector<TListedFile> ticked;
  for (int i = 0; i < CheckListBoxFile->count() && i < static_cast<int>(lines_.size()); ++i)
    if (CheckListBoxFile->item(i)->checkState() == Qt::Checked) ticked.push_back(lines_[static_cast<size_t>(i)]);
  return ticked;
}

// Each Begin needs its End: until then the controls stay disabled and reject does not close the
// window.
void TFormKELMFileList::Begin() {
  running_ = true;
  body->setEnabled(false);
  // Disabled one by one besides body, because enabling body again brings back every child that was
  // not disabled itself. End can so leave the four file buttons off after a failed listing.
  for (QPushButton* b : {sbReadList, sbSendFile, sbDelFile, sbKELMDown, sbKELMOpen}) b->setEnabled(false);
}

void TFormKELMFileList::End(bool allButtons) {
  running_ = false;
  body->setEnabled(true);
  sbReadList->setEnabled(true);
  for (QPushButton* b : {sbSendFile, sbDelFile, sbKELMDown, sbKELMOpen}) b->setEnabled(allButtons);
  // Carries out the close that reject put off. running_ is already false here, and raise is
  // skipped because the window is going away.
  if (closeWhenDone_) {
    closeWhenDone_ = false;
    QDialog::reject();
    return;
  }
  raise();
}

// While a command runs, its click handler has yet to return and still uses the widgets and files_,
// so the window is not closed here. The link is told to cancel, and the close is left to End.
void TFormKELMFileList::reject() {
  if (!running_) return QDialog::reject();
  c_.link().CancelByOperator();
  closeWhenDone_ = true;
}

void TFormKELMFileList::closeEvent(QCloseEvent* event) {
  if (!running_) return QDialog::closeEvent(event);
  // Ignoring the event keeps the window open; reject then asks for the cancel and notes the close.
  event->ignore();
  reject();
}

bool TFormKELMFileList::ShowBoardList() {
  std::vector<TListedFile> read;
  // Reads into a local list, so a failed listing leaves lines_, the rows and their ticks as they
  // were.
  if (!files_.ReadList(&read)) return false;
  lines_ = read;
  CheckListBoxFile->clear();
  for (const TListedFile& line : lines_) {
    // Passing the list widget to the constructor appends the item and makes the widget its owner,
    // so clear() deletes it.
    auto* item = new QListWidgetItem(line.name, CheckListBoxFile);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return true;
}

// The listing runs while End's argument is worked out, so the controls are still locked during it.
void TFormKELMFileList::sbReadListClick() {
  Begin();
  // A listing that failed keeps the old lines; their buttons come back only with a good listing.
  End(ShowBoardList());
}

// An empty list returns before Begin, so nothing is left locked. With lines but no ticks the
// command still runs, with an empty selection.
void TFormKELMFileList::sbSendFileClick() {
  if (CheckListBoxFile->count() == 0) return;
  Begin();
  files_.FetchFiles(TickedLines());
  End(true);
}

void TFormKELMFileList::sbDelFileClick() {
  if (CheckListBoxFile->count() == 0) return;
  Begin();
  files_.DeleteFiles(TickedLines());
  // The lines show what the board holds now, not what was ticked away; a list that does not come
  // leaves the lines as they were, their buttons usable.
  ShowBoardList();
  End(true);
}

void TFormKELMFileList::sbKELMDownClick() {
  if (CheckListBoxFile->count() == 0) return;
  Begin();
  // Takes the whole listing, whatever is ticked.
  files_.FetchDisplayList(lines_);
  End(true);
}

void TFormKELMFileList::sbKELMOpenClick() {
  Begin();
  c_.host.RunScheduleCommand([this] { files_.OpenDisplayList(); });
  End(true);
}

// Both radio buttons come here. The rows changed by this loop set tickChanged_ too, which does no
// harm because the next press on a line clears it.
void TFormKELMFileList::rgDisplayFormClick() {
  const Qt::CheckState state = rbAll->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < CheckListBoxFile->count(); ++i) CheckListBoxFile->item(i)->setCheckState(state);
}

void TFormKELMFileList::CheckListBoxFileClickCheck(QListWidgetItem*) { tickChanged_ = true; }

void TFormKELMFileList::CheckListBoxFileClick(QListWidgetItem* item) {
  // A click on the line's text ticks it too; a click on its box has ticked it already.
  if (!tickChanged_ && item) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
