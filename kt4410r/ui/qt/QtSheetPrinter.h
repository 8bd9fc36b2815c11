#pragma once
#include "ui/cuiPrintCanvas.h"
#include "ui/cuiPrintTarget.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <string>

class QPrinter;
class QWidget;
class cuiSheet;

// Prints sheets on a QPrinter: the job's target (one document, the pages of
// every sheet) and the pager's canvas (one sheet built at a time, on a hidden
// holder, at the printer's resolution).
class QtSheetPrinter : public cuiPrintTarget, public cuiPrintCanvas {
public:
    // Makes the sheet of link under parent, not yet built; null when the
    // link has none.
    using SheetFactory = std::function<std::unique_ptr<cuiSheet>(QWidget* parent, const std::string& link)>;

    using Texts = cuiPrintTexts;

    QtSheetPrinter(QPrinter& printer, SheetFactory factory, Texts texts);
    ~QtSheetPrinter() override;

    const cuiPrintRect& PrintArea() const { return area_; }
    int SheetFontHeight() const { return fontHeight_; }

    // cuiPrintTarget
    void BeginDocument() override;
    int PrintSheet(const std::string& link, const bool& cancel) override;
    void EndDocument() override;

    // cuiPrintCanvas
    bool MakeSheet(const std::string& link, int fontHeight) override;
    void FreeSheet() override;
    bool SheetPrintable() const override;
    std::vector<int> ColumnWidths() const override;
    std::vector<int> RowHeights() const override;
    int FixedColumns() const override;
    int FixedRows() const override;
    bool ColumnMayStartBlock(int column) const override;
    int FrameFontHeight() const override;
    void NewPage() override;
    void DrawFrame(const cuiPrintFrame& frame) override;
    void DrawBlock(int x, int y, int firstCol, int firstRow, int cols, int rows) override;

private:
    QFont FrameFont() const;
    void PaintRegion(int destX, int destY, int col, int row, int cols, int rows);

    QPrinter& printer_;
    SheetFactory factory_;
    Texts texts_;
    cuiPrintRect area_;
    int dpi_ = 0;
    int fontHeight_ = 0;
    bool pageStarted_ = false;
    QPainter painter_;
    std::unique_ptr<QWidget> holder_;
    std::unique_ptr<cuiSheet> sheet_;
};
