/*
 * Edits the link settings in place and tries them out on the real link. The constructor builds the
 * widgets, FormCreate fills them from link_.settings, and rbLANClick keeps the enabled groups, the
 * button captions and ComKind in step with the checked radio. Trial open and connection test store
 * the fields of the selected kind and then open through OpenShown, while saving stores the fields
 * of all kinds. A box without a whole number stops the operation in ReadNumber, and what was
 * stored before it stays stored.
 */
#include "link/ui/FormComPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "appcore/AppServices.h"
#include "link/BoardLink.h"
#include "link/ui/SerialPortCombo.h"
#include "platform/Programs.h"

namespace {

// Cuts white space at the end only; leading blanks stay in the text.
QString TrimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

// An index outside the list clears the selection instead of picking a neighbour: with seven baud
// rates 0 to 6 are taken, while 7 or -1 gives -1.
void SetIndex(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

}  // namespace

TFormComPort::TFormComPort(TAppServices& services, TBoardLink& link, TFormComPortHooks hooks, QWidget* parent)
    : QDialog(parent), services_(services), link_(link), hooks_(std::move(hooks)) {
  BuildWindow();
  if (hooks_.linkSettingsWindow) *hooks_.linkSettingsWindow = this;
  // Must follow BuildWindow, because the widget pointers have no value until it has run.
  FormCreate();
}

TFormComPort::~TFormComPort() {
  // Cleared only while it still points here, so the entry of another window registered since is
  // left alone.
  if (hooks_.linkSettingsWindow && *hooks_.linkSettingsWindow == this) *hooks_.linkSettingsWindow = nullptr;
}

void TFormComPort::BuildWindow() {
  auto t = [this](const char* key) { return services_.UiText(key); };
  setWindowTitle(t("FormComportCaption"));
  setModal(true);

  rbSerial = new QRadioButton(t("FormComportrbSerial"), this);
  rbLAN = new QRadioButton(t("FormComportrbLAN"), this);
  rbServer = new QRadioButton(t("FormComportrbServer"), this);
  rbUDP = new QRadioButton(t("FormComportrbUDP"), this);
  rbCDMA = new QRadioButton("CDMA", this);

  gbSerial = new QGroupBox(t("FormComportrbSerial"), this);
  ComBox1 = new TSerialPortCombo(gbSerial);
  BaudBox1 = new QComboBox(gbSerial);
  // The settings hold the position in this list, not the rate: "9600" is stored as 2. Reordering
  // or inserting entries would change the meaning of settings already stored. The DTR and RTS
  // lists below are stored the same way.
  BaudBox1->addItems({"2400", "4800", "9600", "19200", "38400", "57600", "115200"});
  cbDTR = new QComboBox(gbSerial);
  cbDTR->addItems({"Disable", "Enable", "Handshake"});
  cbRTS = new QComboBox(gbSerial);
  cbRTS->addItems({"Disable", "Enable", "Handshake", "Toggle"});
  cbRS485 = new QCheckBox("RS485 Echo Mode", gbSerial);
  BSystem = new QPushButton(t("FormComportSystem"), gbSerial);
  laAddress = new QLabel(t("FormComportAddress"), gbSerial);
  cbKELM = new QComboBox(gbSerial);
  auto* serial = new QFormLayout(gbSerial);
  serial->addRow(t("FormComportLabel1"), ComBox1);
  serial->addRow(t("FormComportLabel2"), BaudBox1);
  serial->addRow(t("FormComportLabel3"), cbDTR);
  serial->addRow(t("FormComportLabel4"), cbRTS);
  serial->addRow(cbRS485);
  serial->addRow(laAddress, cbKELM);
  serial->addRow(BSystem);
  // Never shown, but loaded and stored so their settings pass through.
  for (QWidget* w : {static_cast<QWidget*>(cbDTR), static_cast<QWidget*>(cbRTS), static_cast<QWidget*>(cbRS485)}) {
    serial->setRowVisible(w, false);
  }

  gbLAN = new QGroupBox(this);
  Edit3 = new QLineEdit(gbLAN);
  Edit3->setAlignment(Qt::AlignCenter);
  Edit4 = new QLineEdit(gbLAN);
  Edit4->setAlignment(Qt::AlignRight);
  cbDDNS = new QCheckBox(t("FormComportcbDDNS"), gbLAN);
  cbDDNS->hide();
  auto* lan = new QFormLayout(gbLAN);
  lan->addRow(t("FormComportLabel5"), Edit3);
  lan->addRow(t("FormComportLabel6"), Edit4);

  gbServer = new QGroupBox(this);
  Edit5 = new QLineEdit(gbServer);
  Edit5->setAlignment(Qt::AlignRight);
  Label13 = new QLabel(gbServer);
  auto* server = new QFormLayout(gbServer);
  server->addRow("KELM Server Port :", Edit5);
  server->addRow("KELM Server IP :", Label13);

  gbUDP = new QGroupBox(this);
  Edit6 = new QLineEdit(gbUDP);
  Edit7 = new QLineEdit(gbUDP);
  Edit7->setAlignment(Qt::AlignRight);
  Edit8 = new QLineEdit(gbUDP);
  // Hidden and outside the layout, but still in use: FormCreate fills it from Main_DSP_PORT and
  // the store methods read the number back.
  Edit8->hide();
  auto* udp = new QFormLayout(gbUDP);
  udp->addRow(t("FormComportLabel5"), Edit6);
  udp->addRow("Vantoric Local Port :", Edit7);

  // Radio buttons exclude each other within one parent, so this pair needs its own box; directly
  // on the window they would uncheck the link kind.
  rgOption = new QGroupBox(this);
  rbSingle = new QRadioButton(QString::fromUtf8("Single통신"), rgOption);
  rbMulti = new QRadioButton(QString::fromUtf8("Multi통신"), rgOption);
  rgOption->hide();
  GroupBox1 = new QGroupBox(this);
  CDMAComBox = new TSerialPortCombo(GroupBox1);
  CDMABaudBox = new QComboBox(GroupBox1);
  CDMABaudBox->addItems({"2400", "4800", "9600", "19200", "38400", "57600", "115200"});
  eModemNum = new QLineEdit(GroupBox1);
  eSendNum = new QLineEdit(GroupBox1);
  BCDMAApply = new QPushButton("Apply", GroupBox1);
  BCDMAClose = new QPushButton("Close", GroupBox1);
  GroupBox1->hide();
  rbCDMA->hide();

  BPortCon = new QPushButton(t("FormComportButton2"), this);
  BPortClose = new QPushButton(t("FormComportButton1"), this);
  BConnect = new QPushButton(t("FormComportButton3"), this);
  BKELMNet = new QPushButton(t("MenuLANSetting"), this);
  BSave = new QPushButton(t("MessageButton10"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rbSerial);
  layout->addWidget(gbSerial);
  layout->addWidget(rbLAN);
  layout->addWidget(gbLAN);
  layout->addWidget(rbServer);
  layout->addWidget(gbServer);
  layout->addWidget(rbUDP);
  layout->addWidget(gbUDP);
  auto* open = new QHBoxLayout;
  open->addWidget(BPortCon);
  open->addWidget(BPortClose);
  layout->addLayout(open);
  auto* test = new QHBoxLayout;
  test->addWidget(BConnect);
  test->addWidget(BKELMNet);
  layout->addLayout(test);
  layout->addWidget(BSave);
  // The window follows its layout's size hint, so it shrinks around the groups FormCreate hides,
  // and the operator can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // clicked is not emitted by setChecked, so code that checks a radio has to call the handler
  // itself; SelectKindRadio does both.
  for (QRadioButton* r : {rbSerial, rbLAN, rbServer, rbUDP, rbCDMA}) connect(r, &QRadioButton::clicked, this, &TFormComPort::rbLANClick);
  connect(BPortCon, &QPushButton::clicked, this, &TFormComPort::BPortConClick);
  connect(BPortClose, &QPushButton::clicked, this, &TFormComPort::BPortCloseClick);
  connect(BConnect, &QPushButton::clicked, this, &TFormComPort::BConnectClick);
  connect(BSave, &QPushButton::clicked, this, &TFormComPort::BSaveClick);
  connect(BSystem, &QPushButton::clicked, this, &TFormComPort::BSystemClick);
  connect(BKELMNet, &QPushButton::clicked, this, &TFormComPort::BKELMNetClick);
  connect(BCDMAApply, &QPushButton::clicked, this, &TFormComPort::BCDMAApplyClick);
  connect(BCDMAClose, &QPushButton::clicked, this, &TFormComPort::BCDMACloseClick);
}

void TFormComPort::FillPortLists() {
  for (TSerialPortCombo* box : {ComBox1, CDMAComBox}) box->Refill();
}

void TFormComPort::ComBox1DropDown() { FillPortLists(); }

void TFormComPort::SelectKindRadio(QRadioButton* radio) {
  // Checked first, because rbLANClick decides by the checked states.
  radio->setChecked(true);
  rbLANClick();  // selecting a radio in code runs its handler, as the operator's click does
}

void TFormComPort::FormCreate() {
  const TLinkSettings& s = link_.settings;
  // Set before the combos are first asked for a port below; without a hook they keep the source
  // they have.
  if (hooks_.machinePorts) ComBox1->machinePorts = CDMAComBox->machinePorts = hooks_.machinePorts;
  // A stored name ("COM3" from Windows, a device path) is shown as stored; none, the first port.
  ComBox1->ShowPort(s.PortUse1.trimmed().isEmpty() ? ComBox1->DefaultPort() : s.PortUse1);
  CDMAComBox->ShowPort(s.CdmaPort);
  SetIndex(BaudBox1, s.BaudRate1);
  SetIndex(cbDTR, s.DTR1);
  SetIndex(cbRTS, s.RTS1);
  SetIndex(CDMABaudBox, s.CdmaBaudRate);
  cbDDNS->setChecked(s.DDNS != 0);
  // Copied because s refers to the live settings and SelectKindRadio overwrites ComKind there; the
  // test for BKELMNet below still needs the stored kind.
  const int kind = s.ComKind;
  // A stored value that is none of the three network kinds falls back to the serial port.
  SelectKindRadio(kind == ckUdp ? rbUDP : kind == ckTcpServer ? rbServer : kind == ckTcpClient ? rbLAN : rbSerial);
  if (kind != ckUdp && kind != ckTcpServer && kind != ckTcpClient) BKELMNet->hide();
  cbRS485->setChecked(s.RS485);
  Edit3->setText(s.IPAddress);
  Edit4->setText(QString::number(s.IPPort));
  Edit5->setText(QString::number(s.ServerPort));
  Label13->setText(TBoardLink::LocalAdapterIp());
  Edit6->setText(s.UDPIPAddress);
  Edit7->setText(QString::number(s.Main_SRC_PORT));
  Edit8->setText(QString::number(s.Main_DSP_PORT));
  (s.MultiComm == 1 ? rbMulti : rbSingle)->setChecked(true);
  rbCDMA->setChecked(s.CdmaLink);
  eModemNum->setText(s.ModemNumber);
  eSendNum->setText(s.SendNumber);
  cbKELM->clear();
  cbKELM->addItems(hooks_.kelmAddressEntries);
  SetIndex(cbKELM, s.KelmAddress);
  // A stored address outside the list has just cleared the selection, so the first entry is taken;
  // an empty list stays at -1.
  if (cbKELM->currentIndex() < 0 && cbKELM->count() > 0) cbKELM->setCurrentIndex(0);

  // LinkMode decides which half of the window is offered: non-zero leaves the network kinds, zero
  // leaves only the serial port.
  if (s.LinkMode != 0) {
    // The serial radio is about to be hidden, so it can't stay the selected kind. Moving to LAN
    // also sets ComKind to ckTcpClient as the window opens.
    if (rbSerial->isChecked()) SelectKindRadio(rbLAN);
    for (QWidget* w : {static_cast<QWidget*>(laAddress), static_cast<QWidget*>(cbKELM), static_cast<QWidget*>(rbSerial),
                       static_cast<QWidget*>(gbSerial)})
      w->hide();
    if (s.LinkMode == 3) BKELMNet->hide();
  } else {
    // Writes ckSerialPort to ComKind on opening, whatever kind was stored. The radio itself is
    // then hidden, as there is nothing left to choose from.
    SelectKindRadio(rbSerial);
    rbSerial->hide();
    laAddress->setVisible(s.ShowAddress);
    cbKELM->setVisible(s.ShowAddress);
    for (QWidget* w : {static_cast<QWidget*>(rbLAN), static_cast<QWidget*>(gbLAN), static_cast<QWidget*>(rbServer),
                       static_cast<QWidget*>(gbServer), static_cast<QWidget*>(rbUDP), static_cast<QWidget*>(gbUDP),
                       static_cast<QWidget*>(BKELMNet)})
      w->hide();
  }
}

// The serial port is also the answer when rbCDMA or no radio is checked.
int TFormComPort::SelectedKind() const {
  if (rbLAN->isChecked()) return ckTcpClient;
  if (rbServer->isChecked()) return ckTcpServer;
  if (rbUDP->isChecked()) return ckUdp;
  return ckSerialPort;
}

// Looks at the radios and not at the sender, so operator clicks and SelectKindRadio can share it.
// The new kind goes into link_.settings.ComKind at once, without waiting for a save, and
// BPortCloseClick closes the kind it finds there.
void TFormComPort::rbLANClick() {
  const bool lan = rbLAN->isChecked(), serial = rbSerial->isChecked(), server = rbServer->isChecked(),
             udp = rbUDP->isChecked(), modem = rbCDMA->isChecked();
  gbLAN->setEnabled(lan);
  gbSerial->setEnabled(serial);
  gbServer->setEnabled(server);
  gbUDP->setEnabled(udp);
  GroupBox1->setEnabled(modem);
  if (serial) {
    BPortClose->setText(services_.UiText("FormComportButton1"));
    BPortCon->setText(services_.UiText("FormComportButton2"));
    link_.settings.ComKind = ckSerialPort;
    BKELMNet->setEnabled(false);
    return;
  }
  // Reached for the network kinds and for rbCDMA. With rbCDMA none of the three tests below holds,
  // so ComKind keeps its former value.
  BPortClose->setText(services_.UiText("FormComportButton4"));
  BPortCon->setText(services_.UiText("FormComportButton5"));
  if (lan) link_.settings.ComKind = ckTcpClient;
  if (server) link_.settings.ComKind = ckTcpServer;
  if (udp) link_.settings.ComKind = ckUdp;
  BKELMNet->setEnabled(true);
}

// Writes *value only on success, so a failed read leaves the setting as it was. An empty box,
// "12a" or a number too large for an int all fail; blanks at the end are cut first and do no harm.
bool TFormComPort::ReadNumber(QLineEdit* edit, int* value) {
  const QString text = TrimRight(edit->text());
  bool ok = false;
  const int number = text.toInt(&ok);
  if (ok) {
    *value = number;
    return true;
  }
  // The conversion message of a box that holds no whole number; the operation stops here.
  TMessageBoxArgs args;
  args.message = "\r\n" + services_.UiText("CommonNotAnInteger").arg(text) + "\r\n";
  args.firstCaption = services_.UiText("MessageButton04");
  // Takes off the two "\r\n" pairs, four characters that add no width: a text of 30 characters
  // makes a message of 34 and a width of 30.
  args.widthChars = static_cast<int>(args.message.size()) - 4;
  services_.ShowMessageBox(args);
  edit->setFocus();
  return false;
}

// Stores only the fields of the checked kind and hands back the TCP port to open with. A false
// return undoes nothing: with a new address and an unreadable port on the LAN side, IPAddress is
// already the new one while IPPort is still the old.
bool TFormComPort::StoreSelectedKindFields(int* port) {
  TLinkSettings& s = link_.settings;
  *port = 0;
  if (rbLAN->isChecked()) {
    s.IPAddress = TrimRight(Edit3->text());
    if (!ReadNumber(Edit4, &s.IPPort)) return false;
    s.DDNS = cbDDNS->isChecked() ? 1 : 0;
    *port = s.IPPort;
  } else if (rbServer->isChecked()) {
    if (!ReadNumber(Edit5, &s.ServerPort)) return false;
    *port = s.ServerPort;
  } else if (rbUDP->isChecked()) {
    s.UDPIPAddress = TrimRight(Edit6->text());
    // UDP leaves *port at 0; its two port numbers travel in the settings only.
    if (!ReadNumber(Edit7, &s.Main_SRC_PORT)) return false;
    if (!ReadNumber(Edit8, &s.Main_DSP_PORT)) return false;
  } else {
    // The port name is not stored here; OpenShown reads it from ComBox1.
    s.BaudRate1 = BaudBox1->currentIndex();
    s.DTR1 = cbDTR->currentIndex();
    s.RTS1 = cbRTS->currentIndex();
    s.RS485 = cbRS485->isChecked();
  }
  return true;
}

// The fields go into the settings before the open is tried, so they stay changed even when it
// fails. An unreadable number returns false before the link is touched.
bool TFormComPort::OpenLink() {
  int port = 0;
  if (rbLAN->isChecked()) link_.settings.PortUse1 = ComBox1->currentText();
  if (!StoreSelectedKindFields(&port)) return false;
  const int kind = SelectedKind();
  link_.settings.ComKind = kind;
  return OpenShown(kind, port);
}

bool TFormComPort::OpenShown(int kind, int port) {
  // Serial and TCP values are passed together whatever the kind; port is 0 for the serial port and
  // UDP.
  const TOpenResult opened = link_.OpenBoardLink(kind, TrimRight(ComBox1->currentText()), BaudBox1->currentIndex(),
                                                 cbDTR->currentIndex(), cbRTS->currentIndex(), TrimRight(Edit3->text()),
                                                 port, false, QString());
  // The result is returned either way; OpenFailureBoxShown only decides whether the operator also
  // sees a box.
  if (!opened && OpenFailureBoxShown(link_.settings)) link_.ShowOpenFailureBox(opened);
  return opened.opened;
}

void TFormComPort::SetLinkButtons(bool enabled) {
  BPortCon->setEnabled(enabled);
  BPortClose->setEnabled(enabled);
  BConnect->setEnabled(enabled);
}

void TFormComPort::BPortConClick() {
  // All three are off during the attempt, so a click handled meanwhile can't start a second
  // operation.
  SetLinkButtons(false);
  const bool opened = OpenLink();
  // After a success the open button stays off until a close or a test enables it again; after a
  // failure it can be tried at once.
  BPortCon->setEnabled(!opened);
  BPortClose->setEnabled(true);
  BConnect->setEnabled(true);
  raise();
}

void TFormComPort::BPortCloseClick() {
  SetLinkButtons(false);
  link_.CloseBoardLink(link_.settings.ComKind);
  SetLinkButtons(true);
  raise();
}

// Runs a complete trial: closes a TCP link that is already up, stores the shown fields, opens,
// sends ten test bytes, logs the outcome and closes again.
void TFormComPort::BConnectClick() {
  TLinkSettings& s = link_.settings;
  int port = 0;
  // ClientModule() may be null, so it is tested before IsConnected.
  if (rbLAN->isChecked() && link_.ClientModule() && link_.ClientModule()->IsConnected()) BPortCloseClick();
  if (rbServer->isChecked() && link_.ServerSocket1().IsListening()) BPortCloseClick();
  if (SelectedKind() == ckSerialPort) s.PortUse1 = ComBox1->currentText();
  if (!StoreSelectedKindFields(&port)) return;
  s.ComKind = SelectedKind();
  // Switched off only after the early return above, which would otherwise leave the buttons
  // disabled.
  SetLinkButtons(false);
  static const std::vector<uint8_t> kTestData = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // An empty address list has index -1, which becomes address 0.
  const int address = std::max(0, cbKELM->currentIndex());
  // When the open fails nothing is sent or logged, and there is no link to close.
  if (OpenShown(s.ComKind, port)) {
    const TExchangeResult sent = link_.SendDataCommand(s.ComKind, address, CommandNoReplyBox(link_.settings), 0x6A, 0, 0, kTestData);
    const QString head = services_.UiText("LogMessage54") + " " + services_.UiText("LogMessage45");
    services_.WriteLog("", head + (sent ? "OK]" : "FAIL]") + sent.packetText, sent ? clBlack : clRed);
    // The test closes its link whether or not the command succeeded.
    link_.CloseBoardLink(s.ComKind);
  }
  SetLinkButtons(true);
  raise();
}

// Stores the fields of every kind, not just the selected one, so all four number boxes must hold
// whole numbers. The first that doesn't ends the save with the window still open and the settings
// above it already changed.
void TFormComPort::BSaveClick() {
  TLinkSettings& s = link_.settings;
  s.PortUse1 = ComBox1->currentText();
  s.BaudRate1 = BaudBox1->currentIndex();
  s.DTR1 = cbDTR->currentIndex();
  s.RTS1 = cbRTS->currentIndex();
  s.ComKind = SelectedKind();
  s.RS485 = cbRS485->isChecked();
  s.IPAddress = TrimRight(Edit3->text());
  if (!ReadNumber(Edit4, &s.IPPort)) return;
  s.DDNS = cbDDNS->isChecked() ? 1 : 0;
  if (!ReadNumber(Edit5, &s.ServerPort)) return;
  s.UDPIPAddress = TrimRight(Edit6->text());
  if (!ReadNumber(Edit7, &s.Main_SRC_PORT)) return;
  if (!ReadNumber(Edit8, &s.Main_DSP_PORT)) return;
  s.MultiComm = rbMulti->isChecked() ? 1 : 0;
  s.CdmaLink = rbCDMA->isChecked();
  s.CdmaPort = CDMAComBox->currentText();
  s.CdmaBaudRate = CDMABaudBox->currentIndex();
  s.ModemNumber = TrimRight(eModemNum->text());
  s.SendNumber = TrimRight(eSendNum->text());
  s.KelmAddress = cbKELM->currentIndex();
  // Called after the setting is stored, and with -1 when the address list is empty.
  if (hooks_.selectKelmAddress) hooks_.selectKelmAddress(s.KelmAddress);
  // Reached only when every number could be read; closes the window with the accepted result.
  accept();
}

void TFormComPort::BSystemClick() {
  // The system's device manager, where one is installed; tried twice as the shell may refuse once.
  QString program = hooks_.deviceManagerProgram;
  // A program named in the hooks wins; otherwise the first of these names found on the search path
  // is taken, and program stays empty if there is none.
  if (program.isEmpty()) {
    for (const char* name : {"gnome-device-manager", "hardinfo", "lshw-gtk"}) {
      program = QStandardPaths::findExecutable(name);
      if (!program.isEmpty()) break;
    }
  }
  // The second start is tried only if the first returned false. No program, or two failed starts,
  // leads to the message below.
  if (!program.isEmpty() && (platform::StartProgram(program, QString(), QString()) ||
                             platform::StartProgram(program, QString(), QString())))
    return;
  TMessageBoxArgs args;
  args.message = "\r\ndevmgmt.msc File Not Open.\r\n";
  args.firstCaption = services_.UiText("MessageButton04");
  args.widthChars = 14;
  args.extraLines = 3;
  services_.ShowMessageBox(args);
}

void TFormComPort::BKELMNetClick() {
  if (hooks_.openLanSearch) hooks_.openLanSearch(this);
}

void TFormComPort::BCDMAApplyClick() {
  const int index = CDMAComBox->currentIndex();
  // The port to open is named by list position: index 2 gives COM3 and index 8 gives COM9, while
  // -1 or anything from 9 up gives COM1. The settings keep the text shown in the combo instead.
  const QString port = index >= 0 && index < 9 ? QString("COM%1").arg(index + 1) : QString("COM1");
  link_.settings.CdmaPort = CDMAComBox->currentText();
  link_.settings.CdmaBaudRate = CDMABaudBox->currentIndex();
  link_.OpenAuxPort(port, CDMABaudBox->currentIndex(), false, QString());
}

void TFormComPort::BCDMACloseClick() { link_.ComPort1().Close(); }
