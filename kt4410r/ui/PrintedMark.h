#pragma once
#include <utility>
#include <vector>

// The error and warning marks as printed: filled shapes in a square of size
// pixels (the screen shows images instead). Points are relative to the
// square's top left.
struct PrintedMark {
    using Point = std::pair<int, int>;
    using Polygon = std::vector<Point>;

    // Error: a twelve-point cross, filled black.
    static Polygon ErrorCross(int size);

    // Warning: a triangle outlined black (pen width) and filled white, with a
    // black bar and dot inside.
    struct Warning {
        Polygon triangle;
        int penWidth = 1;
        Polygon bar;
        int dotLeft = 0;
        int dotTop = 0;
        int dotRight = 0;
        int dotBottom = 0;
    };
    static Warning WarningSign(int size);
};
