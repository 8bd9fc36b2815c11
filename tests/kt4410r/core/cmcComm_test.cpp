/*
 * Checks cmcComm against an in-memory line under a manual timer host, so the write pump's 10 ms
 * steps run only when the test advances the virtual clock. The tests cover how a settings text
 * becomes line settings, which opens fail and what they leave behind, how written bytes reach the
 * device in pieces, and how reads behave on closed and freshly opened ports.
 */
#include "core/cmcComm.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"

#include <gtest/gtest.h>

#include <numeric>

using testsupport::ManualTimerHost;
using testsupport::MemoryLine;
using testsupport::VirtualClock;

namespace {

// Members are built in declaration order, so the clock exists before the host that uses it, and
// the line before the port that comm takes from it.
class CommTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ManualTimerHost host{clock};
    MemoryLine line;
    cmcComm comm{line.NewPort()};
};

}  // namespace

TEST_F(CommTest, SettingsTextGivesTheLineSettings)
{
    // The text is baud, parity, data bits and stop bits. The cases show out-of-range data bits
    // pulled to 8 or 4 (the device getting 5 for 4), 1.5 stop bits reaching the device as 2, text
    // after the baud ignored, parity letters in either case, and an unreadable stop field taken as
    // one stop bit.
    struct Case {
        const char* text;
        int baud;
        int byteSize;
        int stopCode;
        uint8_t parity;
        int deviceBits;
        int deviceStop;
    } cases[] = {
        {"38400,N,8,1", 38400, 8, cmcComm::kOneStopBit, cmcComm::kNoParity, 8, 1},
        {"9600,n,9,2", 9600, 8, cmcComm::kTwoStopBits, cmcComm::kNoParity, 8, 2},
        {"9600,n,3,1.5", 9600, 4, cmcComm::kOneAndHalfStopBits, cmcComm::kNoParity, 5, 2},
        {"19200 baud,E,7,1", 19200, 7, cmcComm::kOneStopBit, cmcComm::kEvenParity, 7, 1},
        {"4800,o,8,x", 4800, 8, cmcComm::kOneStopBit, cmcComm::kOddParity, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(comm.Open(1, c.text));
        EXPECT_EQ(comm.BaudRate(), c.baud);
        EXPECT_EQ(comm.ByteSize(), c.byteSize);
        EXPECT_EQ(comm.StopBitsCode(), c.stopCode);
        EXPECT_EQ(comm.ParityMode(), c.parity);
        EXPECT_EQ(line.Settings().baud, c.baud);
        EXPECT_EQ(line.Settings().dataBits, c.deviceBits);
        EXPECT_EQ(line.Settings().stopBits, c.deviceStop);
        // Each successful open here leaves DTR off and RTS on.
        EXPECT_FALSE(line.Dtr());
        EXPECT_TRUE(line.Rts());
        comm.Close();
    }
}

TEST_F(CommTest, FailedOpensLeaveThePortClosed)
{
    struct Case {
        const char* why;
        int port;
        const char* settings;
        bool openFails;
        bool configureFails;
    } cases[] = {
        {"three fields", 1, "9600,n,8", false, false},
        {"empty text", 1, "", false, false},
        {"no such port", 2, "9600,n,8,1", false, false},
        {"device refuses", 1, "9600,n,8,1", true, false},
        {"settings refused", 1, "9600,n,8,1", false, true},
    };
    // The same comm object serves every case, so each failure must leave nothing open for the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        line.SetOpenFails(c.openFails);
        line.SetConfigureFails(c.configureFails);
        EXPECT_FALSE(comm.Open(c.port, c.settings));
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_FALSE(line.IsOpen());
    }
    line.SetOpenFails(false);
    line.SetConfigureFails(false);
    // Once the line's failure switches are cleared the port opens, so the failed attempts left
    // nothing behind.
    EXPECT_TRUE(comm.Open(1, "9600,n,8,1"));
}

TEST_F(CommTest, OpenOnAnOpenPortIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(comm.Open(1, "9600,n,8,1"));
    EXPECT_FALSE(comm.Open(1, "38400,n,8,1"));
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(comm.BaudRate(), 9600);
    // The refused open never touched the device: still one open, at 9600 baud.
    EXPECT_EQ(line.OpenCount(), 1);
}

TEST_F(CommTest, WritePumpHandsOverPiecesOfAtMost1024BytesTenMillisecondsApart)
{
    ASSERT_TRUE(comm.Open(1, "9600,n,8,1"));
    std::vector<uint8_t> data(3000);
    std::iota(data.begin(), data.end(), 0);
    // The first 1024 bytes go out inside Write itself, and the rest wait for the pump's 10 ms
    // timer: 3000 = 1024 + 1024 + 952.
    comm.Write(data.data(), 3000);
    EXPECT_EQ(line.WriteSizes(), std::vector<int>{1024});
    EXPECT_EQ(comm.Pending(), 3000 - 1024);
    host.Advance(9);
    EXPECT_EQ(line.WriteSizes().size(), 1u);
    host.Advance(1);
    EXPECT_EQ(line.WriteSizes(), (std::vector<int>{1024, 1024}));
    EXPECT_EQ(comm.Pending(), 952);
    host.Advance(10);
    EXPECT_EQ(line.WriteSizes(), (std::vector<int>{1024, 1024, 952}));
    EXPECT_EQ(comm.Pending(), 0);
    host.Advance(50);
    EXPECT_EQ(line.WriteSizes().size(), 3u) << "the pump stops when the buffer is empty";
    EXPECT_EQ(line.PeerRead(), data);
}

TEST_F(CommTest, PumpWaitsForTheDeviceQueueToDrain)
{
    ASSERT_TRUE(comm.Open(1, "9600,n,8,1"));
    line.HoldOutput(true);
    std::vector<uint8_t> data(1500, 0x55);
    // With the device holding its output, the first 1024 bytes sit in its queue and Pending still
    // counts all 1500, so the pump hands over nothing more until that queue empties; then the last
    // 476 follow.
    comm.Write(data.data(), 1500);
    EXPECT_EQ(comm.OutCount(), 1024);
    EXPECT_EQ(comm.Pending(), 1500);
    host.Advance(100);
    EXPECT_EQ(line.WriteSizes().size(), 1u);
    line.HoldOutput(false);
    host.Advance(10);
    EXPECT_EQ(line.WriteSizes(), (std::vector<int>{1024, 476}));
    EXPECT_EQ(comm.Pending(), 0);
}

TEST_F(CommTest, ShortWriteMarksThePortFailedUntilClosed)
{
    ASSERT_TRUE(comm.Open(1, "9600,n,8,1"));
    line.SetWriteLimit(10);
    std::vector<uint8_t> data(100, 1);
    // Ten of 100 bytes accepted marks the port failed while it stays open; Close clears both the
    // failure and the unsent bytes.
    comm.Write(data.data(), 100);
    EXPECT_TRUE(comm.HasError());
    EXPECT_TRUE(comm.IsOpen());
    host.Advance(100);
    EXPECT_EQ(line.WriteSizes().size(), 1u) << "no retry after a failed write";
    comm.Close();
    EXPECT_FALSE(comm.HasError());
    EXPECT_EQ(comm.Pending(), 0);
}

TEST_F(CommTest, ReadTakesWhatHasArrivedAndClosedPortsGiveNothing)
{
    uint8_t buffer[256];
    line.PeerWrite({1, 2, 3});
    EXPECT_EQ(comm.Read(buffer, 256), 0) << "closed";
    EXPECT_EQ(comm.InCount(), 0);
    // Writing to a closed port delivers nothing.
    comm.Write(buffer, 3);
    EXPECT_TRUE(line.PeerRead().empty());

    ASSERT_TRUE(comm.Open(1, "9600,n,8,1"));
    EXPECT_EQ(comm.Read(buffer, 256), 0) << "opening purges what was waiting";
    line.PeerWrite({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(comm.InCount(), 10);
    EXPECT_EQ(comm.Read(buffer, 256), 10);
    EXPECT_EQ(buffer[9], 10);
    // Read takes everything that has arrived, here 10 bytes into a 256-byte buffer, and an empty
    // queue gives 0.
    EXPECT_EQ(comm.Read(buffer, 256), 0);
}
