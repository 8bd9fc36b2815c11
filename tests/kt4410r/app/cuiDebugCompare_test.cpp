/*
 * Checks the byte compare two ways. The static form lists each differing byte as a hex address
 * with its old and new value, in rising address order, or gives one size-mismatch line. The
 * stateful form moves its snapshot to the compared image after each report, so a second call with
 * no new edits returns nothing.
 */
#include "app/cuiDebugCompare.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugCompare, DifferingBytesInAddressOrderOrTheSizeMismatch)
{
    cmcEeprom before;
    before.Resize(0x20);
    cmcEeprom after = before;
    after.SetByte(0x1F, 0xAB);
    after.SetByte(0x03, 0x01);
    EXPECT_EQ(cuiDebugCompare::CompareLines(before, after),
              (std::vector<std::string>{"0003 : 00 -> 01", "001F : 00 -> AB"}));
    EXPECT_TRUE(cuiDebugCompare::CompareLines(before, before).empty());
    // One byte longer: a size difference replaces any byte listing, even though bytes 0x03 and
    // 0x1F still differ.
    after.Resize(0x21);
    EXPECT_EQ(cuiDebugCompare::CompareLines(before, after), std::vector<std::string>{"Not match size !"});
}

// Each compare shows what changed since the one before (or the last snapshot
// taken), so a change is shown once.
TEST(DebugCompare, EachCompareStartsFromWhereTheLastOneEnded)
{
    cmcEeprom image;
    image.Resize(0x40);
    cuiDebugCompare compare;
    compare.TakeSnapshot(image);
    image.SetByte(0x10, 0x77);
    EXPECT_EQ(compare.ChangesSinceSnapshot(image), std::vector<std::string>{"0010 : 00 -> 77"});
    EXPECT_TRUE(compare.Snapshot().Equals(image));
    EXPECT_TRUE(compare.ChangesSinceSnapshot(image).empty());
    image.SetByte(0x10, 0x78);
    image.SetByte(0x3F, 0x01);
    // Taking a snapshot after edits absorbs them, so those two changes are never reported.
    compare.TakeSnapshot(image);
    EXPECT_TRUE(compare.ChangesSinceSnapshot(image).empty());
}

}  // namespace
