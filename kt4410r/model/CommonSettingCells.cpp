// The radio's common, emergency and extended settings: cells over bytes of
// the working image (no list record).
#include "core/StringHelpers.h"
#include "core/cmcEeprom.h"
#include "core/cmcTextSource.h"
#include "model/CodeConverters.h"
#include "model/ConvEnv.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/ReadOnlyCells.h"
#include "model/SettingCellKit.h"
#include "model/TextConverters.h"

#include <array>
#include <vector>

using namespace cellkit;

namespace {

// Result flag asking for everything to be redrawn; every request of the kSwitches cells sets it.
constexpr int kEverything = indCellRequest::kFlagEverything;

// Cells that are one list over some bits of one byte.
constexpr ListPlace kLists[] = {
    {CL_Comm_PwrOnPassword, "GI_Sheet_Sel_Misc_OnOff", {40449, 5}},
    {CL_Comm_IniSetModeAccess, "GI_Sheet_Sel_Comm_SetModeAccess", {40510, 7}},
    {CL_Comm_KeyChgModeAccess, "GI_Sheet_Sel_Comm_SetModeAccess", {40510, 6}},
    {CL_Comm_AllClearAccess, "GI_Sheet_Sel_Comm_SetModeAccess", {40510, 5}},
    {CL_Comm_SetModeAccess, "GI_Sheet_Sel_Comm_SetModeAccess", {40447, 3}},
    {CL_Comm_Tot_ID_Out, "GI_Sheet_Sel_Misc_OnOff", {40447, 5}},
    {CL_Comm_Tot_Dtmf_ID_Out, "GI_Sheet_Sel_Misc_OnOff", {40447, 5}},
    {CL_Comm_Tot_Beep, "GI_Sheet_Sel_Misc_OnOff", {40447, 4}},
    {CL_Comm_LockoutAna, "GI_Sheet_Sel_Mch_Lockout_Ana", {44127, 2, 2}},
    {CL_Comm_LockoutDig, "GI_Sheet_Sel_Mch_Lockout_Dig", {44127, 0, 2}},
    {CL_Comm_LockoutOverride, "GI_Sheet_Sel_Misc_OnOff", {40449, 1}},
    {CL_Comm_Ctcss_ToneBurst, "GI_Sheet_Sel_Comm_Ctcss_BurstType", {40446, 3}},
    {CL_Comm_Ctcss_RxAfFilt, "GI_Sheet_Sel_Comm_RxAfSw", addr::kRxAfFilter},
    {CL_Comm_Ctcss_ChMuteCont, "GI_Sheet_Sel_Exp_ChMuteCont", {40445, 3}},
    {CL_Comm_RS232C_SPPED, "GI_Sheet_Sel_Comm_RS232C_SPEED", addr::kRs232cSpeed},
    {CL_Comm_RS232C_Mode, "GI_Sheet_Sel_Comm_RS232C_Mode", addr::kRs232cMode},
    {CL_Comm_Dig_Rs232c_Speed, "GI_Sheet_Sel_Dig_RS232C_SPEED", {44126, 0, 2}},
    {CL_Comm_Dig_Rs232c_Mode, "GI_Sheet_Sel_Misc_OnOff", {44126, 4}},
    {CL_Comm_LowBatt1_TX_End, "GI_Sheet_Sel_Misc_OnOff", addr::kLowBatteryTxEndA},
    {CL_Comm_LowBatt2_TX_End, "GI_Sheet_Sel_Misc_OnOff", addr::kLowBatteryTxEndB},
    // Bit 2 and bits 0-1 of the byte together make the 3-bit value.
    {CL_Comm_Vellring_Beep, "GI_Sheet_Sel_VRing_Beep", {40510, 0, 3}},
    {CL_Comm_AllSelect, "GI_Sheet_Sel_Comm_SelAll", addr::kAllSelect},
    {CL_Comm_TRDataOut, "GI_Sheet_Sel_Comm_SetModeAccess", {40447, 2}},
    {CL_Comm_Wide, "GI_Sheet_Sel_Comm_Wide", addr::kWideChannels},
    {CL_Comm_PTTSide, "GI_Sheet_Sel_Misc_OnOff", {44126, 6}},
    {CL_Comm_PTTOver, "GI_Sheet_Sel_Misc_OnOff", {44126, 5}},
    {CL_Comm_PTTwithRinger, "GI_Sheet_Sel_Misc_OnOff", {44126, 7}},
    {CL_Comm_Strv_Stun_Type, "GI_Sheet_Sel_Comm_Stun_Type", {44468, 0, 4}},
    {CL_Comm_Strv_TRDataOut, "GI_Sheet_Sel_Misc_Enable_I", {44466, 7}},
    {CL_Comm_Strv_PSW_Inhibit, "GI_Sheet_Sel_Misc_Enable_I", {44466, 6}},
    {CL_Comm_Strv_Text_ON, "GI_Sheet_Sel_Misc_Enable", {44466, 4}},
    {CL_Comm_Strv_Beep_ON, "GI_Sheet_Sel_Misc_OnOff", {44466, 1}},
    {CL_Comm_Strv_DecAll, "GI_Sheet_Sel_Misc_Enable_I", {44466, 3}},
    {CL_Comm_Strv_RevAll, "GI_Sheet_Sel_Misc_Enable_I", {44466, 2}},
    {CL_Emer_Setting_Silent, "GI_Sheet_Sel_Comm_Silent", addr::kEmergencySilent},
    {CL_Emer_Signal_2TDec, "GI_Sheet_Sel_Misc_Enable4", {40521, 2}},
    {CL_Emer_Signal_5TDec, "GI_Sheet_Sel_Misc_Enable4", {40521, 2}},
    {CL_Exp_DtcsInv_Tx, "GI_Sheet_Sel_Exp_DtcsInv", {40445, 7}},
    {CL_Exp_DtcsInv_Rx, "GI_Sheet_Sel_Exp_DtcsInv", {40445, 6}},
    {CL_Exp_ClShift, "GI_Sheet_Sel_Exp_ClShift", {40448, 0, 2}},
    {CL_Exp_PttSw, "GI_Sheet_Sel_Misc_Enable_D", {40449, 6}},
};

// Switches whose change reshapes the sheet: the result flags ask for
// everything to be redrawn on every request.
constexpr ListPlace kSwitches[] = {
    {CL_Comm_Scrm_Type, "GI_Sheet_Sel_Comm_Scrm_Type", addr::kScramblerType},
    {CL_Comm_ManDown_ON, "GI_Sheet_Sel_Misc_OnOff", addr::kManDownSwitch},
    {CL_Comm_LowBatt1, "GI_Sheet_Sel_Misc_OnOff", addr::kLowBatterySwitchA},
    {CL_Comm_LowBatt2, "GI_Sheet_Sel_Misc_OnOff", addr::kLowBatterySwitchB},
    {CL_Comm_Strv_LCD_OFF, "GI_Sheet_Sel_Misc_OnOff", addr::kStunDisplayOff},
    {CL_Emer_Signal_CodeEna, "GI_Sheet_Sel_Misc_Enable3", addr::kEmergencyCode},
};

// The timer cells at fixed image bytes; like the lists, each entry is registered through
// PlaceRecipe.
constexpr TimerPlace kTimers[] = {
    {CL_Comm_AtResetTimer_A, 40476, 1, true},    {CL_Comm_AtResetTimer_B, 40477, 1, true},
    {CL_Comm_InactiveTimer, addr::kInactiveTimer, 1, false},    {CL_Comm_Tot_PenaltyTimer, 40473, 1, true},
    {CL_Comm_LockoutPenaltyTimer, 40474, 1, true}, {CL_Comm_Ctcss_ReverseBurst, 40454, 100, true},
    {CL_Comm_PwrSave_Timer1, 40484, 10, false},  {CL_Comm_PwrSave_Timer2, 40485, 1, false},
    {CL_Emer_LoneWorker_Timeout, 40522, 1, false}, {CL_Emer_LoneWorker_PreAlarm, 40523, 1, false},
    {CL_Emer_LoneWorker_RepeatAlarm, 40524, 1, false}, {CL_Emer_LoneWorker_Pttdelay, 40525, 10, false},
    {CL_Exp_Emer_SwOnTimer, 40469, 10, false},
    {CL_Exp_Emer_SwOffTimer, 40470, 10, false},  {CL_Exp_Emer_StartRepeat, addr::kEmergencyStartRepeat, 1, false},
};

// Cells of the man-down alarm, grey while it is off.
void RegisterManDown(indCellTable& t)
{
    // The grey test is built once and shared by all six cells. Its switch is a kSwitches cell, so
    // toggling it redraws everything and these cells grey or ungrey at once.
    const CellTest manDownOff = ImageBitClear(addr::kManDownSwitch);
    t.AddRecipe(CL_Comm_ManDown_Timer, GreyedWhen(TimerByteCell(WholeByte(40486), 10), manDownOff));
    t.AddRecipe(CL_Comm_ManDown_TS1, GreyedWhen(TimerByteCell(WholeByte(42203), 10), manDownOff));
    t.AddRecipe(CL_Comm_ManDown_TS2, GreyedWhen(TimerByteCell(WholeByte(42204), 10), manDownOff));
    t.AddRecipe(CL_Comm_ManDown_TS3, GreyedWhen(TimerByteCell(WholeByte(42205), 10), manDownOff));
    // The siren cell edits the same place as CL_Emer_Setting_Silent from kLists, so a change in
    // either cell shows in the other.
    t.AddRecipe(CL_Comm_ManDown_Sairen,
                GreyedWhen(ListCell(addr::kEmergencySilent, "GI_Sheet_Sel_Comm_Sairen"), manDownOff));
    t.AddRecipe(CL_Comm_ManDown_ReCycle, GreyedWhen(NumberCell(WholeByte(42201), Range(1, 8)), manDownOff));
}

void RegisterScramblerAndBattery(indCellTable& t)
{
    // The three scrambler fields are 2-bit fields of byte 40417 at bits 6-7, 0-1 and 4-5. They
    // grey while the scrambler-type bit is set.
    const CellTest rolling = ImageBitSet(addr::kScramblerType);
    t.AddRecipe(CL_Comm_Scrm_SyncCapture,
                GreyedWhen(ListCell({40417, 6, 2}, "GI_Sheet_Sel_Comm_Scrm_SyncCapture"), rolling));
    t.AddRecipe(CL_Comm_Scrm_GroupCode, GreyedWhen(ListCell({40417, 0, 2}, "GI_Sheet_Sel_Comm_Scrm_GroupCode"), rolling));
    t.AddRecipe(CL_Comm_Scrm_TStartTiming,
                GreyedWhen(ListCell({40417, 4, 2}, "GI_Sheet_Sel_Comm_Scrm_ToneStartTiming"), rolling));
    // Each period greys while its own low-battery switch is clear; both switches are kSwitches
    // cells.
    t.AddRecipe(CL_Comm_LowBatt1_Periods, GreyedWhen(TimerByteCell(WholeByte(addr::kLowBatteryPeriodA), 1, true),
                                                     ImageBitClear(addr::kLowBatterySwitchA)));
    t.AddRecipe(CL_Comm_LowBatt2_Periods, GreyedWhen(TimerByteCell(WholeByte(addr::kLowBatteryPeriodB), 1, true),
                                                     ImageBitClear(addr::kLowBatterySwitchB)));
    t.AddRecipe(CL_Comm_Strv_LCD_OFF_Timer, GreyedWhen(TimerByteCell(WholeByte(44467), 10), ImageBitClear(addr::kStunDisplayOff)));
}

// Decimal digits kept one per nibble from the byte at address.
indCellTable::Handler NibbleDigits(int address, int count)
{
    // count digits take (count + 1) / 2 bytes, two digits per byte. For example, the 6-digit
    // dealer passcode fills the three bytes 40414-40416.
    return [address, count](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        const int bytes = (count + 1) / 2;
        std::vector<uint8_t> packed(static_cast<size_t>(bytes));
        for (int i = 0; i < bytes; ++i) {
            packed[static_cast<size_t>(i)] = image.GetByte(address + i);
        }
        std::vector<uint8_t> digits(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            digits[static_cast<size_t>(i)] = static_cast<uint8_t>(GetNibble(packed.data(), i));
        }
        // Returns without writing when nothing was converted or the request only renders; the
        // image changes only on a taken edit. Decimal digits only (hexAllowed false).
        if (HexNibblesConv(r.c, digits, false) == 0 || r.Rendering()) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            SetNibble(packed.data(), i, digits[static_cast<size_t>(i)]);
        }
        // Every byte of the field is written back, unchanged ones included.
        for (int i = 0; i < bytes; ++i) {
            image.SetByte(address + i, packed[static_cast<size_t>(i)]);
        }
    };
}

// A 16-character comment kept as plain text.
indCellTable::Handler CommentText(int address)
{
    return [address](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        std::array<uint8_t, 16> field{};
        // Reads all 16 bytes starting at address.
        for (size_t i = 0; i < field.size(); ++i) {
            field[i] = image.GetByte(address + static_cast<int>(i));
        }
        if (TextConv(r.c, field) == 0 || r.Rendering()) {
            return;
        }
        for (size_t i = 0; i < field.size(); ++i) {
            const uint8_t b = field[i];
            // Non-printable bytes are stored as blanks, so the saved comment stays plain ASCII.
            image.SetByte(address + static_cast<int>(i), b >= 0x20 && b <= 0x7E ? b : ' ');
        }
    };
}

// A decimal number cell that shows the "off" text for 0 when it only renders.
CellRecipe OffWhenZero(CellRecipe recipe)
{
    // The inner converter runs first, so editing is unchanged. Only a rendered 0 has its output
    // replaced by the "off" text.
    recipe.convert = [inner = std::move(recipe.convert)](indCellRequest& r, int& value) {
        const int changed = inner(r, value);
        if (r.Rendering() && value == 0) {
            r.SetOutput(r.Conv().texts.GetLine("GI_AppInd_TimerOff", 0));
        }
        return changed;
    };
    return recipe;
}

void RegisterTimeOutAndMisc(indCellTable& t)
{
    // The 4-digit password fills bytes 40412-40413, right below the dealer passcode.
    t.AddHandler(CL_Comm_UserPassword, NibbleDigits(40412, 4));
    t.AddHandler(CL_Comm_DealerPasscode, NibbleDigits(40414, 6));
    // The time-out switch exists only on radios whose hardware byte says so.
    t.AddRecipe(CL_Comm_Tot,
                EmptyUnless(ListCell({44127, 7, 1}, "GI_Sheet_Sel_Misc_OnOff"), ImageBitSet(addr::kEaccUnit)));
    t.AddHandler(CL_Comm_Tot_Timer, [](indCellRequest& r) {
        // The upper limit is 180 for model type 3 and 255 for every other type, so the recipe is
        // built per request.
        const int hi = r.modelType == 3 ? 180 : 255;
        indCellTable::RunRecipe(TimerCell(WholeByte(40472), TimerArgs{1, 0, hi, false, 0}), r);
    });
    t.AddRecipe(CL_Comm_Tot_Reset, OffWhenZero(DecimalCell(WholeByte(40489), FixedPointArgs{0, 3, 0, 15.0, 1, true, false})));
    t.AddHandler(CL_Comm_CloneComment1, CommentText(addr::kComments));
    t.AddHandler(CL_Comm_CloneComment2, CommentText(addr::kComments + addr::kCommentLength));
    t.AddRecipe(CL_Comm_Vellring_BeepTimer,
                DecimalCell(WholeByte(addr::kBeepRepeatTimer), FixedPointArgs{0, 3, 0, 60.0, 1, true, false}));
    t.AddRecipe(CL_Comm_Sql_Tight_Ofs, NumberCell(WholeByte(40513), IntConvArgs{}));
    // The same arguments serve both timers.
    const FixedPointArgs msk{2, 2, 0, 2.55, 1, true, false};
    t.AddRecipe(CL_Comm_Msk_DosTimer, DecimalCell(WholeByte(40516), msk));
    t.AddRecipe(CL_Comm_Msk_CoastTimer, DecimalCell(WholeByte(40517), msk));
    // An identity of 0 is not a valid identity: a warning that the check list collects.
    t.AddHandler(CL_Comm_Msk_Mdc_SelfID, WordCell(addr::kMdcSelfId, [](indCellRequest& r, int& value) {
                     // The warning is set on every request, renders included, whenever the value
                     // after conversion is 0.
                     const int changed = HexDigitsConv(r.c, value, 4, true);
                     if (value == 0) {
                         r.SetWarning();
                     }
                     return changed;
                 }));
    t.AddHandler(CL_Comm_Strv_Text, SegTextField(addr::kStunRevive, addr::kDisplayTextLength));
}

// A beep level: the low nibble plus 100 for the "maximum" range of bit 6.
void BeepLevelCell(indCellRequest& r, int address)
{
    cmcEeprom& image = r.Image();
    const uint8_t byte = image.GetByte(address);
    // Bit 6 adds 100 to the low nibble, so byte 0x45 reads as 105.
    int value = (byte & 0x0F) + 100 * ((byte >> 6) & 1);
    if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_SetM_BeepLev", Flex0) == 0 || r.Rendering()) {
        return;
    }
    // Mask 0xB0 keeps bits 7, 5 and 4 and replaces bit 6 and the low nibble. For example, byte
    // 0x90 set to 103 becomes 0xD3.
    const int high = (value / 100) & 1;
    const int low = (value % 100) & 0x0F;
    image.SetByte(address, static_cast<uint8_t>((byte & 0xB0) | (high << 6) | low));
}

// Radios of the older level have no emergency value of their own for these:
// the save copies the followed setting's byte over the cell's. There the
// cell shows the followed value, so the sheet shows what is saved, and the
// sheet sends it no input (see ReadOnlyCells). Anything else reaches the
// cell's own byte.
indCellTable::Handler FollowsOnOlderRadio(CellRecipe recipe, int followedAddress)
{
    return [recipe = std::move(recipe), followedAddress](indCellRequest& r) {
        // Only a render on an older-level radio runs a copy of the recipe with the followed
        // address; the place's bit position and width stay.
        if (r.Rendering() && !readonly::NewerRadioLevel(r.Image())) {
            CellRecipe shown = recipe;
            shown.place.address = followedAddress;
            // The copy is local, so the registered recipe keeps its own address for later
            // requests.
            indCellTable::RunRecipe(shown, r);
        } else {
            indCellTable::RunRecipe(recipe, r);
        }
    };
}

void RegisterEmergency(indCellTable& t)
{
    t.AddHandler(CL_Emer_Setting_MaxAlert, [](indCellRequest& r) {
        // Same rule as FollowsOnOlderRadio, applied by choosing the address directly, because
        // BeepLevelCell is not a recipe.
        BeepLevelCell(r, r.Rendering() && !readonly::NewerRadioLevel(r.Image()) ? addr::kSetModeBeep
                                                                                : addr::kEmergencyBeepLevel);
    });
    t.AddHandler(CL_Emer_Setting_Sql, FollowsOnOlderRadio(NumberCell(WholeByte(addr::kEmergencySquelch), IntConvArgs{}),
                                                          addr::kSetModeSquelch));
    t.AddHandler(CL_Emer_Setting_MicGain,
                 FollowsOnOlderRadio(ListCell(WholeByte(addr::kEmergencyMicGain), "GI_Sheet_Sel_SetM_MicGain"),
                                     addr::kSetModeMicGain));
    // The start timer follows kEmergencyStartRepeat, which also has its own cell,
    // CL_Exp_Emer_StartRepeat in kTimers.
    t.AddHandler(CL_Emer_Timer_Start, FollowsOnOlderRadio(TimerByteCell(WholeByte(addr::kEmergencyStartTimer), 1),
                                                              addr::kEmergencyStartRepeat));
    // The lambda is called at once, so AddRecipe receives the finished recipe with the wrapped
    // convert.
    t.AddRecipe(CL_Emer_Setting_RptCycle, [] {
        CellRecipe recipe = NumberCell(WholeByte(addr::kEmergencyRepeat), IntConvArgs{});
        recipe.convert = [inner = std::move(recipe.convert)](indCellRequest& r, int& value) {
            const int changed = inner(r, value);
            // On paper (no grid) a count of 0 reads as "repeat for ever".
            if (r.Rendering() && r.c.grid == nullptr && value == 0) {
                r.SetOutput(r.Conv().texts.GetLine("GI_AppInd_CounterInfinite", 0));
            }
            return changed;
        };
        return recipe;
    }());
    // The code (bits 0-6) and its long flag (bit 7) of byte 40438 grey while the emergency-code
    // switch from kSwitches is clear.
    const CellTest codeOff = ImageBitClear(addr::kEmergencyCode);
    t.AddRecipe(CL_Emer_Signal_Code, GreyedWhen(CellRecipe{{40438, 0, 7}, [](indCellRequest& r, int& value) {
                                                    return ListTextConv(r.Conv(), r.c, value, "GI_Sheet_Sel_RxC_EmgCode",
                                                                        Flex0, ListMatch::PrefixThenNumber);
                                                }},
                                                codeOff));
    t.AddRecipe(CL_Emer_Signal_CodeLong, GreyedWhen(ListCell({40438, 7, 1}, "GI_Sheet_Sel_Misc_OnOff"), codeOff));
}

void RegisterExtended(indCellTable& t)
{
    t.AddHandler(CL_Exp_UserCtcss,
                 WordCell(addr::kUserCtcss, Decimal(FixedPointArgs{1, 1, 60.0, 300.0, 1, false, false})));
    t.AddHandler(CL_Exp_Emer_Text, SegTextField(addr::kEmergencyText, addr::kDisplayTextLength));
    // Beep frequencies are kept in tenths of a hertz and edited in hertz.
    const auto hertz = [](indCellRequest& r, int& value) {
        // The stored value 12340 shows as 1234 Hz. Typed 1000 is stored as 10000, within 400-3000
        // Hz.
        int shown = value / 10;
        const int changed = IntConv(r.c, shown, Range(400, 3000));
        // The stored value is rewritten only on a change. A render leaves a value that is not a
        // multiple of 10 as it is, while an edit stores a multiple of 10.
        if (changed != 0) {
            value = shown * 10;
        }
        return changed;
    };
    t.AddHandler(CL_Exp_BeepFreq_Low, WordCell(addr::kBeepToneLow, hertz));
    t.AddHandler(CL_Exp_BeepFreq_High, WordCell(addr::kBeepToneHigh, hertz));
    // Bits 2 and 3 of byte 40448 together give the battery type; bits 0-1 of the same byte belong
    // to CL_Exp_ClShift.
    t.AddHandler(CL_Exp_BattTypeChange, ScatteredBitsList("GI_Sheet_Sel_Comm_Batt_Type", {{40448, 2}, {40448, 3}}));
}

}  // namespace

void RegisterCommonSettingCells(indCellTable& t)
{
    for (const ListPlace& p : kLists) {
        t.AddRecipe(p.cellId, PlaceRecipe(p));
    }
    for (const ListPlace& p : kSwitches) {
        // Every request of a switch sets kEverything, so cells greyed by that switch are redrawn
        // after it changes.
        t.AddRecipe(p.cellId, FlagsAlways(PlaceRecipe(p), kEverything));
    }
    for (const TimerPlace& p : kTimers) {
        t.AddRecipe(p.cellId, PlaceRecipe(p));
    }
    // The grouped cells are registered after the three tables.
    RegisterManDown(t);
    RegisterScramblerAndBattery(t);
    RegisterTimeOutAndMisc(t);
    RegisterEmergency(t);
    RegisterExtended(t);
}
