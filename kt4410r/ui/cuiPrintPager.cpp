/*
 * Lays a sheet out on printed pages. PrintRect turns a millimetre margin string
 * "left,top,right,bottom" into the printable rectangle. Frame reserves header and footer bands in
 * that rectangle, and Blocks cuts the column and row sizes into runs that fit beside the fixed
 * part repeated on each page. PrintSheet goes through the row blocks in an outer loop and the
 * column blocks in an inner one, rebuilding the sheet with a smaller font up to three times while
 * a block does not fit, and draws one page per block through the canvas.
 */
#include "ui/cuiPrintPager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<double> Millimetres(std::string_view field)
{
    // The whole trimmed field must parse: "12.5" is accepted, while "12mm", an empty field, "-1"
    // and "inf" are refused.
    field = Trimmed(field);
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Unlike the grid's Sum, the third argument is a count, not an end index.
int Sum(const std::vector<int>& sizes, int from, int count)
{
    int total = 0;
    const int end = std::min(from + count, static_cast<int>(sizes.size()));
    for (int i = std::max(from, 0); i < end; ++i) {
        total += sizes[static_cast<size_t>(i)];
    }
    return total;
}

bool MayStart(const std::vector<bool>& mayStart, int index)
{
    // Indices beyond the vector may always start a block, so an empty vector, as passed for rows,
    // allows a break anywhere.
    return index >= static_cast<int>(mayStart.size()) || mayStart[static_cast<size_t>(index)];
}

std::vector<bool> ColumnBreaks(const cuiPrintCanvas& canvas, int columns)
{
    std::vector<bool> breaks(static_cast<size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) {
        breaks[static_cast<size_t>(c)] = canvas.ColumnMayStartBlock(c);
    }
    return breaks;
}

}  // namespace

std::optional<cuiPrintRect> cuiPrintPager::PrintRect(std::string_view margins, int dpi, int pageWidth,
                                                     int pageHeight)
{
    double mm[4] = {};
    for (int i = 0; i < 4; ++i) {
        const size_t comma = margins.find(',');
        const std::string_view field = i < 3 ? margins.substr(0, comma) : margins;
        // The first three fields must end at a comma and the fourth may have none, so exactly four
        // fields are accepted; "10,10,10" gives nullopt.
        if ((i < 3 && comma == std::string_view::npos) || (i == 3 && margins.find(',') != std::string_view::npos)) {
            return std::nullopt;
        }
        const std::optional<double> value = Millimetres(field);
        if (!value) {
            return std::nullopt;
        }
        mm[i] = *value;
        if (i < 3) {
            margins.remove_prefix(comma + 1);
        }
    }
    // Each margin is truncated to whole pixels before it is taken off the
    // page, so equal margins give equal insets on all four sides.
    const auto pixels = [dpi](double m) { return static_cast<int>(std::min(m * dpi / 25.4, 1e9)); };
    // Example: 10 mm at 300 dpi is 118.1, truncated to 118 pixels; on a page 2480 pixels wide the
    // rectangle runs from 118 to 2362.
    const cuiPrintRect rect{pixels(mm[0]), pixels(mm[1]), pageWidth - pixels(mm[2]), pageHeight - pixels(mm[3])};
    // Margins that meet or cross leave no area and give nullopt.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return std::nullopt;
    }
    return rect;
}

cuiPrintFrame cuiPrintPager::Frame(const cuiPrintRect& rect, int fontHeight)
{
    cuiPrintFrame frame;
    frame.outer = rect;
    // A negative font height is used by its magnitude.
    const int h = std::abs(fontHeight);
    const int a = h / 10 + 1;
    frame.textHeight = h;
    frame.barHeight = a;
    cuiPrintRect content = rect;
    // Example: h=40 gives a=5. The header bar lies 45 to 50 below rect.top and the content starts
    // 70 below it; at the bottom, the footer bar ends 45 above rect.bottom and the content ends 70
    // above it.
    content.top += h + a;
    frame.headerBar = {rect.left, content.top, rect.right, content.top + a};
    content.top += 5 * a;
    frame.footerTextTop = rect.bottom - h - 1;
    content.bottom -= h + a;
    frame.footerBar = {rect.left, content.bottom - a, rect.right, content.bottom};
    content.bottom -= 5 * a;
    frame.content = content;
    return frame;
}

std::vector<int> cuiPrintPager::Blocks(const std::vector<int>& sizes, int fixed, const std::vector<bool>& mayStart,
                                       int room)
{
    std::vector<int> blocks;
    const int n = static_cast<int>(sizes.size());
    // fixed is clamped into 0..n, so a fixed count larger than the number of sizes leaves nothing
    // to cut.
    fixed = std::clamp(fixed, 0, n);
    const int fixedSize = Sum(sizes, 0, fixed);
    int first = fixed;
    while (first < n) {
        int used = fixedSize;
        int count = 0;
        int cut = 0;  // the longest block that ends at an allowed break
        for (int i = first; i < n; ++i) {
            const int size = sizes[static_cast<size_t>(i)];
            // A break is recorded only before an item that may start a block. Once the room is
            // passed, the block falls back to the last break; with no break at all it keeps the
            // overflowing items. Each block has at least one item, so the loop always moves on.
            // Example: sizes 20,30,30,30, fixed 1, room 100 gives blocks {2,1}; if item 3 may not
            // start a block, the result is {1,2}.
            if (count > 0 && MayStart(mayStart, i)) {
                cut = count;
                if (used + size > room) {
                    break;
                }
            }
            used += size;
            ++count;
            if (used > room && cut > 0) {
                count = cut;
                break;
            }
        }
        blocks.push_back(count);
        first += count;
    }
    return blocks;
}

int cuiPrintPager::ShrunkFont(int fontHeight, const cuiPrintRect& room, int blockWidth, int blockHeight)
{
    double factor = 1.0;
    // factor is the smaller of the two room-to-block ratios and never above 1. Example: font -40
    // with a block 1.25 times too wide gives factor 0.8 and -32.
    if (blockHeight > 0) {
        factor = std::min(factor, static_cast<double>(room.Height()) / blockHeight);
    }
    if (blockWidth > 0) {
        factor = std::min(factor, static_cast<double>(room.Width()) / blockWidth);
    }
    factor = std::max(factor, 0.0);
    // A zero height would mean "the default font" and undo the shrinking.
    const int size = std::max(static_cast<int>(std::abs(fontHeight) * factor), 1);
    if (fontHeight == 0) {
        return 0;
    }
    return fontHeight < 0 ? -size : size;
}

int cuiPrintPager::PrintSheet(cuiPrintCanvas& canvas, const std::string& link, const cuiPrintRect& rect,
                              int fontHeight, bool& pageStarted, const bool& cancel)
{
    // When the first build fails, nothing is printed, 0 is returned and pageStarted is left
    // unchanged.
    if (!canvas.MakeSheet(link, fontHeight)) {
        return 0;
    }
    bool built = true;
    int font = fontHeight;
    // The content area and the block split come from the first build. Later rebuilds with a
    // smaller font refresh widths and heights but not the blocks, so each block keeps its columns
    // and rows.
    const cuiPrintRect content = Frame(rect, canvas.FrameFontHeight()).content;
    const int fixedCols = canvas.FixedColumns();
    const int fixedRows = canvas.FixedRows();
    std::vector<int> widths = canvas.ColumnWidths();
    std::vector<int> heights = canvas.RowHeights();
    const std::vector<int> colBlocks =
        Blocks(widths, fixedCols, ColumnBreaks(canvas, static_cast<int>(widths.size())), content.Width());
    const std::vector<int> rowBlocks = Blocks(heights, fixedRows, {}, content.Height());

    int pages = 0;
    bool stop = false;
    int firstRow = std::clamp(fixedRows, 0, static_cast<int>(heights.size()));
    for (size_t rb = 0; rb < rowBlocks.size() && !stop; ++rb) {
        int firstCol = std::clamp(fixedCols, 0, static_cast<int>(widths.size()));
        for (size_t cb = 0; cb < colBlocks.size() && !stop; ++cb) {
            constexpr int kShrinkTries = 3;
            // The first three passes may each shrink the font and rebuild; the fourth only
            // rebuilds and checks printability and cancel, and the block is then drawn even if it
            // still does not fit.
            for (int attempt = 0; attempt <= kShrinkTries; ++attempt) {
                if (!built) {
                    built = canvas.MakeSheet(link, font);
                    if (!built) {
                        stop = true;
                        break;
                    }
                    widths = canvas.ColumnWidths();
                    heights = canvas.RowHeights();
                }
                // cancel is a reference read on every pass, so a change made elsewhere during
                // printing stops the run before the next page.
                if (!canvas.SheetPrintable() || cancel) {
                    stop = true;
                    break;
                }
                if (attempt == kShrinkTries) {
                    break;
                }
                const int blockWidth = Sum(widths, 0, fixedCols) + Sum(widths, firstCol, colBlocks[cb]);
                const int blockHeight = Sum(heights, 0, fixedRows) + Sum(heights, firstRow, rowBlocks[rb]);
                if (blockWidth <= content.Width() && blockHeight <= content.Height()) {
                    break;
                }
                // font carries over to all later blocks, so pages after a shrink keep the smaller
                // font.
                font = ShrunkFont(font, content, blockWidth, blockHeight);
                canvas.FreeSheet();
                built = false;
            }
            if (stop) {
                break;
            }
            // A new page is started only after something has been printed, by this call or an
            // earlier one through pageStarted.
            if (pageStarted) {
                canvas.NewPage();
            }
            canvas.DrawFrame(Frame(rect, canvas.FrameFontHeight()));
            canvas.DrawBlock(content.left, content.top, firstCol, firstRow, colBlocks[cb], rowBlocks[rb]);
            pageStarted = true;
            ++pages;
            firstCol += colBlocks[cb];
        }
        firstRow += rowBlocks[rb];
    }
    // built is false when the last rebuild failed, so then there is no sheet to free.
    if (built) {
        canvas.FreeSheet();
    }
    return pages;
}
