/*
 * Builds the menu set-up dialog and moves its state between the controls and the TMenuSetupBlock
 * that target_ points to. The constructor creates the controls, then fills them from the block
 * when the set-up file exists, or from a preset when it doesn't. A click on a radio button runs
 * ApplyPreset, which rewrites the check boxes but leaves the block alone. Apply then copies the
 * controls into the block, writes the file and calls the main window's callback. The table
 * checksByByte_ ties each check box to its block byte, so loading, clearing and storing the boxes
 * are plain loops.
 */
#include "app/FormMenuSetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The block bytes of the radio groups, the list and the counters.
enum : int {
  // These seven numbers must stay apart from the ones given to AddCheck. Together the two sets
  // cover bytes 0 to 30 once each, so the check box loops never touch a byte that holds a count, a
  // zoom or a mode.
  kInforCount = 17, kDisplayKind = 19, kPreviewZoom = 24, kPreviewTextZoom = 25, kPreviewContentsZoom = 26,
  kSignListMode = 29, kLinkMode = 30,
};

// A zoom byte of 0 shows (and becomes) its default.
int ZoomDefault(int byte) { return byte == kPreviewTextZoom ? 4 : 2; }

}  // namespace

// The controls must exist before FormCreate, which sets them and reads them back. The target's
// block must not be null, because showing and storing dereference it unchecked. The services are
// held by reference and must outlive the dialog.
TFormMenuSetup::TFormMenuSetup(TAppServices& services, TMenuSetupTarget target, QWidget* owner)
    : QDialog(owner), services_(services), target_(std::move(target)) {
  setObjectName("FormMenuSetup");
  setModal(true);
  BuildControls();
  FormCreate();
}

// The box needs a layout before this call, which is why the group helper installs one at once. The
// byte is the key for loading and storing; a second box with the same byte would push the first
// out of the table, and its state would no longer be stored.
QCheckBox* TFormMenuSetup::AddCheck(QGroupBox* box, const char* name, const char* key, int byte) {
  auto* check = new QCheckBox(services_.UiText(key), box);
  check->setObjectName(name);
  box->layout()->addWidget(check);
  checksByByte_.insert(byte, check);
  return check;
}

QCheckBox* TFormMenuSetup::CheckBoxOfByte(int n) const { return checksByByte_.value(n, nullptr); }

void TFormMenuSetup::BuildControls() {
  auto ui = [this](const char* key) { return services_.UiText(key); };
  setWindowTitle(ui("FormMenuSetupCaption"));
  auto group = [this](const char* name, const QString& title, QWidget* parent) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    // A layout built with a widget as its parent installs itself there, so box->layout() is valid
    // for the radio and AddCheck calls that follow.
    new QVBoxLayout(g);
    return g;
  };
  auto radio = [](const char* name, const QString& text, QGroupBox* box) {
    auto* r = new QRadioButton(text, box);
    r->setObjectName(name);
    box->layout()->addWidget(r);
    return r;
  };

  rgDisplayForm = group("rgDisplayForm", ui("FormMenuSetupLabel6"), this);
  rbAll = radio("rbAll", ui("FormMenuSetupLabel7"), rgDisplayForm);
  rbTextImage = radio("rbTextImage", ui("FormMenuSetupLabel8"), rgDisplayForm);
  rbProtocol = radio("rbProtocol", ui("FormMenuSetupLabel9"), rgDisplayForm);

  rbTopMenu = group("rbTopMenu", ui("FormMenuSetupLabel1"), this);
  gbFile = group("gbFile", ui("MenuFile"), rbTopMenu);
  cbPlaylist = AddCheck(gbFile, "cbPlaylist", "BtnAddOpen", 0);
  cbUSBSave = AddCheck(gbFile, "cbUSBSave", "MenuCopyUSBDrive", 1);
  cbUSBRead = AddCheck(gbFile, "cbUSBRead", "MenuUSBDriveRead", 27);
  gbDisplayFile = group("gbDisplayFile", ui("MenuFormat"), rbTopMenu);
  cbGraphic = AddCheck(gbDisplayFile, "cbGraphic", "BtnGrapic", 2);
  gbShow = group("gbShow", ui("MenuShow"), rbTopMenu);
  cbLog = AddCheck(gbShow, "cbLog", "MenuLogFile", 3);
  gbSetup = group("gbSetup", ui("MenuOption"), rbTopMenu);
  cbBright = AddCheck(gbSetup, "cbBright", "MenuControl", 4);
  cbPower = AddCheck(gbSetup, "cbPower", "MenuPowerOnOff", 5);
  cbETC = AddCheck(gbSetup, "cbETC", "MenuEtcSeting", 6);
  cbTemp = AddCheck(gbSetup, "cbTemp", "MenuTempSeting", 7);
  cbQuality = group("cbQuality", ui("MenuQuality"), rbTopMenu);
  cbBGSend = AddCheck(cbQuality, "cbBGSend", "MenuKELMImage", 8);
  cbFont = AddCheck(cbQuality, "cbFont", "MenuFontSend", 9);
  cbProtocolV3 = AddCheck(cbQuality, "cbProtocolV3", "MenuEnt", 10);
  cbProtocolV5 = AddCheck(cbQuality, "cbProtocolV5", "MenuProtocol", 11);
  cbFirmware = AddCheck(cbQuality, "cbFirmware", "MenuKELMDownload", 12);
  cbBGSend->hide();  // kept in the block, never offered
  cbProtocolV3->hide();
  auto* topMenus = new QGridLayout;
  topMenus->addWidget(gbFile, 0, 0);
  topMenus->addWidget(gbDisplayFile, 0, 1);
  topMenus->addWidget(gbShow, 0, 2);
  topMenus->addWidget(gbSetup, 1, 0);
  topMenus->addWidget(cbQuality, 1, 1, 1, 2);
  // A widget keeps the layout it has and refuses a second one, so the column made by the group
  // helper has to go before the grid can be set. The inner group boxes survive this, since
  // rbTopMenu owns them and not the layout.
  delete rbTopMenu->layout();
  rbTopMenu->setLayout(topMenus);

  gbIconShow = group("gbIconShow", ui("FormMenuSetupLabel2"), this);
  cbListAddIcon = AddCheck(gbIconShow, "cbListAddIcon", "FormMenuSetupLabel3", 13);
  cbMenuIcon = AddCheck(gbIconShow, "cbMenuIcon", "FormMenuSetupLabel4", 14);
  cbReadTime = AddCheck(gbIconShow, "cbReadTime", "FormMenuSetupLabel13", 21);
  cbProtocolV5Icon = AddCheck(gbIconShow, "cbProtocolV5Icon", "MenuProtocol", 22);
  cbShowLog = AddCheck(gbIconShow, "cbShowLog", "FormMenuSetupLabel14", 23);
  cbShowAddress = AddCheck(gbIconShow, "cbShowAddress", "FormMenuSetupLabel19", 28);

  gbPlaylist = group("gbPlaylist", ui("PanelName6"), this);
  gbListName = group("gbListName", ui("FormMainGrid1"), gbPlaylist);
  gbPlaylist->layout()->addWidget(gbListName);
  cbMovie = AddCheck(gbListName, "cbMovie", "FileType5", 15);
  cbMessage = AddCheck(gbListName, "cbMessage", "FileType51", 16);
  laInfor = new QLabel(ui("FormMenuSetupLabel11"), gbPlaylist);
  laInfor->setObjectName("laInfor");
  cbInfor = new QComboBox(gbPlaylist);
  cbInfor->setObjectName("cbInfor");
  cbInfor->addItems({ui("FormKELMImageItem1"), "1", "2", "3"});
  gbPlaylist->layout()->addWidget(laInfor);
  gbPlaylist->layout()->addWidget(cbInfor);
  cbDivEffect = AddCheck(gbPlaylist, "cbDivEffect", "FormMenuSetupLabel5", 18);
  cbBGEffect = AddCheck(gbPlaylist, "cbBGEffect", "FormMenuSetupLabel18", 20);

  gbPreviewSize = group("gbPreviewSize", ui("FormMenuSetupLabel12"), this);
  auto counter = [&](const char* labelName, const char* key, const char* editName, const char* counterName,
                     QLabel** label, QLineEdit** edit, QSpinBox** spin) {
    *label = new QLabel(ui(key), gbPreviewSize);
    (*label)->setObjectName(labelName);
    *edit = new QLineEdit(gbPreviewSize);
    (*edit)->setObjectName(editName);
    (*edit)->setReadOnly(true);
    (*edit)->setFixedWidth(56);
    *spin = new QSpinBox(gbPreviewSize);
    (*spin)->setObjectName(counterName);
    (*spin)->setRange(1, 4);
    (*spin)->setValue(1);
    (*spin)->setFixedWidth(40);
    auto* row = new QHBoxLayout;
    row->addWidget(*label, 1);
    row->addWidget(*edit);
    row->addWidget(*spin);
    // The plain QLayout pointer has no addLayout. The cast holds because the group helper gives
    // every group a QVBoxLayout.
    static_cast<QVBoxLayout*>(gbPreviewSize->layout())->addLayout(row);
    // The connected lambda outlives this call, so it captures the spin box pointer itself and not
    // the parameter that points to it.
    QSpinBox* s = *spin;
    connect(s, &QSpinBox::valueChanged, this, [this, s] { ShowCounter(s); });
    // The start value was set before the connection existed, so the percent text has to be written
    // once by hand.
    ShowCounter(s);
  };
  counter("laPreviewTextSize", "FormMenuSetupLabel15", "ePreviewText", "UpDownPreviewTextCnt", &laPreviewTextSize,
          &ePreviewText, &UpDownPreviewTextCnt);
  counter("laPreviewContensSize", "FormMenuSetupLabel16", "ePreviewContens", "UpDownPreviewContensCnt",
          &laPreviewContensSize, &ePreviewContens, &UpDownPreviewContensCnt);
  counter("laPreviewSize", "FormMenuSetupLabel17", "ePreview", "UpDownPreviewCnt", &laPreviewSize, &ePreview,
          &UpDownPreviewCnt);

  rgComKind = group("rgComKind", ui("FormMenuSetupLabel22"), this);
  rbSerial = radio("rbSerial", ui("FormComportrbSerial"), rgComKind);
  rbLAN = radio("rbLAN", ui("FormMenuSetupLabel23"), rgComKind);
  rbUSB = radio("rbUSB", ui("FormMenuSetupLabel24"), rgComKind);
  rbHDMI = radio("rbHDMI", ui("FormMenuSetupLabel25"), rgComKind);
  gbMuti = group("gbMuti", ui("MenuPort"), rgComKind);
  rgComKind->layout()->addWidget(gbMuti);
  rbSingle = radio("rbSingle", ui("FormMenuSetupLabel20"), gbMuti);
  rbMulti = radio("rbMulti", ui("FormMenuSetupLabel21"), gbMuti);

  BApply = new QPushButton(ui("BtnApply"), this);
  BApply->setObjectName("BApply");
  BitBtnOk = new QPushButton(ui("MessageButton10"), this);
  BitBtnOk->setObjectName("BitBtnOk");
  // Push buttons in a QDialog are auto-default, so without this the Enter key could press Apply or
  // close the dialog.
  for (QPushButton* b : {BApply, BitBtnOk}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(rgDisplayForm, 0, 0);
  grid->addWidget(rbTopMenu, 0, 1, 2, 2);
  grid->addWidget(rgComKind, 1, 0, 2, 1);
  grid->addWidget(gbIconShow, 2, 1);
  grid->addWidget(gbPlaylist, 2, 2);
  grid->addWidget(gbPreviewSize, 3, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BApply);
  buttons->addWidget(BitBtnOk);
  grid->addLayout(buttons, 4, 0, 1, 3);

  // The radio buttons of one group exclude each other; none is checked until the block says.
  for (auto radios : {std::initializer_list<QRadioButton*>{rbAll, rbTextImage, rbProtocol},
                      std::initializer_list<QRadioButton*>{rbSerial, rbLAN, rbUSB, rbHDMI},
                      std::initializer_list<QRadioButton*>{rbSingle, rbMulti}}) {
    // StoreMenuSetup tests the buttons of a group one after another and relies on at most one
    // being checked. The group also makes setChecked(true) on one button clear the others.
    auto* exclusive = new QButtonGroup(this);
    for (QRadioButton* r : radios) exclusive->addButton(r);
  }
  // The clicked signal comes from the user's click and not from setChecked. ShowMenuSetup can
  // therefore set the radio buttons without a preset overwriting the stored boxes.
  for (QRadioButton* r : {rbAll, rbTextImage, rbProtocol})
    connect(r, &QRadioButton::clicked, this, &TFormMenuSetup::rbDisplayKindClick);
  for (QRadioButton* r : {rbSerial, rbLAN, rbUSB, rbHDMI})
    connect(r, &QRadioButton::clicked, this, &TFormMenuSetup::rgComKindClick);
  for (QRadioButton* r : {rbSingle, rbMulti}) connect(r, &QRadioButton::clicked, this, &TFormMenuSetup::rbSingleClick);
  connect(BApply, &QPushButton::clicked, this, &TFormMenuSetup::BApplyClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormMenuSetup::BitBtnOkClick);
}

// Writes the counter's value as a percentage into the edit beside it: a value of 2 shows 200%. A
// counter that is neither of the two compared falls to ePreviewContens.
void TFormMenuSetup::ShowCounter(QSpinBox* counter) {
  QLineEdit* edit = counter == UpDownPreviewCnt ? ePreview : counter == UpDownPreviewTextCnt ? ePreviewText : ePreviewContens;
  if (edit) edit->setText(QString::number(counter->value() * 100) + "%");
}

// The file is only tested for existence; the values shown come from the block, so the block must
// already hold the file's content.
void TFormMenuSetup::FormCreate() {
  if (QFileInfo::exists(target_.filePath)) {
    ShowMenuSetup();
    return;
  }
  // Without a file the all preset fills the boxes; the link mode and the single or multi choice
  // show what is in force, so that the installer sees them and Apply keeps them.
  const TMenuSetupBlock& b = *target_.block;
  // The radio buttons come before ApplyPreset because it reads them to choose its boxes and locks.
  // With link mode 2 or 3 the preset moves the choice to rbSingle, even if SignListMode was set.
  LinkModeButton(b.LinkMode)->setChecked(true);
  (b.SignListMode != 0 ? rbMulti : rbSingle)->setChecked(true);
  rbAll->setChecked(true);
  // Checking rbAll from code sends no clicked signal, so the preset has to be called here.
  ApplyPreset();
}

// The reverse of the mapping in StoreMenuSetup. A value outside 1 to 3, such as 0 or 7, gives
// rbSerial, so the result is one of the four buttons whatever the block holds.
QRadioButton* TFormMenuSetup::LinkModeButton(int linkMode) const {
  return linkMode == 1 ? rbLAN : linkMode == 2 ? rbUSB : linkMode == 3 ? rbHDMI : rbSerial;
}

// Shows the block as stored. It also changes the block: a zoom byte of 0 is replaced by its
// default at once, before any Apply.
void TFormMenuSetup::ShowMenuSetup() {
  TMenuSetupBlock& b = *target_.block;
  (b.DisplayKind == 1 ? rbTextImage : b.DisplayKind == 2 ? rbProtocol : rbAll)->setChecked(true);
  LinkModeButton(b.LinkMode)->setChecked(true);
  for (auto it = checksByByte_.begin(); it != checksByByte_.end(); ++it) it.value()->setChecked(b.Byte(it.key()) != 0);
  // Index and stored count are the same number, 0 to 3. A count above 3 leaves the list without a
  // selection, and the next store turns that into 0.
  cbInfor->setCurrentIndex(b.InforCount <= 3 ? b.InforCount : -1);
  const std::pair<int, QSpinBox*> counters[] = {
      {kPreviewZoom, UpDownPreviewCnt}, {kPreviewTextZoom, UpDownPreviewTextCnt}, {kPreviewContentsZoom, UpDownPreviewContensCnt}};
  for (const auto& [byte, counter] : counters) {
    if (b.Byte(byte) == 0) b.SetByte(byte, static_cast<quint8>(ZoomDefault(byte)));
    // The counter's range of 1 to 4 limits what is shown: a stored 9 shows as 4, and the block
    // keeps 9 until the next store. As setValue signals only a change, the text is refreshed by a
    // direct call.
    counter->setValue(b.Byte(byte));
    ShowCounter(counter);
  }
  (b.SignListMode != 0 ? rbMulti : rbSingle)->setChecked(true);
  // Showing the stored block runs no preset: what was stored stays shown. Only the choices the
  // link mode cannot have are greyed, as the preset would grey them.
  const bool usb = rbUSB->isChecked(), hdmi = rbHDMI->isChecked();
  // Greying leaves the check mark alone, unlike Lock. A greyed box that was stored as 1 therefore
  // stays checked and is stored as 1 again.
  for (QCheckBox* c : {cbProtocolV5, cbProtocolV5Icon, cbReadTime}) c->setEnabled(!usb);
  for (QCheckBox* c : {cbTemp, cbFirmware}) c->setEnabled(!usb && !hdmi);
  cbShowAddress->setEnabled(rbSerial->isChecked());
  cbUSBRead->setEnabled(usb);
  cbUSBSave->setEnabled(usb);
  gbMuti->setEnabled(!usb && !hdmi);
  rbSingle->setEnabled(gbMuti->isEnabled());
  rbMulti->setEnabled(gbMuti->isEnabled());
}

// Clearing matters as much as greying, because StoreMenuSetup reads the check mark and ignores
// whether the box is enabled.
void TFormMenuSetup::Lock(QCheckBox* box) {
  box->setChecked(false);
  box->setEnabled(false);
}

void TFormMenuSetup::CheckAndEnable(QCheckBox* box) {
  box->setChecked(true);
  box->setEnabled(true);
}

// Works in three layers, each overriding the one before: clear everything, check the boxes of the
// display kind, then force what the link mode demands. With rbProtocol and rbHDMI, cbFirmware is
// checked by the second layer and cleared by the third, while cbReadTime, which that preset leaves
// out, ends up checked. Hand-made choices are lost on each run.
void TFormMenuSetup::ApplyPreset() {
  if (inPreset_) return;  // checking rbSingle below would only run the same preset again
  inPreset_ = true;
  // cbShowAddress can be skipped because every link branch below sets it, either through Lock or
  // through CheckAndEnable.
  for (auto it = checksByByte_.begin(); it != checksByByte_.end(); ++it)
    if (it.value() != cbShowAddress) it.value()->setChecked(false);
  cbInfor->setCurrentIndex(0);
  UpDownPreviewCnt->setValue(2);
  UpDownPreviewTextCnt->setValue(1);
  UpDownPreviewContensCnt->setValue(2);

  if (rbAll->isChecked()) {
    // Two boxes are left out, cbProtocolV5Icon and cbShowAddress; the link mode part decides both.
    for (QCheckBox* c : {cbPlaylist, cbUSBSave, cbUSBRead, cbGraphic, cbLog, cbBright, cbPower, cbETC, cbTemp, cbBGSend,
                         cbFont, cbProtocolV3, cbProtocolV5, cbFirmware, cbMovie, cbMessage, cbDivEffect, cbListAddIcon,
                         cbMenuIcon, cbReadTime, cbShowLog, cbBGEffect})
      c->setChecked(true);
    cbInfor->setCurrentIndex(3);
  } else if (rbTextImage->isChecked()) {
    cbInfor->setCurrentIndex(1);
    for (QCheckBox* c : {cbGraphic, cbETC, cbFont}) c->setChecked(true);
  } else if (rbProtocol->isChecked()) {
    cbInfor->setCurrentIndex(1);
    for (QCheckBox* c : {cbMessage, cbBGSend, cbFont, cbProtocolV3, cbProtocolV5, cbFirmware, cbProtocolV5Icon, cbShowLog,
                         cbETC, cbBGEffect})
      c->setChecked(true);
  }

  // This part must follow the display kind, or the preset would check boxes again that the link
  // mode has just locked.
  if (rbUSB->isChecked()) {
    for (QCheckBox* c : {cbProtocolV5, cbProtocolV5Icon, cbTemp, cbFirmware, cbShowAddress, cbReadTime}) Lock(c);
    CheckAndEnable(cbUSBSave);
    CheckAndEnable(cbUSBRead);
    gbMuti->setEnabled(false);
    // USB and HDMI allow no multi choice, so the mark moves to rbSingle and a store writes
    // SignListMode 0.
    rbSingle->setChecked(true);
  } else {
    if (rbHDMI->isChecked()) {
      for (QCheckBox* c : {cbFirmware, cbTemp, cbShowAddress}) Lock(c);
      gbMuti->setEnabled(false);
      rbSingle->setChecked(true);
    } else {
      CheckAndEnable(cbFirmware);
      CheckAndEnable(cbTemp);
      gbMuti->setEnabled(true);
      if (rbSerial->isChecked()) CheckAndEnable(cbShowAddress);
      else Lock(cbShowAddress);
    }
    for (QCheckBox* c : {cbProtocolV5, cbProtocolV5Icon, cbReadTime}) CheckAndEnable(c);
    // The all preset has checked both USB boxes, so they are cleared again for a serial, LAN or
    // HDMI link.
    Lock(cbUSBRead);
    Lock(cbUSBSave);
  }
  rbSingle->setEnabled(gbMuti->isEnabled());
  rbMulti->setEnabled(gbMuti->isEnabled());
  inPreset_ = false;
}

void TFormMenuSetup::rbDisplayKindClick() { ApplyPreset(); }
void TFormMenuSetup::rgComKindClick() { ApplyPreset(); }
void TFormMenuSetup::rbSingleClick() { ApplyPreset(); }

// Copies every control into the block, including the two hidden check boxes, then derives the two
// outside settings. Their pointers may be null, in which case that setting is skipped.
void TFormMenuSetup::StoreMenuSetup() {
  TMenuSetupBlock& b = *target_.block;
  b.DisplayKind = rbTextImage->isChecked() ? 1 : rbProtocol->isChecked() ? 2 : 0;
  for (auto it = checksByByte_.begin(); it != checksByByte_.end(); ++it)
    b.SetByte(it.key(), it.value()->isChecked() ? 1 : 0);
  // A list without a selection has index -1, which would become 255 in the byte; qMax makes it 0.
  b.InforCount = static_cast<quint8>(qMax(0, cbInfor->currentIndex()));
  b.PreviewZoom = static_cast<quint8>(UpDownPreviewCnt->value());
  b.PreviewTextZoom = static_cast<quint8>(UpDownPreviewTextCnt->value());
  b.PreviewContentsZoom = static_cast<quint8>(UpDownPreviewContensCnt->value());
  b.SignListMode = rbMulti->isChecked() ? 1 : 0;
  if (target_.multiComm) *target_.multiComm = b.SignListMode;
  b.LinkMode = rbLAN->isChecked() ? 1 : rbUSB->isChecked() ? 2 : rbHDMI->isChecked() ? 3 : 0;
  // Reads the LinkMode just stored, so it must follow that line. HDMI, for example, stores 3 and
  // gives 1 here.
  if (target_.comKind) *target_.comKind = b.LinkMode == 0 ? 0 : 1;
}

bool TFormMenuSetup::BSaveClick() {
  StoreMenuSetup();
  return WriteMenuSetupFile(target_.filePath, *target_.block);
}

// The question comes first, so a refusal leaves block, file and main window as they were. A failed
// write is only logged, since the block already holds the new state.
void TFormMenuSetup::BApplyClick() {
  if (target_.confirmApply && !target_.confirmApply()) return;
  if (!BSaveClick()) {
    // The installer learns that the next start will not see these choices; they apply now all the same.
    services_.WriteLog("", services_.UiText("Message32") + " " + target_.filePath, clRed);
  }
  // The callback works from the stored block, so it has to run after BSaveClick.
  if (target_.applyToMainWindow) target_.applyToMainWindow();
  raise();
}

// Closes with result 1 and stores nothing, so control changes made since the last Apply do not
// reach the block.
void TFormMenuSetup::BitBtnOkClick() { done(1); }
