// The in-place editor of a sheet used as a user uses it, in the main form built
// as the program builds it: a typed key opens the editor on the cursor cell,
// Escape loses the edit, Enter, Up and Down commit it (Up and Down then move
// the cursor), clicking another cell commits it to the cell it was opened on.
#include "MainFormFixture.h"
#include "app/qt/iuiSh_ChBank.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QTest>
#include <QTreeWidget>

#include <string>

namespace {

class SheetEditorKeys : public MainFormFixture {
protected:
    uint32_t RxOfChannel(int index)
    {
        datCh ch(&context->Main().Working());
        ch.Read(ChannelKindOf(0), index);
        return ch.rxFreq;
    }

    // The first key typed on the grid opens the editor; the rest goes into it.
    static void StartTyping(cuiSheet& sheet, const QString& text)
    {
        QTest::keyClick(sheet.GridControl(), text[0].toLatin1());
        Settle();
        ASSERT_NE(sheet.Editor(), nullptr);
        ASSERT_TRUE(sheet.Editor()->isVisible()) << "a typed key opens the editor";
        QTest::keyClicks(sheet.Editor(), text.mid(1));
    }

    static bool EditorShown(cuiSheet& sheet) { return sheet.Editor() != nullptr && sheet.Editor()->isVisible(); }
};

TEST_F(SheetEditorKeys, EscapeLosesTheEditWhileEnterUpDownAndAClickElsewhereCommitIt)
{
    ShowModel(0);
    iuiSh_ChBank* bank = OpenFirstBank();
    ASSERT_NE(bank, nullptr);
    const int top = bank->LoopStartRow();
    const int rx = ColumnOf(*bank, top, CL_Mch_FreqR);
    ASSERT_GE(rx, 0);
    const uint32_t before = RxOfChannel(0);
    ASSERT_NE(before, 146500000u);

    // Escape: nothing reaches the channel, the grid has the keys again and
    // the cursor stays where it was.
    Click(*bank, rx, top);
    StartTyping(*bank, "146.5");
    QTest::keyClick(bank->Editor(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(EditorShown(*bank));
    EXPECT_EQ(RxOfChannel(0), before) << "Escape must lose the edit";
    EXPECT_TRUE(bank->GridControl()->hasFocus());
    EXPECT_EQ(bank->CursorCol(), rx);
    EXPECT_EQ(bank->CursorRow(), top);
    // Focus leaving afterwards does not commit the lost edit either.
    ASSERT_FALSE(TreeNodes().empty());
    TreeNodes().front()->treeWidget()->setFocus();
    Settle();
    EXPECT_EQ(RxOfChannel(0), before);

    // Enter commits and leaves the cursor on the cell.
    Click(*bank, rx, top);
    StartTyping(*bank, "146.5");
    QTest::keyClick(bank->Editor(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(EditorShown(*bank));
    EXPECT_EQ(RxOfChannel(0), 146500000u);
    EXPECT_EQ(bank->CursorCol(), rx);
    EXPECT_EQ(bank->CursorRow(), top);
    EXPECT_TRUE(bank->GridControl()->hasFocus());

    // Down commits and then moves one row down; Up commits and moves back.
    Click(*bank, rx, top);
    StartTyping(*bank, "147.5");
    QTest::keyClick(bank->Editor(), Qt::Key_Down);
    Settle();
    EXPECT_FALSE(EditorShown(*bank));
    EXPECT_EQ(RxOfChannel(0), 147500000u);
    EXPECT_EQ(bank->CursorRow(), top + 1);
    Click(*bank, rx, top);
    StartTyping(*bank, "148.5");
    QTest::keyClick(bank->Editor(), Qt::Key_Up);
    Settle();
    EXPECT_EQ(RxOfChannel(0), 148500000u);
    EXPECT_FALSE(EditorShown(*bank));
    EXPECT_LE(bank->CursorRow(), top);

    // A click on another cell commits to the cell the editor was opened on.
    Click(*bank, rx, top);
    StartTyping(*bank, "149.5");
    const int tx = ColumnOf(*bank, top, CL_Mch_FreqT);
    ASSERT_GE(tx, 0);
    Click(*bank, tx, top);
    EXPECT_FALSE(EditorShown(*bank));
    EXPECT_EQ(RxOfChannel(0), 149500000u);
    EXPECT_EQ(bank->CursorCol(), tx);
}

}  // namespace
