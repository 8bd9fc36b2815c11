#pragma once
#include "core/cmcTick.h"

#include <functional>
#include <optional>

// When the data check runs: a quarter second after the last edit, so that a
// burst of typing costs one check. The frame's tick asks TakeDue() and then
// runs the check.
class cuiCheckSchedule {
public:
    static constexpr int kCheckDelayMs = 250;

    // wakeTick wakes the frame's tick, which runs only while it has work.
    explicit cuiCheckSchedule(std::function<void()> wakeTick) : wakeTick_(std::move(wakeTick)) {}

    // (Re)starts the delay; the dispatcher calls it after every edit.
    void ScheduleCheck();
    bool CheckPending() const { return timer_.has_value(); }
    // True once, when the delay has run out; the check is then no longer pending.
    bool TakeDue();

private:
    std::function<void()> wakeTick_;
    std::optional<cmcTick> timer_;
};
