#pragma once
#include <cstdint>

namespace kt4411r {

// A millisecond countdown over the platform tick counter.
class clsCmcTick {
public:
    // Starts a countdown of ms from now.
    void SetCounter(int32_t ms);
    // Milliseconds left; 0 once run out or when never started.
    int32_t counter();

private:
    uint32_t start_ = 0;
    int32_t duration_ = 0;
    bool running_ = false;
};

}  // namespace kt4411r
