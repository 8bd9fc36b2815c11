/*
 * Implements the platform timer and input-watch interfaces on Qt objects. Their signals call the
 * stored callbacks on the thread of the event loop. Each wrapper owns its Qt object as a member
 * and declares the callback before it, so the callback outlives the connection that calls it.
 */
#include "platform/qt/QtTimerHost.h"

#include <QSocketNotifier>
#include <QTimer>

namespace platform {
namespace {

class QtTimer : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick) : onTick_(std::move(onTick))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTick_) {
                onTick_();
            }
        });
    }
    void SetPeriod(int ms) override
    {
        // Periods below one are clamped, so 0 or -5 becomes 1 ms. A new timer uses 1000 ms until a
        // period is set.
        period_ = ms < 1 ? 1 : ms;
        timer_.setInterval(period_);
        if (timer_.isActive()) {
            timer_.start(period_);
        }
    }
    void SetEnabled(bool enabled) override
    {
        if (enabled) {
            // Enabling a timer that is already running restarts its countdown.
            timer_.start(period_);
        } else {
            timer_.stop();
        }
    }
    bool Enabled() const override { return timer_.isActive(); }

private:
    std::function<void()> onTick_;
    QTimer timer_;
    int period_ = 1000;
};

class QtInputWatch : public InputWatch {
public:
    QtInputWatch(int descriptor, std::function<void()> onReadable)
        : onReadable_(std::move(onReadable)), notifier_(descriptor, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
            if (onReadable_) {
                onReadable_();
            }
        });
    }
    void SetEnabled(bool enabled) override { notifier_.setEnabled(enabled); }

private:
    std::function<void()> onReadable_;
    QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<InputWatch> QtTimerHost::WatchInput(int descriptor, std::function<void()> onReadable)
{
    // A negative descriptor gets no watch, so callers must handle the null result.
    if (descriptor < 0) {
        return nullptr;
    }
    return std::make_unique<QtInputWatch>(descriptor, std::move(onReadable));
}

std::unique_ptr<Timer> QtTimerHost::CreateTimer(std::function<void()> onTick)
{
    return std::make_unique<QtTimer>(std::move(onTick));
}

}  // namespace platform
