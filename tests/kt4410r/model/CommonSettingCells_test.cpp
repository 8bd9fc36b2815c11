/*
 * Checks the common setting cells through SettingCellsTest. Render, Type, Choose and Press each
 * act on one cell of kind CT_Null and return its shown text, while the tests read and write raw
 * image bytes to see how each cell maps onto bits, nibbles, bytes and big-endian words. Other
 * checks read Greyed, Warned and flagsSeen after a render, and env.modelType or grid is changed
 * where a cell depends on them.
 */
#include "SettingCellsFixture.h"

#include <gtest/gtest.h>

namespace {

class CommonSettingCellsTest : public SettingCellsTest {
protected:
    // Renders a cell of kind CT_Null and returns its text.
    std::string R(int cellId) { return Render(CT_Null, cellId); }
};

// A list cell over some bits of a byte: a choice writes those bits and keeps
// every other bit, whatever the byte held before.
TEST_F(CommonSettingCellsTest, ListChoicesWriteOnlyTheirOwnBits)
{
    struct Case {
        int cellId;
        int address;
        int lowBit;
        int width;
        int row;
    };
    const Case cases[] = {
        {CL_Comm_IniSetModeAccess, 40510, 7, 1, 1}, {CL_Comm_LockoutAna, 44127, 2, 2, 3},
        {CL_Comm_LockoutDig, 44127, 0, 2, 2},       {CL_Comm_RS232C_SPPED, 40444, 0, 4, 5},
        {CL_Comm_RS232C_Mode, 40444, 4, 2, 2},      {CL_Comm_Vellring_Beep, 40510, 0, 3, 6},
        {CL_Comm_AllSelect, 328, 2, 1, 1},          {CL_Comm_Strv_Stun_Type, 44468, 0, 4, 3},
        {CL_Comm_Scrm_SyncCapture, 40417, 6, 2, 2}, {CL_Exp_ClShift, 40448, 0, 2, 3},
        {CL_Emer_Setting_MicGain, 40430, 0, 8, 7},  {CL_Comm_Tot_Dtmf_ID_Out, 40447, 5, 1, 1},
    };
    for (const Case& c : cases) {
        // The field mask comes from the width and the low bit: width 2 at bit 2 gives 0x0C. The
        // three starting bytes cover all bits clear, all set and a mixed pattern.
        const int mask = ((1 << c.width) - 1) << c.lowBit;
        for (const uint8_t before : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0xA5}}) {
            image.SetByte(c.address, before);
            // The row number is the value written into the field, so row 5 of the speed cell puts
            // 5 into bits 0-3.
            Choose(CT_Null, c.cellId, 0, c.row);
            const int after = image.GetByte(c.address);
            EXPECT_EQ(after & ~mask & 0xFF, before & ~mask & 0xFF) << c.cellId << " other bits";
            EXPECT_EQ((after & mask) >> c.lowBit, c.row) << c.cellId;
        }
    }
}

TEST_F(CommonSettingCellsTest, ListCellsShowTheShippedTexts)
{
    image.SetByte(40444, 0x23);  // mode 2, speed 3
    EXPECT_EQ(R(CL_Comm_RS232C_SPPED), "9600");
    EXPECT_EQ(R(CL_Comm_RS232C_Mode), "Remote");
    // Bit 7 set shows Wide. The space key then sets bit 5, switching the password on and turning
    // 0x80 into 0xA0.
    image.SetByte(40449, 0x80);
    EXPECT_EQ(R(CL_Comm_Wide), "Wide");
    EXPECT_EQ(R(CL_Comm_PwrOnPassword), "Off");
    EXPECT_EQ(Press(CT_Null, CL_Comm_PwrOnPassword, 0, ' '), "On");
    EXPECT_EQ(image.GetByte(40449), 0xA0);
}

TEST_F(CommonSettingCellsTest, TimerBytes)
{
    // Typed seconds are scaled by the cell's units and kept within a byte.
    EXPECT_EQ(Type(CT_Null, CL_Comm_PwrSave_Timer1, 0, "30"), " 25.500");
    EXPECT_EQ(image.GetByte(40484), 255);
    EXPECT_EQ(Type(CT_Null, CL_Comm_PwrSave_Timer1, 0, "1.2"), "  1.200");
    EXPECT_EQ(image.GetByte(40484), 12);
    EXPECT_EQ(Type(CT_Null, CL_Comm_Ctcss_ReverseBurst, 0, "0.15"), "  0.150");
    EXPECT_EQ(image.GetByte(40454), 15);
    // Cells with the off text show it for 0; the others show the number.
    image.SetByte(40476, 0);
    image.SetByte(40478, 0);
    EXPECT_EQ(R(CL_Comm_AtResetTimer_A), "Off");
    EXPECT_EQ(R(CL_Comm_InactiveTimer), "  0.000");
    // The time-out timer stops at 180 s on the digital PMR446 model only.
    EXPECT_EQ(Type(CT_Null, CL_Comm_Tot_Timer, 0, "200"), "200.000");
    env.modelType = 3;
    EXPECT_EQ(Type(CT_Null, CL_Comm_Tot_Timer, 0, "200"), "180.000");
    EXPECT_EQ(image.GetByte(40472), 180);
}

TEST_F(CommonSettingCellsTest, TimeOutSwitchExistsOnlyWithItsHardwareBit)
{
    image.SetByte(44127, 0x80);
    // With byte 11 bit 4 clear, the cell renders empty and takes neither a key nor a choice.
    image.SetByte(11, 0x00);
    EXPECT_EQ(R(CL_Comm_Tot), "");
    Press(CT_Null, CL_Comm_Tot, 0, ' ');
    Choose(CT_Null, CL_Comm_Tot, 0, 0);
    EXPECT_EQ(image.GetByte(44127), 0x80) << "no input while the bit is clear";
    image.SetByte(11, 0x10);
    EXPECT_EQ(R(CL_Comm_Tot), "On");
    EXPECT_EQ(Choose(CT_Null, CL_Comm_Tot, 0, 0), "Off");
    EXPECT_EQ(image.GetByte(44127), 0x00);
}

TEST_F(CommonSettingCellsTest, DependentCellsGreyWhileTheirSwitchIsOff)
{
    struct Case {
        int cellId;
        int switchAddress;
        int switchBit;
        bool greyWhenSet;
    };
    // Every cell here except the scramble group code greys while its switch bit is clear; the
    // group code greys while bit 3 is set.
    for (const Case& c : {Case{CL_Comm_ManDown_Timer, 40445, 2, false}, Case{CL_Comm_ManDown_ReCycle, 40445, 2, false},
                          Case{CL_Comm_ManDown_Sairen, 40445, 2, false}, Case{CL_Comm_LowBatt2_Periods, 40520, 4, false},
                          Case{CL_Comm_Strv_LCD_OFF_Timer, 44466, 5, false}, Case{CL_Emer_Signal_Code, 40510, 4, false},
                          Case{CL_Emer_Signal_CodeLong, 40510, 4, false}, Case{CL_Comm_Scrm_GroupCode, 40417, 3, true}}) {
        image.SetByte(c.switchAddress, 0);
        R(c.cellId);
        EXPECT_EQ(Greyed(), !c.greyWhenSet) << c.cellId;
        image.SetByte(c.switchAddress, static_cast<uint8_t>(1 << c.switchBit));
        R(c.cellId);
        EXPECT_EQ(Greyed(), c.greyWhenSet) << c.cellId;
    }
    // Grey cells stay editable.
    image.SetByte(40445, 0);
    // With the man-down switch off, typing 9 still writes, held at 8.
    EXPECT_EQ(Type(CT_Null, CL_Comm_ManDown_ReCycle, 0, "9"), "8");
    EXPECT_EQ(image.GetByte(42201), 8);
}

TEST_F(CommonSettingCellsTest, SwitchesAskForAFullRedrawOnEveryRequest)
{
    for (int id : {CL_Comm_Scrm_Type, CL_Comm_ManDown_ON, CL_Comm_LowBatt1, CL_Comm_LowBatt2, CL_Comm_Strv_LCD_OFF,
                   CL_Emer_Signal_CodeEna}) {
        R(id);
        // Each of these switch cells sets the everything flag when rendered;
        // CL_Comm_LowBatt1_TX_End does not.
        EXPECT_TRUE((flagsSeen & indCellRequest::kFlagEverything) != 0) << id;
    }
    R(CL_Comm_LowBatt1_TX_End);
    EXPECT_EQ(flagsSeen & indCellRequest::kFlagEverything, 0);
}

TEST_F(CommonSettingCellsTest, PasswordsAreDecimalDigitsInNibbles)
{
    image.SetByte(40412, 0x12);
    image.SetByte(40413, 0x34);
    image.SetByte(40414, 0x56);
    image.SetByte(40415, 0x78);
    image.SetByte(40416, 0x90);
    // Two digits are kept per byte: 0x12 0x34 read as 1234, and the dealer code's three bytes read
    // as 567890.
    EXPECT_EQ(R(CL_Comm_UserPassword), "1234");
    EXPECT_EQ(R(CL_Comm_DealerPasscode), "567890");
    // The letter is dropped and the remaining digits 98 are right-aligned with zeros to 0098.
    EXPECT_EQ(Type(CT_Null, CL_Comm_UserPassword, 0, "9A8"), "0098") << "letters are not digits here";
    EXPECT_EQ(image.GetByte(40412), 0x00);
    EXPECT_EQ(image.GetByte(40413), 0x98);
    EXPECT_EQ(image.GetByte(40414), 0x56) << "the dealer code next to it stays";
    // The seven typed digits are cut to six, so 40416 ends as 0x56.
    EXPECT_EQ(Type(CT_Null, CL_Comm_DealerPasscode, 0, "1234567"), "123456");
    EXPECT_EQ(image.GetByte(40416), 0x56);
}

TEST_F(CommonSettingCellsTest, CommentsKeepOnlyPrintableCharacters)
{
    // The tab is stored as a space at offset 5, and the two bytes above 0x7F are not kept. The
    // rest of the field, up to offset 15, is filled with spaces.
    EXPECT_EQ(Type(CT_Null, CL_Comm_CloneComment2, 0, "Fleet\t7\xC3\xA9"), "Fleet 7");
    EXPECT_EQ(image.GetByte(40542 + 5), ' ');
    EXPECT_EQ(image.GetByte(40542 + 7), ' ');
    EXPECT_EQ(image.GetByte(40542 + 15), ' ');
    EXPECT_EQ(image.GetByte(40526), 0) << "the first comment stays";
}

TEST_F(CommonSettingCellsTest, MaxAlertLevelSpansTheNibbleAndBitSix)
{
    image.SetByte(40521, 0x10);  // a radio with an alert level of its own
    image.SetByte(40433, 0x45);  // level 105
    // The level is the low nibble, plus 100 when bit 6 is set: 0x45 is 105, and choosing 3 writes
    // 0x03.
    EXPECT_EQ(Choose(CT_Null, CL_Emer_Setting_MaxAlert, 0, 3), "3");
    EXPECT_EQ(image.GetByte(40433), 0x03);
    image.SetByte(40433, 0xB2);
    // Choosing 100 writes nibble 0 and bit 6, and keeps 0xB2's bits 4, 5 and 7.
    EXPECT_EQ(Choose(CT_Null, CL_Emer_Setting_MaxAlert, 0, 100), "Linked to volume");
    EXPECT_EQ(image.GetByte(40433), 0xF0) << "bits 4, 5 and 7 stay";
    image.SetByte(40433, 0x47);
    Press(CT_Null, CL_Emer_Setting_MaxAlert, 0, cmcCellCapsule::kStepBack);
    EXPECT_EQ(image.GetByte(40433), 0x08) << "the step from 107 goes to the list's neighbour of it";
}

TEST_F(CommonSettingCellsTest, WordsAreBigEndian)
{
    // 1000 is stored as 10000 (0x2710), high byte first.
    EXPECT_EQ(Type(CT_Null, CL_Exp_BeepFreq_Low, 0, "1000"), "1000");
    EXPECT_EQ(image.GetByte(40422), 0x27);
    EXPECT_EQ(image.GetByte(40423), 0x10);
    EXPECT_EQ(Type(CT_Null, CL_Exp_BeepFreq_High, 0, "5000"), "3000") << "held at the top";
    EXPECT_EQ(image.GetWord(40424), 30000);
    EXPECT_EQ(Type(CT_Null, CL_Exp_UserCtcss, 0, "123.45"), "123.5") << "rounded half away from zero";
    EXPECT_EQ(image.GetWord(40712), 1235);
    // 30 is below the lowest tone, so it is held at 60.0.
    EXPECT_EQ(Type(CT_Null, CL_Exp_UserCtcss, 0, "30"), " 60.0");
}

// The identity is the user's only in data of a radio of the newer level; in
// other data it takes no input, and warns of nothing.
TEST_F(CommonSettingCellsTest, ZeroSelfIdentityWarnsAndTheCheckCellCollectsIt)
{
    image.SetWord(40514, 0x0000);
    EXPECT_EQ(R(CL_Comm_Msk_Mdc_SelfID), "0000");
    EXPECT_FALSE(Warned());
    Render(CT_Null, CL_Check_Common_Mdc_SelfID);
    EXPECT_FALSE(Warned());

    // Setting bit 4 of 40521 marks the data as coming from a radio of the newer level.
    image.SetByte(40521, static_cast<uint8_t>(image.GetByte(40521) | 0x10));
    EXPECT_EQ(R(CL_Comm_Msk_Mdc_SelfID), "0000");
    EXPECT_TRUE(Warned());
    Render(CT_Null, CL_Check_Common_Mdc_SelfID);
    EXPECT_TRUE(Warned());
    // Hex input is shown in capitals and stored as the word 0x1A2F, which clears the warning.
    EXPECT_EQ(Type(CT_Null, CL_Comm_Msk_Mdc_SelfID, 0, "1a2f"), "1A2F");
    EXPECT_FALSE(Warned());
    EXPECT_EQ(image.GetWord(40514), 0x1A2F);
    Render(CT_Null, CL_Check_Common_Mdc_SelfID);
    EXPECT_FALSE(Warned());
}

TEST_F(CommonSettingCellsTest, DecimalCellsAndTheirZeroTexts)
{
    image.SetByte(40489, 0);
    EXPECT_EQ(R(CL_Comm_Tot_Reset), "Off");
    // 16 is held at 15.
    EXPECT_EQ(Type(CT_Null, CL_Comm_Tot_Reset, 0, "16"), " 15.000");
    EXPECT_EQ(image.GetByte(40489), 15);
    // The timer counts hundredths: 3 s is held at 255, shown as 2.55, and one step further wraps
    // to 0.
    EXPECT_EQ(Type(CT_Null, CL_Comm_Msk_DosTimer, 0, "3"), "  2.55");
    EXPECT_EQ(image.GetByte(40516), 255);
    EXPECT_EQ(Press(CT_Null, CL_Comm_Msk_DosTimer, 0, ' '), "  0.00") << "steps wrap";
    // A repeat count of 0 reads as "for ever" on paper, as 0 on the sheet.
    image.SetByte(40432, 0);
    EXPECT_EQ(R(CL_Emer_Setting_RptCycle), "0");
    // Without a grid, the cell renders as it would on paper.
    grid = nullptr;
    EXPECT_EQ(R(CL_Emer_Setting_RptCycle), "Infinite");
}

TEST_F(CommonSettingCellsTest, ScatteredBitsMakeOneValue)
{
    image.SetByte(40448, 0x04);  // bit 2 is the value's high bit
    EXPECT_EQ(R(CL_Exp_BattTypeChange), "Dry cell");
    image.SetByte(40448, 0xF3);
    // Value 1 sets only its low bit, bit 3, so 0xF3 becomes 0xFB and bit 2 stays clear.
    Choose(CT_Null, CL_Exp_BattTypeChange, 0, 1);
    EXPECT_EQ(image.GetByte(40448), 0xFB);
}

TEST_F(CommonSettingCellsTest, CellsWithoutAnEntryShowThePlaceholder)
{
    // Each of these cells renders a number followed by *Yet*.
    EXPECT_EQ(R(CL_Comm_EmerIn), "453 *Yet*");
    EXPECT_EQ(R(CL_Exp_IgnitionTimer), "560 *Yet*");
}

}  // namespace
