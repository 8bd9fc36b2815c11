#pragma once
#include "platform/Clock.h"

namespace testsupport {

// Real time, but the program's own pauses (a board link's waits between bytes,
// the dialogs' display times) run four times faster, so a run over a real
// pseudo-terminal stays brisk. The simulated peers answer within a few
// milliseconds, so every wait of the protocol still holds.
class BriskClock : public platform::Clock {
public:
    uint32_t TickMs() override { return system_.TickMs(); }
    void SleepMs(uint32_t ms) override { system_.SleepMs((ms + 3) / 4); }

private:
    platform::SystemClock system_;
};

}  // namespace testsupport
