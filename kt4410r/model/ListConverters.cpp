/*
 * Turns drop-down choices, list keys and typed text into list-row indices, attribute bits or bit
 * sets, and writes the text to show into the capsule's output. Each converter takes the current
 * value by reference and changes it only on a real choice or step. It returns 1 when it did and 0
 * otherwise, so callers store the value only on a nonzero result. ListConv is the shared path:
 * ListTextConv, ListOrNumberConv and BitFlagConv either call it or hand it the keys they do not
 * handle. Typed text is matched through MatchTyped, by caption prefix and/or nearest number, and
 * the output is rewritten only while the cell is not being edited.
 */
#include "model/ListConverters.h"

#include "core/cmcEvMan.h"
#include "core/cmcFCache.h"
#include "model/CellId.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/ConvWindows.h"
#include "model/NumberText.h"

#include <algorithm>

#include <charconv>
#include <cstdlib>

using namespace ConvKeys;

namespace {

// True when the text begins with "of" in any letter case, so typing "Off" or "OFF" into a number
// list reads as 0.
bool StartsWithOf(std::string_view text)
{
    return text.size() >= 2 && (text[0] == 'o' || text[0] == 'O') && (text[1] == 'f' || text[1] == 'F');
}

// A whole text read as a decimal number.
std::optional<long long> WholeNumber(std::string_view text)
{
    // Surrounding space is trimmed first. An empty text, trailing non-digits such as "12a", or a
    // number outside long long all give nullopt.
    const std::string t = TrimmedCopy(text);
    long long v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) {
        return std::nullopt;
    }
    return v;
}

// Returns the first item, in list order, whose caption's first typed.size() characters, once
// trimmed, equal the typed text. Example: "Sc" picks "Scan 1" before "Scan 2". An empty typed text
// matches the first item.
std::optional<int> MatchPrefix(const std::vector<LayoutCell>& items, std::string_view typed)
{
    for (const auto& item : items) {
        const std::string head = TrimmedCopy(std::string_view(item.text).substr(0, typed.size()));
        if (head == typed) {
            return item.index;
        }
    }
    return std::nullopt;
}

// Reads each caption as a number scaled by 10^4 and returns the item nearest to the typed number.
// Only a strictly smaller distance replaces the best, so ties keep the earlier item. An empty item
// list gives nullopt.
std::optional<int> MatchNearest(const std::vector<LayoutCell>& items, std::string_view typed)
{
    // Four decimals are plenty for the numbers of these lists.
    const long long wanted = ReadScaled(TrimmedCopy(typed), 4);
    // A negative number typed into a list without one would pick the lowest
    // item (often "Off"), a choice nobody typed.
    long long lowest = 0;
    // lowest stays 0 unless some caption reads as negative, so a list of non-negative numbers
    // hands 0 to MinusSignRefused.
    for (const auto& item : items) {
        lowest = std::min(lowest, ReadScaled(TrimmedCopy(item.text), 4));
    }
    if (MinusSignRefused(typed, lowest)) {
        return std::nullopt;
    }
    std::optional<int> best;
    long long bestDistance = 0;
    for (const auto& item : items) {
        // Example: typed "7" against captions "5" and "10" gives scaled distances 20000 and 30000,
        // so "5" wins.
        const long long distance = std::llabs(ReadScaled(TrimmedCopy(item.text), 4) - wanted);
        if (!best || distance < bestDistance) {
            best = item.index;
            bestDistance = distance;
        }
    }
    return best;
}

// PrefixThenNumber refuses single-character text and falls back to the nearest number only when no
// prefix matches. Number mode reads any "of…" text as "0", so it lands on the item nearest 0. Any
// other text of two or more characters that starts with 'o' is refused rather than read as a
// number.
std::optional<int> MatchTyped(const std::vector<LayoutCell>& items, std::string typed, ListMatch match)
{
    if (match == ListMatch::Prefix) {
        return MatchPrefix(items, typed);
    }
    if (match == ListMatch::PrefixThenNumber) {
        if (typed.size() < 2) {
            return std::nullopt;
        }
        if (auto row = MatchPrefix(items, typed)) {
            return row;
        }
        return MatchNearest(items, typed);
    }
    if (StartsWithOf(typed)) {
        typed = "0";
    } else if (typed.size() >= 2 && (typed[0] == 'o' || typed[0] == 'O')) {
        return std::nullopt;
    }
    return MatchNearest(items, typed);
}

}  // namespace

// Checked in order: a row chosen from this converter's own drop-down wins. Blank and backspace
// load the list and step one row forward or back from value. Enter opens the drop-down and marks
// the result code, leaving value as it is. Returns 1 only for a choice or a step that found a row;
// any other key changes nothing.
int ListConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName, int dropDownCell)
{
    int result = 0;
    const int key = Key(c);
    if (const cmcCellObj* chosen = ChosenIn(c, dropDownCell)) {
        value = chosen->index;
        result = 1;
    } else if (key == kBlank || key == kBackspace) {
        env.lists.List(listName, dropDownCell);
        if (auto next = env.lists.Step(listName, dropDownCell, value, key == kBlank ? 1 : -1)) {
            value = *next;
            result = 1;
        }
    } else if (key == kEnter) {
        env.windows.OpenList(c, listName, dropDownCell, value);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    }
    if (!Editing(c)) {
        c.output = env.lists.Text(listName, dropDownCell, value);
    }
    return result;
}

// Drop-down rows 1 to 5 edit the attribute bits. Row 1 sets 0x01, row 2 sets 0x02, row 3 sets 0x04
// and clears 0x08, row 4 sets 0x08 and clears 0x04, and row 5 toggles 0x10. The two refresh events
// are posted only for those rows and only when an event manager exists. Enter, blank and backspace
// all open the list at row 0.
int AttributeMarksConv(ConvEnv& env, cmcCellCapsule& c, uint8_t& attributes, std::string_view listName)
{
    int result = 0;
    if (const cmcCellObj* chosen = ChosenIn(c, Flex0)) {
        switch (chosen->index) {
        case 1: attributes |= 0x01; break;
        case 2: attributes |= 0x02; break;
        case 3: attributes = static_cast<uint8_t>((attributes | 0x04) & ~0x08); break;
        case 4: attributes = static_cast<uint8_t>((attributes & ~0x04) | 0x08); break;
        case 5: attributes ^= 0x10; break;
        default: break;
        }
        if (chosen->index >= 1 && chosen->index <= 5) {
            result = 1;
            if (env.events != nullptr) {
                env.events->Post(EV_RefreshBankImages, nullptr, 0);
                env.events->Post(EV_RefreshBankHeader, nullptr, 0);
            }
        }
    } else if (Key(c) == kEnter || Key(c) == kBlank || Key(c) == kBackspace) {
        env.windows.OpenList(c, listName, Flex0, 0);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    }
    if (!Editing(c)) {
        std::string marks;
        // Example: attributes 0x07 show "ABE". Attributes 0x0D show only "A", because E needs 0x04
        // set with 0x08 clear.
        marks += (attributes & 0x01) != 0 ? "A" : "";
        marks += (attributes & 0x02) != 0 ? "B" : "";
        marks += (attributes & 0x0C) == 0x04 ? "E" : "";
        c.output = marks;
    }
    return result;
}

int ListTextConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName, int dropDownCell,
                 ListMatch match)
{
    const int key = Key(c);
    // Typed text is matched only against layout cells whose cellId is dropDownCell. With no match,
    // value stays, the output is still rewritten to its caption, and 0 is returned.
    if (IsTyped(c)) {
        std::vector<LayoutCell> items;
        for (auto& cell : ReadLayoutCells(env, listName)) {
            if (cell.cellId == dropDownCell) {
                items.push_back(std::move(cell));
            }
        }
        const auto row = MatchTyped(items, TrimmedCopy(c.input), match);
        if (row) {
            value = *row;
        }
        c.output = env.lists.Text(listName, dropDownCell, value);
        return row ? 1 : 0;
    }
    // In Number mode only number-editor keys and 'o'/'O' (for "Off") start the editor. In the
    // other modes any printable key except blank does, which leaves blank free to step. Every
    // remaining key goes to ListConv.
    const bool edits = match == ListMatch::Number ? (OpensNumberEditor(key) || key == 'o' || key == 'O')
                                                  : (IsPrintableKey(key) && key != kBlank);
    if (edits) {
        StartEditingWithKey(c, key);
        return 0;
    }
    return ListConv(env, c, value, listName, dropDownCell);
}

int ListOrNumberConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view firstList,
                     std::string_view secondList)
{
    // Values from lo to hi are shown as plain numbers; any value outside that range is shown as a
    // caption of the first list.
    const int lo = FirstListIndex(env, firstList, Flex0);
    const int hi = LastListIndex(env, secondList, Flex1);
    const auto shown = [&] {
        return value >= lo && value <= hi ? FormatInt(value) : env.lists.Text(firstList, Flex0, value);
    };
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        std::string typed = TrimmedCopy(c.input);
        if (StartsWithOf(typed)) {
            typed = "0";
        }
        const std::string digits = FilterText(typed, "");
        // A nonzero number is clamped into lo..hi, but 0 is stored as typed, so "Off" survives
        // even when lo is above 0. Example: with lo 5 and hi 40, typing "3" stores 5 and typing
        // "off" stores 0.
        if (!digits.empty() && !MinusSignRefused(typed, lo)) {
            long long n = ReadScaled(digits, 0);
            if (n != 0) {
                ClampValue(static_cast<long long>(lo), static_cast<long long>(hi), n);
            }
            value = static_cast<int>(n);
            result = 1;
        }
    } else if (const cmcCellObj* chosen = ChosenIn(c, Flex0)) {
        // Row lo of the first list stores nothing; it opens the second list, so that a number can
        // be picked from its Flex1 rows.
        if (chosen->index == lo) {
            env.windows.OpenList(c, secondList, Flex1, value);
            c.resultCode = cmcCellCapsule::kDropDownOpened;
        } else {
            value = chosen->index;
            result = 1;
        }
    } else if (const cmcCellObj* row = ChosenIn(c, Flex1)) {
        value = row->index;
        result = 1;
    } else if (OpensNumberEditor(key) || key == '.' || key == 'o' || key == 'O') {
        StartEditingWithKey(c, key);
    } else if (key == kBlank || key == kBackspace) {
        env.lists.List(firstList, Flex0);
        // A value inside the number range steps from row lo. A second step skips over row lo when
        // the first step lands on it, because row lo only opens the second list. value is stored
        // and 1 returned even when Step finds no row.
        int current = value >= lo && value <= hi ? lo : value;
        for (int tries = 0; tries < 2; ++tries) {
            const auto next = env.lists.Step(firstList, Flex0, current, key == kBlank ? 1 : -1);
            if (!next) {
                break;
            }
            current = *next;
            if (current != lo) {
                break;
            }
        }
        value = current;
        result = 1;
    } else if (key != 0) {
        // ListConv writes the output itself, so the return skips shown() below.
        return ListConv(env, c, value, firstList, Flex0);
    }
    if (!Editing(c)) {
        c.output = shown();
    }
    return result;
}

int BitFlagConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t> bytes, int bitNumber)
{
    // Bits count from the top of each byte: bit 0 is mask 0x80 of byte 0, and bit 9 is mask 0x40
    // of byte 1. A bit number outside the array clears the output and returns 0.
    if (bitNumber < 0 || static_cast<size_t>(bitNumber / 8) >= bytes.size()) {
        c.output.clear();
        return 0;
    }
    uint8_t& byte = bytes[static_cast<size_t>(bitNumber / 8)];
    const int mask = 1 << (7 - bitNumber % 8);
    int bit = (byte & mask) != 0 ? 1 : 0;
    const int result = ListConv(env, c, bit, "GI_Sheet_Sel_UserSetEnable", Flex0);
    if (result != 0) {
        // The byte changes only when ListConv reports a choice or step, using row 1 for set and
        // row 0 for clear.
        byte = static_cast<uint8_t>(bit != 0 ? (byte | mask) : (byte & ~mask));
    }
    return result;
}

int BitSetConv(ConvEnv& env, cmcCellCapsule& c, int& value, int lo, int hi, int headingKind,
               std::string_view textTable)
{
    const int n = hi - lo + 1;
    // Sets of 1 to 16 elements are accepted; any other range clears the output and returns 0.
    if (n <= 0 || n > 16) {
        c.output.clear();
        return 0;
    }
    // Up to 8 elements use bits 7 down to 0, the first element on bit 7; 9 to 16 elements put the
    // first on bit n - 1. Example: lo 1 and hi 4 use bits 7, 6, 5 and 4, so all is 0xF0.
    const auto bitOf = [&](int i) { return n > 8 ? n - 1 - i : 7 - i; };
    int all = 0;
    for (int i = 0; i < n; ++i) {
        all |= 1 << bitOf(i);
    }
    int result = 0;
    const int key = Key(c);
    const auto toggle = [&](int i) {
        if (i >= 0 && i < n) {
            value ^= 1 << bitOf(i);
            result = 1;
        }
    };
    if (IsChoice(c)) {
        // The bit-field editor hands its result back as a number.
        if (const auto chosen = WholeNumber(c.input)) {
            value = static_cast<int>(*chosen);
            result = 1;
        }
    } else if (IsDigit(key) && key - '0' >= lo && key - '0' <= hi) {
        toggle(key - '0' - lo);
    } else if (key == '0') {
        toggle(10 - lo);
    } else if (key == 'z' || key == 'Z') {
        toggle(11 - lo);
    } else if (key == kBlank) {
        // Blank sets every element when none is set and otherwise clears them all; backspace
        // inverts every element.
        value = (value & all) == 0 ? (value | all) : (value & ~all);
        result = 1;
    } else if (key == kBackspace) {
        value ^= all;
        result = 1;
    } else if (key == kEnter) {
        env.windows.OpenBitField(c, value, lo, hi, headingKind, textTable);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    }
    if (!Editing(c)) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const int digit = lo + i;
            // Example: with lo 1, hi 4 and value 0xA0, the output is "1_3_" followed by a newline.
            const char shown = digit == 10 ? '0' : (digit == 11 ? 'Z' : static_cast<char>('0' + digit % 10));
            text += ((value >> bitOf(i)) & 1) != 0 ? shown : '_';
        }
        c.output = text + "\n";
    }
    return result;
}
