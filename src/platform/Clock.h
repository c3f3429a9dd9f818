#pragma once
// The millisecond clock of the original timing code (it counted milliseconds since the system start).
#include <cstdint>

namespace platform {
// Milliseconds from a fixed start, monotonic; wraps at 2^32 as the original counter did.
uint32_t TickCount();
}  // namespace platform
