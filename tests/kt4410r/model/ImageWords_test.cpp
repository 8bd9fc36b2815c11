/*
 * Tests the bank and channel helpers built on the working image. These cover resetting bank sizes,
 * bank info, asking the event bus which bank is current, channel capacity against the two
 * packed-memory words at 272 and 274, the scan-mode rules, and moving a bank with its channel
 * runs. Local helpers build a blank working image, write or read all bank size words, and set the
 * packed-memory words. MoveLog records each run that MoveBank asks its mover to shift, in order,
 * so a test can check both the runs and their order.
 */
#include "model/CellId.h"
#include "model/ImageWords.h"
#include "model/datCh.h"
#include "testsupport/ManualTimerHost.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using testsupport::ManualTimerHost;
using testsupport::VirtualClock;

namespace {

cmcEeprom Blank()
{
    cmcEeprom image;
    image.Resize(kWorkingImageSize);
    return image;
}

// Writes every bank, giving 0 to banks past the vector, so no size from an earlier layout remains.
void SetSizes(cmcEeprom& image, const std::vector<int>& sizes)
{
    for (int b = 0; b < kBankCount; ++b) {
        SetBankSize(image, b, b < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(b)] : 0);
    }
}

std::vector<int> Sizes(const cmcEeprom& image)
{
    std::vector<int> s;
    for (int b = 0; b < kBankCount; ++b) {
        s.push_back(BankSize(image, b));
    }
    return s;
}

// Stores the two words the capacity checks read: where packed data ends (272) and where names
// start (274).
void Packed(cmcEeprom& image, int dataEnd, int nameStart)
{
    image.SetWord(272, static_cast<uint16_t>(dataEnd));
    image.SetWord(274, static_cast<uint16_t>(nameStart));
}

}  // namespace

TEST(BankWords, ResetAndBanksInUse)
{
    cmcEeprom image = Blank();
    SetSizes(image, {9, 9, 9, 9, 9, 9, 9, 9});
    // Reset without banks puts all 128 channels in bank 0, and BanksInUse then reports false.
    // Reset with banks gives banks 0 and 1 four channels each.
    EXPECT_TRUE(ResetBankSizes(image, false));
    EXPECT_EQ(Sizes(image), (std::vector<int>{128, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(BanksInUse(image));
    ResetBankSizes(image, true);
    EXPECT_EQ(Sizes(image), (std::vector<int>{4, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(BanksInUse(image));
    // Bank 8 is outside, so the write returns 0 and the sizes stay as they were.
    EXPECT_EQ(SetBankSize(image, 8, 3), 0);
    EXPECT_EQ(Sizes(image), (std::vector<int>{4, 4, 0, 0, 0, 0, 0, 0}));
}

TEST(BankWords, BankInfo)
{
    cmcEeprom image = Blank();
    // With sizes 3, 0, 5 the info for bank 2 is first 3, last 7, size 5. Empty bank 1 gets first 3
    // and last 2. Banks 8 and -1 give a default BankInfo.
    SetSizes(image, {3, 0, 5});
    EXPECT_EQ(BankInfoOf(image, 2), (BankInfo{2, 3, 7, 5}));
    EXPECT_EQ(BankInfoOf(image, 1), (BankInfo{1, 3, 2, 0}));
    EXPECT_EQ(BankInfoOf(image, 0), (BankInfo{0, 0, 2, 3}));
    EXPECT_EQ(BankInfoOf(image, 8), BankInfo{});
    EXPECT_EQ(BankInfoOf(image, -1), BankInfo{});
}

TEST(BankWords, CurrentBankInfoAsksTheSheetInFront)
{
    VirtualClock clock;
    ManualTimerHost host{clock};
    cmcEvMan bus;
    cmcEeprom image = Blank();
    SetSizes(image, {3, 0, 5});
    // With no listener on the bus, no bank is answered and the result is the default BankInfo.
    EXPECT_EQ(CurrentBankInfo(bus, image), BankInfo{}) << "no sheet answers";

    struct Sheet {
        cmcEvMan* bus;
        int bank;
        // Answers only EV_AskBank, with its own bank number.
        static void Hear(void* user, const cmcEvMsg& m)
        {
            auto* s = static_cast<Sheet*>(user);
            if (m.code == EV_AskBank) {
                s->bus->Answer(s->bank, nullptr);
            }
        }
    };
    Sheet back{&bus, 0};
    Sheet front{&bus, 2};
    bus.Listen(Sheet::Hear, &back);
    bus.Listen(Sheet::Hear, &front);
    // Both sheets answer, and the result is bank 2, the answer of the sheet that started listening
    // last.
    EXPECT_EQ(CurrentBankInfo(bus, image), (BankInfo{2, 3, 7, 5})) << "the first answer counts";
    // Both listeners are removed while the two Sheets, which live on the stack, still exist.
    bus.Unlisten(Sheet::Hear, &back);
    bus.Unlisten(Sheet::Hear, &front);
}

TEST(ChannelCapacity, OnlyMemoryChannelsAreLimited)
{
    cmcEeprom image = Blank();
    // Both words at 0xFFFF leave no room, yet the categories other than CT_Mch still fit any
    // count. MaxChannelsThatFit also returns the asked count unchanged for them.
    Packed(image, 0xFFFF, 0xFFFF);
    for (int category : {int(CT_Mch_Check), int(CT_Scan), int(CT_Null)}) {
        EXPECT_TRUE(ChannelsFit(image, 0, category, 100000)) << category;
        EXPECT_EQ(MaxChannelsThatFit(image, 0, category, 77), 77);
    }
}

TEST(ChannelCapacity, BothTestsCountWithoutWrapAround)
{
    struct Row {
        int dataEnd, nameStart, max;
    };
    // Each row gives the largest CT_Mch count that fits, or -1 when even 0 does not fit. Data
    // needs 22 bytes per channel below 7552. Names need 34 bytes per channel below 32128: a gap of
    // 34 × 34 allows 34.
    const Row rows[] = {
        {0, 0, 343},           // the data test decides: 22 x 343 < 7552 <= 22 x 344
        {0, 32128 - 12 * 34 - 22 * 34, 34},  // the name test decides
        {7552 - 22, 0, 0},     // 22 x 1 < 22 fails, 0 < 22 holds
        {7552, 0, -1},         // not even 0 fits
        {0xFFFF, 0, -1},       // never packed: words beyond the areas leave no room
        {0, 0xFFFF, -1},
        {0, 32128, 0},
    };
    for (const auto& row : rows) {
        cmcEeprom image = Blank();
        Packed(image, row.dataEnd, row.nameStart);
        EXPECT_EQ(MaxChannelsThatFit(image, 0, CT_Mch, 1000), row.max) << row.dataEnd << "/" << row.nameStart;
        // ChannelsFit must accept the maximum and refuse one more, so for -1 it refuses 0.
        if (row.max >= 0) {
            EXPECT_TRUE(ChannelsFit(image, 0, CT_Mch, row.max));
        }
        EXPECT_FALSE(ChannelsFit(image, 0, CT_Mch, row.max + 1));
    }
    cmcEeprom image = Blank();
    // On the blank image the asked count comes back as is, even -3, while ChannelsFit still
    // refuses a negative count.
    EXPECT_EQ(MaxChannelsThatFit(image, 0, CT_Mch, 10), 10);
    EXPECT_EQ(MaxChannelsThatFit(image, 0, CT_Mch, -3), -3);
    EXPECT_FALSE(ChannelsFit(image, 0, CT_Mch, -1));
}

// Model type 3 packs every channel a second time after the first area, so
// each new channel needs 22 + 12 + 22 bytes there instead of 22 + 12.
TEST(ChannelCapacity, ModelType3CountsTheSecondCopyOfEveryChannel)
{
    cmcEeprom image = Blank();
    // Leaves 340 bytes for names: 34 bytes per channel gives 10 for model types 0 and 2.
    Packed(image, 0, 32128 - 34 * 10);
    EXPECT_EQ(MaxChannelsThatFit(image, 0, CT_Mch, 100), 10);
    EXPECT_EQ(MaxChannelsThatFit(image, 2, CT_Mch, 100), 10);
    EXPECT_EQ(MaxChannelsThatFit(image, 3, CT_Mch, 100), 6) << "56 x 6 = 336 <= 340 < 56 x 7";
    EXPECT_TRUE(ChannelsFit(image, 3, CT_Mch_Check, 100)) << "other categories are not limited";
}

TEST(ChannelCapacity, RoomCountsBankSizesAndMemory)
{
    cmcEeprom image = Blank();
    Packed(image, 0, 0);
    // Each row checks that the bank sizes plus n stay within 128 channels, counting every banked
    // channel whether used or not. 127 + 1 fits, 127 + 2 does not, and 64 + 64 is already full.
    const struct {
        std::vector<int> sizes;
        int n;
        bool room;
    } rows[] = {
        {{127}, 1, true},
        {{127}, 2, false},
        {{64, 64}, 1, false},  // whether the channels are in use or not
        {{}, 128, true},
        {{}, -1, false},
    };
    for (const auto& row : rows) {
        for (int b = 0; b < kBankCount; ++b) {
            SetBankSize(image, b, b < static_cast<int>(row.sizes.size()) ? row.sizes[static_cast<size_t>(b)] : 0);
        }
        EXPECT_EQ(RoomForChannels(image, 0, CT_Mch, row.n), row.room) << row.n;
    }
    // Clears the sizes so that only the memory test can refuse. The data end 22 below 7552 leaves
    // no room for one more channel.
    SetBankSize(image, 0, 0);
    Packed(image, 7552 - 22, 0);
    EXPECT_FALSE(RoomForChannels(image, 0, CT_Mch, 1)) << "the memory is full";
}

TEST(ScanMode, RulesInOrder)
{
    struct Row {
        const char* what;
        uint8_t type, tx, prio1, prio2, cancel;
        bool talkBack, action, cancelTalkBack, extra;
        uint8_t mode;
    };
    // Each row sets every input of UpdateScanMode and gives the mode it must produce. For example,
    // type 1 with nothing else gives 1, and a dual scan with second priority 2 gives 0x12. Rows
    // that match no rule give 0.
    const Row rows[] = {
        {"type 0", 0, 0, 0, 0, 0, false, false, false, false, 0},
        {"action", 1, 0, 0, 0, 0, false, true, false, false, 0},
        {"single", 1, 0, 0, 0, 0, false, false, false, false, 1},
        {"single with transmit channel", 1, 1, 0, 0, 0, false, false, false, false, 0},
        {"single with cancel channel", 1, 0, 0, 0, 1, false, false, false, false, 0},
        {"single with extra cancel", 1, 0, 0, 0, 0, false, false, false, true, 0},
        {"dual, talk-back", 2, 1, 1, 0, 1, true, false, false, true, 2},
        {"dual, cancel talk-back", 2, 1, 1, 0, 0, true, false, true, true, 2},
        {"dual, no talk-back", 2, 1, 1, 0, 1, false, false, false, false, 3},
        {"dual, second priority", 2, 1, 1, 2, 1, true, false, false, true, 0x12},
        {"dual, second priority, no talk-back", 2, 1, 1, 2, 1, false, false, false, false, 0x13},
        {"dual, mixed talk-back", 2, 1, 1, 0, 1, true, false, false, false, 0},
        {"dual, no cancel", 2, 1, 1, 0, 0, true, false, false, true, 0},
        {"dual, other second priority", 2, 1, 1, 1, 1, true, false, false, true, 0},
        {"dual, other first priority", 2, 1, 2, 0, 1, true, false, false, true, 0},
        {"type 3", 3, 1, 1, 0, 1, true, false, false, true, 0},
    };
    for (const auto& row : rows) {
        datCh s;
        s.scanType = row.type;
        s.txMode = row.tx;
        s.prio1Mode = row.prio1;
        s.prio2Mode = row.prio2;
        s.cancelMode = row.cancel;
        s.txTalkBack = row.talkBack;
        s.txAction = row.action;
        s.cancelTalkBack = row.cancelTalkBack;
        s.cancelExtra = row.extra;
        s.scanMode = 0x1F;  // stale mode and flag
        UpdateScanMode(s);
        EXPECT_EQ(s.scanMode, row.mode) << row.what;
    }
}

TEST(ScanMode, StoredRecordKeepsTheOtherBitsOfItsByte)
{
    cmcEeprom image = Blank();
    image.SetByte(40818 + 8, 0x7F);  // mode 15, power save and two further bits, flag clear
    datCh s(&image);
    s.Read(7, 0);
    s.scanType = 1;
    UpdateScanMode(s);
    // Store writes mode 1 into the low four bits and keeps the upper 0x70 of the byte, so 0x7F
    // becomes 0x71.
    s.Store();
    EXPECT_EQ(image.GetByte(40818 + 8), 0x71);
}

namespace {

// Records each run (first, last, step) that MoveBank asks the mover to shift, in call order.
struct MoveLog {
    std::vector<std::tuple<int, int, int>> runs;
    ChannelRunMover Mover()
    {
        return [this](int first, int last, int step) { runs.emplace_back(first, last, step); };
    }
};

}  // namespace

TEST(MoveBank, BlockIsTakenBeforeTheSizesChange)
{
    cmcEeprom image = Blank();
    SetSizes(image, {2, 3, 4});
    SetBankCorvalink(image, 1, 1);
    MoveLog log;
    // Bank 1 (2-4) swaps with bank 2 (5-8), and its switch bit goes with it to bank 2. The runs
    // are worked out from the sizes before the swap.
    ASSERT_TRUE(MoveBank(image, 1, +1, log.Mover()));
    EXPECT_EQ(Sizes(image), (std::vector<int>{2, 4, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetBankCorvalink(image, 1), 0);
    EXPECT_EQ(GetBankCorvalink(image, 2), 1);
    // Bank 1's three channels (2-4) step down past bank 2's four.
    const std::vector<std::tuple<int, int, int>> down = {{2, 4, 1}, {3, 5, 1}, {4, 6, 1}, {5, 7, 1}};
    EXPECT_EQ(log.runs, down);

    MoveLog up;
    SetSizes(image, {2, 3, 4});
    // Moving bank 2 (5-8) up past bank 1's three channels takes three runs of step -1, each one
    // lower than the last.
    ASSERT_TRUE(MoveBank(image, 2, -1, up.Mover()));
    EXPECT_EQ(Sizes(image), (std::vector<int>{2, 4, 3, 0, 0, 0, 0, 0}));
    const std::vector<std::tuple<int, int, int>> upRuns = {{5, 8, -1}, {4, 7, -1}, {3, 6, -1}};
    EXPECT_EQ(up.runs, upRuns);
}

TEST(MoveBank, EmptyBlocksAndBanksOutsideMoveNothing)
{
    cmcEeprom image = Blank();
    SetSizes(image, {2, 0, 4});
    MoveLog log;
    // Bank 1 is empty, so the sizes swap to 2, 4 and no run is issued.
    EXPECT_TRUE(MoveBank(image, 1, +1, log.Mover()));
    EXPECT_EQ(Sizes(image), (std::vector<int>{2, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.runs.empty()) << "an empty bank only swaps sizes";

    SetSizes(image, {2, 3});
    // Bank 1 (2-4) moves up past bank 0's two channels, which takes two runs.
    EXPECT_TRUE(MoveBank(image, 1, -1, log.Mover()));
    EXPECT_EQ(log.runs.size(), 2u);

    // Takes a copy so the test can show that the refused moves change nothing. Bank 0 cannot move
    // up, bank 7 cannot move down, 9 is outside and a step of 2 is refused.
    const cmcEeprom before = image;
    MoveLog none;
    EXPECT_FALSE(MoveBank(image, 0, -1, none.Mover()));
    EXPECT_FALSE(MoveBank(image, 7, +1, none.Mover()));
    EXPECT_FALSE(MoveBank(image, 9, -1, none.Mover()));
    EXPECT_FALSE(MoveBank(image, 3, 2, none.Mover()));
    EXPECT_TRUE(none.runs.empty());
    EXPECT_TRUE(image.Equals(before));
}
