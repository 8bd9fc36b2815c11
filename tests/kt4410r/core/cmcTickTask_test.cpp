/*
 * Tests cmcTick, a countdown read from the platform clock, and cmcTask, a repeating timer
 * callback, on a virtual clock that moves only when a test advances it. ManualTimerHost fires due
 * timers as it advances and counts live and enabled timers, which lets the task tests see exactly
 * when a task is freed. The cases cover intervals, stopping, a null callback, a callback that
 * changes its own interval, deletion from inside the callback and a tick arriving during a
 * callback.
 */
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "testsupport/ManualTimerHost.h"

#include <gtest/gtest.h>

using testsupport::ManualTimerHost;
using testsupport::VirtualClock;

TEST(cmcTick, ExpiresOnTheVirtualClock)
{
    VirtualClock clock(1000);
    // ScopedClock makes cmcTick read this virtual clock until the scope ends.
    platform::ScopedClock scoped(clock);
    cmcTick t;
    EXPECT_EQ(t.Remaining(), 0u);
    t.Start(100);
    clock.Advance(40);
    EXPECT_EQ(t.Remaining(), 60u);
    clock.Advance(60);
    EXPECT_EQ(t.Remaining(), 0u);
    EXPECT_FALSE(t.Running());
    // Start(0) expires at once, so the tick never counts as running.
    t.Start(0);
    EXPECT_EQ(t.Remaining(), 0u);
    EXPECT_FALSE(t.Running());
}

TEST(cmcTick, CountsAcrossTheCounterWrap)
{
    VirtualClock clock(0xFFFFFFFFu - 9);  // 10 ms before the wrap
    platform::ScopedClock scoped(clock);
    cmcTick t;
    t.Start(50);
    // Started at 0xFFFFFFF6, the counter wraps to 20 after 30 ms; unsigned subtraction still gives
    // 30 ms elapsed, leaving 20 of the 50.
    clock.Advance(30);  // 20 ms after the wrap
    EXPECT_EQ(t.Remaining(), 20u);
}

namespace {

struct Recorder {
    std::vector<uint32_t> at;
    VirtualClock* clock = nullptr;
};

// Records the virtual time of each call.
void Record(void* user, cmcTask*)
{
    auto* r = static_cast<Recorder*>(user);
    r->at.push_back(r->clock->TickMs());
}

}  // namespace

TEST(cmcTask, IntervalsStopAndNullCallback)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    Recorder r{{}, &clock};
    cmcTaskPtr task(new cmcTask);
    EXPECT_TRUE(task->NotEnabled());
    host.Advance(10);  // no callback yet and stopped
    task->SetCallback(Record, &r);
    // SetInterval(0) returns false and runs the task every ms; the 10 ms that passed before the
    // callback was set gave no calls, so calls land at 11, 12 and 13.
    EXPECT_FALSE(task->SetInterval(0));  // every 1 ms
    host.Advance(3);
    EXPECT_EQ(r.at, (std::vector<uint32_t>{11, 12, 13}));
    task->SetInterval(20);
    // At 20 ms from ms 13, calls come at 33 and 53 within the next 45 ms, five in all.
    host.Advance(45);
    EXPECT_EQ(r.at.back(), 53u);
    EXPECT_EQ(r.at.size(), 5u);
    // A negative interval stops the task and returns true.
    EXPECT_TRUE(task->SetInterval(-5));
    host.Advance(100);
    EXPECT_EQ(r.at.size(), 5u);
    task->SetInterval(10);
    task->SetCallback(nullptr, nullptr);
    host.Advance(30);  // ticks without effect
    EXPECT_EQ(r.at.size(), 5u);
}

TEST(cmcTask, CallbackMayChangeItsOwnInterval)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    int calls = 0;
    cmcTaskPtr task(new cmcTask);
    task->SetCallback(
        [&](void*, cmcTask* self) {
            ++calls;
            // The intervals go 10, 20, 30 and then -1 stops the task: calls at 10, 30 and 60 and
            // none after.
            self->SetInterval(calls < 3 ? 10 * (calls + 1) : -1);
        },
        nullptr);
    task->SetInterval(10);
    host.Advance(1000);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(clock.TickMs(), 1000u);
}

TEST(cmcTask, OwnerDeletingTheTaskInsideItsCallbackDefersTheFree)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    struct Owner {
        cmcTaskPtr task{new cmcTask};
    };
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    owner->task->SetCallback(
        [&](void*, cmcTask* self) {
            ++calls;
            EXPECT_TRUE(self->Busy());
            owner.reset();  // frees the owner, and with it the task, from inside the callback
            EXPECT_TRUE(self->Busy()) << "the task is still alive here";
        },
        nullptr);
    owner->task->SetInterval(10);
    EXPECT_EQ(host.LiveTimers(), 1);
    host.Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.LiveTimers(), 1);  // doomed, not yet freed
    host.Advance(1);
    EXPECT_EQ(host.LiveTimers(), 0);  // freed on its next tick
    EXPECT_EQ(calls, 1);
}

TEST(cmcTask, TaskOutsideItsCallbackIsFreedAtOnce)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    {
        // Both a stopped task and a running one are freed at once when they go out of scope
        // outside a callback.
        cmcTaskPtr stopped(new cmcTask);
    }
    EXPECT_EQ(host.LiveTimers(), 0);
    {
        cmcTaskPtr running(new cmcTask);
        running->SetInterval(50);
    }
    EXPECT_EQ(host.LiveTimers(), 0);
}

TEST(cmcTask, TaskThatAsksToGoAwayIsFreedOnItsNextTick)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    // This task has no owner; FreeLater from its callback marks it, and the next tick frees it.
    auto* task = new cmcTask;
    int calls = 0;
    task->SetCallback([&](void*, cmcTask* self) { ++calls; self->FreeLater(); }, nullptr);
    task->SetInterval(10);
    host.Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.LiveTimers(), 1);
    host.Advance(1);
    EXPECT_EQ(host.LiveTimers(), 0);
}

TEST(cmcTask, TicksDuringTheCallbackAreSkipped)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    int calls = 0;
    cmcTaskPtr task(new cmcTask);
    task->SetCallback(
        [&](void*, cmcTask* self) {
            ++calls;
            if (calls == 1) {
                self->OnTimer();  // a nested message loop delivering another tick
            }
        },
        nullptr);
    task->SetInterval(5);
    host.Advance(5);
    // The nested tick during the callback is skipped, so the callback runs once.
    EXPECT_EQ(calls, 1);
}
