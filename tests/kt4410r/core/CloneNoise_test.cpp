#include "CloneFixture.h"

#include <random>
#include <set>

namespace {

// A line that spoils what the radio sends: bytes changed, lost or added at
// random, at a rate chosen per run. What the host sends reaches the radio
// unchanged.
class NoisyPeer : public testsupport::SerialPeer {
public:
    NoisyPeer(testsupport::SerialPeer& radio, unsigned seed) : radio_(radio), random_(seed) {}

    void SetOneIn(unsigned oneIn) { oneIn_ = oneIn; }

    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override { radio_.FromHost(nowMs, data, count); }
    void HostSettings(const platform::SerialSettings& settings) override { radio_.HostSettings(settings); }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override
    {
        std::vector<uint8_t> clean;
        radio_.ToHost(nowMs, clean);
        for (uint8_t b : clean) {
            if (oneIn_ == 0 || random_() % oneIn_ != 0) {
                out.push_back(b);
                continue;
            }
            switch (random_() % 4) {
            case 0: out.push_back(static_cast<uint8_t>(b ^ (1u << (random_() % 8)))); break;
            case 1: break;  // lost
            case 2:
                out.push_back(b);
                out.push_back(static_cast<uint8_t>(random_()));
                break;
            default:  // one of the bytes that frame the protocol
                static const uint8_t kFraming[] = {0xFE, 0xFD, 0xFB, 0xFA, 0xEF, 0xEE, 0xE4, 0xE5, 0xE6};
                out.push_back(kFraming[random_() % sizeof kFraming]);
                break;
            }
        }
    }

private:
    testsupport::SerialPeer& radio_;
    std::mt19937 random_;
    unsigned oneIn_ = 0;
};

class CloneNoise : public CloneFixture {
protected:
    static constexpr int kSmall = 0x400;

    void SetUp() override
    {
        CloneFixture::SetUp();
        line.Attach(&noisy);
        // A small memory keeps each run short: the radio streams all of it.
        radio.SetMemorySize(kSmall);
        radio.FillPattern(5);
        drv->SetImageSize(kSmall);
    }

    NoisyPeer noisy{radio, 4410};
};

// Whatever the line does to the radio's answers, every run ends (on the
// virtual clock) with one callback and a known code, and a read that reports
// success holds exactly the radio's bytes.
TEST_F(CloneNoise, SpoiledAnswersEndEveryRunWithACodeAndNeverWithAWrongImage)
{
    const std::set<int> known = {cmcCloneDrv::kOk,         cmcCloneDrv::kPortError,   cmcCloneDrv::kEchoError,
                                 cmcCloneDrv::kNoAnswer,   cmcCloneDrv::kBadFrame,    cmcCloneDrv::kCountDiffers,
                                 cmcCloneDrv::kIncomplete, cmcCloneDrv::kOutsideRange, cmcCloneDrv::kNotConfirmed,
                                 cmcCloneDrv::kWriteFailed};
    const cmcRangeList whole = {{0, kSmall - 1}, {1, 0}};
    cmcEeprom toWrite;
    toWrite.Resize(kSmall);
    for (int a = 0; a < kSmall; ++a) {
        toWrite.SetByte(a, static_cast<uint8_t>(a * 7 + 3));
    }
    const unsigned rates[] = {40, 400, 4000};
    int failed = 0;
    int succeeded = 0;
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        noisy.SetOneIn(rates[round % 3]);
        uint8_t code = 0;
        switch (round / 3 % 3) {
        case 0:
            code = Identify();
            break;
        case 1:
            code = Read(whole);
            if (code == cmcCloneDrv::kOk) {
                EXPECT_TRUE(outcome.image.Equals(RadioImage()));
            }
            break;
        default:
            code = Write(toWrite, whole);
            break;
        }
        EXPECT_EQ(known.count(code), 1u) << int(code);
        (code == cmcCloneDrv::kOk ? succeeded : failed)++;
    }
    EXPECT_GT(failed, 3);
    EXPECT_GT(succeeded, 3);
}

}  // namespace
