/*
 * Starts the program on a virtual clock and a manual timer host, so no timer fires unless the test
 * advances it. It then checks where the window frame sits within the primary screen's available
 * area.
 */
#include "qt/AdjustProgram.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace kt4411r;

// The program as main starts it opens its window centred across the screen's
// work area, three tenths of the spare height above it, wholly on the screen.
TEST(AdjustMainWindow, OpensCentredOnTheScreen)
{
    testsupport::QtTestApp();
    testsupport::VirtualClock clock;
    platform::ScopedClock scopedClock(clock);
    testsupport::ManualTimerHost timers(clock);
    // The previous timer host is kept and restored at the end.
    platform::TimerHost* previousHost = platform::SetCurrentTimerHost(&timers);
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir folder;
    {
        // The program lives in its own scope, so it is destroyed before the previous timer host
        // returns.
        AdjustProgram program;
        program.App().com.profMain().SetPath(folder.Path().string() + "/");
        program.Start();
        const QWidget& window = program.Window();
        ASSERT_TRUE(window.isVisible());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        ASSERT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " in " << area.width() << "x" << area.height();
        // One pixel of tolerance allows for integer rounding. For example, a 1920x1040 area with
        // an 800x600 frame gives an x offset of 560 and a y offset of 440*3/10 = 132.
        EXPECT_NEAR(frame.x() - area.x(), (area.width() - frame.width()) / 2, 1);
        EXPECT_NEAR(frame.y() - area.y(), (area.height() - frame.height()) * 3 / 10, 1);
        // The frame must sit strictly inside the area, not touching its top-left edge.
        EXPECT_GT(frame.x(), area.x());
        EXPECT_GT(frame.y(), area.y());
    }
    platform::SetCurrentTimerHost(previousHost);
}
