/*
 * Turns typed text and keys into plain integers, fixed-point numbers, padded decimals, timers,
 * minute:second step counts and tone lengths, and writes the text to show into the capsule's
 * output. Each converter follows one order: typed input is parsed, checked or clamped, and stored.
 * Otherwise a key steps the value, opens the editor, or does nothing. The output is then rewritten
 * unless the cell is being edited. A result of 1 means value was set and the caller should store
 * it.
 */
#include "model/NumberConverters.h"

#include "core/cmcTextSource.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/NumberText.h"

#include <cmath>

using namespace ConvKeys;

namespace {

// Wraps a stepped value around lo..hi.
int Wrap(int v, int lo, int hi)
{
    // Past either end the value jumps to the opposite end rather than wrapping by a modulus.
    // Example: with 1 to 12, 13 becomes 1 and 0 becomes 12.
    if (v < lo) {
        return hi;
    }
    if (v > hi) {
        return lo;
    }
    return v;
}

int FloorToStep(int v, int step)
{
    // Rounds down toward minus infinity, unlike %, which truncates toward zero. Example:
    // FloorToStep(7, 5) is 5 and FloorToStep(-7, 5) is -10.
    const int r = v % step;
    return r < 0 ? v - r - step : v - r;
}

std::string Cut(std::string text, size_t n)
{
    if (text.size() > n) {
        text.resize(n);
    }
    return text;
}

}  // namespace

int IntConv(cmcCellCapsule& c, int& value, const IntConvArgs& a)
{
    // A step of 0 counts as 1. offset is added for display and subtracted from typed text.
    // Example: with offset 1, a stored 0 shows "1", and typing "5" stores 4.
    const int step = a.step == 0 ? 1 : a.step;
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        // The sign check uses the lowest number shown, lo plus offset, not the stored lo.
        if (!MinusSignRefused(c.input, static_cast<long long>(a.lo) + a.offset)) {
            long long n = ParseRounded(c.input) - a.offset;
            if (step != 1) {
                // Rounds to the nearest multiple before clamping. Example: with step 5, 12 becomes
                // 10 (2.4 rounds to 2) and 13 becomes 15.
                n = std::llround(static_cast<double>(n) / step) * step;
            }
            ClampValue(static_cast<long long>(a.lo), static_cast<long long>(a.hi), n);
            value = static_cast<int>(n);
            // value is still set from the parse, but 0 is returned when FilterText leaves nothing
            // of the input, so callers skip the store.
            result = FilterText(c.input, ".").empty() ? 0 : 1;
        }
    } else if (key != 0) {
        // With clampNow the stored value is clamped both before and after the key is handled, and
        // a clamp alone counts as a change.
        if (a.clampNow && ClampValue(a.lo, a.hi, value)) {
            result = 1;
        }
        if (key == kBlank || key == kBackspace) {
            // Stepping past an end stops there when saturate is set and jumps to the other end
            // otherwise, then floors to the step. Example: with step 5, value 7 plus blank gives
            // 12, which becomes 10.
            int v = value + (key == kBlank ? step : -step);
            if (v < a.lo) {
                v = a.saturate ? a.lo : a.hi;
            } else if (v > a.hi) {
                v = a.saturate ? a.hi : a.lo;
            }
            value = FloorToStep(v, step);
            result = 1;
        } else if (OpensNumberEditor(key) || key == '.') {
            StartEditingWithKey(c, key);
        } else if (key == kEnter) {
            StartEditing(c, FormatInt(static_cast<long long>(value) + a.offset));
        }
        if (a.clampNow && ClampValue(a.lo, a.hi, value)) {
            result = 1;
        }
    }
    if (!Editing(c)) {
        // A non-empty fixedText replaces the number in the output whatever the value.
        c.output = a.fixedText.empty() ? FormatInt(static_cast<long long>(value) + a.offset) : std::string(a.fixedText);
    }
    return result;
}

int FixedPointConv(cmcCellCapsule& c, int& value, const FixedPointArgs& a)
{
    const long long min = ScaleLimit(a.min, a.storedDecimals);
    const long long max = ScaleLimit(a.max, a.storedDecimals);
    const int step = a.step <= 0 ? 1 : a.step;
    const auto shown = [&] { return FormatFixedPoint(value, a.storedDecimals, a.shownDecimals); };
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        // At most 9 characters are read. The number is then clamped to about plus or minus 2^30
        // and cut to the step toward zero, before it is clamped to min..max. Example: with 6
        // stored decimals and step 25000, "10.0123" reads as 10012300 and is stored as 10000000.
        const std::string kept = Cut(FilterText(c.input, ".-"), 9);
        if (!kept.empty() && !MinusSignRefused(c.input, min)) {
            long long t = ReadScaled(kept, a.storedDecimals);
            ClampValue(-1073741826LL, 1073741822LL, t);
            t -= t % step;  // toward zero
            ClampValue(min, max, t);
            value = static_cast<int>(t);
            result = 1;
        }
    } else if (key == '.') {
        StartEditingAfterPoint(c, TrimmedCopy(shown()));
    } else if (a.stepKeys && (key == kBlank || key == kBackspace)) {
        long long v = static_cast<long long>(value) + (key == kBlank ? step : -step);
        v = v < min ? max : (v > max ? min : v);
        value = static_cast<int>(v);
        result = 1;
    } else if (key == kEnter || key == kBlank || key == kBackspace) {
        StartEditing(c, a.startEmpty ? std::string() : TrimmedCopy(shown()));
    } else if (OpensNumberEditor(key)) {
        StartEditingWithKey(c, key);
    }
    if (!Editing(c)) {
        c.output = shown();
    }
    return result;
}

// Typed numbers outside lo..hi are refused, not clamped, and the value stays. Keys step by one and
// wrap.
int DecimalConv(cmcCellCapsule& c, int& value, int width, int lo, int hi, bool noPadding)
{
    int result = 0;
    const int key = Key(c);
    const auto shown = [&] { return noPadding ? FormatInt(value) : FormatZeroPadded(value, width); };
    if (IsTyped(c)) {
        // Text without a single digit ("x", "-") is refused: it would read as 0.
        const long long n = ParseRounded(c.input);
        if (!FilterText(c.input, "").empty() && !MinusSignRefused(c.input, lo) && n >= lo && n <= hi) {
            value = static_cast<int>(n);
            result = 1;
        }
    } else if (key == kBlank || key == kBackspace) {
        value = Wrap(value + (key == kBlank ? 1 : -1), lo, hi);
        result = 1;
    } else if (OpensNumberEditor(key) || key == '.') {
        StartEditingWithKey(c, key);
    } else if (key == kEnter) {
        StartEditing(c, shown());
    }
    if (!Editing(c)) {
        c.output = shown();
    }
    return result;
}

int TimerConv(ConvEnv& env, cmcCellCapsule& c, int& value, const TimerArgs& a)
{
    const int units = a.unitsPerSecond <= 0 ? 1 : a.unitsPerSecond;
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        const std::string kept = Cut(FilterText(c.input, "."), 9);
        std::string letters = FilterText(c.input, "ofOF");
        // Checked in order: a refused minus sign leaves the value. Filtered letters beginning with
        // "of" in any case give 0. Any other kept number text is read in units and clamped.
        if (MinusSignRefused(c.input, a.lo)) {
            // refused: the value stays
        } else if (letters.size() >= 2 && (letters[0] == 'o' || letters[0] == 'O') && (letters[1] == 'f' || letters[1] == 'F')) {
            value = 0;
            result = 1;
        } else if (!kept.empty()) {
            long long v = ReadTimer(kept, units);
            ClampValue(static_cast<long long>(a.lo), static_cast<long long>(a.hi), v);
            value = static_cast<int>(v);
            result = 1;
        }
    } else if (key == kBlank || key == kBackspace) {
        value = Wrap(value + (key == kBlank ? 1 : -1), a.lo, a.hi);
        result = 1;
    } else if (key == kEnter) {
        StartEditing(c, TrimmedCopy(FormatTimer(value, units, a.strip)));
    } else if (OpensNumberEditor(key) || key == '.' || key == 'o' || key == 'O') {
        StartEditingWithKey(c, key);
    }
    if (!Editing(c)) {
        // The off text is shown only for a value of 0 when no key is being handled; during a key
        // press the formatted timer is shown instead.
        const bool off = a.off && value == 0 && key == 0;
        c.output = off ? env.texts.GetLine("GI_AppInd_TimerOff", 0) : FormatTimer(value, units, a.strip);
    }
    return result;
}

int MinSecConv(cmcCellCapsule& c, int& value, int lo, int hi, int stepSeconds)
{
    // value counts steps of stepSeconds, while lo and hi are in seconds and divided by the step.
    // Example: lo 30, hi 600 and step 30 allow 1 to 20.
    const int step = stepSeconds <= 0 ? 1 : stepSeconds;
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        const auto steps = ReadMinSec(FilterText(c.input, ":"), step);
        if (steps && !MinusSignRefused(c.input, lo)) {
            int v = *steps;
            ClampValue(lo / step, hi / step, v);
            value = v;
            result = 1;
        }
    } else if (key == kBlank || key == kBackspace) {
        value = Wrap(value + (key == kBlank ? 1 : -1), lo / step, hi / step);
        result = 1;
    } else if (key == kEnter) {
        StartEditing(c, TrimmedCopy(FormatMinSec(value, step)));
    } else if (OpensNumberEditor(key) || key == ':') {
        StartEditingWithKey(c, key);
    }
    if (!Editing(c)) {
        c.output = FormatMinSec(value, step);
    }
    return result;
}

int ToneLengthConv(cmcCellCapsule& c, uint8_t& value)
{
    // Lengths run from 10 to 2789 ms. Typed text is cut to 5 characters, read with 3 decimals,
    // clamped and stored through ToneLengthByte.
    constexpr int kLo = 10;
    constexpr int kHi = 2789;
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        const std::string kept = Cut(FilterText(c.input, ".-"), 5);
        if (!kept.empty() && !MinusSignRefused(c.input, kLo)) {
            long long ms = ReadScaled(kept, 3);
            ClampValue(static_cast<long long>(kLo), static_cast<long long>(kHi), ms);
            value = static_cast<uint8_t>(ToneLengthByte(static_cast<int>(ms)));
            result = 1;
        }
    } else if (key == '.') {
        StartEditingAfterPoint(c, TrimmedCopy(FormatToneLength(ToneLengthMs(value))));
    } else if (key == kBlank || key == kBackspace) {
        // Stepping moves 11 ms and wraps between the ends, and the new length goes back through
        // ToneLengthByte before it is stored.
        int ms = ToneLengthMs(value) + (key == kBlank ? 11 : -11);
        ms = ms < kLo ? kHi : (ms > kHi ? kLo : ms);
        value = static_cast<uint8_t>(ToneLengthByte(ms));
        result = 1;
    } else if (key == kEnter) {
        StartEditing(c, TrimmedCopy(FormatToneLength(ToneLengthMs(value))));
    } else if (OpensNumberEditor(key)) {
        StartEditingWithKey(c, key);
    }
    if (!Editing(c)) {
        c.output = FormatToneLength(ToneLengthMs(value));
    }
    return result;
}
