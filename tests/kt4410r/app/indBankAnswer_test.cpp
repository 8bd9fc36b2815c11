/*
 * Checks indBankAnswer, which answers EV_AskBank queries on an event bus with its bank and that
 * bank's first channel. The fixture sizes banks 0, 1 and 2 at 4, 3 and 2 channels in a working
 * image. Asked() sends the query and reads the answer's value as the bank and its object as the
 * first channel.
 */
#include "app/indBankAnswer.h"
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"
#include "platform/Clock.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class BankAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.Resize(kWorkingImageSize);
        SetBankSize(image, 0, 4);
        SetBankSize(image, 1, 3);
        SetBankSize(image, 2, 2);
    }
    // The bank and first channel the bus answers, or nothing.
    std::optional<std::pair<int, int>> Asked()
    {
        const cmcEvAns* answer = bus.Ask(EV_AskBank, nullptr, 0);
        if (answer == nullptr) {
            return std::nullopt;
        }
        return std::make_pair(static_cast<int>(answer->value), static_cast<int>(cmcEvValue(answer->object)));
    }

    testsupport::VirtualClock clock;
    platform::ScopedClock scopedClock{clock};
    testsupport::ManualTimerHost host{clock};
    cmcEvMan bus;
    cmcEeprom image;
};

// The answer is read from the image when asked: a bank before it that grew
// moves its first channel, with no one telling the answer.
TEST_F(BankAnswerTest, AnswersTheBankAndItsFirstChannelAsTheImageHasThem)
{
    indBankAnswer answer(&bus, image, 2);
    EXPECT_EQ(answer.ChannelCount(), 2);
    const int first = BankFirstChannel(image, 2);
    EXPECT_EQ(Asked(), std::make_pair(2, first));
    // Growing bank 0 from 4 to 6 channels shifts bank 2's first channel by 2, which shows that
    // each ask reads the image afresh.
    SetBankSize(image, 0, 6);
    SetBankSize(image, 2, 5);
    EXPECT_EQ(answer.ChannelCount(), 5);
    EXPECT_EQ(Asked(), std::make_pair(2, first + 2));
    answer.SetBank(1);
    EXPECT_EQ(Asked(), std::make_pair(1, BankFirstChannel(image, 1)));
}

TEST_F(BankAnswerTest, StopsAnsweringWhenItGoesAndWorksWithoutABus)
{
    auto answer = std::make_unique<indBankAnswer>(&bus, image, 1);
    ASSERT_TRUE(Asked());
    // Destroying the answer takes it off the bus, and one built with a null bus can still give its
    // first channel.
    answer.reset();
    EXPECT_FALSE(Asked());
    indBankAnswer silent(nullptr, image, 1);
    EXPECT_EQ(silent.FirstChannel(), BankFirstChannel(image, 1));
}

}  // namespace
