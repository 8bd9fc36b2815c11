// Read-only cells and greyed cells that still take input, told apart on
// screen: in the main form built as the program builds it, a read-only cell
// is painted hatched, a greyed editable cell keeps its plain light-grey text,
// and the cell that looks editable is the one that takes a typed value.
#include "ShippedMainForm.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// What the sheet draws, as RGB.
const QRgb kHatch = qRgb(0xB8, 0xC8, 0xD8);

struct CellPixels {
    int hatch = 0;      // pixels in the hatch's colour
    int darkest = 255;  // the darkest channel value of any pixel
    int height = 0;
};

struct CellAt {
    int cellId;
    int index;
};

struct LookCase {
    const char* what;
    int modelType;
    const char* sheet;  // a common sheet's layout, or empty for bank 1
    CellAt readOnly;
    CellAt greyed;  // greyed while it takes input
    const char* typed;  // a value the greyed cell takes
};

class ReadOnlyLook : public ShippedMainForm {
protected:
    cuiSheet* OpenSheet(const LookCase& c)
    {
        Start(c.modelType);
        if (std::string(c.sheet).empty()) {
            return OpenFirstBank();
        }
        return OpenFromTree(c.sheet);
    }

    // The cell's pixels as the sheet paints them on screen, the cursor
    // elsewhere.
    static CellPixels Painted(cuiSheet& sheet, int col, int row)
    {
        cuiGrid* grid = sheet.GridControl();
        const QImage image = grid->viewport()->grab().toImage();
        const QRect rect = grid->GetCellRect(col, row);
        EXPECT_FALSE(rect.isEmpty());
        EXPECT_TRUE(image.rect().contains(rect)) << "the cell is out of view";
        if (!image.rect().contains(rect)) {
            return {};
        }
        CellPixels p;
        p.height = rect.height();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                p.hatch += (c & 0xFFFFFF) == (kHatch & 0xFFFFFF);
                p.darkest = std::min({p.darkest, qRed(c), qGreen(c), qBlue(c)});
            }
        }
        return p;
    }

    // The cursor on a row of neither cell, beside them, so both paint in
    // view as they do when the user looks at them.
    static void ParkCursor(cuiSheet& sheet, int col, int row1, int row2)
    {
        const int top = std::min(row1, row2);
        const int bottom = std::max(row1, row2);
        const int row = bottom + 1 < sheet.RowCount() ? bottom + 1 : top - 1;
        ASSERT_GE(row, sheet.Grid().FixedRows());
        sheet.SetCurrent(col, row);
    }

    // Typed as a user types into a selected cell: the first key opens the
    // editor (or, for a PMR446 frequency, the list, where the next row is
    // taken) unless the cell takes no input; Return commits.
    void Type(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        Click(sheet, col, row);
        QTest::keyClicks(sheet.GridControl(), QString::fromStdString(text.substr(0, 1)));
        Settle();
        if (auto* list = OpenWindow<cuiFlector>()) {
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Down);
            QTest::keyClick(list->Sheet().GridControl(), Qt::Key_Return);
        } else if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        }
        Settle();
    }
};

const LookCase kCases[] = {
    // Man down is off in a new document: its tilt time greys and still
    // takes input; its alert stages belong to the Qros model's save only.
    {"settings", 3, "GI_Sheet_Common", {CL_Comm_ManDown_TS1, 0}, {CL_Comm_ManDown_Timer, 0}, "10"},
    // The emergency code greys while the emergency code is disabled; a
    // radio of the older level takes the start delay from the repeat count.
    {"settings", 0, "GI_Sheet_Emergency", {CL_Emer_Timer_Start, 0}, {CL_Emer_Signal_Code, 0}, "Code 3"},
    // A channel's transmit tone follows its receive tone in the digital
    // PMR446 model; on a digital channel the receive tone greys and still
    // takes input.
    {"bank", 3, "", {CL_Mch_CTone_T, 0}, {CL_Mch_CTone_R, 0}, "67.0"},
};

TEST_F(ReadOnlyLook, AReadOnlyCellIsHatchedAndAGreyedEditableCellIsNot)
{
    for (const LookCase& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " of model type " + std::to_string(c.modelType) + ": " +
                     std::string(CellNameOf(c.readOnly.cellId)) + " and " +
                     std::string(CellNameOf(c.greyed.cellId)));
        cuiSheet* sheet = OpenSheet(c);
        ASSERT_NE(sheet, nullptr);
        int roCol = 0;
        int roRow = 0;
        int grCol = 0;
        int grRow = 0;
        ASSERT_TRUE(Find(*sheet, c.readOnly.cellId, c.readOnly.index, roCol, roRow));
        ASSERT_TRUE(Find(*sheet, c.greyed.cellId, c.greyed.index, grCol, grRow));
        if (c.greyed.cellId == CL_Mch_CTone_R) {
            // The bank's first row made a digital channel: its receive
            // frequency chosen from the list the first key opens.
            const int receive = ColumnOf(*sheet, grRow, CL_Mch_FreqR);
            ASSERT_GE(receive, 0);
            Click(*sheet, receive, grRow);
            QTest::keyClicks(sheet->GridControl(), "4");
            Settle();
            cuiFlector* list = OpenWindow<cuiFlector>();
            ASSERT_NE(list, nullptr);
            cuiSheet& rows = list->Sheet();
            for (int i = 0; i < 30 && rows.PlanCell(rows.CursorCol(), rows.CursorRow(), false).text.find(
                                          "Digital CH 1 ") == std::string::npos;
                 ++i) {
                QTest::keyClick(rows.GridControl(), Qt::Key_Down);
            }
            QTest::keyClick(rows.GridControl(), Qt::Key_Return);
            Settle();
            ASSERT_EQ(sheet->PlanCell(receive, grRow, false).text.find("446.103"), 0u)
                << sheet->PlanCell(receive, grRow, false).text;
        }
        ParkCursor(*sheet, roCol, roRow, grRow);
        Settle();

        const CellPixels readOnly = Painted(*sheet, roCol, roRow);
        const CellPixels greyed = Painted(*sheet, grCol, grRow);
        EXPECT_GE(readOnly.hatch, readOnly.height) << "the read-only cell is hatched";
        EXPECT_LE(readOnly.darkest, 0x90) << "its text mid-grey";
        EXPECT_EQ(greyed.hatch, 0) << "the greyed cell is not hatched";
        EXPECT_GE(greyed.darkest, 0xB0) << "the greyed cell keeps its light-grey text";
        EXPECT_LT(greyed.darkest, 0xE0) << "the greyed cell shows its value";
        // The same as the grid plans it: text colours as before, the hatch
        // only on the read-only cell.
        const cuiCellPaint roPlan = sheet->PlanCell(roCol, roRow, false);
        const cuiCellPaint grPlan = sheet->PlanCell(grCol, grRow, false);
        EXPECT_TRUE(roPlan.hatch);
        EXPECT_FALSE(grPlan.hatch);
        EXPECT_EQ(grPlan.font.colour, 0xC0C0C0u);
        EXPECT_NE(roPlan.font.colour, grPlan.font.colour);

        // What looks editable takes input; what is hatched does not.
        Type(*sheet, roCol, roRow, c.typed);
        EXPECT_EQ(sheet->PlanCell(roCol, roRow, false).text, roPlan.text) << "the read-only cell took input";
        Type(*sheet, grCol, grRow, c.typed);
        EXPECT_NE(sheet->PlanCell(grCol, grRow, false).text, grPlan.text) << "the greyed cell took no input";
    }
}

// A cell that stops or starts being read-only between two paints shows its
// new state at the first of them: the start delay of the emergency settings
// takes input only while the data come from a radio of the newer level.
TEST_F(ReadOnlyLook, TheHatchFollowsTheCellAtTheFirstPaintAfterItsStateChanged)
{
    constexpr int kLevelFlags = 40521;
    constexpr uint8_t kNewerLevel = 0x10;
    Start(0);
    cuiSheet* sheet = OpenFromTree("GI_Sheet_Emergency");
    ASSERT_NE(sheet, nullptr);
    int col = 0;
    int row = 0;
    ASSERT_TRUE(Find(*sheet, CL_Emer_Timer_Start, 0, col, row));
    ParkCursor(*sheet, col, row, row);
    Settle();
    ASSERT_GE(Painted(*sheet, col, row).hatch, 1);

    cmcEeprom& image = Main().Working();
    const uint8_t flags = image.GetByte(kLevelFlags);
    image.SetByte(kLevelFlags, flags | kNewerLevel);
    EXPECT_EQ(Painted(*sheet, col, row).hatch, 0) << "still hatched once it takes input";
    image.SetByte(kLevelFlags, flags & ~kNewerLevel);
    const CellPixels again = Painted(*sheet, col, row);
    EXPECT_GE(again.hatch, again.height) << "not hatched once read-only";
}

}  // namespace
