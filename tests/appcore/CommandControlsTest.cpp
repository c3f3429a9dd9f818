#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "appcore/CommandTable.h"
#include "appcore/ui/CommandControls.h"

namespace {

// A window with a button and a menu item bound to rows of their names; clicks are real mouse
// clicks at the controls' places.
class CommandControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(240, 120);
    button_ = new QPushButton("Open", &window_);
    button_->setObjectName("sbOpen");
    button_->setGeometry(10, 10, 80, 26);
    menu_ = new QMenu(&window_);
    item_ = menu_->addAction("Open");
    item_->setObjectName("mmOpen");
    controls_.Bind(button_);
    controls_.Bind(item_);
    table_.Install(std::vector<TCommandRow>{{"sbOpen", "BtnOpen", [this] { ran_ << "sbOpen"; }, [this] { return allowed_; }},
                                            {"mmOpen", "BtnOpen", [this] { ran_ << "mmOpen"; }, [this] { return allowed_; }}});
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  void ClickButton() { QTest::mouseClick(button_, Qt::LeftButton, {}, button_->rect().center()); }

  // Opens the menu under the button and clicks the item where it is drawn.
  void ClickItem() {
    menu_->popup(window_.mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu_));
    const QPoint at = menu_->actionGeometry(item_).center();
    QTest::mouseMove(menu_, at);
    QTest::mouseClick(menu_, Qt::LeftButton, {}, at);
    menu_->hide();
  }

  bool allowed_ = true;
  QStringList ran_;
  TCommandTable table_;
  TCommandControls controls_{table_};
  QWidget window_;  // goes first, with its controls
  QPushButton* button_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* item_ = nullptr;
};

TEST_F(CommandControlsTest, AClickOnABoundControlRunsItsRow) {
  EXPECT_TRUE(button_->isEnabled());
  EXPECT_TRUE(item_->isEnabled());
  ClickButton();
  ClickItem();
  EXPECT_EQ(ran_, (QStringList{"sbOpen", "mmOpen"}));
}

TEST_F(CommandControlsTest, ARowThatMayNotRunIsSeenOffAndAClickRunsNothing) {
  allowed_ = false;
  table_.Refresh();
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_FALSE(item_->isEnabled());
  ClickButton();
  ClickItem();
  EXPECT_TRUE(ran_.isEmpty());

  allowed_ = true;
  table_.Refresh();
  EXPECT_TRUE(button_->isEnabled());
  EXPECT_TRUE(item_->isEnabled());
  ClickButton();
  EXPECT_EQ(ran_, QStringList{"sbOpen"});
}

TEST_F(CommandControlsTest, ASwitchShowsOnTheControlsOfItsRowOnly) {
  table_.SetEnabled("sbOpen", false);
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_TRUE(item_->isEnabled());
  ClickButton();
  ClickItem();
  EXPECT_EQ(ran_, QStringList{"mmOpen"});
  table_.SetEnabled("sbOpen", true);
  EXPECT_TRUE(button_->isEnabled());
  ClickButton();
  EXPECT_EQ(ran_, (QStringList{"mmOpen", "sbOpen"}));
}

// A control bound after its row was switched off shows the switch at once.
TEST_F(CommandControlsTest, AControlBoundLaterShowsTheStateOfItsRow) {
  table_.SetEnabled("sbSave", false);
  auto* save = new QPushButton("Save", &window_);
  save->setObjectName("sbSave");
  controls_.Bind(save);
  EXPECT_FALSE(save->isEnabled());
}

}  // namespace
