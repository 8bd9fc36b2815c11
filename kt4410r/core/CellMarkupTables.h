#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The names the cell mark-up knows for colours, character sets, font styles
// and pitches. Names compare exactly (case-sensitive).

struct cmcNamedValue {
    const char* name;
    uint32_t value;
};

// Colours are the class library's values: plain RGB stored low byte red, or
// 0x80000000 + n for system colour n.
constexpr uint32_t clWindow = 0x80000005;
constexpr uint32_t clWindowText = 0x80000008;

std::span<const cmcNamedValue> ColourNames();
std::span<const cmcNamedValue> CharsetNames();
std::span<const cmcNamedValue> FontStyleNames();
std::span<const cmcNamedValue> PitchNames();

std::optional<uint32_t> ColourByName(std::string_view name);
std::optional<uint32_t> CharsetByName(std::string_view name);
std::optional<uint32_t> FontStyleByName(std::string_view name);
std::optional<uint32_t> PitchByName(std::string_view name);
