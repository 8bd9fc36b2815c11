// Two-tone and five-tone codes, their common timers, and the user tones.
#include "core/cmcEeprom.h"
#include "model/CodeConverters.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/SettingCellKit.h"
#include "model/TwoToneWindow.h"
#include "model/UserToneBytes.h"

#include <algorithm>
#include <array>
#include <span>

using namespace cellkit;

namespace {

// Row 0 of the receive code sheets is the group or own-code row, where some
// cells mean nothing.
indCellTable::Handler NotOnRowZero(indCellTable::Handler inner)
{
    // Row 0 shows as not applicable, and the inner handler never runs for it.
    return [inner = std::move(inner)](indCellRequest& r) {
        if (r.index == 0) {
            r.ShowNotApplicable();
            return;
        }
        inner(r);
    };
}

// The list name is taken as given and applied to one record field.
indCellTable::Handler RecordList(RecordField field, const char* list)
{
    return RecordCell(std::move(field), ListConverter(list));
}

// A bound of a user tone's decode window: percent of the tone, plus one half,
// taken to the nearest whole unit (an exact half to the even one). Computed
// in whole numbers so that no binary fraction can tip an exact half.
int WindowBound(int tone, int percent)
{
    // A negative tone counts as 0. For example, 2010 at 103 percent gives 207030, with remainder
    // 30, so 2071. 2000 at 103 percent gives exactly 2060, which is even and is kept as it is; an
    // exact whole of 971 would become 972.
    const long long scaled = static_cast<long long>(percent) * std::max(tone, 0);
    const long long whole = scaled / 100;
    if (scaled % 100 != 0) {
        return static_cast<int>(whole + 1);
    }
    return static_cast<int>(whole % 2 == 0 ? whole : whole + 1);
}

// A two-tone code's tone: the receive and the transmit sheet show the same
// value, the tone the code sends and decodes. A change sets the tone and its
// decode window together.
indCellTable::Handler TwoToneTone(double datCh::*tone, std::array<uint16_t, 2> datCh::*window)
{
    return [tone, window](indCellRequest& r) {
        datCh& code = RecordOf(r, LK_TwoToneCode);
        // The tone is stored as a double but converted as a truncated integer with one decimal, in
        // the 250.0-3300.0 range. Nothing is written when there is no change or when rendering.
        int value = static_cast<int>(code.*tone);
        if (FixedPointConv(r.c, value, Decimals(1, 250.0, 3300.0)) == 0 || r.Rendering()) {
            return;
        }
        code.*tone = value;
        // The decode window is recomputed from the new tone every time, so the two never disagree
        // after an edit here.
        code.*window = TwoToneWindow(value);
        r.StoreRecord();
    };
}

// The two-tone transmit values live with the two-tone code of the same index.
indCellTable::Handler TwoToneTransmitValue(double datCh::*member, CellRecipe::Converter convert)
{
    return [member, convert = std::move(convert)](indCellRequest& r) {
        // This is a reference into the two-tone code record, so the value is written back there,
        // and only on a change outside rendering.
        double& stored = RecordOf(r, LK_TwoToneCode).*member;
        int value = static_cast<int>(stored);
        if (convert(r, value) != 0 && !r.Rendering()) {
            stored = value;
            r.StoreRecord();
        }
    };
}

CellRecipe::Converter TonePeriod()
{
    return [](indCellRequest& r, int& value) {
        return TimerConv(r.Conv(), r.c, value, TimerArgs{10, 0, 255, false, 2});
    };
}

void RegisterTwoTone(indCellTable& t)
{
    // The receive-sheet tone cells edit the same transmit tone members as the CL_2TTx cells, so
    // either sheet changes both.
    t.AddHandler(CL_2T_RxFreq_1st, NotOnRowZero(TwoToneTone(&datCh::txFreq1st, &datCh::rxFreq1st)));
    t.AddHandler(CL_2T_RxFreq_2nd, NotOnRowZero(TwoToneTone(&datCh::txFreq2nd, &datCh::rxFreq2nd)));
    t.AddHandler(CL_2T_GroupCall, NotOnRowZero(RecordList(Field(&datCh::groupCall), "GI_Sheet_Sel_2TRxC_Group")));
    t.AddHandler(CL_2T_Text, RecordNameText());
    t.AddHandler(CL_2T_Bell, RecordList(Field(&datCh::bell), "GI_Sheet_Sel_RxC_Bell"));
    t.AddHandler(CL_2T_ANS, RecordList(Field(&datCh::ans), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_2T_EXO, RecordList(Field(&datCh::exo), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_2T_Beep, RecordList(Field(&datCh::beep), "GI_Sheet_Sel_RxC_Beep"));
    t.AddHandler(CL_2T_AutoTx, NotOnRowZero(RecordList(Field(&datCh::autoTx), "GI_Sheet_Sel_Misc_OnOff2")));
    t.AddHandler(CL_2T_Stun, RecordList(Field(&datCh::stun), "GI_Sheet_Sel_RxC_Stun"));
    t.AddHandler(CL_2T_Scan, RecordList(Field(&datCh::scan), "GI_Sheet_Sel_RxC_Scan"));
    t.AddHandler(CL_2T_Sfunc, RecordList(Field(&datCh::sFunc), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_2T_Code_Type, NotOnRowZero(RecordList(Field(&datCh::codeType), "GI_Sheet_Sel_2TRxC_Type")));

    t.AddHandler(CL_2TTx_Freq_1st, TwoToneTone(&datCh::txFreq1st, &datCh::rxFreq1st));
    t.AddHandler(CL_2T_1st_Period, NotOnRowZero(TwoToneTransmitValue(&datCh::period1st, TonePeriod())));
    // A code that sends one tone only has no second tone. Code c keeps its
    // type in transmit record c - 1, where the code's own record writes it.
    t.AddHandler(CL_2TTx_Freq_2nd, [second = TwoToneTone(&datCh::txFreq2nd, &datCh::rxFreq2nd)](indCellRequest& r) {
        // Index 0 has no transmit record c - 1, and neither does any index the transmit area
        // lacks; both show nothing. For example, code 3 checks byte 8 of transmit record 2.
        if (r.index < 1 || !area::kTxCodeRecords.Holds(r.index - 1)) {
            return;
        }
        const int flags = r.index - 1;
        // A low nibble of 0x0F there marks a single-tone code, so the second tone shows greyed
        // dashes and takes no input.
        if ((r.Image().GetByte(area::kTxCodeRecords.At(flags) + 8) & 0x0F) == 0x0F) {
            r.SetOutput("----  ");
            r.Grey();
            return;
        }
        second(r);
    });
    t.AddHandler(CL_2T_2nd_Period, NotOnRowZero(TwoToneTransmitValue(&datCh::period2nd, TonePeriod())));
}

void RegisterFiveTone(indCellTable& t)
{
    t.AddHandler(CL_5TRx_RxCode, NotOnRowZero([](indCellRequest& r) {
                     datCh& ch = r.record;
                     // The first four bytes of rxCode form the code, and the fifth is passed as
                     // the converter's separate byte argument.
                     if (FiveToneCodeConv(r.Conv(), r.c, std::span<uint8_t, 4>(ch.rxCode.data(), 4), ch.rxCode[4], false) != 0) {
                         r.StoreRecord();
                     }
                 }));
    t.AddHandler(CL_5TRx_Text, RecordNameText());
    t.AddHandler(CL_5TRx_IdDec, RecordList(Field(&datCh::idDec), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TRx_Bell, RecordList(Field(&datCh::bell), "GI_Sheet_Sel_RxC_Bell"));
    t.AddHandler(CL_5TRx_EmerCancel, RecordList(Field(&datCh::emerCancel), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TRx_Abc, NotOnRowZero(RecordCell(Field(&datCh::abc), [](indCellRequest& r, int& value) {
                     return AbcCodeConv(r.Conv(), r.c, value, "GI_Sheet_Sel_RxC_AbcCode");
                 })));
    t.AddHandler(CL_5TRx_Exo, RecordList(Field(&datCh::exo), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TRx_Beep, RecordList(Field(&datCh::beep), "GI_Sheet_Sel_RxC_Beep"));
    t.AddHandler(CL_5TRx_AutoTx, NotOnRowZero(RecordList(Field(&datCh::autoTx), "GI_Sheet_Sel_Misc_OnOff2")));
    t.AddHandler(CL_5TRx_Aud, RecordList(Field(&datCh::aud), "GI_Sheet_Sel_RxC_Aud"));
    t.AddHandler(CL_5TRx_Stun, RecordList(Field(&datCh::stun), "GI_Sheet_Sel_RxC_Stun"));
    t.AddHandler(CL_5TRx_Scan, RecordList(Field(&datCh::scan), "GI_Sheet_Sel_RxC_Scan"));
    t.AddHandler(CL_5TRx_Sfunc, RecordList(Field(&datCh::sFunc), "GI_Sheet_Sel_Misc_OnOff2"));

    t.AddHandler(CL_5TTx_TxCode, [](indCellRequest& r) {
        datCh& ch = RecordOf(r, LK_TxCode);
        // The group count is a throwaway local; whatever the converter writes there is not kept.
        uint8_t noGroups = 0;
        if (FiveToneCodeConv(r.Conv(), r.c, ch.txCode, noGroups, true) != 0) {
            r.StoreRecord();
        }
    });
    t.AddHandler(CL_5TTx_InputDigit, [](indCellRequest& r) {
        datCh& ch = RecordOf(r, LK_TxCode);
        int value = ch.inputDigit;
        if (BitSetConv(r.Conv(), r.c, value, 1, 7, 0, "") != 0 && !r.Rendering()) {
            // Bit 0 is cleared before storing, so only the flags for digits 1-7 in bits 7-1
            // remain.
            ch.inputDigit = static_cast<uint8_t>(value & 0xFE);
            r.StoreRecord();
        }
    });
    t.AddHandler(CL_5TTx_Text, RecordNameText());
    t.AddHandler(CL_5TTx_Update, RecordList(Field(&datCh::update), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TTx_AbcDec, RecordList(Field(&datCh::abcDec), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TTx_AbcAud, RecordList(Field(&datCh::abcAud), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_5TTx_Sel, RecordList(Field(&datCh::sel), "GI_Sheet_Sel_Misc_OnOff2"));
}

// Digits 1-7 as flags in bits 7-1 of an image byte.
CellRecipe DigitFlags(int address)
{
    return {WholeByte(address), [](indCellRequest& r, int& value) { return BitSetConv(r.Conv(), r.c, value, 1, 7, 0, ""); }};
}

CellRecipe HexDigitCell(int address, bool fAllowed)
{
    return {WholeByte(address), [fAllowed](indCellRequest& r, int& value) { return HexDigitConv(r.c, value, fAllowed); }};
}

void RegisterCommonSignalling(indCellTable& t)
{
    // Some bytes are shared by more than one cell: both expiry-timer cells use kExpiryTimer, and
    // both auto-transmit cells use 40479. An edit in one shows in the other.
    constexpr TimerPlace kTimers[] = {
        {CL_2T_GroupTimer, addr::kTwoToneGroupTimer, 10},
        {CL_2T_ExoTimer, addr::kExpiryTimer, 1},
        {CL_5TRx_ExoTimer, addr::kExpiryTimer, 1},
        {CL_2T_AutoTxTimer, 40479, 1},        {CL_5TRx_AutoTxTimer, 40479, 1},     {CL_5TRx_LinkATimer, 40458, 100},
        {CL_5TRx_IdDecodeTimer, 40467, 10},   {CL_5TTx_LongToneTimer, 40459, 100}, {CL_5TTx_LinkRTimer, 40455, 100},
        {CL_5TTx_Link1Timer, 40456, 100},     {CL_5TTx_Link2Timer, 40457, 100},
        {CL_5TTx_LeadOutDelayTimer, addr::kLeadOutDelayTimer, 100},
        {CL_5TTx_AbcDecTimer, 40468, 10},
    };
    for (const TimerPlace& p : kTimers) {
        t.AddRecipe(p.cellId, PlaceRecipe(p));
    }
    t.AddRecipe(CL_2T_NotoneTimer, DecimalCell(WholeByte(addr::kTwoToneNoToneTimer), Decimals(2, 0.02, 0.3)));
    // The two beep-repeat cells, and below them the two compare-tone cells, share one image place
    // each.
    for (int id : {CL_2T_BeepRepeatTimer, CL_5TRx_BeepRepeatTimer}) {
        t.AddRecipe(id, DecimalCell(WholeByte(addr::kBeepRepeatTimer), Decimals(0, 0, 60)));
    }
    for (int id : {CL_2T_CompareTone, CL_5TRx_CompareTone}) {
        t.AddRecipe(id, ListCell(addr::kCompareTone, "GI_Sheet_Sel_Misc_OnOff"));
    }
    t.AddRecipe(CL_5TRx_CompareDigit, DigitFlags(40440));
    t.AddRecipe(CL_5TTx_DispDigit, DigitFlags(40439));
    t.AddRecipe(CL_5TTx_SpTone_Group, HexDigitCell(addr::kCodeCommonByte, false));
    t.AddRecipe(CL_5TTx_SpTone_Repeat, HexDigitCell(40442, false));
    // Only the Link2 special tone passes true for fAllowed.
    t.AddRecipe(CL_5TTx_SpTone_Link2, HexDigitCell(40443, true));
    t.AddRecipe(CL_5TTx_PTTCallIna, ListCell(addr::kPttCallInactive, "GI_Sheet_Sel_Misc_OnOff"));
}

// A decode bound; a window whose upper bound lies below its lower one is
// flagged on both bounds.
indCellTable::Handler UserToneBound(uint16_t datCh::*bound)
{
    // The bound is stored only on a change outside rendering. The order check runs on every
    // request, rendering included, and after any store, so both bound cells flag the same inverted
    // window.
    return [bound](indCellRequest& r) {
        datCh& ch = r.record;
        int value = ch.*bound;
        if (FixedPointConv(r.c, value, Decimals(1, 400.0, 3000.0)) != 0 && !r.Rendering()) {
            ch.*bound = static_cast<uint16_t>(value);
            r.StoreRecord();
        }
        if (ch.decHigh < ch.decLow) {
            r.SetWarning();
        }
    };
}

// A byte per user tone, and one more for the common row 15.
indCellTable::Handler UserToneByte(int first, int common, FixedPointArgs args)
{
    return [first, common, args](indCellRequest& r) {
        if (r.index < 0 || r.index > 15) {
            return;
        }
        // Row 15 uses the common byte, and rows 0-14 use first plus the row, so row 3 reads first
        // + 3. Other rows do nothing.
        const int address = r.index == 15 ? common : first + r.index;
        indCellTable::RunRecipe(DecimalCell(WholeByte(address), args), r);
    };
}

// A user-tone cell whose bytes another cell owns shows them and takes no input.
void AddUserToneCell(indCellTable& t, int cellId, indCellTable::Handler handler)
{
    // Whether a cell is read-only depends on the cell id, row and model type, as decided by
    // UserToneCellShared.
    t.AddHandler(cellId, ReadOnlyWhen([](const indCellRequest& r) { return UserToneCellShared(r.cellId, r.index, r.modelType); },
                                      std::move(handler)));
}

void RegisterUserTones(indCellTable& t)
{
    AddUserToneCell(t, CL_UTone_Encode, [](indCellRequest& r) {
        datCh& ch = r.record;
        int v = ch.encode;
        if (FixedPointConv(r.c, v, Decimals(1, 400.0, 3000.0)) == 0 || r.Rendering()) {
            return;
        }
        ch.encode = static_cast<uint16_t>(v);
        // A new encode tone resets both bounds, to 97 and 103 percent. The clamps 4000 and 30000
        // match the 400.0-3000.0 range at one decimal. For example, 10000 gives 9700 and 10300.
        ch.decLow = static_cast<uint16_t>(std::max(4000, WindowBound(v, 97)));
        ch.decHigh = static_cast<uint16_t>(std::min(30000, WindowBound(v, 103)));
        r.StoreRecord();
    });
    AddUserToneCell(t, CL_UTone_Dec_Low, UserToneBound(&datCh::decLow));
    AddUserToneCell(t, CL_UTone_Dec_High, UserToneBound(&datCh::decHigh));
    AddUserToneCell(t, CL_UTone_TonePeriod,
                    UserToneByte(area::kUserTonePeriods.base, addr::kUserToneCommonPeriod, Decimals(3, 0, 0.255)));
    AddUserToneCell(t, CL_UTone_NotoneTimer,
                    UserToneByte(area::kUserToneNoTone.base, addr::kUserToneCommonNoTone, Decimals(2, 0.02, 0.3)));
    AddUserToneCell(t, CL_UTone_Length, [](indCellRequest& r) {
        // Row 15 has no length and shows as not applicable. Rows 0-14 each have one length byte,
        // and any other row does nothing.
        if (r.index == 15) {
            r.ShowNotApplicable();
            return;
        }
        if (r.index < 0 || r.index > 14) {
            return;
        }
        cmcEeprom& image = r.Image();
        const int address = area::kUserToneLengths.At(r.index);
        uint8_t length = image.GetByte(address);
        if (ToneLengthConv(r.c, length) != 0 && !r.Rendering()) {
            image.SetByte(address, length);
        }
    });
}

}  // namespace

// Registers the two-tone cells, the five-tone cells, the common signalling cells and the user
// tones into t.
void RegisterToneCodeCells(indCellTable& t)
{
    RegisterTwoTone(t);
    RegisterFiveTone(t);
    RegisterCommonSignalling(t);
    RegisterUserTones(t);
}
