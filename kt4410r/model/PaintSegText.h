#pragma once
#include "platform/Desktop.h"

#include <cstdint>
#include <span>

class SegPainter;
class Segchar;

// Draws segment-display bytes in the display's segment font into rect: the
// text runs in columns x rows character cells (fewer columns when the text is
// shorter), each glyph scaled to 80% of its cell and kept at its proportions.
// The text ends at its length or at a zero byte. A "." is drawn as a lone
// decimal point. Nothing is drawn without a painter or geometry.
void PaintSegText(SegPainter* painter, const platform::Rect& rect, const Segchar& glyphs,
                  std::span<const uint8_t> text, int columns, int rows, std::span<const uint8_t> userTable);
