#pragma once
#include "platform/TimerHost.h"

#include <functional>
#include <memory>

// A timer task: calls a callback with user data at a set interval on the
// user-interface thread. A negative interval stops it. Ticks that arrive while
// the callback runs (a modal box inside it, say) are skipped, never queued.
//
// A task that may be inside its own callback must not be freed under it: owners
// hold it through cmcTaskPtr, whose deleter stops a task that is inside its
// callback and lets it delete itself on its next tick.
class cmcTask {
public:
    using Callback = std::function<void(void* userData, cmcTask* task)>;

    cmcTask();
    ~cmcTask();
    cmcTask(const cmcTask&) = delete;
    cmcTask& operator=(const cmcTask&) = delete;

    void SetCallback(Callback callback, void* userData);
    // Returns true when the timer is left disabled (ms < 0).
    bool SetInterval(int ms);
    void Stop();
    void FreeLater();

    int Interval() const { return interval_; }
    bool Busy() const { return busy_; }
    bool NotEnabled() const { return notEnabled_; }

    // The owner's way to get rid of a task (see the class comment).
    static void Dispose(cmcTask* task);

    // The timer's tick.
    void OnTimer();

private:
    std::unique_ptr<platform::Timer> timer_;
    Callback callback_;
    void* userData_ = nullptr;
    int interval_ = -1;
    bool busy_ = false;
    bool freeLater_ = false;
    bool notEnabled_ = true;
};

struct cmcTaskDisposer {
    void operator()(cmcTask* task) const { cmcTask::Dispose(task); }
};
using cmcTaskPtr = std::unique_ptr<cmcTask, cmcTaskDisposer>;
