/*
 * Countdown from a stored start tick; counter() stops it once time runs out.
 */
#include "link/clsCmcTick.h"

#include "platform/Clock.h"

namespace kt4411r {

void clsCmcTick::SetCounter(int32_t ms)
{
    start_ = platform::CurrentClock().TickMs();
    duration_ = ms;
    running_ = true;
}

int32_t clsCmcTick::counter()
{
    if (!running_) return 0;
    // Unsigned subtraction stays right across tick wraparound; results of 2^31 or more count as
    // expired.
    const uint32_t elapsed = platform::CurrentClock().TickMs() - start_;
    if (elapsed >= 0x80000000u || duration_ <= 0 || elapsed >= static_cast<uint32_t>(duration_)) {
        running_ = false;
        return 0;
    }
    return duration_ - static_cast<int32_t>(elapsed);
}

}  // namespace kt4411r
