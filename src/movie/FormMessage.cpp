/*
 * Builds and runs a modal message box. Run creates the box on the stack, lets Prepare fill, size
 * and place it, then blocks in exec() until it closes. A button's slot stores its code in Tag and
 * closes the box, and Run returns that Tag, which stays mrNone if no button was clicked.
 */
#include "movie/FormMessage.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>

namespace movie {
namespace {
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 29;
constexpr int kMinWidth = 300;
constexpr int kMaxWidth = 600;

QString ColourName(TColor colour) {
  // Red sits in the lowest byte of the colour, so 0x0000FF becomes "#ff0000".
  return QString::asprintf("#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
}  // namespace

TFormMessage::TFormMessage(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("TFormMessage");
  laMessage = new QLabel(this);
  laMessage->setObjectName("laMessage");
  laMessage->setWordWrap(false);
  QFont bold = laMessage->font();
  bold.setBold(true);
  bold.setPixelSize(15);
  laMessage->setFont(bold);
  btnYes = new QPushButton(this);
  btnNo = new QPushButton(this);
  btnCancel = new QPushButton(this);
  btnYes->setObjectName("btnYes");
  btnNo->setObjectName("btnNo");
  btnCancel->setObjectName("btnCancel");
  btnYes->setDefault(true);
  connect(btnYes, &QPushButton::clicked, this, &TFormMessage::btnYesClick);
  connect(btnNo, &QPushButton::clicked, this, &TFormMessage::btnNoClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFormMessage::btnCancelClick);
}

int TFormMessage::WidthForChars(int widthChars) {
  // For example, 10 characters give 200 and are raised to 300, 20 give 400, and 40 give 800 and
  // are cut to 600.
  const int width = widthChars * 20;
  if (width <= kMinWidth) return kMinWidth;
  return width > kMaxWidth ? kMaxWidth : width;
}

void TFormMessage::Prepare(const QString& caption, const TMessageBoxArgs& args) {
  setWindowTitle(caption);
  laMessage->setStyleSheet("color: " + ColourName(args.colour));
  // The caller frames its text with line breaks; the label breaks lines only there.
  QString text = args.message;
  text.replace("\r\n", "\n");
  laMessage->setText(text);
  laMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  const int width = WidthForChars(args.widthChars);
  const int labelTop = 18;
  // One line takes 18 pixels and each further one 13, so two extra lines give 44.
  const int labelHeight = 18 + args.extraLines * 13;
  laMessage->setGeometry(0, labelTop, width, labelHeight);
  const int height = labelHeight + 110;
  // A count of 0 still shows one button, so the box can be answered.
  const int buttons = std::clamp(args.buttonCount, 1, 3);
  const int buttonTop = labelTop + labelHeight + 12;
  // Each button takes 92 pixels with its gap: two in a width of 400 start at (400 - 184) / 2 =
  // 108. The last gap counts too, which puts the row 5 pixels left of centre.
  const int left = (width - buttons * (kButtonWidth + 10)) / 2;
  btnYes->setGeometry(left, buttonTop, kButtonWidth, kButtonHeight);
  btnNo->setGeometry(left + kButtonWidth + 10, buttonTop, kButtonWidth, kButtonHeight);
  btnCancel->setGeometry(left + 2 * (kButtonWidth + 10), buttonTop, kButtonWidth, kButtonHeight);
  btnYes->setText(args.firstCaption);
  btnNo->setText(args.secondCaption);
  btnCancel->setText(args.thirdCaption);
  btnNo->setVisible(buttons >= 2);
  btnCancel->setVisible(buttons >= 3);
  // The sizes are outer sizes; the client area loses what the frame takes.
  setFixedSize(width, height - 30);
  // Without an owner the position is left to Qt and the window system.
  if (parentWidget()) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    move(owner.center() - QPoint(width / 2, height / 2));
  }
}

int TFormMessage::Run(QWidget* owner, const QString& caption, const TMessageBoxArgs& args) {
  TFormMessage box(owner);
  box.Prepare(caption, args);
  // The result of exec() is ignored because close() rejects the dialog whichever button was
  // clicked; only Tag tells them apart.
  box.exec();
  return box.Tag;
}

void TFormMessage::btnYesClick() {
  Tag = mrYes;
  close();
}

void TFormMessage::btnNoClick() {
  Tag = mrNo;
  close();
}

void TFormMessage::btnCancelClick() {
  Tag = mrCancel;
  close();
}

}  // namespace movie
