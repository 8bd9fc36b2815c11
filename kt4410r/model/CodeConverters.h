#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class cmcCellCapsule;
struct ConvEnv;

// Converters of codes: hexadecimal digits, key assignments, DTMF and
// five-tone codes.

// The low 4n bits of value as n digits.
int HexDigitsConv(cmcCellCapsule& c, int& value, int n, bool hexAllowed);
// One digit 0-15; F only when allowed.
int HexDigitConv(cmcCellCapsule& c, int& value, bool fAllowed);
// One digit per byte.
int HexNibblesConv(cmcCellCapsule& c, std::span<uint8_t> digits, bool hexAllowed);

// The key code of a programmable key, with its option where it has one:
// scrambler port ("OPTn") and high/low bit (" /H", " /L") in the working image.
// A high/low choice sets 0x20 (redraw everything: other keys share the bit)
// in resultFlags, the request's result flags.
int KeyFunctionConv(ConvEnv& env, cmcCellCapsule& c, uint8_t& keyCode, bool emergencyKey,
                    int* resultFlags = nullptr);
std::string_view KeyListName(int modelType, bool emergencyKey);

// 1-32 as a number, other values from listName.
int AbcCodeConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName);

// Up to 24 digits, one per nibble (high nibble first), and their count.
int DtmfCodeConv(cmcCellCapsule& c, std::span<uint8_t, 12> digits, uint8_t& length);

// Up to 8 digits in 4 bytes ending at a nibble 15; mask bit (7 - i) marks a
// group digit "+". The repeat digit comes from the common code byte.
int FiveToneCodeConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t, 4> code, uint8_t& groupMask,
                     bool transmitCode);
