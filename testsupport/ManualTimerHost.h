#pragma once
#include "platform/TimerHost.h"
#include "testsupport/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace testsupport {

// A timer host driven by virtual time: Advance moves the clock forward and
// fires every enabled timer whose period has run out, in order of due time
// (creation order among equals). Timers may be created, re-programmed or
// destroyed from inside a tick. Installs itself and the clock as current for
// its lifetime.
class ManualTimerHost : public platform::TimerHost {
public:
    explicit ManualTimerHost(VirtualClock& clock);
    ~ManualTimerHost() override;

    std::unique_ptr<platform::Timer> CreateTimer(std::function<void()> onTick) override;

    // Moves virtual time forward by ms, firing timers on the way.
    void Advance(uint32_t ms);
    // Advances in steps until done() is true or limitMs have passed; returns done().
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs);
    int LiveTimers() const { return static_cast<int>(state_->timers.size()); }
    // Timers that are running: an idle program has none.
    int EnabledTimers() const;
    VirtualClock& Clock() { return clock_; }

    struct Entry {
        std::function<void()> onTick;
        int period = 1000;
        bool enabled = false;
        uint32_t due = 0;  // virtual time of the next tick, valid when enabled
    };

    // Shared with the timers, so a timer that outlives the host stays harmless.
    struct State {
        VirtualClock* clock;
        std::map<uint64_t, Entry> timers;
        Entry* Find(uint64_t id)
        {
            auto it = timers.find(id);
            return it == timers.end() ? nullptr : &it->second;
        }
    };

private:
    // The next due time not later than limit, or nothing.
    bool NextDue(uint32_t limit, uint32_t& due, uint64_t& id) const;

    VirtualClock& clock_;
    std::shared_ptr<State> state_;
    uint64_t nextId_ = 1;
    platform::TimerHost* previousHost_;
    platform::Clock* previousClock_;
};

}  // namespace testsupport
