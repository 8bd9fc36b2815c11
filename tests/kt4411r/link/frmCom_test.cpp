#include "LinkFrames.h"
#include "LinkRig.h"

#include <gtest/gtest.h>

using namespace kt4411r;
using namespace linktest;

TEST(frmCom, ResetGivesPortOneAt9600AndIgnoresPortsOutOfRange)
{
    LinkRig rig;
    EXPECT_EQ(rig.com.comPortNum(), 1);
    EXPECT_EQ(rig.com.comBaud(), 9600);
    for (int port : {0, 11, -3}) {
        rig.com.SetComPortNum(port);
        EXPECT_EQ(rig.com.comPortNum(), 1);
    }
    rig.com.SetComPortNum(10);
    rig.com.SetComOpen(true);
    EXPECT_EQ(rig.port.openedPort, 10);
    EXPECT_EQ(rig.port.settings.ToString(), "9600,n,8,1");
    EXPECT_TRUE(rig.port.dtr && rig.port.rts);
    rig.com.Reset();
    EXPECT_FALSE(rig.com.comOpen());
    EXPECT_EQ(rig.com.comPortNum(), 1);
}

TEST(frmCom, EveryTickRunsTheMainTaskAndBytesWhileIdleAreDropped)
{
    LinkRig rig;
    rig.com.SetComOpen(true);
    rig.port.Inject(E8Answer(3, "11"));
    rig.host.Advance(50);
    EXPECT_EQ(rig.port.InputCount(), 0);
    EXPECT_EQ(rig.shell.ticks, 1);
    EXPECT_FALSE(rig.com.totalError());
    rig.host.Advance(1000);
    EXPECT_EQ(rig.shell.ticks, 21);
}

TEST(frmCom, BytesArrivingOnTheOpenPortAreHandledAtOnce)
{
    LinkRig rig;
    EXPECT_EQ(rig.host.LiveWatches(), 0) << "a closed port is not watched";
    rig.seq.easySendE8ReqAnswer("033030");  // read A/D channel 0; the radio answers
    ASSERT_TRUE(rig.seq.OpRunning());
    EXPECT_EQ(rig.host.LiveWatches(), 1);
    rig.clock.Advance(40);  // echo and answer are on the line; the 50 ms tick is not due yet
    rig.host.Readable();
    EXPECT_EQ(rig.shell.ticks, 1);
    EXPECT_FALSE(rig.seq.OpRunning()) << "the answer ended the operation without waiting for the timer";
    EXPECT_EQ(rig.com.zqf3D().varLastE8Answer().size(), 7u);
    EXPECT_TRUE(rig.shell.errors.empty());
    rig.host.Readable();  // readable but nothing waits (a line gone): no tick, and no spinning
    EXPECT_EQ(rig.shell.ticks, 1);
    EXPECT_EQ(rig.host.EnabledWatches(), 0);
    rig.host.Advance(50);  // the timer's tick looks again and re-arms the watch
    EXPECT_EQ(rig.shell.ticks, 2);
    EXPECT_EQ(rig.host.EnabledWatches(), 1);
    rig.com.SetComOpen(false);
    EXPECT_EQ(rig.host.LiveWatches(), 0);
}

TEST(frmCom, OverflowOfTheInputBufferIsAnError)
{
    LinkRig rig;
    rig.com.SetComOpen(true);
    rig.port.Inject(std::vector<uint8_t>(frmCom::kInBufferSize + 1, 0x55));
    rig.host.Advance(50);
    ASSERT_EQ(rig.shell.errors.size(), 1u);
    EXPECT_TRUE(rig.shell.errors[0].overflow);
    EXPECT_FALSE(rig.com.comOpen());
}

namespace {

// A main task that, like a modal box, lets the timer fire while it runs.
class ReentrantShell : public ShellStandIn {
public:
    WatchingTimerHost* host = nullptr;
    int depth = 0, maxDepth = 0;
    void task() override
    {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (depth == 1) {
            host->Advance(200);
            host->Readable();  // input while the box is open waits for the tick
        }
        --depth;
    }
};

}  // namespace

TEST(frmCom, TheTickIsNotReenteredFromInsideItself)
{
    LinkRig rig;
    ReentrantShell shell;
    shell.seq = &rig.seq;
    shell.host = &rig.host;
    rig.com.SetOwner(&shell);
    rig.com.SetComOpen(true);
    rig.port.Inject(E8Answer(3, "11"));
    rig.host.Advance(50);
    EXPECT_EQ(shell.maxDepth, 1);
    EXPECT_EQ(rig.port.InputCount(), 0);
    rig.port.Inject(E8Answer(3, "12"));
    rig.host.Readable();  // the watch works again once the tick is over
    EXPECT_EQ(rig.port.InputCount(), 0);
    EXPECT_EQ(shell.maxDepth, 1);
    rig.com.SetOwner(&rig.shell);
}
