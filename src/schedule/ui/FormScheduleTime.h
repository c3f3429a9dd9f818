#pragma once
// The show-period dialog: the on and off month, day, hour and minute of one schedule item and the
// weekdays it shows on. The caller loads it with SetTimes, runs it modally and, after Apply
// (result 1), reads the period back. Apply takes only numbers within the up-downs' ranges;
// anything else is reported and the dialog stays open, so nothing wrong is ever handed back.
#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>

#include "appcore/AppServices.h"
#include "schedule/ScheduleItem.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TUpDown;

// Month, day, hour (0-23) and minute, as the record stores them.
using TPeriodTime = std::array<quint8, 4>;

class TFormScheduleTime : public QDialog {
  Q_OBJECT
 public:
  enum TResult : int { ResultApply = 1, ResultCancel = 2 };

  TFormScheduleTime(TAppServices& services, QWidget* owner);

  // Shows on and off (all eight bytes 0: today's date at AM 12 and the current minute on both
  // sides) and ticks the weekdays whose bit of weekdayMask is clear (bit 0 Monday .. bit 6 Sunday).
  void SetTimes(const TPeriodTime& on, const TPeriodTime& off, quint8 weekdayMask);
  void SetShowPeriod(const TShowPeriod& period);

  // The values after Apply: hours back to 0-23 by the AM/PM boxes; a set bit for each weekday
  // not ticked.
  TPeriodTime OnTime() const;
  TPeriodTime OffTime() const;
  quint8 WeekdayMask() const;
  TShowPeriod ShowPeriod() const;

  // The PC clock the empty period shows (tests set it).
  std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

  // Controls, named as the window layout names them.
  QGroupBox* GroupBox1;
  std::array<QCheckBox*, 7> CheckBoxes{};  // CheckBox1 (Monday) .. CheckBox7 (Sunday)
  QLabel *LabelPowerOn, *LabelPoweOff;
  QLineEdit *MaskEditOnMonth, *MaskEditOnDate, *MaskEditOnHour, *MaskEditOnMinute;
  QLineEdit *MaskEditOffMonth, *MaskEditOffDate, *MaskEditOffHour, *MaskEditOffMinute;
  TUpDown *UpDownOnMonth, *UpDownOnDate, *UpDownOnHour, *UpDownOnMinute;
  TUpDown *UpDownOffMonth, *UpDownOffDate, *UpDownOffHour, *UpDownOffMinute;
  QComboBox *ComboBoxOnAmPm, *ComboBoxOffAmPm;
  QPushButton *BitBtnOk, *BitBtnCancel;

 public slots:
  void BitBtnOkClick();
  void reject() override { done(ResultCancel); }  // Esc and the close box: as Cancel
  void UpDownOnMonthClick();
  void UpDownOnDateClick();
  void UpDownOnHourClick();
  void UpDownOnMinuteClick();
  void UpDownOffMonthClick();
  void UpDownOffDateClick();
  void UpDownOffHourClick();
  void UpDownOffMinuteClick();

 private:
  struct TSide {
    QLineEdit *month, *day, *hour, *minute;
    TUpDown *monthUpDown, *dayUpDown, *hourUpDown, *minuteUpDown;
    QComboBox* amPm;
  };
  QWidget* BuildSide(TSide& side, QLabel*& caption, const QString& captionKey, const QString& name);
  void ShowSide(const TSide& side, const TPeriodTime& time);
  TPeriodTime ReadSide(const TSide& side) const;
  bool SideInRange(const TSide& side) const;

  TAppServices& services_;
  TSide on_{}, off_{};
};

// The hour a stored hour (0-23) shows: AM (false) or PM (true) and 1-12.
void HourOnDial(int hour, bool* pm, int* dialHour);
// The stored hour of a dial hour: AM 12 is 0, PM 12 is 12, PM h is h + 12.
int HourOfDial(bool pm, int dialHour);
