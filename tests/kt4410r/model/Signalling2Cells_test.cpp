/*
 * Drives the cells of the second data-signalling table: five systems of 26 bytes each from 44470,
 * with the row index equal to the system number. The tests check that each request lands in its
 * own system's bytes and bits, how typed times are scaled and held, and how list choices share a
 * byte by nibbles. They also check the zero self-identity warning gated by bit 0x10 of 40521, and
 * that rows past system 4 render empty and write nothing.
 */
#include "SettingCellsFixture.h"
#include "model/ImageLayout.h"

#include <gtest/gtest.h>

namespace {

class Signalling2CellsTest : public SettingCellsTest {
protected:
    // Sys(2, 3) is 44470 + 52 + 3 = 44525, which is system 2's self-identity word.
    static int Sys(int system, int offset) { return 44470 + 26 * system + offset; }
};

TEST_F(Signalling2CellsTest, SelfIdentityOfEachSystemHasItsOwnWord)
{
    EXPECT_EQ(Type(CT_Null, CL_Mdc_General_Self_Id, 2, "beef"), "BEEF");
    // The word is stored high byte first: 0xBE, then 0xEF.
    EXPECT_EQ(image.GetByte(44525), 0xBE);
    EXPECT_EQ(image.GetByte(44526), 0xEF);
    EXPECT_EQ(image.GetWord(Sys(1, 3)), 0) << "system 1 stays";
    EXPECT_EQ(image.GetWord(Sys(3, 3)), 0) << "system 3 stays";
}

// The identities are the user's only in data of a radio of the newer level;
// in other data they take no input, and warn of nothing.
TEST_F(Signalling2CellsTest, ZeroIdentityWarnsAndTheCheckCellCollectsIt)
{
    // Sets the bit that makes the identities the user's, then gives all five systems nonzero
    // identities so the check cell starts with no warning.
    image.SetByte(40521, static_cast<uint8_t>(image.GetByte(40521) | 0x10));
    for (int s = 0; s < 5; ++s) {
        image.SetWord(Sys(s, 3), static_cast<uint16_t>(0x1000 + s));
    }
    Render(CT_Null, CL_Check_Mdc_SelfID);
    EXPECT_FALSE(Warned());
    image.SetWord(Sys(4, 3), 0);
    EXPECT_EQ(Render(CT_Null, CL_Mdc_General_Self_Id, 4), "0000");
    EXPECT_TRUE(Warned());
    Render(CT_Null, CL_Check_Mdc_SelfID);
    EXPECT_TRUE(Warned());

    // With the bit cleared, the same zero identity is shown, but neither the cell nor the check
    // cell warns.
    image.SetByte(40521, static_cast<uint8_t>(image.GetByte(40521) & ~0x10));
    EXPECT_EQ(Render(CT_Null, CL_Mdc_General_Self_Id, 4), "0000");
    EXPECT_FALSE(Warned());
    Render(CT_Null, CL_Check_Mdc_SelfID);
    EXPECT_FALSE(Warned());
}

TEST_F(Signalling2CellsTest, RowsPastTheFifthSystemAreEmptyAndTouchNothing)
{
    const int aliasFirst = area::kAliases.At(0);
    for (int a = aliasFirst; a < aliasFirst + 12; ++a) {
        image.SetByte(a, 0x33);
    }
    for (int id : {CL_Mdc_General_Self_Id, CL_Mdc_System_List_General, CL_Mdc_PttId_Pre_Time, CL_Mdc_Emg_No_Polite,
                   CL_Mdc_Revive_Rx}) {
        // Row 5 is one past system 4, and -1 is before system 0. Typing, stepping and rendering
        // there must leave the alias bytes, filled with 0x33, as they were.
        EXPECT_EQ(Render(CT_Null, id, 5), "") << id;
        Type(CT_Null, id, 5, "7");
        Press(CT_Null, id, 5, ' ');
        Render(CT_Null, id, -1);
    }
    for (int a = aliasFirst; a < aliasFirst + 12; ++a) {
        EXPECT_EQ(image.GetByte(a), 0x33) << "alias byte " << a - aliasFirst;
    }
}

TEST_F(Signalling2CellsTest, HalfSecondTimesAreKeptInFifths)
{
    // "2.5" is stored as 5, so one unit is half a second. "2.7" drops to 2.5, and "90" is held at
    // 60.0, stored as 120.
    EXPECT_EQ(Type(CT_Null, CL_Mdc_PttId_Pre_Time, 1, "2.5"), "  2.5");
    EXPECT_EQ(image.GetByte(Sys(1, 11)), 5);
    EXPECT_EQ(Type(CT_Null, CL_Mdc_PttId_Post_Time, 1, "2.7"), "  2.5") << "cut to half seconds";
    EXPECT_EQ(Type(CT_Null, CL_Mdc_Emg_Disp_Time, 1, "90"), " 60.0");
    EXPECT_EQ(image.GetByte(Sys(1, 15)), 120);
}

TEST_F(Signalling2CellsTest, SystemFieldsReachTheirBytesAndBits)
{
    struct Case {
        int cellId;
        const char* typed;  // nullptr: choose row 1 instead
        int offset;
        int mask;
        int expected;
    };
    // Typed values past a field's range are held: "300" becomes 255, and "20" into the low nibble
    // becomes 0x0F. A nullptr row chooses list row 1 instead, which sets the single owned bit.
    const Case cases[] = {
        {CL_Mdc_General_Initial_Tx_Delay, "1.5", 5, 0xFF, 150}, {CL_Mdc_General_Tx_Sync_Retry, "300", 6, 0xFF, 255},
        {CL_Mdc_General_Rx_Sync_Threshold, "10", 7, 0xFF, 29}, {CL_Mdc_General_Coast_Time, "1", 9, 0xFF, 50},
        {CL_Mdc_Emg_No_Polite, "12", 18, 0xF0, 0xC0},          {CL_Mdc_Emg_No_Impolite, "20", 18, 0x0F, 0x0F},
        {CL_Mdc_Emg_Ack_Wait, "3.3", 14, 0xFF, 33},            {CL_Mdc_Emg_Free_Wait, "45", 16, 0xFF, 45},
        {CL_Mdc_Stun_Ack_Delay, "30", 21, 0xFF, 255},           {CL_Mdc_PttId_Rt_Beep, nullptr, 13, 0x08, 0x08},
        {CL_Mdc_Emg_No_Disp, nullptr, 17, 0x10, 0x10},          {CL_Mdc_General_Tones_Req, nullptr, 10, 0x20, 0x20},
        {CL_Mdc_Revive_Rx, nullptr, 24, 0x80, 0x80},
    };
    for (const Case& c : cases) {
        if (c.typed != nullptr) {
            Type(CT_Null, c.cellId, 3, c.typed);
        } else {
            Choose(CT_Null, c.cellId, 3, 1);
        }
        EXPECT_EQ(image.GetByte(Sys(3, c.offset)) & c.mask, c.expected) << c.cellId;
        // System 2 lies directly below system 3, so a write landing 26 bytes too low would show
        // here.
        EXPECT_EQ(image.GetByte(Sys(2, c.offset)), 0) << c.cellId << " system 2 stays";
    }
}

TEST_F(Signalling2CellsTest, ListChoicesTakeOneNibbleEach)
{
    Choose(CT_Null, CL_Mdc_System_List_Emg, 0, 7);
    Choose(CT_Null, CL_Mdc_System_List_RadioChk, 0, 2);
    Choose(CT_Null, CL_Mdc_System_List_Revive, 0, 15);
    // Emergency choice 7 fills the high nibble and radio-check choice 2 the low nibble of Sys(0,
    // 1), giving 0x72.
    EXPECT_EQ(image.GetByte(Sys(0, 1)), 0x72);
    EXPECT_EQ(image.GetByte(Sys(0, 2)), 0x0F);
    EXPECT_EQ(Render(CT_Null, CL_Mdc_System_List_Emg, 0), "List 7");
    // Typed text that matches a list item is taken like a choice: "List 9" puts 9 in the high
    // nibble, giving 0x90.
    EXPECT_EQ(Type(CT_Null, CL_Mdc_System_List_General, 0, "List 9"), "List 9");
    EXPECT_EQ(image.GetByte(Sys(0, 0)), 0x90);
}

TEST_F(Signalling2CellsTest, RowLabelsAndAliases)
{
    EXPECT_EQ(Render(CT_Null, CL_Mdc_System_List_Text, 3), "Sys 3");
    EXPECT_EQ(Render(CT_Null, CL_Mdc_RadioChk_Text, 0), "RdoC 0");
    // The alias identity is shown as four upper-case hex digits, and 0xA1 is written to alias
    // record 2.
    EXPECT_EQ(Type(CT_MDC_Alias, CL_Mdc_Alias1_ID, 2, "0a1"), "00A1");
    EXPECT_EQ(datCh(&image).Read(LK_MdcAlias, 2).id, 0xA1);
    Choose(CT_MDC_Alias, CL_Mdc_Alias1_Beep_Type, 2, 3);
    EXPECT_EQ(datCh(&image).Read(LK_MdcAlias, 2).beepType, 3);
    // Under CT_MDC_Alias, every cell from Alias2_Strip to Alias5_Text renders empty.
    for (int id = CL_Mdc_Alias2_Strip; id <= CL_Mdc_Alias5_Text; ++id) {
        EXPECT_EQ(Render(CT_MDC_Alias, id, 2), "") << id;
    }
    // A cell with no content yet renders its id followed by " *Yet*".
    EXPECT_EQ(Render(CT_Null, CL_Mdc_General_Text + 8), std::to_string(CL_Mdc_General_Text + 8) + " *Yet*");
}

}  // namespace
