/*
 * Holds the process-wide clock: CurrentClock gives the installed clock, else a function-local
 * SystemClock over the steady clock, and SetCurrentClock swaps the pointer and returns the old
 * one.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
Clock* g_clock = nullptr;
}

uint32_t SystemClock::TickMs()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps only the low 32 bits of the millisecond count, so the tick wraps.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SystemClock::SleepMs(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock()
{
    static SystemClock system;
    return g_clock != nullptr ? *g_clock : system;
}

Clock* SetCurrentClock(Clock* clock)
{
    Clock* previous = g_clock;
    g_clock = clock;
    return previous;
}

}  // namespace platform
