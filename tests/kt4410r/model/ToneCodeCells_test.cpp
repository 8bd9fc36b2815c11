#include "SettingCellsFixture.h"
#include "model/ImageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ToneCodeCellsTest : public SettingCellsTest {
protected:
    datCh Record(int kind, int i) { return datCh(&image).Read(kind, i); }
};

TEST_F(ToneCodeCellsTest, TwoToneReceiveFrequencySetsTheDecodeWindow)
{
    EXPECT_EQ(Type(CT_2Tone_Code, CL_2T_RxFreq_1st, 3, "1000"), "1000.0");
    datCh code = Record(LK_TwoToneCode, 3);
    EXPECT_EQ(code.rxFreq1st[0], 10200) << "upper bound first";
    EXPECT_EQ(code.rxFreq1st[1], 9800);
    EXPECT_EQ(code.rxFreq2nd[0], 0) << "the second tone stays";
    for (const char* typed : {"252.5", "1234.5", "3299.9", "2501.3", "255.0", "1005.0", "3250.0"}) {
        Type(CT_2Tone_Code, CL_2T_RxFreq_2nd, 5, typed);
        EXPECT_EQ(Render(CT_2Tone_Code, CL_2T_RxFreq_2nd, 5), typed);
    }
    EXPECT_EQ(Type(CT_2Tone_Code, CL_2T_RxFreq_1st, 3, "100"), "250.0") << "held at the lowest tone";
}

// A code sends and decodes the same tones: a tone typed on either sheet is the
// one value both sheets show, and it brings its decode window along.
TEST_F(ToneCodeCellsTest, ACodesReceiveAndTransmitToneAreOneValue)
{
    struct Case {
        int typedCategory;
        int typedCell;
        int shownCategory;
        int shownCell;
        int code;
        const char* typed;
        int window;  // the first byte of the tone's window
        int upper;
        int lower;
    };
    for (const Case& c : {Case{CT_2Tone_Code, CL_2T_RxFreq_1st, CT_2ToneTX_Common, CL_2TTx_Freq_1st, 1, "1000", 40590,
                               10200, 9800},
                          Case{CT_2ToneTX_Common, CL_2TTx_Freq_1st, CT_2Tone_Code, CL_2T_RxFreq_1st, 2, "1500.5", 40598,
                               15305, 14705},
                          Case{CT_2Tone_Code, CL_2T_RxFreq_2nd, CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 10, "3300", 40666,
                               33660, 32340}}) {
        SCOPED_TRACE(c.typed);
        // A code with two tones, so that the second transmit tone shows.
        image.SetByte(area::kTxCodeRecords.At(c.code - 1) + 8, static_cast<uint8_t>((c.code - 1) * 0x11));
        Type(c.typedCategory, c.typedCell, c.code, c.typed);
        const std::string shown = Render(c.typedCategory, c.typedCell, c.code);
        EXPECT_EQ(Render(c.shownCategory, c.shownCell, c.code), shown);
        EXPECT_EQ(image.GetWord(c.window), c.upper);
        EXPECT_EQ(image.GetWord(c.window + 2), c.lower);
    }
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(1)), 10000);
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(2)), 15005);
}

// Each bound is percent x tone taken to the nearest whole unit, an exact half
// up: 1001.0 Hz has the upper bound 10210.2 -> 10210, 252.5 Hz the upper bound
// 2575.5 -> 2576 and the lower bound 2474.5 -> 2475.
TEST_F(ToneCodeCellsTest, TwoToneReceiveWindowBytesAreUpperThenLower)
{
    struct Case {
        int tone;
        const char* typed;
        int upper;
        int lower;
    };
    const int code = 4;
    const int first = 40582 + 8 * code;
    for (const Case& c : {Case{1, "1000", 10200, 9800}, Case{1, "1001", 10210, 9810}, Case{2, "1005", 10251, 9849},
                          Case{2, "252.5", 2576, 2475}, Case{1, "3300", 33660, 32340}, Case{2, "250", 2550, 2450},
                          Case{1, "1234.5", 12592, 12098}, Case{2, "1010", 10302, 9898}}) {
        const int at = c.tone == 1 ? first : first + 4;
        Type(CT_2Tone_Code, c.tone == 1 ? CL_2T_RxFreq_1st : CL_2T_RxFreq_2nd, code, c.typed);
        EXPECT_EQ(image.GetWord(at), c.upper) << c.typed;
        EXPECT_EQ(image.GetWord(at + 2), c.lower) << c.typed;
    }
    EXPECT_EQ(image.GetWord(first - 8), 0) << "the code before stays";
    EXPECT_EQ(image.GetWord(first + 8), 0) << "the code after stays";
}

TEST_F(ToneCodeCellsTest, RowZeroOfTheReceiveCodesHasNoCodeOfItsOwn)
{
    struct Case {
        int category;
        int cellId;
    };
    for (const Case& c : {Case{CT_2Tone_Code, CL_2T_RxFreq_1st}, Case{CT_2Tone_Code, CL_2T_RxFreq_2nd},
                          Case{CT_2Tone_Code, CL_2T_GroupCall}, Case{CT_2Tone_Code, CL_2T_AutoTx},
                          Case{CT_2Tone_Code, CL_2T_Code_Type}, Case{CT_RX_Code, CL_5TRx_RxCode},
                          Case{CT_RX_Code, CL_5TRx_Abc}, Case{CT_RX_Code, CL_5TRx_AutoTx},
                          Case{CT_2ToneTX_Common, CL_2T_1st_Period}, Case{CT_2ToneTX_Common, CL_2T_2nd_Period},
                          Case{CT_UserTone, CL_UTone_Length}}) {
        const int row = c.cellId == CL_UTone_Length ? 15 : 0;
        EXPECT_EQ(Render(c.category, c.cellId, row), "----") << c.cellId;
        EXPECT_TRUE(Greyed()) << c.cellId;
        Type(c.category, c.cellId, row, "1");
        EXPECT_EQ(capsule.output, "----") << c.cellId;
    }
    EXPECT_NE(Render(CT_RX_Code, CL_5TRx_Bell, 0), "----") << "the own code's bell is a setting";
}

TEST_F(ToneCodeCellsTest, TwoToneTransmitValuesBelongToTheCodeOfTheSameIndex)
{
    EXPECT_EQ(Type(CT_2ToneTX_Common, CL_2TTx_Freq_1st, 2, "1500"), "1500.0");
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(2)), 15000);
    EXPECT_EQ(Type(CT_2ToneTX_Common, CL_2T_1st_Period, 2, "1.5"), "  1.5");
    EXPECT_EQ(image.GetByte(area::kTwoTonePeriods.At(2)), 15);
    // With the second tone off in the code's transmit record (record 1 for
    // code 2) there is no second tone to set.
    image.SetByte(41192 + 10 * 1, 0x1F);
    EXPECT_EQ(Render(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 2), "----  ");
    Type(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 2, "800");
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(2) + 2), 0);
    image.SetByte(41192 + 10 * 1, 0x11);
    EXPECT_EQ(Type(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 2, "800"), "800.0");
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(2) + 2), 8000);
}

// The code type chosen on the receive sheet decides on the transmit sheet,
// on the same code's row, whether the code has a second tone.
TEST_F(ToneCodeCellsTest, TheSecondTransmitToneFollowsTheCodesOwnType)
{
    for (int code = 1; code <= 10; ++code) {
        Choose(CT_2Tone_Code, CL_2T_Code_Type, code, 0);
    }
    Choose(CT_2Tone_Code, CL_2T_Code_Type, 3, 1);
    ASSERT_EQ(Record(LK_TwoToneCode, 3).codeType, 1);
    for (int code = 1; code <= 10; ++code) {
        EXPECT_EQ(Render(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, code) == "----  ", code != 3) << "code " << code;
    }
    EXPECT_EQ(Type(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 3, "1200"), "1200.0");
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(3) + 2), 12000);
    Type(CT_2ToneTX_Common, CL_2TTx_Freq_2nd, 4, "1300");
    EXPECT_EQ(image.GetWord(area::kTwoToneTxFreqs.At(4) + 2), 0) << "a one-tone code takes no second tone";
}

TEST_F(ToneCodeCellsTest, CodeRecordListsEditTheirFields)
{
    Choose(CT_RX_Code, CL_5TRx_Aud, 2, 3);
    Choose(CT_RX_Code, CL_5TRx_Stun, 2, 4);
    Choose(CT_2Tone_Code, CL_2T_Beep, 4, 5);
    Choose(CT_TX_Code, CL_5TTx_Sel, 6, 1);
    EXPECT_EQ(Record(LK_RxCode, 2).aud, 3);
    EXPECT_EQ(Record(LK_RxCode, 2).stun, 4);
    EXPECT_EQ(Record(LK_TwoToneCode, 4).beep, 5);
    EXPECT_EQ(Record(LK_TxCode, 6).sel, 1);
    EXPECT_EQ(Render(CT_RX_Code, CL_5TRx_Stun, 2), "Revive");
    EXPECT_EQ(Type(CT_RX_Code, CL_5TRx_Abc, 1, "12"), "12");
    EXPECT_EQ(Record(LK_RxCode, 1).abc, 12);
}

TEST_F(ToneCodeCellsTest, FiveToneCodesAreStoredInTheirRecords)
{
    EXPECT_EQ(Type(CT_RX_Code, CL_5TRx_RxCode, 2, "12345"), "12345");
    EXPECT_EQ(Record(LK_RxCode, 2).rxCode[0], 0x12);
    EXPECT_EQ(Type(CT_TX_Code, CL_5TTx_TxCode, 4, "9876"), "9876");
    EXPECT_EQ(Record(LK_TxCode, 4).txCode[0], 0x98);
    EXPECT_EQ(Record(LK_TxCode, 3).txCode[0], 0) << "the neighbour stays";
}

TEST_F(ToneCodeCellsTest, InputDigitFlagsKeepBitZero)
{
    datCh code = Record(LK_TxCode, 3);
    code.update = true;  // bit 0 of the same byte
    code.Store();
    Press(CT_TX_Code, CL_5TTx_InputDigit, 3, '2');
    Press(CT_TX_Code, CL_5TTx_InputDigit, 3, '7');
    EXPECT_EQ(Render(CT_TX_Code, CL_5TTx_InputDigit, 3), "_2____7\n");
    EXPECT_EQ(image.GetByte(area::kTxCodeRecords.At(3) + 8), 0x43);
    EXPECT_EQ(Press(CT_Null, CL_5TTx_DispDigit, 0, '1'), "1______\n");
    EXPECT_EQ(image.GetByte(40439), 0x80);
}

TEST_F(ToneCodeCellsTest, UserToneEncodeSetsAClampedDecodeWindow)
{
    env.modelType = 1;  // the land-mobile radio keeps two-tone codes in these bytes
    struct Case {
        const char* typed;
        int low;
        int high;
    };
    // Each bound is percent x tone plus one half, taken to the nearest whole
    // unit with an exact half going to the even one.
    for (const Case& c : {Case{"400", 4000, 4120}, Case{"3000", 29100, 30000}, Case{"1000", 9700, 10300},
                          Case{"1234.5", 11975, 12716}, Case{"1001", 9710, 10311}, Case{"1010", 9798, 10404},
                          Case{"2100", 20370, 21630}, Case{"412.4", 4001, 4248}}) {
        Type(CT_UserTone, CL_UTone_Encode, 6, c.typed);
        const datCh tone = Record(LK_UserTone, 6);
        EXPECT_EQ(tone.decLow, c.low) << c.typed;
        EXPECT_EQ(tone.decHigh, c.high) << c.typed;
    }
}

TEST_F(ToneCodeCellsTest, InvertedDecodeWindowWarnsAndTheCheckCellCollectsIt)
{
    env.modelType = 1;
    Type(CT_UserTone, CL_UTone_Encode, 9, "1000");
    Render(CT_Null, CL_Check_User_Tone_Encode);
    EXPECT_FALSE(Warned());
    Type(CT_UserTone, CL_UTone_Dec_High, 9, "900");
    EXPECT_TRUE(Warned());
    Render(CT_UserTone, CL_UTone_Dec_Low, 9);
    EXPECT_TRUE(Warned()) << "both bounds show it";
    Render(CT_Null, CL_Check_User_Tone_Encode);
    EXPECT_TRUE(Warned());
}

TEST_F(ToneCodeCellsTest, UserToneBytesAndTheCommonRow)
{
    env.modelType = 1;
    EXPECT_EQ(Type(CT_UserTone, CL_UTone_TonePeriod, 2, "0.1"), "  0.100");
    EXPECT_EQ(image.GetByte(40682), 100);
    EXPECT_EQ(Type(CT_UserTone, CL_UTone_TonePeriod, 15, "0.3"), "  0.255");
    EXPECT_EQ(image.GetByte(40707), 255);
    EXPECT_EQ(Type(CT_UserTone, CL_UTone_NotoneTimer, 15, "0.01"), "  0.02");
    EXPECT_EQ(image.GetByte(40708), 2);
    EXPECT_EQ(Render(CT_UserTone, CL_UTone_NotoneTimer, 16), "") << "no such row";
    Type(CT_UserTone, CL_UTone_Length, 13, "0.1");
    EXPECT_NE(image.GetByte(40698 + 13), 0);
}

// A user-tone cell that sets a byte of another cell shows the byte, disabled
// and grey, and takes nothing typed. The tables of the tone period, the
// no-tone timer and the length lie nine bytes apart, so their entries 9-14
// run into the next table, the common row and the user CTCSS word; on the
// land-mobile radio the tone words are the two-tone windows, the no-tone
// bytes from 40689 on the two-tone timer and tone periods.
TEST_F(ToneCodeCellsTest, UserToneCellsOverAnotherCellsBytesTakeNoInput)
{
    struct Case {
        int model;
        int cellId;
        int row;
        const char* typed;
        int address;
        bool locked;
    };
    const Case cases[] = {
        {1, CL_UTone_TonePeriod, 9, "0.2", 40689, true},    // tone 0's no-tone timer
        {1, CL_UTone_TonePeriod, 8, "0.2", 40688, false},   // the last of its own table
        {1, CL_UTone_NotoneTimer, 9, "0.2", 40698, true},   // tone 0's length
        {1, CL_UTone_NotoneTimer, 0, "0.2", 40689, false},  // its own, with no two-tone timer here
        {1, CL_UTone_Length, 9, "0.5", 40707, true},        // the common tone period
        {1, CL_UTone_Length, 14, "0.5", 40712, true},       // the user CTCSS word's high byte
        {1, CL_UTone_Length, 13, "0.5", 40711, false},      // nobody else's
        {1, CL_UTone_Encode, 0, "1000", 40590, false},
        {0, CL_UTone_Encode, 0, "1000", 40590, true},       // code 1's first window
        {0, CL_UTone_Encode, 13, "1000", 40616, true},      // code 4's window, though its decode bytes are free
        {0, CL_UTone_Dec_Low, 12, "1000", 40668, true},     // code 10's last window
        {0, CL_UTone_Dec_High, 12, "1000", 40670, false},
        {0, CL_UTone_Dec_Low, 13, "1000", 40672, false},
        {0, CL_UTone_NotoneTimer, 0, "0.2", 40689, true},   // the two-tone no-tone timer
        {0, CL_UTone_Length, 0, "0.5", 40698, true},        // a two-tone period
        {0, CL_UTone_TonePeriod, 15, "0.1", 40707, true},
        {0, CL_UTone_TonePeriod, 0, "0.1", 40680, false},
        {3, CL_UTone_TonePeriod, 15, "0.1", 40707, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " cell " + std::to_string(c.cellId) + " row " +
                     std::to_string(c.row));
        env.modelType = c.model;
        image.SetByte(c.address, 0);
        Render(CT_UserTone, c.cellId, c.row);
        EXPECT_EQ((cell.stateFlags & cmcCellObj::kDisabled) != 0, c.locked);
        if (c.locked) {
            EXPECT_TRUE(Greyed());
        }
        const std::vector<uint8_t> before(image.Data(), image.Data() + image.Size());
        Type(CT_UserTone, c.cellId, c.row, c.typed);
        const bool changed = !std::equal(before.begin(), before.end(), image.Data());
        EXPECT_EQ(changed, !c.locked);
        EXPECT_EQ(image.GetByte(c.address) != 0, !c.locked);
    }
}

// The first row of the receive code sheets (the two-tone group, the five-tone
// own code) keeps its settings in code record 0, and nowhere else: not in a
// transmit record before the first, which is the last DTMF memory's tail.
TEST_F(ToneCodeCellsTest, TheFirstReceiveCodeRowKeepsItsSettingsInItsOwnRecord)
{
    struct Case {
        int category;
        int cellId;
        const char* typed;  // empty: the list choice
        int choice = 0;
    };
    // The two views share the record's bell bits: the five-tone bell takes
    // another choice than the two-tone one.
    for (const Case& c : {Case{CT_2Tone_Code, CL_2T_Text, "GROUP"}, Case{CT_2Tone_Code, CL_2T_Bell, "", 1},
                          Case{CT_2Tone_Code, CL_2T_Sfunc, "", 1}, Case{CT_RX_Code, CL_5TRx_Text, "OWN"},
                          Case{CT_RX_Code, CL_5TRx_Bell, "", 2}}) {
        SCOPED_TRACE(c.cellId);
        const std::vector<uint8_t> before(image.Data(), image.Data() + image.Size());
        const std::string shown =
            *c.typed != 0 ? Type(c.category, c.cellId, 0, c.typed) : Choose(c.category, c.cellId, 0, c.choice);
        if (*c.typed != 0) {
            EXPECT_EQ(shown.substr(0, std::string(c.typed).size()), c.typed);
        }
        std::vector<int> changed;
        for (int a = 0; a < image.Size(); ++a) {
            if (image.GetByte(a) != before[static_cast<size_t>(a)]) {
                changed.push_back(a);
            }
        }
        ASSERT_FALSE(changed.empty()) << "nothing stored";
        EXPECT_GE(changed.front(), area::kCodeRecords.At(0));
        EXPECT_LT(changed.back(), area::kCodeRecords.At(1));
        EXPECT_EQ(Render(c.category, c.cellId, 0), shown) << "shown again as stored";
    }
}

TEST_F(ToneCodeCellsTest, CommonSignallingCells)
{
    EXPECT_EQ(Type(CT_Null, CL_5TTx_SpTone_Group, 0, "f"), "0") << "F is not a group tone";
    EXPECT_EQ(Type(CT_Null, CL_5TTx_SpTone_Group, 0, "e"), "E");
    EXPECT_EQ(image.GetByte(40441), 14);
    EXPECT_EQ(Type(CT_Null, CL_5TTx_SpTone_Link2, 0, "f"), "F");
    EXPECT_EQ(Type(CT_Null, CL_2T_BeepRepeatTimer, 0, "75"), " 60.0");
    EXPECT_EQ(Render(CT_Null, CL_5TRx_BeepRepeatTimer), " 60.0") << "one byte for both systems";
    EXPECT_EQ(Render(CT_Null, CL_Select_TX_Code), "651 *Yet*");
}

}  // namespace
