/*
 * Keeps a grid's column widths and row heights in two vectors and derives every position by
 * summing them. Fixed columns and rows always sit at the client's top left, and the scrolled ones
 * follow from leftCol_ and topRow_. Setters that change counts, the fixed part or the client size
 * re-clamp the scroll position through SetLeftCol and SetTopRow, which keep it between the fixed
 * count and MaxFirst. The column and row sides share the same static helpers, given either widths_
 * or heights_.
 */
#include "ui/cuiGridGeometry.h"

#include <algorithm>

void cuiGridGeometry::SetCounts(int columns, int rows, int defaultWidth, int defaultHeight)
{
    // assign replaces every size, and a negative count gives an empty vector; the current cell is
    // then clamped to 0 even though no cell exists.
    widths_.assign(static_cast<size_t>(std::max(columns, 0)), defaultWidth);
    heights_.assign(static_cast<size_t>(std::max(rows, 0)), defaultHeight);
    // SetFixed is called with the old fixed counts so they are re-capped to the new size, and so
    // the scroll position is re-clamped.
    SetFixed(fixedCols_, fixedRows_);
    col_ = std::clamp(col_, 0, std::max(ColCount() - 1, 0));
    row_ = std::clamp(row_, 0, std::max(RowCount() - 1, 0));
}

void cuiGridGeometry::SetRowCount(int rows)
{
    // Changing rows also re-clamps the column side through SetFixed, which is harmless because the
    // widths are unchanged.
    heights_.resize(static_cast<size_t>(std::max(rows, 0)), 1);
    SetFixed(fixedCols_, fixedRows_);
    row_ = std::clamp(row_, 0, std::max(RowCount() - 1, 0));
}

int cuiGridGeometry::ColWidth(int column) const
{
    return column >= 0 && column < ColCount() ? widths_[static_cast<size_t>(column)] : 0;
}

int cuiGridGeometry::RowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? heights_[static_cast<size_t>(row)] : 0;
}

void cuiGridGeometry::SetColWidth(int column, int width)
{
    if (column >= 0 && column < ColCount()) {
        widths_[static_cast<size_t>(column)] = std::max(width, 0);
    }
}

void cuiGridGeometry::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < RowCount()) {
        heights_[static_cast<size_t>(row)] = std::max(height, 0);
    }
}

void cuiGridGeometry::SetFixed(int columns, int rows)
{
    // With 5 columns, a fixed count of 9 becomes 4, so at least one column still scrolls; with no
    // columns it becomes 0.
    fixedCols_ = std::clamp(columns, 0, std::max(ColCount() - 1, 0));
    fixedRows_ = std::clamp(rows, 0, std::max(RowCount() - 1, 0));
    SetLeftCol(leftCol_);
    SetTopRow(topRow_);
}

void cuiGridGeometry::SetClientSize(int width, int height)
{
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
    SetLeftCol(leftCol_);
    SetTopRow(topRow_);
}

void cuiGridGeometry::SetLeftCol(int column)
{
    // The upper bound max(MaxLeftCol, fixed) keeps the clamp range valid even when the fixed part
    // alone fills the client.
    leftCol_ = std::clamp(column, fixedCols_, std::max(MaxLeftCol(), fixedCols_));
}

void cuiGridGeometry::SetTopRow(int row)
{
    topRow_ = std::clamp(row, fixedRows_, std::max(MaxTopRow(), fixedRows_));
}

void cuiGridGeometry::SetCurrent(int column, int row)
{
    if (column >= 0 && column < ColCount() && row >= 0 && row < RowCount()) {
        col_ = column;
        row_ = row;
    }
}

int cuiGridGeometry::Sum(const std::vector<int>& sizes, int from, int to)
{
    int total = 0;
    // The range [from, to) is clipped to 0 and to the vector's size; when to is not greater than
    // from the sum is 0.
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(sizes.size()); ++i) {
        total += sizes[static_cast<size_t>(i)];
    }
    return total;
}

int cuiGridGeometry::TotalWidth() const
{
    return Sum(widths_, 0, ColCount());
}

int cuiGridGeometry::TotalHeight() const
{
    return Sum(heights_, 0, RowCount());
}

// The smallest first index from which the remaining sizes still fill the
// room beside the fixed part.
int cuiGridGeometry::MaxFirst(const std::vector<int>& sizes, int fixed, int client)
{
    const int count = static_cast<int>(sizes.size());
    const int room = client - Sum(sizes, 0, fixed);
    int first = count;
    int used = 0;
    // Example: widths 50,40,30,20, fixed 1, client 100. room is 50; adding 20 gives first 3 and
    // adding 30 gives first 2; adding 40 would exceed, so the loop stops at 2.
    while (first > fixed && used + sizes[static_cast<size_t>(first - 1)] <= room) {
        used += sizes[static_cast<size_t>(first - 1)];
        --first;
    }
    // When not even the last item fits, first stays at count and is capped to count - 1, so the
    // last item can still be scrolled to; with no items the result is fixed.
    return std::min(first, std::max(count - 1, fixed));
}

int cuiGridGeometry::MaxLeftCol() const
{
    return MaxFirst(widths_, fixedCols_, clientWidth_);
}

int cuiGridGeometry::MaxTopRow() const
{
    return MaxFirst(heights_, fixedRows_, clientHeight_);
}

int cuiGridGeometry::LastVisible(const std::vector<int>& sizes, int fixed, int first, int client)
{
    const int count = static_cast<int>(sizes.size());
    int pos = Sum(sizes, 0, fixed);
    // last starts at fixed - 1, so when the fixed part already fills the client the last fixed
    // index is reported. An item counts as soon as it starts inside the client: with a 50-pixel
    // fixed part, client 100 and items of 30 and 40, both are counted, the second only partly
    // shown.
    int last = fixed - 1;
    for (int i = first; i < count && pos < client; ++i) {
        pos += sizes[static_cast<size_t>(i)];
        last = i;
    }
    return last;
}

int cuiGridGeometry::LastVisibleCol() const
{
    return LastVisible(widths_, fixedCols_, leftCol_, clientWidth_);
}

int cuiGridGeometry::LastVisibleRow() const
{
    return LastVisible(heights_, fixedRows_, topRow_, clientHeight_);
}

platform::Rect cuiGridGeometry::CellRect(int column, int row) const
{
    if (column < 0 || column >= ColCount() || row < 0 || row >= RowCount()) {
        return {};
    }
    // Columns between the fixed part and leftCol_ are scrolled away; columns past the right edge
    // are not rejected and get a rectangle beyond the client width.
    if ((column >= fixedCols_ && column < leftCol_) || (row >= fixedRows_ && row < topRow_)) {
        return {};
    }
    // A fixed cell's x is the sum of the columns before it; a scrolled cell's x is the fixed width
    // plus the widths from leftCol_ up to the cell.
    const int x = column < fixedCols_ ? Sum(widths_, 0, column) : Sum(widths_, 0, fixedCols_) + Sum(widths_, leftCol_, column);
    const int y = row < fixedRows_ ? Sum(heights_, 0, row) : Sum(heights_, 0, fixedRows_) + Sum(heights_, topRow_, row);
    return {x, y, ColWidth(column), RowHeight(row)};
}

int cuiGridGeometry::IndexAt(const std::vector<int>& sizes, int fixed, int first, int pos)
{
    if (pos < 0) {
        return -1;
    }
    int edge = 0;
    const int count = static_cast<int>(sizes.size());
    // The fixed part is measured first and then the scrolled items from first on, so hidden
    // scrolled items never match; a position past the last item gives -1.
    for (int i = 0; i < fixed && i < count; ++i) {
        edge += sizes[static_cast<size_t>(i)];
        if (pos < edge) {
            return i;
        }
    }
    for (int i = first; i < count; ++i) {
        edge += sizes[static_cast<size_t>(i)];
        if (pos < edge) {
            return i;
        }
    }
    return -1;
}

int cuiGridGeometry::ColumnAt(int x) const
{
    // A point at or beyond the client width gives -1 even where TotalWidth would place a column
    // there.
    return x >= clientWidth_ ? -1 : IndexAt(widths_, fixedCols_, leftCol_, x);
}

int cuiGridGeometry::RowAt(int y) const
{
    return y >= clientHeight_ ? -1 : IndexAt(heights_, fixedRows_, topRow_, y);
}

// The first index that shows index entirely (or starts with it when it is
// wider than the room), moving from first as little as possible.
int cuiGridGeometry::IntoView(const std::vector<int>& sizes, int fixed, int first, int client, int index)
{
    // A fixed index is always shown, so nothing scrolls; an index to the left of first becomes the
    // new first.
    if (index < fixed) {
        return first;
    }
    if (index < first) {
        return index;
    }
    const int room = client - Sum(sizes, 0, fixed);
    int newFirst = first;
    // Example: room 100, first 2, items 2 to 4 each 40 wide, index 4: the sum of 2..4 is 120, so
    // newFirst becomes 3, where 80 fits. An item wider than the room stops the loop at newFirst ==
    // index.
    while (newFirst < index && Sum(sizes, newFirst, index + 1) > room) {
        ++newFirst;
    }
    return newFirst;
}

void cuiGridGeometry::ScrollIntoView(int column, int row)
{
    // The max keeps the scroll position at or after the fixed part; this result is not passed
    // through SetLeftCol.
    leftCol_ = std::max(IntoView(widths_, fixedCols_, leftCol_, clientWidth_, column), fixedCols_);
    topRow_ = std::max(IntoView(heights_, fixedRows_, topRow_, clientHeight_, row), fixedRows_);
}
