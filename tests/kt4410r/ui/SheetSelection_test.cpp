/*
 * Drives a sheet built from a looping two-line layout with one fixed column, through keys, mouse
 * and dispatcher answers, and checks which cells carry the selected or marked bit. Make sets the
 * multi-select kind before Built() creates the sheet. Selected scans every slot and returns the
 * (column, row) pairs whose flags hold the given bit. The cursor cell carries kSelected even when
 * no selection is active, so a cleared selection still leaves one pair. The fixture's handler
 * records each capsule it is sent and can be scripted to answer a range.
 */
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using Core = cuiSheetCore;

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
    // The anchor stays on (1,1); down and then right grow the rectangle to columns 1-2, rows 1-2.
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    sheet->GridKeyDown(Core::kKeyRight, Core::kShift);
    EXPECT_TRUE(sheet->SelectionActive());
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // Shrinking back deselects what left the rectangle.
    sheet->GridKeyDown(Core::kKeyLeft, Core::kShift);
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {1, 2}}));
    // The capsule carries the indexes of the anchor row and the cursor row.
    handler.seen.clear();
    // The cursor moves to row 3 while the anchor stays on row 1, which gives the range 1 to 3
    // below.
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    sheet->shift = false;
    sheet->GridKeyPress(' ');
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].multiSelection & cmcCellCapsule::kSelectionActive, 1);
    EXPECT_EQ(handler.seen[0].rangeFirst, 1);
    EXPECT_EQ(handler.seen[0].rangeLast, 3);
    // After the command (no range answered) the selection is gone.
    EXPECT_FALSE(sheet->SelectionActive());
    // Only the cursor cell (column 1, row 3) keeps kSelected once the selection is dropped.
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 3}}));
}

TEST_F(MultiSelect, LineKindMarksWholeRowsAndAMoveWithoutShiftClears)
{
    auto sheet = Make("Line");
    sheet->SetCurrent(2, 2);
    sheet->shift = true;
    sheet->GridKeyDown(Core::kKeyDown, Core::kShift);
    // The line kind marks every non-fixed column, 1 to 3, of both rows; column 0 is fixed and
    // stays unmarked.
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
    // Moving with the button held extends from the pressed cell down column 1 to row 4.
    sheet->GridMouseMove(to.left, to.top, true);
    EXPECT_EQ(Selected(*sheet), (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    sheet->GridMouseUp(Core::kLeftButton, to.left, to.top);
    EXPECT_FALSE(sheet->Navigation().LeftHeld());
}

TEST_F(MultiSelect, NoSelectionGrowsWhileARecordDeleteRuns)
{
    bool deleting = true;
    // The lambda reads deleting by reference; while it returns true, a shift-move only moves the
    // cursor to row 2.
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
    // The anchor takes the answered rangeFirst, not the cursor row 3.
    EXPECT_EQ(sheet->Selection().AnchorRow(), 1);

    handler.script = [](cmcCellCapsule& c) {
        c.multiSelection |= cmcCellCapsule::kSelectRange;
        c.rangeFirst = 3;
        c.rangeLast = 5;
        // This answer returns 1 instead of 0; afterwards the anchor sits on row 5, the range's
        // last.
        return 1;
    };
    sheet->GridKeyPress('x');
    EXPECT_EQ(sheet->Selection().AnchorRow(), 5);
}

}  // namespace
