/*
 * Tests printing through the main frame and through a print run on its own, using a fake form
 * whose printer logs what it is asked to do. PrintingView's OpenPrinter records the printer texts
 * and returns a LoggingPrinter that writes "begin", each sheet link and "end" into the view's
 * PrintLog. When confirm is false it returns null instead, which acts as a cancelled set-up.
 * FramePrint tests drive jobs with Main().OnTick() or by advancing the timers, and PrintRun tests
 * build a cuiPrintRun over a RunHost that counts edit flushes, starts and ends.
 */
#include "FrameFixture.h"
#include "app/cuiMain.h"
#include "app/cuiPrintRun.h"
#include "core/cmcGTex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Kept in the view rather than in the printer, so the calls can still be read after a run,
// whatever becomes of the printer.
struct PrintLog {
    std::vector<std::string> calls;
    cuiPrintTexts texts;
    bool formEnabledWhilePrinting = true;
};

class LoggingPrinter : public cuiPrintTarget {
public:
    explicit LoggingPrinter(PrintLog& log) : log_(log) {}
    void BeginDocument() override { log_.calls.push_back("begin"); }
    // Reports one page per sheet and never looks at the cancel flag, so in these tests a cancel
    // only comes through the progress form's callback.
    int PrintSheet(const std::string& link, const bool&) override
    {
        log_.calls.push_back(link);
        return 1;
    }
    void EndDocument() override { log_.calls.push_back("end"); }

private:
    PrintLog& log_;
};

// The fake main form with a printer whose set-up dialog can be cancelled.
class PrintingView : public FakeMainView {
public:
    std::unique_ptr<cuiPrintTarget> OpenPrinter(const cuiPrintTexts& texts) override
    {
        // The texts are recorded before the confirm check, so a refused set-up still shows what
        // the printer would have been given.
        log.texts = texts;
        if (!confirm) {
            return nullptr;
        }
        return std::make_unique<LoggingPrinter>(log);
    }
    std::vector<std::string> TreeNodeLinks() const override { return nodes; }
    void ShowPrintProgress(const std::string& caption, const std::string& label, const std::string& button,
                           std::function<void()> cancelButton) override
    {
        // Holds the caption, label and button text in that order; closing clears it, so an empty
        // vector means no progress form is open.
        progress = {caption, label, button};
        cancel = std::move(cancelButton);
    }
    void ClosePrintProgress() override
    {
        progress.clear();
        cancel = nullptr;
    }

    std::vector<std::string> progress;
    std::function<void()> cancel;

    PrintLog log;
    bool confirm = true;
    // The empty link is a tree node without a sheet: the print-all test expects no printer call
    // for it.
    std::vector<std::string> nodes = {"Top", "", "Channels", "Settings"};
};

class FramePrint : public FrameTest {
protected:
    void StartPrinting()
    {
        // Setup hands the frame this view, and the sheet set after it is what print-current
        // prints.
        Open();
        Main().Setup(printView, {});
        printView.sheet = "Channels";
    }

    PrintingView printView;
};

TEST_F(FramePrint, PrintAllTakesOneTreeNodePerTickWithTheFormDisabled)
{
    StartPrinting();
    ASSERT_TRUE(Main().Cells().Commands().CanPrintCurrent());
    // 1 prints the whole tree and 0 only the open sheet, as the other tests show.
    Main().Cells().Commands().StartPrint(1);
    EXPECT_TRUE(Main().Print().Printing());
    EXPECT_FALSE(printView.enabled);
    EXPECT_FALSE(Main().Cells().Commands().CanPrintCurrent());
    EXPECT_FALSE(printView.log.texts.margins.empty());

    Main().OnTick();
    EXPECT_EQ(printView.log.calls, (std::vector<std::string>{"begin", "Top"}));
    // Ticks two to four cover the empty node (no call), Channels, and Settings, with the last also
    // ending the document: one tick per tree node.
    for (int i = 0; i < 3; ++i) {
        Main().OnTick();
    }
    EXPECT_EQ(printView.log.calls, (std::vector<std::string>{"begin", "Top", "Channels", "Settings", "end"}));
    EXPECT_FALSE(Main().Print().Printing());
    EXPECT_TRUE(printView.enabled);
}

TEST_F(FramePrint, PrintingTicksAsSoonAsTheWindowHadItsTurnThenTheTickStops)
{
    StartPrinting();
    timers.Advance(cuiMain::kTickMs);
    Main().Cells().Commands().StartPrint(1);
    // The job takes four ticks (the first also begins, the last also ends);
    // six print ticks are plenty, where the frame tick would need 200 ms.
    timers.Advance(6 * cuiMain::kPrintTickMs);
    EXPECT_EQ(printView.log.calls, (std::vector<std::string>{"begin", "Top", "Channels", "Settings", "end"}));
    EXPECT_FALSE(Main().Print().Printing());
    EXPECT_TRUE(printView.enabled);
    timers.Advance(cuiMain::kTickMs);
    // Once the job has ended, a further frame interval passes and the frame's tick is no longer
    // armed.
    EXPECT_FALSE(Main().TickArmed());
}

TEST_F(FramePrint, PrintCurrentPrintsTheOpenSheetAndCancelSkipsTheRest)
{
    StartPrinting();
    Main().Cells().Commands().StartPrint(0);
    Main().OnTick();
    EXPECT_EQ(printView.log.calls, (std::vector<std::string>{"begin", "Channels", "end"}));

    printView.log.calls.clear();
    Main().Cells().Commands().StartPrint(1);
    EXPECT_EQ(printView.progress, (std::vector<std::string>{"Printing", "Printing the sheets...", "Cancel"}));
    Main().OnTick();
    ASSERT_TRUE(printView.cancel);
    // Cancel is pressed after the first tick (begin, Top), so the next tick skips Channels and
    // Settings and only ends the document.
    printView.cancel();
    Main().OnTick();
    EXPECT_FALSE(Main().Print().Printing()) << "the tick after Cancel ends the job";
    // Runs only if the expectation above failed, draining the job so the later checks still see a
    // finished run.
    while (Main().Print().Printing()) {
        Main().OnTick();
    }
    EXPECT_EQ(printView.log.calls, (std::vector<std::string>{"begin", "Top", "end"}));
    EXPECT_TRUE(printView.progress.empty());
    EXPECT_TRUE(printView.enabled);
}

TEST_F(FramePrint, NothingStartsWithoutAnOpenSheetOrWhenSetUpIsCancelled)
{
    StartPrinting();
    printView.confirm = false;
    Main().Cells().Commands().StartPrint(1);
    EXPECT_FALSE(Main().Print().Printing());
    EXPECT_TRUE(printView.enabled);

    printView.confirm = true;
    printView.sheet.clear();
    EXPECT_FALSE(Main().Cells().Commands().CanPrintCurrent());
    Main().Cells().Commands().StartPrint(0);
    EXPECT_FALSE(Main().Print().Printing());
    EXPECT_TRUE(printView.log.calls.empty());
}

// The run on its own: the printer texts go to the printer set-up as numbers
// and lines, a cancelled set-up leaves the form alone, and the frame hears of
// the run's start and end (its print tick, the commands that follow it).
struct RunHost : cuiPrintHost {
    cuiMainView* PrintView() override { return view; }
    void FlushEdits() override { ++flushes; }
    void PrintStarted() override { ++started; }
    void PrintEnded() override { ++ended; }

    cuiMainView* view = nullptr;
    int flushes = 0, started = 0, ended = 0;
};

TEST(PrintRun, ThePrinterGetsTheOverlaysSettingsAndACancelledSetUpChangesNothing)
{
    cmcGTex texts;
    // Each "#" key is followed by its text lines; the printing dialog's three lines come back as
    // the progress caption, label and button checked below.
    texts.UseStrings({"#GI_Sys_Printer_Margins", "10,12,14,16", "#GI_Sys_Printer_FontPoints", "9",
                      "#GI_Sys_Printer_FrameFont", "7", "#GI_Sys_AppTitleRev", "Title 1.0", "#GI_Sys_Maker", "Maker",
                      "#GI_Sys_Printer_PrintingDialog", "Cap", "Label", "Stop", "#End_Of_Ovl"});
    PrintingView view;
    view.sheet = "Channels";
    RunHost host;
    host.view = &view;
    cuiPrintRun run(host, texts);
    view.confirm = false;
    run.StartPrint(0);
    EXPECT_FALSE(run.Printing());
    // A refused set-up has still flushed edits once, but it never reported a start.
    EXPECT_EQ(host.flushes, 1);
    EXPECT_EQ(host.started, 0);
    EXPECT_TRUE(view.enabled);
    EXPECT_TRUE(view.progress.empty());
    EXPECT_EQ(view.log.texts.margins, "10,12,14,16");
    EXPECT_EQ(view.log.texts.fontPoints, 9);
    EXPECT_EQ(view.log.texts.frameFontPoints, 7);
    EXPECT_EQ(view.log.texts.appTitle, "Title 1.0");
    EXPECT_EQ(view.log.texts.maker, "Maker");

    view.confirm = true;
    run.StartPrint(0);
    ASSERT_TRUE(run.Printing());
    EXPECT_EQ(host.started, 1);
    EXPECT_FALSE(run.CanPrintCurrent()) << "one run at a time";
    EXPECT_FALSE(view.enabled);
    EXPECT_EQ(view.progress, (std::vector<std::string>{"Cap", "Label", "Stop"}));
    run.Tick();
    EXPECT_FALSE(run.Printing());
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(view.log.calls, (std::vector<std::string>{"begin", "Channels", "end"}));
    EXPECT_TRUE(view.enabled);
    EXPECT_TRUE(view.progress.empty());
}

// Without the main window (closed under a run, or not yet shown) nothing
// starts, and a run whose window went away still ends its document.
TEST(PrintRun, WithoutTheWindowNothingStartsAndARunStillEnds)
{
    cmcGTex texts;
    texts.UseStrings({"#GI_Sys_Printer_Margins", "10,10,10,10", "#GI_Sys_Printer_FontPoints", "9",
                      "#GI_Sys_Printer_FrameFont", "7", "#GI_Sys_AppTitleRev", "T", "#GI_Sys_Maker", "M",
                      "#GI_Sys_Printer_PrintingDialog", "Cap", "Label", "Stop", "#End_Of_Ovl"});
    PrintingView view;
    view.sheet = "Channels";
    RunHost host;
    cuiPrintRun run(host, texts);
    // With no view the run cannot print even the current sheet, and StartPrint does nothing.
    EXPECT_FALSE(run.CanPrintCurrent());
    run.StartPrint(1);
    EXPECT_FALSE(run.Printing());
    EXPECT_TRUE(view.log.calls.empty());

    host.view = &view;
    run.StartPrint(0);
    ASSERT_TRUE(run.Printing());
    // The window goes away mid-run, yet the tick still prints Channels, ends the document and
    // tells the host.
    host.view = nullptr;
    run.Tick();
    EXPECT_FALSE(run.Printing());
    EXPECT_EQ(view.log.calls, (std::vector<std::string>{"begin", "Channels", "end"}));
    EXPECT_EQ(host.ended, 1);
}

}  // namespace
