#include "app/FormPlacement.h"

#include <algorithm>

platform::Rect KeepOnWorkArea(platform::Rect b, const platform::Rect& area)
{
    // The bounds come from the user's settings, which may have been edited
    // by hand: a size the work area cannot show is cut to it (a negative one
    // to nothing, the form's minimum size applies after), so that no sum
    // below can overflow.
    b.width = std::clamp(b.width, 0, std::max(area.width, 0));
    b.height = std::clamp(b.height, 0, std::max(area.height, 0));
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
