// The main window's target: its entries and choice, and the two signals the frame and the
// windows follow it by.
#include <gtest/gtest.h>

#include <functional>

#include "appcore/TargetSelection.h"

namespace {

class TargetSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&target_, &TTargetSelection::changed, [this] { ++changed_; });
    QObject::connect(&target_, &TTargetSelection::chosen, [this] { chosen_ << target_.Text(); });
    target_.SetEntries({"Hall", "Yard", "East", "West"}, 1);
    changed_ = 0;
  }
  TTargetSelection target_;
  int changed_ = 0;
  QStringList chosen_;  // the entry each time chosen was emitted
};

TEST_F(TargetSelectionTest, TheChoiceIsTheIndexAndItsText) {
  EXPECT_EQ(target_.Index(), 1);
  EXPECT_EQ(target_.Text(), "Yard");
  EXPECT_EQ(target_.Choice().index, 1);
  EXPECT_EQ(target_.Choice().text, "Yard");
  target_.Select(-1);
  EXPECT_EQ(target_.Text(), "");
  EXPECT_EQ(target_.Choice().index, -1);
}

// Each change: what it leaves chosen, and whether changed is emitted (once, or not when nothing
// is other). None of them is a choice the main window runs.
TEST_F(TargetSelectionTest, ChangedIsEmittedOnlyWhenSomethingIsOther) {
  struct TCase {
    const char* what;
    std::function<void(TTargetSelection&)> change;
    int index;
    QString text;
    int changes;
  };
  const TCase cases[] = {
      {"another entry", [](TTargetSelection& t) { t.Select(2); }, 2, "East", 1},
      {"the same entry", [](TTargetSelection& t) { t.Select(1); }, 1, "Yard", 0},
      {"past the end: none", [](TTargetSelection& t) { t.Select(4); }, -1, "", 1},
      {"below none: none", [](TTargetSelection& t) { t.Select(-5); }, -1, "", 1},
      {"new entries", [](TTargetSelection& t) { t.SetEntries({"Gate", "S1"}, 0); }, 0, "Gate", 1},
      {"new entries, index outside them", [](TTargetSelection& t) { t.SetEntries({"Gate"}, 3); }, -1, "", 1},
      {"the same entries and index", [](TTargetSelection& t) { t.SetEntries({"Hall", "Yard", "East", "West"}, 1); },
       1, "Yard", 0},
      {"the same entries, another index",
       [](TTargetSelection& t) { t.SetEntries({"Hall", "Yard", "East", "West"}, 3); }, 3, "West", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    target_.SetEntries({"Hall", "Yard", "East", "West"}, 1);
    changed_ = 0;
    c.change(target_);
    EXPECT_EQ(target_.Index(), c.index);
    EXPECT_EQ(target_.Text(), c.text);
    EXPECT_EQ(changed_, c.changes);
  }
  EXPECT_TRUE(chosen_.isEmpty());
}

// A window's Choose is taken as the operator's choice: chosen is emitted when the chosen text is
// another one, after the selection changed.
TEST_F(TargetSelectionTest, ChooseEmitsChosenWhenTheTextIsAnotherOne) {
  target_.Choose(2);
  EXPECT_EQ(chosen_, QStringList{"East"});
  EXPECT_EQ(changed_, 1);
  target_.Choose(2);  // the same entry: nothing to run again
  EXPECT_EQ(chosen_, QStringList{"East"});
  EXPECT_EQ(changed_, 1);
  target_.Choose(9);  // outside the entries: none chosen, which is another text
  EXPECT_EQ(target_.Index(), -1);
  EXPECT_EQ(chosen_, (QStringList{"East", ""}));
  // An entry of the same text at another place is no other choice.
  target_.SetEntries({"Hall", "Yard", "Hall"}, 0);
  chosen_.clear();
  target_.Choose(2);
  EXPECT_EQ(target_.Index(), 2);
  EXPECT_TRUE(chosen_.isEmpty());
}

}  // namespace
