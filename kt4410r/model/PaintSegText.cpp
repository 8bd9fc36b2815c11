/*
 * Draws a byte text as segment glyphs. One placement is worked out from the rect, the grid and the
 * font's bounding box. The painter's pen and brush take the font colour while the text is drawn.
 * Each shown byte becomes a segment bit pattern, and its lit segments are filled triangle by
 * triangle, shifted so the font box starts at the cell origin and then scaled.
 */
#include "model/PaintSegText.h"

#include "model/SegFont.h"
#include "model/SegPainter.h"
#include "model/SegText.h"
#include "model/Segchar.h"

#include <algorithm>
#include <cmath>

namespace {

// The pen and brush keep the font colour only while the text is drawn.
class ColourScope {
public:
    // Saves the pen and brush colours and restores them on destruction, so every way out of
    // PaintSegText after construction gets them back. Copying is deleted so the restore runs only
    // once.
    explicit ColourScope(SegPainter& p) : p_(p), brush_(p.BrushColour()), pen_(p.PenColour())
    {
        p_.SetBrushColour(p_.FontColour());
        p_.SetPenColour(p_.FontColour());
    }
    ~ColourScope()
    {
        p_.SetBrushColour(brush_);
        p_.SetPenColour(pen_);
    }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    SegPainter& p_;
    uint32_t brush_;
    uint32_t pen_;
};

struct Placement {
    double scale = 0;
    int pitch = 0;
    int cellHeight = 0;
    double left = 0;
    double top = 0;
};

void DrawGlyph(SegPainter& painter, const Segchar& glyphs, int pattern, const Placement& at, int x0, int y0)
{
    for (int i = 0; i < glyphs.segmentCount; ++i) {
        // Bits outside 0-30 are skipped so the shift of pattern stays within an int. Each corner
        // moves by minX and minY, is scaled, and is truncated to a whole pixel.
        const int bit = glyphs.BitOf(i);
        if (bit < 0 || bit > 30 || ((pattern >> bit) & 1) == 0) {
            continue;
        }
        for (const auto& t : glyphs.segments[static_cast<size_t>(i)].triangles) {
            std::array<SegPoint, 3> corners;
            for (size_t k = 0; k < 3; ++k) {
                corners[k].x = x0 + static_cast<int>((t.corners[k].x - glyphs.minX) * at.scale);
                corners[k].y = y0 + static_cast<int>((t.corners[k].y - glyphs.minY) * at.scale);
            }
            painter.FillPolygon(corners);
        }
    }
}

}  // namespace

void PaintSegText(SegPainter* painter, const platform::Rect& rect, const Segchar& glyphs,
                  std::span<const uint8_t> text, int columns, int rows, std::span<const uint8_t> userTable)
{
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    const int length = static_cast<int>(end - text.begin());
    columns = std::min(columns, length);
    const int boxWidth = glyphs.maxX - glyphs.minX;
    const int boxHeight = glyphs.maxY - glyphs.minY;
    if (painter == nullptr || columns <= 0 || rows <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        return;
    }
    const int cellWidth = rect.width / columns;
    const int cellHeight = rect.height / rows;
    Placement at;
    // Take a 200 x 50 rect with 4 columns, 1 row and a 10 x 20 font box. The cells are 50 x 50,
    // scale is min(4, 2) = 2, pitch is 25, the left margin is 2.5 and the top margin is 5. The
    // pitch follows the scaled glyph width, not the cell width.
    at.scale = std::min(0.8 * cellWidth / boxWidth, 0.8 * cellHeight / boxHeight);
    // A rect narrower than columns makes cellWidth 0, and so scale 0.
    if (at.scale <= 0) {
        return;
    }
    at.pitch = static_cast<int>(at.scale * boxWidth * 1.25);
    at.left = 0.2 * at.pitch / 2;
    at.top = 0.2 * cellHeight / 2;

    ColourScope colours(*painter);
    // Longer texts wrap onto the next row; what does not fit is not drawn.
    const int shown = std::min(length, columns * rows);
    for (int i = 0; i < shown; ++i) {
        const uint8_t code = text[static_cast<size_t>(i)] == '.' ? kSegLitPointOnBlank : text[static_cast<size_t>(i)];
        const int x0 = rect.left + static_cast<int>(at.left) + (i % columns) * at.pitch;
        const int y0 = rect.top + static_cast<int>(at.top) + (i / columns) * cellHeight;
        DrawGlyph(*painter, glyphs, SegFont::PatternOf(code, userTable), at, x0, y0);
    }
}
