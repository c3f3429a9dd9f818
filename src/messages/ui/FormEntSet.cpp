/*
 * Runs a dialog in which two message tabs are edited, previewed and sent. The constructor builds
 * the widgets in code and fills them from info_, a settings block held by reference. ShowTab and
 * StoreTab carry values between that block and a tab's controls through the same EntTabFields
 * binding. Sending and previewing both store the tab in front first, so both work from the block.
 * commands_ does the sending, while previewMaker_ supplies the preview that plays on PanelBoard.
 * Closing goes through done, which stops and frees that preview.
 */
#include "messages/ui/FormEntSet.h"
#include "messages/ui/ConsoleWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "messages/EntTabs.h"
#include "platform/CodePage.h"
#include "platform/TextTrim.h"

namespace {

// Pixels, stacked from the top: the tabs end at 605, the buttons take 612 to 640 and the board
// panel starts at 650. Moving one means moving those below it.
constexpr int kWidth = 540;
constexpr int kPagesHeight = 600;
constexpr int kButtonsTop = 612;
constexpr int kBoardSideTop = 650;

// BuildMessageTab replaces items 9, 14, 19 and 24 (31, 47, 63 and 79) by position, so inserting or
// removing a speed before them means changing those indexes too.
const QStringList kSpeeds = {"0",  "4",  "8",  "12", "15", "16", "20", "24", "28", "31",  "32",  "36",  "40", "44",
                             "47", "48", "52", "56", "60", "63", "64", "68", "72", "76", "79", "100", "150", "250"};
const QStringList kDelays = {"0", "1", "2", "4", "8", "10", "15", "20", "30", "40", "50", "60", "100", "120", "255"};
// These twelve take indexes 0 to 11. The endless item that BuildMessageTab appends gets index 12,
// which ShowTab and StoreTab test for, so adding a count here shifts it.
const QStringList kRepeats = {"0", "1", "2", "3", "4", "5", "10", "15", "20", "30", "50", "100"};

QComboBox* Combo(QWidget* parent, const QByteArray& name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setCurrentIndex(items.isEmpty() ? -1 : 0);
  c->setMinimumContentsLength(4);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return c;
}

// An index outside the list falls back to the first item, or to -1 when the list is empty: with
// three items, 5 and -1 both give 0.
void Select(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : (c->count() ? 0 : -1)); }

void SelectText(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text, Qt::MatchExactly)); }

// The rows that close both message tabs: the module position beside its block-add box, then the
// colour and data edits. The object names carry the tab's suffix ("" or "2").
struct TPositionAndData {
  QComboBox* modulePos;
  QCheckBox* blockAdd;
  QLineEdit* color;
  QLineEdit* data;
};

TPositionAndData AddPositionAndData(const TAppServices& services, QWidget* tab, QFormLayout* form, int rows,
                                    const char* suffix) {
  TPositionAndData made;
  auto* position = new QHBoxLayout;
  made.modulePos = Combo(tab, QByteArray("cbModulePos") + suffix, NumberItems(0, rows - 1));
  made.blockAdd = new QCheckBox(services.UiText("FormEntSetcbBlockAdd"), tab);
  made.blockAdd->setObjectName(QByteArray("cbBlockAdd") + suffix);
  position->addWidget(made.modulePos);
  position->addWidget(made.blockAdd);
  form->addRow(services.UiText("FormEntSetLabel16"), position);
  form->addRow(services.UiText("FormEntSetLabel17"), made.color = new QLineEdit(tab));
  form->addRow(services.UiText("FormEntSetLabel18"), made.data = new QLineEdit(tab));
  made.color->setObjectName(QByteArray("eColor") + suffix);
  made.data->setObjectName(QByteArray("eData") + suffix);
  return made;
}

int Index(const QComboBox* c) { return c->currentIndex(); }

}  // namespace

TFormEntSet::TFormEntSet(TAppServices& services, TConsoleCommands& commands, const TTargetSelection& target,
                         TEntInfoSettings& info, QWidget* parent)
    : QDialog(parent), services_(services), commands_(commands), target_(target), info_(info) {
  setObjectName("TFormEntSet");
  setWindowTitle(services_.UiText("FormEntSetCaption"));
  // Must be filled before the tabs are built, since they take items from it. The list counts from
  // 0, so effectTexts_[22] is FormEntEffect23.
  for (int i = 1; i <= 24; ++i) effectTexts_ << services_.UiText(QString("FormEntEffect%1").arg(i));
  pcMessage = new QTabWidget(this);
  pcMessage->setObjectName("pcMessage");
  pcMessage->setGeometry(5, 5, kWidth - 10, kPagesHeight);
  const int moduleRows = commands_.Settings().ModuleHeight;
  // The emergency tab is added first and so has page index 0, the normal tab 1. BitBtnOkClick
  // saves that index as TabKind and FormCreate reads it back, so the order must stay.
  BuildMessageTab(Env, true, moduleRows);
  BuildMessageTab(Nomarl, false, moduleRows);
  tsEnv = Env.page;
  tsNomarl = Nomarl.page;

  SpeedButtonPreview = new QPushButton(services_.UiText("FormTextBtnSBPreview"), this);
  SpeedButtonPreview->setObjectName("SpeedButtonPreview");
  SpeedButtonPreview->setCheckable(true);
  SpeedButtonPreview->setEnabled(false);  // usable once the owner installs the preview
  connect(SpeedButtonPreview, &QPushButton::clicked, this, &TFormEntSet::SpeedButtonPreviewClick);
  Label20 = new QLabel(services_.UiText("CBSignBoard"), this);
  Label20->setObjectName("Label20");
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  DataSend = new QPushButton(services_.UiText(commands_.DriveMode() ? "BtnApply" : "FormServerDataTimeBtnSend"), this);
  DataSend->setObjectName("DataSend");
  BitBtnOk = new QPushButton(services_.UiText("MessageButton10"), this);
  BitBtnOk->setObjectName("BitBtnOk");
  int right = kWidth - 8;
  for (QPushButton* b : {BitBtnOk, DataSend}) {
    const int w = std::max(66, b->sizeHint().width());
    b->setGeometry(right - w, kButtonsTop, w, 28);
    right -= w + 2;
  }
  SpeedButtonPreview->setGeometry(10, kButtonsTop, std::max(80, SpeedButtonPreview->sizeHint().width()), 28);
  const int labelLeft = SpeedButtonPreview->geometry().right() + 8;
  Label20->setGeometry(labelLeft, kButtonsTop + 4, Label20->sizeHint().width(), 20);
  CBDisplay->setGeometry(Label20->geometry().right() + 4, kButtonsTop, std::max(60, right - Label20->geometry().right() - 8), 26);

  // The service commands: created, never shown.
  eUserFont = new QLineEdit(this);
  eTimeCheck = new QLineEdit("eState", this);
  eFNDData = new QLineEdit("eState", this);
  eTimeCheck->setMaxLength(2);
  eFNDData->setMaxLength(4);
  bTimeCheck = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), this);
  bFNDSend = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), this);
  FormSend = new QPushButton(services_.UiText("FormEntSetFormSend"), this);
  const std::pair<QWidget*, const char*> hidden[] = {{eUserFont, "eUserFont"}, {eTimeCheck, "eTimeCheck"},
                                                     {eFNDData, "eFNDData"},   {bTimeCheck, "bTimeCheck"},
                                                     {bFNDSend, "bFNDSend"},   {FormSend, "FormSend"}};
  for (auto [w, name] : hidden) {
    w->setObjectName(name);
    w->hide();
  }

  // Needs tsEnv and tsNomarl as parents, and must come before FormCreate, whose BuildSymbolMenu
  // fills the menu and the captions made here.
  BuildSymbolButtons();
  PBoardSide = BlackPanel(this, "PBoardSide");
  PanelPreMain = BlackPanel(PBoardSide, "PanelPreMain");
  PanelBoard = BlackPanel(PanelPreMain, "PanelBoard");

  connect(DataSend, &QPushButton::clicked, this, &TFormEntSet::DataSendClick);
  connect(SendSaveControl, &QPushButton::clicked, this, &TFormEntSet::TeButton1Click);
  connect(bTimeCheck, &QPushButton::clicked, this, &TFormEntSet::bTimeCheckClick);
  connect(bFNDSend, &QPushButton::clicked, this, &TFormEntSet::bFNDSendClick);
  connect(FormSend, &QPushButton::clicked, this, &TFormEntSet::FormSendClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormEntSet::BitBtnOkClick);
  FormCreate();
  connect(Env.cbVriable, &QComboBox::activated, this, &TFormEntSet::cbVriableChange);
  connect(Nomarl.cbVriable, &QComboBox::activated, this, &TFormEntSet::cbVriable2Change);
}

// The tabs differ in a few rows: cbDispEffect and cbRepeatCnt are made for the emergency tab
// alone, cbFlahSave for the normal one. The pointers a tab lacks stay null, which ShowTab and
// StoreTab check.
void TFormEntSet::BuildMessageTab(TEntTab& t, bool emergency, int moduleRows) {
  t.emergency = emergency;
  const QByteArray n = emergency ? "" : "2";
  QWidget* tab = t.page = new QWidget;
  tab->setObjectName(emergency ? "tsEnv" : "tsNomarl");
  pcMessage->addTab(tab, services_.UiText(emergency ? "FormEntSetcbEnt" : "FormEntSetcbEnt2"));
  // The normal tab has the storage control below its rows.
  QVBoxLayout* page = emergency ? nullptr : new QVBoxLayout(tab);
  auto* form = emergency ? new QFormLayout(tab) : new QFormLayout;
  if (page) page->addLayout(form);
  const int rows = std::max(0, moduleRows);
  const QString notUsed = services_.UiText("FormEntEffect15");
  auto row = [&](const char* key, QWidget* w) { form->addRow(services_.UiText(key), w); };
  auto combo = [&](const char* name, const QStringList& items) { return Combo(tab, name + n, items); };
  // With no module rows the range 0 to -1 is empty. The normal tab then gets a single "0", which
  // is why cbVriable2Change can select index 0 without the count check in cbVriableChange.
  const QStringList screenRows = emergency || rows > 0 ? NumberItems(0, rows - 1) : QStringList{"0"};
  row(emergency ? "FormEntSetLabel2" : "FormEntSetLabel20", t.cbYScreenPos = combo("cbYScreenPos", screenRows));
  if (emergency) row("FormEntSetLabel3", t.cbDispEffect = combo("cbDispEffect", {"Normal", "Clear"}));
  // The not-used item sits at index 0, so after it the index equals the image number: index 3 is
  // image 3.
  row(emergency ? "FormEntSetLabel29" : "FormEntSetLabel21",
      t.cbBGImage = combo("cbBGImage", QStringList{notUsed} + NumberItems(1, emergency ? 15 : 62)));
  if (emergency) {
    row("FormEntSetLabel4",
        t.cbRepeatCnt = combo("cbRepeatCnt", kRepeats + QStringList{services_.UiText("FormEntSetLabel30")}));
    t.cbRepeatCnt->setEditable(true);
  } else {
    row("FormEntSetLabel22", t.cbFlahSave = combo("cbFlahSave", {"Flash ROM", "RAM"}));
    t.cbFlahSave->setEnabled(false);
  }
  auto fontSize = [&](int i) {
    return t.cbFontSize[i] = Combo(tab, "cbFontSize" + n + QByteArray::number(i + 1), {"32 Font", "16 Font"});
  };
  row("FormEntSetLabel5", fontSize(0));  // the other two stay hidden
  // These two get no row but must exist, because ShowTab and StoreTab go through the whole
  // cbFontSize array without a null check.
  fontSize(1);
  fontSize(2);
  row("FormEntSetLabel6", t.cbDispKind = combo("cbDispKind", emergency ? QStringList{"Off", "On"} : effectTexts_.mid(15, 3)));
  row("FormEntSetLabel7", t.cbVriable = combo("cbVriable", {effectTexts_[20], effectTexts_[22]}));
  t.cbLModuleCnt = combo("cbLModuleCnt", QStringList{notUsed} + NumberItems(1, 15));
  t.cbLeftDiv = new QCheckBox(services_.UiText("FormEntSetLabel9"), tab);
  t.cbRightDiv = new QCheckBox(services_.UiText("FormEntSetLabel11"), tab);
  row(emergency ? "FormEntSetLabel10" : "FormEntSetLabel23",
      t.cbCodeKind = combo("cbCodeKind", {effectTexts_[18], effectTexts_[19]}));
  t.cbCodeKind->setEnabled(false);
  t.cbLREffect = Combo(tab, emergency ? "cbLREffect" : "cbDEffect2", effectTexts_.mid(0, 14));
  row("FormEntSetLabel13", t.cbMainEffect = combo("cbMainEffect", effectTexts_.mid(0, 14)));
  QStringList speeds = kSpeeds;
  if (!emergency) {  // some of the normal tab's items carry trailing blanks
    speeds[9] = "31 ";
    speeds[14] = "47  ";
    speeds[19] = "63 ";
    speeds[24] = "79 ";
  }
  row("FormEntSetLabel14", t.cbSpeed = combo("cbSpeed", speeds));
  row("FormEntSetLabel15", t.cbDelay = combo("cbDelay", kDelays));
  for (QComboBox* c : {t.cbSpeed, t.cbDelay}) c->setEditable(true);
  const TPositionAndData tail = AddPositionAndData(services_, tab, form, rows, n);
  t.cbModulePos = tail.modulePos;
  t.cbBlockAdd = tail.blockAdd;
  t.eColor = tail.color;
  t.eData = tail.data;
  t.cbLeftDiv->setObjectName("cbLeftDiv" + n);
  t.cbRightDiv->setObjectName("cbRightDiv" + n);
  // No layout places these, so if shown they would lie over the tab's corner. Hidden, they still
  // hold their part of the block: ShowTab fills them and StoreTab writes them back.
  for (QWidget* w : std::initializer_list<QWidget*>{t.cbFontSize[1], t.cbFontSize[2], t.cbLModuleCnt, t.cbLeftDiv,
                                                   t.cbRightDiv, t.cbLREffect})
    w->hide();
  // The dialog has one set of storage control members, filled for the normal tab alone. page is
  // null for the emergency tab, so nothing below may run for it.
  if (emergency) return;

  const TSaveControlGroup save = BuildSaveControlGroup(services_, tab, QBoxLayout::LeftToRight);
  RGSaveControl = save.group;
  rbChange = save.change;
  rbClear = save.clear;
  SendSaveControl = save.send;
  page->addWidget(RGSaveControl);
  page->addStretch();
}

void TFormEntSet::FormCreate() {
  const TEntInfoSettings& e = info_;
  pcMessage->setCurrentWidget(e.TabKind != 0 ? tsNomarl : tsEnv);
  ShowTab(Env);
  ShowTab(Nomarl);
  eUserFont->setText(TrimRight(e.EntUserFont));
  SymbolTarget = 0;
  RGSaveControl->setVisible(e.SaveControl);
  const TConsoleSettings settings = commands_.Settings();
  const bool signList = settings.MultiComm == 1;
  Label20->setVisible(signList);
  CBDisplay->setVisible(signList);
  // The list is filled only when it is shown. Otherwise the box stays empty and Target returns
  // index -1 with an empty text.
  if (signList) {
    CBDisplay->addItems(target_.Entries());
    const int index = target_.Index();
    CBDisplay->setCurrentIndex(index >= 0 && index < CBDisplay->count() ? index : -1);
  }
  BuildSymbolMenu();
  // The board panels: the board at the preview zoom, the window's width fixed, its height to them.
  const int zoom = std::max<int>(1, settings.PreviewZoom);
  const int w = settings.ModuleWidth * 16 * zoom, h = settings.ModuleHeight * 16 * zoom;
  PBoardSide->setGeometry(5, kBoardSideTop, w + 5, h + 5);
  PanelPreMain->setGeometry(0, 0, w, h);
  PanelBoard->setGeometry(0, 0, w, h);
  // right() is the last pixel inside the panel, hence the 1, and 10 is the margin. A board 384
  // wide needs 5 + 389 + 10 = 404, so kWidth's 540 holds; one 576 wide makes the window 596.
  const int width = std::max(kWidth, PBoardSide->geometry().right() + 1 + 10);
  setFixedSize(width, PBoardSide->y() + PBoardSide->height() + 40);
}

// Choosing the second item, effectTexts_[22], puts the screen row back to the first and locks it.
// The other item unlocks the row but does not bring the former choice back.
void TFormEntSet::cbVriableChange() {
  const bool whole = Env.cbVriable->currentText() == effectTexts_[22];
  if (whole) Env.cbYScreenPos->setCurrentIndex(Env.cbYScreenPos->count() ? 0 : -1);
  Env.cbYScreenPos->setEnabled(!whole);
}

void TFormEntSet::cbVriable2Change() {
  const bool whole = Nomarl.cbVriable->currentText() == effectTexts_[22];
  if (whole) Nomarl.cbYScreenPos->setCurrentIndex(0);
  Nomarl.cbYScreenPos->setEnabled(!whole);
}

void TFormEntSet::ShowTab(const TEntTab& t) {
  const TEntTabFields f = EntTabFields(info_, t.emergency);
  Select(t.cbYScreenPos, *f.YScreen);
  if (t.cbDispEffect) Select(t.cbDispEffect, *f.DisEffect);
  Select(t.cbBGImage, *f.BGImage);
  if (t.cbFlahSave) Select(t.cbFlahSave, *f.FlahSave);
  // The endless repeat is the list's last item.
  if (t.cbRepeatCnt && TrimRight(*f.DisplayCnt) == "240") t.cbRepeatCnt->setCurrentIndex(12);
  else if (t.cbRepeatCnt) SelectText(t.cbRepeatCnt, *f.DisplayCnt);
  for (size_t i = 0; i < t.cbFontSize.size(); ++i) Select(t.cbFontSize[i], *f.FontSizes[i]);
  Select(t.cbDispKind, *f.DispKind);
  Select(t.cbVriable, *f.Vriable);
  Select(t.cbLModuleCnt, *f.LModuleCnt);
  t.cbLeftDiv->setChecked(*f.LeftDiv != 0);
  t.cbRightDiv->setChecked(*f.RightDiv != 0);
  Select(t.cbCodeKind, *f.CodeIndex);
  Select(t.cbLREffect, *f.SideEffect);
  Select(t.cbMainEffect, *f.MainEffect);
  SelectText(t.cbSpeed, *f.Speed);
  SelectText(t.cbDelay, *f.Delay);
  Select(t.cbModulePos, *f.YStartNum);
  t.eData->setText(TrimRight(*f.Data));
  t.eColor->setText(TrimRight(*f.Color));
  t.cbBlockAdd->setChecked(*f.Block);
}

// Writes the controls to info_ through the pointers EntTabFields returns, the reverse of ShowTab;
// a field added to one belongs in the other too. Indexes are stored unchecked, so an empty list
// stores -1.
void TFormEntSet::StoreTab(bool emergency) {
  const TEntTab& t = emergency ? Env : Nomarl;
  const TEntTabFields f = EntTabFields(info_, emergency);
  *f.YScreen = Index(t.cbYScreenPos);
  if (t.cbDispEffect) *f.DisEffect = Index(t.cbDispEffect);
  *f.BGImage = Index(t.cbBGImage);
  if (t.cbFlahSave) *f.FlahSave = Index(t.cbFlahSave);
  // The last item shows a UI text, so the fixed "240" is stored in its place and ShowTab turns it
  // back into index 12. Index 11 is stored as its own text, "100".
  if (t.cbRepeatCnt) *f.DisplayCnt = t.cbRepeatCnt->currentIndex() == 12 ? "240" : t.cbRepeatCnt->currentText();
  for (size_t i = 0; i < t.cbFontSize.size(); ++i) *f.FontSizes[i] = Index(t.cbFontSize[i]);
  *f.DispKind = Index(t.cbDispKind);
  *f.Vriable = Index(t.cbVriable);
  *f.LModuleCnt = Index(t.cbLModuleCnt);
  *f.LeftDiv = t.cbLeftDiv->isChecked() ? 1 : 0;
  *f.RightDiv = t.cbRightDiv->isChecked() ? 1 : 0;
  *f.CodeIndex = Index(t.cbCodeKind);
  *f.SideEffect = Index(t.cbLREffect);
  *f.MainEffect = Index(t.cbMainEffect);
  // Without the trailing blanks some speed items carry, in every use alike.
  *f.Speed = TrimRight(t.cbSpeed->currentText());
  *f.Delay = TrimRight(t.cbDelay->currentText());
  *f.YStartNum = Index(t.cbModulePos);
  *f.Data = TrimRight(t.eData->text());
  *f.Color = TrimRight(t.eColor->text());
  *f.Block = t.cbBlockAdd->isChecked();
}

TFormEntSet::~TFormEntSet() = default;

void TFormEntSet::SetPreviewMaker(TConsolePreviewMaker maker) {
  previewMaker_ = std::move(maker);
  SpeedButtonPreview->setEnabled(static_cast<bool>(previewMaker_));
}

void TFormEntSet::SpeedButtonPreviewClick() {
  PreviewActive = !PreviewActive;
  SpeedButtonPreview->setChecked(PreviewActive);
  UpdatePreview();
  raise();
}

// Stores the tab in front whether it then plays or stops. It is called by the preview button, by
// the preview itself for a further pass, and by done.
void TFormEntSet::UpdatePreview() {
  const bool emergency = pcMessage->currentWidget() == tsEnv;
  StoreTab(emergency);
  if (PreviewActive && previewMaker_) {
    // One window for every pass: a repeat plays its count and the preview switches itself off.
    if (!preview_) {
      TConsolePreviewEvents events;
      // Each further pass comes back through UpdatePreview, so it picks up edits or a change of
      // tab made since the last one.
      events.nextPass = [this] { UpdatePreview(); };
      // preview_ is not reset here, as the call comes from the preview itself, which would be
      // destroyed while still running it. The next start reuses it, or done frees it.
      events.ended = [this] {
        PreviewActive = false;
        SpeedButtonPreview->setChecked(false);
      };
      preview_ = previewMaker_(PanelBoard, std::move(events));
      PanelBoard->raise();
      PanelBoard->show();
    }
    if (preview_) preview_->PlayEnt(info_, emergency);
    return;
  }
  if (preview_) preview_->Stop();
  PanelBoard->raise();
  PanelBoard->show();
  preview_.reset();
}

void TFormEntSet::done(int result) {
  if (PreviewActive) {
    PreviewActive = false;  // stopped and freed before the main window writes EntInfo back
    SpeedButtonPreview->setChecked(false);
    UpdatePreview();
  }
  // Covers a preview that ended by itself: PreviewActive is then false and the block above is
  // skipped, yet preview_ is still held.
  preview_.reset();
  QDialog::done(result);
}

TTargetChoice TFormEntSet::Target() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

void TFormEntSet::DataSendClick() {
  // Both buttons work through commands_, so both stay disabled until the send is over and a click
  // meanwhile cannot start a second command.
  DataSend->setEnabled(false);
  SendSaveControl->setEnabled(false);
  info_.EntUserFont = TrimRight(eUserFont->text());
  // The kind holds for the whole send, whichever tab comes to front meanwhile.
  const bool emergency = pcMessage->currentWidget() == tsEnv;
  StoreTab(emergency);
  // A copy, so that a preview pass storing its tab into info_ during the send does not change the
  // values being sent.
  const TEntInfoSettings values = info_;
  commands_.BeginSend();
  commands_.SendEntMessage(Target(), values, emergency);
  commands_.EndSend();
  DataSend->setEnabled(true);
  SendSaveControl->setEnabled(true);
  raise();
  activateWindow();
}

void TFormEntSet::TeButton1Click() {
  // MemoryControl gets the choice, true for RAM to ROM and false for the clear, and two callbacks,
  // one that locks the dialog and one that unlocks it. Both capture this, so the dialog must
  // outlive their use.
  commands_.MemoryControl(Target(), rbChange->isChecked(),
                          {[this] {
                             setEnabled(false);
                             SendSaveControl->setEnabled(false);
                             DataSend->setEnabled(false);
                           },
                           [this] {
                             // Enabling the dialog does not enable a child that was disabled by
                             // its own call, so the two buttons need theirs.
                             setEnabled(true);
                             SendSaveControl->setEnabled(true);
                             DataSend->setEnabled(true);
                           }});
}

void TFormEntSet::bTimeCheckClick() {
  bool ok = false;
  // ok is false for empty or non-numeric text, such as the "eS" that the length limit of 2 leaves
  // of the initial "eState". A notice then quotes the entry and nothing is sent.
  const int v = TrimRight(eTimeCheck->text()).toInt(&ok);
  if (!ok) {
    ShowNotice(services_, services_.UiText("ConsoleNotANumber").arg(eTimeCheck->text()));
    return;
  }
  bTimeCheck->setEnabled(false);
  // Keeps the low byte: "12" sends 12 and "-1" sends 255.
  commands_.SendCommCheckTime(static_cast<uint8_t>(v & 0xFF));
  bTimeCheck->setEnabled(true);
}

void TFormEntSet::bFNDSendClick() {
  bFNDSend->setEnabled(false);
  // Starts as four zeros, so a short text is padded: "12" sends 0x31, 0x32, 0, 0. The limit of
  // four counts bytes after conversion, not characters, and later bytes are dropped.
  std::array<uint8_t, 4> bytes{};
  const QByteArray text = platform::UnicodeToAnsi(TrimRight(eFNDData->text()));
  for (int i = 0; i < 4 && i < text.size(); ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(text.at(i));
  commands_.SendFndText(bytes);
  bFNDSend->setEnabled(true);
}

void TFormEntSet::FormSendClick() {
  FormSend->setEnabled(false);
  commands_.SendUserFonts();
  FormSend->setEnabled(true);
}

void TFormEntSet::BitBtnOkClick() {
  // Writes just the block-add ticks of both tabs and the open page. The other tab fields reach
  // info_ through StoreTab, when their tab is sent or previewed.
  info_.Block = Env.cbBlockAdd->isChecked();
  info_.Block2 = Nomarl.cbBlockAdd->isChecked();
  info_.TabKind = pcMessage->currentIndex();
  accept();
}
