#include "platform/qt/QtTimerHost.h"
#include "qt/AdjustProgram.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace kt4411r;

namespace {

// The program as it runs, offscreen, on the Qt timers, with no radio: what
// the window does while no link runs.
class ProgramWindow : public ::testing::Test {
protected:
    ProgramWindow()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kt4411r_gui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    ~ProgramWindow() override
    {
        program.reset();
        platform::SetCurrentTimerHost(previousHost);
        std::filesystem::remove_all(folder);
    }
    void StartProgram()
    {
        program = std::make_unique<AdjustProgram>();
        program->App().com.profMain().SetPath(folder.string() + "/");
        program->Start();
    }
    static bool Spin(const std::function<bool()>& done, int limitMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > limitMs) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    QApplication& app = testsupport::QtTestApp();
    testsupport::ScriptedMessageBox boxes;
    platform::QtTimerHost timers;
    platform::TimerHost* previousHost = platform::SetCurrentTimerHost(&timers);
    std::filesystem::path folder;
    std::unique_ptr<AdjustProgram> program;
};

}  // namespace

TEST_F(ProgramWindow, OptionsComeFromTheProfileAndGoBackOnClose)
{
    std::ofstream(folder / "KT4411R.rs") << "[OPTION]\nComPort=3\nComAutoRelease=2\n";
    StartProgram();
    auto& window = program->Window();
    // The check marks follow on the first timer tick; a loaded machine may be slow to give it.
    Spin([&] { return window.PortAction(3)->isChecked(); }, 5000);
    EXPECT_TRUE(window.PortAction(3)->isChecked());
    EXPECT_FALSE(window.PortAction(1)->isChecked());
    EXPECT_TRUE(window.ReleaseAction(2)->isChecked());
    window.PortAction(2)->trigger();
    window.close();
    std::ifstream in(folder / "KT4411R.rs");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[OPTION]\r\nComPort=2\r\nComAutoRelease=2\r\n");
}

TEST_F(ProgramWindow, AnIdleProgramStopsItsTimerAndTheMenusStillFollowTheUser)
{
    StartProgram();
    auto& window = program->Window();
    auto& com = program->App().com;
    // Not connected and nothing to do: after its first tick the timer stops.
    ASSERT_TRUE(Spin([&] { return !com.TimerEnabled(); }, 2000));
    EXPECT_EQ(window.ComBusyText().toStdString(), "COM1: CLOSE");
    EXPECT_TRUE(window.PortAction(1)->isChecked());
    // Choosing a port wakes it for as long as the window needs to follow.
    window.PortAction(4)->trigger();
    EXPECT_TRUE(com.TimerEnabled());
    ASSERT_TRUE(Spin([&] { return window.PortAction(4)->isChecked() && !com.TimerEnabled(); }, 2000));
    EXPECT_FALSE(window.PortAction(1)->isChecked());
    EXPECT_EQ(window.ComBusyText().toStdString(), "COM4: CLOSE");
    EXPECT_TRUE(boxes.History().empty());
}
