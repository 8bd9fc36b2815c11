/*
 * Computes the printed error and warning shapes from one size, using integer fractions of it: e is
 * an eighth, h the middle and g the last pixel.
 */
#include "ui/PrintedMark.h"

PrintedMark::Polygon PrintedMark::ErrorCross(int size)
{
    // For size 32: e=4, h=16 and g=31, so each arm of the cross starts 4 pixels from a corner and
    // the arms meet at points 4 pixels from the centre (16,16).
    const int e = size / 8;
    const int h = size / 2;
    const int g = size - 1;
    return {{e, 0},     {h, h - e}, {g - e, 0}, {g, e},     {h + e, h}, {g, g - e},
            {g - e, g}, {h, h + e}, {e, g},     {0, g - e}, {h - e, h}, {0, e}};
}

PrintedMark::Warning PrintedMark::WarningSign(int size)
{
    const int e = size / 8;
    const int h = size / 2;
    const int g = size - 1;
    const int tenth = size / 10;
    Warning w;
    w.triangle = {{h, 0}, {g, g}, {0, g}};
    w.penWidth = size / 16 + 1;
    w.bar = {{h - e, size / 3}, {h + e, size / 3}, {h + tenth, 2 * size / 3}, {h - tenth, 2 * size / 3}};
    w.dotLeft = h - tenth;
    w.dotTop = 3 * size / 4;
    w.dotRight = h + tenth;
    w.dotBottom = 3 * size / 4 + size / 6;
    return w;
}
