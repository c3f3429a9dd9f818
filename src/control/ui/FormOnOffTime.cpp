/*
 * Edits the daily switch-on and switch-off times and the days they apply to, and sends them to the
 * chosen display. LoadTimes turns the stored 24-hour times into twelve-hour fields with an AM/PM
 * choice, and StoreTimes checks the fields and turns them back. Sending depends on that order: the
 * times must be in the settings before the command runs, while the days go along as a mask. A
 * timer keeps the computer's own date and time in view, independent of all this.
 */
#include "control/ui/FormOnOffTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Short, so that the date and time labels do not stay empty for a whole second after opening;
// TimerTimer then changes to kTickMs.
constexpr int kFirstTickMs = 100;
constexpr int kTickMs = 1000;

// Limits the length to two characters but not their kind, so letters can still be typed.
// StoreTimes finds them when the times are sent.
QLineEdit* TimeEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(2);
  edit->setMaximumWidth(40);
  return edit;
}

}  // namespace

TFormOnOffTime::TFormOnOffTime(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormOnOffTime");
  setWindowTitle(UiText("FormOnOffTimeCaption"));
  Label40 = new QLabel(UiText("FormOnOffTimeLabel1"), this);
  Label41 = new QLabel(UiText("FormOnOffTimeLabel2"), this);
  LabelDate = new QLabel(this);
  LabelDate->setObjectName("LabelDate");
  LabelTime = new QLabel(this);
  LabelTime->setObjectName("LabelTime");
  for (QLabel* l : {LabelDate, LabelTime}) l->setStyleSheet("color: red");
  auto* clock = new QGridLayout;
  clock->addWidget(Label40, 0, 0);
  clock->addWidget(LabelDate, 0, 1);
  clock->addWidget(Label41, 1, 0);
  clock->addWidget(LabelTime, 1, 1);

  GroupBoxPowerTime = new QGroupBox(this);
  GroupBoxPowerTime->setObjectName("GroupBoxPowerTime");
  GroupBox1 = new QGroupBox(UiText("FormOnOffTimegbDate"), GroupBoxPowerTime);
  GroupBox1->setObjectName("GroupBox1");
  auto* days = new QHBoxLayout(GroupBox1);
  // The position of a box is also its bit number in the Day mask that LoadTimes reads, so the
  // order of the boxes must not change.
  for (int i = 0; i < 7; ++i) {
    dayBoxes[i] = new QCheckBox(UiText(QString("FormOnOffTimecbDateItem%1").arg(i + 1)), GroupBox1);
    dayBoxes[i]->setObjectName(QString("CheckBox%1").arg(i + 1));
    days->addWidget(dayBoxes[i]);
  }
  LabelPowerOn = new QLabel(UiText("FormOnOffTimeLabel3"), GroupBoxPowerTime);
  LabelPoweOff = new QLabel(UiText("FormOnOffTimeLabel4"), GroupBoxPowerTime);
  ComboBoxOnAmPm = new QComboBox(GroupBoxPowerTime);
  ComboBoxOnAmPm->setObjectName("ComboBoxOnAmPm");
  ComboBoxOffAmPm = new QComboBox(GroupBoxPowerTime);
  ComboBoxOffAmPm->setObjectName("ComboBoxOffAmPm");
  // Index 1 has to stay PM: LoadTimes sets it and StoreTimes tests for it.
  for (QComboBox* c : {ComboBoxOnAmPm, ComboBoxOffAmPm}) c->addItems({"AM", "PM"});
  MaskEditOnHour = TimeEdit("MaskEditOnHour", GroupBoxPowerTime);
  MaskEditOnMinute = TimeEdit("MaskEditOnMinute", GroupBoxPowerTime);
  MaskEditOffHour = TimeEdit("MaskEditOffHour", GroupBoxPowerTime);
  MaskEditOffMinute = TimeEdit("MaskEditOffMinute", GroupBoxPowerTime);
  // The ranges given to the four scroll bars are the same as those StoreTimes checks, 1 to 12 and
  // 0 to 59; change them together.
  UpDownOnHour = MakeUpDown("UpDownOnHour", 1, 12, MaskEditOnHour, GroupBoxPowerTime, 2);
  UpDownOnMinute = MakeUpDown("UpDownOnMinute", 0, 59, MaskEditOnMinute, GroupBoxPowerTime, 2);
  UpDownOffHour = MakeUpDown("UpDownOffHour", 1, 12, MaskEditOffHour, GroupBoxPowerTime, 2);
  UpDownOffMinute = MakeUpDown("UpDownOffMinute", 0, 59, MaskEditOffMinute, GroupBoxPowerTime, 2);
  auto* times = new QGridLayout;
  // Lays out both times with the same columns, so the on and off fields stand below each other.
  auto row = [&](int r, QLabel* label, QComboBox* amPm, QLineEdit* hour, QScrollBar* hourUpDown, QLineEdit* minute,
                 QScrollBar* minuteUpDown) {
    times->addWidget(label, r, 0);
    times->addWidget(amPm, r, 1);
    times->addWidget(hour, r, 2);
    times->addWidget(hourUpDown, r, 3);
    times->addWidget(new QLabel("H", GroupBoxPowerTime), r, 4);
    times->addWidget(minute, r, 5);
    times->addWidget(minuteUpDown, r, 6);
    times->addWidget(new QLabel("M", GroupBoxPowerTime), r, 7);
  };
  row(0, LabelPowerOn, ComboBoxOnAmPm, MaskEditOnHour, UpDownOnHour, MaskEditOnMinute, UpDownOnMinute);
  row(1, LabelPoweOff, ComboBoxOffAmPm, MaskEditOffHour, UpDownOffHour, MaskEditOffMinute, UpDownOffMinute);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so LoadTimes
  // can set the combos without running ComboBoxAmPmChange.
  for (QComboBox* amPm : {ComboBoxOnAmPm, ComboBoxOffAmPm})
    connect(amPm, qOverload<int>(&QComboBox::activated), this, [this, amPm] { ComboBoxAmPmChange(amPm); });
  auto* inGroup = new QVBoxLayout(GroupBoxPowerTime);
  inGroup->addWidget(GroupBox1);
  inGroup->addLayout(times);

  CheckBoxPowerTime = new QCheckBox(UiText("FormOnOffTimecbPowerTime"), this);
  CheckBoxPowerTime->setObjectName("CheckBoxPowerTime");
  // Not shown, but it still carries PowerBoot from LoadTimes to StoreTimes and decides whether the
  // group is enabled.
  CheckBoxPowerTime->setVisible(false);
  BitBtnOk = new QPushButton(SendCaption(), this);
  BitBtnOk->setObjectName("BitBtnOk");
  BitBtnCancel = new QPushButton(UiText("MessageButton10"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label14);
  bottom->addWidget(CBDisplay, 1);
  bottom->addStretch();
  bottom->addWidget(BitBtnOk);
  bottom->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(clock);
  layout->addWidget(GroupBoxPowerTime);
  layout->addLayout(bottom);

  connect(CheckBoxPowerTime, &QCheckBox::toggled, this, &TFormOnOffTime::CheckBoxPowerTimeClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormOnOffTime::BitBtnOkClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Timer = new QTimer(this);
  connect(Timer, &QTimer::timeout, this, &TFormOnOffTime::TimerTimer);
  Timer->start(kFirstTickMs);
  // Needs every field, scroll bar and day box in place, since it fills them all.
  LoadTimes();
  PrepareTargetCombo(true);
  FixSize();
}

void TFormOnOffTime::TimerTimer() {
  // Ends the short first interval; from the second tick on this sets the value already in force.
  Timer->setInterval(kTickMs);
  const QDateTime now = QDateTime::currentDateTime();
  LabelDate->setText(now.toString("MM/dd/yyyy "));
  // With AP in the format, hh counts twelve hours: 15:07 is shown as 03:07 with its afternoon
  // mark.
  LabelTime->setText(now.toString("hh:mm AP"));
}

void TFormOnOffTime::CheckBoxPowerTimeClick() {
  const bool on = CheckBoxPowerTime->isChecked();
  // Reaches only the direct children, so the group box itself stays enabled. The day boxes sit one
  // level deeper, inside GroupBox1, and are set on their own below.
  for (QWidget* w : GroupBoxPowerTime->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(on);
  for (QCheckBox* box : dayBoxes) box->setEnabled(on);
}

void TFormOnOffTime::LoadTimes() {
  const TPowerTimeSettings& s = s_.power;
  CheckBoxPowerTime->setChecked(s.PowerBoot);
  // Called directly because toggled is sent only on a change: a new box is unchecked, so a stored
  // PowerBoot of false would send nothing and leave the fields enabled.
  CheckBoxPowerTimeClick();
  // A set bit means a day off, so the test is inverted. With Day at 0x41, bits 0 and 6 are set:
  // the first and the last box are cleared and the five between them checked.
  for (int i = 0; i < 7; ++i) dayBoxes[i]->setChecked(!(s.Day & (1u << i)));
  auto show = [](const TPowerTime& t, QComboBox* amPm, QLineEdit* hour, QScrollBar* hourUpDown, QLineEdit* minute,
                 QScrollBar* minuteUpDown) {
    bool pm = false;
    // The remainder keeps the hour within a day before it is converted: a stored 24 becomes 0 and
    // 25 becomes 1.
    const int h = TwelveHourOf(t.Hour % 24, &pm);
    amPm->setCurrentIndex(pm ? 1 : 0);
    hourUpDown->setValue(h);
    hour->setText(QString::asprintf("%02d", h));
    minuteUpDown->setValue(t.Minute);
    minute->setText(QString::asprintf("%02d", t.Minute));
  };
  show(s.StartTime, ComboBoxOnAmPm, MaskEditOnHour, UpDownOnHour, MaskEditOnMinute, UpDownOnMinute);
  show(s.EndTime, ComboBoxOffAmPm, MaskEditOffHour, UpDownOffHour, MaskEditOffMinute, UpDownOffMinute);
}

// Tidies the hour beside the changed combo; the number is not converted between morning and
// afternoon. A typed 7 becomes 07, 0 becomes 01 and 15 becomes 12. Minutes are left alone.
void TFormOnOffTime::ComboBoxAmPmChange(QComboBox* amPm) {
  QLineEdit* hour = amPm == ComboBoxOnAmPm ? MaskEditOnHour : MaskEditOffHour;
  QScrollBar* upDown = amPm == ComboBoxOnAmPm ? UpDownOnHour : UpDownOffHour;
  bool ok = false;
  const int value = hour->text().trimmed().toInt(&ok);
  if (!ok) return;  // the Apply check names a field that is no number
  upDown->setValue(std::clamp(value, 1, 12));
  // The text is taken from the scroll bar after it was set, so the two agree.
  hour->setText(QString::asprintf("%02d", upDown->value()));
}

// Returns false at the first wrong field, so the operator deals with one refusal at a time. The
// day boxes are not handled in this method; BitBtnOkClick reads them.
bool TFormOnOffTime::StoreTimes() {
  // All four fields are read first: a wrong one leaves every setting as it was.
  const QString onTime = LabelPowerOn->text(), offTime = LabelPoweOff->text();
  // The field is named by its row's label plus H or M, the same letters that stand beside the
  // edits.
  const std::optional<int> onHour = CheckedField(c_.services, onTime + " H", MaskEditOnHour->text(), 1, 12);
  if (!onHour) return false;
  const std::optional<int> onMinute = CheckedField(c_.services, onTime + " M", MaskEditOnMinute->text(), 0, 59);
  if (!onMinute) return false;
  const std::optional<int> offHour = CheckedField(c_.services, offTime + " H", MaskEditOffHour->text(), 1, 12);
  if (!offHour) return false;
  const std::optional<int> offMinute = CheckedField(c_.services, offTime + " M", MaskEditOffMinute->text(), 0, 59);
  if (!offMinute) return false;
  TPowerTimeSettings& s = s_.power;
  s.PowerBoot = CheckBoxPowerTime->isChecked();
  // The settings keep hours on the 24-hour clock, so 11 with PM chosen is stored as 23. This is
  // the reverse of the conversion in LoadTimes.
  s.StartTime.Hour = static_cast<quint16>(HourOfTwelve(*onHour, ComboBoxOnAmPm->currentIndex() == 1));
  s.StartTime.Minute = static_cast<quint16>(*onMinute);
  s.EndTime.Hour = static_cast<quint16>(HourOfTwelve(*offHour, ComboBoxOffAmPm->currentIndex() == 1));
  s.EndTime.Minute = static_cast<quint16>(*offMinute);
  return true;
}

void TFormOnOffTime::BitBtnOkClick() {
  // A refused field ends the click before anything is sent.
  if (!StoreTimes()) return;
  std::array<bool, 7> on{};
  // The boxes mark the days that are on while the mask marks those that are off; OffDayMask makes
  // the turn, so the states are passed as they are.
  for (size_t i = 0; i < on.size(); ++i) on[i] = dayBoxes[i]->isChecked();
  // The times are not among the arguments, which is why StoreTimes has to come first.
  commands_.SendPowerTimes(Choice(), OffDayMask(on), Controls({BitBtnOk}, false));
}
