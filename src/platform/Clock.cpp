/*
 * Counts milliseconds from the first call, which starts the timer and returns about 0.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {
uint32_t TickCount() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(timer.elapsed());
}
}  // namespace platform
