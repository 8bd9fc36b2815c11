/*
 * Checks cmcBuff, a growable byte buffer that also reads from its front with PopFront. Fatal
 * errors become exceptions, so bad indexes and lengths are matched by their message. The tests pin
 * its capacity rule, the zeroing of new bytes and when PopFront compacts.
 */
#include "core/cmcBuff.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

TEST(cmcBuff, NewBufferIsEmpty)
{
    cmcBuff b;
    EXPECT_EQ(b.Length(), 0);
    // Even an empty buffer reports a capacity of 1.
    EXPECT_EQ(b.Capacity(), 1);
    EXPECT_EQ(b.PopFront(), -1);
    EXPECT_FATAL(b.At(0), "Out of cmcBuff element !");
}

TEST(cmcBuff, IndexAndLengthChecks)
{
    cmcBuff b;
    b.AddData(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(*b.At(2), 'c');
    EXPECT_FATAL(b.At(3), "Out of cmcBuff element !");
    EXPECT_FATAL(b.At(-1), "Out of cmcBuff element !");
    EXPECT_FATAL(b.SetLength(-1), "Out of cmcBuff element !");
    EXPECT_EQ(b.Length(), 3);
}

TEST(cmcBuff, GrowthRuleAndKeptBytesWithinCapacity)
{
    cmcBuff b;
    b.SetLength(10);
    EXPECT_EQ(b.Capacity(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*b.At(i), 0);
    for (int i = 0; i < 10; ++i) *b.At(i) = static_cast<uint8_t>(i + 1);
    b.SetLength(3);
    // Shrinking and growing again within the capacity keeps the old bytes; only bytes past the
    // capacity start at zero.
    b.SetLength(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*b.At(i), i + 1) << "no clearing within the capacity";

    cmcBuff c;
    c.SetLength(40);
    c.SetLength(100);
    // Growing past the capacity adds a quarter of the previous size as spare: 100 + 40 / 4 = 110.
    EXPECT_EQ(c.Capacity(), 110);  // 100 + 40/4
}

TEST(cmcBuff, PopFrontCompactsOnceAfter4096Bytes)
{
    cmcBuff b;
    b.AddFill(0xFF, 5000);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(b.PopFront(), 255);
    }
    EXPECT_EQ(b.CompactCount(), 0);
    EXPECT_EQ(b.PopFront(), 255);  // the 4,097th
    // Compaction runs once the front passes 4096 bytes, on the 4,097th pop, and cuts the capacity
    // to the 903 unread bytes; popping those does not compact again.
    EXPECT_EQ(b.CompactCount(), 1);
    EXPECT_EQ(b.Length(), 5000 - 4097);
    EXPECT_EQ(b.Capacity(), b.Length());
    while (b.PopFront() >= 0) {
    }
    EXPECT_EQ(b.CompactCount(), 1);
}

TEST(cmcBuff, AssignAppendAndClear)
{
    cmcBuff a;
    a.AddByte(1);
    a.AddByte(2);
    cmcBuff b(a);
    b.Append(a);
    // Appending a buffer to itself doubles it: 4 bytes become 8.
    b.Append(b);
    ASSERT_EQ(b.Length(), 8);
    EXPECT_EQ(*b.At(7), 2);
    b.SetData(reinterpret_cast<const uint8_t*>("xy"), 2);
    EXPECT_EQ(b.Length(), 2);
    EXPECT_EQ(*b.At(0), 'x');
    b.Clear();
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 1);
    b.AddByte(9);
    b.Compact();
    EXPECT_EQ(b.Capacity(), 1);
    EXPECT_EQ(*b.At(0), 9);
}
