// The radio information window and the PDF file of a print, as the main form
// shows them.
#include "MainFormFixture.h"
#include "app/qt/TForm1.h"
#include "ui/qt/cuiInformation.h"
#include "model/indCellTable.h"
#include "ui/qt/cuiSheet.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RadioInformationTest : public MainFormFixture {
protected:
    RadioInformationTest() { Show(); }
};

// The model value is two lines (model, keypad): its row shows both.
TEST_F(RadioInformationTest, TheModelRowHoldsBothLinesOfItsValue)
{
    form->ShowCloneInfo();
    QApplication::processEvents();
    QPointer<cuiInformation> info = OpenWindow<cuiInformation>();
    ASSERT_NE(info, nullptr);
    const cuiSheet& sheet = info->Sheet();
    // A row is its lines' height plus 2.
    const int oneLine = sheet.Grid().RowHeight(1) - 2;
    ASSERT_GT(oneLine, 0);
    EXPECT_EQ(sheet.Grid().RowHeight(0), 2 * oneLine + 2);
    info->grab().save(QString::fromStdString(std::string(RS_BIN_DIR) + "/../Testing/Temporary/RadioInformation.png"));
    info->close();
    QApplication::processEvents();
}

// Every line of the window is a cell that shows something of the radio: none
// is a placeholder without an entry of its own.
TEST_F(RadioInformationTest, EveryLineShowsAValueOfTheRadio)
{
    form->ShowCloneInfo();
    QApplication::processEvents();
    QPointer<cuiInformation> info = OpenWindow<cuiInformation>();
    ASSERT_NE(info, nullptr);
    cuiSheet& sheet = info->Sheet();
    int cells = 0;
    for (int row = 0; row < sheet.RowCount(); ++row) {
        for (int col = 0; col < sheet.ColCount(); ++col) {
            const cmcCellObj& cell = sheet.CellAt(col, row);
            if (cell.cellId == cmcCellObj::kNoCell || cell.cellId == 0) {
                continue;
            }
            ++cells;
            EXPECT_TRUE(indCellTable::Standard().Has(cell.cellId)) << "row " << row << ": cell " << cell.cellId;
        }
    }
    EXPECT_GE(cells, 8);
    info->close();
    QApplication::processEvents();
}

TEST(PrintToPdf, TheFileAlwaysEndsInPdf)
{
    EXPECT_EQ(TForm1::PdfFileName("/tmp/bank1"), "/tmp/bank1.pdf");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/bank1.pdf"), "/tmp/bank1.pdf");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/Bank1.PDF"), "/tmp/Bank1.PDF");
    EXPECT_EQ(TForm1::PdfFileName("/tmp/sheets.v2"), "/tmp/sheets.v2.pdf");
}

}  // namespace
