#pragma once
#include "platform/TimerHost.h"

namespace platform {

// Timers as QTimer objects, input watches as socket notifiers, on the thread
// that runs the Qt event loop.
class QtTimerHost : public TimerHost {
public:
    std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
    std::unique_ptr<InputWatch> WatchInput(int descriptor, std::function<void()> onReadable) override;
};

}  // namespace platform
