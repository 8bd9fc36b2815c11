#pragma once
#include "platform/Clock.h"

namespace testsupport {

// A tick counter that moves only when told. SleepMs advances it, as a blocked
// thread would see the time pass.
class VirtualClock : public platform::Clock {
public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t TickMs() override { return now_; }
    void SleepMs(uint32_t ms) override { now_ += ms; }
    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};

}  // namespace testsupport
