/*
 * Runs the LAN search dialog: it sends search, setting and reset records to controllers, by UDP
 * broadcast or over a direct TCP link, and lists the boards that answer. Replies from both routes
 * end in ParseSearchReply, which stores the board in replySlots_ and adds a list row at the same
 * index, so rows and slots have to stay in step. Choosing a row copies its board into the fields,
 * and the setting command reads the fields back. PrepareSocketAndDirectControls has to run once
 * the settings are loaded, or UDP sending is refused.
 */
#include "lansearch/ui/LanSearchWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUdpSocket>
#include <QVBoxLayout>

#include "lansearch/DirectLink.h"
#include "lansearch/HostResolver.h"
#include "lansearch/LanSearchTexts.h"
#include "link/HexText.h"
#include "platform/CodePage.h"
#include "platform/EventWait.h"
#include "platform/SystemErrors.h"

namespace lansearch {
namespace {

// Longest datagram taken, in bytes; IdUDPServerUDPRead drops longer ones.
constexpr int kDatagramBuffer = 2048;
constexpr int kListItemHeight = 13;

QString HexText(const QByteArray& bytes) {
  return QString::fromStdString(
      HexBytes({reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())}));
}

// The text of record bytes up to the first zero byte, in the program's code page as the list reads
// the board names.
QString TextUpToZero(const QByteArray& bytes) {
  // indexOf gives -1 when there is no zero byte, and then the whole record is text.
  const int zero = bytes.indexOf('\0');
  return platform::AnsiToUnicode(zero < 0 ? bytes : bytes.left(zero));
}

// Draws the chosen entry in red and bold, the others in black, 2 pixels from the left edge.
class TBoardListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints the whole entry without calling the base class, so the style's own selection bar does
  // not appear. The painter is shared with the other entries, hence the save and restore around
  // the font and pen changes.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, option.palette.base());
    const bool chosen = option.state & QStyle::State_Selected;
    QFont font = option.font;
    font.setBold(chosen);
    painter->setFont(font);
    painter->setPen(chosen ? Qt::red : Qt::black);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // 13 pixels is the least height; a taller font raises it so that its text is not cut.
    size.setHeight(qMax(kListItemHeight, QFontMetrics(option.font).height()));
    return size;
  }
};

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(16);
  label->setFont(font);
  return label;
}

QToolButton* MakeCommandButton(const QString& text, QStyle::StandardPixmap icon, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setMinimumWidth(76);
  return button;
}

}  // namespace

// ---- TRadioGroup ---------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& title, const QString& first, const QString& second, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  QFont font = this->font();
  font.setPixelSize(15);
  setFont(font);
  auto* layout = new QHBoxLayout(this);
  int id = 0;
  // The ids follow the caption order, 0 and 1, and serve as the item index. The window relies on
  // this: 0 is static or client, 1 is DHCP or server.
  for (const QString& caption : {first, second}) {
    auto* button = new QRadioButton(caption, this);
    group_->addButton(button, id++);
    layout->addWidget(button);
  }
  // idClicked comes from a click and not from setChecked, which is what separates the operator's
  // choice from one made by SetItemIndex.
  connect(group_, &QButtonGroup::idClicked, this, [this](int index) { Choose(index, true); });
}

// A negative index clears the choice without a signal, so fields that depend on the group keep
// their enabled state. Otherwise the index must be 0 or 1, because button() gives null for an
// unknown id.
void TRadioGroup::SetItemIndex(int index) {
  if (index < 0) {
    index_ = -1;
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the moment of clearing.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
    return;
  }
  group_->button(index)->setChecked(true);
  Choose(index, false);
}

// Choosing the item already chosen sends nothing. The index is stored before the signals, so a
// handler that asks for ItemIndex sees the new value.
void TRadioGroup::Choose(int index, bool byOperator) {
  if (index == index_) return;
  index_ = index;
  emit Clicked(index);
  if (byOperator) emit ClickedByOperator(index);
}

// ---- TLanSearchWindow ----------------------------------------------------------------------

TLanSearchWindow::TLanSearchWindow(TAppServices& services, TLanSearchSettingsRef settings,
                                   TLanHostResolver& resolver, const TLanSearchVariant& variant, QWidget* parent)
    : QDialog(parent),
      services_(services),
      settings_(settings),
      variant_(variant),
      IdUDPServer(new QUdpSocket(this)),
      directLink_(new TLanDirectLink(resolver, this)) {
  BuildControls();
  connect(IdUDPServer, &QUdpSocket::readyRead, this, &TLanSearchWindow::IdUDPServerUDPRead);
  // Records from the TCP link take the same path as UDP datagrams, including the check for repeats
  // and the choice of a new entry.
  directLink_->onRecord = [this](const QByteArray& record) { ParseSearchReply(record); };
  directLink_->onFrameWritten = [this](const QByteArray& frame) {
    // Tied to the main program and not to logPackets: these frames are logged even when packet
    // logging is switched off.
    if (variant_.mainProgram) services_.WriteLog("", "TCP/IP Send Data : " + QString(' ') + HexText(frame), clBlue);
  };
}

TLanSearchWindow::~TLanSearchWindow() = default;

void TLanSearchWindow::BuildControls() {
  const bool main = variant_.mainProgram;
  TntLabel1 = MakeLabel(LanText(TLanText::BoardList), this);
  mMACAddr = new QListWidget(this);
  mMACAddr->setItemDelegate(new TBoardListDelegate(mMACAddr));
  mMACAddr->setMinimumWidth(190);
  TntLabel9 = MakeLabel(LanText(TLanText::Name), this);
  eMemo = new QLineEdit(this);
  QFont memoFont = eMemo->font();
  memoFont.setPixelSize(15);
  eMemo->setFont(memoFont);
  rgComMode = new TRadioGroup(LanText(TLanText::ComModeTitle), LanText(TLanText::ComModeStatic),
                              LanText(TLanText::ComModeDhcp), this);
  TntLabel3 = MakeLabel(LanText(TLanText::LocalIp), this);
  eIPAddr = new QLineEdit(this);
  TntLabel7 = MakeLabel(LanText(TLanText::Port), this);
  ePort = new QLineEdit(this);
  // Five digits are enough for the highest port, 65535; the range itself is checked by ParsePort
  // when the value is used.
  ePort->setMaxLength(5);
  TntLabel4 = MakeLabel(LanText(TLanText::SubnetMask), this);
  eSubnetMask = new QLineEdit(this);
  TntLabel5 = MakeLabel(LanText(TLanText::Gateway), this);
  eGateway = new QLineEdit(this);
  rgOperationMode = new TRadioGroup(LanText(main ? TLanText::OperationModeTitleMain : TLanText::OperationModeTitle),
                                    LanText(TLanText::OperationClient), LanText(TLanText::OperationServer), this);
  TntLabel6 = MakeLabel(LanText(TLanText::ServerIp), this);
  eServerIPAddr = new QLineEdit(this);
  TntLabel8 = MakeLabel(LanText(TLanText::Port), this);
  eServerPort = new QLineEdit(this);
  eServerPort->setMaxLength(5);
  btnSearching = MakeCommandButton(LanText(main ? TLanText::SearchingMain : TLanText::Searching),
                                   QStyle::SP_FileDialogContentsView, this);
  btnSetting = MakeCommandButton(LanText(main ? TLanText::SettingMain : TLanText::Setting),
                                 QStyle::SP_DialogApplyButton, this);
  // The tool has no Add button; the pointer is tested again where the button row is laid out.
  if (main) btnAddKELM = MakeCommandButton(LanText(TLanText::Add), QStyle::SP_FileDialogNewFolder, this);
  BtnReset = MakeCommandButton(LanText(TLanText::Reset), QStyle::SP_BrowserReload, this);
  btnClose = MakeCommandButton(LanText(TLanText::Exit), QStyle::SP_DialogCloseButton, this);
  TntLabel2 = MakeLabel(LanText(TLanText::MacAddress), this);
  eMACAddr = new QLineEdit(this);
  // For display only: the setting and reset records take the MAC address from the stored reply,
  // not from this field.
  eMACAddr->setReadOnly(true);
  TntLabel2->hide();
  eMACAddr->hide();
  cbDirectIP = new QCheckBox(LanText(TLanText::DirectIp), this);
  cbDirectIPAddr = new QComboBox(this);
  cbDirectIPAddr->setEditable(true);
  // Keeps Enter from adding the typed text to the list. UpdateDirectHistory adds entries, because
  // an entry needs a slot in the settings as well.
  cbDirectIPAddr->setInsertPolicy(QComboBox::NoInsert);
  TntLabel10 = MakeLabel(LanText(TLanText::Port), this);
  eDirectPort = new QLineEdit(this);
  eDirectPort->setMaxLength(5);
  eDirectPort->setMaximumWidth(70);

  auto* left = new QVBoxLayout;
  left->addWidget(TntLabel1);
  left->addWidget(mMACAddr, 1);
  left->addWidget(cbDirectIP);
  auto* direct = new QHBoxLayout;
  direct->addWidget(cbDirectIPAddr, 1);
  direct->addWidget(TntLabel10);
  direct->addWidget(eDirectPort);
  left->addLayout(direct);

  auto* fields = new QGridLayout;
  int row = 0;
  fields->addWidget(TntLabel9, row, 0);
  // The last widget of each grid row advances the counter, so a widget added to a row belongs
  // before the one with row++.
  fields->addWidget(eMemo, row++, 1, 1, 3);
  fields->addWidget(rgComMode, row++, 0, 1, 4);
  fields->addWidget(TntLabel3, row, 0);
  fields->addWidget(eIPAddr, row, 1);
  fields->addWidget(TntLabel7, row, 2);
  fields->addWidget(ePort, row++, 3);
  fields->addWidget(TntLabel4, row, 0);
  fields->addWidget(eSubnetMask, row++, 1);
  fields->addWidget(TntLabel5, row, 0);
  fields->addWidget(eGateway, row++, 1);
  fields->addWidget(rgOperationMode, row++, 0, 1, 4);
  fields->addWidget(TntLabel6, row, 0);
  fields->addWidget(eServerIPAddr, row, 1);
  fields->addWidget(TntLabel8, row, 2);
  fields->addWidget(eServerPort, row++, 3);
  fields->addWidget(TntLabel2, row, 0);
  fields->addWidget(eMACAddr, row++, 1);
  fields->setColumnStretch(1, 1);
  ePort->setMaximumWidth(70);
  eServerPort->setMaximumWidth(70);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSearching);
  buttons->addWidget(btnSetting);
  if (btnAddKELM) buttons->addWidget(btnAddKELM);
  buttons->addWidget(BtnReset);
  buttons->addWidget(btnClose);

  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addStretch(1);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addLayout(right, 3);

  connect(btnSearching, &QToolButton::clicked, this, &TLanSearchWindow::btnSearchingClick);
  connect(btnSetting, &QToolButton::clicked, this, &TLanSearchWindow::btnSettingClick);
  connect(BtnReset, &QToolButton::clicked, this, &TLanSearchWindow::BtnResetClick);
  connect(btnClose, &QToolButton::clicked, this, &TLanSearchWindow::btnCloseClick);
  // The fields follow the current entry however it moves (mouse, keys, a new reply); a click on
  // the entry already shown shows it again.
  connect(mMACAddr, &QListWidget::currentRowChanged, this, &TLanSearchWindow::mMACAddrClick);
  // currentRowChanged is silent when the row stays the same, so this second connection is what
  // brings a board's stored values back over the operator's edits.
  connect(mMACAddr, &QListWidget::itemClicked, this, &TLanSearchWindow::mMACAddrClick);
  connect(rgComMode, &TRadioGroup::Clicked, this, &TLanSearchWindow::rgComModeClick);
  connect(rgOperationMode, &TRadioGroup::Clicked, this, &TLanSearchWindow::rgOperationModeClick);
  // textEdited reports typing but not setText, so the shortening done in eMemoKeyPress does not
  // call it again.
  connect(eMemo, &QLineEdit::textEdited, this, &TLanSearchWindow::eMemoKeyPress);
  connect(cbDirectIP, &QCheckBox::toggled, this, &TLanSearchWindow::cbDirectIPClick);
  auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
  // The key works from any window of the program, not just while this one has the focus.
  f11->setContext(Qt::ApplicationShortcut);
  connect(f11, &QShortcut::activated, this, &TLanSearchWindow::ApplicationEvents1ShortCut);

  // What the operator changes of a shown board is kept until the operator chooses a board again.
  auto edited = [this] { fieldsEdited_ = true; };
  // textEdited again, because ShowBoardFields fills these fields by setText and that must not
  // count as an edit.
  for (QLineEdit* e : {eMemo, eIPAddr, ePort, eSubnetMask, eGateway, eServerIPAddr, eServerPort})
    connect(e, &QLineEdit::textEdited, this, edited);
  connect(rgComMode, &TRadioGroup::ClickedByOperator, this, edited);
  connect(rgOperationMode, &TRadioGroup::ClickedByOperator, this, edited);

  // toggled reports changes only, so the hidden state of the direct controls has to be set once by
  // hand.
  cbDirectIPClick();
}

void TLanSearchWindow::PrepareSocketAndDirectControls() {
  // Closing first lets the method be called again with another port. A failed bind is only logged
  // here; the operator gets a message when a UDP record is to be sent.
  IdUDPServer->close();
  if (!IdUDPServer->bind(QHostAddress::AnyIPv4, static_cast<quint16>(settings_.SRC_PORT)))
    LogFailure(services_.UiText("LanSocketNotBound") + QString::number(settings_.SRC_PORT) + " : " +
               SystemErrorText(services_, platform::SocketError(IdUDPServer->error(), IdUDPServer->errorString())));

  cbDirectIPAddr->clear();
  for (const QString& entry : settings_.DirectIPAddress)
    if (!entry.isEmpty() && entry != " ") cbDirectIPAddr->addItem(entry);
  // A stored index beyond the list falls back to the first entry: with 3 entries an index of 4
  // gives -1 here and 0 in the next step.
  cbDirectIPAddr->setCurrentIndex(settings_.DirectIPIndex < cbDirectIPAddr->count() ? settings_.DirectIPIndex : -1);
  if (cbDirectIPAddr->currentIndex() < 0 && cbDirectIPAddr->count() > 0) cbDirectIPAddr->setCurrentIndex(0);
  eDirectPort->setText(QString::number(settings_.IPPort));
}

// Puts the direct port and the chosen entry back into the settings. Text that is no number, such
// as "abc", gives port 5000.
void TLanSearchWindow::StoreDirectControls() {
  bool ok = false;
  const int port = eDirectPort->text().trimmed().toInt(&ok, 10);
  settings_.IPPort = ok ? port : 5000;
  // With no entry chosen, -1 is stored as 255, which the next opening finds beyond the list and
  // treats as no choice.
  settings_.DirectIPIndex = static_cast<quint8>(cbDirectIPAddr->currentIndex());
}

// Overriding windows call this first and then save, so that what they write holds the values of
// the controls.
void TLanSearchWindow::FormCloseQuery() { StoreDirectControls(); }

// Accepting, rejecting and closing the dialog all pass through done, which makes it the one place
// for the closing work. It must precede QDialog::done, whose finished signal ends the tool.
// FormCloseQuery returns nothing and cannot stop the closing.
void TLanSearchWindow::done(int result) {
  FormCloseQuery();
  QDialog::done(result);
}

bool TLanSearchWindow::UdpBound() const { return IdUDPServer->state() == QAbstractSocket::BoundState; }

// The port really bound, which differs from SRC_PORT when that is 0.
quint16 TLanSearchWindow::UdpPort() const { return IdUDPServer->localPort(); }

// Gives -1 both for no current row and for a row without a stored reply, so a result of 0 or more
// is a valid index into replySlots_.
int TLanSearchWindow::CurrentEntry() const {
  const int row = mMACAddr->currentRow();
  return row >= 0 && row < ReplyCount() ? row : -1;
}

// The log line is written after the box call has returned.
void TLanSearchWindow::ShowMessage(const TLanMessage& message) {
  TMessageBoxArgs args;
  args.message = message.box;
  args.firstCaption = QStringLiteral("OK");
  services_.ShowMessageBox(args);
  services_.WriteLog("", message.log, clRed);
}

void TLanSearchWindow::LogFailure(const QString& text) { services_.WriteLog("", text + " [FAIL]", clRed); }

// ---- search and board list -----------------------------------------------------------------

void TLanSearchWindow::ClearListAndFields(bool clearOperationMode) {
  mMACAddr->clear();
  for (QLineEdit* e : {eMemo, eIPAddr, eSubnetMask, eGateway, ePort, eServerIPAddr, eServerPort}) e->clear();
  rgComMode->SetItemIndex(-1);
  // The callers ask for this in the tool only; in the main program the chosen operation mode stays
  // through a search or a setting.
  if (clearOperationMode) rgOperationMode->SetItemIndex(-1);
  replySlots_.clear();
  shownIndex_ = -1;
  // With the edit mark gone, the next reply may choose and show itself.
  fieldsEdited_ = false;
}

void TLanSearchWindow::btnSearchingClick() {
  // Disabled so that a second click cannot start another search during this one. Each way out has
  // to enable it again, the early return included.
  btnSearching->setEnabled(false);
  ClearListAndFields(!variant_.mainProgram);
  const QByteArray record = BuildSearchRequest();
  if (cbDirectIP->isChecked()) {
    QString address;
    if (!PrepareDirectAddress(address)) {
      btnSearching->setEnabled(true);
      return;
    }
    if (OpenDirectLinkReporting(address)) {
      // Reset just before sending, so that only a reply to this request ends the wait.
      // ParseSearchReply sets it when it stores a new board.
      replyArrived_ = false;
      if (!directLink_->SendLanFrameAndWait(kLanSearchCommand, record, [this] { return replyArrived_; }))
        LogFailure(services_.UiText("LanNoAnswer") + address);
      directLink_->CloseDirectLink();
    }
  } else {
    // No wait here: answers arrive later through readyRead, and several boards may answer one
    // broadcast.
    SendUdpRecord(record);
  }
  // A refused port or address has returned before this point; a link that did not open or gave no
  // answer still gets here.
  UpdateDirectHistory();
  btnSearching->setEnabled(true);
}

// True means that the whole record was handed to the network, not that a board received it.
bool TLanSearchWindow::SendUdpRecord(const QByteArray& record) {
  if (!UdpBound()) {
    // Without its socket the window would hear no answer; the operator is told instead.
    ShowMessage(AddedMessage(services_, "LanSocketNotBound", QString::number(settings_.SRC_PORT)));
    return false;
  }
  // Logged before sending, so the record appears in the log even when the send fails.
  if (variant_.logPackets) LogUdpSent(record);
  const qint64 sent =
      IdUDPServer->writeDatagram(record, QHostAddress(settings_.BroadcastAddress), static_cast<quint16>(settings_.DST_PORT));
  if (sent != record.size()) {
    // No route, no network: the operator would otherwise wait for answers that cannot come.
    ShowMessage(AddedMessage(services_, "LanNotSent",
                             settings_.BroadcastAddress + ":" + QString::number(settings_.DST_PORT) + " : ",
                             platform::SocketError(IdUDPServer->error(), IdUDPServer->errorString())));
    return false;
  }
  return true;
}

void TLanSearchWindow::LogUdpSent(const QByteArray& record) {
  services_.WriteLog("", "UDP Send Data : " + HexText(record) + "\r\n" + TextUpToZero(record), clBlue);
}

// Empties the queue in one go, since one readyRead may stand for several datagrams.
void TLanSearchWindow::IdUDPServerUDPRead() {
  while (IdUDPServer->hasPendingDatagrams()) {
    // The size is asked first, because receiving with a limit cuts a longer datagram and its true
    // length would be lost.
    const qint64 size = IdUDPServer->pendingDatagramSize();
    const QNetworkDatagram datagram = IdUDPServer->receiveDatagram(kDatagramBuffer + 1);
    // The datagram is already out of the queue, so the loop moves on. 2048 bytes are still taken,
    // 2049 are not.
    if (size < 1 || size > kDatagramBuffer) continue;  // empty or longer than the buffer: dropped
    ParseSearchReply(datagram.data());
  }
}

// Sorts data from either route. Data that is no complete reply, or that comes when the list is
// full, is not stored but may still be logged.
void TLanSearchWindow::ParseSearchReply(const QByteArray& data) {
  const TReplyLayout layout = ReplyLayoutOf(data);
  // Data beginning with "KELM" sets the layout even when it is incomplete, then to None; other
  // data leaves the former value.
  if (IsKelmData(data)) replyLayout_ = layout;
  if (layout != TReplyLayout::None && ReplyCount() < kMaxReplies) {
    const QByteArray record = ReplyRecordOf(data, layout);
    // The whole record is compared, not the MAC address: a board that comes back with a changed IP
    // address gets a second entry.
    for (const TLanSearchBoard& stored : replySlots_)
      if (stored.record == record) return;  // a controller that answers again unchanged is listed once
    // The slot is filled before the row is added, because a change of the current row calls
    // mMACAddrClick at once and that reads the slot.
    replySlots_.push_back(ReadSearchReply(record, layout));
    mMACAddr->addItem(replySlots_.back().macAddress);
    // A new entry is chosen and shown unless the operator is editing the board shown now.
    if (!fieldsEdited_) mMACAddr->setCurrentRow(ReplyCount() - 1);
    // The flag goes up before the waiters are woken, so that a waiting direct link finds its
    // condition met.
    replyArrived_ = true;
    platform::NotifyWaiters();
  }
  if (variant_.logPackets) LogReceived(data);
}

void TLanSearchWindow::LogReceived(const QByteArray& data) {
  QString line = cbDirectIP->isChecked() ? "TCP/IP Recieve Data : " : "UDP Recieve Data : ";
  // Data with "RESET" at bytes 25 to 29 is logged as text alone. Shorter data gives a shorter
  // piece that does not match, so its hex form is logged.
  if (data.mid(kIpOffset, 5) != "RESET") line += HexText(data);
  line += "\r\n" + TextUpToZero(data);
  services_.WriteLog("", line, clBlue);
}

void TLanSearchWindow::mMACAddrClick() {
  // Repaints the list, since the delegate draws the chosen entry differently from the others.
  mMACAddr->viewport()->update();
  const int chosen = CurrentEntry();
  // Clearing the list can also change the current row; without an entry there is nothing to show.
  if (chosen < 0) return;
  ShowBoardFields(chosen);
}

// The index must be that of a stored reply. Filling the fields overwrites what the operator typed,
// so the edit mark is dropped at the end.
void TLanSearchWindow::ShowBoardFields(int index) {
  const TLanSearchBoard& board = replySlots_[static_cast<size_t>(index)];
  shownIndex_ = index;
  eMACAddr->setText(board.macAddress);
  eIPAddr->setText(board.ipAddress);
  eSubnetMask->setText(board.subnetMask);
  eGateway->setText(board.gateway);
  eServerIPAddr->setText(board.serverIpAddress);
  ePort->setText(QString::number(board.port));
  eServerPort->setText(QString::number(board.serverPort));
  // Besides choosing the button, a change here runs rgComModeClick, which locks the address fields
  // for a DHCP board.
  rgComMode->SetItemIndex(board.dhcp ? 1 : 0);
  // The operation mode and name belong to the board's own reply: a short reply has neither.
  rgOperationMode->SetItemIndex(-1);
  // Because the group was just cleared, even the same mode as before counts as a change, and the
  // server fields are enabled or locked anew.
  if (board.longForm) rgOperationMode->SetItemIndex(static_cast<int>(board.operationMode));
  eMemo->setText(board.name);
  fieldsEdited_ = false;
}

TLanSearchAddition TLanSearchWindow::CurrentAddition() const {
  TLanSearchAddition addition;
  addition.boards = replySlots_;
  addition.chosenIndex = ChosenIndex();
  // Starts from the stored reply; only address, port and operation mode are then replaced, so
  // mask, gateway and the rest stay as the board sent them. With nothing chosen they keep their
  // defaults.
  if (addition.chosenIndex >= 0) addition.chosen = replySlots_[addition.chosenIndex];
  addition.chosen.ipAddress = eIPAddr->text().trimmed();
  int port = 0;
  // 0 stands for a port text that is not a number from 1 to 65535.
  addition.chosen.port = ParsePort(ePort->text(), port) ? port : 0;
  // The group's indexes, with -1 for no choice, are the values of TLanOperationMode, so a cast is
  // enough.
  addition.chosen.operationMode = static_cast<TLanOperationMode>(rgOperationMode->ItemIndex());
  return addition;
}

// ---- direct link ---------------------------------------------------------------------------

bool TLanSearchWindow::PrepareDirectAddress(QString& address) {
  int port = 0;
  if (!ParsePort(eDirectPort->text(), port)) {
    ShowMessage(AddedMessage(services_, "LanWrongDirectPort"));
    return false;
  }
  // Stored before the address is checked, so a good port is kept even when the address is refused.
  settings_.IPPort = port;
  const QString text = cbDirectIPAddr->currentText().trimmed();
  if (TLanDirectLink::IsHostName(text)) {
    address = text;  // the direct link resolves it
    return true;
  }
  TDottedAddress parts;
  if (!DottedAddressParts(text, parts)) {
    ShowMessage(DesignedMessage(LanText(TLanText::WrongDirectAddress)));
    return false;
  }
  cbDirectIPAddr->setEditText(parts.plain);
  address = parts.plain;
  return true;
}

// Run before each opening, so that settings changed in the meantime take effect with the next
// link.
void TLanSearchWindow::ConfigureDirectLink() {
  TDirectLinkOptions& o = directLink_->options;
  if (variant_.mainProgram) {
    // The main program's frames carry address 0 and no flag but the length, and it waits for the
    // connection as long as for an answer.
    o.frame = TLanFrameOptions{};
    o.openWaitMs = settings_.ReplyPacket0_DelayTime;
    o.pauseBeforeClose = false;
  } else {
    // Only the low byte fits the frame: 258 gives address 2.
    o.frame.address = static_cast<quint8>(settings_.KelmAddress & 0xFF);
    o.frame.noReply = settings_.FlagReplyPacket;
    o.frame.crc = settings_.CrcCheck;
    o.frame.stuffed = settings_.FlagDlePacket;
    o.openWaitMs = settings_.SvrCommOpenDly;
    o.pauseBeforeClose = true;
  }
  // Applies to the main program too, although its frames do not carry the flag that asks for no
  // reply.
  o.skipAnswerWait = settings_.FlagReplyPacket;
  o.reconnectWaitMs = settings_.SvrCommOpenDly;
  o.replyWaitMs = settings_.ReplyPacket0_DelayTime;
  o.noReplyPauseMs = settings_.ReplyPacket1_DelayTime;
}

// Opens the link and reports a failure itself, so callers need no message of their own. An unknown
// host gets a box, a failed connection only a log line. After true the caller has to close the
// link.
bool TLanSearchWindow::OpenDirectLinkReporting(const QString& address) {
  ConfigureDirectLink();
  switch (directLink_->OpenDirectLink(address, settings_.IPPort)) {
    case TDirectOpenResult::Opened:
      return true;
    case TDirectOpenResult::HostNotFound:
      ShowMessage(AddedMessage(services_, "LanHostNotFound", address));
      return false;
    case TDirectOpenResult::NotConnected:
      LogFailure(services_.UiText("LanLinkNotOpened") + directLink_->LastError());
      return false;
  }
  return false;
}

// Keeps the last direct addresses in ten slots, used as a ring once full. DirectIPCnt is the slot
// written last.
void TLanSearchWindow::UpdateDirectHistory() {
  const QString text = cbDirectIPAddr->currentText();
  const int n = cbDirectIPAddr->count();
  // A known text changes nothing here; which entry is chosen is stored when the window closes.
  for (int i = 0; i < n && i < kDirectIpSlots; ++i)
    if (settings_.DirectIPAddress[i] == text) return;
  if (n >= kDirectIpSlots) {
    // The next slot is overwritten: after slot 3 comes 4, after slot 9 comes 0.
    settings_.DirectIPCnt = settings_.DirectIPCnt < kDirectIpSlots - 1 ? settings_.DirectIPCnt + 1 : 0;
    cbDirectIPAddr->setItemText(settings_.DirectIPCnt, text);
    settings_.DirectIPIndex = settings_.DirectIPCnt;
    cbDirectIPAddr->setCurrentIndex(settings_.DirectIPCnt);
  } else {
    cbDirectIPAddr->addItem(text);
    cbDirectIPAddr->setCurrentIndex(cbDirectIPAddr->count() - 1);
    // While there is room the new entry goes to the end: with 3 entries before, it becomes item 3
    // and slot 3.
    settings_.DirectIPCnt = static_cast<quint8>(cbDirectIPAddr->count() - 1);
    settings_.DirectIPIndex = settings_.DirectIPCnt;
  }
  // Both branches have set DirectIPCnt to the combo row just written, so list and settings change
  // at the same index.
  settings_.DirectIPAddress[settings_.DirectIPCnt] = text;
}

// ---- setting and reset ---------------------------------------------------------------------

void TLanSearchWindow::btnSettingClick() {
  btnSetting->setEnabled(false);
  const int chosen = ChosenIndex();
  if (chosen < 0) {
    ShowMessage(FieldErrorMessage(services_, TLanFieldError::MacAddress));
    btnSetting->setEnabled(true);
    return;
  }
  TLanSettingInput input;
  // MAC address and layout come from the stored reply, so the setting goes to the board that
  // answered and in the length it uses itself, 111 or 137 bytes.
  input.macAddress = replySlots_[chosen].macAddress;
  input.layout = replySlots_[chosen].longForm ? TReplyLayout::Long : TReplyLayout::Short;
  input.ipAddress = eIPAddr->text();
  input.subnetMask = eSubnetMask->text();
  input.gateway = eGateway->text();
  input.port = ePort->text();
  // With neither button chosen the index is -1, which counts as static.
  input.dhcp = rgComMode->ItemIndex() == 1;
  input.serverIpAddress = eServerIPAddr->text();
  input.serverPort = eServerPort->text();
  input.operationMode = static_cast<TLanOperationMode>(rgOperationMode->ItemIndex());
  input.name = eMemo->text();
  TLanSettingRules rules;
  // Only the tool insists on a gateway in the local subnet; the other rule keeps its default, off.
  rules.gatewayInLocalSubnet = !variant_.mainProgram;
  const TLanSettingResult result = BuildSettingMessage(input, rules);

  // Fields checked before a refused one show their plain forms, as they would be sent.
  const std::pair<QLineEdit*, const QString*> writeBack[] = {
      {eIPAddr, &result.ipAddress},        {eSubnetMask, &result.subnetMask}, {eGateway, &result.gateway},
      {ePort, &result.port},               {eServerIPAddr, &result.serverIpAddress},
      {eServerPort, &result.serverPort}};
  // Runs before the error is looked at, because a refusal also returns plain forms. Empty ones are
  // skipped, so the refused text stays for the operator to correct.
  for (const auto& [edit, text] : writeBack)
    if (!text->isEmpty()) edit->setText(*text);
  if (result.error != TLanFieldError::None) {
    ShowMessage(FieldErrorMessage(services_, result.error));
    btnSetting->setEnabled(true);
    return;
  }

  bool sent = false;
  if (cbDirectIP->isChecked()) {
    QString address;
    if (!PrepareDirectAddress(address)) {
      btnSetting->setEnabled(true);
      return;
    }
    // Optional; called once the address is accepted and before the direct link is opened.
    if (closeBoardLink) closeBoardLink();
    if (OpenDirectLinkReporting(address)) {
      // Success rests on the write alone; unlike search and reset, no reply is looked for.
      sent = directLink_->WriteLanFrame(kLanSearchCommand, result.record);
      if (!sent) LogFailure("TCP/IP Send Data : " + address);
      directLink_->CloseDirectLink();
    }
  } else {
    sent = SendUdpRecord(result.record);
  }
  // The board takes its new settings; the operator searches again to see them. When nothing went
  // out the list and the edits stay, so that nothing is lost.
  if (sent) ClearListAndFields(!variant_.mainProgram);
  btnSetting->setEnabled(true);
}

void TLanSearchWindow::BtnResetClick() {
  BtnReset->setEnabled(false);
  const int chosen = ChosenIndex();
  // The address must give exactly 17 bytes, as "00:11:22:33:44:55" does. Any other length gives an
  // empty record and the same message as no chosen board.
  const QByteArray record = chosen < 0 ? QByteArray() : BuildResetMessage(replySlots_[chosen].macAddress.toLatin1());
  if (record.isEmpty()) {
    ShowMessage(FieldErrorMessage(services_, TLanFieldError::MacAddress));
    BtnReset->setEnabled(true);
    return;
  }
  if (cbDirectIP->isChecked()) {
    QString address;
    // The second call runs only when the first accepted the address, and each reports its own
    // failure.
    if (PrepareDirectAddress(address) && OpenDirectLinkReporting(address)) {
      replyArrived_ = false;
      // The result is not looked at, so a board that stays silent after a reset raises no message.
      // List and fields stay as they are.
      directLink_->SendLanFrameAndWait(kLanSearchCommand, record, [this] { return replyArrived_; });
      directLink_->CloseDirectLink();
    }
  } else {
    SendUdpRecord(record);
  }
  BtnReset->setEnabled(true);
}

void TLanSearchWindow::btnCloseClick() { close(); }

// ---- small handlers ------------------------------------------------------------------------

void TLanSearchWindow::rgComModeClick(int index) {
  // Only a static board (index 0) has its addresses and port typed in; with DHCP the fields are
  // locked but keep their text.
  for (QLineEdit* e : {eIPAddr, eSubnetMask, eGateway, ePort}) e->setEnabled(index == 0);
}

void TLanSearchWindow::rgOperationModeClick(int index) {
  // The server address matters to a client (index 0) only. A cleared choice does not reach this
  // handler.
  for (QLineEdit* e : {eServerIPAddr, eServerPort}) e->setEnabled(index == 0);
}

void TLanSearchWindow::eMemoKeyPress() {
  // The name field holds 20 bytes in code page 949: a longer name is cut at a whole character.
  const QByteArray bytes = platform::UnicodeToAnsi(eMemo->text());
  // Counted in bytes, not characters: Hangul takes two bytes each, so 11 such characters make 22
  // bytes and are cut to 10. One Latin letter and 10 Hangul make 21 and are cut to 19.
  if (bytes.size() <= kNameSize) return;
  const int cursor = eMemo->cursorPosition();
  eMemo->setText(platform::AnsiToUnicode(platform::TruncateAnsi(bytes, kNameSize)));
  // setText moves the cursor to the end, so it is put back, but not beyond the shortened text.
  eMemo->setCursorPosition(qMin(cursor, eMemo->text().size()));
}

void TLanSearchWindow::cbDirectIPClick() {
  const bool direct = cbDirectIP->isChecked();
  // Hiding leaves the typed address and port in place for the next time the box is ticked.
  for (QWidget* w : std::initializer_list<QWidget*>{cbDirectIPAddr, TntLabel10, eDirectPort}) w->setVisible(direct);
}

void TLanSearchWindow::ApplicationEvents1ShortCut() {
  // Each F11 turns the server fields on or off. Hidden fields keep their text, and it still goes
  // into the setting record.
  for (QWidget* w : std::initializer_list<QWidget*>{TntLabel6, eServerIPAddr, TntLabel8, eServerPort})
    w->setVisible(!w->isVisible());
}

}  // namespace lansearch
