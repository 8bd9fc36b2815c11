/*
 * Runs the serial port class against a real pseudo-terminal under a Qt event loop. One
 * QCoreApplication is made on first use and kept for the process. The Qt timer host is installed
 * for the test and the previous host is restored after the harness and port are destroyed. For
 * each speed the test opens port 6 and writes 3000 bytes. It spins the loop until nothing is
 * pending and compares the master side's bytes, then feeds three bytes back and reads them.
 */
#include "core/cmcComm.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/PtyHarness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <numeric>

namespace {

QCoreApplication& CommApp()
{
    // These are static because QCoreApplication keeps references to argc and argv for as long as
    // it lives.
    static int argc = 1;
    static char name[] = "core_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace

// The port over a real pseudo-terminal: the write pump empties its buffer on
// the program's timers, bytes arrive unchanged, and the device reopens freely.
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
        std::vector<uint8_t> data(3000);
        // Values 0 to 2999 wrap every 256 as uint8_t, so a lost or reordered byte shows up in the
        // comparison.
        std::iota(data.begin(), data.end(), 0);
        const char* settings[] = {"9600,N,8,1", "38400,N,8,1", "9600,N,8,1"};
        for (const char* s : settings) {
            SCOPED_TRACE(s);
            ASSERT_TRUE(comm.Open(6, s));
            EXPECT_EQ(pty.HostBaud(), comm.BaudRate());
            comm.Write(data.data(), static_cast<int>(data.size()));
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (comm.Pending() == 0) {
                    loop.quit();
                }
            });
            poll.start(5);
            // Caps each wait at 5 s, so a pump that never drains ends the loop and the
            // expectations below fail.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            EXPECT_EQ(comm.Pending(), 0);
            EXPECT_FALSE(comm.HasError());
            EXPECT_EQ(pty.ReadMaster(3000, 1000), data);

            ASSERT_TRUE(pty.WriteMaster({0xFE, 0x00, 0xFD}));
            uint8_t got[8] = {};
            int n = 0;
            // Each pass runs the loop for about 1 ms so the port's timers can take in arriving
            // bytes. There are at most 200 passes, or until three bytes have arrived.
            for (int i = 0; i < 200 && n < 3; ++i) {
                QTimer::singleShot(1, &loop, &QEventLoop::quit);
                loop.exec();
                n += comm.Read(got + n, 8 - n);
            }
            EXPECT_EQ(n, 3);
            EXPECT_EQ(got[2], 0xFD);
            comm.Close();
            EXPECT_FALSE(comm.IsOpen());
        }
    }
    platform::SetCurrentTimerHost(previous);
}
