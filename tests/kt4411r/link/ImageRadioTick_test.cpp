/*
 * Exercises the bounds rules of the EEPROM image, the write-address list of the radio identity,
 * and the countdown tick running on a virtual clock. The image is 32112 bytes. It answers
 * out-of-range reads with zeros and refuses out-of-range writes with a return of 1.
 */
#include "link/clsCmcEeprom.h"
#include "link/clsCmcRadio.h"
#include "link/clsCmcTick.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

using namespace kt4411r;

TEST(clsCmcEeprom, NewImageIsClearAndOutsideAddressesAreHarmless)
{
    clsCmcEeprom e;
    EXPECT_EQ(e.eeSize(), 32112);
    EXPECT_EQ(e.ReadByte(0), 0);
    EXPECT_EQ(e.ReadByte(32111), 0);
    EXPECT_EQ(e.ReadByte(-1), 0);
    // Writes outside 0..eeSize()-1 return 1 and change nothing, and reads there give 0.
    EXPECT_EQ(e.WriteByte(32112, 7), 1);
    EXPECT_EQ(e.WriteByte(-1, 7), 1);
    EXPECT_EQ(e.ReadByte(32112), 0);
    // Only the low eight bits are stored, so 0x1F7 lands as 0xF7, whose bit 7 is set and bit 3 is
    // clear.
    EXPECT_EQ(e.WriteByte(32111, 0x1F7), 0);
    EXPECT_EQ(e.ReadByte(32111), 0xF7);
    EXPECT_TRUE(e.ReadBit(32111, 7));
    EXPECT_FALSE(e.ReadBit(32111, 3));
    EXPECT_FALSE(e.ReadBit(40000, 0));
    // Shrinking the size moves the bound: 32111 now reads 0, and address 100 is already outside.
    e.SetEeSize(100);
    EXPECT_EQ(e.ReadByte(32111), 0);
    EXPECT_EQ(e.WriteByte(100, 1), 1);
}

TEST(clsCmcEeprom, BlocksAreRefusedWholeWhenTheirEndFallsOutside)
{
    clsCmcEeprom e;
    // 32100 plus 12 bytes ends on 32111, the last address, so the block fits. 32099 plus 14 bytes
    // would reach 32112, so none of that block is written.
    EXPECT_EQ(e.WriteBlock(32100, Bytes(12, 0xAB)), 0);
    EXPECT_EQ(e.ReadByte(32111), 0xAB);
    EXPECT_EQ(e.WriteBlock(32099, Bytes(14, 0xCD)), 1);
    EXPECT_EQ(e.ReadByte(32099), 0);
    // An empty block is refused too.
    EXPECT_EQ(e.WriteBlock(0, Bytes{}), 1);
    EXPECT_EQ(e.FillBlock(32102, 0xFF, 10), 0);
    EXPECT_EQ(e.ReadBlock(32101, 3), (Bytes{0xAB, 0xFF, 0xFF}));
    EXPECT_EQ(e.FillBlock(32101, 0x11, 11), 0);
    EXPECT_EQ(e.FillBlock(32102, 0x22, 11), 1);
    EXPECT_EQ(e.ReadByte(32102), 0x11);
    EXPECT_EQ(e.FillBlock(-1, 0x22, 2), 1);
    // Reading past the end never leaves the image.
    EXPECT_EQ(e.ReadBlock(32110, 4), (Bytes{0x11, 0x11, 0x00, 0x00}));
}

TEST(clsCmcRadio, WriteListKeepsTheLastFourHexDigits)
{
    clsCmcRadio r;
    EXPECT_EQ(r.radioNameM(), "0000");
    EXPECT_EQ(r.radionameS(), "0000");
    r.cloneWriteAdrList_Add(0, 32111);
    EXPECT_EQ(r.cloneWriteAdrList(), "0000-7D6F,");
    // Each entry keeps four uppercase hex digits, so 0x1ABCD becomes ABCD and 0xF becomes 000F.
    r.cloneWriteAdrList_Add(0x1ABCD, 0xF);
    EXPECT_EQ(r.cloneWriteAdrList(), "0000-7D6F,ABCD-000F,");
    r.cloneWriteAdrList_Clear();
    EXPECT_EQ(r.cloneWriteAdrList(), "");
}

TEST(clsCmcTick, CountsDownAndStaysRunOut)
{
    testsupport::VirtualClock clock(0xFFFFFFF0u);  // the countdown crosses the counter's wrap
    platform::ScopedClock scoped(clock);
    clsCmcTick t;
    EXPECT_EQ(t.counter(), 0);
    t.SetCounter(0);
    EXPECT_EQ(t.counter(), 0);
    t.SetCounter(100);
    clock.Advance(40);
    EXPECT_EQ(t.counter(), 60);
    clock.Advance(60);
    EXPECT_EQ(t.counter(), 0);
    clock.Set(0xFFFFFFF0u);  // even were the clock to come back, it stays run out
    EXPECT_EQ(t.counter(), 0);
    t.SetCounter(10);
    // A jump of 0x80000000 ms still reads as run out rather than wrapping back into the countdown.
    clock.Advance(0x80000000u);
    EXPECT_EQ(t.counter(), 0);
}
