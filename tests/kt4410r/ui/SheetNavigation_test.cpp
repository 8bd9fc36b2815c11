/*
 * Checks where the cursor goes on a built sheet under arrow and page keys, typed characters,
 * pointer moves, presses and releases, double clicks, popups and timed scrolling. Each test builds
 * a TestSheet from a layout, places the cursor with Put and drives the Grid entry points. It then
 * reads the cursor caption with At, along with the commands the fixture's handler records and the
 * events heard on the bus. Moves land only on selectable cells, while blocked moves, function keys
 * and typed characters become commands to the cursor cell.
 */
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

// Where the cursor goes: keys, pointer and scrolling.
using Navigation = SheetFixture;
using Core = cuiSheetCore;

// a b c      ("e" cannot be selected)
// d e f
// g h i
const std::vector<std::string> kKeys = {"{S}a|{S}b|{S}c", "{S}d|e|{S}f", "{S}g|{S}h|{S}i"};

// command is what the handler must record for the cursor cell after the key, together with the
// destination's caption; 0 means nothing is sent.
struct KeyCase {
    const char* from;
    int key;
    int shift;
    const char* to;
    int command;  // sent to the cursor cell, 0 none
};

TEST_F(Navigation, KeysMoveOverSelectableCellsOrReachTheCell)
{
    // Right from d passes the unselectable e to reach f. A move against the grid's edge stays put
    // and sends a blocked command, while Down from g on the last row stays silently. Ctrl+Up alone
    // does not move, but Ctrl+Shift+Up does. F1 and F12 become 0x7000 and 0x7B00, one 0x100 step
    // per function key.
    const KeyCase cases[] = {
        {"d", Core::kKeyRight, 0, "f", 0},
        {"f", Core::kKeyLeft, 0, "d", 0},
        {"d", Core::kKeyLeft, 0, "d", Core::kCmdLeftBlocked},
        {"c", Core::kKeyRight, 0, "c", Core::kCmdRightBlocked},
        {"b", Core::kKeyDown, 0, "h", 0},
        {"h", Core::kKeyUp, 0, "b", 0},
        {"h", Core::kKeyUp, Core::kCtrl, "h", 0},
        {"h", Core::kKeyUp, Core::kCtrl | Core::kShift, "b", 0},
        {"g", Core::kKeyDown, 0, "g", 0},
        {"a", Core::kKeyNext, 0, "g", 0},
        {"i", Core::kKeyPrior, 0, "c", 0},
        {"a", Core::kKeyHome, 0, "a", 0},
        {"i", Core::kKeyEnd, 0, "i", 0},
        {"f", Core::kKeyF1, 0, "f", 0x7000},
        {"f", Core::kKeyF12, 0, "f", 0x7B00},
    };
    UseLayout("", kKeys);
    for (const auto& c : cases) {
        // A fresh sheet per case stops one case's cursor from carrying into the next.
        auto sheet = Built();
        Put(*sheet, c.from);
        handler.seen.clear();
        EXPECT_TRUE(sheet->GridKeyDown(c.key, c.shift)) << c.from << " key " << c.key;
        EXPECT_EQ(At(*sheet), c.to) << c.from << " key " << c.key;
        if (c.command == 0) {
            EXPECT_TRUE(handler.seen.empty()) << c.from << " key " << c.key;
        } else {
            ASSERT_EQ(handler.seen.size(), 1u) << c.from << " key " << c.key;
            EXPECT_EQ(handler.seen[0].command, c.command);
            EXPECT_EQ(handler.seen[0].caption, c.to);
        }
    }
}

TEST_F(Navigation, OtherKeysGoOnAndTypedCharactersReachTheCursorCell)
{
    UseLayout("", kKeys);
    auto sheet = Built();
    Put(*sheet, "f");
    // Return is not handled, so GridKeyDown returns false. The presses that follow, control codes
    // included, reach cell f as commands in display mode.
    EXPECT_FALSE(sheet->GridKeyDown(Core::kKeyReturn, 0));
    sheet->GridKeyPress(13);
    sheet->GridKeyPress(' ');
    sheet->GridKeyPress(8);
    sheet->GridKeyPress('7');
    ASSERT_EQ(handler.seen.size(), 4u);
    const int expected[] = {13, 32, 8, '7'};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(handler.seen[i].command, expected[i]);
        EXPECT_EQ(handler.seen[i].caption, "f");
        EXPECT_EQ(handler.seen[i].mode, cmcCellCapsule::kDisplay);
        EXPECT_TRUE(handler.seen[i].current);
    }
}

TEST_F(Navigation, PastTheLastCellOfALineTheNearestCellBeyondIsTaken)
{
    // a . .        Right from a finds nothing in its row: column 1 has c.
    // . . b        Down from a finds nothing in its column: row 1 has b.
    // . c .
    UseLayout("", {"{S}a|x|x", "x|x|{S}b", "x|{S}c|x"});
    auto sheet = Built();
    sheet->GridKeyDown(Core::kKeyRight, 0);
    EXPECT_EQ(At(*sheet), "c");
    sheet->GridKeyDown(Core::kKeyRight, 0);
    EXPECT_EQ(At(*sheet), "b");
    Put(*sheet, "a");
    Put(*sheet, "a");
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_EQ(At(*sheet), "b");
    // From c, up: column 1 above holds nothing; the nearest cell of row 1 to
    // the goal column 1 is b (the only one).
    Put(*sheet, "c");
    sheet->GridKeyDown(Core::kKeyUp, 0);
    EXPECT_EQ(At(*sheet), "b");
}

TEST_F(Navigation, AFramedListWrapsOnlyWithoutScrollBars)
{
    UseLayout("", {"{S}one", "{S}two", "{S}three"});
    auto sheet = MakeSheet();
    sheet->SetFramed(true);
    sheet->scrollBars = false;
    sheet->Build();
    Put(*sheet, "three");
    // Without scroll bars, Down from the last row wraps to the first row and Up wraps back.
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_EQ(At(*sheet), "one");
    sheet->GridKeyDown(Core::kKeyUp, 0);
    EXPECT_EQ(At(*sheet), "three");
    sheet->scrollBars = true;
    // With scroll bars the same key stays on the last row.
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_EQ(At(*sheet), "three");
}

TEST_F(Navigation, AFramedListChoosesOnAButtonReleaseAndFollowsThePointer)
{
    UseLayout("", {"{SWH}one", "{SWH}two", "{SWH}three"});
    auto sheet = MakeSheet();
    sheet->SetFramed(true);
    sheet->Build();
    const platform::Rect r = sheet->Grid().CellRect(0, 2);
    // In a framed list the cursor follows the pointer without a press. The left release then
    // chooses the cell in list-choice mode and hides the list once.
    sheet->GridMouseMove(r.left + 2, r.top + 2, false);
    EXPECT_EQ(At(*sheet), "three");
    sheet->GridMouseUp(Core::kLeftButton, r.left + 2, r.top + 2);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(sheet->hides, 1);
}

TEST_F(Navigation, RightClickMovesAndOpensThePopupOnlyOverSelectableCells)
{
    UseLayout("", {"{SWH(PopupMenu=PM_Ch)}a|{WH}b|{SWH}c"});
    auto sheet = Built();
    const platform::Rect b = sheet->Grid().CellRect(1, 0);
    const platform::Rect c = sheet->Grid().CellRect(2, 0);
    // A right press over the unselectable b neither moves the cursor nor opens a popup. Over c it
    // moves the cursor, opens one popup and leaves no left button held.
    sheet->GridPress(Core::kRightButton, b.left + 1, b.top + 1);
    EXPECT_TRUE(sheet->popupsShown.empty());
    sheet->GridPress(Core::kRightButton, c.left + 1, c.top + 1);
    EXPECT_EQ(At(*sheet), "c");
    ASSERT_EQ(sheet->popupsShown.size(), 1u);
    EXPECT_FALSE(sheet->Navigation().LeftHeld());
}

TEST_F(Navigation, DoubleClickActsOnlyOnTheCursorCell)
{
    UseLayout("", {"{SWH}a|{SWH}b"});
    auto sheet = Built();
    const platform::Rect b = sheet->Grid().CellRect(1, 0);
    // b is not the cursor cell, so a double click on it sends nothing.
    sheet->GridDblClick(b.left + 1, b.top + 1);
    EXPECT_TRUE(handler.seen.empty());
    const platform::Rect a = sheet->Grid().CellRect(0, 0);
    sheet->GridDblClick(a.left + 1, a.top + 1);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].command, cmcCellCapsule::kDoubleClick);
}

TEST_F(Navigation, SelectingACellPostsItsKeyAndClearsTheStatus)
{
    UseLayout("", {"{S(%CT_Mch.CL_Mch_FreqR[3])}a", "{S(%CT_Mch.CL_Mch_Nar[4])}b"});
    auto sheet = Built();
    std::vector<std::vector<int>> keys;
    int statusClears = 0;
    struct Ctx {
        std::vector<std::vector<int>>* keys;
        int* clears;
    } ctx{&keys, &statusClears};
    // EV_CellChanged carries three ints in 12 bytes: the category, item and index of the new cell.
    // An empty EV_StatusText counts as a status clear.
    auto hear = [](void* user, const cmcEvMsg& m) {
        auto* c = static_cast<Ctx*>(user);
        if (m.code == EV_CellChanged && m.Length() == 12) {
            const int* p = reinterpret_cast<const int*>(m.Data());
            c->keys->push_back({p[0], p[1], p[2]});
        }
        if (m.code == EV_StatusText && m.Text().empty()) {
            ++*c->clears;
        }
    };
    bus.Listen(hear, &ctx);
    // The first tick delivers what the build posted. Those keys are dropped so that only the move
    // is checked.
    bus.OnTick();
    keys.clear();
    sheet->GridKeyDown(Core::kKeyDown, 0);
    bus.OnTick();
    // Moving down to b posts category 2, item 112 and index 4.
    EXPECT_EQ(keys, (std::vector<std::vector<int>>{{2, 112, 4}}));
    EXPECT_GE(statusClears, 1);
    bus.Unlisten(hear, &ctx);
}

TEST_F(Navigation, TimedScrollStepsOneCellAndTheFirstRowBringsTheTopBack)
{
    std::vector<std::string> rows = {"{H}Head|{H}Head"};
    rows.push_back(":(LoopFrom 30)");
    rows.push_back("{SH(%CT_Mch.CL_Mch_FreqR[0])}|{SH(%CT_Mch.CL_Mch_Nar[0])}");
    rows.push_back(":(LoopTo)");
    UseLayout("(FixedRows=1)", rows);
    auto sheet = Built();
    sheet->Grid().SetClientSize(2000, 160);  // header and 9 rows of 16 pixels
    EXPECT_EQ(sheet->CursorRow(), 1);
    for (int i = 0; i < 12; ++i) {
        // Each timed step moves one row, so twelve steps from row 1 reach row 13 and scroll the
        // top row far enough to keep row 13 visible.
        sheet->GridTimedScroll(Core::kScrollDown);
    }
    EXPECT_EQ(sheet->CursorRow(), 13);
    EXPECT_GT(sheet->Grid().TopRow(), 1);
    EXPECT_LE(sheet->Grid().TopRow(), 13);
    EXPECT_GE(sheet->Grid().LastVisibleRow(), 13);
    // Right together with Up moves only the column, and Up together with Down cancels out.
    sheet->GridTimedScroll(Core::kScrollRight | Core::kScrollUp);
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(1, 13));
    sheet->GridTimedScroll(Core::kScrollUp | Core::kScrollDown);
    EXPECT_EQ(sheet->CursorRow(), 13);
    for (int i = 0; i < 12; ++i) {
        sheet->GridTimedScroll(Core::kScrollUp);
    }
    EXPECT_EQ(sheet->CursorRow(), 1);
    // Back on row 1, the top row returns to the first scrolling row.
    EXPECT_EQ(sheet->Grid().TopRow(), 1);
}

TEST_F(Navigation, ScrollHomeShowsTheTopLeftAndKeepsTheCursor)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back("{SH}r" + std::to_string(i) + "|{SWH}wide cell " + std::to_string(i));
    }
    UseLayout("(FixedRows=1)", rows);
    auto sheet = Built();
    sheet->Grid().SetClientSize(60, 48);
    // SetCurrent scrolls to keep cell (1,15) in the 60 by 48 client area.
    sheet->SetCurrent(1, 15);
    EXPECT_GT(sheet->Grid().TopRow(), 1);
    EXPECT_EQ(sheet->Grid().LeftCol(), 1);
    // ScrollHome shows the first scrolling row and column 0 but leaves the cursor where it was.
    sheet->ScrollHome();
    EXPECT_EQ(sheet->Grid().TopRow(), 1);
    EXPECT_EQ(sheet->Grid().LeftCol(), 0);
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(1, 15));
}

}  // namespace
