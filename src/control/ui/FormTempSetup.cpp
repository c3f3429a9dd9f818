/*
 * Builds the dialog that exchanges temperature settings with the boards and shows their replies.
 * FormCreate loads the stored settings into eight edits and links the board's events to the red
 * labels, so a reply reaches its label through a signal and not through the click handler that
 * asked for it. A settings send has its digits checked, stores them in the shared settings and
 * then starts the exchange; a read starts it straight away. The edits are addressed by number from
 * 1, and that numbering runs through the layout, the checks and the settings.
 */
#include "control/ui/FormTempSetup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/BoardLink.h"

namespace {

QLabel* RedLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setStyleSheet("color: red; font-weight: bold");
  label->setMinimumWidth(70);
  return label;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

TFormTempSetup::TFormTempSetup(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormTempSetup");
  setWindowTitle(UiText("FormTempSetupCaption"));
  // The edits are made first, as children of the window, because the groups they belong in do not
  // exist yet. Adding one to a group's layout later moves it into that group.
  for (int n = 1; n <= 8; ++n) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("Edit%1").arg(n));
    edit->setMaximumWidth(36);
    edits[static_cast<size_t>(n - 1)] = edit;
  }
  Edit(1)->setAlignment(Qt::AlignRight);
  Edit(3)->setAlignment(Qt::AlignRight);
  // Edits 3 and 4 join no layout, so if visible they would lie in the window's top left corner.
  // They still carry NValue1 and NValue2 from the settings and back.
  Edit(3)->setVisible(false);
  Edit(4)->setVisible(false);

  TntGroupBox1 = new QGroupBox(this);
  Label3 = RedLabel("00.'C", "Label3", TntGroupBox1);
  BtnTempSend = Button(UiText("FormTempSetupButton3"), "BtnTempSend", TntGroupBox1);
  auto* temperature = new QHBoxLayout(TntGroupBox1);
  temperature->addWidget(Label3);
  temperature->addStretch();
  temperature->addWidget(BtnTempSend);

  TntGroupBox3 = new QGroupBox(this);
  Label4 = new QLabel(UiText("FormTempSetupLabel1"), TntGroupBox3);
  cbPNSet = new QComboBox(TntGroupBox3);
  cbPNSet->setObjectName("cbPNSet");
  cbPNSet->addItems({"+", "-"});
  Label1 = RedLabel("0.0", "Label1", TntGroupBox3);
  BtnTCSend = Button(UiText("FormTempSetupButton1"), "BtnTCSend", TntGroupBox3);
  BtnTCRead = Button(UiText("FormTempSetupButton2"), "BtnTCRead", TntGroupBox3);
  auto* correction = new QGridLayout(TntGroupBox3);
  correction->addWidget(Label4, 0, 0);
  correction->addWidget(cbPNSet, 0, 1);
  correction->addWidget(Edit(1), 0, 2);
  correction->addWidget(new QLabel(".", TntGroupBox3), 0, 3);
  correction->addWidget(Edit(2), 0, 4);
  correction->addWidget(Label1, 0, 5);
  correction->addWidget(BtnTCSend, 1, 0, 1, 3);
  correction->addWidget(BtnTCRead, 1, 3, 1, 3);

  TntGroupBox2 = new QGroupBox(this);
  Label10 = new QLabel(UiText("FormTempSetupLabel3"), TntGroupBox2);
  Label11 = new QLabel(UiText("FormTempSetupLabel4"), TntGroupBox2);
  Label8 = RedLabel("00 'C", "Label8", TntGroupBox2);
  Label9 = RedLabel("00 'C", "Label9", TntGroupBox2);
  BtnATSend = Button(UiText("FormTempSetupButton4"), "BtnATSend", TntGroupBox2);
  BtnATRead = Button(UiText("FormTempSetupButton5"), "BtnATRead", TntGroupBox2);
  auto* automatic = new QGridLayout(TntGroupBox2);
  automatic->addWidget(Label10, 0, 0);
  automatic->addWidget(Edit(5), 0, 1);
  automatic->addWidget(Edit(6), 0, 2);
  automatic->addWidget(new QLabel("'C", TntGroupBox2), 0, 3);
  automatic->addWidget(Label8, 0, 4);
  automatic->addWidget(Label11, 1, 0);
  automatic->addWidget(Edit(7), 1, 1);
  automatic->addWidget(Edit(8), 1, 2);
  automatic->addWidget(new QLabel("'C", TntGroupBox2), 1, 3);
  automatic->addWidget(Label9, 1, 4);
  automatic->addWidget(BtnATSend, 2, 0, 1, 2);
  automatic->addWidget(BtnATRead, 2, 2, 1, 3);

  BitBtnCancel = Button(UiText("MessageButton10"), "BitBtnCancel", this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label14);
  bottom->addWidget(CBDisplay, 1);
  bottom->addStretch();
  bottom->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TntGroupBox1);
  layout->addWidget(TntGroupBox3);
  layout->addWidget(TntGroupBox2);
  layout->addLayout(bottom);

  connect(BtnTempSend, &QPushButton::clicked, this, &TFormTempSetup::BtnTempSendClick);
  // Four buttons share one handler, and the lambda passes the button itself, from which the
  // handler picks the exchange.
  for (QPushButton* b : {BtnTCSend, BtnTCRead, BtnATSend, BtnATRead})
    connect(b, &QPushButton::clicked, this, [this, b] { BtnTCSendClick(b); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

TFormTempSetup::~TFormTempSetup() = default;

void TFormTempSetup::FormCreate() {
  PrepareTargetCombo(true);
  const TTemperatureSettings& t = s_.temperature;
  // A stored sign other than 1 shows as "+".
  cbPNSet->setCurrentIndex(t.PNIndex == 1 ? 1 : 0);
  // The order here is the edit numbering: Edit(1) takes PValue1 and Edit(8) takes OFFValue2.
  // BtnTCSendClick stores with the same pairing, so the two must change together.
  const QString texts[8] = {t.PValue1, t.PValue2, t.NValue1, t.NValue2, t.ONValue1, t.ONValue2, t.OFFValue1, t.OFFValue2};
  for (int n = 0; n < 8; ++n) edits[static_cast<size_t>(n)]->setText(texts[n]);
  // What the board reports while the window is open.
  const TBoardEvents* events = &c_.link.board.events;
  // These connections have a label or this window as receiver, so Qt drops them when the receiver
  // is destroyed and later board events do not reach a dead object.
  connect(events, &TBoardEvents::temperature, Label3, &QLabel::setText);
  connect(events, &TBoardEvents::temperatureCorrection, Label1, &QLabel::setText);
  connect(events, &TBoardEvents::fanTemperatures, this, [this](const QString& on, const QString& off) {
    Label8->setText(on);
    Label9->setText(off);
  });
  FixSize();
}

TWalkControls TFormTempSetup::AllButtonsOff() {
  // One exchange at a time: every command button is off while one runs.
  return Controls({BtnTempSend, BtnTCSend, BtnTCRead, BtnATSend, BtnATRead}, false);
}

// Stops at the first edit whose text DigitByte rejects and hands that text to RefuseField with the
// range 0 to 9, so several wrong entries lead to one refusal, not several.
bool TFormTempSetup::DigitsValid(std::initializer_list<int> positions, const QString& field) {
  for (int n : positions) {
    const QString text = Edit(n)->text();
    if (!DigitByte(text)) return RefuseField(c_.services, field, text, 0, 9);
  }
  return true;
}

void TFormTempSetup::BtnTempSendClick() {
  commands_.Temperature(Choice(), THardwareCommands::TTemperatureExchange::ReadTemperature, AllButtonsOff());
}

void TFormTempSetup::BtnTCSendClick(QPushButton* sender) {
  using TExchange = THardwareCommands::TTemperatureExchange;
  TTemperatureSettings& t = s_.temperature;
  // The correction read is the case left over: BtnTCRead matches no branch below and keeps this
  // value.
  TExchange exchange = TExchange::ReadCorrection;
  if (sender == BtnATRead) {
    exchange = TExchange::ReadAutoTemperature;
  } else if (sender == BtnTCSend) {
    // Checked before the settings are touched, so a refused digit leaves the stored correction
    // whole.
    if (!DigitsValid({1, 2}, Label4->text())) return;
    exchange = TExchange::SetCorrection;
    t.PNIndex = cbPNSet->currentIndex();
    t.PValue1 = Edit(1)->text();
    t.PValue2 = Edit(2)->text();
    t.NValue1 = Edit(3)->text();
    t.NValue2 = Edit(4)->text();
  } else if (sender == BtnATSend) {
    // Both pairs are checked before either is stored. The ON pair comes first, and a failure there
    // skips the OFF check, so a second refusal does not follow.
    if (!DigitsValid({5, 6}, Label10->text()) || !DigitsValid({7, 8}, Label11->text())) return;
    exchange = TExchange::SetAutoTemperature;
    t.ONValue1 = Edit(5)->text();
    t.ONValue2 = Edit(6)->text();
    t.OFFValue1 = Edit(7)->text();
    t.OFFValue2 = Edit(8)->text();
  }
  commands_.Temperature(Choice(), exchange, AllButtonsOff());
}
