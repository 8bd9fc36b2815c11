#include "FrameFixture.h"
#include "app/indMain.h"

#include <random>

namespace {

using platform::MsgResult;

// A radio whose memory or identity is garbled: a clone read either takes the
// radio's image as an untitled changed document that passes the image checks,
// or ends in a box with the open document byte for byte, under its name and
// flag.
TEST_F(FrameTest, ACloneReadOfAGarbledRadioTakesAGoodImageOrChangesNothing)
{
    Start();
    std::mt19937 random(32128);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<uint8_t> goodIdentity = radio.Identity();
    int taken = 0;
    int refused = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PutInRadio(ShippedImage(round % 4));
        std::vector<uint8_t> identity = goodIdentity;
        switch (round % 4) {
        case 0:  // the radio header and directory
            for (int k = 0, n = 1 + pick(6); k < n; ++k) {
                radio.Memory()[static_cast<size_t>(pick(0x400))] = static_cast<uint8_t>(random());
            }
            break;
        case 1:  // anywhere in the radio
            for (int k = 0, n = 1 + pick(40); k < n; ++k) {
                radio.Memory()[static_cast<size_t>(pick(indRadioLayout::kRadioSize))] = static_cast<uint8_t>(random());
            }
            break;
        case 2:  // the last address and map revision of the identity
            identity[static_cast<size_t>(58 + pick(4))] = static_cast<uint8_t>(random());
            identity[35] = static_cast<uint8_t>(pick(9));
            break;
        default:  // any identity byte but its length
            for (int k = 0, n = 1 + pick(4); k < n; ++k) {
                identity[static_cast<size_t>(1 + pick(79))] = static_cast<uint8_t>(random());
            }
            break;
        }
        radio.SetIdentity(identity);

        const cmcEeprom before = Main().Working();
        const std::string nameBefore = Main().Document().FilePath();
        const bool modifiedBefore = Main().Document().IsModified();
        if (modifiedBefore) {
            boxes.Answer(MsgResult::No);  // the changes of the last read are not kept
        }
        Main().Clone().CloneRead();
        boxes.ClearHistory();
        RunUntilIdle();
        if (!boxes.History().empty()) {
            ++refused;
            EXPECT_TRUE(Main().Working().Equals(before));
            EXPECT_EQ(Main().Document().FilePath(), nameBefore);
            EXPECT_EQ(Main().Document().IsModified(), modifiedBefore);
            continue;
        }
        ++taken;
        EXPECT_TRUE(Main().Document().IsModified());
        EXPECT_TRUE(Main().Document().IsUntitled());
        EXPECT_EQ(Main().CheckImage(Main().Working(), true), 0);
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
