#include "messages/ui/FormProtocol.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "link/BoardData.h"

namespace {

constexpr int kMinimumWidth = 540;
constexpr int kPagesTop = 5;
constexpr int kPagesHeight = 470;
constexpr int kTargetRowTop = 484;
constexpr int kBoardSideTop = 520;
constexpr int kBoardSideLeft = 5;

QFrame* BlackPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::black);
  panel->setPalette(p);
  return panel;
}

}  // namespace

TFormProtocol::TFormProtocol(TAppServices& services, const TConsoleSettings& settings, TConsoleCommands& commands,
                             TBoardData* boardData, QWidget* parent)
    : QDialog(parent), services_(services), settings_(settings), commands_(commands), boardData_(boardData) {
  setObjectName("TFormProtocol");
  setWindowTitle(services_.UiText("FormProtocolCaption"));
  pcMessage = new QTabWidget(this);
  pcMessage->setObjectName("pcMessage");
  pcMessage->setGeometry(5, kPagesTop, kMinimumWidth - 10, kPagesHeight);
  BuildCommandsPage();

  Label20 = new QLabel(services_.UiText("CBSignBoard"), this);
  Label20->setObjectName("Label20");
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  Label20->setGeometry(10, kTargetRowTop + 4, 110, 20);
  CBDisplay->setGeometry(125, kTargetRowTop, 200, 26);

  PBoardSide = BlackPanel(this, "PBoardSide");
  PanelPreMain = BlackPanel(PBoardSide, "PanelPreMain");
  PanelBoard = BlackPanel(PanelPreMain, "PanelBoard");
  PanelMidBoard = BlackPanel(PanelBoard, "PanelMidBoard");
  PanelSmlBoard = BlackPanel(PanelBoard, "PanelSmlBoard");
  connect(pcMessage, &QTabWidget::currentChanged, this, &TFormProtocol::tsShow);
  FormCreate();
}

TFormProtocol::~TFormProtocol() = default;

void TFormProtocol::BuildCommandsPage() {
  tsETC = new QWidget;
  tsETC->setObjectName("tsETC");
  pcMessage->addTab(tsETC, services_.UiText("FormEntSetcbEnt3"));
  auto* page = new QVBoxLayout(tsETC);

  auto* groups = new QHBoxLayout;
  gbSync = new QGroupBox(services_.UiText("FormKELMSetupButton3"), tsETC);
  gbSync->setObjectName("gbSync");
  auto* sync = new QGridLayout(gbSync);
  TeLabel22 = new QLabel("1.", gbSync);
  TeLabel23 = new QLabel("2.", gbSync);
  cbSoundSec1 = new QComboBox(gbSync);
  cbSoundSec2 = new QComboBox(gbSync);
  SLabel1 = new QLabel(services_.UiText("FormKELMSetupLabel3"), gbSync);
  SLabel2 = new QLabel(services_.UiText("FormKELMSetupLabel4"), gbSync);
  for (QComboBox* combo : {cbSoundSec1, cbSoundSec2}) {
    combo->setEditable(true);
    combo->addItems(SignalOutputItems());
    combo->setCurrentIndex(0);
  }
  cbSoundSec1->setObjectName("cbSoundSec1");
  cbSoundSec2->setObjectName("cbSoundSec2");
  SendSync = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), gbSync);
  SendSync->setObjectName("SendSync");
  sync->addWidget(TeLabel22, 0, 0);
  sync->addWidget(cbSoundSec1, 0, 1);
  sync->addWidget(SLabel1, 0, 2);
  sync->addWidget(TeLabel23, 1, 0);
  sync->addWidget(cbSoundSec2, 1, 1);
  sync->addWidget(SLabel2, 1, 2);
  sync->addWidget(SendSync, 2, 1, 1, 2);
  groups->addWidget(gbSync);

  RGSaveControl = new QGroupBox(services_.UiText("FormEntSetLabel26"), tsETC);
  RGSaveControl->setObjectName("RGSaveControl");
  auto* save = new QVBoxLayout(RGSaveControl);
  rbChange = new QRadioButton("RAM ---> ROM", RGSaveControl);
  rbClear = new QRadioButton("RAM Data Clear", RGSaveControl);
  rbChange->setObjectName("rbChange");
  rbClear->setObjectName("rbClear");
  rbClear->setChecked(true);
  SendSaveControl = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), RGSaveControl);
  SendSaveControl->setObjectName("SendSaveControl");
  save->addWidget(rbChange);
  save->addWidget(rbClear);
  save->addWidget(SendSaveControl);
  groups->addWidget(RGSaveControl);
  page->addLayout(groups);

  auto* setup = new QHBoxLayout;
  BComPort = new QPushButton(services_.UiText(settings_.MultiComm == 1 ? "MenuSignMulti" : "MenuPort"), tsETC);
  BKELMSize =
      new QPushButton(services_.UiText(settings_.MultiComm == 2 ? "MenuProgramSeting2" : "MenuProgramSeting"), tsETC);
  BComPort->setObjectName("BComPort");
  BKELMSize->setObjectName("BKELMSize");
  setup->addWidget(BComPort);
  setup->addWidget(BKELMSize);
  page->addLayout(setup);

  auto* power = new QGridLayout;
  BitBtnPowerLEDOn = new QPushButton(services_.UiText("BtnPowerLEDOn"), tsETC);
  BitBtnPowerLEDOff = new QPushButton(services_.UiText("BtnPowerLEDOff"), tsETC);
  BitBtnSyncLED = new QPushButton(services_.UiText("BtnSyncLED"), tsETC);
  BKELMTime = new QPushButton(services_.UiText("FormKELMSetupButton2"), tsETC);
  BitBtnPowerLEDOn->setObjectName("BitBtnPowerLEDOn");
  BitBtnPowerLEDOff->setObjectName("BitBtnPowerLEDOff");
  BitBtnSyncLED->setObjectName("BitBtnSyncLED");
  BKELMTime->setObjectName("BKELMTime");
  power->addWidget(BitBtnPowerLEDOn, 0, 0);
  power->addWidget(BitBtnPowerLEDOff, 0, 1);
  power->addWidget(BitBtnSyncLED, 1, 0);
  power->addWidget(BKELMTime, 1, 1);
  page->addLayout(power);

  Label25 = new QLabel(tsETC);
  Label25->setObjectName("Label25");
  Label25->setAlignment(Qt::AlignCenter);
  Label25->setAutoFillBackground(true);
  QPalette clock = Label25->palette();
  clock.setColor(QPalette::Window, Qt::black);
  clock.setColor(QPalette::WindowText, Qt::red);
  Label25->setPalette(clock);
  QFont bold = Label25->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  Label25->setFont(bold);
  Label25->setMinimumHeight(40);
  page->addWidget(Label25);
  page->addStretch();

  connect(SendSaveControl, &QPushButton::clicked, this, &TFormProtocol::SendSaveControlClick);
  connect(SendSync, &QPushButton::clicked, this, &TFormProtocol::SendSyncClick);
  connect(BitBtnPowerLEDOn, &QPushButton::clicked, this, &TFormProtocol::BitBtnPowerLEDOnClick);
  connect(BitBtnPowerLEDOff, &QPushButton::clicked, this, &TFormProtocol::BitBtnPowerLEDOffClick);
  connect(BitBtnSyncLED, &QPushButton::clicked, this, &TFormProtocol::BitBtnSyncLEDClick);
  connect(BKELMTime, &QPushButton::clicked, this, &TFormProtocol::BKELMTimeClick);
  connect(BComPort, &QPushButton::clicked, this, &TFormProtocol::BComPortClick);
  connect(BKELMSize, &QPushButton::clicked, this, &TFormProtocol::BKELMSizeClick);
}

void TFormProtocol::FormCreate() {
  const bool signList = settings_.MultiComm == 1;
  Label20->setVisible(signList);
  CBDisplay->setVisible(signList);
  if (signList) CopySignCombo();
  RGSaveControl->setVisible(settings_.SaveControl);
  // The PC clock until a board's clock arrives, its weekday in the UI language as the board's is.
  const QDateTime now = QDateTime::currentDateTime();
  const QString weekday = services_.UiText(QString("FormOnOffTimecbDateItem%1").arg(now.date().dayOfWeek()));
  Label25->setText(now.toString("yy-MM-dd") + " (" + weekday + ") " + now.toString("HH:mm:ss"));
  if (boardData_) connect(&boardData_->events, &TBoardEvents::clock, Label25, &QLabel::setText, Qt::UniqueConnection);
  LayOutBoard(settings_);
  tsShow(pcMessage->currentIndex());
}

void TFormProtocol::CopySignCombo() {
  CBDisplay->clear();
  CBDisplay->addItems(commands_.SignComboEntries());
  const int index = commands_.SignComboIndex();
  CBDisplay->setCurrentIndex(index >= 0 && index < CBDisplay->count() ? index : -1);
}

void TFormProtocol::LayOutBoard(const TConsoleSettings& s) {
  settings_.ModuleWidth = s.ModuleWidth;
  settings_.ModuleHeight = s.ModuleHeight;
  settings_.SmlBoardWidth = s.SmlBoardWidth;
  settings_.SmlBoardHeight = s.SmlBoardHeight;
  settings_.PreviewZoom = s.PreviewZoom;
  const int zoom = std::max(1, s.PreviewZoom);
  const int w = (s.ModuleWidth * 16 + 1) * zoom, h = (s.ModuleHeight * 16 + 1) * zoom;
  PBoardSide->setGeometry(kBoardSideLeft, kBoardSideTop, w + 5, h + 5);
  PanelPreMain->setGeometry(0, 0, w, h);
  PanelBoard->setGeometry(0, 0, w, h);
  PanelMidBoard->setGeometry(0, 0, w, h);
  PanelMidBoard->hide();
  const int smlW = s.SmlBoardWidth * 16, smlH = s.SmlBoardHeight * 16;
  PanelSmlBoard->setGeometry(0, h - smlH, smlW, smlH);
  PanelSmlBoard->hide();
  const int height = PBoardSide->y() + PBoardSide->height() + 40;
  const int width = PBoardSide->width() > kMinimumWidth ? PBoardSide->width() + 10 : kMinimumWidth;
  const int minimumWidth = std::max(width, PBoardSide->x() + PBoardSide->width() + 10);
  setMinimumSize(minimumWidth, height);
  setMaximumSize(std::max(width, minimumWidth), height);
  resize(std::max(width, minimumWidth), height);
}

void TFormProtocol::tsShow(int page) {
  // The commands page has no preview: the board panel shows on the message pages only.
  PBoardSide->setVisible(pcMessage->widget(page) != tsETC);
}

void TFormProtocol::EnableCommands(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{SendSync, SendSaveControl, BitBtnPowerLEDOn, BitBtnPowerLEDOff,
                                                   BitBtnSyncLED, BKELMTime})
    w->setEnabled(enable);
  setEnabled(enable);
  raise();
  activateWindow();
}

TTargetChoice TFormProtocol::Target() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

TWalkControls TFormProtocol::PageControls() {
  return {[this] { EnableCommands(false); }, [this] { EnableCommands(true); }};
}

int TFormProtocol::OutputIndex(const QComboBox* combo) const {
  // A typed text that is no item counts as no item chosen.
  return combo->findText(combo->currentText(), Qt::MatchExactly);
}

void TFormProtocol::SendSaveControlClick() {
  commands_.MemoryControl(Target(), rbChange->isChecked(),
                          {[this] {
                             setEnabled(false);
                             SendSaveControl->setEnabled(false);
                           },
                           [this] {
                             setEnabled(true);
                             SendSaveControl->setEnabled(true);
                           }});
}

void TFormProtocol::SendSyncClick() {
  commands_.SetOutputs(Target(), SignalOutputsPayload(OutputIndex(cbSoundSec1), OutputIndex(cbSoundSec2)),
                       PageControls());
}

void TFormProtocol::BitBtnPowerLEDOnClick() { commands_.PowerOn(Target(), PageControls()); }
void TFormProtocol::BitBtnPowerLEDOffClick() { commands_.PowerOff(Target(), PageControls()); }
void TFormProtocol::BitBtnSyncLEDClick() { commands_.SetClock(Target(), PageControls()); }
void TFormProtocol::BKELMTimeClick() { commands_.ReadClock(Target(), PageControls()); }

void TFormProtocol::BComPortClick() {
  commands_.OpenLinkSetup(this);
  if (settings_.MultiComm == 1) CopySignCombo();
  raise();
  activateWindow();
}

void TFormProtocol::BKELMSizeClick() {
  commands_.OpenBoardSize(this, settings_);
  LayOutBoard(settings_);
  raise();
  activateWindow();
}
