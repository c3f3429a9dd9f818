/*
 * Lays out, fits and runs the message box. RunMessageBox turns the caller's character and line
 * counts into a first layout, Arrange has it grown to the text measured in the label's own font,
 * and a button click stores its code in Tag and closes the window. Both layout steps place the
 * parts through LayOutPixels, so a box that grew keeps the same spacing as one that did not.
 */
#include "appcore/ui/FormMessage.h"

#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QtMath>

namespace {
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 29;
constexpr int kButtonGap = 10;

// Red is the low byte of a TColor, so the bytes are written from low to high: 0x0000FF gives
// "#ff0000".
QString ColourName(TColor c) {
  return QString("#%1%2%3").arg(c & 0xFF, 2, 16, QChar('0')).arg((c >> 8) & 0xFF, 2, 16, QChar('0')).arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
}

// The box's parts for a window w pixels wide and a label labelHeight high.
TMessageBoxLayout LayOutPixels(int w, int labelHeight, int buttonCount, int maxWidth) {
  TMessageBoxLayout l;
  l.buttonCount = buttonCount;
  l.widestWidth = maxWidth;
  l.windowWidth = w;
  l.labelTop = 18;
  l.labelHeight = labelHeight;
  l.windowHeight = l.labelHeight + 110;
  // Measured from the label's bottom, so a taller label pushes the buttons down: a height of 31
  // puts them at 61 in a window 141 high.
  l.buttonTop = l.labelTop + l.labelHeight + 12;
  l.buttonVisible[0] = true;
  l.buttonVisible[1] = buttonCount != 1;
  l.buttonVisible[2] = buttonCount != 1 && buttonCount != 2;
  // The formula takes buttonCount as given, also outside 1 to 3 (0 starts the row at W / 2).
  l.buttonLeft[0] = (w - buttonCount * (kButtonWidth + kButtonGap)) / 2;
  // Each button counts with its gap: two in a window of 400 start at (400 - 184) / 2 = 108 and
  // 200. Hidden buttons get a place too.
  l.buttonLeft[1] = l.buttonLeft[0] + kButtonWidth + kButtonGap;
  l.buttonLeft[2] = l.buttonLeft[1] + kButtonWidth + kButtonGap;
  return l;
}

// The text keeps this much free at each side of the window.
constexpr int kTextMargin = 10;

QTextOption WrappingOption() {
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

qreal NaturalWidth(const QString& line, const QFont& font) {
  QTextLayout layout(line, font);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  if (l.isValid()) l.setLineWidth(1e6);  // one line, never broken
  layout.endLayout();
  return l.isValid() ? l.naturalTextWidth() : 0;
}

// line broken into pieces no wider than width; *height gets their height.
QStringList WrapLine(const QString& line, const QFont& font, qreal width, qreal* height) {
  *height = 0;
  // An empty line stays one piece with a font line's height, so blank lines inside a message
  // survive and the piece count exceeds the line count only when something was broken.
  if (line.isEmpty()) {
    *height = QFontMetricsF(font).height();
    return {line};
  }
  QTextLayout layout(line, font);
  layout.setTextOption(WrappingOption());
  layout.beginLayout();
  QStringList pieces;
  for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
    // Setting the width is what lays the line out; its start, length and height can be read only
    // after this.
    l.setLineWidth(width);
    QString piece = line.mid(l.textStart(), l.textLength());
    while (piece.size() > 1 && piece.back().isSpace()) piece.chop(1);  // the blank a line breaks at
    pieces << piece;
    *height += l.height();
  }
  layout.endLayout();
  return pieces;
}

}  // namespace

TMessageBoxLayout LayOutMessageBox(int widthChars, int extraLines, int buttonCount, int maxWidth) {
  // 10 characters give 200, raised to 300; 40 give 800, cut to 720 by default. The upper limit is
  // applied last, so a maxWidth below 300 wins.
  int w = 20 * widthChars;
  if (w <= 300) w = 300;
  if (w > maxWidth) w = maxWidth;
  return LayOutPixels(w, 18 + 13 * extraLines, buttonCount, maxWidth);
}

TMessageBoxLayout FitMessageBox(const TMessageBoxLayout& given, const QString& message, const QFont& font,
                                QString* shown) {
  QStringList lines = message.split('\n');
  // With "\r\n" line ends the split leaves a "\r", which must not be measured as text.
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  qreal widest = 0;
  for (const QString& line : lines) widest = qMax(widest, NaturalWidth(line, font));
  int width = given.windowWidth;
  // Rounded up, so that a fraction of a pixel does not break a line that fits: 455.2 asks for 456
  // + 20 = 476.
  const int wanted = qCeil(widest) + 2 * kTextMargin;
  // The outer qMax keeps a given width that is already above the widest one.
  if (wanted > width) width = qMax(width, qMin(wanted, given.widestWidth));

  QStringList pieces;
  qreal textHeight = 0, upToLastText = 0;
  for (const QString& line : lines) {
    qreal height = 0;
    pieces << WrapLine(line, font, width - 2 * kTextMargin, &height);
    textHeight += height;
    if (!line.trimmed().isEmpty()) upToLastText = textHeight;  // blank lines below the text need no room
  }
  // When nothing was broken the message is shown as it came, with its own line ends.
  const bool wrapped = pieces.size() > lines.size();
  *shown = wrapped ? pieces.join("\r\n") : message;
  const int labelHeight = qMax(given.labelHeight, qCeil(upToLastText) + 2);
  // LayOutPixels would compute every position anew, so a layout that need not grow goes back
  // untouched, with any positions the caller set.
  if (width == given.windowWidth && labelHeight == given.labelHeight) return given;
  return LayOutPixels(width, labelHeight, given.buttonCount, given.widestWidth);
}

TFormMessage::TFormMessage(QWidget* owner) : QDialog(owner) {
  setObjectName("FormMessage");
  // The title bar is asked for without a close button; Escape can still close the box and leaves
  // Tag as it was.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(376, 145);
  laMessage = new QLabel(this);
  laMessage->setObjectName("laMessage");
  laMessage->setGeometry(0, 0, 368, 80);
  // The label breaks nothing itself: the line breaks it shows are those in the text from
  // FitMessageBox, so the height reserved matches.
  laMessage->setWordWrap(false);
  QFont font = laMessage->font();
  font.setBold(true);
  font.setPixelSize(15);
  laMessage->setFont(font);
  auto makeButton = [this](const char* name, int left) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(left, 96, kButtonWidth, kButtonHeight);
    // Without auto-default, Enter goes to btnYes, the default button, even while another one has
    // the focus.
    b->setAutoDefault(false);
    return b;
  };
  btnYes = makeButton("btnYes", 48);
  btnNo = makeButton("btnNo", 136);
  btnCancel = makeButton("btnCancel", 224);
  btnYes->setDefault(true);
  connect(btnYes, &QPushButton::clicked, this, &TFormMessage::btnYesClick);
  connect(btnNo, &QPushButton::clicked, this, &TFormMessage::btnNoClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFormMessage::btnCancelClick);
}

void TFormMessage::btnYesClick() {
  // The answer is kept in Tag, not in the dialog's result code, and is set before close() so that
  // it stands when exec() returns.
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

void TFormMessage::Arrange(const TMessageBoxArgs& args, const QString& caption, const TMessageBoxLayout& given) {
  setWindowTitle(caption);
  laMessage->setStyleSheet("color: " + ColourName(args.colour) + ";");
  QString shown;
  // Measured with the font set in the constructor; the style sheet above changes only the colour.
  const TMessageBoxLayout l = FitMessageBox(given, args.message, laMessage->font(), &shown);
  laMessage->setText(shown);
  laMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  laMessage->setGeometry(0, l.labelTop, l.windowWidth, l.labelHeight);
  setFixedSize(l.windowWidth, l.windowHeight);
  QPushButton* buttons[3] = {btnYes, btnNo, btnCancel};
  const QString captions[3] = {args.firstCaption, args.secondCaption, args.thirdCaption};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->setVisible(l.buttonVisible[i]);
    buttons[i]->move(l.buttonLeft[i], l.buttonTop);
    buttons[i]->setText(captions[i]);
  }
  btnYes->setFocus();
}

int RunMessageBox(QWidget* owner, const TMessageBoxArgs& args, const QString& caption, int maxWidth) {
  TFormMessage box(owner);
  // A box over a window that stays on top of the others (the pop-up preview) would open behind it:
  // it stays on top too, in front of the window it stops.
  if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
  box.Arrange(args, caption, LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount, maxWidth));
  box.exec();
  return box.Tag;
}
