#pragma once
// The main form of MainFormFixture restartable at any model type, with what
// tests over the shipped layouts share: the sheets the tree offers, the cells
// a sheet places, text that does not fit its cell, printing into a PDF.
#include "MainFormFixture.h"
#include "testsupport/PdfPages.h"
#include "app/qt/iuiSheetFactory.h"
#include "core/cmcEvMan.h"
#include "ui/qt/QtSheetPrinter.h"
#include "ui/qt/cuiSheet.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <set>
#include <tuple>

class ShippedMainForm : public MainFormFixture {
protected:
    // The program started anew with modelType saved as the model type.
    void Start(int modelType, const std::vector<std::string>& arguments = {})
    {
        form.reset();
        context.reset();
        ShowModel(modelType, arguments);
    }
    // The program started afresh for the model type, with the maker switch
    // on its command line (the caution answered OK) when maker is set.
    void StartAs(int modelType, bool maker)
    {
        std::vector<std::string> arguments = {"KT4410R"};
        if (maker) {
            boxes.Answer(platform::MsgResult::Ok);
            arguments.push_back("/plintor");
        }
        Start(modelType, arguments);
    }

    indMain& Main() { return context->Main(); }
    cmcEeprom& Working() { return context->Main().Working(); }

    // The links of the tree's nodes that open a sheet, in tree order.
    std::vector<std::string> OfferedSheetLinks() const
    {
        std::vector<std::string> links;
        for (const std::string& link : form->TreeNodeLinks()) {
            if (!link.empty()) {
                links.push_back(link);
            }
        }
        return links;
    }

    // The links of the offered bank sheets, in tree order.
    std::vector<std::string> BankLinks() const
    {
        std::vector<std::string> banks;
        for (const std::string& link : OfferedSheetLinks()) {
            if (link.starts_with("[St_ChBank]")) {
                banks.push_back(link);
            }
        }
        return banks;
    }

    // Clicks the node of a common sheet's layout in the tree; the sheet that
    // opened, or null when another (or none) did.
    cuiSheet* OpenFromTree(const std::string& layout)
    {
        if (!ClickTreeNodeByLink("[St_Common]" + layout)) {
            return nullptr;
        }
        cuiSheet* sheet = form->Sheet();
        return sheet != nullptr && sheet->LayoutName() == layout ? sheet : nullptr;
    }

    // Where the sheet places the cell (cell id and index), if anywhere.
    static bool Find(cuiSheet& sheet, int cellId, int index, int& col, int& row)
    {
        for (row = 0; row < sheet.RowCount(); ++row) {
            for (col = 0; col < sheet.ColCount(); ++col) {
                const cmcCellObj& cell = sheet.CellAt(col, row);
                if (cell.cellId == cellId && cell.index == index) {
                    return true;
                }
            }
        }
        return false;
    }

    // Every cell a built sheet places, as (category, cell id, index).
    static std::set<std::tuple<int, int, int>> PlacedCells(cuiSheet& sheet)
    {
        std::set<std::tuple<int, int, int>> cells;
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int column = 0; column < sheet.ColCount(); ++column) {
                const cmcCellObj& cell = sheet.CellAt(column, row);
                cells.insert({cell.category, cell.cellId, cell.index});
            }
        }
        return cells;
    }

    // The cells whose shown text does not fit inside the cell, as
    // "column,row: text". A warning or error mark (an image of markSize
    // pixels) must fit in the cell beside the text.
    static std::vector<std::string> ClippedCells(cuiSheet& sheet, int markSize = 16)
    {
        std::vector<std::string> clipped;
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int column = 0; column < sheet.ColCount(); ++column) {
                const cuiCellPaint paint = sheet.PlanCell(column, row, false);
                if (!paint.draw) {
                    continue;
                }
                const platform::Rect& r = paint.textRect;
                int left = r.Right() + 1;
                int right = r.left;
                bool outside = false;
                for (const cuiCellPaint::Line& l : paint.lines) {
                    if (l.text.find_first_not_of(' ') == std::string::npos) {
                        continue;  // an empty line draws nothing
                    }
                    left = std::min(left, l.x);
                    right = std::max(right, l.x + l.width);
                    outside = outside || l.x < r.left || l.x + l.width > r.Right() + 1 || l.y < r.top ||
                              l.y > r.Bottom();
                }
                if (paint.mark != 0) {
                    const int markRight = paint.markX + markSize;
                    outside = outside || paint.markX < paint.rect.left || markRight > paint.rect.Right() + 1 ||
                              (left < right && paint.markX < right && markRight > left);
                }
                if (outside) {
                    std::string where;
                    for (const cuiCellPaint::Line& l : paint.lines) {
                        where += " [" + std::to_string(l.x) + "+" + std::to_string(l.width) + "," +
                                 std::to_string(l.y) + "]";
                    }
                    clipped.push_back(std::to_string(column) + "," + std::to_string(row) + ": \"" + paint.text +
                                      "\" in " + std::to_string(r.left) + "+" + std::to_string(r.width) + "," +
                                      std::to_string(r.top) + "+" + std::to_string(r.height) + where);
                }
            }
        }
        return clipped;
    }

    // Prints the sheets of the links into one PDF through the sheet factory
    // the main form prints with; returns the pages printed.
    int PrintToPdf(const std::vector<std::string>& links, const QString& path)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(path);
        QtSheetPrinter target(
            printer,
            [this](QWidget* parent, const std::string& link) {
                return iuiSheetFactory::Make(parent, form->SheetEnv(), Main().Working(), link, &form->TreeImages());
            },
            {"15,15,15,15", 9, 8, "KT4410R", "Radio service software"});
        const bool cancel = false;
        int pages = 0;
        target.BeginDocument();
        for (const std::string& link : links) {
            pages += target.PrintSheet(link, cancel);
        }
        target.EndDocument();
        return pages;
    }

    static int PdfPages(const QString& path) { return testsupport::PdfPages(path); }
};
