/*
 * Holds the name-to-value tables that layout markup uses for colours, character sets, font styles
 * and pitches. The lists are exposed as spans, and each lookup returns nullopt for an unknown
 * name. Charsets, styles and pitches are searched linearly, while colours go through a hash that
 * is built on first use.
 */
#include "core/CellMarkupTables.h"

#include "core/cmcFont.h"
#include "core/cmcHashTable.h"

namespace {

// "clHightlightText" is spelled so in every layout that names it.
constexpr cmcNamedValue kColours[] = {
    {"clAqua", 0xFFFF00},
    {"clBlack", 0x000000},
    {"clBlue", 0xFF0000},
    {"clDkGray", 0x808080},
    {"clFuchsia", 0xFF00FF},
    {"clGray", 0x808080},
    {"clGreen", 0x008000},
    {"clLime", 0x00FF00},
    {"clLtGray", 0xC0C0C0},
    {"clMaroon", 0x000080},
    {"clNavy", 0x800000},
    {"clOlive", 0x008080},
    {"clPurple", 0x800080},
    {"clRed", 0x0000FF},
    {"clSilver", 0xC0C0C0},
    {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF},
    {"clYellow", 0x00FFFF},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHightlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
};

constexpr cmcNamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},          {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},       {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},       {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},     {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

constexpr cmcNamedValue kStyles[] = {
    {"fsBold", cmcFont::fsBold},
    {"fsItalic", cmcFont::fsItalic},
    {"fsUnderline", cmcFont::fsUnderline},
    {"fsStrikeOut", cmcFont::fsStrikeOut},
};

constexpr cmcNamedValue kPitches[] = {
    {"fpDefault", cmcFont::fpDefault},
    {"fpFixed", cmcFont::fpFixed},
    {"fpVariable", cmcFont::fpVariable},
};

// Names match exactly, case included, and the first match in table order wins.
std::optional<uint32_t> Linear(std::span<const cmcNamedValue> table, std::string_view name)
{
    for (const auto& e : table) {
        if (name == e.name) {
            return e.value;
        }
    }
    return std::nullopt;
}

// Colours are looked up often while sheets are built: one hash, filled on first use.
const cmcHash& ColourHash()
{
    // The function-local static is built once, on the first call, and C++ guards that start-up
    // against concurrent callers. It puts 38 names into 101 buckets.
    static const cmcHash hash = [] {
        cmcHash h(101);
        for (const auto& e : kColours) {
            // The top-bit entries do not fit in an int; casting back to uint32_t in ColourByName
            // gives the same bits again.
            h.Add(e.name, static_cast<int>(e.value));
        }
        return h;
    }();
    return hash;
}

}  // namespace

std::span<const cmcNamedValue> ColourNames()
{
    // Each span points at a static array, so it stays valid for the whole program.
    return kColours;
}

std::span<const cmcNamedValue> CharsetNames()
{
    return kCharsets;
}

std::span<const cmcNamedValue> FontStyleNames()
{
    return kStyles;
}

std::span<const cmcNamedValue> PitchNames()
{
    return kPitches;
}

std::optional<uint32_t> ColourByName(std::string_view name)
{
    const auto* e = ColourHash().Find(name);
    if (e == nullptr) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(e->value);
}

std::optional<uint32_t> CharsetByName(std::string_view name)
{
    return Linear(kCharsets, name);
}

std::optional<uint32_t> FontStyleByName(std::string_view name)
{
    return Linear(kStyles, name);
}

std::optional<uint32_t> PitchByName(std::string_view name)
{
    return Linear(kPitches, name);
}
