#include "platform/qt/QtTimerHost.h"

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
        period_ = ms < 1 ? 1 : ms;
        timer_.setInterval(period_);
        if (timer_.isActive()) {
            timer_.start(period_);
        }
    }
    void SetEnabled(bool enabled) override
    {
        if (enabled) {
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

}  // namespace

std::unique_ptr<Timer> QtTimerHost::CreateTimer(std::function<void()> onTick)
{
    return std::make_unique<QtTimer>(std::move(onTick));
}

}  // namespace platform
