/*
 * Tests the slot functions under the channel edit commands: removing, inserting, resetting and
 * moving records in a table of slots, and keeping the scan lists' channel references on the same
 * channels as slots shift. Each call takes the image, the template image and an int of flags that
 * it sets; tests start the flags at 0 and compare what comes back.
 */
#include "EditFixture.h"

#include <gtest/gtest.h>

using V = std::vector<int>;

class SlotTest : public EditTest {};

TEST_F(SlotTest, RemoveDropsReferencesToTheChannelAndShiftsLaterOnes)
{
    Banks({8});
    SetScanList(0, [](datCh& l) {
        l.txCh = 3;
        l.txMode = 5;
        l.prio1Ch = 3;
        l.prio1Mode = 5;
        l.prio2Ch = 3;
        l.prio2Mode = 5;
        l.scanMode = 0x13;
        l.cancelCh = 3;
        l.cancelMode = 5;
    });
    SetScanList(10, [](datCh& l) {
        l.txCh = 4;
        l.prio1Ch = 2;
        l.prio2Ch = 7;
        l.cancelCh = 200;  // names no channel
    });
    int flags = 0;
    // Removing slot 3 clears every reference to it along with its mode: prio1Mode goes to 1 and
    // the other modes to 0. In list 10, references above slot 3 drop by one (4 to 3, 7 to 6),
    // while 2 and the out-of-range 200 stay.
    RemoveChannelAt(image, templateImage, 128, Kind(), 3, flags);
    EXPECT_EQ(flags, 0x28);
    EXPECT_EQ(Labels(0, 7), (V{1, 2, 3, 5, 6, 7, 8, 0}));
    const datCh a = ScanList(0);
    EXPECT_EQ(std::vector<int>({a.txCh, a.txMode, a.prio1Ch, a.prio1Mode, a.prio2Ch, a.prio2Mode, a.scanMode & 0x10,
                                a.cancelCh, a.cancelMode}),
              (V{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    const datCh b = ScanList(10);
    EXPECT_EQ(std::vector<int>({b.txCh, b.prio1Ch, b.prio2Ch, b.cancelCh}), (V{3, 2, 6, 200}));
}

TEST_F(SlotTest, InsertShiftsReferencesAndDropsTheOneToThePushedOutSlot)
{
    Banks({8});
    SetLabel(127, 99);
    SetScanList(1, [](datCh& l) {
        l.txCh = 127;
        l.txMode = 5;
        l.prio1Ch = 0;
        l.prio2Ch = 126;
        l.cancelCh = 255;
    });
    int flags = 0;
    // Inserting at slot 0 moves each reference up one. txCh 127 would become 128, past the table,
    // so it is cleared along with its mode; 255 stays.
    InsertChannelAt(image, templateImage, 128, Kind(), 0, flags);
    EXPECT_EQ(flags, 0x28);
    EXPECT_EQ(Labels(0, 3), (V{0, 1, 2, 3}));
    EXPECT_EQ(Label(127), 0) << "the record of slot 127 is pushed out";
    const datCh l = ScanList(1);
    EXPECT_EQ(std::vector<int>({l.txCh, l.txMode, l.prio1Ch, l.prio2Ch, l.cancelCh}), (V{0, 0, 1, 127, 255}));
    for (int j = 0; j < kScanListCount; ++j) {
        const datCh s = ScanList(j);
        for (int ref : {s.txCh, s.cancelCh, s.prio1Ch, s.prio2Ch}) {
            EXPECT_NE(ref, 128) << "scan list " << j;
        }
    }
}

TEST_F(SlotTest, ShiftedChannelsKeepTheCorvalinkSwitchOfTheirNewBank)
{
    Banks({2, 2});
    SetBankCorvalink(image, 0, 1);
    int flags = 0;
    // Removing slot 0 shifts slot 2 into bank 0, yet each bank keeps its own switch value.
    RemoveChannelAt(image, templateImage, 128, Kind(), 0, flags);
    EXPECT_EQ(GetBankCorvalink(image, 0), 1);
    EXPECT_EQ(GetBankCorvalink(image, 1), 0);
}

TEST_F(SlotTest, ResetSlotTakesTheTemplateRecordButKeepsTheAttributes)
{
    Banks({4});
    datCh t(&templateImage);
    t.Read(Kind(), 2);
    t.used = true;
    t.rxFreq = kBase + kStep * 42;
    t.Write(Kind(), 2);
    image.SetByte(addr::kPriorityChannelA, 2);
    int flags = 0;
    // Slot 2 takes the template's record, whose frequency is 42 steps above kBase, while the
    // priority mark on slot 2 stays.
    ResetChannelSlot(image, templateImage, Kind(), 2, flags);
    EXPECT_EQ(flags, 0x08);
    EXPECT_EQ(Label(2), 42);
    EXPECT_EQ(image.GetByte(addr::kPriorityChannelA), 2);
}

TEST_F(SlotTest, OutOfRangeSlotsAreLeftAlone)
{
    Banks({4});
    const cmcEeprom before = image;
    int flags = 0;
    for (int index : {-1, 128, 500}) {
        RemoveChannelAt(image, templateImage, 128, Kind(), index, flags);
        InsertChannelAt(image, templateImage, 128, Kind(), index, flags);
    }
    // A slot count of 129 is refused too, even at slot 0.
    InsertChannelAt(image, templateImage, 129, Kind(), 0, flags);
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(image.Equals(before));
}

TEST_F(SlotTest, AllUnusedLooksAtEveryRecordOfTheRun)
{
    Banks({4});
    SetLabel(5, 0);
    SetLabel(6, 0);
    datCh record(&image);
    record.Read(Kind(), 0);
    // The record is read at slot 0, yet the check spans slots 5-6 inclusive; the run 3-6 fails on
    // the used slot 3.
    EXPECT_TRUE(AllUnused(record, 5, 6));
    EXPECT_FALSE(AllUnused(record, 3, 6));
}

TEST_F(SlotTest, MoveBankCarriesItsChannelsAndReferences)
{
    Banks({2, 3});
    SetScanList(0, [](datCh& l) { l.prio1Ch = 0; l.txCh = 3; });
    // Bank 1 (slots 2-4) moves ahead of bank 0, and the callback moves each run of records by the
    // step. The references follow their channels: 0 becomes 3 and 3 becomes 1.
    const bool moved = MoveBank(image, 1, -1, [this](int first, int last, int step) {
        datCh record(&image);
        record.Read(Kind(), first);
        MoveRecordRun(record, first, last, step, 0, TotalChannels(image));
    });
    EXPECT_TRUE(moved);
    EXPECT_EQ(Labels(0, 4), (V{3, 4, 5, 1, 2}));
    EXPECT_EQ(BankSize(image, 0), 3);
    EXPECT_EQ(BankSize(image, 1), 2);
    const datCh l = ScanList(0);
    EXPECT_EQ(l.prio1Ch, 3);
    EXPECT_EQ(l.txCh, 1);
}
