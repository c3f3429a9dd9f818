#include "link/ui/FormTransfer.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppServices.h"

TFormTransfer::TFormTransfer(TAppServices& services, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), services_(services), onCancel_(std::move(onCancel)) {
  setModal(false);
  setWindowTitle(services.UiText("FormTransferCaption1"));
  AnimateTransfer = new QProgressBar(this);
  AnimateTransfer->setRange(0, 0);  // the busy strip plays while the window is up
  AnimateTransfer->setTextVisible(false);
  AnimateTransfer->setMaximumHeight(12);
  LabelSign = new QLabel(this);
  LabelSign->hide();
  LabelCount = new QLabel(this);
  LabelCount->hide();
  LabelName = new QLabel(this);
  Label6 = new QLabel(services.UiText("FormTransferLabel1"), this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  LabelTotPercent = new QLabel("0%", this);
  Label1 = new QLabel(services.UiText("FormTransferLabel2"), this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  LabelTotalPacket = new QLabel("0%", this);
  BCancel = new QPushButton(services.UiText("BtnCancel"), this);
  Label2 = new QLabel(this);
  Label2->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AnimateTransfer);
  layout->addWidget(LabelSign);
  layout->addWidget(LabelCount);
  layout->addWidget(LabelName);
  auto* bars = new QGridLayout;
  bars->addWidget(Label6, 0, 0);
  bars->addWidget(ProgressBar, 0, 1);
  bars->addWidget(LabelTotPercent, 0, 2);
  bars->addWidget(Label1, 1, 0);
  bars->addWidget(ProgressBar1, 1, 1);
  bars->addWidget(LabelTotalPacket, 1, 2);
  layout->addLayout(bars);
  layout->addWidget(BCancel, 0, Qt::AlignHCenter);
  layout->addWidget(Label2);
  setFixedSize(473, 225);  // the window keeps its designed size
  connect(BCancel, &QPushButton::clicked, this, &TFormTransfer::BCancelClick);
  paintPause_.setSingleShot(true);
  paintPause_.setInterval(kPaintPauseMs);
  connect(&paintPause_, &QTimer::timeout, this, [this] { PaintFigures(true); });
}

std::array<QWidget*, 6> TFormTransfer::Figures() const {
  return {LabelCount, LabelName, ProgressBar, LabelTotPercent, ProgressBar1, LabelTotalPacket};
}

void TFormTransfer::PaintFigures(bool paint) {
  // Updates enabled again repaint the figure as it is now.
  for (QWidget* w : Figures()) w->setUpdatesEnabled(paint);
}

void TFormTransfer::showEvent(QShowEvent* event) {
  setWindowTitle(services_.UiText("FormTransferCaption3"));
  QDialog::showEvent(event);
}

void TFormTransfer::closeEvent(QCloseEvent* event) {
  setWindowTitle(services_.UiText("FormTransferCaption2"));
  hide();
  event->ignore();  // hidden, not destroyed: the transfer still owns it
}

void TFormTransfer::BCancelClick() {
  if (onCancel_) onCancel_();
  close();
}

void TFormTransfer::reject() { BCancelClick(); }

void TFormTransfer::ShowInFront() {
  // No repaint of the whole window: a label or bar that changed paints itself in the next wait's
  // event loop (a transfer waits for a reply at least once a window).
  show();
  raise();
}

void TFormTransfer::Begin(const QString& signName, bool signListMode, int first, int count, const QString& name) {
  LabelSign->setVisible(signListMode);
  if (signListMode) {
    QString board = signName.left(20);
    while (board.endsWith(' ')) board.chop(1);
    signText_ = services_.UiText("FormSignInputLabel3") + " " + board;
    ShowSignLine();
  }
  LabelCount->setText(QString("Total : %1 / %2").arg(first).arg(count));
  LabelCount->show();
  LabelName->setText(name);
  ProgressBar->setValue(0);
  ProgressBar1->setValue(0);
  LabelTotPercent->setText("0%");
  LabelTotalPacket->setText("0%");
  ShowInFront();
}

void TFormTransfer::Update(int position, int count, const QString& name, double totalPercent, double filePercent) {
  const int total = std::clamp(static_cast<int>(totalPercent), 0, 100);
  const int file = std::clamp(static_cast<int>(filePercent), 0, 100);
  const QString countText = QString("Total : %1 / %2").arg(position).arg(count);
  // A transfer reports every block; the window is painted again only when what it shows changes,
  // and at most once a pause: a fast link spends its time sending, not painting figures.
  if (isVisible() && LabelCount->text() == countText && LabelName->text() == name && ProgressBar->value() == total &&
      ProgressBar1->value() == file)
    return;
  const bool paused = paintPause_.isActive();
  LabelCount->setText(countText);
  LabelName->setText(name);
  ProgressBar->setValue(total);
  ProgressBar1->setValue(file);
  LabelTotPercent->setText(QString("%1%").arg(total));
  LabelTotalPacket->setText(QString("%1%").arg(file));
  // In front again with the painted figures, not at every block: each raise is a request to the
  // window system. A window a Cancel hid comes back at once.
  if (!paused) {
    PaintFigures(false);
    paintPause_.start();
    ShowInFront();
  } else if (!isVisible()) {
    ShowInFront();
  }
}

void TFormTransfer::SetSignLine(const QString& text) {
  signText_ = text;
  ShowSignLine();
}

void TFormTransfer::SetBoardCount(int position, int count) {
  boardPosition_ = position;
  boardCount_ = count;
  ShowSignLine();
}

void TFormTransfer::ShowSignLine() {
  // One board needs no count.
  const bool counted = boardCount_ > 1 && boardPosition_ > 0;
  LabelSign->setText(counted ? signText_ + " " + services_.UiText("LinkBoardOfBoards").arg(boardPosition_).arg(boardCount_)
                             : signText_);
}

void TFormTransfer::HideCountLine() { LabelCount->hide(); }

void TFormTransfer::HideTotalBar() {
  Label6->hide();
  ProgressBar->hide();
  LabelTotPercent->hide();
}

void TFormTransfer::HideFileBar() {
  LabelTotalPacket->hide();
  Label1->hide();
  ProgressBar1->hide();
}

void TFormTransfer::Hide() { hide(); }

TTransferProgressFactory DefaultTransferProgressFactory(TAppServices& services) {
  return [&services](std::function<void()> onCancel, QWidget* owner) -> std::unique_ptr<TTransferProgressView> {
    return std::make_unique<TFormTransfer>(services, std::move(onCancel), owner);
  };
}
