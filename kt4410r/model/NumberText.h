#pragma once
#include <optional>
#include <string>
#include <string_view>

// Number texts of the cells. Reading and writing never look at the locale:
// the decimal separator is always ".", and decimal fractions are read exactly
// (no binary floating point between the typed digits and the stored units).

// text with every character removed that is neither a digit nor in allowed.
std::string FilterText(std::string_view text, std::string_view allowed);
void KeepDigitsAnd(std::string& text, std::string_view allowed);
std::string TrimmedCopy(std::string_view text);

// The decimal number at the start of text (sign, digits, ".", digits, as far
// as they form a number) times 10^decimals, rounded half away from zero.
// Text that does not start with a number reads as 0. decimals is 0-9.
long long ReadScaled(std::string_view text, int decimals);
// Digits, "." and "-" kept, cut to 9 characters, read and rounded half away
// from zero.
long long ParseRounded(std::string_view text);

// True when typed text carries a minus sign while the field's smallest value
// is not negative. Such text is refused whole: read without its sign it would
// store a value the user never typed.
bool MinusSignRefused(std::string_view typed, long long lowest);

// Limits value to lo..hi; true when it changed.
bool ClampValue(long long lo, long long hi, long long& value);
bool ClampValue(int lo, int hi, int& value);

std::string FormatInt(long long value);
// value right-aligned in width with leading zeros.
std::string FormatZeroPadded(long long value, int width);
// An integer part at least 3 wide, ".", and the fraction with leading zeros.
// value holds stored decimals; shown decimals fewer than stored cut digits off.
std::string FormatFixedPoint(long long value, int storedDecimals, int shownDecimals);
long long PowerOfTen(int n);
// Real number limits to stored units, rounded half away from zero.
long long ScaleLimit(double limit, int decimals);

// Timers in 1/unitsPerSecond seconds: "%3d.%03d", then up to strip trailing
// "0" removed (a removed "." ends the stripping).
std::string FormatTimer(long long value, int unitsPerSecond, int strip);
// (seconds + 0.0005) x unitsPerSecond, truncated; text already filtered.
long long ReadTimer(std::string_view text, int unitsPerSecond);

// "mm:ss" of a count of stepSeconds-second steps.
std::string FormatMinSec(int value, int stepSeconds);
// The step count of typed "m:ss", rounded to the nearer step; nothing when
// the text is longer than "mm:ss".
std::optional<int> ReadMinSec(std::string_view text, int stepSeconds);

// Byte in units of 10.9375 ms to milliseconds (half up) and back.
int ToneLengthMs(int byte);
int ToneLengthByte(int ms);
std::string FormatToneLength(int ms);
