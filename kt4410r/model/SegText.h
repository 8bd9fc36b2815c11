#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Segment-display texts: bytes the radio shows on its segment display.
// Printable characters 0x20-0x7E; user-defined characters 16-31; further
// display codes 127-255. Bit 7 on a printable character lights the decimal
// point after it; 0xA0 is a lit decimal point on a blank.
//
// In the editable form a special code is "%" and two upper-case hex digits, a
// "%" is "%%" and a lit decimal point is a "." after its character.

constexpr uint8_t kSegLitPointOnBlank = 0xA0;
constexpr size_t kSegTextMax = 255;

bool IsSegTextChar(int code);    // printable 0x20-0x7E or 127-255
bool IsUserCharCode(int code);   // 16-31
bool IsSpecialSegCode(int code); // 127-255 or 16-31

// The editable form of at most 255 bytes; ends at the first byte that has no
// editable form (0-15).
std::string SegTextToEdit(std::span<const uint8_t> bytes);
// The bytes of an editable text (at most 255 of them).
std::string SegTextFromEdit(std::string_view text);

// Segment bytes as plain text: a lit decimal point follows its character
// (" ." for a blank or zero character, "." alone at the start).
std::string SegBytesToText(std::span<const uint8_t> bytes);
// Every byte outside 0x20-0x7E becomes '*' / a blank.
std::string MaskUnprintable(std::string_view text);
std::string BlankUnprintable(std::string_view text);
bool IsAllSpaces(std::string_view text, size_t n);
