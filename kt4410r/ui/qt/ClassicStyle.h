#pragma once
#include <QColor>
#include <QFont>

#include <cstdint>

struct cmcFont;

// System colours the sheet paints with, beside clWindow and clWindowText.
constexpr uint32_t clHighlight = 0x8000000D;
constexpr uint32_t clHighlightText = 0x8000000E;
constexpr uint32_t clBtnFace = 0x8000000F;

// The layouts' colour and font values on Qt: plain 0x00BBGGRR colours, or
// 0x80000000 + n for system colour n (window, button face, highlight ...),
// which take the application palette's colour of that role.
QColor ClassicColour(uint32_t colour);
uint32_t ClassicColourToBgr(uint32_t colour);
QFont ClassicFont(const cmcFont& font, const QFont& base);
