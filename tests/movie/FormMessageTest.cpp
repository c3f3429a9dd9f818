/*
 * Checks a message box through its width rule, its layout after Prepare and the result of a modal
 * Run. The layout test reads the child widgets directly. The last test queues its click first,
 * because Run blocks until a button is pressed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "movie/FormMessage.h"

using namespace movie;

TEST(FormMessageTest, WidthFollowsTheCharactersWithinLimits) {
  // At 20 pixels a character, 31 would give 620 and is capped at 600; zero and negative counts get
  // the minimum of 300.
  const std::pair<int, int> cases[] = {{15, 300}, {20, 400}, {31, 600}, {0, 300}, {-4, 300}};
  for (auto [chars, width] : cases) EXPECT_EQ(TFormMessage::WidthForChars(chars), width) << chars << " characters";
}

TEST(FormMessageTest, LaysOutTheButtonsAndTheLabel) {
  TFormMessage box(nullptr);
  TMessageBoxArgs args;
  args.message = "\r\nWill you save?\r\n";
  args.firstCaption = "Yes";
  args.secondCaption = "No";
  args.buttonCount = 2;
  args.widthChars = 20;
  args.extraLines = 5;
  box.Prepare("Message Window", args);
  EXPECT_EQ(box.windowTitle(), "Message Window");
  EXPECT_EQ(box.laMessage->geometry(), QRect(0, 18, 400, 18 + 5 * 13));
  // Two buttons at a pitch of 92 take 184, so they start at 108 and 200.
  EXPECT_EQ(box.btnYes->geometry(), QRect((400 - 2 * 92) / 2, 18 + 83 + 12, 82, 29));
  EXPECT_EQ(box.btnNo->x(), box.btnYes->x() + 92);
  EXPECT_FALSE(box.btnNo->isHidden());
  EXPECT_TRUE(box.btnCancel->isHidden());
  EXPECT_EQ(box.btnYes->text(), "Yes");
}

TEST(FormMessageTest, ReturnsTheButtonPressed) {
  const std::pair<int, int> cases[] = {{0, mrYes}, {1, mrNo}, {2, mrCancel}};
  for (auto [button, result] : cases) {
    TMessageBoxArgs args;
    args.buttonCount = 3;
    QTimer::singleShot(0, [button] {
      // The test holds no pointer to the box Run shows, so the callback looks it up as the active
      // modal widget.
      auto* box = qobject_cast<TFormMessage*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QPushButton* buttons[] = {box->btnYes, box->btnNo, box->btnCancel};
      buttons[button]->click();
    });
    EXPECT_EQ(TFormMessage::Run(nullptr, "Message Window", args), result);
  }
}
