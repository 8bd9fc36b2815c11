// Every setting cell that works on bytes of the working image, one row each:
// after a step or a typed value, exactly the bits the cell owns in exactly one
// byte have changed, to the value expected, and no other byte of the image.
#include "SettingCellsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Marks a row whose exact result is not checked. The test then only asks that the owned bits end
// up nonzero, which any step does, since they start at 0.
constexpr int kAnyChange = -1;

// One row of the table: the cell to drive, the row index it is driven at, and the one byte and
// bits it may touch.
struct ByteCase {
    int cellId;
    // The row passed to the cell. The per-system rows and the scan-mode row pass 3, so system or
    // row 3's bytes are the ones hit.
    int index;
    const char* typed;  // nullptr: a blank steps to the next choice
    // Offset in the working image of the one byte this cell may change.
    int address;
    // The bits of that byte the cell owns. Every other bit must keep the value 1 that the loop
    // gives it.
    int mask;
    int expected;  // the owned bits after the request, or kAnyChange
};

// The second signalling system's table: system 3's byte at offset.
constexpr int Sys3(int offset)
{
    // Systems are 26 bytes apart starting at 44470, so system 3 starts at 44470 + 78 = 44548, and
    // Sys3(10) is 44558.
    return 44470 + 26 * 3 + offset;
}

// Timer bytes: typed seconds times the units per second.
constexpr ByteCase Timer(int cellId, int address, int unitsPerSecond)
{
    // Each rate types a value whose scaled result still fits one byte: "1.2" at 10 units per
    // second gives 12, and "1.23" at 100 gives 123. Any rate not listed, such as the 1000 used
    // below, falls to the default, where "0.234" gives 234.
    switch (unitsPerSecond) {
    case 1:
        return {cellId, 0, "7", address, 0xFF, 7};
    case 10:
        return {cellId, 0, "1.2", address, 0xFF, 12};
    case 100:
        return {cellId, 0, "1.23", address, 0xFF, 123};
    default:
        return {cellId, 0, "0.234", address, 0xFF, 234};
    }
}

// A blank key press steps the cell to its next choice, and the result is only checked to reach the
// owned bits. The index defaults to 0.
constexpr ByteCase Step(int cellId, int address, int mask, int index = 0)
{
    return {cellId, index, nullptr, address, mask, kAnyChange};
}

// Cells that share a byte, such as 40510, 44466 or 40447, each get their own row, so every row
// proves its bits do not spill into its neighbours'. Typed rows give exact values: "0.5" at 40517
// gives 50, and "f" at 40443 gives 15. The two nibble cells at Sys3(18) put 12 into the high
// nibble as 0xC0 and 3 into the low one as 0x03. The scan-mode row is at 40828 + 18 * 3 = 40882.
const ByteCase kCases[] = {
    // Common, emergency and extended settings.
    Step(CL_Comm_PwrOnPassword, 40449, 0x20), Step(CL_Comm_IniSetModeAccess, 40510, 0x80),
    Step(CL_Comm_KeyChgModeAccess, 40510, 0x40), Step(CL_Comm_AllClearAccess, 40510, 0x20),
    Step(CL_Comm_SetModeAccess, 40447, 0x08), Step(CL_Comm_Tot, 44127, 0x80),
    Step(CL_Comm_Tot_ID_Out, 40447, 0x20), Step(CL_Comm_Tot_Dtmf_ID_Out, 40447, 0x20),
    Step(CL_Comm_Tot_Beep, 40447, 0x10), Step(CL_Comm_LockoutAna, 44127, 0x0C), Step(CL_Comm_LockoutDig, 44127, 0x03),
    Step(CL_Comm_LockoutOverride, 40449, 0x02), Step(CL_Comm_Ctcss_ToneBurst, 40446, 0x08),
    Step(CL_Comm_Ctcss_RxAfFilt, 40446, 0x04), Step(CL_Comm_Ctcss_ChMuteCont, 40445, 0x08),
    Step(CL_Comm_RS232C_SPPED, 40444, 0x0F), Step(CL_Comm_RS232C_Mode, 40444, 0x30),
    Step(CL_Comm_Dig_Rs232c_Speed, 44126, 0x03), Step(CL_Comm_Dig_Rs232c_Mode, 44126, 0x10),
    Step(CL_Comm_Scrm_Type, 40417, 0x08), Step(CL_Comm_Scrm_SyncCapture, 40417, 0xC0),
    Step(CL_Comm_Scrm_GroupCode, 40417, 0x03), Step(CL_Comm_Scrm_TStartTiming, 40417, 0x30),
    Step(CL_Comm_ManDown_ON, 40445, 0x04), Step(CL_Comm_ManDown_Sairen, 40446, 0x80),
    Step(CL_Comm_LowBatt1_TX_End, 40520, 0x80), Step(CL_Comm_LowBatt2_TX_End, 40520, 0x40),
    Step(CL_Comm_LowBatt1, 40520, 0x20), Step(CL_Comm_LowBatt2, 40520, 0x10), Step(CL_Comm_Vellring_Beep, 40510, 0x07),
    Step(CL_Comm_AllSelect, 328, 0x04), Step(CL_Comm_TRDataOut, 40447, 0x04), Step(CL_Comm_Wide, 40449, 0x80),
    Step(CL_Comm_PTTSide, 44126, 0x40), Step(CL_Comm_PTTOver, 44126, 0x20), Step(CL_Comm_PTTwithRinger, 44126, 0x80),
    Step(CL_Comm_Strv_Stun_Type, 44468, 0x0F), Step(CL_Comm_Strv_TRDataOut, 44466, 0x80),
    Step(CL_Comm_Strv_PSW_Inhibit, 44466, 0x40), Step(CL_Comm_Strv_LCD_OFF, 44466, 0x20),
    Step(CL_Comm_Strv_Text_ON, 44466, 0x10), Step(CL_Comm_Strv_Beep_ON, 44466, 0x02),
    Step(CL_Comm_Strv_DecAll, 44466, 0x08), Step(CL_Comm_Strv_RevAll, 44466, 0x04),
    Step(CL_Emer_Setting_MaxAlert, 40433, 0x4F), Step(CL_Emer_Setting_MicGain, 40430, 0xFF),
    Step(CL_Emer_Setting_Silent, 40446, 0x80), Step(CL_Emer_Signal_CodeEna, 40510, 0x10),
    Step(CL_Emer_Signal_Code, 40438, 0x7F), Step(CL_Emer_Signal_CodeLong, 40438, 0x80),
    Step(CL_Emer_Signal_2TDec, 40521, 0x04), Step(CL_Emer_Signal_5TDec, 40521, 0x04),
    Step(CL_Exp_DtcsInv_Tx, 40445, 0x80), Step(CL_Exp_DtcsInv_Rx, 40445, 0x40), Step(CL_Exp_ClShift, 40448, 0x03),
    Step(CL_Exp_BattTypeChange, 40448, 0x08), Step(CL_Exp_PttSw, 40449, 0x40),
    Timer(CL_Comm_AtResetTimer_A, 40476, 1), Timer(CL_Comm_AtResetTimer_B, 40477, 1),
    Timer(CL_Comm_InactiveTimer, 40478, 1), Timer(CL_Comm_Tot_Timer, 40472, 1), Timer(CL_Comm_Tot_PenaltyTimer, 40473, 1),
    Timer(CL_Comm_LockoutPenaltyTimer, 40474, 1), Timer(CL_Comm_Ctcss_ReverseBurst, 40454, 100),
    Timer(CL_Comm_PwrSave_Timer1, 40484, 10), Timer(CL_Comm_PwrSave_Timer2, 40485, 1),
    Timer(CL_Comm_ManDown_Timer, 40486, 10), Timer(CL_Comm_ManDown_TS1, 42203, 10),
    Timer(CL_Comm_ManDown_TS2, 42204, 10), Timer(CL_Comm_ManDown_TS3, 42205, 10),
    Timer(CL_Comm_LowBatt1_Periods, 40518, 1), Timer(CL_Comm_LowBatt2_Periods, 40519, 1),
    Timer(CL_Comm_Strv_LCD_OFF_Timer, 44467, 10), Timer(CL_Emer_LoneWorker_Timeout, 40522, 1),
    Timer(CL_Emer_LoneWorker_PreAlarm, 40523, 1), Timer(CL_Emer_LoneWorker_RepeatAlarm, 40524, 1),
    Timer(CL_Emer_LoneWorker_Pttdelay, 40525, 10), Timer(CL_Emer_Timer_Start, 40437, 1),
    Timer(CL_Exp_Emer_SwOnTimer, 40469, 10), Timer(CL_Exp_Emer_SwOffTimer, 40470, 10),
    Timer(CL_Exp_Emer_StartRepeat, 40471, 1),
    {CL_Comm_ManDown_ReCycle, 0, "5", 42201, 0xFF, 5}, {CL_Comm_Tot_Reset, 0, "12", 40489, 0xFF, 12},
    {CL_Comm_Vellring_BeepTimer, 0, "45", 40475, 0xFF, 45}, {CL_Comm_Sql_Tight_Ofs, 0, "200", 40513, 0xFF, 200},
    {CL_Comm_Msk_DosTimer, 0, "1.23", 40516, 0xFF, 123}, {CL_Comm_Msk_CoastTimer, 0, "0.5", 40517, 0xFF, 50},
    {CL_Emer_Setting_Sql, 0, "77", 40431, 0xFF, 77}, {CL_Emer_Setting_RptCycle, 0, "9", 40432, 0xFF, 9},
    // Scan settings and the DTMF timers.
    Timer(CL_Dtmf_DtmfTimer, 40461, 100), Timer(CL_Dtmf_FirstTimer, 40462, 100), Timer(CL_Dtmf_MarkTimer, 40463, 100),
    Timer(CL_ScanComm_StopTimer, 40465, 10), Timer(CL_ScanComm_StopTimerB, 40487, 10),
    Timer(CL_ScanComm_ResumeTimer, 40466, 10), Timer(CL_ScanComm_TalkBackTimer, 40488, 10),
    Timer(CL_ScanComm_ScanTimer_Fast, 40452, 1000), Timer(CL_ScanComm_ScanTimer_Slow, 40453, 100),
    Step(CL_ScanComm_PwrOnScan, 40520, 0x02), Step(CL_ScanComm_AutoChCall_PmrOnly, 40446, 0x02),
    Step(CL_ScanComm_BacklitatStopScan, 40449, 0x01), Step(CL_ScanComm_NuisanceDelete, 40445, 0x10),
    Step(CL_ScanComm_ModeSlaveScan, 40520, 0x04), Step(CL_ScanComm_MonitorKeyAction, 40520, 0x01),
    Step(CL_ScanComm_TalkBackTimerBeep, 40446, 0x40), Step(CL_ScanComm_ModeType_Sel, 40828 + 18 * 3, 0x80, 3),
    // Common two-tone and five-tone settings.
    Timer(CL_2T_GroupTimer, 40464, 10), Timer(CL_2T_ExoTimer, 40480, 1), Timer(CL_5TRx_ExoTimer, 40480, 1),
    Timer(CL_2T_AutoTxTimer, 40479, 1), Timer(CL_5TRx_AutoTxTimer, 40479, 1), Timer(CL_5TRx_LinkATimer, 40458, 100),
    Timer(CL_5TRx_IdDecodeTimer, 40467, 10), Timer(CL_5TTx_LongToneTimer, 40459, 100),
    Timer(CL_5TTx_LinkRTimer, 40455, 100), Timer(CL_5TTx_Link1Timer, 40456, 100), Timer(CL_5TTx_Link2Timer, 40457, 100),
    Timer(CL_5TTx_LeadOutDelayTimer, 40460, 100), Timer(CL_5TTx_AbcDecTimer, 40468, 10),
    Step(CL_2T_CompareTone, 40451, 0x01), Step(CL_5TRx_CompareTone, 40451, 0x01), Step(CL_5TTx_PTTCallIna, 40447, 0x40),
    {CL_2T_NotoneTimer, 0, "0.15", 40689, 0xFF, 15}, {CL_2T_BeepRepeatTimer, 0, "33", 40475, 0xFF, 33},
    {CL_5TRx_BeepRepeatTimer, 0, "34", 40475, 0xFF, 34}, {CL_5TTx_SpTone_Group, 0, "7", 40441, 0xFF, 7},
    {CL_5TTx_SpTone_Repeat, 0, "9", 40442, 0xFF, 9}, {CL_5TTx_SpTone_Link2, 0, "f", 40443, 0xFF, 15},
    // Maker settings (the maker mode is on).
    Step(CL_Maker_SqlDelay_Op, 11, 0x80), Step(CL_Maker_Dtcs_TxPolar, 11, 0x40), Step(CL_Maker_Dtcs_RxPolar, 11, 0x20),
    Step(CL_Maker_Pll_Type, 11, 0x03), Step(CL_Maker_SetModeAccess, 11, 0x08), Step(CL_Maker_ExtModeAccess, 11, 0x10),
    Step(CL_Maker_Digital_TxPolar, 12, 0x10), Step(CL_Maker_Digital_RxPolar, 12, 0x08),
    Step(CL_Maker_Stone_2tone, 12, 0x02), Step(CL_Maker_Stone_5tone, 12, 0x01),
    Timer(CL_Maker_SqlDelay_ResetTimer, 26, 1000), Timer(CL_Maker_Sql_SigDetTimer, 24, 1000),
    Timer(CL_Maker_Sql_NoiseDetTimer, 25, 1000), Timer(CL_Maker_CtcssDec_Delay, 58, 1000),
    Timer(CL_Maker_PwrOffTimer, 37, 100), Timer(CL_Maker_PwrOffTimer2, 40, 100), Timer(CL_Maker_ON_Timer1, 38, 100),
    Timer(CL_Maker_ON_Timer2, 39, 100), Timer(CL_Maker_ON_Timer3, 41, 100), Timer(CL_Maker_Pll_TxFastTimer, 27, 1000),
    Timer(CL_Maker_Pll_RxFastTimer, 28, 1000), Timer(CL_Maker_MuteTimer_Tx, 29, 1000),
    Timer(CL_Maker_MuteTimer_Rx, 30, 1000), Timer(CL_Maker_Digital_Let, 42, 1000), Timer(CL_Maker_Digital_Tack, 43, 1000),
    {CL_Maker_CtcssDec_Attack, 0, "71", 32, 0xFF, 71}, {CL_Maker_CtcssDec_Release, 0, "72", 33, 0xFF, 72},
    {CL_Maker_CtcssDec_PS, 0, "73", 34, 0xFF, 73}, {CL_Maker_CtcssDec_Attack2, 0, "74", 56, 0xFF, 74},
    {CL_Maker_CtcssDec_Release2, 0, "75", 57, 0xFF, 75}, {CL_Maker_Dtcs_Decode, 0, "20", 35, 0xFF, 9},
    // The second data-signalling system, system 3.
    Step(CL_Mdc_System_List_General, Sys3(0), 0xF0, 3), Step(CL_Mdc_System_List_PttId, Sys3(0), 0x0F, 3),
    Step(CL_Mdc_System_List_Emg, Sys3(1), 0xF0, 3), Step(CL_Mdc_System_List_RadioChk, Sys3(1), 0x0F, 3),
    Step(CL_Mdc_System_List_Stun, Sys3(2), 0xF0, 3), Step(CL_Mdc_System_List_Revive, Sys3(2), 0x0F, 3),
    Step(CL_Mdc_General_Mdc_On, Sys3(10), 0x80, 3), Step(CL_Mdc_General_Mute_MSK, Sys3(10), 0x40, 3),
    Step(CL_Mdc_General_Tones_Req, Sys3(10), 0x20, 3), Step(CL_Mdc_PttId_Tx, Sys3(13), 0x80, 3),
    Step(CL_Mdc_PttId_Rx, Sys3(13), 0x40, 3), Step(CL_Mdc_PttId_Pttid_Dwn, Sys3(13), 0x20, 3),
    Step(CL_Mdc_PttId_Pttid_Up, Sys3(13), 0x10, 3), Step(CL_Mdc_PttId_Rt_Beep, Sys3(13), 0x08, 3),
    Step(CL_Mdc_PttId_Cu_Beep, Sys3(13), 0x04, 3), Step(CL_Mdc_Emg_Rx, Sys3(17), 0x80, 3),
    Step(CL_Mdc_Emg_Tx, Sys3(17), 0x40, 3), Step(CL_Mdc_Emg_Ignore_Other, Sys3(17), 0x20, 3),
    Step(CL_Mdc_Emg_No_Disp, Sys3(17), 0x10, 3), Step(CL_Mdc_RadioChk_Rx, Sys3(20), 0x80, 3),
    Step(CL_Mdc_Stun_Rx, Sys3(22), 0x80, 3), Step(CL_Mdc_Revive_Rx, Sys3(24), 0x80, 3),
    {CL_Mdc_General_Initial_Tx_Delay, 3, "1.5", Sys3(5), 0xFF, 150}, {CL_Mdc_General_Tx_Sync_Retry, 3, "9", Sys3(6), 0xFF, 9},
    {CL_Mdc_General_Rx_Sync_Threshold, 3, "33", Sys3(7), 0xFF, 33}, {CL_Mdc_General_DOS_Time, 3, "2", Sys3(8), 0xFF, 200},
    {CL_Mdc_General_Coast_Time, 3, "0.25", Sys3(9), 0xFF, 25}, {CL_Mdc_PttId_Pre_Time, 3, "2.5", Sys3(11), 0xFF, 5},
    {CL_Mdc_PttId_Post_Time, 3, "5", Sys3(12), 0xFF, 10}, {CL_Mdc_Emg_Disp_Time, 3, "10", Sys3(15), 0xFF, 20},
    {CL_Mdc_Emg_Ack_Wait, 3, "2.5", Sys3(14), 0xFF, 25}, {CL_Mdc_Emg_Free_Wait, 3, "45", Sys3(16), 0xFF, 45},
    {CL_Mdc_Emg_No_Polite, 3, "12", Sys3(18), 0xF0, 0xC0}, {CL_Mdc_Emg_No_Impolite, 3, "3", Sys3(18), 0x0F, 0x03},
    {CL_Mdc_RadioChk_Ack_Delay, 3, "1.2", Sys3(19), 0xFF, 12}, {CL_Mdc_Stun_Ack_Delay, 3, "0.7", Sys3(21), 0xFF, 7},
    {CL_Mdc_Revive_Ack_Delay, 3, "3", Sys3(23), 0xFF, 30},
};

// Runs every row in maker mode, so the maker cells at the low addresses respond as the table
// expects.
class SettingCellBytes : public SettingCellsTest {
protected:
    SettingCellBytes()
    {
        settings.makerMode = true;
        // The loop's reset of byte 11 keeps this bit for every maker row at that byte, except the
        // row whose own mask is 0x10.
        image.SetByte(11, static_cast<uint8_t>(image.GetByte(11) | 0x10));  // the time-out switch exists
    }

    // Copies every image byte, so one request's effect can be compared byte by byte with the state
    // just before it.
    std::vector<uint8_t> Snapshot() const
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(image.Size()));
        for (int a = 0; a < image.Size(); ++a) {
            bytes[static_cast<size_t>(a)] = image.GetByte(a);
        }
        return bytes;
    }
};

// Rows run in table order over one image that is never reset as a whole. Only each row's own byte
// is rewritten, so earlier changes carry over, but they cannot fail a later row, which compares
// against its own snapshot.
TEST_F(SettingCellBytes, EachCellChangesOnlyItsOwnBitsOfItsOwnByte)
{
    int checked = 0;
    for (const ByteCase& c : kCases) {
        // Every bit the cell does not own is set, its own bits start at 0.
        image.SetByte(c.address, static_cast<uint8_t>(0xFF & ~c.mask));
        // Taken after the reset of the row's byte, so the reset itself is not counted as a change.
        const std::vector<uint8_t> before = Snapshot();
        if (c.typed != nullptr) {
            // Type also renders the cell afterwards, so a render that wrote to the image would be
            // caught here too.
            Type(CT_Null, c.cellId, c.index, c.typed);
        } else {
            Press(CT_Null, c.cellId, c.index, ' ');
        }
        const std::vector<uint8_t> after = Snapshot();
        const uint8_t byte = after[static_cast<size_t>(c.address)];
        // For mask 0x0C at 44127 the byte starts as 0xF3, and the bits outside 0x0C must still
        // read 0xF3 afterwards.
        EXPECT_EQ(byte & ~c.mask & 0xFF, 0xFF & ~c.mask) << c.cellId << ": bits it does not own stay";
        if (c.expected == kAnyChange) {
            // The owned bits started at 0, so nonzero means the step changed them. For a mask like
            // 0x4F, any one owned bit will do.
            EXPECT_NE(byte & c.mask, 0) << c.cellId << ": the step reaches the cell's own bits";
        } else {
            // The expected value is already shifted into place: 0xC0 for 12 in the high nibble,
            // not 12.
            EXPECT_EQ(byte & c.mask, c.expected) << c.cellId << " typed " << c.typed;
        }
        // Every other byte must match its snapshot. The first stray byte is reported and the scan
        // stops, so each row adds at most one such failure.
        for (size_t a = 0; a < after.size(); ++a) {
            if (static_cast<int>(a) != c.address && after[a] != before[a]) {
                ADD_FAILURE() << c.cellId << " also changed byte " << a;
                break;
            }
        }
        ++checked;
    }
    // Fails if the loop stopped early. It must equal the number of table rows.
    EXPECT_EQ(checked, static_cast<int>(std::size(kCases)));
}

}  // namespace
