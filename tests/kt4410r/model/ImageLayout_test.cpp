/*
 * Tests the image layout model with gtest: list-kind index ranges and their areas, the byte map of
 * named areas, bank size words and the per-bank switch byte, used-channel counts, BCD words,
 * packed BCD digits and single-byte bit fields. The Banks fixture gives each test a working-size
 * image and two writers that the bank tests depend on. Sizes sets every bank size word. UseChannel
 * stores a 32-bit value in a channel record, which the bank functions then read back as that
 * channel's receive frequency. The other tests build their own small images, so an address past
 * their size ends in a fatal error.
 */
#include "model/ImageLayout.h"
#include "model/ImageBits.h"
#include "model/cmcPackedBcd.h"

#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for tests that read bank sizes and channel records from one full working image.
class Banks : public ::testing::Test {
protected:
    // Resizing to kWorkingImageSize puts every area address used below, up to the channel records
    // and bank words, inside the image.
    void SetUp() override { image.Resize(kWorkingImageSize); }
    // Writes a size for every bank. Banks past the end of the vector get 0, so Sizes({3, 0, 5})
    // leaves banks 3 and up empty instead of keeping earlier sizes.
    void Sizes(const std::vector<int>& sizes)
    {
        for (int b = 0; b < kBankCount; ++b) {
            SetBankSize(image, b, b < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(b)] : 0);
        }
    }
    // Stores the high 16 bits in the record's first word and the low 16 bits in the next word. The
    // tests treat this value as the receive frequency, with the top bit as the inhibit bit.
    void UseChannel(int ch, uint32_t frequency)
    {
        const int rec = area::kChannelRecords.At(ch);
        image.SetWord(rec, static_cast<uint16_t>(frequency >> 16));
        image.SetWord(rec + 2, static_cast<uint16_t>(frequency));
    }
    cmcEeprom image;
};

}  // namespace

// Checks each kind's first and last index and whether it is editable. Kinds past the table, such
// as 21 and -1, report 0 to 100000000 and are not editable.
TEST(ListKinds, RangesAndEditability)
{
    struct Row {
        int kind, first, last;
        bool editable;
    };
    const Row rows[] = {
        {0, 0, 0, false},   {1, 0, 127, true},  {2, 0, 127, true},  {3, 0, 127, true},  {4, 0, 127, true},
        {5, 0, 15, true},   {6, 0, 7, false},   {7, 0, 10, false},  {8, 0, 8, false},   {9, 1, 8, false},
        {10, 0, 31, false}, {11, 0, 14, false}, {12, 1, 10, false}, {13, 0, 9, false},  {14, 0, 7, false},
        {15, 0, 7, false},  {16, 0, 31, false}, {17, 0, 22, false}, {18, 0, 7, false},  {19, 0, 31, false},
        {20, 0, 4, true},   {21, 0, 100000000, false}, {-1, 0, 100000000, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ListKindFirst(r.kind), r.first) << r.kind;
        EXPECT_EQ(ListKindLast(r.kind), r.last) << r.kind;
        EXPECT_EQ(ListKindEditable(r.kind), r.editable) << r.kind;
    }
    // Every index of a kind lies inside its main area.
    for (int kind = 0; kind <= 21; ++kind) {
        // Kinds 0, 13 and 21 have no area (stride 0). Every other area must cover the whole index
        // range of its kind.
        const ImageArea a = ListKindArea(kind);
        if (kind == 0 || kind == 13 || kind == 21) {
            EXPECT_EQ(a.stride, 0) << kind;
            continue;
        }
        EXPECT_LE(a.first, ListKindFirst(kind)) << kind;
        EXPECT_GE(a.last, ListKindLast(kind)) << kind;
    }
    // Kind 6 starts at 41016 with 21 bytes per index, so index 7 is at 41016 + 147 = 41163.
    EXPECT_EQ(ListKindArea(6).At(7), 41016 + 7 * 21);
    // ListKindHolds follows the ranges above: kind 9 starts at 1 and kind 1 stops at 127.
    EXPECT_TRUE(ListKindHolds(9, 1));
    EXPECT_FALSE(ListKindHolds(9, 0));
    EXPECT_FALSE(ListKindHolds(1, 128));
    EXPECT_FALSE(ListKindHolds(21, 0)) << "a kind without a row holds nothing";
    // ChannelKindOf maps channel list 0 to kind 1 and 3 to kind 4, and 4 gives kind 0.
    EXPECT_EQ(ChannelKindOf(0), 1);
    EXPECT_EQ(ChannelKindOf(3), 4);
    EXPECT_EQ(ChannelKindOf(4), 0);
}

// Compares each named area's first and last byte with the map. The remaining areas are only
// required to lie between kRadioAreaSize and kWorkingImageSize.
TEST(ImageMap, AreasLieAboveTheRadioMirrorInsideTheImage)
{
    struct Row {
        ImageArea a;
        int begin, lastByte;
    };
    // Byte ranges as the map lists them.
    const Row rows[] = {
        {area::kChannelRecords, 32640, 35455},    {area::kScanMembership, 35488, 35663},
        {area::kChannelExtensions, 38876, 40411}, {area::kBankSizes, 40492, 40507},
        {area::kTwoToneRxFreqs, 40590, 40669},    {area::kScanLists, 40818, 41015},
        {area::kDtmfMemories, 41016, 41183},      {area::kTxCodeRecords, 41184, 41503},
        {area::kCodeRecords, 41504, 41701},       {area::kIdentityGroups, 41736, 41863},
        {area::kCallListRecords, 41878, 42197},   {area::kStatusSecond, 42238, 42513},
        {area::kStatusFirst, 42526, 42801},       {area::kDigitalStatusSecond, 42830, 43469},
        {area::kDigitalStatusFirst, 43470, 44109}, {area::kAliases, 44600, 44659},
    };
    // End is one past the last byte. For example, kBankSizes from 40492 to 40507 is 16 bytes, one
    // word for each of 8 banks.
    for (const auto& r : rows) {
        EXPECT_EQ(r.a.Begin(), r.begin);
        EXPECT_EQ(r.a.End() - 1, r.lastByte) << r.begin;
    }
    for (const ImageArea& a : {area::kTxCodeBytes, area::kTwoToneTxFreqs, area::kCallListDigits, area::kShortTexts,
                               area::kUserCharacters, area::kUserToneEncode, area::kUserToneDecode,
                               area::kTwoTonePeriods, area::kBankNames, area::kToneWordPairs, area::kShortTextFlags}) {
        EXPECT_GE(a.Begin(), kRadioAreaSize) << a.base;
        EXPECT_LE(a.End(), kWorkingImageSize) << a.base;
    }
}

// With every size at 0, every index, including -1 and 128, falls in no bank and gets 8.
TEST_F(Banks, AllEmpty)
{
    Sizes({});
    for (int i : {-1, 0, 5, 127, 128}) {
        EXPECT_EQ(BankOfChannel(image, i), 8) << i;
    }
    EXPECT_EQ(TotalChannels(image), 0);
    EXPECT_EQ(BankForChannelCount(image, 0), 0);
    EXPECT_EQ(BankForChannelCount(image, 1), 0) << "none reaches 1: 0";
    // BankLastChannel does not go below 0, even though the empty first bank would end before its
    // start.
    EXPECT_EQ(BankLastChannel(image, 0), 0) << "an empty first bank ends at 0, not -1";
}

TEST_F(Banks, RangesFollowEachOtherWithoutGaps)
{
    // Sizes 3, 0, 5 give bank 0 indices 0-2, bank 1 none, bank 2 indices 3-7. Index 8 and above
    // fall in no bank (8).
    Sizes({3, 0, 5});
    struct Row {
        int index, bank;
    };
    for (const Row& r : std::vector<Row>{{0, 0}, {2, 0}, {3, 2}, {7, 2}, {8, 8}, {127, 8}}) {
        EXPECT_EQ(BankOfChannel(image, r.index), r.bank) << r.index;
    }
    // BankFirstChannel sums the sizes of the banks before it. For bank 8 or above the sum covers
    // all banks: 3 + 0 + 5 = 8.
    EXPECT_EQ(BankFirstChannel(image, 2), 3);
    EXPECT_EQ(BankFirstChannel(image, 8), 8) << "bank 8 gives the total";
    EXPECT_EQ(BankFirstChannel(image, 20), 8) << "only banks 0-7 count";
    EXPECT_EQ(BankLastChannel(image, 0), 2);
    // An empty bank reports the last channel of the bank before it, 2 here, so its last is one
    // below its first (3).
    EXPECT_EQ(BankLastChannel(image, 1), 2);
    EXPECT_EQ(BankLastChannel(image, 2), 7);
    EXPECT_EQ(TotalChannels(image), 8);
    // Returns the first bank whose running total reaches the count: 3 is reached by bank 0 and 4
    // by bank 2 (total 8). 9 is never reached, which gives 0.
    EXPECT_EQ(BankForChannelCount(image, 3), 0);
    EXPECT_EQ(BankForChannelCount(image, 4), 2);
    EXPECT_EQ(BankForChannelCount(image, 9), 0);
}

TEST_F(Banks, SizeWordsAreBigEndianAndBanksOutsideAreIgnored)
{
    // Bank 3's word is at 40492 + 2 × 3, with the high byte first.
    EXPECT_EQ(SetBankSize(image, 3, 0x0123), 0x0123);
    EXPECT_EQ(image.GetByte(40492 + 6), 0x01);
    EXPECT_EQ(image.GetByte(40492 + 7), 0x23);
    // 70000 does not fit in 16 bits, so 70000 - 65536 = 4464 is stored and returned.
    EXPECT_EQ(SetBankSize(image, 2, 70000), 70000 - 65536) << "16 bits are kept";
    // Takes a copy so the test can show that writes to banks 8 and -1 return 0 and change no byte.
    const cmcEeprom before = image;
    EXPECT_EQ(SetBankSize(image, 8, 5), 0);
    EXPECT_EQ(SetBankSize(image, -1, 5), 0);
    EXPECT_TRUE(image.Equals(before));
    EXPECT_EQ(BankSize(image, 8), 0);
}

TEST_F(Banks, CorvalinkSwitchIsOneBitPerBankFromTheTop)
{
    // Byte 40434 holds one bit per bank: bank 0 is bit 7 (0x80) and bank 7 is bit 0, so both set
    // gives 0x81.
    EXPECT_EQ(SetBankCorvalink(image, 0, 1), 1);
    EXPECT_EQ(image.GetByte(40434), 0x80);
    EXPECT_EQ(SetBankCorvalink(image, 7, 2), 1) << "any non-zero sets";
    EXPECT_EQ(image.GetByte(40434), 0x81);
    EXPECT_EQ(SetBankCorvalink(image, 0, 0), 0);
    EXPECT_EQ(image.GetByte(40434), 0x01);
    EXPECT_EQ(GetBankCorvalink(image, 7), 1);
    // Banks 8 and 9 return 0 and leave the byte at 0x01.
    EXPECT_EQ(SetBankCorvalink(image, 9, 1), 0);
    EXPECT_EQ(SetBankCorvalink(image, 8, 1), 0);
    EXPECT_EQ(image.GetByte(40434), 0x01);
}

TEST_F(Banks, UsedChannelsCountNonZeroReceiveFrequencies)
{
    // Bank 0 (0-2) has channels 0 and 2 in use. Bank 2 (3-7) has only 7, because 3 holds just the
    // inhibit bit. Channel 8 lies past the 8 banked channels, so the total is 3.
    Sizes({3, 0, 5});
    UseChannel(0, 146000000);
    UseChannel(2, 1);
    UseChannel(3, 0x80000000u);  // only the inhibit bit: not in use
    UseChannel(7, 440000000);
    UseChannel(8, 440000000);  // past the banks
    EXPECT_EQ(BankUsedChannels(image, 0), 2);
    EXPECT_EQ(BankUsedChannels(image, 1), 0);
    EXPECT_EQ(BankUsedChannels(image, 2), 1);
    EXPECT_EQ(BankUsedChannels(image, 8), 0);
    EXPECT_EQ(TotalUsedChannels(image), 3);
    // The stored frequency has the inhibit bit removed, so channel 3 reads 0. Index 128 lies past
    // the records and also reads 0.
    EXPECT_EQ(StoredRxFrequency(image, 3), 0u);
    EXPECT_EQ(StoredRxFrequency(image, 128), 0u);
}

TEST_F(Banks, UsedChannelsStopAtTheLastChannel)
{
    // Both sizes 0xFFFF reach far past the records. Bank 0 stops counting at channel 127, so it
    // has 128, and bank 1 starts beyond the last channel and has 0.
    Sizes({0xFFFF, 0xFFFF});
    for (int ch = 0; ch < kChannelCount; ++ch) {
        UseChannel(ch, 1000);
    }
    EXPECT_EQ(BankUsedChannels(image, 0), 128);
    EXPECT_EQ(BankUsedChannels(image, 1), 0);
}

// The high and low bytes hold four decimal digits, so 0x12 0x34 gives 1234. Any nibble above 9, in
// either byte, gives 65535.
TEST(BcdWord, FourDigitsOrNotDecimal)
{
    struct Row {
        uint8_t high, low;
        int value;
    };
    const Row rows[] = {
        {0x09, 0x99, 999}, {0x12, 0x34, 1234}, {0x99, 0x99, 9999}, {0x00, 0x00, 0},
        {0x12, 0x3A, 65535}, {0xA0, 0x00, 65535}, {0x0F, 0x00, 65535}, {0xFF, 0xFF, 65535},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(BcdWordGet(r.high, r.low), r.value) << std::hex << int(r.high) << " " << int(r.low);
    }
}

TEST(BcdWord, PutFillsWithFFAndKeepsFourDigits)
{
    uint8_t d[5] = {0, 0, 0, 0, 0x55};
    // Keeps the low four digits of 67890, so 7890 is written as 0x78 0x90. The rest of the 4-byte
    // length is filled with 0xFF, and d[4] is outside the length and keeps 0x55.
    BcdWordPut(67890, d, 4);
    EXPECT_EQ(std::vector<uint8_t>(d, d + 5), (std::vector<uint8_t>{0x78, 0x90, 0xFF, 0xFF, 0x55}));
    BcdWordPut(42, d, 2);
    EXPECT_EQ(std::vector<uint8_t>(d, d + 5), (std::vector<uint8_t>{0x00, 0x42, 0xFF, 0xFF, 0x55}));
    // With length 1 only d[0] is written, with the high byte of 1234 (0x12).
    BcdWordPut(1234, d, 1);
    EXPECT_EQ(d[0], 0x12);
    EXPECT_EQ(d[1], 0x42) << "never writes past the length";

    cmcEeprom image;
    image.Resize(8);
    // Writes bytes 4-7 of the 8-byte image: 0x98 0x76, then 0xFF 0xFF at 6-7. The same 4-byte
    // write at 6 would reach byte 8 and hits the fatal error.
    BcdWordPut(image, 4, 9876, 4);
    EXPECT_EQ(BcdWordAt(image, 4), 9876);
    EXPECT_EQ(image.GetWord(6), 0xFFFF);
    EXPECT_FATAL(BcdWordPut(image, 6, 1, 4), "Out of EEPROM image address (SetByte).");
}

TEST(cmcPackedBcd, NibblesInOrderLeavingTheOtherNibbleAlone)
{
    cmcEeprom image;
    image.Resize(4);
    image.Fill(0xEE);
    // Digits 1, 2, 3 pack high nibble first from byte 1: 0x12, then 3 in the high nibble of byte
    // 2, whose low nibble keeps the 0xE of the fill.
    cmcPackedBcd digits;
    for (uint8_t d : {1, 2, 3}) {
        digits.AddByte(d);
    }
    digits.Store(image, 1);
    EXPECT_EQ(image.GetByte(0), 0xEE);
    EXPECT_EQ(image.GetByte(1), 0x12);
    EXPECT_EQ(image.GetByte(2), 0x3E) << "an odd length keeps the low nibble of its last byte";
    EXPECT_EQ(image.GetByte(3), 0xEE);

    cmcPackedBcd back;
    // Reading 4 digits back returns the untouched 0xE nibble as the fourth digit, 14.
    back.Load(image, 1, 4);
    ASSERT_EQ(back.Length(), 4);
    EXPECT_EQ(*back.At(0), 1);
    EXPECT_EQ(*back.At(2), 3);
    EXPECT_EQ(*back.At(3), 14);
}

// Every field that fits in a byte, over backgrounds of every kind: a write
// lands in exactly the field's bits (bits of the value above its width are
// dropped), a read gives back the low bits written, and the neighbouring
// bytes stay. Width 8 is the whole byte.
TEST(ImageBits, EveryFieldReadsAndWritesOnlyItsOwnBits)
{
    cmcEeprom image;
    image.Resize(3);
    // Tries every position of a field in byte 1 of a 3-byte image, so bytes 0 and 2 show any stray
    // write.
    for (int width = 1; width <= 8; ++width) {
        for (int low = 0; low + width <= 8; ++low) {
            const ImageField field{1, low, width};
            // For example, width 3 at low bit 2 gives ones 7 and mask 0x1C.
            const int ones = (1 << width) - 1;
            const int mask = ones << low;
            ASSERT_EQ(field.Mask(), mask) << "width " << width << " low bit " << low;
            for (uint8_t background : {0x00, 0xFF, 0xA5, 0x5A}) {
                image.Fill(background);
                // 0x3FF has every field bit set plus higher bits, which must be dropped. 0x300 has
                // a zero low byte, so it clears the field for any width up to 8.
                SetBits(image, field, 0x3FF);
                EXPECT_EQ(image.GetByte(1), background | mask) << width << "/" << low;
                SetBits(image, field, 0x300);
                EXPECT_EQ(image.GetByte(1), background & ~mask) << width << "/" << low;
                SetBits(image, field, 0x2D);
                // Only the low bits come back: for width 3, 0x2D & 7 = 5.
                EXPECT_EQ(GetBits(image, field), 0x2D & ones) << width << "/" << low;
                EXPECT_EQ(image.GetByte(1) & ~mask, background & ~mask) << width << "/" << low;
                EXPECT_EQ(image.GetByte(0), background);
                EXPECT_EQ(image.GetByte(2), background);
            }
        }
    }
    EXPECT_EQ(WholeByte(2).Mask(), 0xFF);
}

// A field as a switch: set means every bit on, a read asks whether any is.
// Copying takes the field's bits from the other image and nothing else.
TEST(ImageBits, SwitchesAndCopies)
{
    cmcEeprom image;
    image.Resize(2);
    // Width 3 from bit 2 gives mask 0x1C, so setting the switch writes 0x1C.
    const ImageField field{1, 2, 3};
    SetBit(image, field, true);
    EXPECT_EQ(image.GetByte(1), 0x1C);
    EXPECT_TRUE(GetBit(image, field));
    // 0xEB has only bit 3 of the field set, which is enough for the switch to read as on.
    image.SetByte(1, 0xE3 | 0x08);
    EXPECT_TRUE(GetBit(image, field)) << "one bit of the three is set";
    // Clearing turns off all three field bits and leaves 0xE3.
    SetBit(image, field, false);
    EXPECT_EQ(image.GetByte(1), 0xE3);
    EXPECT_FALSE(GetBit(image, field));

    cmcEeprom from;
    from.Resize(2);
    from.Fill(0x55);
    image.Fill(0xAA);
    // 0xAA keeps 0xAA & ~0x1C = 0xA2 and takes 0x55 & 0x1C = 0x14 from the source, giving 0xB6.
    // Byte 0 is not part of the field and stays 0xAA.
    CopyBits(image, from, field);
    EXPECT_EQ(image.GetByte(1), 0xB6);
    EXPECT_EQ(image.GetByte(0), 0xAA);
    CopyBits(image, from, WholeByte(0));
    EXPECT_EQ(image.GetByte(0), 0x55);
}

// The named parts of a field lie inside it, in its byte, and the parts of one
// field never share a bit.
TEST(ImageLayout, NamedPartsLieInsideTheirFields)
{
    struct Parts {
        ImageField whole;
        std::vector<ImageField> parts;
    };
    const Parts cases[] = {
        {addr::kRs232c, {addr::kRs232cSpeed, addr::kRs232cMode}},
        {addr::kPriorityASwitches, {addr::kPriorityAClearedOnDown, addr::kPriorityAStatusSent}},
        {addr::kHangActions, {addr::kHangMonitor, addr::kHangPriorityA, addr::kHangScan}},
        {addr::kLowBatteryTxEnd, {addr::kLowBatteryTxEndA, addr::kLowBatteryTxEndB}},
    };
    for (const Parts& c : cases) {
        // Collects the masks seen so far in each field, so any overlap between two parts shows as
        // a non-zero AND.
        int seen = 0;
        for (const ImageField& part : c.parts) {
            EXPECT_EQ(part.address, c.whole.address);
            EXPECT_EQ(part.Mask() & ~c.whole.Mask(), 0) << "a part of " << c.whole.address << " outside it";
            EXPECT_EQ(part.Mask() & seen, 0) << "two parts of " << c.whole.address << " share a bit";
            seen |= part.Mask();
        }
    }
}
