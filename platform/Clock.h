#pragma once
#include <cstdint>

namespace platform {

// The millisecond tick counter and sleep. Tick arithmetic is unsigned 32-bit
// and wraps like the counter it stands in for. Logic asks CurrentClock(); tests
// install a virtual clock so that timeouts pass instantly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t TickMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

class SystemClock : public Clock {
public:
    uint32_t TickMs() override;
    void SleepMs(uint32_t ms) override;
};

Clock& CurrentClock();
// Installs a clock (not owned) and returns the previous one; null restores the system clock.
Clock* SetCurrentClock(Clock* clock);

// Installs a clock for the lifetime of this object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(SetCurrentClock(&clock)) {}
    ~ScopedClock() { SetCurrentClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace platform
