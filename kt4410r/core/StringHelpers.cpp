/*
 * Text, number and window-placement helpers. They split text into separator-delimited parts, trim
 * blanks and tabs, read hexadecimal digit pairs into a cmcBuff, read a leading decimal integer,
 * pack digits two to a byte, measure multi-line text and keep a window rectangle inside the
 * desktop work area. NthToken and NthTokenAny share one scan in NthPart. CentreOver places the
 * window first and then leaves the clamping to KeepOnWorkArea.
 */
#include "core/StringHelpers.h"

#include "core/cmcBuff.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSeparatorIn(char c, std::string_view separators)
{
    // A byte of a multi-byte character never separates.
    return static_cast<unsigned char>(c) < 0x80 && separators.find(c) != std::string_view::npos;
}

// The scan runs one position past the end, so the end of the text closes the last part as a
// separator would. Adjacent separators give empty parts; they are not skipped. Example: "a,,b"
// with ',' gives "a" for 0, "" for 1, "b" for 2 and nothing for 3.
std::optional<std::string> NthPart(std::string_view text, std::string_view separators, int n)
{
    if (n < 0) {
        return std::nullopt;
    }
    int part = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparatorIn(text[i], separators)) {
            if (part == n) {
                return std::string(text.substr(start, i - start));
            }
            ++part;
            start = i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> NthToken(std::string_view text, char separator, int n)
{
    // The single separator is wrapped in a one-byte view, so both entry points share NthPart.
    return NthPart(text, std::string_view(&separator, 1), n);
}

std::optional<std::string> NthTokenAny(std::string_view text, std::string_view separators, int n)
{
    return NthPart(text, separators, n);
}

// The result is a view into text, so it is valid only while text is.
std::string_view SkipBlanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

std::string& TrimBlanks(std::string& text)
{
    // The end is found first, so the start scan stops at it; an all-blank text becomes empty.
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    size_t start = 0;
    while (start < end && IsBlank(text[start])) {
        ++start;
    }
    text = text.substr(start, end - start);
    return text;
}

std::string& RemoveBlanks(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsBlank(c)) {
            out += c;
        }
    }
    text = std::move(out);
    return text;
}

std::string CopyBytes(const uint8_t* bytes, int n)
{
    // A null pointer or a count of zero or less gives an empty string instead of reading anything.
    if (bytes == nullptr || n <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

void HexToBuff(cmcBuff& out, std::string_view text)
{
    // out is cleared first, so it holds only this text's bytes. high holds a pending high nibble,
    // or -1 when there is none. Example: "1 F-a" reads 1 and F as 0x1F, then the lone a gives
    // 0xA0.
    out.SetLength(0);
    int high = -1;
    for (char c : text) {
        const int v = HexDigitValue(c);
        if (v < 0) {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            out.AddByte(static_cast<uint8_t>((high << 4) | v));
            high = -1;
        }
    }
    if (high >= 0) {
        out.AddByte(static_cast<uint8_t>(high << 4));
    }
}

int LeadingInteger(std::string_view text, bool* overflow)
{
    constexpr long long kLargest = 0x7FFFFFFF;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool past = false;
    // Digits keep being read after the value pins at kLargest, so the whole digit run is consumed
    // and overflow stays set. Example: "  -42x" gives -42, and "99999999999" gives 2147483647 with
    // overflow true.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLargest) {
            value = kLargest;
            past = true;
        }
    }
    if (overflow) {
        *overflow = past;
    }
    return static_cast<int>(negative ? -value : value);
}


bool IsPrintable(int c)
{
    // Printable ASCII only: space (0x20) through tilde (0x7E). Control characters, DEL and bytes
    // above 0x7F are excluded.
    return c >= 0x20 && c <= 0x7E;
}

int GetNibble(const uint8_t* bytes, int i)
{
    // There is no bounds check, so bytes must hold at least i / 2 + 1 bytes. Example: for byte
    // 0xA5, i = 0 gives 0xA and i = 1 gives 0x5.
    const uint8_t b = bytes[i / 2];
    return (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

int SetNibble(uint8_t* bytes, int i, int v)
{
    uint8_t& b = bytes[i / 2];
    // Only the low four bits of v are stored, and the other nibble of the byte is kept; i is
    // returned unchanged. Example: byte 0x30, i = 1, v = 0x1C stores 0x3C.
    const auto nibble = static_cast<uint8_t>(v & 0x0F);
    b = (i % 2 == 0) ? static_cast<uint8_t>((b & 0x0F) | (nibble << 4)) : static_cast<uint8_t>((b & 0xF0) | nibble);
    return i;
}

platform::Size TextExtent(const platform::TextMeasurer& measurer, std::string_view text)
{
    platform::Size total;
    size_t start = 0;
    while (true) {
        // Each line between '\n' characters is measured on its own. A trailing newline adds an
        // empty last line, and empty text is still measured as one line.
        const size_t lf = text.find('\n', start);
        const auto line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        const platform::Size s = measurer.MeasureLine(std::string(line));
        total.width = std::max(total.width, s.width);
        total.height += s.height;
        if (lf == std::string_view::npos) {
            return total;
        }
        start = lf + 1;
    }
}

void CentreOver(platform::Rect& window, const platform::Rect& other, const platform::Desktop& desktop)
{
    // Half the size difference, with integer division. A window larger than other starts before
    // other's left or top edge. Example: other left 100, width 400 and window width 200 give left
    // 200.
    window.left = other.left + (other.width - window.width) / 2;
    window.top = other.top + (other.height - window.height) / 2;
    KeepOnWorkArea(window, desktop);
}

void KeepOnWorkArea(platform::Rect& window, const platform::Desktop& desktop)
{
    const platform::Rect area = desktop.WorkArea();
    // Right and bottom are clamped before left and top, so a window larger than the work area ends
    // up aligned with the area's left and top edges.
    if (window.Right() > area.Right()) {
        window.left = area.Right() - window.width;
    }
    if (window.left < area.left) {
        window.left = area.left;
    }
    if (window.Bottom() > area.Bottom()) {
        window.top = area.Bottom() - window.height;
    }
    if (window.top < area.top) {
        window.top = area.top;
    }
}
