#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt4411r {

using Bytes = std::vector<uint8_t>;

// The program's name as every box and the title show it.
inline constexpr const char* kAppTitle = "QS-L7410 ADJ Rev.1.0";

// Error box with the program's title; "\n" in the text becomes a line break.
void ShowError(const std::string& text);
std::string ExpandNewLines(const std::string& text);

Bytes TextToBytes(const std::string& text);
std::string BytesToText(const Bytes& bytes);
// The bytes read as one hexadecimal number, wrapped to 16 bits; reading stops
// at the first character that is not a hexadecimal digit; empty gives 0.
int16_t AsciiHexToInt(const Bytes& bytes);
// Pairs of hexadecimal digits to bytes, blanks between pairs skipped.
Bytes HexTextToBytes(const std::string& text);
std::string BytesToHexText(const Bytes& bytes);
// 0x1A gives "3141": the two hex digits of the value, each as its ASCII code in hex.
std::string ByteToAsciiHex(int value);
std::string ByteToHex2(int value);

int HexDigitValue(int c);  // -1 when c is not a hexadecimal digit
bool IsHexText(const std::string& text);
bool IsDecimalText(const std::string& text);

// Numeric formatting with the patterns the displays use: '#' and '0' digit
// places, one '.', '%' (value times 100), anything else literal. Rounds half
// away from zero.
std::string FormatNumber(double value, const std::string& pattern);
// The last n characters of text (all of it when shorter).
std::string Right(const std::string& text, size_t n);

}  // namespace kt4411r
