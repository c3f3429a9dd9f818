/*
 * Shows and edits the stored brightness settings and sends them to the board. The constructor
 * builds the widgets, connects them and only then lets FormCreate load s_.brightness, so the
 * loaded values already run through the connected slots. Each day period keeps a slider and a text
 * field in step: the slider holds the real value, and the field follows it or feeds it on key
 * release. Sending goes through StoreSettings, which checks the hours, writes all fields back and
 * only then lets the command start. Light-sensor readings arrive separately, as board events.
 */
#include "control/ui/FormControl.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

#include "appcore/TextNumbers.h"
#include "control/ui/SliderScale.h"
#include "link/BoardLink.h"

namespace {

// Object names of the four scales, indexed by period like the other period arrays.
const char* const kScaleNames[4] = {"Label3", "Label21", "Label25", "Label29"};
// Start hours that cbTimeClick falls back to, one for each period. They must be spelled as the
// list entries are, without a leading zero, because they are looked up by text.
const char* const kDefaultHours[4] = {"6", "12", "18", "0"};

// The range holds typed and loaded values within 0 to 100, which is why StoreSettings takes the
// four spin boxes without a check.
QSpinBox* PercentSpin(const char* name, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, 100);
  return spin;
}

// Label and field pairs, one pair a row, from the given row on.
void AddLabelledRows(QGridLayout* grid, int row, std::initializer_list<std::pair<QWidget*, QWidget*>> pairs) {
  for (const auto& [label, field] : pairs) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  }
}

QLabel* Panel(const char* name, QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setMinimumWidth(60);
  panel->setAlignment(Qt::AlignCenter);
  return panel;
}

}  // namespace

// The order matters: GroupBox1 must exist before BuildPeriods and BuildAutoPanel, which parent
// their groups to it, and btnCDSRead must be built before it is connected. Label14 and CBDisplay
// are not created here but come from the base window.
TFormControl::TFormControl(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormControl");
  setWindowTitle(UiText("FormControlCaption"));
  GroupBox1 = new QGroupBox(UiText("FormControlrgBright"), this);
  GroupBox1->setObjectName("GroupBox1");
  rbBMenual = new QRadioButton(UiText("FormControlrbMenual"), GroupBox1);
  rbBMenual->setObjectName("rbBMenual");
  rbBAuto = new QRadioButton(UiText("FormControlrbAuto"), GroupBox1);
  rbBAuto->setObjectName("rbBAuto");
  BuildPeriods();
  BuildAutoPanel();
  auto* modes = new QHBoxLayout;
  modes->addWidget(rbBMenual);
  modes->addStretch();
  modes->addWidget(rbBAuto);
  auto* groups = new QHBoxLayout;
  groups->addWidget(TeGroupBox1);
  groups->addWidget(TeGroupBox2);
  auto* inGroup = new QVBoxLayout(GroupBox1);
  inGroup->addLayout(modes);
  inGroup->addLayout(groups);

  BBrghjtCon = new QPushButton(SendCaption(), this);
  BBrghjtCon->setObjectName("BBrghjtCon");
  BSave = new QPushButton(UiText("MessageButton10"), this);
  BSave->setObjectName("BSave");
  cbRrate = new QComboBox(this);
  cbGrate = new QComboBox(this);
  // Both lists run 0, 5, 10 up to 100, so the entry index is the percentage divided by five.
  for (int p = 0; p <= 100; p += 5) {
    cbRrate->addItem(QString::number(p));
    cbGrate->addItem(QString::number(p));
  }
  eEffectSpeed = new QLineEdit(this);
  // These three sit in no layout and would otherwise show at the window's top left corner. They
  // only carry stored values from FormCreate to StoreSettings.
  for (QWidget* w : std::initializer_list<QWidget*>{cbRrate, cbGrate, eEffectSpeed}) w->setVisible(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label14);
  bottom->addWidget(CBDisplay, 1);
  bottom->addStretch();
  bottom->addWidget(BBrghjtCon);
  bottom->addWidget(BSave);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addLayout(bottom);

  // The two radio buttons share a parent and so exclude each other. Every change of mode therefore
  // toggles rbBMenual, and one connection is enough.
  connect(rbBMenual, &QRadioButton::toggled, this, &TFormControl::rbBAutoClick);
  connect(BBrghjtCon, &QPushButton::clicked, this, &TFormControl::BBrghjtConClick);
  connect(btnCDSRead, &QPushButton::clicked, this, &TFormControl::btnCDSReadClick);
  connect(BSave, &QPushButton::clicked, this, &TFormControl::BSaveClick);
  FormCreate();
}

TFormControl::~TFormControl() = default;

// Each period takes two grid rows, the controls on the even one and the scale below it: index 2,
// the third period, uses rows 4 and 5.
void TFormControl::BuildPeriods() {
  TeGroupBox1 = new QGroupBox(GroupBox1);
  TeGroupBox1->setObjectName("TeGroupBox1");
  auto* grid = new QGridLayout(TeGroupBox1);
  for (int k = 0; k < 4; ++k) {
    periodLabels[k] = new QLabel(UiText(QString("FormControlrgbLanbel%1").arg(k + 1)), TeGroupBox1);
    timeLabels[k] = new QLabel(UiText("FormControlrgbLanbel5"), TeGroupBox1);
    cbTime[k] = new QComboBox(TeGroupBox1);
    cbTime[k]->setObjectName(QString("cbTime%1").arg(k + 1));
    // An editable list accepts any text, so the hour is only known to be valid once StoreSettings
    // has checked it.
    cbTime[k]->setEditable(true);
    for (int h = 0; h < 24; ++h) cbTime[k]->addItem(QString::number(h));
    TrackBarR[k] = new QSlider(Qt::Horizontal, TeGroupBox1);
    TrackBarR[k]->setObjectName(QString("TrackBarR%1").arg(k + 1));
    TrackBarR[k]->setRange(0, 100);
    TrackBarR[k]->setMinimumWidth(240);
    // The scale's numbers stand under the bar's ticks; the ends may reach past the bar.
    scaleLabels[k] = new TSliderScale(*TrackBarR[k], 10, TeGroupBox1);
    scaleLabels[k]->setObjectName(kScaleNames[k]);
    brightLabels[k] = new QLabel(UiText("FormControlrgbLanbel6"), TeGroupBox1);
    eBrightR[k] = new QLineEdit(TeGroupBox1);
    eBrightR[k]->setObjectName(QString("eBrightR%1").arg(k + 1));
    eBrightR[k]->setMaximumWidth(50);
    // The key releases of this field reach eBrightKeyUp through eventFilter.
    eBrightR[k]->installEventFilter(this);
    const int row = k * 2;
    grid->addWidget(periodLabels[k], row, 0);
    grid->addWidget(timeLabels[k], row, 1);
    grid->addWidget(cbTime[k], row, 2);
    grid->addWidget(TrackBarR[k], row, 3);
    grid->addWidget(brightLabels[k], row, 4);
    grid->addWidget(eBrightR[k], row, 5);
    grid->addWidget(scaleLabels[k], row + 1, 2, 1, 3);
    connect(TrackBarR[k], &QSlider::valueChanged, this, [this, k] { TrackBarChange(k); });
    // The activated signal comes only from the operator's choice, not from setEditText or
    // setCurrentIndex, so loading a stored hour in FormCreate does not run cbTimeClick.
    connect(cbTime[k], qOverload<int>(&QComboBox::activated), this, [this, k] { cbTimeClick(k); });
  }
}

// Builds the three groups that rbBAutoClick enables together in automatic mode. They hang on
// TeGroupBox2, so FormCreate can hide the whole panel at once.
void TFormControl::BuildAutoPanel() {
  TeGroupBox2 = new QGroupBox(GroupBox1);
  TeGroupBox2->setObjectName("TeGroupBox2");
  gbCDSRange = new QGroupBox(UiText("FormControlrgCDSR"), TeGroupBox2);
  gbCDSRange->setObjectName("gbCDSRange");
  Label7 = new QLabel(UiText("FormControlrgCDSRLanbel1"), gbCDSRange);
  Label8 = new QLabel(UiText("FormControlrgCDSRLanbel2"), gbCDSRange);
  udCDSRangeMin = PercentSpin("udCDSRangeMin", gbCDSRange);
  udCDSRangeMax = PercentSpin("udCDSRangeMax", gbCDSRange);
  AddLabelledRows(new QGridLayout(gbCDSRange), 0, {{Label7, udCDSRangeMin}, {Label8, udCDSRangeMax}});

  gbBrightRange = new QGroupBox(UiText("FormControlrgBrightR"), TeGroupBox2);
  gbBrightRange->setObjectName("gbBrightRange");
  Label9 = new QLabel(UiText("FormControlrgBrightRLanbel1"), gbBrightRange);
  Label10 = new QLabel(UiText("FormControlrgBrightRLanbel2"), gbBrightRange);
  udBrightRangeLow = PercentSpin("udBrightRangeLow", gbBrightRange);
  udBrightRangeHigh = PercentSpin("udBrightRangeHigh", gbBrightRange);
  AddLabelledRows(new QGridLayout(gbBrightRange), 0, {{Label9, udBrightRangeLow}, {Label10, udBrightRangeHigh}});

  gbBrightness = new QGroupBox(QString(), TeGroupBox2);
  gbBrightness->setObjectName("gbBrightness");
  btnCDSRead = new QPushButton(c_.services.UiText("ControlCdsRead"), gbBrightness);
  btnCDSRead->setObjectName("btnCDSRead");
  Label2 = new QLabel(UiText("FormControlrgBrightnessLanbel1"), gbBrightness);
  Label1 = new QLabel(UiText("FormControlrgBrightnessLanbel2"), gbBrightness);
  PanelCDSRead = Panel("PanelCDSRead", gbBrightness);
  PanelCDS2Read = Panel("PanelCDS2Read", gbBrightness);
  auto* read = new QGridLayout(gbBrightness);
  read->addWidget(btnCDSRead, 0, 0, 1, 2);
  // Rows start at 1 because the read button fills row 0 across both columns.
  AddLabelledRows(read, 1, {{Label2, PanelCDSRead}, {Label1, PanelCDS2Read}});

  auto* layout = new QVBoxLayout(TeGroupBox2);
  layout->addWidget(gbCDSRange);
  layout->addWidget(gbBrightRange);
  layout->addWidget(gbBrightness);
}

void TFormControl::FormCreate() {
  const TBrightnessSettings& s = s_.brightness;
  for (int k = 0; k < 4; ++k) {
    TrackBarR[k]->setValue(s.Bright[k]);
    // The field is written here as well, because a slider already at the loaded value, such as 0,
    // signals no change. Reading back from the slider also shows a stored value above 100 as 100.
    eBrightR[k]->setText(QString::number(TrackBarR[k]->value()));
    cbTime[k]->setEditText(s.btTime[k]);
  }
  // The ratio is found by its text: a stored 85 selects entry 17.
  cbRrate->setCurrentIndex(cbRrate->findText(QString::number(s.BrightR)));
  cbGrate->setCurrentIndex(cbGrate->findText(QString::number(s.BrightG)));
  (s.BrightnessAuto ? rbBAuto : rbBMenual)->setChecked(true);
  // Needed when automatic mode is loaded: rbBMenual was never checked, so it does not toggle and
  // the connected slot would not run.
  rbBAutoClick();
  udCDSRangeMin->setValue(s.CDSMin);
  udCDSRangeMax->setValue(s.CDSMax);
  udBrightRangeLow->setValue(s.BrightLow);
  udBrightRangeHigh->setValue(s.BrightHigh);
  eEffectSpeed->setText(QString::number(s.EffectSpeed));
  // Controllers without a light sensor get no automatic panel; the stored ranges still travel.
  TeGroupBox2->setVisible(c_.settings.KELMType > 0);
  PrepareTargetCombo(false);
  // The light values the board reports while the window is open.
  connect(&c_.link.board.events, &TBoardEvents::lightValues, this, [this](int value, int percent) {
    // The raw value goes to the upper panel and the percentage to the lower one. The connection
    // has this window as its context and ends with it.
    PanelCDSRead->setText(QString::number(value));
    PanelCDS2Read->setText(QString::number(percent));
  });
  FixSize();
}

// Setting the text raises no key release, so this cannot loop back into eBrightKeyUp.
void TFormControl::TrackBarChange(int period) { eBrightR[period]->setText(QString::number(TrackBarR[period]->value())); }

// Moves the slider to the typed number. The slider limits it to its range: typing 150 sets it to
// 100, and the field is then rewritten as 100.
void TFormControl::eBrightKeyUp(int period) {
  const QString text = eBrightR[period]->text().trimmed();
  // An emptied field is left alone so that the operator can clear it and type a new number; the
  // slider keeps its value meanwhile.
  if (text.isEmpty()) return;
  const int value = NumberOr(text, 0);
  QSlider* bar = TrackBarR[period];
  // Keys that change nothing, such as the arrows, end here. Rewriting the text would throw the
  // cursor to the end.
  if (value == bar->value()) return;
  bar->setValue(value);
  // A value the bar cannot take is shown as the bar's own.
  eBrightR[period]->setText(QString::number(bar->value()));
}

// Selects the entry that matches the shown text, or the period's default hour if there is none:
// period 0 falls back to 6.
void TFormControl::cbTimeClick(int period) {
  QComboBox* combo = cbTime[period];
  const int at = combo->findText(combo->currentText());
  combo->setCurrentIndex(at >= 0 ? at : combo->findText(kDefaultHours[period]));
}

// Makes the enabled state follow rbBMenual: the period controls and ratios work in manual mode,
// the three sensor groups in automatic mode. Disabled controls keep their values, and
// StoreSettings writes both sets whatever the mode.
void TFormControl::rbBAutoClick() {
  const bool manual = rbBMenual->isChecked();
  for (int k = 0; k < 4; ++k) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbTime[k], eBrightR[k], TrackBarR[k], timeLabels[k],
                                                      brightLabels[k], scaleLabels[k], periodLabels[k]})
      w->setEnabled(manual);
  }
  cbRrate->setEnabled(manual);
  cbGrate->setEnabled(manual);
  for (QGroupBox* g : {gbCDSRange, gbBrightRange, gbBrightness}) g->setEnabled(!manual);
}

// Copies the window into s_.brightness. A refused hour ends it before the first write, so the
// settings are never half changed.
bool TFormControl::StoreSettings() {
  // Every start hour is checked before any setting changes.
  for (int k = 0; k < 4; ++k) {
    const QString text = cbTime[k]->currentText();
    if (!BrightnessHourValid(text))
      return RefuseField(c_.services, periodLabels[k]->text() + " " + timeLabels[k]->text(), text, 0, 23);
  }
  TBrightnessSettings& s = s_.brightness;
  for (int k = 0; k < 4; ++k) s.Bright[k] = TrackBarR[k]->value();
  s.BrightR = NumberOr(cbRrate->currentText(), 100);
  s.BrightG = NumberOr(cbGrate->currentText(), 100);
  // The current speed is passed as the fallback, so a text without a usable number does not
  // replace it.
  s.EffectSpeed = NumberOr(eEffectSpeed->text(), s.EffectSpeed);
  for (int k = 0; k < 4; ++k) s.btTime[k] = cbTime[k]->currentText().trimmed();
  s.BrightnessAuto = rbBAuto->isChecked();
  s.CDSMin = udCDSRangeMin->value();
  s.CDSMax = udCDSRangeMax->value();
  s.BrightLow = udBrightRangeLow->value();
  s.BrightHigh = udBrightRangeHigh->value();
  return true;
}

// The command gets the target and the buttons but no brightness values, so the settings must be
// stored before it starts. A refused hour sends nothing.
void TFormControl::BBrghjtConClick() {
  if (!StoreSettings()) return;
  commands_.SendBrightness(Choice(), Controls({BBrghjtCon, btnCDSRead}, true));
}

// Reads without storing the edited fields. The readings appear through the lightValues connection
// made in FormCreate.
void TFormControl::btnCDSReadClick() { commands_.ReadLightSensor(Choice(), Controls({BBrghjtCon, btnCDSRead}, true)); }

// Despite its name this only closes the window: edits not sent through BBrghjtConClick are not
// written to the settings.
void TFormControl::BSaveClick() { reject(); }

// The event is always passed on to the base window, so the key still has its normal effect.
bool TFormControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    for (int k = 0; k < 4; ++k)
      if (watched == eBrightR[k]) eBrightKeyUp(k);
  }
  return THardwareWindow::eventFilter(watched, event);
}
