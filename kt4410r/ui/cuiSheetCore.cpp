/*
 * Takes every key, click, editor commit and popup command to the cell handler as a cmcCellCapsule,
 * repaints the cells a handler names, keeps the cell popup menu in step with the cursor, and plans
 * each cell's paint without a canvas. The navigator, editing and selection rooms call back through
 * the Host overrides, which mostly end in SendCommand; SendCommand fills a capsule with
 * FillCapsule, asks the handler whether the cell is disabled, then calls it in a loop that follows
 * redirects and repeats. Handlers reach back through RedrawThunk and AnswerThunk, which carry this
 * as context. The constructor listens on the event bus and the destructor stops listening, so the
 * object must not move while it lives.
 */
#include "ui/cuiSheetCore.h"

#include "core/CellMarkupTables.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPrintGrey = 0x606060;
constexpr uint32_t kRuleGrey = 0x808080;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kHighlight = 0x8000000D;
constexpr uint32_t kHighlightText = 0x8000000E;
constexpr uint32_t kBtnFace = 0x8000000F;
constexpr uint32_t kGrayText = 0x80000011;
constexpr uint32_t kLtGray = 0xC0C0C0;
// The hatch of a read-only cell: a pale blue-grey, apart from every grey the
// sheet draws text in, light enough to print under black text.
constexpr uint32_t kReadOnlyHatch = 0xD8C8B8;  // 0x00BBGGRR

}  // namespace

// The listener is registered with this as its user value; OnEvent casts that value back, so the
// registration is only valid while this object lives at this address.
cuiSheetCore::cuiSheetCore(const cuiSheetEnv& env, const cmcCellCapsule* templateCapsule, int preselectCellId,
                           int preselectIndex, std::string layoutName)
    : cuiSheetLayout(env, templateCapsule, preselectCellId, preselectIndex, std::move(layoutName))
{
    if (env_.events) {
        env_.events->Listen(&cuiSheetCore::OnEvent, this);
    }
}

// Listening stops before EV_OwnerClosed is sent, so HandleEvent no longer runs on this object
// while it is torn down; the message names gridHandle_, which stays null when SetGridHandle was
// never called.
cuiSheetCore::~cuiSheetCore()
{
    if (env_.events) {
        env_.events->Unlisten(&cuiSheetCore::OnEvent, this);
        // Drop-downs and editors opened from this grid close with it.
        env_.events->Send(EV_OwnerClosed, nullptr, cmcEvValue(gridHandle_));
    }
}

// ---------------------------------------------------------------- building

void cuiSheetCore::CreateControls()
{
    ReadStyle();
    BuildGrid();
}

void cuiSheetCore::BuildGrid()
{
    BuildCells();
    // Each fixed count is clamped to one less than the column or row count, so one scrolling
    // column and row remain: a fixed-columns option of 5 with 3 columns gives 2 fixed columns.
    Grid().SetFixed(std::min(FixedColsOption(), ColCount() - 1), std::min(FixedRowsOption(), RowCount() - 1));
    Grid().SetLeftCol(Grid().FixedCols());
    Grid().SetTopRow(Grid().FixedRows());
    // The cursor is first put at 0,0 without the navigator's checks, then moved down, up, right
    // and left in turn, so it ends where the navigator's own moves leave it near the top left.
    SetCurrentDirect(0, 0);
    navigator_.MoveCursor(0, 1);
    navigator_.MoveCursor(0, -1);
    navigator_.MoveCursor(1, 0);
    navigator_.MoveCursor(-1, 0);
}

void cuiSheetCore::Build()
{
    // The environment's dispatch is only a default: a handler given through SetHandler before
    // Build is kept.
    if (!handler_) {
        handler_ = env_.dispatch;
    }
    // While building_ is set PlanCell returns an empty paint, so nothing is drawn from a
    // half-built grid.
    building_ = true;
    CreateControls();
    // A remembered position that no longer fits the rebuilt grid is dropped: both parts become -1,
    // and the preselect search below runs instead.
    if (rememberCol_ >= ColCount() || rememberRow_ >= RowCount()) {
        rememberCol_ = rememberRow_ = -1;
    }
    if (rememberCol_ < 0 || rememberRow_ < 0) {
        // A preselect id of 0 means none; otherwise the grid is scanned row by row, left to right,
        // and the first selectable cell with that id and index gets the cursor.
        if (preselectCellId_ != 0) {
            bool found = false;
            for (int r = 0; r < RowCount() && !found; ++r) {
                for (int c = 0; c < ColCount() && !found; ++c) {
                    const cmcCellObj& cell = CellAt(c, r);
                    if (IsSelectable(c, r) && cell.cellId == preselectCellId_ && cell.index == preselectIndex_) {
                        SetCurrent(c, r);
                        found = true;
                    }
                }
            }
        }
    } else if (IsSelectable(rememberCol_, rememberRow_)) {
        // The scroll position is restored before the cursor, set directly, so the view shows the
        // same part of the sheet as before the rebuild.
        Grid().SetLeftCol(rememberLeft_);
        Grid().SetTopRow(rememberTop_);
        SetCurrentDirect(rememberCol_, rememberRow_);
    }
    // A cursor left on a cell that cannot be selected disables the whole grid.
    if (!IsSelectable(CursorCol(), CursorRow())) {
        SetGridEnabled(false);
    }
    building_ = false;
    // Paints asked for during the build planned nothing, so every cell is repainted once building_
    // is cleared.
    InvalidateAll();
    UpdatePopup(CursorCol(), CursorRow(), false);
}

// ---------------------------------------------------------------- commands

void cuiSheetCore::FillCapsule(int column, int row, cmcCellCapsule& capsule)
{
    // Clear drops whatever a previous request left in the capsule before its fields are set anew.
    capsule.Clear();
    capsule.grid = gridHandle_;
    capsule.owner = gridHandle_;
    capsule.cell = &CellAt(column, row);
    // The capsule only points at lastRect_, so the rectangle stays readable after return, until
    // the next FillCapsule or PlanCell overwrites it.
    lastRect_ = Grid().CellRect(column, row);
    capsule.cellRect = &lastRect_;
    capsule.imageList = const_cast<void*>(imageList_);
    capsule.parent = TemplateCapsule();
    // The handler reaches back into this sheet through these two callbacks: redraw ends in
    // RedrawMatching and answer in OnCommandAnswer.
    capsule.redraw = &cuiSheetCore::RedrawThunk;
    capsule.redrawContext = this;
    capsule.answer = &cuiSheetCore::AnswerThunk;
    capsule.answerContext = this;
    if (column == CursorCol() && row == CursorRow()) {
        capsule.flags |= cmcCellCapsule::kCurrentCell;
    }
    if (Printing()) {
        capsule.flags |= cmcCellCapsule::kPrinting;
    }
    capsule.sheet = this;
    selection_.Describe(capsule);
}

// A drop-down reports the chosen cell to its owner cell as a list choice and
// hides; nothing else is done in it.
bool cuiSheetCore::PassFramed(cmcCellCapsule& capsule)
{
    // Only execute and double click are passed on; any other command is dropped, and SendCommand
    // leaves its loop after this call either way.
    if (capsule.command != cmcCellCapsule::kExecute && capsule.command != cmcCellCapsule::kDoubleClick) {
        return false;
    }
    cmcCellCapsule choice;
    if (TemplateCapsule()) {
        choice.Assign(*TemplateCapsule());
    }
    // choice.parent points at the caller's capsule, so the handler may follow it only during this
    // call.
    choice.parent = &capsule;
    choice.mode = cmcCellCapsule::kListChoice;
    if (handler_) {
        handler_(choice, true);
    }
    HideParent();
    return true;
}

// Whether the request would change the cell's value: typed keys, Enter, a
// double click, an editor's text, and the popup's commands but copy and help.
bool cuiSheetCore::IsInput(int command, int editEvent, const std::string* text)
{
    // Text means an editor commit. A nonzero editEvent is a popup command, which is input except
    // copy and help. Otherwise commands after kRender up to and including kDoubleClick count;
    // kRender itself does not.
    if (text != nullptr) {
        return true;
    }
    if (editEvent != 0) {
        return editEvent != CL_PMenu_Copy && editEvent != CL_PMenu_Help;
    }
    return command > cmcCellCapsule::kRender && command <= cmcCellCapsule::kDoubleClick;
}

bool cuiSheetCore::CellDisabled(int column, int row)
{
    // A cell outside the grid, or any cell when there is no handler, is never reported disabled.
    if (!InGrid(column, row) || !handler_) {
        return false;
    }
    cmcCellCapsule capsule;
    FillCapsule(column, row, capsule);
    capsule.command = cmcCellCapsule::kRender;
    // The handler sets the disabled state anew on every render.
    cmcCellObj& cell = CellAt(column, row);
    // The flag is cleared before the render, so a handler that does not set it leaves the cell
    // enabled.
    cell.stateFlags &= static_cast<uint8_t>(~cmcCellObj::kDisabled);
    handler_(capsule, false);
    return (cell.stateFlags & cmcCellObj::kDisabled) != 0;
}

// A cell the handler marks disabled when it draws takes no input: the
// request goes no further, and the handler is asked to say why.
bool cuiSheetCore::RefusesInput(int column, int row)
{
    if (!CellDisabled(column, row)) {
        return false;
    }
    cmcCellCapsule explain;
    FillCapsule(column, row, explain);
    explain.command = cmcCellCapsule::kExplainDisabled;
    // handler_ is known to be set here, since CellDisabled answers false without one. The cell is
    // repainted so its disabled look shows at once.
    handler_(explain, false);
    InvalidateCell(column, row);
    return true;
}

void cuiSheetCore::SendCommand(int column, int row, int command, int editEvent, const std::string* text)
{
    if (!InGrid(column, row)) {
        return;
    }
    // A framed drop-down skips the disabled check: its requests only report a choice.
    if (!Framed() && IsInput(command, editEvent, text) && RefusesInput(column, row)) {
        return;
    }
    cmcCellCapsule capsule;
    // The pause between repeats starts at 30 ms and drops by 6 each time: 30, 24, 18, 12, 6, then
    // none, so five pauses of 90 ms in all.
    int delay = 30;
    int c = column;
    int r = row;
    // kMaxPasses caps a handler that keeps asking for repeats at 64 passes.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        FillCapsule(c, r, capsule);
        capsule.command = command;
        capsule.editEvent = editEvent;
        // Committed text goes only with the first pass, as typed input with command 0; later
        // passes carry the repeat command.
        if (text && pass == 0) {
            capsule.mode = cmcCellCapsule::kTyped;
            capsule.command = 0;
            capsule.input = *text;
        }
        if (Framed()) {
            PassFramed(capsule);
            break;
        }
        const int result = handler_ ? handler_(capsule, true) : 0;
        // The redirect is copied out because the next pass refills the capsule.
        const cmcCellRedirect redirect = capsule.redirect;
        if (redirect.flag) {
            // After a go-to the cursor's new cell receives any repeated command and any editor the
            // result asks for.
            navigator_.GoToCell(redirect.category, redirect.cellId, redirect.index);
            c = CursorCol();
            r = CursorRow();
            capsule.cell = &CellAt(c, r);
        }
        if (result == cmcCellCapsule::kDropDownOpened) {
            selection_.ClearSelection();
        } else if (result == cmcCellCapsule::kOpenEditor) {
            OpenEditor(c, r, capsule.output, capsule.selectionStart, capsule.selectionLength);
        }
        if (redirect.repeatCommand == 0) {
            break;
        }
        // A go-to that did not reach its target must not repeat the command
        // on whatever cell the cursor rests on.
        if (redirect.flag &&
            CellAt(c, r).GetIdentity() != cmcCellIdentity{redirect.category, redirect.cellId, redirect.index}) {
            break;
        }
        // The handler's repeat command becomes the command of the next pass on the same or the
        // redirected cell.
        command = redirect.repeatCommand;
        if (delay >= 1) {
            // Pending paints are flushed before each pause, so every step of a repeat shows on
            // screen.
            FlushPaints();
            platform::CurrentClock().SleepMs(static_cast<uint32_t>(delay));
            delay -= 6;
        }
    }
    if (!Framed()) {
        // The last pass's capsule decides the selection: a range only when multi-selection is on
        // and the handler asked for one, otherwise the selection shrinks to the cursor cell.
        if (MultiSelectKind() != kMultiOff && (capsule.multiSelection & cmcCellCapsule::kSelectRange)) {
            selection_.SelectRange(capsule);
        } else {
            selection_.ClearSelection();
            selection_.UpdateMultiSelection(CursorCol(), CursorRow());
        }
    }
    if (env_.events && !WindowSheet()) {
        env_.events->Send(EV_RefreshMenu, nullptr, 0);
    }
}

void cuiSheetCore::RedrawMatching(const cmcCellObj& probe, int flags)
{
    // With no cells or no flags there is nothing to match.
    if (!HasSlots() || flags == 0) {
        return;
    }
    // The scan reaches one row and column past the last visible ones, clamped to the grid; it
    // starts at 0, so cells scrolled off above or to the left are invalidated too.
    const int lastRow = std::min(Grid().LastVisibleRow() + 1, RowCount() - 1);
    const int lastCol = std::min(Grid().LastVisibleCol() + 1, ColCount() - 1);
    const bool noCategory = probe.category == cmcCellObj::kNoCategory;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastCol; ++c) {
            const cmcCellObj& cell = CellAt(c, r);
            const bool real = cell.cellId != cmcCellObj::kNoCell;
            // Flag bits combine by OR: 0x01 same id and index, 0x02 same category, 0x04 same id,
            // 0x08 same index, 0x10 same category with index within 1, 0x20 every real cell, 0x40
            // index at least, 0x80 index at most. With 0x10 and probe index 5, indexes 4, 5 and 6
            // match.
            const bool match =
                ((flags & 0x01) && cell.cellId == probe.cellId && cell.index == probe.index) ||
                ((flags & 0x02) && cell.category == probe.category) ||
                ((flags & 0x04) && cell.cellId == probe.cellId) ||
                ((flags & 0x08) && real && !noCategory && cell.index == probe.index) ||
                ((flags & 0x10) && real && cell.category == probe.category && std::abs(cell.index - probe.index) <= 1) ||
                ((flags & 0x20) && real) ||
                ((flags & 0x40) && real && !noCategory && cell.index >= probe.index) ||
                ((flags & 0x80) && real && !noCategory && cell.index <= probe.index);
            if (match) {
                InvalidateCell(c, r);
            }
        }
    }
}

void cuiSheetCore::RedrawThunk(void* context, cmcCellCapsule& capsule, int flags)
{
    // A callback without a context or without a cell is ignored.
    if (context && capsule.cell) {
        static_cast<cuiSheetCore*>(context)->RedrawMatching(*capsule.cell, flags);
    }
}

void cuiSheetCore::AnswerThunk(void* context, cmcCellCapsule& capsule, int flag)
{
    if (context) {
        static_cast<cuiSheetCore*>(context)->OnCommandAnswer(capsule, flag);
    }
}

void cuiSheetCore::OnCommandAnswer(cmcCellCapsule& capsule, int flag)
{
    // Only an answer with flag 0 about the cursor's own cell, compared by address, opens the
    // editor.
    if (flag == 0 && HasSlots() && capsule.cell == &CellAt(CursorCol(), CursorRow())) {
        OpenEditor(CursorCol(), CursorRow(), capsule.output, capsule.selectionStart, capsule.selectionLength);
    }
}

void cuiSheetCore::OpenEditor(int column, int row, const std::string& text, int selStart, int selLength)
{
    if (!InGrid(column, row)) {
        return;
    }
    selection_.ClearSelection();
    navigator_.SetCurrent(column, row);
    // The editor's line height is the measured height of "A" in the cell's font.
    editing_.Open(column, row, text, selStart, selLength, MeasureLine(CellAt(column, row), "A").height);
}

// ---------------------------------------------------------------- the rooms' requests

bool cuiSheetCore::ExtendingSelection()
{
    // A running record delete lets go of a drag: nothing grows under it.
    if (env_.bulkDeleteRunning && env_.bulkDeleteRunning()) {
        // The held left button is released, so the drag ends rather than waiting for the delete to
        // finish.
        navigator_.ReleaseLeft();
        return false;
    }
    return ShiftDown() || navigator_.LeftHeld();
}

void cuiSheetCore::CommitText(int column, int row, const std::string& text)
{
    // A commit takes the same road as a key, with command 0 and the text as typed input.
    SendCommand(column, row, 0, 0, &text);
}

void cuiSheetCore::CellEntering(int column, int row)
{
    // EV_CellChanged is posted only when the cursor really changes cell, with category, id and
    // index as three ints.
    if ((column != CursorCol() || row != CursorRow()) && env_.events && !WindowSheet()) {
        const cmcCellIdentity key = CellAt(column, row).GetIdentity();
        const int payload[3] = {key.category, key.cellId, key.index};
        env_.events->PostData(EV_CellChanged, payload, static_cast<int>(sizeof payload));
    }
    UpdatePopup(column, row, false);
    selection_.UpdateMultiSelection(column, row);
}

void cuiSheetCore::CursorMoved(int fromCol, int fromRow, int column, int row)
{
    selection_.UpdateFrom(fromCol, fromRow, column, row);
    UpdatePopup(column, row, false);
}

void cuiSheetCore::SendStatusClear()
{
    if (env_.events && !WindowSheet()) {
        // The status text is cleared by sending an empty string.
        env_.events->SendText(EV_StatusText, cmcEvObject(clWindowText), kBtnFace, "");
    }
}

// ---------------------------------------------------------------- focus and popup

void cuiSheetCore::RepaintHighlighted()
{
    // Every cell is scanned, not just the visible ones, and each highlighted cell is repainted
    // with its joined run.
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            if (selection_.IsHighlighted(c, r)) {
                InvalidateCellRun(c, r);
            }
        }
    }
}

void cuiSheetCore::GridGotFocus()
{
    if (!HasSlots()) {
        return;
    }
    // force rebuilds the popup even for the cell it was last made for, since losing focus freed
    // it.
    UpdatePopup(CursorCol(), CursorRow(), true);
    RepaintHighlighted();
}

void cuiSheetCore::GridLostFocus()
{
    FreePopupMenu();
    // popupName_ is kept, which is why GridGotFocus must force the rebuild.
    popupRoot_ = nullptr;
    if (env_.events && !WindowSheet()) {
        env_.events->Send(EV_ClearMenuItem, nullptr, kEditMenuTop);
        env_.events->Send(EV_RefreshMenu, nullptr, 0);
    }
    if (HasSlots()) {
        RepaintHighlighted();
    }
}

void cuiSheetCore::UpdatePopup(int column, int row, bool force)
{
    if (Printing() || WindowSheet() || !GridHasFocus() || !InGrid(column, row)) {
        return;
    }
    // Arriving again at the cell the popup was made for does nothing unless forced.
    if (column == popupCol_ && row == popupRow_ && !force) {
        return;
    }
    popupCol_ = column;
    popupRow_ = row;
    const std::string name = CellAt(column, row).PopupMenuName();
    // A cell with the same popup name, or with none, keeps the current menu: moving from a cell
    // with a popup to one without leaves the first popup in place.
    if ((name == popupName_ || name.empty()) && !force) {
        if (env_.events) {
            env_.events->Send(EV_RefreshMenu, nullptr, 0);
        }
        return;
    }
    popupName_ = name;
    // The old menu is freed and its edit-menu item cleared before a new one is built, so no item
    // refers to a freed root.
    FreePopupMenu();
    popupRoot_ = nullptr;
    if (env_.events) {
        env_.events->Send(EV_ClearMenuItem, nullptr, kEditMenuTop);
    }
    if (!name.empty()) {
        popupRoot_ = BuildPopupMenu(name);
        if (env_.events) {
            env_.events->SendText(EV_BuildMenuItem, popupRoot_, kEditMenuTop, name);
        }
    }
    if (env_.events) {
        env_.events->Send(EV_RefreshMenu, nullptr, 0);
    }
}

void cuiSheetCore::PopupItemClick(int itemCellId)
{
    if (HasSlots()) {
        SendCommand(CursorCol(), CursorRow(), 0, itemCellId);
    }
}

// ---------------------------------------------------------------- bus

void cuiSheetCore::OnEvent(void* user, const cmcEvMsg& msg)
{
    // user is the this registered in the constructor.
    static_cast<cuiSheetCore*>(user)->HandleEvent(msg);
}

void cuiSheetCore::HandleEvent(const cmcEvMsg& msg)
{
    // A probe with category 0, id 0 and index -1; each case below overwrites only the field its
    // flag compares.
    cmcCellObj probe;
    probe.category = 0;
    probe.cellId = 0;
    probe.index = -1;
    const int value = static_cast<int>(msg.value);
    switch (msg.code) {
    case EV_AskPopupCell:
        // The menus ask while the popup is made ready for a cell, which a
        // click does before the cursor reaches that cell: the answer is the
        // cell the popup was last made ready for.
        if (PopupOwner() && msg.object == PopupOwner() && HasSlots() && env_.events) {
            // Outside the grid the popup cell falls back to the cursor's cell.
            const bool ready = InGrid(popupCol_, popupRow_);
            const cmcCellObj& cell = ready ? CellAt(popupCol_, popupRow_) : CellAt(CursorCol(), CursorRow());
            env_.events->AnswerItem(cmcCellObj(cell));
        }
        return;
    case EV_RedrawAll:
        // Each shift picks one flag of RedrawMatching: 1 << 5 is 0x20, every real cell.
        RedrawMatching(probe, 1 << 5);
        return;
    case EV_RedrawCategory:
        probe.category = value;
        RedrawMatching(probe, 1 << 1);
        return;
    case EV_RedrawCellId:
        probe.cellId = value;
        RedrawMatching(probe, 1 << 2);
        return;
    case EV_RedrawIndex:
        probe.index = value;
        RedrawMatching(probe, 1 << 3);
        return;
    case EV_RedrawIndexUpTo:
        probe.index = value;
        // Up-to uses 0x80 (index at most value) and From below uses 0x40 (index at least value).
        RedrawMatching(probe, 1 << 7);
        return;
    case EV_RedrawIndexFrom:
        probe.index = value;
        RedrawMatching(probe, 1 << 6);
        return;
    case EV_CommitEdits:
        // Pending editor text is committed through the editor's exit.
        editing_.EditorExit();
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- painting

void cuiSheetCore::InvalidateCellRun(int column, int row)
{
    if (!InGrid(column, row)) {
        return;
    }
    InvalidateCell(column, row);
    // Joined cells to the right are repainted until the first cell without the flag or the grid's
    // end.
    for (int c = column + 1; c < ColCount() && (CellAt(c, row).stateFlags & cmcCellObj::kJoined); ++c) {
        InvalidateCell(c, row);
    }
}

void cuiSheetCore::PlaceText(cuiCellPaint& paint, const cmcCellObj& cell)
{
    // The print scale multiplies the padding: 4 × scale at left and right, scale at top and
    // bottom.
    const int scale = PrintScale();
    const platform::Rect& t = paint.textRect;
    const platform::Size extent = CaptionExtent(cell, paint.text);
    const int valign = (cell.layoutFlags & cmcCellObj::kAlignVMask) >> 2;
    const int halign = cell.layoutFlags & cmcCellObj::kAlignHMask;
    // Vertical 1 centres, 2 puts the text at the bottom, anything else at the top. With top 10,
    // Bottom() 29 and text 12 high, centred y = 10 + (30 - 10 - 12) / 2 = 14.
    int y = valign == 1   ? t.top + (t.Bottom() + 1 - t.top - extent.height) / 2
            : valign == 2 ? t.Bottom() - extent.height - scale
                          : t.top + scale;
    size_t start = 0;
    while (true) {
        // Text splits at each newline into lines, each measured and placed below the last; text
        // without a newline, even empty, gives a single line.
        const size_t lf = paint.text.find('\n', start);
        cuiCellPaint::Line line;
        line.text = paint.text.substr(start, lf == std::string::npos ? lf : lf - start);
        const platform::Size size = MeasureLine(cell, line.text);
        line.width = size.width;
        line.x = halign == 1   ? t.left + (t.Right() + 1 - t.left - size.width) / 2
                 : halign == 2 ? t.Right() - size.width - 4 * scale + 1
                               : t.left + 4 * scale;
        line.y = y;
        y += size.height;
        paint.lines.push_back(std::move(line));
        if (lf == std::string::npos) {
            return;
        }
        start = lf + 1;
    }
}

void cuiSheetCore::PlaceMark(cuiCellPaint& paint, const cmcCellCapsule& answer, const cmcCellObj& cell)
{
    // No image list, or no error or warning in the handler's answer, means no mark.
    if (!imageList_ || !(answer.flags & (cmcCellCapsule::kError | cmcCellCapsule::kWarning))) {
        return;
    }
    const platform::Rect& r = paint.rect;
    // On paper the mark is half the cell's height and inset by an eighth of that: a 40-high cell
    // gives size 20, inset 2.
    const int size = Printing() ? r.height / 2 : ImageHeight();
    const int e = size / 8;
    int position = answer.markPosition;
    if (position == 0) {
        // Without a position from the handler, right-aligned cells put the mark at the left edge
        // and others just after the text.
        position = (cell.layoutFlags & cmcCellObj::kAlignHMask) == 2 ? 1 : 3;
    }
    if (position == 1) {
        paint.markX = r.left + e;
    } else if (position == 3) {
        const int pen = paint.lines.empty() ? r.left : paint.lines.back().x + paint.lines.back().width;
        // After the text, clamped so the mark still fits inside the right edge.
        paint.markX = std::min(pen, r.Right() - size - 1);
    } else {
        paint.markX = r.Right() - size - 1;
    }
    paint.markY = Printing() ? r.Bottom() - size - e : r.Bottom() - ImageHeight() - 1;
    // When both flags are set, the error image wins.
    paint.mark = (answer.flags & cmcCellCapsule::kError) ? 9 : 8;
}

cuiCellPaint cuiSheetCore::PlanCell(int column, int row, bool focused, const PaintPrepare& prepare)
{
    cuiCellPaint paint;
    // An empty paint with draw false is returned while building, with no cells, outside the grid,
    // or for a column or row of zero size.
    if (building_ || !HasSlots() || !InGrid(column, row) || Grid().ColWidth(column) < 1 ||
        Grid().RowHeight(row) < 1) {
        return paint;
    }
    paint.draw = true;
    paint.rect = Grid().CellRect(column, row);
    paint.textRect = paint.rect;
    int owner = column;
    // A continued cell's text belongs to the first cell to its left without the flag. With columns
    // 4 and 5 continued and 3 not, column 5 walks to 3 and its text rectangle spans columns 3 to
    // 5.
    while (owner > 0 && (CellAt(owner, row).layoutFlags & cmcCellObj::kContinued)) {
        --owner;
        paint.textRect.left -= Grid().ColWidth(owner);
        paint.textRect.width += Grid().ColWidth(owner);
    }
    cmcCellObj& cell = CellAt(owner, row);
    paint.cell = &cell;

    paint.highlighted = selection_.IsHighlighted(column, row);
    if (!paint.highlighted && row == CursorRow() && (CellAt(column, row).stateFlags & cmcCellObj::kJoined)) {
        // A "T" run shows the highlight of the cell it belongs to.
        paint.highlighted = RunOwner(column, row) == CursorCol();
    }
    const uint32_t colour = cell.colour;
    const bool plain = colour == clWindow || colour == kWhite;
    uint32_t textColour = kBlack;
    bool btnFaceHighlight = false;
    // On paper plain cells print black on white and others white on grey; on screen the cell's
    // colour shows unless it is highlighted with no editor shown.
    if (Printing()) {
        paint.background = plain ? kWhite : kPrintGrey;
        textColour = plain ? kBlack : kWhite;
    } else if (!paint.highlighted || EditorShown()) {
        paint.background = colour;
    } else if (focused || Framed()) {
        paint.background = kHighlight;
    } else {
        paint.background = kBtnFace;
        btnFaceHighlight = true;
    }
    // Only a white background is left unfilled.
    paint.fill = paint.background != kWhite;
    if (cell.layoutFlags & cmcCellObj::kBottomRule) {
        paint.bottomRule = true;
        paint.ruleColour = plain ? (Printing() ? kBlack : kRuleGrey) : kWhite;
    }
    // The font is worked out in a lambda because it runs twice: before the render and again after
    // the handler may have changed the colour or the disabled state.
    const auto paintFont = [&] {
        cmcFont font = cell.font ? *cell.font : (BasicCell().font ? *BasicCell().font : cmcFont{});
        if (paint.background == kHighlight) {
            font.colour = kHighlightText;
        }
        if (Printing()) {
            font.colour = textColour;
        } else if (btnFaceHighlight && (font.colour == kBtnFace || font.colour == kLtGray || font.colour == kGrayText)) {
            font.colour = clWindow;
        }
        if (!Printing() && paint.background != kHighlight && (cell.stateFlags & cmcCellObj::kDisabled)) {
            // A cell that takes no input reads grey, as a disabled control
            // does, also under the cursor of an unfocused sheet.
            font.colour = kGrayText;
        }
        return font;
    };
    paint.font = paintFont();
    // A cell that takes no input is hatched, on paper too; the focused
    // cursor's highlight covers it. Before the render this is the state the
    // cell had when it last rendered (the canvas is prepared first); the
    // render may change it, and the widget then draws the cell again.
    const auto hatched = [&] {
        return (cell.stateFlags & cmcCellObj::kDisabled) != 0 && paint.background != kHighlight;
    };
    paint.hatch = hatched();
    paint.hatchColour = kReadOnlyHatch;

    // prepare runs once, with colours and hatch known but before the handler renders; what it
    // returns becomes the capsule's canvas.
    void* canvas = prepare ? prepare(paint) : nullptr;
    // A member capsule is reused and cleared, so PlaceMark can read the render's flags below.
    cmcCellCapsule& capsule = drawCapsule_;
    capsule.Clear();
    if (cell.cellId == cmcCellObj::kNoCell) {
        // A cell without an id shows its caption; the handler is not asked and the cleared capsule
        // gives no mark.
        paint.text = cell.Caption();
    } else {
        capsule.parent = TemplateCapsule();
        capsule.grid = gridHandle_;
        capsule.owner = gridHandle_;
        capsule.cell = &cell;
        capsule.canvas = canvas;
        capsule.imageList = const_cast<void*>(imageList_);
        // Unlike FillCapsule, the handler here gets the widened text rectangle of a continued run.
        lastRect_ = paint.textRect;
        capsule.cellRect = &lastRect_;
        capsule.sheet = this;
        capsule.flags = static_cast<uint8_t>((paint.highlighted ? cmcCellCapsule::kCurrentCell : 0) |
                                             (Printing() ? cmcCellCapsule::kPrinting : 0));
        capsule.command = cmcCellCapsule::kRender;
        // The handler sets the disabled state anew on every render.
        cell.stateFlags &= static_cast<uint8_t>(~cmcCellObj::kDisabled);
        if (handler_) {
            handler_(capsule, false);
        }
        paint.text = capsule.output;
        // The handler may have given the cell its text colour, or marked it
        // disabled.
        paint.font = paintFont();
    }
    // The hatch is worked out again, since the render may have marked the cell disabled or
    // enabled.
    paint.hatch = hatched();
    PlaceText(paint, cell);
    PlaceMark(paint, capsule, cell);
    // The error and warning flags are cleared once the mark is placed.
    capsule.flags &= static_cast<uint8_t>(~(cmcCellCapsule::kError | cmcCellCapsule::kWarning));
    return paint;
}
