/*
 * Checks the in-memory serial line from both ends: the host side through the port it hands out,
 * and the peer side through PeerRead and PeerWrite or an attached SerialPeer. It also exercises
 * the switches that make opening fail, split reads, and cap or hold writes. The second test
 * installs a virtual clock, so a peer's delayed answers appear only once time is advanced.
 */
#include "testsupport/MemoryLine.h"

#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

using platform::SerialSettings;
using testsupport::MemoryLine;

namespace {

// A peer that answers each byte with its complement, 5 ms later.
class LaggingInverter : public testsupport::SerialPeer {
public:
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Due times grow with the clock, so pending stays ordered and ToHost can stop at the
            // first byte not yet due.
            pending.push_back({nowMs + 5, static_cast<uint8_t>(~data[i])});
        }
    }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override
    {
        while (!pending.empty() && pending.front().first <= nowMs) {
            out.push_back(pending.front().second);
            pending.erase(pending.begin());
        }
    }
    void HostSettings(const SerialSettings& settings) override { baud = settings.baud; }
    std::vector<std::pair<uint32_t, uint8_t>> pending;
    int baud = 0;
};

}  // namespace

TEST(MemoryLine, CarriesBytesBothWaysAndObeysItsDeviceSwitches)
{
    MemoryLine line;
    auto port = line.NewPort();
    uint8_t buffer[16] = {};
    EXPECT_FALSE(port->Open(2, SerialSettings{})) << "only port 1 exists";
    line.SetOpenFails(true);
    EXPECT_FALSE(port->Open(1, SerialSettings{}));
    line.SetOpenFails(false);
    ASSERT_TRUE(port->Open(1, SerialSettings{}));
    EXPECT_FALSE(line.NewPort()->Open(1, SerialSettings{})) << "one host end at a time";
    EXPECT_FALSE(line.Dtr());
    EXPECT_TRUE(line.Rts());

    const uint8_t sent[] = {0xFE, 0xFD, 0x00};
    EXPECT_EQ(port->Write(sent, 3, 0), 3);
    EXPECT_EQ(line.PeerRead(), (std::vector<uint8_t>{0xFE, 0xFD, 0x00}));

    line.PeerWrite({1, 2, 3, 4, 5});
    line.SetReadChunk(2);
    EXPECT_EQ(port->InputCount(), 2);
    // A read chunk of 2 caps both InputCount and Read; 0 lifts the cap, and the remaining 3, 4 and
    // 5 land in buffer[0..2].
    EXPECT_EQ(port->Read(buffer, 16), 2);
    line.SetReadChunk(0);
    EXPECT_EQ(port->Read(buffer, 16), 3);
    EXPECT_EQ(buffer[2], 5);

    line.SetWriteLimit(1);
    EXPECT_EQ(port->Write(sent, 3, 0), 1);
    line.SetWriteLimit(-1);
    line.HoldOutput(true);
    EXPECT_EQ(port->Write(sent, 3, 0), 3);
    EXPECT_EQ(port->OutputCount(), 3);
    line.HoldOutput(false);
    EXPECT_EQ(port->OutputCount(), 0);
    // The capped write let only the first 0xFE through; the held write followed once it was
    // released.
    EXPECT_EQ(line.PeerRead(), (std::vector<uint8_t>{0xFE, 0xFE, 0xFD, 0x00}));
    // WriteSizes logs the size asked for, so the capped write still counts as 3.
    EXPECT_EQ(line.WriteSizes(), (std::vector<int>{3, 3, 3}));

    port->Close();
    EXPECT_EQ(port->Read(buffer, 16), 0);
    EXPECT_EQ(port->Write(sent, 3, 0), -1);
    // Only the one successful open is counted; the three refused ones are not.
    EXPECT_EQ(line.OpenCount(), 1);
    EXPECT_EQ(line.CloseCount(), 1);
}

TEST(MemoryLine, PeerRunsOnTheCurrentClock)
{
    testsupport::VirtualClock clock(100);
    platform::ScopedClock scoped(clock);
    MemoryLine line;
    LaggingInverter peer;
    line.Attach(&peer);
    auto port = line.NewPort();
    SerialSettings fast;
    fast.baud = 38400;
    ASSERT_TRUE(port->Open(1, fast));
    EXPECT_EQ(peer.baud, 38400);

    const uint8_t sent[] = {0x0F, 0xF0};
    port->Write(sent, 2, 0);
    EXPECT_EQ(port->InputCount(), 0);
    // Written at 100 ms, the complements fall due at 105.
    clock.Advance(5);
    uint8_t buffer[4] = {};
    ASSERT_EQ(port->Read(buffer, 4), 2);
    EXPECT_EQ(buffer[0], 0xF0);
    EXPECT_EQ(buffer[1], 0x0F);

    port->Write(sent, 1, 0);
    clock.Advance(5);
    port->Purge(true, false);
    EXPECT_EQ(port->InputCount(), 0) << "purge drops what the peer had already sent";
}
