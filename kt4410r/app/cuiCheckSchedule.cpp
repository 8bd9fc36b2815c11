/*
 * Restarts the check delay on every edit, and reports it due to the frame's tick only once.
 */
#include "app/cuiCheckSchedule.h"

void cuiCheckSchedule::ScheduleCheck()
{
    if (!timer_) {
        timer_.emplace();
    }
    timer_->Start(kCheckDelayMs);
    if (wakeTick_) {
        wakeTick_();
    }
}

bool cuiCheckSchedule::TakeDue()
{
    if (!timer_ || timer_->Remaining() != 0) {
        return false;
    }
    timer_.reset();
    return true;
}
