/*
 * Moves data between the radio's packed layout and the image's fixed working areas, driven by the
 * kBlocks table. Unpacking first copies the radio's directory into kDirectoryCopy with
 * LoadDirectory. FindEntry then looks up each tagged row there, and the row's data is copied
 * either as a template (UnpackRadioLayout) or as records rebased from the radio's data base
 * (UnpackRadioData). Packing writes the system block, lays every row packed for the model type
 * back to back from kDataBase in table order, then appends the directory and the end marker.
 * WriteRangeLast turns the recorded end into the last address to write.
 */
#include "app/indRadioLayout.h"

#include "model/ImageLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Rule = indRadioLayout::UnpackRule;
using When = indRadioLayout::PackWhen;
// One-word aliases keep each kBlocks row readable on one line.
constexpr Rule A = Rule::Array;
constexpr Rule R = Rule::Repeat;
constexpr Rule One = Rule::One;
constexpr Rule No = Rule::None;
constexpr When All = When::Always;
constexpr When T2 = When::ModelType2;
constexpr When T3 = When::ModelType3;

// tag, working area (by what lies first in it), record size, records,
// template unpack, packed for, first area, count = total channels
const std::array<indRadioLayout::Block, indRadioLayout::kBlockCount> kBlocks = {{
    {39, addr::kSystemBlock, 64, 1, No, All, true, false},
    {2, area::kChannelRecords.base, 22, 128, R, All, true, true},
    {5, addr::kKeyFunctions, 32, 1, One, All, true, false},
    {12, area::kScanMembership.base, 16, 11, A, All, true, false},
    {15, area::kTxCodeBytes.base, 4, 32, A, All, true, false},
    {27, area::kCallListDigits.base, 4, 32, R, T2, true, false},
    {32, area::kShortTexts.base, 8, 8, A, T2, true, false},
    {40, addr::kRadioSettings, 4, 1, One, All, false, false},
    {21, addr::kSetMode, 40, 1, No, T3, false, false},
    {22, area::kChannelRecords.base, 22, 128, No, T3, false, true},
    {23, addr::kKeyFunctions, 32, 1, No, T3, false, false},
    {3, area::kChannelExtensions.base, 12, 128, R, All, false, true},
    {6, addr::kCommonSettings, 114, 1, One, All, false, false},
    {7, addr::kComments, 32, 1, One, All, false, false},
    {8, area::kUserCharacters.base, 2, 16, R, All, false, false},
    {9, addr::kToneTables, 128, 1, One, All, false, false},
    {10, area::kBankNames.base, 8, 8, R, All, false, false},
    {11, area::kToneWordPairs.base, 4, 9, R, All, false, false},
    {13, area::kScanLists.base, 18, 11, A, All, false, false},
    {14, area::kDtmfMemories.base, 21, 8, A, All, false, false},
    {16, area::kTxCodeRecords.base, 10, 32, A, All, false, false},
    {17, area::kCodeRecords.base, 18, 11, A, All, false, false},
    {18, addr::kDataLevel, 8, 1, One, All, false, false},
    {19, addr::kOpeningText, 8, 2, A, All, false, false},
    {20, addr::kOwnIdentity, 10, 1, One, All, false, false},
    {28, area::kCallListRecords.base, 10, 32, R, T2, false, false},
    {29, area::kIdentityGroups.base, 16, 8, A, T2, false, false},
    {26, addr::kQrosAddressCount, 14, 1, One, T2, false, false},
    {25, addr::kQrosAttempts, 24, 1, One, T2, false, false},
    {24, addr::kQrosStatusBase, 16, 1, One, T2, false, false},
    {30, area::kStatusSecond.base, 12, 24, A, T2, false, false},
    {31, area::kStatusFirst.base, 12, 24, A, T2, false, false},
    {33, area::kShortTextFlags.base, 2, 8, A, T2, false, false},
    {34, area::kDigitalStatusSecond.base, 20, 32, A, T3, false, false},
    {35, area::kDigitalStatusFirst.base, 20, 32, A, T3, false, false},
    {36, addr::kDigitalTimers, 16, 1, One, T3, false, false},
    {37, addr::kDigitalSwitches, 4, 1, One, T3, false, false},
    {38, addr::kDigitalMessages, 8, 41, A, T3, false, false},
    {41, addr::kStunRevive, 12, 1, One, All, false, false},
    {42, addr::kMdcSystems, 26, 5, A, All, false, false},
    {43, area::kAliases.base, 12, 5, A, All, false, false},
}};

// Copied verbatim to the start of the system working area by WriteSystemBlock, which then
// overwrites its checksum and spare bytes.
const std::array<uint8_t, indRadioLayout::kSystemBlockLength> kSystemBlockBytes = {
    0x63, 0x1c, 0x67, 0x73, 0x37, 0xcb, 0x87, 0x94, 0x64, 0x16, 0x74, 0x44, 0x36, 0x73, 0x4c, 0xba,
    0x00, 0x00, 0xca, 0xac, 0x10, 0x00, 0x01, 0x14, 0x5e, 0x00, 0x27, 0x3e, 0x6a, 0x30, 0x00, 0xff,
    0xe1, 0xd7, 0x73, 0x70, 0x46, 0xf2, 0x7a, 0x00, 0x00, 0x00, 0x1b, 0x6e, 0x5e, 0x01, 0x10, 0xa8,
    0x40, 0xe6, 0x5e, 0x00, 0x46, 0xfc, 0x5e, 0x01, 0x5a, 0xf8, 0x01, 0x00, 0x69, 0xf0, 0x54, 0x70,
};

constexpr int kSystemBlockZeroed = 512;  // the whole system working area, 32128-32639
constexpr int kChecksumByte = 21;
constexpr int kSpareByte = 22;
// The byte at this offset sets the packed system length as value * 2 + 24, so a value of 10 gives
// 44 bytes.
constexpr int kLengthByte = 23;

}  // namespace

const std::array<indRadioLayout::Block, indRadioLayout::kBlockCount>& indRadioLayout::Blocks()
{
    return kBlocks;
}

const indRadioLayout::Block* indRadioLayout::FindBlock(int tag)
{
    // Returns the first row with the tag; each tag occurs once in the table, though some rows
    // share a working area (2 and 22, 5 and 23).
    for (const Block& block : kBlocks) {
        if (block.tag == tag) {
            return &block;
        }
    }
    return nullptr;
}

bool indRadioLayout::PackedFor(const Block& block, int modelType)
{
    switch (block.when) {
    case PackWhen::Always:
        return true;
    case PackWhen::ModelType2:
        return modelType == 2;
    case PackWhen::ModelType3:
        return modelType == 3;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

const std::array<uint8_t, indRadioLayout::kSystemBlockLength>& indRadioLayout::SystemBlockConstant()
{
    return kSystemBlockBytes;
}

bool indRadioLayout::InsideRadio(int64_t address, int64_t length)
{
    // Done in 64 bits so a large address plus length cannot wrap; a zero length at kRadioSize
    // itself still counts as inside.
    return address >= 0 && length >= 0 && address + length <= kRadioSize;
}

// ---------------------------------------------------------------- directory

std::optional<int> indRadioLayout::LoadDirectory(cmcEeprom& image)
{
    // Only a descriptor whose first word is 1 is read; a smaller image is refused before any word
    // is fetched.
    if (image.Size() < kImageSize || image.GetWord(kDescriptor) != 1) {
        return std::nullopt;
    }
    const int entrySize = image.GetWord(kDescriptor + 2);
    // Entries beyond the copy's capacity are dropped, and an entry longer than kEntrySize is cut
    // to its first kEntrySize bytes.
    const int entries = std::min<int>(image.GetWord(kDescriptor + 4), kDirectoryCopyEntries);
    const int address = image.GetWord(kDescriptor + 6);
    const int copied = std::min(entrySize, kEntrySize);

    // A stale copy must never answer for tags the radio's directory lacks.
    const std::vector<uint8_t> zeros(kDirectoryCopyEntries * kEntrySize, 0);
    // Zeroed before the range check, so even a refused directory leaves an empty copy, and entries
    // shorter than kEntrySize keep zero tails.
    image.WriteBlock(kDirectoryCopy, zeros.data(), static_cast<int>(zeros.size()));

    // The last entry needs only its copied bytes: were copied 10, five 12-byte entries would span
    // 4 * 12 + 10 = 58 bytes.
    const int64_t span = entries == 0 ? 0 : int64_t(entries - 1) * entrySize + copied;
    if (!InsideRadio(address, span)) {
        return std::nullopt;
    }
    for (int i = 0; i < entries && copied > 0; ++i) {
        CopyWithin(image, address + i * entrySize, kDirectoryCopy + i * kEntrySize, copied);
    }
    // Zero entries is a valid result; FindEntry then matches nothing.
    return entries;
}

std::optional<indRadioLayout::Entry> indRadioLayout::FindEntry(const cmcEeprom& image, int entries, int tag)
{
    for (int i = 0; i < entries; ++i) {
        const int at = kDirectoryCopy + i * kEntrySize;
        // Searches the first entries of the copy in order, so LoadDirectory must have run; the
        // words after the tag are record size, count and address.
        if (image.GetWord(at) == tag) {
            return Entry{tag, image.GetWord(at + 2), image.GetWord(at + 4), image.GetWord(at + 6)};
        }
    }
    return std::nullopt;
}

void indRadioLayout::CopyWithin(cmcEeprom& image, int from, int to, int length)
{
    // Empty or out-of-image ranges are skipped without notice, so callers learn nothing of a copy
    // that did not happen.
    if (length <= 0 || !image.IsBlockInside(from, length) || !image.IsBlockInside(to, length)) {
        return;
    }
    // WriteBlock moves, so the source may be the image's own bytes.
    image.WriteBlock(to, image.Data() + from, length);
}

// ------------------------------------------------------------------ unpacks

void indRadioLayout::UnpackTemplateBlock(cmcEeprom& image, const Block& block, const Entry& entry)
{
    // The template uses the row's own sizes, not the entry's count: Array copies all records at
    // once, while One and Repeat read a single record.
    const int length = block.rule == UnpackRule::Array ? block.records * block.recordSize : block.recordSize;
    if (!InsideRadio(entry.address, length)) {
        return;
    }
    if (block.rule != UnpackRule::Repeat) {
        CopyWithin(image, entry.address, block.area, length);
        return;
    }
    // Repeat fills every slot with the one record: for the bank names (8 bytes, 8 records) the
    // same 8 bytes land in all eight names.
    for (int i = 0; i < block.records; ++i) {
        CopyWithin(image, entry.address, block.area + i * block.recordSize, block.recordSize);
    }
}

void indRadioLayout::UnpackRadioLayout(cmcEeprom& image)
{
    const std::optional<int> entries = LoadDirectory(image);
    if (!entries) {
        return;
    }
    for (const Block& block : kBlocks) {
        // None rows are only packed; these unpack loops skip them.
        if (block.rule == UnpackRule::None) {
            continue;
        }
        if (const std::optional<Entry> entry = FindEntry(image, *entries, block.tag)) {
            UnpackTemplateBlock(image, block, *entry);
        }
    }
}

void indRadioLayout::UnpackDataBlock(cmcEeprom& image, const Block& block, const Entry& entry, int dataBase)
{
    // Count and record length are each clipped to the smaller of radio and table, so extra radio
    // records or bytes are ignored, and the source keeps the radio's stride.
    const int count = std::min(entry.count, block.records);
    const int bytes = std::min(entry.recordSize, block.recordSize);
    if (count <= 0 || bytes <= 0) {
        return;
    }
    // Rebases the radio address onto kDataBase: with a data base of 0x100 and an entry at 0x140,
    // reading starts 0x40 past kDataBase.
    const int64_t start = int64_t(kDataBase) + entry.address - dataBase;
    const int64_t span = int64_t(count - 1) * entry.recordSize + bytes;
    if (!InsideRadio(start, span)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        CopyWithin(image, static_cast<int>(start) + i * entry.recordSize, block.area + i * block.recordSize, bytes);
    }
}

void indRadioLayout::UnpackRadioData(cmcEeprom& image)
{
    const std::optional<int> entries = LoadDirectory(image);
    if (!entries) {
        return;
    }
    // The radio's own data base word, which a pack later replaces with kDataBase.
    const int dataBase = image.GetWord(kDataBaseWord);
    for (const Block& block : kBlocks) {
        if (block.rule == UnpackRule::None) {
            continue;
        }
        if (const std::optional<Entry> entry = FindEntry(image, *entries, block.tag)) {
            UnpackDataBlock(image, block, *entry, dataBase);
        }
    }
}

// --------------------------------------------------------------------- pack

void indRadioLayout::WriteSystemBlock(cmcEeprom& image)
{
    const std::vector<uint8_t> zeros(kSystemBlockZeroed, 0);
    // Clears the whole working area first so nothing past the constant survives from an earlier
    // image.
    image.WriteBlock(kSystemBlock, zeros.data(), kSystemBlockZeroed);
    image.WriteBlock(kSystemBlock, kSystemBlockBytes.data(), kSystemBlockLength);
    image.SetByte(kSystemBlock + kChecksumByte, 0);
    image.SetByte(kSystemBlock + kSpareByte, 0);
    uint8_t sum = 0;
    for (int i = 0; i < kSystemBlockLength; ++i) {
        sum = static_cast<uint8_t>(sum + image.GetByte(kSystemBlock + i));
    }
    // The checksum byte is zero while summing, so storing the negated sum makes all bytes add to 0
    // mod 256: a sum of 0x37 stores 0xC9.
    image.SetByte(kSystemBlock + kChecksumByte, static_cast<uint8_t>(-sum));
}

void indRadioLayout::WriteDirectoryEntry(cmcEeprom& image, int index, const Entry& entry)
{
    // Bytes 8-9 of an entry belong to the radio and keep what the unpack copied.
    const int at = kDirectoryCopy + index * kEntrySize;
    // Each field is cut to 16 bits.
    image.SetWord(at, static_cast<uint16_t>(entry.tag));
    image.SetWord(at + 2, static_cast<uint16_t>(entry.recordSize));
    image.SetWord(at + 4, static_cast<uint16_t>(entry.count));
    image.SetWord(at + 6, static_cast<uint16_t>(entry.address));
}

PackResult indRadioLayout::PackRadioLayout(cmcEeprom& image, int modelType, bool copySystemBlock)
{
    if (image.Size() < kImageSize) {
        return PackResult::NotAnImage;
    }
    image.SetWord(kDataBaseWord, kDataBase);
    WriteSystemBlock(image);

    // Read after WriteSystemBlock, so the length comes from the constant; entry 0 always holds the
    // system block at kDataBase.
    const int systemLength = image.GetByte(kSystemBlock + kLengthByte) * 2 + 24;
    WriteDirectoryEntry(image, 0, Entry{kBlocks[0].tag, systemLength, 1, kDataBase});
    // The packed slot is filled either with the system bytes themselves or with the same number of
    // zeros.
    if (copySystemBlock) {
        CopyWithin(image, kSystemBlock, kDataBase, systemLength);
    } else {
        const std::vector<uint8_t> zeros(static_cast<size_t>(systemLength), 0);
        image.WriteBlock(kDataBase, zeros.data(), systemLength);
    }

    int next = kDataBase + systemLength;
    int entries = 1;
    const int channels = TotalChannels(image);
    // Rows after the first are packed in table order, which is therefore the packed order in the
    // radio, not the tag order.
    for (size_t row = 1; row < kBlocks.size(); ++row) {
        const Block& block = kBlocks[row];
        if (!PackedFor(block, modelType)) {
            continue;
        }
        // Channel rows take the current channel total: 40 channels of 22 bytes pack as 880 bytes.
        const int count = block.channelCount ? channels : block.records;
        const int bytes = count * block.recordSize;
        const int limit = block.firstArea ? kFirstAreaLimit : kRadioSize;
        // Banks that add up to more channels than the channel area holds would
        // pack the neighbouring working areas as channels: refuse instead.
        if (count > block.records || next + bytes > limit || entries >= kDirectoryCopyEntries) {
            // By this point the image has already been partly rewritten.
            return PackResult::DoesNotFit;
        }
        WriteDirectoryEntry(image, entries++, Entry{block.tag, block.recordSize, count, next});
        CopyWithin(image, block.area, next, bytes);
        next += bytes;
        // The packing position just after tag 40 is stored at kPackedChannelEnd.
        if (block.tag == 40) {
            image.SetWord(addr::kPackedChannelEnd, static_cast<uint16_t>(next));
        }
    }

    const int directoryBytes = entries * kEntrySize;
    if (next + directoryBytes > kRadioSize) {
        return PackResult::DoesNotFit;
    }
    // The descriptor points at the directory, which follows the last packed block.
    image.SetWord(kDescriptor, 1);
    image.SetWord(kDescriptor + 2, kEntrySize);
    image.SetWord(kDescriptor + 4, static_cast<uint16_t>(entries));
    image.SetWord(kDescriptor + 6, static_cast<uint16_t>(next));
    CopyWithin(image, kDirectoryCopy, next, directoryBytes);
    next += directoryBytes;

    if (next + kEndMarkerLength > kRadioSize) {
        return PackResult::DoesNotFit;
    }
    image.WriteBlock(next, reinterpret_cast<const uint8_t*>(kEndMarker), kEndMarkerLength);
    // kPackedEnd stores the address just past the end marker.
    image.SetWord(addr::kPackedEnd, static_cast<uint16_t>(next + kEndMarkerLength));
    return PackResult::Packed;
}

int indRadioLayout::WriteRangeLast(const cmcEeprom& image)
{
    const int end = image.GetWord(addr::kPackedEnd);
    // Rounds the end down to a 128-byte boundary and adds 127, capped at the radio's last address:
    // an end of 4660 gives 4608 + 127 = 4735.
    return std::min((end & ~0x7F) + 127, kRadioSize - 1);
}
