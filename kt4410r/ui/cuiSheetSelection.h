#pragma once
#include "ui/cuiSheetLayout.h"

// The multi-selection of a built sheet: the selected cells, the anchor a
// range grows from and the line marks of a line-kind selection. The state of
// each cell lives in its slot's flags, where the painter reads it.
class cuiSheetSelection {
public:
    // What the selection asks of the sheet that holds it.
    class Host {
    public:
        virtual ~Host() = default;
        // Repaints the cell and the "T" run to its right.
        virtual void InvalidateCellRun(int column, int row) = 0;
        // Whether the move being judged extends the selection (shift held or
        // the left button dragging).
        virtual bool ExtendingSelection() = 0;
    };

    cuiSheetSelection(cuiSheetLayout& layout, Host& host) : layout_(layout), host_(host) {}
    cuiSheetSelection(const cuiSheetSelection&) = delete;
    cuiSheetSelection& operator=(const cuiSheetSelection&) = delete;

    bool Active() const { return active_; }
    int AnchorRow() const { return anchorRow_; }
    // The cursor cell, or a selected or marked cell that takes part in
    // multi-selection.
    bool IsHighlighted(int column, int row);
    // Whether the cell takes part in multi-selection (false outside the grid).
    bool MultiSlot(int column, int row);

    void ClearSelection();
    void UpdateLineMarks();
    // The selection update for a move from the cursor to (column, row).
    void UpdateMultiSelection(int column, int row);
    // The same for a move from (fromCol, fromRow): moves that set the cursor
    // first and update afterwards pass the cell they came from.
    void UpdateFrom(int fromCol, int fromRow, int column, int row);
    // Selects the records of the cursor cell's column between the capsule's
    // range ends (a handler's range answer).
    void SelectRange(const cmcCellCapsule& capsule);
    // The capsule's part of the selection: the active flag and the records
    // from the anchor row to the cursor row.
    void Describe(cmcCellCapsule& capsule);

private:
    void SetSelected(int column, int row, bool on);
    void SetMarked(int column, int row, bool on);
    int RowOfIndex(int cellId, int index);
    int CursorCol() const { return layout_.Grid().Col(); }
    int CursorRow() const { return layout_.Grid().Row(); }

    cuiSheetLayout& layout_;
    Host& host_;
    bool active_ = false;
    int anchorCol_ = -1;
    int anchorRow_ = -1;
};
