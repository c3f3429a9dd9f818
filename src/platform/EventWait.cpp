#include "platform/EventWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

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
    if (cancel && *cancel) return 2;
    if (done && done()) return 1;
    return 0;
  };
  int s = state();
  if (s == 1) return TWaitResult::Done;
  if (s == 2) return TWaitResult::Cancelled;
  if (timeoutMs == 0) return TWaitResult::Timeout;

  QEventLoop loop;
  QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  QObject::connect(&Hub(), &TWaiterHub::wake, &loop, [&] {
    if (state() != 0) loop.quit();
  });
  if (timeoutMs > 0) timer.start(timeoutMs);

  ++WaitDepth();
  while (true) {
    s = state();
    if (s != 0 || timedOut || deadline.hasExpired()) break;
    loop.exec(QEventLoop::AllEvents);
  }
  --WaitDepth();
  if (s == 1) return TWaitResult::Done;
  if (s == 2) return TWaitResult::Cancelled;
  return TWaitResult::Timeout;
}

void PumpFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms < 0 ? 0 : ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::AllEvents);
}

void NotifyWaiters() { emit Hub().wake(); }

int ActiveWaits() { return WaitDepth(); }

}  // namespace platform

#include "EventWait.moc"
