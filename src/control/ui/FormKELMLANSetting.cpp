/*
 * Takes a controller's network settings from a set of edits, sends them over the board link and
 * shows what the board answers. The send button collects the texts, has them checked and turned
 * into a record, writes the shortened texts back and then starts the exchange; the read button
 * starts the same exchange with no payload. Neither click fills the fields from an answer itself:
 * answers come in as a board event that ShowReply puts into the fields. The hidden server edits
 * are part of this round trip, since the next send picks up what they hold.
 */
#include "control/ui/FormKELMLANSetting.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "control/LanCommands.h"
#include "link/BoardLink.h"

using namespace lansearch;

namespace {

// The highest port, 65535, has five digits. The length limit alone still admits 99999, so a short
// enough text is not yet a valid port.
constexpr int kPortDigits = 5;

}  // namespace

TFormKELMLANSetting::TFormKELMLANSetting(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormKELMLANSetting");
  setWindowTitle(UiText("FormLANSettingCaption"));
  auto* grid = new QGridLayout;
  // Shown for information: ShowReply fills it, and FieldInput leaves it out of what is sent.
  eMACAddr = AddRow(grid, "ControlMacAddress", "eMACAddr");
  eMACAddr->setReadOnly(true);
  eMACAddr->setEnabled(false);
  eIPAddr = AddRow(grid, "ControlLocalIp", "eIPAddr");
  eSubnetMask = AddRow(grid, "ControlSubnetMask", "eSubnetMask");
  eGateway = AddRow(grid, "ControlGateway", "eGateway");
  ePort = AddRow(grid, "ControlLocalPort", "ePort");
  eServerIPAddr = AddRow(grid, "ControlServerIp", "eServerIPAddr", &LabelServerIPAddr);
  eServerPort = AddRow(grid, "ControlServerPort", "eServerPort", &LabelServerPort);
  for (QLineEdit* e : {ePort, eServerPort}) e->setMaxLength(kPortDigits);
  // Hidden but still in use: ShowReply stores the board's server here and FieldInput sends it
  // back, so the edits must exist even though the operator never sees them.
  for (QWidget* w : std::initializer_list<QWidget*>{eServerIPAddr, eServerPort, LabelServerIPAddr, LabelServerPort})
    w->setVisible(false);

  rgComMode = new QGroupBox(c_.services.UiText("ControlComMode"), this);
  rgComMode->setObjectName("rgComMode");
  rbStatic = new QRadioButton(c_.services.UiText("ControlComModeStatic"), rgComMode);
  rbStatic->setObjectName("rbStatic");
  rbDhcp = new QRadioButton(c_.services.UiText("ControlComModeDhcp"), rgComMode);
  rbDhcp->setObjectName("rbDhcp");
  auto* modes = new QHBoxLayout(rgComMode);
  modes->addWidget(rbStatic);
  modes->addWidget(rbDhcp);

  BtnSetting = new QPushButton(UiText("FormServerDataTimeBtnSend"), this);
  BtnSetting->setObjectName("BtnSetting");
  BtnRead = new QPushButton(UiText("MessageButton15"), this);
  BtnRead->setObjectName("BtnRead");
  BitBtnCancel = new QPushButton(UiText("MessageButton10"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnSetting);
  buttons->addWidget(BtnRead);
  buttons->addStretch();
  buttons->addWidget(BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(rgComMode);
  layout->addStretch();
  layout->addLayout(buttons);
  connect(BtnSetting, &QPushButton::clicked, this, &TFormKELMLANSetting::BtnSettingClick);
  connect(BtnRead, &QPushButton::clicked, this, &TFormKELMLANSetting::BtnReadClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because ShowReply writes to the edits and radio buttons, which must exist before
  // the board event is connected.
  FormCreate();
}

TFormKELMLANSetting::~TFormKELMLANSetting() = default;

// Puts a caption and its edit on a new row at the end of the grid. The row number is taken once,
// before either is added, because adding the caption already raises rowCount and a second call
// would put the edit one row lower. A caller passes label only when it needs the caption later, as
// the server rows do to hide it.
QLineEdit* TFormKELMLANSetting::AddRow(QGridLayout* grid, const char* labelKey, const char* name, QLabel** label) {
  const int row = grid->rowCount();
  auto* caption = new QLabel(c_.services.UiText(labelKey), this);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  if (label) *label = caption;
  return edit;
}

void TFormKELMLANSetting::FormCreate() {
  // What the board reports while the window is open; a reply to a write that carries the settings
  // text refreshes the fields as a read does.
  connect(&c_.link.board.events, &TBoardEvents::lanSettings, this, &TFormKELMLANSetting::ShowReply);
  FixSize();
}

int TFormKELMLANSetting::ComModeIndex() const {
  if (rbDhcp->isChecked()) return 1;
  return rbStatic->isChecked() ? 0 : -1;
}

// Every index but 1 selects static, -1 included, so the window cannot be put back to "none chosen"
// through this call.
void TFormKELMLANSetting::SetComModeIndex(int index) { (index == 1 ? rbDhcp : rbStatic)->setChecked(true); }

// Overwrites all fields, including text typed but not yet sent.
void TFormKELMLANSetting::ShowReply(const TLanSettingsReply& reply) {
  eMACAddr->setText(reply.mac);
  eIPAddr->setText(reply.ip);
  eSubnetMask->setText(reply.subnetMask);
  eGateway->setText(reply.gateway);
  ePort->setText(QString::number(reply.port));
  SetComModeIndex(reply.comModeItem);
  eServerIPAddr->setText(reply.serverIp);
  eServerPort->setText(QString::number(reply.serverPort));
}

// Hands over the texts as typed; checking them is left to BuildSettingMessage. With no mode chosen
// ComModeIndex gives -1, which is not 1, so the settings go out as static.
TLanSettingInput TFormKELMLANSetting::FieldInput() const {
  TLanSettingInput in;
  in.boardLinkText = true;
  in.ipAddress = eIPAddr->text();
  in.subnetMask = eSubnetMask->text();
  in.gateway = eGateway->text();
  in.port = ePort->text();
  in.dhcp = ComModeIndex() == 1;
  in.serverIpAddress = eServerIPAddr->text();
  in.serverPort = eServerPort->text();
  return in;
}

void TFormKELMLANSetting::RefuseLanField(TLanFieldError error) {
  const QString message = UiText("Message109") + LanFieldSuffix(error);
  c_.services.WriteLog("", message, clRed);
  ShowNotice(c_.services, message, clRed);
}

bool TFormKELMLANSetting::ConfirmDefaultServer() {
  // The server address and port are named in the question, so the operator sees what would be
  // stored in the controller.
  const QString question =
      c_.services.UiText("ControlLanDefaultServer").arg(kDefaultServerIp).arg(kDefaultServerPort);
  TMessageBoxArgs ask;
  ask.message = "\r\n" + question + "\r\n";
  ask.firstCaption = UiText("MessageButton01");
  ask.secondCaption = UiText("MessageButton02");
  ask.buttonCount = 2;
  ask.widthChars = static_cast<int>(question.size()) - 2;
  // Any result other than mrYes stops the send.
  return c_.services.ShowMessageBox(ask) == mrYes;
}

void TFormKELMLANSetting::BtnSettingClick() {
  TLanSettingInput input = FieldInput();
  // Has to run before the message is built, so that the record carries the server the operator is
  // asked about below.
  const bool defaultServer = TakeDefaultServer(input);
  const TLanSettingResult r = BuildSettingMessage(input, BoardLinkSettingRules());
  // The fields checked before a refused one show their short forms.
  const std::pair<QLineEdit*, QString> shortForms[] = {
      {eIPAddr, r.ipAddress}, {eSubnetMask, r.subnetMask}, {eGateway, r.gateway}, {ePort, r.port}};
  // An empty text leaves the edit alone, so what was typed into a refused field stays there to be
  // corrected.
  for (const auto& [edit, text] : shortForms)
    if (!text.isEmpty()) edit->setText(text);
  if (r.error != TLanFieldError::None) {
    RefuseLanField(r.error);
    return;
  }
  if (defaultServer && !ConfirmDefaultServer()) return;
  // Written only after the question is passed: a "no" leaves the hidden edits as they were, and
  // the next click starts from the same server texts.
  eServerIPAddr->setText(r.serverIpAddress);
  eServerPort->setText(r.serverPort);
  LanSettingExchange(c_, LanSettingPayload(r.record), Controls({BtnSetting, BtnRead}, false));
}

// The read keeps the buttons off as well: one exchange at a time.
void TFormKELMLANSetting::BtnReadClick() { LanSettingExchange(c_, {}, Controls({BtnSetting, BtnRead}, false)); }
