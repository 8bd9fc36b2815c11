#include "app/FormPlacement.h"

platform::Rect KeepOnWorkArea(platform::Rect b, const platform::Rect& area)
{
    if (b.left > area.Right() - kFormGrip) {
        b.left = area.Right() - kFormGrip;
    }
    if (b.top > area.Bottom() - kFormGrip) {
        b.top = area.Bottom() - kFormGrip;
    }
    if (b.left + b.width < area.left + kFormGrip) {
        b.left = area.left - b.width + kFormGrip;
    }
    if (b.top < area.top) {
        b.top = area.top;
    }
    return b;
}
