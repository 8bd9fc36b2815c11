/*
 * Tests the progress window that the clone manager shows over a main form while a read runs, and
 * that an identify run shows none. The fixture joins the manager to a simulated radio through an
 * in-memory line and moves time by hand on a virtual clock. Each test starts a run, advances the
 * timers until the completion callback has been counted, then checks that the window is gone and
 * the main form is enabled again. The last test repeats a small read on the Qt timer host and the
 * real clock, to show that the same run goes on from the event loop alone.
 */
#include "app/qt/iuiCloneProgress.h"

#include "app/indCloneMan.h"
#include "app/qt/QtCloneHost.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/SimulatedRadio.h"
#include "platform/qt/QtTimerHost.h"

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kModel = 0x2926;
constexpr int kImageSize = 0x7D80;

// The clone manager with its Qt windows over a main form, talking to a
// simulated radio on virtual time.
class CloneWindowTest : public ::testing::Test {
protected:
    // The radio and the manager get the same model and image size. The identify and read checks
    // are empty callbacks, so they change nothing in the result.
    CloneWindowTest()
    {
        mainForm.resize(600, 400);
        mainForm.show();
        radio.SetModel(kModel, 0);
        line.Attach(&radio);
        man = std::make_unique<indCloneMan>(host, line.NewPort());
        man->SetModel(kModel, 0);
        man->SetImageSize(kImageSize);
        man->SetLinkSettings([] { return indCloneMan::LinkSettings{1, false}; });
        man->SetIdentifyCheck([](void*, dst_CDrv_Result&) {}, nullptr);
        man->SetReadCheck([](void*, dst_CDrv_Result&) {}, nullptr);
    }

    // Scans every top-level widget, so a window that the manager has lost track of is still found.
    // Finding more than one fails the test; the last one found is returned, or nullptr when there
    // is none.
    static iuiCloneProgress* ProgressWindow()
    {
        iuiCloneProgress* found = nullptr;
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<iuiCloneProgress*>(w)) {
                found = p;
                ++count;
            }
        }
        EXPECT_LE(count, 1);
        return found;
    }

    bool StartRead()
    {
        // The comma operator keeps both steps in one statement: the callback stores the result's
        // error and counts one completion.
        return man->Read(&ranges, [this](void*, dst_CDrv_Result& r) { error = r.error, ++completions; }, nullptr);
    }

    void Finish()
    {
        // Virtual time runs for up to 400000 ms until the callback comes. The extra 100 ms then
        // lets work scheduled just after the callback run before the test checks the window and
        // the form.
        ASSERT_TRUE(timers.RunUntil([this] { return completions > 0; }, 400000));
        timers.Advance(100);
    }

    // Members are built in declaration order, and Qt needs the application object before any
    // widget, so this line must stay above mainForm.
    QApplication& app = testsupport::QtTestApp();  // before any widget
    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost timers{clock};
    testsupport::ScriptedMessageBox boxes;
    testsupport::MemoryLine line;
    testsupport::SimulatedRadio radio;
    QWidget mainForm;
    QtCloneHost host{mainForm};
    // Declared after the host and the line that it is built from, so it is destroyed before them.
    std::unique_ptr<indCloneMan> man;
    const cmcRangeList ranges = {{0, kImageSize - 1}, {1, 0}};
    int completions = 0;
    // Starts at -1, so a callback that never came cannot pass as error 0.
    int error = -1;
};

TEST_F(CloneWindowTest, ProgressWindowShowsTheBarDuringAReadAndClosesAtTheEnd)
{
    ASSERT_TRUE(StartRead());
    iuiCloneProgress* window = ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Cloning");
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window->PaintBox()->size(), QSize(256, 16));
    EXPECT_EQ(window->size(), QSize(258 + 32, 18 + 32));
    EXPECT_FALSE(mainForm.isEnabled());

    // About half way through, the bar shows as many lit cells as the manager counts.
    ASSERT_TRUE(timers.RunUntil([this] { return man->LitCells() >= 16; }, 400000));
    const int lit = man->LitCells();
    ASSERT_LT(lit, 32);
    const QImage bar = window->PaintBox()->grab().toImage();
    const QColor highlight = window->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = window->palette().color(QPalette::Active, QPalette::Base);
    ASSERT_NE(highlight, base);
    // 256 pixels over 32 cells gives w = 8. For cell 3 the test samples x = 28, which must be lit
    // when 3 < lit, and x = 31, the cell's last column, which must always show the base colour.
    const int w = bar.width() / 32;
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(QColor(bar.pixel(w * i + w / 2, 8)), i < lit ? highlight : base) << "cell " << i;
        EXPECT_EQ(QColor(bar.pixel(w * (i + 1) - 1, 8)), base) << "gap after cell " << i;
    }

    Finish();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_FALSE(man->HasProgressWindow());
    EXPECT_TRUE(mainForm.isEnabled());
}

// Closing the window (the window system's close button, Alt+F4) cannot hide
// a run that goes on: the window stays until the run ends.
TEST_F(CloneWindowTest, TheProgressWindowStaysUntilTheRunEnds)
{
    ASSERT_TRUE(StartRead());
    QPointer<iuiCloneProgress> window = ProgressWindow();
    ASSERT_NE(window, nullptr);
    // close() returns false when the close event is refused. processEvents then runs any deferred
    // deletion, which would empty the QPointer.
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(man->HasProgressWindow());
    EXPECT_FALSE(mainForm.isEnabled());

    Finish();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(mainForm.isEnabled());
}

TEST_F(CloneWindowTest, IdentifyShowsNoWindowButDisablesTheMainForm)
{
    ASSERT_TRUE(man->Identify([this](void*, dst_CDrv_Result& r) { error = r.error, ++completions; }, nullptr));
    EXPECT_FALSE(mainForm.isEnabled());
    EXPECT_EQ(ProgressWindow(), nullptr);
    Finish();
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(mainForm.isEnabled());
}

TEST_F(CloneWindowTest, AWindowDestroyedFromOutsideIsForgotten)
{
    ASSERT_TRUE(StartRead());
    timers.Advance(300);
    QPointer<iuiCloneProgress> window = ProgressWindow();
    ASSERT_TRUE(window);
    // The window is deleted behind the manager's back. The manager must drop its pointer at once,
    // and the run must still complete exactly once.
    delete window.data();
    EXPECT_FALSE(man->HasProgressWindow());
    Finish();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(mainForm.isEnabled());

    // The next run gets a window of its own.
    completions = 0;
    ASSERT_TRUE(StartRead());
    EXPECT_NE(ProgressWindow(), nullptr);
    Finish();
    EXPECT_EQ(ProgressWindow(), nullptr);
}

// The same on the program's own timers and the real clock: the engine's 10 ms
// steps and the 30 ms repaints run from the Qt event loop.
TEST(CloneWindowOnQtTimers, ReadOfASmallRadioRunsFromTheEventLoop)
{
    QApplication& app = testsupport::QtTestApp();
    platform::QtTimerHost qtTimers;
    // The Qt timer host replaces the current one until the end of the test. The inner block
    // destroys the manager and its windows while the Qt host is still current, before the previous
    // host is put back.
    platform::TimerHost* previous = platform::SetCurrentTimerHost(&qtTimers);
    {
        constexpr int kSize = 0x600;
        testsupport::ScriptedMessageBox boxes;
        testsupport::MemoryLine line;
        testsupport::SimulatedRadio radio;
        radio.SetModel(kModel, 0);
        radio.SetMemorySize(kSize);
        radio.FillPattern(3);
        line.Attach(&radio);
        QWidget mainForm;
        mainForm.show();
        QtCloneHost host(mainForm);
        indCloneMan man(host, line.NewPort());
        man.SetModel(kModel, 0);
        man.SetImageSize(kSize);
        man.SetLinkSettings([] { return indCloneMan::LinkSettings{1, true}; });
        man.SetReadCheck([](void*, dst_CDrv_Result&) {}, nullptr);

        const cmcRangeList ranges = {{0, kSize - 1}, {1, 0}};
        int completions = 0;
        cmcEeprom image;
        ASSERT_TRUE(man.Read(
            &ranges,
            [&](void*, dst_CDrv_Result& result) {
                ++completions;
                EXPECT_EQ(result.error, 0);
                image = result.image;
            },
            nullptr));
        bool windowSeenLit = false;
        QElapsedTimer elapsed;
        elapsed.start();
        // Events are processed up to 20 ms at a time, for 20 s at most. The lit state is sampled
        // between the slices, because the window is gone by the time the loop ends.
        while (completions == 0 && elapsed.elapsed() < 20000) {
            app.processEvents(QEventLoop::AllEvents, 20);
            windowSeenLit = windowSeenLit || (man.HasProgressWindow() && man.LitCells() > 0);
        }
        ASSERT_EQ(completions, 1) << "no completion within 20 s";
        EXPECT_TRUE(windowSeenLit);
        EXPECT_FALSE(man.HasProgressWindow());
        EXPECT_TRUE(mainForm.isEnabled());
        ASSERT_EQ(image.Size(), kSize);
        // The image from the callback must match the radio's pattern-filled memory byte for byte.
        EXPECT_TRUE(std::equal(radio.Memory().begin(), radio.Memory().end(), image.Data()));
        EXPECT_TRUE(boxes.History().empty());
    }
    platform::SetCurrentTimerHost(previous);
}

}  // namespace
