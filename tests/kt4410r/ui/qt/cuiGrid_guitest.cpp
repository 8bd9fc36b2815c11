/*
 * Tests cuiGrid alone, first moving and scrolling with no owner callbacks and then with an owner's
 * handlers installed, which may refuse cursor moves, take over the timed scroll of a drag outside
 * the viewport, paint every cell and receive typed characters. The static key helpers that turn Qt
 * keys and modifiers into the grid's own codes are checked separately. Each fixture grid starts
 * with one fixed row and column and the cursor at (1,1).
 */
#include "ui/qt/cuiGrid.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bare grid of 6 x 20 cells of 40 x 20 pixels in a 200 x 120 window.
class GridGui : public ::testing::Test {
protected:
    GridGui()
    {
        // 6 columns by 20 rows of 40 x 20 pixels; with one fixed column and row, (1,1) is the
        // first movable cell, where the cursor starts.
        grid.Geometry().SetCounts(6, 20, 40, 20);
        grid.Geometry().SetFixed(1, 1);
        grid.MoveColRow(1, 1, true, true);
        grid.resize(200, 120);
        grid.show();
        grid.setFocus();
        // Lets the show and focus take effect before keys and mouse events are sent.
        QApplication::processEvents();
    }
    void Key(Qt::Key key) { QTest::keyClick(&grid, key); }
    void DragTo(const QPoint& p)
    {
        // The left button is among the held buttons, so the grid sees a drag rather than a plain
        // move.
        QMouseEvent move(QEvent::MouseMove, p, grid.viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
    std::pair<int, int> Current() const { return {grid.Geometry().Col(), grid.Geometry().Row()}; }

    cuiGrid grid{nullptr};
};

TEST_F(GridGui, WithoutHandlersItMovesAndScrollsByItself)
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    // Down, then Right, from (1,1) lands on (2,2).
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.GetCellRect(3, 3).center());
    EXPECT_EQ(Current(), std::make_pair(3, 3));

    // Dragging below the bottom edge scrolls on the grid's own timer.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    DragTo(QPoint(50, grid.viewport()->height() + 20));
    // The pointer sits below the viewport long enough for the grid's timer to fire and scroll it
    // past row 1.
    QTest::qWait(250);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_GT(grid.Geometry().TopRow(), 1);
}

TEST_F(GridGui, TheOwnerJudgesMovesAndTakesTheTimedScroll)
{
    std::vector<std::pair<int, int>> asked;
    grid.SetOnSelectCell([&](int c, int r) {
        asked.push_back({c, r});
        // Any move into row 2 is refused: Down from (1,1) asks about (1,2) and stays, while Right
        // to (2,1) is allowed.
        return r != 2;
    });
    Key(Qt::Key_Down);
    EXPECT_EQ(Current(), std::make_pair(1, 1)) << "refused";
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    std::vector<int> directions;
    grid.SetOnTimedScroll([&](int d) { directions.push_back(d); });
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // Left of and below the viewport gives kLeft | kDown; with the handler set, the grid leaves
    // the scrolling to it, so TopRow stays 1.
    DragTo(QPoint(-10, grid.viewport()->height() + 10));
    QTest::qWait(250);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_FALSE(directions.empty());
    EXPECT_EQ(directions.front(), cuiGrid::kLeft | cuiGrid::kDown);
    EXPECT_EQ(grid.Geometry().TopRow(), 1) << "the grid did not scroll by itself";
}

TEST_F(GridGui, CellsArePaintedOnlyByTheOwner)
{
    // With no draw handler only the grid colour shows; (60,30) lies inside cell (1,1) and comes
    // out white.
    grid.SetGridColour(Qt::white);
    grid.viewport()->update();
    QImage blank = grid.viewport()->grab().toImage();
    EXPECT_EQ(blank.pixelColor(60, 30), QColor(Qt::white));

    std::vector<std::pair<int, int>> painted;
    grid.SetOnDrawCell([&](QPainter& p, int c, int r, const QRect& rect) {
        painted.push_back({c, r});
        // Cells alternate by the parity of c + r: (1,1) is even and green, (2,1) odd and black.
        p.fillRect(rect, (c + r) % 2 ? Qt::black : Qt::green);
    });
    QImage cells = grid.viewport()->grab().toImage();
    EXPECT_EQ(cells.pixelColor(grid.GetCellRect(1, 1).center()), QColor(Qt::green));
    EXPECT_EQ(cells.pixelColor(grid.GetCellRect(2, 1).center()), QColor(Qt::black));
    // Only cells that can be seen are asked for.
    for (const auto& [c, r] : painted) {
        EXPECT_LE(c, grid.Geometry().LastVisibleCol());
        EXPECT_LE(r, grid.Geometry().LastVisibleRow());
    }
}

// The owner takes codes above 255 as commands of its own (a double click, the
// function keys, a blocked arrow), so only characters below 256 are typed.
TEST_F(GridGui, OnlyPlainCharactersBelow256ReachTheOwnerAsTyped)
{
    std::vector<int> typed;
    grid.SetOnKeyPress([&](int ch) { typed.push_back(ch); });
    // Of these, only 'a', U+00E9 and the space are below 256 and reach the owner; U+0100 and
    // higher are dropped.
    for (const char16_t ch : {u'a', u'\u00E9', u'\u0100', u'\u2500', u'\u7000', u'\u7B00', u' '}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(&grid, &press);
    }
    EXPECT_EQ(typed, (std::vector<int>{'a', 0xE9, ' '}));

    // A letter with Alt is a menu's access key, never a typed character;
    // Ctrl with Alt (AltGr) still types.
    typed.clear();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier, "z");
    QApplication::sendEvent(&grid, &alt);
    // AltGr arrives as Ctrl with Alt, so this one still types U+00E9.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier | Qt::ControlModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(&grid, &altGr);
    EXPECT_EQ(typed, (std::vector<int>{0xE9}));
}

TEST(GridKeys, QtKeysBecomeVirtualKeyCodes)
{
    struct Case {
        int qt;
        int vk;
    } cases[] = {{Qt::Key_Left, 0x25}, {Qt::Key_Right, 0x27}, {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
                 {Qt::Key_Home, 0x24},  {Qt::Key_F1, 0x70},    {Qt::Key_F12, 0x7B},    {Qt::Key_Enter, 0x0D},
                 {Qt::Key_A, 0}};
    // Qt::Key_A has no mapping and must give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(cuiGrid::VirtualKey(c.qt), c.vk) << c.qt;
    }
    // Qt's Shift and Control combine into the grid's kShift | kCtrl flags.
    EXPECT_EQ(cuiGrid::ShiftState(Qt::ShiftModifier | Qt::ControlModifier), cuiGrid::kShift | cuiGrid::kCtrl);
}

}  // namespace
