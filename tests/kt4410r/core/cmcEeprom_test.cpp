/*
 * Tests pin down how cmcEeprom handles its byte image. An image starts empty, and Resize sets its
 * size and zeroes every byte. Single-byte and word accessors end the program with a fatal message
 * when an address falls outside the image. Block reads and writes do nothing unless the whole
 * range lies inside. FatalThrows support turns each fatal end into something EXPECT_FATAL can
 * check, so one test can go through several failing cases in turn.
 */
#include "core/cmcEeprom.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

TEST(cmcEeprom, EmptyImageRejectsEveryAccess)
{
    cmcEeprom image;
    EXPECT_EQ(image.Size(), 0);
    EXPECT_FALSE(image.IsValid(0));
    // Fill and WriteBlock on a zero-size image are expected to do nothing rather than fail; only
    // the single-byte accessors are fatal here.
    image.Fill(0x55);
    const uint8_t one = 1;
    image.WriteBlock(0, &one, 1);
    EXPECT_EQ(image.Size(), 0);
    EXPECT_FATAL(image.GetByte(0), "Out of EEPROM image address (GetByte).");
    EXPECT_FATAL(image.SetByte(0, 1), "Out of EEPROM image address (SetByte).");
}

TEST(cmcEeprom, SingleByteAccessChecksBothEnds)
{
    cmcEeprom image;
    image.Resize(16);
    image.SetByte(15, 0xAB);
    EXPECT_EQ(image.GetByte(15), 0xAB);
    EXPECT_FATAL(image.GetByte(16), "Out of EEPROM image address (GetByte).");
    EXPECT_FATAL(image.GetByte(-1), "Out of EEPROM image address (GetByte).");
    EXPECT_FATAL(image.SetByte(16, 0), "Out of EEPROM image address (SetByte).");
    // A word at 15 needs bytes 15 and 16 of a 16-byte image; the failure carries the GetByte
    // message, so the word read goes through the byte accessor.
    EXPECT_FATAL(image.GetWord(15), "Out of EEPROM image address (GetByte).");
}

TEST(cmcEeprom, BlockRangesMustLieInside)
{
    cmcEeprom image;
    image.Resize(8);
    const uint8_t src[2] = {0x11, 0x22};
    struct Case {
        int address;
        int n;
        bool copies;
    };
    // Each case writes into a zeroed 8-byte image and copies only when the whole range fits. For
    // example, {7, 2} would end at 9 and is refused, while {6, 2} ends exactly at 8 and is
    // accepted. The last case is expected to be refused even though 1 + 0x7FFFFFFF overflows an
    // int.
    const Case cases[] = {{7, 1, true}, {7, 2, false}, {-1, 1, false}, {0, 0, false},
                          {8, 1, false}, {6, 2, true}, {1, 0x7FFFFFFF, false}};
    for (const auto& c : cases) {
        image.Fill(0);
        image.WriteBlock(c.address, src, c.n);
        int changed = 0;
        for (int i = 0; i < 8; ++i) {
            changed += image.GetByte(i) != 0;
        }
        EXPECT_EQ(changed > 0, c.copies) << c.address << "," << c.n;
    }
    uint8_t out[2] = {0, 0};
    image.Fill(0x77);
    // A refused read leaves the destination untouched: out[0] stays 0 after the read at 7 of
    // length 2, while the read at 6 fills both bytes with 0x77.
    image.ReadBlock(7, out, 2);
    EXPECT_EQ(out[0], 0);
    image.ReadBlock(6, out, 2);
    EXPECT_EQ(out[1], 0x77);
}

TEST(cmcEeprom, OverlappingBlockCopyWithinOneImage)
{
    cmcEeprom image;
    image.Resize(6);
    for (int i = 0; i < 6; ++i) image.SetByte(i, static_cast<uint8_t>(i + 1));
    // Source and destination overlap in one buffer; the expected 1 1 2 3 4 6 is what a
    // memmove-style copy gives, whereas a forward byte-by-byte copy would give 1 1 1 1 1 6.
    image.WriteBlock(1, image.Data(), 4);  // 1 2 3 4 5 6 -> 1 1 2 3 4 6
    const uint8_t expected[6] = {1, 1, 2, 3, 4, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image.GetByte(i), expected[i]);
}

TEST(cmcEeprom, ResizeClearsEvenAtTheSameSize)
{
    cmcEeprom image;
    image.Resize(4);
    image.Fill(0xFF);
    // Resizing to the current size still zeroes every byte, so Resize cannot be used to keep the
    // contents.
    image.Resize(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(image.GetByte(i), 0);
    image.Resize(0);
    EXPECT_EQ(image.Size(), 0);
}

TEST(cmcEeprom, AssignEqualsAndBigEndianWords)
{
    cmcEeprom a;
    a.Resize(4);
    // SetWord stores the high byte first: 0x1234 at address 1 puts 0x12 at 1 and 0x34 at 2.
    a.SetWord(1, 0x1234);
    EXPECT_EQ(a.GetByte(1), 0x12);
    EXPECT_EQ(a.GetByte(2), 0x34);
    cmcEeprom b;
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    b.SetByte(3, 9);
    EXPECT_TRUE(b.Differs(a));

    cmcEeprom prefix;
    prefix.Resize(3);
    prefix.WriteBlock(0, a.Data(), 3);
    // The 3-byte copy of a's first three bytes still differs from the 4-byte a, so Equals compares
    // sizes as well as bytes.
    EXPECT_FALSE(prefix.Equals(a));

    cmcEeprom empty;
    // Assigning from an empty image shrinks the target to zero size.
    b.Assign(empty);
    EXPECT_EQ(b.Size(), 0);
}
