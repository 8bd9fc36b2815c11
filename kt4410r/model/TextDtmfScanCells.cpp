// The character editor cell, the DTMF memories, the continuous-tone table,
// the scan lists and the common scan settings.
#include "core/cmcEeprom.h"
#include "model/ChannelConverters.h"
#include "model/CodeConverters.h"
#include "model/ImageLayout.h"
#include "model/ImageWords.h"
#include "model/ListConverters.h"
#include "model/SettingCellKit.h"
#include "model/TextConverters.h"

#include <array>
#include <string>

using namespace cellkit;

namespace {

void RegisterDtmfAndTones(indCellTable& t)
{
    // The two pattern bytes live in the record, and the record is stored only when SegCharConv
    // reports a change.
    t.AddHandler(CL_CEdit, [](indCellRequest& r) {
        if (SegCharConv(r.Conv(), r.c, r.record.cEditChars) != 0) {
            r.StoreRecord();
        }
    });
    // Row 0 dials automatically; on the land-mobile model rows 6 and 7 are the
    // emergency and identity memories.
    t.AddHandler(CL_Dtmf_ChNo, [](indCellRequest& r) {
        // Other rows show their number counted from one, and so do rows 6 and 7 on other model
        // types.
        if (r.index == 0) {
            r.SetOutput("Autodial");
        } else if (r.modelType == 0 && r.index == 6) {
            r.SetOutput("Emergency");
        } else if (r.modelType == 0 && r.index == 7) {
            r.SetOutput("Log/ID");
        } else {
            r.SetOutput(std::to_string(r.NumberFromOne()));
        }
    });
    // The record keeps one digit per element; the converter wants them packed.
    const auto dtmfCode = [](indCellRequest& r) {
        datCh& ch = r.record;
        std::array<uint8_t, 12> packed{};
        for (size_t i = 0; i < ch.dtmfDigits.size(); ++i) {
            // Even digits go to the high nibble and odd digits to the low one, so the digits 1 and
            // 2 pack into 0x12. The buffer holds 12 bytes, two digits per byte.
            packed[i / 2] |= static_cast<uint8_t>((ch.dtmfDigits[i] & 0x0F) << (i % 2 == 0 ? 4 : 0));
        }
        uint8_t length = ch.dtmfLength;
        // The length is converted in a local copy. Nothing is unpacked or stored when there is no
        // change or when rendering.
        if (DtmfCodeConv(r.c, packed, length) == 0 || r.Rendering()) {
            return;
        }
        for (size_t i = 0; i < ch.dtmfDigits.size(); ++i) {
            // The digits are unpacked in the same nibble order they were packed in, one digit per
            // element.
            ch.dtmfDigits[i] = static_cast<uint8_t>(i % 2 == 0 ? packed[i / 2] >> 4 : packed[i / 2] & 0x0F);
        }
        ch.dtmfLength = length;
        r.StoreRecord();
    };
    // The three code cells share one handler over the same record fields.
    for (int id : {CL_Dtmf_Code, CL_Dtmf_CodeID, CL_Dtmf_CodeEmer}) {
        t.AddHandler(id, dtmfCode);
    }
    t.AddHandler(CL_Dtmf_Text, RecordNameText());
    t.AddRecipe(CL_Dtmf_DtmfTimer, TimerByteCell(WholeByte(40461), 100));
    t.AddRecipe(CL_Dtmf_FirstTimer, TimerByteCell(WholeByte(40462), 100));
    t.AddRecipe(CL_Dtmf_MarkTimer, TimerByteCell(WholeByte(40463), 100));
    // The receive and transmit tone cells differ only in the transmit flag passed to ToneConv.
    for (const bool transmit : {false, true}) {
        t.AddHandler(transmit ? CL_CTone_TX : CL_CTone_RX, [transmit](indCellRequest& r) {
            if (ToneConv(r.Conv(), r.c, r.record, transmit) != 0) {
                r.StoreRecord();
            }
        });
    }
}

// Scan-list cells that mean something only for some scan types: the others
// show "----" in grey and take no input.
using ScanTest = bool (*)(const datCh& list);
// Scan type 0 disables every gated cell. The priority channels apply only to type 2, transmit
// talk-back needs a transmit mode, and cancel talk-back needs a cancel mode.
bool AnyType(const datCh& s) { return s.scanType != 0; }
bool PriorityType(const datCh& s) { return s.scanType == 2; }
bool TransmitChannelSet(const datCh& s) { return s.scanType != 0 && s.txMode != 0; }
bool CancelChannelSet(const datCh& s) { return s.scanType != 0 && s.cancelMode != 0; }

indCellTable::Handler ScanCell(ScanTest applies, indCellTable::Handler inner)
{
    return [applies, inner = std::move(inner)](indCellRequest& r) {
        // A null test always runs the inner handler.
        if (applies != nullptr && !applies(r.record)) {
            r.ShowNotApplicable();
            return;
        }
        inner(r);
    };
}

// A converter over the scan list; after a change the scan mode follows the
// list's settings and the list is stored.
indCellTable::Handler ScanListChange(ScanTest applies, int (*convert)(indCellRequest& r))
{
    return ScanCell(applies, [convert](indCellRequest& r) {
        // The scan mode is recomputed before storing, so the stored list carries a mode that
        // matches its new settings. Nothing is updated while rendering.
        if (convert(r) != 0 && !r.Rendering()) {
            UpdateScanMode(r.record);
            r.StoreRecord();
        }
    });
}

template <ScanRef which>
int ChannelRef(indCellRequest& r)
{
    return ScanChannelRefConv(r.Conv(), r.c, r.record, which);
}

// The value is converted as a copy. set writes it into the record only when ListConv reports a
// change, and storing is left to the caller.
int ListOver(indCellRequest& r, const char* list, int value, const std::function<void(datCh&, int)>& set)
{
    if (ListConv(r.Conv(), r.c, value, list, Flex0) == 0) {
        return 0;
    }
    set(r.record, value);
    return 1;
}

void RegisterScanLists(indCellTable& t)
{
    // This cell is not a ScanListChange, so a new scan mode is stored without UpdateScanMode
    // running.
    t.AddHandler(CL_ScanList_ScanMode, ScanCell(nullptr, [](indCellRequest& r) {
                     datCh& s = r.record;
                     // The low nibble and bit 4 become one list value, with bit 4 counted as 128.
                     // For example, 0x13 becomes 3 + 128 = 131, and writing 131 back gives 0x13
                     // again while bits 5-7 are kept.
                     const int value = (s.scanMode & 0x0F) + 128 * ((s.scanMode >> 4) & 1);
                     const int changed = ListOver(r, "GI_Sheet_Sel_ScanMode", value, [](datCh& ch, int v) {
                         ch.scanMode = static_cast<uint8_t>((ch.scanMode & ~0x1F) | (v & 0x0F) | ((v & 0x80) != 0 ? 0x10 : 0));
                     });
                     if (changed != 0) {
                         r.StoreRecord();
                     }
                 }));
    // Only the low nibble of the chosen type is kept, and the change then re-derives the scan
    // mode.
    t.AddHandler(CL_ScanList_ScanType, ScanListChange(nullptr, [](indCellRequest& r) {
                     return ListOver(r, "GI_Sheet_Sel_ScanType", r.record.scanType,
                                     [](datCh& ch, int v) { ch.scanType = static_cast<uint8_t>(v & 0x0F); });
                 }));
    t.AddHandler(CL_ScanList_Prio1_CH, ScanListChange(PriorityType, ChannelRef<ScanRef::Priority1>));
    t.AddHandler(CL_ScanList_Prio2_CH, ScanListChange(PriorityType, ChannelRef<ScanRef::Priority2>));
    t.AddHandler(CL_ScanList_TX_CH, ScanListChange(AnyType, ChannelRef<ScanRef::Transmit>));
    t.AddHandler(CL_ScanList_TX_TalkBack, ScanListChange(TransmitChannelSet, [](indCellRequest& r) {
                     return ListOver(r, "GI_Sheet_Sel_Misc_OnOff", r.record.txTalkBack ? 1 : 0,
                                     [](datCh& ch, int v) { ch.txTalkBack = v != 0; });
                 }));
    t.AddHandler(CL_ScanList_TX_Action, ScanListChange(AnyType, [](indCellRequest& r) {
                     return ListOver(r, "GI_Sheet_Sel_ScanTXAct", r.record.txAction ? 1 : 0,
                                     [](datCh& ch, int v) { ch.txAction = v != 0; });
                 }));
    t.AddHandler(CL_ScanList_Cancel_CH, ScanListChange(AnyType, [](indCellRequest& r) {
                     const datCh& s = r.record;
                     // The mode sits in the low nibble, plus 16 for cancelExtra and 32 for
                     // cancelTalkBack. Mode 2 with talk-back gives 34.
                     const int value = (s.cancelMode & 0x0F) + (s.cancelExtra ? 16 : 0) + (s.cancelTalkBack ? 32 : 0);
                     return ListOver(r, "GI_Sheet_Sel_ScanCancelCH", value, [](datCh& ch, int v) {
                         ch.cancelMode = static_cast<uint8_t>(v & 0x0F);
                         ch.cancelExtra = (v & 16) != 0;
                         ch.cancelTalkBack = (v & 32) != 0;
                     });
                 }));
    // This cell edits cancelExtra, the same flag carried as 16 in the Cancel_CH value. Being a
    // plain ScanCell, it stores without recomputing the scan mode.
    t.AddHandler(CL_ScanList_Cancel_TalkBack,
                 ScanCell(CancelChannelSet, RecordCell(Field(&datCh::cancelExtra), ListConverter("GI_Sheet_Sel_Misc_OnOff"))));
    t.AddHandler(CL_ScanList_Text, RecordNameText());
    t.AddHandler(CL_ScanList_DispText,
                 ScanCell(AnyType, RecordCell(Field(&datCh::dispText), ListConverter("GI_Sheet_Sel_ScanList_Text"))));
    t.AddHandler(CL_ScanList_PwrSave,
                 ScanCell(AnyType, RecordCell(Field(&datCh::pwrSave), ListConverter("GI_Sheet_Sel_Misc_OnOff2"))));
}

void RegisterScanSettings(indCellTable& t)
{
    // Each entry names a cell, an image byte and a factor for PlaceRecipe.
    constexpr TimerPlace kTimers[] = {
        {CL_ScanComm_StopTimer, 40465, 10},       {CL_ScanComm_StopTimerB, 40487, 10},
        {CL_ScanComm_ResumeTimer, 40466, 10},     {CL_ScanComm_TalkBackTimer, 40488, 10},
        {CL_ScanComm_ScanTimer_Fast, 40452, 1000}, {CL_ScanComm_ScanTimer_Slow, 40453, 100},
    };
    for (const TimerPlace& p : kTimers) {
        t.AddRecipe(p.cellId, PlaceRecipe(p));
    }
    // One list value is made from two bits in different bytes.
    t.AddHandler(CL_ScanComm_PwrOnScan, ScatteredBitsList("GI_Sheet_Sel_PwrOnScan", {{40447, 7}, {40520, 1}}));
    constexpr ListPlace kSwitches[] = {
        {CL_ScanComm_AutoChCall_PmrOnly, "GI_Sheet_Sel_Misc_OnOff", addr::kAutoChannelCall},
        {CL_ScanComm_BacklitatStopScan, "GI_Sheet_Sel_Misc_OnOff", {40449, 0}},
        {CL_ScanComm_NuisanceDelete, "GI_Sheet_Sel_Misc_OnOff", {40445, 4}},
        {CL_ScanComm_ModeSlaveScan, "GI_Sheet_Sel_Misc_OnOff", addr::kScanListSwitch},
        {CL_ScanComm_MonitorKeyAction, "GI_Sheet_Sel_MonitorKey_Action", {40520, 0}},
        {CL_ScanComm_TalkBackTimerBeep, "GI_Sheet_Sel_Misc_OnOff", {40446, 6}},
    };
    for (const ListPlace& p : kSwitches) {
        t.AddRecipe(p.cellId, PlaceRecipe(p));
    }
    // One switch per scan list, in byte 10 of the list's record.
    t.AddHandler(CL_ScanComm_ModeType_Sel, [](indCellRequest& r) {
        // Lists 0-10 are accepted, and any other index leaves the cell without output. Each record
        // is 18 bytes long, so list 2 uses byte 40864.
        if (r.index < 0 || r.index > 10) {
            return;
        }
        indCellTable::RunRecipe(ListCell({40828 + 18 * r.index, 7, 1}, "GI_Sheet_Sel_Misc_OnOff"), r);
    });
}

}  // namespace

// Registers the DTMF and tone cells first, then the scan lists, then the common scan settings.
void RegisterTextDtmfScanCells(indCellTable& t)
{
    RegisterDtmfAndTones(t);
    RegisterScanLists(t);
    RegisterScanSettings(t);
}
