/*
 * Moves a sheet's cursor over the selectable cells of the layout's grid, and turns grid and editor
 * keys, pointer events and timed scrolls into cursor moves. MoveCursor walks one cell at a time
 * with StepFind, wrapping in some framed sheets, and with NearestBeyond in unframed ones. It
 * records each reached cell as goalCol_/goalRow_, so later line jumps aim at that position. Moves
 * go through SetCurrent, which asks GridSelectCell before MoveTo places the cursor and repaints.
 * Cursor changes are then reported to the host through CursorMoved, and an active selection limits
 * which cells the cursor may enter.
 */
#include "ui/cuiSheetNavigator.h"

#include "ui/cuiSheetEditing.h"
#include "ui/cuiSheetSelection.h"

#include <cstdlib>

namespace {

// Returns -1, 0 or 1; for example MoveCursor(0, -10) steps with dr -1 ten times.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

// ---------------------------------------------------------------- cursor

void cuiSheetNavigator::MoveTo(int column, int row, bool show)
{
    // A cell outside the grid is ignored, with no scroll and no repaint.
    if (!layout_.InGrid(column, row)) {
        return;
    }
    cuiGridGeometry& grid = layout_.Grid();
    // The old cursor and scroll origin are captured before SetCurrent, so the code can tell
    // afterwards whether scrolling happened.
    const int oldCol = CursorCol();
    const int oldRow = CursorRow();
    const int oldLeft = grid.LeftCol();
    const int oldTop = grid.TopRow();
    grid.SetCurrent(column, row);
    if (show) {
        grid.ScrollIntoView(column, row);
    }
    // A scroll shifts every visible cell, so one full repaint replaces the two cell-run repaints.
    if (grid.LeftCol() != oldLeft || grid.TopRow() != oldTop) {
        host_.InvalidateAll();
        return;
    }
    // The old cursor may lie outside the grid, so its repaint is guarded.
    if (layout_.InGrid(oldCol, oldRow)) {
        host_.InvalidateCellRun(oldCol, oldRow);
    }
    host_.InvalidateCellRun(column, row);
}

void cuiSheetNavigator::SetCurrent(int column, int row)
{
    // The grid check comes first, so an out-of-grid request changes nothing and reports no move.
    if (!layout_.InGrid(column, row)) {
        return;
    }
    const int fromCol = CursorCol();
    const int fromRow = CursorRow();
    if (column != CursorCol()) {
        settingColumn_ = true;
        // With settingColumn_ set, GridSelectCell still closes the editor and clears the status,
        // but passes without the selectability check and without CellEntering.
        if (GridSelectCell(column, CursorRow())) {
            MoveTo(column, CursorRow());
        }
        settingColumn_ = false;
    }
    // The row stage applies the full check. A refused target leaves the cursor at the new column
    // on the old row.
    if (row != CursorRow() && GridSelectCell(column, row)) {
        MoveTo(column, row);
    }
    // The report uses the final cursor, which may differ from the request, and it is sent even
    // when nothing moved.
    host_.CursorMoved(fromCol, fromRow, CursorCol(), CursorRow());
}

void cuiSheetNavigator::SetCurrentDirect(int column, int row)
{
    if (!layout_.InGrid(column, row)) {
        return;
    }
    const int fromCol = CursorCol();
    const int fromRow = CursorRow();
    // With no select check, InGrid alone guarantees that MoveTo lands on (column, row), so the
    // requested cell is reported as the destination.
    MoveTo(column, row);
    host_.CursorMoved(fromCol, fromRow, column, row);
}

bool cuiSheetNavigator::StepFind(int& column, int& row, int dc, int dr, bool wrap) const
{
    // Walks from (column, row) by (dc, dr) until it reaches a selectable cell, and writes the cell
    // back only on success. With wrap, adding the count before % turns -1 into the last index, and
    // 5 into 0 when cols is 5. A full lap back to the start cell means none was found. Without
    // wrap, the walk fails at the grid's edge.
    const int cols = layout_.ColCount();
    const int rows = layout_.RowCount();
    int c = column;
    int r = row;
    while (true) {
        c += dc;
        r += dr;
        if (wrap) {
            c = (c + cols) % cols;
            r = (r + rows) % rows;
            if (c == column && r == row) {
                return false;
            }
        } else if (c < 0 || r < 0 || c >= cols || r >= rows) {
            return false;
        }
        if (layout_.IsSelectable(c, r)) {
            column = c;
            row = r;
            return true;
        }
    }
}

// Past the last selectable cell of a line, the nearest selectable cell to the
// goal in the next column (row) that has one.
bool cuiSheetNavigator::NearestBeyond(int& column, int& row, int dc, int dr) const
{
    // For a column move, the search scans each later column in the move's direction. It picks the
    // selectable row nearest goalRow_, and the first column with any such row wins. Because the
    // test is a strict <, ties keep the earlier row: with goalRow_ 3 and rows 1 and 5 selectable,
    // it picks 1.
    if (dc != 0) {
        for (int c = column + dc; c >= 0 && c < layout_.ColCount(); c += dc) {
            int best = -1;
            for (int r = 0; r < layout_.RowCount(); ++r) {
                if (layout_.IsSelectable(c, r) && (best < 0 || std::abs(r - goalRow_) < std::abs(best - goalRow_))) {
                    best = r;
                }
            }
            if (best >= 0) {
                column = c;
                row = best;
                return true;
            }
        }
        return false;
    }
    // A row move is handled the same way, with columns measured against goalCol_.
    for (int r = row + dr; r >= 0 && r < layout_.RowCount(); r += dr) {
        int best = -1;
        for (int c = 0; c < layout_.ColCount(); ++c) {
            if (layout_.IsSelectable(c, r) && (best < 0 || std::abs(c - goalCol_) < std::abs(best - goalCol_))) {
                best = c;
            }
        }
        if (best >= 0) {
            column = best;
            row = r;
            return true;
        }
    }
    return false;
}

void cuiSheetNavigator::MoveCursor(int dc, int dr)
{
    // A sheet without slots has no cells to move over.
    if (!layout_.HasSlots()) {
        return;
    }
    // A diagonal request becomes a purely horizontal one.
    if (dc != 0) {
        dr = 0;
    }
    const bool framed = layout_.Framed();
    // Only single steps wrap, in framed sheets without scroll bars. A page move of ten stops at
    // the edge.
    const bool wrap = std::abs(dc) <= 1 && std::abs(dr) <= 1 && framed && !host_.ShowsScrollBars();
    // Each step moves one selectable cell: MoveCursor(0, 10) tries ten steps and stops at the
    // first one that finds nothing.
    const int steps = std::abs(dc != 0 ? dc : dr);
    const int sdc = Sign(dc);
    const int sdr = Sign(dr);
    int c = CursorCol();
    int r = CursorRow();
    for (int i = 0; i < steps; ++i) {
        bool found = StepFind(c, r, sdc, sdr, wrap);
        // A framed sheet never jumps to another line when its own line runs out.
        if (!found && !framed) {
            found = NearestBeyond(c, r, sdc, sdr);
        }
        if (!found) {
            break;
        }
        goalCol_ = c;
        goalRow_ = r;
    }
    // SetCurrent may refuse part of the move, so the cursor can end short of (c, r).
    SetCurrent(c, r);
    cuiGridGeometry& grid = layout_.Grid();
    // Landing at or before the first selectable column scrolls fully left to the first non-fixed
    // column; rows are treated the same way.
    if (CursorCol() <= layout_.FirstSelectableCol()) {
        grid.SetLeftCol(grid.FixedCols());
    }
    if (CursorRow() <= layout_.FirstSelectableRow()) {
        grid.SetTopRow(grid.FixedRows());
    }
    // The view may have scrolled, so everything is repainted.
    host_.InvalidateAll();
}

void cuiSheetNavigator::GoToCell(int category, int cellId, int index)
{
    // Scans row by row and takes the first selectable cell with a matching identity; if none
    // matches, the cursor stays.
    const cmcCellIdentity wanted{category, cellId, index};
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            if (layout_.IsSelectable(c, r) && layout_.CellAt(c, r).GetIdentity() == wanted) {
                SetCurrent(c, r);
                return;
            }
        }
    }
}

int cuiSheetNavigator::CellUnderPoint(int x, int y, int& row)
{
    // Row is set before the bounds check, so callers get it even when -1 is returned.
    const int c = layout_.Grid().ColumnAt(x);
    row = layout_.Grid().RowAt(y);
    if (c < 0 || row < 0 || !layout_.InGrid(c, row)) {
        return -1;
    }
    // A point over a "T" run answers the column of the cell that owns the run.
    return layout_.RunOwner(c, row);
}

bool cuiSheetNavigator::SelectAtPoint(int x, int y, bool probeOnly)
{
    int r = -1;
    const int c = CellUnderPoint(x, y, r);
    // Points outside the cells, or over cells that cannot be selected, answer false and move
    // nothing.
    if (c < 0 || !layout_.IsSelectable(c, r)) {
        return false;
    }
    if (!probeOnly) {
        SetCurrent(c, r);
    }
    return true;
}

void cuiSheetNavigator::ScrollHome()
{
    // The scroll origin is reset before MoveTo, so MoveTo sees no scroll change and only repaints
    // cell runs; hence the explicit full repaint below.
    layout_.Grid().SetTopRow(0);
    layout_.Grid().SetLeftCol(0);
    // The cursor cell is selected again where it is, without scrolling back
    // to it.
    MoveTo(CursorCol(), CursorRow(), false);
    // Reported with from equal to to, so the host brings selection and popup back to the unchanged
    // cursor cell.
    host_.CursorMoved(CursorCol(), CursorRow(), CursorCol(), CursorRow());
    host_.InvalidateAll();
}

// ---------------------------------------------------------------- keys

bool cuiSheetNavigator::GridSelectCell(int column, int row)
{
    // The editor is closed on every call, whether or not the move is allowed.
    host_.SendStatusClear();
    bool answer = true;
    // With settingColumn_ unset, a cell must be selectable, and while a selection is active it
    // must also be a multi slot. Only an allowed cell triggers CellEntering.
    if (!settingColumn_) {
        // While a selection is active the cursor keeps to the cells that
        // take part in it.
        answer = layout_.IsSelectable(column, row) && (!selection_.Active() || selection_.MultiSlot(column, row));
        if (answer) {
            host_.CellEntering(column, row);
        }
    }
    editing_.CloseEditor(true);
    return answer;
}

bool cuiSheetNavigator::GridKeyDown(int key, int shift)
{
    // The editor is closed and the status cleared before any key is judged, including keys not
    // taken.
    editing_.CloseEditor(true);
    host_.SendStatusClear();
    const int c = CursorCol();
    const int r = CursorRow();
    switch (key) {
    case kKeyPrior:
        MoveCursor(0, -10);
        return true;
    case kKeyNext:
        MoveCursor(0, 10);
        return true;
    case kKeyHome:
    case kKeyEnd:
        // Home and End are taken without moving the cursor.
        return true;
    case kKeyLeft:
    case kKeyRight:
        MoveCursor(key == kKeyLeft ? -1 : 1, 0);
        // An unmoved cursor sends the key's blocked command to its cell. For Left this is kKeyLeft
        // 0x25 * 256 = kCmdLeftBlocked 0x2500.
        if (CursorCol() == c && CursorRow() == r) {
            host_.CellCommand(c, r, key == kKeyLeft ? kCmdLeftBlocked : kCmdRightBlocked);
        }
        return true;
    case kKeyUp:
    case kKeyDown:
        // Ctrl alone takes the key without moving. Ctrl with Shift gives 5 after masking, which is
        // not kCtrl, so the cursor moves.
        if ((shift & (kShift | kAlt | kCtrl)) != kCtrl) {
            MoveCursor(0, key == kKeyUp ? -1 : 1);
        }
        return true;
    default:
        // F keys reach the cursor cell as key * 256, for example F1 0x70 as 0x7000, except on
        // window sheets.
        if (key >= kKeyF1 && key <= kKeyF12 && !layout_.WindowSheet()) {
            host_.CellCommand(c, r, key * 256);
            return true;
        }
        return false;
    }
}

bool cuiSheetNavigator::EditorKeyDown(int key, int shift)
{
    host_.SendStatusClear();
    switch (key) {
    case kKeyReturn:
    case kKeyUp:
    case kKeyDown:
        // Return only leaves the editor. Up and Down also move one row once the edit is left.
        editing_.Leave();
        if (key == kKeyUp) {
            MoveCursor(0, -1);
        } else if (key == kKeyDown) {
            MoveCursor(0, 1);
        }
        return true;
    case kKeyEscape:
        editing_.Cancel();
        return true;
    case kKeyPrior:
    case kKeyNext:
        // Page keys leave the edit and then behave as grid keys.
        editing_.Leave();
        GridKeyDown(key, shift);
        return true;
    // Other keys answer false and stay with the editor.
    default:
        return false;
    }
}

void cuiSheetNavigator::GridKeyPress(int character)
{
    // Typed characters go to the cursor cell's handler, and only if the sheet has slots.
    if (layout_.HasSlots()) {
        host_.CellCommand(CursorCol(), CursorRow(), character);
    }
}

void cuiSheetNavigator::GridKeyUp()
{
    // Mouse down and up turn the auto popup off, and a key release turns it back on.
    host_.SetAutoPopup(true);
}

// ---------------------------------------------------------------- pointer

void cuiSheetNavigator::GridPress(int button, int x, int y)
{
    // A left press on another cell moves there if the select check allows it. A press on the
    // cursor cell, or a refused move, only closes the editor.
    if (button == kLeftButton) {
        int r = -1;
        const int c = CellUnderPoint(x, y, r);
        if (c >= 0 && (c != CursorCol() || r != CursorRow()) && GridSelectCell(c, r)) {
            MoveTo(c, r);
        } else if (c >= 0) {
            editing_.CloseEditor(true);
        }
    }
    // GridMouseDown runs for every button after the press is handled.
    GridMouseDown(button, x, y);
}

void cuiSheetNavigator::GridMouseDown(int button, int x, int y)
{
    host_.SetAutoPopup(false);
    // Any button other than right starts a possible drag. GridMouseMove and LeftHeld read this
    // flag.
    if (button != kRightButton) {
        leftHeld_ = true;
        return;
    }
    // With an active selection the cursor stays, so the popup acts on the selection.
    if (selection_.Active()) {
        host_.ShowPopupAt(x, y);
        return;
    }
    int r = -1;
    const int c = CellUnderPoint(x, y, r);
    // Otherwise a right click on a selectable cell moves the cursor there first; anywhere else, no
    // popup appears.
    if (c >= 0 && layout_.IsSelectable(c, r)) {
        SetCurrent(c, r);
        host_.ShowPopupAt(x, y);
    }
}

void cuiSheetNavigator::GridMouseUp(int button, int x, int y)
{
    host_.SetAutoPopup(false);
    leftHeld_ = false;
    // In framed sheets a left release counts as a double click, so a single click on the cursor
    // cell sends kDoubleClick.
    if (layout_.Framed() && button == kLeftButton) {
        GridDblClick(x, y);
    }
}

void cuiSheetNavigator::GridDblClick(int x, int y)
{
    int r = -1;
    const int c = CellUnderPoint(x, y, r);
    // Only a click on the cursor cell counts. A left press has already moved the cursor there when
    // the select check allowed it.
    if (c >= 0 && c == CursorCol() && r == CursorRow()) {
        host_.CellCommand(c, r, cmcCellCapsule::kDoubleClick);
    }
}

void cuiSheetNavigator::GridMouseMove(int x, int y, bool leftHeld)
{
    const bool framed = layout_.Framed();
    // Both the event's button state and leftHeld_ must hold. A drag let go by ReleaseLeft or by a
    // mouse up then stops moving the cursor.
    if (leftHeld && leftHeld_ && !framed) {
        int r = -1;
        const int c = CellUnderPoint(x, y, r);
        if (c >= 0 && (c != CursorCol() || r != CursorRow()) && GridSelectCell(c, r)) {
            MoveTo(c, r);
        }
    }
    // A drop-down's cursor follows the pointer.
    if (framed && (x != lastMouseX_ || y != lastMouseY_) && !editing_.Shown()) {
        SelectAtPoint(x, y, false);
    }
    lastMouseX_ = x;
    lastMouseY_ = y;
}

void cuiSheetNavigator::GridTimedScroll(int directions)
{
    // Direction bits become -1/0/1 deltas, and opposite bits cancel. Right plus Down gives (1, 1),
    // which MoveCursor reduces to a horizontal step.
    const int dc = ((directions & kScrollRight) ? 1 : 0) - ((directions & kScrollLeft) ? 1 : 0);
    const int dr = ((directions & kScrollDown) ? 1 : 0) - ((directions & kScrollUp) ? 1 : 0);
    if (dc != 0 || dr != 0) {
        MoveCursor(dc, dr);
    }
}
