#pragma once
#include "platform/Clock.h"

namespace testsupport {

// Real time for a board link over a pseudo-terminal, with the pauses that wait
// for nothing cut to a quarter: the pause before each character sent (8 ms)
// and the time a link dialog stays on screen (a second and more). A pause of
// 100 ms up to a second is the time the board gets to answer (the probe, the
// access code, the write command) and stays whole: the simulated board shares
// the machine with whatever else runs, and on a busy machine its answer can
// come tens of milliseconds late, which a quarter of the wait did not allow.
class BriskClock : public platform::Clock {
public:
    static constexpr uint32_t kAnswerWaitFromMs = 100;
    static constexpr uint32_t kAnswerWaitBelowMs = 1000;

    uint32_t TickMs() override { return system_.TickMs(); }
    void SleepMs(uint32_t ms) override { system_.SleepMs(Brisk(ms)); }

    static constexpr uint32_t Brisk(uint32_t ms)
    {
        return ms >= kAnswerWaitFromMs && ms < kAnswerWaitBelowMs ? ms : (ms + 3) / 4;
    }

private:
    platform::SystemClock system_;
};

}  // namespace testsupport
