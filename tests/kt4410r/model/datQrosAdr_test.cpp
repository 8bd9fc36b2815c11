/*
 * Checks that datQrosAdr reads its count as a big-endian word from the image when constructed,
 * writes it back with StoreCount, and derives each index's address range from that count. With a
 * null image it reads and writes nothing.
 */
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"
#include "model/datQrosAdr.h"

#include <gtest/gtest.h>

class QrosAdrTest : public ::testing::Test {
protected:
    QrosAdrTest() { image.Resize(kWorkingImageSize); }
    cmcEeprom image;
};

TEST_F(QrosAdrTest, CountIsABigEndianWordBothWays)
{
    image.SetByte(addr::kQrosAddressCount, 0x0F);
    image.SetByte(addr::kQrosAddressCount + 1, 0xFF);
    datQrosAdr q(&image);
    // High byte 0x0F and low byte 0xFF give 0x0FFF, which is 4095.
    EXPECT_EQ(q.count, 4095);
    q.count = 300;
    q.StoreCount();
    // 300 is 0x012C, so 0x01 is stored first and 0x2C second.
    EXPECT_EQ(image.GetByte(addr::kQrosAddressCount), 0x01);
    EXPECT_EQ(image.GetByte(addr::kQrosAddressCount + 1), 0x2C);
    datQrosAdr again(&image);
    EXPECT_EQ(again.count, 300);
}

TEST_F(QrosAdrTest, RangesFollowTheCount)
{
    datQrosAdr q(&image);
    q.count = 1000;
    q.StoreCount();
    using R = datQrosAdr::Range;
    // With count 1000, some indices keep fixed bounds while others end at count - 1 (999) or start
    // at count (1000).
    EXPECT_EQ(q.RangeAt(0), (R{0, 0}));
    EXPECT_EQ(q.RangeAt(2), (R{1000, 4095}));
    EXPECT_EQ(q.RangeAt(3), (R{4095, 4095}));
    EXPECT_EQ(q.RangeAt(5), (R{0, 999}));
    EXPECT_EQ(q.RangeAt(6), (R{0, 999}));
    EXPECT_EQ(q.RangeAt(7), (R{1000, 4095}));
    EXPECT_EQ(q.RangeAt(13), (R{1000, 4095}));
    EXPECT_EQ(q.RangeAt(14), (R{0, 4095}));
    EXPECT_EQ(q.RangeAt(45), (R{0, 4095}));
}

TEST_F(QrosAdrTest, WithoutAnImageNothingIsReadOrWritten)
{
    datQrosAdr q(nullptr);
    EXPECT_EQ(q.count, 0);
    q.count = 5;
    q.StoreCount();
    EXPECT_EQ(q.RangeAt(5), (datQrosAdr::Range{0, 4}));
}
