/*
 * Places pop-up windows next to the grid cell that opened them, in screen coordinates kept inside
 * the desktop work area, and ties such windows to their owner's top-level window. PlaceBelowCell
 * maps the owner's client origin to the screen and leaves the arithmetic to PlaceBelowCellAt,
 * which works on plain rectangles and numbers alone.
 */
#include "ui/qt/PlaceBelowCell.h"

#include "core/cmcCellCapsule.h"

#include <QWidget>
#include <QWindow>

PlacedPoint PlaceBelowCellAt(const platform::Rect& work, int originX, int originY, const platform::Rect& cell,
                             int width, int height)
{
    const int cellLeft = cell.left + originX;
    const int cellTop = cell.top + originY;
    // below is the screen y of the cell's bottom edge.
    const int below = originY + cell.Bottom();
    PlacedPoint p{cellLeft + 8, below};
    bool fitsVertically = true;
    if (below + height > work.Bottom()) {
        // The window flips above only when it is shorter than the room above the cell. With
        // cellTop 300, work.top 0 and height 250 it goes to y 50; height 300 is instead pinned to
        // the work area's bottom and counts as covering the cell.
        if (height >= cellTop - work.top) {
            p.y = work.Bottom() - height;
            fitsVertically = false;
        } else {
            p.y = cellTop - height;
        }
    }
    if (p.x + width > work.Right()) {
        p.x = work.Right() - width;
        // Moving to the cell's left is tried only when the window overlaps the cell vertically;
        // otherwise it stays flush with the right edge.
        if (!fitsVertically && width < cellLeft - work.left) {
            p.x = cellLeft - width;
        }
    }
    return p;
}

void* CapsuleOwner(const cmcCellCapsule& capsule)
{
    return capsule.owner != nullptr ? capsule.owner : capsule.grid;
}

QWidget* CapsuleOwnerWidget(const cmcCellCapsule& capsule)
{
    // The cast holds only when the owner or grid pointer really points at a QWidget.
    return static_cast<QWidget*>(CapsuleOwner(capsule));
}

void PlaceBelowCell(const cmcCellCapsule& capsule, QWidget& window, const platform::Desktop& desktop)
{
    const platform::Rect work = desktop.WorkArea();
    const QWidget* owner = CapsuleOwnerWidget(capsule);
    if (owner == nullptr || capsule.cellRect == nullptr) {
        // In a work area 1920 wide at left 0, a 400-wide window lands at x 760.
        window.move(work.left + (work.width - window.width()) / 2, work.top + (work.height - window.height()) / 2);
        return;
    }
    const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
    const PlacedPoint p =
        PlaceBelowCellAt(work, origin.x(), origin.y(), *capsule.cellRect, window.width(), window.height());
    window.move(p.x, p.y);
}

void StayAbove(QWidget& window, QWidget* owner)
{
    if (owner == nullptr) {
        return;
    }
    window.winId();  // makes the native window
    // windowHandle can be null until a native window exists, which is why winId is called first.
    QWindow* above = window.windowHandle();
    QWindow* below = owner->window()->windowHandle();
    if (above != nullptr && below != nullptr) {
        above->setTransientParent(below);
    }
}
