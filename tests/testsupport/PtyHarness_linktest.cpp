#include "testsupport/PtyHarness.h"

#include "platform/TermiosSerialPort.h"
#include "testsupport/LineClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::SerialSettings;
using testsupport::PtyHarness;

namespace {

// Sends back each byte plus one and remembers the speeds the host set.
class PlusOne : public testsupport::SerialPeer {
public:
    void FromHost(uint32_t, const uint8_t* data, int count) override
    {
        for (int i = 0; i < count; ++i) {
            pending.push_back(static_cast<uint8_t>(data[i] + 1));
        }
    }
    void ToHost(uint32_t, std::vector<uint8_t>& out) override
    {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    void HostSettings(const SerialSettings& settings) override { bauds.push_back(settings.baud); }
    std::vector<uint8_t> pending;
    std::vector<int> bauds;
};

// Remembers the times the pump gives it.
class TimeKeeper : public testsupport::SerialPeer {
public:
    void FromHost(uint32_t, const uint8_t*, int) override {}
    void ToHost(uint32_t nowMs, std::vector<uint8_t>&) override { times.push_back(nowMs); }
    std::vector<uint32_t> times;
};

// Reads until count bytes came; gives up after ten seconds, a limit only a
// failing run reaches (on a busy machine the pump may be late by far more than
// the peer's answer takes).
std::vector<uint8_t> ReadFor(platform::SerialPort& port, int count)
{
    std::vector<uint8_t> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (static_cast<int>(got.size()) < count && std::chrono::steady_clock::now() < until) {
        uint8_t buffer[64];
        const int n = port.Read(buffer, sizeof buffer);
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return got;
}

}  // namespace

TEST(PtyHarness, PumpsBytesToAPeerAcrossReopensAndReportsTheHostSpeed)
{
    PtyHarness pty;
    ASSERT_TRUE(pty.Ok()) << pty.Error();
    pty.MapPort(5);
    PlusOne peer;
    pty.Start(peer);

    platform::TermiosSerialPort port;
    const int bauds[] = {9600, 38400, 9600};
    for (int baud : bauds) {
        SerialSettings settings;
        settings.baud = baud;
        ASSERT_TRUE(port.Open(5, settings));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const uint8_t sent[] = {0x10, 0xFE};
        ASSERT_EQ(port.Write(sent, 2, 1000), 2);
        EXPECT_EQ(ReadFor(port, 2), (std::vector<uint8_t>{0x11, 0xFF}));
        port.Close();
    }
    pty.Stop();
    // The first entry is the raw state the harness itself put the line in.
    ASSERT_GE(peer.bauds.size(), 3u);
    EXPECT_EQ(std::vector<int>(peer.bauds.end() - 3, peer.bauds.end()), (std::vector<int>{9600, 38400, 9600}));
}

// The peer and a program on the line's clock share one time, which a stalled
// pump does not let jump: after the stall it moves on by one step a round, so
// the peer answers what came before the stall as if there had been none.
TEST(PtyHarness, TheLinesTimeStepsOverAStalledPumpAndALineClockSleepsInIt)
{
    PtyHarness pty;
    ASSERT_TRUE(pty.Ok()) << pty.Error();
    TimeKeeper peer;
    pty.Start(peer);
    testsupport::LineClock clock(pty);

    const uint32_t before = clock.TickMs();
    clock.SleepMs(100);
    EXPECT_GE(clock.TickMs() - before, 100u);

    // While the test holds the peer, the pump stands still between rounds.
    uint32_t stalledAt = 0;
    pty.WithPeer([&] {
        stalledAt = pty.LineMs();
        peer.times.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    pty.WaitLineMs(stalledAt + 1);
    pty.Stop();
    ASSERT_FALSE(peer.times.empty());
    EXPECT_EQ(peer.times.front(), stalledAt + PtyHarness::kLineStepMs);
    for (size_t i = 1; i < peer.times.size(); ++i) {
        EXPECT_LE(peer.times[i] - peer.times[i - 1], PtyHarness::kLineStepMs) << i;
    }
}
