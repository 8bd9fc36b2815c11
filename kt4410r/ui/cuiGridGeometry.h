#pragma once
#include "platform/Desktop.h"

#include <vector>

// Where the columns and rows of a grid lie: sizes, the fixed (non-scrolling)
// columns and rows at the top left, the first scrolled column and row shown,
// the current cell and the client area. Pure arithmetic, so the grid widget
// stays a thin painter and the sheet's cursor logic can be tested headless.
class cuiGridGeometry {
public:
    void SetCounts(int columns, int rows, int defaultWidth, int defaultHeight);
    // Changes the row count keeping the sizes of the rows that stay; new rows
    // are 1 pixel high.
    void SetRowCount(int rows);
    int ColCount() const { return static_cast<int>(widths_.size()); }
    int RowCount() const { return static_cast<int>(heights_.size()); }

    int ColWidth(int column) const;
    int RowHeight(int row) const;
    void SetColWidth(int column, int width);
    void SetRowHeight(int row, int height);

    // Capped at count - 1 (never below 0).
    void SetFixed(int columns, int rows);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }

    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    // First scrolled column and row shown; kept within what can be scrolled.
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void SetLeftCol(int column);
    void SetTopRow(int row);

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCurrent(int column, int row);

    // The cell's rectangle in client coordinates; empty for a cell scrolled
    // out of view or outside the grid.
    platform::Rect CellRect(int column, int row) const;
    // Column and row under a client point; -1 where there is none.
    int ColumnAt(int x) const;
    int RowAt(int y) const;

    // The last column and row that are at least partly visible.
    int LastVisibleCol() const;
    int LastVisibleRow() const;
    // The largest left column and top row that still fill the client area.
    int MaxLeftCol() const;
    int MaxTopRow() const;
    // Scrolls as little as possible so that the cell is shown.
    void ScrollIntoView(int column, int row);

    int TotalWidth() const;
    int TotalHeight() const;

private:
    static int Sum(const std::vector<int>& sizes, int from, int to);
    static int MaxFirst(const std::vector<int>& sizes, int fixed, int client);
    static int LastVisible(const std::vector<int>& sizes, int fixed, int first, int client);
    static int IndexAt(const std::vector<int>& sizes, int fixed, int first, int pos);
    static int IntoView(const std::vector<int>& sizes, int fixed, int first, int client, int index);

    std::vector<int> widths_;
    std::vector<int> heights_;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int leftCol_ = 0;
    int topRow_ = 0;
    int col_ = 0;
    int row_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
