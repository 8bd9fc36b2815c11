/*
 * Prints sheets on a QPrinter for cuiPrintPager. BeginDocument opens the painter; each PrintSheet
 * hands this object to the pager, which builds one sheet at a time through MakeSheet, reads its
 * widths, heights and fixed counts, and draws the frame and the cell blocks, calling NewPage
 * between pages. EndDocument closes the painter. pageStarted_ is reset by BeginDocument and passed
 * by reference to every PrintSheet, so its state carries from one sheet to the next. PrintSheet,
 * DrawFrame and DrawBlock do nothing while the painter is inactive.
 */
#include "ui/qt/QtSheetPrinter.h"

#include "ui/qt/cuiGrid.h"
#include "ui/cuiPrintPager.h"
#include "ui/qt/cuiSheet.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Sums sizes over [from, to), clamped to the vector: a negative from starts at 0 and indices past
// the end add nothing. For example, {10, 20, 30} from 1 to 5 gives 50.
int Sum(const std::vector<int>& sizes, int from, int to)
{
    int total = 0;
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(sizes.size()); ++i) {
        total += sizes[static_cast<size_t>(i)];
    }
    return total;
}

}  // namespace

QtSheetPrinter::QtSheetPrinter(QPrinter& printer, SheetFactory factory, Texts texts)
    : printer_(printer), factory_(std::move(factory)), texts_(std::move(texts))
{
    printer_.setCopyCount(1);
    // dpi_ gives the page rectangle's pixel size here and is also the sheet's printer resolution
    // in MakeSheet.
    dpi_ = printer_.resolution();
    const QRect page = printer_.pageLayout().fullRectPixels(dpi_);
    // Unreadable margins leave the whole page.
    area_ = cuiPrintPager::PrintRect(texts_.margins, dpi_, page.width(), page.height())
                .value_or(cuiPrintRect{0, 0, page.width(), page.height()});
    // Our painter's origin is the paper's corner, not the printable area's.
    printer_.setFullPage(true);
    // Negative: the height of the characters in pixels.
    fontHeight_ = -static_cast<int>(std::lround(texts_.fontPoints * dpi_ / 72.0));
}

QtSheetPrinter::~QtSheetPrinter()
{
    // The sheet is freed first; then a painter still open, because EndDocument was never called,
    // is ended.
    FreeSheet();
    if (painter_.isActive()) {
        painter_.end();
    }
}

void QtSheetPrinter::BeginDocument()
{
    pageStarted_ = false;
    // If begin fails, the painter stays inactive and PrintSheet prints nothing.
    painter_.begin(&printer_);
}

int QtSheetPrinter::PrintSheet(const std::string& link, const bool& cancel)
{
    if (!painter_.isActive()) {
        return 0;
    }
    // Returns the pager's result, or 0 when the painter is not open.
    return cuiPrintPager::PrintSheet(*this, link, area_, fontHeight_, pageStarted_, cancel);
}

void QtSheetPrinter::EndDocument()
{
    if (painter_.isActive()) {
        painter_.end();
    }
}

bool QtSheetPrinter::MakeSheet(const std::string& link, int fontHeight)
{
    FreeSheet();
    // Each sheet gets a fresh, hidden, parentless holder, so nothing built for printing appears on
    // screen.
    holder_ = std::make_unique<QWidget>();
    holder_->hide();
    // With no factory, or a null sheet for the link, the holder is dropped and false returned.
    sheet_ = factory_ ? factory_(holder_.get(), link) : nullptr;
    if (!sheet_) {
        holder_.reset();
        return false;
    }
    // Resolution and font height are set before Build, so Build runs with them.
    sheet_->SetPrinter(dpi_);
    sheet_->SetFontSize(fontHeight);
    sheet_->Build();
    return true;
}

void QtSheetPrinter::FreeSheet()
{
    // The sheet goes before the holder it was created under.
    sheet_.reset();
    holder_.reset();
}

bool QtSheetPrinter::SheetPrintable() const
{
    return sheet_ && sheet_->IsPrintable();
}

std::vector<int> QtSheetPrinter::ColumnWidths() const
{
    std::vector<int> widths;
    if (sheet_) {
        for (int c = 0; c < sheet_->Grid().ColCount(); ++c) {
            widths.push_back(sheet_->Grid().ColWidth(c));
        }
    }
    return widths;
}

std::vector<int> QtSheetPrinter::RowHeights() const
{
    std::vector<int> heights;
    if (sheet_) {
        for (int r = 0; r < sheet_->Grid().RowCount(); ++r) {
            heights.push_back(sheet_->Grid().RowHeight(r));
        }
    }
    return heights;
}

int QtSheetPrinter::FixedColumns() const
{
    return sheet_ ? sheet_->Grid().FixedCols() : 0;
}

int QtSheetPrinter::FixedRows() const
{
    return sheet_ ? sheet_->Grid().FixedRows() : 0;
}

bool QtSheetPrinter::ColumnMayStartBlock(int column) const
{
    if (!sheet_) {
        return true;
    }
    // A column may not begin a block if any of its fixed-row cells carries the kContinued layout
    // flag. Without a sheet, any column may.
    for (int r = 0; r < sheet_->Grid().FixedRows(); ++r) {
        if (sheet_->HasSlot(column, r) &&
            (sheet_->CellAt(column, r).layoutFlags & cmcCellObj::kContinued) != 0) {
            return false;
        }
    }
    return true;
}

QFont QtSheetPrinter::FrameFont() const
{
    // Takes the title label's font when there is one, then forces the configured point size (at
    // least 1) and a plain style.
    QFont font = sheet_ && sheet_->TitleLabel() ? sheet_->TitleLabel()->font() : QFont();
    font.setPointSize(std::max(texts_.frameFontPoints, 1));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

int QtSheetPrinter::FrameFontHeight() const
{
    return QFontMetrics(FrameFont(), &printer_).height();
}

void QtSheetPrinter::NewPage()
{
    printer_.newPage();
}

void QtSheetPrinter::DrawFrame(const cuiPrintFrame& frame)
{
    if (!painter_.isActive()) {
        return;
    }
    painter_.save();
    // The font is bound to the printer, so it is measured at printer resolution, as
    // FrameFontHeight measures it.
    const QFont font(FrameFont(), &printer_);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font, &printer_);
    const cuiPrintRect& r = frame.outer;
    const auto textAt = [&](int x, int y, const std::string& text) {
        painter_.drawText(QPoint(x, y + metrics.ascent()), QString::fromStdString(text));
    };
    const auto rightOf = [&](const std::string& text) {
        // Gives the x at which text ends one pixel inside the frame's right edge.
        return r.right - metrics.horizontalAdvance(QString::fromStdString(text)) - 1;
    };
    // The sheet title goes top left, the application title top right and the maker's line
    // right-aligned on the footer text line.
    textAt(r.left, r.top, sheet_ ? sheet_->TitleString() : std::string());
    textAt(rightOf(texts_.appTitle), r.top, texts_.appTitle);
    textAt(rightOf(texts_.maker), frame.footerTextTop, texts_.maker);
    for (const cuiPrintRect& bar : {frame.headerBar, frame.footerBar}) {
        painter_.fillRect(QRect(bar.left, bar.top, bar.Width(), bar.Height()), Qt::black);
    }
    painter_.restore();
}

void QtSheetPrinter::DrawBlock(int x, int y, int firstCol, int firstRow, int cols, int rows)
{
    if (!sheet_ || !painter_.isActive()) {
        return;
    }
    const cuiGridGeometry& g = sheet_->Grid();
    const int fixedCols = g.FixedCols();
    const int fixedRows = g.FixedRows();
    // With widths {40, 60, 60} and one fixed column, fixedWidth is 40, so the block's columns
    // start 40 pixels right of x.
    const int fixedWidth = Sum(ColumnWidths(), 0, fixedCols);
    const int fixedHeight = Sum(RowHeights(), 0, fixedRows);
    // Draws four quadrants: the fixed corner, the fixed rows over the block's columns, the fixed
    // columns beside its rows, and the block itself, so the headings repeat with every block.
    PaintRegion(x, y, 0, 0, fixedCols, fixedRows);
    PaintRegion(x + fixedWidth, y, firstCol, 0, cols, fixedRows);
    PaintRegion(x, y + fixedHeight, 0, firstRow, fixedCols, rows);
    PaintRegion(x + fixedWidth, y + fixedHeight, firstCol, firstRow, cols, rows);
}

// Paints columns [col, col + cols) x rows [row, row + rows) of the whole
// unscrolled sheet with their top left at (destX, destY).
void QtSheetPrinter::PaintRegion(int destX, int destY, int col, int row, int cols, int rows)
{
    const std::vector<int> widths = ColumnWidths();
    const std::vector<int> heights = RowHeights();
    const int width = Sum(widths, col, col + cols);
    const int height = Sum(heights, row, row + rows);
    if (width <= 0 || height <= 0) {
        return;
    }
    // srcX and srcY give the region's top left in the whole sheet. For example, col 2 with widths
    // 40 and 60 gives srcX 100.
    const int srcX = Sum(widths, 0, col);
    const int srcY = Sum(heights, 0, row);
    painter_.save();
    // Translating by dest minus source puts sheet point (srcX, srcY) at (destX, destY); the clip,
    // in sheet coordinates, keeps neighbouring cells off the page.
    painter_.translate(destX - srcX, destY - srcY);
    painter_.setClipRect(QRect(srcX, srcY, width, height));
    sheet_->PaintCells(painter_, col, row, cols, rows);
    painter_.restore();
}
