// The board hardware windows as an operator uses them: real clicks and keys, the field checks,
// commands against simulated boards over TCP and the pseudo-terminal, and screenshots in Korean
// and English.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include "WindowTestSupport.h"
#include "control/ui/FormControl.h"
#include "control/ui/FormOnOffTime.h"
#include "control/ui/FormSignSeting.h"
#include "control/ui/FormTempSetup.h"

namespace {

// Each test fills the settings members, builds a window over them, drives it with clicks and keys,
// then checks two ends: the bytes the simulated board received and the values the window stored
// back.
class HardwareWindowsTest : public TControlWindowTest {
 protected:
  // The windows work on the fixture's own members through this bundle, which is why a test can
  // read a stored value from brightness_ or power_ after a click. Members must hold their starting
  // values before a window is constructed from them.
  THardwareSections Sections() { return {brightness_, power_, temperature_, mac_}; }
  // Types over the edit's text, key by key (the first key replaces the selection).
  static void Type(QLineEdit* edit, const QString& text) {
    // Key clicks go through the edit's event handling, which setText would skip, so whatever the
    // window does on typing runs for each character.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The box that refused a field names it.
  void ExpectRefused(const QString& field) {
    // A failed ASSERT here leaves only this helper, and the test goes on. Clearing the list at the
    // end lets the next refusal again be counted as exactly one box.
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains(field)) << services_.boxes[0].message.toStdString();
    services_.boxes.clear();
  }

  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
};

TEST_F(HardwareWindowsTest, TheBrightnessWindowEditsAndSendsTheSchedule) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  brightness_.Bright[0] = 100;
  brightness_.btTime[2] = "17";
  TFormControl window(Context(), Sections());
  window.show();
  EXPECT_EQ(window.eBrightR[0]->text(), "100");
  EXPECT_EQ(window.cbTime[2]->currentText(), "17");
  EXPECT_TRUE(window.rbBMenual->isChecked());
  EXPECT_FALSE(window.btnCDSRead->isEnabled()) << "the sensor read belongs to the automatic mode";

  // A value beyond the bar shows the bar's own; a number equal to the bar stays as typed.
  Type(window.eBrightR[0], "150");
  // The third key takes the number from 15 to 150; the bar stops at its end, 100, and the edit is
  // rewritten from the bar.
  EXPECT_EQ(window.TrackBarR[0]->value(), 100);
  EXPECT_EQ(window.eBrightR[0]->text(), "100");
  window.TrackBarR[1]->setValue(50);
  // setText sends no key event, so the single release below stands for the end of typing. The text
  // 050 equals the bar's 50, so its leading zero must survive.
  window.eBrightR[1]->setText("050");
  QTest::keyRelease(window.eBrightR[1], Qt::Key_0);
  EXPECT_EQ(window.eBrightR[1]->text(), "050");

  // A start hour that is no hour of the day: refused, nothing stored or sent.
  window.cbTime[3]->setEditText("25");
  Click(window.BBrghjtCon);
  ExpectRefused(window.periodLabels[3]->text());
  EXPECT_TRUE(sim.received.empty());
  // The bar already stands at 50, yet the stored level is still 100: a refusal of one field keeps
  // back the valid ones too.
  EXPECT_EQ(brightness_.Bright[1], 100);

  window.cbTime[3]->setEditText("0");
  Click(window.BBrghjtCon);
  // The first four bytes are the levels in hexadecimal: 64 is 100 and 32 is the 50 set above. The
  // next four are hours whose hex digits read as the decimal number, so 17 stays 17; the fourth
  // hour, typed as 0, goes out as 24.
  EXPECT_EQ(Requests(sim, 0x44), QStringList{"64 32 46 1E 06 12 17 24 00 14 50 0A 64"});
  EXPECT_EQ(brightness_.Bright[1], 50);
  EXPECT_TRUE(window.isEnabled());

  Click(window.rbBAuto);
  EXPECT_TRUE(window.btnCDSRead->isEnabled());
  // Set on the simulated board just before the read, so the 12 in the panel can only come from its
  // answer.
  sim.config.lightSensor = 12;
  Click(window.btnCDSRead);
  EXPECT_EQ(window.PanelCDSRead->text(), "12");
  EXPECT_EQ(window.PanelCDS2Read->text(), "80");
}

// Each number of a bar's scale stands under the place the bar's handle takes at that value: a
// middle click (the style's click that sets the bar where it lands) right above a number sets
// the bar to it, in both languages.
TEST_F(HardwareWindowsTest, TheBrightnessScalesStandUnderTheirValues) {
  const char* const scaleNames[4] = {"Label3", "Label21", "Label25", "Label29"};
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    // Built anew after the language is chosen, so each pass measures the layout made with that
    // language's texts.
    TFormControl window(Context(), Sections());
    window.show();
    // Positions are compared below, so the window has to be laid out and on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      QSlider* bar = window.TrackBarR[k];
      QWidget* scale = window.findChild<QWidget*>(scaleNames[k]);
      ASSERT_NE(scale, nullptr);
      for (int value = 0; value <= 100; value += 10) {
        SCOPED_TRACE(value);
        QLabel* number = nullptr;
        // The whole text is compared, so 10 does not match the label 100.
        for (QLabel* label : scale->findChildren<QLabel*>())
          if (label->text() == QString::number(value)) number = label;
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->isVisible());
        EXPECT_GE(number->width(), number->sizeHint().width()) << "the number is cut";
        // Label and bar have different parents, so the label's centre travels through global
        // coordinates into the bar's own.
        const QPoint under = bar->mapFromGlobal(number->mapToGlobal(number->rect().center()));
        EXPECT_GE(under.y(), bar->height()) << "the scale lies below its bar";
        // Moves the handle away first, so a click that does nothing fails: for 50 the bar starts
        // from 0, for the other values from 50.
        bar->setValue(value == 50 ? 0 : 50);
        QTest::mouseClick(bar, Qt::MiddleButton, {}, QPoint(under.x(), bar->height() / 2));
        // One step of tolerance covers the rounding between pixels and values.
        EXPECT_NEAR(bar->value(), value, 1);
      }
    }
  }
}

TEST_F(HardwareWindowsTest, TheAutomaticPanelNeedsALightSensor) {
  settings_.KELMType = 0;
  TFormControl window(Context(), Sections());
  // isVisible is false for every child of a hidden window, so the check means something only after
  // show().
  window.show();
  EXPECT_FALSE(window.TeGroupBox2->isVisible());
}

TEST_F(HardwareWindowsTest, ThePowerTimesWindowChecksItsFieldsBeforeAnything) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // The 24-hour settings appear on a 12-hour face: 0 becomes 12 AM, and 23:07 becomes 11 and 07
  // PM.
  power_.StartTime.Hour = 0;
  power_.EndTime.Hour = 23, power_.EndTime.Minute = 7;
  // A set bit marks a day off: 0x40 is bit 6, so box 6 starts unchecked.
  power_.Day = 0x40;
  TFormOnOffTime window(Context(), Sections());
  window.show();
  EXPECT_EQ(window.ComboBoxOnAmPm->currentText(), "AM");
  EXPECT_EQ(window.MaskEditOnHour->text(), "12");
  EXPECT_EQ(window.ComboBoxOffAmPm->currentText(), "PM");
  EXPECT_EQ(window.MaskEditOffHour->text(), "11");
  EXPECT_EQ(window.MaskEditOffMinute->text(), "07");
  EXPECT_FALSE(window.dayBoxes[6]->isChecked());

  // Each row breaks one rule: a minute above 59, an hour above 12, a text that is no number. Hour
  // and minute share one label, so the box names the on or off time as a whole.
  const struct {
    QLineEdit* edit;
    const char* text;
    QLabel* field;
  } bad[] = {{window.MaskEditOnMinute, "75", window.LabelPowerOn},
             {window.MaskEditOffHour, "13", window.LabelPoweOff},
             {window.MaskEditOnHour, "x", window.LabelPowerOn}};
  for (const auto& b : bad) {
    // The good text is put back after each row, so the next refusal has a single cause.
    const QString was = b.edit->text();
    Type(b.edit, b.text);
    Click(window.BitBtnOk);
    ExpectRefused(b.field->text());
    Type(b.edit, was);
  }
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(power_.EndTime.Hour, 23);

  // 07:30 on, 10:05 PM off, Saturday and Sunday off.
  Type(window.MaskEditOnHour, "07");
  Type(window.MaskEditOnMinute, "30");
  Type(window.MaskEditOffHour, "10");
  Type(window.MaskEditOffMinute, "05");
  Click(window.dayBoxes[5]);
  Click(window.BitBtnOk);
  // The first byte is the days off, 0x40 joined with 0x20 for the box just cleared, giving 60. The
  // times follow with decimal digits as hex: 07 30, then 10 PM as 22 05.
  EXPECT_EQ(Requests(sim, 0x46), QStringList{"60 07 30 22 05"});
  EXPECT_EQ(power_.StartTime.Hour, 7);
  EXPECT_EQ(power_.EndTime.Hour, 22);
  EXPECT_TRUE(window.BitBtnOk->isEnabled());
}

TEST_F(HardwareWindowsTest, ThePowerBootOffLocksTheTimesAndTheSpinButtonsStep) {
  power_.PowerBoot = false;
  power_.StartTime.Hour = 11;
  TFormOnOffTime window(Context(), Sections());
  window.show();
  EXPECT_FALSE(window.MaskEditOnHour->isEnabled());
  EXPECT_FALSE(window.dayBoxes[0]->isEnabled());
  EXPECT_TRUE(window.BitBtnOk->isEnabled());
  // triggerAction works on a disabled slider too, so the steps run although the times are locked.
  // The first goes from 11 to 12 and the second must not wrap round to 1.
  window.UpDownOnHour->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  window.UpDownOnHour->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(window.MaskEditOnHour->text(), "12") << "the spin button stops at its end";
}

// Over a real serial line: the power times go out through the pseudo-terminal.
TEST_F(HardwareWindowsTest, ThePowerTimesOverTheSerialLink) {
  TBoardSim& sim = NewSim();
  // The terminal must be open before its path is put into the link settings below.
  ASSERT_TRUE(sim.OpenPseudoTerminal());
  link_.settings.MultiComm = 0;
  link_.settings.ComKind = ckSerialPort;
  link_.settings.PortUse1 = sim.SerialPath();
  power_.StartTime.Hour = 6;
  TFormOnOffTime window(Context(), Sections());
  window.show();
  Click(window.BitBtnOk);
  ASSERT_EQ(Requests(sim, 0x46).size(), 1u);
  // Only the start is compared: no days off, then 06:00. The off time is left at its default and
  // is not checked here.
  EXPECT_TRUE(Requests(sim, 0x46)[0].startsWith("00 06 00"));
  EXPECT_EQ(LinesOf("", "LogMessage25").size(), 1u);
}

TEST_F(HardwareWindowsTest, TheTemperatureWindowRefusesDigitsAndLocksItsButtons) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  std::vector<bool> enabledDuring;
  // Declared before the handler, which captures it by reference to look at the buttons while a
  // request is being answered.
  TFormTempSetup window(Context(), Sections());
  sim.SetHandler(0x84, [&](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    for (QPushButton* b : {window.BtnTempSend, window.BtnTCSend, window.BtnTCRead, window.BtnATSend, window.BtnATRead})
      enabledDuring.push_back(b->isEnabled());
    return s.Ack(r);
  });
  window.show();
  EXPECT_FALSE(window.edits[2]->isVisible());

  // Two characters are one too many for this field; the stored value keeps its old 0.
  Type(window.edits[0], "12");
  Click(window.BtnTCSend);
  ExpectRefused(window.Label4->text());
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(temperature_.PValue1, "0");

  Type(window.edits[0], "1");
  Type(window.edits[1], "5");
  Click(window.BtnTCSend);
  // The digits travel as characters: 31 is 1 and 35 is 5.
  EXPECT_EQ(Requests(sim, 0x84), QStringList{"00 20 31 35"});
  EXPECT_EQ(temperature_.PValue1, "1");
  // Five entries, one per button, also show that the handler ran just once up to here.
  EXPECT_EQ(enabledDuring, std::vector<bool>(5, false));
  EXPECT_TRUE(window.BtnATRead->isEnabled());

  Type(window.edits[6], "x");
  Click(window.BtnATSend);
  ExpectRefused(window.Label11->text());
  // The bad text is still in its edit, yet the temperature is read: that button does not depend on
  // the field.
  Click(window.BtnTempSend);
  EXPECT_EQ(window.Label3->text(), "23.5  'C");
}

TEST_F(HardwareWindowsTest, TheBoardSizeWindowBoundsItsFieldsAndLoadsASignsSize) {
  TBoardSim& sim = NewSim();
  TSignRecord sign = Sign("A", "G", sim.TcpPort());
  SetFieldText(sign.BoardSize, "04012");
  UseSigns({sign});
  host_.boardSize.ModuleHeight = 1;
  host_.boardSize.ProgramType = 3;
  TFormSignSeting window(Context(), Sections());
  window.show();
  EXPECT_EQ(window.UpDownDivision->maximum(), 1);
  EXPECT_EQ(window.cbProgramType->currentIndex(), 1);
  EXPECT_TRUE(window.cbSectionSize->isEnabled());
  EXPECT_TRUE(window.CBDisplay->isVisible());

  const struct {
    QLineEdit* edit;
    const char* typed;
    const char* shown;
  } cases[] = {{window.Edit2, "99", "32"}, {window.Edit2, "0", "1"}, {window.Edit1, "x", "6"}, {window.Edit1, "12", "12"}};
  // The rows run in order on one window, so they leave 1 in Edit2 and 12 in Edit1 for the steps
  // below.
  for (const auto& c : cases) {
    Type(c.edit, c.typed);
    EXPECT_EQ(c.edit->text(), c.shown) << c.typed;
  }

  window.CBDisplay->setCurrentIndex(1);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
  // itself. The sign's 04012 then splits into height 04 and width 012, and Edit2 goes from 1 to 4.
  emit window.CBDisplay->activated(1);
  EXPECT_EQ(window.Edit2->text(), "4");
  EXPECT_EQ(window.Edit1->text(), "12");

  Click(window.cbProgram);
  Click(window.BtnSignSize);
  EXPECT_TRUE(sim.received.empty()) << "only the program is set";
  ASSERT_EQ(host_.applied.size(), 1u);
  EXPECT_EQ(host_.applied[0].ModuleHeight, 4);
  // The type 3 shown as entry 1 of the list comes back as 3, so the list index is not what gets
  // applied.
  EXPECT_EQ(host_.applied[0].ProgramType, 3);
  EXPECT_TRUE(window.BtnReset->isEnabled());
}

// A Korean operator reads the refusal of a field in Korean, in the box and in the log.
TEST_F(HardwareWindowsTest, AFieldRefusalSpeaksTheOperatorsLanguage) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // Chosen before the window is built, so its labels and the refusal are both in Korean.
  UseLanguage("korea");
  TFormOnOffTime window(Context(), Sections());
  window.show();
  Type(window.MaskEditOnMinute, "75");
  Click(window.BitBtnOk);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains(QString::fromUtf8("올바른 값(0 ~ 59)이 아닙니다")))
      << services_.boxes[0].message.toStdString();
  // Catches a message translated in the box but logged in English.
  EXPECT_EQ(EnglishProgramTextsLogged(services_), QStringList());
  EXPECT_TRUE(sim.received.empty());
}

TEST_F(HardwareWindowsTest, ScreenshotsOfTheHardwareWindows) {
  TBoardSim& sim = NewSim();
  // Two signs in one group give the windows something to list in the pictures.
  UseSigns({Sign("KELM01", "Group1", sim.TcpPort()), Sign("KELM02", "Group1", sim.TcpPort())});
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    {
      // Each window lives in its own block, so it is gone before the next one is built and
      // pictured. The language in the file name keeps the second pass from overwriting the first.
      TFormControl window(Context(), Sections());
      Shot(window, QString("brightness-%1").arg(language));
    }
    {
      TFormOnOffTime window(Context(), Sections());
      Shot(window, QString("power-times-%1").arg(language));
    }
    {
      TFormTempSetup window(Context(), Sections());
      Shot(window, QString("temperature-%1").arg(language));
    }
    {
      TFormSignSeting window(Context(), Sections());
      Shot(window, QString("board-size-%1").arg(language));
    }
  }
}

}  // namespace
