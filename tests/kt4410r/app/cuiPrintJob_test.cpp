#include "app/cuiPrintJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calls in order; every sheet prints `pages` pages unless it is
// called "blank".
class FakeTarget : public cuiPrintJob::Target {
public:
    void BeginDocument() override { calls.push_back("begin"); }
    int PrintSheet(const std::string& link, const bool& cancel) override
    {
        calls.push_back(link);
        if (link == cancelOn) {
            const_cast<bool&>(cancel) = true;  // what the progress form's button does mid-sheet
        }
        return link == "blank" ? 0 : pages;
    }
    void EndDocument() override { calls.push_back("end"); }

    std::vector<std::string> calls;
    int pages = 2;
    std::string cancelOn;
};

using Calls = std::vector<std::string>;

TEST(PrintJob, AllPrintsOneNodePerTickAndSkipsNodesWithoutASheet)
{
    FakeTarget target;
    cuiPrintJob job = cuiPrintJob::All(target, {"top", "", "blank", "channels"});
    EXPECT_FALSE(job.Tick());
    EXPECT_EQ(target.calls, (Calls{"begin", "top"}));
    EXPECT_FALSE(job.Tick());
    EXPECT_EQ(target.calls.size(), 2u);
    EXPECT_FALSE(job.Tick());
    EXPECT_TRUE(job.Tick());
    EXPECT_EQ(target.calls, (Calls{"begin", "top", "blank", "channels", "end"}));
    EXPECT_EQ(job.Pages(), 4);
    EXPECT_TRUE(job.Finished());
    // A finished job does nothing more.
    EXPECT_TRUE(job.Tick());
    EXPECT_EQ(target.calls.size(), 5u);
}

TEST(PrintJob, CurrentPrintsTheOpenSheetInOneTick)
{
    FakeTarget target;
    cuiPrintJob job = cuiPrintJob::Current(target, "channels");
    EXPECT_TRUE(job.Tick());
    EXPECT_EQ(target.calls, (Calls{"begin", "channels", "end"}));
    EXPECT_EQ(job.Pages(), 2);
}

TEST(PrintJob, AnEmptyTreeStillBeginsAndEndsTheDocument)
{
    FakeTarget target;
    cuiPrintJob job = cuiPrintJob::All(target, {});
    EXPECT_TRUE(job.Tick());
    EXPECT_EQ(target.calls, (Calls{"begin", "end"}));
}

TEST(PrintJob, CancelSkipsTheRemainingSheetsButEndsTheDocumentOnTime)
{
    // Cancelled between sheets: the very next tick ends the document, however
    // many nodes are left.
    FakeTarget target;
    cuiPrintJob job = cuiPrintJob::All(target, {"a", "b", "c", "d", "e", "f"});
    EXPECT_FALSE(job.Tick());
    job.Cancel();
    EXPECT_TRUE(job.Tick());
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(target.calls, (Calls{"begin", "a", "end"}));
    EXPECT_TRUE(job.Tick()) << "a finished job stays finished";
    EXPECT_EQ(target.calls.size(), 3u);

    // Cancelled while a sheet prints: the sheet sees the flag, later ones are
    // skipped and the document ends with that tick.
    FakeTarget second;
    second.cancelOn = "a";
    cuiPrintJob job2 = cuiPrintJob::All(second, {"a", "b", "c"});
    EXPECT_TRUE(job2.Tick());
    EXPECT_TRUE(job2.Cancelled());
    EXPECT_EQ(second.calls, (Calls{"begin", "a", "end"}));
}

}  // namespace
