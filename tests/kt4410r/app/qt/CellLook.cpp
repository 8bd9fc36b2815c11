/*
 * Takes down what a sheet cell shows so that round-trip tests can compare it. Look plans the cell
 * through a painter callback that hands back a DrawingRecorder, which writes the cell's triangle
 * fills relative to the cell's top-left corner. PlaceOn makes a Place keyed by position on bank
 * sheets. On other sheets it keys by cell, record and how many matching cells came earlier.
 * Describe and Quote format a Place and a Shown for failure messages.
 */
#include "CellLook.h"

#include "model/CellVocabulary.h"
#include "model/SegPainter.h"

#include <array>
#include <sstream>

namespace roundtrip {

namespace {

// Takes down what a cell draws on its canvas, in drawing order, from the
// cell's corner: a cell that moves to another row draws the same.
class DrawingRecorder : public SegPainter {
public:
    uint32_t FontColour() const override { return font_; }
    uint32_t BrushColour() const override { return brush_; }
    uint32_t PenColour() const override { return pen_; }
    void SetBrushColour(uint32_t colour) override { brush_ = colour; }
    void SetPenColour(uint32_t colour) override { pen_ = colour; }
    // Each triangle adds its three corners, offset from the SetCorner corner, then "brush/pen" and
    // a space. For example, corner (100,20) and point (104,25) give "4,5;".
    void FillPolygon(const std::array<SegPoint, 3>& corners) override
    {
        for (const SegPoint& p : corners) {
            drawn += std::to_string(p.x - left_) + "," + std::to_string(p.y - top_) + ";";
        }
        drawn += std::to_string(brush_) + "/" + std::to_string(pen_) + " ";
    }
    void SetFont(uint32_t colour) { font_ = colour; }
    void SetCorner(int left, int top)
    {
        left_ = left;
        top_ = top;
    }

    std::string drawn;

private:
    uint32_t font_ = 0;
    uint32_t brush_ = 0;
    uint32_t pen_ = 0;
    int left_ = 0;
    int top_ = 0;
};

}  // namespace

Shown Look(cuiSheet& sheet, int col, int row)
{
    DrawingRecorder recorder;
    // The callback sets font, brush and pen to the cell's font colour before handing over the
    // recorder. Recorded colours therefore start there unless the cell changes them.
    const cuiCellPaint paint = sheet.PlanCell(col, row, false, [&recorder](const cuiCellPaint& p) -> void* {
        recorder.SetFont(p.font.colour);
        recorder.SetCorner(p.rect.left, p.rect.top);
        recorder.SetBrushColour(p.font.colour);
        recorder.SetPenColour(p.font.colour);
        return static_cast<SegPainter*>(&recorder);
    });
    const cmcCellObj& cell = sheet.CellAt(col, row);
    // A cell counts as locked when it is flagged disabled, or when its text is drawn in kGreyText.
    const bool locked = (cell.stateFlags & cmcCellObj::kDisabled) != 0 || paint.font.colour == kGreyText;
    return {cell.category, cell.cellId, cell.index, paint.text, paint.mark, recorder.drawn, locked};
}

Place PlaceOn(cuiSheet& sheet, const std::string& link, int col, int row)
{
    const cmcCellObj& cell = sheet.CellAt(col, row);
    Place place{link, col, row, cell.cellId, cell.index, 0};
    // Bank sheet places key on col and row alone, so nth stays 0.
    if (place.ByPlace()) {
        return place;
    }
    // Counts cells with the same cellId and index in every row above, and in this row left of col
    // only. For example, cell (2,1) counts all of row 0 plus columns 0–1 of row 1.
    for (int r = 0; r <= row; ++r) {
        for (int c = 0; c < sheet.ColCount() && (r < row || c < col); ++c) {
            const cmcCellObj& other = sheet.CellAt(c, r);
            place.nth += other.cellId == cell.cellId && other.index == cell.index ? 1 : 0;
        }
    }
    return place;
}

std::string Describe(const Place& p, const Shown& s)
{
    std::ostringstream out;
    out << p.link << " " << CellNameOf(s.cellId) << "[" << s.index << "] (" << p.col << "," << p.row << ")";
    return out.str();
}

std::string Quote(const Shown& s)
{
    // A mark of kErrorMark or 8 adds its label; any other mark adds nothing.
    return "\"" + s.text + "\"" + (s.mark == kErrorMark ? " (error mark)" : s.mark == 8 ? " (warning mark)" : "");
}

}  // namespace roundtrip
