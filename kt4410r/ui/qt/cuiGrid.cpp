/*
 * Scrollable grid control that paints and handles input only through the owner's callbacks. Sizes,
 * counts, fixed parts, the current cell and the top-left position live in a cuiGridGeometry; the
 * grid owns one only when none is given. Scroll bars mirror the geometry in column and row units
 * through SyncScrollBars, and user scrolling writes back through scrollContentsBy. Dragging the
 * left button beyond the viewport starts a timer that scrolls step by step until the pointer comes
 * back or the button is released.
 */
#include "ui/qt/cuiGrid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Milliseconds between steps of the timed scroll.
constexpr int kScrollIntervalMs = 60;

// Button codes passed to handlers: 1 right, 2 middle, 0 for left and any other button.
int ButtonOf(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
}

}  // namespace

// ownGeo_ is declared before geo_, so it already exists when geo_ takes its address.
cuiGrid::cuiGrid(QWidget* owner, cuiGridGeometry* geometry)
    : QAbstractScrollArea(owner),
      ownGeo_(geometry ? nullptr : std::make_unique<cuiGridGeometry>()),
      geo_(geometry ? geometry : ownGeo_.get())
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Tracking delivers moves without a held button, so onMouseMove_ also sees hovering.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollTimer_.setInterval(kScrollIntervalMs);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] { OnScrollTimer(); });
}

cuiGrid::~cuiGrid() = default;

// F1 to F12 map onto a run starting at 0x70: F3 gives 0x70 + 2 = 0x72. Unknown keys give 0, which
// keyPressEvent does not offer to onKeyDown_.
int cuiGrid::VirtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    default:
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
            return 0x70 + (qtKey - Qt::Key_F1);
        }
        return 0;
    }
}

// Combines the modifier bits, so Ctrl+Shift gives 1 | 4 = 5.
int cuiGrid::ShiftState(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? kShift : 0) | ((modifiers & Qt::AltModifier) ? kAlt : 0) |
           ((modifiers & Qt::ControlModifier) ? kCtrl : 0);
}

QRect cuiGrid::GetCellRect(int column, int row) const
{
    const platform::Rect r = geo_->CellRect(column, row);
    return QRect(r.left, r.top, r.width, r.height);
}

void cuiGrid::GetMouseCoord(int x, int y, int& column, int& row) const
{
    column = geo_->ColumnAt(x);
    row = geo_->RowAt(y);
}

void cuiGrid::InvalidateCell(int column, int row)
{
    const QRect r = GetCellRect(column, row);
    // Repaints only when the geometry gives the cell some area.
    if (!r.isEmpty()) {
        viewport()->update(r);
    }
}

void cuiGrid::MoveColRow(int column, int row, bool /*moveAnchor*/, bool show)
{
    // The old current cell is marked for repaint before the geometry moves, so its highlight is
    // redrawn.
    InvalidateCell(geo_->Col(), geo_->Row());
    geo_->SetCurrent(column, row);
    if (show) {
        geo_->ScrollIntoView(column, row);
    }
    LayoutChanged();
}

void cuiGrid::LayoutChanged()
{
    // The geometry needs the client size before the scroll bars read its visible ranges.
    geo_->SetClientSize(viewport()->width(), viewport()->height());
    SyncScrollBars();
    viewport()->update();
}

void cuiGrid::SyncScrollBars()
{
    // setValue can call scrollContentsBy; the flag stops it from writing the values back into the
    // geometry mid-update.
    syncing_ = true;
    horizontalScrollBar()->setRange(geo_->FixedCols(), std::max(geo_->MaxLeftCol(), geo_->FixedCols()));
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(geo_->LeftCol());
    verticalScrollBar()->setRange(geo_->FixedRows(), std::max(geo_->MaxTopRow(), geo_->FixedRows()));
    // One page is the count of visible scrolling rows, at least 1: top 3 and last visible 12 give
    // 9.
    verticalScrollBar()->setPageStep(std::max(geo_->LastVisibleRow() - geo_->TopRow(), 1));
    verticalScrollBar()->setValue(geo_->TopRow());
    syncing_ = false;
}

// Takes the bar values as the new left column and top row, and repaints and notifies only if
// either actually changed.
void cuiGrid::scrollContentsBy(int, int)
{
    if (syncing_) {
        return;
    }
    const int left = geo_->LeftCol();
    const int top = geo_->TopRow();
    geo_->SetLeftCol(horizontalScrollBar()->value());
    geo_->SetTopRow(verticalScrollBar()->value());
    if (left != geo_->LeftCol() || top != geo_->TopRow()) {
        viewport()->update();
        if (onTopLeftChanged_) {
            onTopLeftChanged_();
        }
    }
}

void cuiGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The grid colour fills the dirty area first, so any gaps between cells show it.
    painter.fillRect(event->rect(), gridColour_);
    if (!onDrawCell_) {
        return;
    }
    // The last visible column and row are held within the counts, so no cell index past the end is
    // painted.
    const int lastCol = std::min(geo_->LastVisibleCol(), geo_->ColCount() - 1);
    const int lastRow = std::min(geo_->LastVisibleRow(), geo_->RowCount() - 1);
    auto paintRow = [&](int row) {
        auto paintCell = [&](int column) {
            const QRect r = GetCellRect(column, row);
            // Each cell is clipped to its rectangle and skipped when it lies outside the dirty
            // area.
            if (!r.isEmpty() && r.intersects(event->rect())) {
                painter.save();
                painter.setClipRect(r);
                onDrawCell_(painter, column, row, r);
                painter.restore();
            }
        };
        // Fixed columns are painted at every row, then the scrolled columns from LeftCol on; rows
        // follow the same order.
        for (int c = 0; c < geo_->FixedCols(); ++c) {
            paintCell(c);
        }
        for (int c = geo_->LeftCol(); c <= lastCol; ++c) {
            paintCell(c);
        }
    };
    for (int r = 0; r < geo_->FixedRows(); ++r) {
        paintRow(r);
    }
    for (int r = geo_->TopRow(); r <= lastRow; ++r) {
        paintRow(r);
    }
}

void cuiGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    LayoutChanged();
}

bool cuiGrid::AskSelect(int column, int row)
{
    // Without a select handler every move is allowed.
    return onSelectCell_ ? onSelectCell_(column, row) : true;
}

void cuiGrid::DefaultMove(int dc, int dr)
{
    // The target is kept within the non-fixed area; at the first scrolling column a step left
    // clamps back to the same cell, and nothing moves.
    const int c = std::clamp(geo_->Col() + dc, geo_->FixedCols(), geo_->ColCount() - 1);
    const int r = std::clamp(geo_->Row() + dr, geo_->FixedRows(), geo_->RowCount() - 1);
    if ((c != geo_->Col() || r != geo_->Row()) && AskSelect(c, r)) {
        MoveColRow(c, r, true, true);
    }
}

// The function keys belong to the cursor cell while the grid has the focus
// (F1 is the cell's help), ahead of the window's shortcuts on the same keys.
bool cuiGrid::event(QEvent* event)
{
    // Accepting the override makes Qt deliver F1 to F12 as key presses to the grid instead of
    // firing shortcuts, but only when a key handler exists.
    if (event->type() == QEvent::ShortcutOverride && onKeyDown_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void cuiGrid::keyPressEvent(QKeyEvent* event)
{
    const int vk = VirtualKey(event->key());
    const int shift = ShiftState(event->modifiers());
    // A known key that the handler reports as used is consumed; otherwise arrows get the default
    // move only when no key handler is set at all.
    if (vk != 0 && onKeyDown_ && onKeyDown_(vk, shift)) {
        event->accept();
        return;
    }
    if (!onKeyDown_) {
        switch (event->key()) {
        case Qt::Key_Left: DefaultMove(-1, 0); return;
        case Qt::Key_Right: DefaultMove(1, 0); return;
        case Qt::Key_Up: DefaultMove(0, -1); return;
        case Qt::Key_Down: DefaultMove(0, 1); return;
        default: break;
        }
    }
    const QString text = event->text();
    // Alt with a key is a menu's access key, not typing (Ctrl+Alt is AltGr).
    const bool accessKey = (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
    if (onKeyPress_ && !text.isEmpty() && !accessKey) {
        // Codes from 256 up are the owner's own commands (double click,
        // function keys, blocked arrows); a character there is not typed.
        for (const QChar ch : text) {
            if (ch.unicode() < 256) {
                onKeyPress_(ch.unicode());
            }
        }
        event->accept();
        return;
    }
    // Keys nobody took go on to the base scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

void cuiGrid::keyReleaseEvent(QKeyEvent* event)
{
    // Called for each key release, with no key details.
    if (onKeyUp_) {
        onKeyUp_();
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void cuiGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The point is kept for the timed scroll, which runs without further mouse events.
    lastPointer_ = p;
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    // A mouse-down handler replaces the default left-click selection entirely.
    if (onMouseDown_) {
        onMouseDown_(ButtonOf(event->button()), p.x(), p.y());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        int c = -1;
        int r = -1;
        GetMouseCoord(p.x(), p.y(), c, r);
        // GetMouseCoord gives -1 outside the cells, so clicks there move nothing.
        if (c >= 0 && r >= 0 && AskSelect(c, r)) {
            MoveColRow(c, r, true, false);
        }
    }
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends the timed scroll.
    scrollTimer_.stop();
    const QPoint p = event->position().toPoint();
    if (onMouseUp_) {
        onMouseUp_(ButtonOf(event->button()), p.x(), p.y());
    }
}

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onDblClick_) {
        onDblClick_(p.x(), p.y());
    }
}

void cuiGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    lastPointer_ = p;
    const bool left = (event->buttons() & Qt::LeftButton) != 0;
    // The timer runs only while the left button is held with the pointer beyond the viewport.
    if (left && DirectionsAt(p) != 0) {
        if (!scrollTimer_.isActive()) {
            scrollTimer_.start();
        }
    } else {
        scrollTimer_.stop();
    }
    if (onMouseMove_) {
        onMouseMove_(p.x(), p.y(), left);
    }
}

// A point at (-5, 300) over a viewport 200 high gives kLeft | kDown = 9.
int cuiGrid::DirectionsAt(const QPoint& p) const
{
    const QRect area = viewport()->rect();
    return (p.x() < area.left() ? kLeft : 0) | (p.x() > area.right() ? kRight : 0) |
           (p.y() < area.top() ? kUp : 0) | (p.y() > area.bottom() ? kDown : 0);
}

void cuiGrid::OnScrollTimer()
{
    // Uses the last recorded point, since the pointer may be standing still; once that point is
    // back inside, the timer stops itself.
    const int directions = DirectionsAt(lastPointer_);
    if (directions == 0) {
        scrollTimer_.stop();
        return;
    }
    if (onTimedScroll_) {
        onTimedScroll_(directions);
    } else {
        DefaultScroll(directions);
    }
}

void cuiGrid::DefaultScroll(int directions)
{
    // kRight | kUp gives one column right and one row up.
    const int dc = ((directions & kRight) ? 1 : 0) - ((directions & kLeft) ? 1 : 0);
    const int dr = ((directions & kDown) ? 1 : 0) - ((directions & kUp) ? 1 : 0);
    geo_->SetLeftCol(geo_->LeftCol() + dc);
    geo_->SetTopRow(geo_->TopRow() + dr);
    LayoutChanged();
}

// A popup menu over the grid takes the keyboard while it is open; for the
// owner the grid keeps the focus then (its popup must not be torn down).
void cuiGrid::focusInEvent(QFocusEvent* event)
{
    if (onGotFocus_ && event->reason() != Qt::PopupFocusReason) {
        onGotFocus_();
    }
    QAbstractScrollArea::focusInEvent(event);
}

void cuiGrid::focusOutEvent(QFocusEvent* event)
{
    if (onLostFocus_ && event->reason() != Qt::PopupFocusReason) {
        onLostFocus_();
    }
    QAbstractScrollArea::focusOutEvent(event);
}

// Only the keyboard's context-menu request reaches the handler; a right click arrives as a mouse
// press with button 1, and the event is not passed to the base.
void cuiGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard && onContextKey_) {
        onContextKey_();
    }
}
