// The bank sheets (bank mode, bank sizes and names, channel counters), the row
// numbers, and the cells of one memory channel row.
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "model/AppMessages.h"
#include "model/ChannelConverters.h"
#include "model/ChannelSlots.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/ImageBits.h"
#include "model/ImageWords.h"
#include "model/ListConverters.h"
#include "model/SegPainter.h"
#include "model/TextConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using Handler = indCellTable::Handler;

// Value of the record's freqClass that marks a digital channel: ToneCell greys the tone cells for
// it, and a PMR446 frequency past the eighth channel sets it.
constexpr int kDigitalMode = 3;             // channel mode of a digital channel
// Set, bit 2 means the Qros repeater code "none" (QrosRepeaterCell), and on the Qros model with
// qrosBit it is what makes the form and repeater cells apply (FormApplies).
constexpr int kQrosOptionBit = 0x04;        // signalling bits
// Bit 4 greys the Log cell; with bit 6 both clear and decoding off, the MDC system cell is greyed.
constexpr int kSigBit4 = 0x10;
constexpr int kSigBit6 = 0x40;

std::string Number(int n)
{
    return std::to_string(n);
}

// Replaces only the horizontal alignment bits of the cell's layout flags and keeps the others; a
// request without a cell object is left alone.
void Align(indCellRequest& r, int horizontal)
{
    if (r.c.cell != nullptr) {
        r.c.cell->layoutFlags = static_cast<uint8_t>((r.c.cell->layoutFlags & ~cmcCellObj::kAlignHMask) | horizontal);
    }
}
constexpr int kLeft = 0;
constexpr int kRight = 2;

// Model types 1 and 2 take the "_Pmr" list names, any other type the "_Lmr" ones.
bool PmrLists(const indCellRequest& r)
{
    return r.modelType == 1 || r.modelType == 2;
}

bool QrosModel(const indCellRequest& r)
{
    return r.modelType == 2;
}

// ---- Bank sheets -------------------------------------------------------

int ChannelsLeft(const cmcEeprom& image, int modelType)
{
    // The channels not yet given to any bank (kChannelCount minus TotalChannels) go to
    // MaxChannelsThatFit together with the memory-channel type.
    return MaxChannelsThatFit(image, modelType, CT_Mch, kChannelCount - TotalChannels(image));
}

// The marks a user sets on a channel. The digital PMR446 radio has no
// priority channels of the user's (the save writes the model's own), so
// there the marks A and B are neither offered nor shown, and do not keep a
// channel from being given up.
uint8_t UserMarks(int modelType)
{
    constexpr uint8_t kAll = 0xFF;
    // For model type 3 the mask drops the PrioA and PrioB bits, so the rest of the code neither
    // shows nor edits them and ignores them when testing a channel for emptiness; any other type
    // keeps all eight bits.
    return modelType == 3 ? static_cast<uint8_t>(kAll & ~(datCh::kAttrPrioA | datCh::kAttrPrioB)) : kAll;
}

// Empty channels at the end of the bank, from its last channel downward.
int EmptyTail(indCellRequest& r, const BankInfo& info)
{
    datCh ch(&r.Image());
    int n = 0;
    // Counts down from the bank's last channel and stops after count channels, or at index 0 for a
    // bank that is empty or starts at 0.
    for (int i = info.first + info.count - 1; n < info.count && i >= 0; --i) {
        ch.Read(ChannelKindOf(r.modelType), i);
        // Only the low three user marks keep a channel from counting as empty; for example, with
        // first 10 and count 4, where channels 13 and 12 are unused and unmarked and 11 is used,
        // the result is 2.
        if (ch.used || (ch.attributes & UserMarks(r.modelType) & 0x07) != 0) {
            break;
        }
        ++n;
    }
    return n;
}

void ResizeBank(indCellRequest& r, const BankInfo& info, int d)
{
    cmcEeprom& image = r.Image();
    const int kind = ChannelKindOf(r.modelType);
    int last = info.first + info.count - 1;  // -1 while this bank and those before it are empty
    for (int i = 0; i < d; ++i) {
        // Each new channel goes right after the current last one, so d channels are added in order
        // at the end of the bank.
        InsertChannelAt(image, r.ctx.edit.templateImage, kChannelCount, kind, last + 1, r.flags);
        ++last;
    }
    // Removes from the end, never going below the bank's first channel, so a bank can shrink at
    // most to empty.
    for (int i = 0; i < -d && last >= info.first; ++i) {
        RemoveChannelAt(image, r.ctx.edit.templateImage, kChannelCount, kind, last, r.flags);
        --last;
    }
}

// The bank's size. Keys step within what the bank can give up (its empty
// channels at the end) and what still fits; a typed size outside that is
// explained and cut to the nearest size that can be had.
void BankSizeCell(indCellRequest& r)
{
    cmcEeprom& image = r.Image();
    // The bank info is read before the index is checked; for an index that is not a bank, nothing
    // else is used.
    const BankInfo info = BankInfoOf(image, r.index);
    if (!IsBankIndex(r.index)) {
        return;
    }
    const int s = info.count;
    const int total = TotalChannels(image);
    const int left = ChannelsLeft(image, r.modelType);
    const int emptyTail = EmptyTail(r, info);
    IntConvArgs args;
    args.saturate = true;
    const bool typed = r.c.mode == cmcCellCapsule::kTyped;
    // Keys step only between the size without the empty tail and the size plus what still fits;
    // typed text may be anything from 0 up to the size plus all channels that are not in a bank,
    // so a value out of reach is caught below with a message. For example, with s=10, emptyTail=3
    // and left=5, the keys step from 7 to 15.
    args.lo = typed ? 0 : s - emptyTail;
    args.hi = typed ? s + kChannelCount - total : s + std::max(left, 0);
    int v = s;
    // IntConv returns 0 when the value did not change; a rendering pass only shows the size and
    // never resizes the bank.
    if (IntConv(r.c, v, args) == 0 || r.Rendering()) {
        return;
    }
    int d = v - s;
    // Typed growth beyond what fits is cut down: with s=10, left=5 and 20 typed, d=10, the
    // Overflow box is shown and d becomes 5.
    if (d > 0 && d > std::max(left, 0)) {
        AppMessages::ErrorBox(r.Conv(), "GI_AppMess_ChErr_Overflow");
        d = std::max(left, 0);
    } else if (d < 0 && emptyTail < -d) {
        AppMessages::ErrorBox(r.Conv(), s < -d ? "GI_AppMess_ChErr_NoCh" : "GI_AppMess_ChErr_NotBlank");
        d = -emptyTail;
    }
    // Kept so that Repack can compare the image with its state before the resize.
    const cmcEeprom before = image;
    ResizeBank(r, info, d);
    // A step on that ended up smaller, or a step back that ended up larger, still inserts or
    // removes channels but does not call SetBankSize.
    const bool wrappedStep = (r.c.command == cmcCellCapsule::kStepOn && d < 0) ||
                             (r.c.command == cmcCellCapsule::kStepBack && d > 0);
    if (!wrappedStep) {
        SetBankSize(image, r.index, s + d);
    }
    // Tells the caller that row states may have changed, since the bank's rows moved.
    r.flags |= indCellRequest::kFlagRowState;
    if (!Repack(r.ctx.edit, before)) {
        // Taken back and said so: the bank keeps the size it had.
        r.c.output = Number(s);
        return;
    }
    // Shows the size as stored, which can differ from v after the cuts above.
    r.c.output = Number(BankSize(image, r.index));
}

void BankModeCell(indCellRequest& r)
{
    cmcEeprom& image = r.Image();
    // The list index is 1 while banks are in use, else 0.
    int value = BanksInUse(image) ? 1 : 0;
    if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_Bank_SelBankFree", Flex0) != 0 && !r.Rendering()) {
        // A changed mode resets all bank sizes and announces an image change, and the whole sheet
        // is marked for redrawing because every bank row depends on it.
        ResetBankSizes(image, value != 0);
        if (cmcEvMan* bus = r.Conv().events) {
            bus->Send(EV_ImageChanged, nullptr, 0);
        }
        r.flags |= indCellRequest::kFlagEverything;
    }
}

void BankNameCell(indCellRequest& r)
{
    if (!IsBankIndex(r.index)) {
        return;
    }
    cmcEeprom& image = r.Image();
    // Each bank's name is 8 bytes at its own address in the bank-name area; it is read, edited by
    // SegTextConv and written back only when changed outside a rendering pass.
    const int address = area::kBankNames.At(r.index);
    std::array<uint8_t, 8> name{};
    image.ReadBlock(address, name.data(), static_cast<int>(name.size()));
    if (SegTextConv(r.Conv(), r.c, name, false) != 0 && !r.Rendering()) {
        image.WriteBlock(address, name.data(), static_cast<int>(name.size()));
        if (cmcEvMan* bus = r.Conv().events) {
            // Posts the bank's new label text so that views of the bank can show it.
            bus->PostText(EV_BankLabel, nullptr, r.index, BankLabelText(image, r.index));
        }
    }
}

void BankCorvalinkCell(indCellRequest& r)
{
    if (!IsBankIndex(r.index)) {
        // Rows that are not a bank show dashes and cannot be edited.
        r.SetOutput("----");
        return;
    }
    cmcEeprom& image = r.Image();
    int value = GetBankCorvalink(image, r.index);
    if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_Misc_OnOff2", Flex0) != 0 && !r.Rendering()) {
        SetBankCorvalink(image, r.index, value);
        if (cmcEvMan* bus = r.Conv().events) {
            // A changed setting posts a refresh of the bank images.
            bus->Post(EV_RefreshBankImages, nullptr, 0);
        }
    }
}

// A bar over the lower three tenths of the cell.
void QuarterPillarCell(indCellRequest& r)
{
    // The drawing surface of the capsule is used as a SegPainter; without one, or without a cell
    // rectangle, nothing is drawn.
    auto* painter = static_cast<SegPainter*>(r.c.canvas);
    if (painter == nullptr || r.c.cellRect == nullptr) {
        return;
    }
    const platform::Rect& rect = *r.c.cellRect;
    // Integer arithmetic: a cell 20 high gets a 6-pixel bar, and one 15 high a 4-pixel bar
    // (45/10).
    const int top = rect.Bottom() - rect.height * 3 / 10;
    const uint32_t brush = painter->BrushColour();
    const uint32_t pen = painter->PenColour();
    constexpr uint32_t kBarColour = 0x808080;
    painter->SetBrushColour(kBarColour);
    painter->SetPenColour(kBarColour);
    const SegPoint a{rect.left, top}, b{rect.Right(), top}, c{rect.Right(), rect.Bottom()}, d{rect.left, rect.Bottom()};
    // Two triangles over the same diagonal fill the rectangle; the brush and pen are restored
    // afterwards so that later drawing keeps its colours.
    painter->FillPolygon({a, b, c});
    painter->FillPolygon({a, c, d});
    painter->SetBrushColour(brush);
    painter->SetPenColour(pen);
}

void RegisterBankCells(indCellTable& t)
{
    t.AddHandler(CL_Bank_SelBankFree, BankModeCell);
    t.AddHandler(CL_Bank_Corvalink, FixedText("Non"));
    t.AddHandler(CL_Bank_UsedQty, [](indCellRequest& r) {
        // The count of used channels of the bank is shown only while banks are in use, otherwise
        // "---".
        r.SetOutput(r.banksInUse ? Number(CountUsedChannelsOfFour(r.Image(), r.index)) : "---");
    });
    t.AddHandler(CL_Bank_UsedTotal, [](indCellRequest& r) { r.SetOutput(Number(CountActualChannels(r.Image()))); });
    t.AddHandler(CL_Bank_UsedLeft,
                 [](indCellRequest& r) { r.SetOutput(Number(kChannelCount - CountActualChannels(r.Image()))); });
    t.AddHandler(CL_Mch_BankText, BankNameCell);
    t.AddHandler(CL_Mch_Corvalink, BankCorvalinkCell);
    t.AddHandler(CL_Mch_Bank, BankSizeCell);
    t.AddHandler(CL_Mch_Bank_Total, [](indCellRequest& r) { r.SetOutput(Number(TotalChannels(r.Image()))); });
    t.AddHandler(CL_Mch_Bank_Left, [](indCellRequest& r) { r.SetOutput(Number(ChannelsLeft(r.Image(), r.modelType))); });
    t.AddHandler(CL_Mch_UsedCHs, [](indCellRequest& r) { r.SetOutput(Number(BankUsedChannels(r.Image(), r.index))); });
    t.AddHandler(CL_Mch_UsedCHs_Total, [](indCellRequest& r) { r.SetOutput(Number(TotalUsedChannels(r.Image()))); });
    t.AddHandler(CL_Mch_UsedCHs_Left, [](indCellRequest& r) {
        const cmcEeprom& image = r.Image();
        // Free channels are those that still fit plus the channels inside banks that are not used:
        // with 20 left, 100 in banks and 70 used, the cell shows 50.
        r.SetOutput(Number(ChannelsLeft(image, r.modelType) + TotalChannels(image) - TotalUsedChannels(image)));
    });
    t.AddHandler(CL_Misc_ChNo_0Base, [](indCellRequest& r) { r.SetOutput(Number(r.index)); });
    t.AddHandler(CL_Misc_ChNo_1Base, [](indCellRequest& r) { r.SetOutput(std::to_string(r.NumberFromOne())); });
    t.AddHandler(CL_Misc_QuarterPillar, QuarterPillarCell);
}

// ---- Memory channel rows ---------------------------------------------

// Registers a cell of the land-mobile set and its PMR twin (0 for none).
void Pair(indCellTable& t, int lmrId, int pmrId, const Handler& handler)
{
    // Both ids get the same handler, which then branches on the request's model type where needed.
    t.AddHandler(lmrId, handler);
    if (pmrId != 0) {
        t.AddHandler(pmrId, handler);
    }
}

Handler ListField(RecordField field, std::string list, int flagsOnChange = 0)
{
    // flagsOnChange is handed to RecordCell together with the list converter.
    return RecordCell(std::move(field), ListConverter(std::move(list)), flagsOnChange);
}

// A list whose name depends on the model type.
Handler ListFieldBy(RecordField field, std::string pmrList, std::string lmrList, bool (*usePmr)(const indCellRequest&))
{
    // The field and both list names are copied into the handler; the list is chosen again at each
    // call from the request's model type.
    return [=](indCellRequest& r) {
        RunRecordCell(r, field, ListConverter(usePmr(r) ? pmrList : lmrList));
    };
}

bool ModelTypeNotZero(const indCellRequest& r)
{
    return r.modelType != 0;
}

CellRecipe::Converter CodeList(std::string list, ListMatch match)
{
    // The list name is moved into the converter, and each call passes the match mode to
    // ListTextConv.
    return [list = std::move(list), match](indCellRequest& r, int& value) {
        return ListTextConv(r.Conv(), r.c, value, list, Flex0, match);
    };
}

CellRecipe::Converter BitSet(int lo, int hi, int headingKind)
{
    // lo, hi and headingKind are captured by value and handed unchanged to BitSetConv.
    return [=](indCellRequest& r, int& value) { return BitSetConv(r.Conv(), r.c, value, lo, hi, headingKind, ""); };
}

// A marked list over a field, with the Qros rule for the value it holds.
Handler MarkedField(RecordField field, std::string list, bool (*faulty)(int value), bool error)
{
    return [=](indCellRequest& r) {
        // A change redraws everything; the Qros check then runs on every pass, so a faulty value
        // is marked even when nothing was edited.
        RunRecordCell(r, field, ListConverter(list, FlexMark), indCellRequest::kFlagEverything);
        if (QrosModel(r) && r.qrosBit && faulty(field.get(r.record))) {
            // error chooses between an error mark and a warning mark for the same condition.
            error ? r.SetError() : r.SetWarning();
        }
    };
}

// Runs the handler when the cell applies to the channel, else locks the cell.
Handler Available(bool (*applies)(const indCellRequest&), Handler handler)
{
    return [=](indCellRequest& r) {
        if (applies(r)) {
            handler(r);
        } else {
            // A cell that does not apply is locked, and its handler does not run at all.
            r.Lock();
        }
    };
}

Handler Aligned(int horizontal, Handler handler)
{
    return [=](indCellRequest& r) {
        // The alignment is set before the inner handler runs, so it holds in every mode, rendering
        // included.
        Align(r, horizontal);
        handler(r);
    };
}

// Greyed while the condition holds; the value stays editable.
Handler GreyWhen(bool (*condition)(const indCellRequest&), Handler handler)
{
    return [=](indCellRequest& r) {
        // Greying comes first and the handler always runs after it, so a greyed cell still shows
        // and accepts its value.
        if (condition(r)) {
            r.Grey();
        }
        handler(r);
    };
}

bool FormApplies(const indCellRequest& r)
{
    // Only the Qros model with qrosBit set restricts the form cells, to channels with signalling
    // bit 2; every other case applies.
    return !QrosModel(r) || !r.qrosBit || (r.record.signalling & kQrosOptionBit) != 0;
}
bool PmrCodesApply(const indCellRequest& r)
{
    // The PMR code cells apply everywhere except on the Qros model with qrosBit set, where the
    // Qros cells below take over.
    return !r.qrosBit || !QrosModel(r);
}
bool QrosCodesApply(const indCellRequest& r)
{
    // The Qros code cells apply on the Qros model only with qrosBit set, and always on the other
    // models.
    return r.qrosBit || !QrosModel(r);
}

// 24 frequencies followed by a "#" entry that ends the search loop; the first eight are the
// analogue channels.
constexpr std::array<const char*, 25> kPmr446Frequencies = {
    "446.006250", "446.018750", "446.031250", "446.043750", "446.056250", "446.068750", "446.081250",
    "446.093750", "446.103125", "446.109375", "446.115625", "446.121875", "446.128125", "446.134375",
    "446.140625", "446.146875", "446.153125", "446.159375", "446.165625", "446.171875", "446.178125",
    "446.184375", "446.190625", "446.196875", "#",
};
constexpr int kAnaloguePmr446Channels = 8;

// The channel mode follows the PMR446 channel the frequency belongs to; a
// freely typed frequency is analogue, and one off the table leaves the mode as
// it was.
void ModeFromPmr446Frequency(indCellRequest& r)
{
    if (r.record.freeFreq) {
        r.record.freqClass = 0;
        return;
    }
    // The first table entry found in the cell's output text decides: output holding "446.103125"
    // matches entry 8, so the mode becomes digital.
    for (size_t p = 0; kPmr446Frequencies[p][0] != '#'; ++p) {
        if (r.c.output.find(kPmr446Frequencies[p]) != std::string::npos) {
            r.record.freqClass = p < kAnaloguePmr446Channels ? 0 : kDigitalMode;
            return;
        }
    }
}

// The keys that start a frequency. A minus sign starts one too: the frequency
// it begins is refused when typed, and the channel opened for it goes again.
bool StartsAChannel(int command)
{
    // kExecute also opens a channel, as do the step keys, digits, '.' and '-'.
    return command == cmcCellCapsule::kStepOn || command == cmcCellCapsule::kStepBack || command == '.' ||
           command == '-' || (command >= '0' && command <= '9') || command == cmcCellCapsule::kExecute;
}

// Typing into the row after the bank's last channel first makes that row a
// channel of the bank, when there is room for one; the channel starts unused
// until the typed frequency is accepted.
bool InsertRowChannel(indCellRequest& r)
{
    // Fails when no channel can be opened for the row, for example when there is no room; the
    // caller then returns without touching the cell.
    if (!OpenChannelRow(r.ctx.edit, r.category, r.bank.bank, r.index)) {
        return false;
    }
    // The record is decoded again so that it describes the channel just opened in place of the
    // empty row.
    r.Decode(r.kind, r.index);
    r.record.used = false;
    return true;
}

void ReceiveFrequencyCell(indCellRequest& r)
{
    ChannelEditEnv& edit = r.ctx.edit;
    bool inserted = false;
    // A key that starts a frequency, or a frequency typed straight into the
    // row, first needs the row to become a channel of the bank.
    const bool key = r.c.mode == cmcCellCapsule::kDisplay && StartsAChannel(r.c.command);
    const bool typed = r.c.mode == cmcCellCapsule::kTyped;
    if (r.beyondBank && (key || typed)) {
        if (!InsertRowChannel(r)) {
            return;
        }
        inserted = true;
        // A key opens the row before any text is typed, so the row is remembered for the later
        // typed request, which can close it again if the text is refused.
        if (key) {
            edit.openedBank = r.bank.bank;
            edit.openedIndex = r.index;
        }
    }
    // The channel a key opened for the text now typed, if this is its row.
    const bool openedForThis = typed && edit.openedBank == r.bank.bank && edit.openedIndex == r.index;
    // Any typed text clears the mark, so the mark lasts only until the next typed text, refused or
    // not.
    if (typed) {
        edit.openedBank = -1;
        edit.openedIndex = -1;
    }
    int result = 0;
    // Model type 3 converts with the PMR446 table in every bank except bank 7, which takes any
    // frequency.
    if (r.modelType == 3 && r.bank.bank != 7) {
        result = Freq446Conv(r.Conv(), r.c, r.record, false);
        if (result != 0) {
            ModeFromPmr446Frequency(r);
        }
    } else {
        result = FreqConv(r.Conv(), r.c, r.record, false);
        if (result != 0) {
            // On model type 3 a frequency outside the PMR446 table always marks the channel
            // digital; other models mark it analogue.
            r.record.freqClass = r.modelType == 3 ? kDigitalMode : 0;
        }
    }
    if (result != 0) {
        r.StoreRecord();
    }
    // Refused text leaves the bank as it was: the channel opened for it (by
    // the first key, or just now) never took a value, and goes again.
    if (typed && result == 0 && !r.record.used && (inserted || openedForThis)) {
        CloseChannelRow(edit, r.bank.bank, r.index);
        r.c.output.clear();
        // The cursor stays on the row, the bank's new-channel row again.
        r.c.redirect.flag = 1;
        r.c.redirect.category = r.category;
        r.c.redirect.cellId = r.cellId;
        r.c.redirect.index = r.index;
        return;
    }
    // A row past the bank's end that was not turned into a channel shows an empty cell.
    if (r.beyondBank && !inserted) {
        r.c.output.clear();
    }
}

void TransmitFrequencyCell(indCellRequest& r)
{
    // Greyed while transmit is inhibited, yet still converted and editable.
    if (r.record.txInhibit) {
        r.Grey();
    }
    // The same model and bank choice of converter as for the receive frequency, in its transmit
    // form.
    const int result = r.modelType == 3 && r.bank.bank != 7 ? Freq446Conv(r.Conv(), r.c, r.record, true)
                                                            : FreqConv(r.Conv(), r.c, r.record, true);
    if (result != 0) {
        r.StoreRecord();
    }
}

Handler ToneCell(bool transmit)
{
    return [transmit](indCellRequest& r) {
        // Tones are greyed on a digital channel but stay editable.
        if (r.record.freqClass == kDigitalMode) {
            r.Grey();
        }
        if (ToneConv(r.Conv(), r.c, r.record, transmit) != 0) {
            r.StoreRecord();
        }
    };
}

void ChannelNumberCell(indCellRequest& r)
{
    if (r.beyondBank) {
        // The row past the bank's last channel shows the new-channel title instead of a number.
        r.SetOutput(r.Conv().texts.GetLine("GI_NewChTitle", 0));
        return;
    }
    char text[32];
    // Bank and position within the bank, both counted from 1, the position padded to three places:
    // the fifth channel of the first bank shows "1-  5".
    std::snprintf(text, sizeof text, "%d-%3d", r.bank.bank + 1, r.index - r.bank.first + 1);
    r.SetOutput(text);
}

void AttributeCell(indCellRequest& r)
{
    // Model type 3 uses its own attribute list.
    const char* list = r.modelType == 3 ? "GI_Sheet_Sel_Mch_Atr_ExCvl" : "GI_Sheet_Sel_Mch_Atr";
    const uint8_t userMarks = UserMarks(r.modelType);
    uint8_t marks = static_cast<uint8_t>(r.record.attributes & userMarks);
    if (AttributeMarksConv(r.Conv(), r.c, marks, list) != 0 && !r.Rendering()) {
        // Only the user marks change; marks outside the mask, such as PrioA and PrioB on model
        // type 3, keep the record's bits.
        r.record.attributes = static_cast<uint8_t>((marks & userMarks) | (r.record.attributes & ~userMarks));
        r.StoreRecord();
        // A change of marks can change whether the channel's row counts as empty, so the row state
        // is flagged.
        r.flags |= indCellRequest::kFlagRowState;
    }
}

void ChannelNameCell(indCellRequest& r)
{
    if (SegTextConv(r.Conv(), r.c, r.record.name, false) != 0) {
        r.StoreRecord();
    }
}

// The scan-list cells apply only while channels carry a scan list.
Handler ScanListCell(RecordField field, std::string list)
{
    const Handler run = ListField(std::move(field), std::move(list));
    return [run](indCellRequest& r) {
        // While the scan-list switch bit of the image is clear, the cell is greyed and its handler
        // does not run, so it neither shows nor takes a value.
        if (!GetBit(r.Image(), addr::kScanListSwitch)) {
            r.Grey();
            return;
        }
        run(r);
    };
}

// The repeater code of the Qros signalling: 255 stands for "none" and lives in
// signalling bit 2.
void QrosRepeaterCell(indCellRequest& r)
{
    // 255 while bit 2 is set; then rptCode is neither shown nor changed.
    int value = (r.record.signalling & kQrosOptionBit) != 0 ? 255 : r.record.rptCode;
    Align(r, kRight);
    if (ListOrNumberConv(r.Conv(), r.c, value, "GI_Sheet_Sel_Mch_Msk_Rpt_1st_Pmr", "GI_Sheet_Sel_Mch_Msk_Rpt_2nd") != 0 &&
        !r.Rendering()) {
        // Choosing 255 sets bit 2 and leaves rptCode as it was; any other code clears the bit and
        // stores the code.
        if (value == 255) {
            r.record.signalling |= kQrosOptionBit;
        } else {
            r.record.signalling &= static_cast<uint8_t>(~kQrosOptionBit);
            r.record.rptCode = static_cast<uint8_t>(value);
        }
        r.StoreRecord();
    }
}

// Codes 1-7 in the low seven bits of the receive-code byte; bit 7 belongs to
// others.
RecordField QrosReceiveCodes()
{
    // Shifted so that code n is bit n of the value: low bits 0b101 read as 0b1010 (codes 1 and 3),
    // and writing 0x0A stores 5 while bits 7 and up of rxCodes stay.
    return {[](const datCh& ch) { return (ch.rxCodes & 0x7F) << 1; },
            [](datCh& ch, int v) { ch.rxCodes = static_cast<uint16_t>((ch.rxCodes & ~0x7F) | ((v >> 1) & 0x7F)); }};
}

RecordField DecodeBitAsTwo()
{
    // The decode flag reads as list index 0 or 2; a write looks only at bit 1 of the value, so 1
    // writes false and 3 writes true.
    return {[](const datCh& ch) { return ch.sigDecode ? 2 : 0; },
            [](datCh& ch, int v) { ch.sigDecode = (v & 2) != 0; }};
}

void RegisterCommonChannelCells(indCellTable& t)
{
    Pair(t, CL_Mch_No, CL_Mch_No_Pmr, ChannelNumberCell);
    Pair(t, CL_Mch_Atr, CL_Mch_Atr_Pmr, AttributeCell);
    Pair(t, CL_Mch_Inh, CL_Mch_Inh_Pmr, ListField(Field(&datCh::inhibit), "GI_Sheet_Sel_Mch_ChInh"));
    Pair(t, CL_Mch_FreqR, CL_Mch_FreqR_Pmr, ReceiveFrequencyCell);
    Pair(t, CL_Mch_FreqT, CL_Mch_FreqT_Pmr, TransmitFrequencyCell);
    Pair(t, CL_Mch_TxInh, CL_Mch_TxInh_Pmr, ListField(Field(&datCh::txInhibit), "GI_Sheet_Sel_Mch_CH_TxInh"));
    Pair(t, CL_Mch_Nar, CL_Mch_Nar_Pmr, ListField(Field(&datCh::narrow), "GI_Sheet_Sel_Mch_Nar"));
    Pair(t, CL_Mch_Sql_Tight, CL_Mch_Sql_Tight_Pmr, ListField(Field(&datCh::sqlTight), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_CTone_R, CL_Mch_CTone_R_Pmr, ToneCell(false));
    Pair(t, CL_Mch_CTone_T, CL_Mch_CTone_T_Pmr, ToneCell(true));
    Pair(t, CL_Mch_Text, CL_Mch_Text_Pmr, ChannelNameCell);
    // The compander cell has no PMR twin.
    Pair(t, CL_Mch_Compander, 0, ListField(Field(&datCh::compander), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_Tot, CL_Mch_Tot_Pmr, ListField(Field(&datCh::tot), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_RfPo, CL_Mch_RfPo_Pmr, ListField(Field(&datCh::rfPower), "GI_Sheet_Sel_Mch_RfPwr"));
    Pair(t, CL_Mch_PwrSave, CL_Mch_PwrSave_Pmr, ListField(Field(&datCh::powerSave), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_Lockout, CL_Mch_Lockout_Pmr,
         ListFieldBy(Field(&datCh::lockout), "GI_Sheet_Sel_Mch_Lockout_Pmr", "GI_Sheet_Sel_Mch_Lockout_Lmr", PmrLists));
    // Scan-list membership as a bit set, passing 1, 11 and 3 to BitSetConv.
    Pair(t, CL_Mch_Scan, CL_Mch_Scan_Pmr, RecordCell(Field(&datCh::scanLists), BitSet(1, 11, 3)));
    Pair(t, CL_Mch_Scan_Inc, CL_Mch_Scan_Inc_Pmr, ListField(Field(&datCh::scanInc), "GI_Sheet_Sel_Mch_ScanInc"));
    Pair(t, CL_Mch_Scan_List, CL_Mch_Scan_List_Pmr,
         ScanListCell(Field(&datCh::scanListNo), "GI_Sheet_Sel_Mch_Scan_List"));
    Pair(t, CL_Mch_Scan_ListSel, CL_Mch_Scan_ListSel_Pmr,
         ScanListCell(Field(&datCh::scanListSel), "GI_Sheet_Sel_Mch_Scan_ListSel"));
    Pair(t, CL_Mch_AutoChScan, CL_Mch_AutoChScan_Pmr,
         ListField(Field(&datCh::autoChScan), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_AutoReset, CL_Mch_AutoResetPmr,
         ListFieldBy(Field(&datCh::autoReset), "GI_Sheet_Sel_Mch_AutoReset_Pmr", "GI_Sheet_Sel_Mch_AutoReset_Lmr",
                     PmrLists));
}

void RegisterSignallingChannelCells(indCellTable& t)
{
    // The list index is taken from signalling bits 5 and 4 through FieldBits; model type 0 takes
    // the LMR list.
    Pair(t, CL_Mch_SigType_Log_Lmr, CL_Mch_SigType_Log_Pmr,
         ListFieldBy(FieldBits(&datCh::signalling, {5, 4}), "GI_Sheet_Sel_Mch_SigType_Pmr",
                     "GI_Sheet_Sel_Mch_SigType_Lmr", ModelTypeNotZero));
    Pair(t, CL_Mch_SigType_Emg_Lmr, CL_Mch_SigType_Emg_Pmr,
         ListFieldBy(FieldBits(&datCh::signalling, {7, 6}), "GI_Sheet_Sel_Mch_SigType_Emg_Pmr",
                     "GI_Sheet_Sel_Mch_SigType_Emg_Lmr", ModelTypeNotZero));
    Pair(t, CL_Mch_SigType_Dec_Lmr, CL_Mch_SigType_Dec_Pmr,
         ListFieldBy(DecodeBitAsTwo(), "GI_Sheet_Sel_Mch_SigType_Dec_Pmr", "GI_Sheet_Sel_Mch_SigType_Dec_Lmr",
                     ModelTypeNotZero));
    Pair(t, CL_Mch_CH_Mute, CL_Mch_CH_Mute_Pmr,
         MarkedField(Field(&datCh::chMute), "GI_Sheet_Sel_Mch_ChMute", [](int v) { return v == 0; }, false));
    Pair(t, CL_Mch_2Tone, 0, RecordCell(Field(&datCh::twoTone), CodeList("GI_Sheet_Sel_Mch_2Tone", ListMatch::Prefix)));
    Pair(t, CL_Mch_RxCNo2, 0,
         GreyWhen([](const indCellRequest& r) { return r.record.sigDecode; },
                  RecordCell(Field(&datCh::rxCodes), BitSet(1, 10, 2))));
    Pair(t, CL_Mch_Log, CL_Mch_Log_Pmr,
         GreyWhen([](const indCellRequest& r) { return (r.record.signalling & kSigBit4) != 0; },
                  ListFieldBy(Field(&datCh::log), "GI_Sheet_Sel_Mch_Log_Pmr", "GI_Sheet_Sel_Mch_Log_Lmr", PmrLists)));
    Pair(t, CL_Mch_Log_Msk, CL_Mch_Log_Msk_Pmr,
         GreyWhen([](const indCellRequest& r) { return r.record.mdcSystem != 0; },
                  ListField(FieldBits(&datCh::signalling, {5}), "GI_Sheet_Sel_Misc_OnOff2")));
    Pair(t, CL_Mch_Mdc_On, 0, ListField(FieldBits(&datCh::signalling, {4}), "GI_Sheet_Sel_Misc_OnOff2"));
    Pair(t, CL_Mch_Mdc_System, CL_Mch_Mdc_System_Pmr,
         GreyWhen([](const indCellRequest& r) {
                      // The MDC system is greyed only when signalling bits 4 and 6 are both clear
                      // and decoding is off.
                      return (r.record.signalling & (kSigBit4 | kSigBit6)) == 0 && !r.record.sigDecode;
                  },
                  RecordCell(Field(&datCh::mdcSystem),
                             CodeList("GI_Sheet_Sel_Mch_Mdc_System_List", ListMatch::Prefix))));
    Pair(t, CL_Mch_Scrm_On, CL_Mch_Scrm_On_Pmr, ListField(Field(&datCh::scramble), "GI_Sheet_Sel_Mch_ScramOn"));
    IntConvArgs scramblerCode;
    // The scrambler code is a number from 1 to 255.
    scramblerCode.lo = 1;
    scramblerCode.hi = 255;
    Pair(t, CL_Mch_Scrm_Code, CL_Mch_Scrm_Code_Pmr,
         RecordCell(Field(&datCh::scramCode),
                    [scramblerCode](indCellRequest& r, int& v) { return IntConv(r.c, v, scramblerCode); }));
}

void RegisterPmrChannelCells(indCellTable& t)
{
    // On the Qros model with qrosBit set: Moni warns unless it is 6 or 7, Sel is an error unless
    // it is 1, and Call and PTT are errors when they are 1.
    t.AddHandler(CL_Mch_Moni_Pmr, MarkedField(Field(&datCh::moni), "GI_Sheet_Sel_Mch_Moni",
                                              [](int v) { return v != 6 && v != 7; }, false));
    t.AddHandler(CL_Mch_Sel_Pmr,
                 MarkedField(Field(&datCh::sel), "GI_Sheet_Sel_Mch_Sel", [](int v) { return v != 1; }, true));
    t.AddHandler(CL_Mch_Call_Pmr,
                 MarkedField(Field(&datCh::call), "GI_Sheet_Sel_Mch_Call", [](int v) { return v == 1; }, true));
    t.AddHandler(CL_Mch_PTT_Pmr,
                 MarkedField(Field(&datCh::ptt), "GI_Sheet_Sel_Mch_Ptt", [](int v) { return v == 1; }, true));

    const auto abcCode = [](RecordField field) {
        // Right-aligned code lists over the ABC codes, matched first by prefix and then by number.
        return Aligned(kRight, RecordCell(std::move(field), CodeList("GI_Sheet_Sel_RxC_AbcCode", ListMatch::PrefixThenNumber)));
    };
    t.AddHandler(CL_Mch_Form_Pmr,
                 Available(FormApplies, Aligned(kLeft, ListField(Field(&datCh::form), "GI_Sheet_Sel_Mch_Form"))));
    t.AddHandler(CL_Mch_Rpt_C_Pmr, Available(FormApplies, abcCode(Field(&datCh::rptCode))));
    t.AddHandler(CL_Mch_Rpt_L_Pmr, Available(FormApplies, ListField(Field(&datCh::rptL), "GI_Sheet_Sel_Mch_LTone")));
    t.AddHandler(CL_Mch_Stn_C_Pmr, Available(PmrCodesApply, abcCode(Field(&datCh::stnCode))));
    t.AddHandler(CL_Mch_Stn_L_Pmr, Available(PmrCodesApply, ListField(Field(&datCh::stnL), "GI_Sheet_Sel_Mch_LTone")));
    t.AddHandler(CL_Mch_Id_C_Pmr, Available(PmrCodesApply, abcCode(Field(&datCh::idCode))));
    t.AddHandler(CL_Mch_Id_L_Pmr, Available(PmrCodesApply, ListField(Field(&datCh::idL), "GI_Sheet_Sel_Mch_LTone")));
    t.AddHandler(CL_Mch_Pos_Pmr, Available(PmrCodesApply, ListField(Field(&datCh::pos), "GI_Sheet_Sel_Mch_Pos")));
    t.AddHandler(CL_Mch_RxCNo_Pmr, Available(PmrCodesApply, RecordCell(Field(&datCh::rxCodes), BitSet(1, 8, 0))));

    // A change of signalling bit 0 redraws everything.
    t.AddHandler(CL_Mch_Msk_Sig, ListField(FieldBits(&datCh::signalling, {0}), "GI_Sheet_Sel_Mch_Msk_Signal_Pmr",
                                           indCellRequest::kFlagEverything));
    t.AddHandler(CL_Mch_Msk_SendStatus,
                 GreyWhen([](const indCellRequest& r) { return QrosModel(r) && !r.qrosBit; },
                          RecordCell(FieldBits(&datCh::signalling, {1}),
                                     ListConverter("GI_Sheet_Sel_Mch_SendStatus", FlexMark),
                                     indCellRequest::kFlagEverything)));
    t.AddHandler(CL_Mch_Msk_Rpt, Available(QrosCodesApply, QrosRepeaterCell));
    t.AddHandler(CL_Mch_Msk_Stn,
                 Available(QrosCodesApply, Aligned(kRight, RecordCell(Field(&datCh::stnCode),
                                                                      CodeList("GI_Sheet_Sel_Mch_Msk_ID", ListMatch::Prefix)))));
    // The Qros receive codes 1 to 7, held in the low seven bits of rxCodes.
    t.AddHandler(CL_Mch_Msk_RxCNo, Available(QrosCodesApply, RecordCell(QrosReceiveCodes(), BitSet(1, 7, 0))));
    t.AddHandler(CL_Mch_Dig_Sig, [](indCellRequest& r) {
        // Read-only: shows the line of the digital-signal entry chosen by freqClass.
        r.SetOutput(r.Conv().texts.GetLine("GI_Sheet_Sel_Mch_Dig_Signal", r.record.freqClass));
    });
}

}  // namespace

void RegisterBankChannelCells(indCellTable& t)
{
    // Registers the bank sheet cells, then the common, signalling and PMR cells of the channel
    // rows.
    RegisterBankCells(t);
    RegisterCommonChannelCells(t);
    RegisterSignallingChannelCells(t);
    RegisterPmrChannelCells(t);
}
