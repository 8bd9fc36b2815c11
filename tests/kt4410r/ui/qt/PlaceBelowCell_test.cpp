/*
 * Checks PlaceBelowCellAt, which places a w-by-h window next to a cell rectangle, given relative
 * to an origin, inside a work area: by default 8 pixels in from the cell's left edge and just
 * under it, as in 100 + 10 + 8 = 118 and 50 + 20 + 16 = 86.
 */
#include "ui/qt/PlaceBelowCell.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceBelowCell, BelowAboveOrPinnedToTheWorkArea)
{
    const platform::Rect work{0, 0, 1000, 700};
    struct Case {
        const char* what;
        int originX, originY;
        platform::Rect cell;
        int w, h;
        PlacedPoint expected;
    };
    // Fitting neither below nor above pins the window to the work area's bottom (700 - 650 = 50);
    // if it is also too wide, it moves left of the cell (860 - 200 = 660).
    const Case cases[] = {
        {"room below: under the cell, 8 in", 100, 50, {10, 20, 80, 16}, 200, 150, {118, 86}},
        {"near the bottom: above the cell", 100, 500, {10, 100, 80, 16}, 200, 150, {118, 450}},
        {"fits neither way: at the bottom", 0, 0, {10, 100, 80, 16}, 200, 650, {18, 50}},
        {"near the right: ends at the right", 850, 50, {10, 20, 80, 16}, 200, 150, {800, 86}},
        {"neither way and right: left of the cell", 850, 0, {10, 100, 80, 16}, 200, 650, {660, 50}},
        {"neither way, right, no room left: at the right", 150, 0, {10, 100, 80, 16}, 900, 650, {100, 50}},
        {"exactly fitting below stays below", 0, 0, {0, 0, 10, 50}, 100, 650, {8, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceBelowCellAt(work, c.originX, c.originY, c.cell, c.w, c.h), c.expected) << c.what;
    }
}

TEST(PlaceBelowCell, AWorkAreaAwayFromTheOriginCounts)
{
    // Below would span 660 to 960, past the bottom at 800, so the window goes above: 640 - 300 =
    // 340.
    const platform::Rect work{1000, 200, 800, 600};  // a second screen
    // Below would end at 1000 > 800 + 200; above fits (top 640 - 300 >= 200).
    EXPECT_EQ(PlaceBelowCellAt(work, 1100, 600, {0, 40, 50, 20}, 300, 300), (PlacedPoint{1108, 340}));
}

}  // namespace
