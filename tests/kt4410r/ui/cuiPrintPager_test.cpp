/*
 * Tests the print pager's geometry helpers and its page loop over a canvas interface. PrintRect
 * turns a four-field millimetre margin string into a print rectangle, Frame splits that rectangle
 * into header, footer and content, Blocks groups columns into page-wide blocks, and ShrunkFont
 * scales a font to fit a room. PrintSheet builds the sheet through the canvas and draws row blocks
 * of column blocks, one per page. When a block overflows it rebuilds the sheet with a smaller
 * font, and it frees the sheet at the end. FakeCanvas records each build request, free and draw.
 */
#include "ui/cuiPrintPager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PrintPager, MarginsInsetThePageByWholePixels)
{
    // A4 at 600 dpi; 10 mm is 236.2 pixels, cut to 236 on every side.
    EXPECT_EQ(cuiPrintPager::PrintRect("10,10,10,10", 600, 4960, 7016), (cuiPrintRect{236, 236, 4724, 6780}));
    // Fields are trimmed; 25.4 mm is one inch.
    EXPECT_EQ(cuiPrintPager::PrintRect(" 5 , 0,0 , 25.4", 300, 2480, 3508), (cuiPrintRect{59, 0, 2480, 3208}));
    // Zero margins give back the whole page at any resolution.
    EXPECT_EQ(cuiPrintPager::PrintRect("0,0,0,0", 72, 100, 200), (cuiPrintRect{0, 0, 100, 200}));
}

TEST(PrintPager, UnreadableMarginsGiveNoRectangle)
{
    // Each of these fails: three or five fields, a non-number, an empty field, a negative value, a
    // unit suffix, and 150 mm a side at 300 dpi, 1771 pixels each, which together exceed the
    // 2480-pixel width.
    for (const char* margins : {"", "10,10,10", "10,10,10,10,10", "a,10,10,10", "10,,10,10", "-5,10,10,10",
                                "10,10,10,10mm", "150,0,150,0"}) {
        EXPECT_FALSE(cuiPrintPager::PrintRect(margins, 300, 2480, 3508).has_value()) << margins;
    }
}

TEST(PrintPager, FrameLeavesTheRoomBetweenTheBars)
{
    const cuiPrintRect page{100, 200, 1100, 2200};
    // A negative font height counts by its magnitude, so both signs give the same frame.
    for (int height : {30, -30}) {
        const cuiPrintFrame f = cuiPrintPager::Frame(page, height);
        EXPECT_EQ(f.textHeight, 30);
        EXPECT_EQ(f.barHeight, 4);
        // The header bar starts text height plus bar height below the page top: 200 + 30 + 4 =
        // 234.
        EXPECT_EQ(f.headerBar, (cuiPrintRect{100, 234, 1100, 238}));
        // The footer bar ends 34 above the page bottom (2200 - 34 = 2166), and the footer text
        // starts 3 below it at 2169.
        EXPECT_EQ(f.footerBar, (cuiPrintRect{100, 2162, 1100, 2166}));
        EXPECT_EQ(f.footerTextTop, 2169);
        // The content keeps 16 pixels from each bar: 238 + 16 = 254 and 2162 - 16 = 2146.
        EXPECT_EQ(f.content, (cuiPrintRect{100, 254, 1100, 2146}));
    }
    // A font of under ten pixels still gets a one-pixel bar.
    EXPECT_EQ(cuiPrintPager::Frame(page, 7).barHeight, 1);
}

// sizes are the widths of all columns, the first fixed ones included; an empty mayStart lets every
// column start a block; blocks counts the non-fixed columns in each block.
struct BlockCase {
    const char* what;
    std::vector<int> sizes;
    int fixed;
    std::vector<bool> mayStart;
    int room;
    std::vector<int> blocks;
};

TEST(PrintPager, BlocksFillTheRoomAndBreakOnlyWhereAllowed)
{
    // The fixed width is charged to every block: 260 - 50 leaves 210, room for two 100-wide
    // columns but not three. With shared room, column 2 may not start a block, so columns 1 and 2
    // (120) cannot join column 0 within 150, which gives 1, 2, 1.
    const std::vector<BlockCase> cases = {
        {"two per page next to the fixed column", {50, 100, 100, 100, 100}, 1, {}, 260, {2, 2}},
        {"exact fit", {50, 100, 100, 100, 100}, 1, {}, 250, {2, 2}},
        {"the last block takes the rest", {20, 30, 30, 30, 30, 30}, 1, {}, 100, {2, 2, 1}},
        {"a column wider than the room is a block of its own", {10, 500, 20}, 1, {}, 100, {1, 1}},
        {"continued columns all stay in one block", {40, 60, 60, 60, 60}, 1, {true, true, false, false, false}, 100,
         {4}},
        {"a continued column stays with the one before", {60, 60, 60, 60}, 0, {true, true, false, true}, 150,
         {1, 2, 1}},
        {"only fixed columns", {50, 50}, 2, {}, 100, {}},
        {"fixed count beyond the sheet", {50, 50}, 5, {}, 100, {}},
        {"empty sheet", {}, 0, {}, 100, {}},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(cuiPrintPager::Blocks(c.sizes, c.fixed, c.mayStart, c.room), c.blocks) << c.what;
    }
}

TEST(PrintPager, ShrinkingKeepsTheSignAndNeverReachesZero)
{
    const cuiPrintRect room{0, 0, 100, 100};
    // The font scales by the smaller of room/width and room/height: 100/200 gives -20, 100/400
    // gives -10, and 100/300 of 40 truncates to 13. A huge width stops at magnitude 1, and content
    // that already fits keeps -40.
    EXPECT_EQ(cuiPrintPager::ShrunkFont(-40, room, 200, 100), -20);
    EXPECT_EQ(cuiPrintPager::ShrunkFont(-40, room, 100, 400), -10);
    EXPECT_EQ(cuiPrintPager::ShrunkFont(40, room, 300, 50), 13);
    EXPECT_EQ(cuiPrintPager::ShrunkFont(-40, room, 100000, 100), -1);
    EXPECT_EQ(cuiPrintPager::ShrunkFont(-40, room, 50, 50), -40);
}

// A sheet of `cols` x `rows` cells whose sizes follow the font: each cell is
// |font| x |font| / 2 pixels; records what the pager draws.
class FakeCanvas : public cuiPrintCanvas {
public:
    // Every requested height is recorded, even for the "missing" link, which alone fails to build.
    bool MakeSheet(const std::string& link, int fontHeight) override
    {
        made.push_back(fontHeight);
        if (link == "missing") {
            return false;
        }
        font = fontHeight;
        built = true;
        return true;
    }
    void FreeSheet() override
    {
        EXPECT_TRUE(built);
        built = false;
        ++freed;
    }
    bool SheetPrintable() const override { return printable; }
    // At font -40 each cell is 40 wide and 20 high.
    std::vector<int> ColumnWidths() const override { return std::vector<int>(cols, std::abs(font)); }
    std::vector<int> RowHeights() const override { return std::vector<int>(rows, std::abs(font) / 2); }
    int FixedColumns() const override { return fixedCols; }
    int FixedRows() const override { return fixedRows; }
    bool ColumnMayStartBlock(int) const override { return true; }
    int FrameFontHeight() const override { return 30; }
    void NewPage() override { ++newPages; }
    void DrawFrame(const cuiPrintFrame& frame) override { frames.push_back(frame.content); }
    // The block is recorded with the font of the current build, and onBlock then lets a test act
    // between blocks.
    void DrawBlock(int x, int y, int firstCol, int firstRow, int c, int r) override
    {
        EXPECT_TRUE(built);
        blocks.push_back({x, y, firstCol, firstRow, c, r, font});
        if (onBlock) {
            onBlock();
        }
    }

    struct Block {
        int x, y, firstCol, firstRow, cols, rows, font;
        bool operator==(const Block&) const = default;
    };
    size_t cols = 3;
    size_t rows = 4;
    int fixedCols = 1;
    int fixedRows = 1;
    bool printable = true;
    int font = 0;
    bool built = false;
    int freed = 0;
    int newPages = 0;
    std::vector<int> made;
    std::vector<cuiPrintRect> frames;
    std::vector<Block> blocks;
    std::function<void()> onBlock;
};

class PrintSheet : public ::testing::Test {
protected:
    // Every print through this helper asks for font -40 and shares the fixture's cancel flag.
    int Print(bool& started) { return cuiPrintPager::PrintSheet(canvas, "sheet", page, -40, started, cancel); }

    FakeCanvas canvas;
    // Content: 1000 x 1000 at (0, 54) inside the header and footer.
    const cuiPrintRect page{0, 0, 1000, 1108};
    bool cancel = false;
};

TEST_F(PrintSheet, ASheetThatFitsIsOnePageAndOnlyLaterPagesStartNewOnes)
{
    bool started = false;
    // Three 40-wide columns and four 20-high rows fit, so one block covers the 2 non-fixed columns
    // and 3 non-fixed rows from (1,1).
    EXPECT_EQ(Print(started), 1);
    EXPECT_TRUE(started);
    // started was false, so the first page opens without NewPage; PrintSheet sets started for
    // later calls.
    EXPECT_EQ(canvas.newPages, 0);
    ASSERT_EQ(canvas.blocks.size(), 1u);
    EXPECT_EQ(canvas.blocks[0], (FakeCanvas::Block{0, 54, 1, 1, 2, 3, -40}));
    EXPECT_EQ(canvas.frames, (std::vector<cuiPrintRect>{{0, 54, 1000, 1054}}));
    EXPECT_EQ(canvas.made, (std::vector<int>{-40}));
    EXPECT_EQ(canvas.freed, 1);

    // The next sheet of the same job starts on a page of its own.
    EXPECT_EQ(Print(started), 1);
    EXPECT_EQ(canvas.newPages, 1);
}

TEST_F(PrintSheet, AWideAndLongSheetPrintsRowBlocksOfColumnBlocks)
{
    // 40 columns of 40 pixels: 24 next to the fixed one, then 15. 60 rows of
    // 20: 49 under the fixed one, then 10.
    canvas.cols = 40;
    canvas.rows = 60;
    bool started = false;
    // Two column blocks times two row blocks make four pages, each after the first opened by
    // NewPage.
    EXPECT_EQ(Print(started), 4);
    EXPECT_EQ(canvas.newPages, 3);
    const std::vector<FakeCanvas::Block> expected = {
        {0, 54, 1, 1, 24, 49, -40}, {0, 54, 25, 1, 15, 49, -40},
        {0, 54, 1, 50, 24, 10, -40}, {0, 54, 25, 50, 15, 10, -40}};
    EXPECT_EQ(canvas.blocks, expected);
    // No block overflows, so the sheet is built only once.
    EXPECT_EQ(canvas.made.size(), 1u);
}

TEST_F(PrintSheet, ABlockTooBigIsRebuiltSmallerAndTheFontCarriesOn)
{
    // Two columns of 1200 pixels at the start font, one per block: the first
    // block shrinks the font to 1000 / 1200 of it, the second keeps that.
    canvas.cols = 2;
    canvas.fixedCols = 0;
    canvas.rows = 1;
    canvas.fixedRows = 0;
    bool started = false;
    EXPECT_EQ(cuiPrintPager::PrintSheet(canvas, "sheet", page, -1200, started, cancel), 2);
    EXPECT_EQ(canvas.made, (std::vector<int>{-1200, -1000}));
    const std::vector<FakeCanvas::Block> expected = {{0, 54, 0, 0, 1, 1, -1000}, {0, 54, 1, 0, 1, 1, -1000}};
    EXPECT_EQ(canvas.blocks, expected);
    // Each build, the oversized first one included, is freed, so two builds mean two frees.
    EXPECT_EQ(canvas.freed, 2);
}

TEST_F(PrintSheet, AfterThreeShrinksTheBlockPrintsAnyway)
{
    // Cells that never get smaller than 2000 pixels.
    class Stubborn : public FakeCanvas {
        std::vector<int> ColumnWidths() const override { return {2000}; }
    } stubborn;
    stubborn.fixedCols = 0;
    stubborn.fixedRows = 0;
    stubborn.rows = 1;
    bool started = false;
    EXPECT_EQ(cuiPrintPager::PrintSheet(stubborn, "sheet", page, -40, started, cancel), 1);
    // Each try halves the font because 1000 / 2000 is one half; after the third shrink to -5 the
    // 2000-wide block is drawn anyway.
    EXPECT_EQ(stubborn.made, (std::vector<int>{-40, -20, -10, -5}));
    EXPECT_EQ(stubborn.blocks.size(), 1u);
    EXPECT_EQ(stubborn.made.size(), static_cast<size_t>(stubborn.freed));
}

TEST_F(PrintSheet, NothingIsPrintedForAMissingOrUnprintableSheet)
{
    bool started = false;
    EXPECT_EQ(cuiPrintPager::PrintSheet(canvas, "missing", page, -40, started, cancel), 0);
    canvas.printable = false;
    EXPECT_EQ(Print(started), 0);
    EXPECT_FALSE(started);
    EXPECT_TRUE(canvas.frames.empty());
    EXPECT_TRUE(canvas.blocks.empty());
    // The missing sheet was never built and so never freed; the unprintable one was built and
    // freed, which makes one free in all.
    EXPECT_EQ(canvas.freed, 1);
}

TEST_F(PrintSheet, CancelStopsAtTheNextBlock)
{
    canvas.cols = 40;
    canvas.rows = 60;
    // cancel rises right after the second block is drawn, so the loop stops before the third,
    // returns the two pages printed and still frees the sheet.
    canvas.onBlock = [this] { cancel = canvas.blocks.size() == 2; };
    bool started = false;
    EXPECT_EQ(Print(started), 2);
    EXPECT_EQ(canvas.blocks.size(), 2u);
    EXPECT_FALSE(canvas.built);
}

}  // namespace
