/*
 * Checks the platform services: the fatal-error handlers, installing a clock in a scope, the
 * message-box service with scripted answers, the manual timer host, serial-settings parsing and
 * the mapping from COM number to device.
 */
#include "platform/Clock.h"
#include "platform/FatalError.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialPort.h"
#include "testsupport/FatalThrows.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace platform;
using testsupport::ManualTimerHost;
using testsupport::VirtualClock;

TEST(FatalError, ThrowingHandlerCarriesProgramNameAndText)
{
    // While the guard lives, Fatal throws FatalFailure instead of ending the process.
    testsupport::FatalThrows guard;
    try {
        Fatal("Something broke.");
        FAIL() << "Fatal returned";
    } catch (const FatalFailure& f) {
        EXPECT_EQ(std::string(f.what()), "Something broke.");
        // The caption is the test executable's file name.
        EXPECT_EQ(f.Caption(), "platform_unit_tests");  // file name without its folder
    }
}

TEST(FatalError, DefaultHandlerEndsTheProcess)
{
    // With no guard, Fatal ends the process, and the death test looks for the text in its output.
    EXPECT_DEATH(Fatal("bad address"), "bad address");
}

TEST(Clock, ScopedClockInstallsAndRestores)
{
    VirtualClock clock(500);
    {
        ScopedClock scoped(clock);
        EXPECT_EQ(CurrentClock().TickMs(), 500u);
        // On the virtual clock, sleeping advances time by 20 ms instead of waiting.
        CurrentClock().SleepMs(20);
        EXPECT_EQ(clock.TickMs(), 520u);
    }
    // Leaving the scope puts back the clock that was current before.
    EXPECT_NE(&CurrentClock(), static_cast<Clock*>(&clock));
}

TEST(MessageBox, NoServiceIsFatalAndScriptedAnswersInOrder)
{
    // Asking for message boxes before a service is installed is fatal.
    EXPECT_FATAL(MessageBoxes(), "No message box service installed.");
    testsupport::ScriptedMessageBox boxes;
    boxes.Answer(MsgResult::No);
    // The queued No answers the first box. With the queue empty, the second box gets Ok.
    EXPECT_EQ(MessageBoxes().Show("T", "first", MsgIcon::Question, MsgButtons::YesNo, 1), MsgResult::No);
    EXPECT_EQ(MessageBoxes().Show("T", "second", MsgIcon::Warning, MsgButtons::OkCancel), MsgResult::Ok);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, "first");
    EXPECT_EQ(boxes.History()[0].defaultButton, 1);
    EXPECT_EQ(boxes.History()[1].icon, MsgIcon::Warning);
}

TEST(ManualTimerHost, FiresByPeriodAndRestartsOnNewPeriod)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    std::vector<std::pair<char, uint32_t>> fired;
    auto a = host.CreateTimer([&] { fired.push_back({'a', clock.TickMs()}); });
    auto b = host.CreateTimer([&] { fired.push_back({'b', clock.TickMs()}); });
    // Timer a fires every 10 ms and b every 25 ms. Over 30 ms the firings come in time order: a at
    // 10, a at 20, b at 25, a at 30.
    a->SetPeriod(10);
    a->SetEnabled(true);
    b->SetPeriod(25);
    b->SetEnabled(true);
    host.Advance(30);
    const std::vector<std::pair<char, uint32_t>> expected{{'a', 10}, {'a', 20}, {'b', 25}, {'a', 30}};
    EXPECT_EQ(fired, expected);

    fired.clear();
    // The new period counts from 30, so the next firing of a is at 130. The disabled timer b stays
    // silent.
    a->SetPeriod(100);  // restarts timing from now (30)
    b->SetEnabled(false);
    host.Advance(100);
    EXPECT_EQ(fired, (std::vector<std::pair<char, uint32_t>>{{'a', 130}}));
}

TEST(ManualTimerHost, TimerDestroyedInsideItsOwnTick)
{
    VirtualClock clock;
    ManualTimerHost host(clock);
    std::unique_ptr<Timer> t;
    int ticks = 0;
    t = host.CreateTimer([&] {
        ++ticks;
        // The timer is destroyed inside its own callback. The host must survive this, and no
        // further tick follows.
        t.reset();
    });
    t->SetPeriod(5);
    t->SetEnabled(true);
    host.Advance(50);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(host.LiveTimers(), 0);
}

TEST(ManualTimerHost, WorksAcrossTickCounterWrap)
{
    // The clock starts 16 ms before the 32-bit tick wraps. 40 ms later it reads 0xFFFFFFF0 + 40 -
    // 2^32 = 24, and a 10 ms timer has still fired 4 times.
    VirtualClock clock(0xFFFFFFF0u);
    ManualTimerHost host(clock);
    int ticks = 0;
    auto t = host.CreateTimer([&] { ++ticks; });
    t->SetPeriod(10);
    t->SetEnabled(true);
    host.Advance(40);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(clock.TickMs(), 0x18u);
}

TEST(SerialSettings, ParsesAllFourFields)
{
    struct Case {
        const char* text;
        bool ok;
        SerialSettings expect;
    };
    // Parity is stored in lower case. A wrong field count, a non-numeric rate, parity x, 9 data
    // bits, 3 stop bits and empty text are all rejected.
    const Case cases[] = {
        {"9600,n,8,1", true, {9600, 'n', 8, 1}},
        {"4800,N,8,2", true, {4800, 'n', 8, 2}},
        {"38400,e,7,1", true, {38400, 'e', 7, 1}},
        {"9600,n,8", false, {}},
        {"9600,n,8,1,1", false, {}},
        {"fast,n,8,1", false, {}},
        {"9600,x,8,1", false, {}},
        {"9600,n,9,1", false, {}},
        {"9600,n,8,3", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = SerialSettings::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // Fields are compared only when a parse was expected and happened, so a failed case never
        // dereferences an empty result.
        if (parsed && c.ok) {
            EXPECT_EQ(*parsed, c.expect) << c.text;
        }
    }
    EXPECT_EQ(SerialSettings::Parse("4800,n,8,2")->ToString(), "4800,n,8,2");
}

TEST(SerialSettings, PortDeviceFromEnvironment)
{
    ::setenv("COM7", "/dev/pts/42", 1);
    EXPECT_EQ(SerialDeviceForPort(7), "/dev/pts/42");
    ::unsetenv("COM7");
    EXPECT_EQ(SerialDeviceForPort(7), "/dev/ttyS6");
}
