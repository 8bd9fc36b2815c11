#pragma once
#include "ui/cuiPrintCanvas.h"

#include <optional>
#include <string_view>
#include <vector>

// Cuts a sheet into pages: the printable rectangle from the margins, the page
// header and footer, column and row blocks that fit a page, and the smaller
// font for a block that does not.
class cuiPrintPager {
public:
    // margins: "left,top,right,bottom" in millimetres. Nothing when the text
    // does not hold four numbers or leaves no room on the page.
    static std::optional<cuiPrintRect> PrintRect(std::string_view margins, int dpi, int pageWidth,
                                                 int pageHeight);
    static cuiPrintFrame Frame(const cuiPrintRect& rect, int fontHeight);
    // Block lengths over sizes[fixed...]: each block is as long as fits in
    // room next to the fixed part, cut only where mayStart allows, at least 1.
    static std::vector<int> Blocks(const std::vector<int>& sizes, int fixed, const std::vector<bool>& mayStart,
                                   int room);
    // The font height that makes a block of blockWidth x blockHeight fit room;
    // keeps the sign of fontHeight and never reaches 0.
    static int ShrunkFont(int fontHeight, const cuiPrintRect& room, int blockWidth, int blockHeight);

    // Prints the sheet of link block by block; pageStarted says a page of the
    // job is already on paper (then a block starts a new page). Stops when
    // cancel is set or the sheet is not printable. Returns the pages printed.
    static int PrintSheet(cuiPrintCanvas& canvas, const std::string& link, const cuiPrintRect& rect, int fontHeight,
                          bool& pageStarted, const bool& cancel);
};
