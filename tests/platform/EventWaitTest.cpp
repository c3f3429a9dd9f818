#include <gtest/gtest.h>

#include <QTimer>

#include "platform/EventWait.h"

using namespace platform;

TEST(EventWaitTest, WakesWhenTheConditionIsNotified) {
  bool flag = false;
  QTimer::singleShot(10, [&] {
    flag = true;
    NotifyWaiters();
  });
  EXPECT_EQ(WaitUntil([&] { return flag; }, 5000), TWaitResult::Done);
}

TEST(EventWaitTest, TimesOutAndCancels) {
  EXPECT_EQ(WaitUntil([] { return false; }, 20), TWaitResult::Timeout);
  bool cancel = false;
  QTimer::singleShot(10, [&] {
    cancel = true;
    NotifyWaiters();
  });
  EXPECT_EQ(WaitUntil([] { return false; }, 5000, &cancel), TWaitResult::Cancelled);
}

TEST(EventWaitTest, NestedWaitsEachReturn) {
  bool outer = false, inner = false;
  QTimer::singleShot(5, [&] {
    QTimer::singleShot(5, [&] {
      inner = true;
      outer = true;
      NotifyWaiters();
    });
    EXPECT_EQ(WaitUntil([&] { return inner; }, 5000), TWaitResult::Done);
  });
  EXPECT_EQ(WaitUntil([&] { return outer; }, 5000), TWaitResult::Done);
  EXPECT_EQ(ActiveWaits(), 0);
}
