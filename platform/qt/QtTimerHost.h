#pragma once
#include "platform/TimerHost.h"

namespace platform {

// Timers as QTimer objects on the thread that runs the Qt event loop.
class QtTimerHost : public TimerHost {
public:
    std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
};

}  // namespace platform
