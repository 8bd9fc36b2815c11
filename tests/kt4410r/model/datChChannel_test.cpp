/*
 * Pins the byte layout of the channel records (kinds 1 to 4) for channel 5, whose bytes sit in a
 * record at kRec and an extension at kExt of a cmcEeprom image. Each test binds a datCh to an
 * image, Reads a kind and channel, changes fields and calls Store or Write, then checks the image
 * bytes or the decoded fields. The field table drives one test that flips exactly each field's
 * mask and decodes it back. The other tests cover the land mobile constants, frequency limits,
 * unused records, the name-present bit, scan list bits, attribute bytes, QROS signalling bits and
 * the ToneWord coding.
 */
#include "model/ImageLayout.h"
#include "model/datCh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every test works on this one channel. Its record starts at 32640 + 22 * 5 = 32750 and its
// extension at 38876 + 12 * 5 = 38936.
constexpr int kCh = 5;
constexpr int kRec = 32640 + 22 * kCh;
constexpr int kExt = 38876 + 12 * kCh;

// Offsets below 100 are in the channel record, 100 and up in the extension.
constexpr int E(int n)
{
    // Folding both areas into one int lets a table row name either one: E(3) is 103, which Address
    // turns into kExt + 3.
    return 100 + n;
}
int Address(int offset)
{
    return offset < 100 ? kRec + offset : kExt + offset - 100;
}

// Bit k set means the row applies to channel kind k, and the test checks it with 1u << kind. kLmr
// is kinds 1 and 4, kPmr is kinds 2 and 3, kQros is kind 3 alone, and kAll is the four together
// (0x1E).
enum Layouts : unsigned { kLmr = 1u << 1 | 1u << 4, kPmr = 1u << 2 | 1u << 3, kQros = 1u << 3, kAll = kLmr | kPmr };

// One table row: the field's name for traces, the kinds it is checked for, a setter that fills it,
// and the bits it must flip.
struct FieldBits {
    std::string field;
    unsigned kinds;
    std::function<void(datCh&)> set;
    std::vector<std::pair<int, uint8_t>> bits;  // (offset, mask) that the value occupies
};

// Every channel field with a value that fills it, and the image bits it lands
// in; scattered fields one bit at a time so that their order is pinned.
const std::vector<FieldBits>& Table()
{
    // Built once, on the first call. For the land mobile kinds, twoTone takes the E(8) bits that
    // stnCode uses for the PMR kinds. rxCodes there spreads codes 1 and 10 over E(10) bit 7 and
    // E(11) bit 6, while the PMR kinds keep rxCodes as a plain E(10) byte. Signalling bits 7 and 6
    // land crossed over in E(4), and bits 0 to 2 are checked only for kind 3.
    static const std::vector<FieldBits> table = {
        {"inhibit", kAll, [](datCh& r) { r.inhibit = true; }, {{0, 0x80}}},
        {"txInhibit", kAll, [](datCh& r) { r.txInhibit = true; }, {{4, 0x80}}},
        {"freqClass", kAll, [](datCh& r) { r.freqClass = 3; }, {{20, 0x03}}},
        {"freeFreq", kAll, [](datCh& r) { r.freeFreq = true; }, {{20, 0x10}}},
        {"narrow", kAll, [](datCh& r) { r.narrow = true; }, {{20, 0x40}}},
        {"scanListNo", kAll, [](datCh& r) { r.scanListNo = 0xA5; }, {{21, 0xA5}}},
        {"powerSave", kAll, [](datCh& r) { r.powerSave = true; }, {{E(0), 0x80}}},
        {"scanListSel", kAll, [](datCh& r) { r.scanListSel = true; }, {{E(0), 0x20}}},
        {"tot", kAll, [](datCh& r) { r.tot = true; }, {{E(0), 0x10}}},
        {"lockout", kAll, [](datCh& r) { r.lockout = 3; }, {{E(0), 0x0C}}},
        {"rfPower", kAll, [](datCh& r) { r.rfPower = 3; }, {{E(0), 0x03}}},
        {"moni bit 3", kAll, [](datCh& r) { r.moni = 8; }, {{E(2), 0x20}}},
        {"moni bit 2", kAll, [](datCh& r) { r.moni = 4; }, {{E(2), 0x10}}},
        {"moni bit 1", kAll, [](datCh& r) { r.moni = 2; }, {{E(1), 0x08}}},
        {"moni bit 0", kAll, [](datCh& r) { r.moni = 1; }, {{E(0), 0x40}}},
        {"log", kAll, [](datCh& r) { r.log = 0xF; }, {{E(1), 0xF0}}},
        {"sqlTight", kAll, [](datCh& r) { r.sqlTight = true; }, {{E(1), 0x04}}},
        {"scanInc", kAll, [](datCh& r) { r.scanInc = true; }, {{E(1), 0x02}}},
        {"chMute", kAll, [](datCh& r) { r.chMute = true; }, {{E(1), 0x01}}},
        {"autoReset high", kPmr, [](datCh& r) { r.autoReset = 2; }, {{E(2), 0x01}}},
        {"autoReset low", kAll, [](datCh& r) { r.autoReset = 1; }, {{E(2), 0x02}}},
        {"sel", kAll, [](datCh& r) { r.sel = 3; }, {{E(2), 0xC0}}},
        {"call", kAll, [](datCh& r) { r.call = true; }, {{E(2), 0x08}}},
        {"ptt", kAll, [](datCh& r) { r.ptt = true; }, {{E(2), 0x04}}},
        {"signalling bit 7", kAll, [](datCh& r) { r.signalling = 0x80; }, {{E(4), 0x40}}},
        {"signalling bit 6", kAll, [](datCh& r) { r.signalling = 0x40; }, {{E(4), 0x80}}},
        {"signalling bit 5", kAll, [](datCh& r) { r.signalling = 0x20; }, {{E(3), 0x80}}},
        {"signalling bit 4", kAll, [](datCh& r) { r.signalling = 0x10; }, {{E(4), 0x20}}},
        {"signalling bit 2", kQros, [](datCh& r) { r.signalling = 0x04; }, {{E(3), 0x04}}},
        {"signalling bit 1", kQros, [](datCh& r) { r.signalling = 0x02; }, {{E(3), 0x02}}},
        {"signalling bit 0", kQros, [](datCh& r) { r.signalling = 0x01; }, {{E(3), 0x08}}},
        {"compander", kAll, [](datCh& r) { r.compander = true; }, {{E(3), 0x10}}},
        {"scramble", kAll, [](datCh& r) { r.scramble = 3; }, {{E(3), 0x60}}},
        {"autoChScan", kAll, [](datCh& r) { r.autoChScan = true; }, {{E(3), 0x01}}},
        {"sigDecode", kAll, [](datCh& r) { r.sigDecode = true; }, {{E(4), 0x10}}},
        {"mdcSystem", kAll, [](datCh& r) { r.mdcSystem = 0xF; }, {{E(4), 0x0F}}},
        {"scramCode", kAll, [](datCh& r) { r.scramCode = 0x5A; }, {{E(5), 0x5A}}},
        {"form", kPmr, [](datCh& r) { r.form = 0xF; }, {{E(6), 0x0F}}},
        {"pos", kPmr, [](datCh& r) { r.pos = 3; }, {{E(6), 0xC0}}},
        {"rptCode", kPmr, [](datCh& r) { r.rptCode = 0x7F; }, {{E(7), 0x7F}}},
        {"rptL", kPmr, [](datCh& r) { r.rptL = true; }, {{E(7), 0x80}}},
        {"stnCode", kPmr, [](datCh& r) { r.stnCode = 0x7F; }, {{E(8), 0x7F}}},
        {"stnL", kPmr, [](datCh& r) { r.stnL = true; }, {{E(8), 0x80}}},
        {"idCode", kPmr, [](datCh& r) { r.idCode = 0x7F; }, {{E(9), 0x7F}}},
        {"idL", kPmr, [](datCh& r) { r.idL = true; }, {{E(9), 0x80}}},
        {"rxCodes (PMR)", kPmr, [](datCh& r) { r.rxCodes = 0xC3; }, {{E(10), 0xC3}}},
        {"twoTone", kLmr, [](datCh& r) { r.twoTone = 0x7F; }, {{E(8), 0x7F}}},
        {"rxCodes code 1", kLmr, [](datCh& r) { r.rxCodes = 0x200; }, {{E(10), 0x80}}},
        {"rxCodes code 10", kLmr, [](datCh& r) { r.rxCodes = 0x001; }, {{E(11), 0x40}}},
    };
    return table;
}

class ChannelBits : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.Resize(kWorkingImageSize);
        // No mark points at any channel; the E mark is switched on.
        image.SetByte(325, 200);
        image.SetByte(326, 200);
        image.SetByte(40436, 200);
        image.SetByte(40446, 0x20);
    }
    // The image after writing the cleared record of a kind, changed by set.
    cmcEeprom Written(int kind, const std::function<void(datCh&)>& set)
    {
        cmcEeprom out = image;
        datCh r(&out);
        // An unused record stores zero frequency words whatever rxFreq and txFreq hold, so the
        // frequency bytes are the same for every row of a kind.
        r.used = false;
        set(r);
        // Writes as the given kind to channel kCh, whatever kind the record was constructed with.
        r.Write(kind, kCh);
        return out;
    }
    cmcEeprom image;
};

}  // namespace

TEST_F(ChannelBits, EachFieldWritesExactlyItsBitsAndReadsBack)
{
    // Kinds 1 to 4 are the channel kinds, and each one gets its own base record.
    for (int kind = 1; kind <= 4; ++kind) {
        const cmcEeprom base = Written(kind, [](datCh&) {});
        for (const auto& row : Table()) {
            if ((row.kinds & (1u << kind)) == 0) {
                continue;
            }
            SCOPED_TRACE(row.field + " kind " + std::to_string(kind));
            const cmcEeprom out = Written(kind, row.set);
            cmcEeprom expected = base;
            for (const auto& [offset, mask] : row.bits) {
                // Each setter fills its whole mask, so every masked bit differs from the cleared
                // record's. XOR with the base then gives the expected byte whether that bit was 0
                // or 1 there.
                expected.SetByte(Address(offset), base.GetByte(Address(offset)) ^ mask);
            }
            // Scanning the whole image catches a field that also lands outside its mask, and any
            // write anywhere else.
            for (int a = 0; a < kWorkingImageSize; ++a) {
                ASSERT_EQ(out.GetByte(a), expected.GetByte(a)) << "address " << a;
            }

            // Decoding the written image must match the base record decoded and then changed by
            // the same setter. The copies leave out and base untouched.
            cmcEeprom in = out;
            datCh want(&in);
            want.Read(kind, kCh);
            // Copying want only supplies a second record to reuse; Bind and Read replace its
            // binding and its fields.
            datCh baseRecord = want;
            cmcEeprom baseImage = base;
            baseRecord.Bind(&baseImage);
            baseRecord.Read(kind, kCh);
            row.set(baseRecord);
            // Both records are bound to the same image before the comparison, so the binding is
            // the same on each side.
            baseRecord.Bind(&in);
            EXPECT_TRUE(want == baseRecord) << "decode does not give the field back";
        }
    }
}

TEST_F(ChannelBits, LandMobileLayoutWritesItsConstantsAndLosesPmrFields)
{
    // Ext bytes 6, 7 and 9 are filled with ones, so any bit that kind 1 reads from them or keeps
    // would show.
    image.SetByte(kExt + 6, 0xFF);
    image.SetByte(kExt + 7, 0xFF);
    image.SetByte(kExt + 9, 0xFF);
    datCh r(&image);
    // Kind 1 decodes fixed values for form, stnCode, stnL and rptCode instead of these bytes'
    // contents.
    r.Read(1, kCh);
    EXPECT_EQ(r.form, 0);
    EXPECT_EQ(r.stnCode, 1);
    EXPECT_TRUE(r.stnL);
    EXPECT_EQ(r.rptCode, 0);
    // These edits are not written. Store for kind 1 zeroes ext 7 and 9 even with rptCode 5 and idL
    // set.
    r.rptCode = 5;
    r.idL = true;
    r.Store();
    EXPECT_EQ(image.GetByte(kExt + 7), 0);
    EXPECT_EQ(image.GetByte(kExt + 9), 0);
    EXPECT_EQ(image.GetByte(kExt + 6), 0x30) << "bits 5-4 of ext 6 are kept";
}

TEST_F(ChannelBits, FrequenciesMaskTheTopBitAndAreLimited)
{
    // stored is the 32-bit value as two words, high word first at kRec. value and inhibit are what
    // kind 2 decodes from it.
    struct Row {
        uint32_t stored;
        uint32_t value;
        bool inhibit;
    };
    // Bit 31 is the receive inhibit and the other 31 bits are the frequency, capped at 799999950
    // (0x2FAF07CE). 0xFFFFFFFF gives the inhibit and a capped 0x7FFFFFFF. 0x2FAF07CF is one over
    // the cap and comes back as the cap. 0x88B3C880 is the inhibit plus 0x08B3C880, which is
    // 146000000.
    const Row rows[] = {
        {0xFFFFFFFF, 799999950, true},
        {0x2FAF07CE, 799999950, false},
        {0x2FAF07CF, 799999950, false},
        {0x88B3C880, 146000000, true},
        {0x00000001, 1, false},
    };
    for (const auto& row : rows) {
        image.SetWord(kRec, static_cast<uint16_t>(row.stored >> 16));
        image.SetWord(kRec + 2, static_cast<uint16_t>(row.stored));
        datCh r(&image);
        r.Read(2, kCh);
        EXPECT_EQ(r.rxFreq, row.value) << std::hex << row.stored;
        EXPECT_EQ(r.inhibit, row.inhibit) << std::hex << row.stored;
        // Every stored value here is nonzero, and every read comes back as used.
        EXPECT_TRUE(r.used);
    }
    // Reads the last row again (value 1, no inhibit), so the top bit of the first word is clear
    // after Store.
    datCh r(&image);
    r.Read(2, kCh);
    r.rxFreq = 900000000;
    r.txFreq = 0xFFFFFFFF;
    // Store caps both frequencies in the record as well as in the image, so the record reads
    // 799999950 afterwards.
    r.Store();
    EXPECT_EQ(r.rxFreq, 799999950u);
    EXPECT_EQ(r.txFreq, 799999950u);
    EXPECT_EQ(image.GetWord(kRec), 0x2FAF);
    EXPECT_EQ(image.GetWord(kRec + 2), 0x07CE);
}

TEST_F(ChannelBits, UnusedRecordStoresZeroFrequenciesButKeepsInhibits)
{
    // An unused record keeps the inhibit bits at the top of the receive word (kRec) and the
    // transmit word (kRec + 4) but writes every frequency bit as zero. Store leaves used false and
    // inhibit true in the record.
    datCh r(&image);
    r.Read(1, kCh);
    r.rxFreq = 146000000;
    r.txFreq = 146600000;
    r.inhibit = true;
    r.txInhibit = true;
    r.used = false;
    r.Store();
    EXPECT_EQ(image.GetWord(kRec), 0x8000);
    EXPECT_EQ(image.GetWord(kRec + 2), 0);
    EXPECT_EQ(image.GetWord(kRec + 4), 0x8000);
    EXPECT_EQ(image.GetWord(kRec + 6), 0);
    EXPECT_FALSE(r.used);
    EXPECT_TRUE(r.inhibit);
}

TEST_F(ChannelBits, NamePresentBitFollowsTheName)
{
    // Bit 0x20 of byte 20 marks a name. A name of blanks clears it and one letter sets it, with
    // name[7] landing at kRec + 19.
    datCh r(&image);
    r.Read(2, kCh);
    r.name.fill(' ');
    r.Store();
    EXPECT_EQ(image.GetByte(kRec + 20) & 0x20, 0);
    r.name[7] = 'A';
    r.Store();
    EXPECT_EQ(image.GetByte(kRec + 20) & 0x20, 0x20);
    EXPECT_EQ(image.GetByte(kRec + 19), 'A');
}

// Only the blank character is a blank: a name of zero bytes holds something
// (the radio shows them), so the name-present bit is set for it.
TEST_F(ChannelBits, OnlyBlanksMakeANameAbsent)
{
    datCh r(&image);
    const struct {
        uint8_t fill;
        int present;
    } cases[] = {{' ', 0}, {0x00, 0x20}, {0xFF, 0x20}};
    // The rule is the same for all four channel kinds. Each case reads again first, so the earlier
    // Store does not carry over.
    for (const int kind : {1, 2, 3, 4}) {
        for (const auto& c : cases) {
            r.Read(kind, kCh);
            r.name.fill(c.fill);
            r.Store();
            EXPECT_EQ(image.GetByte(kRec + 20) & 0x20, c.present) << "kind " << kind << " fill " << int(c.fill);
        }
        // One non-blank byte among the blanks is enough to make the name present.
        r.Read(kind, kCh);
        r.name.fill(' ');
        r.name[3] = 0x00;
        r.Store();
        EXPECT_EQ(image.GetByte(kRec + 20) & 0x20, 0x20) << "kind " << kind << ": one zero byte among blanks";
    }
}

TEST_F(ChannelBits, ScanListMembershipIsOneBitPerListFromTheTop)
{
    // List j is 16 bytes at 35488 + 16 * j. Channel n sits at byte n / 8, bit 7 - n % 8, so
    // channel 9 is byte 1, bit 6 (0x40).
    datCh r(&image);
    r.Read(1, 9);
    r.scanLists = 1u << 10 | 1u;  // lists 0 and 10
    r.Store();
    EXPECT_EQ(image.GetByte(35488 + 1), 0x40) << "channel 9: byte 1, bit 6 of list 0";
    EXPECT_EQ(image.GetByte(35488 + 16 * 10 + 1), 0x40);
    for (int j = 1; j < 10; ++j) {
        EXPECT_EQ(image.GetByte(35488 + 16 * j + 1), 0) << j;
    }
    // Bit j of scanLists is list j, so after Store the record still holds lists 0 and 10 as 0x401.
    EXPECT_EQ(r.scanLists, 0x401);
}

TEST_F(ChannelBits, AttributesPointCommonBytesAtTheChannel)
{
    // Banks of four put channels 0 to 3 in bank 0 and channels 4 to 7 in bank 1, so channel 5
    // picks up bank 1's corvalink flag on Read.
    SetBankSize(image, 0, 4);
    SetBankSize(image, 1, 4);
    SetBankCorvalink(image, 1, 1);
    datCh r(&image);
    r.Read(1, kCh);
    EXPECT_EQ(r.attributes, datCh::kAttrCorvalink) << "channel 5 is in bank 1";

    // A set attribute bit writes the channel number into its common byte: 325 for priority A,
    // 40436 for the E mark. Leaving out kAttrCorvalink clears bank 1's flag.
    r.attributes = datCh::kAttrPrioA | datCh::kAttrEMark;
    r.Store();
    EXPECT_EQ(image.GetByte(325), kCh);
    EXPECT_EQ(image.GetByte(326), 200) << "a clear bit leaves its byte alone";
    EXPECT_EQ(image.GetByte(40436), kCh);
    EXPECT_EQ(GetBankCorvalink(image, 1), 0);
    EXPECT_EQ(r.attributes, datCh::kAttrPrioA | datCh::kAttrEMark);

    // Store derives the attributes back from the image. The byte at 325 still holds channel 5, so
    // priority A stays in force even though the bit was dropped. kAttrEMarkOff clears bit 0x20 of
    // 40446.
    r.attributes = datCh::kAttrEMarkOff;
    r.Store();
    EXPECT_EQ(image.GetByte(325), kCh) << "clearing bit 0 does not move priority channel A";
    EXPECT_EQ(image.GetByte(40446) & 0x20, 0);
    EXPECT_EQ(r.attributes, datCh::kAttrPrioA | datCh::kAttrEMarkOff) << "E is not in force any more";
}

TEST_F(ChannelBits, QrosSignallingBitZeroSurvivesAnEdit)
{
    // Per the table, ext 3 holds signalling bit 0 at 0x08, bit 1 at 0x02 and bit 2 at 0x04, so
    // 0x0E sets all three.
    image.SetByte(kExt + 3, 0x0E);  // signalling bits 0, 1 and 2
    datCh r(&image);
    r.Read(3, kCh);
    EXPECT_EQ(r.signalling & 0x07, 0x07);
    // For kind 3, storing an unrelated field must write the three bits back unchanged.
    r.narrow = true;
    r.Store();
    EXPECT_EQ(image.GetByte(kExt + 3) & 0x0E, 0x0E);
    EXPECT_EQ(r.signalling & 0x07, 0x07);

    r.signalling = 0;
    r.Store();
    EXPECT_EQ(image.GetByte(kExt + 3) & 0x0E, 0) << "kind 3 writes the three bits";

    image.SetByte(kExt + 3, 0x0E);
    // Kind 2 decodes the same bits, but its Store leaves them in the image even after signalling
    // is cleared.
    datCh pmr(&image);
    pmr.Read(2, kCh);
    EXPECT_EQ(pmr.signalling & 0x07, 0x07) << "every channel kind decodes them";
    pmr.signalling = 0;
    pmr.Store();
    EXPECT_EQ(image.GetByte(kExt + 3) & 0x0E, 0x0E) << "other kinds leave them alone";
}

TEST(ToneWord, DecodeAndEncode)
{
    struct Row {
        uint8_t b0, b1;
        ToneWord tone;
        uint8_t writtenB0;  // when encoded over b0 = 0xFF
    };
    // A b0 of 0x80 decodes as all false and zero. A b0 of 0x21 decodes like 0x00, so b1 alone
    // gives index 5.
    const Row rows[] = {
        {0x00, 0x0C, {true, false, false, 12, 0}, 0x1E},
        {0x80, 0x00, {false, false, false, 0, 0}, 0x9E},
        {0x41, 0x23, {true, true, false, 0, 0x123}, 0x5F},
        {0x60, 0x17, {true, true, true, 0, 0x017}, 0x7E},
        {0x21, 0x05, {true, false, false, 5, 0}, 0x1E},  // bits 0 and 5 mean nothing for an analogue tone
        {0xDE, 0x00, {false, true, false, 0, 0}, 0xDE},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(ToneWord::Decode(row.b0, row.b1) == row.tone) << std::hex << int(row.b0);
        // The expected tone is encoded over b0 = 0xFF and b1 = 0xAA. writtenB0 shows which bits of
        // b0 Encode keeps from 0xFF, and b1 is rewritten whole as the row's b1.
        uint8_t b0 = 0xFF;
        uint8_t b1 = 0xAA;
        row.tone.Encode(b0, b1);
        EXPECT_EQ(b0, row.writtenB0) << std::hex << int(row.b0);
        EXPECT_EQ(b1, row.b1);
    }
}
