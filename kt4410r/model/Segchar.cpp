/*
 * Loads the segment geometry of one character cell from a text source, tests points against its
 * triangles and maps segment states to bit patterns. The Segchar constructor counts the geometry
 * lines and builds a Segment for each; every Segment gets its triangles from ReadTriangle and
 * ReadPoint. The constructor also widens the bounding box over every corner. ToggleAt finds a
 * segment through HitTest and the area test in dataTriangle::Contains, and SetPattern and Pattern
 * move states through BitOf. The loops index segments up to segmentCount, so it must equal
 * segments.size().
 */
#include "model/Segchar.h"

#include "core/cmcTextSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A trimmed decimal number; anything unreadable gives 0.
int ReadInt(std::string_view text)
{
    text = Trim(text);
    // from_chars takes no leading '+', so it is dropped here; "-3" still reads as -3.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    // On failure value stays 0. Trailing text is ignored, so "12a" reads as 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One "(x,y)" starting the search at pos; pos moves past the ")".
SegPoint ReadPoint(std::string_view text, size_t& pos)
{
    SegPoint p;
    const size_t open = text.find('(', pos);
    if (open == std::string_view::npos) {
        // Moving pos to the end makes every later read on this text give (0,0) as well.
        pos = text.size();
        return p;
    }
    const size_t comma = text.find(',', open + 1);
    const size_t close = text.find(')', open + 1);
    // For example, "(5)" fails because its comma is missing or lies past the ")", and pos then
    // goes to the end.
    if (comma == std::string_view::npos || close == std::string_view::npos || comma > close) {
        pos = text.size();
        return p;
    }
    p.x = ReadInt(text.substr(open + 1, comma - open - 1));
    p.y = ReadInt(text.substr(comma + 1, close - comma - 1));
    pos = close + 1;
    return p;
}

int CountBars(std::string_view line)
{
    int n = 0;
    for (char c : line) {
        n += c == '|' ? 1 : 0;
    }
    return n;
}

}  // namespace

double SegDistance(SegPoint a, SegPoint b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

double SegLineDistance(SegPoint a, SegPoint b, SegPoint p)
{
    // This avoids dividing by a zero base length below.
    if (a == b) {
        return SegDistance(a, p);
    }
    // 64-bit so that glyph coordinates of any size cannot overflow.
    const long long cross = static_cast<long long>(a.y - b.y) * (b.x - p.x) -
                            static_cast<long long>(a.x - b.x) * (b.y - p.y);
    // The cross product is twice the area of a, b, p, so dividing by |ab| gives the height. For
    // a=(0,0), b=(4,0), p=(1,3) the cross product is -12, giving 12 / 4 = 3.
    return static_cast<double>(std::llabs(cross)) / SegDistance(a, b);
}

double SegTriangleArea(SegPoint a, SegPoint b, SegPoint p)
{
    return SegDistance(a, b) * SegLineDistance(a, b, p) * 0.5;
}

bool dataTriangle::Contains(int x, int y) const
{
    const SegPoint p{x, y};
    const auto& [a, b, c] = corners;
    // For corners (0,0), (4,0), (0,4) the whole area is 8. A point inside splits it into three
    // parts that sum to 8, while a point outside gives a larger sum.
    return SegTriangleArea(a, b, c) + 0.01 >=
           SegTriangleArea(a, b, p) + SegTriangleArea(a, p, c) + SegTriangleArea(p, b, c);
}

Segment::Segment(cmcTextSource& texts, int number) : number(number)
{
    const std::string line = texts.GetLine(kDataKey, number);
    const size_t bar = line.find('|');
    // The count is the number before the first '|', or the whole line when there is none.
    const int count = ReadInt(std::string_view(line).substr(0, bar == std::string::npos ? line.size() : bar));
    // A count of zero is editable and has no triangles.
    editable = count >= 0;
    // A count larger than the triangles written reads only those written.
    triangleCount = std::min(std::abs(count), CountBars(line));
    // For example, "-3|(0,0)(1,0)(0,1)|(1,1)(2,1)(1,2)" has two bars, so it gives a fixed segment
    // with two triangles.
    triangles.reserve(static_cast<size_t>(triangleCount));
    for (int k = 0; k < triangleCount; ++k) {
        triangles.push_back(ReadTriangle(line, k));
    }
}

dataTriangle Segment::ReadTriangle(std::string_view line, int k)
{
    dataTriangle t;
    size_t pos = 0;
    // Skips k + 1 bars; for k = 0, pos ends just after the first '|'.
    for (int bars = 0; bars <= k; ++bars) {
        pos = line.find('|', pos);
        if (pos == std::string_view::npos) {
            return t;
        }
        ++pos;
    }
    const size_t end = line.find('|', pos);
    // The group runs to the next '|' or to the end of the line.
    const std::string_view group = line.substr(pos, end == std::string_view::npos ? line.size() - pos : end - pos);
    size_t at = 0;
    for (auto& corner : t.corners) {
        corner = ReadPoint(group, at);
    }
    return t;
}

bool Segment::HitTest(int x, int y) const
{
    for (const auto& t : triangles) {
        if (t.Contains(x, y)) {
            return true;
        }
    }
    return false;
}

int Segchar::CountSegments(cmcTextSource& texts)
{
    int count = 0;
    // The loop ends only at a line starting with '#'. Blank lines and lines starting with "//" are
    // not counted.
    for (int n = 0;; ++n) {
        const std::string line = texts.GetLine(Segment::kDataKey, n);
        if (line.starts_with('#')) {
            return count;
        }
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && !line.starts_with("//")) {
            ++count;
        }
    }
}

Segchar::Segchar(cmcTextSource& texts)
{
    segmentCount = CountSegments(texts);
    segments.reserve(static_cast<size_t>(segmentCount));
    for (int n = 0; n < segmentCount; ++n) {
        segments.emplace_back(texts, n);
        for (const auto& t : segments.back().triangles) {
            for (const auto& p : t.corners) {
                // Fixed segments widen the box too. With no corners at all, the box keeps its
                // start values, with the minimum above the maximum.
                GrowBox(p);
            }
        }
    }
}

void Segchar::GrowBox(const SegPoint& p)
{
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

void Segchar::ToggleAt(int x, int y)
{
    for (auto& s : segments) {
        // Fixed segments are never toggled. Only the first hit flips, so where segments overlap,
        // the earliest one changes.
        if (s.editable && s.HitTest(x, y)) {
            s.on = !s.on;
            return;
        }
    }
}

void Segchar::SetPattern(int pattern)
{
    for (int i = 0; i < segmentCount; ++i) {
        const int bit = BitOf(i);
        // With 16 segments, segment 0 is bit 15 and segment 15 is bit 0. Bits 31 and up stay off,
        // which keeps the shift in range.
        segments[static_cast<size_t>(i)].on = bit >= 0 && bit < 31 && ((pattern >> bit) & 1) != 0;
    }
}

int Segchar::Pattern() const
{
    int pattern = 0;
    for (int i = 0; i < segmentCount; ++i) {
        const int bit = BitOf(i);
        if (segments[static_cast<size_t>(i)].on && bit < 31) {
            pattern |= 1 << bit;
        }
    }
    return pattern;
}
