// Bank sheets, row numbers and memory channel rows through the dispatcher.
#include "CellGroupFixture.h"
#include "model/ImageWords.h"
#include "model/SegPainter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds helpers to the cell fixture that read or rewrite one channel record of the fixture's image,
// in the record layout that Kind() selects.
class BankChannelCellsTest : public CellGroupTest {
protected:
    // This returns a copy. A change to the copy does not reach the image until ChangeChannel
    // writes it back.
    datCh Channel(int i)
    {
        datCh ch(&image);
        ch.Read(Kind(), i);
        return ch;
    }
    // Reads the record, applies the change and writes the whole record back, so fields the lambda
    // leaves alone keep their values.
    void ChangeChannel(int i, const std::function<void(datCh&)>& change)
    {
        datCh ch = Channel(i);
        change(ch);
        ch.Write(Kind(), i);
    }
    // These are the layout flags of the cell the fixture handled last, which lets a test see a
    // cell's alignment after a choice or an entry.
    uint8_t Layout() const { return cell.layoutFlags; }
};

TEST_F(BankChannelCellsTest, CountersOverBanksAndChannelsInUse)
{
    // Banks of 3 and 4 channels hold 7 channels, and channel 1 is made unused. That gives 6
    // channels in use and 128 - 6 = 122 left, while the banks' sizes leave 128 - 7 = 121. Bank 0
    // then has 2 channels in use and bank 1 has 4.
    Banks({3, 4});
    SetLabel(1, 0);
    const struct {
        int cellId;
        int index;
        const char* shown;
    } cases[] = {
        {CL_Bank_UsedTotal, 0, "6"},   {CL_Bank_UsedLeft, 0, "122"},  {CL_Mch_Bank_Total, 0, "7"},
        {CL_Mch_Bank_Left, 0, "121"},  {CL_Mch_UsedCHs, 0, "2"},      {CL_Mch_UsedCHs, 1, "4"},
        {CL_Mch_UsedCHs_Total, 0, "6"}, {CL_Mch_UsedCHs_Left, 0, "122"}, {CL_Bank_UsedQty, 0, "3"},
        {CL_Bank_UsedQty, 1, "3"},     {CL_Bank_UsedQty, 9, "-1"},    {CL_Misc_ChNo_0Base, 4, "4"},
        {CL_Misc_ChNo_1Base, 4, "5"},  {CL_Bank_Corvalink, 0, "Non"}, {CL_FBits, 0, "102 *Yet*"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Render(k.cellId, k.index, CT_BankOp), k.shown) << k.cellId << " index " << k.index;
    }
    // With one list and no banks, the per-bank count shows dashes instead of a number.
    Banks({7});
    EXPECT_EQ(Render(CL_Bank_UsedQty, 0, CT_BankOp), "---") << "one list: no banks to count";
}

TEST_F(BankChannelCellsTest, BankModeResetsTheBankSizes)
{
    Banks({10});
    // Choice 1 switches to banks, and banks 0 and 1 then hold 4 channels each. Choice 0 further
    // down gives bank 0 all 128 channels and bank 1 none.
    Choose(CL_Bank_SelBankFree, 1, 0, CT_BankOp);
    EXPECT_EQ(BankSize(image, 0), 4);
    EXPECT_EQ(BankSize(image, 1), 4);
    EXPECT_EQ(lastFlags & indCellRequest::kFlagEverything, indCellRequest::kFlagEverything);
    EXPECT_EQ(Render(CL_Bank_SelBankFree, 0, CT_BankOp), "Banks");
    EXPECT_EQ(TakeEvents().front(), std::to_string(EV_ImageChanged) + ":0:0");
    Choose(CL_Bank_SelBankFree, 0, 0, CT_BankOp);
    EXPECT_EQ(BankSize(image, 0), 128);
    EXPECT_EQ(BankSize(image, 1), 0);
}

TEST_F(BankChannelCellsTest, BankShrinksOnlyByItsEmptyChannelsAtTheEnd)
{
    Banks({10, 2});
    for (int i = 7; i <= 9; ++i) {
        SetLabel(i, 0);
    }
    // Channels 7 to 9 are bank 0's only empty channels at its end, so asking for 6 stops at 7 with
    // one prompt. Bank 1's channels, labelled 11 and 12, move down to list indexes 7 and 8.
    Typed(CL_Mch_Bank, "6", 0, CT_BankOp);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"A bank can give up only the empty channels at its end."});
    EXPECT_EQ(BankSize(image, 0), 7);
    EXPECT_EQ(Labels(0, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 11, 12})) << "bank 1 moved down";
    EXPECT_EQ(capsule.output, "7");
    EXPECT_EQ(lastFlags & indCellRequest::kFlagRowState, indCellRequest::kFlagRowState);
    EXPECT_EQ(repacks, 1);
    // Stepping back from 7 would give up channel 6, which is in use, so the size stays.
    Request(CL_Mch_Bank, 0, cmcCellCapsule::kStepBack, CT_BankOp);
    EXPECT_EQ(BankSize(image, 0), 7) << "a step stops at the last channel in use";
}

TEST_F(BankChannelCellsTest, BankGrowsByEmptyChannelsAfterItsLast)
{
    Banks({2, 2});
    // Growing bank 0 from 2 to 4 inserts two empty channels, labelled 0, at list indexes 2 and 3.
    // Bank 1's channels 3 and 4 move to indexes 4 and 5.
    Typed(CL_Mch_Bank, "4", 0, CT_BankOp);
    EXPECT_EQ(BankSize(image, 0), 4);
    EXPECT_EQ(Labels(0, 5), (std::vector<int>{1, 2, 0, 0, 3, 4}));
    Request(CL_Mch_Bank, 1, cmcCellCapsule::kStepOn, CT_BankOp);
    EXPECT_EQ(BankSize(image, 1), 3);
    EXPECT_EQ(Labels(4, 6), (std::vector<int>{3, 4, 0}));
    EXPECT_TRUE(Prompts().empty());
    Banks({0, 0});
    Typed(CL_Mch_Bank, "2", 1, CT_BankOp);
    EXPECT_EQ(BankSize(image, 1), 2) << "an empty bank after empty banks starts at list index 0";
}

TEST_F(BankChannelCellsTest, BankNameAndTrunkingSwitch)
{
    // The name of bank 2 starts 16 bytes after 40718, so each name takes 8 bytes. "MAIN" is padded
    // with blanks up to the eighth byte, 40718 + 23. Eight names end at 40782, the byte that bank
    // 8's entry must not touch.
    Typed(CL_Mch_BankText, "MAIN", 2, CT_BankOp);
    EXPECT_EQ(Byte(40718 + 16), 'M');
    EXPECT_EQ(Byte(40718 + 23), ' ');
    host.Advance(20);
    const auto heard = TakeEvents();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), std::to_string(EV_BankLabel) + ":0:2q");
    SetByte(40782, 0x5A);
    Typed(CL_Mch_BankText, "XXXXXXXX", 8, CT_BankOp);
    EXPECT_EQ(Byte(40782), 0x5A) << "there is no bank 8: the bytes after the names stay";

    Choose(CL_Mch_Corvalink, 1, 3, CT_BankOp);
    EXPECT_EQ(GetBankCorvalink(image, 3), 1);
    EXPECT_EQ(Render(CL_Mch_Corvalink, 3, CT_BankOp), "On");
    // Bank 8 has no switch, so its cell shows dashes.
    EXPECT_EQ(Render(CL_Mch_Corvalink, 8, CT_BankOp), "----");
}

TEST_F(BankChannelCellsTest, RowNumberByBankAndPosition)
{
    Banks({3, 4});
    askBank = 1;
    // List index 5 is the third channel of bank 1 (5 - 3 + 1), so the row shows bank 2, position
    // 3. Index 7 = 3 + 4 is the first row after that bank.
    EXPECT_EQ(Render(CL_Mch_No, 5), "2-  3");
    EXPECT_EQ(Render(CL_Mch_No_Pmr, 7), "(new)") << "the row after the bank's last channel";
}

struct FieldCase {
    int cellId;
    int value;
    // Reads, from the channel record, the field that the case's choice is expected to set.
    std::function<int(const datCh&)> field;
    const char* shown;
};

TEST_F(BankChannelCellsTest, ListCellsOverChannelFields)
{
    Banks({4});
    askBank = 0;
    const std::vector<FieldCase> cases = {
        {CL_Mch_Inh, 1, [](const datCh& c) { return int(c.inhibit); }, "Inhibited"},
        {CL_Mch_TxInh, 1, [](const datCh& c) { return int(c.txInhibit); }, "Receive only"},
        {CL_Mch_Nar, 1, [](const datCh& c) { return int(c.narrow); }, "Narrow"},
        {CL_Mch_Sql_Tight, 1, [](const datCh& c) { return int(c.sqlTight); }, "On"},
        {CL_Mch_Compander, 1, [](const datCh& c) { return int(c.compander); }, "On"},
        {CL_Mch_RfPo, 3, [](const datCh& c) { return int(c.rfPower); }, "Low 3"},
        {CL_Mch_Lockout, 2, [](const datCh& c) { return int(c.lockout); }, "Tone"},
        {CL_Mch_AutoReset, 1, [](const datCh& c) { return int(c.autoReset); }, "On"},
        {CL_Mch_SigType_Log_Lmr, 1, [](const datCh& c) { return c.signalling & 0x30; }, "Two-tone"},
        {CL_Mch_SigType_Log_Lmr, 2, [](const datCh& c) { return c.signalling & 0x30; }, "Data"},
        {CL_Mch_SigType_Emg_Lmr, 1, [](const datCh& c) { return c.signalling & 0xC0; }, "Two-tone"},
        {CL_Mch_SigType_Dec_Lmr, 2, [](const datCh& c) { return int(c.sigDecode); }, "Two-tone"},
        {CL_Mch_Mdc_On, 1, [](const datCh& c) { return c.signalling & 0x10; }, "On"},
        {CL_Mch_Scrm_On, 3, [](const datCh& c) { return int(c.scramble); }, "Code"},
        {CL_Mch_2Tone, 7, [](const datCh& c) { return int(c.twoTone); }, "Code 7"},
    };
    // This table runs alongside cases. A two-tone choice for the log signalling sets 0x20 within
    // mask 0x30, and data sets 0x10. An emergency two-tone choice sets 0x80, and MDC on sets 0x10.
    const int expected[] = {1, 1, 1, 1, 1, 3, 2, 1, 0x20, 0x10, 0x80, 1, 0x10, 3, 7};
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.cellId);
        // Each case restores channel 1's label and clears its signalling. Every choice then starts
        // from the same record, and a change to the label would show up.
        SetLabel(1, 2);
        ChangeChannel(1, [](datCh& c) { c.signalling = 0; });
        Choose(k.cellId, k.value, 1, CT_Mch);
        EXPECT_EQ(k.field(Channel(1)), expected[i]);
        EXPECT_EQ(Render(k.cellId, 1, CT_Mch), k.shown);
        EXPECT_EQ(Label(1), 2) << "the frequency stays";
    }
}

TEST_F(BankChannelCellsTest, PmrListsFollowTheModelType)
{
    // Model type 1 uses the PMR lists. Their choices differ from the land-mobile ones, for example
    // Lockout choice 2 shows "Code" here but "Tone" there.
    env.modelType = 1;
    Banks({4});
    askBank = 0;
    Choose(CL_Mch_Lockout_Pmr, 2, 0, CT_Mch);
    EXPECT_EQ(Render(CL_Mch_Lockout_Pmr, 0, CT_Mch), "Code");
    Choose(CL_Mch_AutoResetPmr, 3, 0, CT_Mch);
    EXPECT_EQ(Channel(0).autoReset, 3);
    EXPECT_EQ(Render(CL_Mch_AutoResetPmr, 0, CT_Mch), "Timer A and B");
    Choose(CL_Mch_SigType_Log_Pmr, 3, 0, CT_Mch);
    EXPECT_EQ(Render(CL_Mch_SigType_Log_Pmr, 0, CT_Mch), "Five-tone and data");
    Choose(CL_Mch_Form_Pmr, 5, 0, CT_Mch);
    EXPECT_EQ(Channel(0).form, 5);
    EXPECT_EQ(Layout() & cmcCellObj::kAlignHMask, 0);
    Typed(CL_Mch_Stn_C_Pmr, "12", 0, CT_Mch);
    EXPECT_EQ(Channel(0).stnCode, 12);
    EXPECT_EQ(Layout() & cmcCellObj::kAlignHMask, 2) << "codes are right-aligned";
}

TEST_F(BankChannelCellsTest, GreyCellsFollowOtherFields)
{
    Banks({4});
    askBank = 0;
    // With nothing set on the channel, the transmit frequency is not greyed. This is the baseline
    // for the greyed checks after the change.
    Render(CL_Mch_FreqT, 0, CT_Mch);
    EXPECT_FALSE(Greyed());
    ChangeChannel(0, [](datCh& c) {
        c.txInhibit = true;
        c.sigDecode = true;
        c.signalling = 0x10;
        c.mdcSystem = 2;
    });
    for (const int id : {CL_Mch_FreqT, CL_Mch_RxCNo2, CL_Mch_Log, CL_Mch_Log_Msk}) {
        Render(id, 0, CT_Mch);
        EXPECT_TRUE(Greyed()) << id;
    }
    Render(CL_Mch_Mdc_System, 0, CT_Mch);
    EXPECT_FALSE(Greyed());
    ChangeChannel(0, [](datCh& c) {
        c.sigDecode = false;
        c.signalling = 0;
    });
    Render(CL_Mch_Mdc_System, 0, CT_Mch);
    EXPECT_TRUE(Greyed()) << "no signalling on the channel";

    // The scan-list cells apply only while the switch byte allows them.
    SetByte(40520, 0);
    Choose(CL_Mch_Scan_List, 3, 0, CT_Mch);
    EXPECT_TRUE(Greyed());
    EXPECT_EQ(capsule.output, "");
    EXPECT_EQ(Channel(0).scanListNo, 0);
    SetByte(40520, 0x04);
    Choose(CL_Mch_Scan_List, 3, 0, CT_Mch);
    EXPECT_EQ(Channel(0).scanListNo, 3);
    EXPECT_EQ(capsule.output, "3");
}

TEST_F(BankChannelCellsTest, QrosChannelsLockTheCodesThatDoNotApply)
{
    env.modelType = 2;
    Banks({4});
    askBank = 0;
    // Signalling bit 0 marks a Qros channel. Each PMR code cell is then greyed and locked, with
    // layout low nibble 0x05 and no output, and a choice leaves the record unchanged.
    ChangeChannel(0, [](datCh& c) { c.signalling = 0x01; });
    for (const int id : {CL_Mch_Stn_C_Pmr, CL_Mch_Stn_L_Pmr, CL_Mch_Id_C_Pmr, CL_Mch_Id_L_Pmr, CL_Mch_Pos_Pmr,
                         CL_Mch_RxCNo_Pmr, CL_Mch_Form_Pmr, CL_Mch_Rpt_C_Pmr}) {
        Choose(id, 1, 0, CT_Mch);
        EXPECT_EQ(capsule.output, "") << id;
        EXPECT_EQ(Layout() & 0x0F, 0x05) << id;
        EXPECT_TRUE(Greyed()) << id;
    }
    EXPECT_EQ(Channel(0).stnL, false);
    EXPECT_EQ(Channel(0).form, 0);
    Typed(CL_Mch_Msk_Stn, "9", 0, CT_Mch);
    EXPECT_EQ(Channel(0).stnCode, 9) << "the Qros codes apply";

    // Value 0x05 keeps the Qros bit and adds bit 2.
    ChangeChannel(0, [](datCh& c) { c.signalling = 0x05; });
    Choose(CL_Mch_Form_Pmr, 4, 0, CT_Mch);
    EXPECT_EQ(Channel(0).form, 4) << "bit 2 of the Qros flags opens the form again";

    // Without the Qros bit, the Qros station code is locked instead and keeps 9.
    ChangeChannel(0, [](datCh& c) { c.signalling = 0; });
    Typed(CL_Mch_Msk_Stn, "5", 0, CT_Mch);
    EXPECT_EQ(Channel(0).stnCode, 9);
    EXPECT_EQ(Layout() & 0x0F, 0x05);
    Render(CL_Mch_Msk_SendStatus, 0, CT_Mch);
    EXPECT_TRUE(Greyed());
}

TEST_F(BankChannelCellsTest, QrosChannelsMarkSettingsTheRadioRefuses)
{
    env.modelType = 2;
    Banks({4});
    askBank = 0;
    const struct {
        int cellId;
        int value;
        bool warning;
        bool error;
    } cases[] = {
        {CL_Mch_CH_Mute_Pmr, 0, true, false}, {CL_Mch_CH_Mute_Pmr, 1, false, false},
        {CL_Mch_Moni_Pmr, 0, true, false},    {CL_Mch_Moni_Pmr, 6, false, false},
        {CL_Mch_Moni_Pmr, 7, false, false},   {CL_Mch_Sel_Pmr, 0, false, true},
        {CL_Mch_Sel_Pmr, 1, false, false},    {CL_Mch_Call_Pmr, 1, false, true},
        {CL_Mch_Call_Pmr, 0, false, false},   {CL_Mch_PTT_Pmr, 1, false, true},
    };
    // The same choices run on a Qros channel and on a plain one. The warning and error marks must
    // appear only on the Qros channel.
    for (const bool qros : {true, false}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::to_string(k.cellId) + " value " + std::to_string(k.value));
            ChangeChannel(0, [qros](datCh& c) { c.signalling = qros ? 1 : 0; });
            Choose(k.cellId, k.value, 0, CT_Mch, FlexMark);
            EXPECT_EQ(lastFlags & indCellRequest::kFlagEverything, indCellRequest::kFlagEverything);
            Render(k.cellId, 0, CT_Mch);
            EXPECT_EQ(Warning(), qros && k.warning);
            EXPECT_EQ(Error(), qros && k.error);
        }
    }
    // The warning check asks the same cells in its own category.
    ChangeChannel(0, [](datCh& c) {
        c.signalling = 1;
        c.ptt = true;
    });
    // A new dispatcher over the standard table, given to CellHasError, which asks the PTT cell in
    // the check category.
    indActiveCell dispatcher(context, indCellTable::Standard());
    EXPECT_TRUE(CellHasError(image, CT_Mch_Check, CL_Mch_PTT_Pmr, 0, dispatcher.AsHandler()));
}

TEST_F(BankChannelCellsTest, QrosRepeaterAndReceiveCodes)
{
    env.modelType = 2;
    Banks({4});
    askBank = 0;
    ChangeChannel(0, [](datCh& c) {
        c.signalling = 0x01;
        // Bit 7 of the receive codes is set beforehand, so the test can see that later keys leave
        // it alone.
        c.rxCodes = 0x80;
    });
    Typed(CL_Mch_Msk_Rpt, "5", 0, CT_Mch);
    EXPECT_EQ(Channel(0).rptCode, 5);
    EXPECT_EQ(Channel(0).signalling & 0x04, 0);
    // Choice 255 means none: it sets signalling bit 2 and keeps the code that was typed before.
    Choose(CL_Mch_Msk_Rpt, 255, 0, CT_Mch);
    EXPECT_EQ(Channel(0).signalling & 0x04, 0x04);
    EXPECT_EQ(Channel(0).rptCode, 5) << "none keeps the code";
    EXPECT_EQ(Render(CL_Mch_Msk_Rpt, 0, CT_Mch), "None");

    Request(CL_Mch_Msk_RxCNo, 0, '1', CT_Mch);
    EXPECT_EQ(Channel(0).rxCodes, 0xC0) << "code 1 is bit 6; bit 7 stays";
    Request(CL_Mch_Msk_RxCNo, 0, '7', CT_Mch);
    EXPECT_EQ(Channel(0).rxCodes, 0xC1);
    // Codes 1 to 7 map to bits 6 down to 0. The render shows each set code's digit at its place,
    // '_' for the others, and a line feed. Bit 7 is not shown.
    EXPECT_EQ(Render(CL_Mch_Msk_RxCNo, 0, CT_Mch), "1_____7\n");
}

TEST_F(BankChannelCellsTest, AttributeMarksAndChannelName)
{
    Banks({4});
    askBank = 0;
    Choose(CL_Mch_Atr, 1, 2, CT_Mch);
    EXPECT_EQ(Channel(2).attributes & datCh::kAttrPrioA, datCh::kAttrPrioA);
    EXPECT_EQ(Render(CL_Mch_Atr, 2, CT_Mch), "A");
    Choose(CL_Mch_Atr, 1, 2, CT_Mch);
    EXPECT_EQ(lastFlags & indCellRequest::kFlagRowState, indCellRequest::kFlagRowState);
    Typed(CL_Mch_Text, "BASE", 2, CT_Mch);
    EXPECT_EQ(Channel(2).name[0], 'B');
    EXPECT_EQ(Render(CL_Mch_Text, 2, CT_Mch), "BASE");
    SetLabel(3, 0);
    EXPECT_EQ(Render(CL_Mch_Text, 3, CT_Mch), "") << "an unused row shows nothing but its first cell";
    // An unused row redirects to its receive-frequency cell, the one cell it shows.
    EXPECT_EQ(capsule.redirect.cellId, CL_Mch_FreqR);
}

// The digital PMR446 radio keeps priority channels of its own: there the
// mark cell shows no A or B, a priority row sent to it changes nothing, and
// an empty channel the priority bytes name can be given up like any other.
// The other model types keep the marks as the user sets them.
TEST_F(BankChannelCellsTest, PriorityMarksAreTheUsersOutsideTheDigitalPmr446Type)
{
    for (const int type : {0, 3}) {
        SCOPED_TRACE("model type " + std::to_string(type));
        env.modelType = type;
        boxes.ClearHistory();
        Banks({3});
        askBank = 0;
        // The test clears the E mark, empties channel 2 and names it in both priority bytes. For
        // type 0 it shows "AB", and for type 3 it shows nothing.
        SetByte(addr::kEMarkChannel, 0);
        SetLabel(2, 0);
        SetByte(addr::kPriorityChannelA, 2);
        SetByte(addr::kPriorityChannelB, 2);
        const std::string shown = type == 3 ? "" : "AB";
        EXPECT_EQ(Render(CL_Mch_Atr, 2, CT_Mch), shown);

        SetByte(addr::kPriorityChannelA, 0);
        Choose(CL_Mch_Atr, 1, 1, CT_Mch);
        EXPECT_EQ(Byte(addr::kPriorityChannelA), type == 3 ? 0 : 1);
        EXPECT_EQ(Render(CL_Mch_Atr, 1, CT_Mch), type == 3 ? "" : "A");
        Choose(CL_Mch_Atr, 3, 1, CT_Mch);
        EXPECT_EQ(Byte(addr::kEMarkChannel), 1) << "the E mark is offered in every type";
        EXPECT_EQ(Render(CL_Mch_Atr, 1, CT_Mch), type == 3 ? "E" : "AE");

        // Channel 2 is empty. For type 3 the bank gives it up without a prompt. For type 0 the
        // bank stays at 3 with one prompt, because priority byte B still names channel 2.
        Typed(CL_Mch_Bank, "2", 0, CT_BankOp);
        EXPECT_EQ(BankSize(image, 0), type == 3 ? 2 : 3);
        EXPECT_EQ(Prompts().size(), type == 3 ? 0U : 1U);
    }
}

TEST_F(BankChannelCellsTest, TypingAfterTheBanksLastChannelInsertsOne)
{
    Banks({2, 2});
    askBank = 0;
    // Row 2 is the row after bank 0's last channel. A key typed there inserts an empty channel,
    // bank 1 moves up one, and the editor opens.
    const uint8_t result = Request(CL_Mch_FreqR, 2, '4', CT_Mch);
    EXPECT_EQ(BankSize(image, 0), 3);
    EXPECT_EQ(Labels(0, 4), (std::vector<int>{1, 2, 0, 3, 4}));
    EXPECT_EQ(result, cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(repacks, 1);

    // 127 + 1 = 128 channels fill the list, so no new channel fits.
    Banks({127, 1});
    Request(CL_Mch_FreqR, 127, '4', CT_Mch);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"ChErr_Overflow"});
    EXPECT_EQ(BankSize(image, 0), 127);
    EXPECT_EQ(capsule.output, "");
}

// The banks' sizes, not the channels in use, decide whether another fits:
// with 128 channels in the banks the new row of bank 0 must not take the
// typed value, even though some channels are unused; the value would land
// in bank 1's first channel.
TEST_F(BankChannelCellsTest, NewRowRefusesWhenTheBankSizesAddUpTo128)
{
    Banks({100, 28});
    // Ten of bank 0's channels are unused, but the bank sizes still add up to 128.
    for (int i = 90; i < 100; ++i) {
        SetLabel(i, 0);
    }
    askBank = 0;
    const cmcEeprom before = image;
    Request(CL_Mch_FreqR, 100, '4', CT_Mch);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"ChErr_Overflow"});
    Typed(CL_Mch_FreqR, "430.5", 100, CT_Mch);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"ChErr_Overflow", "ChErr_Overflow"}));
    EXPECT_TRUE(image.Equals(before)) << "bank 1's first channel keeps its frequency";
    // List index 100 is bank 1's first channel. Its label 101 shows the typed frequency did not
    // reach it.
    EXPECT_EQ(Label(100), 101);
    EXPECT_EQ(repacks, 0);
}

TEST_F(BankChannelCellsTest, TypedFrequencySetsTheChannelMode)
{
    Banks({4});
    askBank = 0;
    Typed(CL_Mch_FreqR, "400.025", 1, CT_Mch);
    // 400.025 MHz is stored in hertz as 400025000.
    EXPECT_EQ(Channel(1).rxFreq, 400025000u);
    EXPECT_EQ(Channel(1).freqClass, 0);
    // Model type 3 checks typed frequencies against its table. 446.103125 is on the table and sets
    // class 3, which greys the tones and shows "Digital".
    env.modelType = 3;
    Banks({4});
    Typed(CL_Mch_FreqR, "446.103125", 1, CT_Mch);
    EXPECT_EQ(Channel(1).freqClass, 3);
    Render(CL_Mch_CTone_R, 1, CT_Mch);
    EXPECT_TRUE(Greyed()) << "a digital channel has no tones";
    EXPECT_EQ(Render(CL_Mch_Dig_Sig, 1, CT_Mch), "Digital");
    Typed(CL_Mch_FreqR, "446.006250", 1, CT_Mch);
    EXPECT_EQ(Channel(1).freqClass, 0);
    Typed(CL_Mch_FreqR, "446.103125", 1, CT_Mch);
    Typed(CL_Mch_FreqR, "446.500000", 1, CT_Mch);
    EXPECT_EQ(Channel(1).rxFreq, 446500000u);
    EXPECT_EQ(Channel(1).freqClass, 3) << "a frequency off the table keeps the mode";
    ChangeChannel(1, [](datCh& c) { c.freeFreq = true; });
    Typed(CL_Mch_FreqR, "446.103125", 1, CT_Mch);
    EXPECT_EQ(Channel(1).freqClass, 0) << "a free-entry frequency is analogue";
}

}  // namespace

namespace {

// Keeps the triangles it is asked to fill, with the brush they were filled with.
class TrianglePainter : public SegPainter {
public:
    uint32_t FontColour() const override { return 0; }
    uint32_t BrushColour() const override { return brush; }
    uint32_t PenColour() const override { return pen; }
    void SetBrushColour(uint32_t colour) override { brush = colour; }
    void SetPenColour(uint32_t colour) override { pen = colour; }
    // Records the corners together with the brush in use when each fill happened.
    void FillPolygon(const std::array<SegPoint, 3>& corners) override
    {
        filled.push_back(corners);
        brushes.push_back(brush);
    }
    // Unusual starting colours let the test see that the cell restores the painter's brush and pen
    // after drawing.
    uint32_t brush = 0x123456;
    uint32_t pen = 0x654321;
    std::vector<std::array<SegPoint, 3>> filled;
    std::vector<uint32_t> brushes;
};

TEST_F(BankChannelCellsTest, QuarterPillarFillsTheLowerThreeTenths)
{
    // This cell has no canvas or rectangle, so nothing is drawn and the output stays empty.
    Render(CL_Misc_QuarterPillar, 0);
    EXPECT_EQ(capsule.output, "") << "nothing to draw on";
    TrianglePainter painter;
    // The rectangle has x 10, y 20, width 40 and height 25, so its bottom edge is at 45 and the
    // triangles' x values must be 10 or 50.
    const platform::Rect rect{10, 20, 40, 25};
    // The capsule is built by hand because the fixture's Render gives no canvas or cell rectangle.
    cell = cmcCellObj();
    cell.cellId = CL_Misc_QuarterPillar;
    cell.category = CT_Null;
    capsule = cmcCellCapsule();
    capsule.cell = &cell;
    capsule.canvas = &painter;
    capsule.cellRect = &rect;
    indActiveCell(context, indCellTable::Standard()).Handle(capsule, false);
    ASSERT_EQ(painter.filled.size(), 2u);
    int top = 1000;
    int bottom = 0;
    for (const auto& triangle : painter.filled) {
        for (const SegPoint& p : triangle) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            EXPECT_TRUE(p.x == 10 || p.x == 50);
        }
    }
    EXPECT_EQ(top, 45 - 7) << "25 x 3 / 10 = 7 pixels";
    EXPECT_EQ(bottom, 45);
    EXPECT_EQ(painter.brushes, (std::vector<uint32_t>{0x808080, 0x808080}));
    EXPECT_EQ(painter.brush, 0x123456u) << "the painter's colours come back";
    EXPECT_EQ(painter.pen, 0x654321u);
}

TEST_F(BankChannelCellsTest, ScanListMembershipKeysToggleOneListEach)
{
    Banks({2});
    askBank = 0;
    // Keys '1' and 'Z' each toggle one list. The render puts each key's character at its list's
    // place, '_' elsewhere, and ends with a line feed.
    Request(CL_Mch_Scan, 1, '1', CT_Mch);
    Request(CL_Mch_Scan, 1, 'Z', CT_Mch);
    EXPECT_EQ(Channel(1).scanLists, (1 << 10) | 1) << "list 1 is the top bit, list 11 the lowest";
    EXPECT_EQ(Render(CL_Mch_Scan, 1, CT_Mch), "1_________Z\n");
    EXPECT_EQ(Render(CL_Mch_Scan, 0, CT_Mch), "___________\n");
}

}  // namespace
