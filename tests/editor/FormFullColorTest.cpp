// The colour dialog of 256-colour boards: basic colours and their steps, the step entry, the
// custom swatches.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "editor/FormFullColor.h"

using namespace render;

namespace {

// Held as text, not numbers, so that a case can type a letter such as "x" and compare it with what
// the entry shows after correction.
struct TSteps {
  QString r, g, b;
};
TSteps StepsOf(const TFormFullColor& f) { return {f.eCColorR->text(), f.eCColorG->text(), f.eCColorB->text()}; }

// setText sends no key events, so the key-up handler is called by hand. The red entry's handler is
// enough for all three: a blue 5 typed this way comes back as 3.
void TypeSteps(TFormFullColor& f, const QString& r, const QString& g, const QString& b) {
  f.eCColorR->setText(r);
  f.eCColorG->setText(g);
  f.eCColorB->setText(b);
  f.eCColorRKeyUp();
}

}  // namespace

// The blue set beforehand is not taken as the starting choice; OK overwrites it.
TEST(FormFullColor, OkBeforeAnyChoiceGivesWhite) {
  TFormFullColor f;
  f.SelectedColor = Qt::blue;
  f.BOkClick();
  EXPECT_EQ(f.SelectedColor, QColor(Qt::white));
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

// The click makes a choice first, so Cancel has something to drop.
TEST(FormFullColor, CancelLeavesTheSelectedColour) {
  TFormFullColor f;
  f.SelectedColor = Qt::blue;
  QTest::mouseClick(f.sbBColor[1], Qt::LeftButton);
  f.BCancelClick();
  EXPECT_EQ(f.SelectedColor, QColor(Qt::blue));
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST(FormFullColor, BasicButtonsShowTheirSteps) {
  struct TCase {
    int button;
    QColor colour;
    TSteps steps;
  };
  // A red or green step n above 0 stands for 32n + 31 (4 gives 159, 1 gives 63). Button 23 lies
  // off that scale: its 126 stays exact in the colour, although typing steps 3 and 1 would give
  // 127.
  const TCase cases[] = {
      {2, QColor(159, 63, 0), {"4", "1", "0"}},
      {23, QColor(126, 0, 126), {"3", "0", "1"}},
      {48, QColor(255, 255, 255), {"7", "7", "3"}},
      {1, QColor(0, 0, 0), {"0", "0", "0"}},
  };
  for (const auto& c : cases) {
    TFormFullColor f;
    // The cases count buttons from 1 and the array from 0, so button 23 is sbBColor[22].
    QTest::mouseClick(f.sbBColor[c.button - 1], Qt::LeftButton);
    EXPECT_EQ(f.CurrentColor(), c.colour) << c.button;
    const TSteps s = StepsOf(f);
    EXPECT_EQ(s.r, c.steps.r) << c.button;
    EXPECT_EQ(s.g, c.steps.g) << c.button;
    EXPECT_EQ(s.b, c.steps.b) << c.button;
  }
  EXPECT_EQ(BasicColors().size(), 48u);
}

TEST(FormFullColor, StepsAreReadAndCorrected) {
  struct TCase {
    TSteps typed;
    QColor colour;
    TSteps shown;
  };
  // Red and green run from 0 to 7 and blue from 0 to 3, so 9 becomes 7 and blue 5 becomes 3. Blue
  // steps above 0 stand for 64n + 63.
  const TCase cases[] = {
      {{"9", "0", "0"}, QColor(255, 0, 0), {"7", "0", "0"}},
      {{"x", "1", "1"}, QColor(0, 63, 127), {"0", "1", "1"}},  // a letter counts as 0; blue 1 is 127
      {{"7", "7", "3"}, QColor(255, 255, 255), {"7", "7", "3"}},
      {{"0", "0", "0"}, QColor(0, 0, 0), {"0", "0", "0"}},
      {{"6", "2", "5"}, QColor(223, 95, 255), {"6", "2", "3"}},
  };
  for (const auto& c : cases) {
    TFormFullColor f;
    TypeSteps(f, c.typed.r, c.typed.g, c.typed.b);
    EXPECT_EQ(f.CurrentColor(), c.colour) << c.typed.r.toStdString() << c.typed.g.toStdString() << c.typed.b.toStdString();
    const TSteps s = StepsOf(f);
    EXPECT_EQ(s.r, c.shown.r);
    EXPECT_EQ(s.g, c.shown.g);
    EXPECT_EQ(s.b, c.shown.b);
  }
}

TEST(FormFullColor, CustomPanelTogglesWithItsButton) {
  TFormFullColor f;
  // The dialog is not shown here, so isVisible would be false for every child; isHidden tells
  // whether the panel itself was hidden.
  EXPECT_TRUE(f.BAddColor->isHidden());
  QTest::mouseClick(f.BCColor, Qt::LeftButton);
  EXPECT_TRUE(f.CustomPanelShown);
  EXPECT_FALSE(f.BAddColor->isHidden());
  EXPECT_EQ(f.BCColor->text(), "Define Custom Colors <<");
  QTest::mouseClick(f.BCColor, Qt::LeftButton);
  EXPECT_TRUE(f.BAddColor->isHidden());
  EXPECT_TRUE(f.pnImageColor->isHidden());
}

TEST(FormFullColor, CustomSwatchesKeepAddedColours) {
  TFormFullColor f;
  // A button never given a colour yields white.
  QTest::mouseClick(f.sbCColor[3], Qt::LeftButton);
  EXPECT_EQ(f.CurrentColor(), QColor(Qt::white));
  TypeSteps(f, "2", "3", "1");
  f.BAddColorClick();
  // Slot 0 is the shared white, so the first added colour takes slot 1.
  EXPECT_EQ(f.CustomSwatchOf(3), 1);
  QTest::mouseClick(f.sbBColor[0], Qt::LeftButton);  // another button of the group
  QTest::mouseClick(f.sbCColor[3], Qt::LeftButton);
  // This can come from the swatch alone, as another button was chosen in between: steps 2, 3, 1
  // give 95, 127, 127.
  EXPECT_EQ(f.CurrentColor(), QColor(95, 127, 127));
  EXPECT_FALSE(f.sbBColor[0]->isChecked());
}

TEST(FormFullColor, SixteenthAdditionHasNoSlotAndOverrunsNothing) {
  TFormFullColor f;
  // Fifteen additions fill slots 1 to 15 beside the white slot 0. The remainder keeps the red step
  // within 0 to 7.
  for (int i = 0; i < 15; ++i) {
    QTest::mouseClick(f.sbCColor[i], Qt::LeftButton);
    TypeSteps(f, QString::number(i % 8), "0", "1");
    f.BAddColorClick();
  }
  EXPECT_EQ(f.SwatchCount(), 16);
  // Every swatch is taken: the sixteenth button (the shared white one) keeps white ...
  QTest::mouseClick(f.sbCColor[15], Qt::LeftButton);
  TypeSteps(f, "7", "7", "0");
  f.BAddColorClick();
  // Slot 0 means the button still has no swatch of its own, so the addition had to leave the
  // shared white alone.
  EXPECT_EQ(f.CustomSwatchOf(15), 0);
  EXPECT_EQ(f.CustomColors[0], QColor(Qt::white));
  // ... and a button with a swatch of its own takes the colour in place.
  QTest::mouseClick(f.sbCColor[2], Qt::LeftButton);
  TypeSteps(f, "7", "7", "0");
  f.BAddColorClick();
  // Button 2 was the third to get a colour in the loop, hence slot 3.
  EXPECT_EQ(f.CustomSwatchOf(2), 3);
  EXPECT_EQ(f.CustomColors[3], QColor(255, 255, 0));
  EXPECT_EQ(f.SwatchCount(), 16);
}
