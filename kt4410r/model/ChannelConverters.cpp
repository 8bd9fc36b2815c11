/*
 * Converts channel and scan-list fields between a datCh record and cell text. Each converter reads
 * the capsule: typed input is parsed and stored, a chosen drop-down row is applied, and an editing
 * key either starts the editor or opens a list. When no editor is left open, the cell text is
 * rendered from the record. Transmit cells show "<-" when they match the receive value, and a
 * change to a receive value carries over to transmit while the two were equal. The helpers at the
 * end count channels in use in the image.
 */
#include "model/ChannelConverters.h"

#include "core/cmcCellObj.h"
#include "core/cmcEeprom.h"
#include "core/cmcFCache.h"
#include "core/cmcTextSource.h"
#include "model/CellId.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/ConvWindows.h"
#include "model/FrequencyText.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/NumberText.h"
#include "model/ToneText.h"
#include "model/datCh.h"

#include <memory>

using namespace ConvKeys;

namespace {

constexpr std::string_view kFixedFreqList = "GI_Sheet_Sel_Mch_Freq";
constexpr int kCtcssOffRow = 52;

void SetAlignment(cmcCellCapsule& c, int alignment)
{
    // A null cell is skipped. Only the horizontal alignment bits are replaced; the other layout
    // flags are kept.
    if (c.cell != nullptr) {
        c.cell->layoutFlags = static_cast<uint8_t>((c.cell->layoutFlags & ~cmcCellObj::kAlignHMask) | alignment);
    }
}

uint32_t ShownFrequency(uint32_t hz)
{
    return hz > kMaxChannelFrequency ? kMaxChannelFrequency : hz;
}

// Takes a typed frequency; false when it is refused.
bool AcceptFrequency(datCh& ch, std::string_view typed, bool transmitCell)
{
    // The typed text is read and then snapped. A zero or negative result rejects the input and
    // leaves the channel unchanged.
    const long long snapped = SnapFrequency(ReadTypedFrequency(typed), false);
    if (snapped <= 0) {
        return false;
    }
    const auto hz = static_cast<uint32_t>(snapped);
    if (transmitCell) {
        ch.txFreq = hz;
        return true;
    }
    // This must be read before rxFreq changes. Example: with rx = tx = 446.0 MHz, typing 446.1 on
    // the receive cell sets both frequencies.
    const bool followed = ch.rxFreq == ch.txFreq;
    ch.rxFreq = hz;
    // An unused channel also gets the same transmit frequency and becomes used and not inhibited,
    // so typing a receive frequency is enough to fill a channel.
    if (followed || !ch.used) {
        ch.txFreq = hz;
    }
    if (!ch.used) {
        ch.inhibit = false;
        ch.used = true;
    }
    return true;
}

std::string FrequencyCellText(const datCh& ch, bool transmitCell)
{
    const uint32_t hz = transmitCell ? ch.txFreq : ch.rxFreq;
    // An unused channel shows empty text in both cells.
    return ch.used ? FrequencyText(ShownFrequency(hz)) : std::string();
}

// The text colour of a blanked channel's frequencies (olive).
constexpr uint32_t kBlankFrequencyColour = 0x008080;

// A blanked frequency is drawn in olive; the cell gets a font of its own for
// it, and its colour back from its parent once the channel is not blank.
void ColourFrequency(cmcCellCapsule& c, bool blank)
{
    cmcCellObj* cell = c.cell;
    if (cell == nullptr) {
        return;
    }
    const cmcFont inherited = cell->parent != nullptr && cell->parent->font ? *cell->parent->font : cmcFont();
    if (blank) {
        if (!cell->font) {
            cell->font = std::make_unique<cmcFont>(inherited);
        }
        cell->font->colour = kBlankFrequencyColour;
    } else if (cell->font && cell->font->colour == kBlankFrequencyColour) {
        cell->font->colour = inherited.colour;
    }
}

void RenderFrequency(cmcCellCapsule& c, const datCh& ch, bool transmitCell)
{
    // Every render resets the alignment to 2; only the "<-" case switches it to 1.
    SetAlignment(c, 2);
    bool blank = false;
    if (!ch.used) {
        c.output.clear();
    } else if (transmitCell && ch.txFreq == ch.rxFreq) {
        c.output = "<-";
        SetAlignment(c, 1);
    } else {
        c.output = FrequencyCellText(ch, transmitCell);
        // Only a used, inhibited channel that shows a frequency gets the blank colour; empty and
        // "<-" cells lose it.
        blank = ch.inhibit;
    }
    ColourFrequency(c, blank);
}

// The keys that start editing a frequency; true when one did.
bool FrequencyKey(cmcCellCapsule& c, const datCh& ch, bool transmitCell, int key)
{
    if (key == '.') {
        StartEditingAfterPoint(c, FrequencyCellText(ch, transmitCell));
    } else if (OpensNumberEditor(key)) {
        StartEditingWithKey(c, key);
    } else if (key == kEnter || key == kBlank || key == kBackspace) {
        StartEditing(c, FrequencyCellText(ch, transmitCell));
    } else if (key == '=' && transmitCell) {
        StartEditing(c, FrequencyCellText(ch, false));
    }
    return Editing(c);
}

// The row of the fixed-channel list whose text is the frequency shown.
int FixedChannelRow(ConvEnv& env, const std::string& shown)
{
    const auto& list = env.lists.List(kFixedFreqList, Flex0);
    for (const auto& entry : list.byDisplay) {
        if (TrimmedCopy(entry.text) == TrimmedCopy(shown)) {
            return entry.value;
        }
    }
    // With no match, the first row is preselected; an empty list gives row 0.
    return list.byDisplay.empty() ? 0 : list.byDisplay.front().value;
}

std::string_view CtcssList(int modelType)
{
    return modelType == 3 ? "GI_Sheet_Sel_Mch_CTone_ExUser" : "GI_Sheet_Sel_Mch_CTone";
}

// The row of a DTCS code in the model's code items; nothing when absent.
std::optional<int> DtcsRow(ConvEnv& env, int code)
{
    // The result is the position in the GI_AppItem_Dtcs items of the first item whose parsed code
    // matches; unreadable items are passed over.
    const auto items = SplitItems(EntryLines(env, "GI_AppItem_Dtcs"));
    for (size_t row = 0; row < items.size(); ++row) {
        const auto read = ReadDtcs(items[row]);
        if (read && read->code == code) {
            return static_cast<int>(row);
        }
    }
    return std::nullopt;
}

std::string ToneText(ConvEnv& env, const ToneWord& tone)
{
    if (!tone.on) {
        return env.lists.Text(CtcssList(env.modelType), Flex0, kCtcssOffRow);
    }
    if (!tone.dtcs) {
        return env.lists.Text(CtcssList(env.modelType), Flex0, tone.ctcssIndex);
    }
    const char letter = tone.inverted ? 'i' : 'N';
    if (env.modelType == 3) {
        const auto row = DtcsRow(env, tone.dtcsCode);
        // Model type 3 shows the list text for the code's row, using row -1 when the code is not
        // listed, followed by 'i' or 'N'.
        return env.lists.Text("GI_Sheet_Sel_Mch_Dtcs", Flex1, row.value_or(-1)) + letter;
    }
    return FormatDtcs(tone.dtcsCode, tone.inverted);
}

void SetCtcss(ToneWord& tone, int row)
{
    tone.dtcs = false;
    tone.inverted = false;
    tone.dtcsCode = 0;
    // Row kCtcssOffRow means off and is stored as index 0, so the off state is held only in the on
    // flag.
    tone.on = row != kCtcssOffRow;
    tone.ctcssIndex = static_cast<uint16_t>(row == kCtcssOffRow ? 0 : row);
}

void SetDtcs(ToneWord& tone, int code, bool inverted)
{
    tone.on = true;
    tone.dtcs = true;
    tone.inverted = inverted;
    // Only the low 9 bits of the code are kept. Example: 0x2A5 is stored as 0x0A5.
    tone.dtcsCode = static_cast<uint16_t>(code & 0x1FF);
    tone.ctcssIndex = 0;
}

// Typed tone text; false when it names no tone.
bool AcceptTypedTone(ConvEnv& env, ToneWord& tone, std::string_view typed)
{
    const std::string text = TrimmedCopy(typed);
    // DTCS text is tried first. On model type 3 the code must also be in the item list; otherwise
    // the text falls through to the CTCSS items.
    if (const auto dtcs = ReadDtcs(text)) {
        if (env.modelType != 3 || DtcsRow(env, dtcs->code)) {
            SetDtcs(tone, dtcs->code, dtcs->inverted);
            return true;
        }
    }
    // The trimmed text is matched against the CTCSS items by prefix; no match rejects the input.
    const auto row = FindItemByPrefix(SplitItems(EntryLines(env, "GI_AppItem_Ctcss")), text);
    if (!row) {
        return false;
    }
    SetCtcss(tone, *row);
    return true;
}

// A choice from one of the tone lists; -1 when the choice is not one of them.
int ChooseTone(ConvEnv& env, cmcCellCapsule& c, ToneWord& tone)
{
    // Returns 1 when the tone changed, 0 when a further step is pending or the row was unusable,
    // and -1 when no tone list was involved.
    if (const cmcCellObj* row = ChosenIn(c, Flex0)) {
        SetCtcss(tone, row->index);
        return 1;
    }
    if (ChosenIn(c, FlexDtcs) != nullptr) {
        if (env.modelType == 3) {
            // Model type 3 continues with the code list, preselected at the current code's row or
            // at row 0.
            env.windows.OpenList(c, "GI_Sheet_Sel_Mch_Dtcs", Flex1, DtcsRow(env, tone.dtcsCode).value_or(0));
            c.resultCode = cmcCellCapsule::kDropDownOpened;
        } else {
            // Other models edit the code as text, starting from the current code or 0, and the
            // answer callback is called at once.
            StartEditing(c, FormatDtcs(tone.dtcs ? tone.dtcsCode : 0, tone.dtcs && tone.inverted));
            if (c.answer != nullptr) {
                c.answer(c.answerContext, c, 0);
            }
        }
        return 0;
    }
    if (const cmcCellObj* row = ChosenIn(c, Flex1)) {
        const auto items = SplitItems(EntryLines(env, "GI_AppItem_Dtcs"));
        if (row->index < 0 || static_cast<size_t>(row->index) >= items.size()) {
            return 0;
        }
        const auto code = ReadDtcs(items[static_cast<size_t>(row->index)]);
        if (!code) {
            return 0;
        }
        // The code is stored first, keeping the inversion only if the tone already was DTCS; then
        // the inversion list opens at the current choice.
        SetDtcs(tone, code->code, tone.dtcs && tone.inverted);
        env.windows.OpenList(c, "GI_Sheet_Sel_Mch_DtcsInv", Flex2, tone.inverted ? 1 : 0);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
        return 1;
    }
    if (const cmcCellObj* row = ChosenIn(c, Flex2)) {
        tone.inverted = (row->index & 1) != 0;
        return 1;
    }
    return -1;
}

}  // namespace

int FreqConv(ConvEnv& /*env*/, cmcCellCapsule& c, datCh& ch, bool transmitCell)
{
    int result = 0;
    if (IsTyped(c)) {
        result = AcceptFrequency(ch, c.input, transmitCell) ? 1 : 0;
    } else if (FrequencyKey(c, ch, transmitCell, Key(c))) {
        return 0;
    }
    RenderFrequency(c, ch, transmitCell);
    return result;
}

int Freq446Conv(ConvEnv& env, cmcCellCapsule& c, datCh& ch, bool transmitCell)
{
    const int key = Key(c);
    int result = 0;
    if (IsTyped(c)) {
        result = AcceptFrequency(ch, c.input, transmitCell) ? 1 : 0;
    } else if (const cmcCellObj* row = ChosenIn(c, Flex0)) {
        if (AcceptFrequency(ch, env.lists.Text(kFixedFreqList, Flex0, row->index), transmitCell)) {
            ch.freeFreq = false;
            result = 1;
        }
    } else if (ChosenIn(c, FlexAdjCh) != nullptr) {
        ch.freeFreq = true;
        StartEditing(c, FrequencyCellText(ch, transmitCell));
        return 1;
    } else if (key == kEnter || key == kBlank || key == kBackspace || IsDigit(key)) {
        env.windows.OpenList(c, kFixedFreqList, Flex0, FixedChannelRow(env, FrequencyCellText(ch, transmitCell)));
        c.resultCode = cmcCellCapsule::kDropDownOpened;
        return 0;
    } else if (FrequencyKey(c, ch, transmitCell, key)) {
        return 0;
    }
    RenderFrequency(c, ch, transmitCell);
    return result;
}

int ToneConv(ConvEnv& env, cmcCellCapsule& c, datCh& ch, bool transmitCell)
{
    ToneWord& tone = transmitCell ? ch.txTone : ch.rxTone;
    const bool readOnly = transmitCell && env.modelType == 3;
    // Compared before any change, so a receive edit carries over to transmit only if the two tones
    // were equal.
    const bool followed = ch.rxTone == ch.txTone;
    const int key = Key(c);
    int result = 0;
    if (readOnly) {
        // Model type 3 derives its transmit tone; the cell only shows it.
    } else if (IsTyped(c)) {
        result = AcceptTypedTone(env, tone, c.input) ? 1 : 0;
    } else if (IsChoice(c)) {
        result = std::max(ChooseTone(env, c, tone), 0);
    } else if ((key == kBlank || key == kBackspace) && tone.on && tone.dtcs) {
        tone.inverted = !tone.inverted;
        result = 1;
    } else if (key == kEnter || key == kBlank || key == kBackspace) {
        env.windows.OpenList(c, CtcssList(env.modelType), Flex0, tone.on ? tone.ctcssIndex : kCtcssOffRow);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    } else if (IsPrintableKey(key)) {
        StartEditingWithKey(c, key);
    }
    if (result != 0 && !transmitCell && followed) {
        ch.txTone = ch.rxTone;
    }
    if (!Editing(c)) {
        // "<-" appears only for an enabled transmit tone equal to receive; two tones that are both
        // off each show the off text.
        const bool same = transmitCell && ch.txTone.on && ch.txTone == ch.rxTone;
        c.output = same ? "<-" : ToneText(env, tone);
    }
    return result;
}

int ScanChannelRefConv(ConvEnv& env, cmcCellCapsule& c, datCh& list, ScanRef which)
{
    // The three references share one converter; which picks the mode field, the channel field and
    // the mode list.
    uint8_t& mode = which == ScanRef::Priority1 ? list.prio1Mode
                    : which == ScanRef::Priority2 ? list.prio2Mode
                                                  : list.txMode;
    uint8_t& channel = which == ScanRef::Priority1 ? list.prio1Ch
                       : which == ScanRef::Priority2 ? list.prio2Ch
                                                     : list.txCh;
    const std::string_view modeList = which == ScanRef::Priority1 ? "GI_Sheet_Sel_ScanPrio1CH"
                                      : which == ScanRef::Priority2 ? "GI_Sheet_Sel_ScanPrio2CH"
                                                                    : "GI_Sheet_Sel_ScanTXCH";
    static constexpr std::string_view kBankList = "GI_Sheet_Sel_ScanZoneSel";
    const cmcEeprom* image = env.image;
    int result = 0;
    if (const cmcCellObj* row = ChosenIn(c, Flex0)) {
        mode = static_cast<uint8_t>(row->index & 0x0F);
        if (which == ScanRef::Priority2) {
            // For priority 2, bit 0x10 of scanMode records whether a non-zero mode was chosen.
            list.scanMode = static_cast<uint8_t>(row->index != 0 ? (list.scanMode | 0x10) : (list.scanMode & ~0x10));
        }
        // Mode 5 continues with the bank list, preselected at the bank of the current channel.
        if (row->index == 5) {
            env.windows.OpenList(c, kBankList, FlexZoneSel, image != nullptr ? BankOfChannel(*image, channel) : 0);
            c.resultCode = cmcCellCapsule::kDropDownOpened;
        }
        result = 1;
    } else if (const cmcCellObj* bank = ChosenIn(c, FlexZoneSel)) {
        env.scanBank = bank->index;
        // A bank with channels opens its channel list; an empty bank reopens the bank list so
        // another bank can be picked.
        if (image != nullptr && BankSize(*image, bank->index) > 0) {
            env.windows.OpenChannelList(c, "GI_Sheet_Sel_ScanCHSel", FlexCHSel, bank->index, 0);
        } else {
            env.windows.OpenList(c, kBankList, FlexZoneSel, bank->index);
        }
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    } else if (const cmcCellObj* row = ChosenIn(c, FlexCHSel)) {
        if (image != nullptr) {
            // The row is an offset into the bank picked in the previous step, which is kept in
            // env.scanBank between the two steps.
            channel = static_cast<uint8_t>(BankFirstChannel(*image, env.scanBank) + row->index);
            result = 1;
        }
    } else {
        int m = mode;
        result = ListConv(env, c, m, modeList, Flex0);
        mode = static_cast<uint8_t>(m & 0x0F);
    }
    if (!Editing(c)) {
        if (mode == 5 && image != nullptr) {
            const int b = BankForChannelCount(*image, channel + 1);
            // Example: if BankForChannelCount gives 1 for channel 9 and that bank starts at
            // channel 8, the cell shows "2-2" followed by the GI_AddCH text.
            c.output = std::to_string(b + 1) + "-" + std::to_string(channel - BankFirstChannel(*image, b) + 1) +
                       env.texts.GetLine("GI_AddCH", 0);
        } else {
            c.output = env.lists.Text(modeList, Flex0, mode);
        }
    }
    return result;
}

int CurrentChannelKind(const ConvEnv& env)
{
    // Model types 1 to 3 give kinds 2 to 4; model type 0 and any other value give 1.
    return env.modelType >= 1 && env.modelType <= 3 ? env.modelType + 1 : 1;
}

int CountActualChannels(const cmcEeprom& image)
{
    return CountUsedChannels(image, 0, kChannelCount - 1);
}

int CountUsedChannelsOfFour(const cmcEeprom& image, int g)
{
    // Group g covers channels 4g to 4g+3, so g = 2 counts channels 8 to 11; a g outside 0 to 7
    // gives -1.
    return g >= 0 && g <= 7 ? CountUsedChannels(image, 4 * g, 4 * g + 3) : -1;
}

int CountUsedChannels(const cmcEeprom& image, int first, int last)
{
    // An empty or out-of-range span gives -1, which is kept apart from a count of 0.
    if (first < 0 || last >= kChannelCount || last < first) {
        return -1;
    }
    int n = 0;
    for (int ch = first; ch <= last; ++ch) {
        n += ChannelInUse(image, ch) ? 1 : 0;
    }
    return n;
}
