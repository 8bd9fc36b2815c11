// The first data-signalling system (address ranges, identity groups, call
// list, status and short-text messages, timing, configuration, preset values)
// and the digital mode (programmed messages, status messages, timers).
#include "core/cmcEeprom.h"
#include "model/CodeConverters.h"
#include "model/ConvKeys.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/NumberConverters.h"
#include "model/SettingCellKit.h"
#include "model/TextConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>

namespace {

using Handler = indCellTable::Handler;
using cellkit::Conv;

// Upper bound for every four-digit address converted below; the lower bound is always 0.
constexpr int kMaxAddress = 4095;
// Rows of the address table's ranges: the identity groups from 6, the call
// list entries from 14; the killer address must be an individual one.
constexpr int kGroupRangeRow = 6;
constexpr int kCallListRangeRow = 14;
constexpr int kKillerRangeRow = 5;
// Group indexes 0-7 map to range rows 6-13; the bound keeps the fault test from asking for a row
// past the group block.
constexpr int kGroupCount = 8;
// Call-list indexes 0-31 map to range rows 14-45 in the same way.
constexpr int kCallListCount = 32;
// Status message 23 is the radio's own: shown, never edited.
constexpr int kFixedStatusMessage = 23;

// Both ends are inclusive. For a range 100-199, the values 99 and 200 are outside, and 100 and 199
// are inside.
bool Outside(const datQrosAdr::Range& range, int value)
{
    return value < range.start || value > range.end;
}

// A four-digit address 0-4095; the error mark when test says so.
Conv Address(bool (*faulty)(const indCellRequest&, int value) = nullptr)
{
    // The value is converted first and tested afterwards, so the error mark judges the value as it
    // stands after any edit in this request. The mark does not stop a change: DecimalConv's result
    // is returned unchanged, and the caller still stores.
    return [faulty](indCellRequest& r, int& value) {
        const int changed = DecimalConv(r.c, value, 4, 0, kMaxAddress, false);
        if (faulty != nullptr && faulty(r, value)) {
            r.SetError();
        }
        return changed;
    };
}

// A call-list entry never given an address holds no decimal digits (FF FF).
// It shows as unset, without an error mark, and keeps its bytes until an
// address is typed or stepped in; Enter starts the editor empty.
Conv CallListAddress(bool (*faulty)(const indCellRequest&, int value))
{
    // The plain address converter is built once and captured. On the unset path faulty is called
    // without a null check, so callers must always pass a test.
    return [faulty, address = Address(faulty)](indCellRequest& r, int& value) {
        // An entry that holds digits takes the ordinary address path.
        if (value != kBcdNotDecimal) {
            return address(r, value);
        }
        // Enter on an unset entry opens the editor empty rather than showing the stored bytes as
        // digits.
        if (ConvKeys::Key(r.c) == ConvKeys::kEnter) {
            ConvKeys::StartEditing(r.c, std::string());
            return 0;
        }
        // A copy is converted so that the stored value keeps its unset bytes unless DecimalConv
        // reports a change.
        int entered = value;
        if (DecimalConv(r.c, entered, 4, 0, kMaxAddress, false) == 0) {
            // While the editor is open the output text is left to it; otherwise the unset entry
            // reads "----".
            if (!ConvKeys::Editing(r.c)) {
                r.SetOutput("----");
            }
            return 0;
        }
        // Only an accepted entry replaces the unset bytes. Returning 1 makes the caller store it.
        value = entered;
        if (faulty(r, value)) {
            r.SetError();
        }
        return 1;
    };
}

Conv HexIdentity()
{
    return [](indCellRequest& r, int& value) { return HexDigitsConv(r.c, value, 4, true); };
}

// Segment text over a text field of the request's record.
template <size_t N>
Handler RecordText(std::array<uint8_t, N> datCh::*field, int recordKind = 0)
{
    return [field, recordKind](indCellRequest& r) {
        datCh& record = recordKind != 0 ? cellkit::RecordOf(r, recordKind) : r.record;
        if (SegTextConv(r.Conv(), r.c, record.*field, false) != 0) {
            r.StoreRecord();
        }
    };
}

Handler ListField(RecordField field, std::string list)
{
    return RecordCell(std::move(field), ListConverter(std::move(list)));
}

void AddressRangeCells(indCellTable& t)
{
    // The individual range is read-only and depends only on the range count. With count 0 every
    // row shows "----". Row 0 shows the first address, and row 1 shows the last: count 200 gives
    // "0199 (No Edit)". Any other row shows "error".
    t.AddHandler(CL_Msk_AdrRange_Individual, [](indCellRequest& r) {
        const int count = r.qros.count;
        if (count == 0) {
            r.SetOutput("----");
        } else if (r.index == 0) {
            r.SetOutput("0000 (No Edit)");
        } else if (r.index == 1) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d (No Edit)", count - 1);
            r.SetOutput(text);
        } else {
            r.SetOutput("error");
        }
    });
    t.AddHandler(CL_Msk_AdrRange_Common, cellkit::WordCell(41866, Address()));
    t.AddRecipe(CL_Msk_AdrRange_CountryCode, ListCell(WholeByte(41870), "GI_Sheet_Sel_MSK_Country_Code"));
    // The killer address is flagged when it lies outside range row 5.
    t.AddHandler(CL_Msk_AdrRange_Killer,
                 cellkit::WordCell(addr::kQrosKillerAddress, Address([](const indCellRequest& r, int v) {
                                       return Outside(r.qros.RangeAt(kKillerRangeRow), v);
                                   })));
}

void IdentityGroupAndCallListCells(indCellTable& t)
{
    t.AddHandler(CL_Msk_IdGroup_Adr, [](indCellRequest& r) {
        r.c.markPosition = 1;
        // Rows outside 0-7 are never flagged, because they have no range row to test against.
        RunRecordCell(r, Field(&datCh::address), Address([](const indCellRequest& q, int v) {
                          return q.index >= 0 && q.index < kGroupCount &&
                                 Outside(q.qros.RangeAt(kGroupRangeRow + q.index), v);
                      }));
    });
    t.AddHandler(CL_Msk_IdGroup_Text, RecordText(&datCh::name));
    t.AddHandler(CL_Msk_IdGroup_Alert, ListField(Field(&datCh::alert), "GI_Sheet_Sel_RxC_Beep"));
    t.AddHandler(CL_Msk_IdGroup_Bell, ListField(Field(&datCh::bell), "GI_Sheet_Sel_Msk_IdGroup_Bell"));
    t.AddHandler(CL_Msk_IdGroup_SFunc, ListField(Field(&datCh::sFunc), "GI_Sheet_Sel_Misc_OnOff2"));

    t.AddHandler(CL_Msk_CallList_Adr, [](indCellRequest& r) {
        // The call-list record is fetched here, but its result is dropped. RunRecordCell then
        // works through the request.
        cellkit::RecordOf(r, LK_MskCallList);
        r.c.markPosition = 1;
        RunRecordCell(r, Field(&datCh::address), CallListAddress([](const indCellRequest& q, int v) {
                          return q.index >= 0 && q.index < kCallListCount &&
                                 Outside(q.qros.RangeAt(kCallListRangeRow + q.index), v);
                      }));
    });
    t.AddHandler(CL_Msk_CallList_Digit,
                 RecordCell(Field(&datCh::digit), [](indCellRequest& r, int& v) {
                     return BitSetConv(r.Conv(), r.c, v, 1, 4, 0, "");
                 }));
    // Passing LK_MskCallList makes RecordText edit the record returned by RecordOf instead of
    // r.record.
    t.AddHandler(CL_Msk_CallList_Text, RecordText(&datCh::name, LK_MskCallList));
    t.AddHandler(CL_Msk_CallList_Update, ListField(Field(&datCh::update), "GI_Sheet_Sel_Misc_Enable2"));
    t.AddHandler(CL_Msk_CallList_Sel, ListField(Field(&datCh::sel), "GI_Sheet_Sel_Misc_Enable2"));
}

// The radio's own status message is shown in olive and never edited.
Handler FixedMessageShown(Handler handler)
{
    // On row 23 the capsule is forced to a display render before the wrapped handler runs, so any
    // key or typed input for that row is dropped. Other rows pass through untouched.
    return [handler](indCellRequest& r) {
        if (r.index == kFixedStatusMessage) {
            r.c.command = cmcCellCapsule::kRender;
            r.c.mode = cmcCellCapsule::kDisplay;
            r.SetFontColour(indCellRequest::kOliveText);
        }
        handler(r);
    };
}

void MessageCells(indCellTable& t)
{
    // Only the beep, auto and received-text cells are wrapped. The SFunc, priority, selection and
    // transmit-text cells stay editable on row 23.
    t.AddHandler(CL_Msk_Msg_Status_Beep,
                 FixedMessageShown(ListField(Field(&datCh::beep), "GI_Sheet_Sel_RxC_Beep")));
    t.AddHandler(CL_Msk_Msg_Status_Auto,
                 FixedMessageShown(ListField(Field(&datCh::autoOn), "GI_Sheet_Sel_Misc_OnOff2")));
    t.AddHandler(CL_Msk_Msg_Status_SFunc, ListField(Field(&datCh::sFunc), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_Msk_Msg_Status_Rriority, ListField(Field(&datCh::priority), "GI_Sheet_Sel_Msk_StatusMessPrio"));
    t.AddHandler(CL_Msk_Msg_Status_Selection, ListField(Field(&datCh::selection), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_Msk_Msg_Status_Text_Rx, FixedMessageShown(RecordText(&datCh::name)));
    t.AddHandler(CL_Msk_Msg_Status_Text_Tx, RecordText(&datCh::text2));
    t.AddHandler(CL_Msk_Msg_ShortTxtTxMsg_1, RecordText(&datCh::name));
    t.AddHandler(CL_Msk_Msg_ShortTxtTxMsg_Sel, ListField(Field(&datCh::selection), "GI_Sheet_Sel_Misc_OnOff2"));
}

// lo and hi pass straight to MinSecConv together with 30. The GPS cells below use 0-3570 and
// 30-3570.
CellRecipe MinSecCell(int address, int lo, int hi)
{
    return {WholeByte(address), [lo, hi](indCellRequest& r, int& v) { return MinSecConv(r.c, v, lo, hi, 30); }};
}

// An address is flagged when it is at or past the range count. With count 200, the value 200 is
// flagged and 199 is not; with count 0 every address is flagged.
bool FixedBaseFaulty(const indCellRequest& r, int value)
{
    return value >= r.qros.count;
}

void TimingAndConfigCells(indCellTable& t)
{
    t.AddRecipe(CL_Msk_TimingErr_NA, NumberCell(WholeByte(addr::kQrosAttempts), 1, 8));
    t.AddRecipe(CL_Msk_TimingErr_NM, NumberCell(WholeByte(42199), 1, 8));
    t.AddRecipe(CL_Msk_TimingErr_NR, NumberCell(WholeByte(42200), 1, 8));
    t.AddRecipe(CL_Msk_TimingErr_TAC, DecimalCell(WholeByte(addr::kQrosAcknowledgeWait), cellkit::Decimals(2, 0.01, 2.55)));
    t.AddRecipe(CL_Msk_TimingErr_BusyCheck, NumberCell(WholeByte(42208), 0, 255));
    t.AddRecipe(CL_Msk_TimingErr_LetAck, DecimalCell(WholeByte(42206), cellkit::Decimals(2, 0, 2.55)));
    t.AddRecipe(CL_Msk_TimingErr_LetCall, DecimalCell(WholeByte(42207), cellkit::Decimals(2, 0, 2.55)));

    // Several one-bit list cells below share these two bytes, and each uses a different second
    // value. On kSend, positions 0-7 are each used once, so a new cell on these bytes must not
    // reuse a position.
    constexpr int kEncoder = 42233;
    constexpr int kSend = 42234;
    t.AddRecipe(CL_Msk_Cfg_Enc_PttCall, ListCell({kEncoder, 7, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_Msk_Cfg_Enc_PreEmphasis, ListCell({kEncoder, 6, 1}, "GI_Sheet_Sel_Msk_PreEmphasis"));
    t.AddHandler(CL_Msk_Cfg_Enc_SyncvWord, cellkit::WordCell(42226, HexIdentity()));
    t.AddRecipe(CL_Msk_Cfg_Enc_PttSideTone, ListCell({kEncoder, 2, 1}, "GI_Sheet_Sel_Msk_PttSideTone"));
    t.AddRecipe(CL_Msk_Cfg_Dec_BeepRepeatTimer, DecimalCell(WholeByte(42229), cellkit::Decimals(0, 0, 60)));
    t.AddRecipe(CL_Msk_Cfg_Dec_MuteMskTone, ListCell({kEncoder, 5, 1}, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_Msk_Cfg_Dec_ANI_Disp, ListCell({42235, 4, 2}, "GI_Sheet_Sel_Msk_ANI_Disp"));
    t.AddRecipe(CL_Msk_Cfg_Dec_ANI_Disp_Timer, TimerByteCell(WholeByte(42228), 10));
    t.AddHandler(CL_Msk_Cfg_Status_FixBaseId, cellkit::WordCell(addr::kQrosStatusBase, Address(FixedBaseFaulty)));
    t.AddRecipe(CL_Msk_Cfg_Status_Send_PrioA, ListCell(addr::kPriorityAStatusSent, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_Msk_Cfg_Status_Send_On, ListCell({kSend, 1, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_Msk_Cfg_Status_Send_Off, ListCell({kSend, 0, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddHandler(CL_Msk_Cfg_Gps_FixBaseId, cellkit::WordCell(addr::kQrosPositionBase, Address(FixedBaseFaulty)));
    t.AddRecipe(CL_Msk_Cfg_Gps_Send_Base, ListCell({kSend, 6, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_Msk_Cfg_Gps_Auto, ListCell({kEncoder, 4, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_Msk_Cfg_Gps_TimeMarker, MinSecCell(42231, 0, 3570));
    t.AddRecipe(CL_Msk_Cfg_Gps_IntervalTimer, MinSecCell(addr::kQrosPositionInterval, 30, 3570));
    // Five more cells on kSend, all using the same on/off list, are registered by the loop below.
    // Together with Send_On, Send_Off and Send_Base they cover positions 0-7.
    const std::array<std::pair<int, int>, 5> sendBits = {{
        {CL_Msk_Cfg_Gps_Send_Logoff, 4},
        {CL_Msk_Cfg_Gps_Send_Status, 3},
        {CL_Msk_Cfg_Gps_Send_Sdm, 5},
        {CL_Msk_Cfg_Gps_Send_Emer, 7},
        {CL_Msk_Cfg_Gps_Send_ManDown, 2},
    }};
    for (const auto& [id, bit] : sendBits) {
        t.AddRecipe(id, ListCell({kSend, bit, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    }
    t.AddRecipe(CL_Msk_Cfg_Gps_Sentence, ListCell({kEncoder, 0, 2}, "GI_Sheet_Sel_Msk_GpsSentence"));
    t.AddRecipe(CL_Msk_Cfg_Etc_PttEnableAtConnect, ListCell({42235, 7, 1}, "GI_Sheet_Sel_Misc_Enable3"));

    // The preset cells reuse the same address and hex converters as the address ranges, with no
    // fault test.
    t.AddHandler(CL_Msk_Presl_Own_Id, cellkit::WordCell(addr::kOwnIdentity, Address()));
    t.AddHandler(CL_Msk_Presl_Common, cellkit::WordCell(41728, Address()));
    t.AddHandler(CL_Msk_Presl_Sync, cellkit::WordCell(41730, HexIdentity()));
    t.AddRecipe(CL_Msk_Presl_Country, ListCell(WholeByte(41732), "GI_Sheet_Sel_MSK_Country_Code"));
    t.AddRecipe(CL_Msk_Presl_Call_Let, DecimalCell(WholeByte(41733), cellkit::Decimals(2, 0, 2.55)));
    t.AddRecipe(CL_Msk_Presl_Ptt_Side, ListCell({41734, 2, 2}, "GI_Sheet_Sel_Msk_PttSideTone"));
}

// The digital timers exist only while the radio has its digital unit.
bool DigitalUnit(const indCellRequest& r)
{
    // A single image bit decides whether the digital timer cells run at all.
    return GetBit(r.Image(), addr::kEaccUnit);
}

Handler WhenDigital(Handler handler)
{
    // Without the digital unit the handler never runs, so the cell gets no output and takes no
    // input from this table.
    return [handler](indCellRequest& r) {
        if (DigitalUnit(r)) {
            handler(r);
        }
    };
}

// A recipe is adapted to a handler by running it through RunRecipe inside the same gate.
Handler WhenDigital(CellRecipe recipe)
{
    return WhenDigital([recipe](indCellRequest& r) { indCellTable::RunRecipe(recipe, r); });
}

Conv Milliseconds(int lo, int hi)
{
    // lo and hi go into TimerArgs as given, with 1000 units per second. The callers use 100-1275
    // and 0-1275.
    TimerArgs args;
    args.unitsPerSecond = 1000;
    args.lo = lo;
    args.hi = hi;
    return [args](indCellRequest& r, int& v) { return TimerConv(r.Conv(), r.c, v, args); };
}

// The receive level threshold in dBm, kept as a signed byte.
void LevelThresholdCell(indCellRequest& r)
{
    constexpr int kAddress = 44118;
    cmcEeprom& image = r.Image();
    // The byte is read as a signed byte, so 0x8D reads as -115 and 0x9C reads as -100. That
    // matches the -115 to -100 range passed to IntConv.
    int value = static_cast<int8_t>(image.GetByte(kAddress));
    if (IntConv(r.c, value, cellkit::Range(-115, -100)) != 0 && !r.Rendering()) {
        // The value is written back only on a change outside rendering; casting it through int8_t
        // restores the same byte.
        image.SetByte(kAddress, static_cast<uint8_t>(static_cast<int8_t>(value)));
    }
}

void DigitalCells(indCellTable& t)
{
    // One text cell is registered per id from Busy to LowBatt inclusive, so the ids must be
    // consecutive. Cell n starts n fixed-length slots past kDigitalMessages; for example, n = 2
    // starts at kDigitalMessages + 2 * kDisplayTextLength.
    for (int n = 0; n <= CL_Dig_ProgMes_LowBatt - CL_Dig_ProgMes_Busy; ++n) {
        const int text = addr::kDigitalMessages + addr::kDisplayTextLength * n;
        t.AddHandler(CL_Dig_ProgMes_Busy + n, SegTextField(text, addr::kDisplayTextLength));
    }
    t.AddHandler(CL_Dig_Msg_Status_Beep, ListField(Field(&datCh::beep), "GI_Sheet_Sel_RxC_Beep"));
    t.AddHandler(CL_Dig_Msg_Status_Selection, ListField(Field(&datCh::selection), "GI_Sheet_Sel_Misc_OnOff2"));
    t.AddHandler(CL_Dig_Msg_Status_Text_Rx, RecordText(&datCh::textRx));
    t.AddHandler(CL_Dig_Msg_Status_Text_Tx, RecordText(&datCh::textTx));

    // Every timer cell is gated on the digital unit. The rest of the digital cells above are not.
    t.AddHandler(CL_Dig_Tim_TxWait, WhenDigital(ListCell({44122, 0, 4}, "GI_Sheet_Sel_TxWait_Timer")));
    t.AddHandler(CL_Dig_Tim_Chk, WhenDigital(cellkit::WordCell(addr::kDigitalTimers, Milliseconds(100, 1275))));
    t.AddHandler(CL_Dig_Tim_Free, WhenDigital(cellkit::WordCell(44112, Milliseconds(100, 1275))));
    t.AddHandler(CL_Dig_Tim_Tac, WhenDigital(cellkit::WordCell(44114, Milliseconds(0, 1275))));
    t.AddHandler(CL_Dig_Tim_Breakin, WhenDigital(TimerByteCell(WholeByte(44116), 10)));
    t.AddHandler(CL_Dig_Tim_Wakeup, WhenDigital(NumberCell(WholeByte(44119), 0, 16)));
    t.AddHandler(CL_Dig_Tim_ND, WhenDigital(NumberCell(WholeByte(44120), 1, 8)));
    t.AddHandler(CL_Dig_Tim_NR, WhenDigital(NumberCell(WholeByte(44121), 1, 4)));
    t.AddHandler(CL_Dig_Tim_L0Level, WhenDigital(LevelThresholdCell));
}

}  // namespace

// Each group registers its cells into t once. The groups use separate cell ids.
void RegisterSignallingCells(indCellTable& t)
{
    AddressRangeCells(t);
    IdentityGroupAndCallListCells(t);
    MessageCells(t);
    TimingAndConfigCells(t);
    DigitalCells(t);
}
