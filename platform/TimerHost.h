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

// Calls its function on the user-interface thread whenever a descriptor has
// input waiting. A new watch is enabled; a disabled one calls nothing.
class InputWatch {
public:
    virtual ~InputWatch() = default;
    virtual void SetEnabled(bool enabled) = 0;
};

// Creates timers. The programs use the Qt host (a QTimer each); tests use
// testsupport's ManualTimerHost, which fires timers as virtual time advances.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
    // Watches a descriptor for input; null when the host cannot, and then the
    // caller polls on its timers alone.
    virtual std::unique_ptr<InputWatch> WatchInput(int descriptor, std::function<void()> onReadable)
    {
        (void)descriptor;
        (void)onReadable;
        return nullptr;
    }
};

// The host the program installed; fatal when none was installed.
TimerHost& CurrentTimerHost();
// Installs a host (not owned) and returns the previous one.
TimerHost* SetCurrentTimerHost(TimerHost* host);

}  // namespace platform
