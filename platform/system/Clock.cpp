/*
 * Gives a millisecond tick counter and a sleep whose length tests can shrink through one shared
 * factor.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
double g_sleepScale = 1.0;
}

uint32_t TickCount()
{
    using namespace std::chrono;
    // The start is fixed at the first call, so the first TickCount returns 0. The uint32_t cast
    // wraps after about 49.7 days.
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Sleep(int milliseconds)
{
    // Example: with scale 0.1, 250 becomes 25. A result of zero or less skips sleeping entirely.
    int scaled = static_cast<int>(milliseconds * g_sleepScale);
    if (scaled > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(scaled));
}

void SetSleepScale(double scale) { g_sleepScale = scale < 0 ? 0 : scale; }

}  // namespace platform
