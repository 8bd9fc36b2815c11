/*
 * Holds the reviewed table of cells an edit may change, and tests one changed cell against that
 * table. Follows looks at each Follower whose edited list holds the edited cell's id. It asks
 * whether the entry names the changed cell, and whether the change passes every condition the
 * entry's flags turn on. The first entry that passes gives true. If none passes, the change is not
 * explained by design. Followers builds the table on its first call and returns the same reference
 * on every later call.
 */
#include "DeclaredFollowers.h"

#include "model/CellId.h"

#include <algorithm>

namespace roundtrip {

namespace {

// These named flags fill the defaulted trailing fields of Follower by position, after reason:
// whileLocked, then onNewRow, then showsOrHides. For example, "reason, false, kOnNewRow" sets
// whileLocked to false and onNewRow to true.
constexpr bool kWhileLocked = true;
constexpr bool kOnNewRow = true;
constexpr bool kShowsOrHides = true;

// This list is used as both the edited and the follower list, so an edit of any of these four ids
// lets any of the four differ. With sameIndex true, that holds only within the edited cell's own
// index.
const std::vector<int> kTwoToneTones = {CL_2T_RxFreq_1st, CL_2T_RxFreq_2nd, CL_2TTx_Freq_1st, CL_2TTx_Freq_2nd};
// These cells are followers of an entry with whileLocked set, so a change to one passes only while
// that cell shows as locked.
const std::vector<int> kUserToneCells = {CL_UTone_Encode,      CL_UTone_Dec_Low,     CL_UTone_Dec_High,
                                         CL_UTone_TonePeriod, CL_UTone_NotoneTimer, CL_UTone_Length};
// The edited and follower lists are the same here and sameIndex is false. An edit of the beep
// repeat on any of the three sheets therefore lets the other two change, whatever their index.
const std::vector<int> kBeepRepeat = {CL_Comm_Vellring_BeepTimer, CL_2T_BeepRepeatTimer, CL_5TRx_BeepRepeatTimer};

// A switch of CL_Mch_Msk_Sig may change these only when one of the before and after texts is
// empty, because the entry sets showsOrHides.
const std::vector<int> kChannelCodes = {CL_Mch_Form_Pmr,  CL_Mch_Rpt_C_Pmr, CL_Mch_Rpt_L_Pmr, CL_Mch_Stn_C_Pmr,
                                        CL_Mch_Stn_L_Pmr, CL_Mch_Id_C_Pmr,  CL_Mch_Id_L_Pmr,  CL_Mch_Pos_Pmr,
                                        CL_Mch_RxCNo_Pmr, CL_Mch_Msk_Rpt,   CL_Mch_Msk_Stn,   CL_Mch_Msk_RxCNo};
// This list sits in an entry with markOnly set, so a follower must keep its text and may change
// only its mark.
const std::vector<int> kQrosMarked = {CL_Mch_Moni_Pmr, CL_Mch_Sel_Pmr, CL_Mch_Call_Pmr, CL_Mch_PTT_Pmr,
                                      CL_Mch_CH_Mute, CL_Mch_CH_Mute_Pmr};

// Two entries use this list, one for a new-channel frequency and one for a bank size. Both leave
// sameIndex false, because the counts sit at other indices than the edited cell.
const std::vector<int> kBankCounts = {CL_Mch_Bank,    CL_Mch_Bank_Total,    CL_Mch_Bank_Left,  CL_Mch_UsedCHs,
                                      CL_Mch_UsedCHs_Total, CL_Mch_UsedCHs_Left, CL_Bank_UsedTotal, CL_Bank_UsedLeft};

}  // namespace

const std::vector<Follower>& Followers()
{
    // The order of entries does not change the result, since Follows returns true on any match.
    // Some edited lists, such as the one for CL_Mch_Bank, appear in several entries with different
    // followers, and each of those entries is tried.
    static const std::vector<Follower> table = {
        {{CL_Mch_FreqR, CL_Mch_FreqR_Pmr}, {}, true, false,
         "A frequency typed into a bank's new-channel row makes the channel: the row shows its values.", false,
         kOnNewRow},
        {{CL_Mch_FreqR, CL_Mch_FreqR_Pmr}, kBankCounts, false, false,
         "The channel made in a bank's new-channel row grows the bank by one, and counts as in use."},
        {{CL_Mch_Bank, CL_Bank_SelBankFree}, kBankCounts, false, false,
         "The bank sizes add up to the total; banks instead of one list give each bank its size."},
        {{CL_Mch_Bank, CL_Bank_SelBankFree}, {}, false, false,
         "A bank's size is the number of channel rows its sheet shows."},
        {{CL_Mch_Atr, CL_Mch_Atr_Pmr}, {CL_Mch_Atr, CL_Mch_Atr_Pmr}, false, false,
         "The A, B and E marks each name one channel: marking a channel moves the mark from the one that had it."},
        {{CL_Mch_Msk_Sig}, kChannelCodes, true, false,
         "A Qros channel has no conventional codes and a conventional channel no Qros codes: switching a "
         "channel's signalling locks one set (they show nothing) and offers the other.", false, false,
         kShowsOrHides},
        {{CL_Mch_Msk_Sig}, kQrosMarked, true, true,
         "A Qros channel marks the monitor, selective call, call, push-to-talk and channel-mute values its radio "
         "refuses; a conventional channel marks none."},
        {{CL_Mch_FreqR}, {CL_Mch_Dig_Sig}, true, false,
         "A digital PMR446 channel's mode follows its receive frequency: one of the digital channels makes it "
         "digital, any other analogue."},
        {{CL_Mch_CTone_R}, {CL_Mch_CTone_T}, true, false,
         "A transmit tone that was the receive tone goes on following it (\"<-\"); a digital PMR446 channel's "
         "transmit tone always does."},
        {{CL_Mch_Atr, CL_Mch_Atr_Pmr}, {CL_Mch_Corvalink}, false, false,
         "A channel's trunking mark is its bank's trunking switch: the bank operation sheet shows it."},
        {{CL_ScanComm_ModeSlaveScan},
         {CL_Mch_Scan_List, CL_Mch_Scan_ListSel, CL_Mch_Scan_List_Pmr, CL_Mch_Scan_ListSel_Pmr}, false, false,
         "A channel's own scan list applies only while scan lists per channel are switched on."},
        {{CL_ScanList_ScanType},
         {CL_ScanList_Prio1_CH, CL_ScanList_Prio2_CH, CL_ScanList_TX_CH, CL_ScanList_TX_TalkBack, CL_ScanList_TX_Action,
          CL_ScanList_Cancel_CH, CL_ScanList_Cancel_TalkBack, CL_ScanList_DispText, CL_ScanList_PwrSave},
         true, false, "A scan list's other settings apply only while it scans (some only to priority scanning)."},
        {{CL_Emer_Setting_Silent, CL_Comm_ManDown_Sairen}, {CL_Emer_Setting_Silent, CL_Comm_ManDown_Sairen}, false,
         false, "One switch: a silent emergency is also a man-down alarm without the siren."},
        {{CL_CTone_RX}, {CL_CTone_TX}, true, false,
         "A transmit tone left unset sends the receive tone, and shows that it follows it."},
        {{CL_2T_Code_Type}, {CL_2TTx_Freq_2nd}, true, false,
         "A code's type decides whether it transmits a second tone."},
        {{CL_5TTx_SpTone_Group}, {CL_5TRx_RxCode, CL_5TTx_TxCode}, false, false,
         "The codes show the tone the group tone names as the group sign."},
        {{CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common, CL_Msk_AdrRange_CountryCode,
          CL_Msk_AdrRange_Killer},
         {CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common}, false, false,
         "The address ranges follow one another: a range ends where the next begins."},
        {{CL_Msk_AdrRange_Individual, CL_Msk_AdrRange_Group, CL_Msk_AdrRange_Common, CL_Msk_AdrRange_CountryCode,
          CL_Msk_AdrRange_Killer},
         {CL_Msk_IdGroup_Adr, CL_Msk_Cfg_Status_FixBaseId, CL_Msk_Cfg_Gps_FixBaseId}, false, true,
         "The address ranges decide which addresses are valid: the marks of the addresses follow them."},
        {kTwoToneTones, kTwoToneTones, true, false,
         "A two-tone code has one tone per place: the receive and the transmit sheet show the same value."},
        {{CL_2T_RxFreq_1st, CL_2T_RxFreq_2nd, CL_2TTx_Freq_1st, CL_2TTx_Freq_2nd, CL_2T_1st_Period,
          CL_2T_2nd_Period, CL_2T_NotoneTimer, CL_Exp_UserCtcss, CL_UTone_TonePeriod, CL_UTone_NotoneTimer,
          CL_UTone_Length},
         kUserToneCells, false, false,
         "A user-tone cell over another cell's bytes (the two-tone windows and timers, the common timing row, the "
         "user CTCSS word, a neighbouring timing table) takes no input and shows those bytes as they are.",
         kWhileLocked},
        {kTwoToneTones, {CL_UTone_Dec_Low, CL_UTone_Dec_High}, false, true,
         "A user tone's decode bounds are checked against each other; where the low bound lies over a two-tone "
         "window and the high one is the tone's own, the warning of the pair follows the window."},
        {kBeepRepeat, kBeepRepeat, false, false,
         "The call-alert beep repeat is one setting shown on the common, the two-tone and the five-tone sheets."},
        {{CL_SetM_SqlLev}, {CL_Emer_Setting_Sql}, false, false,
         "A radio of the older level takes the emergency squelch from the set-mode squelch.", kWhileLocked},
        {{CL_SetM_MicGain}, {CL_Emer_Setting_MicGain}, false, false,
         "A radio of the older level takes the emergency microphone gain from the set-mode one.", kWhileLocked},
        {{CL_SetM_BeepLev}, {CL_Emer_Setting_MaxAlert}, false, false,
         "A radio of the older level takes the emergency alert level from the set-mode beep level.", kWhileLocked},
        {{CL_Exp_Emer_StartRepeat}, {CL_Emer_Timer_Start}, false, false,
         "A radio of the older level takes the emergency start delay from the repeat start time.", kWhileLocked},
        {{CL_Maker_Liion_Normal_Low1, CL_Maker_Liion_Normal_Low2, CL_Maker_Liion_Normal_Low3},
         {CL_Maker_Liion_Normal_DispNormal, CL_Maker_Liion_Normal_DispLow1, CL_Maker_Liion_Normal_DispLow2,
          CL_Maker_Liion_Normal_DispLow3},
         false, false, "The voltage range of a battery level runs between the thresholds on either side."},
        {{CL_Maker_Liion_Low_Low1, CL_Maker_Liion_Low_Low2, CL_Maker_Liion_Low_Low3},
         {CL_Maker_Liion_Low_DispNormal, CL_Maker_Liion_Low_DispLow1, CL_Maker_Liion_Low_DispLow2,
          CL_Maker_Liion_Low_DispLow3},
         false, false, "The voltage range of a battery level runs between the thresholds on either side."},
        {{CL_Maker_Liion_Dry_Low1, CL_Maker_Liion_Dry_Low2},
         {CL_Maker_Liion_Dry_DispNormal, CL_Maker_Liion_Dry_DispLow1, CL_Maker_Liion_Dry_DispLow2}, false, false,
         "The voltage range of a battery level runs between the thresholds on either side."},
    };
    // A function-local static is initialised once, and that initialisation is thread-safe in
    // standard C++. Callers get a reference to the same vector every time.
    return table;
}

// where is the place of the changed cell, was is what that cell showed before, and changed is what
// it shows now. The edit is of a different cell, the edited one.
bool Follows(const Edit& edit, const Place& where, const Shown& was, const Shown& changed)
{
    const Shown& edited = edit.now;
    for (const Follower& f : Followers()) {
        // Entries whose edited list lacks the edited cell's id cannot explain this change.
        if (std::find(f.edited.begin(), f.edited.end(), edited.cellId) == f.edited.end()) {
            continue;
        }
        // An empty follower list names any cell whose place link begins with "[St_ChBank]",
        // whatever its id. For example, a frequency typed into a bank's new-channel row lets every
        // cell on "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0" differ.
        const bool named = f.followers.empty()
                               ? where.link.starts_with("[St_ChBank]")
                               : std::find(f.followers.begin(), f.followers.end(), changed.cellId) != f.followers.end();
        // A flag left false waives its condition. The conditions are: the same index as the edited
        // cell; unchanged text, so only the mark moves; a locked follower; an edited cell that
        // showed nothing before; and a follower empty before or after. For example, a Qros-marked
        // value going from "5" to "5" with a new mark passes markOnly, but "5" to "6" fails it.
        if (named && (!f.sameIndex || edited.index == changed.index) && (!f.markOnly || was.text == changed.text) &&
            (!f.whileLocked || changed.locked) && (!f.onNewRow || edit.was.text.empty()) &&
            (!f.showsOrHides || was.text.empty() || changed.text.empty())) {
            return true;
        }
    }
    // Reached only when no entry both names the changed cell and passes its conditions.
    return false;
}

}  // namespace roundtrip
