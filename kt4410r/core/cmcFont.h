#pragma once
#include <cstdint>
#include <string>

// A cell's own font, as the mark-up describes it. Heights follow the usual
// screen-font rule: a negative height is the character height in pixels, a
// positive one the cell height; the point size is derived from the height at
// the screen's 96 pixels per inch.
struct cmcFont {
    static constexpr int kPixelsPerInch = 96;

    enum Style : uint8_t {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4,
        fsStrikeOut = 8,
    };
    enum Pitch : int {
        fpDefault = 0,
        fpVariable = 1,
        fpFixed = 2,
    };

    int charset = 1;  // DEFAULT_CHARSET
    std::string face;  // empty: the platform's default face
    uint32_t colour = 0x80000008;  // clWindowText
    int height = -11;  // 8 points
    uint8_t style = 0;
    int pitch = fpDefault;

    int Size() const;
    void SetSize(int points);

    bool operator==(const cmcFont&) const = default;
};

// a * b / c rounded half away from zero; 0 when c is 0.
int cmcMulDiv(int a, int b, int c);
