#include "platform/qt/QtTimerHost.h"
#include "qt/AdjustProgram.h"
#include "testsupport/AdjustRadioSim.h"
#include "testsupport/LineClock.h"
#include "testsupport/PtyHarness.h"
#include "testsupport/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

using namespace kt4411r;

namespace {

// One application for the test program, gone before the process exits.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "KT4411R";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// How long the test waits for what must happen (the radio read, a value on
// the radio, a frame shown). Only a failing run waits this long; the
// program's own echo and answer timeouts are what the link is held to.
constexpr int kPatienceMs = 60000;

// The program as it runs, offscreen, with COM1 on a pseudo-terminal whose far
// end is the simulated radio.
class ProgramOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok()) << pty.Error();
        pty.MapPort(1);
        previousHost = platform::SetCurrentTimerHost(&timers);
        folder = std::filesystem::temp_directory_path() /
                 ("kt4411r_pty_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        program.reset();
        pty.Stop();
        platform::SetCurrentTimerHost(previousHost);
        std::filesystem::remove_all(folder);
    }
    void StartProgram()
    {
        radio.Peer().SetPacing(false);
        pty.Start(radio.Peer());
        program = std::make_unique<AdjustProgram>();
        program->App().com.profMain().SetPath(folder.string() + "/");
        program->Start();
    }
    bool Spin(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > kPatienceMs) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    template <class T>
    T FromRadio(const std::function<T()>& read)
    {
        T value{};
        pty.WithPeer([&] { value = read(); });
        return value;
    }

    testsupport::PtyHarness pty;
    testsupport::AdjustRadioSim radio;
    // The program's echo and answer timeouts in the radio's time.
    testsupport::LineClock clock{pty};
    platform::ScopedClock scopedClock{clock};
    testsupport::ScriptedMessageBox boxes;
    platform::QtTimerHost timers;
    platform::TimerHost* previousHost = nullptr;
    std::filesystem::path folder;
    std::unique_ptr<AdjustProgram> program;
};

}  // namespace

TEST_F(ProgramOverPty, ConnectReadsTheRadioAndASteppedItemReachesIt)
{
    StartProgram();
    auto& window = program->Window();
    EXPECT_EQ(window.windowTitle().toStdString(), "QS-L7410 ADJ Rev.1.0");
    EXPECT_NE(window.TitleText().indexOf("not connected"), -1);
    window.Button(0)->click();
    ASSERT_TRUE(Spin([&] { return window.TitleText().contains("model 2926, sub-code 0100"); }))
        << window.TitleText().toStdString() << " state " << program->App().rigOp.TaskState() << " adr "
        << program->App().com.zqf3D().lastEeAdr() << " op " << program->App().sequence.OpRunning() << " reads "
        << FromRadio<int>([&] { return radio.Reads(); }) << " ids " << FromRadio<int>([&] { return radio.Queries(); })
        << " open " << program->App().com.comOpen() << " boxes " << boxes.History().size() << (boxes.History().empty() ? "" : boxes.History()[0].text);
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_EQ(window.ComBusyText().toStdString(), "COM1: OPEN");
    const auto memory = FromRadio<std::vector<uint8_t>>([&] { return radio.Memory(); });
    const auto image = program->App().radio.eepImage().ReadBlock(0, 32112);
    EXPECT_EQ(image, memory);
    // Let the first cycle finish, then step Power(Hi) with the arrow key.
    ASSERT_TRUE(Spin([&] { return FromRadio<int>([&] { return radio.LastValue(7); }) == 61; }));
    QListWidget* console = window.ConsoleList();
    console->setFocus();
    console->setCurrentRow(1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(console, &right);
    EXPECT_TRUE(console->item(1)->text().startsWith(" Power(Hi): 201 ["));
    EXPECT_TRUE(Spin([&] { return FromRadio<int>([&] { return radio.LastValue(9); }) == 201; }));
    // The parameter listing, and Escape back to the console.
    window.Button(2)->click();
    ASSERT_TRUE(Spin([&] { return window.FrameVisible(3); }));
    EXPECT_FALSE(window.FrameVisible(1));
    EXPECT_TRUE(window.Button(2)->isDefault());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(Spin([&] { return window.FrameVisible(1) && !window.FrameVisible(3); }));
    EXPECT_TRUE(boxes.History().empty());
}
