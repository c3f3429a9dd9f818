// The transfer file selection dialog, clicked as the operator clicks it: with the mouse on a
// row's check box and on its text.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "schedule/ScheduleTestSupport.h"
#include "support/TestServices.h"
#include "upload/ui/FormTransferOption.h"

namespace {

class FormTransferOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    items_ = {MakeItem(1, kindMovie, "first.frm"), MakeItem(2, kindGraphic, "p.bmp"), MakeItem(3, kindMovie, "second.frm"),
              MakeItem(4, kindMovie, "third.frm")};
    dialog_ = std::make_unique<TFormTransferOption>(services_, "Test.pla");
    dialog_->SetScheduleItems(items_.data(), int(items_.size()));
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }

  QListWidget* List() const { return dialog_->CheckListBoxFile; }

  // Where the style draws the row's check box.
  QPoint BoxOf(int row) const {
    QListWidgetItem* item = List()->item(row);
    QStyleOptionViewItem option;
    option.initFrom(List()->viewport());
    option.rect = List()->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    option.checkState = item->checkState();
    return List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List()).center();
  }
  // A point on the row's text, well right of its box.
  QPoint TextOf(int row) const {
    const QRect r = List()->visualItemRect(List()->item(row));
    return QPoint(r.left() + r.width() / 2, r.center().y());
  }
  void Click(const QPoint& at) { QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at); }

  TTestServices services_;
  std::vector<TScheduleItem> items_;
  std::unique_ptr<TFormTransferOption> dialog_;
};

TEST_F(FormTransferOptionTest, OneClickOnAMoviesBoxTicksItOnce) {
  ASSERT_EQ(dialog_->RowCount(), 3);
  Click(BoxOf(0));
  EXPECT_TRUE(dialog_->RowChecked(0));
  Click(BoxOf(0));
  EXPECT_FALSE(dialog_->RowChecked(0));
  Click(BoxOf(2));
  EXPECT_TRUE(dialog_->RowChecked(2));
  EXPECT_FALSE(dialog_->RowChecked(1));
}

TEST_F(FormTransferOptionTest, AClickOnTheTextTicksTheRowAsWell) {
  Click(TextOf(1));
  EXPECT_TRUE(dialog_->RowChecked(1));
  Click(TextOf(1));
  EXPECT_FALSE(dialog_->RowChecked(1));
  // A box click after a text click, and the other way round, each count once.
  Click(TextOf(0));
  Click(BoxOf(0));
  EXPECT_FALSE(dialog_->RowChecked(0));
  Click(BoxOf(2));
  Click(TextOf(2));
  EXPECT_FALSE(dialog_->RowChecked(2));
}

// Confirming sends the ticked movies and names every one left out in the log.
TEST_F(FormTransferOptionTest, MoviesLeftOutAreNamedWhenTheChoiceIsConfirmed) {
  Click(BoxOf(1));
  QTest::mouseClick(dialog_->BitBtnOk, Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), 6);
  EXPECT_EQ(items_[0].Valid, 0);
  EXPECT_EQ(items_[1].Valid, 1);  // the picture is not listed: left as it was
  EXPECT_EQ(items_[2].Valid, 1);
  EXPECT_EQ(items_[3].Valid, 0);
  EXPECT_TRUE(services_.Logged("first.frm : not ticked, the movie is not sent"));
  EXPECT_TRUE(services_.Logged("third.frm : not ticked, the movie is not sent"));
  EXPECT_FALSE(services_.Logged("second.frm"));
}

}  // namespace
