/*
 * Prints sheets built from test layouts into a PDF through QtSheetPrinter, then checks the page
 * count, the printable area and the file size. The fixture points a high-resolution A4 printer at
 * a file in a temporary folder. It also hands the printer a factory that counts every sheet it is
 * asked for. RunAll drives one print run in order: BeginDocument, one PrintSheet per non-empty
 * link, then EndDocument, summing the pages each sheet reports. PdfPages reads the written file
 * back, so the reported count can be compared with the pages the PDF really holds.
 */
#include "../SheetFixture.h"
#include "testsupport/PdfPages.h"
#include "ui/qt/QtSheetPrinter.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiSheet.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::PdfPages;

class SheetPrinterGui : public SheetFixture {
protected:
    // The output file is set once here, so a test that prints twice must give each run a name of
    // its own, as the size test does.
    SheetPrinterGui()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QStringLiteral("sheets.pdf")));
    }

    // Every link but "none" is the layout in use.
    QtSheetPrinter::SheetFactory Factory()
    {
        return [this](QWidget* parent, const std::string& link) -> std::unique_ptr<cuiSheet> {
            // The count goes up before the "none" check, so a link that yields no sheet still
            // counts as a call.
            ++made;
            if (link == "none") {
                return nullptr;
            }
            return std::make_unique<cuiSheet>(parent, env, nullptr, 0, 0, "T", &images);
        };
    }

    // One document over the links, as a print run makes it.
    static int RunAll(QtSheetPrinter& target, const std::vector<std::string>& links)
    {
        // cancel stays false, so PrintSheet is never asked to stop a run early.
        const bool cancel = false;
        int pages = 0;
        target.BeginDocument();
        for (const std::string& link : links) {
            // Empty links are skipped here and never reach PrintSheet or the factory.
            if (!link.empty()) {
                pages += target.PrintSheet(link, cancel);
            }
        }
        target.EndDocument();
        return pages;
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    cuiImageList images;
    int made = 0;
};

const std::vector<std::string> kSmallSheet = {
    "{WH(Color=clBtnFace)}No.|{WH(Color=clBtnFace)}Receive|{WH(Color=clBtnFace)}Name",
    "{WH}1|{WH}145.000|{WH}Calling",
    "{WH}2|{WH}433.500|{WH}Repeater",
};

TEST_F(SheetPrinterGui, EveryTreeNodeWithASheetPrintsItsPagesIntoOnePdf)
{
    ASSERT_TRUE(dir.isValid());
    UseLayout("", kSmallSheet, "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}");
    QtSheetPrinter target(printer, Factory(), {"10,10,10,10", 9, 8, "Radio Service 1.0", "Maker"});
    // 10 mm at the printer's resolution, whole pixels, on every side.
    const int inset = static_cast<int>(10 * printer.resolution() / 25.4);
    // For example, if the printer reports 1200 dpi, 10 * 1200 / 25.4 is 472.44, which truncates to
    // 472 pixels.
    EXPECT_EQ(target.PrintArea().left, inset);
    EXPECT_EQ(target.PrintArea().top, inset);

    // "top" and "channels" give one page each. "" is skipped before the factory. "none" reaches
    // the factory but gets no sheet. That makes two pages and three factory calls.
    const int pages = RunAll(target, {"top", "", "none", "channels"});
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(PdfPages(printer.outputFileName()), 2);
}

TEST_F(SheetPrinterGui, ANarrowPageCutsTheSheetIntoColumnBlocks)
{
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> wide = kSmallSheet;
    for (std::string& row : wide) {
        // Three long columns added to every row make the sheet far wider than the 50 mm strip, so
        // the printer must split it into blocks side by side.
        row += "|{WH}A much longer column text|{WH}Another long column text|{WH}And a third long one";
    }
    UseLayout("", wide, "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}");
    // A4 with 150 mm taken off the right leaves a 50 mm strip.
    QtSheetPrinter target(printer, Factory(), {"0,10,150,10", 9, 8, "Radio Service 1.0", "Maker"});
    const int pages = RunAll(target, {"wide"});
    EXPECT_GT(pages, 1);
    // The count PrintSheet reports must equal the pages the PDF really has.
    EXPECT_EQ(PdfPages(printer.outputFileName()), pages);
}

TEST_F(SheetPrinterGui, TheDocumentGrowsWithThePrintedRowsNotWithTheirSquare)
{
    ASSERT_TRUE(dir.isValid());
    // The same rows printed 40 and 400 at a time: each page must hold only
    // its own block, so ten times the rows make about ten times the file.
    const auto rowsOf = [](int count) {
        std::vector<std::string> rows = {"{WH(Color=clBtnFace)}No.|{WH(Color=clBtnFace)}Name"};
        for (int r = 1; r <= count; ++r) {
            rows.push_back("{WH}" + std::to_string(r) + "|{WH}Channel name " + std::to_string(r % 7));
        }
        rows.push_back("#");
        return rows;
    };
    const std::string basic = "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}";
    // Two tables, "few" and "many", share the fixed header row and the basic cell style and differ
    // only in their row count.
    UseOverlay({{"few_Style", {"(FixedRows=1)"}}, {"few_BasicCell", {basic}}, {"few_Cells", rowsOf(40)},
                {"many_Style", {"(FixedRows=1)"}}, {"many_BasicCell", {basic}}, {"many_Cells", rowsOf(400)}});
    const auto print = [&](const std::string& name) {
        const QString path = dir.filePath(QString::fromStdString(name + ".pdf"));
        // A fresh file per run keeps the sizes of the two runs apart.
        printer.setOutputFileName(path);
        QtSheetPrinter target(
            printer,
            [this](QWidget* parent, const std::string& link) {
                // Unlike Factory(), this sheet is named after the link, so "few" and "many" print
                // different tables.
                return std::make_unique<cuiSheet>(parent, env, nullptr, 0, 0, link, &images);
            },
            {"10,10,10,10", 9, 8, "Radio Service 1.0", "Maker"});
        const int pages = RunAll(target, {name});
        EXPECT_EQ(PdfPages(path), pages);
        return std::pair<int, qint64>(pages, QFile(path).size());
    };
    const auto [fewPages, few] = print("few");
    const auto [manyPages, many] = print("many");
    EXPECT_EQ(fewPages, 1);
    EXPECT_GT(manyPages, 4);
    ASSERT_GT(few, 0);
    // Ten times the rows should give about ten times the bytes. Pages that each carried the whole
    // table would grow the file near a hundred times, far past the limit of fifteen.
    EXPECT_LT(many, 15 * few) << few << " bytes for 40 rows, " << many << " for 400";
}

}  // namespace
