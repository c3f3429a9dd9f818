/*
 * Builds a modal set-up window and turns its clicks into work for the boards. Construction makes
 * the controls, lays them out, captions them and loads the stored values; a later change of mode
 * reruns just the captions and the visibility. A click goes one of three ways: to the online
 * commands with a target and a pair of lock callbacks, to a callback of the context, or to a child
 * window run from here. Link settings and signs are read again at each use, so handlers follow
 * changes made by the windows they open. Ticks and pauses go back to the program when an automatic
 * transfer starts and when the closing button is pressed.
 */
#include "control/ui/FormTotSetup.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "appcore/Weekdays.h"
#include "control/AutoTransfer.h"
#include "control/ui/FormControl.h"
#include "control/ui/FormEtcSetting.h"
#include "control/ui/FormLEDSet.h"
#include "control/ui/FormOnOffTime.h"
#include "control/ui/FormSignSeting.h"
#include "control/ui/FormTempSetup.h"
#include "lang/KeyLists.h"
#include "link/BoardLink.h"
#include "registry/BoardJob.h"
#include "platform/FileNames.h"
#include "registry/SignList.h"

namespace {

// Step numbers index the list rows, the stored ticks and StepChecked alike, so both counts must
// change together. The six fixed names and the three text keys below must also still add up to
// this count.
static_assert(kSetupCheckListSteps == kAutoTransferSteps, "the check list holds the automatic transfer's steps");
// The first six steps keep the names they were designed with; the last three take UI texts.
constexpr int kFixedStepNames = 6;
// Entry i captions row 6 + i, so the three keys land on rows 6, 7 and 8.
const char* const kStepTextKeys[] = {"FormProtocolLabel21", "FormEntSetcbEnt2", "FormEntSetcbEnt"};

// Each command button with its caption key (the keys that depend on the mode are set apart).
struct TCaptioned {
  // A pointer to member lets one static table serve whichever window instance is being built; it
  // needs the buttons to stay public members.
  QPushButton* TFormTotSetup::*button;
  const char* name;
  // Null makes the loop in ApplyTexts skip the button. The upload, port and size buttons get their
  // mode-dependent captions elsewhere, and the path button keeps its fixed dots.
  const char* key;
};
// A new button needs a row here: BuildControls creates the buttons from this table alone, and one
// without a row would still be null when it is connected and laid out.
const TCaptioned kButtons[] = {
    {&TFormTotSetup::BitBtnPowerLEDOn, "BitBtnPowerLEDOn", "BtnPowerLEDOn"},
    {&TFormTotSetup::BitBtnPowerLEDOff, "BitBtnPowerLEDOff", "BtnPowerLEDOff"},
    {&TFormTotSetup::BitBtnSyncLED, "BitBtnSyncLED", "BtnSyncLED"},
    {&TFormTotSetup::BKELMTime, "BKELMTime", "FormKELMSetupButton2"},
    {&TFormTotSetup::BSchSend, "BSchSend", nullptr},
    {&TFormTotSetup::SpeedButtonPath, "SpeedButtonPath", nullptr},
    {&TFormTotSetup::BComPort, "BComPort", nullptr},
    {&TFormTotSetup::BKELMSize, "BKELMSize", nullptr},
    {&TFormTotSetup::BBright, "BBright", "MenuControl"},
    {&TFormTotSetup::BPower, "BPower", "MenuPowerOnOff"},
    {&TFormTotSetup::BETC, "BETC", "MenuEtcSeting"},
    {&TFormTotSetup::BTemp, "BTemp", "MenuTempSeting"},
    {&TFormTotSetup::BLEDSet, "BLEDSet", "MenuLEDSetting"},
    {&TFormTotSetup::BKELMMacSetting, "BKELMMacSetting", "MenuMacAddress"},
    {&TFormTotSetup::BKELMLANSetting, "BKELMLANSetting", "MenuLANSetting"},
    {&TFormTotSetup::BKELMType, "BKELMType", nullptr},
    {&TFormTotSetup::BInfor, "BInfor", "MenuBoardTime"},
    {&TFormTotSetup::BMeasure, "BMeasure", "MenuMeasure"},
    {&TFormTotSetup::BKELMFontSend, "BKELMFontSend", "MenuFontSend"},
    {&TFormTotSetup::BEnt, "BEnt", "MenuProtocol"},
    {&TFormTotSetup::BFirmwreUpdate, "BFirmwreUpdate", "MenuKELMDownload"},
    {&TFormTotSetup::BMenuSetup, "BMenuSetup", "MenuMenuSetup"},
    {&TFormTotSetup::BImageSchSend, "BImageSchSend", "MenuKELMImage"},
    {&TFormTotSetup::BAutoSetup, "BAutoSetup", "FormKELMSetupButton5"},
    {&TFormTotSetup::BPortCon, "BPortCon", nullptr},
    {&TFormTotSetup::BPortClose, "BPortClose", nullptr},
    {&TFormTotSetup::BitBtnCancel, "BitBtnCancel", "MessageButton10"},
};

}  // namespace

// commands_ is built from c_.control and not from the parameter, which has been moved from by
// then. This relies on c_ being declared before commands_ in the class, since members are
// initialised in that order.
TFormTotSetup::TFormTotSetup(TTotSetupContext context, QWidget* parent)
    : QDialog(parent), c_(std::move(context)), commands_(c_.control, TOnlineCommandVariant{true, true}) {
  setObjectName("FormTotSetup");
  // The order of the four calls matters: layout and captions need the controls and list rows to
  // exist, and FormCreate comes last because its visibility and port captions replace what the
  // earlier steps set.
  BuildControls();
  LayOut();
  ApplyTexts();
  FormCreate();
}

TFormTotSetup::~TFormTotSetup() = default;

// The mode is looked up at each call and not cached, so a handler that has just run a settings
// window already sees the new one.
bool TFormTotSetup::SignListMode() const { return c_.control.link.settings.MultiComm == 1; }
int TFormTotSetup::LinkMode() const { return c_.control.link.settings.LinkMode; }
// The empty test must come first, because signs[0] does not exist in an empty list.
bool TFormTotSetup::FirstSignIsSerial() const {
  return c_.control.signs.empty() || c_.control.signs[0].ComKind == 0;
}

// Creates the controls as direct children of the window; LayOut later moves them onto the body.
// Captions that depend on language or mode are left to ApplyTexts.
void TFormTotSetup::BuildControls() {
  for (const TCaptioned& b : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(b.name);
    this->*b.button = button;
  }
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  Label3 = label("Label3");
  Label1 = label("Label1");
  Label14 = label("Label14");
  laAddress = label("laAddress");
  laAutoDelay = label("laAutoDelay");
  laFirst = label("laFirst");
  eSchPath = new QLineEdit(this);
  eSchPath->setObjectName("eSchPath");
  eSchPath->setMinimumWidth(260);
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  cbKELM = new QComboBox(this);
  cbKELM->setObjectName("cbKELM");
  CheckListBoxFile = new QListWidget(this);
  CheckListBoxFile->setObjectName("CheckListBoxFile");
  for (int i = 0; i < kSetupCheckListSteps; ++i) {
    // Rows 0 to 5 get their names here; rows 6 to 8 start blank and are filled by ApplyTexts, so a
    // language switch can replace them.
    const QString text = i < kFixedStepNames ? QString::fromLatin1(AutoTransferStepTexts()[size_t(i)]) : QString();
    auto* item = new QListWidgetItem(text, CheckListBoxFile);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is what makes the box appear: a list item without one shows no check box,
    // even when it is user checkable.
    item->setCheckState(Qt::Unchecked);
  }
  Edit5 = new QLineEdit(this);
  Edit5->setObjectName("Edit5");
  Edit6 = new QLineEdit(this);
  Edit6->setObjectName("Edit6");
  UpDownDelay = new QSpinBox(this);
  UpDownDelay->setObjectName("UpDownDelay");
  UpDownDelay2 = new QSpinBox(this);
  UpDownDelay2->setObjectName("UpDownDelay2");
  // Each spin box is squeezed to a square so that little more than its arrows shows, and the edit
  // beside it displays the number. The link runs one way: typing in the edit does not move the
  // spin box, so the edit holds the value that counts.
  for (auto [spin, edit] : {std::pair{UpDownDelay, Edit5}, std::pair{UpDownDelay2, Edit6}}) {
    spin->setRange(0, 32767);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(spin->sizeHint().height());
    // A plain copy of the pointer, because capturing a structured binding in a lambda is not
    // allowed before C++20.
    QLineEdit* target = edit;
    connect(spin, &QSpinBox::valueChanged, target, [target](int v) { target->setText(QString::number(v)); });
  }
  laAutoDelay->setText("ms");
  laFirst->setText("1:");
  eData = new QTextEdit(this);
  eData->setObjectName("eData");
  eData->setFont(QFont("MS PGothic", 12));
  // An explicit hide is needed: Qt shows the children along with their window unless they were
  // hidden by name.
  eData->hide();
  SpeedButtonPath->setText("...");

  // Hidden by design: the service keys show the first two; nothing shows the others.
  for (QWidget* w : std::initializer_list<QWidget*>{BKELMMacSetting, BKELMLANSetting, BKELMType, BMeasure,
                                                     BImageSchSend, Edit5, UpDownDelay, Edit6, UpDownDelay2,
                                                     laAutoDelay, laFirst, Label14, CBDisplay, laAddress, cbKELM})
    w->hide();

  connect(BitBtnPowerLEDOn, &QPushButton::clicked, this, &TFormTotSetup::BitBtnPowerLEDOnClick);
  connect(BitBtnPowerLEDOff, &QPushButton::clicked, this, &TFormTotSetup::BitBtnPowerLEDOffClick);
  connect(BitBtnSyncLED, &QPushButton::clicked, this, &TFormTotSetup::BitBtnSyncLEDClick);
  connect(BKELMTime, &QPushButton::clicked, this, &TFormTotSetup::BKELMTimeClick);
  connect(BSchSend, &QPushButton::clicked, this, &TFormTotSetup::BSchSendClick);
  connect(SpeedButtonPath, &QPushButton::clicked, this, &TFormTotSetup::SpeedButtonPathClick);
  connect(BComPort, &QPushButton::clicked, this, &TFormTotSetup::BComPortClick);
  connect(BKELMSize, &QPushButton::clicked, this, &TFormTotSetup::BKELMSizeClick);
  connect(BBright, &QPushButton::clicked, this, &TFormTotSetup::BBrightClick);
  connect(BPower, &QPushButton::clicked, this, &TFormTotSetup::BPowerClick);
  connect(BETC, &QPushButton::clicked, this, &TFormTotSetup::BETCClick);
  connect(BTemp, &QPushButton::clicked, this, &TFormTotSetup::BTempClick);
  connect(BLEDSet, &QPushButton::clicked, this, &TFormTotSetup::BLEDSetClick);
  connect(BKELMMacSetting, &QPushButton::clicked, this, &TFormTotSetup::BKELMMacSettingClick);
  connect(BKELMLANSetting, &QPushButton::clicked, this, &TFormTotSetup::BKELMLANSettingClick);
  connect(BKELMType, &QPushButton::clicked, this, &TFormTotSetup::BKELMTypeClick);
  connect(BInfor, &QPushButton::clicked, this, &TFormTotSetup::BInforClick);
  connect(BMeasure, &QPushButton::clicked, this, &TFormTotSetup::BMeasureClick);
  connect(BKELMFontSend, &QPushButton::clicked, this, &TFormTotSetup::BKELMFontSendClick);
  connect(BEnt, &QPushButton::clicked, this, &TFormTotSetup::BEntClick);
  connect(BFirmwreUpdate, &QPushButton::clicked, this, &TFormTotSetup::BFirmwreUpdateClick);
  connect(BMenuSetup, &QPushButton::clicked, this, &TFormTotSetup::BMenuSetupClick);
  connect(BImageSchSend, &QPushButton::clicked, this, &TFormTotSetup::BImageSchSendClick);
  connect(BAutoSetup, &QPushButton::clicked, this, &TFormTotSetup::BAutoSetupClick);
  connect(BPortCon, &QPushButton::clicked, this, &TFormTotSetup::BPortConClick);
  connect(BPortClose, &QPushButton::clicked, this, &TFormTotSetup::BPortCloseClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormTotSetup::BitBtnCancelClick);
  // activated is sent for a user's pick and not for setCurrentIndex, so selecting the stored
  // address from code does not come back as a change of address.
  connect(cbKELM, &QComboBox::activated, this, &TFormTotSetup::cbKELMChange);
}

// Row layouts are made without a parent. Adding them to a layout that belongs to a widget hands
// over their ownership and reparents the controls in them, which is how the controls end up under
// the group boxes and the body.
void TFormTotSetup::LayOut() {
  auto group = [this](const char* name) {
    auto* g = new QGroupBox(this);
    g->setObjectName(name);
    return g;
  };
  TeGroupBox1 = group("TeGroupBox1");
  TeGroupBox2 = group("TeGroupBox2");
  TeGroupBox3 = group("TeGroupBox3");
  TeGroupBox4 = group("TeGroupBox4");
  TeGroupBox5 = group("TeGroupBox5");

  auto* connectBox = new QVBoxLayout(TeGroupBox1);
  auto* commands = new QHBoxLayout;
  for (QWidget* w : {BitBtnPowerLEDOn, BitBtnPowerLEDOff, BitBtnSyncLED, BKELMTime}) commands->addWidget(w);
  commands->addWidget(Label3, 1);
  auto* path = new QHBoxLayout;
  path->addWidget(Label1);
  path->addWidget(eSchPath, 1);
  path->addWidget(SpeedButtonPath);
  path->addWidget(BSchSend);
  connectBox->addLayout(commands);
  connectBox->addLayout(path);

  // The closing stretch keeps the buttons together at the top when ApplyModes hides some of them.
  auto column = [](QGroupBox* box, std::initializer_list<QWidget*> widgets) {
    auto* l = new QVBoxLayout(box);
    for (QWidget* w : widgets) l->addWidget(w);
    l->addStretch();
  };
  column(TeGroupBox2, {BComPort, BKELMSize, BBright, BPower, BETC, BTemp, BLEDSet, BKELMMacSetting, BKELMLANSetting,
                       BKELMType});
  column(TeGroupBox3, {BInfor, BMeasure});
  column(TeGroupBox4, {BKELMFontSend, BEnt, BFirmwreUpdate, BMenuSetup, BImageSchSend});

  auto* autoBox = new QGridLayout(TeGroupBox5);
  autoBox->addWidget(CheckListBoxFile, 0, 0, 1, 6);
  autoBox->addWidget(laFirst, 1, 0);
  autoBox->addWidget(Edit5, 1, 1);
  autoBox->addWidget(UpDownDelay, 1, 2);
  autoBox->addWidget(Edit6, 1, 3);
  autoBox->addWidget(UpDownDelay2, 1, 4);
  autoBox->addWidget(laAutoDelay, 1, 5);
  autoBox->addWidget(BAutoSetup, 2, 0, 1, 6);
  // Makes room for all rows without scrolling, plus 8 pixels: a row hint of 17 gives 17 * 9 + 8 =
  // 161. It measures row 0, so the rows must already be there.
  CheckListBoxFile->setMinimumHeight(CheckListBoxFile->sizeHintForRow(0) * kSetupCheckListSteps + 8);

  auto* target = new QHBoxLayout;
  target->addWidget(Label14);
  target->addWidget(CBDisplay, 1);
  target->addWidget(laAddress);
  target->addWidget(cbKELM);
  target->addStretch();

  auto* settings = new QHBoxLayout;
  settings->addWidget(TeGroupBox2);
  auto* right = new QVBoxLayout;
  right->addWidget(TeGroupBox3);
  right->addWidget(TeGroupBox4);
  right->addStretch();
  settings->addLayout(right);
  settings->addWidget(TeGroupBox5, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BPortCon);
  bottom->addWidget(BPortClose);
  bottom->addStretch();
  bottom->addWidget(BitBtnCancel);

  // Everything but the window itself sits on the body: the lock disables the body, so the progress
  // window and the message boxes of a run (children of the window) still take clicks.
  body_ = new QWidget(this);
  body_->setObjectName("Body");
  auto* outer = new QVBoxLayout(this);
  // Without margins here the body fills the whole window, and the visible margin comes from the
  // body's own layout.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body_);
  auto* layout = new QVBoxLayout(body_);
  layout->addLayout(target);
  layout->addWidget(TeGroupBox1);
  layout->addLayout(settings);
  layout->addLayout(bottom);
  layout->addWidget(eData);
}

// Can be called again at any time after BuildControls, as it changes captions and leaves the
// entered path, ticks and pauses alone.
void TFormTotSetup::ApplyTexts() {
  setWindowTitle(UiText("FormKELMSetupCaption"));
  for (const TCaptioned& b : kButtons)
    if (b.key) (this->*b.button)->setText(UiText(b.key));
  // The upload's key ends in a blank in the language files; a table that trimmed it has the bare key.
  const QString uploadKey = QString::fromLatin1(lang::kSchTransferKey);
  // The caption depends on drive mode as well as on the language, so a change of link mode needs
  // this method and not just ApplyModes.
  BSchSend->setText(DriveMode(c_.control.link) ? UiText("MenuCopyUSBDrive")
                                    : UiTextOr(c_.control.services, uploadKey, UiText(uploadKey.trimmed())));
  BComPort->setText(UiText(SignListMode() ? "MenuSignMulti" : "MenuPort"));
  // MultiComm 1 is the sign-list mode; the value 2 counts as single-board in this window and
  // changes nothing but this caption.
  BKELMSize->setText(UiText(c_.control.link.settings.MultiComm == 2 ? "MenuProgramSeting2" : "MenuProgramSeting"));
  TeGroupBox1->setTitle(UiText("FormKELMSetupLabel1"));
  TeGroupBox2->setTitle(UiText("MenuOption"));
  TeGroupBox3->setTitle(UiText("MenuFormat"));
  TeGroupBox4->setTitle(UiText("MenuQuality"));
  TeGroupBox5->setTitle(UiText("FormKELMSetupLabel5"));
  Label1->setText(UiText("FormKELMSetupLabel2"));
  Label14->setText(UiText("CBSignBoard"));
  laAddress->setText(UiText("FormComportAddress"));
  for (int i = 0; i < 3; ++i) CheckListBoxFile->item(kFixedStepNames + i)->setText(UiText(kStepTextKeys[i]));
  // For a single board this goes by ComKind, while CaptionPortButtonsByMode goes by LinkMode.
  // Where ApplyModes follows, as in the constructor and ApplyMenuSetup, its captions replace
  // these.
  CaptionPortButtons(SignListMode() ? FirstSignIsSerial() : c_.control.link.settings.ComKind == 0);
}

// A sign list's buttons follow its first sign's link kind, the single board's the link mode.
void TFormTotSetup::CaptionPortButtonsByMode() { CaptionPortButtons(SignListMode() ? FirstSignIsSerial() : LinkMode() == 0); }

void TFormTotSetup::CaptionPortButtons(bool linkKindIsSerial) {
  BPortCon->setText(UiText(linkKindIsSerial ? "FormComportButton2" : "FormComportButton5"));
  BPortClose->setText(UiText(linkKindIsSerial ? "FormComportButton1" : "FormComportButton4"));
}

// The row number is the address itself: address 3 selects row 3. With 16 entries an address of 20
// selects nothing, and BSchSendClick then falls back to the stored address.
void TFormTotSetup::FillAddressCombo() {
  const QSignalBlocker quiet(cbKELM);  // the filling leaves KelmAddress as it is
  cbKELM->clear();
  cbKELM->addItems(c_.options.addressEntries);
  const int address = c_.control.link.settings.KelmAddress;
  cbKELM->setCurrentIndex(address >= 0 && address < cbKELM->count() ? address : -1);
}

// Takes both the entries and the selection from the shared target, so a pick made in this window
// since the last filling is dropped. An index past the end, such as 5 with 4 entries, leaves
// nothing selected.
void TFormTotSetup::FillTargetCombo() {
  CBDisplay->clear();
  CBDisplay->addItems(c_.control.target.Entries());
  const int index = c_.control.target.Index();
  CBDisplay->setCurrentIndex(index < CBDisplay->count() ? index : -1);
}

void TFormTotSetup::FormCreate() {
  // The path: the last schedule's file name in the playlist folder, when that file is there.
  eSchPath->clear();
  // Just the file name of the stored path is used, so a schedule last opened from another folder
  // is looked for in the playlist folder. The check ignores letter case, but the edit receives the
  // path as built here and not the spelling found on disk.
  const QString name = platform::FileNamePart(c_.values.ScheduleFilePath);
  const QString path = c_.options.playlistFolder + "/" + name;
  if (!name.isEmpty() && QFileInfo(platform::FindPathNoCase(path)).isFile()) {
    eSchPath->setText(path);
    // With the cursor at the end, a path too long for the edit shows its file name and not its
    // first folders.
    eSchPath->setCursorPosition(static_cast<int>(path.size()));
  }
  // The PC clock until a board's arrives, its weekday named as the board's is.
  Label3->setText(ClockWithWeekday(QDateTime::currentDateTime(), WeekdayNames(c_.control.services)));
  ApplyModes();

  // The pauses show the signed low 16 bits of the settings, as they are stored back.
  const qint16 delay1 = static_cast<qint16>(c_.values.AutoSendingDelayTime1 & 0xFFFF);
  const qint16 delay2 = static_cast<qint16>(c_.values.AutoSendingDelayTime2 & 0xFFFF);
  {
    // Blocked so that the spin boxes do not write to the edits: a value of -25536 is clamped to 0
    // by their range, while the edit must show the number itself.
    const QSignalBlocker a(UpDownDelay), b(UpDownDelay2);
    UpDownDelay->setValue(delay1);
    UpDownDelay2->setValue(delay2);
  }
  // The edits are set directly because the spin boxes cannot be relied on to do it: one that
  // already stands at 0 sends no change when it is given 0.
  Edit5->setText(QString::number(delay1));
  Edit6->setText(QString::number(delay2));
  for (int k = 0; k < kSetupCheckListSteps; ++k)
    CheckListBoxFile->item(k)->setCheckState(c_.values.AutoTransferChecks[k] ? Qt::Checked : Qt::Unchecked);

  // The board clock the reply parser reads while the window is open.
  connect(&c_.control.link.board.events, &TBoardEvents::clock, Label3, &QLabel::setText);
  adjustSize();
}

// Later lines override earlier ones, so their order is part of the logic: the sign-list branch may
// show the target combo and the drive branch then hides it again. The MAC address button and the
// first pause are not touched, so what the service keys showed survives a change of mode.
void TFormTotSetup::ApplyModes() {
  TeGroupBox3->setVisible(c_.options.infoTexts);
  TeGroupBox4->setVisible(c_.control.settings.KELMType >= 1);
  BTemp->setVisible(c_.control.settings.KELMType >= 1);
  if (SignListMode()) {
    Label14->show();
    CBDisplay->show();
    laAddress->hide();
    cbKELM->hide();
    FillTargetCombo();
    BKELMSize->hide();
  } else {
    FillAddressCombo();
    Label14->hide();
    CBDisplay->hide();
    // The address row is for a single board in link mode 0, and then only if the menu set-up asks
    // for it.
    const bool address = c_.options.showAddress && LinkMode() == 0;
    laAddress->setVisible(address);
    cbKELM->setVisible(address);
    BKELMSize->show();
  }
  CaptionPortButtonsByMode();
  const int mode = LinkMode();
  // Each control hidden in this branch must be shown again when the window leaves drive mode,
  // either in the other branch or, for the target combo and its label, in the sign-list part
  // above. A control added to one side needs its counterpart.
  if (DriveMode(c_.control.link)) {
    // The removable drive: no link, no commands; the upload writes the drive.
    for (QWidget* w : std::initializer_list<QWidget*>{BPortCon, BPortClose, Label14, CBDisplay, BComPort, BTemp, BEnt,
                                                       BFirmwreUpdate, BKELMTime, BitBtnSyncLED, BitBtnPowerLEDOff,
                                                       BitBtnPowerLEDOn, Label3})
      w->hide();
  } else {
    for (QWidget* w : {BPortCon, BPortClose, BComPort, BEnt}) w->show();
    const bool hdmi = mode == 3;
    // Replaces the visibility set from KELMType further up; outside drive mode this line decides.
    BTemp->setVisible(!hdmi);  // the temperature button stands apart from the advanced group
    BFirmwreUpdate->setVisible(!hdmi);
    BKELMTime->setVisible(c_.options.clockRead != 0);
    Label3->setVisible(c_.options.clockRead != 0);
    for (QWidget* w : {BitBtnSyncLED, BitBtnPowerLEDOff, BitBtnPowerLEDOn}) w->show();
  }
}

// The captions must come before the modes, because ApplyTexts captions the port buttons by a
// different setting. The path, ticks and pauses are not reloaded, so entries not yet stored stay
// in place.
void TFormTotSetup::ApplyMenuSetup() {
  ApplyTexts();
  ApplyModes();  // the port buttons as the window opens with them in the new mode
  adjustSize();
}

// Refreshes contents but not visibility, so it suits a changed list or address within the same
// mode; a change of mode needs ApplyMenuSetup.
void TFormTotSetup::RefreshTargets() {
  if (SignListMode()) FillTargetCombo();
  CaptionPortButtonsByMode();
  FillAddressCombo();
}

// ---------------------------------------------------------------------------------------------
// Locking and the direct commands.

void TFormTotSetup::EnableCommands(bool enable) {
  // These buttons carry their own disabled flag besides the body's. Enabling the body alone would
  // not bring them back, so both calls must always be given the same value. Locks are not counted:
  // a single unlock ends them, however many came before.
  for (QPushButton* b : {BitBtnPowerLEDOn, BitBtnPowerLEDOff, BitBtnSyncLED, BKELMTime, BSchSend, BAutoSetup})
    b->setEnabled(enable);
  body_->setEnabled(enable);
  raise();
  activateWindow();
}

// Nothing is locked by this call. It returns two callbacks, the first to lock and the second to
// unlock, for the command to use around its run; both hold this window's pointer and must not
// outlive it.
TWalkControls TFormTotSetup::Lock() {
  return {[this] { EnableCommands(false); }, [this] { EnableCommands(true); }};
}

// Outside sign-list mode the default choice is returned, because the hidden combo may still hold
// entries from an earlier mode. With no entry selected the index is -1 and the text is empty.
TTargetChoice TFormTotSetup::Choice() const {
  if (!SignListMode()) return {};
  return {CBDisplay->currentIndex(), CBDisplay->currentText()};
}

// The shared path of the four direct commands, so the drive check stands in one place. The target
// is read at the moment of the click, before any lock.
void TFormTotSetup::RunDirect(const std::function<void(const TTargetChoice&, const TWalkControls&)>& command) {
  if (DriveMode(c_.control.link)) return;  // nothing goes to a drive
  command(Choice(), Lock());
}

void TFormTotSetup::BitBtnPowerLEDOnClick() {
  RunDirect([this](const TTargetChoice& t, const TWalkControls& k) { commands_.PowerOn(t, k); });
}

void TFormTotSetup::BitBtnPowerLEDOffClick() {
  RunDirect([this](const TTargetChoice& t, const TWalkControls& k) { commands_.PowerOff(t, k); });
}

void TFormTotSetup::BitBtnSyncLEDClick() {
  // One reading of the PC clock for every board.
  const QDateTime now = QDateTime::currentDateTime();
  RunDirect([this, now](const TTargetChoice& t, const TWalkControls& k) { commands_.SetClock(t, now, k); });
}

void TFormTotSetup::BKELMTimeClick() {
  RunDirect([this](const TTargetChoice& t, const TWalkControls& k) { commands_.ReadClock(t, k); });
}

// Does not go through RunDirect, because in drive mode the upload is the one sending action that
// still applies.
void TFormTotSetup::BSchSendClick() {
  if (!c_.upload) return;
  TSetupUploadRequest request;
  request.listPath = eSchPath->text();
  request.choice = Choice();
  // With no row selected the combo reports -1, so the stored address is sent in its place,
  // including one outside the list.
  request.addressEntry = cbKELM->currentIndex() >= 0 ? cbKELM->currentIndex() : c_.control.link.settings.KelmAddress;
  request.controls = Lock();
  request.bringToFront = [this] { raise(); };
  request.progressParent = this;  // its Cancel must take clicks while the hub is locked
  c_.upload(request);
}

void TFormTotSetup::BAutoSetupClick() {
  // The ticks and pauses of a run are kept even when the window is not closed by its button.
  StoreAutoTransferChoices();
  // The callback receives the window itself and can read ticks, pauses and target through its
  // public methods while the user is locked out of changing them.
  EnableCommands(false);
  if (c_.autoTransfer) c_.autoTransfer(*this);
  EnableCommands(true);
}

bool TFormTotSetup::StepChecked(int step) const {
  const QListWidgetItem* item = CheckListBoxFile->item(step);
  // item() returns null for a row outside the list, so a step such as -1 or 9 counts as not
  // ticked.
  return item && item->checkState() == Qt::Checked;
}

// Both pauses are read from the edits and not from the spin boxes, which do not follow typed text.
int TFormTotSetup::Delay1() const { return AutoPauseFromText(Edit5->text(), 1000); }
int TFormTotSetup::Delay2() const { return AutoPauseFromText(Edit6->text(), 2500); }

// ---------------------------------------------------------------------------------------------
// The path, the link set-up and the port buttons.

void TFormTotSetup::SpeedButtonPathClick() {
  if (!c_.chooseList) return;
  const QString name = platform::FileNamePart(c_.values.ScheduleFilePath);
  const QString chosen = c_.chooseList(c_.options.playlistFolder, name.trimmed().isEmpty() ? QString() : name);
  if (chosen.isEmpty()) return;  // cancelled: nothing changes
  eSchPath->setText(chosen);
  c_.values.LastTotSchName = chosen;
}

void TFormTotSetup::BComPortClick() {
  if (SignListMode()) {
    FillAddressCombo();
    FillTargetCombo();
    RunRow("NSignMulti");  // the sign list window: its file from Sys, or one default board
    // The list may have changed: a target left from before would name another board.
    FillTargetCombo();
  } else {
    RunRow("NPort");
    FillAddressCombo();
  }
  // Needed in both modes, since the first sign's link kind or the link mode may just have been
  // changed.
  CaptionPortButtonsByMode();
  raise();
}

// The combo lists the groups first and the signs after them. With 2 groups and 5 signs, index 4 is
// record 2, index 1 is a group and gives record 0, and index 7 would be record 5, which does not
// exist, so -1. No selection also gives record 0, as long as there is a sign.
int TFormTotSetup::PortRecord() const {
  const int groups = static_cast<int>(SignGroups(c_.control.signs).size());
  const int index = CBDisplay->currentIndex();
  const int record = index >= groups ? index - groups : 0;
  return record < static_cast<int>(c_.control.signs.size()) ? record : -1;
}

void TFormTotSetup::BPortConClick() {
  TBoardLink& link = c_.control.link;
  if (SignListMode()) {
    const int record = PortRecord();
    // An empty sign list gives -1 and nothing is opened.
    if (record >= 0) OpenSignLink(link, c_.control.signs[static_cast<size_t>(record)], false);
  } else {
    OpenSettingsLink(link, true);
  }
  raise();
}

void TFormTotSetup::BPortCloseClick() {
  TBoardLink& link = c_.control.link;
  int kind = link.settings.ComKind;
  if (SignListMode()) {
    const int record = PortRecord();
    if (record < 0) return;
    // In sign-list mode the link to close is named by the sign's own kind, as the settings' kind
    // may belong to another link.
    kind = c_.control.signs[static_cast<size_t>(record)].ComKind;
  }
  link.CloseBoardLink(kind);  // the link writes the close line
  raise();
}

// The row index is the address. The callback, when set, takes over the whole change; otherwise
// just the setting is written here.
void TFormTotSetup::cbKELMChange(int index) {
  if (c_.selectAddress) c_.selectAddress(index);
  else c_.control.link.settings.KelmAddress = index;
}

// Writes through the references of the context, so the program's values change at once.
// AutoTransferChecks is a bare pointer and must have room for all nine ticks.
void TFormTotSetup::StoreAutoTransferChoices() {
  c_.values.AutoSendingDelayTime1 = Delay1();
  c_.values.AutoSendingDelayTime2 = Delay2();
  for (int k = 0; k < kSetupCheckListSteps; ++k) c_.values.AutoTransferChecks[k] = StepChecked(k);
}

// Despite the button's name nothing is discarded: the choices are stored and the dialog ends as
// accepted. Closing the window by its frame does not come through here, so the values then stay as
// last stored.
void TFormTotSetup::BitBtnCancelClick() {
  StoreAutoTransferChoices();
  if (SignListMode() && c_.selectSignEntry) c_.selectSignEntry(CBDisplay->currentIndex());
  accept();
}

// ---------------------------------------------------------------------------------------------
// The windows the hub opens.

int TFormTotSetup::RunKnownWindow(const QString& row, QDialog& window) {
  return RunRowWindow(c_.windows, c_.windowOpen, row, window);
}

// The window lives on the stack and is gone when the call returns, so a caller gets just its
// result code. The template can be defined here because its uses are all in the click handlers
// below.
template <typename TWindow>
int TFormTotSetup::RunHardwareWindow(const QString& row) {
  TWindow window(c_.control, c_.hardware, this);
  return RunKnownWindow(row, window);
}

// A row that does not run is one the main window disabled, as its menu item is.
void TFormTotSetup::RunRow(const QString& row) {
  if (c_.runRow) c_.runRow(row);
}

void TFormTotSetup::BKELMSizeClick() {
  RunHardwareWindow<TFormSignSeting>("NProgramSeting");
  raise();
}

// Settings are saved whatever the window's result, unlike BPowerClick, which saves only after an
// accepted one.
void TFormTotSetup::BBrightClick() {
  RunHardwareWindow<TFormControl>("NControl");
  if (c_.saveSettings) c_.saveSettings();
  raise();
}

void TFormTotSetup::BPowerClick() {
  // The window must stay on the left of the &&, so that it opens even when no save callback is
  // set.
  if (RunHardwareWindow<TFormOnOffTime>("NPowerOnOff") == QDialog::Accepted && c_.saveSettings) c_.saveSettings();
  raise();
}

void TFormTotSetup::BETCClick() {
  // Built by hand because its constructor takes no hardware sections, which RunHardwareWindow
  // would pass.
  TFormEtcSetting window(c_.control, this);
  RunKnownWindow("NEtcSeting", window);
  raise();
}

void TFormTotSetup::BTempClick() { RunHardwareWindow<TFormTempSetup>("NTempSetup"); }

void TFormTotSetup::BLEDSetClick() {
  RunHardwareWindow<TFormLEDSet>("NLEDSet");
  raise();
}

void TFormTotSetup::BKELMMacSettingClick() {
  RunRow("BKELMMacSetting");
  raise();
}

void TFormTotSetup::BKELMLANSettingClick() {
  RunRow("BKELMLANSetting");
  raise();
}

// The rows save what their windows changed (the information texts, the measurement texts, the
// console's block) after the window closed.
void TFormTotSetup::BInforClick() { RunRow("NBoardTime"); }
void TFormTotSetup::BMeasureClick() { RunRow("NMeasure"); }
void TFormTotSetup::BEntClick() { RunRow("NProtocol"); }
void TFormTotSetup::BKELMFontSendClick() { RunRow("mmFont"); }
void TFormTotSetup::BFirmwreUpdateClick() { RunRow("mmFirmwreUpdate"); }
void TFormTotSetup::BMenuSetupClick() { RunRow("mmMenuSetup"); }
void TFormTotSetup::BImageSchSendClick() { RunRow("mmKELMImage"); }

// ---------------------------------------------------------------------------------------------
// The service keys.

void TFormTotSetup::ToggleMacAddressButton() {
  if (!c_.options.showMacKey) return;
  // isHidden reads the button's own flag. isVisible would also be false whenever a parent is not
  // on screen, and the toggle would then go the wrong way.
  BKELMMacSetting->setVisible(BKELMMacSetting->isHidden());
  adjustSize();
}

void TFormTotSetup::ToggleFirstDelay() {
  if (!c_.options.showDelayKey) return;
  // The edit's state decides for all four controls, so they cannot drift apart. The second pause
  // has no key and stays hidden, though its value is still used and stored.
  const bool show = Edit5->isHidden();
  for (QWidget* w : std::initializer_list<QWidget*>{Edit5, UpDownDelay, laAutoDelay, laFirst}) w->setVisible(show);
  adjustSize();
}
