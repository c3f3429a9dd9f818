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

#include "platform/CodePage.h"
#include "platform/TextTrim.h"

namespace {

constexpr int kWidth = 540;
constexpr int kPagesHeight = 600;
constexpr int kButtonsTop = 612;
constexpr int kBoardSideTop = 650;

const QStringList kSpeeds = {"0",  "4",  "8",  "12", "15", "16", "20", "24", "28", "31",  "32",  "36",  "40", "44",
                             "47", "48", "52", "56", "60", "63", "64", "68", "72", "76", "79", "100", "150", "250"};
const QStringList kDelays = {"0", "1", "2", "4", "8", "10", "15", "20", "30", "40", "50", "60", "100", "120", "255"};
const QStringList kRepeats = {"0", "1", "2", "3", "4", "5", "10", "15", "20", "30", "50", "100"};

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setCurrentIndex(items.isEmpty() ? -1 : 0);
  c->setMinimumContentsLength(4);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return c;
}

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
  made.modulePos = Combo(tab, (QByteArray("cbModulePos") + suffix).constData(), NumberItems(0, rows - 1));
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
  for (int i = 1; i <= 24; ++i) effectTexts_ << services_.UiText(QString("FormEntEffect%1").arg(i));
  pcMessage = new QTabWidget(this);
  pcMessage->setObjectName("pcMessage");
  pcMessage->setGeometry(5, 5, kWidth - 10, kPagesHeight);
  BuildEmergencyTab();
  BuildNormalTab();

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
  connect(cbVriable, &QComboBox::activated, this, &TFormEntSet::cbVriableChange);
  connect(cbVriable2, &QComboBox::activated, this, &TFormEntSet::cbVriable2Change);
}

void TFormEntSet::BuildEmergencyTab() {
  tsEnv = new QWidget;
  tsEnv->setObjectName("tsEnv");
  pcMessage->addTab(tsEnv, services_.UiText("FormEntSetcbEnt"));
  auto* form = new QFormLayout(tsEnv);
  const int rows = std::max(0, commands_.Settings().ModuleHeight);
  const QString notUsed = services_.UiText("FormEntEffect15");
  auto row = [&](const char* key, QWidget* w) { form->addRow(services_.UiText(key), w); };
  row("FormEntSetLabel2", cbYScreenPos = Combo(tsEnv, "cbYScreenPos", NumberItems(0, rows - 1)));
  row("FormEntSetLabel3", cbDispEffect = Combo(tsEnv, "cbDispEffect", {"Normal", "Clear"}));
  row("FormEntSetLabel29", cbBGImage = Combo(tsEnv, "cbBGImage", QStringList{notUsed} + NumberItems(1, 15)));
  row("FormEntSetLabel4", cbRepeatCnt = Combo(tsEnv, "cbRepeatCnt", kRepeats + QStringList{services_.UiText("FormEntSetLabel30")}));
  cbRepeatCnt->setEditable(true);
  row("FormEntSetLabel5", cbFontSize1 = Combo(tsEnv, "cbFontSize1", {"32 Font", "16 Font"}));
  cbFontSize2 = Combo(tsEnv, "cbFontSize2", {"32 Font", "16 Font"});
  cbFontSize3 = Combo(tsEnv, "cbFontSize3", {"32 Font", "16 Font"});
  row("FormEntSetLabel6", cbDispKind = Combo(tsEnv, "cbDispKind", {"Off", "On"}));
  row("FormEntSetLabel7", cbVriable = Combo(tsEnv, "cbVriable", {effectTexts_[20], effectTexts_[22]}));
  cbLModuleCnt = Combo(tsEnv, "cbLModuleCnt", QStringList{notUsed} + NumberItems(1, 15));
  cbLeftDiv = new QCheckBox(services_.UiText("FormEntSetLabel9"), tsEnv);
  cbRightDiv = new QCheckBox(services_.UiText("FormEntSetLabel11"), tsEnv);
  row("FormEntSetLabel10", cbCodeKind = Combo(tsEnv, "cbCodeKind", {effectTexts_[18], effectTexts_[19]}));
  cbCodeKind->setEnabled(false);
  cbLREffect = Combo(tsEnv, "cbLREffect", effectTexts_.mid(0, 14));
  row("FormEntSetLabel13", cbMainEffect = Combo(tsEnv, "cbMainEffect", effectTexts_.mid(0, 14)));
  row("FormEntSetLabel14", cbSpeed = Combo(tsEnv, "cbSpeed", kSpeeds));
  row("FormEntSetLabel15", cbDelay = Combo(tsEnv, "cbDelay", kDelays));
  for (QComboBox* c : {cbSpeed, cbDelay}) c->setEditable(true);
  const TPositionAndData tail = AddPositionAndData(services_, tsEnv, form, rows, "");
  cbModulePos = tail.modulePos;
  cbBlockAdd = tail.blockAdd;
  eColor = tail.color;
  eData = tail.data;
  cbLeftDiv->setObjectName("cbLeftDiv");
  cbRightDiv->setObjectName("cbRightDiv");
  for (QWidget* w : std::initializer_list<QWidget*>{cbFontSize2, cbFontSize3, cbLModuleCnt, cbLeftDiv, cbRightDiv, cbLREffect})
    w->hide();
}

void TFormEntSet::BuildNormalTab() {
  tsNomarl = new QWidget;
  tsNomarl->setObjectName("tsNomarl");
  pcMessage->addTab(tsNomarl, services_.UiText("FormEntSetcbEnt2"));
  auto* page = new QVBoxLayout(tsNomarl);
  auto* form = new QFormLayout;
  page->addLayout(form);
  const int rows = commands_.Settings().ModuleHeight;
  const QString notUsed = services_.UiText("FormEntEffect15");
  auto row = [&](const char* key, QWidget* w) { form->addRow(services_.UiText(key), w); };
  row("FormEntSetLabel20", cbYScreenPos2 = Combo(tsNomarl, "cbYScreenPos2", rows > 0 ? NumberItems(0, rows - 1) : QStringList{"0"}));
  row("FormEntSetLabel21", cbBGImage2 = Combo(tsNomarl, "cbBGImage2", QStringList{notUsed} + NumberItems(1, 62)));
  row("FormEntSetLabel22", cbFlahSave2 = Combo(tsNomarl, "cbFlahSave2", {"Flash ROM", "RAM"}));
  cbFlahSave2->setEnabled(false);
  row("FormEntSetLabel5", cbFontSize21 = Combo(tsNomarl, "cbFontSize21", {"32 Font", "16 Font"}));
  cbFontSize22 = Combo(tsNomarl, "cbFontSize22", {"32 Font", "16 Font"});
  cbFontSize23 = Combo(tsNomarl, "cbFontSize23", {"32 Font", "16 Font"});
  row("FormEntSetLabel6", cbDispKind2 = Combo(tsNomarl, "cbDispKind2", effectTexts_.mid(15, 3)));
  row("FormEntSetLabel7", cbVriable2 = Combo(tsNomarl, "cbVriable2", {effectTexts_[20], effectTexts_[22]}));
  cbLModuleCnt2 = Combo(tsNomarl, "cbLModuleCnt2", QStringList{notUsed} + NumberItems(1, 15));
  cbLeftDiv2 = new QCheckBox(services_.UiText("FormEntSetLabel9"), tsNomarl);
  cbRightDiv2 = new QCheckBox(services_.UiText("FormEntSetLabel11"), tsNomarl);
  row("FormEntSetLabel23", cbCodeKind2 = Combo(tsNomarl, "cbCodeKind2", {effectTexts_[18], effectTexts_[19]}));
  cbCodeKind2->setEnabled(false);
  cbDEffect2 = Combo(tsNomarl, "cbDEffect2", effectTexts_.mid(0, 14));
  row("FormEntSetLabel13", cbMainEffect2 = Combo(tsNomarl, "cbMainEffect2", effectTexts_.mid(0, 14)));
  QStringList speeds2 = kSpeeds;
  speeds2[9] = "31 ";
  speeds2[14] = "47  ";
  speeds2[19] = "63 ";
  speeds2[24] = "79 ";
  row("FormEntSetLabel14", cbSpeed2 = Combo(tsNomarl, "cbSpeed2", speeds2));
  row("FormEntSetLabel15", cbDelay2 = Combo(tsNomarl, "cbDelay2", kDelays));
  for (QComboBox* c : {cbSpeed2, cbDelay2}) c->setEditable(true);
  const TPositionAndData tail = AddPositionAndData(services_, tsNomarl, form, rows, "2");
  cbModulePos2 = tail.modulePos;
  cbBlockAdd2 = tail.blockAdd;
  eColor2 = tail.color;
  eData2 = tail.data;
  cbLeftDiv2->setObjectName("cbLeftDiv2");
  cbRightDiv2->setObjectName("cbRightDiv2");
  for (QWidget* w : std::initializer_list<QWidget*>{cbFontSize22, cbFontSize23, cbLModuleCnt2, cbLeftDiv2, cbRightDiv2, cbDEffect2})
    w->hide();

  const TSaveControlGroup save = BuildSaveControlGroup(services_, tsNomarl, QBoxLayout::LeftToRight);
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
  Select(cbYScreenPos, e.YScreen);
  Select(cbDispEffect, e.DisEffect);
  Select(cbBGImage, e.BGImage);
  if (TrimRight(e.DisplayCnt) == "240") cbRepeatCnt->setCurrentIndex(12);
  else SelectText(cbRepeatCnt, e.DisplayCnt);
  Select(cbFontSize1, e.FontSize1);
  Select(cbFontSize2, e.FontSize2);
  Select(cbFontSize3, e.FontSize3);
  Select(cbDispKind, e.DispKind);
  Select(cbVriable, e.Vriable);
  Select(cbLModuleCnt, e.LModuleCnt);
  cbLeftDiv->setChecked(e.LImageData != 0);
  cbRightDiv->setChecked(e.RImageData != 0);
  Select(cbCodeKind, e.CodeIndex);
  Select(cbLREffect, e.FrameLREffect);
  Select(cbMainEffect, e.FrameMEffect);
  SelectText(cbSpeed, e.FrameSpeed);
  SelectText(cbDelay, e.FrameDelay);
  Select(cbModulePos, e.YStartNum);
  eData->setText(TrimRight(e.EntData));
  eColor->setText(TrimRight(e.EntColor));
  Select(cbYScreenPos2, e.YScreen2);
  Select(cbBGImage2, e.BGImage2);
  Select(cbFlahSave2, e.FlahSave2);
  Select(cbFontSize21, e.FontSize21);
  Select(cbFontSize22, e.FontSize22);
  Select(cbFontSize23, e.FontSize23);
  Select(cbDispKind2, e.DispKind2);
  Select(cbVriable2, e.Vriable2);
  Select(cbLModuleCnt2, e.LModuleCnt2);
  cbLeftDiv2->setChecked(e.UserFontPos2 != 0);
  cbRightDiv2->setChecked(e.UserFontColor2 != 0);
  Select(cbCodeKind2, e.CodeIndex2);
  Select(cbDEffect2, e.FrameDEffect2);
  Select(cbMainEffect2, e.FrameMEffect2);
  SelectText(cbSpeed2, e.FrameSpeed2);
  SelectText(cbDelay2, e.FrameDelay2);
  Select(cbModulePos2, e.YStartNum2);
  eData2->setText(TrimRight(e.EntData2));
  eColor2->setText(TrimRight(e.EntColor2));
  eUserFont->setText(TrimRight(e.EntUserFont));
  SymbolTarget = 0;
  cbBlockAdd->setChecked(e.Block);
  cbBlockAdd2->setChecked(e.Block2);
  RGSaveControl->setVisible(e.SaveControl);
  const TConsoleSettings settings = commands_.Settings();
  const bool signList = settings.MultiComm == 1;
  Label20->setVisible(signList);
  CBDisplay->setVisible(signList);
  if (signList) {
    CBDisplay->addItems(target_.Entries());
    const int index = target_.Index();
    CBDisplay->setCurrentIndex(index >= 0 && index < CBDisplay->count() ? index : -1);
  }
  BuildSymbolMenu();
  // The board panels: the board at the preview zoom, the window's width fixed, its height to them.
  const int zoom = std::max(1, settings.PreviewZoom);
  const int w = settings.ModuleWidth * 16 * zoom, h = settings.ModuleHeight * 16 * zoom;
  PBoardSide->setGeometry(5, kBoardSideTop, w + 5, h + 5);
  PanelPreMain->setGeometry(0, 0, w, h);
  PanelBoard->setGeometry(0, 0, w, h);
  const int width = std::max(kWidth, PBoardSide->geometry().right() + 1 + 10);
  setFixedSize(width, PBoardSide->y() + PBoardSide->height() + 40);
}

void TFormEntSet::cbVriableChange() {
  const bool whole = cbVriable->currentText() == effectTexts_[22];
  if (whole) cbYScreenPos->setCurrentIndex(cbYScreenPos->count() ? 0 : -1);
  cbYScreenPos->setEnabled(!whole);
}

void TFormEntSet::cbVriable2Change() {
  const bool whole = cbVriable2->currentText() == effectTexts_[22];
  if (whole) cbYScreenPos2->setCurrentIndex(0);
  cbYScreenPos2->setEnabled(!whole);
}

void TFormEntSet::StoreTab(bool emergency) {
  TEntInfoSettings& e = info_;
  if (emergency) {
    e.YScreen = Index(cbYScreenPos);
    e.DisEffect = Index(cbDispEffect);
    e.BGImage = Index(cbBGImage);
    e.DisplayCnt = cbRepeatCnt->currentIndex() == 12 ? "240" : cbRepeatCnt->currentText();
    e.FontSize1 = Index(cbFontSize1);
    e.FontSize2 = Index(cbFontSize2);
    e.FontSize3 = Index(cbFontSize3);
    e.DispKind = Index(cbDispKind);
    e.Vriable = Index(cbVriable);
    e.LModuleCnt = Index(cbLModuleCnt);
    e.LImageData = cbLeftDiv->isChecked() ? 1 : 0;
    e.RImageData = cbRightDiv->isChecked() ? 1 : 0;
    e.CodeIndex = Index(cbCodeKind);
    e.FrameLREffect = Index(cbLREffect);
    e.FrameMEffect = Index(cbMainEffect);
    e.FrameSpeed = TrimRight(cbSpeed->currentText());
    e.FrameDelay = TrimRight(cbDelay->currentText());
    e.YStartNum = Index(cbModulePos);
    e.EntData = TrimRight(eData->text());
    e.EntColor = TrimRight(eColor->text());
    e.Block = cbBlockAdd->isChecked();
  } else {
    e.YScreen2 = Index(cbYScreenPos2);
    e.BGImage2 = Index(cbBGImage2);
    e.FlahSave2 = Index(cbFlahSave2);
    e.FontSize21 = Index(cbFontSize21);
    e.FontSize22 = Index(cbFontSize22);
    e.FontSize23 = Index(cbFontSize23);
    e.DispKind2 = Index(cbDispKind2);
    e.Vriable2 = Index(cbVriable2);
    e.LModuleCnt2 = Index(cbLModuleCnt2);
    e.UserFontPos2 = cbLeftDiv2->isChecked() ? 1 : 0;
    e.UserFontColor2 = cbRightDiv2->isChecked() ? 1 : 0;
    e.CodeIndex2 = Index(cbCodeKind2);
    e.FrameDEffect2 = Index(cbDEffect2);
    e.FrameMEffect2 = Index(cbMainEffect2);
    // Without the trailing blanks some speed items carry, in every use alike.
    e.FrameSpeed2 = TrimRight(cbSpeed2->currentText());
    e.FrameDelay2 = TrimRight(cbDelay2->currentText());
    e.YStartNum2 = Index(cbModulePos2);
    e.EntData2 = TrimRight(eData2->text());
    e.EntColor2 = TrimRight(eColor2->text());
    e.Block2 = cbBlockAdd2->isChecked();
  }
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

void TFormEntSet::UpdatePreview() {
  const bool emergency = pcMessage->currentWidget() == tsEnv;
  StoreTab(emergency);
  if (PreviewActive && previewMaker_) {
    // One window for every pass: a repeat plays its count and the preview switches itself off.
    if (!preview_) {
      TConsolePreviewEvents events;
      events.nextPass = [this] { UpdatePreview(); };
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
  preview_.reset();
  QDialog::done(result);
}

TTargetChoice TFormEntSet::Target() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

void TFormEntSet::DataSendClick() {
  DataSend->setEnabled(false);
  SendSaveControl->setEnabled(false);
  info_.EntUserFont = TrimRight(eUserFont->text());
  // The kind holds for the whole send, whichever tab comes to front meanwhile.
  const bool emergency = pcMessage->currentWidget() == tsEnv;
  StoreTab(emergency);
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
  commands_.MemoryControl(Target(), rbChange->isChecked(),
                          {[this] {
                             setEnabled(false);
                             SendSaveControl->setEnabled(false);
                             DataSend->setEnabled(false);
                           },
                           [this] {
                             setEnabled(true);
                             SendSaveControl->setEnabled(true);
                             DataSend->setEnabled(true);
                           }});
}

void TFormEntSet::bTimeCheckClick() {
  bool ok = false;
  const int v = TrimRight(eTimeCheck->text()).toInt(&ok);
  if (!ok) {
    ShowNotice(services_, services_.UiText("ConsoleNotANumber").arg(eTimeCheck->text()));
    return;
  }
  bTimeCheck->setEnabled(false);
  commands_.SendCommCheckTime(static_cast<uint8_t>(v & 0xFF));
  bTimeCheck->setEnabled(true);
}

void TFormEntSet::bFNDSendClick() {
  bFNDSend->setEnabled(false);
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
  info_.Block = cbBlockAdd->isChecked();
  info_.Block2 = cbBlockAdd2->isChecked();
  info_.TabKind = pcMessage->currentIndex();
  accept();
}
