/*
 * Shared text and byte helpers for the link code: the error box, conversions between text, bytes
 * and hexadecimal, input checks, and the number formatting the displays use. Each function works
 * only on its arguments and keeps no state.
 */
#include "link/Common.h"

#include "platform/MessageBoxService.h"

#include <cmath>
#include <cstdio>

namespace kt4411r {

void ShowError(const std::string& text)
{
    platform::MessageBoxes().Show(kAppTitle, ExpandNewLines(text), platform::MsgIcon::Error,
                                  platform::MsgButtons::Ok);
}

std::string ExpandNewLines(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the two-character sequence backslash n becomes CR LF; a backslash at the end or
        // before any other character is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Bytes TextToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string BytesToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int16_t AsciiHexToInt(const Bytes& bytes)
{
    uint32_t v = 0;
    for (uint8_t b : bytes) {
        const int d = HexDigitValue(b);
        if (d < 0) break;
        // Each digit shifts the value left by four, and the mask keeps the low 16 bits: "12345"
        // gives 0x2345, and "FFFF" casts to -1.
        v = ((v << 4) | static_cast<uint32_t>(d)) & 0xFFFFu;
    }
    return static_cast<int16_t>(v);
}

Bytes HexTextToBytes(const std::string& text)
{
    Bytes out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) break;  // a lone digit at the end is ignored
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const int d = HexDigitValue(static_cast<unsigned char>(text[k]));
            // A non-hex character ends that pair early, yet the pair still yields a byte and the
            // index moves by two: "1G" gives 0x01.
            if (d < 0) break;
            v = v * 16 + d;
        }
        out.push_back(static_cast<uint8_t>(v));
        i += 2;
    }
    return out;
}

std::string ByteToHex2(int value)
{
    char buf[3];
    // Only the low byte is printed: 256 gives "00" and -1 gives "FF".
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(value) & 0xFFu);
    return buf;
}

std::string BytesToHexText(const Bytes& bytes)
{
    std::string out;
    for (uint8_t b : bytes) out += ByteToHex2(b);
    return out;
}

std::string ByteToAsciiHex(int value)
{
    const std::string digits = ByteToHex2(value);
    // Example: 5 gives "05", whose characters are 0x30 and 0x35, so the result is "3035".
    return ByteToHex2(digits[0]) + ByteToHex2(digits[1]);
}

bool IsHexText(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (HexDigitValue(static_cast<unsigned char>(c)) < 0) return false;
    }
    return true;
}

bool IsDecimalText(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string Right(const std::string& text, size_t n)
{
    return text.size() <= n ? text : text.substr(text.size() - n);
}

std::string FormatNumber(double value, const std::string& pattern)
{
    // Split the pattern into the number part and literal text after it.
    size_t end = 0;
    while (end < pattern.size() && (pattern[end] == '#' || pattern[end] == '0' || pattern[end] == '.')) ++end;
    const std::string number = pattern.substr(0, end);
    std::string suffix = pattern.substr(end);
    const auto percent = suffix.find('%');
    // The '%' is looked for only in the text after the number part, and it stays in the output as
    // a literal.
    if (percent != std::string::npos) value *= 100.0;

    const auto point = number.find('.');
    const std::string intPart = number.substr(0, point);
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    int minInt = 0;
    for (char c : intPart) minInt += c == '0';

    const double scale = std::pow(10.0, decimals);
    // Round on the scaled magnitude, halves away from zero.
    const double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-9);
    // A value that rounds to zero loses its minus sign.
    const bool negative = value < 0 && scaled > 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", scaled);
    std::string all = digits;
    while (static_cast<int>(all.size()) <= decimals) all.insert(all.begin(), '0');
    std::string whole = all.substr(0, all.size() - static_cast<size_t>(decimals));
    const std::string frac = all.substr(all.size() - static_cast<size_t>(decimals));
    while (whole.size() > 1 && whole[0] == '0') whole.erase(whole.begin());
    if (whole == "0" && minInt == 0) whole.clear();
    while (static_cast<int>(whole.size()) < minInt) whole.insert(whole.begin(), '0');

    std::string out = negative ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + frac;
    return out + suffix;
}

}  // namespace kt4411r
