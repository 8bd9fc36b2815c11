/*
 * Converts segment-display bytes to and from the editable text form, and into plain text for
 * display. SegTextToEdit writes "%%", "%XY" escapes and a trailing "." for a lit point.
 * SegTextFromEdit reads these back: PercentCode decodes one escape, and a "." sets bit 7 on the
 * byte before it. SegBytesToText, MaskUnprintable and BlankUnprintable only produce text for
 * display.
 */
#include "model/SegText.h"

#include "core/StringHelpers.h"

#include <cstdio>

namespace {

bool IsPrintableByte(int c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The code of "%XY" at text[i], or -1 when it is not a usable code.
int PercentCode(std::string_view text, size_t i)
{
    // Both hex digits must exist. For "%4" at the end this gives -1, and the caller then keeps the
    // '%' as an ordinary character.
    if (i + 2 >= text.size()) {
        return -1;
    }
    const int hi = HexDigitValue(text[i + 1]);
    const int lo = HexDigitValue(text[i + 2]);
    if (hi < 0 || lo < 0) {
        return -1;
    }
    const int code = hi * 16 + lo;
    // "%41" gives 0x41, but "%05" gives -1 because codes 0-15 have no display form.
    return IsSpecialSegCode(code) || IsPrintableByte(code) ? code : -1;
}

}  // namespace

bool IsSegTextChar(int code)
{
    return IsPrintableByte(code) || (code >= 127 && code <= 255);
}

bool IsUserCharCode(int code)
{
    return code >= 16 && code <= 31;
}

bool IsSpecialSegCode(int code)
{
    return (code >= 127 && code <= 255) || IsUserCharCode(code);
}

std::string SegTextToEdit(std::span<const uint8_t> bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < kSegTextMax; ++i) {
        const int b = bytes[i];
        const int low = b & 0x7F;
        if (b == '%') {
            out += "%%";
        } else if (IsPrintableByte(b)) {
            out += static_cast<char>(b);
        } else if ((b & 0x80) != 0 && (IsPrintableByte(low) || low == 0)) {
            // A character with its decimal point lit.
            if (low == '%') {
                out += "%%";
            } else {
                out += low == 0 ? ' ' : static_cast<char>(low);
            }
            out += '.';
        } else if (IsSpecialSegCode(b)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            // Bytes 0-15 end the text, so anything after them is dropped.
            break;
        }
    }
    return out;
}

std::string SegTextFromEdit(std::string_view text)
{
    std::string out;
    // The limit counts produced bytes; a "." that only sets bit 7 on the previous byte adds none.
    for (size_t i = 0; i < text.size() && out.size() < kSegTextMax; ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (c == '%') {
            // An unusable escape falls through, and the '%' is kept as an ordinary character at
            // the last step.
            const int code = PercentCode(text, i);
            if (code >= 0) {
                out += static_cast<char>(code);
                i += 2;
                continue;
            }
        }
        if (c == '.') {
            // The point belongs to the character before it unless that one
            // already has its point lit (or there is none).
            if (!out.empty() && (static_cast<uint8_t>(out.back()) & 0x80) == 0) {
                out.back() = static_cast<char>(static_cast<uint8_t>(out.back()) | 0x80);
            } else {
                // "A.." gives 0xC1 and then 0xA0; a "." at the very start gives 0xA0.
                out += static_cast<char>(kSegLitPointOnBlank);
            }
            continue;
        }
        // The cast keeps bytes 0x80-0xFF as display codes, while control characters become blanks.
        out += IsSegTextChar(static_cast<uint8_t>(c)) ? c : ' ';
    }
    return out;
}

std::string SegBytesToText(std::span<const uint8_t> bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int b = bytes[i];
        // Bytes without bit 7 are copied as they are, control bytes included.
        if ((b & 0x80) == 0) {
            out += static_cast<char>(b);
            continue;
        }
        const int low = b & 0x7F;
        // {'A', 0xA0} gives "A ." and {0xA0} alone gives ".".
        if (low == 0 || low == ' ') {
            out += i == 0 ? "." : " .";
        } else {
            out += static_cast<char>(low);
            out += '.';
        }
    }
    return out;
}

std::string MaskUnprintable(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (!IsPrintableByte(static_cast<uint8_t>(c))) {
            c = '*';
        }
    }
    return out;
}

std::string BlankUnprintable(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (!IsPrintableByte(static_cast<uint8_t>(c))) {
            c = ' ';
        }
    }
    return out;
}

bool IsAllSpaces(std::string_view text, size_t n)
{
    // n = 0 gives true, and an n past the end gives false.
    if (n > text.size()) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != ' ') {
            return false;
        }
    }
    return true;
}
