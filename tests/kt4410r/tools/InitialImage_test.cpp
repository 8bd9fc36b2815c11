/*
 * Checks, for each model type 0 to 3, the image InitialImage::Build returns: its fixed header
 * bytes and model bits, its block directory, that unpacking the loaded radio area and packing it
 * again gives the same bytes, and that a document made from it takes channels until the capacity
 * rule refuses. BytesAt and RadioAreaOf let tests compare whole byte ranges and keep only what a
 * load keeps. The final instantiation runs every test once per model type.
 */
#include "tools/InitialImage.h"

#include "app/indRadioLayout.h"
#include "model/CellId.h"
#include "model/ChannelSlots.h"
#include "model/ImageWords.h"
#include "model/datCh.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using L = indRadioLayout;

// Copies n bytes from address into a string, so a whole range compares in one EXPECT_EQ and prints
// on failure. Nothing checks bounds, so address + n must lie inside the image.
std::string BytesAt(const cmcEeprom& image, int address, int n)
{
    return std::string(reinterpret_cast<const char*>(image.Data()) + address, static_cast<size_t>(n));
}

// What a load keeps of a file: the radio area only.
cmcEeprom RadioAreaOf(const cmcEeprom& image)
{
    cmcEeprom loaded;
    // Everything past kRadioSize stays as Resize leaves it, so a test on this copy sees only what
    // the radio area carries, not the working areas Build also fills.
    loaded.Resize(L::kImageSize);
    loaded.WriteBlock(0, image.Data(), L::kRadioSize);
    return loaded;
}

// The model type as the program derives it from byte 40508 after a read.
int ModelTypeFromBits(const cmcEeprom& image)
{
    const int bits = image.GetByte(40508);
    // Bits count from the top: fromTop 0 is 0x80, 1 is 0x40, 2 is 0x20 and 5 is 0x04. The checks
    // run in the order 2, 0, 1, 5, so 0x20 wins; for example 0xA0 gives 2, not 0. With none of
    // these bits set the result is 0.
    auto bit = [&](int fromTop) { return (bits >> (7 - fromTop)) & 1; };
    if (bit(2)) return 2;
    if (bit(0)) return 0;
    if (bit(1)) return 1;
    if (bit(5)) return 3;
    return 0;
}

// The parameter is the model type, passed to Build, the pack calls and the channel helpers.
class InitialImageOf : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(InitialImageOf, HeaderMarkerAndModelTypePassTheImageChecks)
{
    const cmcEeprom image = InitialImage::Build(GetParam());
    EXPECT_EQ(BytesAt(image, 0, 3), ")&\x01");
    EXPECT_EQ(BytesAt(image, 256, 8), "TYVO Inc");
    EXPECT_EQ(BytesAt(image, 266, 2), ")&");
    EXPECT_LT(image.GetByte(264), 7);
    // The word at 274 is read as an end address: the eight bytes just before it must repeat the
    // text checked at 256.
    EXPECT_EQ(BytesAt(image, image.GetWord(274) - 8, 8), "TYVO Inc");
    EXPECT_EQ(ModelTypeFromBits(image), GetParam());
    EXPECT_EQ(image.GetByte(41702), 1);
}

TEST_P(InitialImageOf, DirectoryNamesEveryBlockWithItsAreaRecordSize)
{
    const cmcEeprom image = InitialImage::Build(GetParam());
    // Words 288 and 290 are fixed values checked before the walk. 290 being 10 matches the entry
    // stride below; word 292 is the entry count and word 294 the directory's address.
    ASSERT_EQ(image.GetWord(288), 1);
    ASSERT_EQ(image.GetWord(290), 10);
    const int dir = image.GetWord(294);
    int channelBlocks = 0;
    for (int i = 0; i < image.GetWord(292); ++i) {
        // Within an entry, offset 2 is read as the record size, 4 as the record count and 6 as the
        // address of the first record.
        const int at = dir + 10 * i;
        // An entry's first word is its block tag, and an unknown tag stops the test for this
        // parameter.
        const L::Block* block = L::FindBlock(image.GetWord(at));
        ASSERT_NE(block, nullptr) << "entry " << i;
        // Tag 39 is exempt from the record size check.
        if (block->tag != 39) {
            EXPECT_EQ(image.GetWord(at + 2), block->recordSize) << "tag " << block->tag;
        }
        if (block->tag == 2 || block->tag == 22) {
            // At least one channel, and the first one blank: not in use.
            ++channelBlocks;
            EXPECT_GE(image.GetWord(at + 4), 1);
            const int first = image.GetWord(at + 6);
            EXPECT_EQ(BytesAt(image, first, 4), std::string(4, '\0')) << "tag " << block->tag;
            EXPECT_EQ(BytesAt(image, first + 12, 8), "        ");
        }
        if (block->tag == 13) {
            // Eleven records of 18 bytes from the tag 13 block's first record; byte 10 of each
            // must have its top bit set.
            for (int n = 0; n < 11; ++n) {
                EXPECT_TRUE(image.GetByte(image.GetWord(at + 6) + 18 * n + 10) & 0x80) << "scan list " << n;
            }
        }
    }
    // Model type 3 has two directory entries with tag 2 or 22, and every other type has one.
    EXPECT_EQ(channelBlocks, GetParam() == 3 ? 2 : 1);
    EXPECT_GE(image.GetWord(40492), 1);
}

TEST_P(InitialImageOf, LoadedRadioAreaIsAFixedPointOfUnpackThenPack)
{
    const cmcEeprom built = InitialImage::Build(GetParam());
    cmcEeprom image = RadioAreaOf(built);
    L::UnpackRadioLayout(image);
    // PackRadioLayoutPlain must report Packed; a refusal would leave nothing meaningful to
    // compare.
    ASSERT_EQ(L::PackRadioLayoutPlain(image, GetParam()), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, 0, L::kRadioSize), BytesAt(built, 0, L::kRadioSize));
    // And the unpack gave back every working area the pack carried.
    for (const L::Block& block : L::Blocks()) {
        // Only blocks that have an unpack rule and that PackedFor says the pack carries for this
        // model type are compared. Each working area spans recordSize * records bytes from
        // block.area.
        if (block.rule != L::UnpackRule::None && L::PackedFor(block, GetParam())) {
            const int bytes = block.recordSize * block.records;
            EXPECT_EQ(BytesAt(image, block.area, bytes), BytesAt(built, block.area, bytes)) << "tag " << block.tag;
        }
    }
}

// A new document is the initial file unpacked as its own template. Every
// bank takes a channel, the channel starts empty (tones off, blank name),
// and as long as the capacity rule lets channels in, the layout still packs.
TEST_P(InitialImageOf, NewDocumentTakesChannelsInEveryBankUntilTheRuleRefuses)
{
    const int type = GetParam();
    // The template is the loaded and unpacked initial file. working starts as a copy and must pack
    // before any insert, so the inserts start from a layout that packs.
    cmcEeprom templateImage = RadioAreaOf(InitialImage::Build(type));
    L::UnpackRadioLayout(templateImage);
    cmcEeprom working = templateImage;
    ASSERT_EQ(L::PackRadioLayout(working, type, false), PackResult::Packed);

    const int kind = ChannelKindOf(type);
    for (int bank = 0; bank < kBankCount; ++bank) {
        // Each bank is tried on a fresh copy of working, so one bank's insert never changes the
        // room left for the next.
        cmcEeprom image = working;
        ASSERT_TRUE(RoomForChannels(image, type, CT_Mch, 1)) << bank;
        // Appends at the end of the bank: index is one past its last channel.
        const int index = BankFirstChannel(image, bank) + BankSize(image, bank);
        ASSERT_EQ(InsertBankChannel(image, templateImage, type, CT_Mch, bank, index), BankInsert::Inserted) << bank;
        datCh ch(&image);
        ch.Read(kind, index);
        EXPECT_FALSE(ch.used) << bank;
        EXPECT_FALSE(ch.rxTone.on) << bank;
        EXPECT_FALSE(ch.txTone.on) << bank;
        EXPECT_EQ(std::string(ch.name.begin(), ch.name.end()), "        ") << bank;
    }

    int inserted = 0;
    // Inserts at the front of bank 3 until RoomForChannels says no. Packing after every insert
    // shows the room check never lets in a channel the pack would refuse.
    while (RoomForChannels(working, type, CT_Mch, 1)) {
        ASSERT_EQ(InsertBankChannel(working, templateImage, type, CT_Mch, 3, BankFirstChannel(working, 3)),
                  BankInsert::Inserted);
        ASSERT_EQ(L::PackRadioLayout(working, type, false), PackResult::Packed) << "refused after " << inserted << " more channels";
        ++inserted;
    }
    EXPECT_GT(inserted, 100);
    EXPECT_LE(TotalChannels(working), kChannelCount);
    const cmcEeprom full = working;
    // One insert past the limit must answer NoRoom and leave the image unchanged. Equals against
    // the copy taken before the insert proves that.
    EXPECT_EQ(InsertBankChannel(working, templateImage, type, CT_Mch, 3, BankFirstChannel(working, 3)),
              BankInsert::NoRoom);
    EXPECT_TRUE(working.Equals(full));
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, InitialImageOf, testing::Values(0, 1, 2, 3));
