#pragma once
#include "platform/Clock.h"
#include "testsupport/PtyHarness.h"

namespace testsupport {

// The program's clock read from a pseudo-terminal's line: real time while the
// pump keeps up, and on a busy machine the same time the simulated peer runs
// on. A timeout of the program then ends only when the peer, in its own time,
// has had that long to answer, so a late pump does not show as a silent
// radio. The pump must run while the program sleeps.
class LineClock : public platform::Clock {
public:
    explicit LineClock(PtyHarness& line) : line_(line) {}

    uint32_t TickMs() override { return line_.LineMs(); }
    void SleepMs(uint32_t ms) override { line_.WaitLineMs(line_.LineMs() + ms); }

private:
    PtyHarness& line_;
};

}  // namespace testsupport
