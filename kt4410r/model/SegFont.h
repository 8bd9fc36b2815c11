#pragma once
#include <cstdint>
#include <span>

// The radio display's character patterns: 16-bit segment masks in the bit
// order of the glyph geometry (Segchar); bit 14 is the decimal point.
//
// Codes 32-127 come from the built-in font, codes 0-15 draw nothing (like a
// blank), codes 16-31 are the user-defined characters: big-endian words of
// userTable, character c at bytes 2(c - 16) and 2(c - 16) + 1. Bit 7 of a code
// adds the decimal point to the pattern of the code without it.
namespace SegFont {

constexpr int kDecimalPoint = 0x4000;
constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 96;
constexpr int kFirstUserCode = 16;
constexpr int kUserCharCount = 16;

// The built-in pattern of code 32 + i.
int BuiltIn(int i);
// The pattern drawn for code; a user character outside the table draws nothing.
int PatternOf(uint8_t code, std::span<const uint8_t> userTable);

}  // namespace SegFont
