/*
 * Turns cell texts into integers and integers back into cell texts, with no floating point on the
 * reading side. ReadScaled is the one decimal reader, and ParseRounded, ReadTimer and ReadMinSec
 * all go through it, so its sign handling, its saturation near kMaxMagnitude and its
 * half-away-from-zero rounding carry over to them. The formatters build on PowerOfTen,
 * std::to_string and FormatZeroPadded, and FormatFixedPoint and FormatTimer pad the integer part
 * to three characters. No function keeps state, so calls may come in any order.
 */
#include "model/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The largest magnitude a typed number reads as. Far beyond every limit a
// cell has, and far enough below the range of long long that the callers'
// scaling (timers by their units per second) cannot overflow.
constexpr long long kMaxMagnitude = 900000000000000000LL;  // 9 x 10^17

}  // namespace

// Characters keep their order. With an empty allowed only digits survive, and text with none of
// them gives an empty string.
std::string FilterText(std::string_view text, std::string_view allowed)
{
    std::string out;
    for (char c : text) {
        if (IsDigit(c) || allowed.find(c) != std::string_view::npos) {
            out += c;
        }
    }
    return out;
}

void KeepDigitsAnd(std::string& text, std::string_view allowed)
{
    text = FilterText(text, allowed);
}

// Only space, tab, CR and LF count as blank, so text made only of them comes back empty.
std::string TrimmedCopy(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// An n of 0 or less gives 1.
long long PowerOfTen(int n)
{
    long long p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// The magnitude is read first and the sign is applied last, so rounding goes away from zero on
// both sides. With decimals 2, "12.345" gives whole 12, fraction 34 and round digit 5, so 1200 +
// 34 + 1 = 1235, and "-12.345" gives -1235. Only the first digit past decimals decides the
// rounding, so "0.0049" reads as 0.
long long ReadScaled(std::string_view text, int decimals)
{
    decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative ? 1 : 0;
    // Longer numbers saturate at the limit: they still read as more than any
    // shorter one, so a limit cuts them to the maximum.
    const long long wholeLimit = kMaxMagnitude / PowerOfTen(decimals);
    long long whole = 0;
    int digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        const int d = text[i] - '0';
        // Once whole would pass wholeLimit it is set to wholeLimit, and every later digit keeps it
        // there. So whole x 10^decimals plus the fraction stays near 9 x 10^17 at most.
        whole = whole > (wholeLimit - d) / 10 ? wholeLimit : whole * 10 + d;
    }
    long long fraction = 0;
    int taken = 0;
    int roundDigit = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            if (taken < decimals) {
                fraction = fraction * 10 + (text[i] - '0');
                ++taken;
            } else if (taken == decimals) {
                roundDigit = text[i] - '0';
                ++taken;
            }
        }
    }
    // Fewer fraction digits than decimals: scale the fraction up.
    if (taken < decimals) {
        fraction *= PowerOfTen(decimals - taken);
    }
    // digits counts the digits on both sides of the point, so "-", "." or "-." with no digit at
    // all reads as 0.
    if (digits == 0) {
        return 0;
    }
    long long magnitude = whole * PowerOfTen(decimals) + fraction + (roundDigit >= 5 ? 1 : 0);
    return negative ? -magnitude : magnitude;
}

long long ParseRounded(std::string_view text)
{
    // The filter keeps a "-" anywhere, but ReadScaled honours it only as the first character, so
    // "1-2" reads as 1. The cut to 9 characters comes before reading: "1234567890" reads as
    // 123456789, "2.5" rounds to 3 and "-2.5" to -3.
    std::string kept = FilterText(text, ".-");
    if (kept.size() > 9) {
        kept.resize(9);
    }
    return ReadScaled(kept, 0);
}

bool MinusSignRefused(std::string_view typed, long long lowest)
{
    return lowest >= 0 && typed.find('-') != std::string_view::npos;
}

bool ClampValue(long long lo, long long hi, long long& value)
{
    const long long old = value;
    if (value < lo) {
        value = lo;
    } else if (value > hi) {
        value = hi;
    }
    return value != old;
}

bool ClampValue(int lo, int hi, int& value)
{
    // The result is always lo, hi or the old value, so the cast back to int loses nothing.
    long long v = value;
    const bool changed = ClampValue(static_cast<long long>(lo), static_cast<long long>(hi), v);
    value = static_cast<int>(v);
    return changed;
}

std::string FormatInt(long long value)
{
    return std::to_string(value);
}

// The sign counts toward width: -5 at width 3 gives "-05" and 5 gives "005". Numbers wider than
// width are kept whole.
std::string FormatZeroPadded(long long value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    const int sign = value < 0 ? 1 : 0;
    if (static_cast<int>(digits.size()) + sign < width) {
        digits.insert(0, static_cast<size_t>(width - sign) - digits.size(), '0');
    }
    return (sign != 0 ? "-" : "") + digits;
}

// With 2 stored and 1 shown decimals, 1234 gives whole 12 and fraction 34, cut to 3, so " 12.3".
// The dropped digit is truncated, not rounded. With -50 and 2 stored and 2 shown decimals, the
// result is " -0.50".
std::string FormatFixedPoint(long long value, int storedDecimals, int shownDecimals)
{
    const long long unit = PowerOfTen(storedDecimals);
    const long long whole = value / unit;
    long long fraction = std::llabs(value % unit);
    if (shownDecimals >= storedDecimals) {
        fraction *= PowerOfTen(shownDecimals - storedDecimals);
    } else {
        fraction /= PowerOfTen(storedDecimals - shownDecimals);
    }
    // -0.5 has no negative integer part to carry its sign.
    std::string head = (value < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (head.size() < 3) {
        head.insert(0, 3 - head.size(), ' ');
    }
    if (shownDecimals <= 0) {
        return head;
    }
    return head + "." + FormatZeroPadded(fraction, shownDecimals);
}

long long ScaleLimit(double limit, int decimals)
{
    return std::llround(limit * static_cast<double>(PowerOfTen(decimals)));
}

// Value 150 at 100 units per second gives "  1.500", and strip 2 leaves "  1.5"; any larger strip
// stops at the "5". With strip 4, "  2.000" loses three zeros and the "." and becomes "  2".
std::string FormatTimer(long long value, int unitsPerSecond, int strip)
{
    if (unitsPerSecond <= 0) {
        return {};
    }
    char text[48];
    std::snprintf(text, sizeof text, "%3lld.%03lld", value / unitsPerSecond,
                  (value * 1000 / unitsPerSecond) % 1000);
    std::string out = text;
    for (int n = 0; n < strip && !out.empty(); ++n) {
        const char last = out.back();
        if (last != '0' && last != '.') {
            break;
        }
        out.pop_back();
        if (last == '.') {
            break;
        }
    }
    return out;
}

long long ReadTimer(std::string_view text, int unitsPerSecond)
{
    // Seconds in 1e-7 units, so that the half-millisecond nudge is exact.
    // Whole seconds and the rest are scaled apart, so no product overflows.
    constexpr long long kUnit = 10000000;
    constexpr long long kMaxUnits = 1000000;
    const long long units = unitsPerSecond < 0 ? 0 : std::min<long long>(unitsPerSecond, kMaxUnits);
    // The 5000 added is 0.0005 s in 1e-7 units. Reading "1.5" at 100 units gives x = 15005000: the
    // whole part is 1 x 100 = 100 and the rest is 5005000 x 100 / 10^7 = 50, so 150. Negative
    // units count as 0, and units above 1000000 count as 1000000.
    const long long x = ReadScaled(text, 7) + 5000;
    return (x / kUnit) * units + (x % kUnit) * units / kUnit;
}

std::string FormatMinSec(int value, int stepSeconds)
{
    // perMinute is the number of steps in a minute. With 5-second steps it is 12, so value 30
    // shows as " 2:30". Steps longer than 60 seconds give an empty text.
    const int perMinute = stepSeconds > 0 ? 60 / stepSeconds : 0;
    if (perMinute <= 0) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%02d", value / perMinute, stepSeconds * (value % perMinute));
    return text;
}

std::optional<int> ReadMinSec(std::string_view text, int stepSeconds)
{
    const int perMinute = stepSeconds > 0 ? 60 / stepSeconds : 0;
    if (text.size() > 5 || perMinute <= 0) {
        return std::nullopt;
    }
    const size_t colon = text.find(':');
    const int minutes = static_cast<int>(ReadScaled(text.substr(0, colon), 0));
    const int seconds = colon == std::string_view::npos ? 0 : static_cast<int>(ReadScaled(text.substr(colon + 1), 0));
    // With 5-second steps, "2:33" gives 6 steps from the seconds plus 24 from the minutes. The
    // remaining 3 seconds reach half a step (2) and add one, so the result is 31. Text without a
    // colon reads as whole minutes.
    int value = seconds / stepSeconds + perMinute * minutes;
    // Round to the nearer step; with 1-second steps there is nothing to round.
    const int rest = seconds % stepSeconds;
    if (rest > 0 && rest >= stepSeconds / 2) {
        ++value;
    }
    return value;
}

int ToneLengthMs(int byte)
{
    // This is byte x 10.9375 in integer arithmetic, rounded half up. Byte 255 gives (27890625 +
    // 5000) / 10000 = 2789.
    return (byte * 109375 + 5000) / 10000;
}

int ToneLengthByte(int ms)
{
    // 0.0914285714 is 1/10.9375, so this reverses ToneLengthMs. 2789 ms gives 254.99 plus 0.5,
    // floored to 255, and the mask keeps the low 8 bits.
    return static_cast<int>(std::floor(ms * 0.0914285714 + 0.5)) & 0xFF;
}

std::string FormatToneLength(int ms)
{
    char text[32];
    // For example, 2789 ms shows as "  2.789".
    std::snprintf(text, sizeof text, "%3d.%03d", ms / 1000, ms % 1000);
    return text;
}
