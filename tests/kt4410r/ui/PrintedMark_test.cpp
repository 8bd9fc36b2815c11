/*
 * Checks PrintedMark's polygons: the exact 12-point error cross at size 16, cross points staying
 * inside the square at other sizes, and the warning sign's triangle, pen, bar and dot at size 30.
 */
#include "ui/PrintedMark.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintedMark, TheErrorCrossIsSymmetricAndInsideItsSquare)
{
    const auto cross = PrintedMark::ErrorCross(16);
    const PrintedMark::Polygon expected = {{2, 0},  {8, 6},   {13, 0}, {15, 2}, {10, 8}, {15, 13},
                                           {13, 15}, {8, 10}, {2, 15}, {0, 13}, {6, 8}, {0, 2}};
    EXPECT_EQ(cross, expected);
    for (int size : {1, 7, 40}) {
        for (const auto& [x, y] : PrintedMark::ErrorCross(size)) {
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LT(x, size);
            EXPECT_LT(y, size);
        }
    }
}

TEST(PrintedMark, TheWarningSignHasItsBarAboveItsDot)
{
    const auto w = PrintedMark::WarningSign(30);
    EXPECT_EQ(w.triangle, (PrintedMark::Polygon{{15, 0}, {29, 29}, {0, 29}}));
    EXPECT_EQ(w.penWidth, 2);
    EXPECT_EQ(w.bar, (PrintedMark::Polygon{{12, 10}, {18, 10}, {18, 20}, {12, 20}}));
    EXPECT_EQ(std::make_pair(w.dotLeft, w.dotRight), std::make_pair(12, 18));
    EXPECT_EQ(std::make_pair(w.dotTop, w.dotBottom), std::make_pair(22, 27));
    // bar[2] is the bar's lower right corner at y 20, above the dot's top at 22.
    EXPECT_LT(w.bar[2].second, w.dotTop);
}

}  // namespace
