/*
 * Drives the drop-down list window, cuiFlector, that a list cell opens beside its owner cell,
 * using the fixture's owner grid, event bus, window opener and desktop area. Each test opens the
 * list by asking the owner cell to execute through ListConv, finds the new window with OpenWindow,
 * then acts on its sheet's grid control by keyboard or mouse. A choice arrives as a kListChoice
 * capsule in received and as a new value; every close without a choice must leave both untouched.
 * FlushDeletes runs pending deletions so that a QPointer to a closed window can be checked for
 * null.
 */
#include "ui/qt/cuiFlector.h"

#include "UiFixture.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QScrollBar>
#include <QTest>

namespace {

// The tests rely on this order: Down from index 0 reaches 1, then 5, then wraps back to 0.
constexpr const char* kList = "GI_Sheet_Sel_ScanTXCH";  // rows 0, 1 and 5, one under the other

// The channels as a plain grid of 128 numbers, 16 rows of 8.
std::string ChannelGrid()
{
    // The text opens with a section header line, and the tests later open this grid under the name
    // Test_ChannelGrid; each cell is a FlexCHSel cell followed by its label, and cells after the
    // first in a row are joined with '|'.
    std::string grid = "#Test_ChannelGrid_Cells\n";
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Numbering is column-major: row 2, column 3 holds channel 3 * 16 + 2 = 50, labelled
            // 51, so column 0 holds channels 0 to 15.
            const int index = c * 16 + r;
            grid += (c == 0 ? "" : "|") + std::string("{(%FlexCHSel[") + std::to_string(index) + "])}" +
                    std::to_string(index + 1);
        }
        grid += "\n";
    }
    return grid;
}

class FlectorTest : public UiTest {
protected:
    // The channel grid text goes to the fixture at construction, so it is in place before any test
    // opens a list from it.
    FlectorTest() : UiTest(ChannelGrid())
    {
        // route hands a capsule to ListConv over the same list, cell and value that OpenList uses.
        route = [this](cmcCellCapsule& c) { return ListConv(env, c, value, kList, Flex0); };
    }
    cuiFlector* OpenList()
    {
        // For a list cell, an execute request opens the drop-down; the result code must say so
        // before the new window is looked up.
        cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
        ListConv(env, c, value, kList, Flex0);
        EXPECT_EQ(c.resultCode, cmcCellCapsule::kDropDownOpened);
        return OpenWindow<cuiFlector>();
    }
    // The sheet cell with this index among the list's cells.
    static QPoint CellOf(cuiSheet& sheet, int index)
    {
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                const cmcCellObj& cell = sheet.CellAt(col, r);
                if (cell.cellId == Flex0 && cell.index == index) {
                    return {col, r};
                }
            }
        }
        ADD_FAILURE() << "no cell " << index;
        return {};
    }

    // Starts at 0, so index 0 is the preselected row and any choice shows as a change.
    int value = 0;
};

TEST_F(FlectorTest, EnterOnAnotherRowHandsItToTheOwnerCellAndCloses)
{
    // A QPointer, so the window's later deferred deletion can be seen as a null pointer.
    QPointer<cuiFlector> flector = OpenList();
    ASSERT_NE(flector, nullptr);
    cuiSheet& sheet = flector->Sheet();
    // The current row is preselected, and the list has the keyboard.
    EXPECT_EQ(QPoint(sheet.CursorCol(), sheet.CursorRow()), CellOf(sheet, 0));
    EXPECT_EQ(flector->focusWidget(), sheet.GridControl());
    Shot(*flector, "flector");
    // Down moves the cursor to index 1, the row that Return then hands over with notify set.
    QTest::keyClick(sheet.GridControl(), Qt::Key_Down);
    EXPECT_EQ(value, 0) << "moving the cursor chooses nothing";
    QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(received[0].parentCellId, Flex0);
    EXPECT_EQ(received[0].parentIndex, 1);
    EXPECT_TRUE(received[0].notify);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(stores, 1);
    // The window hides at once but is deleted only when pending deletes run, hence FlushDeletes
    // before the pointer is checked.
    EXPECT_FALSE(flector->isVisible());
    FlushDeletes();
    EXPECT_EQ(flector, nullptr);
}

TEST_F(FlectorTest, AClickReleaseOnARowChoosesIt)
{
    cuiFlector* flector = OpenList();
    ASSERT_NE(flector, nullptr);
    cuiSheet& sheet = flector->Sheet();
    const QPoint cell = CellOf(sheet, 1);
    QWidget* viewport = sheet.GridControl()->viewport();
    // The pointer moves over index 1's centre before the click, and the press and release there
    // choose that row.
    QTest::mouseMove(viewport, sheet.CellCentre(cell.x(), cell.y()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, sheet.CellCentre(cell.x(), cell.y()));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].parentIndex, 1);
    EXPECT_EQ(value, 1);
}

TEST_F(FlectorTest, DownOnTheLastRowWrapsToTheFirst)
{
    cuiFlector* flector = OpenList();
    ASSERT_NE(flector, nullptr);
    cuiSheet& sheet = flector->Sheet();
    QWidget* grid = sheet.GridControl();
    // Two Downs from index 0 pass 1 and reach 5, the last entry; a third wraps to 0, and Up from 0
    // wraps back to 5.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(QPoint(sheet.CursorCol(), sheet.CursorRow()), CellOf(sheet, 5));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(QPoint(sheet.CursorCol(), sheet.CursorRow()), CellOf(sheet, 0));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(QPoint(sheet.CursorCol(), sheet.CursorRow()), CellOf(sheet, 5));
    QTest::keyClick(grid, Qt::Key_A);  // typed keys choose nothing
    EXPECT_TRUE(received.empty());
}

// Every way to close without a choice leaves the value alone.
TEST_F(FlectorTest, EscapeOwnerClosingAndCommitEditsCloseWithoutAChoice)
{
    // Every case first moves the cursor to index 1, so a close that took the cursor row as a
    // choice would show up as value 1.
    struct Case {
        const char* what;
        std::function<void(cuiFlector&)> close;
    };
    const Case cases[] = {
        {"Escape", [](cuiFlector& f) { QTest::keyClick(f.Sheet().GridControl(), Qt::Key_Escape); }},
        {"owner sheet closes", [this](cuiFlector&) { events.Send(EV_OwnerClosed, nullptr, cmcEvValue(&grid)); }},
        {"commit edits", [this](cuiFlector&) { events.Send(EV_CommitEdits, nullptr, 0); }},
        {"focus lost", [](cuiFlector& f) { Deactivate(&f); }},
    };
    // A fresh list is opened for each case, since each close deletes the window.
    for (const Case& c : cases) {
        QPointer<cuiFlector> flector = OpenList();
        ASSERT_NE(flector, nullptr) << c.what;
        QTest::keyClick(flector->Sheet().GridControl(), Qt::Key_Down);
        c.close(*flector);
        EXPECT_FALSE(flector->isVisible()) << c.what;
        FlushDeletes();
        EXPECT_EQ(flector, nullptr) << c.what;
        EXPECT_TRUE(received.empty()) << c.what;
        EXPECT_EQ(value, 0) << c.what;
    }
}

TEST_F(FlectorTest, AnotherSheetClosingLeavesItOpen)
{
    // EV_OwnerClosed names a widget; a widget other than the list's own owner grid leaves the list
    // open and shown.
    QWidget otherGrid;
    QPointer<cuiFlector> flector = OpenList();
    events.Send(EV_OwnerClosed, nullptr, cmcEvValue(&otherGrid));
    FlushDeletes();
    ASSERT_NE(flector, nullptr);
    EXPECT_TRUE(flector->isVisible());
}

TEST_F(FlectorTest, ABanksChannelListOffersThatBanksChannelsOnly)
{
    // With banks of 5 and 3 channels, the three offered indices 0, 1 and 2 match the second bank's
    // size.
    SetBankSize(image, 0, 5);
    SetBankSize(image, 1, 3);
    cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
    windows.OpenChannelList(c, "Test_ChannelGrid", FlexCHSel, 1, 0);
    cuiFlector* flector = OpenWindow<cuiFlector>();
    ASSERT_NE(flector, nullptr);
    cuiSheet& sheet = flector->Sheet();
    std::vector<int> offered;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int col = 0; col < sheet.ColCount(); ++col) {
            const cmcCellObj& cell = sheet.CellAt(col, r);
            if ((cell.stateFlags & cmcCellObj::kSelectable) != 0) {
                EXPECT_EQ(cell.cellId, FlexCHSel);
                offered.push_back(cell.index);
            }
        }
    }
    EXPECT_EQ(offered, (std::vector<int>{0, 1, 2}));
    // The cells past the bank take no room: three rows of the first column.
    for (int r = 3; r < sheet.RowCount(); ++r) {
        EXPECT_LE(sheet.Grid().RowHeight(r), 1) << "row " << r;
    }
    for (int col = 1; col < sheet.ColCount(); ++col) {
        EXPECT_LE(sheet.Grid().ColWidth(col), 1) << "column " << col;
    }
    Shot(*flector, "channellist");
}

// A list opened from a cell of a sheet closes when that sheet goes.
TEST_F(FlectorTest, ClosingTheOwnerSheetClosesItsList)
{
    // A real sheet over the fixture's grid becomes the owner: its grid viewport goes into the
    // capsule as owner and grid, so deleting the sheet closes the list.
    auto* sheet = new cuiSheet(&grid, sheetEnv, nullptr, 0, 0, kList);
    sheet->Build();
    cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
    c.owner = static_cast<QWidget*>(sheet->GridControl()->viewport());
    c.grid = c.owner;
    ListConv(env, c, value, kList, Flex0);
    QPointer<cuiFlector> flector = OpenWindow<cuiFlector>();
    ASSERT_NE(flector, nullptr);
    delete sheet;
    FlushDeletes();
    EXPECT_EQ(flector, nullptr);
    EXPECT_TRUE(received.empty());
}

TEST_F(FlectorTest, ItSitsBelowTheCellOrAboveItNearTheBottom)
{
    cuiFlector* flector = OpenList();
    ASSERT_NE(flector, nullptr);
    // Placement below the cell: left edge at the owner cell's left plus 8 pixels, top at the
    // cell's bottom, both mapped from grid to screen coordinates.
    const QPoint origin = grid.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(flector->pos(), QPoint(origin.x() + ownerRect.left + 8, origin.y() + ownerRect.Bottom()));
    delete flector;

    // The work area now ends 10 pixels below the cell, leaving too little room under it, so the
    // list's bottom must meet the cell's top.
    desktop.area = {0, 0, 1280, origin.y() + ownerRect.Bottom() + 10};
    flector = OpenList();
    ASSERT_NE(flector, nullptr);
    ASSERT_LT(flector->height(), origin.y() + ownerRect.top) << "the test needs room above the cell";
    EXPECT_EQ(flector->pos().y(), origin.y() + ownerRect.top - flector->height());
}

TEST_F(FlectorTest, AListLargerThanTheWorkAreaScrollsWithinIt)
{
    // The 128-channel list is far taller than this work area.
    desktop.area = {0, 0, 300, 200};
    // The window is held to the 300 x 200 area, width at most 300 and height exactly 200, with
    // both scroll bars forced on and the vertical one left with range to scroll.
    cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
    windows.OpenList(c, "Test_ChannelGrid", FlexCHSel, 0);
    cuiFlector* flector = OpenWindow<cuiFlector>();
    ASSERT_NE(flector, nullptr);
    EXPECT_LE(flector->width(), 300);
    EXPECT_EQ(flector->height(), 200);
    cuiGrid* grid = flector->Sheet().GridControl();
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);
}

}  // namespace
