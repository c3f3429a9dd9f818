/*
 * Edits the signs of a list one row at a time in a dialog. ShowRecord copies a record into the
 * controls, and BApplyClick writes the controls back into the same record in memory and emits
 * Applied; saving to a file is not done here. The checked radio button decides which link fields
 * are read and written. Number boxes and their spinners are kept in step by small handlers, and
 * moving to another row with the navigation buttons drops entries that were not applied.
 */
#include "registry/ui/FormSignInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "link/ui/SerialPortCombo.h"
#include "registry/ui/UpDown.h"

namespace {

// These texts fill BaudBox1 in this order, and ShowRecord uses a position in this list as the
// combo's index, so the two must stay alike.
const QStringList kBaudRates = {"2400", "4800", "9600", "19200", "38400", "57600", "115200"};
constexpr int kDefaultBaudIndex = 6;  // 115200

// Tells a field without content, which is empty or a single blank; two blanks already count as
// content.
bool BlankCell(const QString& text) { return text.isEmpty() || text == " "; }

// The link kinds the editor offers: those of the link mode in force, and every kind a sign of
// the list holds, so that each sign opens on its own link and its address.
struct TKindsShown {
  bool serial = false, lan = false, server = false, udp = false;
};

// In serial mode a list that holds one UDP sign shows the serial and UDP boxes but neither LAN nor
// server. A kind the switch does not name counts as LAN, as it does in ShowRecord.
TKindsShown KindsShown(const TSignList& list, int linkMode) {
  TKindsShown shown;
  shown.serial = linkMode == 0;
  shown.lan = shown.server = shown.udp = linkMode != 0;
  for (const TSignRecord& r : list.Records()) {
    switch (r.ComKind) {
      case ckSerialPort: shown.serial = true; break;
      case ckTcpServer: shown.server = true; break;
      case ckUdp: shown.udp = true; break;
      case kModemComKind: break;  // never offered
      default: shown.lan = true; break;
    }
  }
  return shown;
}

}  // namespace

// Takes the first IPv4 address outside loopback in the order the system lists them, so on a PC
// with several adapters it is just one of them.
QString LocalAdapterIp() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return "127.0.0.1";
}

// The list, the services and the settings inside context are held by reference and must outlive
// the dialog; the group names are kept apart from them. BuildControls has to run before
// FormCreate, which fills the controls it makes.
TFormSignInput::TFormSignInput(TAppServices& services, TSignList& list, int row, const QStringList& groupNameList,
                               TSignListContext context, QWidget* parent)
    : QDialog(parent),
      services_(services),
      list_(list),
      groupNames_(groupNameList),
      context_(context),
      settings_(context.settings),
      link_(context.link) {
  BuildControls();
  FormCreate(row);
}

TFormSignInput::~TFormSignInput() {
  // A number box that has the focus when a shown editor goes reports its editing finished while
  // the dialog hides itself, after this part of it is gone: its handlers must not run then.
  for (QLineEdit* box : {Edit4, Edit5, Edit7}) disconnect(box, nullptr, this, nullptr);
}

void TFormSignInput::BuildControls() {
  auto ui = [this](const char* key) { return services_.UiText(key); };
  setWindowTitle(ui("FormSignInputCaption"));
  auto* main = new QVBoxLayout(this);

  Label7 = new QLabel(this);
  main->addWidget(Label7);

  auto* top = new QGridLayout;
  laSignNo = new QLabel(ui("FormSignInputLabel2"), this);
  Edit7 = new QLineEdit(this);
  Edit7->setMaxLength(2);
  UpDownSignNo = new TUpDown(0, 256, this);
  top->addWidget(laSignNo, 0, 0);
  top->addWidget(Edit7, 0, 1);
  top->addWidget(UpDownSignNo, 0, 2);
  top->addWidget(new QLabel(ui("FormSignInputLabel3"), this), 1, 0);
  Edit10 = new QLineEdit(this);
  top->addWidget(Edit10, 1, 1, 1, 2);
  main->addLayout(top);

  // Makes one link kind: a radio button and, below it, the box with its fields. The radios are
  // children of the dialog, not of their boxes, so Qt treats them as one exclusive set. None may
  // be checked before all four kinds exist, as rbSerialClick uses every one of them.
  auto group = [this, main](QRadioButton*& radio, QGroupBox*& box, const QString& caption) {
    radio = new QRadioButton(caption, this);
    box = new QGroupBox(this);
    main->addWidget(radio);
    main->addWidget(box);
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      // A change of kind toggles two radios; reacting to the one that goes on is enough.
      if (on) rbSerialClick();
    });
    return new QGridLayout(box);
  };
  QGridLayout* serial = group(rbSerial, gbSerial, ui("FormComportrbSerial"));
  gbSerial->setTitle(ui("FormComportrbSerial"));
  ComBox1 = new TSerialPortCombo(gbSerial);
  BaudBox1 = new QComboBox(gbSerial);
  BaudBox1->addItems(kBaudRates);
  serial->addWidget(new QLabel(ui("FormComportLabel1"), gbSerial), 0, 0);
  serial->addWidget(ComBox1, 0, 1);
  serial->addWidget(new QLabel(ui("FormComportLabel2"), gbSerial), 1, 0);
  serial->addWidget(BaudBox1, 1, 1);

  QGridLayout* lan = group(rbLAN, gbLAN, ui("FormComportrbLAN"));
  Edit2 = new QLineEdit(gbLAN);
  Edit3 = new QLineEdit(gbLAN);
  cbDDNS = new QCheckBox(ui("FormComportcbDDNS"), gbLAN);
  cbDDNS->hide();  // the link decides from the address text itself
  lan->addWidget(new QLabel(ui("FormComportLabel5"), gbLAN), 0, 0);
  lan->addWidget(Edit2, 0, 1);
  lan->addWidget(new QLabel(ui("FormComportLabel6"), gbLAN), 1, 0);
  lan->addWidget(Edit3, 1, 1);

  QGridLayout* server = group(rbServer, gbServer, ui("FormComportrbServer"));
  Edit11 = new QLineEdit(gbServer);
  server->addWidget(new QLabel("KELM Server Port :", gbServer), 0, 0);
  server->addWidget(Edit11, 0, 1);

  QGridLayout* udp = group(rbUDP, gbUDP, ui("FormComportrbUDP"));
  Edit1 = new QLineEdit(gbUDP);
  Edit12 = new QLineEdit(gbUDP);
  udp->addWidget(new QLabel(ui("FormComportLabel5"), gbUDP), 0, 0);
  udp->addWidget(Edit1, 0, 1);
  udp->addWidget(new QLabel("Vantoric Local Port :", gbUDP), 1, 0);
  udp->addWidget(Edit12, 1, 1);

  // The modem link is never offered; a record that holds it keeps it.
  rbCDMA = new QRadioButton(this);
  // Though hidden, it belongs to the same exclusive set: checking it unchecks the other four,
  // which disables their boxes and lets BApplyClick recognise a modem sign.
  rbCDMA->hide();

  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(new QLabel(ui("FormGroupNameLabel1"), this));
  cbGroupName = new QComboBox(this);
  groupRow->addWidget(cbGroupName, 1);
  main->addLayout(groupRow);

  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(ui("FormSignSetinggbSignSize"), this));
  sizeRow->addWidget(new QLabel(ui("FormSignSetingLabel2"), this));
  Edit4 = new QLineEdit(this);
  Edit4->setMaxLength(2);
  // Sizes are counted in modules of 16 pixels, so the limit of 32 here means 512 pixels, and the
  // 240 of the width 3840.
  UpDownHeight = new TUpDown(1, 32, this);
  sizeRow->addWidget(Edit4);
  sizeRow->addWidget(UpDownHeight);
  sizeRow->addWidget(new QLabel(ui("FormSignSetingLabel1"), this));
  Edit5 = new QLineEdit(this);
  Edit5->setMaxLength(3);
  UpDownWidth = new TUpDown(1, 240, this);
  sizeRow->addWidget(Edit5);
  sizeRow->addWidget(UpDownWidth);
  main->addLayout(sizeRow);

  main->addWidget(new QLabel(ui("FormSignInputLabel4"), this));
  Edit6 = new QLineEdit(this);
  main->addWidget(Edit6);

  auto* nav = new QHBoxLayout;
  BFirst = new QPushButton(ui("FormSignInputBtnFirst"), this);
  BRev = new QPushButton(ui("FormSignInputBtnRev"), this);
  BNext = new QPushButton(ui("FormSignInputBtnNext"), this);
  BLast = new QPushButton(ui("FormSignInputBtnLast"), this);
  for (QPushButton* b : {BFirst, BRev, BNext, BLast}) nav->addWidget(b);
  main->addLayout(nav);
  auto* actions = new QHBoxLayout;
  BApply = new QPushButton(ui("BtnApply"), this);
  BCancel = new QPushButton(ui("MessageButton10"), this);
  actions->addWidget(BApply);
  actions->addWidget(BCancel);
  main->addLayout(actions);

  // In a dialog Qt makes push buttons automatic defaults; without this, Enter in an edit box could
  // press one and, for instance, leave the row.
  for (QPushButton* b : {BFirst, BRev, BNext, BLast, BApply, BCancel}) b->setAutoDefault(false);
  connect(BApply, &QPushButton::clicked, this, &TFormSignInput::BApplyClick);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BFirst, &QPushButton::clicked, this, &TFormSignInput::BFirstClick);
  connect(BRev, &QPushButton::clicked, this, &TFormSignInput::BRevClick);
  connect(BNext, &QPushButton::clicked, this, &TFormSignInput::BNextClick);
  connect(BLast, &QPushButton::clicked, this, &TFormSignInput::BLastClick);
  connect(UpDownHeight, &TUpDown::Clicked, this, &TFormSignInput::UpDownHeightClick);
  connect(UpDownWidth, &TUpDown::Clicked, this, &TFormSignInput::UpDownWidthClick);
  connect(UpDownSignNo, &TUpDown::Clicked, this, &TFormSignInput::UpDownSignNoClick);
  // A number beyond the spinner's range is clamped as it is typed; the box is formatted and a
  // text that is no number replaced when the operator leaves it.
  auto clampAbove = [](QLineEdit* box, TUpDown* spinner, int digits) {
    int v = 0;
    if (ParseDecimal(box->text(), &v) && v > spinner->Maximum()) {
      spinner->SetPosition(v);
      FormatBox(box, spinner, digits);
    }
  };
  connect(Edit4, &QLineEdit::textEdited, this, [this, clampAbove] { clampAbove(Edit4, UpDownHeight, 2); });
  connect(Edit5, &QLineEdit::textEdited, this, [this, clampAbove] { clampAbove(Edit5, UpDownWidth, 3); });
  connect(Edit7, &QLineEdit::textEdited, this, [this, clampAbove] { clampAbove(Edit7, UpDownSignNo, 2); });
  // editingFinished comes when the box loses the focus or Enter is pressed, which is when
  // unfinished text may be replaced.
  connect(Edit4, &QLineEdit::editingFinished, this, &TFormSignInput::Edit4KeyUp);
  connect(Edit5, &QLineEdit::editingFinished, this, &TFormSignInput::Edit5KeyUp);
  connect(Edit7, &QLineEdit::editingFinished, this, &TFormSignInput::Edit7KeyUp);
}

void TFormSignInput::FormCreate(int row) {
  const bool serialMode = link_.LinkMode == 0;
  if (!serialMode) {
    laSignNo->hide();
    Edit7->hide();
    UpDownSignNo->hide();
  }
  (serialMode ? rbSerial : rbLAN)->setChecked(true);
  // Taken once from the list as it is now, so the boxes on offer do not change while the operator
  // moves between rows.
  const TKindsShown shown = KindsShown(list_, link_.LinkMode);
  const std::pair<QWidget*, bool> groups[] = {
      {gbSerial, shown.serial}, {gbLAN, shown.lan}, {gbServer, shown.server}, {gbUDP, shown.udp}};
  for (const auto& [group, visible] : groups) group->setVisible(visible);
  // A radio is shown where there is a choice: the serial one alone, as the serial mode has it, is not.
  const bool choice = shown.lan || shown.server || shown.udp;
  const std::pair<QWidget*, bool> radios[] = {
      {rbSerial, shown.serial && choice}, {rbLAN, shown.lan}, {rbServer, shown.server}, {rbUDP, shown.udp}};
  for (const auto& [radio, visible] : radios) radio->setVisible(visible);
  // The dialog is not on screen yet, so isVisible() would be false here; isVisibleTo tells whether
  // the radio will show along with the dialog.
  if (rbSerial->isVisibleTo(this)) gbSerial->setTitle({});  // its radio names it right above
  FillComPorts();
  cbGroupName->clear();
  cbGroupName->addItems(groupNames_);
  cbGroupName->setCurrentIndex(0);
  UpDownSignNo->SetMinimum(0);
  // Only a starting value: in serial mode ShowRecord replaces it with the number of the row shown.
  UpDownSignNo->SetPosition(settings_.MultiAddrStartNo);
  FormatBox(Edit7, UpDownSignNo, 2);
  // Comes after the ports and group names are filled in, because it selects among them.
  ShowRecord(row);
  adjustSize();
  setFixedSize(sizeHint());
}

void TFormSignInput::FillComPorts() { ComBox1->Refill(); }

void TFormSignInput::ShowRecord(int row) {
  // A row outside the list leaves row_ and the fields as they are, and only the buttons are
  // brought up to date.
  if (row < 0 || row >= list_.Count()) {
    UpdateNavigation();
    return;
  }
  row_ = row;
  const TSignRecord& r = list_.At(row);
  Label7->setText(services_.UiText("FormSignInputLabel1") + " " + QString::number(row + 1));
  switch (r.ComKind) {
    case ckSerialPort: rbSerial->setChecked(true); break;
    case ckTcpServer: rbServer->setChecked(true); break;
    case ckUdp: rbUDP->setChecked(true); break;
    case kModemComKind: rbCDMA->setChecked(true); break;
    default: rbLAN->setChecked(true); break;
  }
  // Called directly as well, because a radio that was already checked emits no toggled signal.
  rbSerialClick();
  if (link_.LinkMode == 0) {
    QString number = TrimRight(FieldText(r.BoardNumber));
    int n = 1;
    // "KELM 5" ends in " 5", which is read as 5 and shown as "05"; an empty number is shown as
    // "01".
    if (!ParseDecimal(number.right(2), &n)) n = 1;
    UpDownSignNo->SetPosition(n);
    FormatBox(Edit7, UpDownSignNo, 2);
  }
  Edit6->setText(TrimRight(FieldText(r.Notice)));
  Edit10->setText(TrimRight(FieldText(r.SignName)));
  // Cleared for each row, since a serial or modem sign fills none of these boxes and would
  // otherwise show the values of the sign before it.
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit11, Edit12}) e->clear();
  cbDDNS->setChecked(false);
  BaudBox1->setCurrentIndex(kDefaultBaudIndex);

  QString address = FieldText(r.ComOrIp);
  QString port = TrimRight(FieldText(r.BaudOrPort));
  if (rbSerial->isChecked()) {
    bool given = !BlankCell(address);
    // A stored name ("COM3" of a list made on Windows) is shown as stored; none, the first port.
    ComBox1->ShowPort(given ? TrimRight(address) : ComBox1->DefaultPort());
    // A rate outside kBaudRates, such as "14400", gives -1 and shows the default 115200, which is
    // then what BApplyClick stores for a serial sign.
    int baud = given ? kBaudRates.indexOf(port) : -1;
    BaudBox1->setCurrentIndex(baud >= 0 ? baud : kDefaultBaudIndex);
  } else if (!rbCDMA->isChecked()) {
    // The LAN and UDP boxes get the same address, and the port boxes the same port, so the
    // operator can switch the kind without typing them again.
    Edit2->setText(TrimRight(address));
    Edit1->setText(TrimRight(address));
    Edit3->setText(port);
    Edit11->setText(port);
    // A UDP sign keeps its own port; one without a port is offered the program's local port.
    Edit12->setText(port.isEmpty() ? QString::number(link_.Main_SRC_PORT) : port);
  }
  // A group that is not among the names selects the first entry, and BApplyClick stores that one
  // unless another is picked.
  int group = cbGroupName->findText(SignGroupText(r), Qt::MatchExactly | Qt::MatchCaseSensitive);
  cbGroupName->setCurrentIndex(group >= 0 ? group : 0);

  // The cell has the form "02x006", hence the width at position 3. An empty size gives just "x",
  // which is not blank, so both numbers fail to parse and the size is shown as 2 by 6.
  QString size = TrimRight(BoardSizeCell(FieldBytes(r.BoardSize)));
  if (!BlankCell(size)) {
    int h = 2, w = 6;
    if (!ParseDecimal(size.mid(0, 2), &h)) h = 2;
    if (!ParseDecimal(size.mid(3, 3), &w)) w = 6;
    UpDownHeight->SetPosition(h);
    UpDownWidth->SetPosition(w);
    FormatBox(Edit4, UpDownHeight, 2);
    FormatBox(Edit5, UpDownWidth, 3);
  }
  UpdateNavigation();
}

// Enables only the box of the checked radio; for a modem sign all four are disabled.
void TFormSignInput::rbSerialClick() {
  gbSerial->setEnabled(rbSerial->isChecked());
  gbLAN->setEnabled(rbLAN->isChecked());
  gbServer->setEnabled(rbServer->isChecked());
  gbUDP->setEnabled(rbUDP->isChecked());
}

void TFormSignInput::ShowConversionError(const QString& text) {
  ShowNotice(services_, services_.UiText("CommonNotAnInteger").arg(text), clRed);
}

// Returns false, with the record untouched, when the row is no longer in the list or a size box
// holds no number.
bool TFormSignInput::BApplyClick() {
  if (row_ < 0 || row_ >= list_.Count()) return false;
  // The size is checked first, so that a box that holds no number changes nothing.
  int height = 0, width = 0;
  if (!ParseDecimal(Edit4->text(), &height)) {
    ShowConversionError(Edit4->text());
    return false;
  }
  if (!ParseDecimal(Edit5->text(), &width)) {
    ShowConversionError(Edit5->text());
    return false;
  }
  TSignRecord& r = list_.At(row_);
  // Taken from the spinner, not from the box: Edit7KeyUp has to bring a typed number into the
  // spinner first, which it does when the box is left.
  if (link_.LinkMode == 0) SetFieldText(r.BoardNumber, TwoDigitNumber(UpDownSignNo->Position()));
  SetFieldText(r.Notice, TrimRight(Edit6->text()));
  // The name is stored with its trailing blanks, unlike the other texts; ShowRecord and
  // SignNameText remove them on reading.
  SetFieldText(r.SignName, Edit10->text());
  if (rbSerial->isChecked()) {
    SetFieldText(r.ComOrIp, TrimRight(ComBox1->currentText()));
    SetFieldText(r.BaudOrPort, TrimRight(BaudBox1->currentText()));
    r.ComKind = ckSerialPort;
  } else if (rbServer->isChecked()) {
    // The board connects to this PC: the sign keeps the address it holds, and one without an
    // address is given this PC's own.
    if (BlankCell(FieldText(r.ComOrIp))) SetFieldText(r.ComOrIp, LocalAdapterIp());
    SetFieldText(r.BaudOrPort, TrimRight(Edit11->text()));
    r.ComKind = ckTcpServer;
  } else if (rbUDP->isChecked()) {
    SetFieldText(r.ComOrIp, TrimRight(Edit1->text()));
    SetFieldText(r.BaudOrPort, TrimRight(Edit12->text()));
    r.ComKind = ckUdp;
  } else if (rbCDMA->isChecked()) {
    r.ComKind = kModemComKind;  // address and port stay as the record holds them
  } else {
    SetFieldText(r.ComOrIp, TrimRight(Edit2->text()));
    SetFieldText(r.BaudOrPort, TrimRight(Edit3->text()));
    r.ComKind = ckTcpClient;
  }
  SetFieldText(r.GroupName, TrimRight(cbGroupName->currentText()));
  // Height 2 and width 6 give "02006". The boxes take at most 2 and 3 characters, so the text fits
  // the 5 bytes of BoardSize.
  QString size = QString::asprintf("%02d%03d", height, width);
  SetFieldText(r.BoardSize, size);
  // Emitted after the last field is written, so that a receiver finds the record complete.
  emit Applied(row_);
  return true;
}

// With no sign or a single one all four buttons are off; on the first of three signs only Next and
// Last are on.
void TFormSignInput::UpdateNavigation() {
  bool several = list_.Count() >= 2;
  bool first = row_ <= 0;
  bool last = row_ >= list_.Count() - 1;
  BFirst->setEnabled(several && !first);
  BRev->setEnabled(several && !first);
  BNext->setEnabled(several && !last);
  BLast->setEnabled(several && !last);
}

void TFormSignInput::BFirstClick() { ShowRecord(0); }
void TFormSignInput::BRevClick() { ShowRecord(row_ > 0 ? row_ - 1 : row_); }
void TFormSignInput::BNextClick() { ShowRecord(row_ + 1 < list_.Count() ? row_ + 1 : row_); }
// For an empty list this asks for row -1, which ShowRecord turns away.
void TFormSignInput::BLastClick() { ShowRecord(list_.Count() - 1); }

// Pads but does not cut: with 2 digits, 7 gives "07" and 120 stays "120".
void TFormSignInput::FormatBox(QLineEdit* box, const TUpDown* spinner, int digits) {
  box->setText(QString::number(spinner->Position()).rightJustified(digits, '0'));
}

// The box is rewritten from the spinner's position rather than from the number typed, so both show
// the same value afterwards. "6" in the width box becomes "006", and a text such as "abc" in the
// height box becomes "02".
void TFormSignInput::TakeBox(QLineEdit* box, TUpDown* spinner, int fallback, int digits) {
  int v = 0;
  spinner->SetPosition(ParseDecimal(box->text(), &v) ? v : fallback);
  FormatBox(box, spinner, digits);
}

void TFormSignInput::Edit4KeyUp() { TakeBox(Edit4, UpDownHeight, 2, 2); }
void TFormSignInput::Edit5KeyUp() { TakeBox(Edit5, UpDownWidth, 2, 3); }
void TFormSignInput::Edit7KeyUp() { TakeBox(Edit7, UpDownSignNo, 1, 2); }
// The spinner handlers work the other way round from the three above: the position is already set,
// and the box follows it.
void TFormSignInput::UpDownHeightClick() { FormatBox(Edit4, UpDownHeight, 2); }
void TFormSignInput::UpDownWidthClick() { FormatBox(Edit5, UpDownWidth, 3); }
void TFormSignInput::UpDownSignNoClick() { FormatBox(Edit7, UpDownSignNo, 2); }
