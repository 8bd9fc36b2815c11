#pragma once
// The shipped main form with a user's ways of typing into a cell and of
// taking a document through a save: what tests of typed values share.
#include "ShippedMainForm.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QTest>
#include <QWindow>

#include <string>

class TypingMainForm : public ShippedMainForm {
protected:
    // Clicks the cell, opens its editor with Enter, replaces what the editor
    // offers by text and commits with Return.
    void TypeOver(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(col, row));
        ASSERT_EQ(sheet.CursorCol(), col);
        ASSERT_EQ(sheet.CursorRow(), row);
        QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
        ASSERT_NE(sheet.Editor(), nullptr) << "the cell takes no input";
        ASSERT_TRUE(sheet.Editor()->isVisible()) << "the cell takes no input";
        sheet.Editor()->selectAll();
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        Settle();
    }
    // Clicks the cell and types text as a user does who does not open the
    // editor first: the first key goes to the selected cell, which opens its
    // editor (or list) with it, and every key after it goes to whatever has
    // the keyboard focus then; Return ends the typing.
    void TypeStraightOn(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(col, row));
        Settle();
        ASSERT_EQ(sheet.CursorCol(), col);
        ASSERT_EQ(sheet.CursorRow(), row);
        ASSERT_EQ(sheet.Editor() != nullptr && sheet.Editor()->isVisible(), false) << "the editor is open already";
        QWindow* window = form->windowHandle();
        ASSERT_NE(window, nullptr);
        for (const char ch : text) {
            QTest::keyClick(window, ch);
        }
        QTest::keyClick(window, Qt::Key_Return);
        Settle();
    }
    // The text the cell paints and its mark (0 none, 8 warning, 9 error).
    static std::string Shown(cuiSheet& sheet, int col, int row) { return sheet.PlanCell(col, row, false).text; }
    static int MarkOf(cuiSheet& sheet, int col, int row) { return sheet.PlanCell(col, row, false).mark; }

    // Saved under name, a new document made, and the file opened again.
    void SaveNewAndReopen(const std::string& name)
    {
        const std::string path = dir.File(name);
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Main().Document().FileNew();
        Settle();
        ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
    }
};
