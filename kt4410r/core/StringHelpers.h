#pragma once
#include "platform/Desktop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cmcBuff;

// Text helpers. Texts are UTF-8: a byte of a multi-byte character (0x80 and
// above) is never taken as a separator or a blank, so no helper splits a
// character.

// Part n (from 0) of text between separators; nothing when text has fewer
// than n separators.
std::optional<std::string> NthToken(std::string_view text, char separator, int n);
// The same with any character of separators as separator.
std::optional<std::string> NthTokenAny(std::string_view text, std::string_view separators, int n);

// The rest of text from its first character that is neither blank nor tab.
std::string_view SkipBlanks(std::string_view text);
// Removes leading and trailing blanks and tabs in place; returns text.
std::string& TrimBlanks(std::string& text);
// Removes every blank and tab in place; returns text.
std::string& RemoveBlanks(std::string& text);
// A copy of n bytes (an empty text for none).
std::string CopyBytes(const uint8_t* bytes, int n);

// The bytes given by the hexadecimal digits of text, read in pairs high nibble
// first; other characters are skipped; a lone last digit is its byte's high nibble.
void HexToBuff(cmcBuff& out, std::string_view text);

// The decimal integer at the start of text: blanks and tabs, an optional sign,
// digits; 0 without digits. A number past the int range reads as the largest
// int of its sign and sets overflow (when given).
int LeadingInteger(std::string_view text, bool* overflow = nullptr);

// 0-15 for a hexadecimal digit (either case), -1 for any other character.
// Inline: clone files run every character of an image through it.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPrintable(int c);
inline bool InRange(long long v, long long low, long long high)
{
    return low <= v && v <= high;
}

// Nibble i of packed digit data: byte i / 2, high nibble for even i.
int GetNibble(const uint8_t* bytes, int i);
int SetNibble(uint8_t* bytes, int i, int v);

// Size of a multi-line text: widest line, sum of the line heights.
platform::Size TextExtent(const platform::TextMeasurer& measurer, std::string_view text);

// Centres window over other, then keeps it on the desktop's work area.
void CentreOver(platform::Rect& window, const platform::Rect& other, const platform::Desktop& desktop);
void KeepOnWorkArea(platform::Rect& window, const platform::Desktop& desktop);
