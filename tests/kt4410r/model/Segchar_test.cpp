/*
 * Checks how Segchar reads segment geometry from overlay lines, its triangle helpers, and how a
 * bit pattern maps onto segments and back. Each line gives a triangle count, negative for a
 * segment that cannot be toggled, then that many point triples; the reader also keeps the bounding
 * box of all points. SetPattern lights segments with the first as the highest bit, and ToggleAt
 * flips the earliest toggleable segment whose triangle holds a point, which Pattern then reads
 * back.
 */
#include "model/Segchar.h"

#include "SegGeometryFixture.h"
#include "ConvFakes.h"
#include "model/SegFont.h"

#include <gtest/gtest.h>

namespace {

// Builds a Segchar from the given lines through a throwaway overlay.
Segchar Read(std::vector<std::string> lines)
{
    FakeOverlay texts;
    texts.entries["GI_PCG_Seg_Data"] = std::move(lines);
    return Segchar(texts);
}

TEST(SegcharGeometry, DistanceAndAreaOnIntegerPoints)
{
    // A 3-4-5 triangle gives 5; (5, 7) lies 7 above the x axis; the right triangle with legs 10
    // has area 50.
    EXPECT_DOUBLE_EQ(SegDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(SegLineDistance({0, 0}, {10, 0}, {5, 7}), 7.0);
    // Coinciding line ends measure from the point.
    EXPECT_DOUBLE_EQ(SegLineDistance({2, 2}, {2, 2}, {5, 6}), 5.0);
    // 100000 x 100000 is 1e10, past a 32-bit int, so the line distance must take its cross product
    // in a wider type.
    EXPECT_DOUBLE_EQ(SegTriangleArea({0, 0}, {10, 0}, {0, 10}), 50.0);
    // Large glyph units do not overflow the cross product.
    EXPECT_NEAR(SegLineDistance({0, 0}, {100000, 0}, {0, 100000}), 100000.0, 1e-6);
}

TEST(SegcharGeometry, TriangleContainsInsideAndEdgeButNotOutside)
{
    dataTriangle t;
    t.corners = {SegPoint{0, 0}, SegPoint{10, 0}, SegPoint{0, 10}};
    // Edges and corners count as inside; (6, 6) lies past the hypotenuse x + y = 10.
    EXPECT_TRUE(t.Contains(2, 2));
    EXPECT_TRUE(t.Contains(5, 5));   // on the hypotenuse
    EXPECT_TRUE(t.Contains(0, 0));   // a corner
    EXPECT_TRUE(t.Contains(10, 0));
    EXPECT_FALSE(t.Contains(6, 6));
    EXPECT_FALSE(t.Contains(-1, 0));
}

TEST(SegcharRead, CountsSegmentsReadsTrianglesAndBox)
{
    // Blanks inside a point are skipped; (-5, 2) sets minX and (25, 40) sets maxY.
    const Segchar glyphs = Read({"2|(0,0)(10,0)(10,10)|( 0 , 0 )( 10 ,10)(0,10)", "-3|(20,0)(30,0)(30,5)|(20,0)(30,5)(20,5)|(20,5)(30,5)(25,40)",
                                 "1|(-5,2)(0,2)(0,8)", "#End"});
    ASSERT_EQ(glyphs.segmentCount, 3);
    EXPECT_TRUE(glyphs.segments[0].editable);
    EXPECT_EQ(glyphs.segments[0].triangleCount, 2);
    EXPECT_EQ(glyphs.segments[0].triangles[1].corners[1], (SegPoint{10, 10}));
    EXPECT_FALSE(glyphs.segments[1].editable);
    EXPECT_EQ(glyphs.segments[1].triangleCount, 3);
    EXPECT_EQ(glyphs.segments[1].triangles[2].corners[2], (SegPoint{25, 40}));
    EXPECT_EQ(glyphs.minX, -5);
    EXPECT_EQ(glyphs.maxX, 30);
    EXPECT_EQ(glyphs.minY, 0);
    EXPECT_EQ(glyphs.maxY, 40);
}

TEST(SegcharRead, CommentAndEmptyLinesDoNotCountButSegmentNReadsLineN)
{
    // Comment and blank lines do not raise segmentCount, yet segment N still reads line N, so
    // segment 1 reads "// note" and gets no triangles.
    const Segchar glyphs = Read({"1|(0,0)(4,0)(0,4)", "// note", "   ", "1|(9,9)(12,9)(9,12)", "#End"});
    EXPECT_EQ(glyphs.segmentCount, 2);
    EXPECT_EQ(glyphs.segments[1].triangleCount, 0);  // line 1 is the comment
}

TEST(SegcharRead, MalformedLinesReadWhatIsThere)
{
    // A count beyond the groups written, a group with a broken point, and a
    // line without a number never read past the text.
    const Segchar glyphs = Read({"5|(1,1)(2,1)(1,2)", "1|(1,x)(2", "junk", "#"});
    // "junk" still counts as a segment, with no triangles; "5|" stops after its one group, and
    // "(1,x)" reads its broken y as 0.
    ASSERT_EQ(glyphs.segmentCount, 3);
    EXPECT_EQ(glyphs.segments[0].triangleCount, 1);
    EXPECT_EQ(glyphs.segments[1].triangleCount, 1);
    EXPECT_EQ(glyphs.segments[1].triangles[0].corners[0], (SegPoint{1, 0}));
    EXPECT_EQ(glyphs.segments[2].triangleCount, 0);
}

TEST(SegcharPattern, FirstSegmentIsTheHighestBitAndFixedBitsPassThrough)
{
    Segchar glyphs = Read({"1|(0,0)(10,0)(0,10)", "-1|(20,0)(30,0)(20,10)", "1|(40,0)(50,0)(40,10)", "#"});
    // On three segments, bit 2 - i belongs to segment i, so 0b110 lights segments 0 and 1.
    glyphs.SetPattern(0b110);
    EXPECT_TRUE(glyphs.segments[0].on);
    EXPECT_TRUE(glyphs.segments[1].on);
    EXPECT_FALSE(glyphs.segments[2].on);
    // The fixed segment is never toggled, its bit stays as the pattern set it.
    glyphs.ToggleAt(22, 2);
    EXPECT_EQ(glyphs.Pattern(), 0b110);
    glyphs.ToggleAt(42, 2);
    EXPECT_EQ(glyphs.Pattern(), 0b111);
    glyphs.ToggleAt(2, 2);
    EXPECT_EQ(glyphs.Pattern(), 0b011);
    glyphs.ToggleAt(100, 100);
    EXPECT_EQ(glyphs.Pattern(), 0b011);
}

TEST(SegcharPattern, OverlappingSegmentsToggleOnlyTheEarlierOne)
{
    // The point lies in both identical segments, but only segment 0, bit 1, flips.
    Segchar glyphs = Read({"1|(0,0)(10,0)(0,10)", "1|(0,0)(10,0)(0,10)", "#"});
    glyphs.SetPattern(0);
    glyphs.ToggleAt(3, 3);
    EXPECT_EQ(glyphs.Pattern(), 0b10);
}

TEST(SegcharPattern, ShippedGeometryHasTheDecimalPointAtBit14)
{
    FakeOverlay texts;
    texts.entries["GI_PCG_Seg_Data"] = kSegGeometryLines;
    Segchar glyphs(texts);
    // With fifteen segments, bit 14 - i belongs to segment i, so the decimal point is segment 0.
    ASSERT_EQ(glyphs.segmentCount, 15);
    glyphs.SetPattern(SegFont::kDecimalPoint);
    EXPECT_TRUE(glyphs.segments[0].on);
    EXPECT_EQ(glyphs.Pattern(), SegFont::kDecimalPoint);
    // Every segment can be hit somewhere inside its first triangle.
    for (int i = 0; i < glyphs.segmentCount; ++i) {
        const auto& t = glyphs.segments[static_cast<size_t>(i)].triangles.at(0).corners;
        // Integer centroid of the first triangle; toggling there from an empty pattern must set
        // exactly that segment's bit.
        const int cx = (t[0].x + t[1].x + t[2].x) / 3;
        const int cy = (t[0].y + t[1].y + t[2].y) / 3;
        glyphs.SetPattern(0);
        glyphs.ToggleAt(cx, cy);
        EXPECT_EQ(glyphs.Pattern(), 1 << (14 - i)) << "segment " << i;
    }
}

}  // namespace
