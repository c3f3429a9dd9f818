/*
 * Shows and edits a period: seven weekday boxes plus an on and an off time, each with month, day,
 * 12-hour clock hour and minute. The constructor builds both sides through BuildSide; SetTimes or
 * SetShowPeriod then fills them. Up-down clicks write into the edits, and the edits are what is
 * checked and read back. Apply closes the dialog only when all eight numbers are in range, and the
 * getters turn the fields into 24-hour times and a weekday mask.
 */
#include "schedule/ui/FormScheduleTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "registry/ui/UpDown.h"

namespace {

// The dialog's own marks; the same in every language.
const QString kAm = QStringLiteral("AM"), kPm = QStringLiteral("PM");
const QString kMonthMark = QStringLiteral("M"), kDayMark = QStringLiteral("D"), kHourMark = QStringLiteral("H"),
              kMinuteMark = QStringLiteral("M");

// Pads but does not cut: 7 gives "07" and 12 stays "12".
QString TwoDigits(int value) { return QString::asprintf("%02d", value); }

// The length limit is the only restriction on typing, so letters or an empty field are possible
// and are left for InRange to refuse.
QLineEdit* NumberEdit(QWidget* parent, const QString& name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(2);
  edit->setFixedWidth(28);
  edit->setAlignment(Qt::AlignCenter);
  return edit;
}

TUpDown* UpDown(int minimum, int maximum, QWidget* parent, const QString& name) {
  auto* upDown = new TUpDown(minimum, maximum, parent);
  upDown->setObjectName(name);
  return upDown;
}

// The position first (kept in range), then the edit, so an edit may show a stored value its
// up-down cannot stand at (a month 00).
void ShowValue(QLineEdit* edit, TUpDown* upDown, int value) {
  upDown->SetPosition(value);
  edit->setText(TwoDigits(value));
}

// Takes its limits from the up-down, so the range given in BuildSide governs both clicking and
// checking. Empty or non-numeric text clears ok and fails; a month "00" parses but lies below the
// minimum of 1 and fails too.
bool InRange(const QLineEdit* edit, const TUpDown* upDown) {
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok && value >= upDown->Minimum() && value <= upDown->Maximum();
}

}  // namespace

void HourOnDial(int hour, bool* pm, int* dialHour) {
  *pm = hour >= 12;
  *dialHour = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
}

// Undoes HourOnDial for hours 0 to 23. The 12 is the special case on both halves: 12 AM is 0 and
// 12 PM is 12, while 1 PM is 13 and 11 PM is 23. Expects dialHour from 1 to 12.
int HourOfDial(bool pm, int dialHour) {
  if (!pm) return dialHour == 12 ? 0 : dialHour;
  return dialHour == 12 ? 12 : dialHour + 12;
}

TFormScheduleTime::TFormScheduleTime(TAppServices& services, QWidget* owner) : QDialog(owner), services_(services) {
  setObjectName(QStringLiteral("FormScheduleTime"));
  setWindowTitle(services.UiText(QStringLiteral("FormScheduleTimeCaption")));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(8, 6, 8, 6);
  main->setSpacing(4);

  GroupBox1 = new QGroupBox(services.UiText(QStringLiteral("FormOnOffTimegbDate")), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* days = new QHBoxLayout(GroupBox1);
  days->setContentsMargins(6, 2, 6, 2);
  // Text keys and object names count from 1, the array and the mask bits from 0: CheckBox1 is
  // CheckBoxes[0] and bit 0.
  for (int i = 0; i < 7; ++i) {
    auto* box = new QCheckBox(services.UiText(QStringLiteral("FormOnOffTimecbDateItem%1").arg(i + 1)), GroupBox1);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    CheckBoxes[size_t(i)] = box;
    days->addWidget(box);
  }
  main->addWidget(GroupBox1);

  auto* sides = new QHBoxLayout;
  // BuildSide also sets the label pointer passed to it, so the labels can be named only after
  // these two calls.
  sides->addWidget(BuildSide(on_, LabelPowerOn, QStringLiteral("FormOnOffTimeLabel3"), QStringLiteral("On")));
  sides->addWidget(BuildSide(off_, LabelPoweOff, QStringLiteral("FormOnOffTimeLabel4"), QStringLiteral("Off")));
  LabelPowerOn->setObjectName(QStringLiteral("LabelPowerOn"));
  LabelPoweOff->setObjectName(QStringLiteral("LabelPoweOff"));
  main->addLayout(sides);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BitBtnOk = new QPushButton(services.UiText(QStringLiteral("BtnApply")), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnCancel = new QPushButton(services.UiText(QStringLiteral("BtnCancel")), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  main->addLayout(buttons);
  // Apply goes through the range check instead of straight to accept; Cancel needs no check and
  // rejects at once.
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormScheduleTime::BitBtnOkClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormScheduleTime::reject);

  // Second names for the widgets the two sides already hold, not further widgets. These are copies
  // of pointers, so they must be taken after BuildSide has filled on_ and off_, and before the
  // connects below use them.
  MaskEditOnMonth = on_.month, MaskEditOnDate = on_.day, MaskEditOnHour = on_.hour, MaskEditOnMinute = on_.minute;
  MaskEditOffMonth = off_.month, MaskEditOffDate = off_.day, MaskEditOffHour = off_.hour, MaskEditOffMinute = off_.minute;
  UpDownOnMonth = on_.monthUpDown, UpDownOnDate = on_.dayUpDown, UpDownOnHour = on_.hourUpDown,
  UpDownOnMinute = on_.minuteUpDown;
  UpDownOffMonth = off_.monthUpDown, UpDownOffDate = off_.dayUpDown, UpDownOffHour = off_.hourUpDown,
  UpDownOffMinute = off_.minuteUpDown;
  ComboBoxOnAmPm = on_.amPm, ComboBoxOffAmPm = off_.amPm;
  connect(UpDownOnMonth, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOnMonthClick);
  connect(UpDownOnDate, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOnDateClick);
  connect(UpDownOnHour, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOnHourClick);
  connect(UpDownOnMinute, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOnMinuteClick);
  connect(UpDownOffMonth, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOffMonthClick);
  connect(UpDownOffDate, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOffDateClick);
  connect(UpDownOffHour, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOffHourClick);
  connect(UpDownOffMinute, &TUpDown::Clicked, this, &TFormScheduleTime::UpDownOffMinuteClick);

  // A fixed window of 420 by 201, or more where the texts need it.
  const QSize wanted = sizeHint().expandedTo(QSize(420, 201));
  // Comes last because the size hint depends on everything put into the layouts. Width and height
  // are widened separately: a hint of 450 by 190 gives 450 by 201.
  setFixedSize(wanted);
}

// Fills side and caption as well as returning the panel, which the caller must put into a layout.
// The fields are children of the panel and the panel is a child of the dialog, so Qt deletes them
// with it.
QWidget* TFormScheduleTime::BuildSide(TSide& side, QLabel*& caption, const QString& captionKey, const QString& name) {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(3);
  caption = new QLabel(services_.UiText(captionKey), panel);
  grid->addWidget(caption, 0, 0, 1, 7);
  side.month = NumberEdit(panel, "MaskEdit" + name + "Month");
  side.monthUpDown = UpDown(1, 12, panel, "UpDown" + name + "Month");
  side.day = NumberEdit(panel, "MaskEdit" + name + "Date");
  side.dayUpDown = UpDown(1, 31, panel, "UpDown" + name + "Date");
  side.hour = NumberEdit(panel, "MaskEdit" + name + "Hour");
  // The hour runs over the clock face, 1 to 12, not 0 to 23; the AM/PM box supplies the other half
  // of the day.
  side.hourUpDown = UpDown(1, 12, panel, "UpDown" + name + "Hour");
  side.minute = NumberEdit(panel, "MaskEdit" + name + "Minute");
  side.minuteUpDown = UpDown(0, 59, panel, "UpDown" + name + "Minute");
  side.amPm = new QComboBox(panel);
  side.amPm->setObjectName("ComboBox" + name + "AmPm");
  // The order matters: ShowSide and ReadSide take index 0 as AM and index 1 as PM.
  side.amPm->addItems({kAm, kPm});
  // Each line: an edit, its up-down and its mark; the time line has the AM/PM box in front.
  auto line = [&](int row, QLineEdit* first, TUpDown* firstUpDown, const QString& firstMark, QLineEdit* second,
                  TUpDown* secondUpDown, const QString& secondMark) {
    grid->addWidget(first, row, 1);
    grid->addWidget(firstUpDown, row, 2);
    grid->addWidget(new QLabel(firstMark, panel), row, 3);
    grid->addWidget(second, row, 4);
    grid->addWidget(secondUpDown, row, 5);
    grid->addWidget(new QLabel(secondMark, panel), row, 6);
  };
  line(1, side.month, side.monthUpDown, kMonthMark, side.day, side.dayUpDown, kDayMark);
  // Column 0 stays empty in the date line, so the edits of both lines stand under each other.
  grid->addWidget(side.amPm, 2, 0);
  line(2, side.hour, side.hourUpDown, kHourMark, side.minute, side.minuteUpDown, kMinuteMark);
  // The unused column 7 takes up spare width, which keeps the marks close to their edits.
  grid->setColumnStretch(7, 1);
  return panel;
}

// A cleared bit means the day is ticked: mask 0 ticks all seven, and 0x7E only the first. Boxes
// are ticked here but not unticked, so the call relies on them still being in their initial,
// unticked state.
void TFormScheduleTime::SetTimes(const TPeriodTime& on, const TPeriodTime& off, quint8 weekdayMask) {
  for (int i = 0; i < 7; ++i)
    if (!(weekdayMask & (1 << i))) CheckBoxes[size_t(i)]->setChecked(true);
  bool allZero = true;
  // Eight zeros are taken as "no times stored yet", since month and day 0 are no date. A single
  // non-zero value on either side is enough for both sides to be shown as stored.
  for (int i = 0; i < 4; ++i) allZero = allZero && on[size_t(i)] == 0 && off[size_t(i)] == 0;
  if (allZero) {
    // Read once, so that date and minute belong to the same moment. The hour is set to 0: at 14:37
    // on 5 March both sides show 03, 05 and 12:37 AM.
    const QDateTime now = clock();
    const TPeriodTime today = {quint8(now.date().month()), quint8(now.date().day()), 0, quint8(now.time().minute())};
    ShowSide(on_, today);
    ShowSide(off_, today);
    return;
  }
  ShowSide(on_, on);
  ShowSide(off_, off);
}

void TFormScheduleTime::SetShowPeriod(const TShowPeriod& p) {
  // The braces follow the order month, day, hour, minute, which ShowSide and ReadSide address by
  // index 0 to 3.
  SetTimes({p.OnMonth, p.OnDay, p.OnHour, p.OnMinute}, {p.OffMonth, p.OffDay, p.OffHour, p.OffMinute}, p.WeekdayMask);
}

void TFormScheduleTime::ShowSide(const TSide& side, const TPeriodTime& time) {
  ShowValue(side.month, side.monthUpDown, time[0]);
  ShowValue(side.day, side.dayUpDown, time[1]);
  bool pm = false;
  int dialHour = 12;
  // Converted before it is shown because the hour up-down only spans 1 to 12; a stored 0 appears
  // as 12 with AM, a stored 15 as 03 with PM.
  HourOnDial(time[2], &pm, &dialHour);
  side.amPm->setCurrentIndex(pm ? 1 : 0);
  ShowValue(side.hour, side.hourUpDown, dialHour);
  ShowValue(side.minute, side.minuteUpDown, time[3]);
}

// Text that is no number reads as 0 without any sign of it, so the result is dependable only once
// SideInRange has accepted the side. With PM chosen, "11" gives 23.
TPeriodTime TFormScheduleTime::ReadSide(const TSide& side) const {
  auto number = [](const QLineEdit* edit) { return edit->text().trimmed().toInt(); };
  const int hour = HourOfDial(side.amPm->currentIndex() != 0, number(side.hour));
  return {quint8(number(side.month)), quint8(number(side.day)), quint8(hour), quint8(number(side.minute))};
}

// The AM/PM box needs no test, as it holds two fixed entries and starts on the first.
bool TFormScheduleTime::SideInRange(const TSide& side) const {
  return InRange(side.month, side.monthUpDown) && InRange(side.day, side.dayUpDown) &&
         InRange(side.hour, side.hourUpDown) && InRange(side.minute, side.minuteUpDown);
}

TPeriodTime TFormScheduleTime::OnTime() const { return ReadSide(on_); }
TPeriodTime TFormScheduleTime::OffTime() const { return ReadSide(off_); }

// The reverse of the loop in SetTimes: an unticked day sets its bit. With only the first and third
// boxes ticked the mask is 2 + 8 + 16 + 32 + 64 = 122. Bit 7 has no box and comes back as 0.
quint8 TFormScheduleTime::WeekdayMask() const {
  quint8 mask = 0;
  for (int i = 0; i < 7; ++i)
    if (!CheckBoxes[size_t(i)]->isChecked()) mask |= quint8(1 << i);
  return mask;
}

// Takes the fields as they stand at the moment of the call. The values are placed by position, so
// their order must stay that of TShowPeriod's members.
TShowPeriod TFormScheduleTime::ShowPeriod() const {
  const TPeriodTime on = OnTime(), off = OffTime();
  return {WeekdayMask(), on[0], on[1], on[2], on[3], off[0], off[1], off[2], off[3]};
}

void TFormScheduleTime::BitBtnOkClick() {
  // One bad field on either side stops the closing. The refusal is logged and shown, and the
  // return leaves the dialog open with the typed text untouched.
  if (!SideInRange(on_) || !SideInRange(off_)) {
    services_.WriteLog(QString(), windowTitle() + " " + services_.UiText(QStringLiteral("Message109")), clRed);
    ShowNotice(services_, services_.UiText(QStringLiteral("Message109")));
    return;
  }
  // Only ends the dialog with its own result code; the values stay in the fields for the caller to
  // fetch through the getters.
  done(ResultApply);
}

// The text comes from the up-down's position, not from the edit, so a click replaces whatever was
// typed there. The other seven handlers work the same way, each on its own field.
void TFormScheduleTime::UpDownOnMonthClick() { on_.month->setText(TwoDigits(on_.monthUpDown->Position())); }
void TFormScheduleTime::UpDownOnDateClick() { on_.day->setText(TwoDigits(on_.dayUpDown->Position())); }
// Only the number changes; the AM/PM box keeps its choice when the hour passes 12.
void TFormScheduleTime::UpDownOnHourClick() { on_.hour->setText(TwoDigits(on_.hourUpDown->Position())); }
void TFormScheduleTime::UpDownOnMinuteClick() { on_.minute->setText(TwoDigits(on_.minuteUpDown->Position())); }
void TFormScheduleTime::UpDownOffMonthClick() { off_.month->setText(TwoDigits(off_.monthUpDown->Position())); }
void TFormScheduleTime::UpDownOffDateClick() { off_.day->setText(TwoDigits(off_.dayUpDown->Position())); }
void TFormScheduleTime::UpDownOffHourClick() { off_.hour->setText(TwoDigits(off_.hourUpDown->Position())); }
void TFormScheduleTime::UpDownOffMinuteClick() { off_.minute->setText(TwoDigits(off_.minuteUpDown->Position())); }
