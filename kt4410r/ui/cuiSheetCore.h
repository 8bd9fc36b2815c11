#pragma once
#include "ui/cuiSheetEditing.h"
#include "ui/cuiSheetLayout.h"
#include "ui/cuiSheetNavigator.h"
#include "ui/cuiSheetSelection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct cmcEvMsg;

// What one cell paint needs, worked out without a canvas: the cell drawn, its
// colours, its text lines placed in the cell and its mark. The widget only
// carries it out.
struct cuiCellPaint {
    struct Line {
        std::string text;
        int x = 0;
        int y = 0;
        int width = 0;
    };
    bool draw = false;
    const cmcCellObj* cell = nullptr;  // the cell drawn ("+" cells show their owner)
    platform::Rect rect;               // the cell's own rectangle
    platform::Rect textRect;           // reaches left over the columns a "+" run covers
    bool highlighted = false;
    uint32_t background = 0;
    bool fill = false;
    bool bottomRule = false;
    uint32_t ruleColour = 0;
    // A cell that takes no input (read-only) is hatched over its background,
    // so it reads apart from a greyed cell that still takes input.
    bool hatch = false;
    uint32_t hatchColour = 0;
    cmcFont font;
    std::string text;
    std::vector<Line> lines;
    int mark = 0;  // 0 none, 8 warning image, 9 error image
    int markX = 0;
    int markY = 0;
};

// A built sheet without its widgets: the grid and its cells, the road every
// key, click and editor commit takes to the cell handler as a cmcCellCapsule,
// the repaint of the cells a handler names, the cell popup, the event-bus
// listener and the plan of each cell paint. Where the cursor goes, the
// in-place editor's life and the multi-selection are rooms of their own
// (cuiSheetNavigator, cuiSheetEditing, cuiSheetSelection), which reach the
// sheet through their narrow Host interfaces. The widget (or a test)
// supplies the view operations.
class cuiSheetCore : public cuiSheetLayout,
                     protected cuiSheetSelection::Host,
                     protected cuiSheetEditing::Host,
                     protected cuiSheetNavigator::Host {
public:
    using enum cuiSheetNavigator::Key;
    using enum cuiSheetNavigator::Shift;
    using enum cuiSheetNavigator::Button;
    using enum cuiSheetNavigator::Direction;
    static constexpr int kCmdLeftBlocked = cuiSheetNavigator::kCmdLeftBlocked;
    static constexpr int kCmdRightBlocked = cuiSheetNavigator::kCmdRightBlocked;
    static constexpr int kEditMenuTop = 22;  // CL_Menu_Edit_Top
    static constexpr int kMaxPasses = 64;

    cuiSheetCore(const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
                 int preselectIndex, std::string layoutName);
    ~cuiSheetCore() override;

    void SetHandler(cuiCellHandler handler) { handler_ = std::move(handler); }
    // Builds the sheet: controls, layout, cursor. Model sheets add their own
    // steps after the base.
    virtual void Build();
    bool Building() const { return building_; }

    const cuiSheetNavigator& Navigation() const { return navigator_; }
    const cuiSheetSelection& Selection() const { return selection_; }
    const cuiSheetEditing& Editing() const { return editing_; }

    // The sheet's operations as its callers know them; the rooms above do
    // the work.
    int CursorCol() const { return Grid().Col(); }
    int CursorRow() const { return Grid().Row(); }
    void ScrollHome() { navigator_.ScrollHome(); }
    void SetCurrent(int column, int row) { navigator_.SetCurrent(column, row); }
    void SetCurrentDirect(int column, int row) { navigator_.SetCurrentDirect(column, row); }
    bool IsHighlighted(int column, int row) { return selection_.IsHighlighted(column, row); }
    bool SelectionActive() const { return selection_.Active(); }
    void EditorExit() { editing_.EditorExit(); }
    // True when the key was taken.
    bool EditorKeyDown(int key, int shift) { return navigator_.EditorKeyDown(key, shift); }
    bool GridSelectCell(int column, int row) { return navigator_.GridSelectCell(column, row); }
    bool GridKeyDown(int key, int shift) { return navigator_.GridKeyDown(key, shift); }
    void GridKeyPress(int character) { navigator_.GridKeyPress(character); }
    void GridKeyUp() { navigator_.GridKeyUp(); }
    // A button press: the grid's own cell selection (left button), then the
    // sheet's handling.
    void GridPress(int button, int x, int y) { navigator_.GridPress(button, x, y); }
    void GridMouseUp(int button, int x, int y) { navigator_.GridMouseUp(button, x, y); }
    void GridDblClick(int x, int y) { navigator_.GridDblClick(x, y); }
    // Pointer movement; leftHeld drags the cursor as the grid does.
    void GridMouseMove(int x, int y, bool leftHeld) { navigator_.GridMouseMove(x, y, leftHeld); }
    void GridTimedScroll(int directions) { navigator_.GridTimedScroll(directions); }

    void FillCapsule(int column, int row, cmcCellCapsule& capsule);
    // The road of every action; text, when given, is an editor commit. A cell
    // its handler answers as disabled takes no input: keys, clicks, commits
    // and the popup's edit commands stop here (F-keys, copy and help still
    // reach it).
    void SendCommand(int column, int row, int command, int editEvent = 0, const std::string* text = nullptr);
    // Whether the cell's handler answers it as disabled now.
    bool CellDisabled(int column, int row);
    // Repaints the visible cells that match probe under the redraw flags.
    void RedrawMatching(const cmcCellObj& probe, int flags);
    void OnCommandAnswer(cmcCellCapsule& capsule, int flag);
    // Moves the cursor to the cell, ends any selection and opens the editor
    // there.
    void OpenEditor(int column, int row, const std::string& text, int selStart, int selLength);

    void GridGotFocus();
    void GridLostFocus();
    void UpdatePopup(int column, int row, bool force);
    void PopupItemClick(int itemCellId);
    void PopupMenuPopup() { UpdatePopup(CursorCol(), CursorRow(), false); }

    // Works out one cell's paint. prepare, when given, runs once the colours
    // are known and before the handler renders the text: the widget fills
    // the background there and answers the canvas the handler may draw on.
    using PaintPrepare = std::function<void*(const cuiCellPaint&)>;
    cuiCellPaint PlanCell(int column, int row, bool focused, const PaintPrepare& prepare = {});
    // The cell and its "T" run to the right.
    void InvalidateCellRun(int column, int row) override;

    static void OnEvent(void* user, const cmcEvMsg& msg);

protected:
    // The opaque grid control the capsules and EV_OwnerClosed name.
    void SetGridHandle(void* grid) { gridHandle_ = grid; }
    void SetImageList(const void* images) { imageList_ = images; }

    // View operations, beside those the Host interfaces name (repaint all,
    // scroll bars, the editor control, the popup's place and auto popup).
    virtual void CreateControls();
    virtual void InvalidateCell(int column, int row) = 0;
    virtual bool GridHasFocus() const = 0;
    virtual bool ShiftDown() const = 0;
    virtual void FlushPaints() = 0;
    virtual void HideParent() = 0;
    virtual void SetGridEnabled(bool enabled) = 0;
    // Builds the popup menu of that name; returns its root item (or null).
    virtual void* BuildPopupMenu(const std::string& name) = 0;
    virtual void FreePopupMenu() = 0;
    virtual int ImageHeight() const = 0;
    // The object the popup's items ask EV_AskPopupCell with (none: the
    // object BuildPopupMenu answered).
    virtual void* PopupOwner() const { return popupRoot_; }

    // Puts the cells in place and the cursor near the top left.
    void BuildGrid();
    void SendStatusClear() override;

private:
    // What the rooms ask of the sheet.
    bool ExtendingSelection() override;
    void CommitText(int column, int row, const std::string& text) override;
    void CellEntering(int column, int row) override;
    void CursorMoved(int fromCol, int fromRow, int column, int row) override;
    void CellCommand(int column, int row, int command) override { SendCommand(column, row, command); }

    static void RedrawThunk(void* context, cmcCellCapsule& capsule, int flags);
    static void AnswerThunk(void* context, cmcCellCapsule& capsule, int flag);
    void HandleEvent(const cmcEvMsg& msg);
    bool PassFramed(cmcCellCapsule& capsule);
    static bool IsInput(int command, int editEvent, const std::string* text);
    bool RefusesInput(int column, int row);
    void PlaceText(cuiCellPaint& paint, const cmcCellObj& cell);
    void PlaceMark(cuiCellPaint& paint, const cmcCellCapsule& answer, const cmcCellObj& cell);
    void RepaintHighlighted();

    cuiSheetSelection selection_{*this, *this};
    cuiSheetEditing editing_{*this, *this};
    cuiSheetNavigator navigator_{*this, *this, selection_, editing_};
    void* gridHandle_ = nullptr;
    const void* imageList_ = nullptr;
    bool building_ = false;
    int popupCol_ = -1;
    int popupRow_ = -1;
    std::string popupName_;
    void* popupRoot_ = nullptr;
    platform::Rect lastRect_;
    cmcCellCapsule drawCapsule_;
};
