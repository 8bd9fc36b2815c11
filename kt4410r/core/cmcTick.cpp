/*
 * Runs a one-shot millisecond timeout off the platform clock: Start records the current tick and
 * the duration, and Remaining counts down and clears the running flag once time is up.
 */
#include "core/cmcTick.h"

#include "platform/Clock.h"

void cmcTick::Reset()
{
    duration_ = 0;
    start_ = 0;
    running_ = false;
}

void cmcTick::Start(uint32_t ms)
{
    duration_ = ms;
    start_ = platform::CurrentClock().TickMs();
    running_ = true;
}

uint32_t cmcTick::Remaining()
{
    if (!running_) {
        return 0;
    }
    const uint32_t elapsed = platform::CurrentClock().TickMs() - start_;
    if (elapsed < duration_) {
        return duration_ - elapsed;
    }
    running_ = false;
    return 0;
}
