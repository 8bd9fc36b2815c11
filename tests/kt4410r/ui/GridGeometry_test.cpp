/*
 * Exercises cuiGridGeometry on one grid: cell rectangles with the fixed column and row pinned
 * while the rest scrolls, mapping points to cells, scrolling a cell into view with clamping, and
 * the cap on fixed counts.
 */
#include "ui/cuiGridGeometry.h"

#include <gtest/gtest.h>

namespace {

// Five columns of 10, 20, 30, 40, 50 pixels and six rows of 10 pixels, one
// fixed column and one fixed row, in a 70 x 35 client area.
class GridGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g.SetCounts(5, 6, 1, 10);
        for (int c = 0; c < 5; ++c) {
            g.SetColWidth(c, 10 * (c + 1));
        }
        g.SetFixed(1, 1);
        g.SetClientSize(70, 35);
    }
    cuiGridGeometry g;
};

TEST_F(GridGeometryTest, FixedPartStaysAndTheRestScrolls)
{
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(g.CellRect(0, 0), (platform::Rect{0, 0, 10, 10}));
    // With left column 1, column 2 starts after the fixed 10 and column 1's 20, at x 30. Row 3
    // follows rows 0 to 2 at y 30.
    EXPECT_EQ(g.CellRect(2, 3), (platform::Rect{30, 30, 30, 10}));
    g.SetLeftCol(3);
    g.SetTopRow(2);
    // After scrolling, the first scrolling column and row sit right after the fixed ones: column 3
    // at x 10, row 2 at y 10.
    EXPECT_EQ(g.CellRect(0, 2), (platform::Rect{0, 10, 10, 10}));
    EXPECT_EQ(g.CellRect(3, 0), (platform::Rect{10, 0, 40, 10}));
    // Scrolled out of view.
    EXPECT_EQ(g.CellRect(2, 2), platform::Rect{});
    EXPECT_EQ(g.CellRect(3, 1), platform::Rect{});
}

TEST_F(GridGeometryTest, PointsMapToColumnsAndRows)
{
    struct Case {
        int x, y, col, row;
    } cases[] = {{0, 0, 0, 0}, {9, 9, 0, 0}, {10, 10, 1, 1}, {29, 34, 1, 3}, {30, 5, 2, 0},
                 {69, 0, 3, 0}, {70, 0, -1, 0}, {-1, 0, -1, 0}, {0, 35, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(g.ColumnAt(c.x), c.col) << c.x;
        EXPECT_EQ(g.RowAt(c.y), c.row) << c.y;
    }
}

TEST_F(GridGeometryTest, ScrollingKeepsTheCellInViewAndStaysInRange)
{
    // Below the fixed row, 25 pixels hold two 10 pixel rows, so row 5 comes into view with top row
    // 4.
    g.ScrollIntoView(3, 5);
    // Columns 2 and 3 (30 + 40) do not fit beside the fixed 10: column 3 first.
    EXPECT_EQ(g.LeftCol(), 3);
    EXPECT_EQ(g.TopRow(), 4);
    EXPECT_EQ(g.LastVisibleRow(), 5);
    g.ScrollIntoView(1, 1);
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    // Out-of-range values clamp: top row to MaxTopRow, 4 here since rows 4 and 5 fill the space,
    // and left column to the first scrolling column.
    g.SetTopRow(99);
    EXPECT_EQ(g.TopRow(), g.MaxTopRow());
    EXPECT_EQ(g.MaxTopRow(), 4);
    g.SetLeftCol(-5);
    EXPECT_EQ(g.LeftCol(), 1);
}

TEST_F(GridGeometryTest, FixedCountsAreCappedBelowTheCounts)
{
    // Fixed counts are capped one below the counts, 4 of 5 columns and 5 of 6 rows, so at least
    // one column and one row still scroll.
    g.SetFixed(9, 9);
    EXPECT_EQ(g.FixedCols(), 4);
    EXPECT_EQ(g.FixedRows(), 5);
}

}  // namespace
