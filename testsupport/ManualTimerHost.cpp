/*
 * Runs timers on a VirtualClock instead of real time. Each ManualTimer is a handle holding its id
 * and a weak pointer to the host's shared State. The entries, with period, due time and callback,
 * live in State's map, so a handle that outlives the host does nothing. Advance repeatedly asks
 * NextDue for the earliest enabled entry inside the remaining span, sets the clock to it,
 * reschedules it and runs its callback.
 */
#include "testsupport/ManualTimerHost.h"

namespace testsupport {

namespace {

class ManualTimer : public platform::Timer {
public:
    ManualTimer(std::weak_ptr<ManualTimerHost::State> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    ~ManualTimer() override
    {
        if (auto s = state_.lock()) {
            // Erasing the entry is what lets a tick destroy its own timer, since Advance has
            // already copied the callback.
            s->timers.erase(id_);
        }
    }
    void SetPeriod(int ms) override
    {
        auto s = state_.lock();
        if (auto* e = s ? s->Find(id_) : nullptr) {
            // Periods below 1 ms become 1, so repeating ticks always move time forward. The next
            // tick is counted from now, whether or not the timer is enabled.
            e->period = ms < 1 ? 1 : ms;
            e->due = s->clock->TickMs() + static_cast<uint32_t>(e->period);
        }
    }
    void SetEnabled(bool enabled) override
    {
        auto s = state_.lock();
        if (auto* e = s ? s->Find(id_) : nullptr) {
            // Only a switch from off to on restarts the period; enabling a timer that is already
            // running keeps its due time.
            if (enabled && !e->enabled) {
                e->due = s->clock->TickMs() + static_cast<uint32_t>(e->period);
            }
            e->enabled = enabled;
        }
    }
    bool Enabled() const override
    {
        auto s = state_.lock();
        auto* e = s ? s->Find(id_) : nullptr;
        return e != nullptr && e->enabled;
    }

private:
    std::weak_ptr<ManualTimerHost::State> state_;
    uint64_t id_;
};

}  // namespace

// The destructor restores the previous host and clock, so hosts must be destroyed in reverse order
// of creation.
ManualTimerHost::ManualTimerHost(VirtualClock& clock)
    : clock_(clock),
      state_(std::make_shared<State>(State{&clock, {}})),
      previousHost_(platform::SetCurrentTimerHost(this)), previousClock_(platform::SetCurrentClock(&clock))
{
}

ManualTimerHost::~ManualTimerHost()
{
    platform::SetCurrentTimerHost(previousHost_);
    platform::SetCurrentClock(previousClock_);
}

std::unique_ptr<platform::Timer> ManualTimerHost::CreateTimer(std::function<void()> onTick)
{
    // Ids start at 1 and are never reused, so map order is creation order. A new entry starts
    // disabled, with the Entry default period.
    const uint64_t id = nextId_++;
    state_->timers[id].onTick = std::move(onTick);
    return std::make_unique<ManualTimer>(state_, id);
}

bool ManualTimerHost::NextDue(uint32_t limit, uint32_t& due, uint64_t& id) const
{
    // Due times are compared as offsets from now so that the 32-bit counter may wrap.
    const uint32_t now = clock_.TickMs();
    bool found = false;
    uint32_t best = 0;
    for (const auto& [key, entry] : state_->timers) {
        if (!entry.enabled) {
            continue;
        }
        uint32_t offset = entry.due - now;
        // An offset above 2^31 means the due time is behind now: with now 10 and due 5 the offset
        // wraps to 0xFFFFFFFB and counts as 0.
        if (offset > 0x7FFFFFFFu) {
            offset = 0;  // overdue
        }
        // Strict less-than keeps the first entry in map order among equal offsets, which gives
        // creation order.
        if (offset <= limit && (!found || offset < best)) {
            found = true;
            best = offset;
            id = key;
        }
    }
    due = now + best;
    return found;
}

void ManualTimerHost::Advance(uint32_t ms)
{
    const uint32_t target = clock_.TickMs() + ms;
    while (true) {
        // Measured again each round because a callback may have moved the clock itself.
        const uint32_t remaining = target - clock_.TickMs();
        if (remaining > 0x7FFFFFFFu) {
            return;  // a sleep inside a tick carried time past the target
        }
        uint32_t due = 0;
        uint64_t id = 0;
        if (!NextDue(remaining, due, id)) {
            clock_.Set(target);
            return;
        }
        clock_.Set(due);
        Entry* e = state_->Find(id);
        // Rescheduled before the callback runs, so a callback that calls SetPeriod or SetEnabled
        // has the last word.
        e->due = due + static_cast<uint32_t>(e->period);
        auto tick = e->onTick;  // the timer may be destroyed by its own tick
        if (tick) {
            tick();
        }
    }
}

bool ManualTimerHost::RunUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    uint32_t spent = 0;
    while (!done() && spent < limitMs) {
        // Steps of one millisecond, so done() is checked at every virtual millisecond and limitMs
        // counts virtual time.
        Advance(1);
        ++spent;
    }
    return done();
}

int ManualTimerHost::EnabledTimers() const
{
    int n = 0;
    for (const auto& [id, entry] : state_->timers) {
        n += entry.enabled ? 1 : 0;
    }
    return n;
}

}  // namespace testsupport
