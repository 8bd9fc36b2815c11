/*
 * Keeps a sheet's multi-selection: the kSelected and kMarked bits in each cell slot's flags, plus
 * active_ and an anchor cell. UpdateFrom judges each cursor move. It grows or shrinks a rectangle
 * from the anchor, clears the selection, or just drops the old cell. SelectRange builds a
 * selection from a handler's index range, and Describe writes the active flag and the index range
 * into a capsule. UpdateLineMarks derives whole-row marks from the selected cells, and every flag
 * change repaints the cell's run through the host.
 */
#include "ui/cuiSheetSelection.h"

#include <algorithm>

bool cuiSheetSelection::IsHighlighted(int column, int row)
{
    // The cursor cell is highlighted whatever its flags. Other cells need kMulti together with
    // kSelected or kMarked.
    if (column == CursorCol() && row == CursorRow()) {
        return true;
    }
    const clsSheetCellId& slot = layout_.CellSlot(column, row);
    return (slot.flags & clsSheetCellId::kMulti) &&
           (slot.flags & (clsSheetCellId::kSelected | clsSheetCellId::kMarked));
}

bool cuiSheetSelection::MultiSlot(int column, int row)
{
    // InGrid is checked before CellSlot, so cells outside the grid answer false without a slot
    // lookup.
    return layout_.InGrid(column, row) && (layout_.CellSlot(column, row).flags & clsSheetCellId::kMulti);
}

void cuiSheetSelection::SetSelected(int column, int row, bool on)
{
    clsSheetCellId& slot = layout_.CellSlot(column, row);
    // Only cells whose state has kSelectable can be selected, while clearing always applies. A
    // repaint follows only a real change.
    on = on && (slot.cell.stateFlags & cmcCellObj::kSelectable);
    const uint8_t flags = on ? (slot.flags | clsSheetCellId::kSelected) : (slot.flags & ~clsSheetCellId::kSelected);
    if (flags != slot.flags) {
        slot.flags = flags;
        host_.InvalidateCellRun(column, row);
    }
}

void cuiSheetSelection::SetMarked(int column, int row, bool on)
{
    clsSheetCellId& slot = layout_.CellSlot(column, row);
    const uint8_t flags = on ? (slot.flags | clsSheetCellId::kMarked) : (slot.flags & ~clsSheetCellId::kMarked);
    if (flags != slot.flags) {
        slot.flags = flags;
        host_.InvalidateCellRun(column, row);
    }
}

void cuiSheetSelection::ClearSelection()
{
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            // Each cell is cleared first; with active_ false, UpdateLineMarks then clears every
            // mark.
            SetSelected(c, r, false);
        }
    }
    active_ = false;
    UpdateLineMarks();
}

void cuiSheetSelection::UpdateLineMarks()
{
    if (!layout_.HasSlots()) {
        return;
    }
    // Rows are marked only for an active line-kind selection. A row with any selected cell gets
    // marks on its non-fixed columns: with FixedCols 1, column 0 stays unmarked.
    const bool lines = active_ && layout_.MultiSelectKind() == cuiSheetLayout::kMultiLine;
    for (int r = 0; r < layout_.RowCount(); ++r) {
        bool any = false;
        for (int c = 0; c < layout_.ColCount() && lines && !any; ++c) {
            any = (layout_.CellSlot(c, r).flags & clsSheetCellId::kSelected) != 0;
        }
        for (int c = 0; c < layout_.ColCount(); ++c) {
            SetMarked(c, r, any && c >= layout_.Grid().FixedCols());
        }
    }
}

void cuiSheetSelection::UpdateMultiSelection(int column, int row)
{
    UpdateFrom(CursorCol(), CursorRow(), column, row);
}

// The cell the move starts from loses its selection as it would before the
// move, unless the move extends the selection.
void cuiSheetSelection::UpdateFrom(int cc, int cr, int column, int row)
{
    // Both the starting and target cells must lie in the grid.
    if (!layout_.HasSlots() || !layout_.InGrid(column, row) || !layout_.InGrid(cc, cr)) {
        return;
    }
    const bool extending = host_.ExtendingSelection();
    const bool moved = column != cc || row != cr;
    // A move qualifies if multi-select is on and the cursor really moves, or if a selection is
    // already active. Both cells must also be multi slots.
    const bool eligible = ((layout_.MultiSelectKind() != cuiSheetLayout::kMultiOff && moved) || active_) &&
                          MultiSlot(cc, cr) && MultiSlot(column, row);
    // Outside an extending, eligible move, the anchor resets to the target. An unset anchor (-1)
    // also starts at the target.
    if (!eligible || !extending || anchorCol_ < 0) {
        anchorCol_ = column;
        anchorRow_ = row;
    }
    if (extending && eligible) {
        // The scanned box covers anchor, old and new cells, so cells a shrink leaves behind are
        // cleared. For example, anchor row 2, old row 4, new row 3: rows 2..3 stay selected and
        // row 4 is cleared.
        const int c0 = std::min({anchorCol_, cc, column});
        const int c1 = std::max({anchorCol_, cc, column});
        const int r0 = std::min({anchorRow_, cr, row});
        const int r1 = std::max({anchorRow_, cr, row});
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const bool inside = c >= std::min(anchorCol_, column) && c <= std::max(anchorCol_, column) &&
                                    r >= std::min(anchorRow_, row) && r <= std::max(anchorRow_, row);
                SetSelected(c, r, inside);
            }
        }
        active_ = true;
    } else if (active_) {
        ClearSelection();
    } else {
        SetSelected(cc, cr, false);
        SetMarked(cc, cr, false);
    }
    // The target is always asked to be selected, still subject to kSelectable.
    SetSelected(column, row, true);
    UpdateLineMarks();
}

int cuiSheetSelection::RowOfIndex(int cellId, int index)
{
    // Returns the first row, scanning row by row, holding a cell with this cellId and index, or -1
    // if none does.
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            const cmcCellObj& cell = layout_.CellAt(c, r);
            if (cell.cellId == cellId && cell.index == index) {
                return r;
            }
        }
    }
    return -1;
}

void cuiSheetSelection::SelectRange(const cmcCellCapsule& capsule)
{
    ClearSelection();
    const cmcCellObj& cursor = layout_.CellAt(CursorCol(), CursorRow());
    // The range ends may come in either order.
    const int lo = std::min(capsule.rangeFirst, capsule.rangeLast);
    const int hi = std::max(capsule.rangeFirst, capsule.rangeLast);
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            const cmcCellObj& cell = layout_.CellAt(c, r);
            if (cell.cellId == cursor.cellId && cell.index >= lo && cell.index <= hi) {
                SetSelected(c, r, true);
            }
        }
    }
    // The anchor sits at the end opposite the cursor: for range 3..7 with the cursor on index 7,
    // it is the row of index 3. If that row is missing, the anchor falls back to the cursor row.
    const int otherEnd = cursor.index == capsule.rangeFirst ? capsule.rangeLast : capsule.rangeFirst;
    const int anchorRow = RowOfIndex(cursor.cellId, otherEnd);
    anchorCol_ = CursorCol();
    anchorRow_ = anchorRow >= 0 ? anchorRow : CursorRow();
    active_ = true;
    UpdateLineMarks();
}

void cuiSheetSelection::Describe(cmcCellCapsule& capsule)
{
    // An inactive selection leaves the capsule untouched.
    if (!active_) {
        return;
    }
    capsule.multiSelection |= cmcCellCapsule::kSelectionActive;
    const int first = layout_.Grid().FixedCols();
    // Indices come from the first non-fixed column of the anchor and cursor rows. A row outside
    // the grid, such as an anchor of -1, counts as index 0.
    const int a = layout_.InGrid(first, anchorRow_) ? layout_.CellAt(first, anchorRow_).index : 0;
    const int b = layout_.InGrid(first, CursorRow()) ? layout_.CellAt(first, CursorRow()).index : 0;
    capsule.rangeFirst = std::min(a, b);
    capsule.rangeLast = std::max(a, b);
}
