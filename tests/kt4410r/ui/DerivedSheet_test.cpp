#include "SheetFixture.h"
#include "ui/LayoutText.h"

#include <gtest/gtest.h>

namespace {

// A sheet of one bank's channels, the way model sheets extend the base: a
// count-less LoopFrom repeats the channel row once per channel, the counter
// @ch0 starts at the bank's first channel, slots exist for more rows than the
// bank shows, and a row can be added later.
class BankSheet : public TestSheet {
public:
    static constexpr int kSlotRows = 10;
    BankSheet(const cuiSheetEnv& env, int firstChannel, int channels)
        : TestSheet(env, nullptr, 0, 0, "T"), first_(firstChannel), channels_(channels)
    {
    }

    void RowDirective(std::string_view directive) override
    {
        if (directive == "LoopFrom") {
            loopFrom_ = currentLine_;
            loopTo_ = -1;
            loopCount_ = channels_;
            blockRows_ = 0;
            if (loopStartRow_ < 0) {
                loopStartRow_ = Rows().Count();
            }
            return;
        }
        TestSheet::RowDirective(directive);
    }
    void BeforeRow(int row) override
    {
        if (row == loopStartRow_) {
            Counters()[0] = first_;
        }
    }
    void BuildCells() override
    {
        LoadBasicCell();
        AssignCells(LayoutName() + "_Cells");
        const int shown = RowCount();
        MakeSlots(ColCount(), kSlotRows);
        SetCounts(ColCount(), kSlotRows);
        ShowRows(shown);
        SetFirstSelectable(ColCount(), shown);
        LayoutCells(LayoutName() + "_Cells");
        for (int r = shown; r < kSlotRows; ++r) {
            for (int c = 0; c < ColCount(); ++c) {
                CellSlot(c, r).cell.Assign(CellAt(c, r - 1));
                ++CellSlot(c, r).cell.index;
            }
        }
    }
    void AddRow() { ShowRows(RowCount() + 1); }

    int loopStartRow_ = -1;

private:
    int first_;
    int channels_;
};

using Derived = SheetFixture;

TEST_F(Derived, AModelSheetRepeatsItsChannelRowAndGrowsLater)
{
    UseLayout("(FixedRows=1)", {"{H}No.|{H}Receive", ":(LoopFrom)", "{H}\\(@ch0+1)|{SH(%CT_Mch.CL_Mch_FreqR[@ch0])(@ch0++)}", ":(LoopTo)"});
    BankSheet sheet(env, 20, 3);
    sheet.SetGridHandle(&gridToken);
    sheet.Grid().SetClientSize(2000, 2000);
    sheet.Build();
    ASSERT_EQ(sheet.RowCount(), 4);
    EXPECT_EQ(sheet.CellAt(0, 1).Caption(), "21");
    EXPECT_EQ(sheet.CellAt(1, 1).index, 20);
    EXPECT_EQ(sheet.CellAt(1, 3).index, 22);
    EXPECT_EQ(std::make_pair(sheet.CursorCol(), sheet.CursorRow()), std::make_pair(1, 1));
    // Rows beyond those shown have cells but take no cursor.
    EXPECT_EQ(sheet.CellAt(1, 5).index, 24);
    sheet.SetCurrent(1, 3);
    sheet.GridKeyDown(cuiSheetCore::kKeyDown, 0);
    EXPECT_EQ(sheet.CursorRow(), 3);
    sheet.AddRow();
    EXPECT_EQ(sheet.RowCount(), 5);
    EXPECT_EQ(sheet.Grid().RowHeight(4), sheet.Grid().RowHeight(3));
    sheet.GridKeyDown(cuiSheetCore::kKeyDown, 0);
    EXPECT_EQ(sheet.CursorRow(), 4);
    EXPECT_EQ(sheet.CellAt(1, 4).index, 23);
}

}  // namespace
