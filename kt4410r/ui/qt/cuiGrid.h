#pragma once
#include "ui/cuiGridGeometry.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <memory>

class QPainter;

// The grid control under every sheet. It paints nothing by itself: each cell
// is painted by the owner's draw handler, moves of the current cell are
// judged by the owner's select handler, and keys, clicks, focus changes and
// the timed scroll while a button is dragged beyond an edge go to the owner's
// handlers. Without a handler the grid does what a plain grid does (moves its
// current cell, scrolls by itself). Column and row sizes, fixed parts and the
// scroll position live in a cuiGridGeometry, the owner's or its own.
class cuiGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Scroll directions of the timed scroll.
    enum Direction : int { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
    // Shift state bits passed with keys.
    enum Shift : int { kShift = 1, kAlt = 2, kCtrl = 4 };

    using DrawCell = std::function<void(QPainter& painter, int column, int row, const QRect& rect)>;
    using SelectCell = std::function<bool(int column, int row)>;
    using TimedScroll = std::function<void(int directions)>;
    using Notify = std::function<void()>;
    using KeyDown = std::function<bool(int virtualKey, int shift)>;
    using KeyPress = std::function<void(int character)>;
    using Mouse = std::function<void(int button, int x, int y)>;
    using MouseMove = std::function<void(int x, int y, bool leftHeld)>;
    using Point = std::function<void(int x, int y)>;

    explicit cuiGrid(QWidget* owner, cuiGridGeometry* geometry = nullptr);
    ~cuiGrid() override;

    void SetOnTimedScroll(TimedScroll fn) { onTimedScroll_ = std::move(fn); }
    void SetOnGotFocus(Notify fn) { onGotFocus_ = std::move(fn); }
    void SetOnLostFocus(Notify fn) { onLostFocus_ = std::move(fn); }
    void SetOnDrawCell(DrawCell fn) { onDrawCell_ = std::move(fn); }
    void SetOnSelectCell(SelectCell fn) { onSelectCell_ = std::move(fn); }
    void SetOnKeyDown(KeyDown fn) { onKeyDown_ = std::move(fn); }
    void SetOnKeyPress(KeyPress fn) { onKeyPress_ = std::move(fn); }
    void SetOnKeyUp(Notify fn) { onKeyUp_ = std::move(fn); }
    void SetOnMouseDown(Mouse fn) { onMouseDown_ = std::move(fn); }
    void SetOnMouseUp(Mouse fn) { onMouseUp_ = std::move(fn); }
    void SetOnDblClick(Point fn) { onDblClick_ = std::move(fn); }
    void SetOnMouseMove(MouseMove fn) { onMouseMove_ = std::move(fn); }
    void SetOnTopLeftChanged(Notify fn) { onTopLeftChanged_ = std::move(fn); }
    void SetOnContextKey(Notify fn) { onContextKey_ = std::move(fn); }

    cuiGridGeometry& Geometry() { return *geo_; }
    const cuiGridGeometry& Geometry() const { return *geo_; }
    // The cell's rectangle in the viewport's coordinates.
    QRect GetCellRect(int column, int row) const;
    // Column and row under a viewport point (-1 outside).
    void GetMouseCoord(int x, int y, int& column, int& row) const;
    void InvalidateCell(int column, int row);
    // Moves the current cell without asking the select handler.
    void MoveColRow(int column, int row, bool moveAnchor, bool show);
    // Sizes or counts changed: scroll bars and paint follow.
    void LayoutChanged();
    void SetGridColour(const QColor& colour) { gridColour_ = colour; }

    // A Qt key as a virtual-key code (0 for keys the sheets do not know).
    static int VirtualKey(int qtKey);
    static int ShiftState(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SyncScrollBars();
    void OnScrollTimer();
    int DirectionsAt(const QPoint& p) const;
    void DefaultMove(int dc, int dr);
    void DefaultScroll(int directions);
    bool AskSelect(int column, int row);

    std::unique_ptr<cuiGridGeometry> ownGeo_;
    cuiGridGeometry* geo_;
    QColor gridColour_{Qt::white};
    QTimer scrollTimer_;
    QPoint lastPointer_;
    bool syncing_ = false;
    TimedScroll onTimedScroll_;
    Notify onGotFocus_;
    Notify onLostFocus_;
    DrawCell onDrawCell_;
    SelectCell onSelectCell_;
    KeyDown onKeyDown_;
    KeyPress onKeyPress_;
    Notify onKeyUp_;
    Mouse onMouseDown_;
    Mouse onMouseUp_;
    Point onDblClick_;
    MouseMove onMouseMove_;
    Notify onTopLeftChanged_;
    Notify onContextKey_;
};
