// The second data-signalling system: its system table (one row per system)
// and the alias list.
#include "core/cmcEeprom.h"
#include "model/CodeConverters.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/SettingCellKit.h"
#include "model/TextConverters.h"

#include <array>
#include <cstdio>

using namespace cellkit;

namespace {

// System i keeps 26 bytes from here; the alias list follows the fifth.
constexpr int kSystemBase = addr::kMdcSystems;
constexpr int kSystemSize = addr::kMdcSystemSize;
constexpr int kSystemCount = addr::kMdcSystemCount;

int SystemByte(int system, int offset)
{
    // For example, system 2 at offset 10 is kSystemBase + 2 * kSystemSize + 10.
    return kSystemBase + kSystemSize * system + offset;
}

// A recipe over one place of the request's system; rows past the last system
// show nothing.
indCellTable::Handler SystemCell(int offset, int lowBit, int width, CellRecipe::Converter convert)
{
    return [offset, lowBit, width, convert = std::move(convert)](indCellRequest& r) {
        // A negative index, or one past the last system, shows nothing and changes nothing.
        if (r.index < 0 || r.index >= kSystemCount) {
            return;
        }
        // The recipe is built on each request because its address depends on the row index.
        indCellTable::RunRecipe(CellRecipe{{SystemByte(r.index, offset), lowBit, width}, convert}, r);
    };
}

indCellTable::Handler SystemList(int offset, int bit, const char* list)
{
    // This is a one-bit field, so the list value is 0 or 1.
    return SystemCell(offset, bit, 1, ListConverter(list));
}

// A choice among the system's numbered lists, in one nibble.
indCellTable::Handler ListChoice(int offset, bool highNibble, const char* list)
{
    // The low bit is 4 for the high nibble and 0 for the low one. Typed text matches a list entry
    // by prefix.
    return SystemCell(offset, highNibble ? 4 : 0, 4, [list](indCellRequest& r, int& value) {
        return ListTextConv(r.Conv(), r.c, value, list, Flex0, ListMatch::Prefix);
    });
}

CellRecipe::Converter DecimalConverter(FixedPointArgs args)
{
    // Works like cellkit::Decimal, but is typed as a recipe converter.
    return [args](indCellRequest& r, int& value) { return FixedPointConv(r.c, value, args); };
}

// Times kept in steps of half a second: the converter works in tenths.
indCellTable::Handler HalfSeconds(int offset)
{
    return SystemCell(offset, 0, 8, [](indCellRequest& r, int& value) {
        // The byte counts half seconds. A stored 3 becomes 15 tenths and shows as 1.5; the top of
        // 60.0 seconds is 600 tenths, stored as 120.
        int tenths = value * 5;
        // Without a change, value is left untouched and 0 is returned.
        if (FixedPointConv(r.c, tenths, FixedPointArgs{1, 1, 0, 60.0, 5, false, false}) == 0) {
            return 0;
        }
        // Integer division: 25 tenths stores 5, and 27 tenths would also store 5.
        value = tenths / 5;
        return 1;
    });
}

// The row labels: a fixed word and the row's number.
indCellTable::Handler RowLabel(const char* format)
{
    return [format](indCellRequest& r) {
        char text[16];
        // For example, "Sys %d" with index 3 gives "Sys 3".
        std::snprintf(text, sizeof text, format, r.index);
        std::array<uint8_t, 11> field;
        // The label is padded with blanks to 11 characters, and a longer label is cut at 11.
        field.fill(' ');
        for (size_t i = 0; i < field.size() && text[i] != '\0'; ++i) {
            field[i] = static_cast<uint8_t>(text[i]);
        }
        // The request's capsule is not handed to TextConv; only the produced output reaches the
        // request.
        cmcCellCapsule shown;
        TextConv(shown, field);
        r.SetOutput(shown.output);
    };
}

void RegisterSystemTable(indCellTable& t)
{
    t.AddHandler(CL_Mdc_System_List_Text, RowLabel("Sys %d"));
    t.AddHandler(CL_Mdc_General_Text, RowLabel("Gen %d"));
    t.AddHandler(CL_Mdc_PttId_Text, RowLabel("PTT %d"));
    t.AddHandler(CL_Mdc_RadioChk_Text, RowLabel("RdoC %d"));
    t.AddHandler(CL_Mdc_Emg_Text, RowLabel("Emg %d"));
    t.AddHandler(CL_Mdc_Stun_Text, RowLabel("STUN %d"));

    // Byte 0 holds the General and PTT-ID choices, byte 1 Emergency and Radio Check, and byte 2
    // Stun and Revive, high nibble first in each.
    t.AddHandler(CL_Mdc_System_List_General, ListChoice(0, true, "GI_Sheet_Sel_Mdc_System_General_List"));
    t.AddHandler(CL_Mdc_System_List_PttId, ListChoice(0, false, "GI_Sheet_Sel_Mdc_System_PttId_List"));
    t.AddHandler(CL_Mdc_System_List_Emg, ListChoice(1, true, "GI_Sheet_Sel_Mdc_System_Emg_List"));
    t.AddHandler(CL_Mdc_System_List_RadioChk, ListChoice(1, false, "GI_Sheet_Sel_Mdc_System_RadioChk_List"));
    t.AddHandler(CL_Mdc_System_List_Stun, ListChoice(2, true, "GI_Sheet_Sel_Mdc_System_Stun_List"));
    t.AddHandler(CL_Mdc_System_List_Revive, ListChoice(2, false, "GI_Sheet_Sel_Mdc_System_Revive_List"));
}

void RegisterGeneral(indCellTable& t)
{
    // These three switches are bits 7, 6 and 5 of byte 10.
    t.AddHandler(CL_Mdc_General_Mdc_On, SystemList(10, 7, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddHandler(CL_Mdc_General_Mute_MSK, SystemList(10, 6, "GI_Sheet_Sel_Misc_Enable"));
    t.AddHandler(CL_Mdc_General_Tones_Req, SystemList(10, 5, "GI_Sheet_Sel_Misc_Enable"));
    // Identity 0 is no identity: a warning that the check list collects.
    t.AddHandler(CL_Mdc_General_Self_Id, [](indCellRequest& r) {
        if (r.index < 0 || r.index >= kSystemCount) {
            return;
        }
        // The identity is the big-endian word at offsets 3 and 4, shown as four hex digits.
        WordCell(SystemByte(r.index, 3), [](indCellRequest& q, int& value) {
            const int changed = HexDigitsConv(q.c, value, 4, true);
            // This check runs on every request, so a stored 0 raises the warning on display too,
            // not only after an edit.
            if (value == 0) {
                q.SetWarning();
            }
            return changed;
        })(r);
    });
    // Two decimals over a whole byte: stored values 0-255 show as 0.00-2.55.
    t.AddHandler(CL_Mdc_General_Initial_Tx_Delay, SystemCell(5, 0, 8, DecimalConverter(Decimals(2, 0, 2.55))));
    // Only the converter of the recipe is used; its empty field is never read.
    t.AddHandler(CL_Mdc_General_Tx_Sync_Retry, SystemCell(6, 0, 8, NumberCell({}, 0, 255).convert));
    t.AddHandler(CL_Mdc_General_Rx_Sync_Threshold, SystemCell(7, 0, 8, NumberCell({}, 29, 40).convert));
    t.AddHandler(CL_Mdc_General_DOS_Time, SystemCell(8, 0, 8, DecimalConverter(Decimals(2, 0, 2.55))));
    // The range 0.00-0.50 allows stored values 0-50.
    t.AddHandler(CL_Mdc_General_Coast_Time, SystemCell(9, 0, 8, DecimalConverter(Decimals(2, 0, 0.5))));
}

void RegisterFunctions(indCellTable& t)
{
    struct Flag {
        int cellId;
        int offset;
        int bit;
    };
    // The PTT-ID flags are in byte 13 and the emergency flags in byte 17. Bytes 20, 22 and 24 each
    // hold one receive flag.
    for (const Flag& f : {Flag{CL_Mdc_PttId_Tx, 13, 7}, Flag{CL_Mdc_PttId_Rx, 13, 6}, Flag{CL_Mdc_PttId_Pttid_Dwn, 13, 5},
                          Flag{CL_Mdc_PttId_Pttid_Up, 13, 4}, Flag{CL_Mdc_PttId_Rt_Beep, 13, 3},
                          Flag{CL_Mdc_PttId_Cu_Beep, 13, 2}, Flag{CL_Mdc_Emg_Rx, 17, 7}, Flag{CL_Mdc_Emg_Tx, 17, 6},
                          Flag{CL_Mdc_Emg_Ignore_Other, 17, 5}, Flag{CL_Mdc_Emg_No_Disp, 17, 4},
                          Flag{CL_Mdc_RadioChk_Rx, 20, 7}, Flag{CL_Mdc_Stun_Rx, 22, 7}, Flag{CL_Mdc_Revive_Rx, 24, 7}}) {
        t.AddHandler(f.cellId, SystemList(f.offset, f.bit, "GI_Sheet_Sel_Misc_Enable"));
    }
    t.AddHandler(CL_Mdc_PttId_Pre_Time, HalfSeconds(11));
    t.AddHandler(CL_Mdc_PttId_Post_Time, HalfSeconds(12));
    t.AddHandler(CL_Mdc_Emg_Disp_Time, HalfSeconds(15));
    // Byte 18 holds the polite count in its high nibble and the impolite count in its low nibble,
    // 0-15 each.
    t.AddHandler(CL_Mdc_Emg_No_Polite, SystemCell(18, 4, 4, NumberCell({}, 0, 15).convert));
    t.AddHandler(CL_Mdc_Emg_No_Impolite, SystemCell(18, 0, 4, NumberCell({}, 0, 15).convert));
    // One decimal: stored values 0-255 show as 0.0-25.5. The four delay cells below share this
    // setting.
    const FixedPointArgs delay = Decimals(1, 0, 25.5);
    t.AddHandler(CL_Mdc_Emg_Ack_Wait, SystemCell(14, 0, 8, DecimalConverter(delay)));
    // No decimals, with a range of 0-60.
    t.AddHandler(CL_Mdc_Emg_Free_Wait, SystemCell(16, 0, 8, DecimalConverter(Decimals(0, 0, 60))));
    t.AddHandler(CL_Mdc_RadioChk_Ack_Delay, SystemCell(19, 0, 8, DecimalConverter(delay)));
    t.AddHandler(CL_Mdc_Stun_Ack_Delay, SystemCell(21, 0, 8, DecimalConverter(delay)));
    t.AddHandler(CL_Mdc_Revive_Ack_Delay, SystemCell(23, 0, 8, DecimalConverter(delay)));
}

void RegisterAliases(indCellTable& t)
{
    // The alias cells act on the request's record, not on the system table.
    t.AddHandler(CL_Mdc_Alias1_Beep_Type, RecordCell(Field(&datCh::beepType), ListConverter("GI_Sheet_Sel_MDC_Beep_Type")));
    t.AddHandler(CL_Mdc_Alias1_ID, RecordCell(Field(&datCh::id), [](indCellRequest& r, int& value) {
                     return HexDigitsConv(r.c, value, 4, true);
                 }));
    t.AddHandler(CL_Mdc_Alias1_Text, RecordNameText());
}

}  // namespace

void RegisterSignalling2Cells(indCellTable& t)
{
    RegisterSystemTable(t);
    RegisterGeneral(t);
    RegisterFunctions(t);
    RegisterAliases(t);
}
