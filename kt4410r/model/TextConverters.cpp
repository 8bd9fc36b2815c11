/*
 * Converts between fixed-length byte fields of the image and cell text, for plain text,
 * segment-display text and user-character patterns. Each converter reads the capsule in the same
 * order. An accepted edit (typed or chosen) writes the whole field and returns 1. An editing key
 * either starts the inline editor or opens an editor window, sets kDropDownOpened and returns 0.
 * Whenever no editor is open, the output is refreshed from the field, or left empty when the
 * segment text was painted on the canvas instead. Callers store their record only when the result
 * is nonzero.
 */
#include "model/TextConverters.h"

#include "core/cmcEeprom.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/ConvWindows.h"
#include "model/ImageLayout.h"
#include "model/NumberText.h"
#include "model/PaintSegText.h"
#include "model/SegPainter.h"
#include "model/SegText.h"

#include <algorithm>
#include <charconv>

using namespace ConvKeys;

namespace {

// Only trailing blanks are stripped, and zero bytes are kept. For example, "AB  " becomes "AB".
std::string FieldText(std::span<const uint8_t> field)
{
    std::string text(field.begin(), field.end());
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The field's text up to its length or a zero byte.
std::span<const uint8_t> SegBytes(std::span<const uint8_t> field, bool zeroTerminated)
{
    // n stops at the first zero byte or at the end of the field. Only fields that are not
    // zero-terminated also drop trailing blanks: "AB " followed by a zero gives "AB " when
    // zero-terminated and "AB" otherwise.
    size_t n = static_cast<size_t>(std::find(field.begin(), field.end(), uint8_t{0}) - field.begin());
    if (!zeroTerminated) {
        while (n > 0 && field[n - 1] == ' ') {
            --n;
        }
    }
    return field.first(n);
}

// Draws when the request paints and has somewhere to draw.
bool Paint(const ConvEnv& env, const cmcCellCapsule& c, std::span<const uint8_t> text, int columns,
           std::span<const uint8_t> userTable)
{
    // Without a canvas the caller falls back to text output. With a canvas but no cell rectangle
    // or glyphs, this returns true without drawing, so the output is still left empty.
    if (c.canvas == nullptr) {
        return false;
    }
    if (c.cellRect != nullptr && env.glyphs != nullptr) {
        PaintSegText(static_cast<SegPainter*>(c.canvas), *c.cellRect, *env.glyphs, text, columns, 1, userTable);
    }
    return true;
}

}  // namespace

int TextConv(cmcCellCapsule& c, std::span<uint8_t> field)
{
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c) || IsChoice(c)) {
        for (size_t i = 0; i < field.size(); ++i) {
            // The input is padded with blanks or cut to the field size, and bytes outside
            // 0x20-0x7E become blanks. For a 4-byte field, "Hi" is stored as "Hi  ".
            const uint8_t b = i < c.input.size() ? static_cast<uint8_t>(c.input[i]) : ' ';
            field[i] = b >= 0x20 && b <= 0x7E ? b : ' ';
        }
        result = 1;
    } else if (key == kEnter || key == kBlank || key == kBackspace) {
        // The inline editor starts from the current text without its trailing blanks. A printable
        // key instead starts the editor from that key alone.
        StartEditing(c, FieldText(field));
    } else if (IsPrintableKey(key)) {
        StartEditingWithKey(c, key);
    }
    if (!Editing(c)) {
        c.output = FieldText(field);
    }
    return result;
}

int SegTextConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t> field, bool zeroTerminated)
{
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c) || IsChoice(c)) {
        // The editable form is converted back to segment bytes. The rest of the field is padded
        // with zeros or blanks, following zeroTerminated.
        const std::string bytes = SegTextFromEdit(c.input);
        for (size_t i = 0; i < field.size(); ++i) {
            field[i] = i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : (zeroTerminated ? 0 : ' ');
        }
        result = 1;
    } else if (key == kEnter || key == kBackspace) {
        // The editor gets the field's length and only the visible bytes given by SegBytes.
        env.windows.OpenSegTextEditor(c, static_cast<int>(field.size()), env.UserCharacters(),
                                      SegBytes(field, zeroTerminated));
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    } else if (IsPrintableKey(key)) {
        // A typed '.' opens the editor with kSegLitPointOnBlank rather than the '.' byte itself.
        const uint8_t typed[1] = {key == '.' ? kSegLitPointOnBlank : static_cast<uint8_t>(key)};
        env.windows.OpenSegTextEditor(c, static_cast<int>(field.size()), env.UserCharacters(), typed);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    }
    if (!Editing(c)) {
        const auto text = SegBytes(field, zeroTerminated);
        // The text is painted in 16 columns, with the user characters as the table; when painted,
        // the output stays empty.
        c.output = Paint(env, c, text, 16, env.UserCharacters()) ? std::string() : SegTextToEdit(text);
    }
    return result;
}

int SegCharConv(ConvEnv& env, cmcCellCapsule& c, std::array<uint8_t, 2>& pattern)
{
    int result = 0;
    if (IsChoice(c)) {
        // Only text that parses completely as a decimal number sets the pattern. Empty text,
        // trailing characters or overflow give 0 0. For example, "258" gives 0x01 0x02; only the
        // low 16 bits are kept, so 65537 gives 0x00 0x01.
        const std::string text = TrimmedCopy(c.input);
        int number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        const bool whole = ec == std::errc() && end == text.data() + text.size() && !text.empty();
        pattern[0] = whole ? static_cast<uint8_t>((number >> 8) & 0xFF) : 0;
        pattern[1] = whole ? static_cast<uint8_t>(number & 0xFF) : 0;
        result = 1;
    } else if (Key(c) == kEnter || Key(c) == kBlank || Key(c) == kBackspace) {
        // The editor gets the two bytes combined high byte first.
        env.windows.OpenCharEditor(c, (pattern[0] << 8) | pattern[1]);
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    }
    if (!Editing(c)) {
        // One character, code 16, is drawn with the two pattern bytes passed as the user-character
        // table. The output is cleared even when nothing was painted.
        const uint8_t code[1] = {16};
        Paint(env, c, code, 1, pattern);
        c.output.clear();
    }
    return result;
}

std::string BankLabelText(const cmcEeprom& image, int bank)
{
    // The name starts zeroed, so a bank outside the accepted range gets a label built from eight
    // zero bytes. Banks are numbered from one: bank 2 reads "3: " followed by its name.
    uint8_t name[8] = {};
    if (IsBankIndex(bank)) {
        image.ReadBlock(area::kBankNames.At(bank), name, 8);
    }
    return std::to_string(bank + 1) + ": " + MaskUnprintable(SegBytesToText(name));
}
