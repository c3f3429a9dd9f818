/*
 * Writes a six-byte MAC address and the LAN use flag to a controller and shows what the controller
 * reports back. Values to write and values read are kept in separate controls, so a read never
 * disturbs the address being prepared. Both the write and the next-address step go through
 * EditedAddress, which yields either all six bytes or nothing. Reports arrive as a board event
 * connected in FormCreate, not as a result of the click that asked for them.
 */
#include "control/ui/FormMacSetting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/MacCommands.h"
#include "link/BoardLink.h"

TFormMacSetting::TFormMacSetting(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormMacSetting");
  setWindowTitle(UiText("FormMacSettingCaption"));
  TntLabel2 = new QLabel(c_.services.UiText("ControlMacAddress"), this);
  auto* address = new QHBoxLayout;
  address->addWidget(TntLabel2);
  // The object names count from 1 while the array counts from 0, so eMACAddr[0] is named
  // eMACAddr1. A colon goes before every edit but the first, which makes five.
  for (int i = 0; i < 6; ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("eMACAddr%1").arg(i + 1));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(36);
    eMACAddr[static_cast<size_t>(i)] = edit;
    if (i > 0) address->addWidget(new QLabel(":", this));
    address->addWidget(edit);
  }
  cbUseLAN = new QComboBox(this);
  cbUseLAN->setObjectName("cbUseLAN");
  cbUseLANRead = new QComboBox(this);
  cbUseLANRead->setObjectName("cbUseLANRead");
  // The order is fixed: index 1 must mean usable, as BtnSettingClick tests for 1 and the reported
  // flag is used directly as an index.
  for (QComboBox* c : {cbUseLAN, cbUseLANRead})
    c->addItems({c_.services.UiText("ControlLanUnusable"), c_.services.UiText("ControlLanUsable")});
  cbUseLANRead->setEnabled(false);
  address->addWidget(cbUseLAN);
  BtnSetting = new QPushButton(UiText("FormServerDataTimeBtnSend"), this);
  BtnSetting->setObjectName("BtnSetting");
  BNext = new QPushButton(UiText("FormSignInputBtnNext"), this);
  BNext->setObjectName("BNext");
  BtnRead = new QPushButton(UiText("MessageButton15"), this);
  BtnRead->setObjectName("BtnRead");
  BitBtnCancel = new QPushButton(UiText("MessageButton10"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  eMACAddrRead = new QLineEdit(this);
  eMACAddrRead->setObjectName("eMACAddr");
  eMACAddrRead->setReadOnly(true);
  eMACAddrRead->setAlignment(Qt::AlignCenter);
  auto* write = new QHBoxLayout;
  write->addStretch();
  write->addWidget(BtnSetting);
  write->addWidget(BNext);
  auto* read = new QHBoxLayout;
  read->addWidget(eMACAddrRead, 1);
  read->addWidget(cbUseLANRead);
  read->addWidget(BtnRead);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(address);
  layout->addLayout(write);
  layout->addLayout(read);
  layout->addWidget(BitBtnCancel, 0, Qt::AlignRight);
  connect(BtnSetting, &QPushButton::clicked, this, &TFormMacSetting::BtnSettingClick);
  connect(BtnRead, &QPushButton::clicked, this, &TFormMacSetting::BtnReadClick);
  connect(BNext, &QPushButton::clicked, this, &TFormMacSetting::BNextClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The event handler connected in FormCreate writes to the read controls, so they have to be made
  // first.
  FormCreate();
}

TFormMacSetting::~TFormMacSetting() = default;

void TFormMacSetting::FormCreate() {
  const TMacSettings& mac = s_.mac;
  cbUseLAN->setCurrentIndex(mac.UseLAN ? 1 : 0);
  for (size_t i = 0; i < 6; ++i) eMACAddr[i]->setText(MacByteText(mac.MacValue[i]));
  // The address the board reports while the window is open.
  connect(&c_.link.board.events, &TBoardEvents::macAddress, this, [this](int useLan, const QString& address) {
    // Goes to the read controls alone; the edits and s_.mac keep their values.
    cbUseLANRead->setCurrentIndex(useLan);
    eMACAddrRead->setText(address);
  });
  FixSize();
}

// Stops at the first edit that fails, so one click brings up one box at most. If the third edit
// holds "G1", i is 2, the refused field is named by the caption followed by 3, and edits four to
// six are not looked at.
std::optional<std::array<uint8_t, 6>> TFormMacSetting::EditedAddress() {
  std::array<uint8_t, 6> bytes{};
  for (size_t i = 0; i < 6; ++i) {
    const std::optional<uint8_t> b = MacByte(eMACAddr[i]->text());
    if (!b) {
      RefuseField(c_.services, TntLabel2->text() + QString::number(i + 1), eMACAddr[i]->text(), 0, 0xFF);
      return std::nullopt;
    }
    bytes[i] = *b;
  }
  return bytes;
}

void TFormMacSetting::BtnSettingClick() {
  const std::optional<std::array<uint8_t, 6>> bytes = EditedAddress();
  // Leaves before s_.mac is touched, so a refused address changes no setting.
  if (!bytes) return;
  TMacSettings& mac = s_.mac;
  // MacAddressExchange is given the settings and not the edits, so they must hold the new address
  // and flag before the call.
  for (size_t i = 0; i < 6; ++i) mac.MacValue[i] = (*bytes)[i];
  mac.UseLAN = cbUseLAN->currentIndex() == 1;
  MacAddressExchange(c_, mac, true, Controls({BtnSetting, BtnRead, BNext}, false));
}

// Passes the stored settings with false for a read; edits not yet sent play no part in it.
void TFormMacSetting::BtnReadClick() { MacAddressExchange(c_, s_.mac, false, Controls({BtnSetting, BtnRead, BNext}, false)); }

// Counts on from what the edits show, not from the last address sent, so a second click moves one
// address further. Only the edits change: nothing is stored or sent until BtnSettingClick runs.
void TFormMacSetting::BNextClick() {
  const std::optional<std::array<uint8_t, 6>> bytes = EditedAddress();
  if (!bytes) return;
  const TMacAddress next = NextMacAddress(*bytes);
  for (size_t i = 0; i < 6; ++i) eMACAddr[i]->setText(MacByteText(next[i]));
}
