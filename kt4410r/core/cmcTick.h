#pragma once
#include <cstdint>

// A millisecond timeout over the platform tick counter. Elapsed time is taken
// in unsigned 32-bit arithmetic, so a wrap of the counter is harmless.
// A timeout has expired when Remaining() returns 0.
class cmcTick {
public:
    void Reset();
    void Start(uint32_t ms);
    uint32_t Remaining();
    bool Running() const { return running_; }

private:
    uint32_t duration_ = 0;
    uint32_t start_ = 0;
    bool running_ = false;
};
