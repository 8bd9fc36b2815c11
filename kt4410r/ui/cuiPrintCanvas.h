#pragma once
#include <string>
#include <vector>

// A rectangle in printer pixels, right and bottom exclusive.
struct cuiPrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const cuiPrintRect&) const = default;
};

// Where the page header and footer go, for a font of height h.
struct cuiPrintFrame {
    cuiPrintRect outer;       // the print rectangle
    int textHeight = 0;       // h
    int barHeight = 0;        // a
    cuiPrintRect headerBar;   // under the title line
    cuiPrintRect footerBar;   // over the maker line
    int footerTextTop = 0;
    cuiPrintRect content;     // what is left for the sheet
};

// The printer as the pager sees it, holding at most one built sheet at a time.
// The Qt implementation prints real sheets; tests record the calls.
class cuiPrintCanvas {
public:
    virtual ~cuiPrintCanvas() = default;

    // Builds the sheet of link in printer mode with the given font height;
    // false when no sheet could be made.
    virtual bool MakeSheet(const std::string& link, int fontHeight) = 0;
    virtual void FreeSheet() = 0;
    virtual bool SheetPrintable() const = 0;
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual std::vector<int> RowHeights() const = 0;
    virtual int FixedColumns() const = 0;
    virtual int FixedRows() const = 0;
    // True when a block may start at column: none of the fixed-row cells of
    // that column continues the one on its left.
    virtual bool ColumnMayStartBlock(int column) const = 0;
    // The height of the page header and footer font.
    virtual int FrameFontHeight() const = 0;

    virtual void NewPage() = 0;
    virtual void DrawFrame(const cuiPrintFrame& frame) = 0;
    // Draws the fixed columns and rows and columns [firstCol, firstCol +
    // cols) x rows [firstRow, firstRow + rows) with their top left at (x, y).
    virtual void DrawBlock(int x, int y, int firstCol, int firstRow, int cols, int rows) = 0;
};
