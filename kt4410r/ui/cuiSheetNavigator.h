#pragma once
#include "ui/cuiSheetLayout.h"

class cuiSheetEditing;
class cuiSheetSelection;

// Where a sheet's cursor goes: moves over the selectable cells (keeping the
// goal column and row a run of moves aims at), the keys of the grid and of
// the in-place editor, the pointer, and scrolling (the timed scroll while
// dragging past an edge, back to the top left).
class cuiSheetNavigator {
public:
    // Keys, as virtual-key codes.
    enum Key : int {
        kKeyBack = 0x08,
        kKeyReturn = 0x0D,
        kKeyEscape = 0x1B,
        kKeyPrior = 0x21,
        kKeyNext = 0x22,
        kKeyEnd = 0x23,
        kKeyHome = 0x24,
        kKeyLeft = 0x25,
        kKeyUp = 0x26,
        kKeyRight = 0x27,
        kKeyDown = 0x28,
        kKeyF1 = 0x70,
        kKeyF12 = 0x7B,
    };
    // Shift state bits.
    enum Shift : int { kShift = 1, kAlt = 2, kCtrl = 4 };
    enum Button : int { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2 };
    // Timed-scroll directions.
    enum Direction : int { kScrollLeft = 1, kScrollRight = 2, kScrollUp = 4, kScrollDown = 8 };
    // Commands a left or right key sends to a cell the cursor cannot leave.
    static constexpr int kCmdLeftBlocked = 0x2500;
    static constexpr int kCmdRightBlocked = 0x2700;

    // What the navigation asks of the sheet that holds it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void InvalidateAll() = 0;
        // Repaints the cell and the "T" run to its right.
        virtual void InvalidateCellRun(int column, int row) = 0;
        virtual bool ShowsScrollBars() const = 0;
        virtual void ShowPopupAt(int x, int y) = 0;
        virtual void SetAutoPopup(bool on) = 0;
        virtual void SendStatusClear() = 0;
        // The cursor may enter (column, row) and is about to: the sheet tells
        // the main form and brings popup and selection along.
        virtual void CellEntering(int column, int row) = 0;
        // The cursor was set (or set again) on (column, row) coming from
        // (fromCol, fromRow): selection and popup follow.
        virtual void CursorMoved(int fromCol, int fromRow, int column, int row) = 0;
        // A key, typed character or double click for the cell's handler.
        virtual void CellCommand(int column, int row, int command) = 0;
    };

    cuiSheetNavigator(cuiSheetLayout& layout, Host& host, cuiSheetSelection& selection, cuiSheetEditing& editing)
        : layout_(layout), host_(host), selection_(selection), editing_(editing)
    {
    }
    cuiSheetNavigator(const cuiSheetNavigator&) = delete;
    cuiSheetNavigator& operator=(const cuiSheetNavigator&) = delete;

    int CursorCol() const { return layout_.Grid().Col(); }
    int CursorRow() const { return layout_.Grid().Row(); }
    // Moves by whole selectable cells (a column move ignores dr); a framed
    // list without scroll bars wraps single steps, other sheets go on to the
    // nearest selectable cell of the next line that has one.
    void MoveCursor(int dc, int dr);
    void GoToCell(int category, int cellId, int index);
    // Through the grid's select check, column first, then row.
    void SetCurrent(int column, int row);
    // Without the select check.
    void SetCurrentDirect(int column, int row);
    // Places the cursor and scrolls it into view (show), repainting what moved.
    void MoveTo(int column, int row, bool show = true);
    // The selectable cell under a grid point; probeOnly only answers.
    bool SelectAtPoint(int x, int y, bool probeOnly);
    // Top row and left column 0; the cursor stays where it is.
    void ScrollHome();
    bool LeftHeld() const { return leftHeld_; }
    // A running record delete lets go of a drag.
    void ReleaseLeft() { leftHeld_ = false; }

    // The grid's select check: whether the cursor may go to (column, row).
    bool GridSelectCell(int column, int row);
    // True when the key was taken.
    bool GridKeyDown(int key, int shift);
    bool EditorKeyDown(int key, int shift);
    void GridKeyPress(int character);
    void GridKeyUp();
    void GridPress(int button, int x, int y);
    void GridMouseDown(int button, int x, int y);
    void GridMouseUp(int button, int x, int y);
    void GridDblClick(int x, int y);
    void GridMouseMove(int x, int y, bool leftHeld);
    void GridTimedScroll(int directions);

private:
    bool StepFind(int& column, int& row, int dc, int dr, bool wrap) const;
    bool NearestBeyond(int& column, int& row, int dc, int dr) const;
    // The column of the cell under a grid point ("T" runs answer their
    // owner), -1 outside the cells.
    int CellUnderPoint(int x, int y, int& row);

    cuiSheetLayout& layout_;
    Host& host_;
    cuiSheetSelection& selection_;
    cuiSheetEditing& editing_;
    // While SetCurrent moves the column the grid's select check passes.
    bool settingColumn_ = false;
    bool leftHeld_ = false;
    int goalCol_ = 0;
    int goalRow_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
};
