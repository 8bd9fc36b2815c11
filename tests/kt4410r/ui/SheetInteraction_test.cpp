/*
 * Checks cuiSheetCore's own behaviour through TestSheet and the fake handler: a framed list
 * reporting its choice to its owner cell, bus redraw events and handler redraw flags turned into
 * invalidated cells, redirects and repeats timed on the virtual clock, the paint plan's text,
 * colours, highlights and marks, joined cells, the popup menu's life on the bus, and the message
 * sent when a sheet closes. Three fixtures build their sheet in SetUp; the other tests build their
 * own.
 */
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

// The sheet's own part: the command road with its redirects and repeats,
// repaints, the cell popup and the paint plan.
using Interaction = SheetFixture;
using Core = cuiSheetCore;

TEST_F(Interaction, AFramedListReportsTheChoiceToItsOwnerCellAndIgnoresTyping)
{
    UseLayout("", {"{S(%.Flex0[0])}one", "{S(%.Flex0[1])}two"});
    cmcCellObj owner;
    owner.category = 2;
    owner.cellId = 112;
    owner.index = 9;
    cmcCellCapsule ownerCapsule;
    ownerCapsule.cell = &owner;
    // The owner capsule is the sheet's template, which is how the list knows the cell its choice
    // belongs to.
    auto sheet = MakeSheet(&ownerCapsule);
    sheet->SetFramed(true);
    sheet->scrollBars = false;
    sheet->Build();
    // Typing a letter or a space in a framed list sends nothing and keeps the sheet shown.
    sheet->GridKeyPress('x');
    sheet->GridKeyPress(' ');
    EXPECT_TRUE(handler.seen.empty());
    EXPECT_EQ(sheet->hides, 0);
    sheet->GridKeyDown(Core::kKeyDown, 0);
    // Enter on the second row sends one list-choice request whose cell is the owner and whose
    // parent carries the chosen list cell, then hides the parent once.
    sheet->GridKeyPress(13);
    ASSERT_EQ(handler.seen.size(), 1u);
    const SeenRequest& choice = handler.seen[0];
    EXPECT_EQ(choice.mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(choice.cell, (cmcCellIdentity{2, 112, 9}));
    ASSERT_TRUE(choice.parentCell);
    EXPECT_EQ(*choice.parentCell, (cmcCellIdentity{cmcCellObj::kNoCategory, 1, 1}));
    EXPECT_EQ(sheet->hides, 1);
}

// Eight rows of channel cells (index 0-7): a frequency cell, a narrow cell and
// an empty cell.
class Redraws : public SheetFixture {
protected:
    void SetUp() override
    {
        // Loop rows repeat eight times; the tests use cell id 109 for column 0 and 112 for column
        // 1. Column 2 is a plain caption and never repaints.
        UseLayout("", {":(LoopFrom 8)", "{S(%CT_Mch.CL_Mch_FreqR[0])}|{(%CT_Mch.CL_Mch_Nar[0])}|x", ":(LoopTo)"});
        sheet = Built();
        // Build's own repaints are cleared so that each case sees only its own.
        sheet->invalidated.clear();
    }
    std::set<std::pair<int, int>> Cells(std::vector<int> cols, int fromRow, int toRow)
    {
        std::set<std::pair<int, int>> out;
        for (int c : cols) {
            for (int r = fromRow; r <= toRow; ++r) {
                out.insert({c, r});
            }
        }
        return out;
    }
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(Redraws, BusEventsRepaintTheMatchingVisibleCells)
{
    struct Case {
        uint8_t code;
        int value;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {EV_RedrawIndexFrom, 5, Cells({0, 1}, 5, 7)},
        {EV_RedrawIndexUpTo, 1, Cells({0, 1}, 0, 1)},
        {EV_RedrawIndex, 3, Cells({0, 1}, 3, 3)},
        {EV_RedrawCellId, 112, Cells({1}, 0, 7)},
        {EV_RedrawCategory, 2, Cells({0, 1}, 0, 7)},
        {EV_RedrawAll, 0, Cells({0, 1}, 0, 7)},
        {EV_RedrawCategory, 5, {}},
    };
    for (const auto& c : cases) {
        sheet->invalidated.clear();
        bus.Send(c.code, nullptr, c.value);
        EXPECT_EQ(sheet->invalidated, c.cells) << int(c.code) << " " << c.value;
    }
}

TEST_F(Redraws, TheHandlersFlagsRepaintAroundTheCapsuleCell)
{
    struct Case {
        int flags;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {0x01, Cells({0}, 4, 4)},
        {0x10, Cells({0, 1}, 3, 5)},
        {0x04, Cells({0}, 0, 7)},
        {0x41, Cells({0, 1}, 4, 7)},
    };
    for (const auto& c : cases) {
        handler.script = [&](cmcCellCapsule& capsule) {
            capsule.redraw(capsule.redrawContext, capsule, c.flags);
            return 0;
        };
        sheet->SetCurrent(0, 4);
        sheet->invalidated.clear();
        // Typing z makes a notified request, and the script calls the redraw callback from inside
        // the handler.
        sheet->GridKeyPress('z');
        EXPECT_EQ(sheet->invalidated, c.cells) << c.flags;
    }
}

TEST_F(Redraws, OnlyVisibleRowsAndOneBeyondAreRepainted)
{
    // Rows are 1 pixel high: a client 3 pixels high shows rows 0-2.
    sheet->Grid().SetClientSize(2000, 3);
    sheet->invalidated.clear();
    bus.Send(EV_RedrawCellId, nullptr, 109);
    // Rows 0 to 2 are visible and row 3 is repainted too; rows 4 to 7 are not.
    EXPECT_EQ(sheet->invalidated, Cells({0}, 0, 3));
}

class Redirects : public SheetFixture {
protected:
    void SetUp() override
    {
        // nar has cell id 112 and freq 109, the ids the redirect scripts test and target.
        UseLayout("", {"{S(%CT_Mch.CL_Mch_Nar[0])}nar|{S(%CT_Mch.CL_Mch_FreqR[0])}freq"});
        sheet = Built();
    }
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(Redirects, AGoToMovesTheCursorAndTheRepeatRunsThere)
{
    handler.script = [](cmcCellCapsule& c) {
        if (c.cell->cellId == 112) {
            // The redirect names cell 109, freq, and gives the same command to repeat there.
            c.redirect = {1, 2, 109, 0, c.command, c.command};
        }
        return 0;
    };
    sheet->GridKeyPress('1');
    ASSERT_EQ(handler.seen.size(), 2u);
    EXPECT_EQ(handler.seen[0].caption, "nar");
    EXPECT_EQ(handler.seen[1].caption, "freq");
    EXPECT_EQ(handler.seen[1].command, '1');
    EXPECT_EQ(At(*sheet), "freq");
    // One redirect costs a 30 ms pause on the virtual clock and one paint flush.
    EXPECT_EQ(clock.TickMs(), 30u);
    EXPECT_EQ(sheet->flushes, 1);
}

TEST_F(Redirects, RepeatsPauseLessEachPassAndEnd)
{
    int passes = 0;
    handler.script = [&](cmcCellCapsule& c) {
        if (++passes < 8) {
            c.redirect.repeatCommand = 32;
        }
        return 0;
    };
    sheet->GridKeyPress(32);
    EXPECT_EQ(passes, 8);
    // Seven repeats follow the first pass; the pauses fall by 6 each time, 30, 24, 18, 12 and 6,
    // and the last two repeats add nothing, 90 in all.
    EXPECT_EQ(clock.TickMs(), 30u + 24 + 18 + 12 + 6);
}

TEST_F(Redirects, ARepeatWithoutEndOrAGoToThatMissesStops)
{
    handler.script = [](cmcCellCapsule& c) {
        c.redirect.repeatCommand = 32;
        return 0;
    };
    sheet->GridKeyPress(32);
    // A command that keeps asking to repeat is cut after kMaxPasses requests.
    EXPECT_EQ(handler.seen.size(), static_cast<size_t>(Core::kMaxPasses));

    handler.seen.clear();
    handler.script = [](cmcCellCapsule& c) {
        // Cell id 118 is not in this layout, so the go-to misses.
        c.redirect = {1, 2, 118, 0, 13, 13};
        return 0;
    };
    sheet->GridKeyPress(13);
    EXPECT_EQ(handler.seen.size(), 1u) << "the command is not repeated on the cell that asked";
    EXPECT_EQ(At(*sheet), "nar") << "the cursor stays where it was";
}

TEST_F(Interaction, PaintPlanPlacesTextMarksAndHighlights)
{
    UseLayout("", {"{SWH}Left|{SWH>}Right|{WH^-}Mid"});
    handler.marks = {{975, 0}};
    handler.script = nullptr;
    auto sheet = Built();
    int images = 0;
    sheet->SetImageList(&images);

    // Captions of cells without an identifier are drawn as they are.
    cuiCellPaint left = sheet->PlanCell(0, 0, true);
    ASSERT_TRUE(left.draw);
    EXPECT_EQ(left.text, "Left");
    EXPECT_TRUE(left.highlighted);
    EXPECT_EQ(left.background, 0x8000000Du);
    EXPECT_EQ(left.font.colour, 0x8000000Eu);
    ASSERT_EQ(left.lines.size(), 1u);
    // Left-aligned text starts 4 pixels in from the cell's left and 1 below its top.
    EXPECT_EQ(left.lines[0].x, left.rect.left + 4);
    EXPECT_EQ(left.lines[0].y, left.rect.top + 1);

    cuiCellPaint unfocused = sheet->PlanCell(0, 0, false);
    // The last argument is focus: the same cell unfocused gets another background.
    EXPECT_EQ(unfocused.background, 0x8000000Fu);

    cuiCellPaint right = sheet->PlanCell(1, 0, true);
    EXPECT_FALSE(right.highlighted);
    EXPECT_EQ(right.background, clWindow);
    // Right-aligned: "Right" is 35 wide and ends 4 pixels before the cell's right edge, plus 1.
    EXPECT_EQ(right.lines[0].x, right.rect.Right() - 5 * 7 - 4 + 1);

    cuiCellPaint mid = sheet->PlanCell(2, 0, true);
    // "Mid" is 21 wide and one 14-pixel line high, centred both ways using the inclusive right and
    // bottom plus 1.
    EXPECT_EQ(mid.lines[0].x, mid.rect.left + (mid.rect.Right() + 1 - mid.rect.left - 21) / 2);
    EXPECT_EQ(mid.lines[0].y, mid.rect.top + (mid.rect.Bottom() + 1 - mid.rect.top - 14) / 2);
}

// A text colour the cell handler gives while rendering is the colour the
// text is drawn in at once, not only from the next paint on.
TEST_F(Interaction, TheTextColourGivenWhileRenderingPaintsAtOnce)
{
    UseLayout("", {"{SWH(%CT_Mch.CL_Mch_FreqR[0])}|{SWH(%CT_Mch.CL_Mch_FreqR[1])}"});
    auto sheet = Built();
    // SetHandler replaces the fixture's handler for this sheet. Only index 1 gets a font during
    // render, so only its planned colour changes.
    sheet->SetHandler([](cmcCellCapsule& c, bool) {
        if (c.command == cmcCellCapsule::kRender && c.cell->index == 1) {
            c.cell->font = std::make_unique<cmcFont>();
            c.cell->font->colour = 0x008080;
        }
        c.output = "145.100000";
        return 0;
    });
    EXPECT_EQ(sheet->PlanCell(1, 0, false).font.colour, 0x008080u);
    EXPECT_NE(sheet->PlanCell(0, 0, false).font.colour, 0x008080u);
}

TEST_F(Interaction, ErrorAndWarningMarksSitAfterTheTextOrAtTheLeft)
{
    UseLayout("", {"{SWH(%CT_Mch.CL_Mch_FreqR[0])}|{SWH>(%CT_Mch.CL_Mch_Nar[0])}|{SWH(%CT_Mch.CL_Mch_Text[0])}"});
    handler.marks = {{109, cmcCellCapsule::kError}, {112, cmcCellCapsule::kError}, {116, cmcCellCapsule::kWarning}};
    auto sheet = Built();
    // Marks need an image list: without one, nothing is planned even for flagged cells.
    EXPECT_EQ(sheet->PlanCell(0, 0, true).mark, 0) << "no image list, no mark";
    int images = 0;
    sheet->SetImageList(&images);

    const cuiCellPaint after = sheet->PlanCell(0, 0, true);
    // kError plans mark 9, and kWarning plans mark 8 further down.
    EXPECT_EQ(after.mark, 9);
    // The mark sits right after the text, but no closer than a 16-pixel image plus 1 to the right
    // edge, and 1 above the bottom.
    EXPECT_EQ(after.markX, std::min(after.lines[0].x + after.lines[0].width, after.rect.Right() - 16 - 1));
    EXPECT_EQ(after.markY, after.rect.Bottom() - 16 - 1);

    const cuiCellPaint leftMark = sheet->PlanCell(1, 0, true);
    EXPECT_EQ(leftMark.mark, 9);
    // A right-aligned cell puts its mark at the left, 2 pixels in.
    EXPECT_EQ(leftMark.markX, leftMark.rect.left + 2);

    EXPECT_EQ(sheet->PlanCell(2, 0, true).mark, 8);
}

TEST_F(Interaction, JoinedAndContinuedCellsPaintWithTheirOwner)
{
    // In row 0 the two T cells join Owner's highlight run, which stops at the S cell; in row 1 the
    // "+" cell continues "Long text".
    UseLayout("", {"{SWH}Owner|{TW}tail|{TW}more|{S}x", "{SWH}Long text|{+W}....|{W}z"});
    auto sheet = Built();
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(0, 0));
    EXPECT_TRUE(sheet->PlanCell(1, 0, true).highlighted);
    EXPECT_TRUE(sheet->PlanCell(2, 0, true).highlighted);
    EXPECT_FALSE(sheet->PlanCell(3, 0, true).highlighted);
    sheet->SetCurrent(3, 0);
    // With the cursor on x, Owner's run is no longer highlighted.
    EXPECT_FALSE(sheet->PlanCell(1, 0, true).highlighted);
    // Moving the cursor repaints the run of the cell it left.
    sheet->invalidated.clear();
    sheet->SetCurrentDirect(0, 0);
    EXPECT_TRUE(sheet->invalidated.count({1, 0}) && sheet->invalidated.count({2, 0}));

    // A "+" cell shows its owner's text, with the text rectangle reaching left.
    const cuiCellPaint cont = sheet->PlanCell(1, 1, true);
    EXPECT_EQ(cont.cell, &sheet->CellAt(0, 1));
    EXPECT_EQ(cont.text, "Long text");
    EXPECT_EQ(cont.textRect.left, sheet->Grid().CellRect(0, 1).left);
    EXPECT_EQ(cont.rect, sheet->Grid().CellRect(1, 1));

    // A click on a "T" cell goes to the cell its run belongs to.
    sheet->SetCurrent(3, 0);
    const platform::Rect t = sheet->Grid().CellRect(2, 0);
    sheet->GridPress(Core::kLeftButton, t.left + 1, t.top + 1);
    EXPECT_EQ(sheet->CursorCol(), 0);
}

TEST_F(Interaction, ThePopupFollowsTheCursorCellsMenuName)
{
    // a and b share PM_Ch, c has no menu and d uses PM_Bank.
    UseLayout("", {"{SWH(PopupMenu=PM_Ch)}a|{SWH(PopupMenu=PM_Ch)}b|{SWH}c|{SWH(PopupMenu=PM_Bank)}d"});
    bus.Listen(&SheetFixture::Hear, this);
    auto sheet = Built();
    // Build makes the menu of the first cell and announces it with one EV_BuildMenuItem.
    EXPECT_EQ(sheet->builtMenus, (std::vector<std::string>{"PM_Ch"}));
    EXPECT_EQ(Heard(EV_BuildMenuItem), 1);
    sheet->GridKeyDown(Core::kKeyRight, 0);
    sheet->GridKeyDown(Core::kKeyRight, 0);
    EXPECT_EQ(sheet->builtMenus.size(), 1u) << "same name or no name keeps the menu";
    sheet->GridKeyDown(Core::kKeyRight, 0);
    EXPECT_EQ(sheet->builtMenus, (std::vector<std::string>{"PM_Ch", "PM_Bank"}));

    // The menu's root item asks for the cell it was built for.
    const cmcEvAns* answer = bus.Ask(EV_AskPopupCell, &sheet->menuRoot, 0);
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->Item<cmcCellObj>(), nullptr);
    EXPECT_EQ(answer->Item<cmcCellObj>()->Caption(), "d");
    EXPECT_EQ(bus.Ask(EV_AskPopupCell, nullptr, 0), nullptr);

    // A popup item reaches the cursor cell as an edit event.
    handler.seen.clear();
    // PopupItemClick sends its item number to the cursor cell as editEvent, with command 0.
    sheet->PopupItemClick(86);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].editEvent, 86);
    EXPECT_EQ(handler.seen[0].command, 0);

    heard.clear();
    // Losing grid focus clears the menu items and asks for a refresh, one message each.
    sheet->GridLostFocus();
    EXPECT_EQ(Heard(EV_ClearMenuItem), 1);
    EXPECT_EQ(Heard(EV_RefreshMenu), 1);
    bus.Unlisten(&SheetFixture::Hear, this);
}

TEST_F(Interaction, ClosingASheetTellsTheDropDownsOfItsGrid)
{
    UseLayout("", {"{S}a"});
    intptr_t closedGrid = 0;
    struct Catch {
        static void Hear(void* user, const cmcEvMsg& m)
        {
            // Stores the closed grid's value, passed through the listener's user pointer.
            if (m.code == EV_OwnerClosed) {
                *static_cast<intptr_t*>(user) = m.value;
            }
        }
    };
    bus.Listen(&Catch::Hear, &closedGrid);
    auto sheet = Built();
    // Destroying the sheet sends EV_OwnerClosed with the grid handle, the address of gridToken, as
    // its value.
    sheet.reset();
    EXPECT_EQ(closedGrid, cmcEvValue(&gridToken));
    // Unlisten before closedGrid leaves scope, since the bus, a fixture member, holds its address.
    bus.Unlisten(&Catch::Hear, &closedGrid);
}

}  // namespace
