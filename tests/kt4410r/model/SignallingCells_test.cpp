// The first data-signalling system and the digital-mode cells through the
// dispatcher, over the shipped choice lists.
#include "CellGroupFixture.h"
#include "model/CellRequests.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class SignallingCellsTest : public CellGroupTest {
protected:
    // The address count is the word at 41864, the same word the group-count cell writes.
    void SetCount(int count) { image.SetWord(41864, static_cast<uint16_t>(count)); }
    // True when the last render gave the cell's text the olive colour the request code uses.
    bool Olive() const { return cell.font && cell.font->colour == indCellRequest::kOliveText; }
};

TEST_F(SignallingCellsTest, IndividualRangeFollowsTheAddressCount)
{
    // With 13 addresses, row 0 shows the first address, 0000, row 1 the last, 0012, and a third
    // row is an error. With a count of 0, both rows show "----".
    SetCount(13);
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 0), "0000 (No Edit)");
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 1), "0012 (No Edit)");
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 2), "error");
    SetCount(1);
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 1), "0000 (No Edit)");
    SetCount(0);
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 0), "----");
    EXPECT_EQ(Render(CL_Msk_AdrRange_Individual, 1), "----");
}

// Every address of the range sheet, the group count among them, shows its
// four digits.
TEST_F(SignallingCellsTest, TheGroupCountShowsFourDigitsLikeTheOtherAddresses)
{
    // Each value is typed into both cells. 0 and 300 are zero-padded to four digits, and the last
    // value, 4095, is left in the count word.
    for (const auto& [typed, shown] : {std::pair{"300", "0300"}, {"0", "0000"}, {"4095", "4095"}}) {
        Typed(CL_Msk_AdrRange_Group, typed, 0, CT_MSK_AdrRange);
        EXPECT_EQ(Render(CL_Msk_AdrRange_Group, 0, CT_MSK_AdrRange), shown);
        Typed(CL_Msk_AdrRange_Common, typed);
        EXPECT_EQ(Render(CL_Msk_AdrRange_Common), shown);
    }
    EXPECT_EQ(image.GetWord(41864), 4095);
}

TEST_F(SignallingCellsTest, AddressCellsTakeFourDigitsUpTo4095)
{
    image.SetWord(41866, 7);
    EXPECT_EQ(Render(CL_Msk_AdrRange_Common), "0007");
    // 4096 is one past the largest address, so the text is refused and the word keeps 7.
    Typed(CL_Msk_AdrRange_Common, "4096");
    EXPECT_EQ(image.GetWord(41866), 7) << "refused";
    Typed(CL_Msk_AdrRange_Common, "4095");
    EXPECT_EQ(image.GetWord(41866), 4095);
    Typed(CL_Msk_Presl_Own_Id, "12");
    EXPECT_EQ(image.GetWord(41726), 12);
    // The sync word is read and shown as hexadecimal, not decimal.
    Typed(CL_Msk_Presl_Sync, "abcd");
    EXPECT_EQ(image.GetWord(41730), 0xABCD);
    EXPECT_EQ(Render(CL_Msk_Presl_Sync), "ABCD");
}

TEST_F(SignallingCellsTest, AddressesOutsideTheirRangeAreErrors)
{
    // A count of 100 makes 99 the last valid address, so 100 is an error for the killer and status
    // base cells.
    SetCount(100);
    const struct {
        int cellId;
        int category;
        int index;
        int address;
        bool error;
    } cases[] = {
        {CL_Msk_AdrRange_Killer, CT_Null, 0, 99, false},  {CL_Msk_AdrRange_Killer, CT_Null, 0, 100, true},
        {CL_Msk_IdGroup_Adr, CT_MSK_IdGroup, 0, 99, false}, {CL_Msk_IdGroup_Adr, CT_MSK_IdGroup, 0, 150, true},
        {CL_Msk_IdGroup_Adr, CT_MSK_IdGroup, 1, 150, false}, {CL_Msk_IdGroup_Adr, CT_MSK_IdGroup, 7, 50, true},
        {CL_Msk_Cfg_Status_FixBaseId, CT_Null, 0, 99, false}, {CL_Msk_Cfg_Status_FixBaseId, CT_Null, 0, 100, true},
        {CL_Msk_Cfg_Gps_FixBaseId, CT_Null, 0, 100, true},  {CL_Msk_CallList_Adr, CT_MSK_CallList, 5, 4000, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.cellId) + " index " + std::to_string(k.index) + " address " +
                     std::to_string(k.address));
        // Even an out-of-range address is stored and echoed zero-padded, "99" as "0099". The error
        // appears as a mark on the render that follows.
        Typed(k.cellId, std::to_string(k.address), k.index, k.category);
        EXPECT_EQ(capsule.output, std::string(4 - std::to_string(k.address).size(), '0') + std::to_string(k.address));
        EXPECT_EQ(Render(k.cellId, k.index, k.category).empty(), false);
        EXPECT_EQ(Error(), k.error);
    }
    // Call-list entries are four bytes apart from 35792, so entry 5 is at 35812, and 4000 is kept
    // as decimal digits.
    EXPECT_EQ(BcdWordAt(image, 35792 + 4 * 5), 4000) << "call-list addresses are four decimal digits";

    // With model type 2, the check cell reports the out-of-range killer address and clears once
    // that address is back in range.
    env.modelType = 2;
    Typed(CL_Msk_AdrRange_Killer, "200");
    Render(CL_Check_Msk_IdRange);
    EXPECT_TRUE(Error()) << "the check list collects the killer address";
    Typed(CL_Msk_AdrRange_Killer, "20");
    Render(CL_Check_Msk_IdRange);
    EXPECT_FALSE(Error());
}

// An entry never given an address (its four digit bytes FF) is unset: it
// shows so without an error mark, text that is not an address leaves its
// bytes as they are, and an address typed or stepped in is taken.
TEST_F(SignallingCellsTest, AnUnsetCallListEntryShowsUnsetUntilAnAddressIsEntered)
{
    SetCount(100);
    const int entry = 6;
    // Entry 6 starts at 35792 + 24 = 35816.
    const int digits = 35792 + 4 * entry;
    const auto unset = [&] {
        for (int i = 0; i < 4; ++i) {
            SetByte(digits + i, 0xFF);
        }
    };
    const auto bytesUnset = [&] {
        return Byte(digits) == 0xFF && Byte(digits + 1) == 0xFF && Byte(digits + 2) == 0xFF && Byte(digits + 3) == 0xFF;
    };
    unset();
    EXPECT_EQ(Render(CL_Msk_CallList_Adr, entry, CT_MSK_CallList), "----");
    EXPECT_FALSE(Error());

    // Key 13 opens an editor, which starts empty rather than showing the FF bytes read as a
    // number.
    Request(CL_Msk_CallList_Adr, entry, 13, CT_MSK_CallList);
    EXPECT_EQ(capsule.resultCode, cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(capsule.output, "") << "the editor does not offer 65535";

    // Empty text, letters, a number past 4095 and a negative number all leave the four bytes at
    // FF. Each keeps the unset display and shows no error.
    for (const char* refused : {"", "x", "5000", "-1"}) {
        Typed(CL_Msk_CallList_Adr, refused, entry, CT_MSK_CallList);
        EXPECT_TRUE(bytesUnset()) << refused;
        EXPECT_EQ(capsule.output, "----") << refused;
        EXPECT_FALSE(Error()) << refused;
    }

    Typed(CL_Msk_CallList_Adr, "30", entry, CT_MSK_CallList);
    EXPECT_EQ(BcdWordAt(image, digits), 30);
    EXPECT_EQ(Render(CL_Msk_CallList_Adr, entry, CT_MSK_CallList), "0030");
    unset();
    // A step from the unset state goes to address 0.
    Request(CL_Msk_CallList_Adr, entry, ' ', CT_MSK_CallList);
    EXPECT_EQ(BcdWordAt(image, digits), 0) << "stepping starts at the first address";
}

TEST_F(SignallingCellsTest, RecordCellsOfGroupsCallListAndMessages)
{
    Choose(CL_Msk_IdGroup_Bell, 2, 3, CT_MSK_IdGroup);
    Typed(CL_Msk_IdGroup_Text, "GROUP", 3, CT_MSK_IdGroup);
    datCh group(&image);
    group.Read(LK_MskIdGroup, 3);
    EXPECT_EQ(group.bell, 2);
    EXPECT_EQ(group.name[4], 'P');
    EXPECT_EQ(Render(CL_Msk_IdGroup_Bell, 3, CT_MSK_IdGroup), "Twice");

    // Key '2' on entry 4 sets bit 6 of the digit byte, 0x40, and the render shows that position as
    // "2" among underscores.
    Request(CL_Msk_CallList_Digit, 4, '2', CT_MSK_CallList);
    Choose(CL_Msk_CallList_Sel, 1, 4, CT_MSK_CallList);
    datCh entry(&image);
    entry.Read(LK_MskCallList, 4);
    EXPECT_EQ(entry.digit, 0x40) << "digit 2 is bit 6, kept in place";
    EXPECT_EQ(entry.sel, 1);
    EXPECT_EQ(Render(CL_Msk_CallList_Digit, 4, CT_MSK_CallList), "_2__\n");

    Choose(CL_Msk_Msg_Status_Rriority, 1, 2, CT_MSK_Msg_Status);
    Typed(CL_Msk_Msg_Status_Text_Tx, "SEND", 2, CT_MSK_Msg_Status);
    Choose(CL_Msk_Msg_ShortTxtTxMsg_Sel, 1, 6, CT_MSK_Msg_ShortTxt);
    datCh status(&image);
    status.Read(LK_MskMsgStatus, 2);
    EXPECT_TRUE(status.priority);
    EXPECT_EQ(status.text2[0], 'S');
    datCh shortText(&image);
    shortText.Read(LK_MskShortText, 6);
    EXPECT_TRUE(shortText.selection);
}

TEST_F(SignallingCellsTest, TheRadiosOwnStatusMessageIsShownOnly)
{
    // Status record 23 is fixed: a chosen beep is not written, its text stays 0, and the render
    // shows "Off" in olive. Record 22 takes the same choice.
    Choose(CL_Msk_Msg_Status_Beep, 3, 23, CT_MSK_Msg_Status);
    datCh fixed(&image);
    fixed.Read(LK_MskMsgStatus, 23);
    EXPECT_EQ(fixed.beep, 0);
    EXPECT_TRUE(Olive());
    EXPECT_EQ(capsule.output, "Off");
    Typed(CL_Msk_Msg_Status_Text_Rx, "XX", 23, CT_MSK_Msg_Status);
    fixed.Read(LK_MskMsgStatus, 23);
    EXPECT_EQ(fixed.name[0], 0);
    Choose(CL_Msk_Msg_Status_Beep, 3, 22, CT_MSK_Msg_Status);
    fixed.Read(LK_MskMsgStatus, 22);
    EXPECT_EQ(fixed.beep, 3);
    EXPECT_FALSE(Olive());
}

TEST_F(SignallingCellsTest, ConfigurationBitsAndTimers)
{
    const struct {
        int cellId;
        int address;
        int mask;
        int value;
    } bits[] = {
        {CL_Msk_Cfg_Enc_PttCall, 42233, 0x80, 1},      {CL_Msk_Cfg_Enc_PreEmphasis, 42233, 0x40, 1},
        {CL_Msk_Cfg_Enc_PttSideTone, 42233, 0x04, 1},  {CL_Msk_Cfg_Dec_MuteMskTone, 42233, 0x20, 1},
        {CL_Msk_Cfg_Gps_Auto, 42233, 0x10, 1},         {CL_Msk_Cfg_Gps_Sentence, 42233, 0x03, 2},
        {CL_Msk_Cfg_Dec_ANI_Disp, 42235, 0x30, 3},     {CL_Msk_Cfg_Etc_PttEnableAtConnect, 42235, 0x80, 1},
        {CL_Msk_Cfg_Status_Send_On, 42234, 0x02, 1},   {CL_Msk_Cfg_Status_Send_Off, 42234, 0x01, 1},
        {CL_Msk_Cfg_Gps_Send_Base, 42234, 0x40, 1},    {CL_Msk_Cfg_Gps_Send_Logoff, 42234, 0x10, 1},
        {CL_Msk_Cfg_Gps_Send_Status, 42234, 0x08, 1},  {CL_Msk_Cfg_Gps_Send_Sdm, 42234, 0x20, 1},
        {CL_Msk_Cfg_Gps_Send_Emer, 42234, 0x80, 1},    {CL_Msk_Cfg_Gps_Send_ManDown, 42234, 0x04, 1},
        {CL_Msk_Cfg_Status_Send_PrioA, 40448, 0x40, 1}, {CL_Msk_Presl_Ptt_Side, 41734, 0x0C, 3},
        {CL_Msk_AdrRange_CountryCode, 41870, 0xFF, 9}, {CL_Msk_Presl_Country, 41732, 0xFF, 15},
    };
    for (const auto& k : bits) {
        SCOPED_TRACE(k.cellId);
        // Position of the mask's lowest set bit. Every mask here is nonzero, which __builtin_ctz
        // needs.
        const int low = __builtin_ctz(static_cast<unsigned>(k.mask));
        // Both backgrounds show that a choice clears and sets only the masked bits. Gps_Sentence,
        // mask 0x03, value 2 over 0xFF gives 0xFE; Ptt_Side, mask 0x0C, value 3 over 0x00 gives
        // 0x0C.
        for (const int background : {0x00, 0xFF}) {
            SetByte(k.address, background);
            Choose(k.cellId, k.value);
            EXPECT_EQ(Byte(k.address), (background & ~k.mask) | (k.value << low));
        }
    }
    Typed(CL_Msk_TimingErr_NA, "9");
    EXPECT_EQ(Byte(42198), 8);
    Typed(CL_Msk_TimingErr_TAC, "0");
    // Typed times are held to their minimum: "0" becomes 1, one 0.01-second step.
    EXPECT_EQ(Byte(42202), 1) << "0.01 at least";
    Typed(CL_Msk_TimingErr_LetCall, "1.5");
    EXPECT_EQ(Byte(42207), 150);
    Typed(CL_Msk_Cfg_Gps_TimeMarker, "1:00");
    // 1:00 is 60 seconds, which is two 30-second steps; "0:00" below is held to one step.
    EXPECT_EQ(Byte(42231), 2) << "steps of 30 seconds";
    Typed(CL_Msk_Cfg_Gps_IntervalTimer, "0:00");
    EXPECT_EQ(Byte(42232), 1) << "30 seconds at least";
    Typed(CL_Msk_Cfg_Dec_ANI_Disp_Timer, "2.5");
    EXPECT_EQ(Byte(42228), 25);
}

TEST_F(SignallingCellsTest, DigitalTimersNeedTheDigitalUnit)
{
    // With byte 11 clear, the digital timer cells render empty and take no input, so 0x90 stays.
    SetByte(11, 0);
    SetByte(44118, 0x90);
    for (const int id : {CL_Dig_Tim_TxWait, CL_Dig_Tim_Chk, CL_Dig_Tim_Breakin, CL_Dig_Tim_NR, CL_Dig_Tim_L0Level}) {
        EXPECT_EQ(Render(id), "") << id;
    }
    Typed(CL_Dig_Tim_L0Level, "-100");
    EXPECT_EQ(Byte(44118), 0x90) << "no input without the unit";

    SetByte(11, 0x10);
    // The level byte reads as a signed value: 0x90 is 144 - 256 = -112. "-100" stores 0x9C and
    // "-115" stores 0x8D, while "-99" is held to -100.
    EXPECT_EQ(Render(CL_Dig_Tim_L0Level), "-112");
    Typed(CL_Dig_Tim_L0Level, "-100");
    EXPECT_EQ(Byte(44118), 0x9C);
    Typed(CL_Dig_Tim_L0Level, "-115");
    EXPECT_EQ(Byte(44118), 0x8D);
    Typed(CL_Dig_Tim_L0Level, "-99");
    EXPECT_EQ(Byte(44118), 0x9C) << "held to -100";
    Typed(CL_Dig_Tim_Chk, "0.5");
    EXPECT_EQ(image.GetWord(44110), 500);
    Typed(CL_Dig_Tim_Free, "0.01");
    EXPECT_EQ(image.GetWord(44112), 100);
    Typed(CL_Dig_Tim_Tac, "0");
    EXPECT_EQ(image.GetWord(44114), 0);
    Typed(CL_Dig_Tim_Wakeup, "17");
    EXPECT_EQ(Byte(44119), 16);
    Choose(CL_Dig_Tim_TxWait, 5);
    // The wait choice fills only the low nibble of 44122.
    EXPECT_EQ(Byte(44122) & 0x0F, 5);
}

TEST_F(SignallingCellsTest, DigitalMessagesAndStatusTexts)
{
    Typed(CL_Dig_ProgMes_LowBatt, "LOW BAT");
    // The low-battery message starts 96 bytes past 44130. The seven typed characters are followed
    // by a space in the eighth byte.
    EXPECT_EQ(Byte(44130 + 96), 'L');
    EXPECT_EQ(Byte(44130 + 103), ' ');
    EXPECT_EQ(Render(CL_Dig_ProgMes_LowBatt), "LOW BAT");
    Typed(CL_Dig_Msg_Status_Text_Rx, "ABCDEFGHIJKLMNOPQ", 3, CT_Dig_Msg_Status);
    // Status record 3 starts 60 bytes past 43470. Of the 17 typed characters only 16 are kept,
    // ending with 'P', and the next byte, the beep, stays 0 until it is chosen.
    EXPECT_EQ(Byte(43470 + 60 + 15), 'P') << "16 characters";
    EXPECT_EQ(Byte(43470 + 60 + 16), 0) << "the beep byte stays";
    Choose(CL_Dig_Msg_Status_Beep, 4, 3, CT_Dig_Msg_Status);
    EXPECT_EQ(Byte(43470 + 60 + 16), 4);
}

}  // namespace
