// Key assignments, display settings and set-mode items through the
// dispatcher, over the shipped choice lists.
#include "CellGroupFixture.h"

#include <gtest/gtest.h>

namespace {

class KeySetModeCellsTest : public CellGroupTest {};

// One list cell, with the byte it writes, the bits it owns, a choice value and the text Render
// must give for that choice.
struct BitsCase {
    int cellId;
    int address;
    int mask;  // the bits the cell owns
    int value;
    const char* shown;
};

// A choice writes only the cell's bits, from either background, and reads back.
TEST_F(KeySetModeCellsTest, ListCellsWriteOnlyTheirBits)
{
    const BitsCase cases[] = {
        {CL_SetM_Backlight, 318, 0x0F, 2, "Auto"},
        {CL_SetM_BeepOn, 304, 0x80, 1, "On"},
        {CL_SetM_MicGain, 307, 0xFF, 2, "High"},
        {CL_SetM_BATVDisp, 319, 0x40, 1, "On"},
        {CL_SetM_SigMoni, 319, 0x04, 1, "Off"},
        {CL_SetM_Ringer, 308, 0xFF, 1, "Ring once"},
        {CL_SetM_Ringer2, 310, 0xFF, 1, "On"},
        {CL_SetM_RingerLev, 311, 0x0F, 7, "7"},
        {CL_SetM_CodeDisp, 318, 0x10, 1, "Number"},
        {CL_SetM_Psave, 319, 0x03, 3, "Long"},
        {CL_SetM_LoneWorker, 319, 0x08, 1, "On"},
        {CL_KDisp_HangAct_Moni, 40451, 0x80, 1, "On"},
        {CL_KDisp_HangAct_Scan, 40451, 0x20, 1, "On"},
        {CL_KDisp_HangAct_PrioA, 40451, 0x40, 1, "Enable"},
        {CL_KDisp_RfPoSel, 40449, 0x04, 1, "Fixed"},
        {CL_KDisp_MrCode, 40445, 0x03, 2, "Channel name"},
        {CL_KDisp_PwrSW, 40448, 0x10, 1, "Disable"},
        {CL_KDisp_PrioA_SwOn, 40447, 0x02, 1, "Enable"},
        {CL_KDisp_PrioA_ClearDown, 40448, 0x80, 1, "Enable"},
        {CL_KDisp_Key_CvLk_LeftUp, 35466, 0xFF, 80, "Trunking on/off"},
        {CL_KDisp_Key_Dig_P3, 35479, 0xFF, 86, "Analogue/digital"},
        {CL_KDisp_Key_Conv_P0, 35460, 0xFF, 65, "Monitor"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cellId);
        // The value is shifted to the mask's lowest set bit. For example, CL_SetM_BATVDisp with
        // mask 0x40 puts 1 at bit 6. Every mask in the table is non-zero.
        const int low = __builtin_ctz(static_cast<unsigned>(k.mask));
        for (const int background : {0x00, 0xFF}) {
            SetByte(k.address, background);
            Choose(k.cellId, k.value);
            // Starting from 0x00 and from 0xFF shows that bits outside the mask keep the
            // background in both directions.
            EXPECT_EQ(Byte(k.address), (background & ~k.mask) | ((k.value << low) & k.mask));
            EXPECT_EQ(Render(k.cellId), k.shown);
        }
    }
}

TEST_F(KeySetModeCellsTest, NumberCellsStopAtTheirLimits)
{
    // The ringer timer's limit is 16. A typed 17 leaves 16 stored, and a step on from 16 wraps to
    // 0.
    SetByte(309, 16);
    Typed(CL_SetM_RingerTimer, "17");
    EXPECT_EQ(Byte(309), 16) << "17 is refused";
    Request(CL_SetM_RingerTimer, 0, cmcCellCapsule::kStepOn);
    EXPECT_EQ(Byte(309), 0) << "a step past 16 wraps";
    // The squelch level uses the whole byte, so 255 is accepted and shown as is.
    Typed(CL_SetM_SqlLev, "255");
    EXPECT_EQ(Byte(305), 255);
    EXPECT_EQ(Render(CL_SetM_SqlLev), "255");
}

TEST_F(KeySetModeCellsTest, BeepLevelKeepsItsHundredsInBitSix)
{
    // From 0x87, bit 7 stays, bit 6 is set for 100 and the low bits are cleared, giving 0xC0.
    // Choosing 3 clears bit 6 again and gives 0x83.
    SetByte(304, 0x87);
    Choose(CL_SetM_BeepLev, 100);
    EXPECT_EQ(Byte(304), 0xC0) << "bit 7 belongs to the beep switch";
    EXPECT_EQ(Render(CL_SetM_BeepLev), "Linked to volume");
    Choose(CL_SetM_BeepLev, 3);
    EXPECT_EQ(Byte(304), 0x83);
    EXPECT_EQ(Render(CL_SetM_BeepLev), "3");
}

TEST_F(KeySetModeCellsTest, AfMinimumLevelReadsAnyNonZeroByteAsOn)
{
    // Any non-zero byte, here 7, renders On. A choice writes exactly 1 or 0.
    SetByte(306, 7);
    EXPECT_EQ(Render(CL_SetM_AFMinLev), "On");
    Choose(CL_SetM_AFMinLev, 1);
    EXPECT_EQ(Byte(306), 1);
    Choose(CL_SetM_AFMinLev, 0);
    EXPECT_EQ(Byte(306), 0);
}

TEST_F(KeySetModeCellsTest, UserEnableBitsCountFromTheTopOfTheFirstByte)
{
    const struct {
        int cellId;
        int address;
        int mask;
    } cases[] = {
        {CL_USetM_Backlight, 40428, 0x80}, {CL_USetM_BeepLev, 40428, 0x04},   {CL_USetM_SqlLev, 40428, 0x20},
        {CL_USetM_SigMoni, 40428, 0x01},   {CL_USetM_Ringer2, 40429, 0x08},   {CL_USetM_RingerTimer, 40429, 0x40},
        {CL_USetM_LoneWorker, 40429, 0x02}, {CL_USetM_Psave, 40429, 0x10},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cellId);
        // Each case starts from an all-clear and then an all-set word at 40428, so exactly one bit
        // can change.
        image.SetWord(40428, 0);
        Choose(k.cellId, 1);
        EXPECT_EQ(Byte(k.address), k.mask);
        // The byte at 40428 sits in the word's high half, so its mask is shifted by 8 before the
        // rest of the word is checked for zero.
        EXPECT_EQ(image.GetWord(40428) & ~(k.address == 40428 ? k.mask << 8 : k.mask), 0);
        EXPECT_EQ(Render(k.cellId), "Enable");
        image.SetWord(40428, 0xFFFF);
        Choose(k.cellId, 0);
        EXPECT_EQ(Byte(k.address), 0xFF & ~k.mask);
        EXPECT_EQ(Render(k.cellId), "Disable");
    }
}

TEST_F(KeySetModeCellsTest, TitlesAreSegmentTextsInEightByteSlots)
{
    // Mode titles take the first 4 characters of their 8-byte slot, so "BEEPXXXX" renders "BEEP".
    SetText(44266, "BEEPXXXX");
    EXPECT_EQ(Render(CL_TSetM_BeepOn), "BEEP") << "a title is 4 characters of its slot";
    // "PS" is padded with spaces to 4 characters (44354-44357), and 44358 onward is left as it
    // was.
    Typed(CL_TSetM_Psave, "PS");
    EXPECT_EQ(Byte(44354), 'P');
    EXPECT_EQ(Byte(44356), ' ') << "padded to 4";
    EXPECT_EQ(Byte(44358), 0) << "the rest of the slot stays";
    // Value titles keep 3 characters, so "BOTHX" stores "BOT" and leaves 44453 at 0.
    Typed(CL_TSetI_Both, "BOTHX");
    EXPECT_EQ(Byte(44450 + 2), 'T');
    EXPECT_EQ(Byte(44450 + 3), 0) << "value titles are 3 characters";
    EXPECT_EQ(Render(CL_TSetI_Both), "BOT");
    EXPECT_EQ(Render(CL_TSetM_BERDisp), "----");
    EXPECT_EQ(Render(CL_SetM_BERDisp), "----");
    EXPECT_EQ(Render(CL_SetM_VoxGain), "403 *Yet*");
}

TEST_F(KeySetModeCellsTest, OptionKeysDriveTheirFlagBits)
{
    // Choice 69 on the conventional option key clears bit 7 of 40521 (0xFF becomes 0x7F), and
    // choice 65 sets it again. The CvLk key uses bit 6 (0xBF) in the same way.
    SetByte(40521, 0xFF);
    Choose(CL_KDisp_Key_Conv_Opf1, 69);
    EXPECT_EQ(Byte(35480), 69);
    EXPECT_EQ(Byte(40521), 0x7F);
    Choose(CL_KDisp_Key_Conv_Opf1, 65);
    EXPECT_EQ(Byte(40521), 0xFF);
    Choose(CL_KDisp_Key_CvLk_Opf1, 69);
    EXPECT_EQ(Byte(35481), 69);
    EXPECT_EQ(Byte(40521), 0xBF);
    EXPECT_EQ(Render(CL_KDisp_Key_CvLk_Opf1), "Emergency");
    Choose(CL_KDisp_Key_CvLk_Opf1, 32);
    EXPECT_EQ(Byte(40521), 0xFF);
    // Writing 69 to the key byte directly and only rendering leaves 40521 at 0xFF.
    SetByte(35480, 69);
    Render(CL_KDisp_Key_Conv_Opf1);
    EXPECT_EQ(Byte(40521), 0xFF) << "rendering leaves the flags alone";
}

// High or low of a key's option is one bit shared by every key with that
// option: the sheet is told to redraw everything, so the other keys show it.
TEST_F(KeySetModeCellsTest, AKeyOptionChoiceRedrawsEveryKey)
{
    SetByte(35456, '0');
    SetByte(35457, '3');  // the same option 11
    SetByte(40450, 0x00);
    // Choosing high for the option sets bit 5 of 40450 (0x20). The redraw-everything request goes
    // out in lastFlags, not in the capsule's flags.
    Choose(CL_KDisp_Key_Conv_RightUp, 1, 0, CT_Null, FlexKeyOpt);
    EXPECT_EQ(Byte(40450), 0x20);
    EXPECT_EQ(lastFlags & indCellRequest::kFlagEverything, indCellRequest::kFlagEverything);
    EXPECT_EQ(capsule.flags & 0x20, 0) << "the capsule's own flags carry no redraw request";
    EXPECT_EQ(Render(CL_KDisp_Key_Conv_RightUp + 1), "Output 1 (on/off) /H");
}

// The scrambler key names its option by the port; port 3 has no option and
// shows no high or low.
TEST_F(KeySetModeCellsTest, TheScramblerKeyShowsHighOrLowOnlyWithAnOption)
{
    // 40491 selects the port shown as OPT1-OPT3. With 40450 at 0x40 only port 1 reads high, and
    // port 3 shows just the key name.
    SetByte(35456, 'I');
    SetByte(40450, 0x40);
    const struct {
        int port;
        const char* shown;
    } cases[] = {{0, "Scrambler OPT1 /L"}, {1, "Scrambler OPT2 /H"}, {2, "Scrambler OPT3 /L"}, {3, "Scrambler"}};
    for (const auto& c : cases) {
        SetByte(40491, c.port);
        EXPECT_EQ(Render(CL_KDisp_Key_Conv_RightUp), c.shown) << "port " << c.port;
    }
}

TEST_F(KeySetModeCellsTest, RotaryCountsInTwosOverBitsThreeAndFour)
{
    // Bits 3-4 of 0x94 hold 2, which counts as choice 4, "Bank and channel". Choosing 6 stores 3
    // (0x9C), and choosing 2 stores 1 (0x8C). The other bits, 0x84, stay.
    SetByte(40449, 0x10 | 0x84);
    EXPECT_EQ(Render(CL_KDisp_RotarySel), "Bank and channel");
    Choose(CL_KDisp_RotarySel, 6);
    EXPECT_EQ(Byte(40449), 0x9C);
    Choose(CL_KDisp_RotarySel, 2);
    EXPECT_EQ(Byte(40449), 0x8C);
}

TEST_F(KeySetModeCellsTest, TenKeyModeSpansTwoBytesAndItsListFollowsTheModel)
{
    // Choice 2 sets 0x08 at 40510 only. With model type 2, choice 3 also sets 0x10 at 40446.
    Choose(CL_KDisp_Tenkey_Select, 2);
    EXPECT_EQ(Byte(40510), 0x08);
    EXPECT_EQ(Byte(40446), 0x00);
    env.modelType = 2;
    Choose(CL_KDisp_Tenkey_Select, 3);
    EXPECT_EQ(Byte(40510), 0x08);
    EXPECT_EQ(Byte(40446), 0x10);
    EXPECT_EQ(Render(CL_KDisp_Tenkey_Select), "Status entry");
    env.modelType = 0;
    // Back at model type 0, a step on from 3 wraps to 0 and clears both bits.
    Request(CL_KDisp_Tenkey_Select, 0, cmcCellCapsule::kStepOn);
    EXPECT_EQ(Byte(40446) & 0x10, 0) << "the normal list has no value 3: a step wraps to 0";
    EXPECT_EQ(Byte(40510) & 0x08, 0);
}

TEST_F(KeySetModeCellsTest, OpeningBeepIsGreyWhileTheOpeningTextIsBlank)
{
    // A text of only spaces greys the beep cell. A choice still writes 0x80 at 40444.
    SetText(41710, "        ");
    Render(CL_KDisp_OpeningBeep);
    EXPECT_TRUE(Greyed());
    Choose(CL_KDisp_OpeningBeep, 2);
    EXPECT_EQ(Byte(40444), 0x80) << "a grey cell stays editable";
    Typed(CL_KDisp_OpeningText, "HELLO");
    EXPECT_EQ(Byte(41710), 'H');
    Render(CL_KDisp_OpeningBeep);
    EXPECT_FALSE(Greyed());
    EXPECT_EQ(capsule.output, "Long");
    // Rendering the opening text requests a redraw of everything, so the beep cell's grey state
    // follows the text.
    Render(CL_KDisp_OpeningText);
    EXPECT_EQ(lastFlags & indCellRequest::kFlagEverything, indCellRequest::kFlagEverything);
}

TEST_F(KeySetModeCellsTest, ScrollTimerInTenthsWithAnOffText)
{
    // A 0 byte shows "Off". Values are tenths of a second: "2.5" stores 25, while "99" is beyond
    // one byte and stores 255.
    SetByte(42230, 0);
    EXPECT_EQ(Render(CL_KDisp_ScrollTimer), "Off");
    Typed(CL_KDisp_ScrollTimer, "2.5");
    EXPECT_EQ(Byte(42230), 25);
    Typed(CL_KDisp_ScrollTimer, "99");
    EXPECT_EQ(Byte(42230), 255);
}

}  // namespace
