#pragma once
// Waiting without blocking the one thread: a local event loop that keeps the windows, timers and
// sockets running and returns as soon as the awaited condition holds, the deadline passes or the
// cancel flag is set. Whoever changes what a wait tests calls NotifyWaiters(), which wakes every
// waiting loop to test its condition again; there is no polling tick.
#include <functional>

namespace platform {

enum class TWaitResult { Done, Timeout, Cancelled };

// done: the condition; timeoutMs < 0 waits without deadline; cancel (optional) is tested with done.
TWaitResult WaitUntil(const std::function<bool()>& done, int timeoutMs, const bool* cancel = nullptr);

// Runs the event loop for ms milliseconds (the original's timed pauses that keep messages flowing).
void PumpFor(int ms);

// Wakes every running WaitUntil to test its condition again.
void NotifyWaiters();

// How many WaitUntil loops are running (nested waits count each).
int ActiveWaits();

}  // namespace platform
