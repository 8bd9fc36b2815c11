#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class cmcTextSource;

// The segment geometry of one character cell of the radio's display, read
// from the overlay entry "GI_PCG_Seg_Data": line n describes segment n as a
// triangle count and that many triangles "|(x,y)(x,y)(x,y)" in glyph units.
// A negative count marks a fixed segment: drawn with the text, but never shown
// or switched in the character editor.
//
// A bit pattern holds segment i (0 = first) in bit (count - 1 - i), so the
// first segment is the most significant used bit.

struct SegPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SegPoint&) const = default;
};

// Plane geometry on integer points.
double SegDistance(SegPoint a, SegPoint b);
// Distance of p from the line through a and b (from a when they coincide).
double SegLineDistance(SegPoint a, SegPoint b, SegPoint p);
double SegTriangleArea(SegPoint a, SegPoint b, SegPoint p);

class dataTriangle {
public:
    // Inside or on an edge: the three part areas add up to the whole, with a
    // small tolerance so that points on an edge count.
    bool Contains(int x, int y) const;

    std::array<SegPoint, 3> corners{};
};

class Segment {
public:
    static constexpr std::string_view kDataKey = "GI_PCG_Seg_Data";

    Segment() = default;
    // Reads line number of the geometry entry; the segment starts off.
    Segment(cmcTextSource& texts, int number);

    // Triangle k of a geometry line: the text after its (k + 1)-th "|".
    // Missing or malformed parts read as 0.
    static dataTriangle ReadTriangle(std::string_view line, int k);
    bool HitTest(int x, int y) const;

    std::vector<dataTriangle> triangles;
    int triangleCount = 0;
    int number = 0;
    bool on = false;
    bool editable = true;
};

class Segchar {
public:
    // Counts the segments, reads each and computes the bounding box.
    explicit Segchar(cmcTextSource& texts);

    // Inverts the first editable segment with a triangle holding the point.
    void ToggleAt(int x, int y);
    void SetPattern(int pattern);
    // Every segment that is on (fixed ones included) at its bit.
    int Pattern() const;
    int BitOf(int segment) const { return segmentCount - 1 - segment; }

    std::vector<Segment> segments;
    int segmentCount = 0;
    int minX = 999999999;
    int maxX = -999999999;
    int minY = 999999999;
    int maxY = -999999999;

private:
    static int CountSegments(cmcTextSource& texts);
    void GrowBox(const SegPoint& p);
};
