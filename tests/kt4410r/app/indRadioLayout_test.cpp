/*
 * Tests the conversion between the working image and the radio's packed layout. The pack writes
 * into the radio area a directory described by the words at 288 to 294, with one 10-byte entry per
 * block holding tag, record size, count and block address, plus the system block, an end address
 * and a marker. Two unpacks read such a directory back into the working areas: one by the entries'
 * sizes and counts, the other by the table's. Table checks, pinned pack results per model type and
 * channel total, round trips, hand-written directories and two fuzz loops check what each side
 * writes and where it stops.
 */
#include "app/indRadioLayout.h"
#include "model/ImageLayout.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using L = indRadioLayout;

// An image of the full working size, radio area included.
cmcEeprom NewImage()
{
    cmcEeprom image;
    image.Resize(L::kImageSize);
    return image;
}

// Sets all eight banks, so a bank beyond the list is explicitly sized 0 rather than left as the
// image holds it; {100, 28} sizes banks 0 and 1 and zeroes the other six.
void SetBanks(cmcEeprom& image, const std::vector<int>& sizes)
{
    for (int bank = 0; bank < 8; ++bank) {
        const int size = bank < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(bank)] : 0;
        SetBankSize(image, bank, size);
    }
}

// Reads the tag word of each packed directory entry, taking the count from word 292 and the
// address from word 294; it assumes 10-byte entries, the size the pack writes into word 290.
std::vector<int> PackedTags(const cmcEeprom& image)
{
    std::vector<int> tags;
    const int address = image.GetWord(294);
    for (int i = 0; i < image.GetWord(292); ++i) {
        tags.push_back(image.GetWord(address + 10 * i));
    }
    return tags;
}

// Raw bytes as a std::string, so comparisons keep embedded zeros and print both sides on failure.
std::string BytesAt(const cmcEeprom& image, int address, int n)
{
    return std::string(reinterpret_cast<const char*>(image.Data()) + address, static_cast<size_t>(n));
}

// A radio directory written by hand: descriptor at 288, entries at `address`.
struct RadioDirectory {
    int address = 20000;
    int entrySize = 10;
    std::vector<std::vector<int>> entries;  // {tag, record size, count, block address}

    // Word 288 gets 1, the value the unpacks require. At most four words are written per entry,
    // fewer when entrySize is short: 7 bytes fit three words and 0 fits none.
    void WriteTo(cmcEeprom& image) const
    {
        image.SetWord(288, 1);
        image.SetWord(290, static_cast<uint16_t>(entrySize));
        image.SetWord(292, static_cast<uint16_t>(entries.size()));
        image.SetWord(294, static_cast<uint16_t>(address));
        for (size_t i = 0; i < entries.size(); ++i) {
            const int at = address + static_cast<int>(i) * entrySize;
            for (size_t w = 0; w < 4 && 2 * static_cast<int>(w) + 1 < entrySize; ++w) {
                image.SetWord(at + 2 * static_cast<int>(w), static_cast<uint16_t>(entries[i][w]));
            }
        }
    }
};

// Byte i gets 7i + 13·seed + 1 modulo 256. With seed 1 the first bytes are 14, 21 and 28, so
// neighbouring bytes always differ and each seed shifts the pattern.
void FillPattern(cmcEeprom& image, int from, int n, int seed)
{
    for (int i = 0; i < n; ++i) {
        image.SetByte(from + i, static_cast<uint8_t>((i * 7 + seed * 13 + 1) & 0xFF));
    }
}

// Expected order of the packed tags per model type, with 23, 33 and 31 entries, matching the
// entries column of the pins.
const std::vector<int> kTagsType0Or1 = {39, 2, 5, 12, 15, 40, 3, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 20,
                                        41, 42, 43};
const std::vector<int> kTagsType2 = {39, 2,  5,  12, 15, 27, 32, 40, 3,  6,  7,  8,  9,  10, 11, 13, 14,
                                     16, 17, 18, 19, 20, 28, 29, 26, 25, 24, 30, 31, 33, 41, 42, 43};
const std::vector<int> kTagsType3 = {39, 2,  5,  12, 15, 40, 21, 22, 23, 3,  6,  7,  8,  9,  10, 11,
                                     13, 14, 16, 17, 18, 19, 20, 34, 35, 36, 37, 38, 41, 42, 43};

}  // namespace

// Each of the 41 tags must appear once and each area must end by kDirectoryCopy. Apart from tags
// 21 to 23, every area must start at kRadioSize or later, and no byte may be claimed twice; owner
// holds 0 for a free byte.
TEST(indRadioLayoutTable, AreasAreDistinctAndLieInTheWorkingImage)
{
    std::set<int> tags;
    std::vector<int> owner(L::kImageSize, 0);
    for (const L::Block& block : L::Blocks()) {
        EXPECT_TRUE(tags.insert(block.tag).second) << "tag " << block.tag;
        const int end = block.area + block.recordSize * block.records;
        EXPECT_LE(end, L::kDirectoryCopy) << "tag " << block.tag;
        // Tags 21-23 pack bytes that other rows own (radio header, second copies).
        if (block.tag >= 21 && block.tag <= 23) {
            continue;
        }
        EXPECT_GE(block.area, L::kRadioSize) << "tag " << block.tag;
        for (int a = block.area; a < end; ++a) {
            EXPECT_EQ(owner[static_cast<size_t>(a)], 0) << "tags " << owner[static_cast<size_t>(a)] << " and "
                                                        << block.tag << " share " << a;
            owner[static_cast<size_t>(a)] = block.tag;
        }
    }
    EXPECT_EQ(tags.size(), 41u);
}

// ------------------------------------------------------------------- pack

struct PackPin {
    int modelType;
    std::vector<int> banks;
    int entries;
    int endOfFirstArea;
    int directory;
    int endAddress;
};

class PackPins : public testing::TestWithParam<PackPin> {};

TEST_P(PackPins, DirectoryWordsMarkerAndSystemBlock)
{
    const PackPin& pin = GetParam();
    cmcEeprom image = NewImage();
    SetBanks(image, pin.banks);
    // 999 is planted so that word 276 reading 376 afterwards proves the pack writes it.
    image.SetWord(276, 999);

    ASSERT_EQ(L::PackRadioLayoutPlain(image, pin.modelType), PackResult::Packed);

    const std::vector<int>& order = pin.modelType == 2 ? kTagsType2 : pin.modelType == 3 ? kTagsType3 : kTagsType0Or1;
    EXPECT_EQ(PackedTags(image), order);
    EXPECT_EQ(image.GetWord(292), pin.entries);
    EXPECT_EQ(image.GetWord(272), pin.endOfFirstArea);
    EXPECT_EQ(image.GetWord(274), pin.endAddress);
    EXPECT_EQ(image.GetWord(276), 376);
    EXPECT_EQ(image.GetWord(288), 1);
    EXPECT_EQ(image.GetWord(290), 10);
    EXPECT_EQ(image.GetWord(294), pin.directory);
    // The end address points just past an 8-byte marker that closes the packed data.
    EXPECT_EQ(BytesAt(image, image.GetWord(274) - 8, 8), "TYVO Inc");

    // The 64-byte system block at 32128 has bytes 21 and 22 set and its bytes sum to 0 modulo 256.
    EXPECT_EQ(image.GetByte(32128 + 21), 0x31);
    EXPECT_EQ(image.GetByte(32128 + 22), 0x00);
    uint8_t sum = 0;
    for (int i = 0; i < 64; ++i) {
        sum = static_cast<uint8_t>(sum + image.GetByte(32128 + i));
    }
    EXPECT_EQ(sum, 0);

    // Channel blocks hold exactly the total channels; entry 0 is the system block.
    const int total = std::accumulate(pin.banks.begin(), pin.banks.end(), 0);
    const int dir = image.GetWord(294);
    EXPECT_EQ(BytesAt(image, dir, 8), std::string("\0\x27\0\x40\0\x01\x01\x78", 8));
    // Entry 1's count word, at offset 4, must equal the bank total.
    EXPECT_EQ(image.GetWord(dir + 10 + 4), total);
}

// For types 0 and 1, each channel adds 22 to word 272 and 34 to the directory address, so 128
// channels give 780 + 128·22 = 3596 and 2306 + 128·34 = 6658; type 3 adds 56 per channel to the
// directory. The end address is the directory plus 10 bytes per entry plus the 8-byte marker: 2306
// + 230 + 8 = 2544, and for type 2, 3592 + 330 + 8 = 3930. Which bank holds the channels does not
// matter: {0, 0, 0, 1} pins the same words as {1}.
INSTANTIATE_TEST_SUITE_P(
    ModelTypesAndChannelTotals, PackPins,
    testing::Values(PackPin{0, {}, 23, 780, 2306, 2544}, PackPin{0, {0, 0, 0, 1}, 23, 802, 2340, 2578},
                    PackPin{0, {100, 28}, 23, 3596, 6658, 6896}, PackPin{1, {}, 23, 780, 2306, 2544},
                    PackPin{1, {1}, 23, 802, 2340, 2578}, PackPin{1, {128}, 23, 3596, 6658, 6896},
                    PackPin{2, {}, 33, 972, 3592, 3930}, PackPin{2, {1}, 33, 994, 3626, 3964},
                    PackPin{2, {64, 0, 64}, 33, 3788, 7944, 8282}, PackPin{3, {}, 31, 780, 4006, 4324},
                    PackPin{3, {1}, 31, 802, 4062, 4380}, PackPin{3, {16, 16, 16, 16, 16, 16, 16, 16}, 31, 3596,
                                                                   11174, 11492}));

TEST(indRadioLayoutPack, SystemBlockBytesOnlyWithTheCopyFlag)
{
    // Filling with 0xEE shows which bytes the pack rebuilds; the copy flag decides only whether
    // the 64 bytes also land at 376.
    for (const bool copy : {false, true}) {
        cmcEeprom image = NewImage();
        image.Fill(0xEE);
        SetBanks(image, {1});
        ASSERT_EQ(L::PackRadioLayout(image, 0, copy), PackResult::Packed) << copy;
        // The whole 512-byte system working area is rebuilt, not only its 64 bytes.
        EXPECT_EQ(BytesAt(image, 32128 + 64, 448), std::string(448, '\0'));
        // SystemBlockConstant with bytes 21 and 22 replaced is what every pack leaves at 32128.
        std::string expected(L::SystemBlockConstant().begin(), L::SystemBlockConstant().end());
        expected[21] = '\x31';
        expected[22] = '\0';
        EXPECT_EQ(BytesAt(image, 32128, 64), expected);
        EXPECT_EQ(BytesAt(image, 376, 64), copy ? expected : std::string(64, '\0')) << copy;
    }
}

TEST(indRadioLayoutPack, BlocksCarryTheWorkingAreasAndTheDirectoryKeepsRadioBytes)
{
    cmcEeprom image = NewImage();
    // The working areas get a pattern, and bytes 8-9 of the 44 working directory entries get
    // 0xA000 + i, which the pack must carry into the radio directory.
    FillPattern(image, 32128, 44660 - 32128, 1);
    SetBanks(image, {3});
    // Bytes 8-9 of the working directory entries come from the radio's directory.
    for (int i = 0; i < 44; ++i) {
        image.SetWord(44660 + 10 * i + 8, static_cast<uint16_t>(0xA000 + i));
    }
    ASSERT_EQ(L::PackRadioLayoutPlain(image, 0), PackResult::Packed);

    const int dir = image.GetWord(294);
    for (int i = 0; i < image.GetWord(292); ++i) {
        const int at = dir + 10 * i;
        EXPECT_EQ(image.GetWord(at + 8), 0xA000 + i) << "entry " << i;
        // Every packed tag must be found in the table; tag 39 is not compared here.
        const L::Block* block = L::FindBlock(image.GetWord(at));
        ASSERT_NE(block, nullptr);
        if (block->tag == 39) {
            continue;
        }
        EXPECT_EQ(image.GetWord(at + 2), block->recordSize);
        const int bytes = image.GetWord(at + 2) * image.GetWord(at + 4);
        // Each block holds exactly record size × count bytes, taken from the start of its working
        // area.
        EXPECT_EQ(BytesAt(image, image.GetWord(at + 6), bytes), BytesAt(image, block->area, bytes))
            << "tag " << block->tag;
    }
    // The pack also writes its 23 entries into the working directory copy, so both directories
    // match byte for byte.
    EXPECT_EQ(BytesAt(image, dir, 10 * 23), BytesAt(image, 44660, 10 * 23));
}

TEST(indRadioLayoutPack, MoreChannelsThanTheAreaHoldsFailsAndKeepsTheOldDirectory)
{
    // Banks {100, 29} total 129 channels, one more than the area holds. The old descriptor,
    // directory address and end address are planted to prove they are kept.
    cmcEeprom image = NewImage();
    SetBanks(image, {100, 29});
    image.SetWord(288, 7);
    image.SetWord(294, 1234);
    image.SetWord(274, 4321);

    EXPECT_EQ(L::PackRadioLayoutPlain(image, 1), PackResult::DoesNotFit);
    // Word 276 and the system block are still rebuilt, so a failed pack only leaves the directory
    // words as they were.
    EXPECT_EQ(image.GetWord(276), 376);
    EXPECT_EQ(image.GetByte(32128 + 21), 0x31);
    EXPECT_EQ(image.GetWord(288), 7);
    EXPECT_EQ(image.GetWord(294), 1234);
    EXPECT_EQ(image.GetWord(274), 4321);
}

TEST(indRadioLayoutPack, WriteRangeEndsOnAFrameBoundaryInsideTheRadio)
{
    // The last byte is the end address with its low 7 bits set, capped at 0x7D7F: 6896 becomes
    // 6911, 0x80 becomes 0xFF, 0 becomes 127, and 0x7D80 and 0xFFFF are held at 0x7D7F.
    const struct {
        int endAddress;
        int last;
    } cases[] = {{0x7D12, 0x7D7F}, {0x7D80, 0x7D7F}, {0xFFFF, 0x7D7F}, {6896, 6911}, {0x0080, 0x00FF}, {0, 127}};
    for (const auto& c : cases) {
        cmcEeprom image = NewImage();
        image.SetWord(274, static_cast<uint16_t>(c.endAddress));
        EXPECT_EQ(L::WriteRangeLast(image), c.last) << c.endAddress;
    }
}

// ----------------------------------------------------------- round trips

class RoundTrip : public testing::TestWithParam<int> {};

TEST_P(RoundTrip, DataUnpackRestoresEveryPackedArea)
{
    // 128 channels fit the channel area. The working areas are zeroed after the pack, so every
    // restored byte must come from the radio area, and a block not packed for the model type must
    // stay zero.
    const int modelType = GetParam();
    cmcEeprom image = NewImage();
    FillPattern(image, 32128, 44660 - 32128, modelType);
    SetBanks(image, {100, 0, 28});
    const cmcEeprom filled = image;

    ASSERT_EQ(L::PackRadioLayoutPlain(image, modelType), PackResult::Packed);
    const std::vector<uint8_t> zeros(44660 - 32128, 0);
    image.WriteBlock(32128, zeros.data(), static_cast<int>(zeros.size()));
    L::UnpackRadioData(image);

    for (const L::Block& block : L::Blocks()) {
        if (block.rule == L::UnpackRule::None) {
            continue;
        }
        const int bytes = block.recordSize * block.records;
        const std::string expected =
            L::PackedFor(block, modelType) ? BytesAt(filled, block.area, bytes) : std::string(size_t(bytes), '\0');
        EXPECT_EQ(BytesAt(image, block.area, bytes), expected) << "tag " << block.tag;
    }
}

TEST_P(RoundTrip, TemplateUnpackRepeatsTheFirstRecordOfRepeatedAreas)
{
    // There is no zeroing here. Blocks with the Repeat rule must hold record 0 in every record,
    // and the others their own records.
    const int modelType = GetParam();
    cmcEeprom image = NewImage();
    FillPattern(image, 32128, 44660 - 32128, modelType + 5);
    SetBanks(image, {2});
    const cmcEeprom filled = image;

    ASSERT_EQ(L::PackRadioLayoutPlain(image, modelType), PackResult::Packed);
    L::UnpackRadioLayout(image);

    for (const L::Block& block : L::Blocks()) {
        if (block.rule == L::UnpackRule::None || !L::PackedFor(block, modelType)) {
            continue;
        }
        for (int r = 0; r < block.records; ++r) {
            const int source = block.rule == L::UnpackRule::Repeat ? 0 : r;
            EXPECT_EQ(BytesAt(image, block.area + r * block.recordSize, block.recordSize),
                      BytesAt(filled, block.area + source * block.recordSize, block.recordSize))
                << "tag " << block.tag << " record " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, RoundTrip, testing::Values(0, 1, 2, 3));

// ---------------------------------------------------------------- unpacks

class Unpack : public testing::Test {
protected:
    // A fresh image and a directory at 20000 with 10-byte entries.
    Unpack() : image(NewImage()) {}
    cmcEeprom image;
    RadioDirectory dir;
};

TEST_F(Unpack, NothingAtAllWithoutTheDescriptorTag)
{
    dir.entries = {{8, 2, 16, 1000}};
    dir.WriteTo(image);
    // Word 288 is overwritten with 2 after WriteTo, and then no byte of the image may change.
    image.SetWord(288, 2);
    FillPattern(image, 1000, 32, 3);
    const cmcEeprom before = image;
    L::UnpackRadioData(image);
    L::UnpackRadioLayout(image);
    EXPECT_TRUE(image.Equals(before));
}

TEST_F(Unpack, DataUnpackStepsByTheEntrySizeAndKeepsTheRestOfEachRecord)
{
    // Tag 8: sixteen 2-byte records at 40558. Entry records of 3 bytes, 4 of them.
    // Tag 18: one 8-byte record at 41702. Entry records of 5 bytes, 3 of them.
    dir.entries = {{8, 3, 4, 1000}, {18, 5, 3, 2000}};
    dir.WriteTo(image);
    for (int i = 0; i < 12; ++i) image.SetByte(1000 + i, static_cast<uint8_t>(0x10 + i));
    for (int i = 0; i < 15; ++i) image.SetByte(2000 + i, static_cast<uint8_t>(0x40 + i));
    for (int i = 0; i < 32; ++i) image.SetByte(40558 + i, 0xEE);
    for (int i = 0; i < 8; ++i) image.SetByte(41702 + i, 0xDD);
    // With word 276 at 376, the block addresses are used as written.
    image.SetWord(276, 376);

    L::UnpackRadioData(image);

    // Each 2-byte area record takes the first 2 bytes of its 3-byte entry record, and the four
    // records fill 8 bytes; the rest keeps 0xEE. The 8-byte tag 18 record takes the 5 bytes the
    // entry gives and keeps 0xDD after them.
    EXPECT_EQ(BytesAt(image, 40558, 10), "\x10\x11\x13\x14\x16\x17\x19\x1A\xEE\xEE");
    EXPECT_EQ(BytesAt(image, 41702, 8), "\x40\x41\x42\x43\x44\xDD\xDD\xDD");
}

TEST_F(Unpack, DataUnpackRelocatesByTheDataBaseWord)
{
    dir.entries = {{18, 8, 1, 1400}};
    dir.WriteTo(image);
    // A block address of 1400 with word 276 at 400 is read from 1400 − (400 − 376) = 1376.
    image.SetWord(276, 400);
    for (int i = 0; i < 8; ++i) image.SetByte(1376 + i, static_cast<uint8_t>('a' + i));
    L::UnpackRadioData(image);
    EXPECT_EQ(BytesAt(image, 41702, 8), "abcdefgh");
}

TEST_F(Unpack, TemplateUnpackUsesTheAreaSizeAndCountNotTheEntrys)
{
    // Tag 10 (bank names, rule R): the first 8 bytes into all 8 names.
    // Tag 13 (scan lists, rule A): all 11 records although the entry says 2.
    dir.entries = {{10, 3, 1, 1000}, {13, 5, 2, 3000}};
    dir.WriteTo(image);
    for (int i = 0; i < 8; ++i) image.SetByte(1000 + i, static_cast<uint8_t>('A' + i));
    FillPattern(image, 3000, 198, 4);
    L::UnpackRadioLayout(image);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(BytesAt(image, 40718 + 8 * n, 8), "ABCDEFGH") << n;
    }
    EXPECT_EQ(BytesAt(image, 40818, 198), BytesAt(image, 3000, 198));
}

TEST_F(Unpack, DirectoryCopyIsClearedAndCutToFortyFourEntries)
{
    // 46 entries of 8 bytes: the copy keeps 8 bytes of the first 44 and zeros after.
    dir.entrySize = 8;
    for (int i = 0; i < 46; ++i) {
        dir.entries.push_back({100 + i, 1, 1, 1000});
    }
    dir.entries[0] = {18, 8, 1, 1000};  // found, first wins
    dir.entries[1] = {18, 8, 1, 1100};
    dir.entries[43] = {19, 8, 1, 1200};  // the last entry used
    dir.entries[44] = {20, 10, 1, 1300};  // past the 44: never used
    dir.WriteTo(image);
    for (int i = 0; i < 8; ++i) {
        image.SetByte(1000 + i, '1');
        image.SetByte(1100 + i, '2');
        image.SetByte(1200 + i, '3');
    }
    image.SetByte(1300, 'X');
    // The directory copy at 44660 is filled with 0xAA. After the unpack, word 8 of each copy entry
    // reads 0 because the 8-byte radio entries give no bytes 8-9, and entry 43 keeps its tag.
    for (int i = 44660; i < 45100; ++i) image.SetByte(i, 0xAA);
    image.SetWord(276, 376);

    L::UnpackRadioData(image);

    EXPECT_EQ(BytesAt(image, 41702, 8), "11111111");
    EXPECT_EQ(BytesAt(image, 41710, 8), "33333333");
    // Byte 41726 stays 0 because tag 20 appears only at entry 44, past the 44 entries used, so its
    // 'X' is never read.
    EXPECT_EQ(image.GetByte(41726), 0);
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(image.GetWord(44660 + 10 * i + 8), 0) << i;
    }
    EXPECT_EQ(image.GetWord(44660 + 10 * 43), 19);
}

TEST_F(Unpack, EntriesThatRunOffTheRadioAreaAreSkipped)
{
    struct Case {
        const char* what;
        std::vector<int> entry;  // tag 18 or 14: 8-byte record / 8 records of 21 bytes
        int dataBase;
        bool templateToo;  // relocation applies to the data unpack only
    };
    // "Last record past the end" puts the block at 32128 − 147 − 20 = 31961, where 8 records of 21
    // bytes end at 32129, one byte past the radio area. Relocation moves 100 to 100 − 224 = −124
    // and 32000 to 32000 + 276 = 32276. Only cases marked templateToo also run the template
    // unpack.
    const Case cases[] = {
        {"block past the radio area", {18, 8, 1, 32124}, 376, true},
        {"block address beyond the radio", {18, 8, 1, 40000}, 376, true},
        {"relocated before address 0", {18, 8, 1, 100}, 600, false},
        {"relocated past the radio", {18, 8, 1, 32000}, 100, false},
        {"huge count and size", {14, 0xFFFF, 0xFFFF, 30000}, 376, false},
        {"last record past the end", {14, 21, 8, 32128 - 7 * 21 - 20}, 376, false},
        {"last long record past the end", {14, 30, 8, 32128 - 7 * 30 - 20}, 376, false},
    };
    for (const Case& c : cases) {
        testsupport::FatalThrows fatal;
        cmcEeprom img = NewImage();
        RadioDirectory d;
        d.entries = {c.entry};
        d.WriteTo(img);
        img.SetWord(276, static_cast<uint16_t>(c.dataBase));
        // The last 1128 bytes of the radio area are 0x77, so any read that got through would
        // change the working areas compared below.
        for (int i = 31000; i < 32128; ++i) img.SetByte(i, 0x77);
        const cmcEeprom before = img;
        L::UnpackRadioData(img);
        if (c.templateToo) {
            L::UnpackRadioLayout(img);
        }
        EXPECT_EQ(BytesAt(img, 32128, 44660 - 32128), BytesAt(before, 32128, 44660 - 32128)) << c.what;
    }
    // The same record one byte earlier fits and is read.
    RadioDirectory d;
    // A block at 31960 needs 168 bytes and ends exactly at 32128, so its last byte, 32127, lands
    // in the last byte of tag 14's eighth record at 41016 + 7·21 + 20.
    d.entries = {{14, 21, 8, 32128 - 7 * 21 - 21}};
    d.WriteTo(image);
    image.SetWord(276, 376);
    image.SetByte(32127, 0x5A);
    L::UnpackRadioData(image);
    EXPECT_EQ(image.GetByte(41016 + 7 * 21 + 20), 0x5A);
}

TEST_F(Unpack, DirectoryRunningOffTheRadioAreaUnpacksNothing)
{
    // 32103 + 3·10 = 32133 runs past the end. The 34 bytes checked cover tags 18, 19 and 20 (8 +
    // 16 + 10) and must all stay zero.
    dir.address = 32128 - 25;  // three entries need 30 bytes
    dir.entries = {{18, 8, 1, 1000}, {19, 8, 2, 1000}, {20, 10, 1, 1000}};
    dir.WriteTo(image);
    FillPattern(image, 1000, 16, 9);
    L::UnpackRadioData(image);
    L::UnpackRadioLayout(image);
    EXPECT_EQ(BytesAt(image, 41702, 34), std::string(34, '\0'));
}

// Random radio areas: both unpacks must never fail, never change the radio
// area and never write outside the working areas and the directory copy.
TEST(indRadioLayoutFuzz, RandomDirectoriesStayInsideTheirAreas)
{
    testsupport::FatalThrows fatal;
    // Writable bytes are every byte of a block with an unpack rule, plus everything from the
    // directory copy to the end of the image.
    std::vector<bool> writable(L::kImageSize, false);
    for (const L::Block& block : L::Blocks()) {
        if (block.rule != L::UnpackRule::None) {
            for (int a = 0; a < block.recordSize * block.records; ++a) {
                writable[static_cast<size_t>(block.area + a)] = true;
            }
        }
    }
    for (int a = L::kDirectoryCopy; a < L::kImageSize; ++a) {
        writable[static_cast<size_t>(a)] = true;
    }

    std::mt19937 rng(20261212);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Mostly plausible numbers, sometimes edge and extreme ones.
    auto word = [&](int plausibleMax) {
        switch (pick(0, 9)) {
        case 0: return 0xFFFF;
        case 1: return pick(32000, 32200);
        case 2: return 0;
        default: return pick(0, plausibleMax);
        }
    };

    // Unwritable stretches of the image, compared after every case.
    std::vector<std::pair<int, int>> fixed;
    // Splits the image into runs of equal writability and keeps the unwritable runs as start and
    // length, so each case needs one memcmp per run.
    for (int a = 0; a < L::kImageSize;) {
        int b = a;
        while (b < L::kImageSize && writable[static_cast<size_t>(b)] == writable[static_cast<size_t>(a)]) ++b;
        if (!writable[static_cast<size_t>(a)]) fixed.emplace_back(a, b - a);
        a = b;
    }

    // xorshift64 with shifts 13, 7 and 17; each byte takes bits 32 to 39 of the state.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<uint8_t> noise(L::kImageSize);
    auto refill = [&] {
        for (uint8_t& byte : noise) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = static_cast<uint8_t>(state >> 32);
        }
    };
    cmcEeprom image = NewImage();
    refill();
    // The whole image starts as noise. After that only the radio area is refreshed, every 64
    // cases, so the working areas carry over what earlier cases wrote.
    image.WriteBlock(0, noise.data(), L::kImageSize);
    const int cases = 4000;
    for (int n = 0; n < cases; ++n) {
        // Fresh radio bytes now and then; the directory is what varies per case.
        if (n % 64 == 0) {
            refill();
            image.WriteBlock(0, noise.data(), L::kRadioSize);
        }
        RadioDirectory dir;
        dir.address = word(32127);
        // Entry sizes are 8 to 12 nine times in ten; one time in ten the size comes from
        // word(300).
        dir.entrySize = pick(0, 9) == 0 ? word(300) : pick(8, 12);
        const int entries = pick(0, 60);
        for (int i = 0; i < entries; ++i) {
            const L::Block& block = L::Blocks()[static_cast<size_t>(pick(0, L::kBlockCount - 1))];
            // One tag in twenty is random; record size and count each keep the block's own values
            // three times in four.
            dir.entries.push_back({pick(0, 19) == 0 ? word(50) : block.tag, pick(0, 3) ? block.recordSize : word(200),
                                   pick(0, 3) ? block.records : word(200), word(32127)});
        }
        // The directory is written only when it fits in the radio area, with the check computed in
        // 64 bits; otherwise words 290 and 294 keep their earlier values.
        if (dir.address + static_cast<int64_t>(dir.entrySize) * entries <= L::kRadioSize) {
            dir.WriteTo(image);
        }
        // Word 288 is 1 nine times in ten, and word 292 is overwritten half the time, so the count
        // may disagree with the entries written.
        image.SetWord(288, static_cast<uint16_t>(pick(0, 9) == 0 ? word(3) : 1));
        if (pick(0, 1)) {
            image.SetWord(292, static_cast<uint16_t>(word(100)));
        }
        // Word 276 is 376 two times in three.
        image.SetWord(276, static_cast<uint16_t>(pick(0, 2) ? 376 : word(32127)));

        const cmcEeprom before = image;
        // Even cases run the data unpack and odd cases the template unpack.
        if (n % 2 == 0) {
            L::UnpackRadioData(image);
        } else {
            L::UnpackRadioLayout(image);
        }
        for (const auto& [from, length] : fixed) {
            if (std::memcmp(image.Data() + from, before.Data() + from, static_cast<size_t>(length)) != 0) {
                FAIL() << "case " << n << " changed bytes in " << from << "+" << length;
            }
        }
    }
}

// Random working areas and bank sizes: the pack fails exactly when the banks
// hold more channels than the channel area, and it writes only the radio
// area, the system block's working area and the first 8 bytes of each working
// directory entry.
TEST(indRadioLayoutFuzz, PackWritesOnlyTheRadioAreaAndItsOwnWorkingBytes)
{
    testsupport::FatalThrows fatal;
    std::mt19937 rng(4105);
    std::vector<bool> writable(L::kImageSize, false);
    // Writable bytes are the radio area, the 512 bytes after it, and the first 8 bytes of each
    // working directory entry.
    for (int a = 0; a < L::kRadioSize + 512; ++a) writable[static_cast<size_t>(a)] = true;
    for (int e = 0; e < L::kDirectoryCopyEntries; ++e) {
        for (int k = 0; k < 8; ++k) writable[static_cast<size_t>(L::kDirectoryCopy + 10 * e + k)] = true;
    }
    cmcEeprom image = NewImage();
    std::vector<uint8_t> noise(L::kImageSize);
    for (int n = 0; n < 300; ++n) {
        if (n % 10 == 0) {
            // The noise changes every 10 cases, but the whole image is rewritten from it before
            // each case.
            for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
        }
        image.WriteBlock(0, noise.data(), L::kImageSize);
        int total = 0;
        for (int bank = 0; bank < 8; ++bank) {
            // Every fourth case allows up to 300 channels per bank, which mostly overflows. The
            // others allow 16 per bank, at most 8·16 = 128 channels, which must fit.
            const int size = std::uniform_int_distribution<int>(0, n % 4 == 0 ? 300 : 16)(rng);
            SetBankSize(image, bank, size);
            total += size;
        }
        // The model type steps every four cases (0 for cases 0-3, 1 for 4-7, and so on), so the
        // large-bank cases visit every type; the copy flag alternates.
        const int type = (n / 4) % 4;
        const cmcEeprom before = image;
        // The expected result depends only on the channel total: above 128, the pack must report
        // DoesNotFit.
        const PackResult expected = total > 128 ? PackResult::DoesNotFit : PackResult::Packed;
        EXPECT_EQ(L::PackRadioLayout(image, type, n % 2 == 0), expected) << n;
        for (int a = 0; a < L::kImageSize; ++a) {
            if (!writable[static_cast<size_t>(a)] && image.Data()[a] != before.Data()[a]) {
                FAIL() << "case " << n << " changed byte " << a;
            }
        }
    }
}
