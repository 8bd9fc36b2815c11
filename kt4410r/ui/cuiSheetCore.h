#pragma once
#include "ui/cuiSheetLayout.h"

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
    cmcFont font;
    std::string text;
    std::vector<Line> lines;
    int mark = 0;  // 0 none, 8 warning image, 9 error image
    int markX = 0;
    int markY = 0;
};

// The behaviour of a built sheet without its widgets: the cursor over the
// selectable cells, the multi-selection, the road every key, click and
// editor commit takes to the cell handler as a cmcCellCapsule, the repaint of
// the cells a handler names, the event-bus listener and the plan of each cell
// paint. The widget (or a test) supplies the few view operations below.
class cuiSheetCore : public cuiSheetLayout {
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
    // Commands the sheet itself sends.
    static constexpr int kCmdLeftBlocked = 0x2500;
    static constexpr int kCmdRightBlocked = 0x2700;
    static constexpr int kEditMenuTop = 22;  // CL_Menu_Edit_Top
    static constexpr int kEditorMaxLength = 1024;
    static constexpr int kMaxPasses = 64;

    cuiSheetCore(const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
                 int preselectIndex, std::string layoutName);
    ~cuiSheetCore() override;

    void SetHandler(cuiCellHandler handler) { handler_ = std::move(handler); }
    // Builds the sheet: controls, layout, cursor. Model sheets add their own
    // steps after the base.
    virtual void Build();
    void ScrollHome();
    bool Building() const { return building_; }

    int CursorCol() const { return Grid().Col(); }
    int CursorRow() const { return Grid().Row(); }
    void MoveCursor(int dc, int dr);
    void GoToCell(int category, int cellId, int index);
    void SetCurrent(int column, int row);
    void SetCurrentDirect(int column, int row);
    bool SelectAtPoint(int x, int y, bool probeOnly);
    bool IsHighlighted(int column, int row);
    // The selectable cell a "T" run belongs to (the cell itself otherwise).
    int RunOwner(int column, int row);

    bool SelectionActive() const { return selectionActive_; }
    int AnchorCol() const { return anchorCol_; }
    int AnchorRow() const { return anchorRow_; }
    void ClearSelection();
    void UpdateMultiSelection(int column, int row);
    void UpdateLineMarks();

    void FillCapsule(int column, int row, cmcCellCapsule& capsule);
    // The road of every action; text, when given, is an editor commit.
    void SendCommand(int column, int row, int command, int editEvent = 0, const std::string* text = nullptr);
    // Repaints the visible cells that match probe under the redraw flags.
    void RedrawMatching(const cmcCellObj& probe, int flags);
    void OnCommandAnswer(cmcCellCapsule& capsule, int flag);

    void OpenEditor(int column, int row, const std::string& text, int selStart, int selLength);
    void CloseEditor(bool focusBack);
    void EditorExit();
    // True when the key was taken.
    bool EditorKeyDown(int key, int shift);

    // Grid events.
    bool GridSelectCell(int column, int row);
    bool GridKeyDown(int key, int shift);
    void GridKeyPress(int character);
    void GridKeyUp();
    // A button press: the grid's own cell selection (left button), then the
    // sheet's handling.
    void GridPress(int button, int x, int y);
    void GridMouseDown(int button, int x, int y);
    void GridMouseUp(int button, int x, int y);
    void GridDblClick(int x, int y);
    // Pointer movement; leftHeld drags the cursor as the grid does.
    void GridMouseMove(int x, int y, bool leftHeld);
    void GridTimedScroll(int directions);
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
    void InvalidateCellRun(int column, int row);

    const std::string& PopupName() const { return popupName_; }
    int EditorCol() const { return editorCol_; }
    int EditorRow() const { return editorRow_; }
    bool LeftHeld() const { return leftHeld_; }

    static void OnEvent(void* user, const cmcEvMsg& msg);

protected:
    // The opaque grid control the capsules and EV_OwnerClosed name.
    void SetGridHandle(void* grid) { gridHandle_ = grid; }
    void* GridHandle() const { return gridHandle_; }
    void SetImageList(const void* images) { imageList_ = images; }

    // View operations.
    virtual void CreateControls();
    virtual void InvalidateCell(int column, int row) = 0;
    virtual void InvalidateAll() = 0;
    virtual bool GridHasFocus() const = 0;
    virtual bool ShowsScrollBars() const = 0;
    virtual bool ShiftDown() const = 0;
    virtual void FlushPaints() = 0;
    virtual void HideParent() = 0;
    virtual void SetGridEnabled(bool enabled) = 0;
    virtual void ShowEditor(const platform::Rect& rect, const cmcCellObj& cell, const std::string& text, int selStart,
                            int selLength) = 0;
    virtual void HideEditor() = 0;
    virtual bool EditorShown() const = 0;
    virtual bool EditorHasFocus() const = 0;
    virtual std::string EditorText() const = 0;
    virtual void FocusGrid() = 0;
    virtual void ShowPopupAt(int x, int y) = 0;
    virtual void SetAutoPopup(bool on) = 0;
    // Builds the popup menu of that name; returns its root item (or null).
    virtual void* BuildPopupMenu(const std::string& name) = 0;
    virtual void FreePopupMenu() = 0;
    virtual int ImageHeight() const = 0;
    // The object the popup's items ask EV_AskPopupCell with (none: the
    // object BuildPopupMenu answered).
    virtual void* PopupOwner() const { return popupRoot_; }

    // Puts the cells in place and the cursor near the top left.
    void BuildGrid();
    void SendStatusClear();

private:
    static void RedrawThunk(void* context, cmcCellCapsule& capsule, int flags);
    static void AnswerThunk(void* context, cmcCellCapsule& capsule, int flag);
    void HandleEvent(const cmcEvMsg& msg);
    void MoveTo(int column, int row, bool show = true);
    void UpdateSelectionFrom(int fromCol, int fromRow, int column, int row);
    bool StepFind(int& column, int& row, int dc, int dr, bool wrap) const;
    bool NearestBeyond(int& column, int& row, int dc, int dr) const;
    void SetSelected(int column, int row, bool on);
    void SetMarked(int column, int row, bool on);
    bool MultiSlot(int column, int row);
    int RowOfIndex(int cellId, int index);
    void SelectRange(const cmcCellCapsule& capsule);
    bool PassFramed(cmcCellCapsule& capsule);
    int CellUnderPoint(int x, int y, int& row);
    void PlaceText(cuiCellPaint& paint, const cmcCellObj& cell);
    void PlaceMark(cuiCellPaint& paint, const cmcCellCapsule& answer, const cmcCellObj& cell);
    void RepaintHighlighted();

    void* gridHandle_ = nullptr;
    const void* imageList_ = nullptr;
    bool building_ = false;
    bool settingColumn_ = false;
    bool selectionActive_ = false;
    bool leftHeld_ = false;
    bool holdExit_ = false;
    int goalCol_ = 0;
    int goalRow_ = 0;
    int anchorCol_ = -1;
    int anchorRow_ = -1;
    int editorCol_ = -1;
    int editorRow_ = -1;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    int popupCol_ = -1;
    int popupRow_ = -1;
    std::string popupName_;
    void* popupRoot_ = nullptr;
    platform::Rect lastRect_;
    cmcCellCapsule drawCapsule_;
};
