#include "core/cmcTask.h"

cmcTask::cmcTask() : timer_(platform::CurrentTimerHost().CreateTimer([this] { OnTimer(); }))
{
    SetInterval(-1);
}

cmcTask::~cmcTask() = default;

void cmcTask::SetCallback(Callback callback, void* userData)
{
    callback_ = std::move(callback);
    userData_ = userData;
}

bool cmcTask::SetInterval(int ms)
{
    interval_ = ms;
    if (ms < 0) {
        timer_->SetEnabled(false);
    } else {
        timer_->SetEnabled(true);
        timer_->SetPeriod(ms == 0 ? 1 : ms);
    }
    notEnabled_ = !timer_->Enabled();
    return notEnabled_;
}

void cmcTask::Stop()
{
    callback_ = nullptr;
    userData_ = nullptr;
    SetInterval(-1);
}

void cmcTask::FreeLater()
{
    freeLater_ = true;
    SetInterval(1);
}

void cmcTask::Dispose(cmcTask* task)
{
    if (task == nullptr) {
        return;
    }
    // Only a task whose callback is on the stack must outlive its owner; any
    // other can go at once, so nothing is left waiting for a tick that may
    // never come (the timer host may be gone by then).
    if (task->busy_) {
        task->Stop();
        task->FreeLater();
        return;
    }
    delete task;
}

void cmcTask::OnTimer()
{
    if (freeLater_) {
        delete this;
        return;
    }
    if (busy_ || !callback_) {
        return;
    }
    busy_ = true;
    // A copy: the callback may replace itself through SetCallback or Stop.
    auto callback = callback_;
    callback(userData_, this);
    busy_ = false;
}
