/*
 * Finds where each list kind's records sit in the working image, and reads and writes the
 * bank-size words, the Corvalink bits, the stored receive frequencies and the four-digit BCD
 * words. A per-kind table of first and last index and editability backs the kind queries. Each of
 * these queries treats a kind outside 0-20 as having nothing. Bank ranges come from adding up the
 * eight 16-bit size words in order, so writing one bank's size shifts the range of every later
 * bank.
 */
#include "model/ImageLayout.h"

#include "model/ImageBits.h"

#include <array>
#include <cstddef>

namespace {

// One row per list kind. The first and last fields bound the record indices that ListKindHolds
// accepts.
struct ListKindRow {
    int32_t first;
    int32_t last;
    uint32_t flags;  // bit 0: clear, delete and insert may work on the kind
};

constexpr uint32_t kEditable = 1;

// The rows must follow the ListKind numbering, because lookups index the array by kind. Kinds 9
// and 12 start at 1, so index 0 fails ListKindHolds for them.
constexpr std::array<ListKindRow, kListKindCount> kListKinds = {{
    {0, 0, 0},             // 0 none
    {0, 127, kEditable},   // 1 channels, land-mobile
    {0, 127, kEditable},   // 2 channels, PMR
    {0, 127, kEditable},   // 3 channels, Qros PMR
    {0, 127, kEditable},   // 4 channels, digital PMR446
    {0, 15, kEditable},    // 5 user display characters
    {0, 7, 0},             // 6 DTMF memories
    {0, 10, 0},            // 7 scan lists
    {0, 8, 0},             // 8 tone word pairs
    {1, 8, 0},             // 9 receive codes
    {0, 31, 0},            // 10 transmit codes
    {0, 14, 0},            // 11 user tones
    {1, 10, 0},            // 12 two-tone codes
    {0, 9, 0},             // 13 two-tone transmit common (no record)
    {0, 7, 0},             // 14 bank names
    {0, 7, 0},             // 15 identity groups
    {0, 31, 0},            // 16 call list
    {0, 22, 0},            // 17 status messages
    {0, 7, 0},             // 18 short texts
    {0, 31, 0},            // 19 digital status messages
    {0, 4, kEditable},     // 20 aliases
}};

bool IsKind(int kind)
{
    return kind >= 0 && kind < kListKindCount;
}

// Bank b's Corvalink switch is bit 7 - b of one byte: bank 0 is bit 7 and bank 7 is bit 0.
constexpr int kBankCorvalinkTop = 7;

}  // namespace

int ListKindFirst(int kind)
{
    return IsKind(kind) ? kListKinds[static_cast<std::size_t>(kind)].first : 0;
}

int ListKindLast(int kind)
{
    // ListKindHolds tests IsKind before using this value, so the large last index never widens its
    // answer.
    return IsKind(kind) ? kListKinds[static_cast<std::size_t>(kind)].last : 100000000;
}

bool ListKindEditable(int kind)
{
    return IsKind(kind) && (kListKinds[static_cast<std::size_t>(kind)].flags & kEditable) != 0;
}

bool ListKindHolds(int kind, int index)
{
    return IsKind(kind) && index >= ListKindFirst(kind) && index <= ListKindLast(kind);
}

ImageArea ListKindArea(int kind)
{
    // Receive codes and two-tone codes share one area. The two status kinds return their
    // first-text area; the second texts lie in area::kStatusSecond and area::kDigitalStatusSecond.
    switch (kind) {
    case LK_ChannelLmr:
    case LK_ChannelPmr:
    case LK_ChannelQros:
    case LK_ChannelDPmr:
        return area::kChannelRecords;
    case LK_CEdit:
        return area::kUserCharacters;
    case LK_Dtmf:
        return area::kDtmfMemories;
    case LK_Scan:
        return area::kScanLists;
    case LK_CTone:
        return area::kToneWordPairs;
    case LK_RxCode:
    case LK_TwoToneCode:
        return area::kCodeRecords;
    case LK_TxCode:
        return area::kTxCodeRecords;
    case LK_UserTone:
        return area::kUserToneEncode;
    case LK_BankOp:
        return area::kBankNames;
    case LK_MskIdGroup:
        return area::kIdentityGroups;
    case LK_MskCallList:
        return area::kCallListRecords;
    case LK_MskMsgStatus:
        return area::kStatusFirst;
    case LK_MskShortText:
        return area::kShortTexts;
    case LK_DigMsgStatus:
        return area::kDigitalStatusFirst;
    case LK_MdcAlias:
        return area::kAliases;
    default:
        // With stride 0 and last -1, Holds is false for every index and Begin equals End (both 0),
        // so a loop over this area does nothing.
        return {0, 0, 0, -1};
    }
}

int ChannelKindOf(int modelType)
{
    // Model types 0-3 map to kinds 1-4 in order; for example, model type 2 gives LK_ChannelQros
    // (3).
    return modelType >= 0 && modelType <= 3 ? LK_ChannelLmr + modelType : LK_None;
}

bool IsChannelKind(int kind)
{
    return kind >= LK_ChannelLmr && kind <= LK_ChannelDPmr;
}

bool IsBankIndex(int bank)
{
    return bank >= 0 && bank < kBankCount;
}

int BankSize(const cmcEeprom& image, int bank)
{
    return IsBankIndex(bank) ? image.GetWord(area::kBankSizes.At(bank)) : 0;
}

int SetBankSize(cmcEeprom& image, int bank, int size)
{
    if (IsBankIndex(bank)) {
        // The size is cut to 16 bits, and the read-back shows what was stored: writing 70000
        // returns 4464.
        image.SetWord(area::kBankSizes.At(bank), static_cast<uint16_t>(size));
    }
    return BankSize(image, bank);
}

int BankFirstChannel(const cmcEeprom& image, int bank)
{
    int sum = 0;
    // The loop stops at bank 8 however large bank is. With sizes 4, 4, 0, ... the first channels
    // are 0, 4, 8, 8, and every bank from 8 up gives 8, the total.
    for (int b = 0; b < bank && b < kBankCount; ++b) {
        sum += BankSize(image, b);
    }
    return sum;
}

int BankLastChannel(const cmcEeprom& image, int bank)
{
    // An empty bank 0 would give -1 and is clamped to 0, so a size of 0 and a size of 1 both give
    // 0 here. An empty later bank gives the previous bank's last channel.
    const int last = BankFirstChannel(image, bank + 1) - 1;
    return last < 0 ? 0 : last;
}

int TotalChannels(const cmcEeprom& image)
{
    return BankFirstChannel(image, kBankCount);
}

int BankOfChannel(const cmcEeprom& image, int index)
{
    // end is the last index covered so far. An empty bank has start > end and matches nothing.
    // With sizes 4, 0, 3, index 5 lies in 4-6 and gives bank 2.
    int end = -1;
    for (int b = 0; b < kBankCount; ++b) {
        const int start = end + 1;
        end += BankSize(image, b);
        if (index >= start && index <= end) {
            return b;
        }
    }
    return kBankCount;
}

int BankForChannelCount(const cmcEeprom& image, int n)
{
    int sum = 0;
    for (int b = 0; b < kBankCount; ++b) {
        sum += BankSize(image, b);
        if (sum >= n) {
            return b;
        }
    }
    // An n of 0 or less returns bank 0 at the first step. An n above the total also falls through
    // to 0.
    return 0;
}

int GetBankCorvalink(const cmcEeprom& image, int bank)
{
    if (!IsBankIndex(bank)) {
        return 0;
    }
    return GetBit(image, {addr::kBankCorvalink, kBankCorvalinkTop - bank}) ? 1 : 0;
}

int SetBankCorvalink(cmcEeprom& image, int bank, int on)
{
    if (IsBankIndex(bank)) {
        SetBit(image, {addr::kBankCorvalink, kBankCorvalinkTop - bank}, on != 0);
    }
    return GetBankCorvalink(image, bank);
}

uint32_t StoredRxFrequency(const cmcEeprom& image, int channel)
{
    if (!area::kChannelRecords.Holds(channel)) {
        return 0;
    }
    const int rec = area::kChannelRecords.At(channel);
    // The first word's top bit is masked off, so a record with words 0x8000 and 0x0000 gives 0 and
    // the channel reads as unused.
    const uint32_t high = image.GetWord(rec) & 0x7FFFu;
    return (high << 16) | image.GetWord(rec + 2);
}

bool ChannelInUse(const cmcEeprom& image, int channel)
{
    return StoredRxFrequency(image, channel) != 0;
}

int BankUsedChannels(const cmcEeprom& image, int bank)
{
    if (!IsBankIndex(bank)) {
        return 0;
    }
    const int first = BankFirstChannel(image, bank);
    const int end = first + BankSize(image, bank);
    int used = 0;
    // The kChannelCount bound stops bank sizes that add up past 128 from reading beyond channel
    // 127's record.
    for (int ch = first; ch < end && ch < kChannelCount; ++ch) {
        used += ChannelInUse(image, ch) ? 1 : 0;
    }
    return used;
}

int TotalUsedChannels(const cmcEeprom& image)
{
    int used = 0;
    for (int b = 0; b < kBankCount; ++b) {
        used += BankUsedChannels(image, b);
    }
    return used;
}

int BcdWordGet(uint8_t high, uint8_t low)
{
    // Nibbles are read most significant first: bytes 0x12 0x34 give 1234, and bytes 0x1A 0x00 give
    // kBcdNotDecimal.
    const int nibbles[4] = {high >> 4, high & 0x0F, low >> 4, low & 0x0F};
    int value = 0;
    for (int n : nibbles) {
        if (n > 9) {
            return kBcdNotDecimal;
        }
        value = value * 10 + n;
    }
    return value;
}

int BcdWordAt(const cmcEeprom& image, int address)
{
    return BcdWordGet(image.GetByte(address), image.GetByte(address + 1));
}

void BcdWordPut(int value, uint8_t* destination, int length)
{
    if (destination == nullptr || length <= 0) {
        return;
    }
    for (int i = 0; i < length; ++i) {
        destination[i] = 0xFF;
    }
    // Negative values would give negative digits; take them modulo too.
    int v = value % 10000;
    if (v < 0) {
        v += 10000;
    }
    // A v of 1234 packs to 0x12 0x34. Since v/1000 is at most 9, every nibble stays a decimal
    // digit.
    const uint8_t word[2] = {
        static_cast<uint8_t>(((v / 1000) << 4) | (v / 100 % 10)),
        static_cast<uint8_t>(((v / 10 % 10) << 4) | (v % 10)),
    };
    // With length 1, only the high byte is written.
    for (int i = 0; i < 2 && i < length; ++i) {
        destination[i] = word[i];
    }
}

void BcdWordPut(cmcEeprom& image, int address, int value, int length)
{
    // The pointer overload fills both bytes of word. Bytes past the second become 0xFF, and a
    // length of 0 or less writes nothing.
    uint8_t word[2];
    BcdWordPut(value, word, 2);
    for (int i = 0; i < length; ++i) {
        image.SetByte(address + i, i < 2 ? word[i] : 0xFF);
    }
}
