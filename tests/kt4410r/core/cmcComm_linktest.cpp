#include "core/cmcComm.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/PtyHarness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <numeric>

namespace {

QCoreApplication& CommApp()
{
    static int argc = 1;
    static char name[] = "core_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// How long bytes may take to cross before the test gives up on them: only a
// failing run waits this long, and a busy machine can hold the pseudo-terminal
// back for a good part of a second.
constexpr int kArrivalLimitMs = 10000;

}  // namespace

// The port over a real pseudo-terminal: the write pump empties its buffer on
// the program's timers, bytes arrive unchanged and wake the input handler, and
// the device reopens freely.
TEST(CommLink, PumpDeliversEveryByteAndThePortReopensAtEachSpeed)
{
    CommApp();
    platform::QtTimerHost host;
    platform::TimerHost* previous = platform::SetCurrentTimerHost(&host);
    {
        testsupport::PtyHarness pty;
        ASSERT_TRUE(pty.Ok()) << pty.Error();
        pty.MapPort(6);
        cmcComm comm;
        uint8_t got[8] = {};
        int n = 0;
        int wakes = 0;
        comm.SetInputHandler([&] {
            ++wakes;
            n += comm.Read(got + n, 8 - n);
        });
        // Runs the event loop for up to ms, or until done.
        const auto runFor = [](int ms, const std::function<bool()>& done) {
            QTimer beat;
            beat.start(10);
            QElapsedTimer elapsed;
            elapsed.start();
            while (!done() && elapsed.elapsed() < ms) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        };
        std::vector<uint8_t> data(3000);
        std::iota(data.begin(), data.end(), 0);
        const char* settings[] = {"9600,N,8,1", "38400,N,8,1", "9600,N,8,1"};
        for (const char* s : settings) {
            SCOPED_TRACE(s);
            ASSERT_TRUE(comm.Open(6, s));
            EXPECT_EQ(pty.HostBaud(), comm.BaudRate());
            comm.Write(data.data(), static_cast<int>(data.size()));
            runFor(kArrivalLimitMs, [&] { return comm.Pending() == 0; });
            EXPECT_EQ(comm.Pending(), 0);
            EXPECT_FALSE(comm.HasError());
            EXPECT_EQ(pty.ReadMaster(3000, kArrivalLimitMs), data);

            // Nothing polls the port: the input handler reads the bytes.
            n = 0;
            wakes = 0;
            ASSERT_TRUE(pty.WriteMaster({0xFE, 0x00, 0xFD}));
            runFor(kArrivalLimitMs, [&] { return n >= 3; });
            EXPECT_EQ(n, 3);
            EXPECT_GE(wakes, 1);
            EXPECT_EQ(got[2], 0xFD);
            comm.Close();
            EXPECT_FALSE(comm.IsOpen());
            // A closed port calls no handler.
            wakes = 0;
            ASSERT_TRUE(pty.WriteMaster({0x01}));
            runFor(50, [] { return false; });
            EXPECT_EQ(wakes, 0);
        }
    }
    platform::SetCurrentTimerHost(previous);
}
