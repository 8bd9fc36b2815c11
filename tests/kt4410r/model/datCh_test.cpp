/*
 * Pins how datCh reads and writes the non-channel record kinds of a cmcEeprom image, and how Read,
 * Write, Store, Bind and Clear behave. A field table gives, for record 2 of each kind, the
 * absolute bytes and masks that a field must flip against the cleared record. One test checks each
 * row over the whole image and decodes it back. Round trip tests run each list kind over its index
 * range on random images, and allow changes only within the masks that Normalised returns. The
 * rest cover kinds without records, bad indices, unbound or short images, Write with kind 0, the
 * common byte, two-tone transmit records, clamping of real values and the call list address
 * coding.
 */
#include "model/ImageLayout.h"
#include "model/datCh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bits = std::vector<std::pair<int, uint8_t>>;

// A run of count consecutive addresses starting at address, all with the same mask; Run(kScan, 8)
// is the eight bytes of a scan list name, every bit.
Bits Run(int address, int count, uint8_t mask = 0xFF)
{
    Bits b;
    for (int i = 0; i < count; ++i) {
        b.push_back({address + i, mask});
    }
    return b;
}

// Concatenates two bit lists; a is taken by value, so the sum is a new list.
Bits operator+(Bits a, const Bits& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Like the channel table rows, but with absolute addresses, since these kinds have no common
// record base.
struct ListField {
    int kind;
    std::string field;
    std::function<void(datCh&)> set;
    Bits bits;  // absolute (address, mask) that change against the cleared record
};

constexpr int c = 2;  // the record every row uses; valid for every kind with records
// The start of record c in each area, from its base and stride: kScan is 40818 + 36 = 40854, kCode
// is 41540 and kTx is 41204.
const int kScan = 40818 + 18 * c;
const int kCode = 41504 + 18 * c;
const int kTx = 41184 + 10 * c;
// Two-tone code record c pairs with transmit code record c - 1, here 41194.
const int kTxOfTwoTone = 41184 + 10 * (c - 1);
const int kGroup = 41736 + 16 * c;
const int kCall = 41878 + 10 * c;
const int kStatus1 = 42526 + 12 * c;
const int kStatus2 = 42238 + 12 * c;
const int kDig1 = 43470 + 20 * c;
const int kDig2 = 42830 + 20 * c;
const int kAlias = 44600 + 12 * c;

// Name rows start from a blank name (only the blank character makes a name
// absent) and fill it with the blank's complement, so every name bit flips.
void BlankName(datCh& r)
{
    r.name.fill(' ');
}

// ' ' ^ 0xFF is 0xDF, so every name bit changes against a blank name.
void FillName(datCh& r)
{
    r.name.fill(' ' ^ 0xFF);
}

// Fields common to the two views of the code records (kinds 9 and 12).
std::vector<ListField> CodeRecordRows(int kind)
{
    return {
        {kind, "name", FillName, Run(kCode + 4, 8) + Bits{{kCode + 15, 0x04}} +
                                     (kind == 12 ? Run(kTxOfTwoTone, 8) + Bits{{kTxOfTwoTone + 9, 0x20}} : Bits{})},
        {kind, "bell", [](datCh& r) { r.bell = 3; }, {{kCode + 15, 0x03}}},
        {kind, "exo", [](datCh& r) { r.exo = true; }, {{kCode + 15, 0x80}}},
        {kind, "beep", [](datCh& r) { r.beep = 7; }, {{kCode + 14, 0x07}}},
        {kind, "autoTx", [](datCh& r) { r.autoTx = true; }, {{kCode + 15, 0x20}}},
        {kind, "stun bit 3", [](datCh& r) { r.stun = 8; }, {{kCode + 16, 0x10}}},
        {kind, "stun bit 2", [](datCh& r) { r.stun = 4; }, {{kCode + 16, 0x20}}},
        {kind, "stun bit 1", [](datCh& r) { r.stun = 2; }, {{kCode + 15, 0x10}}},
        {kind, "stun bit 0", [](datCh& r) { r.stun = 1; }, {{kCode + 15, 0x08}}},
        {kind, "scan", [](datCh& r) { r.scan = 3; }, {{kCode + 14, 0x30}}},
        {kind, "sFunc", [](datCh& r) { r.sFunc = true; }, {{kCode + 14, 0x08}}},
    };
}

const std::vector<ListField>& Table()
{
    static const std::vector<ListField> table = [] {
        // Kind 6 packs two DTMF digits per byte from byte 8: digit 0 is the high nibble of byte 8
        // and digit 23 the low nibble of byte 19. Kind 16's address 1234 lands as 0x12 0x34, one
        // decimal digit per nibble. Kind 12's ans set to true turns all of byte 13 to 0xFF.
        std::vector<ListField> t = {
            {5, "cEditChars", [](datCh& r) { r.cEditChars = {0x12, 0x34}; }, {{40562, 0x12}, {40563, 0x34}}},
            {6, "name", FillName, Run(41016 + 21 * c, 8)},
            {6, "first digit", [](datCh& r) { r.dtmfDigits[0] = 0xF; }, {{41016 + 21 * c + 8, 0xF0}}},
            {6, "last digit", [](datCh& r) { r.dtmfDigits[23] = 0xF; }, {{41016 + 21 * c + 19, 0x0F}}},
            {6, "dtmfLength", [](datCh& r) { r.dtmfLength = 24; }, {{41016 + 21 * c + 20, 24}}},
            {7, "name", FillName, Run(kScan, 8)},
            {7, "scanMode", [](datCh& r) { r.scanMode = 0x0F; }, {{kScan + 8, 0x0F}}},
            {7, "scanMode flag", [](datCh& r) { r.scanMode = 0x10; }, {{kScan + 8, 0x80}}},
            {7, "dispText high", [](datCh& r) { r.dispText = 2; }, {{kScan + 9, 0x40}}},
            {7, "dispText low", [](datCh& r) { r.dispText = 1; }, {{kScan + 9, 0x80}}},
            {7, "pwrSave", [](datCh& r) { r.pwrSave = true; }, {{kScan + 8, 0x10}}},
            {7, "scanType", [](datCh& r) { r.scanType = 0xF; }, {{kScan + 10, 0x0F}}},
            {7, "cancelTalkBack", [](datCh& r) { r.cancelTalkBack = true; }, {{kScan + 10, 0x10}}},
            {7, "txTalkBack", [](datCh& r) { r.txTalkBack = true; }, {{kScan + 10, 0x20}}},
            {7, "txAction", [](datCh& r) { r.txAction = true; }, {{kScan + 10, 0x40}}},
            {7, "cancelExtra", [](datCh& r) { r.cancelExtra = true; }, {{kScan + 11, 0x80}}},
            {7, "txMode", [](datCh& r) { r.txMode = 0xF; }, {{kScan + 12, 0xF0}}},
            {7, "cancelMode", [](datCh& r) { r.cancelMode = 0xF; }, {{kScan + 12, 0x0F}}},
            {7, "prio1Mode", [](datCh& r) { r.prio1Mode = 0xF; }, {{kScan + 13, 0xF0}}},
            {7, "prio2Mode", [](datCh& r) { r.prio2Mode = 0xF; }, {{kScan + 13, 0x0F}}},
            {7, "txCh", [](datCh& r) { r.txCh = 0xA1; }, {{kScan + 14, 0xA1}}},
            {7, "cancelCh", [](datCh& r) { r.cancelCh = 0xA2; }, {{kScan + 15, 0xA2}}},
            {7, "prio1Ch", [](datCh& r) { r.prio1Ch = 0xA3; }, {{kScan + 16, 0xA3}}},
            {7, "prio2Ch", [](datCh& r) { r.prio2Ch = 0xA4; }, {{kScan + 17, 0xA4}}},
            {8, "rxTone on", [](datCh& r) { r.rxTone.on = true; }, {{40790, 0x80}}},
            {8, "txTone index", [](datCh& r) { r.txTone.ctcssIndex = 0x33; }, {{40793, 0x33}}},
            {9, "rxCode", [](datCh& r) { r.rxCode = {1, 2, 3, 4, 5}; },
             {{kCode, 1}, {kCode + 1, 2}, {kCode + 2, 3}, {kCode + 3, 4}, {kCode + 12, 5}}},
            {9, "idDec", [](datCh& r) { r.idDec = true; }, {{kCode + 15, 0x40}}},
            {9, "emerCancel", [](datCh& r) { r.emerCancel = true; }, {{kCode + 16, 0x80}}},
            {9, "abc", [](datCh& r) { r.abc = 0xAB; }, {{kCode + 13, 0xAB}}},
            {9, "aud", [](datCh& r) { r.aud = 3; }, {{kCode + 14, 0xC0}}},
            {12, "groupCall", [](datCh& r) { r.groupCall = 0xAB; }, {{kCode, 0xAB}}},
            {12, "ans", [](datCh& r) { r.ans = true; }, {{kCode + 13, 0xFF}}},
            {12, "codeType", [](datCh& r) { r.codeType = true; }, {{kTxOfTwoTone + 8, 0x0E}}},
            {12, "rxFreq1st", [](datCh& r) { r.rxFreq1st = {0x1234, 0x5678}; },
             {{40598, 0x12}, {40599, 0x34}, {40600, 0x56}, {40601, 0x78}}},
            {12, "rxFreq2nd", [](datCh& r) { r.rxFreq2nd = {0x1234, 0x5678}; },
             {{40602, 0x12}, {40603, 0x34}, {40604, 0x56}, {40605, 0x78}}},
            {12, "txFreq1st", [](datCh& r) { r.txFreq1st = 0x1234; }, {{35668, 0x12}, {35669, 0x34}}},
            {12, "txFreq2nd", [](datCh& r) { r.txFreq2nd = 0x1234; }, {{35670, 0x12}, {35671, 0x34}}},
            {12, "period1st", [](datCh& r) { r.period1st = 0xAB; }, {{40692, 0xAB}}},
            {12, "period2nd", [](datCh& r) { r.period2nd = 0xAB; }, {{40693, 0xAB}}},
            {10, "name", FillName, Run(kTx, 8) + Bits{{kTx + 9, 0x20}}},
            {10, "txCode", [](datCh& r) { r.txCode = {1, 2, 3, 4}; },
             {{35672, 1}, {35673, 2}, {35674, 3}, {35675, 4}}},
            {10, "inputDigit", [](datCh& r) { r.inputDigit = 0xFE; }, {{kTx + 8, 0xFE}}},
            {10, "update", [](datCh& r) { r.update = true; }, {{kTx + 8, 0x01}}},
            {10, "abcDec", [](datCh& r) { r.abcDec = true; }, {{kTx + 9, 0x80}}},
            {10, "abcAud", [](datCh& r) { r.abcAud = true; }, {{kTx + 9, 0x40}}},
            {10, "sel", [](datCh& r) { r.sel = 1; }, {{kTx + 9, 0x10}}},
            {11, "encode", [](datCh& r) { r.encode = 0x1234; }, {{40594, 0x12}, {40595, 0x34}}},
            {11, "decLow", [](datCh& r) { r.decLow = 0x1234; }, {{40628, 0x12}, {40629, 0x34}}},
            {11, "decHigh", [](datCh& r) { r.decHigh = 0x1234; }, {{40630, 0x12}, {40631, 0x34}}},
            {14, "name", FillName, Run(40718 + 8 * c, 8)},
            {15, "address", [](datCh& r) { r.address = 0x1234; }, {{kGroup, 0x12}, {kGroup + 1, 0x34}}},
            {15, "name", FillName, Run(kGroup + 2, 8) + Bits{{kGroup + 13, 0x04}}},
            {15, "alert", [](datCh& r) { r.alert = 7; }, {{kGroup + 12, 0x07}}},
            {15, "sFunc", [](datCh& r) { r.sFunc = true; }, {{kGroup + 12, 0x08}}},
            {15, "bell", [](datCh& r) { r.bell = 3; }, {{kGroup + 13, 0x03}}},
            {16, "address", [](datCh& r) { r.address = 1234; }, {{35800, 0x12}, {35801, 0x34}}},
            {16, "name", FillName, Run(kCall, 8) + Bits{{kCall + 9, 0x20}}},
            {16, "digit", [](datCh& r) { r.digit = 0xFE; }, {{kCall + 8, 0xFE}}},
            {16, "update", [](datCh& r) { r.update = true; }, {{kCall + 8, 0x01}}},
            {16, "sel", [](datCh& r) { r.sel = 1; }, {{kCall + 9, 0x10}}},
            {17, "name", FillName, Run(kStatus1, 8)},
            {17, "beep", [](datCh& r) { r.beep = 0xF; }, {{kStatus1 + 8, 0x0F}}},
            {17, "sFunc", [](datCh& r) { r.sFunc = true; }, {{kStatus1 + 8, 0x40}}},
            {17, "autoOn", [](datCh& r) { r.autoOn = true; }, {{kStatus1 + 8, 0x80}}},
            {17, "text2", [](datCh& r) { r.text2.fill(0xFF); }, Run(kStatus2, 8)},
            {17, "priority", [](datCh& r) { r.priority = true; }, {{kStatus2 + 8, 0x01}}},
            {17, "selection", [](datCh& r) { r.selection = true; }, {{kStatus2 + 8, 0x02}}},
            {18, "name", FillName, Run(35920 + 8 * c, 8)},
            {18, "selection", [](datCh& r) { r.selection = true; }, {{42814 + 2 * c, 0x02}}},
            {19, "textRx", [](datCh& r) { r.textRx.fill(0xFF); }, Run(kDig1, 16)},
            {19, "beep", [](datCh& r) { r.beep = 0xF; }, {{kDig1 + 16, 0x0F}}},
            {19, "textTx", [](datCh& r) { r.textTx.fill(0xFF); }, Run(kDig2, 16)},
            {19, "selection", [](datCh& r) { r.selection = true; }, {{kDig2 + 16, 0x02}}},
            {20, "name", FillName, Run(kAlias, 8)},
            {20, "id", [](datCh& r) { r.id = 0x1234; }, {{kAlias + 8, 0x12}, {kAlias + 9, 0x34}}},
            {20, "beepType", [](datCh& r) { r.beepType = 0xF; }, {{kAlias + 10, 0x0F}}},
        };
        // The shared code record rows come last, with the full set for kind 9 and for kind 12.
        for (int kind : {9, 12}) {
            auto rows = CodeRecordRows(kind);
            t.insert(t.end(), rows.begin(), rows.end());
        }
        return t;
    }();
    return table;
}

// An image of the full working size, as Resize leaves it; every table row starts from it.
cmcEeprom Blank()
{
    cmcEeprom image;
    image.Resize(kWorkingImageSize);
    return image;
}

// Writes record c as the given kind, after set has changed a record constructed on the copy.
cmcEeprom Written(const cmcEeprom& start, int kind, const std::function<void(datCh&)>& set)
{
    cmcEeprom out = start;
    datCh r(&out);
    set(r);
    r.Write(kind, c);
    return out;
}

// Bits that a decode followed by an encode may change: the normalisations.
std::map<int, uint8_t> Normalised(int kind, int i)
{
    // Maps each address to the bits of it that may change; an address missing from the map may not
    // change at all.
    std::map<int, uint8_t> m;
    // ORs the mask in, so that overlapping additions accumulate.
    auto add = [&m](int address, int count, uint8_t mask) {
        for (int k = 0; k < count; ++k) {
            m[address + k] |= mask;
        }
    };
    // For channel kinds: the frequency bytes below each word's top inhibit bit, bits 0 and 5 of
    // each tone's b0, and the name-present bit.
    if (IsChannelKind(kind)) {
        const int rec = area::kChannelRecords.At(i);
        const int ext = area::kChannelExtensions.At(i);
        add(rec, 1, 0x7F);  // frequencies limited (and the transmit one cleared when unused)
        add(rec + 1, 3, 0xFF);
        add(rec + 4, 1, 0x7F);
        add(rec + 5, 3, 0xFF);
        add(rec + 8, 1, 0x21);  // analogue tones clear b0 bits 0 and 5
        add(rec + 10, 1, 0x21);
        add(rec + 20, 1, 0x20);  // name present
        // The land mobile kinds (1 and 4) rewrite parts of ext 6 to 9 and ext 11. The other
        // channel kinds may rewrite ext 11 whole.
        if (kind == 1 || kind == 4) {
            add(ext + 6, 1, 0xCF);
            add(ext + 7, 1, 0xFF);
            add(ext + 8, 1, 0x80);
            add(ext + 9, 1, 0xFF);
            add(ext + 11, 1, 0x3F);
        } else {
            add(ext + 11, 1, 0xFF);
        }
    }
    switch (kind) {
    case 8:
        // In the tone word pairs, bits 0 and 5 of the receive and transmit b0 may change, as for
        // channel tones.
        add(area::kToneWordPairs.At(i), 1, 0x21);
        add(area::kToneWordPairs.At(i) + 2, 1, 0x21);
        break;
    case 9:
        add(area::kCodeRecords.At(i) + 15, 1, 0x04);
        break;
    // Kind 12 also rewrites the whole transmit code record i - 1 and its name-present bit. ans is
    // stored as 0 or 0xFF, so byte 13 may change whole.
    case 12:
        add(area::kCodeRecords.At(i) + 15, 1, 0x04);
        add(area::kCodeRecords.At(i) + 13, 1, 0xFF);  // ans is 0 or FF
        add(area::kTxCodeRecords.At(i - 1), 9, 0xFF);
        add(area::kTxCodeRecords.At(i - 1) + 9, 1, 0x20);
        break;
    case 10:
        add(area::kTxCodeRecords.At(i) + 9, 1, 0x20);
        break;
    case 15:
        add(area::kIdentityGroups.At(i) + 13, 1, 0x04);
        break;
    // The call list digits may be rewritten whole, because an address that is not a decimal code
    // comes back as 0xFFFF. The name-present bit may change too.
    case 16:
        add(area::kCallListDigits.At(i), 4, 0xFF);
        add(area::kCallListRecords.At(i) + 9, 1, 0x20);
        break;
    default:
        break;
    }
    return m;
}

// The same seed gives the same image, so a failure repeats.
cmcEeprom RandomImage(unsigned seed)
{
    std::mt19937 random(seed);
    cmcEeprom image = Blank();
    for (int a = 0; a < kWorkingImageSize; ++a) {
        image.SetByte(a, static_cast<uint8_t>(random()));
    }
    return image;
}

}  // namespace

TEST(datChFields, EachFieldWritesExactlyItsBitsAndReadsBack)
{
    const cmcEeprom blank = Blank();
    for (const auto& row : Table()) {
        SCOPED_TRACE("kind " + std::to_string(row.kind) + " " + row.field);
        const bool nameRow = std::string_view(row.field) == "name";
        // Name rows compare against a blank-named base, so that FillName flips every name bit.
        // Other rows compare against the cleared record as written.
        const cmcEeprom base = nameRow ? Written(blank, row.kind, BlankName) : Written(blank, row.kind, [](datCh&) {});
        const cmcEeprom out = Written(blank, row.kind, row.set);
        cmcEeprom expected = base;
        // Flips each listed mask in the base; the whole image must then match byte for byte.
        for (const auto& [address, mask] : row.bits) {
            expected.SetByte(address, expected.GetByte(address) ^ mask);
        }
        for (int a = 0; a < kWorkingImageSize; ++a) {
            ASSERT_EQ(out.GetByte(a), expected.GetByte(a)) << "address " << a;
        }

        // The expected record is the base decoded and then changed by the same setter. Rebinding
        // it to in gives both sides the same image for the comparison.
        cmcEeprom baseImage = base;
        datCh want(&baseImage);
        want.Read(row.kind, c);
        row.set(want);
        cmcEeprom in = out;
        datCh got(&in);
        got.Read(row.kind, c);
        want.Bind(&in);
        EXPECT_TRUE(got == want) << "decode does not give the field back";
    }
}

TEST(datChRoundTrip, EveryKindAndIndexOnRandomImagesChangesOnlyNormalisedBits)
{
    // Three random images. For each one, every index from ListKindFirst to ListKindLast of every
    // list kind is read and then written back.
    for (unsigned seed : {1u, 2u, 3u}) {
        const cmcEeprom original = RandomImage(seed);
        for (int kind = 0; kind < kListKindCount; ++kind) {
            for (int i = ListKindFirst(kind); i <= ListKindLast(kind); ++i) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " kind " + std::to_string(kind) + " index " +
                             std::to_string(i));
                // Each record starts from a fresh copy, so earlier writes cannot hide changes.
                cmcEeprom image = original;
                datCh r(&image);
                r.Read(kind, i);
                // Kept before Write, because Write may normalise the record's own fields as well
                // as the image.
                const datCh decoded = r;
                // Kind 0 writes the record as its own kind.
                r.Write(0, i);

                const auto allowed = Normalised(kind, i);
                for (int a = 0; a < kWorkingImageSize; ++a) {
                    const uint8_t changed = original.GetByte(a) ^ image.GetByte(a);
                    const auto it = allowed.find(a);
                    const uint8_t mask = it == allowed.end() ? 0 : it->second;
                    // Any changed bit outside the normalised masks fails at its address.
                    ASSERT_EQ(changed & ~mask, 0) << "address " << a;
                }

                datCh again(&image);
                again.Read(kind, i);
                // The normalised bytes must decode to the same record as before, and encoding that
                // record again must change nothing.
                EXPECT_TRUE(again == decoded) << "the record decodes the same after its encode";
                const cmcEeprom once = image;
                again.Write(0, i);
                EXPECT_TRUE(image.Equals(once)) << "a second round trip changes nothing";
            }
        }
    }
}

TEST(datChRoundTrip, KindsWithoutRecordsReadClearedAndWriteNothing)
{
    const cmcEeprom original = RandomImage(7);
    // These kinds have no records. Read gives a record equal to a fresh one that carries only the
    // kind and index. Write with the same kind leaves the image as it was, despite the name edit.
    for (int kind : {0, 13, 21, 255}) {
        cmcEeprom image = original;
        datCh r(&image);
        r.Read(kind, 3);
        datCh cleared(&image);
        cleared.kind = static_cast<uint8_t>(kind);
        cleared.index = 3;
        EXPECT_TRUE(r == cleared) << kind;
        r.name.fill('X');
        r.Write(kind, 3);
        EXPECT_TRUE(image.Equals(original)) << kind;
    }
}

TEST(datChIndex, BadIndicesNeverTouchTheImage)
{
    struct Row {
        int kind, index;
    };
    // Channel 128 is the row after the last channel.
    const Row rows[] = {{1, 128}, {4, -1}, {2, 100000}, {9, -1}, {9, 9}, {12, -1},
                        {12, 11}, {5, 16}, {16, 32}, {20, 5}, {17, -5}, {7, 11}};
    const cmcEeprom original = RandomImage(11);
    // Each row's index is negative or past its kind's last record. Read leaves the fields cleared
    // (used true, rxFreq 0) but keeps kind and index. Store writes nothing, even after edits.
    for (const auto& row : rows) {
        cmcEeprom image = original;
        datCh r(&image);
        r.Read(row.kind, row.index);
        EXPECT_TRUE(r.used) << row.kind << "/" << row.index;
        EXPECT_EQ(r.rxFreq, 0u);
        EXPECT_EQ(r.index, row.index);
        EXPECT_EQ(r.kind, row.kind);
        r.name.fill('X');
        r.rxFreq = 1000;
        r.Store();
        EXPECT_TRUE(image.Equals(original)) << row.kind << "/" << row.index;
    }
}

// Code record 0 is the first row of the receive code sheets: a two-tone code
// 0 has no tones, periods or transmit record (which would be "transmit code
// record -1", the tail of the DTMF memories), so only its code record is
// read and written.
TEST(datChIndex, CodeRecordZeroIsItsCodeRecordAlone)
{
    for (int kind : {9, 12}) {
        cmcEeprom image = RandomImage(12);
        const cmcEeprom original = image;
        datCh r(&image);
        r.Read(kind, 0);
        datCh again(&image);
        again.Read(kind, 0);
        // Two reads of record 0 agree, so nothing outside the record feeds its decode.
        EXPECT_TRUE(r == again);
        r.name = {'G', 'R', 'O', 'U', 'P', ' ', ' ', ' '};
        r.bell = static_cast<uint8_t>((r.bell + 1) & 3);
        r.txFreq1st = 1234;
        r.rxFreq1st = {1, 2};
        r.period1st = 7;
        // Only bytes from code record 0 up to the start of code record 1 may change, although the
        // edits include the two-tone frequency, period and transmit fields. The name lands at byte
        // 4 of the record.
        r.Store();
        EXPECT_EQ(r.name[0], 'G') << kind;
        for (int a = 0; a < image.Size(); ++a) {
            if (image.GetByte(a) != original.GetByte(a)) {
                EXPECT_GE(a, area::kCodeRecords.At(0)) << kind;
                EXPECT_LT(a, area::kCodeRecords.At(1)) << kind;
            }
        }
        EXPECT_EQ(image.GetByte(area::kCodeRecords.At(0) + 4), 'G') << kind;
    }
}

TEST(datChIndex, WithoutAFullImageNothingIsReadOrWritten)
{
    // A datCh built without an image. Read and Store do nothing, and used keeps its cleared value,
    // true.
    datCh unbound;
    unbound.Read(1, 0);
    unbound.Store();
    EXPECT_TRUE(unbound.used);

    cmcEeprom small;
    // 100 bytes is far short of the alias records at 44600, so kind 20 reads id 0 and Store leaves
    // the filled bytes as they are.
    small.Resize(100);
    small.Fill(0x77);
    datCh r(&small);
    r.Read(20, 0);
    EXPECT_EQ(r.id, 0);
    r.id = 5;
    r.Store();
    EXPECT_EQ(small.GetByte(99), 0x77);
}

TEST(datChRecord, WriteKindZeroMeansOwnKindAndSetsOnlyTheIndex)
{
    cmcEeprom image = Blank();
    datCh r(&image);
    r.Read(14, 1);
    r.name.fill('B');
    // Kind 0 keeps kind 14 and moves the record to index 3. The name lands in record 3 (40718 + 8
    // * 3), while record 1, which it was read from, stays zero.
    r.Write(0, 3);
    EXPECT_EQ(r.kind, 14);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(image.GetByte(40718 + 24), 'B');
    EXPECT_EQ(image.GetByte(40718 + 8), 0);

    r.Write(20, 0);  // another kind: written there, the record stays kind 14
    EXPECT_EQ(r.kind, 14);
    EXPECT_EQ(image.GetByte(44600), 'B');

    // Clear resets the fields to their cleared values (kind 0, used true) without unbinding.
    r.Clear();
    EXPECT_EQ(r.image, &image) << "clearing keeps the binding";
    EXPECT_EQ(r.kind, 0);
    EXPECT_TRUE(r.used);
}

TEST(datChRecord, CommonByteIsReadButNeverWritten)
{
    cmcEeprom image = Blank();
    // Byte 40441 is decoded into commonByte by kinds 9 and 10 alike, reached here through the
    // record that Read returns. Store never writes it back.
    image.SetByte(40441, 0x5A);
    datCh r(&image);
    EXPECT_EQ(r.Read(9, 1).commonByte, 0x5A);
    EXPECT_EQ(r.Read(10, 1).commonByte, 0x5A);
    r.commonByte = 0;
    r.Store();
    EXPECT_EQ(image.GetByte(40441), 0x5A);
}

TEST(datChRecord, TwoToneCodeWritesItsTransmitCodeRecord)
{
    cmcEeprom image = Blank();
    datCh r(&image);
    // Kind 12 record 1 pairs with transmit code record 0 at 41184, whose byte 8 becomes 0x0F with
    // codeType false.
    r.Read(12, 1);
    r.codeType = false;
    r.Store();
    EXPECT_EQ(image.GetByte(41184 + 8), 0x0F);
    // Record 10 pairs with transmit record 9 at 41184 + 90. With codeType true its byte 8 becomes
    // 0x99, and the name is copied there along with its name-present bit.
    r.Read(12, 10);
    r.codeType = true;
    r.name = {'T', 'W', 'O', ' ', ' ', ' ', ' ', ' '};
    r.Store();
    EXPECT_EQ(image.GetByte(41184 + 90 + 8), 0x99);
    EXPECT_EQ(image.GetByte(41184 + 90), 'T');
    EXPECT_EQ(image.GetByte(41184 + 90 + 9), 0x20) << "name present";
    EXPECT_TRUE(r.codeType);
}

TEST(datChRecord, RealValuesAreClampedBeforeConversion)
{
    struct Row {
        double value;
        uint16_t word;
        uint8_t byte;
    };
    // Real values are clamped into each field's range, then the fraction is dropped. 123.9 becomes
    // 123, negatives and NaN become 0, and 1e12 and infinity become the field's maximum. 300 fits
    // the word but caps the byte at 0xFF.
    const Row rows[] = {
        {123.9, 123, 123},
        {-5.0, 0, 0},
        {1e12, 0xFFFF, 0xFF},
        {300.0, 300, 0xFF},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<double>::infinity(), 0xFFFF, 0xFF},
    };
    for (const auto& row : rows) {
        // Record 3 puts txFreq1st at 35660 + 4 * 3 and period2nd at 40689 + 2 * 3, the strides the
        // table's record 2 rows show.
        cmcEeprom image = Blank();
        datCh r(&image);
        r.Read(12, 3);
        r.txFreq1st = row.value;
        r.period2nd = row.value;
        r.Store();
        EXPECT_EQ(image.GetWord(35660 + 12), row.word) << row.value;
        EXPECT_EQ(image.GetByte(40689 + 6), row.byte) << row.value;
    }
}

TEST(datChRecord, CallListAddressKeepsItsDecimalCoding)
{
    struct Row {
        uint8_t high, low;
        int address;
        std::vector<uint8_t> written;
    };
    // Each nibble is one decimal digit, so 0x12 0x34 reads as 1234. A nibble above 9 (0x3A), or
    // all ones, reads as 65535, which is written back as 0xFFFF. In every row the two bytes after
    // the address are written as 0xFF.
    const Row rows[] = {
        {0x12, 0x34, 1234, {0x12, 0x34, 0xFF, 0xFF}},
        {0xFF, 0xFF, 65535, {0xFF, 0xFF, 0xFF, 0xFF}},  // not 55 35
        {0x12, 0x3A, 65535, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0x00, 0x07, 7, {0x00, 0x07, 0xFF, 0xFF}},
    };
    for (const auto& row : rows) {
        cmcEeprom image = Blank();
        image.SetByte(35792 + 8, row.high);
        image.SetByte(35792 + 9, row.low);
        datCh r(&image);
        r.Read(16, 2);
        EXPECT_EQ(r.address, row.address);
        r.Store();
        std::vector<uint8_t> got;
        for (int k = 0; k < 4; ++k) {
            got.push_back(image.GetByte(35792 + 8 + k));
        }
        EXPECT_EQ(got, row.written) << row.address;
    }
    cmcEeprom image = Blank();
    datCh r(&image);
    r.Read(16, 0);
    // Five digits do not fit four nibbles; Store keeps the low four, 2345, and sets the record to
    // match.
    r.address = 12345;
    r.Store();
    EXPECT_EQ(r.address, 2345) << "other values keep four digits";
}
