#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using Interaction = SheetFixture;
using Core = cuiSheetCore;

std::string At(TestSheet& s)
{
    return s.CellAt(s.CursorCol(), s.CursorRow()).Caption();
}

void Put(TestSheet& s, const std::string& caption)
{
    for (int r = 0; r < s.RowCount(); ++r) {
        for (int c = 0; c < s.ColCount(); ++c) {
            if (s.CellAt(c, r).Caption() == caption) {
                s.SetCurrent(c, r);
                return;
            }
        }
    }
    FAIL() << "no cell " << caption;
}

// a b c      ("e" cannot be selected)
// d e f
// g h i
const std::vector<std::string> kKeys = {"{S}a|{S}b|{S}c", "{S}d|e|{S}f", "{S}g|{S}h|{S}i"};

struct KeyCase {
    const char* from;
    int key;
    int shift;
    const char* to;
    int command;  // sent to the cursor cell, 0 none
};

TEST_F(Interaction, KeysMoveOverSelectableCellsOrReachTheCell)
{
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

TEST_F(Interaction, OtherKeysGoOnAndTypedCharactersReachTheCursorCell)
{
    UseLayout("", kKeys);
    auto sheet = Built();
    Put(*sheet, "f");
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

TEST_F(Interaction, PastTheLastCellOfALineTheNearestCellBeyondIsTaken)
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

TEST_F(Interaction, AFramedListWrapsOnlyWithoutScrollBars)
{
    UseLayout("", {"{S}one", "{S}two", "{S}three"});
    auto sheet = MakeSheet();
    sheet->SetFramed(true);
    sheet->scrollBars = false;
    sheet->Build();
    Put(*sheet, "three");
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_EQ(At(*sheet), "one");
    sheet->GridKeyDown(Core::kKeyUp, 0);
    EXPECT_EQ(At(*sheet), "three");
    sheet->scrollBars = true;
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_EQ(At(*sheet), "three");
}

TEST_F(Interaction, AFramedListReportsTheChoiceToItsOwnerCellAndIgnoresTyping)
{
    UseLayout("", {"{S(%.Flex0[0])}one", "{S(%.Flex0[1])}two"});
    cmcCellObj owner;
    owner.category = 2;
    owner.cellId = 112;
    owner.index = 9;
    cmcCellCapsule ownerCapsule;
    ownerCapsule.cell = &owner;
    auto sheet = MakeSheet(&ownerCapsule);
    sheet->SetFramed(true);
    sheet->scrollBars = false;
    sheet->Build();
    sheet->GridKeyPress('x');
    sheet->GridKeyPress(' ');
    EXPECT_TRUE(handler.seen.empty());
    EXPECT_EQ(sheet->hides, 0);
    sheet->GridKeyDown(Core::kKeyDown, 0);
    sheet->GridKeyPress(13);
    ASSERT_EQ(handler.seen.size(), 1u);
    const SeenRequest& choice = handler.seen[0];
    EXPECT_EQ(choice.mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(choice.cell, (cmcCellIdentity{2, 112, 9}));
    ASSERT_TRUE(choice.parentCell);
    EXPECT_EQ(*choice.parentCell, (cmcCellIdentity{cmcCellObj::kNoCategory, 1, 1}));
    EXPECT_EQ(sheet->hides, 1);
}

TEST_F(Interaction, AFramedListChoosesOnAButtonReleaseAndFollowsThePointer)
{
    UseLayout("", {"{SWH}one", "{SWH}two", "{SWH}three"});
    auto sheet = MakeSheet();
    sheet->SetFramed(true);
    sheet->Build();
    const platform::Rect r = sheet->Grid().CellRect(0, 2);
    sheet->GridMouseMove(r.left + 2, r.top + 2, false);
    EXPECT_EQ(At(*sheet), "three");
    sheet->GridMouseUp(Core::kLeftButton, r.left + 2, r.top + 2);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(sheet->hides, 1);
}

class Editing : public SheetFixture {
protected:
    void SetUp() override
    {
        UseLayout("", {"{SWH}alpha|{SWH}beta", "{SWH}gamma|{SWH}delta"});
        // A typed digit starts editing with the digit and the caret behind it.
        handler.script = [](cmcCellCapsule& c) {
            if (c.command >= '0' && c.command <= '9') {
                c.output = std::string(1, static_cast<char>(c.command));
                c.selectionStart = 1;
                return 2;
            }
            return 0;
        };
        sheet = Built();
    }
    std::vector<SeenRequest> Commits() const
    {
        std::vector<SeenRequest> out;
        for (const auto& s : handler.seen) {
            if (s.mode == cmcCellCapsule::kTyped) {
                out.push_back(s);
            }
        }
        return out;
    }
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(Editing, ATypedKeyOpensTheEditorAndEnterCommitsTheText)
{
    sheet->GridKeyPress('4');
    ASSERT_TRUE(sheet->editorShown);
    EXPECT_EQ(sheet->editorText, "4");
    EXPECT_EQ(sheet->editorSel, std::make_pair(1, 0));
    // The editor covers the cell, one text line high at the top.
    const platform::Rect cell = sheet->Grid().CellRect(0, 0);
    EXPECT_EQ(sheet->editorRect.left, cell.left);
    EXPECT_EQ(sheet->editorRect.width, cell.width);
    EXPECT_EQ(sheet->editorRect.height, 14);
    sheet->editorText = "45";
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyReturn, 0));
    EXPECT_FALSE(sheet->editorShown);
    const auto commits = Commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].input, "45");
    EXPECT_EQ(commits[0].command, 0);
    EXPECT_EQ(commits[0].caption, "alpha");
}

TEST_F(Editing, EscapeLosesTheEditAndDownCommitsThenMoves)
{
    sheet->GridKeyPress('1');
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyEscape, 0));
    EXPECT_FALSE(sheet->editorShown);
    sheet->EditorExit();
    EXPECT_TRUE(Commits().empty());

    sheet->GridKeyPress('2');
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyDown, 0));
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].caption, "alpha");
    EXPECT_EQ(At(*sheet), "gamma");
    EXPECT_FALSE(sheet->EditorKeyDown('A', 0));
}

TEST_F(Editing, ClickingAnotherCellCommitsToTheEditedCell)
{
    sheet->GridKeyPress('3');
    sheet->editorText = "38";
    const platform::Rect r = sheet->Grid().CellRect(1, 1);
    sheet->GridPress(Core::kLeftButton, r.left + 1, r.top + 1);
    const auto commits = Commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].caption, "alpha");
    EXPECT_EQ(commits[0].input, "38");
    EXPECT_EQ(At(*sheet), "delta");
}

TEST_F(Editing, CommitEditsOnTheBusCommitsAndLongTextsAreCut)
{
    handler.script = [](cmcCellCapsule& c) {
        c.output = std::string(1500, 'x');
        return 2;
    };
    sheet->GridKeyPress('5');
    EXPECT_EQ(sheet->editorText.size(), static_cast<size_t>(Core::kEditorMaxLength));
    handler.script = nullptr;
    bus.Send(EV_CommitEdits, nullptr, 0);
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].input.size(), static_cast<size_t>(Core::kEditorMaxLength));
    EXPECT_FALSE(sheet->editorShown);
}

TEST_F(Editing, TheAnswerCallbackOpensTheEditorOnlyOnTheCursorCell)
{
    cmcCellCapsule capsule;
    sheet->FillCapsule(1, 1, capsule);
    capsule.output = "far";
    capsule.answer(capsule.answerContext, capsule, 0);
    EXPECT_FALSE(sheet->editorShown);
    sheet->FillCapsule(0, 0, capsule);
    capsule.output = "here";
    capsule.answer(capsule.answerContext, capsule, 0);
    EXPECT_TRUE(sheet->editorShown);
    EXPECT_EQ(sheet->editorText, "here");
}

// Eight rows of channel cells (index 0-7): a frequency cell, a narrow cell and
// an empty cell.
class Redraws : public SheetFixture {
protected:
    void SetUp() override
    {
        UseLayout("", {":(LoopFrom 8)", "{S(%CT_Mch.CL_Mch_FreqR[0])}|{(%CT_Mch.CL_Mch_Nar[0])}|x", ":(LoopTo)"});
        sheet = Built();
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
    EXPECT_EQ(sheet->invalidated, Cells({0}, 0, 3));
}

class MultiSelect : public SheetFixture {
protected:
    std::unique_ptr<TestSheet> Make(const std::string& kind)
    {
        UseLayout("(MultiSelect=" + kind + ")(FixedCols=1)",
                  {"{(%CT_Mch.CL_Mch_No[0])}No|{S(%CT_Mch.CL_Mch_FreqR[0])}|{S(%CT_Mch.CL_Mch_Nar[0])}|{S(%CT_Mch.CL_Mch_Text[0])}T",
                   ":(LoopFrom 6)", "{(%CT_Mch.CL_Mch_No[1])}No|{S(%CT_Mch.CL_Mch_FreqR[1])}|{S(%CT_Mch.CL_Mch_Nar[1])}|{S(%CT_Mch.CL_Mch_Text[1])}T",
                   ":(LoopTo)"});
        return Built();
    }
    static std::set<std::pair<int, int>> Selected(TestSheet& s, uint8_t bit = clsSheetCellId::kSelected)
    {
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < s.RowCount(); ++r) {
            for (int c = 0; c < s.ColCount(); ++c) {
                if (s.CellSlot(c, r).flags & bit) {
                    out.insert({c, r});
                }
            }
        }
        return out;
    }
};

TEST_F(MultiSelect, ShiftExtendsARectangleFromTheAnchor)
{
    auto sheet = Make("Cell");
    sheet->SetCurrent(1, 1);
    sheet->shift = true;
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    sheet->GridKeyDown(Core::kKeyRight, Core::kShift);
    EXPECT_TRUE(sheet->SelectionActive());
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // Shrinking back deselects what left the rectangle.
    sheet->GridKeyDown(Core::kKeyLeft, Core::kShift);
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {1, 2}}));
    // The capsule carries the indexes of the anchor row and the cursor row.
    handler.seen.clear();
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    sheet->shift = false;
    sheet->GridKeyPress(' ');
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].multiSelection & cmcCellCapsule::kSelectionActive, 1);
    EXPECT_EQ(handler.seen[0].rangeFirst, 1);
    EXPECT_EQ(handler.seen[0].rangeLast, 3);
    // After the command (no range answered) the selection is gone.
    EXPECT_FALSE(sheet->SelectionActive());
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 3}}));
}

TEST_F(MultiSelect, LineKindMarksWholeRowsAndAMoveWithoutShiftClears)
{
    auto sheet = Make("Line");
    sheet->SetCurrent(2, 2);
    sheet->shift = true;
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    EXPECT_EQ(Selected(*sheet, clsSheetCellId::kMarked),
              (std::set<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(sheet->IsHighlighted(3, 2));
    sheet->shift = false;
    sheet->GridKeyDown(Core::kKeyDown, 0);
    EXPECT_FALSE(sheet->SelectionActive());
    EXPECT_TRUE(Selected(*sheet, clsSheetCellId::kMarked).empty());
    EXPECT_FALSE(sheet->IsHighlighted(3, 2));
}

TEST_F(MultiSelect, TheLeftButtonDragsASelection)
{
    auto sheet = Make("Cell");
    const platform::Rect from = sheet->Grid().CellRect(1, 1);
    const platform::Rect to = sheet->Grid().CellRect(1, 4);
    sheet->GridPress(Core::kLeftButton, from.left, from.top);
    sheet->GridMouseMove(to.left, to.top, true);
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    sheet->GridMouseUp(Core::kLeftButton, to.left, to.top);
    EXPECT_FALSE(sheet->LeftHeld());
}

TEST_F(MultiSelect, NoSelectionGrowsWhileARecordDeleteRuns)
{
    bool deleting = true;
    env.bulkDeleteRunning = [&] { return deleting; };
    auto sheet = Make("Cell");
    sheet->SetCurrent(1, 1);
    sheet->shift = true;
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    EXPECT_FALSE(sheet->SelectionActive());
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 2}}));
}

TEST_F(MultiSelect, ARangeAnswerSelectsThoseRecordsAndAnswerOneClears)
{
    auto sheet = Make("Cell");
    sheet->SetCurrent(2, 3);
    handler.script = [](cmcCellCapsule& c) {
        c.multiSelection |= cmcCellCapsule::kSelectRange;
        c.rangeFirst = 1;
        c.rangeLast = 3;
        return 0;
    };
    sheet->GridKeyPress('x');
    EXPECT_TRUE(sheet->SelectionActive());
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(sheet->AnchorRow(), 1);

    handler.script = [](cmcCellCapsule& c) {
        c.multiSelection |= cmcCellCapsule::kSelectRange;
        c.rangeFirst = 3;
        c.rangeLast = 5;
        return 1;
    };
    sheet->GridKeyPress('x');
    EXPECT_EQ(sheet->AnchorRow(), 5);
}

class Redirects : public SheetFixture {
protected:
    void SetUp() override
    {
        UseLayout("", {"{S(%CT_Mch.CL_Mch_Nar[0])}nar|{S(%CT_Mch.CL_Mch_FreqR[0])}freq"});
        sheet = Built();
    }
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(Redirects, AGoToMovesTheCursorAndTheRepeatRunsThere)
{
    handler.script = [](cmcCellCapsule& c) {
        if (c.cell->cellId == 112) {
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
    EXPECT_EQ(clock.TickMs(), 30u + 24 + 18 + 12 + 6);
}

TEST_F(Redirects, ARepeatWithoutEndOrAGoToThatMissesStops)
{
    handler.script = [](cmcCellCapsule& c) {
        c.redirect.repeatCommand = 32;
        return 0;
    };
    sheet->GridKeyPress(32);
    EXPECT_EQ(handler.seen.size(), static_cast<size_t>(Core::kMaxPasses));

    handler.seen.clear();
    handler.script = [](cmcCellCapsule& c) {
        c.redirect = {1, 2, 118, 0, 13, 13};
        return 0;
    };
    sheet->GridKeyPress(13);
    EXPECT_EQ(handler.seen.size(), 1u);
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
    EXPECT_EQ(left.lines[0].x, left.rect.left + 4);
    EXPECT_EQ(left.lines[0].y, left.rect.top + 1);

    cuiCellPaint unfocused = sheet->PlanCell(0, 0, false);
    EXPECT_EQ(unfocused.background, 0x8000000Fu);

    cuiCellPaint right = sheet->PlanCell(1, 0, true);
    EXPECT_FALSE(right.highlighted);
    EXPECT_EQ(right.background, clWindow);
    EXPECT_EQ(right.lines[0].x, right.rect.Right() - 5 * 7 - 4 + 1);

    cuiCellPaint mid = sheet->PlanCell(2, 0, true);
    EXPECT_EQ(mid.lines[0].x, mid.rect.left + (mid.rect.Right() + 1 - mid.rect.left - 21) / 2);
    EXPECT_EQ(mid.lines[0].y, mid.rect.top + (mid.rect.Bottom() + 1 - mid.rect.top - 14) / 2);
}

// A text colour the cell handler gives while rendering is the colour the
// text is drawn in at once, not only from the next paint on.
TEST_F(Interaction, TheTextColourGivenWhileRenderingPaintsAtOnce)
{
    UseLayout("", {"{SWH(%CT_Mch.CL_Mch_FreqR[0])}|{SWH(%CT_Mch.CL_Mch_FreqR[1])}"});
    auto sheet = Built();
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
    EXPECT_EQ(sheet->PlanCell(0, 0, true).mark, 0) << "no image list, no mark";
    int images = 0;
    sheet->SetImageList(&images);

    const cuiCellPaint after = sheet->PlanCell(0, 0, true);
    EXPECT_EQ(after.mark, 9);
    EXPECT_EQ(after.markX, std::min(after.lines[0].x + after.lines[0].width, after.rect.Right() - 16 - 1));
    EXPECT_EQ(after.markY, after.rect.Bottom() - 16 - 1);

    const cuiCellPaint leftMark = sheet->PlanCell(1, 0, true);
    EXPECT_EQ(leftMark.mark, 9);
    EXPECT_EQ(leftMark.markX, leftMark.rect.left + 2);

    EXPECT_EQ(sheet->PlanCell(2, 0, true).mark, 8);
}

TEST_F(Interaction, JoinedAndContinuedCellsPaintWithTheirOwner)
{
    UseLayout("", {"{SWH}Owner|{TW}tail|{TW}more|{S}x", "{SWH}Long text|{+W}....|{W}z"});
    auto sheet = Built();
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(0, 0));
    EXPECT_TRUE(sheet->PlanCell(1, 0, true).highlighted);
    EXPECT_TRUE(sheet->PlanCell(2, 0, true).highlighted);
    EXPECT_FALSE(sheet->PlanCell(3, 0, true).highlighted);
    sheet->SetCurrent(3, 0);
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

TEST_F(Interaction, RightClickMovesAndOpensThePopupOnlyOverSelectableCells)
{
    UseLayout("", {"{SWH(PopupMenu=PM_Ch)}a|{WH}b|{SWH}c"});
    auto sheet = Built();
    const platform::Rect b = sheet->Grid().CellRect(1, 0);
    const platform::Rect c = sheet->Grid().CellRect(2, 0);
    sheet->GridPress(Core::kRightButton, b.left + 1, b.top + 1);
    EXPECT_TRUE(sheet->popupsShown.empty());
    sheet->GridPress(Core::kRightButton, c.left + 1, c.top + 1);
    EXPECT_EQ(At(*sheet), "c");
    ASSERT_EQ(sheet->popupsShown.size(), 1u);
    EXPECT_FALSE(sheet->LeftHeld());
}

TEST_F(Interaction, ThePopupFollowsTheCursorCellsMenuName)
{
    UseLayout("", {"{SWH(PopupMenu=PM_Ch)}a|{SWH(PopupMenu=PM_Ch)}b|{SWH}c|{SWH(PopupMenu=PM_Bank)}d"});
    bus.Listen(&SheetFixture::Hear, this);
    auto sheet = Built();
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
    sheet->PopupItemClick(86);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].editEvent, 86);
    EXPECT_EQ(handler.seen[0].command, 0);

    heard.clear();
    sheet->GridLostFocus();
    EXPECT_EQ(Heard(EV_ClearMenuItem), 1);
    EXPECT_EQ(Heard(EV_RefreshMenu), 1);
    bus.Unlisten(&SheetFixture::Hear, this);
}

TEST_F(Interaction, DoubleClickActsOnlyOnTheCursorCell)
{
    UseLayout("", {"{SWH}a|{SWH}b"});
    auto sheet = Built();
    const platform::Rect b = sheet->Grid().CellRect(1, 0);
    sheet->GridDblClick(b.left + 1, b.top + 1);
    EXPECT_TRUE(handler.seen.empty());
    const platform::Rect a = sheet->Grid().CellRect(0, 0);
    sheet->GridDblClick(a.left + 1, a.top + 1);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].command, cmcCellCapsule::kDoubleClick);
}

TEST_F(Interaction, ClosingASheetTellsTheDropDownsOfItsGrid)
{
    UseLayout("", {"{S}a"});
    intptr_t closedGrid = 0;
    struct Catch {
        static void Hear(void* user, const cmcEvMsg& m)
        {
            if (m.code == EV_OwnerClosed) {
                *static_cast<intptr_t*>(user) = m.value;
            }
        }
    };
    bus.Listen(&Catch::Hear, &closedGrid);
    auto sheet = Built();
    sheet.reset();
    EXPECT_EQ(closedGrid, cmcEvValue(&gridToken));
    bus.Unlisten(&Catch::Hear, &closedGrid);
}

TEST_F(Interaction, SelectingACellPostsItsKeyAndClearsTheStatus)
{
    UseLayout("", {"{S(%CT_Mch.CL_Mch_FreqR[3])}a", "{S(%CT_Mch.CL_Mch_Nar[4])}b"});
    auto sheet = Built();
    std::vector<std::vector<int>> keys;
    int statusClears = 0;
    struct Ctx {
        std::vector<std::vector<int>>* keys;
        int* clears;
    } ctx{&keys, &statusClears};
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
    bus.OnTick();
    keys.clear();
    sheet->GridKeyDown(Core::kKeyDown, 0);
    bus.OnTick();
    EXPECT_EQ(keys, (std::vector<std::vector<int>>{{2, 112, 4}}));
    EXPECT_GE(statusClears, 1);
    bus.Unlisten(hear, &ctx);
}

}  // namespace

namespace {

TEST_F(Interaction, TimedScrollStepsOneCellAndTheFirstRowBringsTheTopBack)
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
        sheet->GridTimedScroll(Core::kScrollDown);
    }
    EXPECT_EQ(sheet->CursorRow(), 13);
    EXPECT_GT(sheet->Grid().TopRow(), 1);
    EXPECT_LE(sheet->Grid().TopRow(), 13);
    EXPECT_GE(sheet->Grid().LastVisibleRow(), 13);
    sheet->GridTimedScroll(Core::kScrollRight | Core::kScrollUp);
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(1, 13));
    sheet->GridTimedScroll(Core::kScrollUp | Core::kScrollDown);
    EXPECT_EQ(sheet->CursorRow(), 13);
    for (int i = 0; i < 12; ++i) {
        sheet->GridTimedScroll(Core::kScrollUp);
    }
    EXPECT_EQ(sheet->CursorRow(), 1);
    EXPECT_EQ(sheet->Grid().TopRow(), 1);
}

}  // namespace

namespace {

TEST_F(Editing, PageKeysCommitAndThenMoveTheGridCursor)
{
    sheet->GridKeyPress('6');
    ASSERT_TRUE(sheet->editorShown);
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyNext, 0));
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].caption, "alpha");
    EXPECT_EQ(At(*sheet), "gamma");
}

TEST_F(Interaction, ScrollHomeShowsTheTopLeftAndKeepsTheCursor)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back("{SH}r" + std::to_string(i) + "|{SWH}wide cell " + std::to_string(i));
    }
    UseLayout("(FixedRows=1)", rows);
    auto sheet = Built();
    sheet->Grid().SetClientSize(60, 48);
    sheet->SetCurrent(1, 15);
    EXPECT_GT(sheet->Grid().TopRow(), 1);
    EXPECT_EQ(sheet->Grid().LeftCol(), 1);
    sheet->ScrollHome();
    EXPECT_EQ(sheet->Grid().TopRow(), 1);
    EXPECT_EQ(sheet->Grid().LeftCol(), 0);
    EXPECT_EQ(std::make_pair(sheet->CursorCol(), sheet->CursorRow()), std::make_pair(1, 15));
}

}  // namespace
