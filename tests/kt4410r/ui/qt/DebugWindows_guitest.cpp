/*
 * GUI tests for the free debug-text window, the image window over a sheet, and the modal
 * information dialog, run on the UiTest fixture's main window, event bus and virtual-time host.
 * Messages go out through events and are checked either in the window's widgets or, through the
 * static Hear listener, as the ordered list of codes heard. Windows close by deferred deletion, so
 * each test flushes posted deletes before checking that its QPointer went null, and then sends
 * again to show no listener is left.
 */
#include "UiFixture.h"
#include "model/CellId.h"
#include "ui/qt/cuiDebugWin.h"
#include "ui/qt/cuiEeDebugWin.h"
#include "ui/qt/cuiInformation.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DebugWindowsTest : public UiTest {
protected:
    // Remembers the codes on the bus, in order.
    static void Hear(void* user, const cmcEvMsg& msg) { static_cast<std::vector<int>*>(user)->push_back(msg.code); }
};

TEST_F(DebugWindowsTest, TheFreeWindowIsFourFifthsOfTheMainFormButAtLeast100High)
{
    // Heights truncate: 126 * 4 / 5 = 100.8 gives 100 and 501 gives 400, while 125 and below fall
    // to the floor of 100.
    const std::pair<int, int> cases[] = {{100, 100}, {50, 100}, {125, 100}, {126, 100}, {1000, 800}, {501, 400}};
    for (const auto& [main, expected] : cases) {
        EXPECT_EQ(cuiDebugWin::HeightFor(main), expected) << main;
    }
    mainWindow.resize(600, 100);
    auto* win = new cuiDebugWin(&mainWindow, &events);
    EXPECT_EQ(win->height(), 100);
    delete win;
}

TEST_F(DebugWindowsTest, LinesArriveUnlessTextIsSelected)
{
    QPointer<cuiDebugWin> win = new cuiDebugWin(&mainWindow, &events);
    events.SendText(EV_DebugText, nullptr, 0, "one");
    events.SendText(EV_DebugText, nullptr, 0, "two");
    EXPECT_EQ(win->Memo().toPlainText(), "one\ntwo");
    // While the memo holds a selection, incoming lines are discarded, not queued: "dropped" never
    // shows after the selection is cleared.
    win->Memo().selectAll();
    events.SendText(EV_DebugText, nullptr, 0, "dropped");
    QTextCursor cursor = win->Memo().textCursor();
    cursor.clearSelection();
    win->Memo().setTextCursor(cursor);
    events.SendText(EV_DebugText, nullptr, 0, "three");
    // Only EV_DebugText is appended; other codes are ignored.
    events.SendText(EV_StatusText, nullptr, 0, "not a debug line");
    EXPECT_EQ(win->Memo().toPlainText(), "one\ntwo\nthree");
    Shot(*win, "debugwin");
    win->close();
    delete win;
    events.SendText(EV_DebugText, nullptr, 0, "after");  // no listener left behind
}

TEST_F(DebugWindowsTest, ImageWindowGoesToAnAddressAndSendsItsButtons)
{
    auto* win = new cuiEeDebugWin(&mainWindow, "Image", windowEnv, "GI_Sheet_EeDebugWin");
    cuiSheet& sheet = win->Sheet();
    // Three rows come before the data, then one row per 16 bytes of the image, plus one more.
    EXPECT_EQ(sheet.RowCount(), 3 + kImageSize / 16 + 1);
    EXPECT_LE(win->height(), desktop.area.height / 2 + 100);
    Shot(*win, "eedebugwin");
    events.Send(EV_EeDebugGoTo, nullptr, 0x21);
    EXPECT_EQ(sheet.CursorCol(), 5);
    // Address 0x21 is byte 1 of the 16-byte row with index 2, which sits on sheet row 5 after the
    // three leading rows.
    EXPECT_EQ(sheet.CursorRow(), 5);
    const cmcCellObj& cell = sheet.CellAt(5, 5);
    EXPECT_EQ(cell.cellId, CL_EeDebugWin_1);
    EXPECT_EQ(cell.index, 2) << "row of address 0x21";
    // Column 33 of the last row holds the CL_EeDebugWin_F cell, whose index is the image's last
    // 16-byte row.
    const cmcCellObj& last = sheet.CellAt(33, sheet.RowCount() - 1);
    EXPECT_EQ(last.cellId, CL_EeDebugWin_F);
    EXPECT_EQ(last.index * 16 + 15, kImageSize / 16 * 16 + 15) << "the last row holds the image's end";
    events.Send(EV_EeDebugGoTo, nullptr, -5);  // outside the sheet: stays
    EXPECT_EQ(sheet.CursorRow(), 5);

    std::vector<int> heard;
    events.Listen(&DebugWindowsTest::Hear, &heard);
    QTest::mouseClick(&win->SetCompButton(), Qt::LeftButton);
    EXPECT_EQ(heard, std::vector<int>{EV_SetCompare});
    // EV_EeDebugRedraw follows EV_SetCompare only once 20 ms of virtual time pass on the host.
    host.Advance(20);
    EXPECT_EQ(heard, (std::vector<int>{EV_SetCompare, EV_EeDebugRedraw}));
    QTest::mouseClick(&win->RedrawButton(), Qt::LeftButton);
    EXPECT_EQ(heard.back(), EV_ImageChanged);
    EXPECT_TRUE(mainWindow.isEnabled()) << "the image window is modeless";
    QPointer<cuiEeDebugWin> gone = win;
    QTest::mouseClick(&win->OkButton(), Qt::LeftButton);
    FlushDeletes();
    // OK deletes the window through a posted delete, hence the flush before the QPointer reads
    // null.
    EXPECT_EQ(gone, nullptr);
    events.Unlisten(&DebugWindowsTest::Hear, &heard);
}

TEST_F(DebugWindowsTest, EscapeClosesTheImageWindow)
{
    // Whether the window or its sheet has the keyboard.
    for (const bool onSheet : {false, true}) {
        QPointer<cuiEeDebugWin> win = new cuiEeDebugWin(&mainWindow, "Image", windowEnv, "GI_Sheet_EeDebugWin");
        // Escape closes the window whether it reaches the window itself or the sheet's grid
        // control.
        QTest::keyClick(onSheet ? static_cast<QWidget*>(win->Sheet().GridControl()) : win.data(), Qt::Key_Escape);
        FlushDeletes();
        EXPECT_EQ(win, nullptr) << (onSheet ? "on the sheet" : "on the window");
        events.Send(EV_EeDebugGoTo, nullptr, 0x21);  // its listener went with it
    }
}

TEST_F(DebugWindowsTest, InformationKeepsItsOwnerDisabledUntilOk)
{
    cmcGTex own;
    // A private text store supplies the sheet's cell definitions and the OK/Cancel captions; its
    // second cell row is "Revision|3".
    own.UseStrings({"#GI_Sheet_Info_BasicCell", "{<-WH}", "#GI_Sheet_Info_Cells", "Model|KT-1", "Revision|3",
                    "#", "#GI_AppInd_Button_OkCancel", "OK", "Cancel", "#End_Of_Ovl"});
    cuiWindowEnv ownEnv{own, markup, windowEnv.dispatch, &events, &desktop, nullptr, &mainWindow};
    QPointer<cuiInformation> info = new cuiInformation(&mainWindow, "Clone information", ownEnv, "GI_Sheet_Info");
    // Creating the dialog disables the main window until OK.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(info->isEnabled());
    EXPECT_EQ(info->Sheet().ColCount(), 2);
    // Column 1 of row 1 is the text after the bar in "Revision|3".
    EXPECT_EQ(info->Sheet().CellAt(1, 1).Caption(), "3");
    Shot(*info, "information");
    QTest::mouseClick(&info->OkButton(), Qt::LeftButton);
    FlushDeletes();
    EXPECT_EQ(info, nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
}

}  // namespace
