#pragma once
#include "platform/Desktop.h"

class QWidget;
class cmcCellCapsule;

// Where a drop-down of the given size goes for a cell: just below it (8
// pixels in from its left edge); above it when there is no room below; at the
// work area's bottom when it fits neither way; shifted left to end at the work
// area's right edge, or to end at the cell's left when it also covers the cell
// vertically and there is room left of it. cellRect is in the owner's client
// coordinates, whose top left is origin on the screen. Returns the top left.
struct PlacedPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PlacedPoint&) const = default;
};
PlacedPoint PlaceBelowCellAt(const platform::Rect& workArea, int originX, int originY,
                             const platform::Rect& cellRect, int windowWidth, int windowHeight);

// The owner control of a cell request, as the windows take it: the capsule's
// owner, else its grid. In the sheet layer both are QWidget pointers.
void* CapsuleOwner(const cmcCellCapsule& capsule);
QWidget* CapsuleOwnerWidget(const cmcCellCapsule& capsule);

// Moves window below the capsule's cell (see PlaceBelowCellAt). Without an
// owner widget or a cell rectangle the window is centred on the work area.
void PlaceBelowCell(const cmcCellCapsule& capsule, QWidget& window, const platform::Desktop& desktop);

// Keeps a parentless window (one whose owner is disabled while it is open, so
// it must not be the owner's child) above the owner's window.
void StayAbove(QWidget& window, QWidget* owner);
