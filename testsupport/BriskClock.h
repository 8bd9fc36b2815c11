#pragma once
#include "testsupport/LineClock.h"

namespace testsupport {

// The line's clock for a board link over a pseudo-terminal, with the pauses
// that wait for nothing cut to a quarter: the pause before each character
// sent (8 ms) and the time a link dialog stays on screen (a second and more).
// A pause of 100 ms up to a second is the time the board gets to answer (the
// probe, the access code, the write command) and runs whole.
class BriskClock : public LineClock {
public:
    static constexpr uint32_t kAnswerWaitFromMs = 100;
    static constexpr uint32_t kAnswerWaitBelowMs = 1000;

    using LineClock::LineClock;

    void SleepMs(uint32_t ms) override { LineClock::SleepMs(IsAnswerWait(ms) ? ms : (ms + 3) / 4); }

    static constexpr bool IsAnswerWait(uint32_t ms) { return ms >= kAnswerWaitFromMs && ms < kAnswerWaitBelowMs; }
};

}  // namespace testsupport
