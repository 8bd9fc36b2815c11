#pragma once
#include <functional>
#include <memory>

namespace platform {

// A periodic timer on the user-interface thread. A new timer is disabled.
// Setting the period restarts the timing of the next tick.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetPeriod(int ms) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

// Creates timers. The programs use the Qt host (a QTimer each); tests use
// testsupport's ManualTimerHost, which fires timers as virtual time advances.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
};

// The host the program installed; fatal when none was installed.
TimerHost& CurrentTimerHost();
// Installs a host (not owned) and returns the previous one.
TimerHost* SetCurrentTimerHost(TimerHost* host);

}  // namespace platform
