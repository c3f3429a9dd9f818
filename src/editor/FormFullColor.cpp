/*
 * Lets the user pick a colour from a fixed palette, from custom swatches or by typing coarse steps
 * for red, green and blue. Each of these ways ends in ShowColour, which keeps the choice in
 * current_ and paints the sample. The add button stores current_ among the custom colours, and
 * customSwatch_ tells which stored colour a custom button stands for. OK copies current_ to
 * SelectedColor; Cancel closes the dialog without doing so.
 */
#include "editor/FormFullColor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/TextNumbers.h"

namespace render {
namespace {

// The dialog's own texts (the language files have none for it).
const char* const CaptionText = "Color";
const char* const BasicText = "Basic Colors :";
const char* const CustomText = "Custom Colors :";
const char* const DefineShowText = "Define Custom Colors >>";
const char* const DefineHideText = "Define Custom Colors <<";
const char* const AddText = "Add to Custom Colors";

constexpr QSize ButtonSize(26, 22);
constexpr QSize SwatchSize(20, 16);
// The widths of pnMain with the custom-colour part hidden and shown.
constexpr int NarrowMain = 248;
constexpr int WideMain = 496;

QPixmap Swatch(QColor colour) {
  QPixmap pixmap(SwatchSize);
  pixmap.fill(colour);
  return pixmap;
}

QToolButton* MakeSwatchButton(QWidget* parent, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setFixedSize(ButtonSize);
  button->setIconSize(SwatchSize);
  // Checkable, because the pressed state marks the button that BAddColorClick gives the colour to.
  button->setCheckable(true);
  button->setAutoRaise(false);
  return button;
}

}  // namespace

// Entry n belongs to button sbBColor[n], and the grid is filled in rows of eight, so the order
// here is the order on screen. The array is built at the first call and shared afterwards.
const std::array<QColor, BasicColorCount>& BasicColors() {
  static const std::array<QColor, BasicColorCount> colours = {
      QColor(0, 0, 0),       QColor(159, 63, 0),    QColor(63, 63, 0),     QColor(0, 63, 0),
      QColor(0, 63, 127),    QColor(0, 0, 127),     QColor(63, 63, 127),   QColor(63, 63, 63),
      QColor(127, 0, 0),     QColor(255, 95, 0),    QColor(127, 127, 0),   QColor(0, 127, 0),
      QColor(0, 127, 127),   QColor(0, 0, 255),     QColor(95, 95, 127),   QColor(127, 127, 127),
      QColor(255, 0, 0),     QColor(255, 159, 0),   QColor(159, 191, 0),   QColor(63, 159, 95),
      QColor(63, 191, 191),  QColor(63, 95, 255),   QColor(126, 0, 126),   QColor(159, 159, 127),
      QColor(255, 159, 127), QColor(255, 191, 0),   QColor(255, 255, 0),   QColor(0, 255, 0),
      QColor(0, 255, 255),   QColor(0, 191, 255),   QColor(159, 63, 127),  QColor(191, 191, 191),
      QColor(255, 127, 191), QColor(255, 191, 127), QColor(255, 255, 127), QColor(191, 255, 191),
      QColor(191, 255, 255), QColor(159, 191, 255), QColor(191, 159, 255), QColor(223, 223, 255),
      QColor(255, 223, 255), QColor(255, 223, 191), QColor(255, 255, 191), QColor(223, 255, 255),
      QColor(223, 255, 255), QColor(191, 223, 255), QColor(223, 191, 255), QColor(255, 255, 255),
  };
  return colours;
}

// Turns a step of 0 to 7 into the top value of its band of 32: step 1 gives 63 and step 7 gives
// 255. Step 0 gives 0, not 31, so that black can be reached. Larger steps count as 7.
int RedGreenStepValue(int step) { return step <= 0 ? 0 : std::min(step, 7) * 32 + 31; }
// Blue has only four steps, in bands of 64: 0, 127, 191 and 255.
int BlueStepValue(int step) { return step <= 0 ? 0 : std::min(step, 3) * 64 + 63; }
// Undoes RedGreenStepValue for steps 0 to 7, as 63 / 32 is 1 and 255 / 32 is 7. Values inside a
// band round down: 126 gives step 3, whose own value is 127.
int RedGreenStepOf(int channel) { return channel / 32; }
int BlueStepOf(int channel) { return channel / 64; }

TFormFullColor::TFormFullColor(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFullColor");
  setWindowTitle(QString::fromLatin1(CaptionText));
  // Must come before FormCreate, which paints the custom buttons from entry 0.
  CustomColors.fill(Qt::white);

  pnMain = new QWidget(this);
  pnMain->setObjectName("pnMain");
  auto* mainLayout = new QHBoxLayout(pnMain);
  mainLayout->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  mainLayout->addLayout(left);

  left->addWidget(new QLabel(QString::fromLatin1(BasicText), pnMain));
  pnColor = new QWidget(pnMain);
  pnColor->setObjectName("pnColor");
  auto* basicGrid = new QGridLayout(pnColor);
  basicGrid->setSpacing(2);
  basicGrid->setContentsMargins(0, 0, 0, 0);
  for (int n = 0; n < BasicColorCount; ++n) {
    sbBColor[n] = MakeSwatchButton(pnColor, QStringLiteral("sbBColor%1").arg(n + 1));
    // Button 10 goes to row 1, column 2.
    basicGrid->addWidget(sbBColor[n], n / 8, n % 8);
    // The basic buttons share one slot, which finds the clicked one through sender().
    connect(sbBColor[n], &QToolButton::clicked, this, &TFormFullColor::sbBColorClick);
  }
  left->addWidget(pnColor);

  left->addWidget(new QLabel(QString::fromLatin1(CustomText), pnMain));
  pnCColor = new QWidget(pnMain);
  pnCColor->setObjectName("pnCColor");
  auto* customGrid = new QGridLayout(pnCColor);
  customGrid->setSpacing(2);
  customGrid->setContentsMargins(0, 0, 0, 0);
  for (int n = 0; n < CustomColorCount; ++n) {
    sbCColor[n] = MakeSwatchButton(pnCColor, QStringLiteral("sbCColor%1").arg(n + 1));
    customGrid->addWidget(sbCColor[n], n / 8, n % 8);
    connect(sbCColor[n], &QToolButton::clicked, this, &TFormFullColor::sbCColorClick);
  }
  left->addWidget(pnCColor);

  BCColor = new QPushButton(pnMain);
  BCColor->setObjectName("BCColor");
  left->addWidget(BCColor);
  auto* okRow = new QHBoxLayout;
  BOk = new QPushButton(QStringLiteral("OK"), pnMain);
  BOk->setObjectName("BOk");
  BCancel = new QPushButton(QStringLiteral("Cancel"), pnMain);
  BCancel->setObjectName("BCancel");
  okRow->addWidget(BOk);
  okRow->addWidget(BCancel);
  left->addLayout(okRow);
  left->addStretch();

  // The custom-colour part: the sample, the three steps and the add button.
  auto* right = new QVBoxLayout;
  mainLayout->addLayout(right);
  pnImageColor = new QWidget(pnMain);  // never shown: the colour field is not offered
  pnImageColor->setObjectName("pnImageColor");
  pnBarColor = new QWidget(pnMain);
  pnBarColor->setObjectName("pnBarColor");
  pnShow = new QWidget(pnMain);
  pnShow->setObjectName("pnShow");
  auto* showLayout = new QVBoxLayout(pnShow);
  ShowImage = new QLabel(pnShow);
  ShowImage->setObjectName("ShowImage");
  ShowImage->setFixedSize(72, 42);
  showLayout->addWidget(ShowImage);
  right->addWidget(pnShow);
  pnColorValue = new QWidget(pnMain);
  pnColorValue->setObjectName("pnColorValue");
  auto* valueLayout = new QHBoxLayout(pnColorValue);
  auto addStep = [&](const char* caption, const char* name) {
    valueLayout->addWidget(new QLabel(QString::fromLatin1(caption), pnColorValue));
    auto* edit = new QLineEdit(QStringLiteral("0"), pnColorValue);
    edit->setObjectName(QString::fromLatin1(name));
    // One character is enough, as the largest step is 7; a typed 8 or 9 is brought down in
    // eCColorRKeyUp.
    edit->setMaxLength(1);
    edit->setFixedWidth(24);
    // textEdited reports only the user's typing. The setText calls in the swatch slots and in the
    // handler itself therefore do not start it again.
    connect(edit, &QLineEdit::textEdited, this, &TFormFullColor::eCColorRKeyUp);
    valueLayout->addWidget(edit);
    return edit;
  };
  eCColorR = addStep("R :", "eCColorR");
  eCColorG = addStep("G :", "eCColorG");
  eCColorB = addStep("B :", "eCColorB");
  right->addWidget(pnColorValue);
  BAddColor = new QPushButton(QString::fromLatin1(AddText), pnMain);
  BAddColor->setObjectName("BAddColor");
  right->addWidget(BAddColor);
  right->addStretch();

  connect(BCColor, &QPushButton::clicked, this, &TFormFullColor::BCColorClick);
  connect(BAddColor, &QPushButton::clicked, this, &TFormFullColor::BAddColorClick);
  connect(BOk, &QPushButton::clicked, this, &TFormFullColor::BOkClick);
  connect(BCancel, &QPushButton::clicked, this, &TFormFullColor::BCancelClick);
  // Runs last, because it uses the buttons, panels and sample made above.
  FormCreate();
}

void TFormFullColor::FormCreate() {
  for (int n = 0; n < BasicColorCount; ++n) sbBColor[n]->setIcon(Swatch(BasicColors()[n]));
  // Each custom button starts with the colour of entry 0, the white they share.
  for (QToolButton* b : sbCColor) b->setIcon(Swatch(CustomColors[0]));
  for (QWidget* w : {pnImageColor, pnBarColor, pnShow, pnColorValue, static_cast<QWidget*>(BAddColor)})
    w->setVisible(CustomPanelShown);
  BCColor->setText(QString::fromLatin1(DefineShowText));
  // Paints the sample with the starting colour, which is what OK returns if nothing is chosen.
  ShowColour(current_);
  pnMain->setFixedWidth(NarrowMain);
  setFixedWidth(NarrowMain + 22);
}

// The slots change current_ through this method, so that the sample and the colour OK returns stay
// the same.
void TFormFullColor::ShowColour(QColor colour) {
  current_ = colour;
  QPixmap sample(ShowImage->size());
  sample.fill(colour);
  ShowImage->setPixmap(sample);
}

// Opens or closes the custom-colour part. Closing only hides the fields: the current colour and
// the typed steps stay, and OK still returns that colour.
void TFormFullColor::BCColorClick() {
  CustomPanelShown = !CustomPanelShown;
  for (QWidget* w : {pnShow, pnColorValue, static_cast<QWidget*>(BAddColor)}) w->setVisible(CustomPanelShown);
  pnImageColor->hide();
  pnBarColor->hide();
  // Both widths are fixed, so the panel and the dialog have to be set together for the change to
  // show.
  pnMain->setFixedWidth(CustomPanelShown ? WideMain : NarrowMain);
  setFixedWidth(CustomPanelShown ? WideMain + 16 : NarrowMain + 16);
  BCColor->setText(QString::fromLatin1(CustomPanelShown ? DefineHideText : DefineShowText));
}

// The 64 swatch buttons form one group in which every button may also be up.
void TFormFullColor::PressInGroup(QToolButton* pressed) {
  // The pressed button keeps the state its click gave it, so a second click on it leaves the whole
  // group up.
  for (QToolButton* b : sbBColor)
    if (b != pressed) b->setChecked(false);
  for (QToolButton* b : sbCColor)
    if (b != pressed) b->setChecked(false);
}

void TFormFullColor::sbBColorClick() {
  auto* button = qobject_cast<QToolButton*>(sender());
  const int n = static_cast<int>(std::find(sbBColor.begin(), sbBColor.end(), button) - sbBColor.begin());
  // If the sender is not one of these buttons, find returns the end and n equals the count, so the
  // slot leaves before it reads past the palette.
  if (n >= BasicColorCount) return;
  PressInGroup(button);
  ShowColour(BasicColors()[n]);
  // Reads current_, so ShowColour must have run before. The sample keeps the exact palette colour
  // while the fields show rounded steps. For the blue channel 95 the field shows 1, and a later
  // edit of any field would make it 127.
  eCColorR->setText(QString::number(RedGreenStepOf(current_.red())));
  eCColorG->setText(QString::number(RedGreenStepOf(current_.green())));
  eCColorB->setText(QString::number(BlueStepOf(current_.blue())));
}

void TFormFullColor::sbCColorClick() {
  auto* button = qobject_cast<QToolButton*>(sender());
  const int n = static_cast<int>(std::find(sbCColor.begin(), sbCColor.end(), button) - sbCColor.begin());
  if (n >= CustomColorCount) return;
  PressInGroup(button);
  // A button's number is not the index of its colour: customSwatch_ gives the index, and several
  // buttons may share entry 0.
  ShowColour(CustomColors[customSwatch_[n]]);
  eCColorR->setText(QString::number(RedGreenStepOf(current_.red())));
  eCColorG->setText(QString::number(RedGreenStepOf(current_.green())));
  eCColorB->setText(QString::number(BlueStepOf(current_.blue())));
}

void TFormFullColor::SetSwatch(QToolButton* button, QColor colour) { button->setIcon(Swatch(colour)); }

void TFormFullColor::BAddColorClick() {
  int pressed = -1;
  // PressInGroup leaves at most one button down, so at most one is found here; -1 means that no
  // custom button is pressed.
  for (int n = 0; n < CustomColorCount; ++n)
    if (sbCColor[n]->isChecked()) pressed = n;
  // While entries are free, each add takes the next one, even if the pressed button already has
  // its own. With swatchCount_ at 3 and button 5 pressed, entry 3 gets the colour, button 5 then
  // points to entry 3 and the count becomes 4.
  if (swatchCount_ < CustomColorCount) {
    const int swatch = swatchCount_++;
    CustomColors[swatch] = current_;
    // With no custom button pressed, the colour is stored but the buttons keep their pictures and
    // entries.
    if (pressed < 0) return;
    customSwatch_[pressed] = swatch;
    SetSwatch(sbCColor[pressed], current_);
    return;
  }
  // Every swatch is taken: a button that has a swatch of its own takes the colour in place; the
  // shared white one stays as it is.
  if (pressed < 0 || customSwatch_[pressed] == 0) return;
  // Writing to entry 0 here would also change the colour picked through the other buttons that
  // still point to it, hence the test above.
  CustomColors[customSwatch_[pressed]] = current_;
  SetSwatch(sbCColor[pressed], current_);
}

// Runs after each edit by the user and reads all three fields again, so the colour is then made
// purely from steps, even if it came from a swatch.
void TFormFullColor::eCColorRKeyUp() {
  auto readStep = [](QLineEdit* edit, int top, int (*value)(int)) {
    const int v = NumberOr(edit->text(), 0);
    if (v <= 0) {
      edit->setText(QStringLiteral("0"));
      return 0;
    }
    // A 9 typed for red is rewritten as 7. The result 255 is also what the step functions give at
    // their top: 7 * 32 + 31 and 3 * 64 + 63.
    if (v >= top) {
      edit->setText(QString::number(top));
      return 255;
    }
    return value(v);
  };
  const int red = readStep(eCColorR, 7, RedGreenStepValue);
  const int green = readStep(eCColorG, 7, RedGreenStepValue);
  const int blue = readStep(eCColorB, 3, BlueStepValue);
  // Steps 2, 0 and 3 give the colour (95, 0, 255).
  ShowColour(QColor(red, green, blue));
}

void TFormFullColor::BOkClick() {
  // Set before accept(), so that code run by the closing dialog already finds the new colour.
  SelectedColor = current_;
  accept();
}

void TFormFullColor::BCancelClick() { reject(); }

}  // namespace render
