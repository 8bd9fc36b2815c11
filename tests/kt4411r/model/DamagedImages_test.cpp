#include "AdjustRig.h"

#include <random>

using namespace adjusttest;

namespace {

// Spoils the radio's memory the way a radio with garbled memory would hold it:
// the parameter table's header and entries, the adjustment bytes, the channel
// records and power flags.
void Spoil(std::vector<uint8_t>& m, std::mt19937& random)
{
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int n = 1 + pick(12);
    for (int k = 0; k < n; ++k) {
        int at = 0;
        switch (pick(4)) {
        case 0: at = 0x122 + pick(6); break;          // table size, count, start
        case 1: at = 0x200 + pick(24); break;         // table entries
        case 2: at = pick(0x200); break;              // adjustment bytes
        default: at = 0x1000 + pick(0x800); break;    // channel records, power flags, common block
        }
        m[static_cast<size_t>(at)] = static_cast<uint8_t>(pick(2) ? random() : (pick(2) ? 0xFF : 0x00));
    }
}

// Whatever the radio's memory holds, Connect ends either in the edit state,
// where every channel line and the parameter listing can be shown, or in one
// error box with the task stopped.
TEST(AdjustDamagedImages, ConnectEndsInTheEditStateOrInOneBox)
{
    std::mt19937 random(4411);
    int connected = 0;
    int refused = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        AdjustRig rig;
        Spoil(rig.radio.Memory(), random);
        rig.app.main.ClickCmd(0);
        rig.Run([&rig] { return rig.op().RigL71GProp_EditEnabled() || !rig.boxes.History().empty(); }, 120000);
        rig.Settle(5000);
        if (!rig.op().RigL71GProp_EditEnabled()) {
            ++refused;
            EXPECT_EQ(rig.boxes.History().size(), 1u);
            EXPECT_EQ(rig.op().TaskState(), 0);
            continue;
        }
        ++connected;
        EXPECT_TRUE(rig.boxes.History().empty());
        const auto& channels = rig.op().AppearingChannels();
        EXPECT_FALSE(channels.empty());
        EXPECT_LE(channels.size(), 40u);
        for (int v = 0; v <= rig.console().item(0).Max; ++v) {
            rig.console().SetValue(0, v);
            EXPECT_EQ(rig.view.console.Line(0).substr(0, 11), "    CH No.:");
        }
        rig.app.main.ClickCmd(2);
        rig.Settle(500);
        EXPECT_NE(rig.view.dispPara.find("Base Frequency"), std::string::npos);
    }
    EXPECT_GT(connected, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

// A line that changes, loses or adds one byte in oneIn of what the radio sends.
std::function<void(std::vector<uint8_t>&)> Noise(std::mt19937& random, unsigned oneIn)
{
    return [&random, oneIn](std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> out;
        for (uint8_t b : bytes) {
            if (random() % oneIn != 0) {
                out.push_back(b);
                continue;
            }
            switch (random() % 4) {
            case 0: out.push_back(static_cast<uint8_t>(b ^ (1u << (random() % 8)))); break;
            case 1: break;
            case 2: out.insert(out.end(), {b, static_cast<uint8_t>(random())}); break;
            default: out.push_back(random() % 2 ? 0xFE : 0xFD); break;
            }
        }
        bytes.swap(out);
    };
}

// Whatever the line does to the radio's answers, Connect and the adjust cycle
// end in the edit state or in one error box with the task stopped, and an
// image that was taken is the radio's own.
TEST(AdjustNoisyLine, ConnectAndTheCycleEndInTheEditStateOrInOneBox)
{
    std::mt19937 random(1141);
    const unsigned rates[] = {300, 3000000, 30000};
    int connected = 0;
    int refused = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        AdjustRig rig;
        rig.port.spoil = Noise(random, rates[round % 3]);
        rig.app.main.ClickCmd(0);
        rig.Run([&rig] { return rig.op().RigL71GProp_EditEnabled() || !rig.boxes.History().empty(); }, 200000);
        rig.Settle(5000);
        if (rig.op().RigL71GProp_EditEnabled()) {
            ++connected;
            const auto image = rig.app.radio.eepImage().ReadBlock(0, 32112);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), rig.radio.Memory().begin()));
            rig.Key("Power(Hi)", 39);
            rig.Settle(3000);
        }
        if (!rig.boxes.History().empty()) {
            ++refused;
            EXPECT_EQ(rig.boxes.History().size(), 1u);
            EXPECT_EQ(rig.op().TaskState(), 0);
        } else {
            EXPECT_TRUE(rig.op().RigL71GProp_EditEnabled());
        }
    }
    EXPECT_GT(connected, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
