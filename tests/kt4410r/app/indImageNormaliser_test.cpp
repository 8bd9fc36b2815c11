#include "app/indImageNormaliser.h"

#include "app/indRadioLayout.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "testsupport/FatalThrows.h"
#include "tools/InitialImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using L = indRadioLayout;

std::string BytesAt(const cmcEeprom& image, int address, int n)
{
    return std::string(reinterpret_cast<const char*>(image.Data()) + address, static_cast<size_t>(n));
}

// The first address where the two images differ; -1 when they are equal.
int FirstDifference(const cmcEeprom& a, const cmcEeprom& b)
{
    for (int i = 0; i < a.Size() && i < b.Size(); ++i) {
        if (a.GetByte(i) != b.GetByte(i)) {
            return i;
        }
    }
    return a.Size() == b.Size() ? -1 : std::min(a.Size(), b.Size());
}

// The template as the program holds it: the initial file's radio area, unpacked.
cmcEeprom TemplateOf(int modelType)
{
    const cmcEeprom built = InitialImage::Build(modelType);
    cmcEeprom templ;
    templ.Resize(L::kImageSize);
    templ.WriteBlock(0, built.Data(), L::kRadioSize);
    L::UnpackRadioLayout(templ);
    return templ;
}

PackResult Normalise(cmcEeprom& image, const cmcEeprom& templ, int modelType, int mode, int level = 0)
{
    return indImageNormaliser(image, templ, modelType, level).NormaliseImage(mode);
}

// Mode 0 repairs without packing; modes 1 and 2 pack.
PackResult Normalised(int mode)
{
    return mode == 0 ? PackResult::NotPacked : PackResult::Packed;
}

void UseChannel(cmcEeprom& image, int modelType, int channel, uint32_t rx, bool inhibit = false)
{
    datCh ch(&image);
    ch.Read(ChannelKindOf(modelType), channel);
    ch.used = true;
    ch.rxFreq = rx;
    ch.txFreq = rx;
    ch.inhibit = inhibit;
    ch.Store();
}

class Normaliser : public testing::TestWithParam<int> {
protected:
    Normaliser() : type(GetParam()), templ(TemplateOf(type)), image(templ) {}
    testsupport::FatalThrows fatal;
    int type;
    cmcEeprom templ;
    cmcEeprom image;
};

}  // namespace

TEST_P(Normaliser, TemplateIsItsOwnNormalFormAndNormalisingTwiceChangesNothing)
{
    // The unpack leaves the system block's working copy empty; the pack fills it.
    cmcEeprom packedTemplate = templ;
    ASSERT_EQ(L::PackRadioLayoutPlain(packedTemplate, type), PackResult::Packed);
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(FirstDifference(image, packedTemplate), -1);

    // An edited image: a few channels in use, names, a larger bank, keys.
    SetBankSize(image, 0, 20);
    SetBankSize(image, 1, 30);
    UseChannel(image, type, 0, 150000000);
    UseChannel(image, type, 7, 151000000, true);
    UseChannel(image, type, 25, 152500000);
    image.WriteBlock(40718, reinterpret_cast<const uint8_t*>("BANK  A "), 8);
    image.SetByte(35458, 'I');
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    const cmcEeprom once = image;
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(FirstDifference(image, once), -1);
}

TEST_P(Normaliser, RadioHeaderComesFromTheTemplateAndPassesTheImageChecks)
{
    for (int a : {0, 1, 2, 3, 8, 9, 10, 256, 260, 264, 266, 267, 320}) {
        image.SetByte(a, static_cast<uint8_t>(~templ.GetByte(a)));
    }
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, 0, 11), BytesAt(templ, 0, 11));
    EXPECT_EQ(BytesAt(image, 256, 12), BytesAt(templ, 256, 12));
    EXPECT_EQ(BytesAt(image, image.GetWord(274) - 8, 8), "TYVO Inc");
}

// Mending: record 0 of the shared code records is no code of either kind.
// Encoding it as a two-tone code wrote "transmit code record -1", the last
// bytes of DTMF memory 7.
TEST_P(Normaliser, CodeRecordZeroAndTheLastDtmfMemoryAreLeftAlone)
{
    const int dtmf7 = 41016 + 7 * 21;
    datCh dtmf(&image);
    dtmf.Read(LK_Dtmf, 7);
    dtmf.name = {'H', 'O', 'M', 'E', ' ', ' ', ' ', ' '};
    dtmf.dtmfLength = 24;
    for (int d = 0; d < 24; ++d) dtmf.dtmfDigits[static_cast<size_t>(d)] = static_cast<uint8_t>(d % 10);
    dtmf.Store();
    for (int i = 0; i < 18; ++i) image.SetByte(41504 + i, static_cast<uint8_t>(0xA0 + i));
    const std::string dtmfBefore = BytesAt(image, dtmf7, 21);
    const std::string record0 = BytesAt(image, 41504, 18);

    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, dtmf7, 21), dtmfBefore);
    EXPECT_EQ(BytesAt(image, 41504, 18), record0);
}

// Mending: after a read the image is unpacked once, its scan lists repaired,
// then normalised; a second unpack here would undo the repair.
TEST_P(Normaliser, ModeZeroKeepsTheRepairedScanListsAndDoesNotPack)
{
    ASSERT_EQ(L::PackRadioLayoutPlain(image, type), PackResult::Packed);
    const int list3 = 40818 + 3 * 18;
    image.SetByte(list3 + 10, 0x32);  // the repair of a type-2 list, marker not yet set
    image.SetByte(list3 + 11, 0x80);
    image.SetByte(list3 + 12, 0x10);
    image.SetByte(list3 + 13, 0x12);
    const std::string radio = BytesAt(image, 0, 256) + BytesAt(image, 376, L::kRadioSize - 376);

    ASSERT_EQ(Normalise(image, templ, type, 0), PackResult::NotPacked);
    EXPECT_EQ(BytesAt(image, list3 + 10, 4), "\xB2\x80\x10\x12");  // marker from the template
    EXPECT_EQ(BytesAt(image, 0, 256) + BytesAt(image, 376, L::kRadioSize - 376), radio);
}

TEST_P(Normaliser, ChannelsNotInUseBecomeTheTemplatesRecord)
{
    const int rec = 32640 + 22 * 5;
    const int ext = 38876 + 12 * 5;
    std::vector<uint8_t> junk(22, 0x00);
    junk[12] = 'X';
    junk[20] = 0xFF;
    image.WriteBlock(rec, junk.data(), 22);
    image.WriteBlock(ext, junk.data(), 12);
    UseChannel(image, type, 6, 446006250);
    image.SetByte(32640 + 22 * 6 + 20, static_cast<uint8_t>(image.GetByte(32640 + 22 * 6 + 20) | 0x80));

    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, rec, 22), BytesAt(templ, rec, 22));
    EXPECT_EQ(BytesAt(image, ext, 12), BytesAt(templ, ext, 12));
    datCh ch(&image);
    ch.Read(ChannelKindOf(type), 6);
    EXPECT_TRUE(ch.used);
    EXPECT_EQ(ch.rxFreq, 446006250u);
    EXPECT_EQ(image.GetByte(32640 + 22 * 6 + 20) & 0x80, templ.GetByte(32640 + 22 * 6 + 20) & 0x80);
}

TEST_P(Normaliser, StartChannelsPreferTheFirstChannelThatIsNotInhibited)
{
    SetBankSize(image, 0, 3);
    SetBankSize(image, 1, 4);
    SetBankSize(image, 2, 2);
    UseChannel(image, type, 1, 150000000, true);
    UseChannel(image, type, 2, 150100000);
    UseChannel(image, type, 4, 150200000, true);
    UseChannel(image, type, 5, 150300000, true);
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(image.GetByte(321), 2);
    EXPECT_EQ(BytesAt(image, 330, 8), std::string("\x02\x01\0\0\0\0\0\0", 8));

    // With byte 328 bit 2 an inhibited channel may start the radio too.
    image.SetByte(328, static_cast<uint8_t>(image.GetByte(328) | 0x04));
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(image.GetByte(321), 1);
    EXPECT_EQ(image.GetByte(330), 2);
}

// Channels past the banks are not in the radio's channel list: however they
// look, the radio must not start on one of them.
TEST_P(Normaliser, TheStartChannelIsAlwaysInsideABank)
{
    struct Case {
        std::vector<int> banks;
        int expected;  // byte 321; -1: the template's
    };
    const Case cases[] = {
        {{3}, 2},             // 2 inside bank 0, 5 and 9 beyond every bank
        {{2, 0, 4}, 2},       // an empty bank in between
        {{2}, -1},            // nothing in use inside the banks
        {{5, 124}, -1},       // bank 1 does not fit: only channels 0-4 count
        {{100, 28}, 2},
    };
    for (const Case& c : cases) {
        image = templ;
        for (int b = 0; b < 8; ++b) SetBankSize(image, b, b < int(c.banks.size()) ? c.banks[size_t(b)] : 0);
        UseChannel(image, type, 5, 150000000);
        UseChannel(image, type, 9, 150100000);
        UseChannel(image, type, 125, 150200000);
        if (c.expected == 2) {
            UseChannel(image, type, 2, 150300000);
        }
        ASSERT_EQ(Normalise(image, templ, type, 0), PackResult::NotPacked);
        const int expected = c.expected < 0 ? templ.GetByte(321) : c.expected;
        EXPECT_EQ(image.GetByte(321), expected) << "banks " << c.banks.size() << " first " << c.banks[0];
    }
}

TEST_P(Normaliser, DataLevelIsOneAfterThePackWhichKeepsTheOldLevel)
{
    image.SetByte(41702, 3);
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    EXPECT_EQ(image.GetByte(41702), 1);
    const int dir = image.GetWord(294);
    for (int i = 0; i < image.GetWord(292); ++i) {
        if (image.GetWord(dir + 10 * i) == 18) {
            EXPECT_EQ(image.GetByte(image.GetWord(dir + 10 * i + 6)), 3);
        }
    }
}

TEST_P(Normaliser, ModeTwoPacksTheSystemBlockModeOneZeroesIt)
{
    cmcEeprom second = image;
    ASSERT_EQ(Normalise(image, templ, type, 1), PackResult::Packed);
    ASSERT_EQ(Normalise(second, templ, type, 2), PackResult::Packed);
    EXPECT_EQ(BytesAt(image, 376, 64), std::string(64, '\0'));
    EXPECT_EQ(BytesAt(second, 376, 64), BytesAt(second, 32128, 64));
    EXPECT_EQ(second.GetByte(376 + 21), 0x31);
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, Normaliser, testing::Values(0, 1, 2, 3));

// ------------------------------------------------ derived bytes, one model

class NormaliserLmr : public testing::Test {
protected:
    NormaliserLmr() : templ(TemplateOf(0)), image(templ) {}
    void Run() { ASSERT_EQ(Normalise(image, templ, 0, 1), PackResult::Packed); }
    testsupport::FatalThrows fatal;
    cmcEeprom templ;
    cmcEeprom image;
};

TEST_F(NormaliserLmr, BankSizesStopAtTheChannelArea)
{
    const struct {
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {{100, 28, 5}, {100, 28, 0}},
        {{129, 1}, {0, 0}},
        {{128, 0, 1, 0, 0, 0, 0, 3}, {128, 0, 0, 0, 0, 0, 0, 0}},
        {{16, 16, 16, 16, 16, 16, 16, 16}, {16, 16, 16, 16, 16, 16, 16, 16}},
    };
    for (const auto& c : cases) {
        image = templ;
        for (int b = 0; b < 8; ++b) SetBankSize(image, b, b < int(c.in.size()) ? c.in[size_t(b)] : 0);
        Run();
        for (int b = 0; b < 8; ++b) {
            EXPECT_EQ(BankSize(image, b), b < int(c.out.size()) ? c.out[size_t(b)] : 0) << "bank " << b;
        }
    }
}

TEST_F(NormaliserLmr, KeyFunctionsSetTheirFlags)
{
    const struct {
        const char* keys;   // 8 key bytes then the option key
        int variant;        // byte 40491 bits 1-0
        uint8_t old40450;
        bool blank;
        bool i;
        uint8_t new40450;
    } cases[] = {
        {"ABCDEFGHE", 0, 0xE0, false, false, 0x00},
        {"A CDEFGHE", 0, 0x00, true, false, 0x00},
        {"AB3DEFGHE", 0, 0x00, false, false, 0x02},
        {"ABCD4FGHE", 0, 0x20, false, false, 0x04},
        {"ABCDEFGH5", 0, 0x00, false, false, 0x08},
        {"ABCIEFGHE", 2, 0x80, false, true, 0x88},
        {"ABCIEFGHE", 3, 0x02, false, true, 0x02},
        {"0BCDEF1H2", 0, 0xE0, false, false, 0xEE},
    };
    for (const auto& c : cases) {
        image = templ;
        image.WriteBlock(35456, reinterpret_cast<const uint8_t*>(c.keys), 8);
        image.SetByte(35480, static_cast<uint8_t>(c.keys[8]));
        image.SetByte(40491, static_cast<uint8_t>(c.variant));
        image.SetByte(40450, c.old40450);
        Run();
        EXPECT_EQ((image.GetByte(40446) & 0x01) != 0, c.blank) << c.keys;
        EXPECT_EQ((image.GetByte(40491) & 0x04) != 0, c.i) << c.keys;
        EXPECT_EQ(image.GetByte(40450) & 0xEE, c.new40450) << c.keys;
    }
}

TEST_F(NormaliserLmr, DisplayPairsFollowTheirFlags)
{
    const struct {
        uint8_t flags, v11, v12, v18, v19;
        uint8_t flagsAfter, v11After, v12After, v18After, v19After;
    } cases[] = {
        // Fixed copies in force: the values follow the copies that are set.
        {0x38, 1, 2, 7, 9, 0x30, 7, 9, 7, 9},
        {0x28, 1, 2, 7, 9, 0x20, 7, 2, 7, 9},
        // Not in force: the copies and their bits follow the values.
        {0xC0, 5, 0, 7, 9, 0x20, 5, 0, 5, 0},
        {0x30, 0, 0, 7, 9, 0x00, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        image = templ;
        image.SetByte(40520, c.flags);
        image.SetByte(40511, c.v11);
        image.SetByte(40512, c.v12);
        image.SetByte(40518, c.v18);
        image.SetByte(40519, c.v19);
        Run();
        EXPECT_EQ(image.GetByte(40520), c.flagsAfter | (templ.GetByte(40520) & 0x08)) << int(c.flags);
        EXPECT_EQ(image.GetByte(40511), c.v11After);
        EXPECT_EQ(image.GetByte(40512), c.v12After);
        EXPECT_EQ(image.GetByte(40518), c.v18After);
        EXPECT_EQ(image.GetByte(40519), c.v19After);
    }
}

TEST_F(NormaliserLmr, CommentBytesOutsideTheTextRangeBecomeBlanks)
{
    image.WriteBlock(40526, reinterpret_cast<const uint8_t*>("AB\tC\x7F\x80~ "), 8);
    Run();
    EXPECT_EQ(BytesAt(image, 40526, 8), "AB C  ~ ");
}

TEST_F(NormaliserLmr, OlderRadiosGetTheirFixedSettingsNewerOnesKeepThem)
{
    for (const bool newer : {false, true}) {
        image = templ;
        image.SetByte(40521, static_cast<uint8_t>(0xE0 | (newer ? 0x10 : 0)));
        image.SetByte(35480, 'A');
        image.SetByte(40471, 0x42);
        image.SetByte(304, 0x11);
        image.SetByte(44600, 'Z');  // first alias name
        Run();
        EXPECT_EQ(BytesAt(image, 35480, 3), newer ? "AEE" : "EEE") << newer;
        EXPECT_EQ(image.GetByte(40521) & 0xE0, newer ? 0xE0 : 0x00) << newer;
        EXPECT_EQ(image.GetByte(40437), newer ? templ.GetByte(40437) : 0x42) << newer;
        EXPECT_EQ(image.GetByte(40433), newer ? templ.GetByte(40433) : 0x11) << newer;
        EXPECT_EQ(image.GetByte(44600), newer ? 'Z' : templ.GetByte(44600)) << newer;
    }
}

TEST_F(NormaliserLmr, TwoToneReceiveWindowsFollowTheTransmittedTones)
{
    datCh code(&image);
    code.Read(LK_TwoToneCode, 1);
    code.txFreq1st = 1000;
    code.txFreq2nd = 1500;
    code.Store();
    Run();
    code.Read(LK_TwoToneCode, 1);
    EXPECT_EQ(code.rxFreq1st[0], 1020);
    EXPECT_EQ(code.rxFreq1st[1], 980);
    EXPECT_EQ(code.rxFreq2nd[0], 1530);
    EXPECT_EQ(code.rxFreq2nd[1], 1470);
}

TEST_F(NormaliserLmr, FirstScanListReadsTheTypeFieldOfTheRadiosLevel)
{
    // List 2 has a scan type, list 4 only the old type in the mode bits.
    image.SetByte(40818 + 2 * 18 + 10, static_cast<uint8_t>(0x80 | 1));
    image.SetByte(40818 + 4 * 18 + 8, 0x02);
    for (const auto& [level, first] : {std::pair{18, 2}, std::pair{17, 4}}) {
        cmcEeprom copy = image;
        ASSERT_EQ(Normalise(copy, templ, 0, 1, level), PackResult::Packed);
        EXPECT_EQ(copy.GetByte(323), first) << level;
    }
}

// Whatever a radio or a file left in the working image, normalising it never
// fails and always packs: the bank sizes are cut to the channel area first.
TEST(NormaliserFuzz, RandomWorkingImagesAlwaysPack)
{
    testsupport::FatalThrows fatal;
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint8_t>(state >> 40);
    };
    for (int type = 0; type < 4; ++type) {
        const cmcEeprom templ = TemplateOf(type);
        for (int n = 0; n < 40; ++n) {
            cmcEeprom image = templ;
            for (int a = L::kSystemBlock; a < L::kImageSize; ++a) {
                image.SetByte(a, next());
            }
            for (int a = 0; a < L::kRadioSize; a += 1 + next() % 64) {
                image.SetByte(a, next());
            }
            const int mode = n % 3;
            ASSERT_EQ(Normalise(image, templ, type, mode, next() % 32), Normalised(mode)) << type << " " << n;
            EXPECT_LE(TotalChannels(image), 128);
            if (mode != 0) {
                EXPECT_EQ(BytesAt(image, image.GetWord(274) - 8, 8), "TYVO Inc") << type << " " << n;
            }
        }
    }
}

// The status messages' send-function switch is the user's setting: a
// normalisation keeps it in both states whatever the template holds.
TEST(NormaliserQros, TheStatusMessagesSendFunctionStaysAsTheUserSetIt)
{
    testsupport::FatalThrows fatal;
    const cmcEeprom templ = TemplateOf(2);
    for (const bool templateBit : {false, true}) {
        cmcEeprom base = templ;
        for (int n = 0; n < 24; ++n) {
            const int at = area::kStatusFirst.At(n) + 8;
            base.SetByte(at, static_cast<uint8_t>(templateBit ? base.GetByte(at) | 0x40 : base.GetByte(at) & ~0x40));
        }
        cmcEeprom image = base;
        datCh record(&image);
        const int last = ListKindLast(LK_MskMsgStatus);
        ASSERT_GT(last, 0);
        for (int n = 0; n <= last; ++n) {
            record.Read(LK_MskMsgStatus, n);
            record.sFunc = n % 3 == 0;
            record.Store();
        }
        for (const int mode : {0, 1}) {
            ASSERT_EQ(Normalise(image, base, 2, mode), Normalised(mode));
            for (int n = 0; n <= last; ++n) {
                EXPECT_EQ(record.Read(LK_MskMsgStatus, n).sFunc, n % 3 == 0)
                    << "record " << n << " mode " << mode << " template bit " << templateBit;
            }
        }
    }
}

// A conventional Qros PMR channel keeps its position, form and identity code
// and tone; a Qros channel has no position or identity code of its own and
// gets the template's. Bits 5-4 of the form byte are always the template's.
TEST(NormaliserQros, AConventionalChannelKeepsItsPositionAndIdentityAQrosChannelGetsTheTemplates)
{
    testsupport::FatalThrows fatal;
    cmcEeprom templ = TemplateOf(2);
    const int ext = area::kChannelExtensions.At(3);
    // A template whose bytes differ from every value set below.
    templ.SetByte(ext + 6, 0x10);
    templ.SetByte(ext + 9, 0x05);
    for (const bool qros : {false, true}) {
        SCOPED_TRACE(qros ? "Qros channel" : "conventional channel");
        cmcEeprom image = templ;
        UseChannel(image, 2, 3, 446006250);
        datCh ch(&image);
        ch.Read(LK_ChannelQros, 3);
        ch.signalling = static_cast<uint8_t>(qros ? (ch.signalling | 0x01) : (ch.signalling & ~0x01));
        ch.pos = 3;
        ch.form = 9;
        ch.idCode = 31;
        ch.idL = true;
        ch.Store();
        image.SetByte(ext + 6, static_cast<uint8_t>(image.GetByte(ext + 6) | 0x20));  // not the radio's own

        for (const int mode : {0, 1}) {
            ASSERT_EQ(Normalise(image, templ, 2, mode), Normalised(mode));
            EXPECT_EQ(image.GetByte(ext + 6), qros ? 0x19 : 0xD9) << "mode " << mode;
            EXPECT_EQ(image.GetByte(ext + 9), qros ? 0x05 : 0x9F) << "mode " << mode;
        }
    }
}
