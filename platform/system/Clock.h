#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, like the multimedia timer.
uint32_t TickCount();

// Blocks the calling (user-interface) thread. Tests shorten every wait by a factor.
void Sleep(int milliseconds);
void SetSleepScale(double scale);

}  // namespace platform
