#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <string>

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

// A wait that ends by its deadline lasts at least its whole time (a coarse timer may fire up to
// 5 % early: a 1500 ms reply wait returned after 1427 ms). Short waits are repeated, so that
// some start at every phase of the timer's rounding. Only the lower bound is checked.
TEST(EventWaitTest, AWaitLastsAtLeastItsTime) {
  struct TCase {
    const char* what;
    int ms;
    int times;
    bool pump;
  } const cases[] = {{"reply wait", 1500, 1, false}, {"reply wait", 100, 16, false}, {"pause", 100, 4, true}};
  for (const TCase& c : cases) {
    for (int i = 0; i < c.times; ++i) {
      SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(c.ms) + " ms, number " + std::to_string(i + 1));
      QElapsedTimer clock;
      clock.start();
      if (c.pump)
        PumpFor(c.ms);
      else
        EXPECT_EQ(WaitUntil([] { return false; }, c.ms), TWaitResult::Timeout);
      EXPECT_GE(clock.elapsed(), c.ms);
    }
  }
}

// Wake-ups that do not end the wait do not shorten it either.
TEST(EventWaitTest, WakeUpsDoNotShortenTheWait) {
  QTimer notifier;
  notifier.setInterval(20);
  QObject::connect(&notifier, &QTimer::timeout, [] { NotifyWaiters(); });
  notifier.start();
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(WaitUntil([] { return false; }, 300), TWaitResult::Timeout);
  EXPECT_GE(clock.elapsed(), 300);
}
