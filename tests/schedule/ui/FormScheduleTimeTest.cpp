// The show-period dialog: what it shows of a stored period, what Apply hands back, and what Apply
// refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include "GridEditTestSupport.h"
#include "registry/ui/UpDown.h"
#include "schedule/ui/FormScheduleTime.h"

namespace {

// Builds the dialog on the base fixture's services and window, and reads each side of the period
// back as one string. The tests load a period with SetTimes, act through real clicks and keys,
// then look at the result code, the boxes recorded in tableServices and ShowPeriod.
class FormScheduleTimeTest : public TGridEditTest {
 protected:
  // Pins the clock to 5 March 2024, 14:37, before SetTimes is called, so what an all-zero period
  // shows does not depend on the day of the run.
  std::unique_ptr<TFormScheduleTime> MakeDialog() {
    auto dialog = std::make_unique<TFormScheduleTime>(tableServices, window.get());
    dialog->clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 37)); };
    return dialog;
  }
  // Joins month, day, AM/PM, hour and minute in that order: {1, 2, 13, 4} reads "01 02 PM 01 04".
  static QString Side(const QLineEdit* month, const QLineEdit* day, const QComboBox* amPm, const QLineEdit* hour,
                      const QLineEdit* minute) {
    return QStringList{month->text(), day->text(), amPm->currentText(), hour->text(), minute->text()}.join(' ');
  }
  static QString OnSide(const TFormScheduleTime& d) {
    return Side(d.MaskEditOnMonth, d.MaskEditOnDate, d.ComboBoxOnAmPm, d.MaskEditOnHour, d.MaskEditOnMinute);
  }
  static QString OffSide(const TFormScheduleTime& d) {
    return Side(d.MaskEditOffMonth, d.MaskEditOffDate, d.ComboBoxOffAmPm, d.MaskEditOffHour, d.MaskEditOffMinute);
  }
  static QString Ticked(const TFormScheduleTime& d) {
    QString days;
    for (QCheckBox* box : d.CheckBoxes) days += box->isChecked() ? 'x' : '.';
    return days;
  }
};

TEST_F(FormScheduleTimeTest, WhatItShows) {
  // Hours are stored as 0 to 23 and shown on a 12-hour clock: 0 is AM 12, 12 is PM 12, 13 is PM
  // 01. A set mask bit unticks its box, lowest bit first, so 65 (64 + 1) clears the first and the
  // last. In the all-zero row the date and minute are the clock's, but the hour stays 0, AM 12. A
  // zero month beside a real day stays "00".
  struct TCase {
    TPeriodTime on, off;
    quint8 mask;
    QString onSide, offSide, days;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, "03 05 AM 12 37", "03 05 AM 12 37", "xxxxxxx"},  // the PC's date
      {{1, 2, 0, 4}, {5, 6, 12, 8}, 127, "01 02 AM 12 04", "05 06 PM 12 08", "......."},
      {{1, 2, 13, 4}, {5, 6, 23, 59}, 65, "01 02 PM 01 04", "05 06 PM 11 59", ".xxxxx."},
      {{12, 31, 11, 0}, {0, 6, 1, 0}, 1, "12 31 AM 11 00", "00 06 AM 01 00", ".xxxxxx"},
  };
  for (const TCase& c : cases) {
    auto dialog = MakeDialog();
    dialog->SetTimes(c.on, c.off, c.mask);
    EXPECT_EQ(OnSide(*dialog), c.onSide);
    EXPECT_EQ(OffSide(*dialog), c.offSide);
    EXPECT_EQ(Ticked(*dialog), c.days);
  }
  auto dialog = MakeDialog();
  dialog->SetTimes({1, 2, 3, 4}, {0, 6, 7, 8}, 0);
  EXPECT_EQ(dialog->UpDownOffMonth->Position(), 1);  // "00" shown, the up-down at its bound
}

TEST_F(FormScheduleTimeTest, ApplyHandsBackThePeriod) {
  // The way back: 12 AM is stored as 0, 12 PM as 12, 1 PM as 13. "7" shows that a single digit is
  // taken without its leading zero.
  struct TCase {
    QString hour;
    int amPm;
    int stored;
  } cases[] = {{"12", 0, 0}, {"12", 1, 12}, {"01", 1, 13}, {"7", 0, 7}, {"11", 1, 23}};
  for (const TCase& c : cases) {
    auto dialog = MakeDialog();
    dialog->SetTimes({5, 1, 9, 30}, {5, 31, 18, 0}, 96);
    dialog->show();
    // Written after SetTimes, which fills these same fields. The rest is left alone, so the checks
    // below also show that untouched values come back as stored, such as an off hour of 18 shown
    // as PM 06.
    dialog->MaskEditOnHour->setText(c.hour);
    dialog->ComboBoxOnAmPm->setCurrentIndex(c.amPm);
    QTest::mouseClick(dialog->BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), TFormScheduleTime::ResultApply) << c.hour.toStdString();
    const TShowPeriod p = dialog->ShowPeriod();
    EXPECT_EQ(p.OnHour, c.stored) << c.hour.toStdString();
    EXPECT_EQ(p.OnMonth, 5);
    EXPECT_EQ(p.OnMinute, 30);
    EXPECT_EQ(p.OffDay, 31);
    EXPECT_EQ(p.OffHour, 18);
    EXPECT_EQ(p.WeekdayMask, 96);
  }
}

// Apply takes only numbers within the up-downs' ranges; anything else is said and nothing is taken.
TEST_F(FormScheduleTimeTest, ApplyRefusesValuesOutOfRange) {
  // A pointer to member lets each row spoil one edit of either side. The hour has a 12-hour range,
  // so "0" is refused although 0 is a valid stored hour.
  struct TCase {
    QLineEdit* TFormScheduleTime::*edit;
    QString text;
  } cases[] = {
      {&TFormScheduleTime::MaskEditOnMonth, "13"}, {&TFormScheduleTime::MaskEditOnMonth, "00"},
      {&TFormScheduleTime::MaskEditOffDate, "32"}, {&TFormScheduleTime::MaskEditOnHour, "0"},
      {&TFormScheduleTime::MaskEditOffMinute, "60"}, {&TFormScheduleTime::MaskEditOnDate, "a1"},
      {&TFormScheduleTime::MaskEditOffHour, ""},
  };
  for (const TCase& c : cases) {
    // The box count below is per row, so the previous row's boxes must go first.
    tableServices.boxes.clear();
    auto dialog = MakeDialog();
    // Starts from a valid period, so the one edited field is the only reason to refuse.
    dialog->SetTimes({5, 1, 9, 30}, {5, 31, 18, 0}, 0);
    dialog->show();
    ((*dialog).*c.edit)->setText(c.text);
    QTest::mouseClick(dialog->BitBtnOk, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << c.text.toStdString();
    EXPECT_NE(dialog->result(), TFormScheduleTime::ResultApply);
    ASSERT_EQ(tableServices.boxes.size(), 1u) << c.text.toStdString();
    EXPECT_EQ(BoxText(0), tableServices.UiText("Message109"));
  }
}

TEST_F(FormScheduleTimeTest, CancelEscapeAndUpDowns) {
  auto dialog = MakeDialog();
  dialog->SetTimes({5, 1, 9, 30}, {5, 31, 18, 0}, 0);
  dialog->show();
  // An up-down click writes its own edit only, and stops at its bound.
  QTest::mouseClick(dialog->UpDownOffHour->up, Qt::LeftButton);
  EXPECT_EQ(dialog->MaskEditOffHour->text(), "07");
  EXPECT_EQ(dialog->MaskEditOnHour->text(), "09");
  // 18 is shown as 06 and the first click made it 07. Five more reach 12, and the last three must
  // change nothing, with no wrap to 01.
  for (int i = 0; i < 8; ++i) QTest::mouseClick(dialog->UpDownOffHour->up, Qt::LeftButton);
  EXPECT_EQ(dialog->MaskEditOffHour->text(), "12");
  QTest::mouseClick(dialog->UpDownOnMinute->down, Qt::LeftButton);
  EXPECT_EQ(dialog->MaskEditOnMinute->text(), "29");
  QTest::mouseClick(dialog->BitBtnCancel, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), TFormScheduleTime::ResultCancel);

  auto other = MakeDialog();
  other->show();
  QTest::keyClick(other.get(), Qt::Key_Escape);
  EXPECT_EQ(other->result(), TFormScheduleTime::ResultCancel);
  EXPECT_GE(other->width(), 420);
  EXPECT_GE(other->height(), 201);
  EXPECT_EQ(other->minimumSize(), other->maximumSize());  // a fixed size
}

TEST_F(FormScheduleTimeTest, ScreenshotInKoreanAndEnglish) {
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  for (const QString language : {"korea", "english"}) {
    UseLanguage(language);
    auto dialog = MakeDialog();
    dialog->SetTimes({5, 1, 9, 30}, {5, 31, 18, 0}, 96);
    dialog->show();
    // Runs the event loop so that layout and painting can finish before widths are measured and
    // the window is grabbed.
    QTest::qWait(100);
    EXPECT_EQ(dialog->windowTitle(), tableServices.UiText("FormScheduleTimeCaption"));
    EXPECT_EQ(dialog->BitBtnOk->text(), tableServices.UiText("BtnApply"));
    EXPECT_EQ(dialog->CheckBoxes[6]->text(), tableServices.UiText("FormOnOffTimecbDateItem7"));
    // No caption is cut: every label and box is as wide as its text needs.
    for (QWidget* w : std::initializer_list<QWidget*>{dialog->LabelPowerOn, dialog->LabelPoweOff, dialog->BitBtnOk,
                                                      dialog->BitBtnCancel})
      EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    for (QCheckBox* box : dialog->CheckBoxes) EXPECT_GE(box->width(), box->sizeHint().width());
    const QString path = dir + "/show-period-" + language + ".png";
    const QImage shot = dialog->grab().toImage();
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // Guards against a blank picture: every third pixel in both directions is sampled, and an
    // evenly filled window would give one colour.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
      for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 4);
  }
}

}  // namespace
