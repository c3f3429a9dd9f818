/*
 * Waits on the calling thread by running a local event loop, so events keep being handled
 * meanwhile. WaitUntil tests its condition, sleeps until its timer or the shared hub's signal ends
 * the loop, then tests again; PumpFor goes by time alone. An outer wait can return only after the
 * waits nested inside it have returned.
 */
#include "platform/EventWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace platform {
namespace {

// Emits wake() to every waiting loop.
class TWaiterHub : public QObject {
  Q_OBJECT
 signals:
  void wake();
};

TWaiterHub& Hub() {
  static TWaiterHub hub;
  return hub;
}

int& WaitDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

TWaitResult WaitUntil(const std::function<bool()>& done, int timeoutMs, const bool* cancel) {
  auto state = [&]() -> int {
    // Cancel is tested first, so it wins even when the condition holds too.
    if (cancel && *cancel) return 2;
    if (done && done()) return 1;
    return 0;
  };
  int s = state();
  if (s == 1) return TWaitResult::Done;
  if (s == 2) return TWaitResult::Cancelled;
  // A zero timeout is one test, with no events handled.
  if (timeoutMs == 0) return TWaitResult::Timeout;

  QEventLoop loop;
  // A coarse timer may fire up to 5 % early; a reply wait must last its whole time.
  const QDeadlineTimer deadline =
      timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] { loop.quit(); });
  QObject::connect(&Hub(), &TWaiterHub::wake, &loop, [&] {
    // A wake that changes nothing for this wait leaves its loop running.
    if (state() != 0) loop.quit();
  });

  ++WaitDepth();
  while (true) {
    s = state();
    // The condition is tested before the deadline, so one met just as time runs out still gives
    // Done.
    if (s != 0 || deadline.hasExpired()) break;
    // Whatever woke the loop, the timer covers exactly the time that is left.
    if (!deadline.isForever()) timer.start(std::max<qint64>(1, deadline.remainingTime()));
    loop.exec(QEventLoop::AllEvents);
  }
  --WaitDepth();
  if (s == 1) return TWaitResult::Done;
  if (s == 2) return TWaitResult::Cancelled;
  return TWaitResult::Timeout;
}

void PumpFor(int ms) {
  QEventLoop loop;
  const QDeadlineTimer deadline(ms < 0 ? 0 : ms, Qt::PreciseTimer);
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The loop runs at least once, so even 0 ms handles pending events.
  do {
    timer.start(std::max<qint64>(0, deadline.remainingTime()));
    loop.exec(QEventLoop::AllEvents);
  } while (!deadline.hasExpired());
}

void NotifyWaiters() { emit Hub().wake(); }

int ActiveWaits() { return WaitDepth(); }

}  // namespace platform

#include "EventWait.moc"
